#pragma once

#include "core/android_plugin.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

// The phone shells' parts of an outside service's sign-in: the Android shell's in-app login window,
// which catches the redirect to the loopback port itself, and the iOS shell's web sheet over the app.
// On a desktop neither exists and the sign-in page opens in the browser.
class McpPhone : public QObject {
    Q_OBJECT

public:
    explicit McpPhone(QObject* parent = nullptr) : QObject(parent) {}
    ~McpPhone() override = default;

    // Whether the app runs on Android with the shell's plugin, so its login window can be used.
    [[nodiscard]] virtual bool android() const = 0;
    // Opens the login window on `address`; it catches the redirect to 127.0.0.1:`port`.
    virtual void open_oauth(const QString& address, int port) = 0;
    virtual void stop_oauth() = 0;
    // Whether the app runs in the iOS shell.
    [[nodiscard]] virtual bool ios() const = 0;
    // A web sheet over the app on `address`.
    virtual void open_web(const QString& address) = 0;
    virtual void close_web() = 0;

    // The phone parts of this process: the platform's unless a test put another in its place.
    [[nodiscard]] static McpPhone& shared();
    // Puts `phone` in the place of the shared one (tests); nullptr gives the platform's back. The
    // caller keeps ownership and restores the place before `phone` goes.
    static void set_shared(McpPhone* phone);

signals:
    // What the login window caught: the request's target (path and query), or "ERROR:" and a reason.
    void oauth_callback(const QString& target);
};

// The platform's: the Android shell's plugin when it is there, no iOS shell in this build.
class PlatformPhone : public McpPhone {
    Q_OBJECT

public:
    explicit PlatformPhone(QObject* parent = nullptr);

    [[nodiscard]] bool android() const override;
    void open_oauth(const QString& address, int port) override;
    void stop_oauth() override;
    [[nodiscard]] bool ios() const override { return false; }
    void open_web(const QString&) override {}
    void close_web() override {}
};

// For tests: Android and iOS as told (neither at first), every call recorded in order; the test emits
// oauth_callback itself.
class FakePhone : public McpPhone {
    Q_OBJECT

public:
    using Call = FakeAndroidPlugin::Call;

    using McpPhone::McpPhone;

    void set_android(bool on) { _android = on; }
    void set_ios(bool on) { _ios = on; }
    [[nodiscard]] const QList<Call>& calls() const { return _calls; }
    void clear() { _calls.clear(); }

    [[nodiscard]] bool android() const override { return _android; }
    void open_oauth(const QString& address, int port) override { _calls.append({QStringLiteral("open_oauth"), {address, port}}); }
    void stop_oauth() override { _calls.append({QStringLiteral("stop_oauth"), {}}); }
    [[nodiscard]] bool ios() const override { return _ios; }
    void open_web(const QString& address) override { _calls.append({QStringLiteral("open_web"), {address}}); }
    void close_web() override { _calls.append({QStringLiteral("close_web"), {}}); }

private:
    bool _android = false;
    bool _ios = false;
    QList<Call> _calls;
};
