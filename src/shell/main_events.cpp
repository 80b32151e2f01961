// The shell's half that listens to the home PC: event routing, the employee lists, the shared seat
// map, the work language, and the toasts and alerts about employees.
#include "shell/main.h"

#include "core/json_text.h"
#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/floors.h"
#include "core/markers.h"
#include "core/presence_sync.h"
#include "core/states.h"
#include "laptop/boss_laptop.h"
#include "setup/engine_gate.h"
#include "setup/settings_panel.h"
#include "work/ask_relay.h"
#include "work/work_window.h"
#include "world/character_frames.h"
#include "world/world_view.h"

#include <QLabel>

namespace {
// A field that is missing, null or of another type comes back as an empty container, so the
// handlers below can pass the result on without checking it first.
QJsonArray list_or_empty(const QJsonValue& v) { return v.isArray() ? v.toArray() : QJsonArray(); }
QJsonObject record_or_empty(const QJsonValue& v) { return v.isObject() ? v.toObject() : QJsonObject(); }
} // namespace

// Every event ends in one refresh, so a handler that changes staff, teams or the selection does
// not have to redraw the world itself.
void Main::_on_event(const QJsonObject& ev) {
    // Same-floor presence first (its events have no other listener); then the listeners; then the world.
    if (presence)
        presence->on_event(ev);
    events.dispatch(ev);
    // This has to come after the dispatch: world_view is handed the employees, selection and teams
    // as the handlers left them, and an earlier call would draw the state from before the event.
    _refresh();
}

