// HomeStub: what the boss changes about one employee from the laptop's employee sheet: its name, look,
// model, safe mode, command asks, persona and role card; letting it go, bringing it back and deleting
// it. Each request checks its arguments, changes the employee's record and pushes the new employee list.
// Changes that restart the employee answer `applied`: at once while it is idle, otherwise once it has
// finished its current work.
#include "home/home_stub.h"
#include "home/home_stub_checks.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using home_checks::Absent;
using home_checks::refused;
using home_checks::text_of;

namespace {

// Strict about the type: 1 or "true" is refused, and so is a missing key. On refusal `out` keeps
// its value.
bool flag_of(const QJsonObject& args, const QString& key, bool* out, QString* error, QString* code)
{
    const QJsonValue v = args.value(key);
    if (!v.isBool())
        return refused(error, code, u"`%1` must be true or false"_s.arg(key));
    *out = v.toBool();
    return true;
}

// Accepts m or f, then 0 or 1, then two groups of six lowercase hex digits, as in
// m1-5a3a24-3f8f5a. The anchors cover the whole text, so even a trailing line break fails, and so
// do uppercase digits.
bool is_look_code(const QString& look)
{
    static const QRegularExpression re(u"\\A[mf][01]-[0-9a-f]{6}-[0-9a-f]{6}\\z"_s);
    return re.match(look).hasMatch();
}

// Whether a change restarts the employee now: it is not in the middle of a piece of work.
bool restarts_now(const QJsonObject& e)
{
    // Every other state, offline included, counts as restarting now.
    const QString state = e.value(u"state"_s).toString();
    return state != u"working"_s && state != u"needs_approval"_s;
}

// The employee's folder is its own (made for it, in no team's workspace).
bool own_folder(const QJsonObject& e)
{
    // Decides whether `employee.remove` may delete the folder: an internal employee with a team is
    // refused, as is one of any other kind.
    return e.value(u"kind"_s).toString() == u"internal"_s && e.value(u"team"_s).toString().isEmpty();
}

} // namespace

