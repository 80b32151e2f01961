// Selecting across the conversation's bubbles by touch, driven by touch events on an offscreen window:
// a long press and the same finger moving on into later bubbles, copying, tables as block lines, a
// rebuilt bubble, and a drag that scrolls instead of selecting.
#include "core/clock.h"
#include "core/touch_input.h"
#include "core/web_link.h"
#include "work/chat/chat_select.h"
#include "work/chat/chat_text.h"
#include "work/chat/chat_view.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace {
// The same text goes into "bb" and "plain", so for an item with markup "plain" holds the raw tags.
// The tests below compare against what the bubble shows: the table item copies as "a1\tb1", with
// none of its tags.
QJsonObject item(const QString& text, const QString& side = QStringLiteral("them")) {
    return {{QStringLiteral("side"), side}, {QStringLiteral("bb"), text}, {QStringLiteral("plain"), text}};
}

// One touch conversation with its own clock and finger. Time passes for the selection when hold()
// advances the clock, so a long press takes no real waiting. Points are given in the view's
// coordinates, because each touch event is sent to the view and not to a bubble.
struct Conversation {
    ChatView view{true};
    FakeClock clock;
    std::unique_ptr<QPointingDevice> device{QTest::createTouchDevice()};

    QJsonArray items;

    // The parameter has the member's name: in items(items) the outer name is the member, the inner
    // one the parameter. The clock is handed over before anything is shown or pressed, so every
    // press is timed by it.
    explicit Conversation(const QJsonArray& items, QSize size = {480, 640}) : items(items) {
        view.resize(size);
        view.selection()->clock = &clock;
    }
    // Shows the view, then the items, all of their rows laid out.
    [[nodiscard]] bool shown() {
        view.show();
        // The items are set on a view that already has its real size on the window system. A false
        // result here must end the test, which is why shown() is nodiscard.
        if (!QTest::qWaitForWindowExposed(&view))
            return false;
        view.set_items(items);
        // Called for its effect, not its result: a long conversation builds its older rows later,
        // and asking for the rows builds the rest now. The bubble indexes used by the tests then
        // match the item indexes.
        view.rows();
        for (int turn = 0; turn < 4; ++turn)
            QCoreApplication::processEvents();
        return true;
    }
    [[nodiscard]] ChatSelect* select() const { return view.selection(); }
    // The list is asked for afresh on each call, so after set_items() this gives the rebuilt
    // bubble and not a pointer to the old one. An index out of range asserts.
    [[nodiscard]] ChatText* bubble(int i) const { return view.bubble_texts().at(i); }
    // Inside the character at offset of bubble i, in the view's coordinates.
    [[nodiscard]] QPoint at(int i, int offset) const {
        ChatText* b = bubble(i);
        // The caret lies on the border between two characters. Two pixels to the right is inside
        // the character at offset, yet still nearest to its left edge: at(1, 2) in "beta two"
        // touches the second "t" region's left border and extends a selection up to "be".
        const QRectF c = b->surface()->caret(offset, false);
        return b->mapTo(&view, (c.topLeft() + QPointF(2, c.height() / 3)).toPoint());
    }
    // Past the end of bubble i's last line.
    [[nodiscard]] QPoint after_end(int i) const {
        ChatText* b = bubble(i);
        // The offset equal to the text's size is the place behind the last character; 4 px further
        // right is past the line, so a finger there takes the bubble to its end.
        const QRectF c = b->surface()->caret(int(b->surface()->plain().size()), true);
        return b->mapTo(&view, (c.topLeft() + QPointF(4, c.height() / 2)).toPoint());
    }
    // The temporary touch sequence sends its event when it is destroyed at the end of the
    // statement. press(), move() and release() all use touch id 0 on one device, which makes them
    // one and the same finger.
    void press(QPoint p) { QTest::touchEvent(&view, device.get()).press(0, p); }
    void move(QPoint p) { QTest::touchEvent(&view, device.get()).move(0, p); }
    void release(QPoint p) { QTest::touchEvent(&view, device.get()).release(0, p); }
    void hold(int ms) {
        // The clock has to move before the tick, since the tick is what looks at how much time has
        // passed. Ticking first would leave the long press unnoticed.
        clock.advance(ms);
        select()->tick();
    }
    // A long press at p, then the same finger through the given points, lifted at the last.
    void select_from(QPoint p, const QList<QPoint>& through) {
        press(p);
        hold(TouchInput::LONG_PRESS_MS);
        // With an empty list the finger is lifted where it was pressed, which leaves just the word
        // under it selected.
        QPoint last = p;
        for (const QPoint& q : through) {
            move(q);
            last = q;
        }
        release(last);
    }
};
} // namespace

