// HomeStub: realistic events of every name the app listens to, made from the demo company as it is
// now, for tests and demo runs that need an event the employees' own work does not bring.
#include "home/home_stub.h"

#include <QDateTime>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The first active employee that `pred` accepts; else the first active one; else an empty record.
QJsonObject pick(const QJsonArray& employees, const std::function<bool(const QJsonObject&)>& pred)
{
    // `fallback` doubles as the flag for "nobody found yet": it is filled by the first active
    // employee and then left alone. With no employees, or only fired ones, it is returned still
    // empty, so callers must cope with a record that has no fields.
    QJsonObject fallback;
    for (const QJsonValue& v : employees) {
        const QJsonObject e = v.toObject();
        if (e.value(u"fired"_s).toBool())
            continue;
        if (fallback.isEmpty())
            fallback = e;
        // The first match ends the search, so the fixture's order decides between several matching
        // employees. Fired ones were skipped above and never reach `pred`.
        if (pred(e))
            return e;
    }
    return fallback;
}

QString name_of(const QJsonObject& e)
{
    // A missing name, a name that is not a string and an empty record all come out as an empty
    // text here, so events that name an employee still carry a usable one when the company has
    // nobody active.
    const QString name = e.value(u"name"_s).toString();
    return name.isEmpty() ? u"alice"_s : name;
}

// How the employee is shown, with the stand-in name of name_of() for an empty record.
QString label_of(const QJsonObject& e)
{
    const QString shown = HomeStub::shown_name(e);
    return shown.isEmpty() ? name_of(e) : shown;
}

QString now_utc()
{
    // For a UTC time, Qt::ISODate writes whole seconds and a closing "Z", so a client in another
    // time zone reads the same moment.
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

} // namespace

// Each name here has a branch in demo_event(). A name added here without one would get an empty
// object there, and push_demo_event() would answer false for it.
QStringList HomeStub::event_names()
{
    return {u"claude.login"_s, u"agy.login"_s,    u"codex.login"_s, u"agy.install"_s,  u"codex.install"_s,
            u"mcp.alert"_s,    u"mcp.login"_s,    u"ask.remote"_s,  u"update"_s,       u"employees"_s,
            u"seats"_s,        u"worklang"_s,     u"state"_s,       u"reply"_s,        u"question"_s,
            u"suggestion"_s,   u"board"_s,        u"queue"_s,       u"instructions"_s, u"handoff"_s,
            u"messenger"_s,    u"apps"_s,         u"app.request"_s};
}

