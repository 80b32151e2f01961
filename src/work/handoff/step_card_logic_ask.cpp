// StepCardLogic for the two cards that are not steps: the ask card (an employee wants somebody to confirm
// something) and the plan card (a team lead's division of a goal among the members).
#include "work/handoff/step_card_logic.h"

#include "core/peer_text.h"

#include <QJsonArray>
#include <algorithm>

namespace {

// How much of a receiver's answer a handled ask shows.
constexpr int ANSWER_SHOWN = 200;

QString line(const QString& s) {
    return PeerText::cut(s, PeerText::LINE);
}
QString block(const QString& s) {
    return PeerText::cut(s, PeerText::BLOCK);
}

// The receiver as the ask's texts name it: the colleague on another floor once relayed there.
QString asked(const Handoff& h) {
    return line(h.remote().isEmpty() ? h.to_label() : h.remote());
}

bool in(const Handoff& h, const char* status) {
    return h.status() == QLatin1String(status);
}

} // namespace

const QColor StepCardLogic::C_QUESTION = QColor::fromRgbF(0.95f, 0.95f, 1.0f);
const QColor StepCardLogic::C_OWN = QColor::fromRgbF(0.85f, 0.85f, 1.0f);
const QColor StepCardLogic::C_SKIP = QColor::fromRgbF(1.0f, 0.8f, 0.6f);
const QColor StepCardLogic::C_GOAL = QColor::fromRgbF(0.95f, 0.97f, 1.0f);
const QColor StepCardLogic::C_MEMBER = QColor::fromRgbF(0.85f, 0.92f, 1.0f);
const QColor StepCardLogic::C_REDIVIDE = QColor::fromRgbF(1.0f, 0.85f, 0.6f);

// --- the ask card -----------------------------------------------------------------------------------

StepCardLogic::Head StepCardLogic::_ask_head(const Handoff& h) {
    const QString from = line(h.from_label());
    const QString to = h.to_label().isEmpty() ? QStringLiteral("?") : line(h.to_label());
    Head out;
    out.chain = h.prev_label().isEmpty() ? tr("%1 → %2 에게 확인 요청 →").arg(from, to)
                                         : tr("%1 → %2 → %3 에게 확인 요청 →").arg(line(h.prev_label()), from, to);
    out.lit = h.is_pending();
    out.badge = out.lit ? tr("사장님 결정") : tr("처리함");
    return out;
}

QList<StepCardLogic::Line> StepCardLogic::_ask_lines(const Handoff& h) {
    QList<Line> out;
    out.append({tr("“%1”").arg(block(h.text())), C_QUESTION, 14});
    if (!h.is_pending())
        return out;
    if (h.round() > 3)
        out.append({tr("⚠ 이 일에서 확인 요청이 %1번째입니다. 서로 미루고 있을 수 있어요. 직접 정해 주시는 걸 권합니다.")
                        .arg(h.round()),
                    C_CAUTION});
    if (!h.feedback().isEmpty())
        out.append({block(h.feedback()), C_CAUTION});
    if (h.has_receiver())
        return out;
    if (h.to_gone())
        out.append({tr("%1님은 퇴사했습니다. 직접 답해 주세요.").arg(line(h.to_text_shown())), C_CAUTION});
    else if (h.remote_search_running())
        out.append({tr("회사의 다른 층에서 \"%1\" 을(를) 찾는 중…").arg(line(h.to_text())), C_DIM});
    else if (h.remote_matches().isEmpty())
        out.append({tr("\"%1\" 을(를) 회사의 어느 층에서도 찾지 못했습니다. 직접 답해 주세요.").arg(line(h.to_text())),
                    C_CAUTION});
    return out;
}

QString StepCardLogic::_ask_handled(const Handoff& h) {
    const QString who = asked(h);
    if (in(h, "queued"))
        return tr("%1님에게 보냄 · 하던 일을 끝내면 답합니다").arg(who);
    if (in(h, "delivered")) {
        if (!h.remote().isEmpty())
            return tr("%1님이 따로 답하는 중 · 답이 올 때까지 앱을 켜 두세요").arg(who);
        if (h.side())
            return tr("%1님이 따로 답하는 중 · 하던 일과 섞이지 않아요").arg(who);
        return tr("%1님이 답하는 중").arg(who);
    }
    if (in(h, "done")) {
        if (!h.boss_answer().isEmpty())
            return tr("대표님 답: %1").arg(block(h.boss_answer()));
        if (!h.result().isEmpty())
            return tr("%1님 답: %2").arg(who, PeerText::cut(h.result(), ANSWER_SHOWN));
        return tr("답함");
    }
    if (in(h, "rejected"))
        return h.feedback().isEmpty() ? tr("보내지 않음") : block(h.feedback());
    return line(h.status());
}

