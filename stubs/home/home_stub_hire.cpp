// HomeStub: hiring a new employee. The stand-in checks every field and where it is to work (a folder or
// an open terminal window of its home folder, see home_stub_dirs.cpp), adds the employee as "starting"
// (pushing the new list, so the office shows it walking in) and lets it turn idle a moment later.
#include "home/home_stub.h"
#include "home/home_stub_checks.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimer>

using namespace Qt::StringLiterals;
using home_checks::refused;

namespace {

// How long a new employee takes to start up before it is idle.
constexpr int START_MS = 400;
// Where the home PC keeps its employees' folders.
const QString WORK_ROOT = u"/home/boss/work"_s;
const QStringList ENGINES = {u"claude"_s, u"agy"_s, u"codex"_s};

const QRegularExpression& name_pattern()
{
    static const QRegularExpression re(u"\\A[a-z0-9][a-z0-9-]{0,30}\\z"_s);
    return re;
}

const QRegularExpression& look_pattern()
{
    static const QRegularExpression re(u"\\A[mf][01]-[0-9a-f]{6}-[0-9a-f]{6}\\z"_s);
    return re;
}

// An optional text argument of at most `max` characters; absent reads as empty.
bool optional_text(const QJsonObject& req, const QString& key, int max, QString* out, QString* error, QString* code)
{
    const QJsonValue v = req.value(key);
    if (v.isUndefined() || v.isNull()) {
        out->clear();
        return true;
    }
    if (!v.isString())
        return refused(error, code, u"`%1` must be a text"_s.arg(key));
    if (v.toString().size() > max)
        return refused(error, code, u"`%1` is longer than %2 characters"_s.arg(key).arg(max));
    *out = v.toString();
    return true;
}

} // namespace

