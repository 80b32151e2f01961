#pragma once

#include <QFrame>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class AskRelay;
class Handoff;
class StepCardUploads;
class BridgeClient;
class ChatView;
class Clock;
class QLabel;
class QLineEdit;
class QUrl;
class Uploader;
class QPlainTextEdit;
class QPushButton;
class QHBoxLayout;
class QScrollArea;

// The work window for one employee: its conversation, its handoff cards, its tool chips and its
// instruction queue, with the input for the next instruction. The shell creates it once in the office
// screen, places it in whatever rectangle suits the mode (compact beside the office, or whole-screen)
// and shows it for whichever employee the boss opens.
//
// One column, top to bottom: the head row (initial disc, title and state line, text size steps, the
// size button, "닫기"), the chip strip of the employee's tools and connections, the conversation, the
// activity row, the instruction queue, the suggestion chip, the grip, the picture strip and the compose
// row. While visible it runs a frame loop on `clock`: it keeps the conversation's end in view, and it
// asks the home PC for the employee's record every 10 s while the employee works and for the history
// every 4 s while the employee works, a send is pending or the boss spoke last. An idle employee with
// nothing pending costs no requests; a hidden window runs nothing.
class WorkWindow : public QFrame {
    Q_OBJECT

public:
    static constexpr int MAX_ATTACH = 8;
    static constexpr double POLL_HISTORY = 4.0;
    static constexpr double POLL_STATE = 10.0;
    static constexpr double DOTS_EVERY = 0.5;
    static constexpr int TEXT_SIZES[] = {13, 15, 17, 19, 22, 25};
    static constexpr int TEXT_SIZE = 15; // the default, at which markup is not scaled
    static constexpr double SEND_TIMEOUT = 8.0;
    static constexpr double SEND_GIVE_UP = 20.0;
    static constexpr int STOP_ARM_MS = 4000;        // the stop's second press counts this long
    static constexpr int TRAY_MAX = 12;             // the most cards the tray draws; a note counts the rest
    static constexpr int TYPING_SECONDS_AFTER = 3;  // the typing bubble counts seconds from then on
    static constexpr double INPUT_MIN_H = 44.0;
    static constexpr double INPUT_H = 76.0;       // the input's base height at first
    static constexpr double INPUT_MAX_H = 600.0;  // the most a saved height is read as
    static constexpr double COMPACT_INPUT_H = 40.0;
    static constexpr int CACHE_KEEP = 60;
    static constexpr int HISTORY_LIMIT = 120;
    // Characters of one message shown; a longer one is cut before it is read or laid out, with a note.
    static constexpr int MESSAGE_MAX_CHARS = 20000;
    // How long one turn of the event loop turns a history answer's Markdown into markup before the rest
    // waits for the next turn (one reply at least a turn); tests make it small.
    static inline qint64 convert_budget_ns = 40'000'000;
    // Captions of pending instructions by send phase.
    struct SendCaption {
        const char* phase;
        const char* caption;
    };
    static constexpr SendCaption SEND_CAPTIONS[] = {{"sending", QT_TR_NOOP("보내는 중…")},
                                                    {"sent", QT_TR_NOOP("전달됨")},
                                                    {"unconfirmed", QT_TR_NOOP("전송 확인 안 됨…")}};
    static constexpr int REPLY_RELOAD_MS = 1500;
    static constexpr int CHIP_STRIP_H = 30;
    static constexpr int CHIP_DRAG_GUARD_MS = 350; // a chip opens nothing this soon after a swipe began
    static constexpr int GRIP_H = 16;
    static constexpr int BOTTOM_SLACK = 48;        // the to-bottom button shows past this distance from the end
    static constexpr double FOLLOW_SLACK = 24.0;   // the reader follows the end from this close to it
    static constexpr int STICK_FRAMES = 8;         // frames the end is kept in view after rows came
    static constexpr int HOLD_FRAMES = 8;          // frames the reader's position is kept while rows are rebuilt
    // A history answer that has not come after this long no longer holds back the poll.
    static constexpr double HISTORY_WAIT_MAX = 60.0;
    static constexpr int FRAME_MS = 16;
    // An approval sent that left the agent's screen as it was is offered again after this long.
    static constexpr int APPROVAL_RETRY_MS = 10000;
    static constexpr int QUESTION_CANCEL_ARM_MS = 4000; // the question cancel's second press counts this long
    static constexpr int ANSWER_TEXT_MAX = 300;        // the most characters of an own-words answer

