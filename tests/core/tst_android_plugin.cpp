/*
 * Runs one table of plugin operations against the desktop plugin and the recording fake, then
 * checks the shared plugin that callers reach through AndroidPlugin::shared(). A data slot adds
 * one row per table entry, and its test slot fetches the row's index, looks the entry up and
 * invokes the stored call. The desktop plugin has to stay silent and the fake has to record name
 * and arguments, so each entry states both the call and what it should leave behind. The remaining
 * slots work on the fake directly: call order, signals, and its time as the shared plugin.
 */
#include "core/android_plugin.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One operation of the plugin as a caller makes it: its name, the call, and the arguments it passes.
struct Operation {
    // Serves as the row's name, as the key for set_answer and as the name expected in the record,
    // so it must match the name the fake stores for that method.
    QString op;
    std::function<QString(AndroidPlugin&)> call; // the text answer; empty for the operations without one
    // Repeats the values written inside call, in the same order; changing one without the other
    // fails the comparison in fake_records_each_call.
    QVariantList args;
};

const QString CONTENT = u"content://com.android.providers.media.documents/document/image%3A1042"_s;
const QString PAGE = u"https://apps.example.com/board?tab=1"_s;

// The list is built once and handed out by reference, so a test may keep a reference to one entry
// while it runs.
const QList<Operation>& operations() {
    static const QList<Operation> all = {
        {u"displayName"_s, [](AndroidPlugin& p) { return p.displayName(CONTENT); }, {CONTENT}},
        {u"copyToCache"_s, [](AndroidPlugin& p) { return p.copyToCache(CONTENT); }, {CONTENT}},
        {u"imageToJpeg"_s, [](AndroidPlugin& p) { return p.imageToJpeg(u"/cache/a.heic"_s, AndroidPlugin::JPEG_SIDE); },
         {u"/cache/a.heic"_s, 2000}},
        {u"playVideo"_s,
         [](AndroidPlugin& p) {
             p.playVideo(u"http://127.0.0.1:7780/stream/ab12"_s, u"데모 영상.mp4"_s);
             return QString();
         },
         {u"http://127.0.0.1:7780/stream/ab12"_s, u"데모 영상.mp4"_s}},
        {u"openEmbedded"_s,
         [](AndroidPlugin& p) {
             p.openEmbedded(PAGE, 12, 80, 390, 600);
             return QString();
         },
         {PAGE, 12, 80, 390, 600}},
        {u"setEmbeddedRect"_s,
         [](AndroidPlugin& p) {
             // A negative coordinate and a zero size are passed on purpose: the record has to hold
             // them as given, neither clamped nor rejected.
             p.setEmbeddedRect(0, -20, 1080, 0);
             return QString();
         },
         {0, -20, 1080, 0}},
        {u"closeEmbedded"_s,
         [](AndroidPlugin& p) {
             p.closeEmbedded();
             return QString();
         },
         {}},
        {u"openOAuth"_s,
         [](AndroidPlugin& p) {
             p.openOAuth(u"https://mcp.notion.com/authorize?client_id=x"_s, 41873);
             return QString();
         },
         {u"https://mcp.notion.com/authorize?client_id=x"_s, 41873}},
        {u"stopOAuth"_s,
         [](AndroidPlugin& p) {
             p.stopOAuth();
             return QString();
         },
         {}},
        {u"debugTab"_s,
         [](AndroidPlugin& p) {
             p.debugTab(u"https://example.com/"_s, 500, true);
             return QString();
         },
         {u"https://example.com/"_s, 500, true}},
    };
    return all;
}

// One row per operation.
void operation_rows() {
    // The row carries only a position in operations(); the test slot finds the operation again by
    // that number.
    QTest::addColumn<int>("index");
    for (int i = 0; i < operations().size(); ++i)
        QTest::newRow(qPrintable(operations().at(i).op)) << i;
}

// The operations that answer with a text.
const QStringList TEXT_ANSWERS = {u"displayName"_s, u"copyToCache"_s, u"imageToJpeg"_s};

} // namespace

class TestAndroidPlugin : public QObject {
    Q_OBJECT

private slots:
    // Off Android nothing is there: every call does nothing, answers empty and brings no signal.
    void desktop_is_absent_and_answers_empty_data() { operation_rows(); }
    void desktop_is_absent_and_answers_empty() {
        QFETCH(int, index);
        DesktopAndroidPlugin plugin;
        QSignalSpy closed(&plugin, &AndroidPlugin::video_closed);
        QSignalSpy caught(&plugin, &AndroidPlugin::oauth_callback);
        QVERIFY(!plugin.present());
        // For operations without a text the lambda itself returns the empty string, so this
        // comparison says something only about the three in TEXT_ANSWERS; the others are covered
        // by the signal counts below.
        QCOMPARE(operations().at(index).call(plugin), QString());
        // Lets a signal that was queued rather than emitted directly arrive before the spies are
        // counted.
        QCoreApplication::processEvents();
        QCOMPARE(closed.count(), 0);
        QCOMPARE(caught.count(), 0);
    }

