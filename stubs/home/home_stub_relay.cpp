// HomeStub: questions between floors. On the asking floor, the relay of an ask that has nobody to go to
// here (`handoff.relay`, then `handoff.relay.answer` or `handoff.relay.fail`), and the colleagues who now
// and then write such an ask; on the answering floor, `ask.remote` questions put to an employee, settled
// after the work time, pushed as an `ask.remote` event and read back with `ask.remote.get`.
#include "home/home_stub.h"
#include "home/home_stub_checks.h"

#include <QDateTime>
#include <QTimer>

using namespace Qt::StringLiterals;
using home_checks::refused;

namespace {

// A relayed ask goes from pending to delivered, then to done or rejected. `handoff.relay` makes
// the first step; the answer and fail requests make the last.
const QString PENDING = u"pending"_s;
const QString DELIVERED = u"delivered"_s;
// Settled questions kept for a late `ask.remote.get`; older ones fall out.
constexpr int MAX_SETTLED_KEEP = 200;

// A text argument trimmed; false when it is missing, not a text or blank.
bool filled(const QJsonObject& req, const QString& key, QString* out)
{
    const QJsonValue v = req.value(key);
    *out = v.toString().trimmed();
    // A number, a null or a missing key reads as an empty string here, so `out` is overwritten
    // even when the result is false.
    return v.isString() && !out->isEmpty();
}

} // namespace

// State shared by both sides of the traffic between floors. It is created in
// _install_relay_handlers, and the methods below dereference `_relay` without a check, so that
// must have run first.
struct HomeStub::Relay {
    // One question put to an employee of this floor from another floor.
    struct Question {
        QString name;
        QString question;
        QString from;
        bool settled = false;
        // The answer; empty until the question is settled.
        QString text;
    };
    // Open and settled questions together; an open one stays until it has been settled and then
    // pushed out by newer ones.
    QHash<QString, Question> questions; // by id
    QStringList settled;                // ids of settled questions, oldest first
    int next_question = 0;
    // The fixture's asks to other floors: {from, toText, text}, and the record last made from each.
    QJsonArray remote_asks;
    // Runs parallel to `remote_asks`: made[i] is the id of the record last made from entry i, or
    // an empty string before the first.
    QStringList made;
    // Counts the tries, not the records: it also goes up when an entry is skipped, so one blocked
    // entry does not hold up the others.
    int turn = 0;
    // One count for all entries and employees, so no two record ids made here end in the same
    // number.
    int next_record = 0;
};

// Writes the answer to a question, adds both sides of the exchange to the employee's messages and
// tells the clients. Returns false for an unknown id or a question already settled, so a second
// call for the same id neither answers nor broadcasts again.
bool HomeStub::finish_remote_ask(const QString& id)
{
    const auto it = _relay->questions.find(id);
    if (it == _relay->questions.end() || it->settled)
        return false;
    const QJsonObject e = employee(it->name);
    const QString who = HomeStub::shown_name(e);
    const QString role = e.value(u"role"_s).toString();
    const QString from = it->from;
    const QString en_who = english_of(who);
    const QString en_role = english_of(role);
    const QString q = it->question;
    // Marked before the messages are added and the event goes out, so a read from here on finds
    // the question done.
    it->settled = true;
    it->text = _say(u"%1(%2)입니다. 「%3」에 대해서라면, 제가 맡은 쪽에서는 지금 방식대로 가도 괜찮아요. "
                    u"바뀌는 게 생기면 바로 알려 드릴게요."_s.arg(who, role, q),
                    u"%1 (%2) here. About “%3”: on my side it is fine to go on as you are. "
                    u"I'll tell you at once if anything changes."_s.arg(en_who, en_role, english_of(q)));
    _add_message(it->name, QJsonObject{{u"role"_s, u"user"_s},
                                       {u"text"_s, _say(u"%1님의 질문: %2"_s.arg(from, q),
                                                        u"A question from %1: %2"_s.arg(english_of(from), english_of(q)))}});
    _add_message(it->name, QJsonObject{{u"role"_s, u"assistant"_s}, {u"text"_s, it->text}});
    // Copied out because the loop below removes entries from `questions`, after which `it` may no
    // longer be used.
    const QString text = it->text;
    _relay->settled.append(id);
    // With 200 ids kept, the next one makes 201 and the oldest question is dropped; an
    // `ask.remote.get` for it then answers not_found. The id just appended is last in the list, so
    // it survives.
    while (_relay->settled.size() > MAX_SETTLED_KEEP)
        _relay->questions.remove(_relay->settled.takeFirst());
    _broadcast(QJsonObject{{u"event"_s, u"ask.remote"_s}, {u"id"_s, id}, {u"ok"_s, true}, {u"text"_s, text},
                           {u"error"_s, QString()}});
    return true;
}

