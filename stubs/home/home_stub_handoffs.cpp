// HomeStub: the handoff records, the cards that employees pass on for the boss to decide: the demo
// company's cards of handoffs.json, the step cards that the employees' reports make, and `handoff.list`;
// and the Markdown reports in which the employees end an instruction's work.
#include "home/home_stub.h"

#include "common/stub_common.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Keeps the list of cards in `_handoffs`, fills it from the fixture at load and hands it out on
// request. Reports are written in Korean and English side by side, and each third one also builds
// a card that asks the boss how to go on. `_report` only fills that card in for its caller;
// `_add_handoff` is what stores a card and announces it. The employees have to be loaded before
// the fixture is read, because its records are checked against them, and `_report` also relies on
// the teams and on the work each employee carries.
const QString HANDOFFS_FILE = u"handoffs.json"_s;
// Every this many plain reports of an employee, the report ends with a next-step block.
constexpr int STEP_EVERY = 3;
constexpr int MAX_HANDOFFS_KEEP = 1000; // older records fall out of the floor's list

} // namespace

// Returns an empty string on success, otherwise the message that explains the failure. Records are
// appended as they pass, so when a later one is refused the earlier ones are already in
// `_handoffs`.
QString HomeStub::_read_handoff_fixture(const QString& dir)
{
    const QString fixture = dir + u'/' + HANDOFFS_FILE;
    // The fixture is optional: without the file there are simply no cards to begin with, which is
    // not an error.
    if (!QFileInfo::exists(fixture))
        return {};
    QString error;
    const QJsonObject root = _take_tables(StubCommon::read_fixture(dir, &error, HANDOFFS_FILE)).toObject();
    if (!error.isEmpty())
        return error;
    const QJsonValue list = root.value(u"handoffs"_s);
    // A missing `handoffs` key counts as an empty list; a value of another type is refused, since
    // `toArray()` would quietly turn it into nothing.
    if (!list.isUndefined() && !list.isArray())
        return u"%1: `handoffs` must be a list of handoff records"_s.arg(fixture);
    QSet<QString> ids;
    for (const QJsonValue& v : list.toArray()) {
        const QJsonObject h = v.toObject();
        const QString id = h.value(u"id"_s).toString();
        const QJsonValue to = h.value(u"to"_s);
        // Null, absent and empty all mean that no employee is the receiver. Any other text has to
        // be the name of an employee.
        const bool to_ok = to.isNull() || to.isUndefined() || to == QJsonValue(QString()) || _index_of(to.toString()) >= 0;
        // One bad record refuses the file. Ids must be unique here, so a second record with the id
        // "h-1" fails even if the rest of it is fine.
        if (!v.isObject() || id.isEmpty() || ids.contains(id) || !h.value(u"kind"_s).isString()
            || !h.value(u"status"_s).isString() || _index_of(h.value(u"from"_s).toString()) < 0 || !to_ok)
            return u"%1: every handoff record needs its own `id`, a text `kind` and `status`, a `from` naming an "
                   "employee and a `to` that is null or names one"_s.arg(fixture);
        ids.insert(id);
        _handoffs.append(h);
    }
    return {};
}

void HomeStub::_install_handoff_handlers()
{
    // The list is read when the request comes in, so cards added later are included, in the order
    // they were appended.
    _handlers.insert(u"handoff.list"_s, [this](const QJsonObject&, Session&, QString*, QString*) {
        return QJsonObject{{u"handoffs"_s, _handoffs}};
    });
}

