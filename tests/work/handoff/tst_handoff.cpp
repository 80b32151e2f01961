// The handoff record as its readers see it (defaults, older servers' forms, kinds and statuses) and the
// requests built from it.
#include "work/handoff/handoff.h"
#include "work/handoff/handoff_requests.h"

#include "core/failure.h"
#include "work/handoff/record_json.h"

#include <QJsonDocument>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// What a reader sees of a record, each part written out so a table row names what it expects.
QString seen(const Handoff& h) {
    // The first arg() call fills %1 to %5 in one pass from five texts, and the chained calls then
    // fill the lowest marker left. Bools print as 0 or 1, so the nine flags read as one row of
    // digits in the order listed.
    QStringList out{
        u"id=%1 kind=%2 status=%3 from=%4 to=%5 receiver=%6"_s.arg(h.id(), h.kind(), h.status(), h.from(), h.to())
            .arg(h.has_receiver()),
        u"texts=[%1]"_s.arg(QStringList{h.from_label(), h.prev_label(), h.to_label(), h.to_text(), h.text(),
                                        h.feedback(), h.created_at(), h.decided_at(), h.done(), h.boss_task(),
                                        h.decide(), h.hold_for(), h.next_own_label(), h.choice(), h.boss_note(),
                                        h.result(), h.boss_answer(), h.remote()}
                               .join(QString())),
        u"lists=%1/%2/%3/%4/%5/%6/%7/%8/%9"_s.arg(h.artifacts().size())
            .arg(h.options().size())
            .arg(h.option_to().size())
            .arg(h.questions().size())
            .arg(h.sends().size())
            .arg(h.rewind_targets().size())
            .arg(h.boss_files().size())
            .arg(h.tasks().size())
            .arg(h.remote_matches().size()),
        u"flags=%1%2%3%4%5%6%7%8%9"_s.arg(h.revision())
            .arg(h.off_pipeline())
            .arg(h.bounce())
            .arg(h.rewind())
            .arg(h.side())
            .arg(h.gather())
            .arg(h.has_split_to())
            .arg(h.has_wait_join())
            .arg(h.to_gone()),
        u"round=%1 suggested=%2 why=%3 searching=%4"_s.arg(h.round()).arg(h.suggested()).arg(h.why()).arg(
            h.remote_search_running()),
    };
    // One string per record lets a single comparison cover every getter at once. The texts are
    // joined with no separator, so this shows that they are all empty but not which one a stray
    // text came from.
    return out.join(u'\n');
}

// The shape must follow the format strings in seen() exactly. Two values do not default to empty
// or 0: round starts at 1, and suggested is -1 when no option is suggested.
const QString EMPTY_SEEN = u"id= kind= status= from= to= receiver=0\ntexts=[]\nlists=0/0/0/0/0/0/0/0/0\n"
                           u"flags=000000000\nround=1 suggested=-1 why= searching=0"_s;

} // namespace

