// The debug hooks in the real app binary (offscreen) against the home stand-in.
#include "app_run.h"
#include "home/home_stub.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class TestDevApp : public QObject {
    Q_OBJECT

    static QString app() { return QStringLiteral(QUORVEL_APP_BIN); }

    // A run connected at once to the stand-in.
    static void connect_to(AppRun& run, const HomeStub& stub) {
        run.set(QStringLiteral("OFFICE_AUTOCONNECT"), QStringLiteral("127.0.0.1:%1:demo-key").arg(stub.port()));
    }
    // The stored draft of a key, from any floor's drafts file under the run's home.
    static QJsonObject draft(const AppRun& run, const QString& key) {
        QDirIterator it(run.home(), {QStringLiteral("drafts.json")}, QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QJsonObject all = QJsonDocument::fromJson(file.readAll()).object();
            if (all.contains(key))
                return all.value(key).toObject();
        }
        return {};
    }

private slots:
    // Two screenshots 2 s apart into a folder that did not exist, then the app quits by itself.
    void screenshots_then_quit() {
        AppRun run(app());
        const QString dir = run.home() + QStringLiteral("/shots/new");
        run.set(QStringLiteral("OFFICE_SCREENSHOT_DIR"), dir);
        run.set(QStringLiteral("OFFICE_SCREENSHOT_COUNT"), QStringLiteral("2"));
        run.start();
        QVERIFY2(run.wait_end(20000), qPrintable(run.err()));
        QCOMPARE(run.exit_status(), QProcess::NormalExit);
        QCOMPARE(run.exit_code(), 0);
        QVERIFY(QFile::exists(dir + QStringLiteral("/shot_01.png")));
        QVERIFY(QFile::exists(dir + QStringLiteral("/shot_02.png")));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/shot_03.png")));
        QVERIFY(!QImage(dir + QStringLiteral("/shot_02.png")).isNull());
    }

    // The language list goes on across the scene rebuilds, and the screenshot run keeps its numbering.
    void language_switches_across_rebuilds() {
        AppRun run(app());
        const QString dir = run.home() + QStringLiteral("/shots");
        run.set(QStringLiteral("OFFICE_LANG_SWITCH"), QStringLiteral("1:en,3:ko"));
        run.set(QStringLiteral("OFFICE_SCREENSHOT_DIR"), dir);
        run.set(QStringLiteral("OFFICE_SCREENSHOT_COUNT"), QStringLiteral("3"));
        run.start();
        QVERIFY2(run.wait_end(25000), qPrintable(run.err()));
        const QStringList lang = run.lines(QStringLiteral("[lang]"));
        QCOMPARE(lang.size(), 2);
        QCOMPARE(lang.at(0), QStringLiteral("[lang] 1:en → en (지금 ko)"));
        QCOMPARE(lang.at(1), QStringLiteral("[lang] 3:ko → ko (지금 en)"));
        QVERIFY(QFile::exists(dir + QStringLiteral("/shot_03.png")));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/shot_04.png")));
    }

    // After the connection: a good expression, one that does not parse, one that fails, an item
    // without its time; each prints its line and the next still runs. The access key is never printed.
    void expressions_after_connecting() {
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        AppRun run(app());
        run.set(QStringLiteral("OFFICE_AUTOCONNECT"), QStringLiteral("127.0.0.1:%1:demo-key").arg(stub.port()));
        run.set(QStringLiteral("OFFICE_DO"),
                QStringLiteral("0.5:press(\"없는 단추\")|0.2:m.(|no time|0.6:m.nosuch|0.7:m.visible"));
        run.start();
        QTRY_VERIFY_WITH_TIMEOUT(run.lines(QStringLiteral("[do]")).size() >= 5 || !run.running(), 20000);
        const QStringList lines = run.lines(QStringLiteral("[do]"));
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(0), QStringLiteral("[do] press(\"없는 단추\") → false"));
        // Already due when the first has run: at once, and reported as unreadable.
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("[do] 식을 읽지 못함: 0.2:m.( (")), qPrintable(lines.at(1)));
        QVERIFY2(lines.at(2).startsWith(QStringLiteral("[do] 식을 읽지 못함: no time (")), qPrintable(lines.at(2)));
        QVERIFY2(lines.at(3).startsWith(QStringLiteral("[do] m.nosuch → null (실패: ")), qPrintable(lines.at(3)));
        QCOMPARE(lines.at(4), QStringLiteral("[do] m.visible → true"));
        QVERIFY(run.running());
        QVERIFY(!run.out().contains(QStringLiteral("demo-key")));
        QVERIFY(!run.err().contains(QStringLiteral("demo-key")));
    }
    // A key held for a second in the office walks the boss right: three lines for the key, the last
    // with the boss farther right than the first.
    void keys_walk_the_boss() {
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        AppRun run(app());
        run.set(QStringLiteral("OFFICE_AUTOCONNECT"), QStringLiteral("127.0.0.1:%1:demo-key").arg(stub.port()));
        run.set(QStringLiteral("OFFICE_KEYS"), QStringLiteral("0.5:d:1"));
        run.start();
        QTRY_VERIFY_WITH_TIMEOUT(run.lines(QStringLiteral("[keys]")).size() >= 3 || !run.running(), 20000);
        const QStringList lines = run.lines(QStringLiteral("[keys]"));
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("[keys] d can_move=true focus=")), qPrintable(lines.at(0)));
        QCOMPARE(lines.at(1), QStringLiteral("[keys] d → 건드리는 중=false"));
        const QRegularExpression at(QStringLiteral("boss=\\((-?\\d+), (-?\\d+)\\)$"));
        const auto m0 = at.match(lines.at(0));
        const auto m2 = at.match(lines.at(2));
        QVERIFY2(m0.hasMatch() && m2.hasMatch(), qPrintable(lines.join(u'\n')));
        QVERIFY2(m2.captured(1).toInt() > m0.captured(1).toInt() + 20, qPrintable(lines.join(u'\n')));
        QCOMPARE(m2.captured(2), m0.captured(2));
    }

    // The staged update bar shows the sample release with its button.
    void update_bar_staged() {
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        AppRun run(app());
        connect_to(run, stub);
        run.set(QStringLiteral("OFFICE_PANEL"), QStringLiteral("update"));
        run.set(QStringLiteral("OFFICE_DO"),
                QStringLiteral("2.5:m.update_bar.visible|2.5:m.update_label.text|2.5:m.update_btn.text"));
        run.start();
        QTRY_VERIFY_WITH_TIMEOUT(run.lines(QStringLiteral("[do]")).size() >= 3 || !run.running(), 20000);
        const QStringList lines = run.lines(QStringLiteral("[do]"));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QStringLiteral("[do] m.update_bar.visible → true"));
        QCOMPARE(lines.at(1), QStringLiteral("[do] m.update_label.text → 새 앱 버전 9.9.9 가 있어요 (지금 0.2.52)."));
        QCOMPARE(lines.at(2), QStringLiteral("[do] m.update_btn.text → 업데이트"));
    }

    // The work window opened at once for an employee takes a fixture decision card with option B
    // picked: the card waits for the boss, so the input row hides, and the pick is kept in the drafts.
    void work_window_with_a_fixture_card() {
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        AppRun run(app());
        connect_to(run, stub);
        run.set(QStringLiteral("OFFICE_WORK"), QStringLiteral("bob:big"));
        run.set(QStringLiteral("OFFICE_FAKE_CARDS"), QStringLiteral("decide:1"));
        run.set(QStringLiteral("OFFICE_DO"), QStringLiteral("2:m.work_window.visible|2:m.work_window.instruction_input.visible|"
                                                            "5:m.work_window.visible|5:m.work_window.instruction_input.visible"));
        run.start();
        QTRY_VERIFY_WITH_TIMEOUT(run.lines(QStringLiteral("[do]")).size() >= 4 || !run.running(), 20000);
        QCOMPARE(run.lines(QStringLiteral("[do]")),
                 QStringList({QStringLiteral("[do] m.work_window.visible → true"),
                              QStringLiteral("[do] m.work_window.instruction_input.visible → true"),
                              QStringLiteral("[do] m.work_window.visible → true"),
                              QStringLiteral("[do] m.work_window.instruction_input.visible → false")}));
        QTRY_COMPARE_WITH_TIMEOUT(draft(run, QStringLiteral("card:fake-1-decide")).value(QStringLiteral("picked")).toInt(-1),
                                  1, 5000);
    }

    // Two runs side by side. The scroll check: scrolled up, the view stops following and offers the
    // jump to the end; a reload keeps the place; the jump goes to the end and hides itself. The send
    // check: the first send shows its phase, and a send once the connection is closed comes back
    // into the input.
    void scroll_and_send_checks() {
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        AppRun scroll(app());
        connect_to(scroll, stub);
        scroll.set(QStringLiteral("OFFICE_WORK"), QStringLiteral("alice"));
        scroll.set(QStringLiteral("OFFICE_WORK_SCROLL"), QStringLiteral("up"));
        AppRun send(app());
        connect_to(send, stub);
        send.set(QStringLiteral("OFFICE_SEND_TEST"), QStringLiteral("alice"));
        scroll.start();
        send.start();
        QTRY_VERIFY_WITH_TIMEOUT((scroll.lines(QStringLiteral("[scroll]")).size() >= 4 || !scroll.running()) &&
                                     (send.lines(QStringLiteral("[send]")).size() >= 15 || !send.running()),
                                 30000);
        const QStringList s = scroll.lines(QStringLiteral("[scroll]"));
        QCOMPARE(s.size(), 4);
        QVERIFY2(s.at(0).startsWith(QStringLiteral("[scroll] 처음 열었을 때 맨 아래=true")), qPrintable(s.at(0)));
        QCOMPARE(s.at(1), QStringLiteral("[scroll] 위로 올림 → 따라가기=false, [맨 아래로] 보임=true"));
        QCOMPARE(s.at(2), QStringLiteral("[scroll] 기록 다시 불러온 뒤 값 0 (0 이면 제자리)"));
        QCOMPARE(s.at(3), QStringLiteral("[scroll] [맨 아래로] 누른 뒤 맨 아래=true, 버튼 보임=false"));
        const QStringList l = send.lines(QStringLiteral("[send]"));
        QCOMPARE(l.size(), 15);
        QVERIFY2(l.at(0).startsWith(QStringLiteral("[send] 0.0초: 단추='보내기' 비활성=true")), qPrintable(l.at(0)));
        QVERIFY2(l.at(0).endsWith(QStringLiteral("대기={\"한 단어로 OK 라고만 답해 줘\":\"sending\"}")), qPrintable(l.at(0)));
        QVERIFY2(l.at(13).startsWith(QStringLiteral("[send] 6.5초: ")), qPrintable(l.at(13)));
        QCOMPARE(l.at(14), QStringLiteral("[send] 연결 끊김 뒤 보내기: 입력칸='연결이 끊긴 뒤 보낸 글' 대기=[]"));
    }

    // Two runs side by side. The drag check on the sheet's detail page: the drag scrolls meanwhile and
    // leaves the toggle as it was and enabled, the tap flips it. The executives app on a tab, once the
    // home PC's answer about itself has shown the app's icon.
    void drag_check_and_exec_page() {
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        AppRun drag(app());
        connect_to(drag, stub);
        drag.set(QStringLiteral("OFFICE_BOSS_LAPTOP"), QStringLiteral("sheetinfo:alice"));
        drag.set(QStringLiteral("OFFICE_DRAGTEST"), QStringLiteral("1"));
        AppRun exec(app());
        connect_to(exec, stub);
        exec.set(QStringLiteral("OFFICE_EXEC_PAGE"), QStringLiteral("1:members"));
        drag.start();
        exec.start();
        QTRY_VERIFY_WITH_TIMEOUT((drag.lines(QStringLiteral("DRAGTEST")).size() >= 3 || !drag.running()) &&
                                     (exec.lines(QStringLiteral("[exec]")).size() >= 1 || !exec.running()),
                                 30000);
        const QStringList d = drag.lines(QStringLiteral("DRAGTEST"));
        QCOMPARE(d.size(), 3);
        const QRegularExpression during(QStringLiteral("^DRAGTEST 끄는 중 스크롤 (\\d+) \\(최대 (\\d+)\\)$"));
        const auto mid = during.match(d.at(0));
        QVERIFY2(mid.hasMatch() && mid.captured(1).toInt() > 0, qPrintable(d.at(0)));
        const QRegularExpression after(
            QStringLiteral("^DRAGTEST (drag|tap): 토글 (true|false)→(true|false), 스크롤 (\\d+)→(\\d+), 꺼짐 (true|false)$"));
        const auto dragged = after.match(d.at(1));
        QVERIFY2(dragged.hasMatch() && dragged.captured(1) == QLatin1String("drag"), qPrintable(d.at(1)));
        QCOMPARE(dragged.captured(3), dragged.captured(2));
        QCOMPARE(dragged.captured(6), QStringLiteral("false"));
        const auto tapped = after.match(d.at(2));
        QVERIFY2(tapped.hasMatch() && tapped.captured(1) == QLatin1String("tap"), qPrintable(d.at(2)));
        QVERIFY(tapped.captured(3) != tapped.captured(2));
        QCOMPARE(tapped.captured(4), tapped.captured(5));
        const QStringList e = exec.lines(QStringLiteral("[exec]"));
        QCOMPARE(e.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\[exec\\] 임원 앱 1:members · 보임=true · 줄 \\d+개$")).match(e.at(0)).hasMatch(),
                 qPrintable(e.at(0)));
    }

    // The folder walk of the viewer: the root, a sub-folder, back at the root, and closed by the next
    // step back.
    void viewer_folder_walk() {
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        AppRun run(app());
        connect_to(run, stub);
        run.set(QStringLiteral("OFFICE_VIEWER_TEST"), QStringLiteral("alice"));
        run.start();
        QTRY_VERIFY_WITH_TIMEOUT(run.lines(QStringLiteral("[viewer]")).size() >= 5 || !run.running(), 20000);
        const QStringList l = run.lines(QStringLiteral("[viewer]"));
        QCOMPARE(l.size(), 5);
        QVERIFY2(l.at(0).startsWith(QStringLiteral("[viewer] 루트: '' 항목 ")), qPrintable(l.at(0)));
        QVERIFY2(l.at(0).contains(QStringLiteral("\"type\":\"dir\"")), qPrintable(l.at(0)));
        QVERIFY2(l.at(1).startsWith(QStringLiteral("[viewer] 행 ")), qPrintable(l.at(1)));
        const QRegularExpression entered(QStringLiteral("^\\[viewer\\] 들어간 뒤: '([^']+)' 항목 \\d+$"));
        QVERIFY2(entered.match(l.at(2)).hasMatch(), qPrintable(l.at(2)));
        QCOMPARE(l.at(3), QStringLiteral("[viewer] 뒤로 가기 뒤: '' 보임=true"));
        QCOMPARE(l.at(4), QStringLiteral("[viewer] 루트에서 뒤로 가기: 보임=false"));
    }

    // A report counts as unread until the work window of its employee opens; one that comes while the
    // window shows is read at once, one after it closed is unread again.
    void read_test_counts() {
        HomeStub stub(HomeStub::Options{});
        QVERIFY(stub.listen());
        AppRun run(app());
        connect_to(run, stub);
        run.set(QStringLiteral("OFFICE_READ_TEST"), QStringLiteral("bob"));
        run.start();
        QTRY_VERIFY_WITH_TIMEOUT(run.lines(QStringLiteral("[read]")).size() >= 4 || !run.running(), 20000);
        QCOMPARE(run.lines(QStringLiteral("[read]")),
                 QStringList({QStringLiteral("[read] 보고 도착 직후 안 읽음: 1"),
                              QStringLiteral("[read] 업무 창을 열고 난 뒤: 0"),
                              QStringLiteral("[read] 업무 창이 열려 있는 중 새 보고: 0"),
                              QStringLiteral("[read] 업무 창을 닫은 뒤 새 보고: 1")}));
    }
};

QTEST_MAIN(TestDevApp)
#include "tst_dev_app.moc"
