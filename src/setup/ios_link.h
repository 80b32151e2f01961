#pragma once

#include "setup/link_backend.h"

#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

class QNetworkAccessManager;

class QUrlQuery;

// The link inside the iOS shell, reached through the shell's control server on 127.0.0.1 (the same
// server and token as IosUI): the link's state is polled every 0.5 s, commands are one POST each.
class IosLink : public LinkBackend {
    Q_OBJECT

public:
    static constexpr int POLL_MS = 500;
    static constexpr int POLL_TIMEOUT_MS = 4000;
    static constexpr qint64 GRACE_MS = 3000;

    // The system is iOS (IosUI::ios_override in tests) and the control token file exists.
    [[nodiscard]] static bool available();

    explicit IosLink(const Clock* clock = nullptr, QObject* parent = nullptr);
    ~IosLink() override;

    [[nodiscard]] Kind kind() const override { return Kind::Ios; }
    void start(int local_port) override;
    void stop() override;
    [[nodiscard]] QString status() override;
    [[nodiscard]] QString authUrl() override { return _text("authUrl"); }
    void openLogin(const QString& address) override;
    void bringToFront() override {}
    [[nodiscard]] QString accessToken() override { return _text("accessToken"); }
    void setTarget(const QString& node, int port) override;
    void reset() override;
    [[nodiscard]] QString lastError() override { return _text("lastError"); }
    void setLang(const QString& code) override;
    [[nodiscard]] QString log() override { return _text("log"); }
    void refreshToken() override;
    [[nodiscard]] int openFloor(const QString& node, int port) override;
    void ensure() override;

    // The backend was taken into a new connect screen (a language rebuild): a poll under way when it
    // left may never answer, so it no longer blocks the next one.
    void reattached();
    [[nodiscard]] bool polling() const { return _poll_pending; }

protected:
    [[nodiscard]] QStringList optional_methods() const override;

private:
    [[nodiscard]] QString _text(const char* key) const;
    void _post(const QString& path, const QUrlQuery& query);
    void _poll();
    void _set_local(const QString& status);

    const Clock* _clock;
    QString _token;
    QString _lang;
    QJsonObject _state;
    qint64 _grace_until = 0;
    bool _poll_pending = false;
    int _gen = 0; // changed by every local state change: a poll sent before it is stale
    QNetworkAccessManager* _http = nullptr;
    QPointer<QNetworkReply> _poll_reply;
    QTimer _timer;
    FloorPorts _floors;
};
