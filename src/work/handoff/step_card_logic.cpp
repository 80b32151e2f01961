/*
 * Turns a Handoff record, plus the interface state the caller passes in (the pick, typed answers,
 * host flags, a stored draft), into captions, colours, flags and requests. No state is kept
 * between calls, so the caller calls again after the record or the pick changes. head(), lines()
 * and handled_text() first branch off to the ask's or the plan's own version and otherwise build
 * the step card. part() decides which section follows the lines, and controls() turns that into
 * flags for what can be pressed. decision() builds its request behind the same check that enables
 * main_button(). restore(), with_choice() and with_rewind() share one JSON draft and its keys.
 */
#include "work/handoff/step_card_logic.h"

#include "core/peer_text.h"
#include "core/web_link.h"
#include "work/viewer/confirm_box.h"

#include <QJsonArray>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {

using Mode = Handoff::SendTarget::Mode;

// Compared with the entries of option_to(): an option carrying this entry is answered to the
// sender instead of being handed on.
const QString BACK_ENTRY = QStringLiteral("@back");
const QString FILE_SCHEME = QStringLiteral("file:");
const QString LIST_GAP = QStringLiteral(", ");
// The four keys of a stored draft. restore() reads them, with_choice() and with_rewind() write
// them, so renaming one makes drafts already stored under the old name lose that value.
const QString PICKED_KEY = QStringLiteral("picked");
const QString ANSWERS_KEY = QStringLiteral("answers");
const QString REWIND_TO_KEY = QStringLiteral("rewind_to");
const QString REWIND_NOTE_KEY = QStringLiteral("rewind_note");

// A peer's text as one line (a label, an option, a caption part), or as a wrapped block.
QString line(const QString& s) {
    return PeerText::cut(s, PeerText::LINE);
}
QString block(const QString& s) {
    return PeerText::cut(s, PeerText::BLOCK);
}

// Peer labels each cut to a line, joined, the whole cut to a block; `form` (with %1) wraps each label.
QString joined(const QStringList& items, const QString& form = QString()) {
    QString out;
    for (const QString& item : items) {
        // The gap depends on the text so far, not on the index, so empty items at the front leave
        // no stray comma: an empty label and then "b" gives "b".
        if (!out.isEmpty())
            out += LIST_GAP;
        out += form.isEmpty() ? line(item) : form.arg(line(item));
        // Checked after the append, so the text may run past this bound by one item; block() below
        // does the real cut. The bound just keeps a very long list from being built in full.
        if (out.size() > PeerText::BLOCK * PeerText::CLUSTER_UNITS)
            break; // the rest could never show
    }
    return block(out);
}

bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

// An index stored in a draft: a whole number in [0, count), else `fallback`.
int stored_index(const QJsonValue& v, qsizetype count, int fallback) {
    // A missing key reads as an undefined value, which is not a double either, so an absent index
    // takes the fallback too.
    if (!v.isDouble())
        return fallback;
    // The value is tested as a double before the cast, because casting a NaN or an out-of-range
    // double to int is undefined behaviour. With count 3, the value 2 passes, while 3, -1 and 1.5
    // give the fallback; with count 0 nothing passes.
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < 0 || d >= double(count))
        return fallback;
    return int(d);
}

// `picked` when it names an option, else -1.
int checked_pick(const Handoff& h, int picked) {
    return picked >= 0 && picked < h.options().size() ? picked : -1;
}

bool asks(const Handoff& h) {
    return !h.options().isEmpty() || !h.questions().isEmpty();
}

// The receiver's own suffix of option `i`'s caption.
QString option_suffix(const Handoff& h, int i) {
    const QStringList labels = h.option_to_labels();
    const QStringList entries = h.option_to();
    // The two lists run parallel to options(). An option past the end of either one falls through
    // to the receiver of the whole card, and without a receiver it gets no suffix.
    if (i < labels.size() && i < entries.size()) {
        const QString& label = labels.at(i);
        const QString& entry = entries.at(i);
        // Tested before the label marks, so an answer to the sender is never shown as a receiver
        // problem. An empty entry counts as "back to the sender" only when the card has no
        // receiver; with one, the label decides.
        if (entry == BACK_ENTRY || (entry.isEmpty() && !h.has_receiver()))
            return StepCardLogic::tr("  → %1님에게만 답").arg(line(h.from_label()));
        // The first character of a label can be a mark: "?" for someone not in the team, "!" for
        // someone outside the work flow. mid(1) drops it, so "?A" is shown as "A" with the note
        // behind it.
        if (label.startsWith(u'?'))
            return StepCardLogic::tr("  → %1 (팀에 없음)").arg(line(label.mid(1)));
        if (label.startsWith(u'!'))
            return StepCardLogic::tr("  → %1 (일의 흐름에 없음)").arg(line(label.mid(1)));
        return StepCardLogic::tr("  → %1님에게").arg(line(label));
    }
    if (h.has_receiver())
        return StepCardLogic::tr("  → %1님에게").arg(line(h.to_label()));
    return {};
}