    // ui.cfg [work]
    static constexpr const char* UI_FILE = "ui.cfg";
    static constexpr const char* UI_SECTION = "work";

    explicit WorkWindow(QWidget* parent = nullptr);
    ~WorkWindow() override;

    // Set by the shell before the window is used.
    QPointer<BridgeClient> bridge;
    QPointer<AskRelay> ask_relay;
    // Runs the engine's sign-in check, then the continuation; sending waits for it.
    std::function<void(std::function<void()>)> login_gate;
    // The time of the frame loop and of the chip strip's swipe guard; tests put a FakeClock here.
    const Clock* clock;

    QString emp_name;     // the employee shown; empty before the first opening; kept after close
    QJsonObject employee; // that employee's record
    bool expanded = false;
    [[nodiscard]] bool visible() const { return !isHidden(); }

    void open(const QJsonObject& rec);
    void close();
    void back();
    void set_expanded(bool on);
    [[nodiscard]] bool input_has_focus() const;
    void update_employee(const QJsonObject& rec);
    void refresh_state();
    void on_reply(const QString& name);
    void on_handoff(const QJsonObject& h);
    void on_instructions(const QString& name, const QJsonArray& items);
    void set_suggestion(const QString& text);
    void reload_mcp();
    void on_reconnected();
    void set_role(const QJsonObject& role, int api);

    void _load_history();
    // Rebuilds the card tray from the kept records, then the compose row and the conversation.
    void _refresh_handoffs();
    // The same on the next turn of the event loop, once for a burst of records.
    void _refresh_handoffs_soon();
    void _load_handoffs();
    // Talk mode: the input shows beside a card waiting for the boss, until a send or until none waits.
    void _open_talk();
    [[nodiscard]] bool talking() const;
    void _send(bool skip_gate = false);
    // A send that did not go through: out of the pending sends, its pictures back in the strip, its
    // text back in the input after whatever is there, and a note with the reason.
    void _give_up(const QString& text, const QString& why);
    // The activity row, the send button, the typing bubble and the stop button, from the pending
    // sends, the employee's state and the stale mark.
    void _update_activity();
    // Whether the app's user may stop or take back work that `by` gave: the owner always, an executive
    // only what he gave himself.
    [[nodiscard]] bool _can_cancel(const QJsonObject& by) const;

    // A picture for the next instruction, from its source until it is sent, removed or the window opens
    // another employee.
    struct Attachment {
        QString id;    // "<microseconds>-<n>", or "r-" and the stored path for a restored picture
        QString path;  // the local file to upload; empty for a restored picture
        QString ext;   // png, jpg, webp or gif
        QString temp;  // the file this window deletes, or empty for the user's own file
        QString state; // "uploading", "ready" or "error"
        QString rel;   // the chat picture path on the home PC once uploaded
        QPixmap thumb; // the thumbnail, or null
        QString err;   // why the upload failed
        int pct = 0;   // upload progress in percent
    };
    [[nodiscard]] QList<Attachment> attachments() const;
    // The picture button's action: the iOS shell's photo picker where it is present, else the file
    // dialog; each chosen picture prepared and added.
    void _pick_images();
    // A prepared picture (ChatImages) into the strip, uploaded at once; every picture source goes here.
    void _add_prepared(const QJsonObject& prep);
    // The stored pictures of a failed send back as ready ones, as many as the strip still takes.
    void _restore_attach(const QStringList& rels);
    // Empties the strip, stopping every upload; with `remove_files` the temporary files go too.
    void _clear_attach(bool remove_files = true);
    // Files dropped onto the app's window: each picture is added while the window shows an employee
    // with its compose row; anything else is left alone. True when the drop was taken.
    bool drop_files(const QList<QUrl>& urls);
    // Whether a drop of these files would be taken now.
    [[nodiscard]] bool takes_drop(const QList<QUrl>& urls) const;
    // The file dialog the picture button opens (Uploader::pick unless a test puts another here).
    static inline std::function<bool(QWidget* parent, const QString& title,
                                     std::function<void(const QStringList& paths)> done, const QString& filters)>
        picker;
    // The picture overlay over the whole app for the open employee's stored picture at `rel`; one at a
    // time, a new one replacing the last.
    void _open_image(const QString& rel);

    // One frame of the loop, measured on `clock` since the previous one (what the timer calls while the
    // window is visible).
    void frame();

    // The caption of a pending instruction by its send phase; an absent or unknown phase is "sending".
    [[nodiscard]] static QString send_caption(const QString& phase);