// Ties each event name to its handler. The lambdas capture this without a guard, so they rely on
// Main being alive whenever events dispatches. Handlers with more than a few steps live in their
// own _on_..._event methods.
void Main::_listen_to_server() {
    events.on(QStringLiteral("claude.login"), [this](const QJsonObject& ev) { claude_login->on_login(ev); });
    events.on(QStringLiteral("agy.login"), [this](const QJsonObject& ev) { agy_login->on_login(ev); });
    events.on(QStringLiteral("codex.login"), [this](const QJsonObject& ev) { codex_login->on_login(ev); });
    events.on(QStringLiteral("agy.install"), [this](const QJsonObject& ev) { agy_login->on_install(ev); });
    events.on(QStringLiteral("codex.install"), [this](const QJsonObject& ev) { codex_login->on_install(ev); });
    // A server that reports the end of a Claude install as well lets that page finish by itself.
    events.on(QStringLiteral("claude.install"), [this](const QJsonObject& ev) { claude_login->on_install(ev); });
    events.on(QStringLiteral("mcp.alert"), [this](const QJsonObject& ev) {
        const QString name = json_text(ev, "name");
        if (name.isEmpty())
            return;
        // The label falls back to the employee's name when displayName is missing or empty.
        const QString display = json_text(ev, "displayName").isEmpty() ? name : json_text(ev, "displayName");
        _show_mcp_alert(name, display, json_text(ev, "server"));
    });
    events.on(QStringLiteral("mcp.login"), [this](const QJsonObject& ev) {
        const QString name = json_text(ev, "name");
        // The alert goes away only when the login succeeded and belongs to the employee the alert
        // is about. The empty check keeps a nameless event from matching an empty _alert_emp. The
        // laptop is told of failed logins too.
        if (ev.value(QStringLiteral("ok")).toBool() && !name.isEmpty() && _alert_emp == name)
            _hide_alert();
        boss_laptop->on_mcp_login(ev);
        if (_watching(name))
            work_window->reload_mcp();
    });
    events.on(QStringLiteral("ask.remote"), [this](const QJsonObject& ev) {
        if (ask_relay)
            ask_relay->_on_floor_event(floors->current, ev);
    });
    events.on(QStringLiteral("update"), [this](const QJsonObject& ev) {
        // The status is stored for every role, while the app update check below is skipped for
        // executives and guests. The toast is again for everyone, because the dropped connection
        // affects them all.
        update_status = ev;
        if (!is_exec() && !is_guest())
            _check_app_update(ev);
        if (json_text(ev, "state") == QLatin1String("applying")) {
            const QString latest = json_text(ev, "latest").isEmpty() ? tr("새 버전") : json_text(ev, "latest");
            _toast(tr("집 PC의 quorvel를 %1(으)로 업데이트하는 중이에요. 잠시 연결이 끊겼다가 다시 이어져요").arg(latest));
        }
    });
    events.on(QStringLiteral("employees"), [this](const QJsonObject& ev) {
        // An event without a teams key means the teams are unchanged, so the current list is kept;
        // a key with a wrong type clears it. Teams must be settled before _set_employees, which
        // passes them to the laptop together with the staff.
        if (ev.contains(QStringLiteral("teams")))
            teams = _fake_flow(list_or_empty(ev.value(QStringLiteral("teams"))));
        else
            teams = _fake_flow(teams);
        _set_employees(list_or_empty(ev.value(QStringLiteral("employees"))));
    });
    events.on(QStringLiteral("seats"), [this](const QJsonObject& ev) { _apply_shared_seats(ev); });
    // The work language is static state in Markers, so this handler needs no this.
    events.on(QStringLiteral("worklang"), [](const QJsonObject& ev) { Markers::set_work_lang(ev); });
    events.on(QStringLiteral("state"), [this](const QJsonObject& ev) { _on_state_event(ev); });
    events.on(QStringLiteral("reply"), [this](const QJsonObject& ev) { _on_reply_event(ev); });
    events.on(QStringLiteral("question"), [this](const QJsonObject& ev) { _on_question_event(ev); });
    events.on(QStringLiteral("suggestion"), [this](const QJsonObject& ev) {
        const QString name = json_text(ev, "name");
        if (name.isEmpty())
            return;
        // Stored even when nobody is looking at this employee. The entry stays until the employee
        // starts working or replies.
        _suggestions.insert(name, json_text(ev, "text"));
        if (_watching(name))
            work_window->set_suggestion(json_text(ev, "text"));
    });
    events.on(QStringLiteral("board"), [this](const QJsonObject& ev) {
        boss_laptop->on_board(list_or_empty(ev.value(QStringLiteral("teams"))));
    });
    events.on(QStringLiteral("queue"), [this](const QJsonObject& ev) {
        _set_queue(list_or_empty(ev.value(QStringLiteral("items"))));
    });
    events.on(QStringLiteral("instructions"), [this](const QJsonObject& ev) {
        work_window->on_instructions(json_text(ev, "name"), list_or_empty(ev.value(QStringLiteral("items"))));
    });
    events.on(QStringLiteral("handoff"), [this](const QJsonObject& ev) {
        const QJsonObject h = record_or_empty(ev.value(QStringLiteral("handoff")));
        boss_laptop->on_handoff(h);
        work_window->on_handoff(h);
    });
    events.on(QStringLiteral("messenger"), [this](const QJsonObject& ev) { _on_messenger_event(ev); });
    // The event is a bare signal: its content is ignored and the laptop refreshes its apps.
    events.on(QStringLiteral("apps"), [this](const QJsonObject&) { boss_laptop->refresh_office_apps(); });
    events.on(QStringLiteral("app.request"), [this](const QJsonObject& ev) { _on_app_request_event(ev); });
}

// Drops the selection once that employee is no longer active, so world_view is not given a
// selected name that has left the staff.
void Main::_refresh() {
    if (!selected.isEmpty() && !staff.is_active(selected))
        selected.clear();
    world_view->set_data(employees(), selected, teams);
}

// Gate for replies: a missing or non-boolean ok counts as failure. On false the user has already
// seen a toast, so the caller should just return.
bool Main::_ok(const QJsonObject& res) {
    if (res.value(QStringLiteral("ok")).toBool())
        return true;
    _toast(Failure::of(res, tr("오류")));
    return false;
}

