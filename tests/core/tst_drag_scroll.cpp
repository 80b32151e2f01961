/*
 * Sends mouse, touch and wheel input to a scroll area set up by UiKit::drag_scroll and checks when
 * a press turns into a scroll and when it stays a click. Each test builds its own Area, shows it
 * and waits for the window, because the pointer events go to the window and not to a widget. It
 * then drags from some widget and compares the scroll offset, the number of clicks and the state
 * left on the widget.
 */
#include "core/drag_scroll.h"
#include "core/ui_kit.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

// A 200 x 300 scroll area over a tall column: a few labels, a 60-high button, a line edit, a slider
// and many more labels. The DragScroll is attached before the content exists, so every test also
// covers widgets that arrive after attaching.
struct Area {
    QScrollArea scroll;
    // These widgets belong to the content widget. Once setWidget() puts another content in place,
    // the old one is deleted and the pointers must not be used.
    QPushButton* button = nullptr;
    QLineEdit* field = nullptr;
    QSlider* slider = nullptr;
    QLabel* label = nullptr;
    int clicks = 0;

    // With any_press set, a drag that starts on other controls, such as the slider, scrolls too.
    explicit Area(bool any_press = false) {
        UiKit::drag_scroll(&scroll, any_press);
        scroll.resize(200, 300);
        scroll.setWidgetResizable(true);
        auto* content = new QWidget;
        auto* col = new QVBoxLayout(content);
        for (int i = 0; i < 3; ++i)
            col->addWidget(new QLabel(QStringLiteral("top %1").arg(i)));
        button = UiKit::button(
            col, QStringLiteral("press me"), [this] { ++clicks; }, 60);
        field = new QLineEdit;
        col->addWidget(field);
        slider = new QSlider(Qt::Horizontal);
        slider->setMinimumHeight(40);
        col->addWidget(slider);
        for (int i = 0; i < 40; ++i)
            col->addWidget(new QLabel(QStringLiteral("line %1").arg(i)));
        // The second label, "top 1", which lies above the button.
        label = content->findChildren<QLabel*>().at(1);
        scroll.setWidget(content);
        UiKit::let_scroll(content);
    }

    // Null until the area has been shown, so show() has to come before at() and drag().
    QWindow* window() const { return scroll.windowHandle(); }
    // Holds only for the current scroll position; after a scroll the point must be worked out
    // again to hit the same widget.
    QPoint at(QWidget* w, QPoint local) const { return window()->mapFromGlobal(w->mapToGlobal(local)); }
    int offset() const { return scroll.verticalScrollBar()->value(); }

    // Presses at the centre of w, moves by (dx, dy) in steps of about 4 units, releases there. The
    // points are fixed in the window while the content moves under them.
    void drag(QWidget* w, int dx, int dy, bool release = true) {
        const QPoint start = at(w, w->rect().center());
        QTest::mousePress(window(), Qt::LeftButton, {}, start);
        // The longer direction sets the number of steps: (40, -20) gives 10 steps of (4, -2), and
        // (0, -14) gives 3 steps to -4, -9 and -14. Without any distance there is still one move,
        // on the start point.
        const int steps = std::max({1, std::abs(dx) / 4, std::abs(dy) / 4});
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(window(), start + QPoint(dx * i / steps, dy * i / steps));
        // With release false the mouse button stays down, and the caller has to send the release.
        if (release)
            QTest::mouseRelease(window(), Qt::LeftButton, {}, start + QPoint(dx, dy));
    }
};

} // namespace

