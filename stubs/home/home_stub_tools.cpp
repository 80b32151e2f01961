// HomeStub: the employees' tools (installed on the home PC, switched on per employee) and their MCP
// servers, seeded from tools.json. Only agents of the engine "claude" use either.
#include "home/home_stub.h"
#include "home/home_stub_checks.h"

#include "common/stub_common.h"

#include <QFileInfo>
#include <QSet>

using namespace Qt::StringLiterals;
using home_checks::refused;

namespace {

const QString TOOLS_FILE = u"tools.json"_s;
// Also the engine assumed for an employee whose record names none, as the handlers below pass it
// as the default.
const QString TOOL_ENGINE = u"claude"_s;

// A required text must be there and not be empty. An optional one may be absent or empty, but null
// or a number is refused in both cases.
bool is_text(const QJsonObject& o, const QString& key, bool required)
{
    const QJsonValue v = o.value(key);
    return v.isString() ? !required || !v.toString().isEmpty() : !required && v.isUndefined();
}

} // namespace

// Returns an empty text when the file was taken in or doesn't exist, otherwise what is wrong with
// it. The employees must be loaded before, because the names in the file are looked up with
// _index_of.
QString HomeStub::_read_tools_fixture(const QString& dir)
{
    const QString fixture = dir + u'/' + TOOLS_FILE;
    if (!QFileInfo::exists(fixture))
        return {};
    QString error;
    const QJsonObject root = _take_tables(StubCommon::read_fixture(dir, &error, TOOLS_FILE)).toObject();
    if (!error.isEmpty())
        return error;

    // Checks the shape of both maps before any entry is read, so the later loops can use
    // toObject() and toArray() without asking again. An absent map counts as an empty one.
    for (const QString& key : {u"enabled"_s, u"servers"_s}) {
        if (!root.value(key).isUndefined() && !root.value(key).isObject())
            return u"%1: `%2` must map employee names to lists"_s.arg(fixture, key);
        const QJsonObject lists = root.value(key).toObject();
        for (auto it = lists.begin(); it != lists.end(); ++it) {
            if (_index_of(it.key()) < 0)
                return u"%1: `%2` names no employee \"%3\""_s.arg(fixture, key, it.key());
            if (!it.value().isArray())
                return u"%1: `%2.%3` must be a list"_s.arg(fixture, key, it.key());
        }
    }
    if (!root.value(u"installed"_s).isUndefined() && !root.value(u"installed"_s).isArray())
        return u"%1: `installed` must be a list of tools"_s.arg(fixture);

    // Serves twice: it finds an id given to two tools, and it tells below whether `enabled` speaks
    // of a tool that is installed. The installed list therefore has to be read first.
    QSet<QString> ids;
    for (const QJsonValue& v : root.value(u"installed"_s).toArray()) {
        const QJsonObject item = v.toObject();
        const QString id = item.value(u"id"_s).toString();
        const QString kind = item.value(u"kind"_s).toString();
        if (!is_text(item, u"id"_s, true) || !is_text(item, u"name"_s, false) || !is_text(item, u"version"_s, false)
            || (kind != u"factory"_s && kind != u"market"_s) || ids.contains(id))
            return u"%1: every installed tool needs its own `id`, a `kind` \"factory\" or \"market\" and may "
                   "have a text `name` and `version`"_s.arg(fixture);
        ids.insert(id);
        // A tool without a `name` is shown under its id: {"id": "search"} gets the name "search".
        // The default applies only when the name is absent; an empty name stays empty.
        _installed_tools.append(QJsonObject{{u"id"_s, id},
                                            {u"name"_s, item.value(u"name"_s).toString(id)},
                                            {u"kind"_s, kind},
                                            {u"hasHint"_s, item.value(u"hasHint"_s).toBool()},
                                            {u"version"_s, item.value(u"version"_s).toString()}});
    }

    const QJsonObject enabled = root.value(u"enabled"_s).toObject();
    for (auto it = enabled.begin(); it != enabled.end(); ++it) {
        for (const QJsonValue& v : it.value().toArray()) {
            const QJsonObject on = v.toObject();
            const QJsonValue hint = on.value(u"hint"_s);
            // An id that isn't installed stops the reading with an error, so a misspelt one in the
            // fixture is noticed and not just ignored.
            if (!ids.contains(on.value(u"id"_s).toString()) || !(hint.isUndefined() || hint.isBool()))
                return u"%1: `enabled.%2` may only switch on installed tools ({id, hint})"_s.arg(fixture, it.key());
            // A tool switched on without a word about the hint is told to the agent first.
            _tools_on[it.key()].insert(on.value(u"id"_s).toString(), hint.toBool(true));
        }
    }

    const QJsonObject servers = root.value(u"servers"_s).toObject();
    for (auto it = servers.begin(); it != servers.end(); ++it) {
        for (const QJsonValue& v : it.value().toArray()) {
            const QJsonObject s = v.toObject();
            if (!is_text(s, u"name"_s, true) || !is_text(s, u"status"_s, true) || !is_text(s, u"type"_s, true))
                return u"%1: every server of `servers.%2` needs a text `name`, `status` and `type`"_s.arg(fixture, it.key());
            // Only the checked fields are kept; whatever else the fixture says about a server
            // doesn't reach the clients.
            _servers[it.key()].append(QJsonObject{{u"name"_s, s.value(u"name"_s)},
                                                  {u"status"_s, s.value(u"status"_s)},
                                                  {u"type"_s, s.value(u"type"_s)}});
        }
    }
    return {};
}

