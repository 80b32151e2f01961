#include "core/clock.h"
#include "core/touch_input.h"
#include "core/touch_paste.h"
#include "core/touch_kit.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

// A 400 x 300 window: a line edit along the top edge, a line edit and a text box in the middle, and a
// read-only and a disabled line at the bottom, each with its paste node.
struct Screen {
    QWidget window;
    QLineEdit* top = new QLineEdit(&window);
    QLineEdit* line = new QLineEdit(&window);
    QPlainTextEdit* box = new QPlainTextEdit(&window);
    QLineEdit* locked = new QLineEdit(QStringLiteral("읽기 전용"), &window);
    QLineEdit* off = new QLineEdit(&window);

    Screen() {
        window.resize(400, 300);
        top->setGeometry(20, 10, 360, 30);
        line->setGeometry(20, 130, 360, 30);
        box->setGeometry(20, 170, 360, 80);
        locked->setGeometry(20, 260, 170, 30);
        locked->setReadOnly(true);
        off->setGeometry(210, 260, 170, 30);
        off->setEnabled(false);
        TouchPaste::attach_tree(&window);
        window.show();
    }

    [[nodiscard]] QWidget* field(const QString& name) const {
        const QHash<QString, QWidget*> fields = {{QStringLiteral("top"), top},      {QStringLiteral("line"), line},
                                                 {QStringLiteral("box"), box},      {QStringLiteral("locked"), locked},
                                                 {QStringLiteral("off"), off}};
        return fields.value(name);
    }
    // The shown paste button, or null.
    [[nodiscard]] QPushButton* shown() const { return shown_paste_button(&window); }
    // One frame for every node of the window, as the frame timer gives it.
    void frame() const {
        const auto all = window.findChildren<QWidget*>();
        for (QWidget* w : all) {
            if (TouchPaste* node = TouchPaste::of(w))
                node->frame();
        }
    }
    [[nodiscard]] QPoint centre(const QWidget* w) const { return w->mapTo(&window, w->rect().center()); }
};

QString text_of(const QWidget* field) {
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    return qobject_cast<const QPlainTextEdit*>(field)->toPlainText();
}

} // namespace

class TestTouchPaste : public QObject {
    Q_OBJECT

    FakeClock _clock;
    // A touch screen exists only while a test holds one: without it the mouse stands in for the finger.
    std::unique_ptr<TouchKit> _kit;
    std::unique_ptr<Screen> _s;

    TouchKit& touch() {
        if (!_kit) {
            _kit = std::make_unique<TouchKit>();
            _kit->window = &_s->window;
            _kit->clock = &_clock;
        }
        return *_kit;
    }
    void press(QPoint at, int finger = 0) { touch().press(at, finger); }
    void move(QPoint at, int finger = 0) { touch().move(at, finger); }
    void release(QPoint at, int finger = 0) { touch().release(at, finger); }
    void tap(QPoint at) { touch().tap(at); }
    // A finger held still on field for the long press and lifted again; the button shows.
    QPushButton* hold(QWidget* field, QPoint offset = {}) {
        const QPoint at = _s->centre(field) + offset;
        press(at);
        _clock.advance(TouchInput::LONG_PRESS_MS);
        _s->frame();
        release(at);
        return _s->shown();
    }

private slots:
    void initTestCase() {
        QVERIFY(!TouchInput::touch_screen());
        TouchPaste::clock = &_clock;
    }
    void init() {
        QGuiApplication::clipboard()->setText(QStringLiteral("붙일 글"));
        _s = std::make_unique<Screen>();
        QVERIFY(QTest::qWaitForWindowExposed(&_s->window));
    }
    void cleanup() {
        _kit.reset();
        _s.reset();
    }

    void wanted_data() {
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<bool>("touch_screen");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("desktop") << QByteArray() << false << false;
        QTest::newRow("asked for") << QByteArray("1") << false << true;
        QTest::newRow("asked for by any text") << QByteArray("no") << false << true;
        QTest::newRow("touch screen") << QByteArray() << true << true;
    }
    void wanted() {
        QFETCH(QByteArray, env);
        QFETCH(bool, touch_screen);
        QFETCH(bool, wanted);
        qputenv("OFFICE_TOUCH_PASTE", env);
        if (touch_screen)
            touch();
        QCOMPARE(TouchPaste::wanted(), wanted);
        qunsetenv("OFFICE_TOUCH_PASTE");
    }

