#pragma once

#include "core/clock.h"
#include "core/floors.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>

// The client of the account service's visits: bosses knocking at each other's doors by company address,
// guests inside, the boss's own visit elsewhere, blocks and reports. While active it polls the service
// (every HOST_EVERY seconds, every KNOCK_EVERY seconds while the boss's own knock waits), keeps the last
// document and announces what the shell acts on: a new knock at the door, the boss's knock let in, and
// the end of his knock or visit. Every call goes through Floors::call_api.
class Visits : public QObject {
    Q_OBJECT

public:
    static constexpr double HOST_EVERY = 4.0;
    static constexpr double KNOCK_EVERY = 2.0;
    // How often the polling timer looks at the clock.
    static constexpr int TICK_MS = 100;
    using Done = std::function<void(bool ok, const QString& message)>;

    explicit Visits(Floors* floors, QObject* parent = nullptr);

    Floors* floors = nullptr;
    bool active = false;      // set_active(bool) starts/stops the polling
    bool supported = true;    // false for good once the service answered a poll with 404 or 405
    QJsonObject mine;         // my own visit while knocking or inside; empty otherwise
    QJsonArray knocks;        // visit records knocking at my door
    QJsonArray guests;        // visit records inside my company

    void set_active(bool on);
    // One GET /visits (naming my waiting knock); nothing while one is in flight.
    void poll();
    void knock(const QString& address, Done done = {});
    void answer(const QString& id, bool accept, Done done = {});
    // Leaves my visit or sends a guest away; an empty id succeeds at once without a call.
    void end(const QString& id, Done done = {});
    void block(const QString& id, Done done = {});
    void report(const QString& id, const QString& reason, Done done = {});
    // (shown text, code sent), in the order the report menu lists them.
    [[nodiscard]] static QList<QPair<QString, QString>> report_reasons();
    // mine while its status is "in", else empty.
    [[nodiscard]] QJsonObject current() const;
    // The polling runs on a QTimer reading this clock (the system clock when null).
    void set_clock(const Clock* clock);
    // One step of the polling timer: the time since the last step counts while active, supported and
    // logged in, and a poll goes out once the period is over. Tests with a FakeClock call it directly.
    void tick();

signals:
    // After every applied document, knock and end.
    void changed();
    // A knock at my door, once per knock id for the life of this object.
    void knocked(const QJsonObject& knock);
    // My knock was let in; the record holds the floor to go to.
    void visit_ready(const QJsonObject& visit);
    // My knock or visit ended: "no", "gone" or "expired".
    void visit_over(const QString& status);

private:
    [[nodiscard]] bool _may_poll() const;
    [[nodiscard]] QString _status() const;
    void _apply(const QJsonObject& doc);
    // Hands the floors of the visit I am inside to Floors, or takes them away.
    void _hand_floors();
    // A call whose answer is a visits document to apply on success.
    void _document_call(const QByteArray& method, const QString& path, const QJsonObject& body, Done done);
    [[nodiscard]] static QString _failure_text(const QString& err);
    // Without a Floors object every call fails at once, as if the service could not be reached.
    bool _without_floors(const Done& done) const;

    QSet<QString> _seen; // knock ids already announced
    double _t = 0.0;     // seconds since the last poll
    bool _busy = false;  // a poll is in flight
    // Every request whose answer sets my visit or the lists is numbered when it goes out; an answer older
    // than the newest one applied is stale (a poll sent before a knock was stopped, say) and is dropped.
    int _sent = 0;
    int _applied = 0;
    // Whether the answer of request `n` is still the newest; it then counts as applied.
    bool _take(int n);
    const Clock* _clock = &Clock::system();
    qint64 _last_tick_ms = 0;
    QTimer _timer;
};
