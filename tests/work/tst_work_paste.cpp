// The paste button over the work window's instruction input: a text of several lines keeps its lines,
// and the window takes it as typed (the draft follows).
#include "core/clock.h"
#include "core/drafts.h"
#include "core/touch_kit.h"
#include "core/touch_paste.h"
#include "work/work_window.h"
#include "work_fixture.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QTranslator>
#include <QtTest>

// Drives the work window the way a finger would: text goes onto the system clipboard, TouchKit
// pastes it into the instruction input, and both the input and the stored draft are read back. One
// FakeClock serves TouchPaste and each TouchKit, and it is put in place before the first test.
// Each test runs between the fixture's start and stop, with the draft for alice emptied first. The
// picture test skips itself unless the environment names a folder.
class TestWorkPaste : public QObject {
    Q_OBJECT

    WorkFixture _fx;
    FakeClock _clock;
    const QJsonObject _alice{{QStringLiteral("name"), QStringLiteral("alice")},
                             {QStringLiteral("displayName"), QStringLiteral("민지")},
                             {QStringLiteral("state"), QStringLiteral("idle")},
                             {QStringLiteral("engine"), QStringLiteral("claude")}};

    // Null means the window was not exposed in time or its conversation still shows the loading
    // text, so callers check the pointer before using it. The bridge is set before open().
    std::unique_ptr<WorkWindow> open_window() {
        auto w = std::make_unique<WorkWindow>();
        w->bridge = _fx.bridge.get();
        w->resize(900, 640);
        TouchPaste::attach_tree(w.get());
        w->open(_alice);
        if (!QTest::qWaitForWindowExposed(w.get()) ||
            !QTest::qWaitFor([&] { return !w->conversation_text().contains(QStringLiteral("불러오는 중")); }))
            return nullptr;
        return w;
    }
    static QPlainTextEdit* input(const WorkWindow& w) {
        return w.findChild<QPlainTextEdit*>(QStringLiteral("instruction_input"));
    }

private slots:
    void initTestCase() { TouchPaste::clock = &_clock; }
    void init() {
        _fx.start();
        // A draft left by an earlier test would otherwise be there when alice is opened again.
        Drafts::set_value(QStringLiteral("input:alice"), QJsonValue());
    }
    void cleanup() { _fx.stop(); }

    void lines_kept() {
        auto w = open_window();
        QVERIFY(w);
        QGuiApplication::clipboard()->setText(QStringLiteral("첫 줄\r\n둘째 줄\n"));
        TouchKit kit{w.get(), &_clock};
        QVERIFY(kit.paste_into(input(*w)));
        // The Windows line break of the clipboard text arrives as a single \n, and the closing
        // line break is kept.
        QCOMPARE(input(*w)->toPlainText(), QStringLiteral("첫 줄\n둘째 줄\n"));
        QCOMPARE(Drafts::get_value(QStringLiteral("input:alice")).toString(),
                 QStringLiteral("첫 줄\n둘째 줄\n"));
        QVERIFY(!kit.paste_button());
    }

    // Offscreen pictures of the button over the input, in Korean and English, into the folder
    // QUORVEL_SHOT names.
    void shots() {
        const QString dir = qEnvironmentVariable("QUORVEL_SHOT");
        if (dir.isEmpty() || !QDir().mkpath(dir))
            QSKIP("QUORVEL_SHOT names no folder for the pictures");
        for (const QString& lang : {QStringLiteral("ko"), QStringLiteral("en")}) {
            QTranslator english;
            if (lang == QLatin1String("en")) {
                QVERIFY(english.load(QStringLiteral(":/i18n/quorvel_en.qm")));
                QCoreApplication::installTranslator(&english);
            }
            auto w = open_window();
            QVERIFY(w);
            TouchKit kit{w.get(), &_clock};
            QVERIFY(kit.hold(input(*w)));
            kit.release(kit.centre_of(input(*w)));
            QTest::qWait(50);
            w->grab().save(dir + QStringLiteral("/work_input_paste.%1.png").arg(lang));
            // The Korean pass installed nothing, so removing does nothing there. After the English
            // pass it keeps the translation out of later code.
            QCoreApplication::removeTranslator(&english);
        }
    }
};

QTEST_MAIN(TestWorkPaste)
#include "tst_work_paste.moc"
