// The work board's flow tab, read as text: pipelines with forks, joins, loops, jumps and choices, the
// lead's tree, the handoff chain, and works outside the flow.
#include "apps/teams/flow_edit.h"
#include "board_kit.h"

using namespace Qt::StringLiterals;

namespace {
// Both `next` and `parallel` are written even when left at their defaults, so a stage without
// successors carries an empty array rather than lacking the key.
QJsonObject stage(const QString& id, const QString& owner, const QString& title, const QStringList& next = {},
                  bool parallel = false) {
    return {{u"id"_s, id},
            {u"owner"_s, owner},
            {u"title"_s, title},
            {u"next"_s, QJsonArray::fromStringList(next)},
            {u"parallel"_s, parallel}};
}

// The title is built from the id, so work "1" reads "일 1" in the expected texts. The default
// holder bob is deliberately not one of the team's members a, b, c, and an empty `stage_id` gives
// a work tied to no stage.
QJsonObject work(const QString& id, const QString& col, const QString& stage_id, const QString& who = u"bob"_s) {
    return {{u"id"_s, id}, {u"title"_s, QString(u"일 "_s + id)}, {u"column"_s, col}, {u"who"_s, who}, {u"stage"_s, stage_id}};
}

// `to` is a QJsonValue rather than a string so that a plan step, which is handed to nobody, can
// pass null.
QJsonObject step(const QString& from, const QJsonValue& to, const QString& status, const QString& at,
                 const QString& kind = u"step"_s) {
    return {{u"kind"_s, kind}, {u"from"_s, from}, {u"to"_s, to}, {u"status"_s, status}, {u"at"_s, at}};
}

// A board on the flow tab over one team (members a, b, c, unknown to the laptop, so names show as they
// are and no state lines are drawn) and one snapshot.
struct FlowBoard : BoardHome {
    // The board.get handler reads this member through `this` on each call, so it must be filled
    // before the board loads, and the FlowBoard must stay where it is once start_with() has run.
    QJsonObject snapshot;
    bool start_with(const QJsonObject& team, const QJsonArray& works) {
        snapshot = {{u"works"_s, works}};
        stub.set_handler(u"board.get"_s, [this](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return snapshot;
        });
        if (!start())
            return false;
        laptop.employees = QJsonArray();
        // Works on a copy. A `name` or `members` given by the caller is overwritten, while
        // `pipeline` and `lead` pass through as they are.
        QJsonObject t = team;
        t.insert(u"name"_s, u"t"_s);
        t.insert(u"members"_s, QJsonArray{u"a"_s, u"b"_s, u"c"_s});
        laptop.teams = QJsonArray{t};
        return true;
    }
    // What the flow tab shows below the work picker, with `pick` picked.
    QStringList flow(const QString& pick = {}) {
        BoardApp* board = open_board();
        // Both conditions count: a board that is merely idle but still has an empty `_board` has
        // nothing to draw. On a timeout the marker text is returned, so the caller's comparison
        // fails with a readable difference.
        if (!QTest::qWaitFor([board] { return !board->_loading && !board->_board.isEmpty(); }, 5000))
            return {u"(no snapshot)"_s};
        // Tab and pick are set directly on the board, so no click draws the change; without the
        // _render() call the texts would still be those of the earlier drawing.
        board->_tab = u"flow"_s;
        board->_pick = pick;
        board->_render();
        // The picker's heading is dropped only when it comes first, since some tests expect lists
        // that start straight with a stage, a note or the line for no works.
        QStringList texts = shown_texts(board->body());
        if (!texts.isEmpty() && texts.first() == u"업무 고르기"_s)
            texts.removeFirst();
        return texts;
    }
};

// Gives a team object holding only the flow, in the {stages} form. Tests that need a lead insert
// it afterwards, and start_with() adds the rest.
QJsonObject pipeline(const QJsonArray& stages) { return {{u"pipeline"_s, QJsonObject{{u"stages"_s, stages}}}}; }
} // namespace