// Makes a pending ask from the next fixture entry in turn. Returns an empty object when there are
// no entries, when the entry's last record is still open, or when its employee is missing or
// fired; it does not go on to another entry in the same call.
QJsonObject HomeStub::make_remote_ask()
{
    const qsizetype count = _relay->remote_asks.size();
    if (count == 0)
        return {};
    // With three entries and `turn` at 4, this picks entry 1 and leaves `turn` at 5.
    const int at = _relay->turn++ % int(count);
    const QJsonObject entry = _relay->remote_asks.at(at).toObject();
    const int last = _handoff_at(_relay->made.at(at));
    if (last >= 0) {
        // An entry has at most one open record: it is used again only once the last one has left
        // both pending and delivered, or can no longer be found.
        const QString status = _handoffs.at(last).toObject().value(u"status"_s).toString();
        if (status == PENDING || status == DELIVERED)
            return {};
    }
    const QJsonObject e = employee(entry.value(u"from"_s).toString());
    if (e.isEmpty() || e.value(u"fired"_s).toBool())
        return {};
    const QString from = e.value(u"name"_s).toString();
    // The third record made, coming from an employee named mina, gets the id h-mina-r3. `to` is
    // null and there is no `remote` key; the relay handlers below depend on both to recognise an
    // ask that can be relayed.
    const QJsonObject h{{u"id"_s, u"h-%1-r%2"_s.arg(from).arg(++_relay->next_record)},
                        {u"kind"_s, u"ask"_s},
                        {u"status"_s, PENDING},
                        {u"from"_s, from},
                        {u"fromLabel"_s, HomeStub::shown_name(e)},
                        {u"prevLabel"_s, QJsonValue::Null},
                        {u"to"_s, QJsonValue::Null},
                        {u"toLabel"_s, QString()},
                        {u"toText"_s, entry.value(u"toText"_s)},
                        {u"toGone"_s, false},
                        {u"text"_s, entry.value(u"text"_s)},
                        {u"round"_s, 1},
                        {u"feedback"_s, QJsonValue::Null},
                        {u"createdAt"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                        {u"decidedAt"_s, QJsonValue::Null}};
    // Remembered so that the next turn of this entry can look up how the record ended.
    _relay->made[at] = h.value(u"id"_s).toString();
    _add_handoff(h);
    return h;
}

// Reads `remoteAsks` from the company record and checks each `from` against the employees, so both
// must be loaded before this runs.
void HomeStub::_install_relay_handlers()
{
    _relay = std::make_shared<Relay>();
    const QJsonValue asks = _company.value(u"remoteAsks"_s);
    // A missing list counts as an empty one. Any other value that is not an array makes `sound`
    // false here, and the loop then has nothing to go through.
    bool sound = asks.isUndefined() || asks.isArray();
    for (const QJsonValue& v : asks.toArray()) {
        const QJsonObject a = v.toObject();
        sound = sound && !a.value(u"toText"_s).toString().trimmed().isEmpty()
                && !a.value(u"text"_s).toString().trimmed().isEmpty() && _index_of(a.value(u"from"_s).toString()) >= 0;
    }
    // All or nothing: one bad entry leaves `remote_asks` empty. An error already noted for the
    // fixture is kept rather than replaced.
    if (sound)
        _relay->remote_asks = asks.toArray();
    else if (_fixture_error.isEmpty())
        _fixture_error = u"demo.json: `remoteAsks` must be a list of {from: an employee, toText, text}"_s;
    // One empty id for each entry, so make_remote_ask can index `made` with the same number as
    // `remote_asks`.
    for (qsizetype i = 0; i < _relay->remote_asks.size(); ++i)
        _relay->made.append(QString());
    if (_options.remote_ask_ms > 0 && !_relay->remote_asks.isEmpty()) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { make_remote_ask(); });
        timer->start(_options.remote_ask_ms);
    }

    // The relay's requests on the asking floor: only the owner carries an ask across, and only an ask
    // that has nobody to go to here.
    using Step = std::function<QJsonObject(QJsonObject& h, const QJsonObject& req, QString* error, QString* code)>;
    // Wraps a step in the checks the three relay requests share. The step edits a copy of the
    // record, which is stored only if the step left `error` empty; what the step itself returns is
    // ignored. A step must therefore finish its refusals before it does anything outside the copy,
    // such as handing text to an employee.
    const auto install = [this](const QString& type, const QString& status, bool relayed, Step step) {
        _handlers.insert(type, [this, status, relayed, step](const QJsonObject& req, Session& session, QString* error,
                                                             QString* code) {
            const int at = _owned_handoff(req, session, error, code);
            if (at < 0)
                return QJsonObject();
            QJsonObject h = _handoffs.at(at).toObject();
            const QJsonValue to = h.value(u"to"_s);
            if (h.value(u"kind"_s).toString() != u"ask"_s || !(to.isNull() || to.isUndefined()))
                return refused<QJsonObject>(error, code, u"only an ask without a receiver is relayed"_s);
            // The `remote` key tells a relayed ask from others that are delivered. A relay needs
            // pending without the key; an answer or a failure needs delivered with it. A second
            // answer finds the status done and is refused as not_pending.
            if (h.value(u"status"_s).toString() != status || h.contains(u"remote"_s) != relayed)
                return refused<QJsonObject>(error, code,
                              u"the record is %1, not %2"_s.arg(h.value(u"status"_s).toString(),
                                                                relayed ? u"being relayed"_s : u"waiting for the boss"_s),
                              u"not_pending"_s);
            step(h, req, error, code);
            if (!error->isEmpty())
                return QJsonObject();
            // The first step stamps the time and later ones keep it: an ask relayed at 10:00 and
            // answered at 10:05 still says 10:00.
            h.insert(u"decidedAt"_s, h.value(u"decidedAt"_s).isString() ? h.value(u"decidedAt"_s)
                                                                         : QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
            _put_handoff(h);
            return QJsonObject{{u"handoff"_s, h}};
        });
    };

    install(u"handoff.relay"_s, PENDING, false, [](QJsonObject& h, const QJsonObject& req, QString* error, QString* code) {
        QString to;
        if (!filled(req, u"to"_s, &to))
            return refused<QJsonObject>(error, code, u"`to` must name whom the ask is relayed to"_s);
        h.insert(u"status"_s, DELIVERED);
        // Besides marking the record as relayed, this is the name that the answer and failure
        // texts quote later.
        h.insert(u"remote"_s, to);
        return QJsonObject();
    });
    install(u"handoff.relay.answer"_s, DELIVERED, true,
            [this](QJsonObject& h, const QJsonObject& req, QString* error, QString* code) {
                QString text;
                if (!filled(req, u"text"_s, &text))
                    return refused<QJsonObject>(error, code, u"`text` must be the answer, not blank"_s);
                h.insert(u"status"_s, u"done"_s);
                h.insert(u"result"_s, text);
                const QString who = h.value(u"remote"_s).toString();
                // The answer goes back to the employee who asked, as new text to go on with; the
                // record keeps the bare answer in `result`.
                _hand_to(h.value(u"from"_s).toString(), QString(),
                         _say(u"%1님의 답:\n%2"_s.arg(who, text), u"%1's answer:\n%2"_s.arg(english_of(who), english_of(text))));
                return QJsonObject();
            });
    install(u"handoff.relay.fail"_s, DELIVERED, true,
            [this](QJsonObject& h, const QJsonObject& req, QString* error, QString* code) {
                const QJsonValue err = req.value(u"error"_s);
                // The detail is optional: absent and null both pass and read as an empty text
                // further down.
                if (!err.isUndefined() && !err.isNull() && !err.isString())
                    return refused<QJsonObject>(error, code, u"`error` must be a text"_s);
                const QString who = h.value(u"remote"_s).toString();
                const QString c = req.value(u"code"_s).toString();
                // Each known code gives one reason in both languages. An unknown code is refused
                // before the record or the employee is touched.
                Said why;
                if (c == u"floor_offline"_s)
                    why = {u"%1님이 있는 층에 연결되지 않아 물어보지 못했어요"_s.arg(who),
                           u"%1's floor could not be reached, so the question was not asked"_s.arg(english_of(who))};
                else if (c == u"ask_failed"_s)
                    why = {u"%1님에게 질문을 전하지 못했어요"_s.arg(who), u"The question could not be put to %1"_s.arg(english_of(who))};
                else if (c == u"no_answer"_s)
                    why = {u"%1님에게서 답을 받지 못했어요"_s.arg(who), u"No answer came from %1"_s.arg(english_of(who))};
                else
                    return refused<QJsonObject>(error, code, u"`code` must be floor_offline, ask_failed or no_answer"_s);
                const QString detail = err.toString().trimmed();
                // The detail is added in brackets to the feedback alone: "No answer came from Kim"
                // with the detail "timeout" becomes "No answer came from Kim (timeout)". The
                // employee gets the reason without it.
                const QString feedback = _say(detail.isEmpty() ? why.ko : u"%1 (%2)"_s.arg(why.ko, detail),
                                              detail.isEmpty() ? why.en : u"%1 (%2)"_s.arg(why.en, detail));
                h.insert(u"status"_s, u"rejected"_s);
                h.insert(u"feedback"_s, feedback);
                _hand_to(h.value(u"from"_s).toString(), QString(),
                         _say(u"%1. 지금 아는 대로 진행해 주세요."_s.arg(why.ko),
                              u"%1. Please go on with what you know."_s.arg(why.en)));
                return QJsonObject();
            });

    // The answering floor's side: a question for one of its employees.
    _handlers.insert(u"ask.remote"_s, [this](const QJsonObject& req, Session&, QString* error, QString* code) {
        const QJsonValue name = req.value(u"name"_s);
        // An employee who was let go is still in the list, so the flag is tested as well; both
        // cases get the same not_found answer.
        const int at = name.isString() ? _index_of(name.toString()) : -1;
        if (at < 0 || _employees.at(at).toObject().value(u"fired"_s).toBool())
            return refused<QJsonObject>(error, code, _say(u"여기에는 \"%1\" 직원이 없어요"_s.arg(name.toString().left(40)), u"no employee \"%1\" works here"_s.arg(name.toString().left(40))), u"not_found"_s);
        QString question;
        if (!filled(req, u"question"_s, &question))
            return refused<QJsonObject>(error, code, u"`question` must be the question, not blank"_s);
        const QJsonValue from = req.value(u"from"_s);
        // The sender must be a text but, unlike the question, may be blank.
        if (!from.isString())
            return refused<QJsonObject>(error, code, u"`from` must say who asks"_s);
        const QString id = u"ra-%1"_s.arg(++_relay->next_question);
        // Stored before the timer starts, since finish_remote_ask finds the question by its id.
        _relay->questions.insert(id, Relay::Question{name.toString(), question, from.toString().trimmed(), false, {}});
        // Without a work time no timer is started, and the question stays open until
        // finish_remote_ask is called for it.
        if (_options.work_ms > 0) {
            QTimer::singleShot(_options.work_ms, this, [this, id] { finish_remote_ask(id); });
        }
        return QJsonObject{{u"id"_s, id}};
    });
    // Reading does not use up the answer: the same id can be asked for again until the question
    // falls out of the kept ones.
    _handlers.insert(u"ask.remote.get"_s, [this](const QJsonObject& req, Session&, QString* error, QString* code) {
        const QJsonValue id = req.value(u"ask"_s);
        if (!id.isString())
            return refused<QJsonObject>(error, code, u"`ask` must be a question's id"_s);
        const auto it = _relay->questions.constFind(id.toString());
        if (it == _relay->questions.constEnd())
            return refused<QJsonObject>(error, code, _say(u"\"%1\" 질문이 없어요"_s.arg(id.toString().left(40)), u"no question \"%1\""_s.arg(id.toString().left(40))), u"not_found"_s);
        // An open question is a normal reply, not an error, so a caller can ask again later.
        if (!it->settled)
            return QJsonObject{{u"status"_s, u"open"_s}};
        return QJsonObject{{u"status"_s, u"done"_s}, {u"text"_s, it->text}};
    });
}
