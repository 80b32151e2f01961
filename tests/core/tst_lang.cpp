/*
 * Exercises the choice of the interface language, the callbacks that follow a change, and the
 * texts of the English translation. Lang keeps its state for the whole process, so the tests that
 * use it first call reset(), which rebuilds that state from a saved setting, an environment
 * variable and a device language. They then read the result through Lang::current() or a
 * translated text, and switch with Lang::choose(). The last test leaves Lang alone and scans the
 * translation source file itself.
 */
#include "core/app_paths.h"
#include "core/config_file.h"
#include "core/lang.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

class TestLang : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;

    // Null and empty differ here: a null saved value leaves no settings file behind and a null env
    // removes the variable, while an empty value would be written or set as such. Lang::setup()
    // comes last because the three sources must be in place before the language is worked out.
    void reset(const QString& saved, const QByteArray& env, const QString& device) {
        QFile::remove(AppPaths::settings_file());
        if (!saved.isNull())
            ConfigFile::write(AppPaths::settings_file(), QStringLiteral("lang"), QStringLiteral("screen"), saved);
        if (env.isNull())
            qunsetenv("QUORVEL_LANG");
        else
            qputenv("QUORVEL_LANG", env);
        // Given explicitly so that the result does not depend on the locale of the machine running
        // the tests.
        Lang::set_device_language(device);
        Lang::setup();
    }

