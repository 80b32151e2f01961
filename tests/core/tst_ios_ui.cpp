// The iOS shell's UI services against the stand-in control server: the commands' query and token
// header, the event poll with one request in flight, the picked images, and WebLink's phone branches.
#include "core/android_plugin.h"
#include "core/app_paths.h"
#include "core/ios_ui.h"
#include "core/web_link.h"
#include "ios_shell_fixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestIosUI : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    // Plays the phone side: its shell records the requests it receives, hands out queued events,
    // and can hold a path or answer it with an error status.
    IosShellFixture _ios;
    // Links that reached WebLink::opener, the route taken when neither phone shell handles them.
    // An empty list therefore proves that a link did not leave by that route.
    QList<QUrl> _opened;

    // The last command the shell received (POST /ui).
    IosShellStub::Request last_command() const {
        // Falls back to a default Request because last() must not be called on an empty list; a
        // test then fails on a comparison instead of an assertion inside Qt.
        const auto commands = _ios.shell->commands();
        return commands.isEmpty() ? IosShellStub::Request{} : commands.last();
    }

private slots:
    void init() {
        QVERIFY(_dir.isValid());
        // Moves the user directory into the temporary one, so that the token file found through
        // AppPaths::user_file is the test's own and not that of a real installation.
        AppPaths::set_user_dir(_dir.filePath(QStringLiteral("user")));
        // The first text has blanks and a line feed around the token, the second is the bare
        // token. The commands test expects the bare form in the header, so the padding has to be
        // gone by then.
        _ios.start(" ctl-secret \n", QStringLiteral("ctl-secret"));
        _opened.clear();
        WebLink::opener = [this](const QUrl& url) { _opened << url; };
    }
    void cleanup() {
        // The opener's lambda captures this test object, so it must not stay installed after the
        // test.
        WebLink::opener = {};
        _ios.stop();
    }

    // Both conditions hold after init(), and each is then taken away on its own.
    void available_needs_ios_and_the_token_file() {
        QVERIFY(IosUI::available());
        IosUI::ios_override = false;
        QVERIFY(!IosUI::available());
        // Switched back on so that the last check can fail for one reason only, the missing token
        // file.
        IosUI::ios_override = true;
        QFile::remove(AppPaths::user_file(IosUI::TOKEN_FILE));
        QVERIFY(!IosUI::available());
    }

    void commands_carry_their_query_and_the_token() {
        IosUI& ui = IosUI::shared();
        struct Case {
            std::function<void()> send;
            QString kind, url, title, rect; // rect empty: no rect key
        };
        // The video URL holds a blank, & and =, which would split or cut the query if it were not
        // encoded. A rectangle of size 0 by 0 sends no rect key at all, and pick_images(4) carries
        // its number in title.
        const QList<Case> cases{
            {[&] { ui.play_video(QStringLiteral("https://v.example/a b.mp4?x=1&y=2"), QStringLiteral("회의 녹화")); },
             QStringLiteral("video"), QStringLiteral("https://v.example/a b.mp4?x=1&y=2"), QStringLiteral("회의 녹화"), {}},
            {[&] { ui.open_web(QStringLiteral("https://login.example/")); }, QStringLiteral("web"), QStringLiteral("https://login.example/"), {}, {}},
            {[&] { ui.close_web(); }, QStringLiteral("close"), {}, {}, {}},
            {[&] { ui.open_embedded(QStringLiteral("https://app.example/"), QRect(10, 20, 300, 200)); }, QStringLiteral("embed"),
             QStringLiteral("https://app.example/"), {}, QStringLiteral("10,20,300,200")},
            {[&] { ui.open_embedded(QStringLiteral("https://app.example/"), QRect(10, 20, 0, 0)); }, QStringLiteral("embed"),
             QStringLiteral("https://app.example/"), {}, {}},
            {[&] { ui.set_embedded_rect(QRect(0, 0, 640, 480)); }, QStringLiteral("embed_rect"), {}, {}, QStringLiteral("0,0,640,480")},
            {[&] { ui.close_embedded(); }, QStringLiteral("embed_close"), {}, {}, {}},
            {[&] { ui.pick_images(4); }, QStringLiteral("pick_image"), {}, QStringLiteral("4"), {}},
        };
        for (const Case& c : cases) {
            // The shell's list keeps growing across the cases, so one new entry is awaited
            // relative to the old size. Waiting here also makes last_command() belong to this case
            // and not the previous one.
            const qsizetype before = _ios.shell->commands().size();
            c.send();
            QTRY_COMPARE(_ios.shell->commands().size(), before + 1);
            const IosShellStub::Request r = last_command();
            QCOMPARE(r.method, QStringLiteral("POST"));
            QCOMPARE(r.path, QStringLiteral("/ui"));
            QCOMPARE(r.token, QStringLiteral("ctl-secret"));
            // FullyDecoded turns the percent escapes back into characters, which lets the value be
            // compared with the very text passed to the call.
            QCOMPARE(r.query.queryItemValue(QStringLiteral("kind"), QUrl::FullyDecoded), c.kind);
            QCOMPARE(r.query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded), c.url);
            QCOMPARE(r.query.queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded), c.title);
            // queryItemValue() gives an empty text both for an empty value and for an absent key,
            // so presence is tested separately: url and title are sent even when they are empty.
            QVERIFY(r.query.hasQueryItem(QStringLiteral("url")) && r.query.hasQueryItem(QStringLiteral("title")));
            QCOMPARE(r.query.hasQueryItem(QStringLiteral("rect")), !c.rect.isEmpty());
            QCOMPARE(r.query.queryItemValue(QStringLiteral("rect")), c.rect);
            // Kind, url and title make 3 items, rect makes 4. The total rules out stray keys the
            // comparisons above would not notice.
            QCOMPARE(r.query.queryItems().size(), c.rect.isEmpty() ? 3 : 4);
        }
    }

    void events_become_signals() {
        IosUI& ui = IosUI::shared();
        QSignalSpy picked(&ui, &IosUI::images_picked);
        QSignalSpy video(&ui, &IosUI::video_closed);
        QSignalSpy web(&ui, &IosUI::web_closed);
        // Asks for images first, then queues one batch in which an unknown event sits between two
        // picked images. The unknown one must neither end the list nor lose the paths gathered so
        // far.
        ui.pick_images(2);
        _ios.shell->push_ui_events({QStringLiteral("picked_image /tmp/a.jpg"), QStringLiteral("something_else"),
                                QStringLiteral("picked_image /tmp/b c.jpg"), QStringLiteral("picked_done"),
                                QStringLiteral("video_closed https://v.example/1"), QStringLiteral("web_closed")});
        // One signal for two images: paths are collected until picked_done. The video and web
        // signals are then checked without waiting, which relies on the whole batch being handled
        // in one go.
        QTRY_COMPARE(picked.size(), 1);
        QCOMPARE(picked.first().first().toStringList(), (QStringList{QStringLiteral("/tmp/a.jpg"), QStringLiteral("/tmp/b c.jpg")}));
        QCOMPARE(video.size(), 1);
        QCOMPARE(video.first().first().toString(), QStringLiteral("https://v.example/1"));
        QCOMPARE(web.size(), 1);
        // A picked_done with no image before it still signals, with an empty list. It also shows
        // that the two earlier paths were not kept.
        _ios.shell->push_ui_events({QStringLiteral("picked_done")});
        QTRY_COMPARE(picked.size(), 2);
        QCOMPARE(picked.last().first().toStringList(), QStringList());
        // A refused or broken answer is dropped.
        _ios.shell->set_status(QStringLiteral("/uievents"), 500);
        _ios.shell->push_ui_events({QStringLiteral("web_closed")});
        // Two polls more: the first of them was answered 500 and taken before the second went out.
        const int n = _ios.shell->count(QStringLiteral("/uievents"));
        QTRY_VERIFY_WITH_TIMEOUT(_ios.shell->count(QStringLiteral("/uievents")) >= n + 2, 10000);
        // Still 1 and not 2, so the web_closed event carried by the failed answer raised no
        // signal.
        QCOMPARE(web.size(), 1);
    }

    void at_most_one_poll_in_flight() {
        _ios.shell->hold(QStringLiteral("/uievents"));
        IosUI& ui = IosUI::shared();
        // The pause below proves something only once the first poll is already being held.
        QTRY_COMPARE(_ios.shell->waiting(QStringLiteral("/uievents")), 1);
        // Longer than two poll intervals, so a timer that ignored the pending request would have
        // raised the count to 2 or more.
        QTest::qWait(2 * IosUI::POLL_MS + 200);
        QCOMPARE(_ios.shell->count(QStringLiteral("/uievents")), 1);
        QVERIFY(ui.polling());
        _ios.shell->release(QStringLiteral("/uievents"));
        QTRY_VERIFY(_ios.shell->count(QStringLiteral("/uievents")) >= 2);
    }

    void web_link_opens_inside_the_phone_shells() {
        WebLink::open(QStringLiteral("  https://docs.example/page  "));
        QTRY_COMPARE(_ios.shell->commands().size(), 1);
        QCOMPARE(last_command().query.queryItemValue(QStringLiteral("kind")), QStringLiteral("web"));
        QCOMPARE(last_command().query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded), QStringLiteral("https://docs.example/page"));
        WebLink::open(QStringLiteral("file:///etc/passwd"));
        // A command that must not arrive cannot be awaited, so a fixed pause gives it time to show
        // up. The file link reaches neither the shell nor the opener.
        QTest::qWait(200);
        QCOMPARE(_ios.shell->commands().size(), 1);
        QVERIFY(_opened.isEmpty());

        FakeAndroidPlugin plugin;
        // The iOS shell is still switched on here, yet the shared plugin is the one that receives
        // the link.
        AndroidPlugin::set_shared(&plugin);
        WebLink::open(QStringLiteral("https://docs.example/android"));
        // Cleared before the comparisons because plugin lives on the stack and a failing QCOMPARE
        // returns at once, which would leave a dangling shared pointer.
        AndroidPlugin::set_shared(nullptr);
        QCOMPARE(plugin.ops(), QStringList{QStringLiteral("openWeb")});
        QCOMPARE(plugin.calls().first().args.first().toString(), QStringLiteral("https://docs.example/android"));

        IosUI::ios_override = false;
        WebLink::open(QStringLiteral("https://docs.example/desktop"));
        // With neither shell in play the link goes to the opener. The list holds this one link, so
        // the Android link did not pass through the opener as well.
        QCOMPARE(_opened, (QList<QUrl>{QUrl(QStringLiteral("https://docs.example/desktop"))}));
    }
};

QTEST_MAIN(TestIosUI)
#include "tst_ios_ui.moc"