    // The fake keeps each call with its arguments as passed, and answers what the test set.
    void fake_records_each_call_data() { operation_rows(); }
    void fake_records_each_call() {
        QFETCH(int, index);
        const Operation& operation = operations().at(index);
        FakeAndroidPlugin plugin;
        QVERIFY(plugin.present());
        // The first call comes before any answer is set and must give an empty text; the second,
        // after set_answer, gives the path for displayName but still nothing for playVideo.
        QCOMPARE(operation.call(plugin), QString());
        plugin.set_answer(operation.op, u"/data/cache/answer.jpg"_s);
        QCOMPARE(operation.call(plugin), TEXT_ANSWERS.contains(operation.op) ? u"/data/cache/answer.jpg"_s : QString());
        const FakeAndroidPlugin::Call call{operation.op, operation.args};
        // Both calls are recorded alike, whatever they answered. The extra parentheses keep the
        // commas of the braced list from splitting the macro's arguments.
        QCOMPARE(plugin.calls(), (QList<FakeAndroidPlugin::Call>{call, call}));
    }

    void fake_keeps_the_order_and_answers_per_operation() {
        FakeAndroidPlugin plugin;
        plugin.set_answer(u"copyToCache"_s, u"/cache/copy-1"_s);
        plugin.set_answer(u"displayName"_s, u"영수증.png"_s);
        QCOMPARE(plugin.copyToCache(CONTENT), u"/cache/copy-1"_s);
        plugin.stopOAuth();
        QCOMPARE(plugin.displayName(CONTENT), u"영수증.png"_s);
        QCOMPARE(plugin.imageToJpeg(u"/cache/copy-1"_s, 2000), QString()); // nothing set for it
        // The operation with no answer set is recorded as well, in its place among the others.
        QCOMPARE(plugin.ops(), (QStringList{u"copyToCache"_s, u"stopOAuth"_s, u"displayName"_s, u"imageToJpeg"_s}));
        // Reported absent it still records, so a test sees a caller that did not ask first.
        plugin.set_present(false);
        QVERIFY(!plugin.present());
        plugin.closeEmbedded();
        QCOMPARE(plugin.ops().last(), u"closeEmbedded"_s);
        plugin.clear();
        QVERIFY(plugin.calls().isEmpty());
    }

    void fake_signals_reach_the_receivers() {
        FakeAndroidPlugin plugin;
        QSignalSpy closed(&plugin, &AndroidPlugin::video_closed);
        QSignalSpy caught(&plugin, &AndroidPlugin::oauth_callback);
        emit plugin.video_closed(u"http://127.0.0.1:7780/stream/ab12"_s);
        emit plugin.oauth_callback(u"/callback?code=abc&state=xyz"_s);
        // A failure travels through the same signal as a success, told apart by the text it
        // carries.
        emit plugin.oauth_callback(u"ERROR:로그인 창을 열 수 없음"_s);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toString(), u"http://127.0.0.1:7780/stream/ab12"_s);
        QCOMPARE(caught.count(), 2);
        QCOMPARE(caught.at(1).at(0).toString(), u"ERROR:로그인 창을 열 수 없음"_s);
        // Emitting a signal is not an operation, so the record stays empty.
        QVERIFY(plugin.calls().isEmpty());
    }

    // The shared plugin is the desktop one unless a test puts its own in place, and comes back when that
    // one is restored or goes away.
    void shared_is_the_desktop_one_unless_replaced() {
        QVERIFY(!AndroidPlugin::shared().present());
        auto fake = std::make_unique<FakeAndroidPlugin>();
        // Only the address is handed over; the unique_ptr still owns the fake and deletes it
        // below.
        AndroidPlugin::set_shared(fake.get());
        QCOMPARE(&AndroidPlugin::shared(), fake.get());
        (void)AndroidPlugin::shared().copyToCache(CONTENT);
        QCOMPARE(fake->ops(), QStringList{u"copyToCache"_s});
        AndroidPlugin::set_shared(nullptr);
        QVERIFY(!AndroidPlugin::shared().present());

        AndroidPlugin::set_shared(fake.get());
        // The fake is destroyed while it is still the shared plugin. shared() must then fall back
        // to the desktop one instead of returning a reference to a deleted object.
        fake.reset();
        QVERIFY(!AndroidPlugin::shared().present());
        QCOMPARE(AndroidPlugin::shared().copyToCache(CONTENT), QString());
    }
};

QTEST_GUILESS_MAIN(TestAndroidPlugin)
#include "tst_android_plugin.moc"
