#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class BridgeClient;

// The sign-in and install gate of one engine ("claude", "agy", "codex"): before an instruction goes to
// an employee of that engine, the home PC must have the engine installed and signed in. The home PC
// reports the end of a sign-in and of an install by events.
class EngineGate : public QObject {
    Q_OBJECT

public:
    explicit EngineGate(QString engine, QObject* parent = nullptr);

    [[nodiscard]] QString engine() const { return _engine; }
    QPointer<BridgeClient> bridge; // set by the shell

    // Runs `then` once the engine on the home PC is usable. The install and sign-in checks are not
    // built yet, so the continuation runs at once.
    void ensure(std::function<void()> then);
    // How many continuations this gate was handed.
    [[nodiscard]] int ensure_count() const { return _ensure_count; }
    // The `<engine>.login` event: `ok`.
    void on_login(const QJsonObject& ev);
    // The `<engine>.install` event: `ok`, `error`, `manual`.
    void on_install(const QJsonObject& ev);

    [[nodiscard]] QJsonObject last_login() const { return _last_login; }
    [[nodiscard]] QJsonObject last_install() const { return _last_install; }

signals:
    // The gate's own install or sign-in dialog opened, or was closed without finishing.
    void opened();
    void cancelled();
    void login_finished(bool ok);
    void install_finished(bool ok, const QString& error, bool manual);

private:
    QString _engine;
    QJsonObject _last_login;
    QJsonObject _last_install;
    int _ensure_count = 0;
};
