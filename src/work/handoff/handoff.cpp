/*
 * Turns one JSON record into typed values at the time of each call and caches nothing, so a list
 * reader called twice builds its list twice. The readers lean on a few private helpers that take a
 * key and give a default when the value has the wrong type, so callers need no checks for missing
 * keys. On top of them sit the rules of a step's main button. There `options`, `optionTo`,
 * `optionToLabels` and `sends` are parallel lists joined by the picked option's index; their
 * lengths may differ, so a lookup checks the bound of the list it reads.
 */
#include "work/handoff/handoff.h"

#include "core/legacy.h"

#include <cmath>

namespace {

// The mark that an older server puts at the end of a fired receiver's `toText`.
const QString GONE_MARK = QStringLiteral("(퇴사)");
// An `optionTo` entry with this value means the sender, not a member's id: forwards() does not
// count it as a receiver, and send_target() answers Back for it.
const QString BACK_ENTRY = QStringLiteral("@back");

// A whole number at least `least`, else `fallback`.
int whole_at_least(const QJsonValue& v, int least, int fallback) {
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    // The range is checked before the cast because converting a double that does not fit an int is
    // undefined; the upper bound keeps the value well inside. With `least` 0, 2.0 gives 2, while
    // 2.5 and -1 give the fallback.
    if (!std::isfinite(d) || d != std::floor(d) || d < least || d > 1e9)
        return fallback;
    return int(d);
}

} // namespace

QString Handoff::_text(const char* key) const {
    return _h.value(QLatin1String(key)).toString();
}

// Only a JSON true counts: a number such as 1 or the text "true" reads as false.
bool Handoff::_flag(const char* key) const {
    return _h.value(QLatin1String(key)).toBool();
}

QJsonArray Handoff::_list(const char* key) const {
    return _h.value(QLatin1String(key)).toArray();
}

// Entries that are not texts read as empty texts, so parallel lists keep their positions.
QStringList Handoff::_texts(const char* key) const {
    QStringList out;
    for (const QJsonValue& v : _list(key))
        out.append(v.toString());
    return out;
}

// Tests for the key itself, not its content: an empty list, an empty text or false still counts as
// present.
bool Handoff::_present(const char* key) const {
    const QJsonValue v = _h.value(QLatin1String(key));
    return !v.isUndefined() && !v.isNull();
}

// --- every kind -------------------------------------------------------------------------------------

QString Handoff::id() const {
    return _text("id");
}
QString Handoff::kind() const {
    return _text("kind");
}
QString Handoff::status() const {
    return _text("status");
}
QString Handoff::from() const {
    return _text("from");
}
QString Handoff::from_label() const {
    return _text("fromLabel");
}
QString Handoff::prev_label() const {
    return _text("prevLabel");
}
bool Handoff::has_receiver() const {
    return _h.value(QStringLiteral("to")).isString();
}
QString Handoff::to() const {
    return _text("to");
}
QString Handoff::to_label() const {
    return _text("toLabel");
}
QString Handoff::to_text() const {
    return _text("toText");
}

QString Handoff::to_text_shown() const {
    QString t = to_text();
    if (to_gone() && t.endsWith(GONE_MARK)) {
        t.chop(GONE_MARK.size());
        // The blanks before the mark go with it, so "Kim (퇴사)" is shown as "Kim". A text from
        // which no mark was cut keeps its trailing blanks.
        while (!t.isEmpty() && t.back().isSpace())
            t.chop(1);
    }
    return t;
}

bool Handoff::to_gone() const {
    return Legacy::card_to_gone(_h);
}
QString Handoff::text() const {
    return _text("text");
}
QString Handoff::feedback() const {
    return _text("feedback");
}
QString Handoff::why() const {
    return Legacy::card_why(_h);
}
QString Handoff::created_at() const {
    return _text("createdAt");
}
QString Handoff::decided_at() const {
    return _text("decidedAt");
}
QString Handoff::at() const {
    return _text("at");
}
QString Handoff::stage() const {
    return _text("stage");
}
QString Handoff::to_stage() const {
    return _text("toStage");
}

// --- kinds and statuses -----------------------------------------------------------------------------

bool Handoff::is_step() const {
    return kind() == QLatin1String("step");
}
bool Handoff::is_ask() const {
    return kind() == QLatin1String("ask");
}
bool Handoff::is_plan() const {
    return kind() == QLatin1String("plan");
}
// Defined by exclusion, so a new kind counts as a collaboration until its own test is added here.
bool Handoff::is_collaboration() const {
    return !is_step() && !is_ask() && !is_plan();
}
bool Handoff::is_pending() const {
    return status() == QLatin1String("pending");
}
bool Handoff::is_boss_stage() const {
    return status() == QLatin1String("boss");
}
bool Handoff::boss_turn() const {
    return is_pending() || is_boss_stage();
}