    // Line edits and text boxes get one node each, however often they are offered; nothing else does.
    void attach() {
        QWidget root;
        auto* label = new QLabel(QStringLiteral("글"), &root);
        auto* browser = new QTextBrowser(&root);
        auto* spin = new QSpinBox(&root);
        TouchPaste::attach_tree(&root);
        TouchPaste::attach_tree(&root);
        QVERIFY(!TouchPaste::of(label));
        QVERIFY(!TouchPaste::of(&root));
        QVERIFY(TouchPaste::of(browser));
        QVERIFY(TouchPaste::of(spin->findChild<QLineEdit*>()));
        const auto line = spin->findChild<QLineEdit*>();
        QCOMPARE(line->findChildren<TouchPaste*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
        QVERIFY(TouchPaste::of(line));
    }

    // The hook reaches fields made after it, until its owner goes.
    void watch() {
        auto owner = std::make_unique<QObject>();
        TouchPaste::watch(owner.get());
        QWidget window;
        auto* early = new QLineEdit(&window);
        window.show();
        QVERIFY(TouchPaste::of(early));
        auto* later = new QPlainTextEdit(&window);
        later->show();
        QVERIFY(TouchPaste::of(later));
        owner.reset();
        auto* after = new QLineEdit(&window);
        after->show();
        QVERIFY(!TouchPaste::of(after));
    }

    void long_press_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QList<QPoint>>("moves"); // from the press point, 100 ms apart
        QTest::addColumn<int>("lift_ms");         // -1: the finger stays down
        QTest::addColumn<int>("held_ms");
        QTest::addColumn<bool>("shows");
        const QList<QPoint> still;
        QTest::newRow("held still") << "line" << still << -1 << 450 << true;
        QTest::newRow("held 449 ms") << "line" << still << -1 << 449 << false;
        QTest::newRow("text box") << "box" << still << -1 << 450 << true;
        QTest::newRow("moved 12") << "line" << QList<QPoint>{{12, 0}} << -1 << 450 << true;
        QTest::newRow("moved 13") << "line" << QList<QPoint>{{13, 0}} << -1 << 450 << false;
        QTest::newRow("moved away and back") << "line" << QList<QPoint>{{0, 13}, {0, 0}} << -1 << 450 << false;
        QTest::newRow("lifted at 300 ms") << "line" << still << 300 << 450 << false;
        QTest::newRow("read-only") << "locked" << still << -1 << 450 << false;
        QTest::newRow("disabled") << "off" << still << -1 << 450 << false;
        QTest::newRow("beside every field") << "" << still << -1 << 450 << false;
    }
    void long_press() {
        QFETCH(QString, field);
        QFETCH(QList<QPoint>, moves);
        QFETCH(int, lift_ms);
        QFETCH(int, held_ms);
        QFETCH(bool, shows);
        QWidget* target = _s->field(field);
        const QPoint at = target ? _s->centre(target) : QPoint(200, 90);
        press(at);
        int elapsed = 0;
        for (const QPoint& d : moves) {
            _clock.advance(100);
            elapsed += 100;
            move(at + d);
        }
        if (lift_ms >= 0) {
            _clock.advance(lift_ms - elapsed);
            elapsed = lift_ms;
            release(at);
        }
        _clock.advance(held_ms - elapsed);
        _s->frame();
        QPushButton* button = _s->shown();
        QCOMPARE(button != nullptr, shows);
        if (shows) {
            // Shown while the finger is still down, over a field that now has the focus.
            QVERIFY(target->hasFocus());
            QCOMPARE(button->text(), QStringLiteral("붙여넣기"));
            QVERIFY(button->width() >= 96 && button->height() >= 44);
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        }
    }

