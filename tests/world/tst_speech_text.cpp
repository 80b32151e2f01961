// The speakable sentences of a reply: skipped lines, markers, cleaning, sentence ends, chopping and
// the pieces that are too short to say.
#include "world/speech_text.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// Takes a Latin-1 char, so rows with Hangul or emoji build their strings directly.
QString rep(char c, int n) {
    return QString(n, QLatin1Char(c));
}
} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. Both tables hold plain input and
// expected output, so a new rule usually needs only a new row.
class TestSpeechText : public QObject {
    Q_OBJECT

private slots:
    void sentences_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");

        // Sentence ends.
        QTest::newRow("two sentences") << u"회의록을 정리했습니다. 내일 공유할게요. "_s
                                       << QStringList{u"회의록을 정리했습니다."_s, u"내일 공유할게요."_s};
        // The dot in 1.2 is followed by a digit, not white space, so it ends nothing; the dot
        // after 올렸어요 has a blank after it and does.
        QTest::newRow("version number stays one")
            << u"버전 1.2 로 올렸어요. 확인해 주세요"_s
            << QStringList{u"버전 1.2 로 올렸어요."_s, u"확인해 주세요"_s};
        QTest::newRow("ender inside a word")
            << u"Use e.g.x here. Done now"_s << QStringList{u"Use e.g.x here."_s, u"Done now"_s};
        // Closing brackets and quotes right after an ender stay with the sentence they close. The
        // last piece has no ender at all: the end of the line finishes it.
        QTest::newRow("closers after enders")
            << u"끝났어요.) 다음은 \"좋아요!\" 진짜?!’ 마지막 말”"_s
            << QStringList{u"끝났어요.)"_s, u"다음은 \"좋아요!\""_s, u"진짜?!’"_s, u"마지막 말”"_s};
        QTest::newRow("closer then a letter ends nothing")
            << u"see (v1.)x ok"_s << QStringList{u"see (v1.)x ok"_s};
        QTest::newRow("runs of enders") << u"Wait... okay… 네네。 좋아"_s
                                        << QStringList{u"Wait..."_s, u"okay…"_s, u"네네。"_s, u"좋아"_s};
        QTest::newRow("each line on its own")
            << u"첫째 줄\r\n\r\n  둘째 줄  \r\n"_s << QStringList{u"첫째 줄"_s, u"둘째 줄"_s};

        // Code spans.
        QTest::newRow("long code span with a blank drops its sentence")
            << u"`git commit -am \"fix all\"` 을 실행하세요. 다음 단계입니다."_s
            << QStringList{u"다음 단계입니다."_s};
        // Between the backticks are 5+1+5+1+6+1+2 = 21 characters, one more than the next row.
        // Together the two rows pin the limit at 20, so neither string can change length freely.
        QTest::newRow("code span of 21 with a blank drops")
            << u"`abcde fghij klmnop qr` 실행"_s << QStringList{};
        QTest::newRow("code span of 20 with blanks stays")
            << u"`abcde fghij klmno pq` 실행"_s << QStringList{u"abcde fghij klmno pq 실행"_s};
        QTest::newRow("short code span without backticks")
            << u"` npm run dev ` 로 띄우세요"_s << QStringList{u"npm run dev 로 띄우세요"_s};
        QTest::newRow("code span path to its last part")
            << u"`src/app/main.py` 를 고쳤어요."_s << QStringList{u"main.py 를 고쳤어요."_s};
        QTest::newRow("code span folder")
            << u"`src/app/` 폴더를 보세요"_s << QStringList{u"app 폴더를 보세요"_s};

        // Cleaning.
        QTest::newRow("paths") << u"src/ui/app.py 와 ~/notes/plan.md, and/or 1/2 봤어요"_s
                               << QStringList{u"app.py 와 plan.md, or 1/2 봤어요"_s};
        // The full stop touching the path is kept when the path shrinks to its last part, and it
        // still ends the sentence.
        QTest::newRow("path at a sentence end")
            << u"Fixed ../lib/util.cpp. 다음"_s << QStringList{u"Fixed util.cpp."_s, u"다음"_s};
        // An image goes completely, its alternative text included, while a link leaves its text
        // behind.
        QTest::newRow("images and links") << u"![로고](img/logo.png) [문서](https://x.com/doc) 를 보세요"_s
                                          << QStringList{u"문서 를 보세요"_s};
        QTest::newRow("empty link text stays")
            << u"[](target) 여기요"_s << QStringList{u"[](target) 여기요"_s};
        QTest::newRow("web address") << u"자세한 건 https://example.com/a?b=c 에 있어요"_s
                                     << QStringList{u"자세한 건 에 있어요"_s};
        // A lone star with blanks around it and the stars between digits are not emphasis, so they
        // stay.
        QTest::newRow("emphasis") << u"**굵게** __도__ ~~취소~~ *기울임* 2*3*4 * 별 *"_s
                                  << QStringList{u"굵게 도 취소 기울임 2*3*4 * 별 *"_s};
        QTest::newRow("white space runs")
            << u"많은   공백\t\t여기 \t 끝"_s << QStringList{u"많은 공백 여기 끝"_s};

