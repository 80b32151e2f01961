#pragma once

#include <QJsonObject>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>

class BossLaptop;
class OAuthRelay;
class QDialog;

// An employee's external connections (the MCP servers of its agent) with their states, and the login
// of one of them carried through to the end: the sign-in page opens where the boss is, the redirect
// back is caught on this device (the Android login window or the OAuthRelay) and handed to the home PC,
// whose `mcp.login` event ends the login.
//
// It draws into one current box at a time: the connections popup's, or a detail page's section.
// Every answer for another employee, or for an earlier drawing, is dropped. One login at a time for the
// whole laptop.
class McpView : public QObject {
    Q_OBJECT

public:
    explicit McpView(BossLaptop* host);
    ~McpView() override;

    // Shows employee `name`'s connections in `inline_box`, or in the popup (opening it) without one.
    void open(const QString& name, QVBoxLayout* inline_box = nullptr);
    // The end of a login, from the `mcp.login` event.
    void on_login(const QJsonObject& ev);
    // The floor changed: the popup closes, a login under way on this device ends, and nothing drawn
    // for the old floor's employee (a row's login chip, a late answer) acts any more.
    void leave();

    // What shows, for the laptop and tests.
    [[nodiscard]] QString target() const { return _target; }
    [[nodiscard]] QDialog* popup() const { return _popup; }
    // The login status line, or null when none is on screen.
    [[nodiscard]] QLabel* status_line() const { return _status; }
    [[nodiscard]] OAuthRelay* relay() const { return _relay; }
    // The box the view draws into now, or null.
    [[nodiscard]] QVBoxLayout* box() const { return _box; }

private:
    void _show_popup(const QString& name);
    void _close();
    // Ends the login under way on this device: the relay stops, the login window closes, and nothing
    // caught afterwards is handed on.
    void _stop_login();
    void _make_relay();
    void _list(const QString& name, const QJsonObject& res);
    // Starts the login of `server` from a row of `box`, which becomes the current box again.
    void _login(const QString& name, const QString& server, QVBoxLayout* box);
    void _started(const QString& name, const QString& server, const QJsonObject& res);
    void _open_sign_in();
    void _open_url(const QString& address);
    void _on_window(const QString& target);
    void _on_relay(bool ok, const QString& message);
    // "상태 다시 보기": shows `name`'s connections again, in the popup.
    void _add_recheck(const QString& name);
    // Empties the current box; the widgets go once control returns to the event loop, so a button may
    // empty the box it sits in.
    void _clear();
    QLabel* _add_label(const QString& text, int px, const QString& color);
    [[nodiscard]] bool _login_running() const { return !_target.isEmpty() && !_address.isEmpty(); }

    BossLaptop* _host;
    QString _target;
    QPointer<QVBoxLayout> _box;
    QPointer<QLabel> _status;
    QPointer<QPushButton> _reopen; // "로그인 창 다시 열기" of the login under way
    QString _address; // the sign-in page of the login under way
    int _port = 0;
    bool _window = false;     // the login under way uses the Android login window
    bool _window_hooked = false;
    quint64 _drawing = 0;     // bumped by every drawing, so a late answer for an earlier one is dropped
    int _floor = 0;           // bumped by leave(): the chips drawn before it do nothing
    QDialog* _popup = nullptr;
    QVBoxLayout* _popup_box = nullptr;
    OAuthRelay* _relay = nullptr;
};