    // Message records of the history (and pending sends: `pending` true with their `phase`) as chat
    // items of the conversation view. `who` is the employee's label, `step_pending` whether a step or
    // ask card waits for the boss, `steps` the step records in creation order and `me` the executive's
    // role record (empty for the owner). Reports (replies holding a next-step block) are captioned with
    // what became of the step record they asked for, paired newest backwards. Replies are Markdown,
    // instructions literal. `markup`, when given, keeps the markup of each reply text from one call to
    // the next: it is read for texts converted before and left holding only this call's texts.
    [[nodiscard]] static QJsonArray history_items(const QJsonArray& messages, const QString& who,
                                                  bool step_pending = false, const QJsonArray& steps = {},
                                                  const QJsonObject& me = {},
                                                  QHash<QString, QString>* markup = nullptr);
    [[nodiscard]] static QJsonObject _instruction_item(const QJsonObject& m, const QJsonObject& me);
    // The app's user (an executive, `me`) gave the instruction recorded as `by`.
    [[nodiscard]] static bool _same_person(const QJsonObject& by, const QJsonObject& me);
    // What became of a step record, for the caption of the report that asked for it; empty for none.
    [[nodiscard]] static QString _step_outcome(const QJsonObject& h);
    // The history cache file of an employee in the current floor's history folder.
    [[nodiscard]] static QString history_cache_path(const QString& name);

    // Every inline font_size of the markup scaled by size / TEXT_SIZE, to the nearest pixel; unchanged
    // at TEXT_SIZE.
    [[nodiscard]] static QString _scale_bb(const QString& bb, int size);
    // The product name a chip shows: the first word of the trimmed name, its first letter upper case.
    [[nodiscard]] static QString _product_name(const QString& name);
    // An employee name as a file name of the history folder: : / \ ? * " | % < > become "_".
    [[nodiscard]] static QString _file_safe(const QString& name);
    // The chip cache file of an employee in the current floor's history folder.
    [[nodiscard]] static QString chip_cache_path(const QString& name);

    // What the state line and the permission prompt show for the employee record `rec`, by the rules
    // of the app's user (`executive` or the owner) and the error text of the last decision.
    struct PromptView {
        QString state_line;    // before eliding
        QColor state_colour;
        QString note;          // empty: no note
        QColor note_colour;
        QString details;       // the mono box; empty: hidden
        bool asking = false;   // the employee waits for answers to its questions
        bool question = false; // the question card shows
        bool approve = false;  // the approve and deny buttons show
        bool trust = false;    // the trust button shows
        bool row = false;      // the button row (and the prompt's title) shows
        [[nodiscard]] bool card() const { return row || !note.isEmpty(); }
    };
    [[nodiscard]] static PromptView prompt_view(const QJsonObject& rec, bool executive, const QString& error);

