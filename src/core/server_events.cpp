#include "core/server_events.h"

void ServerEvents::on(const QString& event, Listener listener) { _listeners[event].append(std::move(listener)); }

void ServerEvents::dispatch(const QJsonObject& ev) const {
    const QJsonValue name = ev.value(QStringLiteral("event"));
    if (!name.isString())
        return;
    const auto it = _listeners.constFind(name.toString());
    if (it == _listeners.cend())
        return;
    // A copy: a listener may register further listeners while this event is being handed out.
    const QList<Listener> listeners = it.value();
    for (const Listener& l : listeners)
        l(ev);
}
