// HomeStub: the employees' work (conversations, instructions and their queue, approvals, questions)
// and the owner's shared settings (seats, work language).
#include "home/home_stub.h"

#include "common/stub_common.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Runs the employees' work from request to reply. The handlers check a request before acting on
// it, then an instruction either starts at once or joins the employee's queue; `_schedule` sets a
// timer, and `_end_work` turns the finished run into a report, a question or a wait for approval.
// `_become_idle` closes the cycle by starting the next piece of work, if there is one. Clients see
// the records in `_employees`, which are updated before the matching event is broadcast, while
// `_work` holds each employee's conversation, queue and run counter. That counter ties a timer to
// its run, so each start, end or stop must raise it.
constexpr int DEFAULT_HISTORY_LIMIT = 120;
constexpr int MAX_HISTORY_LIMIT = 1000;
constexpr int MAX_HISTORY_KEEP = 1000;   // older messages fall out of an employee's conversation
constexpr int MAX_TEXT = 100000;         // characters of one instruction
constexpr int MAX_ANSWER_TEXT = 2000;    // characters of one own-words answer
// The app's strip takes 8 pictures, but the pictures of a failed send all come back beside 8 new ones.
constexpr int MAX_IMAGES = 16;
// Counted per employee: with 50 instructions waiting for one employee, the 51st is refused as
// `queue_full`, while another employee's queue still takes more.
constexpr int MAX_QUEUE = 50;
// Applies to `seats` and `zones` separately, so one `seats.set` request may carry up to 10000
// entries in each.
constexpr int MAX_SEAT_ENTRIES = 10000;
constexpr qint64 MAX_SEAT = 1000000;

// `USER` is the role of a chat message; the three constants after it are values of an employee
// record's `state`. The handlers also know the states `offline` and `needs_trust`, written out
// where they are compared.
const QString USER = u"user"_s;
const QString WORKING = u"working"_s;
const QString IDLE = u"idle"_s;
const QString NEEDS_APPROVAL = u"needs_approval"_s;

// Where the home PC stores a chat picture, relative to the employee's folder; nothing else is taken.
const QRegularExpression& image_path()
{
    // Static, so the pattern is built once, on the first call. `\A` and `\z` tie it to the whole
    // string, and `\z`, unlike `$`, does not let a trailing line break through. The name is fixed
    // down to eight digits, six digits and four lower-case letters or digits, which leaves no room
    // for a further folder. The digits are not checked as a real date or time, and an upper-case
    // extension does not match.
    static const QRegularExpression re(
        uR"(\A\.quorvel/images/\d{8}-\d{6}-[a-z0-9]{4}\.(?:png|jpe?g|webp|gif)\z)"_s);
    return re;
}

} // namespace

// Gives code outside this file the same test that `send` applies to its `images`, so both agree on
// what a chat picture path looks like.
bool HomeStub::is_chat_picture_path(const QString& rel)
{
    return image_path().match(rel).hasMatch();
}

namespace {

// The result is false in every case, so a checking helper can fill in the error and leave with a
// single `return fail(...)`. Handlers, which return an object, call it as a statement and return
// an empty object themselves.
bool fail(QString* error, QString* code, const QString& message, const QString& c = u"bad_request"_s)
{
    *error = message;
    *code = c;
    return false;
}

using StubCommon::quoted;

// Tells a missing key from one of the wrong type, so the sender learns which it was. An empty
// string passes; callers that need content check for it themselves. On failure `out` keeps its old
// value.
bool text_arg(const QJsonObject& req, const QString& key, QString* out, QString* error, QString* code)
{
    const QJsonValue v = req.value(key);
    if (!v.isString())
        return fail(error, code, v.isUndefined() ? u"missing `%1`"_s.arg(key) : u"`%1` must be a text"_s.arg(key));
    *out = v.toString();
    return true;
}

// JSON numbers arrive as doubles, so 3.0 passes as 3 while 3.5 is refused. `out` is written only
// on success, which lets `history` keep its default in the same variable until a valid limit
// arrives.
bool whole_number(const QJsonValue& v, qint64* out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // The bound of 1e15 lies below 2^53, up to which a double holds every whole number exactly,
    // and well inside the range of qint64. Without the range check the cast below would be
    // undefined for huge values.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 1e15)
        return false;
    *out = qint64(d);
    return true;
}

// The instruction in short, for state lines and replies: its first line with text (picture lines
// left out), at most 30 characters.
QString topic_of(const QString& text)
{
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        // A line holding a picture path is skipped as a whole, together with any other words on
        // it.
        if (t.isEmpty() || t.contains(u".quorvel/images/"_s))
            continue;
        // The ellipsis counts towards the 30: a line of 30 characters stays as it is, one of 31
        // becomes its first 29 plus the ellipsis, 30 in all.
        return t.size() > 30 ? t.left(29) + u'…' : t;
    }
    // Reached when the text has nothing but blank lines and picture lines. Callers therefore never
    // get an empty topic from here, which matters because `_end_work` takes an empty `topic` to
    // mean that none was given.
    return u"보내 주신 그림"_s;
}

// Decides from the instructor stored with the work, not from the session that sends the request;
// for a session, use `_role_of`.
bool is_exec(const QJsonObject& by)
{
    return by.value(u"role"_s).toString() == u"exec"_s;
}

} // namespace

// --- fixture ----------------------------------------------------------------------------------------

