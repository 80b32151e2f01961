/*
 * Exercises Markers, which finds the tags and phrases that written messages carry in Korean or
 * English, and which supplies texts in the work language. Most tests run a table of sample texts
 * through one pattern or function and compare what was captured. For the translated texts,
 * initTestCase() first compiles two small catalogues with Qt's lrelease into a temporary directory
 * and points Markers there. The work language is one static value, so init() sets it back to
 * Korean before each test and data row.
 */
#include "core/markers.h"

#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Gathers the matches into a list so that a test can check their number and then look at the
// first. No match gives an empty list.
QList<QRegularExpressionMatch> all_matches(const QRegularExpression& re, const QString& text) {
    QList<QRegularExpressionMatch> out;
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    while (it.hasNext())
        out << it.next();
    return out;
}

// Looks in the directories of the Qt this test runs with before the search path, because a tool
// found there belongs to the same Qt. On the path the name with the 6 is preferred, since a plain
// lrelease may come from another major version. An empty result means none was found.
QString lrelease_program() {
    for (const QString& dir : {QLibraryInfo::path(QLibraryInfo::BinariesPath),
                               QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath)}) {
        const QString p = QDir(dir).filePath(u"lrelease"_s);
        // A plain file of that name is not enough: it has to be executable, or the search goes on.
        if (QFileInfo(p).isExecutable())
            return p;
    }
    const QString p6 = QStandardPaths::findExecutable(u"lrelease6"_s);
    return p6.isEmpty() ? QStandardPaths::findExecutable(u"lrelease"_s) : p6;
}
} // namespace

class TestMarkers : public QObject {
    Q_OBJECT