class TestDragScroll : public QObject {
    Q_OBJECT

private slots:
    // Positions are global, so the start point stays put while the content moves under it.
    void drag_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("clicks");
        QTest::newRow("label, up 60") << QStringLiteral("label") << 0 << -60 << 60 << 0;
        QTest::newRow("label, up 14") << QStringLiteral("label") << 0 << -14 << 0 << 0;
        QTest::newRow("button, up 60") << QStringLiteral("button") << 0 << -60 << 60 << 0;
        QTest::newRow("button, tap") << QStringLiteral("button") << 0 << 0 << 0 << 1;
        // One unit below the point where a drag begins: nothing scrolls and the release still
        // clicks.
        QTest::newRow("button, up 14") << QStringLiteral("button") << 0 << -14 << 0 << 1;
        // From 15 units on it is a drag, and the content moves by the full 15, not just by the
        // part beyond the threshold.
        QTest::newRow("button, up 15") << QStringLiteral("button") << 0 << -15 << 15 << 0;
        // The 20 units upwards would be enough alone, but the movement is mainly sideways, so it
        // does not scroll and the click stays.
        QTest::newRow("button, sideways") << QStringLiteral("button") << 40 << -20 << 0 << 1;
    }
    void drag() {
        QFETCH(QString, start);
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(int, offset);
        QFETCH(int, clicks);
        Area a;
        a.scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a.scroll));
        // The cast gives both branches a common type, since a button and a label pointer do not
        // convert to each other.
        QWidget* w = start == QStringLiteral("button") ? static_cast<QWidget*>(a.button) : a.label;
        a.drag(w, dx, dy);
        QCOMPARE(a.offset(), offset);
        QCOMPARE(a.clicks, clicks);
        // Lets queued events run before the button's state is checked.
        QCoreApplication::processEvents();
        QVERIFY(a.button->isEnabled());
        QVERIFY(!a.button->isDown());
    }

    void dragged_away_and_back_is_still_a_drag() {
        Area a;
        a.scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a.scroll));
        const QPoint start = a.at(a.button, a.button->rect().center());
        QTest::mousePress(a.window(), Qt::LeftButton, {}, start);
        // Passes the threshold at -16 and returns to the start. The content follows back to 0, but
        // the release over the button must not count as a click.
        for (int dy : {-8, -16, -24, -16, -8, 0})
            QTest::mouseMove(a.window(), start + QPoint(0, dy));
        QTest::mouseRelease(a.window(), Qt::LeftButton, {}, start);
        QCOMPARE(a.offset(), 0);
        QCOMPARE(a.clicks, 0);
    }

    // A finger arrives as the mouse events Qt makes from unhandled touches.
    void touch_drag_on_the_button_scrolls() {
        Area a;
        a.scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a.scroll));
        // The caller owns the created device, so it is held here until the last event has been
        // sent.
        const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
        QPointingDevice* screen = device.get();
        const QPoint start = a.at(a.button, a.button->rect().center());
        // Each statement sends one touch event, when the temporary sequence object is destroyed at
        // its end.
        QTest::touchEvent(a.window(), screen).press(0, start);
        for (int dy = -5; dy >= -50; dy -= 5)
            QTest::touchEvent(a.window(), screen).move(0, start + QPoint(0, dy));
        QTest::touchEvent(a.window(), screen).release(0, start + QPoint(0, -50));
        QCoreApplication::processEvents();
        QCOMPARE(a.offset(), 50);
        QCOMPARE(a.clicks, 0);
        QVERIFY(a.button->isEnabled());
        // The point is worked out anew because the button moved up by 50. This tap shows that the
        // drag did not leave the button dead.
        QTest::touchEvent(a.window(), screen).press(0, a.at(a.button, a.button->rect().center()));
        QTest::touchEvent(a.window(), screen).release(0, a.at(a.button, a.button->rect().center()));
        QCoreApplication::processEvents();
        QCOMPARE(a.clicks, 1);
    }

    void held_button_comes_back_after_the_release() {
        Area a;
        a.scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a.scroll));
        a.drag(a.button, 0, -40, false);
        // While the drag lasts, the button it began on is disabled.
        QVERIFY(!a.button->isEnabled());
        // Released right over the button, where an ordinary press would have clicked.
        QTest::mouseRelease(a.window(), Qt::LeftButton, {}, a.at(a.button, a.button->rect().center()));
        QCoreApplication::processEvents();
        QVERIFY(a.button->isEnabled());
        QCOMPARE(a.clicks, 0);
        // The next tap is an ordinary click again.
        QTest::mouseClick(a.window(), Qt::LeftButton, {}, a.at(a.button, a.button->rect().center()));
        QCOMPARE(a.clicks, 1);
    }

    void area_hidden_during_a_drag_gives_the_button_back() {
        Area a;
        a.scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a.scroll));
        a.drag(a.button, 0, -40, false);
        QVERIFY(!a.button->isEnabled());
        // The area disappears in mid-drag; the button must not stay disabled, and the late release
        // must not click.
        a.scroll.hide();
        QTest::mouseRelease(a.window(), Qt::LeftButton, {}, a.at(a.button, a.button->rect().center()));
        QCoreApplication::processEvents();
        QVERIFY(a.button->isEnabled());
        QCOMPARE(a.clicks, 0);
    }

    void field_focused_by_the_press_loses_it() {
        Area a;
        a.scroll.show();
        // A widget has the keyboard focus only in the active window, so being exposed is not
        // enough here.
        QApplication::setActiveWindow(&a.scroll);
        QVERIFY(QTest::qWaitForWindowActive(&a.scroll));
        a.field->clearFocus(); // activating the window gave it the focus
        a.drag(a.field, 0, -40);
        QCOMPARE(a.offset(), 40);
        QVERIFY(!a.field->hasFocus());
        // A tap still focuses it, and a drag on a field that already had the focus keeps it.
        a.scroll.verticalScrollBar()->setValue(0);
        QTest::mouseClick(a.window(), Qt::LeftButton, {}, a.at(a.field, a.field->rect().center()));
        QVERIFY(a.field->hasFocus());
        a.drag(a.field, 0, -40);
        // 40 and not 80, because the scroll bar was set back to 0 after the first drag.
        QCOMPARE(a.offset(), 40);
        QVERIFY(a.field->hasFocus());
    }

    void other_controls_keep_their_drags_data() {
        QTest::addColumn<bool>("any_press");
        QTest::addColumn<int>("offset");
        // By default the slider keeps the drag for itself and the area stays where it is.
        QTest::newRow("buttons and fields only") << false << 0;
        QTest::newRow("any press") << true << 40;
    }
    void other_controls_keep_their_drags() {
        QFETCH(bool, any_press);
        QFETCH(int, offset);
        Area a(any_press);
        a.scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a.scroll));
        a.drag(a.slider, 0, -40);
        QCOMPARE(a.offset(), offset);
    }

    void wheel_still_scrolls() {
        Area a;
        a.scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a.scroll));
        QWidget* vp = a.scroll.viewport();
        const QPoint p = vp->rect().center();
        // One notch towards the user. How far that scrolls depends on the settings, so the test
        // asks only for some movement.
        QWheelEvent wheel(p, vp->mapToGlobal(p), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(vp, &wheel);
        QVERIFY(a.offset() > 0);
    }

    void replaced_content_is_watched() {
        Area a;
        a.scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a.scroll));
        auto* content = new QWidget;
        auto* col = new QVBoxLayout(content);
        int clicks = 0;
        QPushButton* b = UiKit::button(
            col, QStringLiteral("new"), [&clicks] { ++clicks; }, 60);
        for (int i = 0; i < 40; ++i)
            col->addWidget(new QLabel(QStringLiteral("new %1").arg(i)));
        // Deletes the first content, so a.button and its neighbours are gone from here on; only b
        // is used.
        a.scroll.setWidget(content);
        // The new content needs its layout done before the position of b means anything.
        QCoreApplication::processEvents();
        a.drag(b, 0, -30);
        QCOMPARE(a.offset(), 30);
        QCOMPARE(clicks, 0);
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestDragScroll)
#include "tst_drag_scroll.moc"