StepCardLogic::MainButton planned_button(const Handoff& h, int picked) {
    // No plan for this pick means that a choice is still needed, so the button is disabled with
    // the reminder. With a plan the button is enabled, and the plan's own text and note replace
    // the default caption and the hint.
    const std::optional<Handoff::SendPlan> plan = h.send_plan(picked);
    if (!plan)
        return {StepCardLogic::tr("✔ 보내기"), false, StepCardLogic::tr("위에서 하나를 골라야 보낼 수 있습니다."),
                StepCardLogic::C_CAUTION};
    return {plan->text.isEmpty() ? StepCardLogic::tr("✔ 보내기") : line(plan->text), true, block(plan->note),
            StepCardLogic::C_DIM};
}

} // namespace

// These are set up during static initialisation, so a global object in another source file must
// not read them in its own constructor.
const QColor StepCardLogic::C_HEAD = QColor::fromRgbF(1.0f, 0.85f, 0.35f);
const QColor StepCardLogic::C_DIM = QColor::fromRgbF(0.75f, 0.8f, 0.9f);
const QColor StepCardLogic::C_BLOCK = QColor::fromRgbF(1.0f, 0.55f, 0.45f);
const QColor StepCardLogic::C_CAUTION = QColor::fromRgbF(1.0f, 0.85f, 0.55f);
const QColor StepCardLogic::C_INFO = QColor::fromRgbF(0.6f, 0.85f, 1.0f);
const QColor StepCardLogic::C_BOSS = QColor::fromRgbF(1.0f, 0.8f, 0.55f);
const QColor StepCardLogic::C_TEXT = QColor::fromRgbF(0.93f, 0.95f, 1.0f);
const QColor StepCardLogic::C_JOIN = QColor::fromRgbF(1.0f, 0.8f, 0.5f);
const QColor StepCardLogic::C_REVISE = QColor::fromRgbF(0.85f, 0.8f, 1.0f);
const QColor StepCardLogic::C_EDGE = QColor::fromRgbF(0.45f, 0.55f, 0.75f);
const QColor StepCardLogic::C_OPTION = QColor::fromRgbF(0.85f, 0.95f, 1.0f);
const QColor StepCardLogic::C_PICKED = QColor::fromRgbF(1.0f, 0.9f, 0.45f);
const QColor StepCardLogic::C_GO = QColor::fromRgbF(0.75f, 1.0f, 0.75f);
const QColor StepCardLogic::C_TALK = QColor::fromRgbF(0.8f, 0.85f, 1.0f);
const QColor StepCardLogic::C_REWIND = QColor::fromRgbF(0.95f, 0.8f, 1.0f);
const QColor StepCardLogic::C_UPLOAD = QColor::fromRgbF(1.0f, 0.85f, 0.6f);
const QColor StepCardLogic::C_CLOSE = QColor::fromRgbF(0.75f, 0.78f, 0.85f);

// --- the frame --------------------------------------------------------------------------------------

StepCardLogic::Head StepCardLogic::head(const Handoff& h) {
    if (h.is_ask())
        return _ask_head(h);
    if (h.is_plan())
        return _plan_head(h);
    Head out;
    // The chain ends in an open arrow that the badge completes: previous A and sender B give "A →
    // B →", and without a previous label just "B →".
    if (!h.prev_label().isEmpty())
        out.chain = line(h.prev_label()) + QStringLiteral(" → ");
    out.chain += line(h.from_label()) + QStringLiteral(" →");
    // The order sets the priority: something to decide wins over a boss task, and that wins over
    // the receiver's name. A record with options and a receiver therefore shows the decision
    // badge, and its receiver appears in the option suffixes or on the main button.
    if (asks(h))
        out.badge = tr("사장님 결정");
    else if (!h.boss_task().isEmpty())
        out.badge = tr("사장님 할 일");
    else if (h.has_receiver())
        out.badge = h.boss_turn() ? tr("사장님 승인 → %1").arg(line(h.to_label())) : line(h.to_label());
    else
        out.badge = tr("사장님 확인");
    // Taken from boss_turn() alone, whatever badge was chosen above.
    out.lit = h.boss_turn();
    return out;
}

QColor StepCardLogic::fill(const Handoff& h) {
    if (h.is_ask())
        return QColor::fromRgbF(0.17f, 0.16f, 0.27f);
    if (h.is_plan())
        return QColor::fromRgbF(0.14f, 0.2f, 0.24f);
    return QColor::fromRgbF(0.15f, 0.18f, 0.26f);
}

