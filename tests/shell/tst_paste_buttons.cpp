// Paste buttons across the root screen: with OFFICE_TOUCH_PASTE set every text input the shell builds
// has one, also those made later, and a long press on the connect screen's field pastes into it.
#include "core/clock.h"
#include "core/touch_kit.h"
#include "core/touch_paste.h"
#include "setup/connect_panel.h"
#include "shell/main.h"
#include "shell/shell_fixture.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

namespace {

QList<QWidget*> text_inputs(const QWidget* root) {
    QList<QWidget*> out;
    const auto all = root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
            out.append(w);
    }
    return out;
}

QLineEdit* first_shown_line(const QWidget* root) {
    const auto lines = root->findChildren<QLineEdit*>();
    for (QLineEdit* line : lines) {
        if (line->isVisible() && !line->isReadOnly())
            return line;
    }
    return nullptr;
}

} // namespace

class TestPasteButtons : public QObject {
    Q_OBJECT

    HomeFixture _home;
    FakeClock _clock;

    // The root screen at desktop size with paste buttons asked for, showing the connect screen.
    static std::unique_ptr<Main> shown_main() {
        qputenv("OFFICE_TOUCH_PASTE", "1");
        auto m = std::make_unique<Main>();
        m->resize(1280, 720);
        m->show();
        if (!QTest::qWaitForWindowExposed(m.get()))
            return nullptr;
        return m;
    }

private slots:
    void initTestCase() {
        use_test_credentials();
        TouchPaste::clock = &_clock;
    }
    void init() { _home.start(); }
    void cleanup() {
        qunsetenv("OFFICE_TOUCH_PASTE");
        _home.stop();
    }

    void every_input_data() {
        QTest::addColumn<bool>("forced");
        QTest::newRow("asked for") << true;
        QTest::newRow("desktop") << false;
    }
    void every_input() {
        QFETCH(bool, forced);
        if (forced)
            qputenv("OFFICE_TOUCH_PASTE", "1");
        Main m;
        const QList<QWidget*> inputs = text_inputs(&m);
        QVERIFY(inputs.size() > 3);
        for (const QWidget* w : inputs)
            QCOMPARE(TouchPaste::of(w) != nullptr, forced);
        // One made after start-up, as the work views make their answer fields.
        m.resize(1280, 720);
        m.show();
        auto* later = new QLineEdit(m.connect_panel);
        later->show();
        QCOMPARE(TouchPaste::of(later) != nullptr, forced);
    }

    // A long press on the connect screen's field shows the button inside the window; pressing it
    // pastes the clipboard's one line.
    void connect_screen() {
        const auto m = shown_main();
        QVERIFY(m);
        QLineEdit* field = first_shown_line(m->connect_panel);
        QVERIFY(field);
        field->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("100.64.0.7\n"));
        TouchKit kit{m.get(), &_clock};
        QPushButton* button = kit.hold(field);
        QVERIFY(button);
        QVERIFY(m->rect().contains(button->geometry()));
        kit.release(kit.centre_of(field));
        kit.tap(button->mapTo(m.get(), button->rect().center()));
        QCOMPARE(field->text(), QStringLiteral("100.64.0.7"));
    }

    // Offscreen pictures of the button over the connect screen's field, in Korean and English, into the
    // folder QUORVEL_SHOT names.
    void shots() {
        const QString dir = qEnvironmentVariable("QUORVEL_SHOT");
        if (dir.isEmpty() || !QDir().mkpath(dir))
            QSKIP("QUORVEL_SHOT names no folder for the pictures");
        for (const QString& lang : {QStringLiteral("ko"), QStringLiteral("en")}) {
            qputenv("QUORVEL_LANG", lang.toLatin1());
            const auto m = shown_main();
            QVERIFY(m);
            QLineEdit* field = first_shown_line(m->connect_panel);
            QVERIFY(field);
            TouchKit kit{m.get(), &_clock};
            QVERIFY(kit.hold(field));
            kit.release(kit.centre_of(field));
            QTest::qWait(50);
            m->grab().save(dir + QStringLiteral("/connect_paste.%1.png").arg(lang));
        }
        qputenv("QUORVEL_LANG", "ko");
    }
};

QTEST_MAIN(TestPasteButtons)
#include "tst_paste_buttons.moc"