QString HomeStub::_read_work_fixture(const QJsonObject& root, const QString& fixture)
{
    // Returns an error text, or an empty string on success. Both keys are optional, but when
    // present they must have the right shape. An error further down does not undo entries already
    // taken over from earlier names.
    const QJsonValue history = root.value(u"history"_s);
    if (!history.isUndefined()) {
        if (!history.isObject())
            return u"%1: `history` must map employee names to lists of messages"_s.arg(fixture);
        const QJsonObject all = history.toObject();
        for (auto it = all.begin(); it != all.end(); ++it) {
            if (_index_of(it.key()) < 0)
                return u"%1: `history` names no employee %2"_s.arg(fixture, quoted(it.key()));
            if (!it.value().isArray())
                return u"%1: `history.%2` must be a list of messages"_s.arg(fixture, it.key());
            // The whole list is checked before its first message is appended, so a bad message
            // never leaves half of one employee's list behind.
            for (const QJsonValue& m : it.value().toArray()) {
                const QJsonObject message = m.toObject();
                if (!m.isObject() || !message.value(u"role"_s).isString() || !message.value(u"text"_s).isString())
                    return u"%1: every message of `history.%2` needs a text `role` and `text`"_s.arg(fixture, it.key());
            }
            // A conversation given in two fixture files goes on in the second.
            for (const QJsonValue& m : it.value().toArray())
                _work[it.key()].history.append(m);
        }
    }
    const QJsonValue asks = root.value(u"questionsAfterReply"_s);
    if (!asks.isUndefined()) {
        if (!asks.isObject())
            return u"%1: `questionsAfterReply` must map employee names to question records"_s.arg(fixture);
        const QJsonObject all = asks.toObject();
        for (auto it = all.begin(); it != all.end(); ++it) {
            // A value of the wrong type turns into an empty object or array on the way, so it ends
            // up as an empty list and is refused by the check below instead of needing a check of
            // its own.
            const QJsonArray questions = it.value().toObject().value(u"questions"_s).toArray();
            bool ok = _index_of(it.key()) >= 0 && !questions.isEmpty();
            for (const QJsonValue& q : questions) {
                // Each question needs at least one option, even though `question.answer` also
                // accepts an answer in the employee's instructor's own words without a choice.
                ok = ok && q.toObject().value(u"question"_s).isString()
                     && !q.toObject().value(u"options"_s).toArray().isEmpty();
            }
            if (!ok)
                return u"%1: `questionsAfterReply.%2` must be a question record of a known employee"_s.arg(fixture, it.key());
            // Unlike the conversations above, which grow from file to file, a second record for
            // the same employee takes the place of the first.
            _follow_ups.insert(it.key(), it.value().toObject());
        }
    }
    return {};
}

// --- lookups ----------------------------------------------------------------------------------------

QString HomeStub::_label_of(const QJsonObject& by) const
{
    const QString role = by.value(u"role"_s).toString();
    QString name = by.value(u"name"_s).toString();
    // These names are the bare role words, so keeping them would give labels that say the role
    // twice, such as “임원 임원”. Cleared, they fall back to the plain role label.
    if (name == u"임원"_s || name == u"손님"_s || name == u"사장"_s)
        name.clear();
    if (role == u"exec"_s)
        return name.isEmpty() ? _say(u"임원"_s, u"Executive"_s) : _say(u"임원 %1"_s.arg(name), u"Executive %1"_s.arg(name));
    if (role == u"guest"_s)
        return name.isEmpty() ? _say(u"손님"_s, u"Guest"_s) : _say(u"손님 %1"_s.arg(name), u"Guest %1"_s.arg(name));
    // Any role other than `exec` and `guest`, an empty one included, is labelled as the boss, and
    // the name is left out.
    return _say(u"사장님"_s, u"Boss"_s);
}


// Compares names exactly, and the first match wins. The index holds only as long as the order of
// `_employees` does, so look it up again instead of keeping it for later work such as a timer.
int HomeStub::_index_of(const QString& name) const
{
    for (qsizetype i = 0; i < _employees.size(); ++i) {
        if (_employees.at(i).toObject().value(u"name"_s).toString() == name)
            return int(i);
    }
    return -1;
}

// An unknown name gives an empty object, not an error; callers have to check for that if it
// matters to them.
QJsonObject HomeStub::employee(const QString& name) const
{
    const int i = _index_of(name);
    return i < 0 ? QJsonObject() : _employees.at(i).toObject();
}

QJsonArray HomeStub::history(const QString& name) const
{
    // `value` reads without creating an entry in `_work`, unlike `[]`, so asking about an unknown
    // name leaves no trace and gives an empty list.
    return _work.value(name).history;
}

// Lists only the `item` part of each queued entry, in the order they will start. The pictures stay
// behind in `Queued::images` and are not part of what clients see of the queue.
QJsonArray HomeStub::instructions(const QString& name) const
{
    QJsonArray items;
    for (const Queued& q : _work.value(name).queue)
        items.append(q.item);
    return items;
}

QString HomeStub::work_lang() const
{
    // Falls back to Korean when `workLang` is missing or is not a text.
    return _company.value(u"workLang"_s).toString(u"ko"_s);
}

QString HomeStub::_role_of(const Session& session) const
{
    // Below API level 3 the session's role is not looked at and everybody counts as the owner.
    // From level 3 on, a session without a role is the owner as well, so the checks for `exec` and
    // for “not the owner” both let it pass.
    if (_options.api < 3)
        return u"owner"_s;
    const QString role = session.me.value(u"role"_s).toString();
    return role.isEmpty() ? u"owner"_s : role;
}

// The record that travels with messages, queued items and running work. Its `account` is what
// `stop` and `instructions.cancel` later compare to decide whose work it is; the role and name
// feed the label.
QJsonObject HomeStub::_by_of(const Session& session, const QString& role)
{
    return QJsonObject{{u"role"_s, role},
                       {u"account"_s, session.me.value(u"account"_s).toString()},
                       {u"name"_s, session.me.value(u"name"_s).toString()}};
}

