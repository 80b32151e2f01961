// The home page's rules: which places it lists and how they are labelled, which one it preselects and the
// line that says why, and the visit line with the time left.
#include "setup/connect_panel.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {
// The name key is left out when no name is given, so that a row can check the label a nameless
// floor gets: "quorvel-home-den" is expected as "1층 den", from the node without its prefix.
QJsonObject floor(const QString& node, bool online, const QString& name = QString()) {
    QJsonObject f{{QStringLiteral("node"), node}, {QStringLiteral("online"), online}};
    if (!name.isEmpty())
        f.insert(QStringLiteral("name"), name);
    return f;
}

// A floor as Floors::member_floors gives it: the floor with its membership under `member`.
QJsonObject member_floor(const QJsonObject& f, const QString& company, bool visit = false) {
    // The floor arrives as a const reference, so the membership goes into a copy. An insert
    // replaces a key of the same name, so a floor that already has a member object would lose it.
    QJsonObject copy = f;
    copy.insert(QStringLiteral("member"), QJsonObject{{QStringLiteral("company_name"), company}, {QStringLiteral("visit"), visit}});
    return copy;
}
} // namespace

class TestHomeRules : public QObject {
    Q_OBJECT

private slots:
    void target_data() {
        QTest::addColumn<QJsonArray>("own");
        QTest::addColumn<QJsonArray>("members");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("line");

        // The three own floors differ on purpose: one is online without a name, one offline with a
        // name, and one online with a name. Only the order in which a row lists them decides their
        // floor number.
        const QJsonObject a = floor(QStringLiteral("quorvel-home-den"), true);
        const QJsonObject b = floor(QStringLiteral("quorvel-home-attic"), false, QStringLiteral("다락방"));
        const QJsonObject c = floor(QStringLiteral("quorvel-home-lab"), true, QStringLiteral("연구실"));
        const QStringList ab{QStringLiteral("1층 den"), QStringLiteral("2층 다락방")};

        // The chosen node is written in capitals, so this row also needs a match that ignores
        // case. The match is index 1, which is offline, so the target falls back to the online
        // place at index 0 and the line names both.
        QTest::newRow("last place offline") << QJsonArray{a, b} << QJsonArray{} << QStringLiteral("QUORVEL-HOME-ATTIC")
                                            << ab << 0
                                            << QStringLiteral("지난번에 있던 2층 다락방의 집 PC가 꺼져 있어 1층 den(으)로 출근해요");
        // The number in a label is the position in the list plus one: 다락방 is 2층 in the row above
        // and 1층 here. The chosen place is online, so the line gives no reason.
        QTest::newRow("last place online") << QJsonArray{b, c} << QJsonArray{} << QStringLiteral("quorvel-home-lab")
                                           << QStringList{QStringLiteral("1층 다락방"), QStringLiteral("2층 연구실")} << 1
                                           << QStringLiteral("2층 연구실(으)로 출근해요");
        // A choice that matches no place goes unmentioned. Index 0 is offline and is passed over,
        // so the first online place, index 1, is the target.
        QTest::newRow("chosen not among the places") << QJsonArray{b, a} << QJsonArray{} << QStringLiteral("elsewhere")
                                                     << QStringList{QStringLiteral("1층 다락방"), QStringLiteral("2층 den")} << 1
                                                     << QStringLiteral("2층 den(으)로 출근해요");
        // With no place online the target is -1, which is no valid index, so a caller has to test
        // it before using it on the list. A member floor is labelled with company and floor name
        // and gets no floor number.
        QTest::newRow("all floors off") << QJsonArray{b} << QJsonArray{member_floor(floor(QStringLiteral("x"), false, QStringLiteral("본사")), QStringLiteral("언덕상사"))}
                                        << QString() << QStringList{QStringLiteral("1층 다락방"), QStringLiteral("언덕상사 · 본사")} << -1
                                        << QStringLiteral("집 PC가 모두 꺼져 있어요. 집 PC를 켜면 출근할 수 있어요.");
        // Own floors come before member floors in the list, so the company's floor has index 1. It
        // becomes the target because the only own floor is offline.
        QTest::newRow("executive floor as target")
            << QJsonArray{b} << QJsonArray{member_floor(floor(QStringLiteral("hill-1"), true, QStringLiteral("본사")), QStringLiteral("언덕상사"))}
            << QStringLiteral("quorvel-home-attic") << QStringList{QStringLiteral("1층 다락방"), QStringLiteral("언덕상사 · 본사")} << 1
            << QStringLiteral("지난번에 있던 1층 다락방의 집 PC가 꺼져 있어 언덕상사 · 본사(으)로 출근해요");
        // The visited floor is both online and chosen, yet it gets no label, cannot be the target,
        // and is not named in the line as the last place.
        QTest::newRow("a visit's floor is no place")
            << QJsonArray{a}
            << QJsonArray{member_floor(floor(QStringLiteral("far-1"), true, QStringLiteral("1층")), QStringLiteral("먼회사"), true)}
            << QStringLiteral("far-1") << QStringList{QStringLiteral("1층 den")} << 0 << QStringLiteral("1층 den(으)로 출근해요");
    }
    void target() {
        QFETCH(QJsonArray, own);
        QFETCH(QJsonArray, members);
        QFETCH(QString, chosen);
        QFETCH(QStringList, labels);
        QFETCH(int, target);
        QFETCH(QString, line);
        const QList<ConnectPanel::Place> places = ConnectPanel::home_places(own, members);
        QStringList got;
        for (const ConnectPanel::Place& p : places)
            got << p.label;
        // The labels are compared first because the target is an index into this same list: with a
        // wrong list, a wrong target would say little.
        QCOMPARE(got, labels);
        const ConnectPanel::HomeTarget choice = ConnectPanel::home_target(places, chosen);
        QCOMPARE(choice.target, target);
        QCOMPARE(choice.line, line);
    }

