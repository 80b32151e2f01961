// The sky palette: the four key palettes, the season's sunrise and sunset, the blends between keys,
// the forced time of day from OFFICE_SKY and the greeting for each hour.
#include "core/clock.h"
#include "setup/sky_palette.h"

#include <QtTest>

using SkyPalette::Palette;

namespace {

// Any name other than the first three gives NIGHT, including an empty or misspelt one, so a row
// that expects no key palette has to be sorted out before this is called, as office_sky does.
const Palette& named(const QString& name) {
    if (name == QLatin1String("DAY"))
        return SkyPalette::DAY();
    if (name == QLatin1String("DAWN"))
        return SkyPalette::DAWN();
    if (name == QLatin1String("DUSK"))
        return SkyPalette::DUSK();
    return SkyPalette::NIGHT();
}

// A palette strictly between two keys differs from both.
bool is_key(const Palette& p) {
    return p == SkyPalette::DAY() || p == SkyPalette::DAWN() || p == SkyPalette::DUSK() || p == SkyPalette::NIGHT();
}

}  // namespace

// Qt Test runs each private slot as a test. A slot named `x_data` fills the rows for `x`, which
// then runs once per row, so the two names have to change together.
class TestSkyPalette : public QObject {
    Q_OBJECT

private slots:
    // Runs after every row as well as every plain test, so a value forced by office_sky cannot
    // reach tests that read the clock.
    void cleanup() { qunsetenv("OFFICE_SKY"); }

    void keys_hold_their_colours() {
        QCOMPARE(SkyPalette::DAY().sky.size(), 6);
        QCOMPARE(SkyPalette::NIGHT().sky.size(), 6);
        QCOMPARE(SkyPalette::DAY().sky.first(), QColor(0x5f, 0xa8, 0xe6));
        QCOMPARE(SkyPalette::NIGHT().sky.last(), QColor(0xff, 0x6f, 0x91));
        QCOMPARE(SkyPalette::DUSK().sun, QColor(0xff, 0x9a, 0x52));
        QCOMPARE(SkyPalette::NIGHT().sun_h, -0.3);
        QCOMPARE(SkyPalette::DAWN().tint[2], 0.92);
        QCOMPARE(SkyPalette::DAWN().moon_a, 0.15);
        QCOMPARE(SkyPalette::NIGHT().win, QColor(0x2a, 0x23, 0x50));
    }

