// HomeStub: the teams app's requests. A team is a name, a project folder inside the home folder, members
// and either a lead or a flow of stages. The stand-in checks what the home PC must: a name that makes a
// sound folder name, a project that is an existing folder of the home folder, no deleting a team that
// still has members; a reset really stops the team's work. Every change reaches the clients as a new
// roster (`employees` with the teams). The owner may do everything; an executive with the hire
// permission changes only his own teams and neither makes nor deletes one.
#include "home/home_stub.h"
#include "home/home_stub_checks.h"

#include <QRegularExpression>
#include "common/stub_common.h"

#include <QSet>

using namespace Qt::StringLiterals;
using home_checks::Absent;
using home_checks::refused;
using home_checks::text_of;

namespace {

// Card states that `team.reset` still closes. A card in a state outside this list keeps its
// status. `delivered` is in the list, so a card that was handed over but not settled is closed
// too.
const QStringList OPEN_CARDS = {u"pending"_s, u"boss"_s, u"queued"_s, u"delivered"_s};
// Longest first instruction `team.reset` takes, passed to text_of as the limit.
constexpr int MAX_TEXT = 20000;
// Limit for a stage's id, owner, title and deliverable and for each id in `next`, counted in
// UTF-16 units as QString::size() does.
constexpr int MAX_STAGE_TEXT = 1000;

// The rule the app also checks: lower-case letters, digits and "-", not beginning with "-", which keeps
// the name a plain folder name (no "/", "..", leading "." or control characters).
bool team_name_ok(const QString& name)
{
    // \A and \z tie the match to the whole text. With ^ and $ a name ending in a line break would
    // pass, since $ also matches just before a final newline. The first class needs one character,
    // so an empty name fails here and not at the size test.
    static const QRegularExpression re(u"\\A[a-z0-9][a-z0-9-]*\\z"_s);
    return name.size() <= HomeStub::MAX_TEAM_NAME && re.match(name).hasMatch();
}

// A stage as the flow stores it, or an empty record with *error set.
QJsonObject stage_of(const QJsonValue& v, int n, QString* error)
{
    // toObject() gives an empty record for anything that is not one, so the type test further down
    // must look at `v` itself.
    const QJsonObject s = v.toObject();
    const auto text = [&s](const char* key) { return s.value(QLatin1String(key)); };
    // `n` counts from 0 and people count from 1: the first stage of the list is reported as "stage
    // 1".
    const QString where = u"stage %1"_s.arg(n + 1);
    if (!v.isObject()) {
        *error = u"%1 must be a record"_s.arg(where);
        return {};
    }
    for (const char* key : {"id", "owner", "title"}) {
        // The emptiness test trims, so a text of blanks is refused, while the length is measured
        // with the blanks still in.
        if (!text(key).isString() || text(key).toString().trimmed().isEmpty()
            || text(key).toString().size() > MAX_STAGE_TEXT) {
            *error = u"%1: `%2` must be a text that is not empty"_s.arg(where, QLatin1String(key));
            return {};
        }
    }
    // Optional: absent and null both end up stored as an empty text, because toString() gives ""
    // for them.
    const QJsonValue deliverable = text("deliverable");
    if (!(deliverable.isUndefined() || deliverable.isNull() || deliverable.isString())
        || deliverable.toString().size() > MAX_STAGE_TEXT) {
        *error = u"%1: `deliverable` must be a text"_s.arg(where);
        return {};
    }
    // May be absent, but unlike `deliverable` not null. An absent value is stored as an empty
    // list, since toArray() turns it into one.
    const QJsonValue next = text("next");
    bool next_ok = next.isUndefined() || (next.isArray() && next.toArray().size() <= HomeStub::MAX_STAGES);
    // Runs zero times when `next` is absent or not a list, so `next_ok` then keeps what the type
    // test decided.
    for (const QJsonValue& id : next.toArray())
        next_ok = next_ok && id.isString() && id.toString().size() <= MAX_STAGE_TEXT;
    if (!next_ok) {
        *error = u"%1: `next` must be a list of stage ids"_s.arg(where);
        return {};
    }
    const QJsonValue parallel = text("parallel");
    if (!(parallel.isUndefined() || parallel.isBool())) {
        *error = u"%1: `parallel` must be true or false"_s.arg(where);
        return {};
    }
    // Only these keys are copied, so unknown fields of the request are dropped. `parallel` stays
    // true only with at least two followers: true with next ["a"] is stored as false, true with
    // ["a", "b"] as true. The record is never empty, which lets the caller read an empty one as an
    // error.
    return QJsonObject{{u"id"_s, text("id")},
                       {u"owner"_s, text("owner")},
                       {u"title"_s, text("title").toString().trimmed()},
                       {u"deliverable"_s, deliverable.toString()},
                       {u"next"_s, next.toArray()},
                       {u"parallel"_s, parallel.toBool() && next.toArray().size() >= 2}};
}

} // namespace