// True while the work window is visible on exactly this employee. Handlers use it to choose
// between updating the window and showing a toast. An empty name is refused because it could equal
// the emp_name of a window with no employee.
bool Main::_watching(const QString& name) const {
    return !name.isEmpty() && work_window->visible() && work_window->emp_name == name;
}

// Takes the full list sent as a reply, in the same order as the employees event: teams first, then
// staff. Seats are applied only when the reply carries them, so a reply without them leaves the
// current seat map alone. A failed reply changes nothing and keeps _pending_open for the next
// list.
void Main::_on_list(const QJsonObject& res) {
    if (!_ok(res))
        return;
    const QJsonObject result = res.value(QStringLiteral("result")).toObject();
    teams = _fake_flow(list_or_empty(result.value(QStringLiteral("teams"))));
    _set_employees(list_or_empty(result.value(QStringLiteral("employees"))));
    if (result.value(QStringLiteral("seats")).isObject())
        _apply_shared_seats(result.value(QStringLiteral("seats")).toObject());
    _refresh();
    // The work window that the queue bar asked for on another floor opens with this floor's first list.
    if (!_pending_open.isEmpty()) {
        // Copied and cleared before opening, so the request is used once. If the employee is not
        // active in this list, the request is dropped and not tried again.
        const QString name = _pending_open;
        _pending_open.clear();
        if (staff.is_active(name))
            _open_from_queue(name);
    }
}

// Replaces the whole staff list and passes it on to the alerts, the open work window and the
// laptop. Callers set teams beforehand, since the last line sends both.
void Main::_set_employees(const QJsonArray& list) {
    QJsonArray records = list;
#ifdef QUORVEL_DEBUG_BUILD
    // Staging: every employee gets a different custom look.
    if (!qEnvironmentVariableIsEmpty("OFFICE_FAKE_LOOKS")) {
        const QStringList& hair = CharacterFrames::HAIR_COLORS;
        const QStringList& top = CharacterFrames::TOP_COLORS;
        // The indexes step through the palettes at different speeds and wrap with the modulo,
        // which needs both lists to be non-empty. For i = 1 the flags are true and false, with
        // hair 3 and top 3; for i = 2 they are false and false, with hair 6 and top 5, each
        // wrapped to its list size.
        for (qsizetype i = 0; i < records.size(); ++i) {
            QJsonObject e = records.at(i).toObject();
            e.insert(QStringLiteral("look"),
                     CharacterFrames::make_look(i % 2 == 1, i % 3 == 0, hair.at((3 * i) % hair.size()),
                                                top.at((2 * i + 1) % top.size())));
            records.replace(i, e);
        }
    }
#endif
    staff.set(records);
    _check_mcp_alerts();
    if (work_window->visible()) {
        // An employee missing from the new list gives an empty record, and the window then keeps
        // what it last showed.
        const QJsonObject rec = staff.find(work_window->emp_name);
        if (!rec.isEmpty())
            work_window->update_employee(rec);
    }
    boss_laptop->set_employees(all_employees(), teams);
}

// Authority over the seats is set before the map is applied, and only for a user who is neither
// executive nor guest. _on_seats_assigned uses the same role test before it sends seats back.
void Main::_apply_shared_seats(const QJsonObject& m) {
    world_view->seat_authority(!is_exec() && !is_guest());
    world_view->apply_shared_seats(record_or_empty(m.value(QStringLiteral("seats"))),
                              record_or_empty(m.value(QStringLiteral("zones"))));
    _refresh();
}

// Sends a seat map to the server. With a closed bridge the map is dropped here, not queued.
void Main::_on_seats_assigned(const QJsonObject& m) {
    if (!bridge->is_open() || is_exec() || is_guest())
        return;
    bridge->request(QStringLiteral("seats.set"), m);
}

