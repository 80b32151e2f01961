/*
 * Keeps the local picture of visits in step with the server by polling and by sending requests
 * through Floors. A steady timer drives tick(), which calls poll() once enough active time has
 * gathered; replies that carry the whole state go through _apply(), which replaces mine, knocks
 * and guests and emits the signals. Requests whose replies may change this state take a rising
 * number from _sent, and _take() refuses a reply older than one already used. Callbacks hold a
 * QPointer, so a reply that arrives after the object is gone is dropped without calling done.
 */
#include "core/visits.h"

#include "core/failure.h"
#include "core/json_text.h"

#include <QPointer>

namespace {

const QString STATUS = QStringLiteral("status");
const QString ID = QStringLiteral("id");

bool is_final(const QString& status) {
    return status == QLatin1String("no") || status == QLatin1String("gone") || status == QLatin1String("expired");
}

} // namespace

Visits::Visits(Floors* floors_, QObject* parent) : QObject(parent), floors(floors_) {
    // The timer runs for the life of the object and measures every step, so `active` may also be
    // written directly; the time while not active never counts.
    _timer.setInterval(TICK_MS);
    connect(&_timer, &QTimer::timeout, this, &Visits::tick);
    _last_tick_ms = _clock->mono_ms();
    _timer.start();
}

void Visits::set_clock(const Clock* clock) {
    _clock = clock ? clock : &Clock::system();
    // Two clocks need not share a zero point, so the reference is read again; otherwise the next
    // tick would measure a meaningless span.
    _last_tick_ms = _clock->mono_ms();
}

void Visits::set_active(bool on) { active = on; }

bool Visits::_may_poll() const { return active && supported && floors && floors->enabled(); }

QString Visits::_status() const { return mine.value(STATUS).toString(); }

void Visits::tick() {
    const qint64 now = _clock->mono_ms();
    const qint64 elapsed = qMax<qint64>(0, now - _last_tick_ms);
    // Moved on before the test below, so that time spent unable to poll is dropped and not counted
    // later in one lump.
    _last_tick_ms = now;
    if (!_may_poll())
        return;
    _t += double(elapsed) / 1000.0;
    const double period = _status() == QLatin1String("knock") ? KNOCK_EVERY : HOST_EVERY;
    if (_t >= period) {
        _t = 0.0;
        poll();
    }
}

void Visits::poll() {
    if (_busy || !floors)
        return;
    QString path = QStringLiteral("/visits");
    const QString id = mine.value(ID).toString();
    if (_status() == QLatin1String("knock") && !id.isEmpty())
        path += QStringLiteral("?id=") + Floors::encode_id(id);
    _busy = true;
    const int n = ++_sent;
    const QPointer<Visits> self(this);
    floors->call_api("GET", path, std::nullopt, [self, n](bool ok, const QJsonObject& data, const QString&, int code) {
        if (!self)
            return;
        // Cleared for failed and outdated replies too, or polling would stop for good. A 404 or
        // 405 turns supported off, and tick() then sends no more polls.
        self->_busy = false;
        if (ok && self->_take(n))
            self->_apply(data);
        else if (code == 404 || code == 405)
            self->supported = false;
    });
}

QString Visits::_failure_text(const QString& err) {
    return Failure::account(err, tr("하지 못했어요"), Failure::WHEN_VISITING);
}

// Returns true when the caller must stop. By then done has already run with a network failure,
// before the calling method returns.
bool Visits::_without_floors(const Done& done) const {
    if (floors)
        return false;
    if (done)
        done(false, _failure_text(QStringLiteral("network")));
    return true;
}

void Visits::_hand_floors() {
    if (!floors)
        return;
    const QJsonObject v = current();
    // Floors gets an empty object while the visit is only a knock, after it has ended, or when it
    // carries no floor object.
    floors->set_visit(v.value(QStringLiteral("floor")).isObject() ? v : QJsonObject());
}

bool Visits::_take(int n) {
    // If requests 5 and 6 are out and 6 is answered first, _applied becomes 6 and the reply to 5
    // is refused, so old state cannot overwrite new. Failed replies never get here and so block
    // nothing.
    if (n <= _applied)
        return false;
    _applied = n;
    return true;
}

void Visits::_apply(const QJsonObject& doc) {
    const QString was = _status();
    const QString was_id = mine.value(ID).toString();

    const QJsonValue visit = doc.value(QStringLiteral("visit"));
    QJsonObject next = visit.isObject() ? visit.toObject() : QJsonObject();
    // When the document holds no visit, a visit that was entered has ended. With mine at id 7 and
    // "in", next becomes id 7 and "gone"; mine is then emptied and visit_over("gone") is emitted.
    if (next.isEmpty() && was == QLatin1String("in") && !was_id.isEmpty())
        next = QJsonObject{{ID, was_id}, {STATUS, QStringLiteral("gone")}};
    const QString now = next.value(STATUS).toString();
    mine = is_final(now) ? QJsonObject() : next;
    _hand_floors();

    knocks = json_records(doc.value(QStringLiteral("knocks")));
    guests = json_records(doc.value(QStringLiteral("guests")));
    for (const QJsonValue& k : std::as_const(knocks)) {
        const QJsonObject record = k.toObject();
        const QString id = record.value(ID).toString();
        // An id is announced once in the object's life, however many documents repeat it. A record
        // without an id stays in knocks but is not announced.
        if (id.isEmpty() || _seen.contains(id))
            continue;
        _seen.insert(id);
        emit knocked(record);
    }

    if (now == QLatin1String("in") && was == QLatin1String("knock"))
        emit visit_ready(mine);
    else if ((was == QLatin1String("knock") || was == QLatin1String("in")) && is_final(now))
        emit visit_over(now);
    emit changed();
}

