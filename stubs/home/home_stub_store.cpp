// HomeStub: the store of add-ons for employees (the factory's skills and the market's connections to
// outside services), its catalogue seeded from store.json, and switching installed tools per employee.
// What is installed lives beside the tools of tools.json, so `employee.tools` follows every install,
// removal and switch.
#include "home/home_stub.h"

#include "common/stub_common.h"

#include <QFileInfo>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Checks the catalogue once, when the handlers are installed, and afterwards serves requests from
// three shared members: `_catalogue` (what can be had), `_installed_tools` (what is there) and
// `_tools_on` (per employee name, the switched-on ids with their hint flag). Installing copies an
// item from the first into the second, and switching a tool on needs it in the second. Removal is
// refused while an employee still has the id in the third, so a switched-on id stays an installed
// one. Handlers report failure through `error` and `code` and return an empty object.
const QString STORE_FILE = u"store.json"_s;
const QStringList KINDS = {u"factory"_s, u"market"_s};
// The keys of a catalogue item holding texts, and those holding lists of texts.
const QStringList TEXT_KEYS = {u"name"_s, u"version"_s, u"summary"_s, u"cost"_s, u"license"_s, u"homepage"_s};
const QStringList LIST_KEYS = {u"requires"_s, u"permissions"_s};

// Returning false lets a guard set the failure and leave in one expression, as in `return
// fail(...)` or `check || fail(...)`.
bool fail(QString* error, QString* code, const QString& message, const QString& c = u"bad_request"_s)
{
    *error = message;
    *code = c;
    return false;
}

// An empty list passes; a single entry that is not a string, null included, fails the whole list.
bool texts_only(const QJsonValue& v)
{
    if (!v.isArray())
        return false;
    for (const QJsonValue& item : v.toArray()) {
        if (!item.isString())
            return false;
    }
    return true;
}

// Why a catalogue item is malformed; empty when it is sound.
QString item_fault(const QJsonObject& item)
{
    // Only the first fault found is returned, worded to follow "a store item" in the message of
    // _read_store_fixture(). `id` and `kind` are mandatory, while the keys below are checked only
    // when present. A key present with a JSON null counts as present and so is a fault.
    if (!item.value(u"id"_s).isString() || item.value(u"id"_s).toString().isEmpty())
        return u"needs a text `id`"_s;
    if (!KINDS.contains(item.value(u"kind"_s).toString()))
        return u"needs a `kind` \"factory\" or \"market\""_s;
    for (const QString& key : TEXT_KEYS) {
        if (item.contains(key) && !item.value(key).isString())
            return u"`%1` must be a text"_s.arg(key);
    }
    for (const QString& key : LIST_KEYS) {
        if (item.contains(key) && !texts_only(item.value(key)))
            return u"`%1` must be a list of texts"_s.arg(key);
    }
    for (const QString& key : {u"paid"_s, u"hasHint"_s}) {
        if (item.contains(key) && !item.value(key).isBool())
            return u"`%1` must be true or false"_s.arg(key);
    }
    if (item.contains(u"setup"_s)) {
        if (!item.value(u"setup"_s).isArray())
            return u"`setup` must be a list of steps"_s;
        for (const QJsonValue& step : item.value(u"setup"_s).toArray()) {
            // A step that is not an object turns into an empty one here, so it fails for its
            // missing `kind` too.
            if (!step.toObject().value(u"kind"_s).isString())
                return u"every step of `setup` needs a text `kind`"_s;
        }
    }
    return {};
}

// The request's `kind` and `item`; false with the failure set when either is missing or wrong.
bool store_args(const QJsonObject& req, QString* kind, QString* item, QString* error, QString* code)
{
    // `kind` and `item` are written only after both checks pass, so on failure the caller's
    // strings stay untouched.
    if (!KINDS.contains(req.value(u"kind"_s).toString()))
        return fail(error, code, u"`kind` must be \"factory\" or \"market\""_s);
    if (!req.value(u"item"_s).isString() || req.value(u"item"_s).toString().isEmpty())
        return fail(error, code, u"`item` must be the text id of a store item"_s);
    *kind = req.value(u"kind"_s).toString();
    *item = req.value(u"item"_s).toString();
    return true;
}