    void visit_line_data() {
        QTest::addColumn<QString>("expires");
        QTest::addColumn<QString>("line");
        // This instant must equal the one in visit_line(), since the expiry texts are built from
        // this one and measured against that one.
        const QDateTime now = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
        const auto at = [now](qint64 secs) { return now.addSecs(secs).toString(Qt::ISODateWithMs); };
        // 125 * 60 + 30 is 7530 seconds: two hours take 7200, and the remaining 330 are five
        // minutes and a half, of which the seconds are dropped.
        QTest::newRow("hours and minutes") << at(125 * 60 + 30) << QStringLiteral("먼회사 · 김먼 사장님 회사 · 2시간 5분 남음");
        QTest::newRow("exactly an hour") << at(3600) << QStringLiteral("먼회사 · 김먼 사장님 회사 · 1시간 0분 남음");
        // 3599 seconds stay 59 minutes. Rounding would have turned them into a full hour.
        QTest::newRow("minutes, truncated") << at(59 * 60 + 59) << QStringLiteral("먼회사 · 김먼 사장님 회사 · 59분 남음");
        // Below 60 seconds the line ends after the owner, with no zero minutes shown. A past,
        // empty or unreadable expiry gives this same short line.
        QTest::newRow("under a minute") << at(59) << QStringLiteral("먼회사 · 김먼 사장님 회사");
        QTest::newRow("in the past") << at(-600) << QStringLiteral("먼회사 · 김먼 사장님 회사");
        QTest::newRow("no expiry") << QString() << QStringLiteral("먼회사 · 김먼 사장님 회사");
        QTest::newRow("not a date") << QStringLiteral("soon") << QStringLiteral("먼회사 · 김먼 사장님 회사");
    }
    void visit_line() {
        QFETCH(QString, expires);
        QFETCH(QString, line);
        const QDateTime now = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
        const QJsonObject visit{{QStringLiteral("company_name"), QStringLiteral("먼회사")},
                                {QStringLiteral("owner_name"), QStringLiteral("김먼")},
                                {QStringLiteral("expires_at"), expires}};
        QCOMPARE(ConnectPanel::visit_line(visit, now), line);
    }
};

QTEST_MAIN(TestHomeRules)
#include "tst_home_rules.moc"