class TestBoardFlow : public QObject {
    Q_OBJECT

private slots:
    void fork_with_join() {
        FlowBoard home;
        // The branches x and y stand directly after f and both lead on to j, which is owned by a
        // member. That shape is drawn as a fork with a join: the branch count, each branch, then
        // the gathering line above j.
        const QJsonArray stages{stage(u"f"_s, u"a"_s, u"기획"_s, {u"x"_s, u"y"_s}, true),
                                stage(u"x"_s, u"b"_s, u"분석"_s, {u"j"_s}), stage(u"y"_s, u"c"_s, u"조사"_s, {u"j"_s}),
                                stage(u"j"_s, u"a"_s, u"정리"_s, {u"r"_s}), stage(u"r"_s, u"boss"_s, u"검토"_s)};
        QVERIFY(home.start_with(pipeline(stages), {work(u"1"_s, u"doing"_s, u"x"_s)}));
        // Work 1 appears under branch x only. The waiting note after "a · 정리" belongs to j, where
        // the two branches meet; r, with a single stage before it, has none.
        QCOMPARE(home.flow(), (QStringList{u"a · 기획"_s, u"⇉ 동시에 2갈래"_s, u"b · 분석"_s, u"● 진행 방금째"_s, u"1"_s,
                                           u"c · 조사"_s, u"⧗ 모두 끝나면 모아서"_s, u"a · 정리"_s,
                                           u"⧗ 앞 갈래가 모두 끝나면 시작"_s, u"사장님 · 검토"_s}));
    }

    void a_fork_meeting_at_a_boss_stage_has_no_join() {
        FlowBoard home;
        // The same fork as in fork_with_join, except that the branches meet at a stage owned by
        // boss. Neither the gathering line nor the waiting note is expected then, only the plain
        // stage.
        const QJsonArray stages{stage(u"f"_s, u"a"_s, u"기획"_s, {u"x"_s, u"y"_s}, true),
                                stage(u"x"_s, u"b"_s, u"분석"_s, {u"r"_s}), stage(u"y"_s, u"c"_s, u"조사"_s, {u"r"_s}),
                                stage(u"r"_s, u"boss"_s, u"검토"_s)};
        QVERIFY(home.start_with(pipeline(stages), {}));
        QCOMPARE(home.flow(), (QStringList{u"지금 보여 줄 업무가 없어요."_s, u"a · 기획"_s, u"⇉ 동시에 2갈래"_s, u"b · 분석"_s,
                                           u"c · 조사"_s, u"사장님 · 검토"_s}));
    }

    // A parallel stage whose branches do not follow it is an ordinary stage with its notes.
    void a_fork_with_a_branch_elsewhere() {
        FlowBoard home;
        // f names x and y, but z stands between them, so the two stages after f are not its
        // branches and no fork is drawn.
        const QJsonArray stages{stage(u"f"_s, u"a"_s, u"기획"_s, {u"x"_s, u"y"_s}, true),
                                stage(u"x"_s, u"b"_s, u"분석"_s, {u"y"_s}), stage(u"z"_s, u"c"_s, u"중간"_s, {u"y"_s}),
                                stage(u"y"_s, u"c"_s, u"조사"_s)};
        QVERIFY(home.start_with(pipeline(stages), {}));
        // Only links that leave the reading order are spelled out. For f that is y, as x follows
        // it anyway; x jumps over z and gets its arrow; z leads to the very next stage and gets
        // none. y keeps the waiting note.
        QCOMPARE(home.flow(), (QStringList{u"지금 보여 줄 업무가 없어요."_s, u"a · 기획"_s, u"동시에 · → c 조사"_s,
                                           u"b · 분석"_s, u"→ c 조사"_s, u"c · 중간"_s, u"c · 조사"_s,
                                           u"⧗ 앞 갈래가 모두 끝나면 시작"_s}));
    }

