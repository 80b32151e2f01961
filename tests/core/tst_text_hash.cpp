#include "core/text_hash.h"

#include <QtTest>

class TestTextHash : public QObject {
    Q_OBJECT

private slots:
    // Published FNV-1a 32-bit vectors, plus Hangul (three UTF-8 bytes per syllable) worked out by hand
    // from the same definition, so a UTF-16 or Latin-1 slip shows.
    void known_vectors_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("hash");
        QTest::newRow("empty") << QString() << quint32(0x811c9dc5u);
        QTest::newRow("a") << QStringLiteral("a") << quint32(0xe40c292cu);
        QTest::newRow("foobar") << QStringLiteral("foobar") << quint32(0xbf9cf968u);
        QTest::newRow("hangul") << QStringLiteral("디자인") << quint32(0x705545ddu);
        QTest::newRow("hangul with blank") << QStringLiteral("디자인 팀") << quint32(0x933c16e2u);
    }
    void known_vectors() {
        QFETCH(QString, text);
        QFETCH(quint32, hash);
        QCOMPARE(TextHash::fnv1a(text), hash);
    }
};

QTEST_GUILESS_MAIN(TestTextHash)
#include "tst_text_hash.moc"
