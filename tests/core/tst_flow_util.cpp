/*
 * Checks how fork and join stages are recognised in a pipeline held as JSON, and how a team's
 * label and colour follow from its name. Pipelines are written as short strings: flow() splits
 * them and stage() turns each piece into the JSON object handed to FlowUtil. In most tests a slot
 * ending in _data fills a table, and QtTest runs the slot of the same name once per row. Installed
 * translators are shared by the whole application, so the label test that installs one also takes
 * it out again.
 */
#include "core/flow_util.h"
#include "core/team_colors.h"
#include "core/text_hash.h"

#include <QTranslator>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// One stage: "F>A,B" is stage F leading to A and B; a leading "!" marks a fork (parallel), a trailing
// "@" a stage of the boss.
QJsonObject stage(QString shape) {
    QJsonObject s;
    const bool parallel = shape.startsWith(u'!');
    // The mark has to go before the split, or it would become part of the id: "!F>A,B" gives id F,
    // parallel true and next A and B.
    if (parallel)
        shape.remove(0, 1);
    const bool boss = shape.endsWith(u'@');
    if (boss)
        shape.chop(1);
    const QStringList parts = shape.split(u'>');
    s.insert(u"id"_s, parts.first());
    s.insert(u"owner"_s, boss ? u"boss"_s : u"dev"_s);
    s.insert(u"title"_s, parts.first());
    s.insert(u"parallel"_s, parallel);
    QJsonArray next;
    if (parts.size() > 1) {
        for (const QString& id : parts.at(1).split(u',', Qt::SkipEmptyParts))
            next.append(id);
    }
    // The key is written even when nothing follows, so "C" has an empty array rather than a
    // missing next.
    s.insert(u"next"_s, next);
    return s;
}

// A pipeline written as "!F>A,B A>C B>C C".
QJsonArray flow(const QString& shape) {
    QJsonArray out;
    // Stages keep their written order and repeated ids stay in, which the rows on list order and
    // on the last stage of an id rely on.
    for (const QString& s : shape.split(u' ', Qt::SkipEmptyParts))
        out.append(stage(s));
    return out;
}

class FakeTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override {
        // A null string tells Qt that this translator has no match, so texts of other contexts are
        // left to other translators or stay as written in the source.
        if (QLatin1String(context) != QLatin1String("TeamColors"))
            return QString();
        const QString s = QString::fromUtf8(source);
        if (s == u"%1 팀"_s)
            return u"%1 team"_s;
        if (s == u"%1 앱 팀"_s)
            return u"%1 app team"_s;
        return QString();
    }
    // The base class reports itself empty while no file is loaded; the texts here come from code
    // instead.
    bool isEmpty() const override { return false; }
};
} // namespace

class TestFlowUtil : public QObject {
    Q_OBJECT

private slots:
    void is_parallel_data() {
        QTest::addColumn<QJsonObject>("stage");
        QTest::addColumn<bool>("parallel");
        QTest::newRow("fork") << stage(u"!F>A,B"_s) << true;
        QTest::newRow("choice") << stage(u"F>A,B"_s) << false;
        QTest::newRow("parallel with one next") << stage(u"!F>A"_s) << false;
        QTest::newRow("parallel with none") << stage(u"!F"_s) << false;
        // Just one of the two entries is a text, so there are not two branches to run side by
        // side.
        QTest::newRow("next not texts")
            << QJsonObject{{u"id"_s, u"F"_s}, {u"parallel"_s, true}, {u"next"_s, QJsonArray{1, u"A"_s}}} << false;
        QTest::newRow("parallel not a bool")
            << QJsonObject{{u"id"_s, u"F"_s}, {u"parallel"_s, 1}, {u"next"_s, QJsonArray{u"A"_s, u"B"_s}}} << false;
    }
    void is_parallel() {
        QFETCH(QJsonObject, stage);
        QFETCH(bool, parallel);
        QCOMPARE(FlowUtil::is_parallel(stage), parallel);
    }