void HomeStub::_install_hire_handlers()
{
    _handlers.insert(u"hire"_s, [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        // Who may hire: the owner, and an executive with the hire permission into one of his teams.
        const QString who = _role_of(session);
        const bool exec = who == u"exec"_s;
        if (who == u"guest"_s
            || (exec && !session.me.value(u"perms"_s).toArray().contains(u"hire"_s))) {
            refused(error, code, _say(u"채용하려면 채용 권한이 있어야 해요"_s, u"hiring needs the hire permission"_s), u"forbidden"_s);
            return QJsonObject();
        }

        const QJsonValue name_value = req.value(u"name"_s);
        if (!name_value.isString()) {
            refused(error, code, name_value.isUndefined() ? u"missing `name`"_s : u"`name` must be a text"_s);
            return QJsonObject();
        }
        const QString name = name_value.toString();
        if (!name_pattern().match(name).hasMatch()) {
            refused(error, code, u"`name` must be 1 to 31 lower-case letters, digits or \"-\", not starting with \"-\""_s);
            return QJsonObject();
        }
        if (_index_of(name) >= 0) {
            refused(error, code, _say(u"%1은(는) 이미 있는 이름이에요"_s.arg(name), u"the name %1 is taken"_s.arg(name)), u"exists"_s);
            return QJsonObject();
        }

        QString display, role, persona, look, model, engine, team;
        if (!optional_text(req, u"displayName"_s, MAX_DISPLAY_NAME, &display, error, code)
            || !optional_text(req, u"role"_s, MAX_ROLE, &role, error, code)
            || !optional_text(req, u"persona"_s, MAX_PERSONA, &persona, error, code)
            || !optional_text(req, u"look"_s, 16, &look, error, code)
            || !optional_text(req, u"model"_s, MAX_MODEL, &model, error, code)
            || !optional_text(req, u"engine"_s, 16, &engine, error, code)
            || !optional_text(req, u"team"_s, 200, &team, error, code))
            return QJsonObject();
        display = display.trimmed();
        if (display.isEmpty()) {
            refused(error, code, u"missing `displayName`"_s);
            return QJsonObject();
        }
        if (!look.isEmpty() && !look_pattern().match(look).hasMatch()) {
            refused(error, code, u"`look` must be a custom look code like m1-5a3a24-3f8f5a"_s);
            return QJsonObject();
        }
        if (engine.isEmpty())
            engine = u"claude"_s;
        if (!ENGINES.contains(engine)) {
            refused(error, code, u"unknown engine; use claude, agy or codex"_s);
            return QJsonObject();
        }
        int team_index = -1;
        if (!team.isEmpty()) {
            for (qsizetype i = 0; i < _teams.size(); ++i) {
                if (_teams.at(i).toObject().value(u"name"_s).toString() == team)
                    team_index = int(i);
            }
            if (team_index < 0) {
                refused(error, code, _say(u"%1(이)라는 팀이 없어요"_s.arg(team.left(40)), u"no team named %1"_s.arg(team.left(40))), u"not_found"_s);
                return QJsonObject();
            }
        }
        if (exec) {
            const QJsonArray mine = session.me.value(u"teams"_s).toArray();
            if (!mine.contains(team)) {
                refused(error, code, _say(u"임원은 맡은 팀으로만 채용할 수 있어요"_s, u"an executive hires only into his own teams"_s), u"forbidden"_s);
                return QJsonObject();
            }
        }
        const QJsonValue card = req.value(u"roleCard"_s);
        QJsonObject role_card;
        if (!card.isUndefined() && !card.isNull()) {
            bool ok = card.isObject();
            for (const QString& key : {u"owns"_s, u"deliverable"_s}) {
                const QJsonValue v = card.toObject().value(key);
                ok = ok && (v.isUndefined() || (v.isString() && v.toString().size() <= MAX_CARD_TEXT));
            }
            if (!ok) {
                refused(error, code, u"`roleCard` must be a record of the texts `owns` and `deliverable`"_s);
                return QJsonObject();
            }
            role_card = card.toObject();
        }
        // Where it works: a folder or terminal window of the home PC it was given, else the team
        // workspace, else a folder of its own.
        QString place;
        if (!_hire_place(req, engine, exec, &place, error, code))
            return QJsonObject();
        const QString dir = !place.isEmpty() ? place
                            : team.isEmpty() ? u"%1/%2"_s.arg(WORK_ROOT, name)
                                             : u"%1/teams/%2/%3"_s.arg(WORK_ROOT, team, name);

        QJsonObject e{
            {u"name"_s, name},          {u"displayName"_s, display}, {u"role"_s, role},
            {u"persona"_s, persona.trimmed()},
            {u"state"_s, u"starting"_s}, {u"detail"_s, QString()},  {u"detailCode"_s, QString()},
            {u"question"_s, QJsonValue::Null}, {u"instructor"_s, QString()}, {u"instructorLabel"_s, QString()},
            {u"waitingFor"_s, QString()}, {u"waitingLabel"_s, QString()}, {u"fired"_s, false},
            {u"engine"_s, engine},      {u"dir"_s, dir},             {u"look"_s, look},
            {u"team"_s, team},          {u"mcpNeedsLogin"_s, QJsonArray()}, {u"guest"_s, false},
        };
        // How its folder came about: a terminal window it was given, an existing folder, or its own.
        const QString window = req.value(u"tmux"_s).toString();
        e.insert(u"kind"_s, place.isEmpty() ? u"internal"_s : window.isEmpty() ? u"external"_s : u"tmux"_s);
        if (!place.isEmpty() && !window.isEmpty())
            e.insert(u"session"_s, window);
        e.insert(u"hiredAt"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        if (!model.isEmpty())
            e.insert(u"model"_s, model);
        if (!role_card.isEmpty())
            e.insert(u"roleCard"_s, role_card);
        _employees.append(e);
        if (team_index >= 0) {
            QJsonObject t = _teams.at(team_index).toObject();
            QJsonArray members = t.value(u"members"_s).toArray();
            members.append(name);
            t.insert(u"members"_s, members);
            _teams.replace(team_index, t);
        }
        _broadcast(QJsonObject{{u"event"_s, u"employees"_s}, {u"employees"_s, _employees}, {u"teams"_s, _teams}});

        // Started up a moment later, unless something else changed its state meanwhile.
        QTimer::singleShot(START_MS, this, [this, name] {
            const int i = _index_of(name);
            if (i >= 0 && _employees.at(i).toObject().value(u"state"_s).toString() == u"starting"_s)
                _set_state(name, u"idle"_s, QString());
        });
        return QJsonObject{{u"name"_s, name}, {u"employee"_s, e}};
    });
}
