// What a step card shows and sends, worked out from the record alone: the head, the lines, the options,
// the main button and its blocking reason, the decision request, what a locked card keeps, the handled
// part, the boss stage, the rewind and close texts, file links and the card's draft; and the ask and
// plan cards' lines, status lines and buttons.
#include "work/handoff/step_card_logic.h"

#include "work/handoff/record_json.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using Logic = StepCardLogic;

// A colour by its role, so a table row names the colour it expects.
QString role(const QColor& c) {
    // The lookup walks this list from the top, so if two constants ever shared a colour, the
    // earlier name would be reported for both. A new colour constant needs an entry here before a
    // table row can name it.
    const QList<std::pair<QColor, QString>> roles{
        {Logic::C_HEAD, u"head"_s},     {Logic::C_DIM, u"dim"_s},      {Logic::C_BLOCK, u"block"_s},
        {Logic::C_CAUTION, u"caution"_s}, {Logic::C_INFO, u"info"_s},  {Logic::C_BOSS, u"boss"_s},
        {Logic::C_TEXT, u"text"_s},     {Logic::C_JOIN, u"join"_s},    {Logic::C_REVISE, u"revise"_s},
        {Logic::C_OPTION, u"option"_s}, {Logic::C_PICKED, u"picked"_s}, {Logic::C_QUESTION, u"question"_s},
        {Logic::C_GOAL, u"goal"_s},     {Logic::C_MEMBER, u"member"_s},
    };
    for (const auto& [color, name] : roles) {
        if (color == c)
            return name;
    }
    // A colour missing from the list comes back as its hex name. A row that expects a role then
    // fails with the actual colour in the message instead of matching by accident.
    return c.name();
}

// The card's lines as "role: text", one per line.
QString seen_lines(const Handoff& h) {
    // Colour and text are joined into one string, so one comparison checks wording, colour, order
    // and the absence of extra lines. A card without lines gives an empty string, which is why
    // some rows expect QString().
    QStringList out;
    for (const Logic::Line& l : Logic::lines(h))
        out.append(role(l.color) + u": "_s + l.text);
    return out.join(u'\n');
}

// The switched-on controls come out in the fixed order of the list below, not in the order a card
// shows them. An expected string must follow that order: a plan with talk reads "talk close
// approve revise". The locked note is not part of the result, so the tests compare it separately.
QString seen_controls(const Logic::Controls& c) {
    QStringList out;
    const QList<std::pair<bool, QString>> parts{
        {c.options, u"options"_s}, {c.questions, u"questions"_s},   {c.main, u"main"_s},
        {c.talk, u"talk"_s},       {c.rewind, u"rewind"_s},         {c.close, u"close"_s},
        {c.boss_stage, u"boss_stage"_s}, {c.more_files, u"more_files"_s}, {c.forward, u"forward"_s},
        {c.relays, u"relays"_s},   {c.own_answer, u"own_answer"_s}, {c.approve, u"approve"_s},
        {c.revise, u"revise"_s},
    };
    for (const auto& [on, name] : parts) {
        if (on)
            out.append(name);
    }
    return out.join(u' ');
}

// A step with options, questions, a receiver and a produced file: everything a decision part can hold.
const char* FULL = R"({"id": "s1", "kind": "step", "status": "pending", "fromLabel": "기획자", "to": "design",
    "toLabel": "디자이너", "artifacts": [{"path": "a.png", "ok": true}], "options": ["밝게", "어둡게"],
    "questions": ["폰트는?"], "rewindTargets": [{"name": "pm", "label": "팀장", "role": "기획"}]})";

// A pending ask of 하은's for somebody on another floor, not found on this one.
const char* ASK_AWAY = R"({"id": "a1", "kind": "ask", "status": "pending", "from": "erin", "fromLabel": "하은",
    "to": null, "toLabel": "", "toText": "2층 민준", "text": "이탈률 자료 있나요?"})";

// 하은's plan of three tasks; the designer was not found and has no entry in taskLabels.
const char* PLAN = R"({"id": "p1", "kind": "plan", "status": "pending", "fromLabel": "하은", "text": "대시보드 첫 판",
    "tasks": [{"to": "dave", "toText": "분석가", "text": "월별 집계", "deliverable": "reports/m.csv"},
              {"to": "frank", "toText": "QA", "text": "수치 검증", "deliverable": null},
              {"to": null, "toText": "디자이너", "text": "화면 시안", "deliverable": "design/d.png"}],
    "taskLabels": ["도윤", "지훈"], "gather": true})";

// The record is taken by value, so the caller's base stays unchanged and can be reused for the
// next row. An existing key is overwritten. A QJsonValue() is stored as an explicit null and does
// not remove the key; the ask rows rely on this to tell "remote_matches is null" from "no
// remote_matches".
QJsonObject with(QJsonObject record, const QJsonObject& changes) {
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

} // namespace