// A linear search that returns the first match, or -1. It serves the catalogue and the installed
// tools alike, since both hold records with a text `id`.
int index_by_id(const QJsonArray& records, const QString& id)
{
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records.at(i).toObject().value(u"id"_s).toString() == id)
            return int(i);
    }
    return -1;
}

} // namespace

QString HomeStub::_read_store_fixture(const QString& dir)
{
    const QString fixture = dir + u'/' + STORE_FILE;
    if (!QFileInfo::exists(fixture))
        return {};
    QString error;
    const QJsonObject root = _take_tables(StubCommon::read_fixture(dir, &error, STORE_FILE)).toObject();
    if (!error.isEmpty())
        return error;
    // An absent `catalogue` key is refused like one of the wrong type, but an empty list is
    // accepted.
    if (!root.value(u"catalogue"_s).isArray())
        return u"%1: `catalogue` must be a list of store items"_s.arg(fixture);
    QSet<QString> ids;
    for (const QJsonValue& v : root.value(u"catalogue"_s).toArray()) {
        const QJsonObject item = v.toObject();
        // The type is tested on `v`, because `item` is already an empty object for anything that
        // is not a record and would be blamed for a missing `id` instead.
        QString fault = v.isObject() ? item_fault(item) : u"must be a record"_s;
        // Ids must be unique across both kinds, not just within one: index_by_id() looks up by id
        // alone, so a factory skill and a market item sharing an id could not be told apart.
        if (fault.isEmpty() && ids.contains(item.value(u"id"_s).toString()))
            fault = u"has an `id` taken before"_s;
        if (!fault.isEmpty())
            return u"%1: a store item %2"_s.arg(fixture, fault);
        ids.insert(item.value(u"id"_s).toString());
        _catalogue.append(item);
    }
    return {};
}

// Lists catalogue items first, then installed tools the catalogue lacks. Say the catalogue has a
// (1.2) and b (2.0), with a installed at 1.0 and an unlisted c at 3.0. Normally a shows version
// 1.2 and installed 1.0, b shows an empty `installed`, and c shows an empty version with installed
// 3.0. With a store error set, b disappears and a keeps installed 1.0 but loses its version, as
// the offered version cannot be known.
QJsonArray HomeStub::store_items() const
{
    const bool reachable = _options.store_error.isEmpty();
    // "" when the tool is not installed; one installed without a version of its own still shows as
    // installed, as "0".
    const auto installed_version = [this](const QString& id) {
        const int at = index_by_id(_installed_tools, id);
        if (at < 0)
            return QString();
        const QString version = _installed_tools.at(at).toObject().value(u"version"_s).toString();
        return version.isEmpty() ? u"0"_s : version;
    };
    // Takes the item by value, so the edits below change a copy and leave `_catalogue` as it was
    // read.
    const auto listed = [this, installed_version](QJsonObject item, bool with_version) {
        const QString id = item.value(u"id"_s).toString();
        QJsonArray users;
        for (const QJsonValue& v : _employees) {
            const QString name = v.toObject().value(u"name"_s).toString();
            // value() gives an empty set of tools for an employee who never had one switched on,
            // without adding an entry. `users` follows the order of `_employees`.
            if (_tools_on.value(name).contains(id))
                users.append(name);
        }
        item.remove(u"hasHint"_s);
        if (!with_version)
            item.insert(u"version"_s, QString());
        item.insert(u"installed"_s, installed_version(id));
        item.insert(u"users"_s, users);
        return item;
    };
    QJsonArray out;
    for (const QJsonValue& v : _catalogue) {
        const QJsonObject item = v.toObject();
        // With the catalogue unreachable, just its installed items are listed, and `reachable`
        // then also blanks their version.
        if (reachable || index_by_id(_installed_tools, item.value(u"id"_s).toString()) >= 0)
            out.append(listed(item, reachable));
    }
    // Installed tools the catalogue does not list (any more) are still the home PC's.
    for (const QJsonValue& v : _installed_tools) {
        const QJsonObject tool = v.toObject();
        if (index_by_id(_catalogue, tool.value(u"id"_s).toString()) < 0)
            out.append(listed(QJsonObject{{u"id"_s, tool.value(u"id"_s)}, {u"name"_s, tool.value(u"name"_s)},
                                          {u"kind"_s, tool.value(u"kind"_s)}},
                              false));
    }
    return out;
}