    void loops_jumps_and_choices() {
        FlowBoard home;
        // One case per stage: s1 jumps ahead over s2, s2 has two next stages without `parallel`,
        // s3 leads to itself, and s4 names an id that no stage has.
        const QJsonArray stages{stage(u"s1"_s, u"a"_s, u"기획"_s, {u"s3"_s}),
                                stage(u"s2"_s, u"b"_s, u"구현"_s, {u"s3"_s, u"s1"_s}),
                                stage(u"s3"_s, u"c"_s, u"검수"_s, {u"s3"_s}), stage(u"s4"_s, u"boss"_s, u"게시"_s, {u"nowhere"_s})};
        QVERIFY(home.start_with(pipeline(stages), {}));
        // For s2 the step to s3 is the normal order, so only the way back to s1 is named after the
        // choice label. A stage leading to itself counts as a way back, and the unknown id leaves
        // no text. With no parallel stage in this flow, s3 has no waiting note although s1 and s2
        // both lead to it.
        QCOMPARE(home.flow(), (QStringList{u"지금 보여 줄 업무가 없어요."_s, u"a · 기획"_s, u"→ c 검수"_s, u"b · 구현"_s,
                                           u"갈래 (사장님이 카드에서 고름) · ↺ 처음으로: a 기획"_s, u"c · 검수"_s,
                                           u"↺ 처음으로: c 검수"_s, u"사장님 · 게시"_s}));
    }

    void a_picked_work_shows_its_way() {
        FlowBoard home;
        const QJsonArray stages{stage(u"s1"_s, u"a"_s, u"기획"_s, {u"s2"_s}), stage(u"s2"_s, u"b"_s, u"구현"_s)};
        QJsonObject done = work(u"1"_s, u"done"_s, u"s2"_s);
        // The time is left empty, which the way below shows as "방금 전". The `done` text inserted
        // further down becomes the indented line under the step.
        QJsonObject first = step(u"a"_s, u"b"_s, u"done"_s, QString());
        first.insert(u"stage"_s, u"s1"_s);
        first.insert(u"toStage"_s, u"s2"_s);
        first.insert(u"done"_s, u"기획안"_s);
        done.insert(u"steps"_s, QJsonArray{first});
        QVERIFY(home.start_with(pipeline(stages), {done, work(u"2"_s, u"doing"_s, u"s1"_s)}));
        // Done: no entries anywhere, both stages visited.
        QCOMPARE(home.flow(u"1"_s), (QStringList{u"✓ a · 기획"_s, u"✓ b · 구현"_s, u"거쳐 온 길 (1)"_s,
                                                 u"a → b  ·  끝남  ·  방금 전"_s, u"   기획안"_s}));
        // Open: its stage is current (no ✓), the others as they are.
        QCOMPARE(home.flow(u"2"_s), (QStringList{u"a · 기획"_s, u"• 일 2  (진행 중, 방금째)"_s, u"1"_s, u"b · 구현"_s,
                                                 u"거쳐 온 길 (0)"_s, u"아직 카드가 없어요."_s}));
    }

    // The board reads a team's flow as the teams app does: a bare list of stages is no flow, and an entry
    // of the stages that is no record is left out.
    void the_flow_is_read_as_the_teams_app_reads_it_data() {
        QTest::addColumn<QJsonObject>("team");
        QTest::addColumn<int>("stages");
        const QJsonObject s1 = stage(u"s1"_s, u"a"_s, u"기획"_s);
        QTest::newRow("{stages}") << pipeline({s1}) << 1;
        QTest::newRow("a bare list") << QJsonObject{{u"pipeline"_s, QJsonArray{s1}}} << 0;
        // The number and the string are skipped without spoiling the list, so the count is 1 and
        // the flow still starts with s1.
        QTest::newRow("an entry that is no record") << pipeline({7, s1, u"s2"_s}) << 1;
    }
    void the_flow_is_read_as_the_teams_app_reads_it() {
        QFETCH(QJsonObject, team);
        QFETCH(int, stages);
        // The same team goes through FlowEdit::load() and then through the board, so a change to
        // only one of the two readers shows up here.
        QCOMPARE(FlowEdit::load(team).size(), stages);
        FlowBoard home;
        QVERIFY(home.start_with(team, {work(u"1"_s, u"doing"_s, u"s1"_s)}));
        const QString none = u"이 팀은 정해 둔 흐름이 없어요. '팀' 앱에서 흐름을 만들면 단계별로 볼 수 있어요. 지금은 실제로 넘긴 순서로 보여 드려요."_s;
        // value(0) gives an empty string on an empty list, so a board that shows nothing fails the
        // comparison instead of stopping the run.
        QCOMPARE(home.flow().value(0), stages ? u"a · 기획"_s : none);
    }

