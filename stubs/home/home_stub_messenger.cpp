// HomeStub: the messenger, one log per employee of its reports and the boss's calls: `messenger.log`,
// `messenger.say` and the `messenger` events; the demo logs made at start-up from messenger.json.
#include "home/home_stub.h"
#include "home/home_stub_checks.h"

#include "common/stub_common.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;
using home_checks::refused;

namespace {

// Holds each employee's messenger log in `_messenger`, an array of entries with the oldest first.
// At start-up the fixture reader checks messenger.json, adds its cards to `_handoffs` and builds
// several past days of entries, the same choices on each start. Live lines all pass through
// `_log_entry`, which appends, trims and broadcasts. Entries that carry a handoff store a copy of
// it, and `_current_entry` swaps in the present record whenever one is sent out. The two handlers
// read the tail of a log and add a call with its answer.
const QString MESSENGER_FILE = u"messenger.json"_s;
const QString BOSS = u"boss"_s;
const QString EMPLOYEE = u"employee"_s;
constexpr int MAX_DAYS = 60;
// With 200 entries a day each slot is 432 seconds, which leaves the random part of the time (slot
// minus 60) well above zero. A much larger limit would bring that divisor to zero.
constexpr int MAX_PER_DAY = 200;
// Also the lower bound for `perDay`, so that each demo day holds at least one call and its answer.
constexpr int CALL_EVERY = 12;  // every this many lines of a demo day, the boss calls and the employee answers
constexpr int DONE_EVERY = 5;   // every this many report lines of a demo day, one says the work is done
constexpr int CARD_SPACING = 9; // entries between the demo handoff cards, which sit near the log's end

// A small number fixed by the text and two counters, the same on every start.
uint mix(const QString& text, int a, int b)
{
    // Unsigned arithmetic, so the multiplications wrap round instead of overflowing.
    uint h = 2166136261u;
    for (const QChar c : text)
        h = (h ^ c.unicode()) * 16777619u;
    h = (h ^ uint(a)) * 16777619u;
    h = (h ^ uint(b)) * 16777619u;
    // Folds high bits into the low ones, since the callers keep only a remainder of the result.
    return h ^ (h >> 13);
}

// UTC with milliseconds, as in 2024-05-01T12:00:00.000Z. With one fixed form and zone, stamps
// compare as text in time order.
QString stamp(const QDateTime& t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

// `ok` turns false for anything but an array and for any item that is not a string or is blank. An
// empty array passes, so callers that need at least one text must also test the returned list.
QStringList texts_of(const QJsonValue& v, bool* ok)
{
    QStringList out;
    *ok = v.isArray();
    for (const QJsonValue& item : v.toArray()) {
        *ok = *ok && item.isString() && !item.toString().trimmed().isEmpty();
        out.append(item.toString());
    }
    return out;
}

} // namespace

// Returns an error text, or a null string when all went well or there is no fixture. The employees
// and the records of handoffs.json must be loaded first, because the cards name employees and the
// demo logs pick up every handoff already present.
QString HomeStub::_read_messenger_fixture(const QString& dir)
{
    const QString fixture = dir + u'/' + MESSENGER_FILE;
    if (!QFileInfo::exists(fixture))
        return {};
    QString error;
    const QJsonObject root = _take_tables(StubCommon::read_fixture(dir, &error, MESSENGER_FILE)).toObject();
    if (!error.isEmpty())
        return error;
    // A missing or non-numeric value reads as 0 and so fails the range check below.
    const double days = root.value(u"days"_s).toDouble();
    const double per_day = root.value(u"perDay"_s).toDouble();
    bool lines_ok = false;
    bool done_ok = false;
    bool replies_ok = false;
    const QStringList lines = texts_of(root.value(u"lines"_s), &lines_ok);
    const QStringList done = texts_of(root.value(u"done"_s), &done_ok);
    const QStringList replies = texts_of(root.value(u"replies"_s), &replies_ok);
    // Comparing with `floor` turns down fractions such as 2.5, and the ranges are checked before
    // the values are cast to int.
    if (days != std::floor(days) || days < 1 || days > MAX_DAYS || per_day != std::floor(per_day) || per_day < CALL_EVERY
        || per_day > MAX_PER_DAY || !lines_ok || lines.isEmpty() || !done_ok || done.isEmpty() || !replies_ok
        || replies.isEmpty())
        return u"%1: needs whole `days` (1 to %2) and `perDay` (%3 to %4), and `lines`, `done` and `replies` as "
               "lists of texts"_s.arg(fixture).arg(MAX_DAYS).arg(CALL_EVERY).arg(MAX_PER_DAY);

    // The collaboration requests of the fixture become the floor's records, beside handoffs.json's.
    const QJsonValue cards = root.value(u"cards"_s);
    if (!cards.isUndefined() && !cards.isArray())
        return u"%1: `cards` must be a list of collaboration requests"_s.arg(fixture);
    // A bad card stops the reading at once; the cards before it have by then been added to
    // `_handoffs`.
    for (const QJsonValue& v : cards.toArray()) {
        const QJsonObject c = v.toObject();
        const QJsonObject from = employee(c.value(u"from"_s).toString());
        const QJsonObject to = employee(c.value(u"to"_s).toString());
        const QString status = c.value(u"status"_s).toString(u"pending"_s);
        if (from.isEmpty() || to.isEmpty() || !c.value(u"text"_s).isString() || status.isEmpty())
            return u"%1: every card needs a `from` and a `to` naming employees and a `text`"_s.arg(fixture);
        // The counter goes up before use and is shared by all cards, so two cards from one
        // employee still get different ids.
        const QString id = u"h-%1-m%2"_s.arg(from.value(u"name"_s).toString()).arg(++_next_handoff);
        const bool decided = status != u"pending"_s;
        // Yesterday at noon UTC plus one minute per counter value, so later cards carry later
        // times: counter 3 gives 12:03.
        const QString made = stamp(QDateTime(QDateTime::currentDateTimeUtc().date().addDays(-1), QTime(12, 0), Qt::UTC)
                                       .addSecs(60 * _next_handoff));
        _handoffs.append(QJsonObject{{u"id"_s, id},
                                     {u"kind"_s, u"request"_s},
                                     {u"status"_s, status},
                                     {u"from"_s, from.value(u"name"_s)},
                                     {u"fromLabel"_s, HomeStub::shown_name(from)},
                                     {u"to"_s, to.value(u"name"_s)},
                                     {u"toLabel"_s, HomeStub::shown_name(to)},
                                     {u"toText"_s, HomeStub::shown_name(to)},
                                     {u"toGone"_s, false},
                                     {u"text"_s, c.value(u"text"_s)},
                                     {u"createdAt"_s, made},
                                     {u"decidedAt"_s, decided ? QJsonValue(made) : QJsonValue(QJsonValue::Null)}});
    }

    // Each employee's days, from `days` days ago to yesterday (UTC), `perDay` entries a day spread over
    // the whole day, so that some lie close to midnight; now and then a call and its answer.
    const QDate today = QDateTime::currentDateTimeUtc().date();
    const int per_day_n = int(per_day);
    // The seconds one entry may fall in: `perDay` of 24 gives 3600.
    const int slot_secs = 86400 / per_day_n;
    for (const QJsonValue& ev : std::as_const(_employees)) {
        const QJsonObject e = ev.toObject();
        const QString name = e.value(u"name"_s).toString();
        const QString call = _call_line(e);
        QJsonArray log;
        // Each employee starts at a place of its own in `lines`, so the logs do not all open with
        // the same text.
        int said = int(mix(name, 0, 0) % uint(lines.size()));
        // Counts down from the oldest day, which keeps the log in time order; today itself gets no
        // demo lines.
        for (int d = int(days); d >= 1; --d) {
            const QDateTime day(today.addDays(-d), QTime(0, 0), Qt::UTC);
            for (int k = 0; k < per_day_n; ++k) {
                // The entry falls inside its own slot and at least a minute before the next one.
                // With `perDay` 24 and k = 5 it lies between 05:00:00 and 05:58:59, so the times
                // always rise.
                const QDateTime at = day.addSecs(qint64(k) * slot_secs + mix(name, d, k) % uint(slot_secs - 60));
                QJsonObject entry{{u"ts"_s, stamp(at)}};
                // With the spacing of 12, k = 10 and 22 are calls and k = 11 and 23 the answers
                // right after them.
                if (k % CALL_EVERY == CALL_EVERY - 2) {
                    entry.insert(u"role"_s, BOSS);
                    entry.insert(u"kind"_s, u"call"_s);
                    entry.insert(u"text"_s, call);
                } else if (k % CALL_EVERY == CALL_EVERY - 1) {
                    entry.insert(u"role"_s, EMPLOYEE);
                    entry.insert(u"kind"_s, u"reply"_s);
                    entry.insert(u"text"_s, replies.at(int(mix(name, d, k) % uint(replies.size()))));
                } else if (++said % DONE_EVERY == 0) {
                    entry.insert(u"role"_s, EMPLOYEE);
                    entry.insert(u"kind"_s, u"done"_s);
                    entry.insert(u"text"_s, done.at((said / DONE_EVERY) % done.size()));
                } else {
                    entry.insert(u"role"_s, EMPLOYEE);
                    entry.insert(u"kind"_s, u"report"_s);
                    entry.insert(u"text"_s, lines.at(said % lines.size()));
                }
                log.append(entry);
            }
        }
        // The employee's handoff records ride on lines near the end, oldest first, a few lines apart.
        QList<QJsonObject> own;
        for (const QJsonValue& hv : std::as_const(_handoffs)) {
            if (hv.toObject().value(u"from"_s).toString() == name)
                own.append(hv.toObject());
        }
        for (qsizetype j = 0; j < own.size(); ++j) {
            // Counts back from the end: with 100 entries and two cards they land at 81 and 90. In
            // a short log the older cards would fall before the start and are skipped.
            const qsizetype at = log.size() - 1 - (own.size() - j) * CARD_SPACING;
            if (at < 0)
                continue;
            // The card takes over the time of the line it replaces, so the log stays in order and
            // keeps its length.
            const QJsonObject entry = _card_entry(own.at(j), log.at(at)[u"ts"_s].toString());
            log.replace(at, entry);
        }
        // The demo log may be longer than `MAX_LOG_KEEP`; it is cut down when the first live entry
        // arrives.
        _messenger.insert(name, log);
    }
    return {};
}

// A finished step is shown as kind `done`; any other handoff keeps its own kind, such as
// `request`. The whole record is embedded so that its id can be looked up again later.
QJsonObject HomeStub::_card_entry(const QJsonObject& h, const QString& ts) const
{
    const bool step = h.value(u"kind"_s).toString() == u"step"_s;
    return QJsonObject{{u"role"_s, EMPLOYEE},
                       {u"kind"_s, step ? u"done"_s : h.value(u"kind"_s).toString()},
                       {u"text"_s, step ? _say(u"끝낸 일을 카드로 올렸어요. 다음 단계를 정해 주세요."_s,
                                               u"I put what I finished on a card. Please decide the next step."_s)
                                        : _say(u"사장님이 정해 주실 카드가 있어요."_s, u"There is a card for you to decide."_s)},
                       {u"ts"_s, ts},
                       {u"handoff"_s, h}};
}

// Serves both the demo logs and a live call sent without a text, so the two read alike.
QString HomeStub::_call_line(const QJsonObject& employee) const
{
    const QString label = HomeStub::shown_name(employee);
    return _say(u"%1님, 제 자리로 와보세요."_s.arg(label), u"%1, please come to my desk."_s.arg(english_of(label)));
}

// Gives the entry with its handoff as it stands now, so a card decided after it was logged shows
// its new status. If the record is no longer held, the copy stored in the entry is used. The
// stored log itself is not changed.
QJsonObject HomeStub::_current_entry(const QJsonObject& entry) const
{
    const QJsonValue h = entry.value(u"handoff"_s);
    if (!h.isObject())
        return entry;
    const int i = _handoff_at(h.toObject().value(u"id"_s).toString());
    if (i < 0)
        return entry;
    QJsonObject out = entry;
    out.insert(u"handoff"_s, _handoffs.at(i));
    return out;
}

QJsonArray HomeStub::messenger_log(const QString& name) const
{
    QJsonArray out;
    for (const QJsonValue& v : _messenger.value(name))
        out.append(_current_entry(v.toObject()));
    return out;
}

void HomeStub::_log_entry(const QString& name, const QJsonObject& entry, const QWebSocket* except)
{
    // `operator[]` creates an empty log for a name that has none, so callers make sure the
    // employee exists first.
    QJsonArray& log = _messenger[name];
    log.append(entry);
    // A loop and not a single removal, because a demo log can be over the limit by many entries.
    while (log.size() > MAX_LOG_KEEP)
        log.removeFirst();
    _broadcast(QJsonObject{{u"event"_s, u"messenger"_s}, {u"name"_s, name}, {u"entry"_s, _current_entry(entry)}}, except);
}

// Only the employee and a string `text` are checked; the other fields are logged as given.
bool HomeStub::add_messenger_entry(const QString& name, const QJsonObject& entry)
{
    if (_index_of(name) < 0 || !entry.value(u"text"_s).isString())
        return false;
    _log_entry(name, entry);
    return true;
}

void HomeStub::_install_messenger_handlers()
{
    _handlers.insert(u"messenger.log"_s, [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        const int i = _reach(req, session, false, error, code);
        if (i < 0)
            return QJsonObject();
        qsizetype limit = MAX_LOG_KEEP;
        const QJsonValue given = req.value(u"limit"_s);
        if (!given.isUndefined()) {
            const double l = given.toDouble(-1);
            // Turns down 0, 2.5 and the string "10" alike; a missing `limit` means the most the
            // log keeps.
            if (!given.isDouble() || l != std::floor(l) || l < 1 || l > MAX_LOG_KEEP) {
                refused(error, code, u"`limit` must be a whole number from 1 to %1"_s.arg(MAX_LOG_KEEP));
                return QJsonObject();
            }
            limit = qsizetype(l);
        }
        const QJsonArray all = messenger_log(_employees.at(i).toObject().value(u"name"_s).toString());
        QJsonArray entries;
        // Takes the newest entries but leaves them oldest first: 50 entries with a limit of 20
        // give 30 to 49. Without the floor at 0, a log shorter than the limit would start at a
        // negative index.
        for (qsizetype k = std::max<qsizetype>(0, all.size() - limit); k < all.size(); ++k)
            entries.append(all.at(k));
        return QJsonObject{{u"entries"_s, entries}};
    });

    // The boss calls the employee to his desk. An idle employee answers at once; a working one once
    // its work time has passed (its answer then comes as an event only); one who has gone home not at all.
    _handlers.insert(u"messenger.say"_s, [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        const int i = _reach(req, session, true, error, code);
        if (i < 0)
            return QJsonObject();
        const QJsonValue kind = req.value(u"kind"_s);
        // A missing `kind` is taken as a call.
        if (!kind.isUndefined() && kind != QJsonValue(u"call"_s)) {
            refused(error, code, u"`kind` must be \"call\""_s);
            return QJsonObject();
        }
        const QJsonObject e = _employees.at(i).toObject();
        const QString name = e.value(u"name"_s).toString();
        QString text = _call_line(e);
        const QJsonValue own = req.value(u"text"_s);
        if (!own.isUndefined()) {
            if (!own.isString() || own.toString().trimmed().isEmpty()) {
                refused(error, code, u"`text` must be a text that is not blank"_s);
                return QJsonObject();
            }
            // The length is measured before trimming, so blanks at the ends count towards the
            // limit.
            if (own.toString().size() > MAX_SAY_TEXT) {
                refused(error, code, u"`text` is longer than %1 characters"_s.arg(MAX_SAY_TEXT), u"too_long"_s);
                return QJsonObject();
            }
            text = own.toString().trimmed();
        }
        const QJsonObject line{{u"role"_s, BOSS}, {u"kind"_s, u"call"_s}, {u"text"_s, text},
                               {u"ts"_s, stamp(QDateTime::currentDateTimeUtc())}};
        // The caller draws the lines of its answer; only the others hear them as events.
        _log_entry(name, line, session.socket);
        QJsonArray entries{line};
        const QString state = e.value(u"state"_s).toString();
        // The call is still logged and returned, but no answer follows.
        if (state == u"offline"_s)
            return QJsonObject{{u"entries"_s, entries}};
        if (state == u"working"_s) {
            const QString later = _say(u"하던 일만 마치고 바로 갈게요."_s, u"I'll come right after I finish this."_s);
            // The name and text are copied into the lambda because this handler has long returned
            // when it runs. A negative `work_ms` is treated as 0.
            QTimer::singleShot(std::max(0, _options.work_ms), this, [this, name, later] {
                // The employee may have been removed while the timer ran; logging then would
                // create a log for a name that no longer exists.
                if (_index_of(name) >= 0)
                    _log_entry(name, QJsonObject{{u"role"_s, EMPLOYEE}, {u"kind"_s, u"reply"_s}, {u"text"_s, later},
                                                 {u"ts"_s, stamp(QDateTime::currentDateTimeUtc())}});
            });
            return QJsonObject{{u"entries"_s, entries}};
        }
        const QJsonObject reply{{u"role"_s, EMPLOYEE}, {u"kind"_s, u"reply"_s},
                                {u"text"_s, _say(u"네, 사장님! 바로 갈게요."_s, u"Yes, boss! On my way."_s)},
                                {u"ts"_s, stamp(QDateTime::currentDateTimeUtc())}};
        // Logged after the call, so the log, the events and the returned entries all have the same
        // order.
        _log_entry(name, reply, session.socket);
        entries.append(reply);
        return QJsonObject{{u"entries"_s, entries}};
    });
}