// Each branch fills in the fields of one event from the current company, and the name is added at
// the very end. An unknown name gives an empty object. Although const, the method does more than
// build JSON for "handoff" and "messenger": it also has the files of the card put in place.
QJsonObject HomeStub::demo_event(const QString& name) const
{
    const auto any = [](const QJsonObject&) { return true; };
    const auto in_state = [](const QString& state) {
        // The inner lambda holds its own copy of `state`, because pick() runs it after the call to
        // in_state() has returned and its parameter is gone.
        return [state](const QJsonObject& e) { return e.value(u"state"_s).toString() == state; };
    };
    // The first active employee takes either end of the demo handoff when the stage there has no
    // owner with a record.
    const QJsonObject lead = pick(_employees, any);
    const auto say = [this](const QString& ko, const QString& en) { return _say(ko, en); };
    // Used when the chosen employee has no question of their own. It has the form of a choice: one
    // question with a header, a single answer allowed and two options, each with a label and a
    // description.
    const auto sample_question = [&say] {
        return QJsonObject{
            {u"questions"_s,
             QJsonArray{QJsonObject{
                 {u"header"_s, say(u"범위"_s, u"Scope"_s)},
                 {u"question"_s, say(u"이번 작업은 어디까지 할까요?"_s, u"How far should this piece of work go?"_s)},
                 {u"multiSelect"_s, false},
                 {u"options"_s,
                  QJsonArray{QJsonObject{{u"label"_s, say(u"핵심만"_s, u"The core only"_s)},
                                         {u"description"_s, say(u"오늘 안에 끝낼 수 있는 만큼만 합니다"_s,
                                                                u"As much as can be finished today"_s)}},
                             QJsonObject{{u"label"_s, say(u"전부"_s, u"All of it"_s)},
                                         {u"description"_s, say(u"테스트와 문서까지 모두 합니다"_s,
                                                                u"Tests and documents included"_s)}}}}}}}};
    };
    QJsonObject ev;

    if (name == u"claude.login"_s || name == u"agy.login"_s || name == u"codex.login"_s) {
        ev = QJsonObject{{u"ok"_s, true}};
    } else if (name == u"agy.install"_s) {
        // The two install events differ on purpose in their result: this one succeeds with empty
        // `error` and `manual`, the one for `codex` fails with both filled, so a client can be
        // shown either outcome.
        ev = QJsonObject{{u"ok"_s, true}, {u"error"_s, QString()}, {u"manual"_s, QString()}};
    } else if (name == u"codex.install"_s) {
        // The fields match the report of a failed install in _engine_installed(): `ok` false, a
        // readable `error`, and in `manual` the command to run by hand.
        ev = QJsonObject{{u"ok"_s, false},
                         {u"error"_s, say(u"설치하지 못했어요: 네트워크에 연결할 수 없어요"_s, u"Could not install: the network cannot be reached"_s)},
                         {u"manual"_s, u"npm install -g codex"_s}};
    } else if (name == u"mcp.alert"_s || name == u"mcp.login"_s) {
        // Prefers an employee with a server waiting for sign-in. If there is none, pick() falls
        // back to the first active employee, whose list is empty.
        const QJsonObject e = pick(_employees, [](const QJsonObject& r) {
            return !r.value(u"mcpNeedsLogin"_s).toArray().isEmpty();
        });
        // at(0) of an empty array gives an undefined value instead of failing, and toString() then
        // returns its default. So an employee with nothing waiting is shown with the server
        // "calendar".
        const QString server = e.value(u"mcpNeedsLogin"_s).toArray().at(0).toString(u"calendar"_s);
        // Both events name the same employee and server for the same company, so a login can
        // follow an alert and match it. The alert adds the shown name and a status, the login a
        // result.
        ev = name == u"mcp.alert"_s
                 ? QJsonObject{{u"name"_s, name_of(e)}, {u"displayName"_s, label_of(e)},
                               {u"server"_s, server}, {u"status"_s, u"needs_auth"_s}}
                 : QJsonObject{{u"name"_s, name_of(e)}, {u"server"_s, server}, {u"ok"_s, true}};
    } else if (name == u"ask.remote"_s) {
        ev = QJsonObject{{u"id"_s, u"ask-1"_s},
                         {u"ok"_s, true},
                         {u"text"_s, say(u"네, 결제 화면은 다음 주 화요일까지 넘겨 드릴게요."_s, u"Yes, I will hand over the payment screen by next Tuesday."_s)},
                         {u"error"_s, QString()}};
    } else if (name == u"update"_s) {
        // The company's own update record is copied first, so its other fields stay as they are.
        // The two inserts change this copy, not the company.
        ev = _company.value(u"update"_s).toObject();
        ev.insert(u"state"_s, u"applying"_s);
        ev.insert(u"latest"_s, u"1.5.0"_s);
    } else if (name == u"employees"_s) {
        ev = QJsonObject{{u"employees"_s, _employees}, {u"teams"_s, _teams}};
    } else if (name == u"seats"_s) {
        ev = _seats;
        // With no seats set yet: every active employee and every team in the fixture's order.
        if (ev.value(u"seats"_s).toObject().isEmpty()) {
            // Places are numbered from 0 by the size of the map before each insert. With employees
            // A, B (fired) and C, A gets 0 and C gets 1: a fired one leaves no gap.
            QJsonObject seats;
            QJsonObject zones;
            for (const QJsonValue& v : _employees) {
                if (!v.toObject().value(u"fired"_s).toBool())
                    seats.insert(name_of(v.toObject()), int(seats.size()));
            }
            // Zones are counted apart from seats, so the first team gets 0 again.
            for (const QJsonValue& t : _teams)
                zones.insert(t.toObject().value(u"name"_s).toString(), int(zones.size()));
            ev = QJsonObject{{u"seats"_s, seats}, {u"zones"_s, zones}};
        }
    } else if (name == u"worklang"_s) {
        ev = QJsonObject{{u"workLang"_s, work_lang()}};
    } else if (name == u"state"_s) {
        // When nobody is working, pick() gives the first active employee, and the event then
        // reports that employee's real state. The default "working" applies to a record without a
        // state.
        const QJsonObject e = pick(_employees, in_state(u"working"_s));
        ev = QJsonObject{{u"name"_s, name_of(e)},
                         {u"state"_s, e.value(u"state"_s).toString(u"working"_s)},
                         {u"detail"_s, e.value(u"detail"_s).toString()}};
        for (const QString& key : {u"instructor"_s, u"instructorLabel"_s, u"waitingFor"_s, u"waitingLabel"_s,
                                   u"detailCode"_s}) {
            const QJsonValue v = e.value(key);
            // Optional fields go in when they are an object or a text that is not empty. For a
            // missing or null value toString() is empty, so the key is left out instead of being
            // sent blank.
            if (v.isObject() || !v.toString().isEmpty())
                ev.insert(key, v);
        }
    } else if (name == u"reply"_s) {
        const QJsonObject e = pick(_employees, in_state(u"working"_s));
        ev = QJsonObject{{u"name"_s, name_of(e)},
                         {u"text"_s, say(u"로그인 화면을 다 만들었어요. `src/login.html`을 열어 확인해 주세요."_s,
                                              u"The login screen is done. Open `src/login.html` to check it."_s)}};
    } else if (name == u"question"_s) {
        const QJsonObject e = pick(_employees, [](const QJsonObject& r) { return r.value(u"question"_s).isObject(); });
        // The check has to be repeated below, because pick() may have returned a fallback employee
        // without a question.
        const QJsonValue q = e.value(u"question"_s);
        ev = QJsonObject{{u"name"_s, name_of(e)}, {u"question"_s, q.isObject() ? q : QJsonValue(sample_question())}};
    } else if (name == u"suggestion"_s) {
        // A suggestion goes first to an idle employee, as one who is free for the next piece of
        // work.
        const QJsonObject e = pick(_employees, in_state(u"idle"_s));
        ev = QJsonObject{{u"name"_s, name_of(e)}, {u"text"_s, say(u"오늘 만든 화면을 점검하고 남은 할 일을 정리해 줘"_s,
                                       u"Check the screens made today and list what is left to do"_s)}};
    } else if (name == u"board"_s) {
        // Without teams, at(0) is undefined, its object is empty and the name becomes "web", so
        // the list always holds one entry.
        ev = QJsonObject{{u"teams"_s, QJsonArray{_teams.at(0).toObject().value(u"name"_s).toString(u"web"_s)}}};
    } else if (name == u"queue"_s) {
        ev = QJsonObject{{u"items"_s, _queue_items()}};
    } else if (name == u"instructions"_s) {
        const QJsonObject e = pick(_employees, in_state(u"working"_s));
        QJsonArray items = instructions(name_of(e));
        // An employee with nothing queued gets one sample instruction from the owner, so that the
        // event has something to show. It is added to this local list, not to the employee's own.
        if (items.isEmpty()) {
            items.append(QJsonObject{
                {u"id"_s, u"q-demo"_s},
                {u"text"_s, say(u"끝나면 비밀번호 찾기 화면도 만들어 줘"_s, u"When that is done, make the password reset screen too"_s)},
                {u"by"_s, QJsonObject{{u"role"_s, u"owner"_s}, {u"account"_s, QString()}, {u"name"_s, QString()}}}});
        }
        ev = QJsonObject{{u"name"_s, name_of(e)}, {u"items"_s, items}};
    } else if (name == u"handoff"_s || name == u"messenger"_s) {
        // A finished step of the first team's first stage, waiting for the boss to pass it on.
        const QJsonObject team = _teams.at(0).toObject();
        // Each step down from team to stage to owner yields an empty value when something is
        // absent, so a company without teams still produces a card, from the lead to the lead.
        const QJsonArray stages = stages_of(team);
        const QJsonObject stage = stages.at(0).toObject();
        const QJsonObject from = employee(stage.value(u"owner"_s).toString()).isEmpty()
                                     ? lead
                                     : employee(stage.value(u"owner"_s).toString());
        // Only the first of the following stages is used. For a last stage the id is empty.
        const QString next_id = stage.value(u"next"_s).toArray().at(0).toString();
        // Starts as the lead and is replaced when the following stage's owner has a record. If
        // stage "design" names "build" as next and "build" belongs to B, the card goes to B.
        QJsonObject to = lead;
        for (const QJsonValue& s : stages) {
            if (s.toObject().value(u"id"_s).toString() == next_id && !employee(s.toObject().value(u"owner"_s).toString()).isEmpty())
                to = employee(s.toObject().value(u"owner"_s).toString());
        }
        // The card is still undecided: `status` is "pending" and `decidedAt` is null, and the two
        // belong together. One artifact is marked `ok` and the other not, so both ways of showing
        // a file appear.
        const QJsonObject handoff{
            {u"id"_s, u"h-demo-1"_s},
            {u"kind"_s, u"step"_s},
            {u"status"_s, u"pending"_s},
            {u"from"_s, name_of(from)},
            {u"fromLabel"_s, label_of(from)},
            {u"prevLabel"_s, QJsonValue::Null},
            {u"to"_s, name_of(to)},
            {u"toLabel"_s, label_of(to)},
            {u"toText"_s, QJsonValue::Null},
            {u"text"_s, say(u"화면 시안을 바탕으로 구현을 시작해 주세요."_s, u"Please start building from the screen designs."_s)},
            {u"done"_s, say(u"로그인과 회원가입 화면 시안을 만들었어요."_s, u"I made the designs of the login and sign-up screens."_s)},
            {u"artifacts"_s, QJsonArray{QJsonObject{{u"path"_s, u"assets/screen.png"_s}, {u"ok"_s, true}},
                                        QJsonObject{{u"path"_s, u"out/signup.png"_s}, {u"ok"_s, false}}}},
            {u"stage"_s, stage.value(u"id"_s).toString()},
            {u"toStage"_s, next_id},
            {u"createdAt"_s, now_utc()},
            {u"decidedAt"_s, QJsonValue::Null}};
        _put_card_files(name_of(from), QJsonArray{handoff}); // the designs it links are there
        // The same card travels in two wrappings: alone for "handoff", or inside a chat entry of
        // the sender for "messenger". Its id is fixed, so both events speak of one card.
        if (name == u"handoff"_s) {
            ev = QJsonObject{{u"handoff"_s, handoff}};
        } else {
            ev = QJsonObject{{u"name"_s, name_of(from)},
                             {u"entry"_s, QJsonObject{{u"role"_s, u"employee"_s},
                                                      {u"kind"_s, u"done"_s},
                                                      {u"text"_s, say(u"시안을 끝냈어요. 확인하고 다음 단계로 넘겨 주세요."_s,
                                                              u"The designs are done. Please check them and pass them on."_s)},
                                                      {u"ts"_s, now_utc()},
                                                      {u"handoff"_s, handoff}}}};
        }
    } else if (name == u"apps"_s) {
        // This event has no fields besides its name, which is added below.
        ev = QJsonObject();
    } else if (name == u"app.request"_s) {
        ev = QJsonObject{{u"app"_s, u"shop"_s},
                         {u"appName"_s, say(u"쇼핑몰"_s, u"Shop"_s)},
                         {u"guest"_s, say(u"김하늘"_s, u"Haneul Kim"_s)},
                         {u"account"_s, u"acct-guest-1"_s}};
    } else {
        // Returning before the name is added keeps the object empty, and that is how
        // push_demo_event() recognises an unknown name.
        return {};
    }
    // Added last because several branches replace `ev` as a whole. It also makes every known event
    // non-empty, even "apps".
    ev.insert(u"event"_s, name);
    return ev;
}

bool HomeStub::push_demo_event(const QString& name)
{
    // The event is built at the time of the call, so it shows changes made to the company since
    // the start. Nothing is broadcast for an unknown name.
    const QJsonObject ev = demo_event(name);
    if (ev.isEmpty())
        return false;
    _broadcast(ev);
    return true;
}
