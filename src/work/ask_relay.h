#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class BridgeClient;
#include "core/floors.h"

// Carries an ask that an employee wrote for a colleague on another floor across to that floor and the
// answer back. The home PCs never talk to each other: this object is their only link, through the
// current floor's bridge and the watcher connections that Floors keeps to the other floors.
class AskRelay : public QObject {
    Q_OBJECT

public:
    // A question put to another floor, waiting for its answer there.
    struct Waiting {
        QString node;    // the floor the question was put to (lower case)
        QString handoff; // the ask card on the asking floor
    };

    explicit AskRelay(QObject* parent = nullptr);

    // Set by the shell before it starts using the relay.
    QPointer<BridgeClient> bridge;
    void set_floors(Floors* floors);
    [[nodiscard]] Floors* floors() const { return _floors; }

    // The colleagues on other floors whose name the ask text names: null while a search runs, else the
    // matches (possibly none). A search that needs no answer finishes inside the call and emits
    // found_changed before it returns.
    [[nodiscard]] std::optional<QJsonArray> matches(const QString& ask_text);
    // Relays the ask `record` to `match`; `done` is called once, with the updated record and an empty
    // failure once the asking floor took the relay, else with `record` and the failure's text.
    using Done = std::function<void(const QJsonObject& record, const QString& failure)>;
    void start(const QJsonObject& record, const QJsonObject& match, Done done);

    // Notes that the question `id` on `node` waits for its answer, which goes to the card `handoff`.
    void wait_for(const QString& node, const QString& id, const QString& handoff);
    [[nodiscard]] bool is_waiting(const QString& node, const QString& id) const;

    // An event of a floor: the answer of an `ask.remote` question this relay waits for is delivered to
    // the asking floor; every other event is ignored.
    void _on_floor_event(const QString& node, const QJsonObject& ev);

signals:
    // A search for a colleague on the other floors has finished.
    void found_changed();

private:
    QPointer<Floors> _floors;
    QHash<QString, Waiting> _waiting; // by question id
    QSet<QString> _searched;          // ask texts already searched for
};
