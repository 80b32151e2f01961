// The debug hooks' fixture handoff cards: the records as data, and their landing in the work window.
#include "core/app_paths.h"
#include "dev/dev_hooks.h"
#include "dev/fake_cards.h"
#include "home/home_stub.h"
#include "laptop/boss_laptop.h"
#include "setup/connect_panel.h"
#include "setup/credential_store.h"
#include "shell/main.h"
#include "work/handoff/handoff.h"
#include "work/work_window.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

// Checks the fixture handoff cards at two levels: as plain JSON records built by FakeCards, and as
// events and cards that DevHooks feeds into a running Main. The record tests need no server. The
// other two start a HomeStub, put its port and the fake data into environment variables, and only
// then build Main and DevHooks. The environment and the statics of DevHooks are shared by the
// whole process, so those tests reset them by hand.
class TestFakeCards : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;

private slots:
    // Runs once before the tests. The user folder and both factories are static, so setting them
    // here covers each Main built later, and its files go to the temporary folder.
    void initTestCase() {
        AppPaths::set_user_dir(_dir.path());
        ConnectPanel::store_factory = [] { return std::make_unique<MemoryStore>(); };
        ConnectPanel::link_factory = [] { return std::unique_ptr<LinkBackend>(); };
    }

    void decide_over_the_base() {
        const auto rec = FakeCards::build(QStringLiteral("decide"), 1);
        QVERIFY(rec);
        QCOMPARE(rec->value(QStringLiteral("id")).toString(), QStringLiteral("fake-1-decide"));
        // The base's keys, the decision part and its own.
        const QJsonObject base = FakeCards::base();
        // Compared with base() and not with literals, so a changed base text does not break this
        // test, while a decision that overrides one of these keys does.
        for (const QString& key : {QStringLiteral("from"), QStringLiteral("fromLabel"), QStringLiteral("prevLabel"),
                                   QStringLiteral("done"), QStringLiteral("artifacts"), QStringLiteral("kind"),
                                   QStringLiteral("status")})
            QCOMPARE(rec->value(key), base.value(key));
        QCOMPARE(rec->value(QStringLiteral("options")).toArray().size(), 3);
        // toInt() gives 0 for a missing key, so the 1 also proves that the key is there.
        QCOMPARE(rec->value(QStringLiteral("suggested")).toInt(), 1);
        const QJsonArray sends = rec->value(QStringLiteral("sends")).toArray();
        // Must come before the note checks: at() past the end gives an undefined value, whose
        // empty object would pass the "no note" check.
        QCOMPARE(sends.size(), 3);
        QVERIFY(!sends.at(1).toObject().contains(QStringLiteral("note")));
        QVERIFY(sends.at(2).toObject().contains(QStringLiteral("note")));
        QCOMPARE(rec->value(QStringLiteral("rewindTargets")).toArray().size(), 1);
        QVERIFY(!rec->contains(QStringLiteral("to")));
        // An unknown name gives an empty result, not a record with just the base's keys.
        QVERIFY(!FakeCards::build(QStringLiteral("nosuch"), 1));
    }

    void every_fixture_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        // One row per fixture: name, kind, status. The name does not always tell the status:
        // "rewound" reads as delivered and "replaced" as rejected. A new fixture needs a row here
        // and a higher count in every_fixture().
        const char* rows[][3] = {
            {"decide", "step", "pending"},   {"decideold", "step", "pending"}, {"bosstask", "step", "pending"},
            {"bossonly", "step", "pending"}, {"approve", "step", "pending"},   {"hold", "step", "pending"},
            {"cont", "step", "pending"},     {"lost", "step", "pending"},      {"revision", "step", "pending"},
            {"boss", "step", "boss"},        {"bossback", "step", "boss"},     {"queued", "step", "queued"},
            {"rewound", "step", "delivered"}, {"done", "step", "done"},        {"rejected", "step", "rejected"},
            {"replaced", "step", "rejected"}, {"ask", "ask", "pending"},       {"asklost", "ask", "pending"},
            {"askdone", "ask", "done"},      {"askside", "ask", "delivered"},  {"plan", "plan", "pending"},
            {"planlost", "plan", "pending"}, {"plandone", "plan", "done"}};
        for (const auto& r : rows)
            QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]) << QString::fromLatin1(r[2]);
    }
    // Each fixture keeps the base's keys that it does not replace and reads as its kind and status.
    void every_fixture() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, status);
        // Ties the table to the fixtures: its 23 rows match the 23 names, so a fixture added
        // without touching this test fails here.
        QCOMPARE(FakeCards::names().size(), 23);
        // A different number than in decide_over_the_base(), which shows that the id takes it from
        // the argument: "lost" gives "fake-7-lost".
        const auto rec = FakeCards::build(name, 7);
        QVERIFY(rec);
        QCOMPARE(rec->value(QStringLiteral("id")).toString(), QStringLiteral("fake-7-") + name);
        QCOMPARE(rec->value(QStringLiteral("kind")).toString(), kind);
        QCOMPARE(rec->value(QStringLiteral("status")).toString(), status);
        QCOMPARE(rec->value(QStringLiteral("from")).toString(), FakeCards::EDITOR);
        QVERIFY(rec->contains(QStringLiteral("artifacts")));
        // Reads the record through Handoff too, so the class and the raw keys must agree:
        // "planlost" has to be both a plan and pending, "askdone" neither.
        const Handoff h(*rec);
        QCOMPARE(h.id(), QStringLiteral("fake-7-") + name);
        QCOMPARE(h.is_plan(), kind == QLatin1String("plan"));
        QCOMPARE(h.is_pending(), status == QLatin1String("pending"));
    }

    // The fake events take the server events' path: states patched (a pair without a colon ignored),
    // a reply's toast, a suggestion kept, a done entry counted unread, the login alert with the sample
    // name and the server's capitalised id.
    void fake_events() {
        // Declared before Main, so it is destroyed after it and the server outlives its client.
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        // This static counter outlives each test's Main, so it is set back before the next
        // DevHooks is made.
        DevHooks::builds = 0;
        // Built after listen(), because the port is known only then. The states cover a valid
        // pair, a name without a colon and a name that is not on the floor.
        const QList<QPair<const char*, QByteArray>> vars = {
            {"OFFICE_AUTOCONNECT", QStringLiteral("127.0.0.1:%1:demo-key").arg(stub.port()).toUtf8()},
            {"OFFICE_FAKE_STATES", "alice:working,bob,nobody:idle"},
            {"OFFICE_FAKE_REPLY", "bob:다 했어요: 확인해 주세요"},
            {"OFFICE_FAKE_SUGGESTION", "alice:표지를 다시 보자"},
            {"OFFICE_FAKE_DONE", "carol"},
            {"OFFICE_FAKE_MCP_ALERT", "dave:notion"}};
        for (const auto& [k, v] : vars)
            qputenv(k, v);
        Main m;
        // Main is the parent and deletes the hooks with itself.
        new DevHooks(&m);
        QTRY_VERIFY_WITH_TIMEOUT(m.office_shown(), 10000);
        // Bob's state before the fake states land. It is compared again only once alice's patch
        // has arrived; an earlier comparison would pass without proving that the bare "bob" was
        // ignored.
        const QString bob_state = m._find(QStringLiteral("bob")).value(QStringLiteral("state")).toString();
        QTRY_COMPARE_WITH_TIMEOUT(m._find(QStringLiteral("alice")).value(QStringLiteral("state")).toString(),
                                  QStringLiteral("working"), 4000);
        QCOMPARE(m._find(QStringLiteral("bob")).value(QStringLiteral("state")).toString(), bob_state);
        QTRY_VERIFY_WITH_TIMEOUT(m.toast_text().contains(m._dn(QStringLiteral("bob"))), 4000);
        QTRY_COMPARE_WITH_TIMEOUT(m._suggestions.value(QStringLiteral("alice")), QStringLiteral("표지를 다시 보자"), 4000);
        QTRY_COMPARE_WITH_TIMEOUT(m.boss_laptop->unread_total(), 1, 4000);
        QTRY_VERIFY_WITH_TIMEOUT(m.alert_text->text().contains(QStringLiteral("김민지")), 5000);
        QVERIFY(m.alert_text->text().contains(QStringLiteral("Notion")));
        // Left set, these would stage the same events in the Main of the next test.
        for (const auto& [k, v] : vars)
            qunsetenv(k);
    }

    // In an open work window: an unknown name is printed and not counted; the decision's option B is
    // picked, its send text is on the main button and the input row is hidden; a plan is not entered.
    void cards_in_the_work_window() {
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        QStringList said;
        DevHooks::out = [&said](const QString& line) { said.append(line); };
        DevHooks::builds = 0;
        qputenv("OFFICE_AUTOCONNECT", QStringLiteral("127.0.0.1:%1:demo-key").arg(stub.port()).toUtf8());
        // Only known names take a number: "nosuch" gets none, "decide" becomes fake-1 and "plan"
        // would be fake-2. The 1 after the colon picks an option counted from 0, so the second
        // one.
        qputenv("OFFICE_FAKE_CARDS", "nosuch,decide:1,plan");
        Main m;
        new DevHooks(&m);
        // The window has to be shown, since isVisible() is false for a widget whose parents are
        // hidden.
        m.resize(Main::BASE_SIZE);
        m.show();
        QTRY_VERIFY_WITH_TIMEOUT(m.office_shown() && !m._find(QStringLiteral("alice")).isEmpty(), 10000);
        m._open_work(QStringLiteral("alice"), true);
        QVERIFY(m.work_window->visible());
        QTRY_VERIFY_WITH_TIMEOUT(said.contains(QStringLiteral("[fake cards] 모르는 이름: nosuch")), 6000);
        QTRY_VERIFY(m.work_window->handoffs().contains(QStringLiteral("fake-1-decide")));
        // Checked after the decision has landed, and under the number the plan would have had;
        // with a wrong number this check would pass whatever happened.
        QVERIFY(!m.work_window->handoffs().contains(QStringLiteral("fake-2-plan")));
        auto* card = m.work_window->findChild<QWidget*>(QStringLiteral("_handoff_box"));
        QVERIFY(card);
        QList<QAbstractButton*> toggles;
        // QTRY_VERIFY evaluates the lambda anew on each round, so the buttons are gathered again
        // each time and no pointer from an earlier round is kept. The last round's list stays in
        // toggles for the check below.
        QTRY_VERIFY([&] {
            toggles.clear();
            for (QAbstractButton* b : card->findChildren<QAbstractButton*>())
                if (b->isCheckable())
                    toggles.append(b);
            return toggles.size() >= 2 && toggles.at(1)->isChecked();
        }());
        QVERIFY(!toggles.at(0)->isChecked());
        bool main_button = false;
        // Searches by text among the visible buttons, so a hidden button with the same text does
        // not count.
        for (QAbstractButton* b : card->findChildren<QAbstractButton*>())
            main_button = main_button || (b->isVisible() && b->text().contains(QStringLiteral("하은에게 결정 보내기")));
        QVERIFY(main_button);
        auto* input = m.work_window->findChild<QPlainTextEdit*>(QStringLiteral("instruction_input"));
        // Found first, so that a missing input fails instead of passing for a hidden one.
        QVERIFY(input);
        QVERIFY(!input->isVisible());
        qunsetenv("OFFICE_AUTOCONNECT");
        qunsetenv("OFFICE_FAKE_CARDS");
        // The hook holds a reference to the local list, so it is emptied before that list goes
        // away.
        DevHooks::out = {};
    }
};

QTEST_MAIN(TestFakeCards)
#include "tst_fake_cards.moc"
