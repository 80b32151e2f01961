// The debug hooks' switches.
#include "core/android_plugin.h"
#include "core/app_paths.h"
#include "dev/dev_expr.h"
#include "dev/dev_hooks.h"
#include "home/home_stub.h"
#include "shell/main.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// What the expressions are tried on: a property, a child by its object name, invokable methods.
class Target : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(QObject* self READ self)

public:
    // The expected results "3" in the property and chained rows come from this start value.
    int count = 3;
    QString last;
    // Returns the object itself, so a path such as self.self.count can chain to any depth and
    // still end at the same count.
    QObject* self() { return this; }
    Q_INVOKABLE int add(int a, int b) { return a + b; }
    Q_INVOKABLE QString greet(const QString& who) { return QStringLiteral("안녕 ") + who; }
    // Gives nothing back, so the stored text is the only trace that the call ran with its
    // argument.
    Q_INVOKABLE void note(const QString& text) { last = text; }
    Q_INVOKABLE bool flip(bool on) { return !on; }
};

// Slots ending in _data fill the rows that the slot of the same name runs through once per row.
// The parser cases call static functions and need no shell, while the later ones build a real Main
// over a temporary user folder. Those also set process-wide state, such as the shared Android
// plugin, environment switches and the install hook, and take it back at their end.
class TestDevHooks : public QObject {
    Q_OBJECT

private slots:
    // Each case is a first start.
    void init() { DevHooks::builds = 0; }

