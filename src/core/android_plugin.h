#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The plugin that the Android shell registers for the app (its name there is QUORVEL_LINK): picked
// files, picture conversion, the in-app video player, the native web view over a rectangle, the in-app
// login window of outside services and a debug tab.
//
// Callers use it only when present() says the plugin is there, and take their other way otherwise.
// Every call comes from the main thread and answers at once; the signals arrive on the main thread too.
// Operation names are the plugin's own.
class AndroidPlugin : public QObject {
    Q_OBJECT

public:
    // The name under which the Android shell registers the plugin.
    static inline const QString QUORVEL_LINK = QStringLiteral("QuorvelLink");
    // The larger side, in pixels, that callers ask imageToJpeg for.
    static constexpr int JPEG_SIDE = 2000;

    explicit AndroidPlugin(QObject* parent = nullptr) : QObject(parent) {}
    ~AndroidPlugin() override = default;

    // Whether the app runs on Android with the plugin registered.
    [[nodiscard]] virtual bool present() const = 0;

    // The display name of a file picked in the system's file dialog (a content address); may be empty.
    [[nodiscard]] virtual QString displayName(const QString& content_address) = 0;
    // A readable copy of the content in the app's cache, or an empty text when it cannot be copied. The
    // caller deletes the copy.
    [[nodiscard]] virtual QString copyToCache(const QString& content_address) = 0;
    // A JPEG of the picture at `path` whose larger side is at most `max_side` px, or an empty text when
    // the picture cannot be read. The caller deletes the JPEG.
    [[nodiscard]] virtual QString imageToJpeg(const QString& path, int max_side) = 0;

    // Plays `address` in the app's own player under the title `file_name`; video_closed follows when the
    // player closes.
    virtual void playVideo(const QString& address, const QString& file_name) = 0;

    // A native web view shows the page over the rectangle (whole window pixels).
    virtual void openEmbedded(const QString& address, int x, int y, int w, int h) = 0;
    // Moves and resizes that web view.
    virtual void setEmbeddedRect(int x, int y, int w, int h) = 0;
    // Removes the web view.
    virtual void closeEmbedded() = 0;

    // An in-app login window on the sign-in page that catches the redirect to 127.0.0.1:`port`;
    // oauth_callback brings what it caught.
    virtual void openOAuth(const QString& address, int port) = 0;
    // Closes the login window.
    virtual void stopOAuth() = 0;

    // Debug builds only: a test tab on `address` for `ms` milliseconds, kept open afterwards with `keep`.
    virtual void debugTab(const QString& address, int ms, bool keep) = 0;

    // Shows the web page inside the app.
    virtual void openWeb(const QString& address) = 0;

    // Opens the system's install screen for the APK at the absolute `path`: "ok" when it opened,
    // "permission" when the app may not install packages yet, otherwise "error:" and a reason.
    [[nodiscard]] virtual QString installApk(const QString& path) = 0;

    // The plugin of this process: the desktop one unless a test put another in its place.
    [[nodiscard]] static AndroidPlugin& shared();
    // Puts `plugin` in the place of the shared one (tests); nullptr gives the desktop one back. The caller
    // keeps ownership and restores the place before `plugin` goes.
    static void set_shared(AndroidPlugin* plugin);

signals:
    // The player of that address was closed.
    void video_closed(const QString& address);
    // The login window's catch: the caught request's target (path and query), or "ERROR:" and a reason.
    void oauth_callback(const QString& target);
};

// Every desktop, and any build that runs outside the Android shell: no plugin. Each operation does
// nothing, the text answers are empty and the signals never come.
class DesktopAndroidPlugin : public AndroidPlugin {
    Q_OBJECT

public:
    using AndroidPlugin::AndroidPlugin;

    [[nodiscard]] bool present() const override { return false; }
    [[nodiscard]] QString displayName(const QString&) override { return {}; }
    [[nodiscard]] QString copyToCache(const QString&) override { return {}; }
    [[nodiscard]] QString imageToJpeg(const QString&, int) override { return {}; }
    void playVideo(const QString&, const QString&) override {}
    void openEmbedded(const QString&, int, int, int, int) override {}
    void setEmbeddedRect(int, int, int, int) override {}
    void closeEmbedded() override {}
    void openOAuth(const QString&, int) override {}
    void stopOAuth() override {}
    void debugTab(const QString&, int, bool) override {}
    [[nodiscard]] QString installApk(const QString&) override { return {}; }
    void openWeb(const QString&) override {}
};

// A plugin for tests: present (unless told otherwise), it records every call in order and answers the
// text operations with what the test set for each, empty until then. Its signals are emitted by the test.
class FakeAndroidPlugin : public AndroidPlugin {
    Q_OBJECT

public:
    // One call: the operation's name and its arguments in order.
    struct Call {
        QString op;
        QVariantList args;
        bool operator==(const Call&) const = default;
    };

    using AndroidPlugin::AndroidPlugin;

    void set_present(bool on) { _present = on; }
    // What displayName, copyToCache, imageToJpeg or installApk (by name) answers from now on.
    void set_answer(const QString& op, const QString& text);

    // Every call so far, in order; present() is not a call.
    [[nodiscard]] const QList<Call>& calls() const { return _calls; }
    // The names of the calls so far, in order.
    [[nodiscard]] QStringList ops() const;
    void clear() { _calls.clear(); }

    [[nodiscard]] bool present() const override { return _present; }
    [[nodiscard]] QString displayName(const QString& content_address) override;
    [[nodiscard]] QString copyToCache(const QString& content_address) override;
    [[nodiscard]] QString imageToJpeg(const QString& path, int max_side) override;
    void playVideo(const QString& address, const QString& file_name) override;
    void openEmbedded(const QString& address, int x, int y, int w, int h) override;
    void setEmbeddedRect(int x, int y, int w, int h) override;
    void closeEmbedded() override;
    void openOAuth(const QString& address, int port) override;
    void stopOAuth() override;
    void debugTab(const QString& address, int ms, bool keep) override;
    [[nodiscard]] QString installApk(const QString& path) override;
    void openWeb(const QString& address) override;

private:
    QString _record(const QString& op, const QVariantList& args);

    bool _present = true;
    QList<Call> _calls;
    QHash<QString, QString> _answers;
};
