// Touch selection and copy on a read-only text box, driven by touch events on an offscreen window: the
// long press, the slop, a handle drag, edge scrolling, where the copy button goes, and the handle's knob
// at the sides.
#include "core/clock.h"
#include "core/touch_input.h"
#include "core/touch_select.h"
#include "core/touch_text.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {
// A window with one read-only text box, touch on, its selection on a clock the test moves.
struct Box {
    // Once the layout adopts the box, the window owns it, so box is a plain pointer that nobody
    // deletes here.
    QWidget window;
    QPlainTextEdit* box = nullptr;
    TouchText* node = nullptr;
    FakeClock clock;
    // createTouchDevice hands its caller a heap object, so the unique_ptr frees it. Press, move
    // and release all go through this one device, which makes them parts of the same touch.
    std::unique_ptr<QPointingDevice> device{QTest::createTouchDevice()};

    // The override has to be set before attach. With it false, attach gives a node without a
    // selection, as the last box test shows, and select() would then return null on the clock
    // line.
    explicit Box(const QString& text) {
        TouchText::touch_override = true;
        auto* v = new QVBoxLayout(&window);
        v->setContentsMargins(20, 20, 20, 20);
        box = new QPlainTextEdit;
        box->setReadOnly(true);
        box->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 12));
        box->setPlainText(text);
        v->addWidget(box);
        node = TouchText::attach(box);
        // From here time passes only when hold() advances the fake clock, so a test can stop a
        // single millisecond short of a long press.
        select()->clock = &clock;
        window.resize(420, 300);
        window.show();
    }
    // The override is static and would otherwise leak into the next test.
    ~Box() { TouchText::touch_override.reset(); }

    [[nodiscard]] TouchSelect* select() const { return node->selection(); }
    // The middle of the character at offset, in window coordinates.
    [[nodiscard]] QPoint at(int offset) const {
        // cursorRect gives the caret at the left side of the character, in viewport coordinates.
        // Adding 3 pixels moves the point off the boundary and into the glyph, and mapTo converts
        // it for the window the touch events are sent to. The answer follows the current scroll
        // position, so call this after the window is laid out and scrolled.
        QTextCursor c(box->document());
        c.setPosition(offset);
        const QRect r = box->cursorRect(c);
        const QPoint in_box = box->viewport()->mapTo(&window, r.center() + QPoint(3, 0));
        return in_box;
    }
    // The sequence object is a temporary that sends its event when it is destroyed at the end of
    // the statement. The id 0, shared with move and release, makes the three calls one finger.
    void press(QPoint p) { QTest::touchEvent(&window, device.get()).press(0, p); }
    void move(QPoint p) { QTest::touchEvent(&window, device.get()).move(0, p); }
    void release(QPoint p) { QTest::touchEvent(&window, device.get()).release(0, p); }
    // The finger stays down for ms; one frame runs.
    void hold(int ms) {
        // The clock moves first so that the tick already sees the elapsed time. In the other order
        // the frame would run at the old time and a long press would come one call late.
        clock.advance(ms);
        select()->tick();
    }
    // A long press on the character at offset, lifted where it went down.
    void long_press(int offset) {
        press(at(offset));
        hold(TouchInput::LONG_PRESS_MS);
        release(at(offset));
    }
};

// Offsets the tests use: "quick" is 4 to 8, "brown" 10 to 14, the line break is 19 and "dog" is 40
// to 42. Changing the text shifts all of these.
const QString TEXT = QStringLiteral("the quick brown fox\njumps over the lazy dog");

