#include "work/ask_relay.h"

#include "core/bridge_client.h"
#include "core/floors.h"
#include "work/handoff/handoff_requests.h"

AskRelay::AskRelay(QObject* parent) : QObject(parent) {}

void AskRelay::set_floors(Floors* floors) {
    if (_floors)
        disconnect(_floors, nullptr, this, nullptr);
    _floors = floors;
    if (_floors)
        connect(_floors, &Floors::floor_event, this, &AskRelay::_on_floor_event);
}

std::optional<QJsonArray> AskRelay::matches(const QString& ask_text) {
    // No other floor is searched yet: every search ends at once without matches.
    if (!_searched.contains(ask_text)) {
        _searched.insert(ask_text);
        emit found_changed();
    }
    return QJsonArray();
}

void AskRelay::start(const QJsonObject& record, const QJsonObject& match, Done done) {
    Q_UNUSED(match);
    if (done)
        done(record, HandoffRequests::tr(HandoffRequests::NOT_DONE));
}

void AskRelay::wait_for(const QString& node, const QString& id, const QString& handoff) {
    if (id.isEmpty())
        return;
    _waiting.insert(id, Waiting{node.toLower(), handoff});
}

bool AskRelay::is_waiting(const QString& node, const QString& id) const {
    const auto it = _waiting.constFind(id);
    return it != _waiting.constEnd() && it->node == node.toLower();
}

void AskRelay::_on_floor_event(const QString& node, const QJsonObject& ev) {
    if (ev.value(QStringLiteral("event")).toString() != QLatin1String("ask.remote"))
        return;
    const QString id = ev.value(QStringLiteral("id")).toString();
    if (!is_waiting(node, id))
        return;
    const Waiting w = _waiting.take(id);
    if (!bridge)
        return;
    const QString text = ev.value(QStringLiteral("text")).toString();
    if (ev.value(QStringLiteral("ok")).toBool() && !text.isEmpty()) {
        bridge->request(QStringLiteral("handoff.relay.answer"),
                        {{QStringLiteral("handoff"), w.handoff}, {QStringLiteral("text"), text}});
    } else {
        bridge->request(QStringLiteral("handoff.relay.fail"),
                        {{QStringLiteral("handoff"), w.handoff},
                         {QStringLiteral("error"), ev.value(QStringLiteral("error")).toString()},
                         {QStringLiteral("code"), QStringLiteral("no_answer")}});
    }
}
