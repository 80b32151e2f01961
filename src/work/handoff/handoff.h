#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One handoff record as the home PC sent it: a finished step to pass on (`step`), a request to have
// somebody confirm something (`ask`), a lead's division of a goal (`plan`), or, for any other kind, a
// plain collaboration request. The record is never changed; a newer copy with the same id replaces it
// whole.
//
// Every reader reads through here, so a key that is missing, or null where a text, list or flag is
// expected, reads as an empty text, an empty list or false (`round` as 1, `suggested` as -1), and the
// older servers' forms of `why` and `toGone` are read through Legacy.
class Handoff {
public:
    // One result file of a step: a path inside the sender's work folder, and whether it was produced
    // (false: it was expected and is missing).
    struct Artifact {
        QString path;
        bool ok = false;
    };
    // The main button of a step as the server planned it; `start` and `back` go back unread.
    struct SendPlan {
        QString text; // the caption; empty when the plan gives none
        QString note; // the line under the button; empty when none
        bool start = false;
        bool back = false;
    };
    // An earlier stage's owner to whom the work may be sent back.
    struct RewindTarget {
        QString name; // sent back as `to`
        QString label;
        QString role;
        QString stage; // may be empty
    };
    // One member's part of a plan.
    struct PlanTask {
        QString to;         // the member's English id; empty when not found
        bool found = false; // `to` is not null: the member was found in the team
        QString to_text;    // the member as the lead wrote it
        QString text;
        QString deliverable; // the expected result file(s); may be empty
    };
    // Whom a step's main button sends to: the decision's receiver (`To`), back to the sender only
    // (`Back`), a receiver who is not next in the team's flow (`Off`) or one not found in the team
    // (`Bad`), with the label to name.
    struct SendTarget {
        enum class Mode { To, Back, Off, Bad };
        Mode mode = Mode::Back;
        QString label;
    };

    Handoff() = default;
    explicit Handoff(QJsonObject record) : _h(std::move(record)) {}

    [[nodiscard]] const QJsonObject& record() const { return _h; }

    // --- every kind ---------------------------------------------------------------------------------
    [[nodiscard]] QString id() const;
    [[nodiscard]] QString kind() const;
    [[nodiscard]] QString status() const;
    [[nodiscard]] QString from() const;
    [[nodiscard]] QString from_label() const;
    [[nodiscard]] QString prev_label() const;
    // `to` is a text, even an empty one; null or missing hands nothing on.
    [[nodiscard]] bool has_receiver() const;
    [[nodiscard]] QString to() const;
    [[nodiscard]] QString to_label() const;
    [[nodiscard]] QString to_text() const;
    // The receiver as the employee wrote it; for a fired receiver without the mark that older servers
    // add at its end.
    [[nodiscard]] QString to_text_shown() const;
    // The named receiver has been fired (`toGone`, or the older servers' mark in `toText`).
    [[nodiscard]] bool to_gone() const;
    [[nodiscard]] QString text() const;
    [[nodiscard]] QString feedback() const;
    // Why a rejected record ended: closed, replaced, reset, redo, or empty for the boss's revision
    // request (then `feedback` holds it); the older servers' closing texts are read as their codes.
    [[nodiscard]] QString why() const;
    [[nodiscard]] QString created_at() const;
    [[nodiscard]] QString decided_at() const;
    [[nodiscard]] QString at() const;
    [[nodiscard]] QString stage() const;
    [[nodiscard]] QString to_stage() const;

    // --- kinds and statuses -------------------------------------------------------------------------
    [[nodiscard]] bool is_step() const;
    [[nodiscard]] bool is_ask() const;
    [[nodiscard]] bool is_plan() const;
    // Any other kind, or none: approve or reject only.
    [[nodiscard]] bool is_collaboration() const;
    [[nodiscard]] bool is_pending() const;
    [[nodiscard]] bool is_boss_stage() const;
    // Waits for the boss: pending, or the boss is doing his own task.
    [[nodiscard]] bool boss_turn() const;
    // What the work window keeps: pending, boss, queued and delivered (done and rejected drop out).
    [[nodiscard]] bool kept_by_window() const;

    // --- step ---------------------------------------------------------------------------------------
    [[nodiscard]] QString done() const;
    [[nodiscard]] QList<Artifact> artifacts() const;
    // Some result file was produced.
    [[nodiscard]] bool any_artifact_ok() const;
    [[nodiscard]] QString boss_task() const;
    [[nodiscard]] QString decide() const;
    [[nodiscard]] QStringList options() const;
    // The option the employee recommends, or -1.
    [[nodiscard]] int suggested() const;
    [[nodiscard]] QStringList option_to() const;
    [[nodiscard]] QStringList option_to_labels() const;
    [[nodiscard]] QStringList questions() const;
    [[nodiscard]] QList<SendPlan> sends() const;
    [[nodiscard]] bool has_sends() const;
    // The plan the main button follows with option `picked` (-1: none): the picked option's plan for a
    // record with options (none without a pick or past the list), else the first plan.
    [[nodiscard]] std::optional<SendPlan> send_plan(int picked) const;
    [[nodiscard]] QString hold_for() const;
    [[nodiscard]] QString next_own_label() const;
    [[nodiscard]] QStringList split_labels() const;
    [[nodiscard]] bool has_split_to() const;
    [[nodiscard]] bool has_wait_join() const;
    [[nodiscard]] QStringList wait_labels() const;
    [[nodiscard]] bool revision() const;
    [[nodiscard]] bool off_pipeline() const;
    [[nodiscard]] bool bounce() const;
    [[nodiscard]] QList<RewindTarget> rewind_targets() const;
    [[nodiscard]] bool rewind() const;
    [[nodiscard]] QString choice() const;
    [[nodiscard]] QStringList boss_files() const;
    [[nodiscard]] QString boss_note() const;
    // The record hands the work on at all: it has a receiver, or some option names one of its own.
    [[nodiscard]] bool forwards() const;
    // Whom the main button of a record without send plans sends to, with option `picked` (-1: none).
    [[nodiscard]] SendTarget send_target(int picked) const;
    // Whether deciding with option `picked` starts the boss's own task now, for a record without
    // send plans.
    [[nodiscard]] bool starts_boss_task(int picked) const;
    // Option `i`'s letter: A for 0, B for 1, ..., Z, then AA, AB, ...; empty below 0.
    [[nodiscard]] static QString option_letter(int i);

    // --- ask ----------------------------------------------------------------------------------------
    [[nodiscard]] int round() const;
    [[nodiscard]] QString result() const;
    [[nodiscard]] QString boss_answer() const;
    [[nodiscard]] bool side() const;
    [[nodiscard]] QString remote() const;
    // The window is still searching the other floors for the receiver (`remote_matches` null).
    [[nodiscard]] bool remote_search_running() const;
    // The ask matches found on other floors; empty while searching or when none were looked for.
    [[nodiscard]] QJsonArray remote_matches() const;

    // --- plan ---------------------------------------------------------------------------------------
    [[nodiscard]] QList<PlanTask> tasks() const;
    [[nodiscard]] QStringList task_labels() const;
    // How task `i`'s member is shown: its entry in `taskLabels`, or the task's `toText` past its end.
    [[nodiscard]] QString task_label(int i) const;
    [[nodiscard]] bool gather() const;

private:
    [[nodiscard]] QString _text(const char* key) const;
    [[nodiscard]] bool _flag(const char* key) const;
    [[nodiscard]] QStringList _texts(const char* key) const;
    [[nodiscard]] QJsonArray _list(const char* key) const;
    [[nodiscard]] bool _present(const char* key) const;

    QJsonObject _h;
};