// The common gate of the handlers that name an employee. It returns the index into `_employees`,
// or -1 with `error` and `code` already filled in, so a caller just returns an empty object. With
// `active` set, employees who were let go are refused; `history` and `instructions.list` pass
// false, so their records stay readable.
int HomeStub::_reach(const QJsonObject& req, const Session& session, bool active, QString* error,
                     QString* code) const
{
    QString name;
    if (!text_arg(req, u"name"_s, &name, error, code))
        return -1;
    const int i = _index_of(name);
    if (i < 0) {
        fail(error, code, _say(u"%1(이)라는 직원이 없어요"_s.arg(quoted(name)), u"no employee named %1"_s.arg(quoted(name))), u"not_found"_s);
        return -1;
    }
    const QJsonObject e = _employees.at(i).toObject();
    if (active && e.value(u"fired"_s).toBool()) {
        fail(error, code, _say(u"%1은(는) 내보낸 직원이에요"_s.arg(quoted(name)), u"%1 has been let go"_s.arg(quoted(name))), u"fired"_s);
        return -1;
    }
    // An executive whose record names teams works with those teams' employees only.
    if (_role_of(session) == u"exec"_s) {
        const QJsonArray teams = session.me.value(u"teams"_s).toArray();
        // An empty `teams` list sets no limit: such an executive reaches every employee.
        if (!teams.isEmpty() && !teams.contains(e.value(u"team"_s))) {
            fail(error, code, _say(u"%1은(는) 맡은 팀의 직원이 아니에요"_s.arg(quoted(name)), u"%1 is not in your teams"_s.arg(quoted(name))), u"forbidden"_s);
            return -1;
        }
    }
    return i;
}

// --- the work cycle ---------------------------------------------------------------------------------

void HomeStub::_add_message(const QString& name, const QJsonObject& message)
{
    QJsonArray& history = _work[name].history;
    history.append(message);
    // A loop rather than a single removal, because a fixture may have loaded more than the limit.
    // With 1200 messages loaded, the first new one makes 1201 and 201 old ones go.
    while (history.size() > MAX_HISTORY_KEEP)
        history.removeFirst();
}