// Lists the statuses to keep, so one that is missing or unknown drops out of the window.
bool Handoff::kept_by_window() const {
    const QString s = status();
    return boss_turn() || s == QLatin1String("queued") || s == QLatin1String("delivered");
}

// --- step -------------------------------------------------------------------------------------------

QString Handoff::done() const {
    return _text("done");
}

// An entry that is not an object still adds an item, with an empty path and `ok` false, so it
// shows as a missing file instead of vanishing.
QList<Handoff::Artifact> Handoff::artifacts() const {
    QList<Artifact> out;
    for (const QJsonValue& v : _list("artifacts")) {
        const QJsonObject a = v.toObject();
        out.append(
            Artifact{a.value(QStringLiteral("path")).toString(), a.value(QStringLiteral("ok")).toBool()});
    }
    return out;
}

bool Handoff::any_artifact_ok() const {
    for (const Artifact& a : artifacts()) {
        if (a.ok)
            return true;
    }
    return false;
}

QString Handoff::boss_task() const {
    return _text("bossTask");
}
QString Handoff::decide() const {
    return _text("decide");
}
QStringList Handoff::options() const {
    return _texts("options");
}
int Handoff::suggested() const {
    // Only the lower end is checked: an index past the end of `options` comes through, so the
    // caller must compare it with the list before using it.
    return whole_at_least(_h.value(QStringLiteral("suggested")), 0, -1);
}
QStringList Handoff::option_to() const {
    return _texts("optionTo");
}
QStringList Handoff::option_to_labels() const {
    return _texts("optionToLabels");
}
QStringList Handoff::questions() const {
    return _texts("questions");
}

// Malformed entries become empty plans rather than being skipped, since send_plan() finds a plan
// by its option's index and a gap would shift the later ones.
QList<Handoff::SendPlan> Handoff::sends() const {
    QList<SendPlan> out;
    for (const QJsonValue& v : _list("sends")) {
        const QJsonObject p = v.toObject();
        out.append(
            SendPlan{p.value(QStringLiteral("text")).toString(), p.value(QStringLiteral("note")).toString(),
                     p.value(QStringLiteral("start")).toBool(), p.value(QStringLiteral("back")).toBool()});
    }
    return out;
}

bool Handoff::has_sends() const {
    return !_list("sends").isEmpty();
}

std::optional<Handoff::SendPlan> Handoff::send_plan(int picked) const {
    const QList<SendPlan> plans = sends();
    // Without options the pick is ignored and plan 0 counts. With three options but two plans,
    // picking 2 gives no plan; the bound is the number of plans, so a pick past the options is not
    // caught here.
    const int at = options().isEmpty() ? 0 : picked;
    if (at < 0 || at >= plans.size())
        return std::nullopt;
    return plans.at(at);
}

QString Handoff::hold_for() const {
    return _text("holdFor");
}
QString Handoff::next_own_label() const {
    return _text("nextOwnLabel");
}
QStringList Handoff::split_labels() const {
    return _texts("splitLabels");
}
bool Handoff::has_split_to() const {
    return _present("splitTo");
}
bool Handoff::has_wait_join() const {
    return _present("waitJoin");
}
QStringList Handoff::wait_labels() const {
    return _texts("waitLabels");
}
bool Handoff::revision() const {
    return _flag("revision");
}
bool Handoff::off_pipeline() const {
    return _flag("offPipeline");
}
bool Handoff::bounce() const {
    return _flag("bounce");
}

QList<Handoff::RewindTarget> Handoff::rewind_targets() const {
    QList<RewindTarget> out;
    for (const QJsonValue& v : _list("rewindTargets")) {
        const QJsonObject t = v.toObject();
        out.append(RewindTarget{
            t.value(QStringLiteral("name")).toString(), t.value(QStringLiteral("label")).toString(),
            t.value(QStringLiteral("role")).toString(), t.value(QStringLiteral("stage")).toString()});
    }
    return out;
}

bool Handoff::rewind() const {
    return _flag("rewind");
}
QString Handoff::choice() const {
    return _text("choice");
}
QStringList Handoff::boss_files() const {
    return _texts("bossFiles");
}
QString Handoff::boss_note() const {
    return _text("bossNote");
}