void Visits::knock(const QString& address, Done done) {
    if (_without_floors(done))
        return;
    const int n = ++_sent;
    const QPointer<Visits> self(this);
    floors->call_api("POST", QStringLiteral("/visits"), QJsonObject{{QStringLiteral("address"), address}},
                     [self, done, n](bool ok, const QJsonObject& data, const QString& err, int code) {
                         if (!self)
                             return;
                         if (!ok) {
                             if (code == 405)
                                 self->supported = false;
                             if (done)
                                 done(false, _failure_text(err));
                             return;
                         }
                         if (self->_take(n)) {
                             const QJsonValue visit = data.value(QStringLiteral("visit"));
                             // Only the visit is read from this reply, so knocks and guests stay
                             // as they are. visit_ready comes from _apply(), when it sees the
                             // status turn from knock to in.
                             self->mine = visit.isObject() ? visit.toObject() : QJsonObject();
                             self->_hand_floors();
                             emit self->changed();
                         }
                         if (done)
                             done(true, QString());
                     });
}

// For requests answered with the whole document. It is applied before done runs, so done finds the
// new state; a reply too old to apply still counts as success for done.
void Visits::_document_call(const QByteArray& method, const QString& path, const QJsonObject& body, Done done) {
    if (_without_floors(done))
        return;
    const int n = ++_sent;
    const QPointer<Visits> self(this);
    floors->call_api(method, path, body, [self, done, n](bool ok, const QJsonObject& data, const QString& err, int) {
        if (!self)
            return;
        if (ok && self->_take(n))
            self->_apply(data);
        if (done)
            done(ok, ok ? QString() : _failure_text(err));
    });
}

void Visits::answer(const QString& id, bool accept, Done done) {
    _document_call("POST", QStringLiteral("/visits/") + Floors::encode_id(id) + QStringLiteral("/answer"),
                   QJsonObject{{QStringLiteral("accept"), accept}}, std::move(done));
}

void Visits::block(const QString& id, Done done) {
    _document_call("POST", QStringLiteral("/visits/") + Floors::encode_id(id) + QStringLiteral("/block"), QJsonObject(),
                   std::move(done));
}

void Visits::end(const QString& id, Done done) {
    // Nothing to end counts as success, even without floors, so this test comes first.
    if (id.isEmpty()) {
        if (done)
            done(true, QString());
        return;
    }
    if (_without_floors(done))
        return;
    const int n = ++_sent;
    const QPointer<Visits> self(this);
    floors->call_api("DELETE", QStringLiteral("/visits/") + Floors::encode_id(id), std::nullopt,
                     [self, id, done, n](bool ok, const QJsonObject& data, const QString& err, int) {
                         if (!self)
                             return;
                         const bool over = ok || err == QLatin1String("no_such_visit");
                         if (over && self->mine.value(ID).toString() == id) {
                             // Emptied before _apply(), which then sees no earlier status "in" and
                             // so does not report a visit ended from here as "gone". Ending
                             // another id leaves mine alone.
                             self->mine = QJsonObject();
                             if (self->floors)
                                 self->floors->set_visit(QJsonObject());
                         }
                         if (ok && self->_take(n))
                             self->_apply(data); // emits changed
                         else if (over)
                             emit self->changed();
                         if (done)
                             done(ok, ok ? QString() : _failure_text(err));
                     });
}

void Visits::report(const QString& id, const QString& reason, Done done) {
    if (_without_floors(done))
        return;
    // No number is taken from _sent, because the reply changes no state here.
    const QPointer<Visits> self(this);
    floors->call_api("POST", QStringLiteral("/visits/") + Floors::encode_id(id) + QStringLiteral("/report"),
                     QJsonObject{{QStringLiteral("reason"), reason}},
                     [self, done](bool ok, const QJsonObject&, const QString& err, int) {
                         if (self && done)
                             done(ok, ok ? QString() : _failure_text(err));
                     });
}

QList<QPair<QString, QString>> Visits::report_reasons() {
    // Only the first string of a pair is translated; the second stays the same in every language.
    return {
        {tr("이름이 불쾌해요"), QStringLiteral("name")},
        {tr("괴롭히거나 자꾸 귀찮게 해요"), QStringLiteral("harass")},
        {tr("그 밖의 문제"), QStringLiteral("other")},
    };
}

QJsonObject Visits::current() const {
    // A visit still at the knock stage gives an empty object too.
    return _status() == QLatin1String("in") ? mine : QJsonObject();
}