QString StepCardLogic::forward_caption(const Handoff& h) {
    return tr("➜ %1님에게 보내기 · 답은 %2님에게 돌아가요").arg(line(h.to_label()), line(h.from_label()));
}

QList<StepCardLogic::Relay> StepCardLogic::relays(const Handoff& h) {
    QList<Relay> out;
    if (!h.is_pending() || h.has_receiver())
        return out;
    const QString from = line(h.from_label());
    for (const QJsonValue& v : h.remote_matches()) {
        if (!v.isObject())
            continue;
        const QJsonObject m = v.toObject();
        out.append({tr("➜ %1 %2님에게 물어보기 · 답은 %3님에게 돌아가요")
                         .arg(line(m.value(QStringLiteral("floor")).toString()),
                              line(m.value(QStringLiteral("label")).toString()), from),
                     m});
    }
    return out;
}

QString StepCardLogic::own_answer_placeholder() {
    return tr("내가 직접 답하기 (예: 정보형으로 가되 첫 3초는 공감으로)");
}

QString StepCardLogic::own_answer_caption(const Handoff& h) {
    return tr("✔ 내가 답하기 · %1님에게 바로 전달").arg(line(h.from_label()));
}

QString StepCardLogic::skip_caption() {
    return tr("보내지 않기 (지금 아는 대로 진행)");
}

// --- the plan card ----------------------------------------------------------------------------------

StepCardLogic::Head StepCardLogic::_plan_head(const Handoff& h) {
    Head out;
    out.chain = tr("팀장 %1 → 업무 분배 →").arg(line(h.from_label()));
    out.lit = h.is_pending();
    out.badge = out.lit ? tr("사장님 결정") : tr("처리함");
    return out;
}

QList<StepCardLogic::Line> StepCardLogic::_plan_lines(const Handoff& h) {
    QList<Line> out;
    out.append({tr("목표: %1").arg(block(h.text())), C_GOAL, 14, 3});
    const QList<Handoff::PlanTask> tasks = h.tasks();
    for (int i = 0; i < tasks.size(); ++i) {
        const Handoff::PlanTask& t = tasks.at(i);
        const QString mark = t.found ? QStringLiteral("•") : QStringLiteral("✗");
        const QString who = line(h.task_label(i));
        const QString text = t.deliverable.isEmpty()
                                 ? tr("%1 %2: %3").arg(mark, who, block(t.text))
                                 : tr("%1 %2: %3  (결과물 %4)").arg(mark, who, block(t.text), line(t.deliverable));
        out.append({text, t.found ? C_MEMBER : C_BLOCK, 13, 3});
    }
    out.append({h.gather() ? tr("모두 끝나면 결과물을 %1님에게 모아, 팀장이 정리해 보고합니다.").arg(line(h.from_label()))
                           : tr("팀원마다 끝나면 각자 사장님께 보고합니다."),
                C_DIM, 12});
    return out;
}

QString StepCardLogic::_plan_handled(const Handoff& h) {
    if (in(h, "done"))
        return tr("승인함 · %1명에게 동시에 지시").arg(h.tasks().size());
    if (in(h, "rejected"))
        return rejected_text(h, tr("새 분배로 대체됨"));
    return line(h.status());
}

bool StepCardLogic::plan_complete(const Handoff& h) {
    const QList<Handoff::PlanTask> tasks = h.tasks();
    return std::all_of(tasks.begin(), tasks.end(), [](const Handoff::PlanTask& t) { return t.found; });
}

QString StepCardLogic::approve_caption(const Handoff& h) {
    return tr("✔ 승인하고 %1명에게 동시에 지시").arg(h.tasks().size());
}

QString StepCardLogic::missing_member(const Handoff& h) {
    if (plan_complete(h))
        return {};
    return tr("팀에서 찾지 못한 사람이 있어요. 수정 요청으로 다시 나누게 해 주세요.");
}

QString StepCardLogic::revise_placeholder() {
    return tr("고칠 점 (예: 그림은 두 안 말고 한 안만)");
}

QString StepCardLogic::revise_caption(const Handoff& h) {
    return tr("↩ 수정 요청 · %1님이 다시 나눠요").arg(line(h.from_label()));
}