// One line of text in a plain widget, every character 10 wide and the line 16 high.
class GridSurface : public TouchSurface {
public:
    // The widget is borrowed and has to outlive the surface; the text is the surface's own.
    explicit GridSurface(QWidget* widget, QString text) : _widget(widget), _text(std::move(text)) {}
    [[nodiscard]] QWidget* widget() const override { return _widget; }
    [[nodiscard]] const QString& plain() override { return _text; }
    [[nodiscard]] int offset_at(const QPointF& at) override {
        // The upper bound is the text's size, not size - 1, because an end caret may stand after
        // the last character. For "alpha beta", x = 72 gives 7, x = 500 gives 10 and a negative x
        // gives 0.
        return std::clamp(int(at.x() / 10), 0, int(_text.size()));
    }
    // The flag is ignored, since on a single line an offset has just one caret place: offset 6 is
    // at x = 60.
    [[nodiscard]] QRectF caret(int offset, bool) override { return {offset * 10.0, 0, 1, 16}; }
    [[nodiscard]] QList<QRectF> rects(int from, int to) override {
        // The end is exclusive: 6 to 10, the word "beta", gives one rectangle from x = 60, 40
        // wide.
        return {QRectF(from * 10.0, 0, (to - from) * 10.0, 16)};
    }

private:
    QWidget* _widget;
    QString _text;
};
} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// test of the same name, which then runs once per row.
class TestTouchText : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function, also after a failed one, so it covers the tests
    // that set the override without a Box.
    void cleanup() { TouchText::touch_override.reset(); }

    // The rows sit on both sides of each limit: 449 against 450 ms for the time, and 9 against 11
    // pixels for the slop.
    void a_long_press_selects_the_word_unless_the_finger_moved_data() {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("selected");
        QTest::newRow("held still") << 0 << 450 << QStringLiteral("quick");
        QTest::newRow("lifted a moment early") << 0 << 449 << QString();
        QTest::newRow("moved within the slop") << 9 << 450 << QStringLiteral("quick");
        QTest::newRow("moved past the slop") << 11 << 450 << QString();
    }
    void a_long_press_selects_the_word_unless_the_finger_moved() {
        QFETCH(int, dx);
        QFETCH(int, held);
        QFETCH(QString, selected);
        Box b(TEXT);
        QVERIFY(QTest::qWaitForWindowExposed(&b.window));
        int pulses = 0;
        // The hook is static and the lambda holds a reference to a local, so it must be cleared
        // before this function returns. Only a pulse of exactly HAPTIC_MS is counted.
        TouchSelect::haptic = [&pulses](int ms) { pulses += ms == TouchText::HAPTIC_MS; };
        const QPoint p = b.at(6);
        b.press(p);
        b.move(p + QPoint(dx, 0));
        b.hold(held);
        b.release(p + QPoint(dx, 0));
        // Cleared ahead of the comparisons because a failing QCOMPARE returns at once and would
        // leave the hook pointing at a dead counter.
        TouchSelect::haptic = {};
        QCOMPARE(b.select()->selected_text(), selected);
        QCOMPARE(pulses, selected.isEmpty() ? 0 : 1);
        QCOMPARE(b.select()->copy_button()->isVisible(), !selected.isEmpty());
        // The box shows the touch selection as one extra selection, and the list is empty when
        // nothing is selected.
        QCOMPARE(b.box->extraSelections().size(), selected.isEmpty() ? 0 : 1);
    }

    void a_long_press_on_blank_space_selects_nothing() {
        Box b(QStringLiteral("word\n\n\nword"));
        QVERIFY(QTest::qWaitForWindowExposed(&b.window));
        // The first "word" takes offsets 0 to 3 and its line break 4, so 5 and 6 are the two empty
        // lines. The press lands on the second of them, where there is no word to take.
        b.long_press(6);
        QVERIFY(!b.select()->active());
        QVERIFY(b.select()->busy()); // that touch counts as moved: a link under it would not open
        QVERIFY(!b.select()->copy_button()->isVisible());
    }

    void the_end_handle_dragged_extends_and_the_copy_button_copies() {
        Box b(TEXT);
        QVERIFY(QTest::qWaitForWindowExposed(&b.window));
        b.long_press(6);
        QCOMPARE(b.select()->selected_text(), QStringLiteral("quick"));
        auto* end = static_cast<TouchText::Handle*>(b.select()->handle(1));
        QVERIFY(end->isVisible());
        const QPoint knob = end->knob_global().toPoint();
        // The shift is the difference of two character positions, so the finger keeps its distance
        // from the caret while it holds the knob. The end caret stands at 9, after "quick"; six
        // characters further is 15, just after "brown".
        const QPoint shift = b.at(14) - b.at(8); // from inside "quick" to inside "brown"
        b.press(knob);
        b.move(knob + shift / 2);
        b.move(knob + shift);
        b.release(knob + shift);
        QCOMPARE(b.select()->selected_text(), QStringLiteral("quick brown"));

        QPushButton* copy = b.select()->copy_button();
        QVERIFY(copy->isVisible());
        // Emptied first so that the comparison below cannot pass on text left from earlier.
        QGuiApplication::clipboard()->clear();
        // geometry() is relative to the button's parent, and the point is pressed in window
        // coordinates, so this counts on the button being a direct child of the window.
        const QPoint on_copy = copy->geometry().center();
        b.press(on_copy);
        b.release(on_copy);
        QCoreApplication::processEvents();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("quick brown"));
        QVERIFY(!b.select()->active());
        QVERIFY(!copy->isVisible());
    }

    void a_tap_ends_the_selection_and_a_drag_keeps_it() {
        Box b(TEXT);
        QVERIFY(QTest::qWaitForWindowExposed(&b.window));
        b.long_press(6);
        QVERIFY(b.select()->active());
        const QPoint p = b.at(41); // in "dog", away from the handles
        b.press(p);
        QVERIFY(!b.select()->copy_button()->isVisible()); // hidden while a finger is down
        // 20 pixels is well past the slop, so this touch is a drag. The press and release further
        // down have no move between them and count as a tap.
        b.move(p + QPoint(0, 20));
        b.release(p + QPoint(0, 20));
        QVERIFY(b.select()->active());
        QVERIFY(b.select()->copy_button()->isVisible());
        b.press(p);
        b.release(p);
        QVERIFY(!b.select()->active());
    }

    void the_copy_button_stays_inside_the_window_data() {
        QTest::addColumn<int>("offset");
        QTest::newRow("first word, top left") << 1;
        // The text is "first " (6), a hundred x (up to 105) and " last word here", so offset 118
        // falls in "here", which starts at 117.
        QTest::newRow("last word of a long line") << 118;
    }
    void the_copy_button_stays_inside_the_window() {
        QFETCH(int, offset);
        Box b(QStringLiteral("first ") + QString(100, u'x') + QStringLiteral(" last word here"));
        // Without wrapping, the text stays one line far wider than the window, which puts its last
        // word at the right edge once scrolled.
        b.box->setLineWrapMode(QPlainTextEdit::NoWrap);
        b.window.resize(260, 200);
        QVERIFY(QTest::qWaitForWindowExposed(&b.window));
        // The maximum is known only after layout, so this follows the exposure wait, and it comes
        // before long_press because at() depends on the scroll position. Offset 1 stays at the
        // left end, 118 goes to the right end.
        b.box->horizontalScrollBar()->setValue(offset > 50 ? b.box->horizontalScrollBar()->maximum() : 0);
        b.long_press(offset);
        QPushButton* copy = b.select()->copy_button();
        QVERIFY(copy->isVisible());
        // The button must keep at least 4 pixels to every side of the window.
        const QRect inside = b.window.rect().adjusted(4, 4, -4, -4);
        QVERIFY2(inside.contains(copy->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                   .arg(copy->x())
                                                                   .arg(copy->y())
                                                                   .arg(copy->width())
                                                                   .arg(copy->height())));
    }

    void a_handle_dragged_below_the_box_scrolls_it() {
        QStringList lines;
        for (int i = 0; i < 80; ++i)
            lines << QStringLiteral("line%1 of the text").arg(i);
        Box b(lines.join(u'\n'));
        QVERIFY(QTest::qWaitForWindowExposed(&b.window));
        b.long_press(1);
        auto* end = static_cast<TouchText::Handle*>(b.select()->handle(1));
        QVERIFY(end->isVisible());
        const QPoint knob = end->knob_global().toPoint();
        // The target is 4 pixels above the box's lower edge, straight down from the knob, in
        // window coordinates.
        const QPoint low(knob.x(), b.box->mapTo(&b.window, QPoint(0, b.box->height() - 4)).y());
        b.press(knob);
        b.move(low);
        QScrollBar* bar = b.box->verticalScrollBar();
        // Both starting values are read after the move, so what the move itself selected does not
        // count as growth.
        const int before = bar->value();
        const int chosen = int(b.select()->selected_text().size());
        // Thirty frames of 16 ms make 480 ms without another touch event, so the scrolling has to
        // come from tick() while the finger rests.
        for (int frame = 0; frame < 30; ++frame)
            b.hold(16);
        QVERIFY(bar->value() > before);
        QVERIFY(b.select()->selected_text().size() > chosen); // the selection grows with the text
        b.release(low);
    }

    void a_label_selects_the_word_and_shows_it_as_its_own_selection_data() {
        QTest::addColumn<Qt::TextFormat>("format");
        QTest::addColumn<QString>("text");
        // As plain text the tags are ordinary characters on screen; in the rich row they are
        // markup. "quick" stands ahead of them in both, so one press point serves both rows.
        QTest::newRow("plain") << Qt::PlainText << QStringLiteral("the quick <b>brown</b> fox");
        QTest::newRow("rich") << Qt::RichText
                              << QStringLiteral("the quick <a href=\"file:a.md\">brown</a> fox");
    }
    void a_label_selects_the_word_and_shows_it_as_its_own_selection() {
        QFETCH(Qt::TextFormat, format);
        QFETCH(QString, text);
        TouchText::touch_override = true;
        QWidget window;
        auto* v = new QVBoxLayout(&window);
        v->setContentsMargins(30, 60, 30, 30);
        auto* label = new QLabel(text);
        label->setTextFormat(format);
        label->setWordWrap(true);
        // The padding moves the text away from the label's corner by different amounts across and
        // down, so a hit test that left it out would be off.
        label->setStyleSheet(QStringLiteral("padding: 6px 3px;"));
        // The plain label starts out selectable by mouse, so the last check shows that attach
        // takes that flag away.
        label->setTextInteractionFlags(format == Qt::RichText ? Qt::LinksAccessibleByMouse
                                                              : Qt::TextSelectableByMouse);
        v->addWidget(label);
        v->addStretch(1);
        TouchText* node = TouchText::attach(label);
        QVERIFY(node->selection());
        FakeClock clock;
        node->selection()->clock = &clock;
        window.resize(360, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        // Inside "quick", measured from where the label draws its text.
        const QFontMetrics fm(label->font());
        // The width of "the qu" puts the point between the u and the i, and half the font height
        // puts it in the middle of the first line.
        const QPoint p = label->mapTo(
            &window, label->contentsRect().topLeft() +
                         QPoint(fm.horizontalAdvance(QStringLiteral("the qu")), fm.height() / 2));
        const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
        QTest::touchEvent(&window, device.get()).press(0, p);
        clock.advance(TouchInput::LONG_PRESS_MS);
        node->selection()->tick();
        QTest::touchEvent(&window, device.get()).release(0, p);
        QCOMPARE(node->selection()->selected_text(), QStringLiteral("quick"));
        QCOMPARE(label->selectedText(), QStringLiteral("quick"));
        QVERIFY(node->selection()->copy_button()->isVisible());
        QVERIFY(!(label->textInteractionFlags() &
                  Qt::TextSelectableByMouse)); // the finger selects, not the mouse
    }

    void a_drag_scrolls_the_box_with_the_finger() {
        QStringList lines;
        for (int i = 0; i < 80; ++i)
            lines << QStringLiteral("line%1").arg(i);
        Box b(lines.join(u'\n'));
        QVERIFY(QTest::qWaitForWindowExposed(&b.window));
        QScrollBar* bar = b.box->verticalScrollBar();
        bar->setValue(40);
        const qreal line = QFontMetricsF(b.box->font()).lineSpacing();
        const QPoint p = b.box->mapTo(&b.window, b.box->rect().center());
        b.press(p);
        // Each step is shorter than a line. Rounding every move down by itself would never scroll,
        // so the remainders have to add up over the drag.
        for (int dy = 5; dy <= 100; dy += 5)
            b.move(p + QPoint(0, dy));
        // The finger then rests for a full long press; having moved, it must still select nothing.
        b.hold(TouchInput::LONG_PRESS_MS);
        b.release(p + QPoint(0, 100));
        QVERIFY(!b.select()->active());
        // The bar of a plain text box counts lines, not pixels. With a line spacing of 19, for
        // example, 100 pixels are 5 whole lines and the bar ends at 35.
        QCOMPARE(bar->value(), 40 - int(100 / line)); // the text followed the finger down
    }

    void without_a_touch_screen_the_box_keeps_its_own_selection() {
        TouchText::touch_override = false;
        QPlainTextEdit box;
        box.setReadOnly(true);
        TouchText* node = TouchText::attach(&box);
        // A node exists even without touch, so callers have to check selection() for null.
        QVERIFY(!node->selection());
        QVERIFY(box.textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(box.contextMenuPolicy(), Qt::DefaultContextMenu);
        QCOMPARE(TouchText::attach(&box), node); // one node per box
    }

    // While a selection shows, frames follow the end widgets alone: the surfaces are asked for where the
    // selection is read, never frame by frame.
    void frames_ask_for_no_surfaces() {
        QWidget window;
        auto* text = new QWidget(&window);
        text->setGeometry(20, 20, 300, 16);
        GridSurface surface(text, QStringLiteral("alpha beta"));
        int fetched = 0;
        // The callback counts how often the surfaces are asked for. It captures the counter and
        // the surface by reference, so both are declared before the selection and outlive it.
        TouchSelect select(&window, [&] {
            ++fetched;
            return QList<TouchSurface*>{&surface};
        });
        FakeClock clock;
        select.clock = &clock;
        window.resize(340, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
        // The text widget starts at x = 20, so its own x is 72, which GridSurface turns into
        // offset 7, the e of "beta".
        const QPoint p(20 + 72, 28); // in "beta"
        QTest::touchEvent(&window, device.get()).press(0, p);
        clock.advance(TouchInput::LONG_PRESS_MS);
        select.tick();
        QTest::touchEvent(&window, device.get()).release(0, p);
        QCOMPARE(select.selected_text(), QStringLiteral("beta"));
        // Read after selected_text(), which may ask for the surfaces itself; only the frames below
        // are measured.
        const int before = fetched;
        for (int i = 0; i < 20; ++i) {
            clock.advance(16);
            select.tick();
        }
        QCOMPARE(fetched, before);
        QVERIFY(select.active());
        QVERIFY(select.handle(1)->isVisible());
        // An end whose widget goes away ends the selection at the next frame.
        text->hide();
        select.tick();
        QVERIFY(!select.active());
    }

    void the_knob_stays_inside_the_sides_data() {
        QTest::addColumn<bool>("start");
        QTest::addColumn<qreal>("x");
        QTest::addColumn<qreal>("knob_x");
        // The knob's centre is 7.5 to the left of a start caret and 7.5 to the right of an end
        // caret, but stays 10 inside the 200 wide parent. A start at 2 would give -5.5 and becomes
        // 10; an end at 198 would give 205.5 and becomes 190.
        QTest::newRow("start, middle") << true << 100.0 << 92.5;
        QTest::newRow("end, middle") << false << 100.0 << 107.5;
        QTest::newRow("start at the left edge") << true << 2.0 << 10.0;
        QTest::newRow("end at the right edge") << false << 198.0 << 190.0;
    }
    void the_knob_stays_inside_the_sides() {
        QFETCH(bool, start);
        QFETCH(qreal, x);
        QFETCH(qreal, knob_x);
        QWidget parent;
        parent.resize(200, 200);
        TouchText::Handle handle(start, &parent);
        handle.set_caret(QPointF(x, 50), 20);
        // The knob hangs below the caret: top 50, height 20, then 14 more down to its centre, so y
        // is 84 in every row.
        QCOMPARE(handle.knob_global(), QPointF(knob_x, 50 + 20 + 14));
        QCOMPARE(handle.pos().x(), int(x) - 20); // the caret line stays at the caret
    }
};

QTEST_MAIN(TestTouchText)
#include "tst_touch_text.moc"