    // What the window shows, for the shell and tests.
    [[nodiscard]] QString conversation_text() const;
    [[nodiscard]] QString state_text() const;
    [[nodiscard]] QString title_text() const;
    [[nodiscard]] QString suggestion() const { return _suggestion; }
    [[nodiscard]] QJsonArray queue() const { return _queue; }
    [[nodiscard]] QJsonObject handoffs() const { return _cards; }
    // The names of the chips: enabled factory tools, then MCP servers.
    [[nodiscard]] QStringList chips() const;
    [[nodiscard]] QJsonObject role() const { return _me; }
    [[nodiscard]] int server_api() const { return _api; }
    [[nodiscard]] bool working_clock_runs() const { return _work_since_ms > 0; }
    [[nodiscard]] int text_size() const { return _text_size; }
    [[nodiscard]] double input_base() const { return _input_base; }
    [[nodiscard]] ChatView* chat_view() const { return _view; }

signals:
    void closed();
    void mode_changed(bool expanded);
    void mcp_requested(const QString& name);
    void tools_requested(const QString& name);
    void revive_requested(const QString& name);
    void file_requested(const QString& name, const QString& path);
    // A line for the shell's toast (the window itself shows none).
    void toast_requested(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Grip;
    class Elided;

    QPointer<QWidget> _overlay;

    void _build_head();
    void _build_chips();
    void _build_compose();
    void _render();
    // Turns the Markdown of the replies in the history that has no markup yet into markup, newest first,
    // until budget_ns is spent; true when every reply has its markup.
    bool _convert_replies(qint64 budget_ns);
    // Renders once every reply has its markup, converting within convert_budget_ns a turn.
    void _render_converted();
    // Follows the employee's record: state line, title, question card, permission prompt, input,
    // activity row and suggestion chip.
    void _update_state();
    void _build_prompt(QLayout* tail_box);
    void _forget_prompt(); // a new opening: no decision, error, note or card carried over
    void _paint_approval();
    void _send_approval(bool allow);
    void _approval_tick(qint64 now);
    void _act(const QString& type, const QJsonObject& extra = {});
    void _refresh_question(const QJsonValue& pq);
    void _question_changed(); // the send button, the hint and the draft, after a pick or a text
    void _paint_question();
    void _press_question_cancel();
    void _send_answers();
    void _show_answer_note(const QColor& colour, const QString& text);
    void _set_state_line(const QString& text, const QColor& colour);
    void _use_suggestion();
    void _build_queue(QLayout* column);
    void _render_queue();
    void _render_chips();
    void _update_title();
    void _update_size_icon();
    void _update_suggestion_chip();
    void _load_queue();
    void _on_input_changed();
    void _apply_text_size(bool items_follow = false);
    void _step_text_size(int d);
    void _set_input_base(double h);
    void _fit_input();
    void _read_chip_cache();
    void _write_chip_cache() const;
    void _on_focus_changed(QWidget* now);
    [[nodiscard]] double _window_h() const;
    [[nodiscard]] QString _label() const;
    // Scroll keeping. The view is within `slack` px of its end.
    [[nodiscard]] bool _at_bottom(double slack = FOLLOW_SLACK) const;
    // Follow the end from now on: move there now and for the next STICK_FRAMES frames.
    void _scroll_bottom();
    // A move of the window's own, clamped to the range; it does not count as the reader's.
    void _set_scroll(int value);
    // Any other move: the reader follows the end when close to it, and a held position is let go.
    void _on_scrolled(int value);
    // A question card is shown: the employee's record carries its question.
    [[nodiscard]] bool _question_shown() const;
    // Why the history is asked for no more after an answer too large for the connection.
    [[nodiscard]] static QString _too_large_text();
    // A step, ask or plan card waits for the boss's decision.
    [[nodiscard]] bool _step_pending() const;
    // Keeps a record of the open employee by its id (a step also among the step records); false for a
    // record without an id.
    bool _store_handoff(const QJsonObject& h);
    void _rebuild_tray();
    // The copy of a record that its card is drawn from: with the suggested option and, for an ask
    // without a receiver, the ask relay's matches.
    [[nodiscard]] QJsonObject _card_record(const Handoff& h);
    // The next rebuild draws the card of this record anew, its buttons ready again.
    void _draw_again(const QString& id);
    [[nodiscard]] QWidget* _handoff_card(const Handoff& h, const QJsonObject& record);
    [[nodiscard]] QWidget* _collaboration_card(const Handoff& h);
    void _decide_handoff(const QString& id, bool allow, QWidget* row);
    // The input, the grip and the compose row, by the waiting cards, talk mode and the question card.
    void _sync_compose();
    void _show_compose(bool shown); // the compose row with its grip
    // How many "user" messages shown hold `text` (picture lines removed, trimmed).
    [[nodiscard]] int _user_count(const QString& text) const;
    void _drop_pending(const QString& text);
    [[nodiscard]] QJsonArray _read_history_cache() const;
    void _write_history_cache() const;
    void _build_typing(QLayout* tail_box);
    void _press_stop();
    void _disarm_stop();
    // Gives up the unconfirmed sends whose wait is over (the frame loop's part of sending).
    void _give_up_due(qint64 now);
    struct GiveUpWait;
    // The give-up of an unconfirmed send of this opening: when the instruction queue holds more copies of
    // its text than when it was sent, the home PC queued it and it counts as sent; else it is given up.
    void _give_up_unless_queued(const GiveUpWait& wait);
    // A send the home PC put in the queue: out of the pending sends, its item in the queue, the note.
    void _sent_queued(const QString& label, const QString& text, const QJsonValue& item, int position);
    // How many items of the instruction queue `items` hold `text` (picture lines removed, trimmed).
    [[nodiscard]] static int _queue_count(const QJsonArray& items, const QString& text);
    // A failed send of an earlier opening: back into the input (its pictures into the strip) when the
    // window shows that employee again, else into that employee's draft, with a toast.
    void _keep_unsent(const QString& name, const QString& label, const QString& text, const QStringList& pictures,
                      const QString& why);
    // The picture strip's side of a send: the chat picture paths of the ready pictures, whether one is
    // still uploading or failed, emptying the strip without deleting any file, and putting the pictures
    // of a failed send back as ready ones (declared public above).
    [[nodiscard]] QStringList _ready_attach() const;
    [[nodiscard]] bool _attach_uploading() const;
    [[nodiscard]] bool _attach_failed() const;
    void _take_attach() { _clear_attach(false); }
    void _build_picture_strip(QLayout* column);
    void _build_picture_button(QLayout* row);
    void _render_attach();
    // Prepares and adds picked or dropped files while the strip has room.
    void _add_files(const QStringList& paths);
    void _upload_attach(const QString& id);
    void _remove_attach(const QString& id);
    void _retry_attach(const QString& id);
    [[nodiscard]] qsizetype _attach_index(const QString& id) const;
    // Ctrl+V in the input with a picture on the clipboard attaches it; true when the key was taken.
    bool _paste_picture(QEvent* event);
    // A drag of picture files over the input, or their drop, goes to the strip, not into the text;
    // true when the event was taken.
    bool _drop_event(QEvent* event);

    // Head row
    QLabel* _disc = nullptr;
    QString _disc_key; // what the disc shows
    Elided* _title = nullptr;
    Elided* _state = nullptr;
    QPushButton* _smaller = nullptr;
    QPushButton* _larger = nullptr;
    QPushButton* _size_btn = nullptr;
    QPushButton* _close = nullptr;
    // Chip strip
    QScrollArea* _chip_scroll = nullptr;
    QWidget* _chip_row = nullptr;
    QHBoxLayout* _chip_layout = nullptr;
    // Conversation and its tail
    ChatView* _view = nullptr;
    QWidget* _handoff_box = nullptr;
    // The debug hooks' fixture cards are entered into the card table and added to this box.
    friend struct FakeCardDrop;
    // The debug hooks' work-window stagings: the text size, the sample question, the scroll checks
    // and the send-phase check read and set the conversation, the input and the send state below.
    friend struct WorkStaging;
    QLabel* _cards_line = nullptr;
    QLabel* _cards_more = nullptr; // how many kept cards the tray does not draw
    // The cards drawn, by record id, with what each was drawn from: a rebuild keeps a card whose record,
    // failure and lock are as they were, so that one new record costs one card.
    struct DrawnCard {
        QString drawn_from;
        QPointer<QWidget> card;
    };
    QHash<QString, DrawnCard> _drawn;
    QPushButton* _bottom_btn = nullptr;
    // Below the conversation
    QWidget* _activity_row = nullptr;
    QLabel* _activity = nullptr;
    QPushButton* _revive_btn = nullptr;
    QWidget* _typing_row = nullptr;
    QLabel* _typing = nullptr;
    QPushButton* _stop_btn = nullptr;
    QFrame* _queue_box = nullptr;
    QPushButton* _suggestion_chip = nullptr;
    Grip* _grip = nullptr;
    QWidget* _picture_strip = nullptr;
    QWidget* _picture_row = nullptr; // the boxes, inside the strip's scroll area
    QPushButton* _picture_btn = nullptr; // only where pictures can be attached
    QMetaObject::Connection _ios_pick;   // the iOS photo picker's answer, while one is awaited
    QWidget* _compose = nullptr;
    QPlainTextEdit* _input = nullptr;
    QPushButton* _send_button = nullptr;
    // Permission prompt
    QFrame* _prompt = nullptr;
    QLabel* _prompt_title = nullptr;
    QLabel* _prompt_note = nullptr;
    QLabel* _prompt_details = nullptr;
    QWidget* _prompt_row = nullptr;
    QPushButton* _deny_btn = nullptr;
    QPushButton* _approve_btn = nullptr;
    QPushButton* _trust_btn = nullptr;
    QString _decision;        // "allow", "deny" or empty: none marked sent
    QString _decision_detail; // the detail when it was sent
    bool _decision_waiting = false;
    QString _approval_error;
    int _decision_serial = 0;
    qint64 _decision_due_ms = -1; // when a sent decision that changed nothing is offered again
    // Question card
    QFrame* _question_box = nullptr;
    QLabel* _answer_note = nullptr;
    QString _question_key;        // its draft's key
    QString _question_sig;        // the question record's compact JSON text; empty: no card
    QString _answer_note_sig;     // the question the note is about
    QJsonArray _questions;
    QList<QList<int>> _picks;     // per question, in press order
    QList<QList<QPushButton*>> _option_btns;
    QList<QLineEdit*> _own_words; // per question; null for multi-select
    QPushButton* _answer_btn = nullptr;
    QLabel* _answer_hint = nullptr;
    QPushButton* _q_cancel = nullptr;
    qint64 _q_cancel_armed_ms = -1;

    QJsonArray _messages;
    QString _history_error;
    bool _stale = false;
    int _history_serial = 0;
    int _convert_serial = 0; // counts the history answers whose markup is being made, so the newest wins
    QStringList _pending; // instruction texts sent and not yet in the history
    QHash<QString, QString> _send_phase;          // pending text -> "sending", "sent" or "unconfirmed"
    QHash<QString, QStringList> _pending_images;  // pending text -> the chat picture paths sent with it
    // Pending text -> how many "user" messages held that text when it was sent (_user_count); only a
    // history with more of them confirms it, so an earlier copy of a repeated instruction never does.
    // Whoever adds a pending send inserts its entry: _sent_base.insert(text, _user_count(text)).
    QHash<QString, int> _sent_base;
    QHash<QString, QString> _markup; // reply text -> its markup, as history_items keeps it
    QHash<QString, QString> _reply_sources; // a reply's text as it came -> what of it becomes markup
    qint64 _history_wait_ms = -1;    // when the history request in flight was sent; -1 for none
    // An unconfirmed send waiting to be given up: for whom, in which opening, its text and reason, when.
    struct GiveUpWait {
        QString name;
        QString label;
        int opening = 0;
        int base = 0; // how many "user" messages held the text when it was sent
        int queue_base = 0; // how many queued instructions held it then
        QString text;
        QStringList pictures; // the chat picture paths sent with it
        QString why;
        qint64 due_ms = 0;
    };
    QList<GiveUpWait> _give_up_waits;
    int _opening = 0; // counts every open, so answers of an earlier one are told apart
    // When the sign-in check before a send began (-1: none waits); which check that is, so the end of
    // an older one changes nothing.
    qint64 _gate_since_ms = -1;
    int _gate_serial = 0;
    bool _history_current = false; // a history answer came since the last open
    // The history's answer was more than the connection can carry and cost it: not asked for again
    // (by reconnecting or the poll) until the next open.
    bool _history_too_large = false;
    bool _stop_armed = false;
    qint64 _stop_armed_ms = 0;
    QString _stop_error; // why the last stop failed, shown in the activity line
    QString _suggestion;
    QJsonObject _cards;  // handoff cards by id
    QJsonArray _steps;   // step cards among them, in arrival order
    QHash<QString, QString> _card_failures; // card id -> why its last decision failed, shown on it
    int _waiting = 0;                        // cards waiting for the boss at the last rebuild
    bool _talk = false;
    bool _rebuilding = false;
    bool _rebuild_again = false;
    bool _refresh_due = false; // a rebuild waits for the next turn
    // The step cards' uploads; they outlive every card drawn for them.
    StepCardUploads* _uploads = nullptr;
    QJsonArray _queue;   // queued instructions
    QString _queue_note;
    bool _queue_open = false; // the queued instructions are listed
    QList<Attachment> _attach;
    QHash<QString, QPointer<Uploader>> _attach_uploads; // attachment id -> its upload while it runs
    QJsonObject _me;     // the executive's role record; empty for the owner
    int _api = 0;
    qint64 _work_since_ms = 0;
    bool _restoring_draft = false;

    int _text_size = TEXT_SIZE;
    double _input_base = INPUT_H;
    // Chips
    QStringList _tools;  // enabled factory tool names
    QJsonArray _servers; // MCP server records as received
    int _chip_serial = 0;
    qint64 _chip_drag_ms = -1000000;
    int _chip_press_x = 0;
    int _chip_press_scroll = 0;
    bool _chip_pressed = false;
    bool _chip_dragging = false;
    // Frame loop
    QTimer _frames;
    qint64 _last_ms = 0;
    double _acc_history = 0;
    double _acc_state = 0;
    double _acc_dots = 0;
    int _dots = 0;
    bool _stick = true;       // the view follows the end of the conversation
    int _stick_frames = 0;    // frames the end is still moved into view
    int _hold_value = 0;      // the reader's position kept while rows are rebuilt
    int _hold_frames = 0;
    bool _scrolling = false;  // the window itself is moving the scroll bar
    bool _range_moved = false; // the scroll range changed this frame: moves now are the view's, not the reader's
    int _last_scroll = 0;
    bool _caret_pending = false;
    QPointer<QWidget> _focus_target; // a control of the tail that took the focus
    qint64 _focus_due = 0;           // when it is scrolled into view, if it still has the focus
};
