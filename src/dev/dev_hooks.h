#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class Main;
class OfficeWorld;
class WorkWindow;
class QCheckBox;
class LaptopViewer;
class QScrollArea;

// Automation for debug builds: environment switches named OFFICE_<WORD> drive the running app as a
// user would, stage screens, take screenshots, feed synthetic input and fake server events, and print
// what they observe as plain lines on standard output. The root screen installs one per scene; a
// release build never has it.
//
// Every hook runs as a chain of steps on the main thread: a wait is a one-shot timer owned by this
// object, so the hooks of a scene that is rebuilt never resume.
class DevHooks : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* m READ root)

public:
    // For the life of the process, across scene rebuilds: hooks objects started, screenshots saved,
    // steps of the language-switch list carried out.
    static inline int builds = 0;
    static inline int shots = 0;
    static inline int lang_done = 0;
    // Where the printed lines go; standard output when empty (tests put their own sink here).
    static inline std::function<void(const QString&)> out;

    using Hook = void (DevHooks::*)(const QString& value);
    using TimedHook = void (DevHooks::*)();
    struct Switch {
        const char* name;
        Hook hook;
    };
    struct TimedSwitch {
        const char* name;
        TimedHook hook;
    };
    // The switch tables, in the order in which their hooks are armed and, for one trigger, called.
    static const std::vector<Switch> AT_START;
    static const std::vector<const char*> AGAIN;
    static const std::vector<TimedSwitch> AFTER_SECONDS;
    static const std::vector<Switch> AFTER_CONNECT;

    explicit DevHooks(Main* root);

    QPointer<Main> m;
    [[nodiscard]] QObject* root() const;

    // Presses the `nth` (from 0) button of the window whose trimmed text is `text`, among those shown
    // and enabled, depth-first in tree order; false when there are not that many.
    Q_INVOKABLE bool press(const QString& text, int nth = 0);

    // "host:port:key" (the key may itself hold colons); nullopt when malformed.
    struct Target {
        QString host;
        int port = 0;
        QString key;
    };
    [[nodiscard]] static std::optional<Target> parse_autoconnect(const QString& text);
    // "role:perm,perm:team,team" as a role record with a fixed test name and the account "fake".
    [[nodiscard]] static QJsonObject parse_fake_me(const QString& text);
    // A number of seconds; text that is no number counts as 0.
    [[nodiscard]] static double seconds(const QString& text);
    // A timed list "t:rest<sep>t:rest…" (empty items dropped): each item split at its first colon;
    // `ok` is false for an item without a colon or whose time is no number.
    struct Timed {
        QString item;
        double t = 0;
        QString rest;
        bool ok = false;
    };
    [[nodiscard]] static QList<Timed> parse_timed(const QString& text, QChar sep);
    // The contents of an Android fake event file: "employee:text", split at the first colon and
    // trimmed; nullopt without a colon.
    [[nodiscard]] static std::optional<std::pair<QString, QString>> parse_fake_file(const QString& text);
    // The contents of the Android test-tab file: "milliseconds[ keep]", at least 500 ms.
    [[nodiscard]] static std::pair<int, bool> parse_fake_tab(const QString& text);

    // The key of an OFFICE_KEYS name ("w", "a", "s", "d", the arrows, "space", "enter"); Key_unknown
    // for any other.
    [[nodiscard]] static Qt::Key key_of(const QString& name);

    // The Android file watch: every second, the fake event files and the test-tab file of the
    // per-user data folder (started by the first hooks object on Android; tests start it themselves).
    void start_file_watch();

    // The switches that wait for the shell (the link's sign-in, the floor list) look again this often,
    // this many times, before they give up.
    static constexpr int WAIT_MS = 250;
    static constexpr int TRIES = 120;
    // The fixed test web address handed to the Android shell's test tab.
    static constexpr const char* TEST_TAB_ADDRESS = "https://example.com/";

private:
    void _start();
    void _say(const QString& line) const;
    // Runs `then` after that many seconds, unless this object is gone by then.
    void _wait(double seconds, std::function<void()> then);
    // Runs `action` every `seconds` from now on, until this object is gone.
    void _every(double seconds, std::function<void()> action);
    // Seconds since the hook's own clock started.
    [[nodiscard]] static double _since(const QElapsedTimer& clock);
    // The process clock of the language-switch list.
    [[nodiscard]] static QElapsedTimer& _process_clock();

    // At start.
    void _fake_me(const QString& value);
    void _autolink(const QString& node);
    void _autoconnect(const QString& value);
    void _paste_test(const QString& value);
    void _fake_mcp_alert(const QString& value);
    void _reconnect_test(const QString& value);
    void _screenshots(const QString& value);
    void _lang_switch(const QString& value);
    // After seconds.
    void _press_start();
    void _exec_join();
    void _elevator();
    void _switch_floor();
    // After connecting.
    void _keys(const QString& value);
    void _claude_login(const QString& value);
    void _select(const QString& value);
    void _laptop(const QString& value);
    void _hire(const QString& value);
    void _call_employee(const QString& value);
    void _poke(const QString& value);
    void _sit(const QString& value);
    void _walk_after(const QString& value);
    void _walk(const QString& value);
    void _cli_login(const QString& value);
    void _panel(const QString& value);
    void _panel_item(const QString& kind, const QString& rest);
    void _stage_gate(const QString& rest);
    void _stage_update_bar();
    void _next_key(const QList<Timed>& items, qsizetype i, const QElapsedTimer& clock);
    [[nodiscard]] OfficeWorld* _world() const;
    [[nodiscard]] QString _boss_at() const;
    void _fake_states(const QString& value);
    void _fake_reply(const QString& value);
    void _fake_done(const QString& value);
    void _fake_suggestion(const QString& value);
    void _fake_cards(const QString& value);
    void _do(const QString& value);
    // The work window, the messenger's unread count and the send phases.
    void _work(const QString& value);
    void _work_scroll();
    void _read_test(const QString& value);
    void _send_test(const QString& value);
    void _next_send_line(int k);
    // The boss laptop and its apps.
    void _boss_laptop(const QString& value);
    void _sheet_page(const QString& page, const QString& value);
    void _board(const QString& value);
    void _exec_page(const QString& value);
    void _teams_page(const QString& value);
    // Opens the boss laptop and one of its apps.
    void _open_app(const QString& id);
    // Drags and then taps a test toggle put first into the area's content, printing what moved.
    void _drag_test(QScrollArea* area);
    void _drag_mode(QPointer<QScrollArea> area, QPointer<QCheckBox> toggle, bool drag);
    // The laptop viewer.
    void _viewer(const QString& value);
    void _viewer_test(const QString& value);
    [[nodiscard]] LaptopViewer* _viewer_shown() const;
    // The work window while it shows, else null.
    [[nodiscard]] WorkWindow* _work_window() const;
    // A `kind` event {name, text} from "employee:text" (split at the first colon); none without one.
    void _fake_text_event(const QString& kind, const QString& value);
    void _next_card(const QStringList& items, qsizetype i, int n, bool to_work);

    void _enter_floor(const QString& node);
    void _next_shot(const QString& folder, int wanted);
    void _next_lang(const QList<Timed>& items);
    void _next_do(const QList<Timed>& items, qsizetype i, const QElapsedTimer& clock);
    void _watch_files();
    // Runs `act` as soon as `ready` holds, looking every WAIT_MS; `gave_up` runs when it never did.
    void _when(std::function<bool()> ready, std::function<void()> act, std::function<void()> gave_up,
               int tries_left = TRIES);
};
