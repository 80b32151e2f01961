// The flow editor's rules as plain functions: reordering chains, rings and forks, new ids, deleting,
// filling from the members and what a save sends.
#include "apps/teams/flow_edit.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// A flow written as "A>B B>C C": each stage's id, then ">" and its next ids joined by ","; a leading
// "!" marks `parallel`.
QJsonArray flow(const QString& text) {
    // For example, "!A>B,C" becomes id "A", owner "oA", title "tA", next ["B", "C"] and parallel
    // true. An empty text gives an empty list.
    QJsonArray out;
    for (QString part : text.split(u' ', Qt::SkipEmptyParts)) {
        // The mark has to come off before the split at ">", or it would become part of the id.
        const bool parallel = part.startsWith(u'!');
        if (parallel)
            part.remove(0, 1);
        const QString id = part.section(u'>', 0, 0);
        // A part without ">" has no second section, so `next` is empty and SkipEmptyParts keeps an
        // empty id out of the array.
        const QString next = part.section(u'>', 1);
        out.append(QJsonObject{{u"id"_s, id},
                               {u"owner"_s, QString(u"o"_s + id)},
                               {u"title"_s, QString(u"t"_s + id)},
                               {u"deliverable"_s, QString()},
                               {u"next"_s, QJsonArray::fromStringList(next.split(u',', Qt::SkipEmptyParts))},
                               {u"parallel"_s, parallel}});
    }
    return out;
}

// The inverse of flow(), covering only id, next and parallel. A change to owner, title or
// deliverable does not show in this text, so tests that care about those read the objects
// themselves.
QString text_of(const QJsonArray& stages) {
    QStringList parts;
    for (const QJsonValue& v : stages) {
        const QJsonObject s = v.toObject();
        QStringList next;
        for (const QJsonValue& n : s.value(u"next"_s).toArray())
            next.append(n.toString());
        QString part = (s.value(u"parallel"_s).toBool() ? u"!"_s : QString()) + s.value(u"id"_s).toString();
        if (!next.isEmpty())
            part += u'>' + next.join(u',');
        parts.append(part);
    }
    return parts.join(u' ');
}
} // namespace