// The helper lambdas are captured by value in the handlers, which are called long after this
// function has returned.
void HomeStub::_install_sheet_handlers()
{
    // The employee a change names, which only the owner makes: its index, or -1 with the error set.
    // `fired`: -1 for any, 0 for a current employee only, 1 for a fired one only.
    const auto owned = [this](const QJsonObject& req, const Session& session, int fired, QString* error,
                              QString* code) -> int {
        // The role is tested before the name is looked up, so anyone but the owner gets forbidden
        // whatever employee the request names.
        if (_role_of(session) != u"owner"_s) {
            refused(error, code, _say(u"직원은 사장님만 바꿀 수 있어요"_s, u"only the owner changes an employee"_s), u"forbidden"_s);
            return -1;
        }
        // `_reach` is told to insist on a current employee for `fired` 0 only; the opposite
        // demand, a fired one, is checked just below.
        const int i = _reach(req, session, fired == 0, error, code);
        if (i < 0)
            return -1;
        if (fired == 1 && !_employees.at(i).toObject().value(u"fired"_s).toBool()) {
            refused(error, code, u"%1 has not been let go"_s.arg(_employees.at(i).toObject().value(u"name"_s).toString()),
                    u"not_fired"_s);
            return -1;
        }
        return i;
    };
    // Stores the changed record and pushes the employee list.
    const auto put = [this](int i, const QJsonObject& e) {
        // Replaces the whole record, so `e` must be a copy taken after the last call that could
        // have changed it; an older copy would bring back old values.
        _employees.replace(i, e);
        _broadcast(QJsonObject{{u"event"_s, u"employees"_s}, {u"employees"_s, _employees}, {u"teams"_s, _teams}});
    };
    // Works from `state`, which the changes that use it leave alone, so it gives the same result
    // before and after the record is stored.
    const auto applied = [](const QJsonObject& e) { return QJsonObject{{u"applied"_s, restarts_now(e)}}; };


    _handlers.insert(u"employee.rename"_s, [this, owned, put](const QJsonObject& req, Session& session, QString* error,
                                                           QString* code) {
        const int i = owned(req, session, -1, error, code);
        QString display;
        // The index is tested first: after a failed lookup the text is not read, and the error
        // already set stays. The other handlers here use the same order.
        if (i < 0 || !text_of(req, u"displayName"_s, MAX_DISPLAY_NAME, &display, error, code, Absent::Refused))
            return QJsonObject();
        QJsonObject e = _employees.at(i).toObject();
        // Changes the shown name only. `name` stays as it is, because the queues, messages and
        // folder of the employee are found by it.
        e.insert(u"displayName"_s, display.trimmed());
        put(i, e);
        return QJsonObject();
    });

    _handlers.insert(u"employee.look"_s, [this, owned, put](const QJsonObject& req, Session& session, QString* error,
                                                         QString* code) {
        const int i = owned(req, session, -1, error, code);
        QString look;
        // 16 is the exact length of a look code: 2 characters, then twice a dash with 6 digits.
        if (i < 0 || !text_of(req, u"look"_s, 16, &look, error, code, Absent::Refused))
            return QJsonObject();
        if (!is_look_code(look)) {
            refused(error, code, u"`look` must be a custom look code like m1-5a3a24-3f8f5a"_s);
            return QJsonObject();
        }
        QJsonObject e = _employees.at(i).toObject();
        e.insert(u"look"_s, look);
        put(i, e);
        return QJsonObject();
    });

    _handlers.insert(u"employee.model"_s, [this, owned, put, applied](const QJsonObject& req, Session& session,
                                                                   QString* error, QString* code) {
        const int i = owned(req, session, -1, error, code);
        QString model;
        if (i < 0 || !text_of(req, u"model"_s, MAX_MODEL, &model, error, code, Absent::Refused))
            return QJsonObject();
        QJsonObject e = _employees.at(i).toObject();
        const QString engine = e.value(u"engine"_s).toString();
        // An empty model is accepted for any engine and means no choice of its own; the key is
        // then removed rather than stored empty.
        bool known = model.isEmpty();
        // The models are listed by engine, so one that belongs to another engine is refused. An
        // engine without a list leaves the empty model as the sole valid value.
        for (const QJsonValue& v : _company.value(u"models"_s).toObject().value(engine).toArray())
            known = known || v.toObject().value(u"id"_s).toString() == model;
        if (!known) {
            refused(error, code, u"%1 has no model %2"_s.arg(engine, model.left(40)), u"not_found"_s);
            return QJsonObject();
        }
        if (model.isEmpty())
            e.remove(u"model"_s);
        else
            e.insert(u"model"_s, model);
        put(i, e);
        return applied(e);
    });

    _handlers.insert(u"employee.isolation"_s, [this, owned, put, applied](const QJsonObject& req, Session& session,
                                                                       QString* error, QString* code) {
        const int i = owned(req, session, 0, error, code);
        bool on = false;
        if (i < 0 || !flag_of(req, u"on"_s, &on, error, code))
            return QJsonObject();
        QJsonObject e = _employees.at(i).toObject();
        // No isolation record means this employee has no safe mode to switch, which is different
        // from having it switched off.
        if (e.value(u"isolation"_s).toObject().isEmpty()) {
            refused(error, code, u"%1 has no safe mode here"_s.arg(e.value(u"name"_s).toString()), u"unsupported"_s);
            return QJsonObject();
        }
        // Now while it is idle; otherwise the wish waits for its next start.
        const bool now = restarts_now(e);
        const bool was_on = e.value(u"isolation"_s).toObject().value(u"on"_s).toBool();
        // `on` is what holds now and `want` is what was asked for. While the employee is busy,
        // `on` keeps its old value.
        const bool is_on = now ? on : was_on;
        // An idle employee gets on and want alike, with off "boss" if switched off. For a busy one
        // that was on, asking for off gives on true, want false and pending true; one that was
        // off, asking for on, gives on false, want true and off "next".
        QJsonObject iso{{u"on"_s, is_on}, {u"want"_s, on}};
        if (is_on && !on)
            iso.insert(u"pending"_s, true);
        if (!is_on)
            iso.insert(u"off"_s, on ? u"next"_s : u"boss"_s);
        e.insert(u"isolation"_s, iso);
        put(i, e);
        return applied(e);
    });

    _handlers.insert(u"employee.askCommands"_s, [this, owned, put](const QJsonObject& req, Session& session,
                                                                QString* error, QString* code) {
        const int i = owned(req, session, 0, error, code);
        bool ask = false;
        if (i < 0 || !flag_of(req, u"on"_s, &ask, error, code))
            return QJsonObject();
        QJsonObject e = _employees.at(i).toObject();
        const QJsonObject iso = e.value(u"isolation"_s).toObject();
        // An employee without any isolation record passes; the refusal is for one that has safe
        // mode and has it off.
        if (!iso.isEmpty() && !iso.value(u"on"_s).toBool()) {
            refused(error, code, u"with safe mode off every command is asked about"_s, u"safe_mode_off"_s);
            return QJsonObject();
        }
        e.insert(u"commands"_s, ask ? u"ask"_s : u"auto"_s);
        put(i, e);
        // Unlike the model or persona, this answers without `applied`.
        return QJsonObject();
    });

    _handlers.insert(u"employee.persona"_s, [this, owned, put, applied](const QJsonObject& req, Session& session,
                                                                     QString* error, QString* code) {
        const int i = owned(req, session, 0, error, code);
        QString persona;
        QString role;
        // Both texts are checked before either is stored, so a bad role does not leave a new
        // persona behind.
        if (i < 0 || !text_of(req, u"persona"_s, MAX_PERSONA, &persona, error, code, Absent::Refused)
            || !text_of(req, u"role"_s, MAX_ROLE, &role, error, code, Absent::Refused))
            return QJsonObject();
        QJsonObject e = _employees.at(i).toObject();
        e.insert(u"persona"_s, persona.trimmed());
        e.insert(u"role"_s, role.trimmed());
        put(i, e);
        return applied(e);
    });

    _handlers.insert(u"employee.rolecard"_s, [this, owned, put, applied](const QJsonObject& req, Session& session,
                                                                      QString* error, QString* code) {
        const int i = owned(req, session, 0, error, code);
        if (i < 0)
            return QJsonObject();
        const QJsonValue card = req.value(u"roleCard"_s);
        QString owns;
        QString deliverable;
        if (!card.isObject()) {
            refused(error, code, u"`roleCard` must be a record of the texts `owns` and `deliverable`"_s);
            return QJsonObject();
        }
        if (!text_of(card.toObject(), u"owns"_s, MAX_CARD_TEXT, &owns, error, code, Absent::Refused)
            || !text_of(card.toObject(), u"deliverable"_s, MAX_CARD_TEXT, &deliverable, error, code, Absent::Refused))
            return QJsonObject();
        QJsonObject e = _employees.at(i).toObject();
        // The card is replaced whole: anything but these two texts in the old one is gone.
        e.insert(u"roleCard"_s, QJsonObject{{u"owns"_s, owns.trimmed()}, {u"deliverable"_s, deliverable.trimmed()}});
        put(i, e);
        return applied(e);
    });

    // Letting an employee go stops its work and empties its queue; its folder and records stay.
    _handlers.insert(u"fire"_s, [this, put](const QJsonObject& req, Session& session, QString* error, QString* code) {
        const QString role = _role_of(session);
        if (role == u"guest"_s || (role == u"exec"_s && !session.me.value(u"perms"_s).toArray().contains(u"hire"_s))) {
            refused(error, code, _say(u"직원을 내보내려면 채용 권한이 있어야 해요"_s, u"letting an employee go needs the hire permission"_s), u"forbidden"_s);
            return QJsonObject();
        }
        const int i = _reach(req, session, true, error, code);
        if (i < 0)
            return QJsonObject();
        QJsonObject e = _employees.at(i).toObject();
        const QString name = e.value(u"name"_s).toString();
        // Creates an empty entry if the employee has none yet, so the reference is valid either
        // way.
        Work& w = _work[name];
        w.busy = false;
        ++w.run;
        w.queue.clear();
        _handed.remove(name);
        _handed_done(name, QString());
        // Read again because `e` is a copy from before the calls above; storing that copy would
        // undo whatever they changed in this record.
        e = _employees.at(i).toObject();
        e.insert(u"fired"_s, true);
        e.insert(u"state"_s, u"offline"_s);
        e.insert(u"detail"_s, QString());
        e.insert(u"detailCode"_s, QString());
        // A question the employee was waiting on is dropped too, so the record of someone let go
        // does not show one still open.
        e.insert(u"question"_s, QJsonValue::Null);
        put(i, e);
        _push_instructions(name);
        _sync_queue();
        return QJsonObject();
    });

    // Bringing an employee back: one that went home comes back to work, one that was let go is hired
    // again with its folder and records.
    _handlers.insert(u"rehire"_s, [this, put](const QJsonObject& req, Session& session, QString* error, QString* code) {
        // The lookup also has to find employees who were let go, hence false here where `fire`
        // passes true.
        const int i = _reach(req, session, false, error, code);
        if (i < 0)
            return QJsonObject();
        const QString role = _role_of(session);
        if (role == u"guest"_s || (role == u"exec"_s && !session.me.value(u"perms"_s).toArray().contains(u"hire"_s))) {
            refused(error, code, _say(u"다시 출근시키려면 채용 권한이 있어야 해요"_s, u"rehiring needs the hire permission"_s), u"forbidden"_s);
            return QJsonObject();
        }
        QJsonObject e = _employees.at(i).toObject();
        const QString name = e.value(u"name"_s).toString();
        // Two cases end in the same return to work. A fired employee is first stored as a current
        // one that is offline. One that was not fired must already be offline: an employee who is
        // working gets not_offline.
        if (e.value(u"fired"_s).toBool()) {
            e.insert(u"fired"_s, false);
            e.insert(u"state"_s, u"offline"_s);
            put(i, e);
        } else if (e.value(u"state"_s).toString() != u"offline"_s) {
            refused(error, code, _say(u"%1은(는) 퇴근하지 않았어요"_s.arg(name), u"%1 is not offline"_s.arg(name)), u"not_offline"_s);
            return QJsonObject();
        }
        // Looks the employee up by name, so the rehired record must have been stored before this
        // call.
        _become_idle(name, false);
        return QJsonObject();
    });

    // Deleting a fired employee for good; with `folder`, also its own work folder, which must be one of
    // the stand-in's employee folders, reached without symbolic links.
    _handlers.insert(u"employee.remove"_s, [this, owned](const QJsonObject& req, Session& session, QString* error,
                                                       QString* code) {
        // A current employee is refused with not_fired: letting go has to come before deleting.
        const int i = owned(req, session, 1, error, code);
        bool folder = false;
        if (i < 0 || !flag_of(req, u"folder"_s, &folder, error, code))
            return QJsonObject();
        const QJsonObject e = _employees.at(i).toObject();
        const QString name = e.value(u"name"_s).toString();
        bool deleted = false;
        // The folder goes first. If it is refused or cannot be deleted whole, the handler stops
        // with the employee still in the list, and the request can be sent again.
        if (folder) {
            if (!own_folder(e)) {
                refused(error, code, u"the work folder of %1 is not its own; it stays"_s.arg(name), u"not_own_folder"_s);
                return QJsonObject();
            }
            QString why;
            if (!_delete_work_folder(name, &deleted, &why)) {
                refused(error, code, why, u"folder_refused"_s);
                return QJsonObject();
            }
        }
        // The index from the top is still right, since nothing in between changes the employee
        // list.
        _employees.removeAt(i);
        for (qsizetype t = 0; t < _teams.size(); ++t) {
            QJsonObject team = _teams.at(t).toObject();
            QJsonArray members = team.value(u"members"_s).toArray();
            // From the end to the start, because removing a member moves the later ones down by
            // one; going forward would skip the one after each removal. A name listed twice is
            // removed twice.
            for (qsizetype m = members.size() - 1; m >= 0; --m)
                if (members.at(m).toString() == name)
                    members.removeAt(m);
            team.insert(u"members"_s, members);
            _teams.replace(t, team);
        }
        // What is kept under the name goes as well; otherwise a later employee with the same name
        // would take over this one's queue, messages and pictures.
        _work.remove(name);
        _messenger.remove(name);
        _follow_ups.remove(name);
        _waiting_since.remove(name);
        _handed.remove(name);
        _tools_on.remove(name);
        _servers.remove(name);
        _forget_mcp_logins(name);
        _images.remove(name);
        _pictures.remove(name);
        _broadcast(QJsonObject{{u"event"_s, u"employees"_s}, {u"employees"_s, _employees}, {u"teams"_s, _teams}});
        // False both when no folder deletion was asked for and when the folder had never been
        // made.
        return QJsonObject{{u"folderDeleted"_s, deleted}};
    });
}