// Qt Test calls each slot that has a matching `_data` slot once per row and fetches the columns by
// name. No state is kept between slots: each one builds its own Handoff from JSON, so rows can be
// added or moved freely.
class TestHandoff : public QObject {
    Q_OBJECT

private slots:
    // A key that is missing, null or of another type reads as nothing.
    void defaults_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::newRow("empty record") << QJsonObject();
        // `remote_matches` is left out of this row on purpose of meaning: for that key null is a
        // value of its own, a search still running, and would turn `searching=0` into 1.
        // ask_matches() covers it.
        QTest::newRow("every key null") << json(R"({
            "id": null, "kind": null, "status": null, "from": null, "to": null, "fromLabel": null,
            "prevLabel": null, "toLabel": null, "toText": null, "text": null, "feedback": null,
            "createdAt": null, "decidedAt": null, "done": null, "bossTask": null, "decide": null,
            "holdFor": null, "nextOwnLabel": null, "choice": null, "bossNote": null, "result": null,
            "bossAnswer": null, "remote": null, "artifacts": null, "options": null, "optionTo": null,
            "questions": null, "sends": null, "rewindTargets": null, "bossFiles": null, "tasks": null,
            "revision": null, "offPipeline": null, "bounce": null, "rewind": null, "side": null,
            "gather": null, "splitTo": null, "waitJoin": null, "toGone": null, "round": null,
            "suggested": null, "why": null})");
        // Values are not converted between types. The text "4" leaves round at 1 and does not
        // become 4, the text "yes" leaves revision at 0, and an object where a list belongs counts
        // as an empty list.
        QTest::newRow("wrong types") << json(R"({
            "id": 7, "kind": ["step"], "to": 3, "text": {"ko": "x"}, "options": "A", "sends": {},
            "revision": "yes", "round": "4", "suggested": "2", "why": 1})");
        // Out of range falls back to the default: round 0 reads as 1, and suggested -3 reads as
        // -1.
        QTest::newRow("numbers out of their range")
            << json(R"({"round": 0, "suggested": -3})");
        // A fraction is refused, not cut down: round 2.5 reads as 1, not 2, and suggested 1.5
        // reads as -1, not 1.
        QTest::newRow("numbers not whole") << json(R"({"round": 2.5, "suggested": 1.5})");
    }
    void defaults() {
        // Every row expects the same EMPTY_SEEN, so the table has no column for an expected value.
        QFETCH(QJsonObject, record);
        QCOMPARE(seen(Handoff(record)), EMPTY_SEEN);
    }

    // Older servers' closing texts and fired mark, the receiver rule and the plan's labels.
    void readings_data() {
        // Each row gives one record and the four readings expected from it. A row that is about
        // one reading still pins the other three, so a rule that leaks into another getter shows
        // up here.
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("to_gone");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("receiver");
        // A `why` in the record is taken as it is, even beside feedback that says something else.
        QTest::newRow("replaced with feedback of its own")
            << json(R"({"status": "rejected", "why": "replaced", "feedback": "색을 바꿔 주세요"})") << u"replaced"_s
            << false << QString() << false;
        // With no `why` in the record, the reason is read from the feedback text. This exact
        // sentence gives "closed" and the one in the next row gives "reset".
        QTest::newRow("old: closed") << json(R"({"status": "rejected", "feedback": "사장님이 카드를 닫음"})")
                                     << u"closed"_s << false << QString() << false;
        QTest::newRow("old: reset") << json(R"({"status": "rejected", "feedback": "팀 흐름 초기화로 취소"})")
                                    << u"reset"_s << false << QString() << false;
        // Feedback that is not one of the known closing texts is the boss's own wording, so why()
        // stays empty and no reason is made up for it.
        QTest::newRow("old: revision request") << json(R"({"status": "rejected", "feedback": "버튼을 더 키워 주세요"})")
                                               << QString() << false << QString() << false;
        // Built from braces because the text ends in `)` followed by a quote, which would close an
        // R"( literal early. The mark and the blank before it are cut from the shown text, and the
        // null `to` leaves no receiver.
        QTest::newRow("old: fired receiver") << QJsonObject{{u"kind"_s, u"ask"_s}, {u"to"_s, QJsonValue::Null}, {u"toText"_s, u"디자이너 (퇴사)"_s}}
                                             << QString() << true << u"디자이너"_s << false;
        // The mark counts without a blank before it too: "Designer(퇴사)" is shown as "Designer".
        QTest::newRow("fired mark without blank") << QJsonObject{{u"toText"_s, u"Designer(퇴사)"_s}} << QString() << true
                                                  << u"Designer"_s << false;
        // With the field set the text needs no mark, and it is shown unchanged.
        QTest::newRow("new: fired") << json(R"({"toGone": true, "toText": "디자이너"})") << QString() << true
                                    << u"디자이너"_s << false;
        // What decides is that `toGone` is present, not that it is true. Here it is false, so the
        // mark is no longer read: to_gone() is false and the text keeps its mark.
        QTest::newRow("new field beats the mark") << QJsonObject{{u"toGone"_s, false}, {u"toText"_s, u"디자이너 (퇴사)"_s}}
                                                  << QString() << false << u"디자이너 (퇴사)"_s << false;
        // Any text in `to` makes a receiver, even an empty one. Null does not, although the next
        // row still has a name to show.
        QTest::newRow("to empty text") << json(R"({"to": ""})") << QString() << false << QString() << true;
        QTest::newRow("to null") << json(R"({"to": null, "toText": "서연"})") << QString() << false << u"서연"_s
                                 << false;
    }
    void readings() {
        // QTEST compares a value with the column of that name in the current row, so the four
        // expected columns need no QFETCH of their own.
        QFETCH(QJsonObject, record);
        const Handoff h(record);
        QTEST(h.why(), "why");
        QTEST(h.to_gone(), "to_gone");
        QTEST(h.to_text_shown(), "shown");
        QTEST(h.has_receiver(), "receiver");
    }

    void plan_labels() {
        // Three tasks but one entry in `taskLabels`. Task 0 takes its label from there, and tasks
        // 1 and 2 fall back to their own `toText`, whether or not they have a `to`. Index 3 and
        // index -1 are outside the tasks and give an empty text.
        const Handoff h(json(R"({"kind": "plan", "tasks": [
            {"to": "carol", "toText": "디자이너", "text": "시안"},
            {"to": null, "toText": "마케터", "text": "문구", "deliverable": "copy.md"},
            {"to": "dave", "toText": "데이터 담당", "text": "집계"}],
            "taskLabels": ["서연"]})"));
        QCOMPARE(h.task_label(0), u"서연"_s);
        QCOMPARE(h.task_label(1), u"마케터"_s);
        QCOMPARE(h.task_label(2), u"데이터 담당"_s);
        QCOMPARE(h.task_label(3), QString());
        QCOMPARE(h.task_label(-1), QString());
        // `found` follows `to`: "carol" is found, null is not. The task stays in the list either
        // way, so the indexes keep matching task_label().
        const QList<Handoff::PlanTask> tasks = h.tasks();
        QCOMPARE(tasks.size(), 3);
        QVERIFY(tasks.at(0).found && !tasks.at(1).found);
        QCOMPARE(tasks.at(1).deliverable, u"copy.md"_s);
    }

    void kinds_and_statuses_data() {
        // Kind and status are read independently, so the rows vary both without covering every
        // pair. A turn for the boss comes with "pending" and "boss"; "queued" and "delivered" are
        // kept without being the boss's turn.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("is"); // s(tep), a(sk), p(lan), c(ollaboration)
        QTest::addColumn<bool>("boss_turn");
        QTest::addColumn<bool>("kept");
        QTest::newRow("step pending") << u"step"_s << u"pending"_s << u"s"_s << true << true;
        QTest::newRow("step boss") << u"step"_s << u"boss"_s << u"s"_s << true << true;
        QTest::newRow("ask queued") << u"ask"_s << u"queued"_s << u"a"_s << false << true;
        QTest::newRow("plan delivered") << u"plan"_s << u"delivered"_s << u"p"_s << false << true;
        QTest::newRow("done") << u"step"_s << u"done"_s << u"s"_s << false << false;
        QTest::newRow("rejected") << u"ask"_s << u"rejected"_s << u"a"_s << false << false;
        // A status that is not known is neither the boss's turn nor kept, the same as a finished
        // record.
        QTest::newRow("unknown status") << u"step"_s << u"paused"_s << u"s"_s << false << false;
        // A kind that is not known counts as a collaboration, so such a record still has exactly
        // one kind. A record with no kind at all is read the same way.
        QTest::newRow("unknown kind") << u"review"_s << u"pending"_s << u"c"_s << true << true;
        QTest::newRow("no kind") << QString() << u"pending"_s << u"c"_s << true << true;
        // Names are compared with case: "Step" is not a step and becomes a collaboration, and
        // "Pending" is an unknown status.
        QTest::newRow("kind case counts") << u"Step"_s << u"Pending"_s << u"c"_s << false << false;
    }
    void kinds_and_statuses() {
        QFETCH(QString, kind);
        QFETCH(QString, status);
        // The key is left out when the column is empty, so the "no kind" row tests a missing key
        // and not an empty text.
        QJsonObject record{{u"status"_s, status}};
        if (!kind.isEmpty())
            record.insert(u"kind"_s, kind);
        const Handoff h(record);
        // The letters of all the kinds that answer yes are strung together. A record claimed by
        // two kinds would give "sa" and one claimed by none would give an empty text, so each row
        // also proves that exactly one applies.
        QString is;
        is += h.is_step() ? u"s"_s : QString();
        is += h.is_ask() ? u"a"_s : QString();
        is += h.is_plan() ? u"p"_s : QString();
        is += h.is_collaboration() ? u"c"_s : QString();
        QTEST(is, "is");
        QTEST(h.boss_turn(), "boss_turn");
        QTEST(h.kept_by_window(), "kept");
    }

    void option_letters() {
        // Letters run like spreadsheet columns: 0 is A, 25 is Z, then 26 is AA and 27 is AB. A
        // negative index gives an empty text.
        const QStringList letters{Handoff::option_letter(0), Handoff::option_letter(1), Handoff::option_letter(25),
                                  Handoff::option_letter(26), Handoff::option_letter(27), Handoff::option_letter(-1)};
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // macro arguments.
        QCOMPARE(letters, (QStringList{u"A"_s, u"B"_s, u"Z"_s, u"AA"_s, u"AB"_s, QString()}));
    }

    void ask_matches() {
        // Three cases are told apart: null means the search is running, an empty list means it
        // ended with nobody found, and a missing key means no search. Reading null as an empty
        // list would lose the first case.
        QVERIFY(Handoff(json(R"({"remote_matches": null})")).remote_search_running());
        QVERIFY(!Handoff(json(R"({"remote_matches": []})")).remote_search_running());
        QVERIFY(!Handoff(QJsonObject()).remote_search_running());
        QCOMPARE(Handoff(json(R"({"remote_matches": [{"floor": "2층"}]})")).remote_matches().size(), 1);
    }

    // What each card action sends, with the record's own keys deciding `start`, `back` and `choice`.
    void decide_data() {
        // picked is the index of the chosen option, and -1 means none was chosen.
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QJsonObject>("args"); // empty: nothing to send
        // `answers` and `start` are present even for the barest record. `back` and `choice` are
        // absent here and not false or null, which matters because the whole object is compared.
        QTest::newRow("nothing to ask: plain check")
            << json(R"({"id": "h1"})") << -1 << QStringList() << json(R"({"handoff": "h1", "answers": [], "start": false})");
        // With no options there is nothing to pick, so the single entry of `sends` applies by
        // itself and supplies both `start` and `back`.
        QTest::newRow("one plan, no options: its start and back, no choice")
            << json(R"({"id": "h2", "sends": [{"text": "보내기", "note": null, "start": true, "back": true}]})") << -1
            << QStringList() << json(R"({"handoff": "h2", "answers": [], "start": true, "back": true})");
        QTest::newRow("one plan, no options, a stray pick sends no choice")
            << json(R"({"id": "h2", "sends": [{"text": "보내기", "start": false, "back": true}]})") << 0
            << QStringList() << json(R"({"handoff": "h2", "answers": [], "start": false, "back": true})");
        // The pick indexes `options` and `sends` alike: pick 2 takes start and back from the third
        // plan and goes out as choice 2.
        QTest::newRow("third plan of three")
            << json(R"({"id": "h3", "options": ["A안", "B안", "C안"], "sends": [
                {"text": "1", "start": false, "back": false}, {"text": "2", "start": false, "back": false},
                {"text": "3", "start": true, "back": true}]})")
            << 2 << QStringList() << json(R"({"handoff": "h3", "answers": [], "start": true, "back": true, "choice": 2})");
        // Pick 1 is a valid option but `sends` has no entry 1. Nothing is sent, rather than a
        // request with a guessed start.
        QTest::newRow("plans shorter than options") << json(R"({"id": "h3", "options": ["A", "B"], "sends": [
                {"text": "1", "start": false, "back": false}]})")
                                                    << 1 << QStringList() << QJsonObject();
        // When there are options, a pick is required. -1 here and 2 in the next row both lie
        // outside 0 to 1, so both give an empty request.
        QTest::newRow("options and no pick") << json(R"({"id": "h4", "to": "bob", "options": ["A", "B"]})") << -1
                                             << QStringList() << QJsonObject();
        QTest::newRow("pick past the options") << json(R"({"id": "h4", "to": "bob", "options": ["A", "B"]})") << 2
                                               << QStringList() << QJsonObject();
        // The list sent has one entry per question: "  네 \n" becomes "네", the blank answer becomes
        // "", and the third, which was not given, is filled with "". Positions therefore keep
        // matching the questions.
        QTest::newRow("answers trimmed, one per question")
            << json(R"({"id": "h5", "to": "bob", "questions": ["Q1", "Q2", "Q3"]})") << -1
            << QStringList{u"  네 \n"_s, u"   "_s} << json(R"({"handoff": "h5", "answers": ["네", "", ""], "start": false})");
        QTest::newRow("more answers than questions")
            << json(R"({"id": "h5", "questions": ["Q1"]})") << -1 << QStringList{u"a"_s, u"b"_s}
            << json(R"({"handoff": "h5", "answers": ["a"], "start": false})");
        // Without `sends`, `start` is worked out from the record. A boss task with a receiver
        // gives true; the same task with `offPipeline` set gives false in the next row.
        QTest::newRow("boss task to a receiver starts it")
            << json(R"({"id": "h6", "to": "bob", "toLabel": "준호", "bossTask": "영상 찍기"})") << -1 << QStringList()
            << json(R"({"handoff": "h6", "answers": [], "start": true})");
        QTest::newRow("boss task off the flow does not start")
            << json(R"({"id": "h6", "to": "bob", "offPipeline": true, "bossTask": "영상 찍기"})") << -1 << QStringList()
            << json(R"({"handoff": "h6", "answers": [], "start": false})");
        // No option here names a receiver: one goes back and the other is empty. With nobody to
        // forward to on either path, the boss task starts.
        QTest::newRow("boss task, nothing forwards: starts")
            << json(R"({"id": "h7", "to": null, "bossTask": "게시하기", "options": ["A", "B"], "optionTo": ["@back", ""],
                "optionToLabels": ["", ""]})")
            << 1 << QStringList() << json(R"({"handoff": "h7", "answers": [], "start": true, "choice": 1})");
        // The options are judged together with the pick. Option A goes back, but option B forwards
        // to bob, so picking A (0) does not start the task while picking B (1) in the next row
        // does.
        QTest::newRow("boss task, back while another option forwards: no start")
            << json(R"({"id": "h8", "to": null, "bossTask": "게시하기", "options": ["A", "B"], "optionTo": ["@back", "bob"],
                "optionToLabels": ["", "준호"]})")
            << 0 << QStringList() << json(R"({"handoff": "h8", "answers": [], "start": false, "choice": 0})");
        QTest::newRow("boss task, picked option forwards: starts")
            << json(R"({"id": "h8", "to": null, "bossTask": "게시하기", "options": ["A", "B"], "optionTo": ["@back", "bob"],
                "optionToLabels": ["", "준호"]})")
            << 1 << QStringList() << json(R"({"handoff": "h8", "answers": [], "start": true, "choice": 1})");
        // The label beginning with "?" stands for a receiver that was not found. It blocks the
        // start even though the record's own `to` is "bob".
        QTest::newRow("boss task, receiver not found: no start")
            << json(R"({"id": "h9", "to": "bob", "bossTask": "찍기", "options": ["A"], "optionTo": [""],
                "optionToLabels": ["?마케터"]})")
            << 0 << QStringList() << json(R"({"handoff": "h9", "answers": [], "start": false, "choice": 0})");
    }
    void decide() {
        QFETCH(QJsonObject, record);
        QFETCH(int, picked);
        QFETCH(QStringList, answers);
        QFETCH(QJsonObject, args);
        // The request is only built and not sent, so the test needs no server.
        const HandoffRequests::Request r = HandoffRequests::decide(Handoff(record), picked, answers);
        // An empty args column stands for no request at all. The type is compared just for the
        // other rows, because an empty request has no approve type to check.
        QCOMPARE(r.empty(), args.isEmpty());
        if (!args.isEmpty())
            QCOMPARE(r.type, u"handoff.approve"_s);
        QCOMPARE(r.args, args);
    }

    void other_requests_data() {
        // `what` is a key into the table of calls in other_requests(). A new row needs an entry of
        // the same name there.
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("type"); // empty: nothing to send
        QTest::addColumn<QJsonObject>("args");
        QTest::newRow("list") << u"list"_s << u"handoff.list"_s << QJsonObject();
        QTest::newRow("approve") << u"approve"_s << u"handoff.approve"_s << json(R"({"handoff": "h1"})");
        QTest::newRow("own answer") << u"own answer"_s << u"handoff.approve"_s
                                    << json(R"({"handoff": "h1", "note": "제가 답할게요"})");
        QTest::newRow("own answer blank") << u"own answer blank"_s << QString() << QJsonObject();
        // A blank memo does not stop a finished boss task: it goes out with an empty note and an
        // empty file list. A blank answer, revision or rewind reason gives no request instead.
        QTest::newRow("finished without files") << u"finish bare"_s << u"handoff.approve"_s
                                                << json(R"({"handoff": "h1", "files": [], "note": ""})");
        QTest::newRow("finished with files") << u"finish files"_s << u"handoff.approve"_s
                                             << json(R"({"handoff": "h1", "files": ["boss/a.mp4", "boss/b.png"],
                                                 "note": "게시함: 블로그 글 1편"})");
        QTest::newRow("reject") << u"reject"_s << u"handoff.reject"_s << json(R"({"handoff": "h1"})");
        QTest::newRow("revise") << u"revise"_s << u"handoff.revise"_s
                                << json(R"({"handoff": "h1", "feedback": "둘로 나눠 주세요"})");
        QTest::newRow("revise blank") << u"revise blank"_s << QString() << QJsonObject();
        QTest::newRow("rewind") << u"rewind"_s << u"handoff.rewind"_s
                                << json(R"({"handoff": "h1", "to": "carol", "note": "컨셉부터 다시"})");
        // Index 5 is past the two targets, so the first one, erin, is used and the request still
        // goes out.
        QTest::newRow("rewind, target out of range: first") << u"rewind far"_s << u"handoff.rewind"_s
                                                            << json(R"({"handoff": "h1", "to": "erin", "note": "다시"})");
        QTest::newRow("rewind blank") << u"rewind blank"_s << QString() << QJsonObject();
        QTest::newRow("close") << u"close"_s << u"handoff.close"_s << json(R"({"handoff": "h1"})");
        QTest::newRow("boss dir") << u"boss dir"_s << u"handoff.bossdir"_s << json(R"({"handoff": "h1"})");
        QTest::newRow("more files") << u"more files"_s << u"handoff.files"_s
                                    << json(R"({"handoff": "h1", "files": ["boss/c.png"]})");
        QTest::newRow("relay") << u"relay"_s << u"handoff.relay"_s << json(R"({"handoff": "h1", "to": "dave"})");
        QTest::newRow("relay answer") << u"relay answer"_s << u"handoff.relay.answer"_s
                                      << json(R"({"handoff": "h1", "text": "괜찮아요"})");
        QTest::newRow("relay fail") << u"relay fail"_s << u"handoff.relay.fail"_s
                                    << json(R"({"handoff": "h1", "error": "층이 꺼져 있어요", "code": "floor_offline"})");
    }
    void other_requests() {
        QFETCH(QString, what);
        // The order of the targets matters to the rows: index 0 is erin and index 1 is carol. The
        // requests carry the name and not the label.
        const Handoff h(json(R"({"id": "h1", "rewindTargets": [
            {"name": "erin", "label": "지수", "role": "기획자", "stage": "기획"},
            {"name": "carol", "label": "서연", "role": "디자이너", "stage": ""}]})"));
        using R = HandoffRequests;
        // The calls are stored as functions so that a row runs just its own. Most capture the
        // record by reference, so they must be called while `h` is alive. The padded texts show
        // the trimming: the expected args have no outer blanks.
        const QHash<QString, std::function<R::Request()>> made{
            {u"list"_s, [] { return R::list(); }},
            {u"approve"_s, [&] { return R::approve(h); }},
            {u"own answer"_s, [&] { return R::own_answer(h, u"  제가 답할게요\n"_s); }},
            {u"own answer blank"_s, [&] { return R::own_answer(h, u" \n\t"_s); }},
            {u"finish bare"_s, [&] { return R::finish_boss_task(h, {}, u"  "_s); }},
            {u"finish files"_s,
             [&] { return R::finish_boss_task(h, {u"boss/a.mp4"_s, u"boss/b.png"_s}, u" 게시함: 블로그 글 1편 "_s); }},
            {u"reject"_s, [&] { return R::reject(h); }},
            {u"revise"_s, [&] { return R::revise(h, u"\n둘로 나눠 주세요 "_s); }},
            {u"revise blank"_s, [&] { return R::revise(h, u"   "_s); }},
            {u"rewind"_s, [&] { return R::rewind(h, 1, u" 컨셉부터 다시 "_s); }},
            {u"rewind far"_s, [&] { return R::rewind(h, 5, u"다시"_s); }},
            {u"rewind blank"_s, [&] { return R::rewind(h, 0, u" "_s); }},
            {u"close"_s, [&] { return R::close(h); }},
            {u"boss dir"_s, [&] { return R::boss_dir(h); }},
            {u"more files"_s, [&] { return R::more_files(h, {u"boss/c.png"_s}); }},
            {u"relay"_s, [&] { return R::relay(h, u"dave"_s); }},
            {u"relay answer"_s, [] { return R::relay_answer(u"h1"_s, u"괜찮아요"_s); }},
            {u"relay fail"_s, [] { return R::relay_fail(u"h1"_s, u"층이 꺼져 있어요"_s, u"floor_offline"_s); }},
        };
        // Without this check a misspelt row would get an empty function from value(), and calling
        // that throws instead of failing the row with a clear message.
        QVERIFY(made.contains(what));
        const R::Request r = made.value(what)();
        QTEST(r.type, "type");
        QTEST(r.args, "args");
    }

    void rewind_without_targets_sends_nothing() {
        // The fallback to the first target needs a first target. With none, even a valid reason
        // gives an empty request.
        QVERIFY(HandoffRequests::rewind(Handoff(json(R"({"id": "h1"})")), 0, u"다시"_s).empty());
    }

    void failure_text() {
        // A failure's own text is shown unchanged. An empty text, or a reply with no text at all,
        // gets the general message so the boss does not see a blank failure.
        QCOMPARE(HandoffRequests::failure_text(Failure::answer(u"이미 처리된 카드예요"_s)), u"이미 처리된 카드예요"_s);
        QCOMPARE(HandoffRequests::failure_text(Failure::answer(QString())), u"처리하지 못했습니다"_s);
        QCOMPARE(HandoffRequests::failure_text(json(R"({"ok": false})")), u"처리하지 못했습니다"_s);
    }
};

// Runs on a core application without a GUI, so nothing tested here may create a widget.
QTEST_GUILESS_MAIN(TestHandoff)
#include "tst_handoff.moc"