class TestFlowEdit : public QObject {
    Q_OBJECT

private slots:
    void reorder_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("changed");
        // The order becomes C, A, B and the links are laid anew along it: C leads to A, and B, now
        // last, loses its next. Moving the object alone would have left "C A>B B>C".
        QTest::newRow("open chain, last to top") << u"A>B B>C C"_s << 2 << 0 << u"C>A A>B B"_s << true;
        QTest::newRow("open chain, top to last") << u"A>B B>C C"_s << 0 << 2 << u"B>C C>A A"_s << true;
        // A ring stays a ring: after the move B is last and leads back to the new top, C.
        QTest::newRow("ring, last to top") << u"A>B B>C C>A"_s << 2 << 0 << u"C>A A>B B>C"_s << true;
        QTest::newRow("ring of two") << u"A>B B>A"_s << 1 << 0 << u"B>A A>B"_s << true;
        // A has two next stages, so this is no chain. Only the position changes, and C stays
        // without a next although it now stands first.
        QTest::newRow("fork keeps its links") << u"A>B,C B>C C"_s << 2 << 0 << u"C A>B,C B>C"_s << true;
        // C leads back to B and not to the first stage, so the list is neither open chain nor
        // ring, and each stage takes its links along unchanged.
        QTest::newRow("loop to the middle is no chain") << u"A>B B>C C>B"_s << 0 << 2 << u"B>C C>B A>B"_s << true;
        QTest::newRow("same place") << u"A>B B>C C"_s << 1 << 1 << u"A>B B>C C"_s << false;
        // With two stages, 5 is no valid place; the call reports false and leaves the list as it
        // was.
        QTest::newRow("outside") << u"A>B B"_s << 0 << 5 << u"A>B B"_s << false;
    }
    void reorder() {
        QFETCH(QString, before);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, changed);
        QJsonArray stages = flow(before);
        QCOMPARE(FlowEdit::reorder(stages, from, to), changed);
        // QTEST compares with the "after" column by its name, which is why that column is not
        // fetched above.
        QTEST(text_of(stages), "after");
    }

    void chain_of_data() {
        QTest::addColumn<QString>("stages");
        QTest::addColumn<int>("chain");
        // A lone stage has no link to follow, so it does not count as an open chain.
        QTest::newRow("one stage") << u"A"_s << int(FlowEdit::Chain::None);
        QTest::newRow("open") << u"A>B B"_s << int(FlowEdit::Chain::Open);
        QTest::newRow("ring") << u"A>B B>A"_s << int(FlowEdit::Chain::Ring);
        // A leads past B to C. A chain needs each stage to lead to the one standing right after
        // it.
        QTest::newRow("skips a stage") << u"A>C B C"_s << int(FlowEdit::Chain::None);
        QTest::newRow("last loops to the middle") << u"A>B B>C C>B"_s << int(FlowEdit::Chain::None);
    }
    void chain_of() {
        QFETCH(QString, stages);
        QFETCH(int, chain);
        QCOMPARE(int(FlowEdit::chain_of(flow(stages))), chain);
    }

    // New ids skip ids in use, and the counter goes on across lists.
    void new_ids() {
        // The counter outlives the lists. s1 is in use, so s2 comes first; s3 is in use, so s4
        // follows; s2 was never added to `loaded` and is still not handed out twice. The empty
        // list then gets s5, not s1.
        int seq = 0;
        const QJsonArray loaded = flow(u"s1>s3 s3"_s);
        QCOMPARE(FlowEdit::new_id(loaded, &seq), u"s2"_s);
        QCOMPARE(FlowEdit::new_id(loaded, &seq), u"s4"_s);
        QCOMPARE(FlowEdit::new_id(QJsonArray(), &seq), u"s5"_s);
    }

    void remove_stage_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("after");
        // A's link to B is dropped, not redirected to C, so the chain falls into two separate
        // stages.
        QTest::newRow("middle of a chain: the one before ends") << u"A>B B>C C"_s << 1 << u"A C"_s;
        // C disappears from the next lists of both A and B. A keeps its parallel mark although one
        // next is left; payload() is what clears such a mark.
        QTest::newRow("from every next") << u"!A>B,C B>C C>A"_s << 2 << u"!A>B B"_s;
        QTest::newRow("outside") << u"A"_s << 3 << u"A"_s;
    }
    void remove_stage() {
        QFETCH(QString, before);
        QFETCH(int, at);
        QJsonArray stages = flow(before);
        FlowEdit::remove_stage(stages, at);
        QTEST(text_of(stages), "after");
    }

    // "+ 단계 추가" follows a last stage without next, and stands apart after one that has next.
    void add_stage() {
        int seq = 0;
        QJsonArray open = flow(u"A>B B"_s);
        // The return value is the new stage's index: 2 in a list that held two stages.
        QCOMPARE(FlowEdit::add_stage(open, u"boss"_s, &seq), 2);
        QCOMPARE(text_of(open), u"A>B B>s1 s1"_s);
        QCOMPARE(open.at(2).toObject().value(u"owner"_s).toString(), u"boss"_s);
        // The last stage already leads back to A, and that link must survive, so the new stage
        // gets no link to or from it. Its id is s2 because the counter is shared with the list
        // above.
        QJsonArray ring = flow(u"A>B B>A"_s);
        FlowEdit::add_stage(ring, u"x"_s, &seq);
        QCOMPARE(text_of(ring), u"A>B B>A s2"_s);
        QJsonArray none;
        FlowEdit::add_stage(none, u"x"_s, &seq);
        QCOMPARE(text_of(none), u"s3"_s);
    }

    void fill_data() {
        QTest::addColumn<int>("members");
        QTest::addColumn<QString>("after");
        QTest::newRow("none") << 0 << QString();
        // A ring of one would be a stage leading to itself, so a single member gets no next.
        QTest::newRow("one: no next") << 1 << u"s1"_s;
        QTest::newRow("three: a ring") << 3 << u"s1>s2 s2>s3 s3>s1"_s;
    }
    void fill() {
        QFETCH(int, members);
        QList<FlowEdit::Member> list;
        // The description is 100 characters long on purpose, to go past the 80 that the
        // deliverable may hold.
        for (int i = 0; i < members; ++i)
            list.append({u"m%1"_s.arg(i), u"label"_s, u"role %1"_s.arg(i), QString(100, u'd')});
        int seq = 0;
        const QJsonArray stages = FlowEdit::fill(list, &seq);
        QTEST(text_of(stages), "after");
        // The row without members yields an empty list, where at(0) would be out of range.
        if (members > 0) {
            const QJsonObject first = stages.at(0).toObject();
            QCOMPARE(first.value(u"owner"_s).toString(), u"m0"_s);
            // The title comes from the member's role, not from the label.
            QCOMPARE(first.value(u"title"_s).toString(), u"role 0"_s);
            QCOMPARE(first.value(u"deliverable"_s).toString().size(), 80);
        }
    }

    void payload_data() {
        QTest::addColumn<QString>("stages");
        QTest::addColumn<QString>("sent");
        QTest::newRow("parallel with one next is not") << u"!A>B B"_s << u"A>B B"_s;
        QTest::newRow("two next, no choice made: the boss picks") << u"A>B,C B C"_s << u"A>B,C B C"_s;
        QTest::newRow("two next, all at once") << u"!A>B,C B C"_s << u"!A>B,C B C"_s;
        // An empty flow gives an empty result with `missing` at -1. A refused save is empty as
        // well, so callers have to look at `missing` to tell the two apart.
        QTest::newRow("empty list") << QString() << QString();
    }
    void payload() {
        QFETCH(QString, stages);
        // Starts at 0 so that the -1 checked below can only have been written by payload().
        int missing = 0;
        const QJsonArray sent = FlowEdit::payload(flow(stages), &missing);
        QCOMPARE(missing, -1);
        QTEST(text_of(sent), "sent");
        for (const QJsonValue& v : sent)
            for (const char* key : {"id", "owner", "title", "deliverable", "next", "parallel"})
                QVERIFY(v.toObject().contains(QLatin1String(key)));
    }

    // A stage added without a title, or one of blanks, stops the save at its place.
    void payload_refuses_untitled() {
        QJsonArray stages = flow(u"A>B B>C C"_s);
        QJsonObject b = stages.at(1).toObject();
        b.insert(u"title"_s, u"   "_s);
        // `b` is a copy, so the blank title reaches the list only through this replace.
        stages.replace(1, b);
        int missing = -1;
        // One untitled stage holds back the whole list, including A and C, which have titles;
        // `missing` then names its index, 1.
        QVERIFY(FlowEdit::payload(stages, &missing).isEmpty());
        QCOMPARE(missing, 1);
    }

    // Loading reads the {stages} flow and makes every key of the working copy a value of its kind.
    void load() {
        // Each odd value tests one repair: the null deliverable becomes an empty string, the
        // number 3 drops out of `next`, and the absent `parallel` becomes false.
        const QJsonObject team{
            {u"pipeline"_s,
             QJsonObject{{u"stages"_s, QJsonArray{QJsonObject{{u"id"_s, u"x"_s}, {u"owner"_s, u"a"_s}, {u"title"_s, u"t"_s},
                                                              {u"deliverable"_s, QJsonValue::Null},
                                                              {u"next"_s, QJsonArray{u"y"_s, 3}}}}}}}};
        const QJsonArray stages = FlowEdit::load(team);
        QCOMPARE(stages.size(), 1);
        const QJsonObject s = stages.at(0).toObject();
        QCOMPARE(s.value(u"deliverable"_s), QJsonValue(QString()));
        QCOMPARE(s.value(u"next"_s).toArray(), QJsonArray{u"y"_s});
        QCOMPARE(s.value(u"parallel"_s), QJsonValue(false));
        QVERIFY(FlowEdit::load(QJsonObject{{u"pipeline"_s, QJsonArray{QJsonObject()}}}).isEmpty());
    }

    void drop_places_data() {
        // `place` counts the gaps between stages, 0 being above the first, while `target` is the
        // index once the dragged stage has been taken out. Dragging 0 to gap 2 therefore ends at
        // 1, while dragging 2 up to gap 0 ends at 0.
        QTest::addColumn<int>("drag");
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("stays");
        QTest::newRow("own place") << 2 << 2 << 2 << true;
        // The gaps on either side of a stage both mean no move: from index 2, gap 3 comes down to
        // target 2 again.
        QTest::newRow("right after itself") << 2 << 3 << 2 << true;
        QTest::newRow("up") << 2 << 0 << 0 << false;
        QTest::newRow("down") << 0 << 2 << 1 << false;
        QTest::newRow("after the last") << 0 << 3 << 2 << false;
    }
    void drop_places() {
        QFETCH(int, drag);
        QFETCH(int, place);
        QTEST(FlowEdit::drop_target(drag, place), "target");
        QTEST(FlowEdit::stays(drag, place), "stays");
    }
};

// No application object is created, as these functions work on plain JSON values. A test needing
// widgets or an event loop could not run under this macro.
QTEST_APPLESS_MAIN(TestFlowEdit)
#include "tst_flow_edit.moc"
