#pragma once

#include "core/clock.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>

class BridgeClient;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The install and sign-in gate of one engine ("claude", "agy", "codex"). Work that needs the engine's
// program on the home PC (an instruction, a hire) passes through ensure(): the gate asks the home server
// whether the engine is installed and signed in, lets the work through when it is (or when the server
// cannot tell), and otherwise shows a modal dialog over the whole app that installs the engine through
// the home server and starts its sign-in. The work runs once the server confirms the sign-in; when the
// boss gives up, the work is dropped.
//
// The widget itself is the dim layer; it covers its parent and stays hidden while no dialog shows.
class EngineGate : public QWidget {
    Q_OBJECT

public:
    static constexpr double POLL_SEC = 4.0;
    static constexpr qint64 FRESH_MS = 120000; // a confirmed sign-in is trusted this long without asking

    enum class Look { Neutral, Success, Error };

    explicit EngineGate(QString engine, QWidget* parent = nullptr);

    [[nodiscard]] QString engine() const { return _provider; }
    [[nodiscard]] QString provider() const { return _provider; }
    QPointer<BridgeClient> bridge; // set by the shell

    // The clock behind the trust; tests hand in a FakeClock.
    void set_clock(const Clock* clock) { _clock = clock ? clock : &Clock::system(); }
    // Opens a sign-in address in the browser; by default the operating system's URL opener. Only
    // addresses that pass web_address() ever reach it. Tests replace it with a recorder.
    static std::function<bool(const QUrl&)> open_url;
    // The address as a URL when it is an absolute http or https address with a host, else an empty URL.
    [[nodiscard]] static QUrl web_address(const QString& address);

    // The engine's short name (titles, buttons) and its program name (the install page).
    [[nodiscard]] static QString short_name(const QString& engine);
    [[nodiscard]] static QString program_name(const QString& engine);

    // Runs on_done once the engine is usable: at once, after a status check, or after the dialog
    // succeeds; never after a cancel.
    void ensure(std::function<void()> on_done);
    // How many pieces of work this gate was handed.
    [[nodiscard]] int ensure_count() const { return _ensure_count; }
    // The `<engine>.login` event: `ok`.
    void on_login(const QJsonObject& ev);
    // The `<engine>.install` event: `ok`, `error`, `manual`.
    void on_install(const QJsonObject& ev);

    // The two pages; the debug hooks open them without pending work.
    void open_install_page(std::function<void()> on_done, bool installing = false);
    void open_login_page(std::function<void()> on_done);
    // The start button of the page that shows (install or sign-in start).
    void press_start();
    // "나중에 하기".
    void cancel();
    // One poll round (every POLL_SEC, and when the app regains the focus).
    void poll();

    // --- state, for the shell and for tests ------------------------------------------------------------
    [[nodiscard]] bool showing() const { return !isHidden(); }
    [[nodiscard]] bool install_mode() const { return _install_mode; }
    [[nodiscard]] bool busy() const { return _busy; }
    [[nodiscard]] bool has_pending() const { return bool(_pending); }
    [[nodiscard]] qint64 trusted_until() const { return _trusted_until; }
    [[nodiscard]] QString sign_in_address() const { return _sign_in_address; }
    [[nodiscard]] bool polling() const { return _poll_timer.isActive(); }
    [[nodiscard]] QString title_text() const;
    [[nodiscard]] QString description_text() const;
    [[nodiscard]] QString status_text() const;
    [[nodiscard]] Look status_look() const { return _look; }
    [[nodiscard]] int card_width() const;

    // The card's parts, top to bottom.
    QLabel* title = nullptr;
    QLabel* description = nullptr;
    QPushButton* start_button = nullptr;
    QWidget* code_box = nullptr;
    QLabel* device_code = nullptr;
    QPushButton* copy_button = nullptr;
    QLineEdit* code_field = nullptr;
    QPushButton* paste_button = nullptr;
    QPushButton* check_button = nullptr;
    QPushButton* reopen_button = nullptr;
    QLabel* status = nullptr;
    QPushButton* later_button = nullptr;

signals:
    // The dialog was shown (emitted each time a page opens).
    void opened();
    // The boss closed the dialog with "나중에 하기".
    void cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void _build();
    void _show_dialog();
    void _hide_dialog();
    void _fit_width();
    void _place_card();
    // The debug hooks' staged code page lays the card out again through this.
    friend struct GateStaging;
    void _set_status(const QString& text, Look look = Look::Neutral);
    void _install_pressed();
    void _login_pressed();
    void _check_after_install();
    void _signed_in();
    void _open_address();
    void _copy_code();
    void _paste_code();
    void _submit_code();
    void _send(const QString& op, const QJsonObject& args, std::function<void(const QJsonObject&)> cb);
    [[nodiscard]] qint64 _now() const { return _clock->mono_ms(); }
    // Takes the pending work and runs it, if there is any.
    void _run_pending();

    QString _provider;
    std::function<void()> _pending;
    qint64 _trusted_until = 0;
    QString _sign_in_address;
    QString _code; // the device code of the running sign-in, "" when none
    bool _busy = false;
    bool _install_mode = false;
    bool _poll_busy = false;
    // Bumped whenever a page opens or the dialog hides, so a late answer of an earlier round does nothing.
    quint64 _round = 0;
    Look _look = Look::Neutral;
    QTimer _poll_timer;
    QFrame* _card = nullptr;
    const Clock* _clock = &Clock::system();
    int _ensure_count = 0;
};
