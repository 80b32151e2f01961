// Peer text cut to what can show: by user-visible character, from a bounded start of the text.
#include "core/peer_text.h"

#include <QTextBoundaryFinder>
#include <QtTest>

namespace {
int characters(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    while (finder.toNextBoundary() > 0)
        ++n;
    return n;
}
const QString MORE = QString(QChar(PeerText::MORE));
} // namespace

class TestPeerText : public QObject {
    Q_OBJECT

private slots:
    void cut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short stays") << QStringLiteral("지훈") << 5 << QStringLiteral("지훈");
        QTest::newRow("exactly max") << QStringLiteral("abcde") << 5 << QStringLiteral("abcde");
        QTest::newRow("one over") << QStringLiteral("abcdef") << 5 << QString(QStringLiteral("abcde") + MORE);
        QTest::newRow("empty") << QString() << 5 << QString();
        QTest::newRow("nothing may show") << QStringLiteral("abc") << 0 << QString();
        // Emoji take two code units; five of them are five characters.
        QTest::newRow("emoji fit") << QStringLiteral("🙂🙂🙂🙂🙂") << 5 << QStringLiteral("🙂🙂🙂🙂🙂");
        QTest::newRow("emoji cut whole") << QStringLiteral("🙂🙂🙂🙂🙂🙂") << 3 << QString(QStringLiteral("🙂🙂🙂") + MORE);
        // A letter with its accents, a flag and a family are one character each.
        QTest::newRow("accents stay on") << QStringLiteral("e\u0301e\u0301e\u0301") << 2
                                         << QString(QStringLiteral("e\u0301e\u0301") + MORE);
        QTest::newRow("flag whole") << QStringLiteral("🇰🇷🇰🇷🇰🇷") << 1 << QString(QStringLiteral("🇰🇷") + MORE);
        QTest::newRow("family whole") << QStringLiteral("👨‍👩‍👧👨‍👩‍👧") << 1 << QString(QStringLiteral("👨‍👩‍👧") + MORE);
        // Korean written as separate jamo: one syllable of three code points.
        QTest::newRow("jamo syllable") << QStringLiteral("\u1100\u1161\u11A8\u1100\u1161\u11A8") << 1
                                       << QString(QStringLiteral("\u1100\u1161\u11A8") + MORE);
    }
    void cut() {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(QString, expected);
        QCOMPARE(PeerText::cut(text, max), expected);
    }

    void a_megabyte_is_cut_to_a_line() {
        const QString name(1'000'000, u'가');
        const QString shown = PeerText::cut(name);
        QCOMPARE(shown.size(), PeerText::LINE + 1);
        QCOMPARE(characters(shown), PeerText::LINE + 1);
        QVERIFY(shown.endsWith(MORE));
        QCOMPARE(PeerText::cut(name, PeerText::BLOCK).size(), PeerText::BLOCK + 1);

        // A megabyte of emoji: still whole characters, never half a surrogate pair.
        QString emoji;
        for (int i = 0; i < 500'000; ++i)
            emoji += QStringLiteral("🙂");
        const QString cut = PeerText::cut(emoji);
        QCOMPARE(cut.size(), 2 * PeerText::LINE + 1);
        QCOMPARE(characters(cut), PeerText::LINE + 1);
    }

    void a_character_under_endless_marks_is_cut_inside() {
        // One letter under a megabyte of combining marks: no cut point between characters at all within
        // the start looked at, so the cut falls between code points, still bounded.
        const QString zalgo = u'a' + QString(1'000'000, QChar(0x0301));
        const QString cut = PeerText::cut(zalgo, 10);
        QVERIFY(cut.size() <= 11);
        QVERIFY(cut.startsWith(u'a'));
        QVERIFY(cut.endsWith(MORE));
        // Heavy marks on many letters: cut after whole characters.
        QString marked;
        for (int i = 0; i < 1000; ++i)
            marked += QStringLiteral("a\u0301\u0302\u0303");
        const QString c = PeerText::cut(marked, 10);
        QCOMPARE(c, marked.left(40) + MORE);
    }
};

QTEST_MAIN(TestPeerText)
#include "tst_peer_text.moc"
