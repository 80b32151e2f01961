#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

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
};
