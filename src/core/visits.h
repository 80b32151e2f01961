#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>

class Clock;
class Floors;

// The client of the account service's visits: my own knock or visit, the knocks at my door and my guests.
class Visits : public QObject {
    Q_OBJECT
public:
    static constexpr double HOST_EVERY = 4.0;
    static constexpr double KNOCK_EVERY = 2.0;
    using Done = std::function<void(bool ok, const QString& message)>;
    explicit Visits(Floors* floors, QObject* parent = nullptr);
    Floors* floors = nullptr;
    bool active = false;      // set_active(bool) starts/stops the polling
    bool supported = true;
    QJsonObject mine;         // my own visit while knocking or inside; empty otherwise
    QJsonArray knocks;        // visit records knocking at my door
    QJsonArray guests;        // visit records inside my company
    void set_active(bool on);
    void poll();
    void knock(const QString& address, Done done = {});
    void answer(const QString& id, bool accept, Done done = {});
    void end(const QString& id, Done done = {});
    void block(const QString& id, Done done = {});
    void report(const QString& id, const QString& reason, Done done = {});
    [[nodiscard]] static QList<QPair<QString, QString>> report_reasons(); // (shown text, code)
    [[nodiscard]] QJsonObject current() const;   // mine while its status is "in", else empty
    void set_clock(const Clock* clock);          // the polling runs on a QTimer reading this clock
signals:
    void changed();
    void knocked(const QJsonObject& knock);
    void visit_ready(const QJsonObject& visit);
    void visit_over(const QString& status);
};