void HomeStub::_install_store_handlers()
{
    // The first fixture error wins: when one is already set, store.json is not read at all and the
    // earlier message is kept.
    if (_fixture_error.isEmpty())
        _fixture_error = _read_store_fixture(fixtures_folder());

    // The store is the home PC's own: only its owner uses it.
    const auto owner = [this](const Session& session, QString* error, QString* code) {
        // The owner passes without `error` or `code` being touched. The handlers capture this
        // lambda by value, because the local one is gone by the time a request arrives.
        return _role_of(session) == u"owner"_s
            || fail(error, code, _say(u"마켓은 사장님만 쓸 수 있어요"_s, u"only the owner uses the store"_s), u"forbidden"_s);
    };

    _handlers.insert(u"store.list"_s, [this, owner](const QJsonObject& req, Session& session, QString* error, QString* code) {
        if (!owner(session, error, code))
            return QJsonObject();
        if (!KINDS.contains(req.value(u"kind"_s).toString())) {
            fail(error, code, u"`kind` must be \"factory\" or \"market\""_s);
            return QJsonObject();
        }
        QJsonObject result{{u"items"_s, store_items()}};
        // An unreachable catalogue does not fail the request: the installed items are still
        // returned, with the error text beside them.
        if (!_options.store_error.isEmpty())
            result.insert(u"error"_s, _options.store_error);
        return result;
    });

    _handlers.insert(u"store.install"_s, [this, owner](const QJsonObject& req, Session& session, QString* error, QString* code) {
        QString kind;
        QString id;
        // The role is checked before the arguments, so anyone but the owner gets `forbidden`
        // whatever else the request holds.
        if (!owner(session, error, code) || !store_args(req, &kind, &id, error, code))
            return QJsonObject();
        if (!_options.store_error.isEmpty()) {
            fail(error, code, _say(u"스토어 목록에 연결할 수 없습니다"_s, u"The store's catalogue cannot be reached"_s),
                 u"unavailable"_s);
            return QJsonObject();
        }
        const int at = index_by_id(_catalogue, id);
        const QJsonObject item = at < 0 ? QJsonObject() : _catalogue.at(at).toObject();
        // An id that exists under the other kind is answered as not found, the same as an unknown
        // id.
        if (at < 0 || item.value(u"kind"_s).toString() != kind) {
            fail(error, code, _say(u"스토어에 없는 항목입니다"_s, u"The store has no such item"_s), u"not_found"_s);
            return QJsonObject();
        }
        // A first install, or an update to the catalogue's version.
        const QString version = item.value(u"version"_s).toString();
        // Neither branch touches `_tools_on`: a new tool starts switched off for everyone, and an
        // update leaves the employees' switches alone.
        const int installed = index_by_id(_installed_tools, id);
        if (installed < 0) {
            _installed_tools.append(QJsonObject{{u"id"_s, id},
                                                {u"name"_s, item.value(u"name"_s).toString(id)},
                                                {u"kind"_s, kind},
                                                {u"hasHint"_s, item.value(u"hasHint"_s).toBool()},
                                                {u"version"_s, version}});
        } else {
            // toObject() returns a copy, so the changed record has to be put back with replace().
            // Only the version moves: with 1.0 installed and 1.2 in the catalogue the record
            // becomes 1.2, while its name and `hasHint` stay as first installed. Installing the
            // same version again succeeds and changes nothing.
            QJsonObject tool = _installed_tools.at(installed).toObject();
            tool.insert(u"version"_s, version);
            _installed_tools.replace(installed, tool);
        }
        return QJsonObject{{u"item"_s, id}, {u"version"_s, version}};
    });

    _handlers.insert(u"store.remove"_s, [this, owner](const QJsonObject& req, Session& session, QString* error, QString* code) {
        QString kind;
        QString id;
        if (!owner(session, error, code) || !store_args(req, &kind, &id, error, code))
            return QJsonObject();
        // Looks only at what is installed, so removal also works while the store is unreachable
        // and for tools the catalogue no longer lists.
        const int at = index_by_id(_installed_tools, id);
        if (at < 0 || _installed_tools.at(at).toObject().value(u"kind"_s).toString() != kind) {
            fail(error, code, _say(u"받아 둔 항목이 아닙니다"_s, u"That item is not installed"_s), u"not_found"_s);
            return QJsonObject();
        }
        // Checks every employee's switches before anything is changed. Removing a tool still in
        // use would leave its id in `_tools_on` with no installed record behind it.
        for (auto it = _tools_on.cbegin(); it != _tools_on.cend(); ++it) {
            if (it.value().contains(id)) {
                fail(error, code,
                     _say(u"쓰는 직원이 있어 지울 수 없습니다. 먼저 직원들의 도구에서 끄세요."_s,
                          u"Some employees have it switched on, so it cannot be removed. Switch it off in their tools first."_s),
                     u"in_use"_s);
                return QJsonObject();
            }
        }
        _installed_tools.removeAt(at);
        return QJsonObject{{u"item"_s, id}};
    });

    _handlers.insert(u"employee.tools.set"_s, [this, owner](const QJsonObject& req, Session& session, QString* error,
                                                             QString* code) {
        // A negative index means the request was refused. The index is used right below to read
        // the employee's record, so this test has to come first.
        const int i = _reach(req, session, true, error, code);
        if (i < 0 || !owner(session, error, code))
            return QJsonObject();
        const QJsonObject e = _employees.at(i).toObject();
        // An employee record without an `engine` is treated as having the one that can use tools.
        if (e.value(u"engine"_s).toString(u"claude"_s) != u"claude"_s) {
            fail(error, code, _say(u"이 직원의 엔진은 도구를 쓰지 못합니다"_s, u"This employee's engine cannot use tools"_s),
                 u"unsupported"_s);
            return QJsonObject();
        }
        if (!req.value(u"item"_s).isString()) {
            fail(error, code, u"`item` must be the text id of an installed tool"_s);
            return QJsonObject();
        }
        const QString id = req.value(u"item"_s).toString();
        if (index_by_id(_installed_tools, id) < 0) {
            fail(error, code, _say(u"받아 둔 항목이 아닙니다"_s, u"That item is not installed"_s), u"not_found"_s);
            return QJsonObject();
        }
        const QJsonValue enabled = req.value(u"enabled"_s);
        const QJsonValue hint = req.value(u"hint"_s);
        // `enabled` is required, while `hint` may be left out. An explicit JSON null for `hint` is
        // not the same as leaving it out and is refused.
        if (!enabled.isBool() || !(hint.isUndefined() || hint.isBool())) {
            fail(error, code, u"`enabled` must be true or false, and `hint` too when given"_s);
            return QJsonObject();
        }
        const QString name = e.value(u"name"_s).toString();
        // Switching on stores the hint flag under the id and replaces an earlier one, so enabling
        // again without `hint` sets it back to true even if it was false. Switching off drops the
        // flag with the id, and does nothing when the tool was not on.
        if (enabled.toBool())
            _tools_on[name].insert(id, hint.toBool(true));
        else
            _tools_on[name].remove(id);
        // An idle employee is restarted at once; one at work takes the change when it is done.
        return QJsonObject{{u"applied"_s, e.value(u"state"_s).toString() == u"idle"_s}};
    });
}