// A team without a pipeline, or with one of another type, gives an empty list, as the Qt
// conversions fall back to it.
QJsonArray HomeStub::stages_of(const QJsonObject& team)
{
    // Kept as {stages}; a fixture may give the list itself.
    const QJsonValue p = team.value(u"pipeline"_s);
    return p.isObject() ? p.toObject().value(u"stages"_s).toArray() : p.toArray();
}

// Registers one handler per request name. The helper lambdas are locals of this method, so the
// handlers capture them by value; a reference would dangle once this method returns. A handler
// reports failure through refused() and an empty answer, and makes its checks before its first
// change.
void HomeStub::_install_team_handlers()
{
    // The index of the team the request names under `key`, which the session may change; -1 with
    // *error and *code set otherwise. `owner_only`: executives may not at all.
    const auto team_at = [this](const QJsonObject& req, const Session& session, const QString& key, bool owner_only,
                                QString* error, QString* code) -> int {
        // The role is checked before the name is looked up, so a guest gets "forbidden" whether or
        // not the team exists.
        const QString role = _role_of(session);
        if (role == u"guest"_s || (role == u"exec"_s && (owner_only || !session.me.value(u"perms"_s).toArray().contains(u"hire"_s)))) {
            refused(error, code, u"only the owner, or an executive with the hire permission, changes teams"_s,
                    u"forbidden"_s);
            return -1;
        }
        const QJsonValue v = req.value(key);
        if (!v.isString() || v.toString().isEmpty()) {
            refused(error, code, u"`%1` must name a team"_s.arg(key));
            return -1;
        }
        // The index holds only until `_teams` next loses an entry, so the handlers look it up anew
        // for each request and don't store it.
        int at = -1;
        for (qsizetype i = 0; i < _teams.size(); ++i) {
            if (_teams.at(i).toObject().value(u"name"_s).toString() == v.toString())
                at = int(i);
        }
        if (at < 0) {
            // The name comes from the request and may be long; the first 80 characters are enough
            // for the message.
            refused(error, code, u"no team named %1"_s.arg(StubCommon::quoted(v.toString().left(80))), u"not_found"_s);
            return -1;
        }
        // The last condition for an executive: the hire permission let him get this far, and now
        // the team must be listed in his own `teams`. The owner skips this test.
        if (role == u"exec"_s && !session.me.value(u"teams"_s).toArray().contains(v)) {
            refused(error, code, u"an executive changes only his own teams"_s, u"forbidden"_s);
            return -1;
        }
        return at;
    };
    // Sends both arrays as they are at the moment of the call, so a handler must have written its
    // changed copies back before calling it.
    const auto roster = [this] {
        _broadcast(QJsonObject{{u"event"_s, u"employees"_s}, {u"employees"_s, _employees}, {u"teams"_s, _teams}});
    };
    // An empty name is no member even if the list held an empty text. Handlers that take an empty
    // name to mean "nobody" therefore test for that first.
    const auto is_member = [](const QJsonObject& team, const QString& name) {
        return !name.isEmpty() && team.value(u"members"_s).toArray().contains(name);
    };

    _handlers.insert(u"team.create"_s, [this, roster](const QJsonObject& req, Session& session, QString* error,
                                                      QString* code) {
        // team_at can't do this check, as it looks for a team that exists already.
        if (_role_of(session) != u"owner"_s) {
            refused(error, code, u"only the owner makes teams"_s, u"forbidden"_s);
            return QJsonObject();
        }
        QString name, project;
        if (!text_of(req, u"name"_s, 1000, &name, error, code, Absent::Empty)
            || !text_of(req, u"project"_s, 4096, &project, error, code, Absent::Empty))
            return QJsonObject();
        if (!team_name_ok(name)) {
            refused(error, code,
                    u"a team name is 1 to %1 lower-case letters, digits or \"-\", not starting with \"-\""_s.arg(MAX_TEAM_NAME),
                    u"bad_name"_s);
            return QJsonObject();
        }
        // An exact comparison is enough to keep names apart, because team_name_ok has just ruled
        // out capitals.
        for (const QJsonValue& t : std::as_const(_teams)) {
            if (t.toObject().value(u"name"_s).toString() == name) {
                refused(error, code, u"there is a team named %1 already"_s.arg(name), u"exists"_s);
                return QJsonObject();
            }
        }
        // "~" is this home PC's home folder.
        if (project == u"~"_s || project.startsWith(u"~/"_s))
            project = HOME_DIR + project.mid(1);
        QString why, why_code;
        // The folder home_dir_of returns is what gets stored, not the text the client typed. Its
        // reason goes into the message but its code is dropped, so a client sees `bad_project` for
        // whatever was wrong with the folder.
        const QString dir = home_dir_of(project, &why, &why_code);
        if (dir.isEmpty()) {
            refused(error, code, u"the project must be an existing folder in the home folder: %1"_s.arg(why), u"bad_project"_s);
            return QJsonObject();
        }
        // A new team has no members, no lead and no stages; `team.assign`, `team.lead` and
        // `team.pipeline` fill them in. The pipeline has the {stages} form that stages_of reads
        // first.
        _teams.append(QJsonObject{{u"name"_s, name},
                                  {u"project"_s, dir},
                                  {u"members"_s, QJsonArray()},
                                  {u"lead"_s, QString()},
                                  {u"pipeline"_s, QJsonObject{{u"stages"_s, QJsonArray()}}}});
        roster();
        return QJsonObject();
    });

    // Sets the lead, or clears it when `name` is empty. A lead must be a member, a rule
    // `team.assign` keeps up when the lead leaves.
    _handlers.insert(u"team.lead"_s, [this, team_at, roster, is_member](const QJsonObject& req, Session& session,
                                                                          QString* error, QString* code) {
        const int at = team_at(req, session, u"team"_s, false, error, code);
        QString name;
        if (at < 0 || !text_of(req, u"name"_s, 200, &name, error, code, Absent::Empty))
            return QJsonObject();
        // at() gives a value and not a reference, so the changed copy has to be put back with
        // replace() or the change is lost.
        QJsonObject team = _teams.at(at).toObject();
        if (!name.isEmpty() && !is_member(team, name)) {
            refused(error, code, u"%1 is not a member of the team"_s.arg(StubCommon::quoted(name)), u"not_member"_s);
            return QJsonObject();
        }
        team.insert(u"lead"_s, name);
        _teams.replace(at, team);
        roster();
        return QJsonObject();
    });

    // Moves an employee into the named team, or out of every team when `team` is empty. Membership
    // is held twice, in the team's `members` and in the employee's `team`, and both are written
    // before the roster goes out.
    _handlers.insert(u"team.assign"_s, [this, team_at, roster](const QJsonObject& req, Session& session, QString* error,
                                                               QString* code) {
        const int i = _reach(req, session, true, error, code);
        if (i < 0)
            return QJsonObject();
        QJsonObject e = _employees.at(i).toObject();
        const QString name = e.value(u"name"_s).toString();
        const QString from = e.value(u"team"_s).toString();
        QString to;
        if (!text_of(req, u"team"_s, 200, &to, error, code, Absent::Empty))
            return QJsonObject();
        // Stays -1 when no team is named. No index in the loop below equals -1, so the employee is
        // then removed everywhere and added nowhere.
        int to_at = -1;
        // team_at reads the same `team` field again, this time to find the index and to check that
        // the session may change the target team.
        if (!to.isEmpty() && (to_at = team_at(req, session, u"team"_s, false, error, code)) < 0)
            return QJsonObject();
        if (to.isEmpty() && _role_of(session) != u"owner"_s) {
            refused(error, code, u"only the owner takes an employee out of every team"_s, u"forbidden"_s);
            return QJsonObject();
        }
        // Goes through every team and not just the employee's present one, so a name listed in
        // several places ends up in one at most. Moving "mina" from team a to team b takes her out
        // of a's list and appends her to b's.
        for (qsizetype t = 0; t < _teams.size(); ++t) {
            QJsonObject team = _teams.at(t).toObject();
            QJsonArray members = team.value(u"members"_s).toArray();
            const qsizetype had = members.size();
            // Backwards, because removeAt() shifts the later entries down and a forward loop would
            // skip the one after each removal.
            for (qsizetype m = members.size() - 1; m >= 0; --m) {
                if (members.at(m).toString() == name)
                    members.removeAt(m);
            }
            if (t == to_at)
                members.append(name);
            // Teams that neither lose nor gain the name are left alone. The target needs its own
            // test: for someone who is in it already, one removal and one append leave the size as
            // it was.
            if (members.size() != had || t == to_at) {
                team.insert(u"members"_s, members);
                // Whoever leaves a team stops being its lead. The target is excepted, so assigning
                // a lead to the team he is in already doesn't cost him the role.
                if (t != to_at && team.value(u"lead"_s).toString() == name)
                    team.insert(u"lead"_s, QString());
                _teams.replace(t, team);
            }
        }
        Q_UNUSED(from);
        e.insert(u"team"_s, to);
        _employees.replace(i, e);
        roster();
        return QJsonObject();
    });

    // The team is named under `name` here, while the handlers that change a team use `team`.
    // Passing true for `owner_only` shuts out executives even for their own teams.
    _handlers.insert(u"team.delete"_s, [this, team_at, roster](const QJsonObject& req, Session& session, QString* error,
                                                               QString* code) {
        const int at = team_at(req, session, u"name"_s, true, error, code);
        if (at < 0)
            return QJsonObject();
        const QJsonObject team = _teams.at(at).toObject();
        // Comes before the member test, so an app's team is answered with `app_team` whether or
        // not it still has members.
        if (team.value(u"app"_s).isObject()) {
            refused(error, code, u"an office app's team goes with its app"_s, u"app_team"_s);
            return QJsonObject();
        }
        if (!team.value(u"members"_s).toArray().isEmpty()) {
            refused(error, code, u"the team still has members"_s, u"has_members"_s);
            return QJsonObject();
        }
        _teams.removeAt(at);
        roster();
        return QJsonObject();
    });

    // Replaces the whole flow; an empty list clears it. The new list is built and checked to its
    // end before the team is touched, so one bad stage leaves the old flow as it was.
    _handlers.insert(u"team.pipeline"_s, [this, team_at, roster](const QJsonObject& req, Session& session,
                                                                 QString* error, QString* code) {
        const int at = team_at(req, session, u"team"_s, false, error, code);
        if (at < 0)
            return QJsonObject();
        const QJsonValue list = req.value(u"stages"_s);
        if (!list.isArray() || list.toArray().size() > MAX_STAGES) {
            refused(error, code, u"`stages` must be a list of at most %1 stages"_s.arg(MAX_STAGES));
            return QJsonObject();
        }
        QJsonArray stages;
        QSet<QString> ids;
        for (const QJsonValue& v : list.toArray()) {
            QString why;
            // Each accepted stage is appended, so the size of `stages` is also the index of `v`:
            // with two accepted, a fault in the next one is reported as "stage 3".
            const QJsonObject s = stage_of(v, int(stages.size()), &why);
            if (s.isEmpty()) {
                refused(error, code, why);
                return QJsonObject();
            }
            // Stages refer to each other by id in `next`, so an id used twice would make such a
            // reference ambiguous.
            if (ids.contains(s.value(u"id"_s).toString())) {
                refused(error, code, u"stage %1: the id is used twice"_s.arg(stages.size() + 1));
                return QJsonObject();
            }
            ids.insert(s.value(u"id"_s).toString());
            stages.append(s);
        }
        QJsonObject team = _teams.at(at).toObject();
        team.insert(u"pipeline"_s, QJsonObject{{u"stages"_s, stages}});
        _teams.replace(at, team);
        roster();
        return QJsonObject();
    });

    // Closes the team's open cards, empties its members' queues, stops those who work and may then
    // give one member a first instruction. The checks come first, so a refused reset changes
    // nothing. The team's record stays as it is, which is why no roster is sent from here.
    _handlers.insert(u"team.reset"_s, [this, team_at, is_member](const QJsonObject& req, Session& session,
                                                                 QString* error, QString* code) {
        const int at = team_at(req, session, u"team"_s, false, error, code);
        QString start, text;
        if (at < 0 || !text_of(req, u"start"_s, 200, &start, error, code, Absent::Empty)
            || !text_of(req, u"text"_s, MAX_TEXT, &text, error, code, Absent::Empty))
            return QJsonObject();
        const QJsonObject team = _teams.at(at).toObject();
        text = text.trimmed();
        if (!start.isEmpty() && !is_member(team, start)) {
            refused(error, code, u"%1 is not a member of the team"_s.arg(StubCommon::quoted(start)), u"not_member"_s);
            return QJsonObject();
        }
        // The text matters only together with `start`; without a `start` it is ignored, empty or
        // not.
        if (!start.isEmpty() && text.isEmpty()) {
            refused(error, code, u"the first instruction is empty"_s);
            return QJsonObject();
        }
        if (!start.isEmpty() && employee(start).value(u"state"_s).toString() == u"offline"_s) {
            refused(error, code, u"%1 is offline"_s.arg(StubCommon::quoted(start)), u"offline"_s);
            return QJsonObject();
        }
        QStringList members;
        for (const QJsonValue& m : team.value(u"members"_s).toArray())
            members.append(m.toString());

        // The team's open cards close as cancelled by the reset.
        int cancelled = 0;
        for (qsizetype i = 0; i < _handoffs.size(); ++i) {
            QJsonObject h = _handoffs.at(i).toObject();
            // One end of the card is enough. A card between a member and someone of another team
            // is closed as well.
            const bool ours = members.contains(h.value(u"from"_s).toString()) || members.contains(h.value(u"to"_s).toString());
            if (!ours || !OPEN_CARDS.contains(h.value(u"status"_s).toString()))
                continue;
            h.insert(u"status"_s, u"rejected"_s);
            h.insert(u"why"_s, u"reset"_s);
            _put_handoff(h);
            ++cancelled;
        }
        // Nothing of the old flow waits any more, and whoever works stops.
        QJsonArray stopped;
        for (const QString& name : std::as_const(members)) {
            // operator[] makes an empty entry for a member who has had no work yet, so the lines
            // below need no test for a missing one.
            Work& w = _work[name];
            _handed.remove(name);
            // Clients hear about the instructions only if there was something to clear.
            if (!w.queue.isEmpty()) {
                w.queue.clear();
                _push_instructions(name);
            }
            const QJsonObject e = employee(name);
            const QString state = e.value(u"state"_s).toString();
            // A member in any other state has lost his queue by now but has nothing to stop, and
            // so is not listed in `stopped`.
            if (state != u"working"_s && state != u"needs_approval"_s)
                continue;
            w.busy = false;
            // The number moves on so that the stopped run and a later one of the same employee
            // don't share it.
            ++w.run;
            // Someone who was waiting for an answer must not keep the question once the work
            // behind it is gone.
            if (e.value(u"question"_s).isObject())
                _set_question(name, QJsonValue::Null);
            _handed_done(name, QString());
            _become_idle(name, false);
            stopped.append(name);
        }
        _sync_queue();
        // Comes after the clean-up, as the loops above would otherwise cancel or stop the new work
        // too.
        if (!start.isEmpty()) {
            const QJsonObject by = _by_of(session, _role_of(session));
            _add_message(start, QJsonObject{{u"role"_s, u"user"_s}, {u"text"_s, text}, {u"by"_s, by}});
            // The work's title is the first line of the instruction, cut to 60 characters: "Fix
            // the login\nDetails follow" gives "Fix the login". The text was trimmed and found not
            // empty, so that line has something in it.
            _start_work(start, WorkKind::Instruction, text.section(u'\n', 0, 0).left(60), by);
        }
        // `cancelled` counts cards and `stopped` names employees. The one who got the first
        // instruction is among them if he was working before.
        return QJsonObject{{u"cancelled"_s, cancelled}, {u"stopped"_s, stopped}};
    });
}
