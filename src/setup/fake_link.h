#pragma once

#ifdef QUORVEL_DEBUG_BUILD

#include "core/clock.h"
#include "setup/link_backend.h"

// An imitation link for debug builds (OFFICE_FAKE_LINK), so the connect screen's pages can be walked
// through without a real link. Its scenario is "up", "login" or "error"; anything else plays as "up".
//
// Timeline: "idle" before start; "connecting" for the first 1.5 s after start; then "error" in the
// scenario "error", in the scenario "login" "login" until 3 s after openLogin, then "up"; otherwise "up".
class FakeLink : public LinkBackend {
public:
    static constexpr qint64 CONNECTING_MS = 1500;
    static constexpr qint64 LOGIN_MS = 3000;
    static inline const QString AUTH_URL = QStringLiteral("https://login.invalid/fake-link");
    static inline const QString ACCESS_TOKEN = QStringLiteral("fake-link-token");
    static constexpr const char* LAST_ERROR =
        QT_TRANSLATE_NOOP("FakeLink", "quorvel 망 접속 실패: 네트워크에 연결할 수 없습니다 (예시)");

    explicit FakeLink(const QString& scenario, const Clock* clock = nullptr, QObject* parent = nullptr);

    void set_clock(const Clock* clock) { _clock = clock ? clock : &Clock::system(); }
    // The scenario in use: "up", "login" or "error".
    [[nodiscard]] QString scenario() const { return _scenario; }
    // The node of the last setTarget.
    [[nodiscard]] QString target() const { return _target; }

    [[nodiscard]] Kind kind() const override { return Kind::Fake; }

    void start(int local_port) override;
    void stop() override {}
    [[nodiscard]] QString status() override;
    [[nodiscard]] QString authUrl() override { return AUTH_URL; }
    void openLogin(const QString& address) override;
    void bringToFront() override {}
    [[nodiscard]] QString accessToken() override { return ACCESS_TOKEN; }
    void setTarget(const QString& node, int port) override;
    void reset() override;
    [[nodiscard]] QString lastError() override;
    void setLang(const QString& code) override { Q_UNUSED(code); }

protected:
    [[nodiscard]] QStringList optional_methods() const override { return {QStringLiteral("setLang")}; }

private:
    const Clock* _clock = nullptr;
    QString _scenario;
    QString _target;
    qint64 _started_at = -1; // -1: not started
    qint64 _login_at = -1;   // -1: openLogin not called
};

#endif // QUORVEL_DEBUG_BUILD