private slots:
    // Has to run before the first reset(), which deletes the settings file; from here on that file
    // lies in the temporary directory.
    void initTestCase() { AppPaths::set_user_dir(_dir.path()); }

    // The rows fix the order of precedence: saved choice, then environment variable, then device
    // language. An unsupported value in one source is passed over and the next source decides.
    void wanted_language_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("current");
        QTest::newRow("env en beats korean device") << QString() << QByteArray("en") << "ko_KR" << "en";
        // The variable is matched exactly, so "EN" counts as unsupported and the device's ko_KR
        // gives "ko".
        QTest::newRow("env EN is not a code") << QString() << QByteArray("EN") << "ko_KR" << "ko";
        QTest::newRow("env fr is not supported") << QString() << QByteArray("fr") << "ko_KR" << "ko";
        // A device language that is neither Korean nor English ends in English.
        QTest::newRow("japanese device") << QString() << QByteArray() << "ja_JP" << "en";
        // Unlike the variable, the device language is accepted in upper case and without a country
        // part.
        QTest::newRow("device case") << QString() << QByteArray() << "KO" << "ko";
        QTest::newRow("saved beats env") << QStringLiteral("ko") << QByteArray("en") << "en_US" << "ko";
        // The unsupported saved "de" does not jump straight to the device: the variable is asked
        // next and gives "en", although the device is Korean.
        QTest::newRow("saved garbage ignored") << QStringLiteral("de") << QByteArray("en") << "ko_KR" << "en";
    }
    void wanted_language() {
        QFETCH(QString, saved);
        QFETCH(QByteArray, env);
        QFETCH(QString, device);
        QFETCH(QString, current);
        reset(saved, env, device);
        QCOMPARE(Lang::current(), current);
    }

    void choose_saves_and_notifies() {
        // Nothing saved and a Korean device, so the English shown at the start comes from the
        // variable alone.
        reset(QString(), QByteArray("en"), QStringLiteral("ko_KR"));
        QCOMPARE(Lang::current(), QStringLiteral("en"));
        QObject a, b;
        QStringList calls;
        Lang::on_changed(&a, [&] { calls << QStringLiteral("a"); });
        Lang::on_changed(&b, [&] { calls << QStringLiteral("b"); });

        // The language already shown: saved, nobody called.
        Lang::choose(QStringLiteral("en"));
        // chosen() is the saved wish and current() the language shown. Here the wish changes from
        // nothing to "en" while the language shown stays the same, hence no calls.
        QCOMPARE(Lang::chosen(), QStringLiteral("en"));
        QVERIFY(calls.isEmpty());

        // An unsupported code saves "follow the device": Korean here.
        qunsetenv("QUORVEL_LANG");
        // The variable had to go first: with it still set, clearing the choice would fall back to
        // "en" again, the language would not change, and no callback would run.
        Lang::choose(QStringLiteral("de"));
        QCOMPARE(Lang::chosen(), QString());
        // Reads the file directly, so that the cleared choice is proved to be stored and not
        // merely held in memory.
        QCOMPARE(ConfigFile::read(AppPaths::settings_file(), QStringLiteral("lang"), QStringLiteral("screen")).toString(),
                 QString());
        QCOMPARE(Lang::current(), QStringLiteral("ko"));
        // One call per receiver, in the order of registration.
        QCOMPARE(calls, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    // A receiver object has one callback: registering again replaces the old one and goes to the
    // back of the queue. From a, b, c the second registration of a makes b, c, a2, and deleting b
    // leaves c, a2.
    void callbacks_move_and_die() {
        reset(QStringLiteral("ko"), QByteArray(), QStringLiteral("ko_KR"));
        QObject a, c;
        // On the heap so that it can be destroyed while its callback is still registered. Calling
        // that callback would append "b" to the list.
        auto* b = new QObject;
        QStringList calls;
        Lang::on_changed(&a, [&] { calls << QStringLiteral("a"); });
        Lang::on_changed(b, [&] { calls << QStringLiteral("b"); });
        Lang::on_changed(&c, [&] { calls << QStringLiteral("c"); });
        Lang::on_changed(&a, [&] { calls << QStringLiteral("a2"); }); // moves a to the end
        delete b;                                                    // b is skipped
        Lang::choose(QStringLiteral("en"));
        QCOMPARE(calls, (QStringList{QStringLiteral("c"), QStringLiteral("a2")}));
    }

    void translation_follows_the_choice() {
        reset(QStringLiteral("en"), QByteArray(), QStringLiteral("ko_KR"));
        const QString en = Lang::t(QStringLiteral("연결 실패"), QStringLiteral("BridgeClient"));
        // Asks only that some English text was found, so rewording the translation does not break
        // the test.
        QVERIFY2(en != QStringLiteral("연결 실패"), qPrintable(en));
        // A source text without an entry comes back unchanged, also while English is shown.
        QCOMPARE(Lang::t(QStringLiteral("없는 원문"), QStringLiteral("BridgeClient")), QStringLiteral("없는 원문"));
        Lang::choose(QStringLiteral("ko"));
        QCOMPARE(Lang::t(QStringLiteral("연결 실패"), QStringLiteral("BridgeClient")), QStringLiteral("연결 실패"));
    }

    // English counts take the singular for one and the plural otherwise; Korean shows the number as it
    // is.
    void counts_in_english_data() {
        // The place is the translation context and the text the Korean source with %n for the
        // number. Both are byte arrays because translate() takes plain C strings.
        QTest::addColumn<QByteArray>("place");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("ko");
        QTest::newRow("one queued instruction") << QByteArray("WorkWindow") << QByteArray("줄 선 지시 %n개 보기") << 1
                                                << QStringLiteral("Show 1 queued instruction") << QStringLiteral("줄 선 지시 1개 보기");
        QTest::newRow("two queued instructions") << QByteArray("WorkWindow") << QByteArray("줄 선 지시 %n개 접기") << 2
                                                 << QStringLiteral("Hide 2 queued instructions") << QStringLiteral("줄 선 지시 2개 접기");
        QTest::newRow("one card") << QByteArray("WorkWindow") << QByteArray("결정을 기다리는 카드 %n장") << 1
                                  << QStringLiteral("1 card waiting for a decision") << QStringLiteral("결정을 기다리는 카드 1장");
        QTest::newRow("three cards") << QByteArray("WorkWindow") << QByteArray("결정을 기다리는 카드 %n장") << 3
                                     << QStringLiteral("3 cards waiting for a decision") << QStringLiteral("결정을 기다리는 카드 3장");
        QTest::newRow("one question") << QByteArray("WorkWindow") << QByteArray("답하지 않은 질문이 %n개 있어요") << 1
                                      << QStringLiteral("1 question still unanswered") << QStringLiteral("답하지 않은 질문이 1개 있어요");
        // The call fills in %n alone. %1 stays in the expected texts because the caller supplies
        // it later with arg().
        QTest::newRow("one conversation") << QByteArray("HireDialog") << QByteArray("폴더 · %1  (대화 %n)") << 1
                                          << QStringLiteral("Folder · %1  (1 conversation)") << QStringLiteral("폴더 · %1  (대화 1)");
        // Zero takes the plural form in English: "0 conversations".
        QTest::newRow("no conversations") << QByteArray("HireDialog") << QByteArray("폴더 · %1  (대화 %n)") << 0
                                          << QStringLiteral("Folder · %1  (0 conversations)") << QStringLiteral("폴더 · %1  (대화 0)");
        QTest::newRow("one response") << QByteArray("UsagePage") << QByteArray("%1 · 응답 %n번 · 사용량 %2 · 참고 약 $%3") << 1
                                      << QStringLiteral("%1 · 1 response · usage %2 · about $%3")
                                      << QStringLiteral("%1 · 응답 1번 · 사용량 %2 · 참고 약 $%3");
    }
    void counts_in_english() {
        QFETCH(QByteArray, place);
        QFETCH(QByteArray, text);
        QFETCH(int, n);
        QFETCH(QString, en);
        QFETCH(QString, ko);
        reset(QStringLiteral("en"), QByteArray(), QStringLiteral("ko_KR"));
        // The null argument is the disambiguation text, which these entries do not use; n both
        // selects the form and replaces %n.
        QCOMPARE(QCoreApplication::translate(place.constData(), text.constData(), nullptr, n), en);
        Lang::choose(QStringLiteral("ko"));
        // Qt replaces %n even when it falls back to the source text, so Korean needs no plural
        // entry for the number to appear.
        QCOMPARE(QCoreApplication::translate(place.constData(), text.constData(), nullptr, n), ko);
    }

    // No English text says a word twice in a row ("Sign in in the browser"); a knock's "Knock knock" is
    // meant.
    void english_texts_never_repeat_a_word() {
        // The editable source is read, not the compiled catalogue, so the check needs neither Lang
        // nor a loaded translator.
        QFile ts(QStringLiteral(QUORVEL_TEST_DATA_DIR "/../../../i18n/quorvel_en.ts"));
        QVERIFY2(ts.open(QIODevice::ReadOnly), qPrintable(ts.fileName()));
        QXmlStreamReader xml(&ts);
        // The group must start at a word boundary and its repeat must end at one: "in in" is a
        // hit, while "this is" and "in inner" are not. Ignoring case also catches "The the".
        static const QRegularExpression twice(QStringLiteral("\\b(\\w+)\\s+\\1\\b"),
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::UseUnicodePropertiesOption);
        QStringList found;
        int texts = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("translation"))
                continue;
            // Plural entries keep their forms in child elements. Without this option the reader
            // would raise an error on them and the loop would end early.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            ++texts;
            for (auto it = twice.globalMatch(text); it.hasNext();) {
                const QString words = it.next().captured(0);
                // Only the matched pair is compared, so a text that has the permitted pair and
                // another repeat is still reported.
                if (words.compare(QStringLiteral("Knock knock"), Qt::CaseInsensitive) != 0)
                    found << text;
            }
        }
        // atEnd() is also true after a parse error, so without this check a broken file would pass
        // on its first few texts.
        QVERIFY(!xml.hasError());
        // A lower bound that keeps the test from passing when few or no translation elements were
        // found.
        QVERIFY(texts > 500);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
    }
};

QTEST_GUILESS_MAIN(TestLang)
#include "tst_lang.moc"