// Each private slot is run by Qt Test as a test of its own, except cleanup(), which it calls after
// every one of them.
class TestChatSelect : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        // Both are statics shared by all tests. Qt Test runs this after a failed test too, so a
        // forced touch mode or a link opener that refers to a finished test's locals does not
        // reach the next one.
        TouchText::touch_override.reset();
        WebLink::opener = {};
    }

    void a_selection_over_three_bubbles_copies_them_in_order() {
        Conversation c({item(QStringLiteral("alpha one")),
                        item(QStringLiteral("beta two"), QStringLiteral("me")),
                        item(QStringLiteral("gamma three"))});
        QVERIFY(c.shown());
        // Offset 1 is inside "alpha", and the long press widens it to the whole word, 0 to 5.
        c.press(c.at(0, 1));
        c.hold(TouchInput::LONG_PRESS_MS);
        QCOMPARE(c.select()->selected_text(), QStringLiteral("alpha"));
        // The word stays the anchor and the finger sets the other end, character by character: the
        // first bubble is taken to its end, then a blank line, then the first two characters of
        // "beta two".
        c.move(c.at(1, 2));
        QCOMPARE(c.select()->selected_text(), QStringLiteral("alpha one\n\nbe"));
        c.move(c.after_end(2));
        c.release(c.after_end(2));
        QCOMPARE(c.select()->selected_text(), QStringLiteral("alpha one\n\nbeta two\n\ngamma three"));
        // Every bubble is marked; the middle one wholly.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!c.select()->rects_for(c.bubble(i)).isEmpty());

        QPushButton* copy = c.select()->copy_button();
        QVERIFY(copy->isVisible());
        // The button's geometry is read in the window's coordinates, while touches are sent in the
        // view's, hence the mapping below. Here the view is its own window, so both are the same
        // point.
        QVERIFY(c.view.window()->rect().contains(copy->geometry()));
        // Emptied first, so that text left on the clipboard by something earlier cannot make the
        // comparison pass.
        QGuiApplication::clipboard()->clear();
        const QPoint on_copy = c.view.mapFrom(c.view.window(), copy->geometry().center());
        c.press(on_copy);
        c.release(on_copy);
        QCoreApplication::processEvents();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("alpha one\n\nbeta two\n\ngamma three"));
        // Copying also ends the selection: the marks go from the bubbles as well, here checked on
        // the middle one.
        QVERIFY(!c.select()->active());
        QVERIFY(c.select()->rects_for(c.bubble(1)).isEmpty());
    }

    void moving_above_the_word_extends_backwards_keeping_it() {
        Conversation c({item(QStringLiteral("first reply")), item(QStringLiteral("second reply here"))});
        QVERIFY(c.shown());
        // Offset 8 is in "reply" (7 to 12) of the second bubble, and offset 6 is the "r" of
        // "reply" in the first. Going backwards, the selection runs from that "r" to 12, the end
        // of the pressed word, and not to the pressed character.
        c.select_from(c.at(1, 8), {c.at(0, 6)});
        QCOMPARE(c.select()->selected_text(), QStringLiteral("reply\n\nsecond reply"));
    }

    void a_start_handle_dragged_past_the_end_turns_it_around() {
        // Below another bubble, so that the copy button goes above the line and clear of the knobs.
        Conversation c({item(QStringLiteral("intro")), item(QStringLiteral("one two three four"))});
        QVERIFY(c.shown());
        c.select_from(c.at(1, 4), {});
        QCOMPARE(c.select()->selected_text(), QStringLiteral("two"));
        // handle(0) is the start and handle(1) the end. The cast is needed to reach knob_global(),
        // the point where a finger takes hold of the handle.
        auto* start = static_cast<TouchText::Handle*>(c.select()->handle(0));
        QVERIFY(start->isVisible());
        const QPoint knob = c.view.mapFrom(c.view.window(), start->knob_global().toPoint());
        // The drag is given as a distance, since the knob need not lie on the caret it moves.
        // Offset 4 is the start of "two" and 16 the "u" of "four", so the start handle travels
        // from 4 to 16.
        const QPoint to = knob + (c.at(1, 16) - c.at(1, 4));
        c.press(knob);
        c.move(to);
        c.release(to);
        // The end at 7 stays fixed while the start passes it, so the two change roles: the
        // selection is now 7 to 16, beginning with the space after "two".
        QCOMPARE(c.select()->selected_text(), QStringLiteral(" three fo"));
    }

    void a_table_row_is_one_block_line() {
        // Two columns and four cells make two rows. In the copied text a tab joins the cells of a
        // row, a newline joins the rows, and the usual blank line parts the table from its
        // neighbours.
        const QString table =
            QStringLiteral("[table=2][cell]a1[/cell][cell]b1[/cell][cell]a2[/cell][cell]b2[/cell][/table]");
        Conversation c({item(QStringLiteral("before")), item(table), item(QStringLiteral("after"))});
        QVERIFY(c.shown());
        c.select_from(c.at(0, 1), {c.after_end(2)});
        QCOMPARE(c.select()->selected_text(), QStringLiteral("before\n\na1\tb1\na2\tb2\n\nafter"));

        // The whole of each row is marked, 4 px larger on every side than its cells.
        ChatText* t = c.bubble(1);
        // One rectangle per row is expected, not one per cell.
        const QList<QRectF> rows = c.select()->rects_for(t);
        QCOMPARE(rows.size(), 2);
        // Offsets are looked up in the rendered text, because the tags of the markup would shift
        // them.
        const QString& plain = t->surface()->plain();
        const QRectF a1 = t->surface()->caret(int(plain.indexOf(QStringLiteral("a1"))), false);
        // Two past the start of "b1" is the offset behind it, so this caret gives the cell text's
        // right edge.
        const QRectF b1 = t->surface()->caret(int(plain.indexOf(QStringLiteral("b1"))) + 2, true);
        QVERIFY(rows.first().left() <= a1.left() - 4);
        QVERIFY(rows.first().right() >= b1.left() + 4);
        QVERIFY(rows.first().top() <= a1.top() - 4);
        // The bottoms are compared with each other, not one row's bottom with the next row's top,
        // because rows grown by 4 px may touch or overlap.
        QVERIFY(rows.first().bottom() < rows.last().bottom());

        // A long press inside the table gives its row whole when the finger moves on.
        c.select()->clear();
        // The press lands in the second cell of the second row, yet "a2" before it is copied too:
        // once the selection leaves the table, its start moves to the beginning of the row.
        c.select_from(c.at(1, int(plain.indexOf(QStringLiteral("b2")))), {c.after_end(2)});
        QCOMPARE(c.select()->selected_text(), QStringLiteral("a2\tb2\n\nafter"));
    }

    void the_copy_button_follows_what_shows_of_the_selection() {
        // Eight lines make the middle bubble taller than the 80 px view used below, and twelve
        // lines after the selection leave room to scroll all of it out of sight.
        QStringList middle, after;
        for (int i = 0; i < 8; ++i)
            middle << QStringLiteral("middle line %1").arg(i);
        for (int i = 0; i < 12; ++i)
            after << QStringLiteral("later line %1").arg(i);
        Conversation c({item(QStringLiteral("start here")), item(middle.join(u'\n')),
                        item(QStringLiteral("end here")), item(after.join(u'\n'))});
        QVERIFY(c.shown());
        c.select_from(c.at(0, 1), {c.after_end(2)});
        QCOMPARE(c.select()->selected_text(),
                 QStringLiteral("start here\n\n") + middle.join(u'\n') + QStringLiteral("\n\nend here"));
        QPushButton* copy = c.select()->copy_button();
        QVERIFY(copy->isVisible());

        // Both ends out of sight, the selection over the whole view: at the top, in the middle.
        c.view.resize(480, 80);
        // The scroll bar's range must follow the new height before a value is set, or the value
        // would be cut to the old range.
        QCoreApplication::processEvents();
        auto* scroll = c.view.findChild<QScrollArea*>();
        QScrollBar* bar = c.view.get_v_scroll_bar();
        // The view now starts 30 px below the top of the middle bubble, so the first bubble is
        // above it and the third one below.
        bar->setValue(c.bubble(1)->mapTo(scroll->widget(), QPoint(0, 0)).y() + 30);
        // One frame of 16 ms: the button and the handles take their new places on a tick, so a
        // scroll shows in them after the next one.
        c.hold(16);
        QVERIFY(copy->isVisible());
        // With the width still 480 this is (208, 8): 32 px left of the middle, 8 px from the top.
        QCOMPARE(copy->pos(), QPoint(c.view.width() / 2 - 32, 8));
        // The whole selection above the view: no button.
        bar->setValue(bar->maximum());
        c.hold(16);
        QVERIFY(!copy->isVisible());
        QVERIFY(!c.select()->handle(0)->isVisible());
        QVERIFY(!c.select()->handle(1)->isVisible());
        QVERIFY(c.select()->active()); // still selected, only out of sight
    }

    void a_rebuilt_bubble_clears_the_selection_on_the_next_frame() {
        Conversation c({item(QStringLiteral("kept words")), item(QStringLiteral("old words"))});
        QVERIFY(c.shown());
        c.select_from(c.at(1, 1), {});
        QCOMPARE(c.select()->selected_text(), QStringLiteral("old"));
        // The first item is unchanged and keeps its row; the second one's bubble, which holds the
        // selection, is replaced.
        c.view.set_items({item(QStringLiteral("kept words")), item(QStringLiteral("new words"))});
        QCoreApplication::processEvents();
        c.hold(16);
        QVERIFY(!c.select()->active());
        QVERIFY(!c.select()->copy_button()->isVisible());
        QVERIFY(!c.select()->handle(0)->isVisible());

        // Rebuilt and freed while the finger still extends the selection: the next move and frame
        // find it gone.
        c.press(c.at(1, 1));
        c.hold(TouchInput::LONG_PRESS_MS);
        QCOMPARE(c.select()->selected_text(), QStringLiteral("new"));
        c.view.set_items({item(QStringLiteral("kept words")), item(QStringLiteral("newer words"))});
        // Frees the replaced bubble now, while the finger is still down. Without this the old
        // widget might still exist during the move, and the case of a selection whose bubble is
        // gone would not be reached.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The finger goes on into the bubble that was kept. Neither this move nor the frame after
        // it may bring a selection back.
        c.move(c.at(0, 3));
        c.hold(16);
        c.release(c.at(0, 3));
        QVERIFY(!c.select()->active());
        QVERIFY(c.select()->selected_text().isEmpty());
    }

    void a_drag_scrolls_the_conversation_and_selects_nothing() {
        QJsonArray items;
        for (int i = 0; i < 30; ++i)
            items.append(item(QStringLiteral("reply number %1 with some words").arg(i)));
        Conversation c(items, {420, 300});
        QVERIFY(c.shown());
        QScrollBar* bar = c.view.get_v_scroll_bar();
        // Starting in the middle leaves room for the drag to scroll.
        bar->setValue(bar->maximum() / 2);
        const int before = bar->value();
        // The finger moves 60 px down, which lowers the value by 60. Starting at 60 or less, the
        // bar could stop at 0 and the exact comparison below would mean nothing.
        QVERIFY2(before > 60, qPrintable(QString::number(bar->maximum())));
        const QPoint p(120, 150);
        c.press(p);
        // Ten moves of 6 px, as a finger would report them, with no time passing on the clock.
        for (int dy = 6; dy <= 60; dy += 6)
            c.move(p + QPoint(0, dy));
        // The time of a long press passes with the finger still down, but after it has moved: a
        // drag must not turn into a selection.
        c.hold(TouchInput::LONG_PRESS_MS);
        c.release(p + QPoint(0, 60));
        QCoreApplication::processEvents();
        QVERIFY(!c.select()->active());
        // Exactly the finger's way: no pixels are lost before the drag is recognised, and no glide
        // is added after it.
        QCOMPARE(bar->value(), before - 60);
    }

    void a_link_tap_opens_nothing_while_text_is_selected() {
        Conversation c({item(QStringLiteral("see [url=https://example.com]example[/url] now"))});
        QVERIFY(c.shown());
        QSignalSpy webs(&c.view, &ChatView::web_open);
        c.select_from(c.at(0, 0), {});
        QCOMPARE(c.select()->selected_text(), QStringLiteral("see"));
        // Counted in the rendered "see example now", where the link covers 4 to 11; offset 6 is
        // inside it.
        const QPoint link = c.at(0, 6);
        c.press(link);
        c.release(link); // a tap: it clears the selection and follows nothing
        QCoreApplication::processEvents();
        QVERIFY(!c.select()->active());
        QCOMPARE(webs.size(), 0);
        // The next tap follows it, also as quick as a double tap.
        c.press(link);
        // The clock has not moved since the tap that cleared the selection, so the two taps are as
        // close together as they can be.
        c.release(link);
        QTRY_COMPARE(webs.size(), 1);
    }

    // One rich label on its own (the viewer's rendered text): its own selection shows the word, and a
    // link opens on a tap only, never at the end of a long press.
    void a_rich_label_alone_selects_and_opens_links_on_a_tap_only() {
        // Has to be set before attach(), so that the label is wired for touch whatever screen the
        // machine has.
        TouchText::touch_override = true;
        QList<QUrl> opened;
        // Collects the addresses instead of opening a browser.
        WebLink::opener = [&opened](const QUrl& url) { opened.append(url); };
        QWidget window;
        auto* v = new QVBoxLayout(&window);
        v->setContentsMargins(20, 80, 20, 20);
        ChatText::Look look;
        look.ink = Qt::white;
        look.picked = QColor(80, 140, 255, 128);
        look.normal = look.mono = look.bold = QApplication::font();
        auto* label = new ChatText(look);
        label->set_markup(QStringLiteral("read [url=https://example.com/docs]the docs[/url] first"));
        // The callback is told whether the label's own selection is to be on, and set_touch()
        // takes the opposite. attach() has already called it with false by the time it returns, as
        // the check on touch() shows.
        TouchText* node =
            TouchText::attach(label, {label->surface(), [label](bool on) { label->set_touch(!on); }});
        // A link goes through the node instead of being opened directly, which lets the node hold
        // it back after a long press or while text is selected.
        connect(label, &ChatText::link_activated, node, &TouchText::link);
        QVERIFY(label->touch()); // the label's own mouse selection is off
        // The label was made without a parent; the layout gives it to the window, which frees it.
        v->addWidget(label);
        v->addStretch(1);
        window.resize(360, 240);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FakeClock clock;
        node->selection()->clock = &clock;
        const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
        const auto at = [&](int offset) {
            const QRectF c = label->surface()->caret(offset, false);
            return label->mapTo(&window, (c.topLeft() + QPointF(2, c.height() / 3)).toPoint());
        };
        const QPoint link = at(10); // inside "docs"
        QTest::touchEvent(&window, device.get()).press(0, link);
        // The same long press as Conversation::hold(), done by hand because this label has no
        // ChatView around it.
        clock.advance(TouchInput::LONG_PRESS_MS);
        node->selection()->tick();
        QTest::touchEvent(&window, device.get()).release(0, link);
        // One word of the link, not its whole text "the docs".
        QCOMPARE(label->selected_text(), QStringLiteral("docs"));
        // A link may open a turn later. Running the event loop first makes the empty list below a
        // real answer and not just an early one.
        QCoreApplication::processEvents();
        QVERIFY(opened.isEmpty());

        QTest::touchEvent(&window, device.get()).press(0, link);
        QTest::touchEvent(&window, device.get()).release(0, link); // ends the selection, opens nothing
        QCoreApplication::processEvents();
        QVERIFY(label->selected_text().isEmpty());
        QVERIFY(opened.isEmpty());
        QTest::touchEvent(&window, device.get()).press(0, link);
        QTest::touchEvent(&window, device.get()).release(0, link);
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.first(), QUrl(QStringLiteral("https://example.com/docs")));
    }

    // Offscreen pictures of a selection over two bubbles with its handles and the copy button, in
    // Korean and English, into the folder QUORVEL_SHOT names.
    void shots() {
        // An ordinary run skips this test. mkpath() also succeeds when the folder already exists,
        // so pictures can be written into the same one again.
        const QString dir = qEnvironmentVariable("QUORVEL_SHOT");
        if (dir.isEmpty() || !QDir().mkpath(dir))
            QSKIP("QUORVEL_SHOT names no folder for the pictures");
        for (const QString& lang : {QStringLiteral("ko"), QStringLiteral("en")}) {
            // Installed before any widget is made, so that their texts are read in English from
            // the start. The Korean turn installs none and shows the source texts. It is removed
            // at the end of the turn, so it does not reach later widgets.
            QTranslator english;
            if (lang == QLatin1String("en")) {
                QVERIFY(english.load(QStringLiteral(":/i18n/quorvel_en.qm")));
                QCoreApplication::installTranslator(&english);
            }
            const bool ko = lang == QLatin1String("ko");
            QWidget panel;
            panel.setStyleSheet(QStringLiteral("background: rgb(18,22,32);"));
            auto* box = new QVBoxLayout(&panel);
            box->setContentsMargins(10, 10, 10, 10);
            auto* view = new ChatView(true);
            view->setStyleSheet(QStringLiteral("background: transparent;"));
            box->addWidget(view);
            panel.resize(460, 520);
            panel.show();
            QVERIFY(QTest::qWaitForWindowExposed(&panel));
            FakeClock clock;
            view->selection()->clock = &clock;
            view->set_items(
                {item(ko ? QStringLiteral("로그인 화면의 오류를 고쳐 주세요")
                         : QStringLiteral("Please fix the error on the login screen"),
                      QStringLiteral("me")),
                 item(
                     ko ? QStringLiteral(
                              "네, 원인을 찾았습니다.\n세션 토큰이 만료된 뒤에 새로 고치지 않았어요.")
                        : QStringLiteral("Found it.\nThe session token was not refreshed after it expired.")),
                 item(ko ? QStringLiteral(
                               "고친 내용은 [url=file:src/login.cpp]src/login.cpp[/url]에 있습니다.")
                         : QStringLiteral("The fix is in [url=file:src/login.cpp]src/login.cpp[/url]."))});
            // The same steps as Conversation::shown(): build all rows, then let the event loop lay
            // them out, since the points below are taken from the layout.
            view->rows();
            for (int turn = 0; turn < 4; ++turn)
                QCoreApplication::processEvents();
            const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
            // Taken once, which holds here because the items are not set again in this turn.
            const QList<ChatText*> bubbles = view->bubble_texts();
            const auto at = [&](int i, int offset) {
                const QRectF c = bubbles.at(i)->surface()->caret(offset, false);
                return bubbles.at(i)->mapTo(&panel, (c.topLeft() + QPointF(2, c.height() / 3)).toPoint());
            };
            // In both languages offset 14 is on the second line of the reply: in "세션", or in
            // "session". The end, 6 or 7, is right behind "고친 내용은" or "The fix", just before the
            // space.
            const QPoint from = at(1, ko ? 14 : 14), to = at(2, ko ? 6 : 7);
            QTest::touchEvent(&panel, device.get()).press(0, from);
            clock.advance(TouchInput::LONG_PRESS_MS);
            view->selection()->tick();
            QTest::touchEvent(&panel, device.get()).move(0, to);
            QTest::touchEvent(&panel, device.get()).release(0, to);
            QVERIFY(view->selection()->copy_button()->isVisible());
            QCoreApplication::processEvents();
            // Grabbing the panel draws its child widgets too, so the handles and the button come
            // into the picture with the text. The names are chat_select_ko.png and
            // chat_select_en.png.
            QVERIFY(panel.grab().save(QDir(dir).filePath(QStringLiteral("chat_select_%1.png").arg(lang))));
            if (!ko)
                QCoreApplication::removeTranslator(&english);
        }
    }
};

// Makes the QApplication that widgets need and runs the slots. The .moc include after it is
// required because a Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestChatSelect)
#include "tst_chat_select.moc"
