#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QVariantList>

// A native web view laid over a rectangle of the app's window: the phone shells draw it, the app has
// no browser engine of its own. The Android shell's plugin and the iOS shell's UI service each give one;
// everywhere else there is none (available() is false) and pages open in the system browser.
// Rectangles are whole window pixels.
class EmbeddedView {
public:
    virtual ~EmbeddedView() = default;
    [[nodiscard]] virtual bool available() const = 0;
    virtual void open(const QString& url, const QRect& rect) = 0;
    virtual void set_rect(const QRect& rect) = 0;
    virtual void close() = 0;
    // Whether the page must end above the on-screen keyboard (the Android view does not shrink by itself).
    [[nodiscard]] virtual bool clamps_to_keyboard() const { return false; }

    // The platform's view: the Android plugin's when it is there, else the iOS shell's when it is there,
    // else one that is not available. Tests put another in its place with set_shared (nullptr gives the
    // platform's back); the caller keeps ownership.
    [[nodiscard]] static EmbeddedView& shared();
    static void set_shared(EmbeddedView* view);

    // The rectangle clamped so that it ends above an on-screen keyboard of `keyboard_h` pixels at the
    // bottom of a window `window_h` high; never less than 1 high. Unchanged without a keyboard.
    [[nodiscard]] static QRect above_keyboard(const QRect& rect, int window_h, int keyboard_h);
};

// The Android shell's native view (AndroidPlugin's openEmbedded, setEmbeddedRect, closeEmbedded).
class AndroidEmbeddedView : public EmbeddedView {
public:
    [[nodiscard]] bool available() const override;
    void open(const QString& url, const QRect& rect) override;
    void set_rect(const QRect& rect) override;
    void close() override;
    [[nodiscard]] bool clamps_to_keyboard() const override { return true; }
};

// The iOS shell's native view, through the shell's UI services (IosUI): "embed", "embed_rect" and
// "embed_close". Available only on iOS with the shell's control token.
class IosEmbeddedView : public EmbeddedView {
public:
    [[nodiscard]] bool available() const override;
    void open(const QString& url, const QRect& rect) override;
    void set_rect(const QRect& rect) override;
    void close() override;
};

// A view for tests: available unless told otherwise; it records every call in order.
class FakeEmbeddedView : public EmbeddedView {
public:
    struct Call {
        QString op; // "open", "rect" or "close"
        QString url;
        QRect rect;
    };
    bool is_available = true;
    bool clamps = false;
    QList<Call> calls;
    [[nodiscard]] QStringList ops() const;

    [[nodiscard]] bool available() const override { return is_available; }
    void open(const QString& url, const QRect& rect) override { calls.append({QStringLiteral("open"), url, rect}); }
    void set_rect(const QRect& rect) override { calls.append({QStringLiteral("rect"), {}, rect}); }
    void close() override { calls.append({QStringLiteral("close"), {}, {}}); }
    [[nodiscard]] bool clamps_to_keyboard() const override { return clamps; }
};

// The address of an office app's page: "http://" with the bridge's host and port and the path the home
// PC answered. The path must begin with exactly one "/" and may not name another host or port; an
// empty address with *error set otherwise.
[[nodiscard]] QUrl office_page_url(const QString& host, int port, const QString& path, QString* error);