    void day_of_year_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("doy");
        QTest::newRow("1 January") << QDate(2026, 1, 1) << 1;
        QTest::newRow("21 June") << QDate(2026, 6, 21) << 172;
        QTest::newRow("21 December") << QDate(2026, 12, 21) << 355;
        QTest::newRow("31 December") << QDate(2026, 12, 31) << 365;
        QTest::newRow("29 February, leap") << QDate(2024, 2, 29) << 60;
        // 1 March 2024 is the 61st day on the calendar but is expected as 60, the same as 29
        // February. The leap day is not counted, so a date after February has the same number in
        // every year.
        QTest::newRow("1 March, leap") << QDate(2024, 3, 1) << 60;
        QTest::newRow("1 March, common") << QDate(2026, 3, 1) << 60;
    }
    void day_of_year() {
        QFETCH(QDate, date);
        QFETCH(int, doy);
        QCOMPARE(SkyPalette::day_of_year(date), doy);
    }

    void sun_times_follow_the_season() {
        // Day 172 has to hit its two values to rounding error, while day 355 is only checked to
        // the two decimals written here.
        QVERIFY(qAbs(SkyPalette::sunrise(172) - 5.18) < 1e-9);
        QVERIFY(qAbs(SkyPalette::sunset(172) - 19.95) < 1e-9);
        QVERIFY(qAbs(SkyPalette::sunrise(355) - 7.72) < 0.005);
        QVERIFY(qAbs(SkyPalette::sunset(355) - 17.29) < 0.005);
    }

    // Key palettes land exactly on their key times and nowhere else between neighbours.
    void at_keys_data() {
        QTest::addColumn<double>("hour");
        QTest::addColumn<int>("doy");
        QTest::addColumn<QString>("palette");
        // With sunrise 5.18 and sunset 19.95 the key times of day 172 are 3.93, 5.18 and 6.43 in
        // the morning and 18.70, 19.95 and 21.20 in the evening.
        const double rise = SkyPalette::sunrise(172);
        const double set = SkyPalette::sunset(172);
        QTest::newRow("midnight") << 0.0 << 172 << "NIGHT";
        QTest::newRow("start of the dawn crossing") << rise - 1.25 << 172 << "NIGHT";
        QTest::newRow("sunrise") << rise << 172 << "DAWN";
        QTest::newRow("day begins") << rise + 1.25 << 172 << "DAY";
        QTest::newRow("noon") << 12.0 << 172 << "DAY";
        QTest::newRow("day ends") << set - 1.25 << 172 << "DAY";
        QTest::newRow("sunset") << set << 172 << "DUSK";
        QTest::newRow("end of the dusk crossing") << set + 1.25 << 172 << "NIGHT";
        QTest::newRow("late evening") << 23.5 << 172 << "NIGHT";
        // Hours outside the day are held at its ends, not wrapped. Wrapped, 30 would be 6.0,
        // between DAWN and DAY, and -3 would be 21.0, between DUSK and NIGHT; both would be blends
        // and fail.
        QTest::newRow("past the day") << 30.0 << 172 << "NIGHT";
        QTest::newRow("before the day") << -3.0 << 172 << "NIGHT";
        QTest::newRow("solstice day from 6.43") << 6.431 << 172 << "DAY";
        QTest::newRow("solstice day to 18.70") << 18.699 << 172 << "DAY";
        // Winter sunrise 7.72 plus 1.25 gives 8.97, and sunset 17.29 less 1.25 gives 16.04, so
        // these two rows sit just inside the day.
        QTest::newRow("winter day from 8.97") << 8.975 << 355 << "DAY";
        QTest::newRow("winter day to 16.04") << 16.035 << 355 << "DAY";
        // The winter crossing starts at 7.72 - 1.25 = 6.47, so 6.0 is still night. In June the
        // same hour is already past sunrise, which shows that the day number is used.
        QTest::newRow("winter 6.0 before the crossing") << 6.0 << 355 << "NIGHT";
    }
    void at_keys() {
        QFETCH(double, hour);
        QFETCH(int, doy);
        QFETCH(QString, palette);
        QVERIFY(SkyPalette::at(hour, doy) == named(palette));
    }

    void at_blends_between_keys_data() {
        QTest::addColumn<double>("hour");
        QTest::addColumn<int>("doy");
        // At 6.42 the crossing is 1.24 / 1.25 = 0.992 done and smoothstep gives about 0.9998.
        // Palette equality has to notice a difference that small for this row to pass.
        QTest::newRow("just before the solstice day") << 6.42 << 172;
        QTest::newRow("just after the solstice day") << 18.71 << 172;
        QTest::newRow("just before the winter day") << 8.96 << 355;
        QTest::newRow("just after the winter day") << 16.05 << 355;
        QTest::newRow("between night and dawn") << 5.0 << 172;
        QTest::newRow("between dusk and night") << 20.5 << 172;
    }
    void at_blends_between_keys() {
        QFETCH(double, hour);
        QFETCH(int, doy);
        QVERIFY(!is_key(SkyPalette::at(hour, doy)));
    }

    void crossing_uses_smoothstep() {
        // Half way from sunrise to the day the blend is exactly half way.
        const double rise = SkyPalette::sunrise(100);
        const Palette p = SkyPalette::at(rise + 0.625, 100);
        // The crossing lasts 1.25 hours, so 0.625 is its middle. The lamp goes from 0.5 at DAWN to
        // 0 at DAY, hence 0.25. A straight line gives the same value here, so this check alone
        // does not prove the curve.
        QVERIFY(qAbs(p.lamp - 0.25) < 1e-9);
        // A quarter of the way: smoothstep(0.25) = 0.15625.
        const Palette q = SkyPalette::at(rise + 0.3125, 100);
        // Expected is 0.5 - 0.5 * 0.15625 = 0.421875. A linear blend would give 0.375, so this is
        // the check that tells the two apart.
        QVERIFY(qAbs(q.lamp - (0.5 + (0.0 - 0.5) * 0.15625)) < 1e-9);
    }

    void mix_outside_the_range_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("gives_b");
        QTest::newRow("zero") << 0.0 << false;
        QTest::newRow("below zero") << -0.5 << false;
        QTest::newRow("far below zero") << -1e9 << false;
        QTest::newRow("one") << 1.0 << true;
        QTest::newRow("above one") << 1.5 << true;
        // Every ordered comparison with NaN is false, so the way the range checks in mix are
        // written decides this row. It has to end at the first palette and not spread NaN into the
        // fields.
        QTest::newRow("not a number") << std::nan("") << false;
    }
    void mix_outside_the_range() {
        QFETCH(double, t);
        QFETCH(bool, gives_b);
        const Palette p = SkyPalette::mix(SkyPalette::DAY(), SkyPalette::NIGHT(), t);
        // At or beyond either end the result must equal the key itself, with no rounding left over
        // from blending.
        QVERIFY(p == (gives_b ? SkyPalette::NIGHT() : SkyPalette::DAY()));
    }

    void mix_blends_every_key() {
        const Palette p = SkyPalette::mix(SkyPalette::DAY(), SkyPalette::NIGHT(), 0.5);
        QCOMPARE(p.sky.size(), 6);
        // The three channel checks all fall on a half: 113 / 2 = 56.5 becomes 57, 355 / 2 = 177.5
        // becomes 178 and 187 / 2 = 93.5 becomes 94. A blend that cuts off the fraction fails
        // them.
        QCOMPARE(p.sky[0].red(), qRound((0x5f + 0x12) / 2.0));
        QCOMPARE(p.sky[5].blue(), qRound((0xd2 + 0x91) / 2.0));
        QVERIFY(qAbs(p.sun_h - 0.28) < 1e-9);
        QVERIFY(qAbs(p.tint[2] - 0.81) < 1e-9);
        QVERIFY(qAbs(p.neon - 0.5) < 1e-9);
        QVERIFY(qAbs(p.cloud_a - 0.8) < 1e-9);
        QCOMPARE(p.near.green(), qRound((0xa5 + 0x16) / 2.0));
    }

    void greeting_for_data() {
        QTest::addColumn<double>("hour");
        QTest::addColumn<QString>("title");
        const QString morning = QStringLiteral("좋은 아침입니다, 사장님");
        const QString afternoon = QStringLiteral("좋은 오후입니다, 사장님");
        const QString evening = QStringLiteral("좋은 저녁입니다, 사장님");
        const QString late = QStringLiteral("늦은 밤이네요, 사장님");
        // Each limit belongs to the later greeting: morning from 5, afternoon from 11, evening
        // from 17, late from 22. Hour 30 stays late; wrapped to 6 it would be morning.
        QTest::newRow("4.99") << 4.99 << late;
        QTest::newRow("5") << 5.0 << morning;
        QTest::newRow("10.99") << 10.99 << morning;
        QTest::newRow("11") << 11.0 << afternoon;
        QTest::newRow("17") << 17.0 << evening;
        QTest::newRow("21.99") << 21.99 << evening;
        QTest::newRow("22") << 22.0 << late;
        QTest::newRow("30") << 30.0 << late;
    }
    void greeting_for() {
        QFETCH(double, hour);
        QFETCH(QString, title);
        QCOMPARE(SkyPalette::greeting_for(hour), title);
    }

    void office_sky_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("hour");  // -1: the clock's hour
        QTest::addColumn<QString>("palette");  // empty: blended / clock's
        QTest::addColumn<QString>("title");
        QTest::newRow("night") << "night" << 23.0 << "NIGHT" << QStringLiteral("늦은 밤이네요, 사장님");
        // The word picks its key palette directly and not through the hour. On 21 December,
        // `at(6.0, 355)` is NIGHT and 18.5 is a blend close to NIGHT, yet DAWN and DUSK are
        // expected.
        QTest::newRow("dawn") << "dawn" << 6.0 << "DAWN" << QStringLiteral("좋은 아침입니다, 사장님");
        QTest::newRow("day") << "day" << 13.0 << "DAY" << QStringLiteral("좋은 오후입니다, 사장님");
        QTest::newRow("dusk") << "dusk" << 18.5 << "DUSK" << QStringLiteral("좋은 저녁입니다, 사장님");
        // A number goes through the normal blend for the clock's date: 7.5 lies between 6.47 and
        // sunrise at 7.72, so no key palette can be named.
        QTest::newRow("7.5") << "7.5" << 7.5 << "" << QStringLiteral("좋은 아침입니다, 사장님");
        QTest::newRow("30") << "30" << 30.0 << "NIGHT" << QStringLiteral("늦은 밤이네요, 사장님");
        // A word that is neither known nor a number falls back to the clock, as an empty value
        // does. The greeting is therefore the one for 14:30.
        QTest::newRow("other word") << "noon" << -1.0 << "" << QStringLiteral("좋은 오후입니다, 사장님");
        QTest::newRow("empty") << "" << -1.0 << "" << QStringLiteral("좋은 오후입니다, 사장님");
    }
    void office_sky() {
        QFETCH(QString, value);
        QFETCH(double, hour);
        QFETCH(QString, palette);
        QFETCH(QString, title);
        // The clock stands at 14:30 on 21 December.
        const QDateTime wall(QDate(2026, 12, 21), QTime(14, 30));
        const FakeClock clock(1000, wall);
        qputenv("OFFICE_SKY", value.toUtf8());
        const double expected_hour = hour < 0 ? 14.5 : hour;
        QCOMPARE(SkyPalette::hour_now(clock), expected_hour);
        QCOMPARE(SkyPalette::greeting(clock), title);
        const Palette p = SkyPalette::now(clock);
        if (!palette.isEmpty())
            QVERIFY(p == named(palette));
        else
            QVERIFY(p == SkyPalette::at(expected_hour, 355));
    }

    void clock_hour_counts_seconds() {
        // cleanup() only runs after a test, so this covers a variable already set in the
        // environment the test program was started from.
        qunsetenv("OFFICE_SKY");
        const FakeClock clock(1000, QDateTime(QDate(2026, 6, 21), QTime(6, 15, 36)));
        // 6:15:36 is 6 + 0.25 + 0.01 = 6.26. Leaving out the seconds would give 6.25 and fail.
        QVERIFY(qAbs(SkyPalette::hour_now(clock) - (6 + 15 / 60.0 + 36 / 3600.0)) < 1e-12);
        QVERIFY(SkyPalette::now(clock) == SkyPalette::at(SkyPalette::hour_now(clock), 172));
    }
};

QTEST_MAIN(TestSkyPalette)
#include "tst_sky_palette.moc"
