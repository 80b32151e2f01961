#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <functional>

// The boss's unsent input on the current floor, kept in that floor's drafts.json (FloorData):
//   "input:<employee>"        the work window's unsent text
//   "card:<card id>"          a handoff card's picks, answers and rewind choice
//   "q:<employee>:<hash>"     a question card's picks and texts (see question_key)
// A change is saved SAVE_DELAY_MS after the first change not yet saved; later changes ride along, so a
// stream of typing is written at most once per delay. Each floor's file has its own pending save: after a
// floor switch the old floor's pending save still goes to the old file, and a change on the new floor
// is saved to the new one. Numbers come back from the file as reals; readers convert them.
//
// A drafts.json that cannot be read as a JSON object is never overwritten: it is kept beside as
// drafts.json.broken (then .broken.1, .broken.2, ...) and the floor starts with no drafts. When it cannot
// be moved aside, nothing is written to that file for the rest of the run.
// Process-wide state, main thread only.
class Drafts {
public:
    static constexpr int SAVE_DELAY_MS = 600;

    // The stored draft, or `fallback`.
    [[nodiscard]] static QJsonValue get_value(const QString& key, const QJsonValue& fallback = QJsonValue());
    // Stores a draft and schedules a save. Null or undefined, a text that is empty after trimming, or an
    // empty record erases the key instead; erasing a key that is not there schedules nothing.
    static void set_value(const QString& key, const QJsonValue& value);

    // Writes every pending save now (the app calls it when it quits or is paused).
    static void flush();

    // The key of a question card's draft: "q:", the employee's name, ":" and the stable hash of the
    // question record's compact JSON text, in decimal.
    [[nodiscard]] static QString question_key(const QString& employee, const QJsonObject& question);

    // Starts a one-shot timer that calls `fire` after `ms` milliseconds on the main thread.
    using Timer = std::function<void(int ms, std::function<void()> fire)>;
    // Tests drive saves with a timer of their own; an empty one restores QTimer.
    static void set_timer(Timer timer);

private:
    static void _load();
    static void _schedule_save();
    static void _write(const QString& path);
};
