#pragma once

#include "setup/credential_store.h"
#include "setup/link_backend.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class Floors;
class QDateTime;
class Visits;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The app's first screen and its road to an open bridge connection: it signs the boss in through the
// link, lets him choose a floor, points the link at it and asks the shell to open the bridge; in direct
// mode it takes a typed address, port and access key instead. It retries a failed first opening,
// reopens the connection after a drop, switches floors for the shell, keeps its state across a scene
// rebuild, and remembers the choices in settings.cfg [bridge] (the key in the credential store).
class ConnectPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int POLL_MS = 500;
    static constexpr int MAX_OPEN_TRIES = 3;
    static constexpr int DEFAULT_PORT = 7780;
    // One second of the retry waits and the reconnect chain; tests shorten it.
    static inline int second_ms = 1000;

    // What a rebuild of the whole interface hands to the next connect screen.
    struct Carry {
        std::unique_ptr<LinkBackend> link;
        bool resume = false;
        QString mode;
        QString link_host;
        QString net;
        QString host_text;
        QString port_text;
        QString key_text;
        QString key;
        bool save_allowed = true;
        bool login_opened = false;
        QString used_url;
    };
    static inline std::optional<Carry> carry;

    // Where the access key is kept; tests and machines without a keyring use a store in memory.
    static inline std::function<std::unique_ptr<CredentialStore>()> store_factory;
    // The link to use instead of choosing one (tests); may give none (direct mode only).
    static inline std::function<std::unique_ptr<LinkBackend>()> link_factory;

    explicit ConnectPanel(QWidget* parent = nullptr);
    ~ConnectPanel() override;

    QPointer<Floors> floors; // set by the shell
    QPointer<Visits> visits; // set by the shell

    // --- the home page's rules ------------------------------------------------------------------------
    // One place the boss can go to from the home page.
    struct Place {
        QString node;
        int port = DEFAULT_PORT;
        bool online = false;
        QString label;
    };
    // What the home page preselects: indexes into the places (-1 for none) and the line that says why.
    struct HomeTarget {
        int last = -1;
        int target = -1;
        QString line;
    };
    // The own floors in order ("{n}층 {name}"), then the floors of memberships that are not a visit
    // ("{company} · {floor}").
    [[nodiscard]] static QList<Place> home_places(const QJsonArray& own, const QJsonArray& member_floors);
    // The last place is the last one with the chosen node; the target is it when online, else the first
    // online place, else none.
    [[nodiscard]] static HomeTarget home_target(const QList<Place>& places, const QString& chosen_node);
    // "{company} · {owner} 사장님 회사", with the time left until the visit's `expires_at` when that is a
    // minute or more.
    [[nodiscard]] static QString visit_line(const QJsonObject& visit, const QDateTime& now);

    // --- operations the shell calls --------------------------------------------------------------------
    void press_connect(bool save = true);
    void on_connected();
    // Plays the arrival; `done` runs at once when the screen is hidden.
    void play_arrival(std::function<void()> done);
    void on_failed(const QString& reason, bool ever_connected);
    void reconnect();
    void switch_floor(const QString& node, int port, bool save = true);
    void set_home(const QString& node, int port);
    [[nodiscard]] QString current_home() const;
    [[nodiscard]] QString account_token() const;
    void refresh_account_token();
    [[nodiscard]] int open_floor(const QString& node, int port) const;
    void back_to_start();
    void logout(const QString& note = QString());
    void floors_changed();
    void keep_for_rebuild(bool resume);
    [[nodiscard]] bool resume();
    void set_safe_inset(const QJsonObject& inset);
    void fill(const QString& host, const QString& port, const QString& key);

    // --- state, for the shell and tests ------------------------------------------------------------------
    [[nodiscard]] QString mode() const { return _mode; }
    [[nodiscard]] QString page() const { return _page; }
    [[nodiscard]] bool busy() const { return _busy; }
    [[nodiscard]] int open_tries() const { return _open_tries; }
    [[nodiscard]] QString status_text() const;
    [[nodiscard]] QString title_text() const;
    [[nodiscard]] QString description_text() const;
    [[nodiscard]] LinkBackend* link() const { return _link.get(); }
    [[nodiscard]] bool polling() const { return _poll.isActive(); }
    [[nodiscard]] bool chosen() const { return _chosen; }
    [[nodiscard]] QString chosen_node() const { return _link_host; }
    [[nodiscard]] double slide() const { return _slide; }
    [[nodiscard]] QString net() const { return _net; }
    void _advance();
    void _poll_step();
    void _open_login();
    void _choose_place(const QString& node, int port, bool save);
    // Shows the first page of `mode` ("link" or "direct"); `save` keeps the choice in settings.cfg.
    void _switch_mode(const QString& mode, bool save = true);
    void _back_link();
    void _load_settings();
    void _save_settings();