    // Pressing the button puts the clipboard's text in at the caret, over a selection, as typing does.
    void paste_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("from"); // the selection, or the caret when it is empty
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("after");
        QTest::newRow("CR LF pair") << "line" << "a\r\nb" << "" << 0 << 0 << "a  b";
        QTest::newRow("blanks trimmed") << "line" << "  x\ny \n" << "" << 0 << 0 << "x y";
        QTest::newRow("lone CR") << "line" << "a\rb" << "" << 0 << 0 << "a b";
        QTest::newRow("at the caret") << "line" << "가\n" << "ab" << 1 << 0 << "a가b";
        QTest::newRow("over a selection") << "line" << "a\nb" << "hello world" << 6 << 5 << "hello a b";
        QTest::newRow("text box keeps lines") << "box" << "a\r\nb\nc" << "" << 0 << 0 << "a\nb\nc";
        QTest::newRow("text box over a selection") << "box" << "x\ny" << "one two" << 4 << 3 << "one x\ny";
    }
    void paste() {
        QFETCH(QString, field);
        QFETCH(QString, clip);
        QFETCH(QString, before);
        QFETCH(int, from);
        QFETCH(int, length);
        QFETCH(QString, after);
        QWidget* target = _s->field(field);
        QGuiApplication::clipboard()->setText(clip);
        auto* line = qobject_cast<QLineEdit*>(target);
        auto* box = qobject_cast<QPlainTextEdit*>(target);
        QSignalSpy edited(_s->line, &QLineEdit::textEdited);
        QPushButton* button = hold(target);
        QVERIFY(button);
        // The caret and selection as the boss left them after the long press.
        if (line) {
            line->setText(before);
            line->setSelection(from, length);
        } else {
            box->setPlainText(before);
            QTextCursor c = box->textCursor();
            c.setPosition(from);
            c.setPosition(from + length, QTextCursor::KeepAnchor);
            box->setTextCursor(c);
        }
        tap(button->geometry().center());
        QVERIFY(!button->isVisible());
        QCOMPARE(text_of(target), after);
        if (line) {
            // Listeners of typed edits hear of the paste, with the whole new text.
            QCOMPARE(edited.size(), 1);
            QCOMPARE(edited.last().at(0).toString(), after);
        }
    }

    // The field's own rules hold for a paste as for typing.
    void paste_keeps_field_rules_data() {
        QTest::addColumn<int>("max_length");
        QTest::addColumn<bool>("password");
        QTest::addColumn<QString>("after");
        QTest::newRow("cut to the length") << 5 << false << "abcd ";
        QTest::newRow("password field") << 32767 << true << "abcd efgh";
    }
    void paste_keeps_field_rules() {
        QFETCH(int, max_length);
        QFETCH(bool, password);
        QFETCH(QString, after);
        _s->line->setMaxLength(max_length);
        if (password)
            _s->line->setEchoMode(QLineEdit::Password);
        QGuiApplication::clipboard()->setText(QStringLiteral("abcd\nefgh"));
        QPushButton* button = hold(_s->line);
        QVERIFY(button);
        tap(button->geometry().center());
        QCOMPARE(_s->line->text(), after);
    }

    // A touch outside the button and farther than 8 from its edge hides it; within 8 it neither hides
    // nor pastes; on it, it pastes. The point is the button's rectangle at (fx, fy) of its size plus d.
    void hiding_data() {
        QTest::addColumn<double>("fx");
        QTest::addColumn<double>("fy");
        QTest::addColumn<QPoint>("d");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<bool>("pastes");
        QTest::newRow("on it") << 0.5 << 0.5 << QPoint() << false << true;
        QTest::newRow("8 left of it") << 0.0 << 0.5 << QPoint(-8, 0) << true << false;
        QTest::newRow("9 left of it") << 0.0 << 0.5 << QPoint(-9, 0) << false << false;
        QTest::newRow("8 right of it") << 1.0 << 0.5 << QPoint(8, 0) << true << false;
        QTest::newRow("9 right of it") << 1.0 << 0.5 << QPoint(9, 0) << false << false;
        QTest::newRow("8 above it") << 0.5 << 0.0 << QPoint(0, -8) << true << false;
        QTest::newRow("8 below it") << 0.5 << 1.0 << QPoint(0, 8) << true << false;
        QTest::newRow("9 below it") << 0.5 << 1.0 << QPoint(0, 9) << false << false;
    }
    void hiding() {
        QFETCH(double, fx);
        QFETCH(double, fy);
        QFETCH(QPoint, d);
        QFETCH(bool, stays);
        QFETCH(bool, pastes);
        QPushButton* button = hold(_s->line);
        QVERIFY(button);
        const QRect r = button->geometry();
        tap(r.topLeft() + QPoint(qRound(fx * r.width()), qRound(fy * r.height())) + d);
        QCOMPARE(button->isVisible(), stays);
        QCOMPARE(_s->line->text(), pastes ? QStringLiteral("붙일 글") : QString());
        QCOMPARE(_s->top->text(), QString());
    }

    void leaving_the_screen() {
        QPushButton* button = hold(_s->line);
        QVERIFY(button);
        _s->line->hide();
        QVERIFY(!button->isVisible());
        // A finger held on a field that goes away shows nothing afterwards.
        press(_s->centre(_s->box));
        _s->box->hide();
        _clock.advance(TouchInput::LONG_PRESS_MS);
        _s->frame();
        QVERIFY(!_s->shown());
    }

    void empty_clipboard() {
        _s->line->setText(QStringLiteral("그대로"));
        QPushButton* button = hold(_s->line);
        QVERIFY(button);
        QGuiApplication::clipboard()->clear();
        tap(button->geometry().center());
        QVERIFY(!button->isVisible());
        QCOMPARE(_s->line->text(), QStringLiteral("그대로"));
    }

    // A field that stops taking edits while its button shows: the button hides and pastes nothing.
    void not_editable_data() {
        QTest::addColumn<bool>("disable"); // else made read-only
        QTest::newRow("read-only") << false;
        QTest::newRow("disabled") << true;
    }
    void not_editable() {
        QFETCH(bool, disable);
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        _s->line->setText(QStringLiteral("그대로"));
        QPushButton* button = hold(_s->line);
        QVERIFY(button);
        if (disable)
            _s->line->setEnabled(false);
        else
            _s->line->setReadOnly(true);
        tap(button->geometry().center());
        QVERIFY(!button->isVisible());
        QCOMPARE(_s->line->text(), QStringLiteral("그대로"));
    }

    // Centred 56 above the finger; below it near the window's top; 4 inside the window's sides.
    void placement_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QPoint>("offset"); // from the field's centre
        QTest::addColumn<QString>("where");
        QTest::newRow("middle") << "line" << QPoint() << "above";
        QTest::newRow("near the top") << "top" << QPoint() << "below";
        QTest::newRow("left side") << "line" << QPoint(-178, 0) << "left";
        QTest::newRow("right side") << "line" << QPoint(178, 0) << "right";
    }
    void placement() {
        QFETCH(QString, field);
        QFETCH(QPoint, offset);
        QFETCH(QString, where);
        QWidget* target = _s->field(field);
        const QPoint p = _s->centre(target) + offset;
        QPushButton* button = hold(target, offset);
        QVERIFY(button);
        const QRect r = button->geometry();
        QVERIFY(_s->window.rect().contains(r));
        if (where == QLatin1String("below"))
            QCOMPARE(r.top(), p.y() + TouchPaste::LIFT);
        else
            QCOMPARE(r.bottom() + 1, p.y() - TouchPaste::LIFT);
        if (where == QLatin1String("left"))
            QCOMPARE(r.left(), TouchPaste::INSET);
        else if (where == QLatin1String("right"))
            QCOMPARE(r.right() + 1, _s->window.width() - TouchPaste::INSET);
        else
            QCOMPARE(r.left(), p.x() - r.width() / 2);
    }

    // A panel laid over the field (a dialog over the screen) takes the touch: nothing shows for the
    // field beneath, and the panel's own field gets its button.
    void covered_field() {
        auto* panel = new QFrame(&_s->window);
        panel->setGeometry(0, 100, 400, 100);
        auto* own = new QLineEdit(panel);
        own->setGeometry(20, 50, 200, 30);
        TouchPaste::attach(own);
        panel->show();
        panel->raise();
        QVERIFY(!hold(_s->line, QPoint(100, 0)));
        QVERIFY(!_s->line->hasFocus());
        QPushButton* button = hold(own);
        QVERIFY(button);
        QVERIFY(own->hasFocus());
    }

    // A second finger while one is held starts nothing; the first one still shows the button.
    void second_finger() {
        const QPoint first = _s->centre(_s->line);
        press(first, 0);
        _clock.advance(200);
        QTest::touchEvent(&_s->window, touch().device.get()).stationary(0).press(1, _s->centre(_s->box));
        _clock.advance(TouchInput::LONG_PRESS_MS - 200);
        _s->frame();
        QPushButton* button = _s->shown();
        QVERIFY(button);
        QVERIFY(_s->line->hasFocus());
        QCOMPARE(button->parentWidget(), &_s->window);
    }

    // Without a touch screen the left mouse button stands in for the finger, and the frame timer runs
    // by itself; on a touch screen the mouse is left alone.
    void mouse_data() {
        QTest::addColumn<bool>("touch_screen");
        QTest::newRow("desktop") << false;
        QTest::newRow("touch screen") << true;
    }
    void mouse() {
        QFETCH(bool, touch_screen);
        if (touch_screen)
            touch();
        const QPoint at = _s->centre(_s->line);
        QWindow* window = _s->window.windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        _clock.advance(TouchInput::LONG_PRESS_MS);
        if (!touch_screen) {
            QTRY_VERIFY(_s->shown());
            QTest::mouseRelease(window, Qt::LeftButton, {}, at);
            QTest::mouseClick(window, Qt::LeftButton, {}, _s->shown()->geometry().center());
            QCOMPARE(_s->line->text(), QStringLiteral("붙일 글"));
        } else {
            _s->frame();
            QVERIFY(!_s->shown());
            QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        }
    }
};

QTEST_MAIN(TestTouchPaste)
#include "tst_touch_paste.moc"
