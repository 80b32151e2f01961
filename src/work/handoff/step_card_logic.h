#pragma once

#include "work/handoff/handoff.h"
#include "work/handoff/handoff_requests.h"

#include <QColor>
#include <QCoreApplication>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// What a handoff card shows and sends for one handoff record, worked out without any widget: the chain
// head and its badge, the lines of the card, the option list, the main button and why it may be
// blocked, the boss stage, the handled part, the rewind row, the two-press close button, the card's
// draft and the decision request; and for an ask or a plan, its own lines and buttons. The card widgets
// lay these out and nothing more.
//
// Texts that came from the home PC (labels, options, questions, paths) are cut with PeerText before
// they are handed out; they stay plain text, and only files_html() builds rich text. The requests are
// built from the record whole, never from the cut texts.
class StepCardLogic {
    Q_DECLARE_TR_FUNCTIONS(StepCardLogic)

public:
    // Colours, each with one role.
    static const QColor C_HEAD;    // section headings, the pending card's edge, the unlit badge
    static const QColor C_DIM;     // secondary lines
    static const QColor C_BLOCK;   // a reason that blocks sending
    static const QColor C_CAUTION; // warnings and the reminder to pick
    static const QColor C_INFO;    // flow notes and handled texts
    static const QColor C_BOSS;    // the boss task and the boss stage
    static const QColor C_TEXT;    // what was done; the questions
    static const QColor C_JOIN;    // waiting for parallel branches
    static const QColor C_REVISE;  // a revision request
    static const QColor C_EDGE;    // the edge of a card that no longer waits for a decision
    static const QColor C_OPTION;  // the tint of an option not picked
    static const QColor C_PICKED;  // the tint of the picked option
    static const QColor C_GO;      // the tint of the main, finish and upload buttons
    static const QColor C_TALK;    // the tint of the talk button
    static const QColor C_REWIND;  // the tint of the rewind buttons
    static const QColor C_UPLOAD;  // the upload row's status line
    static const QColor C_CLOSE;   // the close button at rest
    static const QColor C_QUESTION; // an ask's question
    static const QColor C_OWN;      // the tint of the boss's own answer to an ask
    static const QColor C_SKIP;     // the tint of going on without asking
    static const QColor C_GOAL;     // a plan's goal
    static const QColor C_MEMBER;   // a plan task whose member was found
    static const QColor C_REDIVIDE; // the tint of asking the lead to divide again

    // How long the close button stays armed after its first press.
    static constexpr int CLOSE_ARM_MS = 4000;

    // One line of the card.
    struct Line {
        QString text;
        QColor color;
        int size = 12;     // font size
        int lines = 0;     // the most lines shown (cut with an ellipsis); 0: any
        bool files = false; // the result files: files_html() gives them as links
    };

    // --- the frame ----------------------------------------------------------------------------------
    struct Head {
        QString chain; // "prev → from →"
        QString badge;
        bool lit = false; // the boss's turn
    };
    [[nodiscard]] static Head head(const Handoff& h);
    // The card's background, the colour of its left edge and the gap between its lines; an ask and a
    // plan each have their own.
    [[nodiscard]] static QColor fill(const Handoff& h);
    [[nodiscard]] static QColor edge(const Handoff& h);
    [[nodiscard]] static int gap(const Handoff& h);
    // The card's lines under the head, top to bottom, each only where it applies.
    [[nodiscard]] static QList<Line> lines(const Handoff& h);
    // The result line with every produced file as a `file:` link (the path percent-encoded, so any
    // character survives), missing ones as plain text; peer text escaped. Empty without artifacts.
    [[nodiscard]] static QString files_html(const Handoff& h);
    // The path that a link of files_html() opens; empty for any other link.
    [[nodiscard]] static QString linked_path(const QString& href);

    // What follows the lines.
    enum class Part { Decision, BossStage, Handled };
    [[nodiscard]] static Part part(const Handoff& h);

    // What of the card can be pressed or typed in. A locked card (an executive's) shows none of it and,
    // when it would have shown any, says so in `locked_note`.
    struct Controls {
        bool options = false;
        bool questions = false;
        bool main = false;
        bool talk = false;
        bool rewind = false;
        bool close = false;
        bool boss_stage = false; // memo box, upload and finish buttons
        bool more_files = false;
        bool forward = false;    // an ask: the button that sends it to its receiver
        bool relays = false;     // an ask: one button per colleague found on another floor
        bool own_answer = false; // an ask without the talk button: the answer box, answer and skip
        bool approve = false;    // a plan: the approve button
        bool revise = false;     // a plan: the revision box and button
        QString locked_note;
    };
    // `has_talk`: the host gives the talk button; `has_relay`: it can relay an ask to another floor.
    [[nodiscard]] static Controls controls(const Handoff& h, bool has_talk, bool read_only,
                                           bool has_relay = false);

    // --- the decision part --------------------------------------------------------------------------
    struct Option {
        QString caption;
        QColor tint;
        bool picked = false;
    };
    // The heading above the options; empty for a record without options.
    [[nodiscard]] static QString options_heading(const Handoff& h);
    // One entry per option with `picked` (-1: none) marked.
    [[nodiscard]] static QList<Option> options(const Handoff& h, int picked);
    // The heading above the questions; empty for a record without questions.
    [[nodiscard]] static QString questions_heading(const Handoff& h);
    // "Q1. …" per question.
    [[nodiscard]] static QStringList question_labels(const Handoff& h);
    [[nodiscard]] static QString answer_placeholder();