QColor StepCardLogic::edge(const Handoff& h) {
    // For all three kinds of card the brighter edge marks a record that still waits for a
    // decision.
    const bool pending = h.is_pending();
    if (h.is_ask())
        return pending ? QColor::fromRgbF(0.75f, 0.6f, 1.0f) : QColor::fromRgbF(0.45f, 0.5f, 0.7f);
    if (h.is_plan())
        return pending ? QColor::fromRgbF(0.4f, 0.85f, 0.85f) : QColor::fromRgbF(0.4f, 0.55f, 0.65f);
    return pending ? C_HEAD : C_EDGE;
}

int StepCardLogic::gap(const Handoff& h) {
    if (h.is_ask())
        return 6;
    return h.is_plan() ? 5 : 4;
}

QList<StepCardLogic::Line> StepCardLogic::lines(const Handoff& h) {
    if (h.is_ask())
        return _ask_lines(h);
    if (h.is_plan())
        return _plan_lines(h);
    QList<Line> out;
    const bool pending = h.is_pending();
    // The values after the colour are the font size and the most lines shown. Entries that leave
    // them out get the defaults of Line: size 12 and no line limit.
    if (!h.done().isEmpty())
        out.append({tr("끝낸 것: %1").arg(block(h.done())), C_TEXT, 13, 2});
    const QList<Handoff::Artifact> files = h.artifacts();
    if (!files.isEmpty()) {
        QStringList shown;
        for (const Handoff::Artifact& a : files)
            shown.append((a.ok ? QStringLiteral("✓ ") : QStringLiteral("✗ ")) + a.path);
        // The last value marks this as the result line, which files_html() can replace with links.
        // The text here is the plain form of the same list, with the same ✓ and ✗ marks.
        out.append({tr("결과물: %1").arg(joined(shown)), C_DIM, 12, 0, true});
    } else if (h.has_receiver() && !h.revision()) {
        // A revision request goes back for changes and needs no result file; main_button() makes
        // the same exception, so this line and the blocked button agree.
        out.append({tr("결과물: 없음 (다음 사람에게 넘기려면 결과물 파일이 있어야 합니다)"), C_DIM, 12});
    }
    if (!h.boss_task().isEmpty())
        out.append({tr("사장님 할 일: %1").arg(block(h.boss_task())), C_BOSS, 13, 3});
    if (!h.text().isEmpty())
        out.append({h.has_receiver() ? tr("넘길 내용: %1").arg(block(h.text())) : block(h.text()), C_DIM, 12, 2});
    // hold_for() wins over next_own_label(), in the same order as the main button's caption. Both
    // labels go into one arg() call, which fills the places in a single pass; with chained calls a
    // label containing "%2" would itself be filled in.
    if (pending && !h.hold_for().isEmpty())
        out.append({tr("고르면 %1님이 확정본(가이드 등)을 만들어 다시 보고해요. 그다음에 사장님 '%2' 차례예요.")
                        .arg(line(h.from_label()), line(h.hold_for())),
                    C_INFO});
    else if (pending && !h.next_own_label().isEmpty())
        out.append({tr("결정하면 %1님이 이어서 '%2' 단계를 합니다 (흐름)")
                        .arg(line(h.from_label()), line(h.next_own_label())),
                    C_INFO});
    // Two labels are the least that can work at the same time, so a single one gets no line. The
    // form wraps each name: A and B become "A님, B님".
    if (pending && h.split_labels().size() >= 2)
        out.append({tr("⇉ 승인하면 %1에게 동시에 넘어가 각자 일합니다 (흐름).").arg(joined(h.split_labels(), tr("%1님"))),
                    C_INFO});
    // Shown after approval, while the record is queued behind parallel branches. Without any names
    // to list, the sentence speaks of the other branches in general.
    if (h.status() == QLatin1String("queued") && h.has_wait_join()) {
        const QStringList waits = h.wait_labels();
        out.append({waits.isEmpty() ? tr("⧗ 동시에 하는 다른 갈래가 끝나면 %1님에게 함께 넘어갑니다.").arg(line(h.to_label()))
                                    : tr("⧗ 동시에 하는 다른 갈래 (%1)가 끝나면 %2님에게 함께 넘어갑니다.")
                                          .arg(joined(waits), line(h.to_label())),
                    C_JOIN});
    }
    if (h.revision())
        out.append({tr("↩ 앞 단계 담당(%1)에게 고칠 것을 부탁하는 수정 요청입니다.").arg(line(h.to_label())), C_REVISE});
    if (pending && h.off_pipeline())
        out.append({tr("⚠ %1님은 팀 일의 흐름에서 다음 차례가 아니에요.").arg(line(h.to_label())), C_CAUTION});
    // Covers a receiver that was written down but not resolved. Records with options are left out
    // because each option's suffix names its own receiver, and records with has_split_to() because
    // they do not rely on this one field.
    if (pending && !h.has_receiver() && !blank(h.to_text()) && h.options().isEmpty() && !h.has_split_to())
        out.append({tr("⚠ 넘길 곳 \"%1\" 을(를) 팀에서 찾지 못했어요. [확인]을 누르면 아무에게도 넘어가지 않아요. "
                       "넘기려면 [수정 요청]으로 받을 사람을 한 명씩 다시 적게 해 주세요.")
                        .arg(line(h.to_text_shown())),
                    C_CAUTION});
    // Not tied to the pending state, so the warning stays on the card after it is handled.
    if (h.bounce())
        out.append({tr("⚠ 앞 사람에게서 받은 일을 그대로 되돌려 보내려 합니다. 떠넘기기인지 확인해 주세요."), C_CAUTION});
    return out;
}