    void works_outside_the_flow() {
        FlowBoard home;
        // All three works name a stage the pipeline lacks, but this one also has a lane on s1. It
        // is therefore listed at s1 with the lane's state, queued, and not with its own column,
        // doing.
        QJsonObject laned = work(u"2"_s, u"doing"_s, u"gone"_s);
        laned.insert(u"lanes"_s, QJsonArray{QJsonObject{{u"who"_s, u"c"_s}, {u"column"_s, u"queued"_s}, {u"stage"_s, u"s1"_s}}});
        QVERIFY(home.start_with(pipeline({stage(u"s1"_s, u"a"_s, u"기획"_s)}),
                                {work(u"1"_s, u"boss"_s, u"gone"_s), laned, work(u"3"_s, u"done"_s, u"gone"_s)}));
        // Work 1 is the only one left for the outside list: work 2 already has its place through
        // the lane, and work 3 is done. The lone "1" after an entry is not the work's id, since
        // work 2 gets it too.
        QCOMPARE(home.flow(), (QStringList{u"a · 기획"_s, u"• 일 2  (줄 서 있음, 방금째)"_s, u"1"_s,
                                           u"흐름 밖에서 진행 중"_s, u"bob · 일 1"_s}));
    }

    void the_lead_tree() {
        FlowBoard home;
        QJsonObject w = work(u"1"_s, u"doing"_s, QString(), u"b"_s);
        QJsonObject plan = step(u"a"_s, QJsonValue::Null, u"done"_s, u"2026-12-31T10:00:00Z"_s, u"plan"_s);
        // Only hand-offs from the lead to others after the 10:00 plan make branches. The 09:00
        // step to c is too early, the two steps to b share one branch, and the step from a to
        // itself makes none, so b is the single branch.
        w.insert(u"steps"_s, QJsonArray{step(u"a"_s, u"c"_s, u"done"_s, u"2026-12-31T09:00:00Z"_s), // before the plan
                                        plan,
                                        step(u"a"_s, u"b"_s, u"delivered"_s, u"2026-12-31T10:05:00Z"_s),
                                        step(u"a"_s, u"b"_s, u"done"_s, u"2026-12-31T10:06:00Z"_s), // b again
                                        step(u"a"_s, u"a"_s, u"done"_s, u"2026-12-31T10:07:00Z"_s),
                                        step(u"b"_s, u"a"_s, u"done"_s, u"2026-12-31T10:30:00Z"_s)});
        // The team has both a pipeline and a lead. The lead's tree is expected, so the stage "기획"
        // must not appear anywhere.
        QJsonObject team = pipeline({stage(u"s1"_s, u"a"_s, u"기획"_s)});
        team.insert(u"lead"_s, u"a"_s);
        QVERIFY(home.start_with(team, {w}));
        const QString note = u"이 팀은 팀장 a님이 목표를 나눠 맡기고, 그 지시대로 일이 진행돼요. (정해 둔 흐름 대신 팀장 방식)"_s;
        QCOMPARE(home.flow(), (QStringList{note, u"• 일 1"_s, u"a · 팀장 · 나눠 맡김"_s, u"b · "_s, u"● 진행 방금째"_s, u"1"_s,
                                           u"⧗ 모아서 팀장에게"_s, u"a · 팀장 · 모아서 정리"_s}));
    }