    struct MainButton {
        QString caption;
        bool enabled = false;
        QString hint; // the line under the button; empty: hidden
        QColor hint_color;
    };
    [[nodiscard]] static MainButton main_button(const Handoff& h, int picked);
    // The decision the main button sends for `picked` (-1: none) and the answers as typed; empty while
    // the button is disabled or the record does not wait for a decision.
    [[nodiscard]] static HandoffRequests::Request decision(const Handoff& h, int picked,
                                                           const QStringList& answers);

    [[nodiscard]] static QString talk_caption(const Handoff& h);

    // --- the rewind row -----------------------------------------------------------------------------
    [[nodiscard]] static QString rewind_toggle();
    [[nodiscard]] static QString rewind_question(const Handoff& h);
    // One drop-down entry per rewind target.
    [[nodiscard]] static QStringList rewind_entries(const Handoff& h);
    [[nodiscard]] static QString rewind_placeholder();
    // The send button for target `target` (the first one when out of range).
    [[nodiscard]] static QString rewind_send(const Handoff& h, int target);
    // The send button is enabled while the reason is not blank.
    [[nodiscard]] static bool rewind_ready(const QString& note);

    // --- the close button ---------------------------------------------------------------------------
    [[nodiscard]] static QString close_caption(bool armed);
    [[nodiscard]] static QColor close_color(bool armed);
    [[nodiscard]] static QString close_tooltip();

    // --- the ask card -------------------------------------------------------------------------------
    // The button that sends the ask to its receiver.
    [[nodiscard]] static QString forward_caption(const Handoff& h);
    // One button per colleague found on another floor, in the order found, with the match it relays to.
    struct Relay {
        QString caption;
        QJsonObject match;
    };
    [[nodiscard]] static QList<Relay> relays(const Handoff& h);
    [[nodiscard]] static QString own_answer_placeholder();
    [[nodiscard]] static QString own_answer_caption(const Handoff& h);
    [[nodiscard]] static QString skip_caption();

    // --- the plan card ------------------------------------------------------------------------------
    // Every task's member was found in the team: only then can the plan be approved.
    [[nodiscard]] static bool plan_complete(const Handoff& h);
    [[nodiscard]] static QString approve_caption(const Handoff& h);
    // Why the approve button is disabled; empty when it is not.
    [[nodiscard]] static QString missing_member(const Handoff& h);
    [[nodiscard]] static QString revise_placeholder();
    [[nodiscard]] static QString revise_caption(const Handoff& h);

    // --- the handled part ---------------------------------------------------------------------------
    // The one line of a card that no longer waits for the boss.
    [[nodiscard]] static QString handled_text(const Handoff& h);
    // That line as drawn: an ask's is cut to four lines.
    [[nodiscard]] static Line handled_line(const Handoff& h);
    // A rejected record's text, `replaced` standing for one that a newer record replaced.
    [[nodiscard]] static QString rejected_text(const Handoff& h, const QString& replaced);
    // "보낸 파일: …"; empty when the boss sent none.
    [[nodiscard]] static QString sent_files(const Handoff& h);
    // A handed-on record still takes more files from the boss.
    [[nodiscard]] static bool takes_more_files(const Handoff& h);
    [[nodiscard]] static QString more_files_caption(const Handoff& h);

    // --- the boss stage and the upload rows ---------------------------------------------------------
    struct BossStage {
        QString choice; // "결정: …"; empty without a choice
        QString turn;
        QString guide;
        QString memo_placeholder;
        QString upload; // the upload button
        QString finish; // the plain finish button
    };
    [[nodiscard]] static BossStage boss_stage(const Handoff& h);
    // Whom the boss's files go to: the receiver's label, else the sender's.
    [[nodiscard]] static QString upload_person(const Handoff& h);
    [[nodiscard]] static QString picker_title(const Handoff& h);
    [[nodiscard]] static QString no_picker();
    [[nodiscard]] static QString upload_preparing();
    // `handoff.bossdir` failed with `reason`.
    [[nodiscard]] static QString upload_dir_failed(const QString& reason);
    // The upload failed with `error`.
    [[nodiscard]] static QString upload_failed(const QString& error);
    [[nodiscard]] static QString upload_sending(const Handoff& h);

    // --- the card's draft ---------------------------------------------------------------------------
    // What a pending card restores: the pick (-1: none), one answer per question, the rewind target
    // and reason, and whether the rewind box opens.
    struct Draft {
        int picked = -1;
        QStringList answers;
        int rewind_to = 0;
        QString rewind_note;
        bool rewind_open = false;
    };
    // "card:<id>".
    [[nodiscard]] static QString draft_key(const Handoff& h);
    // A card drawn in this status removes its draft.
    [[nodiscard]] static bool drops_draft(const Handoff& h);
    // The stored draft read against the record: a pick past the options, a target past the list and
    // answers beyond the questions are dropped.
    [[nodiscard]] static Draft restore(const Handoff& h, const QJsonValue& stored);
    // The draft to store after a pick or a typed answer: `picked` while one is picked, the answers
    // as typed while one is not blank, the rewind keys carried over. Empty: remove the key.
    [[nodiscard]] static QJsonObject with_choice(const QJsonValue& stored, int picked,
                                                 const QStringList& answers);
    // The draft to store after the rewind reason or target changed; a blank reason drops both keys.
    [[nodiscard]] static QJsonObject with_rewind(const QJsonValue& stored, int target, const QString& note);

private:
    // The ask's and the plan's own parts of head(), lines() and handled_text().
    [[nodiscard]] static Head _ask_head(const Handoff& h);
    [[nodiscard]] static Head _plan_head(const Handoff& h);
    [[nodiscard]] static QList<Line> _ask_lines(const Handoff& h);
    [[nodiscard]] static QList<Line> _plan_lines(const Handoff& h);
    [[nodiscard]] static QString _ask_handled(const Handoff& h);
    [[nodiscard]] static QString _plan_handled(const Handoff& h);
};