void Main::_set_work_lang(const QString& lang) {
    // The reply can arrive after this object is destroyed. The QPointer becomes null then, and the
    // callback leaves without touching it.
    QPointer<Main> self(this);
    bridge->request(QStringLiteral("worklang.set"), {{QStringLiteral("lang"), lang}}, [self](const QJsonObject& res) {
        if (!self)
            return;
        // The language is taken from the server's reply, not from the requested value, so a
        // refused change leaves the current language in place.
        if (res.value(QStringLiteral("ok")).toBool() && res.value(QStringLiteral("result")).isObject()) {
            Markers::set_work_lang(res.value(QStringLiteral("result")).toObject());
            self->settings_panel->refresh();
            return;
        }
        self->_toast(Failure::of(res, tr("업무 언어를 바꾸지 못했어요")));
    });
}

// Gives the toast text for a state, or an empty string when nothing should be shown. Guests get
// none; needs_trust reads the same for everyone else; needs_approval depends on the role.
QString Main::_state_notice(const QJsonObject& rec) const {
    if (is_guest())
        return {};
    const QString state = json_text(rec, "state");
    if (state == QLatin1String("needs_trust"))
        return tr("이 폴더에서 일해도 되는지 확인이 필요해요");
    if (state != QLatin1String("needs_approval"))
        return {};
    if (is_exec())
        return rec.contains(QStringLiteral("waitingLabel")) ? json_text(rec, "waitingLabel") : tr("사장 승인 대기");
    // An approval that comes with a question stays silent here, because _on_question_event shows
    // its own toast for it.
    if (rec.value(QStringLiteral("question")).isObject())
        return {};
    const QString by = json_text(rec, "instructorLabel");
    return by.isEmpty() ? tr("사장님 확인이 필요해요") : tr("사장님 확인이 필요해요 (%1)").arg(by);
}

// Merges a state change into the stored record, then passes the merged record on. An unknown name
// ends it without any update.
void Main::_on_state_event(const QJsonObject& ev) {
    const QString name = json_text(ev, "name");
    QString before;
    QJsonObject after;
    const bool found = staff.patch(name, [&](QJsonObject& rec) {
        before = json_text(rec, "state");
        rec.insert(QStringLiteral("state"), json_text(ev, "state"));
        rec.insert(QStringLiteral("detail"), json_text(ev, "detail"));
        // These keys describe the current state only, so one that the event leaves out is removed.
        // If needs_approval brought a waitingLabel and the next event is a plain working, the old
        // label must not survive.
        for (const char* key : {"instructor", "instructorLabel", "waitingFor", "waitingLabel", "detailCode"}) {
            const QString k = QLatin1String(key);
            if (ev.contains(k))
                rec.insert(k, ev.value(k));
            else
                rec.remove(k);
        }
        after = rec;
    });
    if (!found)
        return;
    const QString now = json_text(after, "state");
    if (now == QLatin1String("working"))
        _suggestions.remove(name);
    work_window->update_employee(after);
    boss_laptop->set_employees(all_employees(), teams);
    // An event repeating the same state still updates the detail above, but stops here so the same
    // notice is not shown twice.
    if (now == before)
        return;
    // Going offline or coming back can change which MCP alerts apply, so they are checked again;
    // other changes skip this.
    if (now == QLatin1String("offline") || before == QLatin1String("offline"))
        _check_mcp_alerts();
    const QString notice = _state_notice(after);
    if (!notice.isEmpty())
        _toast(tr("%1: %2").arg(_dn(name), notice));
}

void Main::_on_reply_event(const QJsonObject& ev) {
    const QString name = json_text(ev, "name");
    _suggestions.remove(name);
    world_view->show_speech(name, json_text(ev, "text"));
    if (_watching(name))
        work_window->on_reply(name);
    else
        _toast_done(name);
}