    QTemporaryDir _catalogues;

private slots:
    // The test catalogues: quorvel_en (the "%1층 %2" entry untranslated) and quorvel_en_GB.
    void initTestCase() {
        QVERIFY(_catalogues.isValid());
        const QString lrelease = lrelease_program();
        QVERIFY2(!lrelease.isEmpty(), "lrelease not found");
        const QDir src(QStringLiteral(QUORVEL_TEST_DATA_DIR "/catalogues"));
        const QStringList ts = src.entryList({u"*.ts"_s}, QDir::Files);
        // Guards the loop below, which would otherwise do nothing and succeed if the directory
        // were missing or empty.
        QCOMPARE(ts.size(), 2);
        for (const QString& name : ts) {
            // completeBaseName() removes only the last suffix, so quorvel_en_GB.ts becomes
            // quorvel_en_GB.qm and the language stays readable from the file name.
            const QString qm = _catalogues.filePath(QFileInfo(name).completeBaseName() + u".qm"_s);
            QProcess p;
            p.start(lrelease, {u"-silent"_s, src.filePath(name), u"-qm"_s, qm});
            // Also false when the program could not be started, so the exit code below is read
            // only after a real run.
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), 0);
            QVERIFY(QFileInfo::exists(qm));
        }
        Markers::set_catalogue_dir(_catalogues.path());
    }
    // The temporary directory disappears with the test object, so Markers must not go on pointing
    // to it.
    void cleanupTestCase() { Markers::set_catalogue_dir(QString()); }
    // A failing test returns early and could leave English behind; setting the value here keeps
    // that from reaching the next test.
    void init() { Markers::work_lang = u"ko"_s; }

    // The first capture is the text between the tags, and the whole match includes them. The
    // columns check both for the first block found.
    void step_block_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("body");
        const QString open = u"결과입니다 [다음 단계] A안과 B안 중 골라 주세요"_s;
        // An unclosed block runs to the end, while the words before the opening tag stay outside
        // the match.
        QTest::newRow("no closing tag: to the end of the text")
            << open << 1 << u"[다음 단계] A안과 B안 중 골라 주세요"_s << u" A안과 B안 중 골라 주세요"_s;
        // The closing tag need not be in the language of the opening one.
        QTest::newRow("step words of two languages")
            << u"[Next Step] 골라 주세요 [/다음 단계] 끝"_s << 1 << u"[Next Step] 골라 주세요 [/다음 단계]"_s
            << u" 골라 주세요 "_s;
        QTest::newRow("spaces optional, any case, line breaks inside")
            << u"[ 다음단계 ]\n하나\n둘\n[ / NEXT\nSTEP ]"_s << 1 << u"[ 다음단계 ]\n하나\n둘\n[ / NEXT\nSTEP ]"_s
            << u"\n하나\n둘\n"_s;
        // The block stops at the first closing tag, so "b" and the second tag belong to nothing.
        QTest::newRow("as short as possible")
            << u"[다음 단계]a[/다음 단계]b[/다음 단계]"_s << 1 << u"[다음 단계]a[/다음 단계]"_s << u"a"_s;
        // The second block has no closing tag and still counts, because it may end with the text.
        QTest::newRow("two blocks") << u"[next step]a[/next step] 그리고 [nextstep]b"_s << 2
                                    << u"[next step]a[/next step]"_s << u"a"_s;
        // Blanks between the two words are optional, but a hyphen is no blank, and half of the
        // Korean phrase is not enough.
        QTest::newRow("not a step word") << u"[next-step] a [다음] b"_s << 0 << QString() << QString();
    }
    void step_block() {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, body);
        const auto matches = all_matches(Markers::STEP_BLOCK, text);
        QCOMPARE(matches.size(), count);
        if (count) {
            QCOMPARE(matches.first().captured(0), first);
            QCOMPARE(matches.first().captured(1), body);
        }
    }

    // The tag is an ask word, an arrow or colon, and a name. The name is captured without
    // surrounding blanks and without the polite ending 님.
    void ask_open_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("name");
        QTest::newRow("arrow, blank and 님") << u"[ask → 디자이너 님]"_s << true << u"디자이너"_s;
        QTest::newRow("colon and 님 attached") << u"[물어볼 것: 개발자님]"_s << true << u"개발자"_s;
        QTest::newRow("ascii arrow, any case") << u"[ASK->pm]"_s << true << u"pm"_s;
        QTest::newRow("heavy arrow") << u"[ ask ➜ qa lead ]"_s << true << u"qa lead"_s;
        QTest::newRow("no space in the ask word") << u"[물어볼것→기획]"_s << true << u"기획"_s;
        // The longest name allowed; the row with 41 characters finds no tag at all rather than a
        // shortened name.
        QTest::newRow("40 characters") << u"[ask: "_s + QString(40, u'가') + u"]"_s << true << QString(40, u'가');
        // The polite ending and its blank are not counted, so 40 characters plus the ending still
        // fit.
        QTest::newRow("40 characters and 님") << u"[ask: "_s + QString(40, u'가') + u" 님]"_s << true
                                             << QString(40, u'가');
        QTest::newRow("41 characters: no tag") << u"[ask: "_s + QString(41, u'가') + u"]"_s << false << QString();
        // Without this rule an unclosed bracket could swallow the following lines as a name.
        QTest::newRow("no line feed in a name") << u"[ask: 디자\n이너]"_s << false << QString();
        QTest::newRow("no arrow") << u"[ask 디자이너]"_s << false << QString();
        QTest::newRow("no name") << u"[ask:]"_s << false << QString();
        // The wide blank U+3000 and the no-break blank U+00A0 count as space, both around the
        // arrow and before the polite ending.
        QTest::newRow("unicode blanks are space") << u"[ask\u3000→\u00a0기획\u00a0님]"_s << true << u"기획"_s;
        // The match ends at the bracket, so the polite ending after it is left in the sentence.
        QTest::newRow("in a sentence") << u"이건 [ask → 디자이너] 님께"_s << true << u"디자이너"_s;
    }
    void ask_open() {
        QFETCH(QString, tag);
        QFETCH(bool, found);
        QFETCH(QString, name);
        const QRegularExpressionMatch m = Markers::ASK_OPEN.match(tag);
        QCOMPARE(m.hasMatch(), found);
        // Without a match there is nothing captured, and the name column is merely a placeholder.
        if (found)
            QCOMPARE(m.captured(1), name);
    }

    void ask_close_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("found");
        QTest::newRow("english") << u"[/ask]"_s << true;
        QTest::newRow("korean, spaced") << u"[ / 물어볼 것 ]"_s << true;
        QTest::newRow("upper case") << u"[/ASK]"_s << true;
        QTest::newRow("no slash") << u"[ask]"_s << false;
        // The ask word must be the whole content of the tag, so a longer word starting with it
        // does not close anything.
        QTest::newRow("other word") << u"[/asks]"_s << false;
    }
    void ask_close() {
        QFETCH(QString, tag);
        QFETCH(bool, found);
        QCOMPARE(Markers::ASK_CLOSE.match(tag).hasMatch(), found);
    }

    // True when the block asks somebody to check and reports nothing finished. A field such as
    // "Check with:" counts only at the start of a line, where a bullet and bold marks may precede
    // it; the Korean request is found inside a sentence.
    void is_ask_only_data() {
        QTest::addColumn<QString>("block");
        QTest::addColumn<bool>("ask_only");
        const QString check = u"요약\n- **Check with**: design\n"_s;
        QTest::newRow("check-with line, no done line") << check << true;
        // The same request as in the row above; the added done line alone turns the answer to
        // false.
        QTest::newRow("and a done line") << check + u"Done: the page"_s << false;
        QTest::newRow("확인 요청") << u"디자이너에게 확인 요청 드립니다"_s << true;
        // The Korean word for finished work has the same effect as a done line, even without a
        // colon of its own.
        QTest::newRow("확인 요청 but 끝낸") << u"확인 요청: 끝낸 작업 검토"_s << false;
        // Tabs serve as blanks, and the full-width colon is as good as the ASCII one.
        QTest::newRow("star bullet, tabs, full-width colon") << u"\t*\t**check\twith**\t："_s << true;
        QTest::newRow("round bullet, no bold, no space") << u"• checkwith: qa"_s << true;
        QTest::newRow("field name across a line break") << u"check\nwith: qa"_s << true;
        QTest::newRow("bold done line") << u"확인 요청\n  * **DONE** : login"_s << false;
        QTest::newRow("not at a line start") << u"please check with: qa"_s << false;
        // "done:" in the middle of a line is not a field, so the request stands.
        QTest::newRow("done not at a line start") << u"확인 요청 - all done: yes"_s << true;
        // Without a colon the words are ordinary prose and not a field.
        QTest::newRow("no colon") << u"- Check with design"_s << false;
        QTest::newRow("nothing asked") << u"Done: all"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void is_ask_only() {
        QFETCH(QString, block);
        QFETCH(bool, ask_only);
        QCOMPARE(Markers::is_ask_only(block), ask_only);
    }

    // Splits an address into a floor number and a lower-case name. Floor 0 means that none was
    // given.
    void floor_and_name_data() {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("floor");
        // The front part gives floor 2 and is removed, and then the polite ending is cut, leaving
        // the bare name.
        QTest::newRow("korean floor, 님") << u"2층 디자이너님"_s << u"디자이너"_s << 2;
        QTest::newRow("ordinal floor, comma") << u"3rd floor, Designer"_s << u"designer"_s << 3;
        QTest::newRow("floor first, middle dot") << u"Floor 4 · Dev"_s << u"dev"_s << 4;
        // The x right after the F means this is no floor mark, so the text stays whole apart from
        // the lower case and the floor is 0.
        QTest::newRow("a letter follows the prefix") << u"3Fx Designer"_s << u"3fx designer"_s << 0;
        QTest::newRow("3F") << u"3F 디자이너"_s << u"디자이너"_s << 3;
        QTest::newRow("3 fl.") << u"3 fl. Dev"_s << u"dev"_s << 3;
        QTest::newRow("Fl.3 colon") << u"Fl.3: Dev"_s << u"dev"_s << 3;
        QTest::newRow("fl 12") << u"fl 12 QA"_s << u"qa"_s << 12;
        QTest::newRow("korean, no spaces, trimmed") << u"  10층디자이너  "_s << u"디자이너"_s << 10;
        QTest::newRow("씨") << u"디자이너 씨"_s << u"디자이너"_s << 0;
        // The endings are removed one after the other, first 님 and then 씨, which leaves a single
        // syllable.
        QTest::newRow("씨 then 님") << u"김씨님"_s << u"김"_s << 0;
        QTest::newRow("no floor") << u"Designer"_s << u"designer"_s << 0;
        QTest::newRow("floor word inside a name") << u"Floorman"_s << u"floorman"_s << 0;
        // A digit directly after "fl" spoils the floor mark as a letter does, so "3fl2" remains
        // part of the name.
        QTest::newRow("digit after fl") << u"3fl2 dev"_s << u"3fl2 dev"_s << 0;
    }
    void floor_and_name() {
        QFETCH(QString, to);
        QFETCH(QString, name);
        QFETCH(int, floor);
        const Markers::FloorName f = Markers::floor_and_name(to);
        QCOMPARE(f.name, name);
        QCOMPARE(f.floor, floor);
    }

    // The result is an index from 0: A or 1 gives 0, E or 5 gives 4, and -1 means that no choice
    // was recognised. A reply containing Korean is read by the Korean forms only, others by the
    // stricter English ones.
    void suggested_choice_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("choice");
        // Korean forms.
        QTest::newRow("B안으로") << u"B안으로 가죠"_s << 1;
        QTest::newRow("2번") << u"2번이 좋아요"_s << 1;
        QTest::newRow("C로") << u"저는 C로 하겠습니다"_s << 2;
        QTest::newRow("letter at the end") << u"저는 D"_s << 3;
        QTest::newRow("lower-case letter, 번") << u"e번 추천"_s << 4;
        QTest::newRow("letter in parentheses") << u"옵션 (c) 추천"_s << 2;
        // The digit comes first and would give 2, but a letter is preferred wherever it stands, so
        // B gives 1.
        QTest::newRow("letter beats an earlier digit") << u"3번보다 B안"_s << 1;
        QTest::newRow("letter inside a word") << u"API로 하죠"_s << -1;
        QTest::newRow("letter after a latin letter") << u"DB로 저장해요"_s << -1;
        // The choices end at 5, so 6 is dropped and not clamped.
        QTest::newRow("digit out of range") << u"6번이요"_s << -1;
        // Over 80 characters stand before the choice and it is still found; the limit of 60
        // applies to English replies.
        QTest::newRow("korean has no length limit") << QString(80, u'가') + u" A안"_s << 0;
        // "pick 2nd" would count in an English reply, but the Korean words at the end rule the
        // English forms out.
        QTest::newRow("korean reads no english form") << u"pick 2nd 좋아요"_s << -1;
        // English forms.
        QTest::newRow("I'd go with option C.") << u"I'd go with option C."_s << 2;
        // After the choice the reply has to end or go on with punctuation. Compare the row with
        // "Option B, because", where the comma makes it count.
        QTest::newRow("... because") << u"I'd go with option C because it is simpler"_s << -1;
        QTest::newRow("(b)") << u"(b)"_s << 1;
        QTest::newRow("B - simpler") << u"B - simpler"_s << 1;
        // A bare letter must be upper case, because a small one may be an ordinary word such as
        // "a". In parentheses or after "going with" the small letter is accepted.
        QTest::newRow("b - simpler: bare needs upper case") << u"b - simpler"_s << -1;
        QTest::newRow("The 2nd.") << u"The 2nd."_s << 1;
        // The article and the trailing word together are too loose to count; "pick 2nd one" and
        // "The 2nd." are both accepted below and above.
        QTest::newRow("pick the 2nd one") << u"pick the 2nd one"_s << -1;
        QTest::newRow("B is better") << u"B is better"_s << -1;
        QTest::newRow("whole B") << u"B"_s << 1;
        QTest::newRow("whole 2.") << u"2."_s << 1;
        QTest::newRow("whole D!") << u"D!"_s << 3;
        QTest::newRow("Let's go with option C") << u"Let's go with option C"_s << 2;
        QTest::newRow("I recommend 2") << u"I recommend 2"_s << 1;
        QTest::newRow("Option B, because") << u"Option B, because"_s << 1;
        QTest::newRow("pick 2nd one") << u"pick 2nd one"_s << 1;
        QTest::newRow("go with #3") << u"go with #3"_s << 2;
        QTest::newRow("A, then B") << u"A, then B"_s << 0;
        QTest::newRow("the 3rd option") << u"the 3rd option"_s << 2;
        QTest::newRow("I would pick C") << u"I would pick C"_s << 2;
        QTest::newRow("Going with b") << u"Going with b!"_s << 1;
        QTest::newRow("curly apostrophe") << u"I’d go with plan A"_s << 0;
        QTest::newRow("em dash") << u"Option B — safer"_s << 1;
        QTest::newRow("a word, not a letter") << u"I'd go with apples"_s << -1;
        QTest::newRow("letter and apostrophe") << u"I'd go with B's idea"_s << -1;
        // The point is followed by a digit, so 2.5 is a number and not choice 2 with a full stop.
        QTest::newRow("decimal, not a choice") << u"Option 2.5 is fine"_s << -1;
        QTest::newRow("out of range") << u"I pick 6"_s << -1;
        // A lone "2." counts, but after the article the number needs its ordinal ending.
        QTest::newRow("bare ordinal without ending") << u"The 2."_s << -1;
        // "B - " is 4 characters, and 56 more make exactly the permitted 60; one more in the next
        // row gives -1.
        QTest::newRow("60 characters") << u"B - "_s + QString(56, u'x') << 1;
        QTest::newRow("61 characters") << u"B - "_s + QString(57, u'x') << -1;
        // Blanks at either end are removed before counting, so this is 60 characters again
        // although the raw text is longer.
        QTest::newRow("trimmed before the limit") << u"   B - "_s + QString(56, u'x') + u"  \n"_s << 1;
        QTest::newRow("empty") << QString() << -1;
    }
    void suggested_choice() {
        QFETCH(QString, reply);
        QFETCH(int, choice);
        QCOMPARE(Markers::suggested_choice(reply), choice);
    }

    // Only the exact text "en" selects English. Other codes, upper case, a value that is not a
    // text and a missing field all give Korean.
    void lang_of_data() {
        QTest::addColumn<QJsonObject>("info");
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << QJsonObject{{u"workLang"_s, u"en"_s}} << u"en"_s;
        QTest::newRow("ko") << QJsonObject{{u"workLang"_s, u"ko"_s}} << u"ko"_s;
        QTest::newRow("fr") << QJsonObject{{u"workLang"_s, u"fr"_s}} << u"ko"_s;
        QTest::newRow("EN is not a code") << QJsonObject{{u"workLang"_s, u"EN"_s}} << u"ko"_s;
        QTest::newRow("not a text") << QJsonObject{{u"workLang"_s, 1}} << u"ko"_s;
        QTest::newRow("none") << QJsonObject() << u"ko"_s;
    }
    void lang_of() {
        QFETCH(QJsonObject, info);
        QFETCH(QString, lang);
        QCOMPARE(Markers::lang_of(info), lang);
    }

    void set_work_lang_and_work() {
        QCOMPARE(Markers::work_lang, u"ko"_s);
        QCOMPARE(Markers::work(u"직원"_s, u"HireDialog"_s), u"직원"_s);
        // Takes the same kind of object as lang_of(), and work() follows from the next call on.
        Markers::set_work_lang({{u"workLang"_s, u"en"_s}});
        QCOMPARE(Markers::work_lang, u"en"_s);
        QCOMPARE(Markers::work(u"직원"_s, u"HireDialog"_s), u"Employee"_s);
        // Another floor: Korean until its server says otherwise.
        Markers::set_work_lang({});
        // An object without workLang does not keep the previous language; it goes back to Korean.
        QCOMPARE(Markers::work_lang, u"ko"_s);
        QCOMPARE(Markers::work(u"직원"_s, u"HireDialog"_s), u"직원"_s);
    }

    // Here the language is a parameter: work_lang is "ko" during these rows, and the English ones
    // are still translated.
    void work_in_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("result");
        QTest::newRow("plain language first") << "en" << u"직원"_s << "HireDialog" << u"Employee"_s;
        // quorvel_en has this entry without a translation, so the search goes on to quorvel_en_GB
        // instead of stopping at the Korean text.
        QTest::newRow("untranslated in en, found in en_GB") << "en" << u"%1층 %2"_s << "AskRelay" << u"Floor %1 %2"_s;
        QTest::newRow("no translation: the korean text") << "en" << u"이건 번역이 없어요"_s << "HireDialog"
                                                         << u"이건 번역이 없어요"_s;
        // The same source text exists under HireDialog, but a translation is valid only for its
        // own context.
        QTest::newRow("another context") << "en" << u"직원"_s << "AskRelay" << u"직원"_s;
        QTest::newRow("korean") << "ko" << u"직원"_s << "HireDialog" << u"직원"_s;
        QTest::newRow("empty text") << "en" << QString() << "HireDialog" << QString();
        QTest::newRow("language without catalogues") << "ja" << u"직원"_s << "HireDialog" << u"직원"_s;
        // A text that is not a language code behaves like a language without catalogues: the
        // Korean source comes back.
        QTest::newRow("not a language code") << "../en" << u"직원"_s << "HireDialog" << u"직원"_s;
    }
    void work_in() {
        QFETCH(QString, lang);
        QFETCH(QString, text);
        QFETCH(QString, place);
        QFETCH(QString, result);
        QCOMPARE(Markers::work_in(lang, text, place), result);
    }
};

QTEST_GUILESS_MAIN(TestMarkers)
#include "tst_markers.moc"