// Builds one employee's view: every installed tool, marked with whether it is on for him. An
// employee without an entry, or an unknown name, gets the full list with everything off.
QJsonArray HomeStub::tools(const QString& name) const
{
    // value() gives an empty map for a missing name and, unlike operator[], adds no entry.
    const QHash<QString, bool> on = _tools_on.value(name);
    QJsonArray out;
    for (const QJsonValue& v : _installed_tools) {
        QJsonObject tool = v.toObject();
        const QString id = tool.value(u"id"_s).toString();
        tool.remove(u"version"_s); // the store's business, not the employee's list
        tool.insert(u"enabled"_s, on.contains(id));
        // A tool that is off reports true, the same default the fixture reader uses for a tool
        // switched on without a `hint`.
        tool.insert(u"hint"_s, on.value(id, true));
        out.append(tool);
    }
    return out;
}

// An employee without servers, or an unknown name, gives an empty list.
QJsonArray HomeStub::mcp_servers(const QString& name) const
{
    return _servers.value(name);
}

void HomeStub::_install_tool_handlers()
{
    // Both lists belong to the owner's settings of an employee: executives and guests see neither.
    const auto reach_as_owner = [this](const QJsonObject& req, const Session& session, QString* error,
                                       QString* code) -> QJsonObject {
        // _reach decides first whether the session gets to this employee at all; the owner test
        // then narrows that down. On either refusal the result is an empty record, which the
        // handlers take as "the error is set, answer nothing".
        const int i = _reach(req, session, false, error, code);
        if (i < 0)
            return {};
        if (_role_of(session) != u"owner"_s) {
            refused(error, code, _say(u"직원의 도구와 외부 연결은 사장님만 볼 수 있어요"_s, u"only the owner sees an employee's tools and connections"_s), u"forbidden"_s);
            return {};
        }
        return _employees.at(i).toObject();
    };

    _handlers.insert(u"employee.tools"_s,
                     [this, reach_as_owner](const QJsonObject& req, Session& session, QString* error, QString* code) {
        const QJsonObject e = reach_as_owner(req, session, error, code);
        if (e.isEmpty())
            return QJsonObject();
        // An employee record without an `engine` counts as supported. For another engine the
        // answer is not an error but `supported` false with an empty list, even if the fixture
        // switched tools on for that employee.
        const bool supported = e.value(u"engine"_s).toString(TOOL_ENGINE) == TOOL_ENGINE;
        return QJsonObject{{u"supported"_s, supported},
                           {u"tools"_s, supported ? tools(e.value(u"name"_s).toString()) : QJsonArray()}};
    });

    _handlers.insert(u"employee.mcp.list"_s,
                     [this, reach_as_owner](const QJsonObject& req, Session& session, QString* error, QString* code) {
        const QJsonObject e = reach_as_owner(req, session, error, code);
        if (e.isEmpty())
            return QJsonObject();
        // This answer has no `supported` field, so an employee of another engine looks the same as
        // one without servers.
        const bool supported = e.value(u"engine"_s).toString(TOOL_ENGINE) == TOOL_ENGINE;
        return QJsonObject{{u"servers"_s, supported ? mcp_servers(e.value(u"name"_s).toString()) : QJsonArray()}};
    });
}