void HomeStub::_set_state(const QString& name, const QString& state, const QString& detail, const QJsonObject& by,
                          const QString& detail_code)
{
    const int i = _index_of(name);
    if (i < 0)
        return;
    // A JSON object taken from the array is a copy, so the changes count only once `replace` below
    // puts it back.
    QJsonObject e = _employees.at(i).toObject();
    // An instructor is shown only while there is work to attribute. When the employee turns idle,
    // or when no `by` is given, the instructor keys are emptied.
    const bool instructed = !by.isEmpty() && (state == WORKING || state == NEEDS_APPROVAL);
    // Work given by an executive waits for someone other than its instructor, since `approve` and
    // `question.answer` refuse executives. The `waitingFor` keys tell the clients so.
    const bool waits_for_owner = state == NEEDS_APPROVAL && is_exec(by);
    e.insert(u"state"_s, state);
    e.insert(u"detail"_s, detail);
    e.insert(u"detailCode"_s, detail_code);
    // The record gets every key on each call, empty ones too, so nothing from the previous state
    // lingers in it. The event further down leaves the empty ones out.
    e.insert(u"instructor"_s, instructed ? QJsonValue(by) : QJsonValue(QString()));
    e.insert(u"instructorLabel"_s, instructed ? _label_of(by) : QString());
    e.insert(u"waitingFor"_s, waits_for_owner ? u"owner"_s : QString());
    e.insert(u"waitingLabel"_s, waits_for_owner ? _say(u"사장 승인 대기"_s, u"Waiting for the boss's approval"_s) : QString());
    _employees.replace(i, e);

    if (state == NEEDS_APPROVAL) {
        // A second wait right after the first keeps the original time, so the entry tells when the
        // employee began to wait. Any other state removes it, and the next wait starts afresh.
        if (!_waiting_since.contains(name))
            _waiting_since.insert(name, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    } else {
        _waiting_since.remove(name);
    }

    // The optional keys travel only when they say something; the app drops the ones left out.
    QJsonObject ev{{u"event"_s, u"state"_s}, {u"name"_s, name}, {u"state"_s, state}, {u"detail"_s, detail}};
    if (!detail_code.isEmpty())
        ev.insert(u"detailCode"_s, detail_code);
    if (instructed) {
        ev.insert(u"instructor"_s, by);
        ev.insert(u"instructorLabel"_s, _label_of(by));
    }
    if (waits_for_owner) {
        ev.insert(u"waitingFor"_s, u"owner"_s);
        ev.insert(u"waitingLabel"_s, _say(u"사장 승인 대기"_s, u"Waiting for the boss's approval"_s));
    }
    _broadcast(ev);
    _board_state(name);
}

// Sets a question record, or closes the open one when given null. It does not touch the employee's
// state, so callers pair it with `_set_state`, `_start_work` or `_become_idle`.
void HomeStub::_set_question(const QString& name, const QJsonValue& question)
{
    const int i = _index_of(name);
    if (i < 0)
        return;
    QJsonObject e = _employees.at(i).toObject();
    e.insert(u"question"_s, question);
    _employees.replace(i, e);
    _broadcast(QJsonObject{{u"event"_s, u"question"_s}, {u"name"_s, name}, {u"question"_s, question}});
}

void HomeStub::_schedule(const QString& name)
{
    Work& w = _work[name];
    // Each run gets its own number, which the timer below remembers. If run 4 is stopped, the
    // counter moves to 5, and when the timer of run 4 fires it finds 5 and does nothing. Without
    // this an old timer would cut short whatever work came after.
    const int run = ++w.run;
    w.busy = true;
    // With `work_ms` at 0 or less no timer is set: the employee stays busy until `finish_work` or
    // a `stop` request ends the run. The run is still numbered and marked busy first.
    if (_options.work_ms <= 0)
        return;
    QTimer::singleShot(_options.work_ms, this, [this, name, run] {
        const auto it = _work.constFind(name);
        // Looks the entry up again by name instead of holding on to the reference `w`, which may
        // no longer be valid when the timer fires.
        if (it != _work.constEnd() && it->busy && it->run == run)
            _end_work(name);
    });
}

// Begins a run of any kind. Kind, topic and instructor are stored first because `_end_work` picks
// the reply from them later. It neither adds a message to the conversation nor checks whether the
// employee is free; callers do both beforehand.
void HomeStub::_start_work(const QString& name, WorkKind kind, const QString& topic, const QJsonObject& by)
{
    Work& w = _work[name];
    w.kind = kind;
    w.topic = topic;
    w.by = by;
    const QString en_topic = english_of(topic);
    QString detail;
    switch (kind) {
    case WorkKind::Instruction: detail = _say(u"「%1」 하는 중"_s.arg(topic), u"Working on “%1”"_s.arg(en_topic)); break;
    case WorkKind::Approved:
        detail = _say(u"승인받은 일 진행 중 (%1)"_s.arg(topic), u"Carrying on with the approved work (%1)"_s.arg(en_topic));
        break;
    case WorkKind::Denied: detail = _say(u"다른 방법을 찾는 중"_s, u"Looking for another way"_s); break;
    case WorkKind::Answered: detail = _say(u"답을 반영하는 중"_s, u"Working the answer in"_s); break;
    case WorkKind::Skipped: detail = _say(u"마무리하는 중"_s, u"Wrapping up"_s); break;
    }
    // Only a fresh instruction is reported as started. The other kinds carry on work that stopped
    // for an approval or a question.
    if (kind == WorkKind::Instruction)
        _board_started(name, topic, by);
    _set_state(name, WORKING, detail, by);
    _schedule(name);
    _sync_queue();
}

void HomeStub::_end_work(const QString& name)
{
    const int i = _index_of(name);
    if (i < 0)
        return;
    Work& w = _work[name];
    w.busy = false;
    // Raised at the end too, so when `finish_work` ends a run early, its timer no longer matches
    // and cannot end it a second time.
    ++w.run;
    if (w.kind == WorkKind::Instruction && !w.topic.isEmpty())
        _app_work_done(name, w.topic);
    // Work the fixture started has no topic of its own: its state line tells what it was.
    const bool own_topic = !w.topic.isEmpty();
    const QString topic = own_topic ? w.topic : topic_of(_employees.at(i).toObject().value(u"detail"_s).toString());
    const WorkKind kind = w.kind;
    const QJsonObject by = w.by;
    // The fixture's question is asked once per employee: `asked` is set when it goes out and
    // nothing here resets it. After that, and for employees without such a question, `_raise`
    // decides.
    QJsonObject ask = kind == WorkKind::Instruction && !w.asked ? _follow_ups.value(name) : QJsonObject();
    const bool follow_up = !ask.isEmpty();
    if (kind == WorkKind::Instruction && !follow_up) {
        // Now and then the employee stops for the boss before it replies.
        QString detail;
        QString detail_code;
        // Three outcomes are possible. A filled `detail` means a wait for approval, with no reply
        // sent yet; a returned record is a question that goes out along with the reply; with
        // neither, the work ends in a report.
        ask = _raise(name, w, &detail, &detail_code);
        if (!detail.isEmpty()) {
            // The run ends here without a reply. It goes on when `approve` starts an `Approved` or
            // `Denied` run, whose end sends the message.
            _set_state(name, NEEDS_APPROVAL, detail, by, detail_code);
            _sync_queue();
            return;
        }
    }

    const QString t = english_of(topic);
    QString text;
    QString en;
    QJsonObject step; // the step card a report asks the boss to decide
    switch (kind) {
    case WorkKind::Instruction:
        // A question puts the report off: the employee sends a first draft now, and the run that
        // follows the answer closes the work. `reports` is therefore not raised on this path.
        if (!ask.isEmpty()) {
            text = u"「%1」 초안을 만들었어요. 이어가기 전에 하나 여쭤볼게요."_s.arg(topic);
            en = u"I made a first draft of “%1”. One question before I go on."_s.arg(t);
        } else {
            const Said report = _report(name, topic, own_topic, ++w.reports, &step);
            text = report.ko;
            en = report.en;
        }
        break;
    case WorkKind::Approved:
        text = u"승인해 주셔서 마저 진행했어요 (%1)."_s.arg(topic);
        en = u"Thanks for the approval, I carried on (%1)."_s.arg(t);
        break;
    case WorkKind::Denied:
        text = u"알겠어요. 「%1」 대신 다른 방법으로 마무리했어요."_s.arg(topic);
        en = u"All right. I finished another way instead of “%1”."_s.arg(t);
        break;
    case WorkKind::Answered:
        text = u"답해 주셔서 고마워요. 「%1」(으)로 진행해서 마쳤어요."_s.arg(topic);
        en = u"Thanks for the answer. I went with “%1” and finished."_s.arg(t);
        break;
    case WorkKind::Skipped:
        text = u"질문은 넘기고 제 판단으로 마무리했어요."_s;
        en = u"I skipped the question and finished as I saw fit."_s;
        break;
    }
    if (!ask.isEmpty()) {
        // The reply quotes only the first question; the record passed to `_set_question` below
        // carries all of them.
        const QString question = ask.value(u"questions"_s).toArray().at(0).toObject().value(u"question"_s).toString();
        text += u"\n\n❓ "_s + question;
        en += u"\n\n❓ "_s + english_of(question);
    }
    _say(text, en);
    // The conversation and the event both carry the Korean text, whatever the work language; the
    // English one is handed to `_say` just above.
    _add_message(name, QJsonObject{{u"role"_s, u"assistant"_s}, {u"text"_s, text}});
    _broadcast(QJsonObject{{u"event"_s, u"reply"_s}, {u"name"_s, name}, {u"text"_s, text}});
    if (!step.isEmpty())
        _add_handoff(step);

    // A question keeps the work open, so this path leaves before the calls that report it as done.
    // The question is set before the state, so a client that hears of the wait already has the
    // question. The detail stays empty because the question itself says what is waited for.
    if (!ask.isEmpty()) {
        if (follow_up)
            _work[name].asked = true;
        _set_question(name, ask);
        _set_state(name, NEEDS_APPROVAL, QString(), by);
        _sync_queue();
        return;
    }
    _handed_done(name, text);
    _board_ended(name);
    // After a refusal or a skipped question no follow-up is suggested.
    _become_idle(name, kind != WorkKind::Denied && kind != WorkKind::Skipped);
}

// Turns the employee idle and looks for the next work in a fixed order: handed work first, then
// the oldest queued instruction, and a suggestion only if neither exists. The employee may
// therefore be working again by the time this returns, so callers must not rely on the idle state
// afterwards.
void HomeStub::_become_idle(const QString& name, bool suggest)
{
    _set_state(name, IDLE, QString());
    _sync_queue();
    if (_start_handed(name))
        return;
    Work& w = _work[name];
    if (!w.queue.isEmpty()) {
        // Taken out of the queue before the clients are told, so the list they get no longer holds
        // it. Only now does the instruction enter the conversation, with the pictures kept beside
        // it, just as `send` does for one that starts at once.
        const Queued next = w.queue.takeFirst();
        _push_instructions(name);
        const QString text = next.item.value(u"text"_s).toString();
        QJsonObject message{{u"role"_s, USER}, {u"text"_s, text}, {u"by"_s, next.item.value(u"by"_s)}};
        if (!next.images.isEmpty())
            message.insert(u"images"_s, next.images);
        _add_message(name, message);
        _start_work(name, WorkKind::Instruction, topic_of(text), next.item.value(u"by"_s).toObject());
        return;
    }
    // `w.topic` is still that of the run that just ended. It is empty for work the fixture
    // started, which then brings no suggestion.
    if (suggest && !w.topic.isEmpty()) {
        _broadcast(QJsonObject{{u"event"_s, u"suggestion"_s},
                               {u"name"_s, name},
                               {u"text"_s, _say(u"「%1」 결과를 점검하고 남은 할 일을 정리해 줘"_s.arg(w.topic),
                                                u"Check how “%1” turned out and list what is left to do"_s.arg(english_of(w.topic)))}});
    }
}

// Ends the current work at once, without waiting for a timer, and is the way to end it when
// `work_ms` sets none. Returns false for an unknown employee or one who is not working. Since
// `_become_idle` follows, true does not mean the employee is idle now: a queued instruction may
// have started.
bool HomeStub::finish_work(const QString& name)
{
    const int i = _index_of(name);
    if (i < 0 || _employees.at(i).toObject().value(u"state"_s).toString() != WORKING)
        return false;
    _end_work(name);
    return true;
}

void HomeStub::_push_instructions(const QString& name)
{
    _broadcast(QJsonObject{{u"event"_s, u"instructions"_s}, {u"name"_s, name}, {u"items"_s, instructions(name)}});
}

// Sends the shared queue only when it differs from the one sent last, so it can be called after
// any step without flooding the clients.
void HomeStub::_sync_queue()
{
    const QJsonArray items = _queue_items();
    if (items == _last_queue)
        return;
    _last_queue = items;
    _broadcast(QJsonObject{{u"event"_s, u"queue"_s}, {u"items"_s, items}});
}

// --- requests ---------------------------------------------------------------------------------------

void HomeStub::_install_work_handlers()
{
    _handlers.insert(u"history"_s, [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        const int i = _reach(req, session, false, error, code);
        if (i < 0)
            return QJsonObject();
        qint64 limit = DEFAULT_HISTORY_LIMIT;
        // An absent limit keeps the default of 120; one that is present but invalid is refused,
        // not clamped.
        if (req.contains(u"limit"_s)
            && (!whole_number(req.value(u"limit"_s), &limit) || limit < 1 || limit > MAX_HISTORY_LIMIT)) {
            fail(error, code, u"`limit` must be a whole number from 1 to %1"_s.arg(MAX_HISTORY_LIMIT));
            return QJsonObject();
        }
        const QJsonArray all = history(req.value(u"name"_s).toString());
        QJsonArray messages;
        // Takes the newest messages, oldest of them first. With 150 stored and a limit of 120 it
        // starts at index 30; with 50 stored the difference is negative and `max` makes it 0.
        for (qsizetype k = std::max<qsizetype>(0, all.size() - limit); k < all.size(); ++k)
            messages.append(all.at(k));
        return QJsonObject{{u"messages"_s, messages}};
    });

    _handlers.insert(u"send"_s, [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        const int i = _reach(req, session, true, error, code);
        if (i < 0)
            return QJsonObject();
        QString text;
        if (!text_arg(req, u"text"_s, &text, error, code))
            return QJsonObject();
        // Trimmed before the checks, so a text of spaces counts as empty and surrounding blanks do
        // not count towards `MAX_TEXT`.
        text = text.trimmed();
        if (text.isEmpty()) {
            fail(error, code, u"`text` must not be empty"_s);
            return QJsonObject();
        }
        if (text.size() > MAX_TEXT) {
            fail(error, code, u"`text` is too long (at most %1 characters)"_s.arg(MAX_TEXT));
            return QJsonObject();
        }
        QJsonArray images;
        if (req.contains(u"images"_s)) {
            const QJsonValue v = req.value(u"images"_s);
            // One path that does not match refuses the whole request; the bad one is not dropped
            // silently. A value that is no list also fails here, since its empty array form leaves
            // `ok` as false.
            bool ok = v.isArray() && v.toArray().size() <= MAX_IMAGES;
            for (const QJsonValue& p : v.toArray())
                ok = ok && p.isString() && image_path().match(p.toString()).hasMatch();
            if (!ok) {
                fail(error, code, u"`images` must be a list of at most %1 chat picture paths"_s.arg(MAX_IMAGES));
                return QJsonObject();
            }
            images = v.toArray();
        }
        const QJsonObject e = _employees.at(i).toObject();
        const QString name = e.value(u"name"_s).toString();
        const QString state = e.value(u"state"_s).toString();
        if (state == u"offline"_s) {
            fail(error, code, _say(u"%1은(는) 퇴근했어요"_s.arg(quoted(name)), u"%1 is offline"_s.arg(quoted(name))), u"offline"_s);
            return QJsonObject();
        }
        const QJsonObject by = _by_of(session, _role_of(session));
        Work& w = _work[name];
        // Only an idle employee without a run starts at once. In every other state that gets this
        // far, such as waiting for an approval or for trust, the instruction is queued.
        if (state == IDLE && !w.busy) {
            QJsonObject message{{u"role"_s, USER}, {u"text"_s, text}, {u"by"_s, by}};
            if (!images.isEmpty())
                message.insert(u"images"_s, images);
            _add_message(name, message);
            _start_work(name, WorkKind::Instruction, topic_of(text), by);
            return QJsonObject{{u"queued"_s, false}};
        }
        if (w.queue.size() >= MAX_QUEUE) {
            fail(error, code, _say(u"%1에게 이미 지시 %2개가 기다리고 있어요"_s.arg(quoted(name)).arg(MAX_QUEUE),
                     u"%1 has %2 instructions waiting already"_s.arg(quoted(name)).arg(MAX_QUEUE)),
                 u"queue_full"_s);
            return QJsonObject();
        }
        const QJsonObject item{{u"id"_s, u"q%1"_s.arg(++_next_item)}, {u"text"_s, text}, {u"by"_s, by}};
        w.queue.append(Queued{item, images});
        // Read after the append, so it counts from 1: the first instruction waiting has position
        // 1.
        const int position = int(w.queue.size());
        // Work the fixture left running gets its clock now, so the queue drains.
        if (state == WORKING && !w.busy) {
            w.kind = WorkKind::Instruction;
            w.by = e.value(u"instructor"_s).toObject();
            _schedule(name);
        }
        _push_instructions(name);
        return QJsonObject{{u"queued"_s, true}, {u"item"_s, item}, {u"position"_s, position}};
    });

    _handlers.insert(u"stop"_s, [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        const int i = _reach(req, session, true, error, code);
        if (i < 0)
            return QJsonObject();
        const QJsonObject e = _employees.at(i).toObject();
        const QString name = e.value(u"name"_s).toString();
        const QString state = e.value(u"state"_s).toString();
        // Nothing to stop is no error, so stopping twice does no harm: the second request gets
        // `stopped: false`, unless other work has begun in between.
        if (state != WORKING && state != NEEDS_APPROVAL)
            return QJsonObject{{u"stopped"_s, false}};
        // An executive stops only work he gave himself.
        if (_role_of(session) != u"owner"_s) {
            const QJsonObject instructor = e.value(u"instructor"_s).toObject();
            const QString account = session.me.value(u"account"_s).toString();
            // An empty account is refused outright. Otherwise a session without an account would
            // match work whose instructor has none either.
            if (account.isEmpty() || instructor.value(u"account"_s).toString() != account) {
                fail(error, code, _say(u"다른 사람이 준 일은 사장님만 멈출 수 있어요"_s, u"only the owner stops work another person gave"_s), u"forbidden"_s);
                return QJsonObject();
            }
        }
        Work& w = _work[name];
        // The run is closed before anything new can begin. `_become_idle` below may start the next
        // instruction straight away, and the timer of the stopped run must not end that one.
        w.busy = false;
        ++w.run;
        // An open question has to go with the work it belongs to, or it would stay on the record
        // of an employee who has moved on.
        if (e.value(u"question"_s).isObject())
            _set_question(name, QJsonValue::Null);
        _handed_done(name, QString());
        _become_idle(name, false);
        return QJsonObject{{u"stopped"_s, true}};
    });

    _handlers.insert(u"approve"_s, [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        const int i = _reach(req, session, true, error, code);
        if (i < 0)
            return QJsonObject();
        // Checked strictly, because a missing or misspelt value would otherwise read as false and
        // count as a refusal.
        if (!req.value(u"allow"_s).isBool()) {
            fail(error, code, u"`allow` must be true or false"_s);
            return QJsonObject();
        }
        if (_role_of(session) == u"exec"_s) {
            fail(error, code, _say(u"승인은 사장님만 정할 수 있어요"_s, u"only the owner decides approvals"_s), u"forbidden"_s);
            return QJsonObject();
        }
        const QJsonObject e = _employees.at(i).toObject();
        const QString name = e.value(u"name"_s).toString();
        if (e.value(u"state"_s).toString() != NEEDS_APPROVAL) {
            fail(error, code, _say(u"%1은(는) 승인을 기다리고 있지 않아요"_s.arg(quoted(name)), u"%1 is not waiting for an approval"_s.arg(quoted(name))), u"not_waiting"_s);
            return QJsonObject();
        }
        // A decision names the prompt it answers; one made for a prompt that has since moved on is
        // refused, so a late press never decides the next prompt.
        const QJsonValue seen = req.value(u"detail"_s);
        // Naming the prompt is optional; without `detail` the decision applies to whatever is
        // waiting now.
        if (!seen.isUndefined()) {
            const QString now = e.value(u"detail"_s).toString();
            if (!seen.isString()) {
                fail(error, code, u"`detail` must be a text"_s);
                return QJsonObject();
            }
            // The prompt may have been shown in either language, so both its stored wording and
            // its English one are accepted.
            if (seen.toString() != now && seen.toString() != english_of(now)) {
                fail(error, code, _say(u"%1은(는) 지금 다른 확인을 기다리고 있어요"_s.arg(quoted(name)), u"%1 is waiting for another prompt now"_s.arg(quoted(name))), u"stale"_s);
                return QJsonObject();
            }
        }
        const bool allow = req.value(u"allow"_s).toBool();
        // The work stays in the name of the person who gave it, not of the one who decides.
        const QJsonObject by = e.value(u"instructor"_s).toObject();
        if (e.value(u"question"_s).isObject()) {
            // Denying a question closes it: the employee goes on without an answer.
            if (allow) {
                fail(error, code, u"a question is answered with question.answer"_s);
                return QJsonObject();
            }
            _set_question(name, QJsonValue::Null);
            _start_work(name, WorkKind::Skipped, QString(), by);
            return QJsonObject();
        }
        // Only the first line of the prompt serves as the topic; the lines after it are left out
        // even when the first is blank, in which case `topic_of` falls back to its fixed text.
        const QString topic = topic_of(e.value(u"detail"_s).toString().section(u'\n', 0, 0));
        _start_work(name, allow ? WorkKind::Approved : WorkKind::Denied, topic, by);
        return QJsonObject();
    });

    _handlers.insert(u"question.answer"_s,
                     [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        const int i = _reach(req, session, true, error, code);
        if (i < 0)
            return QJsonObject();
        if (_role_of(session) == u"exec"_s) {
            fail(error, code, _say(u"질문에는 사장님만 답할 수 있어요"_s, u"only the owner answers questions"_s), u"forbidden"_s);
            return QJsonObject();
        }
        const QJsonObject e = _employees.at(i).toObject();
        const QString name = e.value(u"name"_s).toString();
        const QJsonArray questions = e.value(u"question"_s).toObject().value(u"questions"_s).toArray();
        if (questions.isEmpty()) {
            fail(error, code, _say(u"%1에게는 질문이 없어요"_s.arg(quoted(name)), u"%1 has no question"_s.arg(quoted(name))), u"not_waiting"_s);
            return QJsonObject();
        }
        const QJsonValue answers_value = req.value(u"answers"_s);
        const QJsonArray answers = answers_value.toArray();
        // Answers are matched to questions by position, so the counts must be equal; a question
        // cannot be left out.
        if (!answers_value.isArray() || answers.size() != questions.size()) {
            fail(error, code, u"`answers` must be a list with one answer per question (%1)"_s.arg(questions.size()));
            return QJsonObject();
        }
        QStringList lines;
        QStringList en_lines;
        // This loop only checks and collects. The conversation and the question change after it,
        // so a fault in the last answer leaves everything as it was and the question can be
        // answered again.
        for (qsizetype q = 0; q < questions.size(); ++q) {
            const QJsonObject question = questions.at(q).toObject();
            const QJsonArray options = question.value(u"options"_s).toArray();
            const QJsonObject answer = answers.at(q).toObject();
            const QJsonValue choices = answer.value(u"choices"_s);
            const QJsonValue own = answer.value(u"text"_s);
            bool ok = answers.at(q).isObject() && (choices.isUndefined() || choices.isArray())
                      && (own.isUndefined() || own.isString()) && own.toString().size() <= MAX_ANSWER_TEXT;
            QList<qint64> indices;
            QStringList picked;
            for (const QJsonValue& c : choices.toArray()) {
                qint64 k = -1;
                // Choices are option numbers from 0. With three options, 0 to 2 are allowed, and
                // [2, 2] is refused as a repeat.
                ok = ok && whole_number(c, &k) && k >= 0 && k < options.size() && !indices.contains(k);
                // Leaves before `options.at(k)` is reached with a number that failed the check.
                if (!ok)
                    break;
                indices.append(k);
                picked.append(options.at(k).toObject().value(u"label"_s).toString());
            }
            // Without `multiSelect` at most one option may be picked; none is fine here as long as
            // the answer has words of its own.
            ok = ok && (question.value(u"multiSelect"_s).toBool() || picked.size() <= 1);
            if (!ok) {
                fail(error, code,
                     u"answer %1 must be {choices: option numbers from 0 to %2, text}"_s.arg(q + 1).arg(options.size() - 1));
                return QJsonObject();
            }
            const QString words = own.toString().trimmed();
            if (picked.isEmpty() && words.isEmpty()) {
                fail(error, code, u"answer %1 picks nothing and says nothing"_s.arg(q + 1));
                return QJsonObject();
            }
            // Builds one line per question, used for both languages. With the header “Color”, the
            // picks “Red” and “Blue” and the words “dark” it gives “Color: Red, Blue — dark”;
            // without picks the dash is left out, and without a header the part before the colon.
            const auto line_of = [&](const QStringList& labels, const QString& header) {
                QString line = labels.join(u", "_s);
                if (!words.isEmpty())
                    line += (line.isEmpty() ? QString() : u" — "_s) + words;
                return header.isEmpty() ? line : u"%1: %2"_s.arg(header, line);
            };
            QStringList en_picked;
            for (const QString& label : std::as_const(picked))
                en_picked.append(english_of(label));
            const QString header = question.value(u"header"_s).toString();
            lines.append(line_of(picked, header));
            en_lines.append(line_of(en_picked, english_of(header)));
        }
        const QString text = _say(lines.join(u'\n'), en_lines.join(u'\n'));
        // The answer is recorded under the person who gave it, while the work started below stays
        // under its original instructor.
        _add_message(name, QJsonObject{{u"role"_s, USER}, {u"text"_s, text}, {u"by"_s, _by_of(session, _role_of(session))}});
        _set_question(name, QJsonValue::Null);
        _say(topic_of(text), topic_of(english_of(text)));
        _start_work(name, WorkKind::Answered, topic_of(text), e.value(u"instructor"_s).toObject());
        return QJsonObject();
    });

    _handlers.insert(u"trust"_s, [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        const int i = _reach(req, session, true, error, code);
        if (i < 0)
            return QJsonObject();
        if (_role_of(session) == u"exec"_s) {
            fail(error, code, _say(u"폴더를 믿을지는 사장님만 정할 수 있어요"_s, u"only the owner trusts a folder"_s), u"forbidden"_s);
            return QJsonObject();
        }
        const QString name = _employees.at(i).toObject().value(u"name"_s).toString();
        if (_employees.at(i).toObject().value(u"state"_s).toString() != u"needs_trust"_s) {
            fail(error, code, _say(u"%1은(는) 폴더 신뢰를 기다리고 있지 않아요"_s.arg(quoted(name)), u"%1 is not waiting for trust"_s.arg(quoted(name))), u"not_waiting"_s);
            return QJsonObject();
        }
        // Goes through the idle step, so instructions queued while the employee waited for trust
        // start right away. No suggestion is made, as no work has ended.
        _become_idle(name, false);
        return QJsonObject();
    });

    _handlers.insert(u"instructions.list"_s,
                     [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        const int i = _reach(req, session, false, error, code);
        if (i < 0)
            return QJsonObject();
        return QJsonObject{{u"items"_s, instructions(req.value(u"name"_s).toString())}};
    });

    _handlers.insert(u"instructions.cancel"_s,
                     [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        QString id;
        if (!text_arg(req, u"item"_s, &id, error, code))
            return QJsonObject();
        // The request names an item and no employee, so every queue is searched.
        for (auto it = _work.begin(); it != _work.end(); ++it) {
            QList<Queued>& queue = it->queue;
            for (qsizetype k = 0; k < queue.size(); ++k) {
                if (queue.at(k).item.value(u"id"_s).toString() != id)
                    continue;
                // Anyone but the owner takes out only what he queued himself.
                if (_role_of(session) != u"owner"_s) {
                    const QString account = session.me.value(u"account"_s).toString();
                    if (account.isEmpty()
                        || queue.at(k).item.value(u"by"_s).toObject().value(u"account"_s).toString() != account) {
                        fail(error, code, _say(u"다른 사람의 지시는 사장님만 뺄 수 있어요"_s, u"only the owner takes out another person's instruction"_s), u"forbidden"_s);
                        return QJsonObject();
                    }
                }
                // The loop is left right after the removal, so the shifted indices are not used
                // again. `queue` refers to the stored list itself, which is why the removal lasts
                // and `_push_instructions` sends the shortened one.
                queue.removeAt(k);
                const QString name = it.key();
                _push_instructions(name);
                return QJsonObject{{u"name"_s, name}};
            }
        }
        fail(error, code, _say(u"기다리는 지시 %1이(가) 없어요"_s.arg(quoted(id)), u"no queued instruction %1"_s.arg(quoted(id))), u"not_found"_s);
        return QJsonObject();
    });

    _handlers.insert(u"seats.set"_s, [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        if (_role_of(session) != u"owner"_s) {
            fail(error, code, _say(u"자리는 사장님만 정할 수 있어요"_s, u"only the owner sets the seats"_s), u"forbidden"_s);
            return QJsonObject();
        }
        // Both maps are required, as a missing one is no object and is refused. They are checked
        // before `_seats` is replaced, so a bad `zones` does not leave new seats behind.
        for (const QString& key : {u"seats"_s, u"zones"_s}) {
            const QJsonValue v = req.value(key);
            bool ok = v.isObject() && v.toObject().size() <= MAX_SEAT_ENTRIES;
            for (const QJsonValue& n : v.toObject()) {
                qint64 seat = -1;
                ok = ok && whole_number(n, &seat) && seat >= 0 && seat <= MAX_SEAT;
            }
            if (!ok) {
                fail(error, code, u"`%1` must map names to numbers from 0 to %2"_s.arg(key).arg(MAX_SEAT));
                return QJsonObject();
            }
        }
        // Replaces the whole arrangement; names missing from the request lose their place.
        _seats = QJsonObject{{u"seats"_s, req.value(u"seats"_s)}, {u"zones"_s, req.value(u"zones"_s)}};
        // A copy, so the `event` key added next does not end up in the stored seats.
        QJsonObject ev = _seats;
        ev.insert(u"event"_s, u"seats"_s);
        _broadcast(ev, session.socket);
        return QJsonObject();
    });

    _handlers.insert(u"worklang.set"_s,
                     [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        if (_role_of(session) != u"owner"_s) {
            fail(error, code, _say(u"작업 언어는 사장님만 정할 수 있어요"_s, u"only the owner sets the work language"_s), u"forbidden"_s);
            return QJsonObject();
        }
        const QJsonValue lang = req.value(u"lang"_s);
        // Compared as JSON values, so the type and the exact lower-case spelling both count: “KO”
        // or a number is refused.
        if (lang != QJsonValue(u"ko"_s) && lang != QJsonValue(u"en"_s)) {
            fail(error, code, u"`lang` must be \"ko\" or \"en\""_s);
            return QJsonObject();
        }
        // Stored where `work_lang` reads it, before the clients are told.
        _company.insert(u"workLang"_s, lang);
        _broadcast(QJsonObject{{u"event"_s, u"worklang"_s}, {u"workLang"_s, lang}});
        return QJsonObject{{u"workLang"_s, lang}};
    });
}