signals:
    void open_requested(const QString& host, int port, const QString& token);
    void go_requested();
    void visit_requested();
    void exec_join_requested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _show_page(const QString& page);
    void _refresh_login_page();
    void _build_home_page();
    // The `pc` page: makes this Mac a home PC through HomeInstall.
    void _show_pc_page();
    void _on_pc_pressed();
    void _on_install_finished(bool ok, const QString& message);
    void _add_visit_block();
    // Fresh floors and memberships, and the visits polled at once.
    void _refresh_home();
    // The visit under way whose floor is the chosen node; empty when none.
    [[nodiscard]] QJsonObject _visit_of_target() const;
    void _start_link_for_login();
    void _open();
    void _direct_connect();
    void _set_status(const QString& text, bool warning);
    void _set_texts(const QString& title, const QString& description, bool animate = false);
    void _tick_dots();
    void _layout_card();
    // The height the card needs at this width to show the page, the status line and the back link whole.
    [[nodiscard]] int _card_height(int card_w) const;
    [[nodiscard]] QString _link_status() const;
    [[nodiscard]] bool _link_has(const char* op) const;
    [[nodiscard]] bool _is_fake() const;

    void _with_store(std::function<void()> fn);
    void _take_stored_key(const QString& legacy);

    std::unique_ptr<LinkBackend> _link;
    std::unique_ptr<CredentialStore> _store;
    QList<std::function<void()>> _store_waiting; // work that needs the store before it has opened
    bool _key_typed = false; // the key field was changed by hand (a late keyring answer keeps it)
    QString _mode = QStringLiteral("direct");
    QString _page;
    QString _link_host;
    QString _key;
    QString _net;
    bool _chosen = false;
    bool _busy = false;
    bool _login_opened = false;
    QString _used_url;
    int _open_tries = 0;
    bool _save_allowed = true;
    bool _kept = false;
    int _retry_serial = 0;
    int _reconnect_serial = 0;
    QJsonObject _inset;

    // The keyboard slide: the screen moves up while an on-screen keyboard covers the focused field.
    void _slide_step();
    [[nodiscard]] double _slide_goal() const;
    double _slide = 0.0;
    QTimer _slide_timer;
    qint64 _slide_last_ms = 0;

    QTimer _poll;
    QTimer _dots;
    double _shown_seconds = 0.0;
    QString _desc_base;
    bool _desc_animated = false;

    QLabel* _logo = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _card = nullptr;
    QLabel* _title = nullptr;
    QLabel* _desc = nullptr;
    QStackedWidget* _pages = nullptr;
    QLabel* _status = nullptr;
    QPushButton* _back = nullptr;
    // start
    QWidget* _start_page = nullptr;
    QPushButton* _start_button = nullptr;
    QPushButton* _to_direct = nullptr;
    // login
    QWidget* _login_page = nullptr;
    QPushButton* _login_button = nullptr;
    // home
    QWidget* _home_page = nullptr;
    QVBoxLayout* _home_list = nullptr;
    QLabel* _home_note = nullptr;
    // pc
    QWidget* _pc_page = nullptr;
    QPushButton* _pc_button = nullptr;
    QPushButton* _pc_login = nullptr; // "로그인 창 다시 열기"
    QPushButton* _pc_back = nullptr;  // "돌아가기"
    class HomeInstall* _install = nullptr; // made on the first press of the main button
    bool _pc_installed = false;
public:
    [[nodiscard]] HomeInstall* home_install() const { return _install; }
private:
    // enter
    QWidget* _enter_page = nullptr;
    QPushButton* _retry_button = nullptr;
    QPushButton* _other_button = nullptr;
    QPushButton* _end_visit_button = nullptr; // after a failed entry into a visit's floor
    // direct
    QWidget* _direct_page = nullptr;
    QLineEdit* _host_field = nullptr;
    QLineEdit* _port_field = nullptr;
    QLineEdit* _key_field = nullptr;
    QPushButton* _go_button = nullptr;
    QPushButton* _to_link = nullptr;
};