// Stores or clears an employee's question. Anything that is not an object is stored as null, which
// _state_notice then reads as no question.
void Main::_on_question_event(const QJsonObject& ev) {
    const QString name = json_text(ev, "name");
    const QJsonValue question = ev.value(QStringLiteral("question")).isObject() ? ev.value(QStringLiteral("question"))
                                                                                 : QJsonValue(QJsonValue::Null);
    QJsonObject after;
    if (!staff.patch(name, [&](QJsonObject& rec) {
            rec.insert(QStringLiteral("question"), question);
            after = rec;
        }))
        return;
    work_window->update_employee(after);
    if (office_shown())
        _update_menu();
    // A cleared question has updated the window and menu by now, but it needs no toast or history
    // reload.
    if (!question.isObject())
        return;
    if (_watching(name))
        work_window->_load_history();
    else
        _toast(is_exec() ? tr("%1가 질문합니다 (사장님이 답합니다)").arg(_dn(name))
                         : tr("%1가 질문합니다 (직원 앞에서 [업무]로 답해 주세요)").arg(_dn(name)));
}

void Main::_on_messenger_event(const QJsonObject& ev) {
    const QString name = json_text(ev, "name");
    const QJsonObject entry = record_or_empty(ev.value(QStringLiteral("entry")));
    boss_laptop->on_messenger(name, entry);
    // The entry has to reach the laptop first, so that marking as read covers it as well.
    if (_watching(name))
        boss_laptop->mark_read(name);
    if (entry.value(QStringLiteral("handoff")).isObject())
        work_window->on_handoff(entry.value(QStringLiteral("handoff")).toObject());
    if (!_watching(name))
        _toast_done(name);
}

// Returns the list unchanged except in a debug build with OFFICE_FAKE_FLOW set to 1. There the
// first team with at least three members gets a staged pipeline. Running it again on its own
// result gives the same list, so the employees handler can pass the current teams through it.
QJsonArray Main::_fake_flow(const QJsonArray& list) const {
#ifdef QUORVEL_DEBUG_BUILD
    if (qEnvironmentVariable("OFFICE_FAKE_FLOW") != QLatin1String("1"))
        return list;
    QJsonArray out = list;
    for (qsizetype i = 0; i < out.size(); ++i) {
        QJsonObject team = out.at(i).toObject();
        const QJsonArray members = team.value(QStringLiteral("members")).toArray();
        if (members.size() < 3)
            continue;
        const auto member = [&members](int n) { return members.at(n).toString(); };
        // With exactly three members, the first one owns both f1 and f4; from four members on, the
        // fourth owns f4.
        const QString fourth = members.size() >= 4 ? member(3) : member(0);
        const auto stage = [](const char* id, const QString& title, const QString& owner, QJsonArray next,
                              const QString& deliverable = QString(), bool parallel = false) {
            return QJsonObject{{QStringLiteral("id"), QLatin1String(id)}, {QStringLiteral("title"), title},
                               {QStringLiteral("owner"), owner},     {QStringLiteral("deliverable"), deliverable},
                               {QStringLiteral("next"), next},       {QStringLiteral("parallel"), parallel}};
        };
        // The flow splits and joins again: f1 leads to f2 and f3, both lead to f4, and f4 leads to
        // fb, which belongs to the boss and ends the chain.
        const QJsonArray stages{
            stage("f1", QStringLiteral("기획"), member(0), QJsonArray{QStringLiteral("f2"), QStringLiteral("f3")},
                  QStringLiteral("out/plan.md"), true),
            stage("f2", QStringLiteral("영상 소스"), member(1), QJsonArray{QStringLiteral("f4")}),
            stage("f3", QStringLiteral("썸네일"), member(2), QJsonArray{QStringLiteral("f4")}),
            stage("f4", QStringLiteral("편집"), fourth, QJsonArray{QStringLiteral("fb")}),
            stage("fb", QStringLiteral("게시"), QStringLiteral("boss"), QJsonArray())};
        team.insert(QStringLiteral("pipeline"), QJsonObject{{QStringLiteral("stages"), stages}});
        out.replace(i, team);
        break;
    }
    return out;
#else
    return list;
#endif
}
