#pragma once

#include "core/clock.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class BridgeClient;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// What presence reads of the own boss figure.
struct PresenceBoss {
    double x = 0;
    double y = 0;
    QString dir = QStringLiteral("down"); // facing
    double speed = 0;                     // pixels per second
    bool seated = false;
    QString pose = QStringLiteral("down");
    bool walking_to = false; // a tap-walk path is pending
};

// What presence does to the office world and its view. The shell fills it from the current world
// (which a change of floor plan replaces), so every call reaches the world of the moment.
struct PresenceWorld {
    std::function<bool()> has_world;
    // The current world, so that its local call signals are hooked once per world.
    std::function<QObject*()> world_object;
    // Connects the current world's `employee_called_local` and `employee_released_local` to
    // PresenceSync::local_call and PresenceSync::local_release.
    std::function<void(class PresenceSync*)> hook_local_calls;
    std::function<void(const QJsonObject& person)> upsert_remote;
    std::function<void(const QString& id)> remove_remote;
    std::function<void()> clear_remotes;
    std::function<int()> remote_count;
    std::function<void(const QString& name, const QString& by)> call_employee;
    std::function<void(const QString& name)> release_remote;
    std::function<PresenceBoss()> boss_state;
    std::function<void(const QString& key, const QString& text, bool raw)> show_speech;
};

// Same-floor presence: joins the floor's presence on the home PC, sends where the own boss stands and
// how he moves, turns the other people on the floor into visiting figures of the office world, shares
// who called which employee, and runs the floor chat, whose lines also show over the speakers' heads.
// Everything the other people send is plain text: it is never read as markup.
class PresenceSync : public QObject {
    Q_OBJECT

public:
    // How often the own figure is looked at, and how often an unchanged position is sent again.
    static constexpr double SEND_EVERY = 0.1;
    static constexpr double KEEPALIVE = 4.0;
    // How long after a rejoin starts another one may start.
    static constexpr qint64 REJOIN_GUARD_MS = 1000;
    static constexpr int MAX_LINES = 6;
    static constexpr int MAX_SAY = 300;
    // How often the own timer looks at the clock while active.
    static constexpr int TICK_MS = 20;

    explicit PresenceSync(QObject* parent = nullptr);
    ~PresenceSync() override;

    // The time source of the send tick, the rejoin guard and the OFFICE_CHAT aid (tests hand in a FakeClock).
    void set_clock(const Clock* clock) { _clock = clock ? clock : &Clock::system(); }

    // Keeps the bridge and the world hooks and builds the chat button and the chat panel on `hud`.
    void setup(BridgeClient* bridge, PresenceWorld world, QWidget* hud);
    // Joins the floor; nothing when the bridge is not open.
    void start();
    // Leaves: with `tell` (while active and the bridge is open) tells the home PC. In every case not
    // active, every visiting figure removed, the chat panel closed and the button hidden.
    void stop(bool tell = false);
    // The five presence events while active and a world exists; every other event is ignored.
    void on_event(const QJsonObject& ev);

    // One look at the clock: the send tick (what the own timer calls; tests call it after moving the
    // clock).
    void tick();
    // Says the input's text.
    void say();

    // The own boss called an employee, or let one go back (the world's local signals).
    void local_call(const QString& name);
    void local_release(const QString& name);

    [[nodiscard]] bool active() const { return _active; }
    [[nodiscard]] QString me() const { return _me; }
    [[nodiscard]] QStringList lines() const { return _lines; }
    [[nodiscard]] QString log_text() const;

    // The name to join with; the shell answers the boss's name.
    std::function<QString()> my_name;

    QPushButton* chat_btn = nullptr;
    QFrame* chat_box = nullptr;
    QLineEdit* input = nullptr;
    QPushButton* send_btn = nullptr;

signals:
    // The chat button or panel was shown or hidden (the shell lays them out again).
    void layout_changed();

private:
    void _on_join(const QJsonObject& res, quint64 run);
    void _say_text(const QString& text);
    void _send_position();
    void _rejoin();
    void _add_line(const QJsonObject& line, bool bubble, bool mine_mark = false);
    void _show_lines();
    void _update_button();
    void _toggle_panel();
    void _close_panel();
    [[nodiscard]] bool _world() const;

    QPointer<BridgeClient> _bridge;
    PresenceWorld _w;
    bool _active = false;
    QString _me;
    QLabel* _log = nullptr;
    QStringList _lines;
    QJsonObject _last_sent;
    qint64 _t_ms = 0;          // since the own figure was last looked at
    qint64 _since_sent_ms = 0; // since the last presence.move
    qint64 _rejoin_until = -1; // monotonic ms until which a rejoin is under way; -1: none
    QPointer<QObject> _hooked; // the world whose local call signals are connected
    quint64 _run = 0;          // counts starts and stops, so a late answer of an earlier join does nothing
    qint64 _last_tick = 0;
    qint64 _chat_due = -1;     // monotonic ms of the OFFICE_CHAT line; -1: none
    QString _chat_text;
    const Clock* _clock = &Clock::system();
    QTimer _timer;
};
