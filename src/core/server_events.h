#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>

// Hands each server event to the listeners registered for its `event` name, in registration order.
class ServerEvents {
public:
    using Listener = std::function<void(const QJsonObject& ev)>;

    // Appends a listener; several per name are allowed, the same one twice is called twice.
    void on(const QString& event, Listener listener);
    // Calls every listener of ev.event with the whole event; an unnamed or unheard event reaches nobody.
    void dispatch(const QJsonObject& ev) const;

private:
    QHash<QString, QList<Listener>> _listeners;
};