QString StepCardLogic::files_html(const Handoff& h) {
    const QList<Handoff::Artifact> files = h.artifacts();
    if (files.isEmpty())
        return {};
    QString links;
    qsizetype shown = 0;
    for (const Handoff::Artifact& a : files) {
        // The budget counts visible characters, not markup, because cutting finished HTML could
        // split a tag. A path of 48 shown characters counts 50. The test comes before each file,
        // so the one that crosses the limit is still shown whole and the next is replaced by the
        // "more" mark.
        if (shown > PeerText::BLOCK) {
            links += QString(PeerText::MORE);
            break;
        }
        if (!links.isEmpty())
            links += LIST_GAP;
        // Just the visible text is cut; the link below is built from the whole a.path, otherwise a
        // long path would open the wrong file.
        const QString path = line(a.path);
        shown += path.size() + 2;
        if (a.ok) {
            // Slashes stay readable and other special characters are encoded: "a b/#1.txt" becomes
            // "file:a%20b/%231.txt".
            const QString href = FILE_SCHEME + QString::fromLatin1(QUrl::toPercentEncoding(a.path, "/"));
            // Both values must go into one arg() call: the encoded link holds sequences such as
            // "%23", which a second call would take for a place to fill. breakable() runs before
            // the escaping, so it never works on entities such as "&amp;".
            links += QStringLiteral("✓ <a href=\"%1\"><span style=\"color:#9be39b\">%2</span></a>")
                         .arg(href.toHtmlEscaped(), ConfirmBox::breakable(path).toHtmlEscaped());
        } else {
            links += QStringLiteral("✗ ") + ConfirmBox::breakable(path).toHtmlEscaped();
        }
    }
    // The translated template is escaped before the links go in, so their tags survive. The result
    // still holds percent sequences and must not be passed through another arg().
    return tr("결과물: %1").toHtmlEscaped().arg(links);
}

QString StepCardLogic::linked_path(const QString& href) {
    // The comparison is case-sensitive and matches what files_html() writes.
    if (!href.startsWith(FILE_SCHEME))
        return {};
    // The folder check of every other file link, on the path as the peer wrote it.
    return WebLink::file_path(FILE_SCHEME + QUrl::fromPercentEncoding(href.mid(FILE_SCHEME.size()).toUtf8()));
}

StepCardLogic::Part StepCardLogic::part(const Handoff& h) {
    // Only a step has a boss stage; an ask or a plan in any other status than pending is handled.
    if (h.is_boss_stage() && !h.is_ask() && !h.is_plan())
        return Part::BossStage;
    return h.is_pending() ? Part::Decision : Part::Handled;
}

// The flags are first worked out as if the card were unlocked; read_only is applied at the end,
// where the result decides whether a locked card has anything to explain.
StepCardLogic::Controls StepCardLogic::controls(const Handoff& h, bool has_talk, bool read_only,
                                                bool has_relay) {
    Controls c;
    switch (part(h)) {
    case Part::Decision:
        if (h.is_ask()) {
            // The ways to answer an ask exclude each other in pairs: relays are offered only
            // without a receiver, and the own answer box only without the talk button. The close
            // button of an ask comes together with the talk button.
            c.forward = h.has_receiver();
            c.relays = !c.forward && has_relay && !relays(h).isEmpty();
            c.talk = c.close = has_talk;
            c.own_answer = !has_talk;
            break;
        }
        if (h.is_plan()) {
            c.approve = c.revise = c.close = true;
            c.talk = has_talk;
            break;
        }
        c.options = !h.options().isEmpty();
        c.questions = !h.questions().isEmpty();
        c.main = true;
        c.talk = has_talk;
        c.rewind = !h.rewind_targets().isEmpty();
        c.close = true;
        break;
    case Part::BossStage:
        c.boss_stage = true;
        break;
    case Part::Handled:
        c.more_files = !h.is_ask() && !h.is_plan() && takes_more_files(h);
        break;
    }
    if (!read_only)
        return c;
    // Lists every flag of Controls. A new flag has to be added here too, or a locked card on which
    // it is the sole one set would show no note. A handled card that takes no more files has no
    // flag set and stays without the note.
    const bool any = c.options || c.questions || c.main || c.talk || c.rewind || c.close || c.boss_stage ||
                     c.more_files || c.forward || c.relays || c.own_answer || c.approve || c.revise;
    Controls locked;
    if (any)
        locked.locked_note = tr("결정은 사장님이 해요");
    return locked;
}