    // The text is host:port:key, where everything after the second colon is the key, so
    // "homepc:7780:a:b:c" gives "a:b:c". An empty key is accepted, but a missing second colon is
    // not.
    void autoconnect_text_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("key");
        QTest::newRow("plain") << "127.0.0.1:7780:demo-key" << true << "demo-key";
        QTest::newRow("key with colons") << "homepc:7780:a:b:c" << true << "a:b:c";
        QTest::newRow("empty key") << "homepc:7780:" << true << "";
        QTest::newRow("no key") << "homepc:7780" << false << "";
        QTest::newRow("bad port") << "homepc:x:k" << false << "";
        // A TCP port ends at 65535, so a number that reads well can still be refused.
        QTest::newRow("port out of range") << "homepc:70000:k" << false << "";
        QTest::newRow("no host") << ":7780:k" << false << "";
    }
    void autoconnect_text() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, key);
        const auto target = DevHooks::parse_autoconnect(text);
        QCOMPARE(target.has_value(), valid);
        if (valid)
            QCOMPARE(target->key, key);
    }

    void fake_me_record() {
        // Three parts split by colons: the role, the permissions split by commas, and the teams.
        // The account "fake" is not in the text; the parser adds it.
        const QJsonObject me = DevHooks::parse_fake_me(QStringLiteral("exec:hire,terminal:web"));
        QCOMPARE(me.value(QStringLiteral("role")).toString(), QStringLiteral("exec"));
        QCOMPARE(me.value(QStringLiteral("perms")).toArray().size(), 2);
        QCOMPARE(me.value(QStringLiteral("teams")).toArray().at(0).toString(), QStringLiteral("web"));
        QCOMPARE(me.value(QStringLiteral("account")).toString(), QStringLiteral("fake"));
    }

    void expressions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // Needed beside the result, because a void call that works and an evaluation that fails
        // both read as "null".
        QTest::addColumn<bool>("fails");
        QTest::newRow("property") << "count" << "3" << false;
        QTest::newRow("call with numbers") << "add(2, 40)" << "42" << false;
        QTest::newRow("string argument") << "greet('보스')" << "안녕 보스" << false;
        QTest::newRow("chained member") << "self.self.count" << "3" << false;
        QTest::newRow("child by name") << "kid.objectName" << "kid" << false;
        QTest::newRow("bool literal") << "flip(false)" << "true" << false;
        QTest::newRow("void call") << "note(\"x\")" << "null" << false;
        // The number 7 is turned into text to fit a QString parameter.
        QTest::newRow("number to text") << "greet(7)" << "안녕 7" << false;
        QTest::newRow("unknown name") << "nobody" << "null" << true;
        QTest::newRow("wrong argument count") << "add(1)" << "null" << true;
        QTest::newRow("member of nothing") << "kid.nothing.more" << "null" << true;
    }
    void expressions() {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QFETCH(bool, fails);
        Target target;
        // The child sits one level down, under an unnamed object, so the lookup by name has to
        // search deeper than direct children. Target owns both through the parent chain.
        auto* kid = new QObject(new QObject(&target));
        kid->setObjectName(QStringLiteral("kid"));
        const DevExpr::Parsed parsed = DevExpr::parse(text);
        // The failing rows must parse too: their error has to come from the evaluation, not from
        // the syntax.
        QVERIFY2(parsed.root, qPrintable(parsed.error));
        const DevExpr::Result r = DevExpr::eval(parsed.root, &target);
        QCOMPARE(DevExpr::text_of(r.value), result);
        QCOMPARE(!r.error.isEmpty(), fails);
        if (text.startsWith(QLatin1String("note")))
            QCOMPARE(target.last, QStringLiteral("x"));
    }

    // A hidden input's text is not read out, nor anything else of it.
    void hidden_inputs_are_not_read() {
        QWidget box;
        auto* key = new QLineEdit(&box);
        key->setObjectName(QStringLiteral("key"));
        key->setEchoMode(QLineEdit::Password);
        key->setText(QStringLiteral("secret-key"));
        // With nothing selected, selectedText would be empty anyway, so for that one it is the
        // error that shows the refusal.
        for (const char* text : {"key.text", "key.displayText", "key.selectedText"}) {
            const DevExpr::Result r = DevExpr::eval(DevExpr::parse(QString::fromLatin1(text)).root, &box);
            QVERIFY(!r.error.isEmpty());
            QVERIFY(!DevExpr::text_of(r.value).contains(QStringLiteral("secret")));
        }
        // Same field and same text, now readable: the echo mode alone decides, not the name or the
        // content.
        key->setEchoMode(QLineEdit::Normal);
        QCOMPARE(DevExpr::text_of(DevExpr::eval(DevExpr::parse(QStringLiteral("key.text")).root, &box).value),
                 QStringLiteral("secret-key"));
    }

    void expressions_that_do_not_parse_data() {
        QTest::addColumn<QString>("text");
        // Texts that end too early, miss a comma, leave a quote open, or have something left over
        // after a complete expression, as in "a b".
        for (const char* t : {"", "m.", "m.(", "add(1,", "add(1 2)", "'open", "1.2.3", "a b", ")"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void expressions_that_do_not_parse() {
        QFETCH(QString, text);
        const DevExpr::Parsed parsed = DevExpr::parse(text);
        QVERIFY(!parsed.root);
        QVERIFY(!parsed.error.isEmpty());
    }

    void timed_lists() {
        // Five pieces between the bars, of which the empty one is dropped. Only the first colon
        // splits, so "1:a:b" is time 1 with the rest "a:b". Unreadable items stay in the list with
        // ok false, keeping their place in the order.
        const auto items = DevHooks::parse_timed(QStringLiteral("1:a:b||x|2.5:|bad:c"), u'|');
        QCOMPARE(items.size(), 4);
        QVERIFY(items.at(0).ok);
        QCOMPARE(items.at(0).t, 1.0);
        QCOMPARE(items.at(0).rest, QStringLiteral("a:b"));
        QVERIFY(!items.at(1).ok); // no colon
        QVERIFY(items.at(2).ok);
        QCOMPARE(items.at(2).rest, QString());
        QVERIFY(!items.at(3).ok); // no number
        // Text that is no number counts as zero seconds.
        QCOMPARE(DevHooks::seconds(QStringLiteral("soon")), 0.0);
        QCOMPARE(DevHooks::seconds(QStringLiteral("1.5")), 1.5);
    }

    void android_files() {
        QCOMPARE(DevHooks::parse_fake_file(QStringLiteral(" carol : 끝났어요: 확인 ")),
                 std::make_optional(std::make_pair(QStringLiteral("carol"), QStringLiteral("끝났어요: 확인"))));
        QVERIFY(!DevHooks::parse_fake_file(QStringLiteral("no colon")));
        // The wait has a floor of 500, so 100 is raised to it, while 2000 passes unchanged. Only
        // the word "keep" sets the flag, and a trailing newline does not matter.
        QCOMPARE(DevHooks::parse_fake_tab(QStringLiteral("100")), std::make_pair(500, false));
        QCOMPARE(DevHooks::parse_fake_tab(QStringLiteral("2000 keep\n")), std::make_pair(2000, true));
        QCOMPARE(DevHooks::parse_fake_tab(QStringLiteral("2000 later")), std::make_pair(2000, false));
    }

    // Every second the watch consumes the fake event files (one without a colon gives no event) and
    // hands the test tab to the Android shell; without the shell the tab file stays.
    void android_file_watch() {
        QTemporaryDir dir;
        AppPaths::set_user_dir(dir.path());
        // The file closes when the lambda returns, so its text is on disk before the watch starts.
        const auto write = [&](const char* name, const char* text) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        write("fake_reply.txt", "carol:다 했어요");
        write("fake_suggestion.txt", "no colon here");
        write("fake_tab.txt", "100");
        // Declared before Main so that it outlives it; the shared pointer refers to this local
        // object.
        FakeAndroidPlugin plugin;
        plugin.set_present(false);
        AndroidPlugin::set_shared(&plugin);
        Main m;
        QStringList heard;
        m.events.on(QStringLiteral("reply"), [&](const QJsonObject& ev) {
            heard.append(ev.value(QStringLiteral("name")).toString() + u'|' + ev.value(QStringLiteral("text")).toString());
        });
        auto* hooks = new DevHooks(&m);
        hooks->start_file_watch();
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(dir.filePath(QStringLiteral("fake_reply.txt"))), 3000);
        QTRY_VERIFY(!QFile::exists(dir.filePath(QStringLiteral("fake_suggestion.txt"))));
        // Only the reply file reached this listener, already split into name and text.
        QCOMPARE(heard, QStringList{QStringLiteral("carol|다 했어요")});
        // Longer than the one-second round, so at least one look at the tab file has passed
        // without the shell.
        QTest::qWait(1200);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("fake_tab.txt"))));
        QVERIFY(plugin.calls().isEmpty());
        plugin.set_present(true);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(dir.filePath(QStringLiteral("fake_tab.txt"))), 3000);
        QCOMPARE(plugin.ops(), QStringList{QStringLiteral("debugTab")});
        // The 100 in the file arrives as 500, the same floor parse_fake_tab applies.
        QCOMPARE(plugin.calls().first().args.at(1).toInt(), 500);
        QCOMPARE(plugin.calls().first().args.at(2).toBool(), false);
        // The hooks go while Main still lives, then the shared pointer is cleared before the
        // plugin leaves scope.
        delete hooks;
        AndroidPlugin::set_shared(nullptr);
    }

    // Only shown, enabled buttons of that text count, depth-first; nth picks among them.
    void press_by_text() {
        QTemporaryDir dir;
        AppPaths::set_user_dir(dir.path());
        Main m;
        auto* hooks = new DevHooks(&m);
        auto* box = new QWidget(&m);
        auto* hidden = new QPushButton(QStringLiteral("시험"), box);
        // An explicit hide holds when the parent is shown; the other buttons appear along with it.
        hidden->hide();
        auto* disabled = new QPushButton(QStringLiteral(" 시험 "), box);
        disabled->setEnabled(false);
        auto* first = new QPushButton(QStringLiteral("시험"), box);
        auto* inner = new QWidget(box);
        auto* second = new QPushButton(QStringLiteral("  시험"), inner);
        auto* other = new QPushButton(QStringLiteral("시험 더"), box);
        m.show();
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        int hits[5] = {};
        const QList<QPushButton*> buttons{hidden, disabled, first, second, other};
        // Each button's place in the list is its slot in hits: 2 is first, 3 is second.
        for (int i = 0; i < buttons.size(); ++i)
            connect(buttons[i], &QPushButton::clicked, this, [&hits, i] { ++hits[i]; });
        // nth counts from 0 and spaces around the text are ignored, so the matches are first at 0
        // and second at 1. Asking for 2 finds nothing and returns false.
        QVERIFY(hooks->press(QStringLiteral("시험"), 1));
        QCOMPARE(hits[3], 1);
        QVERIFY(hooks->press(QStringLiteral("시험")));
        QCOMPARE(hits[2], 1);
        QVERIFY(!hooks->press(QStringLiteral("시험"), 2));
        // "시험 더" only begins with the wanted text, so the whole text has to match.
        QCOMPARE(hits[0] + hits[1] + hits[4], 0);
    }

    // OFFICE_AUTOCONNECT fills the direct form and connects; OFFICE_FAKE_ME wins over the server's role.
    void switches_drive_the_shell() {
        QTemporaryDir dir;
        AppPaths::set_user_dir(dir.path());
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        qputenv("OFFICE_AUTOCONNECT", QByteArray("127.0.0.1:") + QByteArray::number(stub.port()) + ":demo-key");
        qputenv("OFFICE_FAKE_ME", "exec:terminal:web");
        // Set before Main is built, as nothing else in this case creates the hooks.
        Main::install_dev_hooks = [](Main* root) { new DevHooks(root); };
        Main m;
        QTRY_VERIFY_WITH_TIMEOUT(m.office_shown() && m.server_api >= 3, 5000);
        QTRY_VERIFY(m.is_exec());
        // The faked record grants terminal alone, so hire must be missing even for an executive.
        QVERIFY(!m.has_perm(QStringLiteral("hire")));
        QVERIFY(m.has_perm(QStringLiteral("terminal")));
        // The switches and the install hook are process-wide and would otherwise act on the next
        // Main built.
        qunsetenv("OFFICE_AUTOCONNECT");
        qunsetenv("OFFICE_FAKE_ME");
        Main::install_dev_hooks = {};
    }
};

QTEST_MAIN(TestDevHooks)
#include "tst_dev_hooks.moc"
