#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

// The sign-in and install gate of one engine ("claude", "agy", "codex"): before an instruction goes to
// an employee of that engine, the home PC must have the engine installed and signed in. The home PC
// reports the end of a sign-in and of an install by events.
class EngineGate : public QObject {
    Q_OBJECT

public:
    explicit EngineGate(QString engine, QObject* parent = nullptr);

    [[nodiscard]] QString engine() const { return _engine; }
    // The `<engine>.login` event: `ok`.
    void on_login(const QJsonObject& ev);
    // The `<engine>.install` event: `ok`, `error`, `manual`.
    void on_install(const QJsonObject& ev);

    [[nodiscard]] QJsonObject last_login() const { return _last_login; }
    [[nodiscard]] QJsonObject last_install() const { return _last_install; }

signals:
    void login_finished(bool ok);
    void install_finished(bool ok, const QString& error, bool manual);

private:
    QString _engine;
    QJsonObject _last_login;
    QJsonObject _last_install;
};
