/*
 * Pins down the text form of a log line: the order of its parts, when a value is quoted or
 * escaped, and how the time and its offset are written. Most checks call the formatting functions
 * with fixed input, so whole strings can be compared. The last one sends a warning through an
 * installed sink, where the time is the real one and can only be matched by a pattern.
 */
#include "core/app_log.h"

#include <QRegularExpression>
#include <QtTest>

class TestAppLog : public QObject {
    Q_OBJECT

private slots:
    void example_line() {
        // The time is passed in, which makes the whole line predictable. Fields keep the order
        // they were given in and stand between tag and msg; the values with a space are quoted,
        // the others stay bare.
        const QString line = AppLog::format_line(
            QStringLiteral("WARN"), QStringLiteral("bridge"), QStringLiteral("요청 실패"),
            {{QStringLiteral("req"), QStringLiteral("3fa9c0-2")},
             {QStringLiteral("op"), QStringLiteral("info")},
             {QStringLiteral("code"), QStringLiteral("timeout")},
             {QStringLiteral("err"), QStringLiteral("응답 없음")}},
            QStringLiteral("2026-01-02T03:04:05.678+09:00"));
        QCOMPARE(line, QStringLiteral("time=2026-01-02T03:04:05.678+09:00 level=WARN tag=bridge req=3fa9c0-2 op=info "
                                      "code=timeout err=\"응답 없음\" msg=\"요청 실패\""));
    }

    void values_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("item"); // what follows the line's fixed head, empty: field left out
        QTest::newRow("empty text left out") << QVariant(QString()) << QString();
        QTest::newRow("integer") << QVariant(17) << QStringLiteral(" k=17");
        QTest::newRow("bool") << QVariant(true) << QStringLiteral(" k=true");
        QTest::newRow("line feed") << QVariant(QStringLiteral("a\nb")) << QStringLiteral(" k=\"a\\nb\"");
        // A tab brings on the quotes but stays a tab inside them, unlike the line feed above.
        QTest::newRow("tab kept") << QVariant(QStringLiteral("\t")) << QStringLiteral(" k=\"\t\"");
        // A backslash alone neither brings on quotes nor is doubled; only inside a quoted value,
        // as in the next row, does it become two.
        QTest::newRow("bare backslash") << QVariant(QStringLiteral("C:\\x")) << QStringLiteral(" k=C:\\x");
        // The value is say "hi\" and comes out as "say \"hi\\\"": each quote gains a backslash and
        // the backslash itself is doubled.
        QTest::newRow("quote and backslash") << QVariant(QStringLiteral("say \"hi\\\""))
                                             << QStringLiteral(" k=\"say \\\"hi\\\\\\\"\"");
        QTest::newRow("equals") << QVariant(QStringLiteral("a=b")) << QStringLiteral(" k=\"a=b\"");
        QTest::newRow("carriage return") << QVariant(QStringLiteral("a\rb")) << QStringLiteral(" k=\"a\\rb\"");
        QTest::newRow("other control") << QVariant(QStringLiteral("a\x1b[2Jb")) << QStringLiteral(" k=\"a\\u001b[2Jb\"");
    }
    void values() {
        QFETCH(QVariant, value);
        QFETCH(QString, item);
        const QString line = AppLog::format_line(QStringLiteral("INFO"), QStringLiteral("t"), QString(),
                                                 {{QStringLiteral("k"), value}}, QStringLiteral("T"));
        // An empty message still leaves msg= at the end, without quotes, while an empty field
        // disappears together with its key.
        QCOMPARE(line, QStringLiteral("time=T level=INFO tag=t") + item + QStringLiteral(" msg="));
        QVERIFY(!line.contains(u'\n'));
        QVERIFY(!line.contains(u'\r'));
    }

    void offsets_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("text");
        // 2026-01-02T03:04:05.678Z
        QTest::newRow("utc") << 0 << QStringLiteral("2026-01-02T03:04:05.678+00:00");
        QTest::newRow("korea") << 540 << QStringLiteral("2026-01-02T12:04:05.678+09:00");
        // The sign covers hours and minutes together: 03:04 less 90 minutes is 01:34, written with
        // -01:30.
        QTest::newRow("90 min behind") << -90 << QStringLiteral("2026-01-02T01:34:05.678-01:30");
        // 03:04 less 5 h 30 min falls on the day before, so the date has to move along with the
        // time.
        QTest::newRow("5h30 behind") << -330 << QStringLiteral("2026-01-01T21:34:05.678-05:30");
    }
    void offsets() {
        QFETCH(int, offset);
        QFETCH(QString, text);
        const qint64 ms = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 678), Qt::UTC).toMSecsSinceEpoch();
        QCOMPARE(AppLog::time_text(ms, offset), text);
    }

    void trace_ids() {
        const QRegularExpression six(QStringLiteral("^[0-9a-f]{6}$"));
        // Repeated because the ids vary: one that lost a leading zero would have five digits and
        // show up only now and then.
        for (int i = 0; i < 200; ++i)
            QVERIFY(six.match(AppLog::new_trace_id()).hasMatch());
    }

    void sink_gets_whole_lines() {
        QStringList lines;
        AppLog::set_sink([&](const QString& l) { lines << l; });
        AppLog::warn(QStringLiteral("bridge"), QStringLiteral("연결 닫힘"), {{QStringLiteral("code"), 1000}});
        // The sink refers to the local list, so it is removed before the first check that could
        // leave the function.
        AppLog::set_sink({});
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].contains(QStringLiteral(" level=WARN tag=bridge code=1000 msg=\"연결 닫힘\"")));
        QVERIFY(QRegularExpression(QStringLiteral("^time=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d "))
                    .match(lines[0]).hasMatch());
    }
};

QTEST_GUILESS_MAIN(TestAppLog)
#include "tst_app_log.moc"