        // Markers.
        QTest::newRow("quote, list and task markers")
            << u"> > - [x] 끝냈어요"_s << QStringList{u"끝냈어요"_s};
        QTest::newRow("numbered items")
            << u"1. 첫째 항목\n12) 둘째 항목"_s << QStringList{u"첫째 항목"_s, u"둘째 항목"_s};
        QTest::newRow("a marker needs white space after it") << u"-없음"_s << QStringList{u"-없음"_s};
        // Only the outer marker is taken off; the second one is then ordinary text.
        QTest::newRow("only one list marker") << u"* - 항목"_s << QStringList{u"- 항목"_s};

        // Skipped lines.
        QTest::newRow("fenced code block") << u"```cpp\nint main() { return 0; }\n```"_s << QStringList{};
        QTest::newRow("text around a tilde block") << u"먼저 보세요\n~~~\ncode line\n~~~\n그다음이에요"_s
                                                   << QStringList{u"먼저 보세요"_s, u"그다음이에요"_s};
        QTest::newRow("table") << u"| 이름 | 상태 |\n|---|---|\n| 철수 | 완료 |"_s << QStringList{};
        QTest::newRow("rule of three hyphens") << u"---"_s << QStringList{};
        QTest::newRow("mixed rule with blanks") << u"* * _"_s << QStringList{};
        QTest::newRow("heading") << u"## 요약"_s << QStringList{};
        QTest::newRow("shell command") << u"$ npm install"_s << QStringList{};
        // Four blanks or a tab make a line code, while two blanks are merely trimmed.
        QTest::newRow("indented code")
            << u"    int x = 1;\n\tfoo bar\n  두 칸은 말해요"_s << QStringList{u"두 칸은 말해요"_s};

        // Too short to say.
        QTest::newRow("two ASCII letters stay") << u"ab"_s << QStringList{u"ab"_s};
        // Letters and digits count together and the blank does not: 가 and 1 make two, just enough
        // to be said.
        QTest::newRow("one Hangul and one digit stay") << u"가 1"_s << QStringList{u"가 1"_s};
        QTest::newRow("one digit alone drops") << u"7"_s << QStringList{};
        QTest::newRow("two exclamation marks drop") << u"!!"_s << QStringList{};
        // The full stop does not count towards the length, so 네. has one syllable and goes,
        // although its neighbour stays.
        QTest::newRow("one syllable drops") << u"네. 좋아요."_s << QStringList{u"좋아요."_s};
        QTest::newRow("empty") << QString() << QStringList{};
        QTest::newRow("blank lines only") << u"  \n \r\n\t"_s << QStringList{};