    void join_of_data() {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("fork");
        QTest::addColumn<QString>("join");
        QTest::newRow("branches meet at C") << "!F>A,B A>C B>C C>D D" << "F" << "C";
        QTest::newRow("a stage of the boss is never a join, no later search")
            << "!F>A,B A>C B>C C@>D D" << "F" << "";
        // B counts as reached from itself, so both branches reach B and C; B stands first in the
        // list.
        QTest::newRow("one branch leads into the other: list order decides")
            << "!F>A,B A>B B>C C" << "F" << "B";
        QTest::newRow("parallel with a single next: no join") << "!F>A A>C C" << "F" << "";
        // If F were followed again, A would reach B and B would reach A, and a branch would pass
        // for the join.
        QTest::newRow("a branch back to the fork: fork never the join, not followed again")
            << "!F>A,B A>F B>F X" << "F" << "";
        QTest::newRow("loop back to the fork, then meet")
            << "!F>A,B A>F,C B>C C" << "F" << "C";
        QTest::newRow("a choice is no fork") << "F>A,B A>C B>C C" << "F" << "";
        QTest::newRow("no such fork") << "!F>A,B A>C B>C C" << "G" << "";
        QTest::newRow("branches never meet") << "!F>A,B A>C B>D C D" << "F" << "";
        QTest::newRow("ids that name no stage still meet") << "!F>A,B A>Z B>Z C" << "F" << "";
        // A and B already share C, but E goes straight to D, so D is the one stage common to all
        // three.
        QTest::newRow("three branches") << "!F>A,B,E A>C B>C,D E>D C>D D" << "F" << "D";
        QTest::newRow("the last stage of an id is the fork")
            << "F>A,B !F>A,B A>C B>C C" << "F" << "C";
        // Following the first A would end at X, and the branches would not meet.
        QTest::newRow("the last stage of an id is followed")
            << "!F>A,B A>X A>C B>C C X" << "F" << "C";
        QTest::newRow("an earlier stage of the fork's id is no fork")
            << "!F>A,B F>A,B A>C B>C C" << "F" << "";
        // Branch A reaches D before C, branch B reaches C before D. Both stages are common, and C
        // is listed first.
        QTest::newRow("list order, not reach order") << "!F>A,B A>D B>C C>D D>C" << "F" << "C";
    }
    void join_of() {
        QFETCH(QString, flow);
        QFETCH(QString, fork);
        QFETCH(QString, join);
        // QFETCH declares a local variable named flow, which hides the helper function; the
        // leading :: reaches it.
        QCOMPARE(FlowUtil::join_of(::flow(flow), fork), join);
    }

    void join_of_with_junk_does_not_crash() {
        const QJsonArray junk{7, u"F"_s, QJsonObject{{u"id"_s, u"F"_s}, {u"parallel"_s, true}, {u"next"_s, u"A"_s}},
                              QJsonObject{{u"id"_s, 3}, {u"next"_s, QJsonObject()}}};
        QCOMPARE(FlowUtil::join_of(junk, u"F"_s), QString());
        // join_of answers an empty string for "no join", so an empty id must not be matched
        // against that answer.
        QVERIFY(!FlowUtil::is_join(junk, QString()));
    }

    void is_join_data() {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("join");
        QTest::newRow("the meeting stage") << "!F>A,B A>C B>C C" << "C" << true;
        QTest::newRow("a branch") << "!F>A,B A>C B>C C" << "A" << false;
        QTest::newRow("the fork") << "!F>A,B A>C B>C C" << "F" << false;
        QTest::newRow("boss stage") << "!F>A,B A>C B>C C@" << "C" << false;
        // F's branches meet at C, which forks again into D and E, so finding G takes a look at
        // more than the first fork.
        QTest::newRow("second fork's join") << "!F>A,B A>C B>C !C>D,E D>G E>G G" << "G" << true;
        QTest::newRow("met only after a choice") << "F>A,B A>C B>C C" << "C" << false;
        QTest::newRow("empty id") << "!F>A,B A>C B>C C" << "" << false;
    }
    void is_join() {
        QFETCH(QString, flow);
        QFETCH(QString, id);
        QFETCH(bool, join);
        QCOMPARE(FlowUtil::is_join(::flow(flow), id), join);
    }