// Most tests come in pairs: the slot ending in _data fills a table, and Qt Test runs its partner
// once per row. The column names in addColumn must match those in QFETCH and QTEST, and the values
// streamed into a row must follow the column order and types. No slot leaves state behind for
// another, so a row can be added or run alone.
class TestStepCardLogic : public QObject {
    Q_OBJECT

private slots:
    void head_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("chain");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("lit");
        // No receiver and nothing to decide: the badge asks for a plain confirmation. The next row
        // adds one question, and that alone turns the badge into a decision.
        QTest::newRow("bare") << json(R"({"status": "pending", "fromLabel": "기획자"})") << u"기획자 →"_s
                              << u"사장님 확인"_s << true;
        QTest::newRow("previous owner first")
            << json(R"({"status": "pending", "prevLabel": "팀장", "fromLabel": "기획자", "questions": ["왜?"]})")
            << u"팀장 → 기획자 →"_s << u"사장님 결정"_s << true;
        QTest::newRow("boss task") << json(R"({"status": "boss", "fromLabel": "기획자", "bossTask": "촬영"})")
                                   << u"기획자 →"_s << u"사장님 할 일"_s << true;
        // The "to" here is an empty string, yet the card is expected to have a receiver. What
        // counts is that the value is there, not that it holds text; a record without "to" is
        // treated as having nobody to hand on to.
        QTest::newRow("receiver, boss's turn")
            << json(R"({"status": "pending", "fromLabel": "기획자", "to": "", "toLabel": "디자이너"})")
            << u"기획자 →"_s << u"사장님 승인 → 디자이너"_s << true;
        // Once queued, the badge drops the approval part and names the receiver alone, and it is
        // no longer lit because the boss has nothing left to do on it.
        QTest::newRow("receiver, handed on")
            << json(R"({"status": "queued", "fromLabel": "기획자", "to": "d", "toLabel": "디자이너"})")
            << u"기획자 →"_s << u"디자이너"_s << false;
    }
    void head() {
        QFETCH(QJsonObject, record);
        const Logic::Head head = Logic::head(Handoff(record));
        QTEST(head.chain, "chain");
        QTEST(head.badge, "badge");
        QTEST(head.lit, "lit");
    }

    void lines_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("lines");
        // Four lines at once pin their order: done, files, boss task, content to hand on. The
        // brackets in b[1].png must show as written, and a file whose ok is false still appears,
        // with a cross.
        QTest::newRow("done, files, boss task and content to hand on")
            << json(R"({"status": "pending", "to": "d", "toLabel": "디자이너", "done": "시안 2개",
                "artifacts": [{"path": "a.png", "ok": true}, {"path": "b[1].png", "ok": false}],
                "bossTask": "촬영", "text": "색 확인"})")
            << u"text: 끝낸 것: 시안 2개\ndim: 결과물: ✓ a.png, ✗ b[1].png\nboss: 사장님 할 일: 촬영\n"
               u"dim: 넘길 내용: 색 확인"_s;
        // With a receiver and no artifacts the files line turns into an explanation. Several later
        // rows set "revision" for this reason: it keeps this line out, so they can show the line
        // they are about.
        QTest::newRow("a receiver without files") << json(R"({"status": "pending", "to": "d", "text": "색"})")
                                                  << u"dim: 결과물: 없음 (다음 사람에게 넘기려면 결과물 파일이 있어야 "
                                                     u"합니다)\ndim: 넘길 내용: 색"_s;
        QTest::newRow("a revision needs no files")
            << json(R"({"status": "queued", "to": "d", "toLabel": "디자이너", "revision": true})")
            << u"revise: ↩ 앞 단계 담당(디자이너)에게 고칠 것을 부탁하는 수정 요청입니다."_s;
        // Both holdFor and nextOwnLabel are set, but one line is expected: the hold replaces the
        // note about the sender's next stage.
        QTest::newRow("hold for a later stage, before the next own stage")
            << json(R"({"status": "pending", "fromLabel": "기획자", "holdFor": "촬영", "nextOwnLabel": "편집"})")
            << u"info: 고르면 기획자님이 확정본(가이드 등)을 만들어 다시 보고해요. 그다음에 사장님 '촬영' 차례예요."_s;
        // Guards against filling the text with chained arg() calls. The first call would put "%1"
        // in for the sender, and the second would then replace that inserted "%1" with "%2%1",
        // leaving the real second marker unfilled. Both values have to go in together.
        QTest::newRow("labels holding place markers stay as written")
            << json(R"({"status": "pending", "fromLabel": "%1", "holdFor": "%2%1"})")
            << u"info: 고르면 %1님이 확정본(가이드 등)을 만들어 다시 보고해요. 그다음에 사장님 '%2%1' 차례예요."_s;
        QTest::newRow("next own stage") << json(R"({"status": "pending", "fromLabel": "기획자", "nextOwnLabel": "편집"})")
                                        << u"info: 결정하면 기획자님이 이어서 '편집' 단계를 합니다 (흐름)"_s;
        // The record would give a next-stage note, a fork line, a pipeline warning and a
        // receiver-not-found warning if it were pending. As delivered it must give no line.
        QTest::newRow("flow notes only while pending")
            << json(R"({"status": "delivered", "fromLabel": "기획자", "nextOwnLabel": "편집", "offPipeline": true,
                "splitLabels": ["가", "나"], "toText": "누구"})")
            << QString();
        // The toText matches nobody by itself and there is no "to", but the fork line stands in
        // for the receiver-not-found warning.
        QTest::newRow("fork to two") << json(R"({"status": "pending", "splitLabels": ["가", "나"], "splitTo": 1,
                "toText": "가, 나"})")
                                     << u"info: ⇉ 승인하면 가님, 나님에게 동시에 넘어가 각자 일합니다 (흐름)."_s;
        QTest::newRow("one split label is no fork") << json(R"({"status": "pending", "splitLabels": ["가"]})")
                                                    << QString();
        QTest::newRow("join without labels")
            << json(R"({"status": "queued", "to": "d", "toLabel": "편집자", "revision": true, "waitJoin": true})")
            << u"join: ⧗ 동시에 하는 다른 갈래가 끝나면 편집자님에게 함께 넘어갑니다.\n"
               u"revise: ↩ 앞 단계 담당(편집자)에게 고칠 것을 부탁하는 수정 요청입니다."_s;
        // An empty object in waitJoin counts as waiting just as true does in the row above, so the
        // check must not depend on the object having content. The labels appear in brackets, and
        // the brackets are left out when there are none.
        QTest::newRow("join with two labels")
            << json(R"({"status": "queued", "to": "d", "toLabel": "편집자", "revision": true, "waitJoin": {},
                "waitLabels": ["자막", "음악"]})")
            << u"join: ⧗ 동시에 하는 다른 갈래 (자막, 음악)가 끝나면 편집자님에게 함께 넘어갑니다.\n"
               u"revise: ↩ 앞 단계 담당(편집자)에게 고칠 것을 부탁하는 수정 요청입니다."_s;
        QTest::newRow("off the pipeline") << json(R"({"status": "pending", "to": "d", "toLabel": "마케터",
                "revision": true, "offPipeline": true})")
                                          << u"revise: ↩ 앞 단계 담당(마케터)에게 고칠 것을 부탁하는 수정 요청입니다.\n"
                                             u"caution: ⚠ 마케터님은 팀 일의 흐름에서 다음 차례가 아니에요."_s;
        // The raw string uses the delimiter x because the JSON contains a closing bracket directly
        // followed by a quote, which would end a plain R"( )" literal early.
        QTest::newRow("receiver not found, fired mark dropped")
            << json(R"x({"status": "pending", "toText": "서연 (퇴사)"})x")
            << u"caution: ⚠ 넘길 곳 \"서연\" 을(를) 팀에서 찾지 못했어요. [확인]을 누르면 아무에게도 넘어가지 않아요. "
               u"넘기려면 [수정 요청]으로 받을 사람을 한 명씩 다시 적게 해 주세요."_s;
        // With options the receiver is settled by the pick, so an unknown toText on the record
        // itself gives no warning.
        QTest::newRow("receiver not found but options decide")
            << json(R"({"status": "pending", "toText": "서연", "options": ["A"]})") << QString();
        // Two spaces are treated as no receiver at all. Without trimming, the card would warn
        // about a receiver with a blank name.
        QTest::newRow("blank receiver text") << json(R"({"status": "pending", "toText": "  "})") << QString();
        // The status is done, so unlike the flow notes this warning does not depend on the card
        // being pending.
        QTest::newRow("bounce") << json(R"({"status": "done", "bounce": true})")
                                << u"caution: ⚠ 앞 사람에게서 받은 일을 그대로 되돌려 보내려 합니다. 떠넘기기인지 확인해 "
                                   u"주세요."_s;
    }
    void lines() {
        QFETCH(QJsonObject, record);
        QTEST(seen_lines(Handoff(record)), "lines");
    }

    void options_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("captions");
        // One option per kind of receiver. "@back" and an empty entry both answer the sender,
        // since the record has no "to". A label starting with "?" is not in the team and one
        // starting with "!" is off the pipeline; the mark itself is not shown. Indexes count from
        // 0, so picked 1 fills the bullet of B and suggested 4 marks E.
        QTest::newRow("suffix per receiver")
            << json(R"({"fromLabel": "기획자", "decide": "톤", "options": ["밝게", "어둡게", "중간", "흑백", "원본"],
                "optionTo": ["@back", "", "x", "y", "d"], "optionToLabels": ["", "", "?엑스", "!와이", "디자이너"],
                "suggested": 4})")
            << 1 << u"1. 톤 — 하나를 고르세요"_s
            << QStringList{u"○  A. 밝게  → 기획자님에게만 답"_s, u"●  B. 어둡게  → 기획자님에게만 답"_s,
                           u"○  C. 중간  → 엑스 (팀에 없음)"_s, u"○  D. 흑백  → 와이 (일의 흐름에 없음)"_s,
                           u"○  E. 원본  → 디자이너님에게  · 직원 추천"_s};
        // Unlike the row above, the record has a receiver, so the empty entry forwards. The name
        // comes from the option's own label, 편집자, and not from the record's toLabel, 디자이너.
        QTest::newRow("an empty entry with a receiver goes to the label")
            << json(R"({"to": "d", "toLabel": "디자이너", "options": ["A안"], "optionTo": [""],
                "optionToLabels": ["편집자"]})")
            << 0 << u"1. 결정할 것 — 하나를 고르세요"_s << QStringList{u"●  A. A안  → 편집자님에게"_s};
        // Option B has no entry in either list and takes the record's receiver. The pick of 5 lies
        // past the two options, so no bullet is filled.
        QTest::newRow("short lists fall back to the receiver")
            << json(R"({"to": "d", "toLabel": "디자이너", "options": ["A안", "B안"], "optionTo": ["x"],
                "optionToLabels": ["엑스"]})")
            << 5 << u"1. 결정할 것 — 하나를 고르세요"_s
            << QStringList{u"○  A. A안  → 엑스님에게"_s, u"○  B. B안  → 디자이너님에게"_s};
        // With neither lists nor a receiver the caption has no arrow part at all. That differs
        // from an empty entry in a list, which says the answer goes to the sender.
        QTest::newRow("no receiver, no lists") << json(R"({"options": ["A안"]})") << -1
                                               << u"1. 결정할 것 — 하나를 고르세요"_s << QStringList{u"○  A. A안"_s};
        QTest::newRow("no options") << json(R"({"questions": ["왜?"]})") << 0 << QString() << QStringList();
    }
    void options() {
        QFETCH(QJsonObject, record);
        QFETCH(int, picked);
        const Handoff h(record);
        QTEST(Logic::options_heading(h), "heading");
        QStringList captions;
        for (const Logic::Option& o : Logic::options(h, picked)) {
            captions.append(o.caption);
            // The pick shows in three places: the flag, the tint and the bullet. These checks hold
            // them together for each option, while the captions column decides which option should
            // carry the bullet.
            QCOMPARE(o.tint, o.picked ? Logic::C_PICKED : Logic::C_OPTION);
            QCOMPARE(o.caption.startsWith(u"●"_s), o.picked);
        }
        QTEST(captions, "captions");
    }

    // The number in the heading depends on the rest of the card. Questions are part 2 when options
    // take part 1, and part 1 when they stand alone; a record without questions has an empty
    // heading.
    void questions() {
        const Handoff with_options(json(FULL));
        QCOMPARE(Logic::questions_heading(with_options), u"2. 질문에 답해 주세요 (모르면 비워 두세요)"_s);
        QCOMPARE(Logic::question_labels(with_options), QStringList{u"Q1. 폰트는?"_s});
        const Handoff alone(json(R"({"questions": ["폰트는?", "크기는?"]})"));
        QCOMPARE(Logic::questions_heading(alone), u"1. 질문에 답해 주세요 (모르면 비워 두세요)"_s);
        // The extra brackets around the list are needed because QCOMPARE is a macro: a comma
        // inside bare braces would be read as separating macro arguments. The one-element list
        // above has no comma and does without them.
        QCOMPARE(Logic::question_labels(alone), (QStringList{u"Q1. 폰트는?"_s, u"Q2. 크기는?"_s}));
        QCOMPARE(Logic::questions_heading(Handoff()), QString());
    }

    void main_button_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("hint_role");
        // These two hints recur in the table. The reminder to pick is shown in the caution colour
        // because the boss can act on it right here; the missing file is a block, as it takes a
        // new report from the sender.
        const QString pick = u"위에서 하나를 골라야 보낼 수 있습니다."_s;
        const QString no_file = u"결과물 파일이 없어 넘길 수 없습니다. 수정 요청을 보내 주세요."_s;
        QTest::newRow("options and no pick: the reminder")
            << json(R"({"fromLabel": "기획자", "options": ["A", "B"]})") << -1 << u"✔ 답 보내기"_s << false << pick
            << u"caution"_s;
        // Two options have the indexes 0 and 1, so 2 must behave exactly like -1 and must not read
        // past the list.
        QTest::newRow("a pick past the options is no pick")
            << json(R"({"fromLabel": "기획자", "options": ["A", "B"]})") << 2 << u"✔ 답 보내기"_s << false << pick
            << u"caution"_s;
        // Two reasons hold at once: no pick, and a receiver without a file. The file wins, because
        // picking an option would not unblock the card.
        QTest::newRow("a missing file outranks the reminder")
            << json(R"({"to": "d", "toLabel": "디자이너", "options": ["A", "B"]})") << -1
            << u"✔ 결정·답하고 디자이너님에게 넘기기"_s << false << no_file << u"block"_s;
        // The caption falls back to a plain "send", as there is no known person to name. The hint
        // quotes the label without its "?".
        QTest::newRow("\"?\" label: bad target")
            << json(R"({"options": ["A", "B"], "optionTo": ["x", "y"], "optionToLabels": ["?엑스", "와이"]})") << 0
            << u"✔ 보내기"_s << false
            << u"이 선택지의 받는 사람 \"엑스\" 을(를) 팀에서 찾지 못했습니다. 수정 요청을 보내 주세요."_s << u"block"_s;
        // This receiver does exist, so the caption names them although the button is off. The
        // record has no artifacts either, yet the hint speaks of the pipeline.
        QTest::newRow("\"!\" label: off the pipeline")
            << json(R"({"options": ["A", "B"], "optionTo": ["x", "y"], "optionToLabels": ["!엑스", "와이"]})") << 0
            << u"✔ 엑스님에게 넘기기"_s << false
            << u"엑스님은 팀 일의 흐름에서 다음 차례가 아니에요. 수정 요청으로 다시 적게 하거나 팀 앱에서 일의 흐름을 "
               u"고쳐 주세요."_s
            << u"block"_s;
        // The produced file is there on purpose: it rules out the missing-file reason and leaves
        // the pipeline as the sole thing blocking the button.
        QTest::newRow("receiver off the pipeline")
            << json(R"({"to": "m", "toLabel": "마케터", "offPipeline": true, "artifacts": [{"path": "a", "ok": true}]})")
            << -1 << u"✔ 마케터님에게 넘기기"_s << false
            << u"마케터님은 팀 일의 흐름에서 다음 차례가 아니에요. 수정 요청으로 다시 적게 하거나 팀 앱에서 일의 흐름을 "
               u"고쳐 주세요."_s
            << u"block"_s;
        QTest::newRow("boss task, receiver, produced file")
            << json(R"({"bossTask": "촬영", "to": "e", "toLabel": "편집자", "artifacts": [{"path": "a", "ok": true}]})")
            << -1 << u"✔ 시작하기 · 끝나면 파일 올려 편집자님에게"_s << true << QString() << u"dim"_s;
        // Same record as the row above except that ok is false. A listed file that was not
        // produced counts as no file, so handing on is blocked.
        QTest::newRow("boss task, receiver, no produced file")
            << json(R"({"bossTask": "촬영", "to": "e", "toLabel": "편집자", "artifacts": [{"path": "a", "ok": false}]})")
            << -1 << u"✔ 시작하기 · 끝나면 파일 올려 편집자님에게"_s << false << no_file << u"block"_s;
        QTest::newRow("boss task with a decision")
            << json(R"({"bossTask": "촬영", "to": "e", "toLabel": "편집자", "questions": ["장소?"],
                "artifacts": [{"path": "a", "ok": true}]})")
            << -1 << u"✔ 결정하고 시작하기 · 끝나면 파일 올려 편집자님에게"_s << true << QString() << u"dim"_s;
        // Without a receiver nothing is handed on, so no file is asked for and the caption
        // promises to tell the sender instead.
        QTest::newRow("boss task, nothing forwards")
            << json(R"({"bossTask": "게시", "fromLabel": "기획자"})") << -1 << u"✔ 시작하기 · 끝나면 기획자님에게 알리기"_s
            << true << QString() << u"dim"_s;
        QTest::newRow("revision needs no file") << json(R"({"to": "d", "toLabel": "디자이너", "revision": true})")
                                                << -1 << u"✔ 승인하고 디자이너님에게 넘기기"_s << true << QString()
                                                << u"dim"_s;
        QTest::newRow("bare record") << json(R"({"fromLabel": "기획자"})") << -1 << u"확인"_s << true << QString()
                                     << u"dim"_s;
        // holdFor and nextOwnLabel are both set, and as in the lines the hold decides the wording.
        // The next row drops holdFor and gets the text about the sender going on.
        QTest::newRow("hold for a confirmed version")
            << json(R"({"fromLabel": "기획자", "options": ["A"], "holdFor": "촬영", "nextOwnLabel": "편집"})") << 0
            << u"✔ 결정해서 기획자님에게 보내기 · 확정본 받기"_s << true << QString() << u"dim"_s;
        QTest::newRow("the sender goes on") << json(R"({"fromLabel": "기획자", "options": ["A"], "nextOwnLabel": "편집"})")
                                            << 0 << u"✔ 결정하고 기획자님이 '편집' 이어서 하기"_s << true << QString()
                                            << u"dim"_s;
        // The picked option goes back to the sender while the other would forward. Neither the
        // caption nor the file rule may look at the other option: there are no artifacts, and the
        // button is still enabled.
        QTest::newRow("answers back while another option forwards")
            << json(R"({"fromLabel": "기획자", "options": ["A", "B"], "optionTo": ["@back", "d"],
                "optionToLabels": ["", "디자이너"]})")
            << 0 << u"✔ 결정·답하고 기획자님에게 보내기"_s << true << QString() << u"dim"_s;
        // When the record brings "sends", the pick is an index into it: 2 takes the third entry,
        // with its text as caption and its note as hint. The record has a receiver and no
        // artifacts, yet the button is enabled, so the ready plan goes ahead of the file rule.
        QTest::newRow("third plan of three")
            << json(R"({"options": ["A", "B", "C"], "to": "d", "sends": [
                {"text": "보내기 1", "note": null, "start": false, "back": true},
                {"text": "보내기 2", "note": "둘째", "start": false, "back": false},
                {"text": "✔ 셋째로 시작", "note": "끝나면 올려 주세요", "start": true, "back": false}]})")
            << 2 << u"✔ 셋째로 시작"_s << true << u"끝나면 올려 주세요"_s << u"dim"_s;
        // Plans do not replace the need to pick. With two options and no pick there is no entry to
        // use, so the default caption and the reminder appear.
        QTest::newRow("plans and no pick")
            << json(R"({"options": ["A", "B"], "sends": [{"text": "1"}, {"text": "2"}]})") << -1 << u"✔ 보내기"_s
            << false << pick << u"caution"_s;
        // A card without options has nothing to pick, so the single plan is used even with picked
        // at -1. A missing text gives the default caption and a null note gives an empty hint.
        QTest::newRow("plan without caption or note")
            << json(R"({"to": "d", "sends": [{"note": null, "start": true}]})") << -1 << u"✔ 보내기"_s << true
            << QString() << u"dim"_s;
    }
    void main_button() {
        QFETCH(QJsonObject, record);
        QFETCH(int, picked);
        const Logic::MainButton b = Logic::main_button(Handoff(record), picked);
        QTEST(b.caption, "caption");
        QTEST(b.enabled, "enabled");
        QTEST(b.hint, "hint");
        // The hint colour is checked even when the hint is empty; those rows expect "dim".
        QTEST(role(b.hint_color), "hint_role");
    }

    void decision_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QJsonObject>("args"); // empty: nothing is sent
        // The smallest request: id, empty answers and start. Neither "choice" nor "back" may be
        // present, and as the whole object is compared, an extra key such as a choice of -1 would
        // fail the row.
        QTest::newRow("bare record") << json(R"({"id": "h1", "status": "pending"})") << -1 << QStringList()
                                     << json(R"({"handoff": "h1", "answers": [], "start": false})");
        QTest::newRow("boss task starts")
            << json(R"({"id": "h2", "status": "pending", "bossTask": "촬영", "to": "e",
                "artifacts": [{"path": "a", "ok": true}]})")
            << -1 << QStringList() << json(R"({"handoff": "h2", "answers": [], "start": true})");
        // The start and back values are copied from the third plan, not from the first two, which
        // hold the opposite. "back" is sent even though it is false, and "choice" is the index
        // counted from 0.
        QTest::newRow("third plan")
            << json(R"({"id": "h3", "status": "pending", "options": ["A", "B", "C"], "sends": [
                {"text": "1", "start": false, "back": true}, {"text": "2", "start": false, "back": true},
                {"text": "3", "start": true, "back": false}]})")
            << 2 << QStringList() << json(R"({"handoff": "h3", "answers": [], "start": true, "back": false, "choice": 2})");
        // Two answers come in for three questions. The list is filled up with an empty string so
        // that answer n still belongs to question n, and spaces and line breaks around the text
        // are removed.
        QTest::newRow("answers trimmed, one per question")
            << json(R"({"id": "h4", "status": "pending", "questions": ["왜?", "언제?", "어디?"]})") << -1
            << QStringList{u"  그냥 \n"_s, u""_s}
            << json(R"({"handoff": "h4", "answers": ["그냥", "", ""], "start": false})");
        QTest::newRow("no pick sends nothing") << json(R"({"id": "h5", "status": "pending", "options": ["A"]})") << -1
                                               << QStringList() << QJsonObject();
        // The same reasons that disable the main button also stop the request: no pick, an unknown
        // receiver, a missing file. A press that gets past the button therefore still sends
        // nothing.
        QTest::newRow("bad target sends nothing")
            << json(R"({"id": "h6", "status": "pending", "options": ["A"], "optionTo": ["x"], "optionToLabels": ["?x"]})")
            << 0 << QStringList() << QJsonObject();
        QTest::newRow("missing file sends nothing") << json(R"({"id": "h7", "status": "pending", "to": "d"})") << -1
                                                    << QStringList() << QJsonObject();
        QTest::newRow("handled card sends nothing") << json(R"({"id": "h8", "status": "done"})") << -1
                                                    << QStringList() << QJsonObject();
    }
    void decision() {
        QFETCH(QJsonObject, record);
        QFETCH(int, picked);
        QFETCH(QStringList, answers);
        QFETCH(QJsonObject, args);
        const HandoffRequests::Request r = Logic::decision(Handoff(record), picked, answers);
        // A refused decision is a request with neither type nor args. Checking both means a
        // half-filled request, such as a type without its arguments, fails as well.
        QCOMPARE(r.type, args.isEmpty() ? QString() : u"handoff.approve"_s);
        QCOMPARE(r.args, args);
    }

    void controls_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<bool>("talk");
        QTest::addColumn<bool>("read_only");
        QTest::addColumn<QString>("controls");
        QTest::addColumn<QString>("note");
        const QString locked = u"결정은 사장님이 해요"_s;
        // The FULL record has options, a question and a rewind target, so each of them brings its
        // control. The bare record in the next row has none of these and keeps the main button and
        // close.
        QTest::newRow("owner, pending, everything") << json(FULL) << true << false
                                                    << u"options questions main talk rewind close"_s << QString();
        QTest::newRow("owner, pending, bare") << json(R"({"status": "pending"})") << false << false
                                              << u"main close"_s << QString();
        QTest::newRow("executive, pending") << json(FULL) << true << true << QString() << locked;
        QTest::newRow("executive, boss stage") << json(R"({"status": "boss"})") << false << true << QString()
                                               << locked;
        // Handed on to a receiver, here again an empty "to" that still counts. The controls for
        // deciding are gone and sending more files is what remains, even though talk is on.
        QTest::newRow("owner, handed on") << json(R"({"status": "delivered", "to": ""})") << true << false
                                          << u"more_files"_s << QString();
        // The locked note appears where the owner would have something to press. This card would
        // offer more files; the next one, done without a receiver, offers nothing, so there is
        // nothing to explain and no note.
        QTest::newRow("executive, handed on") << json(R"({"status": "done", "to": "d"})") << true << true << QString()
                                              << locked;
        QTest::newRow("executive, nothing to press") << json(R"({"status": "done"})") << true << true << QString()
                                                     << QString();
        // Having a receiver is not enough for sending more files: a rejected card reached nobody.
        QTest::newRow("rejected with a receiver") << json(R"({"status": "rejected", "to": "d"})") << true << false
                                                  << QString() << QString();
    }
    void controls() {
        QFETCH(QJsonObject, record);
        QFETCH(bool, talk);
        QFETCH(bool, read_only);
        // The relay argument is left at its default because it concerns ask cards; ask_controls()
        // passes it.
        const Logic::Controls c = Logic::controls(Handoff(record), talk, read_only);
        QTEST(seen_controls(c), "controls");
        QTEST(c.locked_note, "note");
    }

    void handled_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("text");
        QTest::newRow("queued") << json(R"({"status": "queued", "toLabel": "디자이너"})")
                                << u"승인함 · 디자이너님이 하던 일을 끝내면 넘어갑니다"_s;
        QTest::newRow("queued, rewound") << json(R"({"status": "queued", "toLabel": "팀장", "rewind": true})")
                                         << u"↩ 팀장님에게 되돌림 · 하던 일을 끝내면 전달"_s;
        QTest::newRow("delivered") << json(R"({"status": "delivered", "toLabel": "디자이너"})")
                                   << u"승인함 · 디자이너님이 진행 중"_s;
        QTest::newRow("delivered, rewound") << json(R"({"status": "delivered", "toLabel": "팀장", "rewind": true})")
                                            << u"↩ 팀장님에게 되돌림 · 다시 하는 중"_s;
        // The rewind flag is set but must not show: a finished boss task has its own text.
        QTest::newRow("done, boss task") << json(R"({"status": "done", "bossTask": "촬영", "rewind": true})")
                                         << u"사장님 할 일 끝냄"_s;
        QTest::newRow("done, boss task with a choice")
            << json(R"({"status": "done", "bossTask": "촬영", "choice": "A. 밝게"})") << u"사장님 할 일 끝냄 · 결정: A. 밝게"_s;
        // A boss task with a receiver reads as a plain answer, without the words about the boss's
        // task being finished.
        QTest::newRow("done, boss task handed on") << json(R"({"status": "done", "bossTask": "촬영", "to": "d"})")
                                                   << u"답함"_s;
        QTest::newRow("done with a choice") << json(R"({"status": "done", "choice": "B"})") << u"답함 · 결정: B"_s;
        // "why" is looked at before the feedback. The feedback here would otherwise turn the text
        // into "수정 요청함: 색", as in the revision row below.
        QTest::newRow("replaced") << json(R"({"status": "rejected", "why": "replaced", "feedback": "색"})")
                                  << u"새 보고로 대체됨 (최신 카드에서 처리)"_s;
        // This record has no "why". The closing has to be recognised from the exact feedback
        // sentence, or the card would call it a revision request.
        QTest::newRow("closed, older server") << json(R"({"status": "rejected", "feedback": "사장님이 카드를 닫음"})")
                                              << u"닫음"_s;
        QTest::newRow("reset") << json(R"({"status": "rejected", "why": "reset"})") << u"취소함"_s;
        QTest::newRow("redo") << json(R"({"status": "rejected", "why": "redo"})")
                              << u"취소함 (앞 단계부터 다시 진행)"_s;
        QTest::newRow("revision request") << json(R"({"status": "rejected", "feedback": "더 밝게"})")
                                          << u"수정 요청함: 더 밝게"_s;
        QTest::newRow("rejected bare") << json(R"({"status": "rejected"})") << u"반려함"_s;
        // A status the code does not know is shown as it came, so the line is not left empty.
        QTest::newRow("unknown status") << json(R"({"status": "paused"})") << u"paused"_s;
    }
    void handled() {
        QFETCH(QJsonObject, record);
        QTEST(Logic::handled_text(Handoff(record)), "text");
    }

    void handed_on_files() {
        const Handoff sent(json(R"({"status": "done", "to": "d", "toLabel": "편집자", "bossFiles": ["a.mp4", "b.jpg"]})"));
        QCOMPARE(Logic::sent_files(sent), u"보낸 파일: a.mp4, b.jpg"_s);
        QCOMPARE(Logic::more_files_caption(sent), u"📎 편집자님에게 파일 더 보내기"_s);
        QCOMPARE(Logic::sent_files(Handoff(json(R"({"status": "done"})"))), QString());
    }

    void boss_stage_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QStringList>("texts");
        // The eight texts stand in the order in which boss_stage() collects them, so a new text
        // has to be added at the same position in both places.
        QTest::newRow("with a receiver")
            << json(R"({"status": "boss", "fromLabel": "기획자", "to": "e", "toLabel": "편집자", "choice": "A"})")
            << QStringList{u"결정: A"_s, u"▶ 지금 사장님 차례입니다"_s,
                           u"끝나면 [끝냈어요] 를 누르세요. 찍은 영상·사진이 있으면 올려서 편집자님에게 넘기고, 게시처럼 "
                           u"파일이 없으면 메모(예: 게시 링크)만 남겨도 됩니다."_s,
                           u"메모 (선택: 게시 링크, 촬영하며 바뀐 점 등)"_s, u"📎 파일 올리고 끝냈어요 · 편집자님에게 넘기기"_s,
                           u"✔ 끝냈어요 · 편집자님에게 넘기기"_s, u"편집자님에게 보낼 파일 (여러 개 고를 수 있어요)"_s,
                           u"올렸습니다. 편집자님에게 보내는 중..."_s};
        // The record has a toLabel but no "to". The label alone does not make a receiver, so the
        // texts name the sender, and the guide talks of telling them rather than handing files on.
        // Without a choice the first text is empty.
        QTest::newRow("without a receiver")
            << json(R"({"status": "boss", "fromLabel": "기획자", "toLabel": "편집자"})")
            << QStringList{QString(), u"▶ 지금 사장님 차례입니다"_s,
                           u"끝나면 [끝냈어요] 를 누르세요. 기획자님에게 알려 이어서 하게 합니다. 파일이나 메모(예: 게시 "
                           u"링크)를 같이 보낼 수 있어요."_s,
                           u"메모 (선택: 게시 링크, 촬영하며 바뀐 점 등)"_s, u"📎 파일 올리고 끝냈어요 · 기획자님에게 알리기"_s,
                           u"✔ 끝냈어요 · 기획자님에게 알리기"_s, u"기획자님에게 보낼 파일 (여러 개 고를 수 있어요)"_s,
                           u"올렸습니다. 기획자님에게 보내는 중..."_s};
    }
    void boss_stage() {
        QFETCH(QJsonObject, record);
        const Handoff h(record);
        const Logic::BossStage s = Logic::boss_stage(h);
        QTEST((QStringList{s.choice, s.turn, s.guide, s.memo_placeholder, s.upload, s.finish, Logic::picker_title(h),
                           Logic::upload_sending(h)}),
              "texts");
    }

    void upload_failures() {
        // The two failures differ in their ending: the second invites another press, the first
        // gives the reason alone.
        QCOMPARE(Logic::upload_dir_failed(u"권한 없음"_s), u"올리지 못했습니다: 권한 없음"_s);
        QCOMPARE(Logic::upload_failed(u"연결 끊김"_s), u"올리지 못했습니다: 연결 끊김 (다시 눌러 주세요)"_s);
    }

    void rewind_row() {
        // Three targets for the three forms of an entry. A stage equal to the role (기획) is not
        // repeated, a different stage (시안) is added in brackets, and an empty stage adds nothing.
        const Handoff h(json(R"({"fromLabel": "편집자", "rewindTargets": [
            {"name": "pm", "label": "팀장", "role": "기획", "stage": "기획"},
            {"name": "d", "label": "디자이너", "role": "디자인", "stage": "시안"},
            {"name": "w", "label": "작가", "role": "글", "stage": ""}]})"));
        QCOMPARE(Logic::rewind_question(h), u"누구에게 되돌릴까요? (편집자님의 결과물이 함께 갑니다)"_s);
        QCOMPARE(Logic::rewind_entries(h),
                 (QStringList{u"팀장 · 기획"_s, u"디자이너 · 디자인  (시안 단계)"_s, u"작가 · 글"_s}));
        QCOMPARE(Logic::rewind_send(h, 1), u"↩ 디자이너님에게 되돌리기"_s);
        // Index 7 is past the three targets and falls back to the first, so the button still names
        // somebody instead of reading outside the list.
        QCOMPARE(Logic::rewind_send(h, 7), u"↩ 팀장님에게 되돌리기"_s);
        // A note of nothing but spaces and line breaks counts as empty, so a rewind cannot be sent
        // without a word of what to do again.
        QVERIFY(!Logic::rewind_ready(u" \n "_s));
        QVERIFY(Logic::rewind_ready(u"다시"_s));
    }

    void close_button() {
        QCOMPARE(Logic::close_caption(false), u"카드 닫기"_s);
        QCOMPARE(Logic::close_caption(true), u"정말 닫을까요? 한 번 더 누르면 닫혀요 (아무에게도 안 보냄)"_s);
        QCOMPARE(Logic::close_color(true), Logic::C_CAUTION);
        // The resting colour is left open; what matters is that the armed button looks different
        // from it.
        QVERIFY(Logic::close_color(false) != Logic::C_CAUTION);
    }

    // A produced file is a link whose path comes back whole, whatever it holds; a missing one is no link.
    void file_links_data() {
        QTest::addColumn<QString>("path");
        // Each path holds characters that are special in some link or markup form. A bracket could
        // end a bracketed link, "%5D" would turn into "]" if it were decoded once too often, and
        // quotes or tags could end the attribute or start an element.
        QTest::newRow("closing bracket") << u"out/a]b.png"_s;
        QTest::newRow("opening bracket") << u"out/[초안] 1.png"_s;
        QTest::newRow("percent sign as written") << u"out/%5D.txt"_s;
        QTest::newRow("markup and quotes") << u"<b>\"a\"&'b'.md"_s;
    }
    void file_links() {
        QFETCH(QString, path);
        // The record is built from objects rather than JSON text, since the paths contain quotes
        // that would have to be escaped by hand. The second file is missing and must not become a
        // link.
        QJsonObject record{{u"artifacts"_s, QJsonArray{QJsonObject{{u"path"_s, path}, {u"ok"_s, true}},
                                                       QJsonObject{{u"path"_s, u"gone<i>.png"_s}, {u"ok"_s, false}}}}};
        const QString html = Logic::files_html(Handoff(record));
        const QList<Logic::Line> lines = Logic::lines(Handoff(record));
        // The size is tested first so that at(0) is not reached on an empty list.
        QVERIFY(lines.size() == 1 && lines.at(0).files);
        // The capture stops at the first quote. If a quote in a path reached the attribute
        // unescaped, the captured part would be too short and the comparison with the path would
        // fail.
        const QRegularExpression link(u"<a href=\"([^\"]*)\""_s);
        QRegularExpressionMatchIterator it = link.globalMatch(html);
        QVERIFY(it.hasNext());
        // The attribute text goes to linked_path() exactly as it stands in the HTML, with no
        // entities decoded in between, so the encoding must survive being read that way.
        QCOMPARE(Logic::linked_path(it.next().captured(1)), path);
        QVERIFY(!it.hasNext());
        // Shown with places to break a long path, which are not part of it.
        QCOMPARE(QTextDocumentFragment::fromHtml(html).toPlainText().remove(QChar(0x200B)),
                 u"결과물: ✓ %1, ✗ gone<i>.png"_s.arg(path));
        // An ordinary web address was not made by files_html(), so it gives no path and cannot be
        // taken for a file of the card.
        QCOMPARE(Logic::linked_path(u"https://example.com"_s), QString());
    }

    // A label of a megabyte costs what a short one does: every text handed out is cut before layout.
    void peer_text_cut() {
        // 1 << 20 is 1,048,576 characters, far above the limit of 1000 that the checks below use.
        const QString huge(1 << 20, u'가');
        QJsonObject record = json(R"({"status": "pending", "to": "d", "revision": true, "options": ["A"]})");
        for (const char* key : {"fromLabel", "prevLabel", "toLabel", "decide", "done", "text"})
            record.insert(QLatin1String(key), huge);
        // Two kinds of size at once: two labels of a megabyte, and 100,000 short ones. Cutting
        // each label by itself would still leave a line of more than 100,000 characters, so the
        // joined text has to be limited too.
        record.insert(u"splitLabels"_s, QJsonArray::fromStringList(QStringList{huge, huge} + QStringList(100000, u"나"_s)));
        const Handoff h(record);
        QVERIFY(Logic::head(h).chain.size() < 1000);
        QVERIFY(Logic::head(h).badge.size() < 1000);
        // The message shows the first 40 characters, enough to tell which line it is without
        // printing a megabyte into the log.
        for (const Logic::Line& l : Logic::lines(h))
            QVERIFY2(l.text.size() < 1000, qPrintable(l.text.left(40)));
        QVERIFY(Logic::options_heading(h).size() < 1000);
        QVERIFY(Logic::options(h, 0).at(0).caption.size() < 1000);
        QVERIFY(Logic::main_button(h, 0).caption.size() < 1000);
    }

    void draft_restore_data() {
        // The column is a QJsonValue and not an object, so that rows can also hold null or a
        // string, as a store might return. The rows are restored against FULL: two options, one
        // question, one rewind target.
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("rewind_to");
        QTest::addColumn<QString>("rewind_note");
        QTest::addColumn<bool>("rewind_open");
        // Even with nothing stored there is one empty answer, because the list is sized by the
        // card's questions and not by the draft.
        QTest::newRow("nothing stored") << QJsonValue() << -1 << QStringList{QString()} << 0 << QString() << false;
        // JSON numbers are doubles, so an index saved as 1 may be read back as 1.0 and must still
        // be accepted.
        QTest::newRow("everything, read back as reals")
            << QJsonValue(json(R"({"picked": 1.0, "answers": ["고딕"], "rewind_to": 0, "rewind_note": "다시"})")) << 1
            << QStringList{u"고딕"_s} << 0 << u"다시"_s << true;
        // The stored draft no longer fits the card. Options run from 0 to 1, so 2 becomes no pick;
        // the second answer has no question and is dropped; rewind target 3 falls back to 0. The
        // note of one space is kept as typed, but being blank it does not open the rewind row.
        QTest::newRow("out of range and extra answers")
            << QJsonValue(json(R"({"picked": 2, "answers": ["a", "b"], "rewind_to": 3, "rewind_note": " "})")) << -1
            << QStringList{u"a"_s} << 0 << u" "_s << false;
        // Values of the wrong type are not converted: the string "1" is no pick, and a bare string
        // is not a list of answers.
        QTest::newRow("wrong types") << QJsonValue(json(R"({"picked": "1", "answers": "a", "rewind_to": 0.5})")) << -1
                                     << QStringList{QString()} << 0 << QString() << false;
        QTest::newRow("not a record") << QJsonValue(u"card"_s) << -1 << QStringList{QString()} << 0 << QString()
                                      << false;
    }
    void draft_restore() {
        QFETCH(QJsonValue, stored);
        const Logic::Draft d = Logic::restore(Handoff(json(FULL)), stored);
        QTEST(d.picked, "picked");
        QTEST(d.answers, "answers");
        QTEST(d.rewind_to, "rewind_to");
        QTEST(d.rewind_note, "rewind_note");
        QTEST(d.rewind_open, "rewind_open");
    }

    void draft_save_data() {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QJsonObject>("saved");
        // Answers are saved with their spaces, unlike in the request, so that restoring the draft
        // gives back what was typed. The empty second answer stays, because another answer has
        // text and the positions must hold.
        QTest::newRow("pick and answers as typed")
            << QJsonValue() << 1 << QStringList{u" 고딕 "_s, QString()}
            << json(R"({"picked": 1, "answers": [" 고딕 ", ""]})");
        // When no answer has text, the whole "answers" key is left out rather than saved as a list
        // of blanks.
        QTest::newRow("blank answers are not kept") << QJsonValue() << 0 << QStringList{u"  "_s}
                                                    << json(R"({"picked": 0})");
        // The old pick and answers must disappear, not linger because the new ones are empty. The
        // empty object tells the caller that nothing is worth keeping.
        QTest::newRow("nothing left: remove the key")
            << QJsonValue(json(R"({"picked": 0, "answers": ["a"]})")) << -1 << QStringList{QString()} << QJsonObject();
        // with_choice() rewrites the pick and the answers and leaves the rewind keys alone;
        // with_rewind() below does the reverse. The two can therefore save separately without
        // wiping each other's part.
        QTest::newRow("rewind keys carried over")
            << QJsonValue(json(R"({"picked": 0, "rewind_to": 1, "rewind_note": "다시"})")) << -1 << QStringList{u"a"_s}
            << json(R"({"answers": ["a"], "rewind_to": 1, "rewind_note": "다시"})");
    }
    void draft_save() {
        QFETCH(QJsonValue, stored);
        QFETCH(int, picked);
        QFETCH(QStringList, answers);
        QTEST(Logic::with_choice(stored, picked, answers), "saved");
    }

    void draft_rewind() {
        const QJsonValue stored(json(R"({"picked": 1, "rewind_to": 0, "rewind_note": "a"})"));
        QCOMPARE(Logic::with_rewind(stored, 2, u"다시 "_s), json(R"({"picked": 1, "rewind_to": 2, "rewind_note": "다시 "})"));
        // A blank note drops the target along with it, although a target of 2 was given: a target
        // without a note is not worth a draft. The pick stays.
        QCOMPARE(Logic::with_rewind(stored, 2, u"  "_s), json(R"({"picked": 1})"));
        QCOMPARE(Logic::with_rewind(QJsonValue(), 0, QString()), QJsonObject());
    }

    void draft_key_and_lifetime_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("drops");
        // Pending and boss are the states in which the boss still has something to type. The other
        // rows, including an unknown status, drop the draft.
        QTest::newRow("pending") << u"pending"_s << false;
        QTest::newRow("boss") << u"boss"_s << false;
        QTest::newRow("queued") << u"queued"_s << true;
        QTest::newRow("rejected") << u"rejected"_s << true;
        QTest::newRow("unknown") << u"paused"_s << true;
    }
    void draft_key_and_lifetime() {
        QFETCH(QString, status);
        const Handoff h(QJsonObject{{u"id"_s, u"h42"_s}, {u"status"_s, status}});
        QCOMPARE(Logic::draft_key(h), u"card:h42"_s);
        QTEST(Logic::drops_draft(h), "drops");
    }

    void ask_head_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("chain");
        QTest::addColumn<QString>("badge");
        // "to" is null and toLabel is empty, so the chain shows "?" in place of a name. The text
        // the sender wrote, "2층 민준", is not used here.
        QTest::newRow("pending, nobody named") << json(ASK_AWAY) << u"하은 → ? 에게 확인 요청 →"_s << u"사장님 결정"_s;
        QTest::newRow("handled, after an earlier owner")
            << with(json(ASK_AWAY), {{u"status"_s, u"queued"_s}, {u"prevLabel"_s, u"팀장"_s}, {u"toLabel"_s, u"민준"_s}})
            << u"팀장 → 하은 → 민준 에게 확인 요청 →"_s << u"처리함"_s;
    }
    void ask_head() {
        QFETCH(QJsonObject, record);
        const Logic::Head head = Logic::head(Handoff(record));
        QTEST(head.chain, "chain");
        QTEST(head.badge, "badge");
        // An ask's lit state follows directly from its status, so it is worked out from the record
        // instead of having its own column.
        QCOMPARE(head.lit, record.value(u"status"_s) == u"pending"_s);
    }

    void ask_lines_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("lines");
        // With a receiver found on this floor, the lines about searching other floors stay out,
        // which lets the round and feedback rows show one addition at a time.
        const QJsonObject to_dave = with(json(ASK_AWAY), {{u"to"_s, u"dave"_s}, {u"toLabel"_s, u"도윤"_s}});
        const QString question = u"question: “이탈률 자료 있나요?”"_s;
        // The fragments start with a line break because they are appended to the question line.
        const QString round = u"\ncaution: ⚠ 이 일에서 확인 요청이 4번째입니다. 서로 미루고 있을 수 있어요. 직접 정해 주시는 걸 권합니다."_s;
        // The warning begins at round 4. The row with round 3 fixes the boundary from the other
        // side, and a record without a round counts as below it.
        QTest::newRow("round 4 warns") << with(to_dave, {{u"round"_s, 4}}) << question + round;
        QTest::newRow("round 3 does not") << with(to_dave, {{u"round"_s, 3}}) << question;
        QTest::newRow("no round does not") << to_dave << question;
        QTest::newRow("feedback while pending") << with(to_dave, {{u"feedback"_s, u"다시 물어봄"_s}})
                                                << question + u"\ncaution: 다시 물어봄"_s;
        // remote_matches has distinct states. An explicit null means the search is still running,
        // an empty list means it found nobody, and a missing key is treated like the empty list.
        // With a match no line is added, since the relay buttons say it.
        QTest::newRow("searching the other floors") << with(json(ASK_AWAY), {{u"remote_matches"_s, QJsonValue()}})
                                                    << question + u"\ndim: 회사의 다른 층에서 \"2층 민준\" 을(를) 찾는 중…"_s;
        const QString nowhere = u"\ncaution: \"2층 민준\" 을(를) 회사의 어느 층에서도 찾지 못했습니다. 직접 답해 주세요."_s;
        QTest::newRow("no search: not found") << json(ASK_AWAY) << question + nowhere;
        QTest::newRow("searched, none found") << with(json(ASK_AWAY), {{u"remote_matches"_s, QJsonArray()}})
                                              << question + nowhere;
        QTest::newRow("found: the buttons tell")
            << with(json(ASK_AWAY), {{u"remote_matches"_s, QJsonArray{QJsonObject{{u"name"_s, u"minjun"_s}}}}})
            << question;
        const QString gone = u"\ncaution: 민준님은 퇴사했습니다. 직접 답해 주세요."_s;
        // The null remote_matches would give the "still searching" line, but a person who has left
        // outranks it. The next row reaches the same text from the mark inside toText, which is
        // cut off the name.
        QTest::newRow("fired") << with(json(ASK_AWAY), {{u"toText"_s, u"민준"_s}, {u"toGone"_s, true},
                                                        {u"remote_matches"_s, QJsonValue()}})
                               << question + gone;
        QTest::newRow("fired, an older server's mark") << with(json(ASK_AWAY), {{u"toText"_s, u"민준 (퇴사)"_s}})
                                                       << question + gone;
        // Round 5 and a feedback are both set, and each would add a line on a pending card.
        QTest::newRow("handled: the question alone")
            << with(json(ASK_AWAY), {{u"status"_s, u"rejected"_s}, {u"round"_s, 5}, {u"feedback"_s, u"x"_s}})
            << question;
    }
    void ask_lines() {
        QFETCH(QJsonObject, record);
        QTEST(seen_lines(Handoff(record)), "lines");
    }

    void ask_status_data() {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QString>("line");
        const QString first200 = QString(200, u'가');
        QTest::newRow("queued") << json(R"({"status": "queued"})") << u"민준님에게 보냄 · 하던 일을 끝내면 답합니다"_s;
        QTest::newRow("delivered") << json(R"({"status": "delivered"})") << u"민준님이 답하는 중"_s;
        QTest::newRow("delivered aside") << json(R"({"status": "delivered", "side": true})")
                                         << u"민준님이 따로 답하는 중 · 하던 일과 섞이지 않아요"_s;
        // "remote" replaces the receiver's label, and it also takes precedence over the "side"
        // wording, which the row above shows without it.
        QTest::newRow("delivered to another floor")
            << json(R"x({"status": "delivered", "side": true, "remote": "민준 (2층 본사)"})x")
            << u"민준 (2층 본사)님이 따로 답하는 중 · 답이 올 때까지 앱을 켜 두세요"_s;
        // The boss's own answer goes before the result, even though both are present.
        QTest::newRow("done, the boss answered") << json(R"({"status": "done", "bossAnswer": "있어요", "result": "없음"})")
                                                 << u"대표님 답: 있어요"_s;
        // The result is 500 characters long: 200 of one letter and 300 of another. The cut falls
        // exactly between them, so a limit off by one would show up as a wrong last letter.
        QTest::newRow("done, a long answer")
            << QJsonObject{{u"status"_s, u"done"_s}, {u"result"_s, QString(first200 + QString(300, u'나'))}}
            << u"민준님 답: "_s + first200 + u"…"_s;
        QTest::newRow("done, relayed") << json(R"x({"status": "done", "remote": "민준 (2층)", "result": "네"})x")
                                       << u"민준 (2층)님 답: 네"_s;
        QTest::newRow("done, nothing said") << json(R"({"status": "done"})") << u"답함"_s;
        QTest::newRow("rejected with feedback") << json(R"({"status": "rejected", "feedback": "층이 꺼져 있어요"})")
                                                << u"층이 꺼져 있어요"_s;
        QTest::newRow("rejected") << json(R"({"status": "rejected"})") << u"보내지 않음"_s;
        QTest::newRow("another status") << json(R"({"status": "paused"})") << u"paused"_s;
    }
    void ask_status() {
        QFETCH(QJsonObject, changes);
        // The inner call gives the ask a receiver, the outer one applies the row's changes. They
        // are applied last, so a row may override anything set before.
        const Handoff h(with(with(json(ASK_AWAY), {{u"to"_s, u"minjun"_s}, {u"toLabel"_s, u"민준"_s}}), changes));
        const Logic::Line line = Logic::handled_line(h);
        QTEST(line.text, "line");
        QCOMPARE(line.color, Logic::C_INFO);
        QCOMPARE(line.lines, 4);
        QCOMPARE(Logic::part(h), Logic::Part::Handled);
    }

    void ask_controls_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<bool>("talk");
        QTest::addColumn<bool>("relay");
        QTest::addColumn<bool>("read_only");
        QTest::addColumn<QString>("controls");
        const QJsonObject found =
            with(json(ASK_AWAY), {{u"remote_matches"_s, QJsonArray{QJsonObject{{u"name"_s, u"minjun"_s}}}}});
        // Built from "found", so the matches are still in the record. The rows using it show that
        // a receiver on this floor leads to the forward button and hides the relays.
        const QJsonObject to_dave = with(found, {{u"to"_s, u"dave"_s}});
        QTest::newRow("work window, a receiver: matches ignored") << to_dave << true << true << false
                                                                  << u"talk close forward"_s;
        QTest::newRow("work window, found elsewhere") << found << true << true << false << u"talk close relays"_s;
        // While the search runs there is no match to relay to and nobody to forward to, so talking
        // and closing are what is left.
        QTest::newRow("work window, still searching")
            << with(json(ASK_AWAY), {{u"remote_matches"_s, QJsonValue()}}) << true << true << false
            << u"talk close"_s;
        QTest::newRow("found, but nobody to relay") << found << true << false << false << u"talk close"_s;
        // With talk and relay both off, the card offers the boss's own answer and no close button.
        // A receiver adds forward to it.
        QTest::newRow("messenger") << json(ASK_AWAY) << false << false << false << u"own_answer"_s;
        QTest::newRow("messenger, a receiver") << to_dave << false << false << false << u"forward own_answer"_s;
        QTest::newRow("handled") << with(to_dave, {{u"status"_s, u"done"_s}}) << true << true << false << QString();
        QTest::newRow("an executive") << found << true << true << true << QString();
    }
    void ask_controls() {
        QFETCH(QJsonObject, record);
        QFETCH(bool, talk);
        QFETCH(bool, relay);
        QFETCH(bool, read_only);
        // The argument order differs from the columns: the table lists relay before read_only, the
        // call takes read_only first. All three are bools, so swapping them would compile without
        // a word.
        const Logic::Controls c = Logic::controls(Handoff(record), talk, read_only, relay);
        QTEST(seen_controls(c), "controls");
        QCOMPARE(c.locked_note.isEmpty(), !read_only);
    }

    void ask_buttons() {
        QJsonArray matches;
        matches.append(QJsonObject{{u"node"_s, u"b"_s}, {u"floor"_s, u"2층 본사"_s}, {u"name"_s, u"minjun"_s},
                                   {u"label"_s, u"민준"_s}});
        // An entry that is not an object is skipped, so three entries give two buttons.
        matches.append(u"not a match"_s);
        matches.append(QJsonObject{{u"node"_s, u"c"_s}, {u"floor"_s, u"연구소"_s}, {u"name"_s, u"mj"_s},
                                   {u"label"_s, u"김민준"_s}});
        const Handoff away(with(json(ASK_AWAY), {{u"remote_matches"_s, matches}}));
        const QList<Logic::Relay> relays = Logic::relays(away);
        QCOMPARE(relays.size(), 2);
        QCOMPARE(relays.at(0).caption, u"➜ 2층 본사 민준님에게 물어보기 · 답은 하은님에게 돌아가요"_s);
        QCOMPARE(relays.at(1).caption, u"➜ 연구소 김민준님에게 물어보기 · 답은 하은님에게 돌아가요"_s);
        // The second button belongs to the third entry of the list, because the bad one in between
        // was dropped. A button's position is therefore no index into the matches, and each relay
        // carries its own match.
        QCOMPARE(relays.at(1).match, matches.at(2).toObject());
        // The matches stay in the record, yet a receiver on this floor removes the relays, in line
        // with the controls.
        const Handoff to_dave(with(away.record(), {{u"to"_s, u"dave"_s}, {u"toLabel"_s, u"도윤"_s}}));
        QVERIFY(Logic::relays(to_dave).isEmpty());
        QCOMPARE(Logic::forward_caption(to_dave), u"➜ 도윤님에게 보내기 · 답은 하은님에게 돌아가요"_s);
        QCOMPARE(Logic::own_answer_caption(away), u"✔ 내가 답하기 · 하은님에게 바로 전달"_s);
    }

    void plan_lines_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("lines");
        // Each member line shows one case. The label 도윤 is preferred to the written 분석가 and the
        // deliverable follows in brackets; a null deliverable leaves the brackets out; the third
        // task has no "to" and no label, so it shows the written name, a cross and the block
        // colour.
        const QString tasks = u"goal: 목표: 대시보드 첫 판\nmember: • 도윤: 월별 집계  (결과물 reports/m.csv)\n"
                              u"member: • 지훈: 수치 검증\nblock: ✗ 디자이너: 화면 시안  (결과물 design/d.png)\n"_s;
        QTest::newRow("gathered by the lead") << json(PLAN)
                                              << tasks + u"dim: 모두 끝나면 결과물을 하은님에게 모아, 팀장이 정리해 보고합니다."_s;
        QTest::newRow("each reports") << with(json(PLAN), {{u"gather"_s, false}})
                                      << tasks + u"dim: 팀원마다 끝나면 각자 사장님께 보고합니다."_s;
    }
    void plan_lines() {
        QFETCH(QJsonObject, record);
        const Handoff h(record);
        QTEST(seen_lines(h), "lines");
        QCOMPARE(Logic::head(h).chain, u"팀장 하은 → 업무 분배 →"_s);
    }

    void plan_decision_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QString>("missing");
        QTest::newRow("a member not found")
            << json(PLAN) << false << u"팀에서 찾지 못한 사람이 있어요. 수정 요청으로 다시 나누게 해 주세요."_s;
        // Qt's JSON containers are values, so toArray() and toObject() return copies. The changed
        // task has to be put back into the array, and the array back into the record, or the row
        // would still test the incomplete plan. taskLabels keeps its two entries: completeness
        // depends on "to", not on the label.
        QJsonObject found = json(PLAN);
        QJsonArray tasks = found.value(u"tasks"_s).toArray();
        QJsonObject third = tasks.at(2).toObject();
        third.insert(u"to"_s, u"gina"_s);
        tasks.replace(2, third);
        found.insert(u"tasks"_s, tasks);
        QTest::newRow("everybody found") << found << true << QString();
    }
    void plan_decision() {
        QFETCH(QJsonObject, record);
        const Handoff h(record);
        QTEST(Logic::plan_complete(h), "complete");
        QTEST(Logic::missing_member(h), "missing");
        // The count is the number of tasks, not of members found: the plan with one unknown member
        // also says 3.
        QCOMPARE(Logic::approve_caption(h), u"✔ 승인하고 3명에게 동시에 지시"_s);
        QCOMPARE(Logic::revise_caption(h), u"↩ 수정 요청 · 하은님이 다시 나눠요"_s);
        // The approve control is present for the incomplete plan too. What tells the two apart is
        // plan_complete() and the missing-member text.
        QCOMPARE(seen_controls(Logic::controls(h, false, false)), u"close approve revise"_s);
        QCOMPARE(seen_controls(Logic::controls(h, true, false)), u"talk close approve revise"_s);
    }

    void plan_status_data() {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QString>("line");
        QTest::newRow("done, three tasks") << json(R"({"status": "done"})") << u"승인함 · 3명에게 동시에 지시"_s;
        QTest::newRow("sent back") << json(R"({"status": "rejected", "feedback": "한 안만"})") << u"수정 요청함: 한 안만"_s;
        // A plan has its own wording for being replaced; a step card says a new report took its
        // place.
        QTest::newRow("replaced") << json(R"({"status": "rejected", "why": "replaced"})") << u"새 분배로 대체됨"_s;
        QTest::newRow("closed") << json(R"({"status": "rejected", "why": "closed"})") << u"닫음"_s;
        // "queued" has its own text on step and ask cards but not on a plan, so it is shown as it
        // came.
        QTest::newRow("another status") << json(R"({"status": "queued"})") << u"queued"_s;
    }
    void plan_status() {
        QFETCH(QJsonObject, changes);
        const Handoff h(with(json(PLAN), changes));
        QTEST(Logic::handled_text(h), "line");
        QCOMPARE(Logic::head(h).badge, u"처리함"_s);
        // Talk is on and still nothing is offered: a plan that is no longer pending has no
        // controls.
        QCOMPARE(seen_controls(Logic::controls(h, true, false)), QString());
    }
};

// QTEST_MAIN supplies main() and runs the slots. The .moc include after it is needed because the
// Q_OBJECT class is defined in this .cpp; without it the class's meta-object code would be missing
// when linking.
QTEST_MAIN(TestStepCardLogic)
#include "tst_step_card_logic.moc"