    void a_lead_without_handoffs_is_planning() {
        FlowBoard home;
        QJsonObject w = work(u"1"_s, u"doing"_s, QString(), u"a"_s);
        // The hand-off to b at 09:00 lies before the plan at 10:00, so no branch exists and the
        // lead's node reads as still planning, with the work listed under it.
        w.insert(u"steps"_s, QJsonArray{step(u"a"_s, u"b"_s, u"done"_s, u"2026-12-31T09:00:00Z"_s),
                                        step(u"a"_s, QJsonValue::Null, u"done"_s, u"2026-12-31T10:00:00Z"_s, u"plan"_s)});
        QJsonObject team{{u"lead"_s, u"a"_s}};
        QVERIFY(home.start_with(team, {w}));
        // The steps from the lead before its finished plan hand nothing to members.
        QCOMPARE(home.flow().mid(1), (QStringList{u"• 일 1"_s, u"a · 팀장 · 나눌 계획 세우는 중"_s, u"•   (진행 중, 방금째)"_s, u"1"_s}));
    }

    void a_lead_outside_the_members_counts_as_none() {
        FlowBoard home;
        QJsonObject team = pipeline({stage(u"s1"_s, u"a"_s, u"기획"_s)});
        // start_with() sets the members to a, b and c, so zed is not among them and the pipeline
        // is drawn instead of the lead's tree.
        team.insert(u"lead"_s, u"zed"_s);
        QVERIFY(home.start_with(team, {work(u"1"_s, u"doing"_s, u"s1"_s)}));
        QCOMPARE(home.flow().value(0), u"a · 기획"_s);
    }

    void the_handoff_chain() {
        FlowBoard home;
        QJsonObject w = work(u"1"_s, u"queued"_s, QString(), u"c"_s);
        // The step from b to itself was rejected. It adds no second b to the chain, yet it still
        // counts among the three steps of the way, as "닫힘".
        w.insert(u"steps"_s, QJsonArray{step(u"a"_s, u"b"_s, u"done"_s, QString()), step(u"b"_s, u"b"_s, u"rejected"_s, QString()),
                                        step(u"b"_s, u"c"_s, u"queued"_s, QString())});
        QVERIFY(home.start_with(QJsonObject(), {w, work(u"2"_s, u"doing"_s, QString())}));
        const QString note = u"이 팀은 정해 둔 흐름이 없어요. '팀' 앱에서 흐름을 만들면 단계별로 볼 수 있어요. 지금은 실제로 넘긴 순서로 보여 드려요."_s;
        const QStringList all = home.flow();
        QCOMPARE(all.value(0), note);
        // Without a pick, each work shows just its title and present holder, whether it has steps
        // (work 1) or none (work 2).
        QCOMPARE(all.mid(1), (QStringList{u"일 1"_s, u"c · 방금째"_s, u"일 2"_s, u"bob · 방금째"_s}));
        // With a pick the chain is spelled out from the steps: a and b are ticked, and c, the last
        // receiver and present holder, is the current one.
        QCOMPARE(home.flow(u"1"_s), (QStringList{note, u"✓ a · 끝냄"_s, u"✓ b · 끝냄"_s, u"c · 지금"_s, u"• 일 1  (줄 서 있음, 방금째)"_s,
                                                 u"1"_s, u"거쳐 온 길 (3)"_s, u"a → b  ·  끝남  ·  방금 전"_s,
                                                 u"b → b  ·  닫힘  ·  방금 전"_s, u"b → c  ·  전달 대기  ·  방금 전"_s}));
    }

    void a_picked_work_without_steps_and_without_a_pipeline() {
        FlowBoard home;
        QVERIFY(home.start_with(QJsonObject(), {work(u"1"_s, u"doing"_s, QString())}));
        const QStringList texts = home.flow(u"1"_s);
        // Without steps there is no chain to draw, so after the note, skipped by mid(1), only the
        // empty way remains and bob is not named.
        QCOMPARE(texts.mid(1), (QStringList{u"거쳐 온 길 (0)"_s, u"아직 카드가 없어요."_s}));
    }
};

QTEST_MAIN(TestBoardFlow)
#include "tst_board_flow.moc"