// --- the decision part ------------------------------------------------------------------------------

QString StepCardLogic::options_heading(const Handoff& h) {
    if (h.options().isEmpty())
        return {};
    // A string instead of a number, so that it can share one arg() call with the peer's text
    // below.
    const QString n = QString::number(1);
    if (h.decide().isEmpty())
        return tr("%1. 결정할 것 — 하나를 고르세요").arg(n);
    return tr("%1. %2 — 하나를 고르세요").arg(n, line(h.decide()));
}

QList<StepCardLogic::Option> StepCardLogic::options(const Handoff& h, int picked) {
    // An index that no longer fits the options becomes -1, so a stale pick shows every option as
    // unpicked.
    picked = checked_pick(h, picked);
    const QStringList all = h.options();
    const int suggested = h.suggested();
    QList<Option> out;
    for (int i = 0; i < all.size(); ++i) {
        const bool on = i == picked;
        QString caption = (on ? QStringLiteral("●  ") : QStringLiteral("○  ")) + Handoff::option_letter(i) +
                          QStringLiteral(". ") + line(all.at(i)) + option_suffix(h, i);
        // The recommendation is independent of the pick: an option can carry both marks, and a
        // suggested index outside the list matches no row.
        if (i == suggested)
            caption += tr("  · 직원 추천");
        out.append({caption, on ? C_PICKED : C_OPTION, on});
    }
    return out;
}

QString StepCardLogic::questions_heading(const Handoff& h) {
    if (h.questions().isEmpty())
        return {};
    // Numbered to follow options_heading(), which always uses 1: the questions are step 2 when
    // there are options and step 1 without them.
    return tr("%1. 질문에 답해 주세요 (모르면 비워 두세요)").arg(h.options().isEmpty() ? 1 : 2);
}

QStringList StepCardLogic::question_labels(const Handoff& h) {
    QStringList out;
    const QStringList all = h.questions();
    // Shown from Q1, while the answers are kept by position from 0: the answer to Q1 is
    // answers[0].
    for (int i = 0; i < all.size(); ++i)
        out.append(tr("Q%1. %2").arg(QString::number(i + 1), block(all.at(i))));
    return out;
}

QString StepCardLogic::answer_placeholder() {
    return tr("답을 적어 주세요");
}

