#pragma once

#include <QFrame>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class AskRelay;
class BridgeClient;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QHBoxLayout;

// The work window for one employee: its conversation, its handoff cards, its tool chips and its
// instruction queue, with the input for the next instruction. The shell creates it once in the office
// screen and shows it for whichever employee the boss opens.
class WorkWindow : public QFrame {
    Q_OBJECT

public:
    static constexpr int HISTORY_LIMIT = 120;
    static constexpr int REPLY_RELOAD_MS = 1500;
    static constexpr double SEND_TIMEOUT = 8.0;

    explicit WorkWindow(QWidget* parent = nullptr);

    // Set by the shell before the window is used.
    QPointer<BridgeClient> bridge;
    QPointer<AskRelay> ask_relay;
    // Runs the engine's sign-in check, then the continuation; sending waits for it.
    std::function<void(std::function<void()>)> login_gate;

    QString emp_name;     // the employee shown; empty before the first opening
    QJsonObject employee; // that employee's record
    bool expanded = false;
    [[nodiscard]] bool visible() const { return !isHidden(); }

    void open(const QJsonObject& rec);
    void close();
    void back();
    void set_expanded(bool on);
    [[nodiscard]] bool input_has_focus() const;
    void update_employee(const QJsonObject& rec);
    void on_reply(const QString& name);
    void on_handoff(const QJsonObject& h);
    void on_instructions(const QString& name, const QJsonArray& items);
    void set_suggestion(const QString& text);
    void reload_mcp();
    void on_reconnected();
    void set_role(const QJsonObject& role, int api);

    void _load_history();
    void _refresh_handoffs();
    void _send(bool skip_gate = false);

    // What the window shows, for the shell and tests.
    [[nodiscard]] QString conversation_text() const;
    [[nodiscard]] QString state_text() const;
    [[nodiscard]] QString suggestion() const { return _suggestion; }
    [[nodiscard]] QJsonArray queue() const { return _queue; }
    [[nodiscard]] QJsonObject handoffs() const { return _cards; }
    [[nodiscard]] QStringList chips() const { return _chips; }
    [[nodiscard]] QJsonObject role() const { return _role; }
    [[nodiscard]] int server_api() const { return _api; }
    [[nodiscard]] bool working_clock_runs() const { return _work_since_ms > 0; }

signals:
    void closed();
    void mode_changed(bool expanded);
    void mcp_requested(const QString& name);
    void tools_requested(const QString& name);
    void revive_requested(const QString& name);
    void file_requested(const QString& name, const QString& path);

private:
    void _render();
    void _render_state();
    void _render_queue();
    void _render_chips();
    void _update_suggestion_chip();
    void _load_queue();
    void _on_input_changed();
    [[nodiscard]] QString _label() const;

    QLabel* _title = nullptr;
    QLabel* _state = nullptr;
    QPushButton* _expand = nullptr;
    QPushButton* _close = nullptr;
    QPlainTextEdit* _conversation = nullptr;
    QLabel* _cards_line = nullptr;
    QLabel* _queue_line = nullptr;
    QWidget* _chip_row = nullptr;
    QHBoxLayout* _chip_layout = nullptr;
    QPushButton* _suggestion_chip = nullptr;
    QPlainTextEdit* _input = nullptr;
    QPushButton* _send_button = nullptr;

    QJsonArray _messages;
    QString _history_error;
    bool _stale = false;
    int _history_serial = 0;
    int _mcp_serial = 0;
    QStringList _pending; // instruction texts sent and not yet in the history
    QString _suggestion;
    QJsonObject _cards;  // handoff cards by id
    QJsonArray _steps;   // step cards among them, in arrival order
    QJsonArray _queue;   // queued instructions
    QString _queue_note;
    QStringList _chips;  // tool and connection chips
    QJsonObject _role;
    int _api = 0;
    qint64 _work_since_ms = 0;
    bool _restoring_draft = false;
};