// The number `n` picks the kind of report: 4 gives the changes, 5 the checks and 6 the next-step
// block with its card. `*step` is emptied first, so for the first two kinds it stays empty and the
// caller can tell that there is no card. `n` also names the result file and must not be negative,
// as it takes part in an index below.
HomeStub::Said HomeStub::_report(const QString& name, const QString& topic, bool own_topic, int n, QJsonObject* step)
{
    *step = QJsonObject();
    const QString t = english_of(topic);
    const Said head = own_topic
                          ? Said{u"「%1」 끝냈어요. 바뀐 내용을 확인해 주세요."_s.arg(topic),
                                 u"“%1” is done. Please have a look at the changes."_s.arg(t)}
                          : Said{u"하던 일(%1)을 마쳤어요. 바뀐 내용을 확인해 주세요."_s.arg(topic),
                                 u"I finished what I was doing (%1). Please have a look at the changes."_s.arg(t)};
    // Puts the same opening before any body, in both languages. It refers to locals of this call,
    // so it must not be kept beyond it.
    const auto said = [&](const Said& body) {
        return Said{head.ko + u"\n\n"_s + body.ko, head.en + u"\n\n"_s + body.en};
    };
    if (n % STEP_EVERY == 1) {
        return said({u"### 바뀐 곳\n\n"
                     u"- `src/main.ts`: 「%1」 처리를 함수 하나로 모았어요\n"
                     u"- `tests/main.spec.ts`: 빈 입력과 아주 긴 입력을 더했어요\n\n"
                     u"```ts\n"
                     u"export function handle(input: string): string {\n"
                     u"  const text = input.trim();\n"
                     u"  return text.length > 0 ? text : \"(비어 있음)\";\n"
                     u"}\n"
                     u"```"_s.arg(topic),
                     u"### What changed\n\n"
                     u"- `src/main.ts`: the handling of “%1” is one function now\n"
                     u"- `tests/main.spec.ts`: added an empty and a very long input\n\n"
                     u"```ts\n"
                     u"export function handle(input: string): string {\n"
                     u"  const text = input.trim();\n"
                     u"  return text.length > 0 ? text : \"(empty)\";\n"
                     u"}\n"
                     u"```"_s.arg(t)});
    }
    if (n % STEP_EVERY == 2) {
        return said({u"### 확인한 것\n\n"
                     u"| 항목 | 결과 |\n"
                     u"|---|---|\n"
                     u"| 빌드 | 통과 |\n"
                     u"| 테스트 | 24개 모두 통과 |\n"
                     u"| 바뀐 점 | `docs/CHANGES.md` 에 적음 |"_s,
                     u"### What I checked\n\n"
                     u"| Item | Result |\n"
                     u"|---|---|\n"
                     u"| Build | passes |\n"
                     u"| Tests | all 24 pass |\n"
                     u"| Changes | written down in `docs/CHANGES.md` |"_s});
    }

    // The report asks the boss how to go on: to the next colleague in the team's flow, or back to the
    // employee for a reviewed version.
    const QJsonObject e = employee(name);
    // `to` stays empty when no colleague is found, and the report then goes to the boss. `stage`
    // and `to_stage` stay empty outside a team with stages.
    QJsonObject to;
    QString stage;
    QString to_stage;
    for (const QJsonValue& tv : std::as_const(_teams)) {
        const QJsonObject team = tv.toObject();
        if (team.value(u"name"_s) != e.value(u"team"_s))
            continue;
        const QJsonArray stages = stages_of(team);
        // An employee who owns several stages reports from the one the work it carries was handed to.
        const int carried = _handoff_at(_work.value(name).handoff);
        const QString at_stage =
            carried < 0 ? QString() : _handoffs.at(carried).toObject().value(u"toStage"_s).toString();
        // True only if the carried stage exists in this team and belongs to this employee. If ann
        // owns "plan" and "review" and carries work handed to "review", she reports from "review";
        // without such work the loop below stops at "plan".
        bool owns_it = false;
        for (const QJsonValue& sv : stages)
            owns_it = owns_it || (sv.toObject().value(u"id"_s).toString() == at_stage &&
                                  sv.toObject().value(u"owner"_s).toString() == name && !at_stage.isEmpty());
        for (const QJsonValue& sv : stages) {
            const QJsonObject s = sv.toObject();
            if (s.value(u"owner"_s).toString() != name || (owns_it && s.value(u"id"_s).toString() != at_stage))
                continue;
            stage = s.value(u"id"_s).toString();
            // Only the first of the next stages is followed. An empty list gives an undefined
            // value and so an empty text, and the check for that below keeps it from matching a
            // stage that has no id.
            const QString next = s.value(u"next"_s).toArray().at(0).toString();
            for (const QJsonValue& nv : stages) {
                if (nv.toObject().value(u"id"_s).toString() == next && !next.isEmpty()) {
                    to_stage = next;
                    to = employee(nv.toObject().value(u"owner"_s).toString());
                }
            }
            // One stage is reported from, so the search ends at the first that fits, even when it
            // has no next stage.
            break;
        }
        // In a team with a lead, the lead hands parts to the members in turn and they report back to it.
        const QString lead = team.value(u"lead"_s).toString();
        QStringList others;
        for (const QJsonValue& m : team.value(u"members"_s).toArray())
            if (m.toString() != lead)
                others.append(m.toString());
        // A fallback for when the stages gave no receiver. It needs a lead who is also a member
        // and at least one other member, which also keeps the remainder below from dividing by
        // zero. For a lead with two others, n = 3 picks index 1, n = 6 index 0 and n = 9 index 1
        // again.
        if (to.isEmpty() && !lead.isEmpty() && team.value(u"members"_s).toArray().contains(lead) && !others.isEmpty())
            to = employee(name == lead ? others.at((n / STEP_EVERY) % others.size()) : lead);
    }
    const bool hands_on = !to.isEmpty();
    // The same path appears in the report's text, in the card's artifact and in the file written
    // at the end; all three have to agree for the link to open.
    const QString file = u"out/report-%1.md"_s.arg(n);
    const QString from_label = HomeStub::shown_name(e);
    const QString to_label = hands_on ? HomeStub::shown_name(to) : QString();
    const QString en_from = english_of(from_label);
    const QString en_to = english_of(to_label);
    // These texts are shared between the report's block and the card, so what the boss reads in
    // the message matches the choices on the card.
    const Said decide{u"반영 방식"_s, u"How to ship it"_s};
    const Said now{u"오늘 바로 반영"_s, u"Ship it today"_s};
    const Said later{u"검토하고 내일 반영"_s, u"Review first, ship tomorrow"_s};
    const Said done{u"「%1」 작업과 정리 문서"_s.arg(topic), u"“%1” and a write-up"_s.arg(t)};
    const Said receiver = hands_on ? Said{to_label, en_to} : Said{u"사장님께 보고"_s, u"Report to the boss"_s};

    // All values go into one `arg()` call, which fills the places in a single pass: a "%2" inside
    // a topic is left as it is instead of being replaced. The path is used twice through the same
    // marker.
    const Said body{u"### 정리\n\n"
                    u"1. 결과물: `%1`\n"
                    u"2. 반영 방식은 정해 주셔야 해요\n\n"
                    u"[다음 단계]\n"
                    u"- **끝낸 것**: %2 (`%1`)\n"
                    u"- **넘길 곳**: %3\n"
                    u"- **결정할 것**: %4\n"
                    u"  - A. %5\n"
                    u"  - B. %6\n"
                    u"[/다음 단계]"_s.arg(file, done.ko, receiver.ko, decide.ko, now.ko, later.ko),
                    u"### Summary\n\n"
                    u"1. The result: `%1`\n"
                    u"2. How to ship it is yours to decide\n\n"
                    u"[Next Step]\n"
                    u"- **Done**: %2 (`%1`)\n"
                    u"- **Hand to**: %3\n"
                    u"- **Decide**: %4\n"
                    u"  - A. %5\n"
                    u"  - B. %6\n"
                    u"[/Next Step]"_s.arg(file, done.en, receiver.en, decide.en, now.en, later.en)};

    const QString go_text = hands_on ? _say(u"✔ 바로 반영하도록 %1님에게 넘기기"_s.arg(to_label),
                                            u"✔ Hand it to %1 to ship today"_s.arg(en_to))
                                     : _say(u"✔ 오늘 바로 반영하기"_s, u"✔ Ship it today"_s);
    // The entries follow the order of the card's `options`, `optionTo` and `optionToLabels`: first
    // shipping today, then the review, which goes back to the sender with `back` and "@back".
    // Changing the order in one means changing it in all.
    const QJsonArray sends{
        QJsonObject{{u"text"_s, go_text}, {u"note"_s, QJsonValue::Null}, {u"start"_s, false}, {u"back"_s, false}},
        QJsonObject{{u"text"_s, _say(u"✔ %1님에게 검토본 다시 받기"_s.arg(from_label),
                                     u"✔ Get a reviewed version back from %1"_s.arg(en_from))},
                    {u"note"_s, _say(u"%1님이 검토한 뒤 다시 보고해요"_s.arg(from_label),
                                     u"%1 reviews it and reports again"_s.arg(en_from))},
                    {u"start"_s, false},
                    {u"back"_s, true}}};
    const QString text = hands_on ? _say(u"「%1」 결과를 이어받아 반영해 주세요."_s.arg(topic),
                                         u"Please take over “%1” and ship it."_s.arg(t))
                                  : _say(u"「%1」 결과를 보고드려요."_s.arg(topic), u"Here is how “%1” turned out."_s.arg(t));
    // The results are dropped on purpose: the card stores just the Korean of these texts, and the
    // calls make their English known for connections that read English.
    for (const Said& s : {decide, now, later, done})
        _say(s.ko, s.en);
    *step = QJsonObject{
        {u"id"_s, u"h-%1-s%2"_s.arg(name).arg(++_next_handoff)},
        {u"kind"_s, u"step"_s},
        {u"status"_s, u"pending"_s},
        {u"from"_s, name},
        {u"fromLabel"_s, from_label},
        {u"prevLabel"_s, QJsonValue::Null},
        {u"to"_s, hands_on ? QJsonValue(to.value(u"name"_s)) : QJsonValue(QJsonValue::Null)},
        {u"toLabel"_s, to_label},
        {u"toText"_s, QJsonValue::Null},
        {u"toGone"_s, false},
        {u"text"_s, text},
        {u"done"_s, done.ko},
        {u"artifacts"_s, QJsonArray{QJsonObject{{u"path"_s, file}, {u"ok"_s, true}}}},
        {u"bossTask"_s, QJsonValue::Null},
        {u"decide"_s, decide.ko},
        {u"options"_s, QJsonArray{now.ko, later.ko}},
        {u"optionTo"_s, QJsonArray{hands_on ? to.value(u"name"_s).toString() : QString(), u"@back"_s}},
        {u"optionToLabels"_s, QJsonArray{to_label, QString()}},
        {u"questions"_s, QJsonArray()},
        {u"sends"_s, sends},
        {u"holdFor"_s, QJsonValue::Null},
        {u"nextOwnLabel"_s, QJsonValue::Null},
        {u"splitLabels"_s, QJsonArray()},
        {u"revision"_s, false},
        {u"offPipeline"_s, false},
        {u"bounce"_s, false},
        {u"rewindTargets"_s, QJsonArray()},
        {u"stage"_s, stage},
        {u"toStage"_s, to_stage},
        {u"createdAt"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {u"decidedAt"_s, QJsonValue::Null}};
    // Runs after the card is complete, because it is given the card itself to work on.
    _add_step_decisions(step, n);
    // The result the card links is in the work folder, as the report says.
    _put_result_file(name, file, said(body).ko.toUtf8());
    // The caller gets both languages, while the result file was given the Korean one.
    return said(body);
}

// The single path for a new card: it is stored, sent to the connected clients, passed to the board
// and then told in the messenger. The last step is skipped when the sender is not an employee, as
// there is no log to write it to.
void HomeStub::_add_handoff(const QJsonObject& h)
{
    _handoffs.append(h);
    // The oldest records go first. This is a loop because the fixture is loaded without a limit:
    // with 1200 records loaded, the next card makes 1201 and 201 are dropped at once.
    while (_handoffs.size() > MAX_HANDOFFS_KEEP)
        _handoffs.removeFirst();
    _broadcast(QJsonObject{{u"event"_s, u"handoff"_s}, {u"handoff"_s, h}});
    _board_step(h);
    // The sender also tells the boss in the messenger, with the card under its line.
    if (const QString from = h.value(u"from"_s).toString(); _index_of(from) >= 0)
        _log_entry(from, _card_entry(h, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)));
}