    void team_label_data() {
        QTest::addColumn<QString>("team");
        QTest::addColumn<QString>("label");
        QTest::newRow("team with an app") << "web" << "Shop app team";
        QTest::newRow("app without a name") << "ops" << "ops app team";
        QTest::newRow("team without an app") << "design" << "design team";
        QTest::newRow("team absent from the list") << "sales" << "sales team";
        QTest::newRow("app not a record") << "bad" << "bad team";
        QTest::newRow("empty name does not match a nameless record") << "" << " team";
    }
    void team_label() {
        QFETCH(QString, team);
        QFETCH(QString, label);
        // The odd records matter: an app without a name falls back to the team's name, an app that
        // is a plain text counts as no app, and the nameless record must not turn an empty team
        // into "Ghost app team".
        const QJsonArray teams{
            QJsonObject{{u"name"_s, u"web"_s}, {u"app"_s, QJsonObject{{u"name"_s, u"Shop"_s}}}},
            QJsonObject{{u"name"_s, u"ops"_s}, {u"app"_s, QJsonObject()}},
            QJsonObject{{u"name"_s, u"design"_s}},
            QJsonObject{{u"name"_s, u"bad"_s}, {u"app"_s, u"Shop"_s}},
            QJsonObject{{u"app"_s, QJsonObject{{u"name"_s, u"Ghost"_s}}}},
            u"web"_s,
        };
        FakeTranslator tr;
        QCoreApplication::installTranslator(&tr);
        QCOMPARE(TeamColors::label(team, teams), label);
        // Left installed, the translator would turn the Korean labels expected by the next test
        // into English.
        QCoreApplication::removeTranslator(&tr);
    }

    void team_label_in_korean() {
        const QJsonArray teams{QJsonObject{{u"name"_s, u"web"_s}, {u"app"_s, QJsonObject{{u"name"_s, u"Shop"_s}}}}};
        QCOMPARE(TeamColors::label(u"web"_s, teams), u"Shop 앱 팀"_s);
        QCOMPARE(TeamColors::label(u"디자인"_s, teams), u"디자인 팀"_s);
    }

    // The hue is fixed by the name's FNV-1a hash, so these numbers hold on every run and device.
    void team_color_data() {
        QTest::addColumn<QString>("team");
        QTest::addColumn<int>("hue");
        // The remainder is taken while the hash is unsigned; as an int this value would be
        // negative. The empty name's hue comes to 61, foobar's to 160.
        QTest::newRow("empty") << QString() << int(0x811c9dc5u % 360u);
        QTest::newRow("디자인") << u"디자인"_s << int(0x705545ddu % 360u);
        QTest::newRow("foobar") << u"foobar"_s << int(0xbf9cf968u % 360u);
    }
    void team_color() {
        QFETCH(QString, team);
        QFETCH(int, hue);
        const QColor c = TeamColors::color(team);
        // QColor stores its HSV parts as rounded integers, so hue and saturation are compared with
        // a small tolerance.
        QVERIFY2(qAbs(c.hsvHueF() * 360.0 - hue) < 0.05, qPrintable(QString::number(c.hsvHueF() * 360.0)));
        QVERIFY(qAbs(c.hsvSaturationF() - 0.45) < 0.001);
        QCOMPARE(c.valueF(), 1.0f);
        QCOMPARE(c.alphaF(), 1.0f);
        QCOMPARE(TeamColors::color(team), c);
    }

    void team_colors_differ_in_one_letter() {
        QSet<QRgb> hues;
        const QString letters = u"abcdefghijklmnopqrstuvwxyz"_s;
        for (const QChar c : letters)
            hues.insert(TeamColors::color(u"team-"_s + c).rgba());
        // Different names may share a hue, so of the 26 colours up to four may be repeats.
        QVERIFY2(hues.size() >= 22, qPrintable(QString::number(hues.size())));
    }
};

// No GUI application is needed, but a core application is, since translators are installed on it.
QTEST_GUILESS_MAIN(TestFlowUtil)
#include "tst_flow_util.moc"