// The target's mode chooses the caption and may set a reason. A reason disables the button, and
// the caption stays, so the boss sees what would be sent and why it can't be. Records with
// has_sends() take planned_button() and skip all of this.
StepCardLogic::MainButton StepCardLogic::main_button(const Handoff& h, int picked) {
    picked = checked_pick(h, picked);
    if (h.has_sends())
        return planned_button(h, picked);
    const Handoff::SendTarget target = h.send_target(picked);
    const QString who = line(target.label);
    const bool asking = asks(h);
    const bool boss = !h.boss_task().isEmpty();
    QString caption;
    QString reason;
    // There is no default branch: a new mode needs its own case, or the button would come out
    // enabled with an empty caption.
    switch (target.mode) {
    case Mode::To:
        if (boss)
            caption = asking ? tr("✔ 결정하고 시작하기 · 끝나면 파일 올려 %1님에게").arg(who)
                             : tr("✔ 시작하기 · 끝나면 파일 올려 %1님에게").arg(who);
        else
            caption = asking ? tr("✔ 결정·답하고 %1님에게 넘기기").arg(who) : tr("✔ 승인하고 %1님에게 넘기기").arg(who);
        // Handing work to the next person needs at least one result file that is there. A revision
        // is exempt, as it asks for changes and delivers nothing.
        if (!h.any_artifact_ok() && !h.revision())
            reason = tr("결과물 파일이 없어 넘길 수 없습니다. 수정 요청을 보내 주세요.");
        break;
    case Mode::Back:
        // The first match wins, from the most specific follow-up to the plainest. A record with
        // questions but no boss task, hold or next own step skips the first three, is not a plain
        // confirmation, and ends at "send the answer" when it does not forward.
        if (boss && !h.forwards())
            caption = asking ? tr("✔ 결정하고 시작하기 · 끝나면 %1님에게 알리기").arg(who)
                             : tr("✔ 시작하기 · 끝나면 %1님에게 알리기").arg(who);
        else if (!h.hold_for().isEmpty())
            caption = tr("✔ 결정해서 %1님에게 보내기 · 확정본 받기").arg(line(h.from_label()));
        else if (!h.next_own_label().isEmpty())
            caption = tr("✔ 결정하고 %1님이 '%2' 이어서 하기").arg(line(h.from_label()), line(h.next_own_label()));
        else if (!asking)
            caption = tr("확인");
        else if (!h.forwards())
            caption = tr("✔ 답 보내기");
        else
            caption = tr("✔ 결정·답하고 %1님에게 보내기").arg(who);
        break;
    case Mode::Off:
        caption = tr("✔ %1님에게 넘기기").arg(who);
        reason = tr("%1님은 팀 일의 흐름에서 다음 차례가 아니에요. 수정 요청으로 다시 적게 하거나 팀 앱에서 일의 흐름을 "
                    "고쳐 주세요.")
                     .arg(who);
        break;
    case Mode::Bad:
        caption = tr("✔ 보내기");
        reason = tr("이 선택지의 받는 사람 \"%1\" 을(를) 팀에서 찾지 못했습니다. 수정 요청을 보내 주세요.").arg(who);
        break;
    }
    // A blocking reason comes before the reminder to pick, so nobody is told to choose an option
    // when sending can't work as things stand.
    if (!reason.isEmpty())
        return {caption, false, reason, C_BLOCK};
    // Options demand a pick; questions do not, as their heading allows blanks.
    if (!h.options().isEmpty() && picked < 0)
        return {caption, false, tr("위에서 하나를 골라야 보낼 수 있습니다."), C_CAUTION};
    return {caption, true, QString(), C_DIM};
}

// Repeats the button's own check, so a press that arrives late or with a stale pick yields an
// empty request. For a record without has_sends(), pick 7 of 3 options counts as -1, the button is
// disabled and nothing is built.
HandoffRequests::Request StepCardLogic::decision(const Handoff& h, int picked, const QStringList& answers) {
    if (!h.is_pending() || !main_button(h, picked).enabled)
        return {};
    return HandoffRequests::decide(h, checked_pick(h, picked), answers);
}

QString StepCardLogic::talk_caption(const Handoff& h) {
    return tr("💬 직접 말하기 · 카드와 별개로 %1님에게만 (질문·추가 지시)").arg(line(h.from_label()));
}

// --- the rewind row ---------------------------------------------------------------------------------

QString StepCardLogic::rewind_toggle() {
    return tr("↩ 앞 단계로 되돌리기 · 다시 하게 할 사람 고르기");
}

QString StepCardLogic::rewind_question(const Handoff& h) {
    return tr("누구에게 되돌릴까요? (%1님의 결과물이 함께 갑니다)").arg(line(h.from_label()));
}

// Keeps the order of rewind_targets(), so an entry's position in the drop-down is the index that
// rewind_send() and the draft expect.
QStringList StepCardLogic::rewind_entries(const Handoff& h) {
    QStringList out;
    for (const Handoff::RewindTarget& t : h.rewind_targets()) {
        // The stage is named only when it says more than the role; with both the same, the short
        // form avoids repeating it.
        if (!t.stage.isEmpty() && t.stage != t.role)
            out.append(tr("%1 · %2  (%3 단계)").arg(line(t.label), line(t.role), line(t.stage)));
        else
            out.append(tr("%1 · %2").arg(line(t.label), line(t.role)));
    }
    return out;
}

QString StepCardLogic::rewind_placeholder() {
    return tr("되돌리는 이유 (예: 공감이 약함. 컨셉부터 다시 기획해 주세요)");
}

QString StepCardLogic::rewind_send(const Handoff& h, int target) {
    const QList<Handoff::RewindTarget> targets = h.rewind_targets();
    if (targets.isEmpty())
        return {};
    // Falls back to the first target, as restore() does for a stored index that no longer fits.
    const int at = target >= 0 && target < targets.size() ? target : 0;
    return tr("↩ %1님에게 되돌리기").arg(line(targets.at(at).label));
}

// Uses the same test as with_rewind(): a reason of nothing but spaces neither enables the button
// nor is stored.
bool StepCardLogic::rewind_ready(const QString& note) {
    return !blank(note);
}

// --- the close button -------------------------------------------------------------------------------

QString StepCardLogic::close_caption(bool armed) {
    // The caller holds the armed state and its timing; this and close_color() just reflect it, so
    // both need the same value.
    return armed ? tr("정말 닫을까요? 한 번 더 누르면 닫혀요 (아무에게도 안 보냄)") : tr("카드 닫기");
}