// Returns true when there is nothing left to object to, even if no folder existed; `deleted` tells
// the two apart. On false, `error` holds the text for the user.
bool HomeStub::_delete_work_folder(const QString& name, bool* deleted, QString* error) const
{
    *deleted = false;
    // Resolves links and dots so that it can be compared with the folder's resolved path; empty
    // when the work folder does not exist.
    const QString root = QDir(data_folder() + u"/work"_s).canonicalPath();
    const QFileInfo folder(data_folder() + u"/work/"_s + name);
    // Must come before the test for existence, which follows links: a link to a missing target
    // would otherwise pass as a folder never made.
    if (folder.isSymLink()) {
        *error = _say(u"%1의 작업 폴더가 심볼릭 링크라서 아무것도 지우지 않았어요"_s.arg(name),
                      u"the work folder of %1 is a symbolic link; nothing was deleted"_s.arg(name));
        return false;
    }
    if (!folder.exists())
        return true; // never made: nothing to delete
    const QString path = folder.canonicalFilePath();
    // The folder must sit directly in the work folder. With root /d/work, /d/work/mina passes;
    // /d/work/a/b fails on the inner slash, /d/work2/mina on the slash added to the root. An empty
    // name resolves to /d/work itself and fails too.
    if (root.isEmpty() || !folder.isDir() || !path.startsWith(root + u'/') || path.mid(root.size() + 1).contains(u'/')) {
        *error = _say(u"%1의 작업 폴더가 이 서버의 직원 폴더가 아니라서 아무것도 지우지 않았어요"_s.arg(name),
                      u"the work folder of %1 is not one of this server's employee folders; nothing was deleted"_s.arg(name));
        return false;
    }
    // Deletion goes on past what it cannot remove, so after a failure part of the contents may be
    // gone while `deleted` stays false.
    if (!QDir(path).removeRecursively()) {
        *error = _say(u"%1의 작업 폴더를 다 지우지 못했어요"_s.arg(name), u"the work folder of %1 could not be deleted whole"_s.arg(name));
        return false;
    }
    *deleted = true;
    return true;
}