bool Handoff::forwards() const {
    if (has_receiver())
        return true;
    // Looks at all options, whichever is picked. An empty entry falls back on the record's
    // receiver, and there is none at this point, so it does not count.
    for (const QString& entry : option_to()) {
        if (!entry.isEmpty() && entry != BACK_ENTRY)
            return true;
    }
    return false;
}

Handoff::SendTarget Handoff::send_target(int picked) const {
    using Mode = SendTarget::Mode;
    const QStringList labels = option_to_labels();
    // The option decides only when it has a label too. With no pick, or a label list that ends
    // before it, the record's own receiver decides below.
    if (picked >= 0 && picked < options().size() && picked < labels.size()) {
        const QString label = labels.at(picked);
        const QStringList entries = option_to();
        const QString entry = picked < entries.size() ? entries.at(picked) : QString();
        // The label's first character carries the receiver's state and is cut off for showing:
        // "!Kim" gives Off with "Kim". These tests come before the entry's, so a marked label wins
        // even over "@back".
        if (label.startsWith(u'?'))
            return {Mode::Bad, label.mid(1)};
        if (label.startsWith(u'!'))
            return {Mode::Off, label.mid(1)};
        // An option without an entry of its own follows the record: it goes back when the record
        // has no receiver, else it is To, still named by the option's label.
        if (entry == BACK_ENTRY || (entry.isEmpty() && !has_receiver()))
            return {Mode::Back, from_label()};
        return {Mode::To, label};
    }
    if (!has_receiver())
        return {Mode::Back, from_label()};
    return {off_pipeline() ? Mode::Off : Mode::To, to_label()};
}

// Off and Bad never start the task, and Back does so only when the record forwards to nobody. With
// a `bossTask`, no record receiver, entries "kim" and "@back" and a plain label for each, pick 0
// gives true and pick 1 false, because forwards() holds through "kim".
bool Handoff::starts_boss_task(int picked) const {
    if (boss_task().isEmpty())
        return false;
    const SendTarget::Mode mode = send_target(picked).mode;
    return mode == SendTarget::Mode::To || (mode == SendTarget::Mode::Back && !forwards());
}

QString Handoff::option_letter(int i) {
    QString out;
    // The letters have no zero digit, hence the -1 at each carry. For 27, 27 % 26 gives B, then 27
    // / 26 - 1 = 0 puts A in front: "AB". For 25 the next n is -1, so Z stands alone; a negative
    // `i` never enters the loop.
    for (int n = i; n >= 0; n = n / 26 - 1)
        out.prepend(QChar(u'A' + n % 26));
    return out;
}

// --- ask --------------------------------------------------------------------------------------------

int Handoff::round() const {
    return whole_at_least(_h.value(QStringLiteral("round")), 1, 1);
}
QString Handoff::result() const {
    return _text("result");
}
QString Handoff::boss_answer() const {
    return _text("bossAnswer");
}
bool Handoff::side() const {
    return _flag("side");
}
QString Handoff::remote() const {
    return _text("remote");
}

// Needs an explicit null: a missing key reads as undefined, for which isNull() is false, so no
// search counts as running. remote_matches() gives an empty list in both cases and cannot tell
// them apart.
bool Handoff::remote_search_running() const {
    return _h.value(QStringLiteral("remote_matches")).isNull();
}

QJsonArray Handoff::remote_matches() const {
    return _list("remote_matches");
}

// --- plan -------------------------------------------------------------------------------------------

QList<Handoff::PlanTask> Handoff::tasks() const {
    QList<PlanTask> out;
    for (const QJsonValue& v : _list("tasks")) {
        const QJsonObject t = v.toObject();
        // `found` is kept apart from the text, as null and "" both read as an empty `to`, yet only
        // "" counts as found.
        const QJsonValue to = t.value(QStringLiteral("to"));
        out.append(PlanTask{to.toString(), to.isString(), t.value(QStringLiteral("toText")).toString(),
                            t.value(QStringLiteral("text")).toString(),
                            t.value(QStringLiteral("deliverable")).toString()});
    }
    return out;
}

QStringList Handoff::task_labels() const {
    return _texts("taskLabels");
}

// An entry in `taskLabels` wins even when it is empty. With two labels and three tasks, index 2
// takes the third task's `toText`; an index below 0 or past both lists gives an empty text.
QString Handoff::task_label(int i) const {
    const QStringList labels = task_labels();
    if (i >= 0 && i < labels.size())
        return labels.at(i);
    const QJsonArray all = _list("tasks");
    if (i < 0 || i >= all.size())
        return {};
    return all.at(i).toObject().value(QStringLiteral("toText")).toString();
}

bool Handoff::gather() const {
    return _flag("gather");
}