        // Chopping, through the whole path.
        QTest::newRow("hard cut") << rep('a', 130) << QStringList{rep('a', 121), rep('a', 9)};
        QTest::newRow("comma at 60") << rep('b', 60) + u", "_s + rep('c', 68)
                                     << QStringList{rep('b', 60) + u","_s, rep('c', 68)};
        // Only the piece that holds the long code span goes.
        QTest::newRow("drop mark in one piece")
            << rep('d', 60) + u", `long code with blanks here` "_s + rep('e', 70)
            << QStringList{rep('d', 60) + u","_s};
    }
    // The names given to QFETCH must match the columns added in sentences_data.
    void sentences() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(SpeechText::sentences(text), expected);
    }

    // These rows call chop directly, without cleaning or the too-short filter. A sentence of up to
    // 120 characters stays whole. A longer one is cut after its last usable comma, else at its
    // last usable blank, else after 121 characters, and the rest is treated the same way.
    // Positions count from 0: 30 is too early to be used, 45 and 120 are fine, 125 is too late.
    void chop_data() {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("120 stays") << rep('k', 120) << QStringList{rep('k', 120)};
        QTest::newRow("130 without commas or blanks: 121 and 9")
            << rep('a', 130) << QStringList{rep('a', 121), rep('a', 9)};
        QTest::newRow("chopped again")
            << rep('j', 300) << QStringList{rep('j', 121), rep('j', 121), rep('j', 58)};
        QTest::newRow("after the comma at 60")
            << rep('b', 60) + u", "_s + rep('c', 68) << QStringList{rep('b', 60) + u","_s, rep('c', 68)};
        // The commas sit at 45 and 92; the later one is taken, giving 93 characters with the
        // comma, and the blank after it is lost.
        QTest::newRow("the last comma within the limit")
            << rep('b', 45) + u", "_s + rep('c', 45) + u", "_s + rep('d', 40)
            << QStringList{rep('b', 45) + u", "_s + rep('c', 45) + u","_s, rep('d', 40)};
        // The comma at 50 is preferred to the blank at 82, even though the blank would give a
        // longer first piece.
        QTest::newRow("a comma before the last blank wins")
            << rep('f', 50) + u", "_s + rep('g', 30) + u" "_s + rep('h', 47)
            << QStringList{rep('f', 50) + u","_s, rep('g', 30) + u" "_s + rep('h', 47)};
        QTest::newRow("comma at 120")
            << rep('l', 120) + u", "_s + rep('m', 10) << QStringList{rep('l', 120) + u","_s, rep('m', 10)};
        QTest::newRow("comma before 40: blank instead")
            << rep('b', 30) + u", "_s + rep('c', 20) + u" "_s + rep('d', 77)
            << QStringList{rep('b', 30) + u", "_s + rep('c', 20), rep('d', 77)};
        // Both candidates, at 30 and 31, are too early. The hard cut keeps 30 + 2 + 89 = 121
        // characters and leaves 9.
        QTest::newRow("comma and blank before 40: hard cut")
            << rep('b', 30) + u", "_s + rep('c', 98)
            << QStringList{rep('b', 30) + u", "_s + rep('c', 89), rep('c', 9)};
        QTest::newRow("blank at 50") << rep('d', 50) + u" "_s + rep('e', 79)
                                     << QStringList{rep('d', 50), rep('e', 79)};
        // The blank itself may sit at 120: the piece before it then has exactly 120 characters,
        // and the blank belongs to neither piece.
        QTest::newRow("blank at 120")
            << rep('d', 120) + u" "_s + rep('e', 9) << QStringList{rep('d', 120), rep('e', 9)};
        QTest::newRow("comma after 120 is not used")
            << rep('i', 125) + u", xy"_s << QStringList{rep('i', 121), u"iiii, xy"_s};
        QTest::newRow("Hangul counts one a syllable")
            << QString(130, QChar(0xAC00))
            << QStringList{QString(121, QChar(0xAC00)), QString(9, QChar(0xAC00))};
        QString face;
        for (int i = 0; i < 130; ++i)
            face += u"\U0001F600"_s;
        // Each face is a surrogate pair, two QChars. The limit counts characters, not QChars, so
        // 121 faces take 242 units and the other 9 faces follow.
        QTest::newRow("a cut never splits a pair") << face << QStringList{face.left(242), face.mid(242)};
        QTest::newRow("empty") << QString() << QStringList{};
    }
    void chop() {
        QFETCH(QString, sentence);
        QFETCH(QStringList, expected);
        QCOMPARE(SpeechText::chop(sentence), expected);
    }

    // Only the start of a very long reply is read: a bubble would never reach the rest.
    void a_very_long_reply_is_read_only_at_its_start() {
        const QString head = QStringLiteral("처음 문장입니다. ");
        // One unbroken line as long as the limit itself, so with the head before it the closing
        // sentence surely starts past the limit.
        const QString filler = QString(SpeechText::MAX_TEXT, u'1').replace(1, 1, u'/');
        const QStringList got = SpeechText::sentences(head + QStringLiteral("\n") + filler + QStringLiteral("\n마지막 문장입니다."));
        QVERIFY(!got.isEmpty());
        QCOMPARE(got.first(), QStringLiteral("처음 문장입니다."));
        // Compares whole list entries. That is enough here, because the closing sentence has a
        // line of its own and would be an entry of its own if it were read.
        QVERIFY(!got.contains(QStringLiteral("마지막 문장입니다.")));
        // A run of slashes far past the limit costs no more than the limit.
        QString slashes;
        // Gives 100000 characters without a blank, one long candidate for the path rule.
        for (int i = 0; i < 50000; ++i)
            slashes += QStringLiteral("1/");
        QElapsedTimer t;
        t.start();
        (void)SpeechText::sentences(slashes);
        // A generous bound, meant to catch run time that explodes with length rather than to
        // measure speed.
        QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
    }
};

// Runs without a GUI application, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSpeechText)
#include "tst_speech_text.moc"
