#include "setup/engine_gate.h"

EngineGate::EngineGate(QString engine, QObject* parent) : QObject(parent), _engine(std::move(engine)) {}

void EngineGate::on_login(const QJsonObject& ev) {
    _last_login = ev;
    emit login_finished(ev.value(QStringLiteral("ok")).toBool());
}

void EngineGate::on_install(const QJsonObject& ev) {
    _last_install = ev;
    emit install_finished(ev.value(QStringLiteral("ok")).toBool(), ev.value(QStringLiteral("error")).toString(),
                          ev.value(QStringLiteral("manual")).toBool());
}

void EngineGate::ensure(std::function<void()> then) {
    ++_ensure_count;
    if (then)
        then();
}