QColor StepCardLogic::close_color(bool armed) {
    return armed ? C_CAUTION : C_CLOSE;
}

QString StepCardLogic::close_tooltip() {
    return tr("아무에게도 보내지 않고 이 카드를 끝냅니다. 직원에게 할 말은 [직접 말하기]로 먼저 보내세요.");
}

// --- the handled part -------------------------------------------------------------------------------

QString StepCardLogic::handled_text(const Handoff& h) {
    if (h.is_ask())
        return _ask_handled(h);
    if (h.is_plan())
        return _plan_handled(h);
    const QString status = h.status();
    const QString to = line(h.to_label());
    // For queued and delivered records a rewind replaces the approval wording, since the work went
    // back and not on.
    if (status == QLatin1String("queued"))
        return h.rewind() ? tr("↩ %1님에게 되돌림 · 하던 일을 끝내면 전달").arg(to)
                          : tr("승인함 · %1님이 하던 일을 끝내면 넘어갑니다").arg(to);
    if (status == QLatin1String("delivered"))
        return h.rewind() ? tr("↩ %1님에게 되돌림 · 다시 하는 중").arg(to) : tr("승인함 · %1님이 진행 중").arg(to);
    if (status == QLatin1String("done")) {
        const QString choice = line(h.choice());
        // A boss task without a receiver ends with the boss, so it reads as finished rather than
        // answered.
        if (!h.boss_task().isEmpty() && !h.has_receiver())
            return choice.isEmpty() ? tr("사장님 할 일 끝냄") : tr("사장님 할 일 끝냄 · 결정: %1").arg(choice);
        return choice.isEmpty() ? tr("답함") : tr("답함 · 결정: %1").arg(choice);
    }
    if (status == QLatin1String("rejected"))
        return rejected_text(h, tr("새 보고로 대체됨 (최신 카드에서 처리)"));
    // A status not handled above is shown as it came, cut to one line, so the card is not left
    // without its text.
    return line(status);
}

StepCardLogic::Line StepCardLogic::handled_line(const Handoff& h) {
    return {handled_text(h), C_INFO, 12, h.is_ask() ? 4 : 0};
}

QString StepCardLogic::rejected_text(const Handoff& h, const QString& replaced) {
    // The recorded cause is checked before the feedback: a closed record reads as closed even if
    // it carries feedback. An unknown cause without feedback ends at the plain rejection text.
    const QString why = h.why();
    if (why == QLatin1String("closed"))
        return tr("닫음");
    if (why == QLatin1String("replaced"))
        return replaced;
    if (why == QLatin1String("reset"))
        return tr("취소함");
    if (why == QLatin1String("redo"))
        return tr("취소함 (앞 단계부터 다시 진행)");
    if (!h.feedback().isEmpty())
        return tr("수정 요청함: %1").arg(block(h.feedback()));
    return tr("반려함");
}

QString StepCardLogic::sent_files(const Handoff& h) {
    const QStringList files = h.boss_files();
    if (files.isEmpty())
        return {};
    return tr("보낸 파일: %1").arg(joined(files));
}

// Files need someone to go to and a record that was handed on, so a rejected record takes none
// even if it has a receiver.
bool StepCardLogic::takes_more_files(const Handoff& h) {
    const QString status = h.status();
    return h.has_receiver() && (status == QLatin1String("queued") || status == QLatin1String("delivered") ||
                                status == QLatin1String("done"));
}

QString StepCardLogic::more_files_caption(const Handoff& h) {
    return tr("📎 %1님에게 파일 더 보내기").arg(line(h.to_label()));
}

// --- the boss stage and the upload rows -------------------------------------------------------------

StepCardLogic::BossStage StepCardLogic::boss_stage(const Handoff& h) {
    const QString who = upload_person(h);
    BossStage out;
    if (!h.choice().isEmpty())
        out.choice = tr("결정: %1").arg(line(h.choice()));
    out.turn = tr("▶ 지금 사장님 차례입니다");
    out.memo_placeholder = tr("메모 (선택: 게시 링크, 촬영하며 바뀐 점 등)");
    // Branches on the same has_receiver() test as upload_person(), so the name in `who` always
    // fits the wording: handing over to a receiver, or letting the sender know.
    if (h.has_receiver()) {
        out.guide = tr("끝나면 [끝냈어요] 를 누르세요. 찍은 영상·사진이 있으면 올려서 %1님에게 넘기고, 게시처럼 파일이 "
                       "없으면 메모(예: 게시 링크)만 남겨도 됩니다.")
                        .arg(who);
        out.upload = tr("📎 파일 올리고 끝냈어요 · %1님에게 넘기기").arg(who);
        out.finish = tr("✔ 끝냈어요 · %1님에게 넘기기").arg(who);
    } else {
        out.guide = tr("끝나면 [끝냈어요] 를 누르세요. %1님에게 알려 이어서 하게 합니다. 파일이나 메모(예: 게시 링크)를 같이 "
                       "보낼 수 있어요.")
                        .arg(who);
        out.upload = tr("📎 파일 올리고 끝냈어요 · %1님에게 알리기").arg(who);
        out.finish = tr("✔ 끝냈어요 · %1님에게 알리기").arg(who);
    }
    return out;
}

QString StepCardLogic::upload_person(const Handoff& h) {
    return line(h.has_receiver() ? h.to_label() : h.from_label());
}

QString StepCardLogic::picker_title(const Handoff& h) {
    return tr("%1님에게 보낼 파일 (여러 개 고를 수 있어요)").arg(upload_person(h));
}

QString StepCardLogic::no_picker() {
    return tr("이 기기에서는 파일을 고를 수 없어요");
}

QString StepCardLogic::upload_preparing() {
    return tr("올릴 준비를 하는 중...");
}

QString StepCardLogic::upload_dir_failed(const QString& reason) {
    return tr("올리지 못했습니다") + QStringLiteral(": ") + block(reason);
}

QString StepCardLogic::upload_failed(const QString& error) {
    return tr("올리지 못했습니다: %1 (다시 눌러 주세요)").arg(block(error));
}

QString StepCardLogic::upload_sending(const Handoff& h) {
    return tr("올렸습니다. %1님에게 보내는 중...").arg(upload_person(h));
}

// --- the card's draft -------------------------------------------------------------------------------

QString StepCardLogic::draft_key(const Handoff& h) {
    // Built from the record's id, so each record has its own draft.
    return QStringLiteral("card:") + h.id();
}

bool StepCardLogic::drops_draft(const Handoff& h) {
    return !h.boss_turn();
}

StepCardLogic::Draft StepCardLogic::restore(const Handoff& h, const QJsonValue& stored) {
    // Anything that is not an object reads as an empty one, so a missing or damaged draft restores
    // to the defaults.
    const QJsonObject d = stored.toObject();
    Draft out;
    out.picked = stored_index(d.value(PICKED_KEY), h.options().size(), -1);
    const QJsonArray typed = d.value(ANSWERS_KEY).toArray();
    const qsizetype count = h.questions().size();
    // Runs over the questions and not over the stored answers, so there is exactly one answer per
    // question. With 3 questions and 2 stored answers the third is empty; extra or non-text
    // entries are dropped or read as empty.
    for (qsizetype i = 0; i < count; ++i)
        out.answers.append(i < typed.size() ? typed.at(i).toString() : QString());
    out.rewind_to = stored_index(d.value(REWIND_TO_KEY), h.rewind_targets().size(), 0);
    out.rewind_note = d.value(REWIND_NOTE_KEY).toString();
    // The box opens by itself only when a typed reason would otherwise stay hidden and there is
    // still someone to send it to.
    out.rewind_open = !h.rewind_targets().isEmpty() && !blank(out.rewind_note);
    return out;
}

QJsonObject StepCardLogic::with_choice(const QJsonValue& stored, int picked, const QStringList& answers) {
    const QJsonObject old = stored.toObject();
    // Starts empty, so a pick that was undone or answers that were cleared disappear from the
    // draft.
    QJsonObject out;
    if (picked >= 0)
        out.insert(PICKED_KEY, picked);
    // The list is stored whole, blanks included, because restore() matches answers by position:
    // with just the second question answered, the empty first entry has to stay.
    if (std::any_of(answers.begin(), answers.end(), [](const QString& a) { return !blank(a); }))
        out.insert(ANSWERS_KEY, QJsonArray::fromStringList(answers));
    // Just these keys survive a pick or a typed answer. A new draft key must be carried over here
    // too; with_rewind() keeps other keys by itself, as it starts from a copy.
    for (const QString& key : {REWIND_TO_KEY, REWIND_NOTE_KEY}) {
        if (old.contains(key))
            out.insert(key, old.value(key));
    }
    return out;
}

QJsonObject StepCardLogic::with_rewind(const QJsonValue& stored, int target, const QString& note) {
    QJsonObject out = stored.toObject();
    out.remove(REWIND_TO_KEY);
    out.remove(REWIND_NOTE_KEY);
    // The target is stored only along with a reason: choosing the third person and typing nothing
    // leaves both keys out, and the card restores to the first one.
    if (!blank(note)) {
        out.insert(REWIND_TO_KEY, target);
        out.insert(REWIND_NOTE_KEY, note);
    }
    return out;
}
