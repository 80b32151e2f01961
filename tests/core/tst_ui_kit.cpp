/*
 * Builds small windows with the UiKit helpers, shows them, and reads back what came out: geometry,
 * fonts, widget attributes, grabbed pixels, or the effect of a click or wheel step. Each test
 * makes its own widgets on the stack and shares nothing with the others. Those that depend on
 * layout or painting first wait for the window to be exposed, since sizes and pixels mean little
 * before that. The wheel test also needs an active window, because focus counts only there.
 */
#include "core/drag_scroll.h"
#include "core/ui_kit.h"

#include <QtTest>
#include <QtTest/qtestspontaneevent.h>
#include <QtWidgets>

class TestUiKit : public QObject {
    Q_OBJECT

private slots:
    // The box's content margin is what a framed widget hands its layout; a selected card's border lies
    // inside the same 8 units.
    void box_margins_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QMargins>("margins");
        QTest::newRow("pill") << UiKit::pill(UiKit::C_CHIP) << QMargins(12, 4, 12, 4);
        // The last argument comes back as the left and right margin, while top and bottom stay at
        // 4.
        QTest::newRow("pill 10/9") << UiKit::pill(UiKit::C_CHIP, 10, 9) << QMargins(9, 4, 9, 4);
        QTest::newRow("card") << UiKit::card_box(UiKit::C_CHIP) << QMargins(8, 8, 8, 8);
        QTest::newRow("selected card") << UiKit::card_box(UiKit::C_CHIP, true) << QMargins(8, 8, 8, 8);
    }
    void box_margins() {
        QFETCH(QString, box);
        QFETCH(QMargins, margins);
        QFrame frame;
        // The leading dot makes the selector match QFrame itself and not its subclasses, so the
        // box styles only the outer frame.
        frame.setStyleSheet(QStringLiteral(".QFrame { %1 }").arg(box));
        auto* inner = new QWidget;
        (new QVBoxLayout(&frame))->setContentsMargins(0, 0, 0, 0);
        // The layout's own margins are zero, so whatever space is left around the inner widget
        // comes from the box alone.
        frame.layout()->addWidget(inner);
        frame.resize(100, 60);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // For the plain pill, 100 by 60 less 12 at the sides and 4 above and below leaves a
        // rectangle at 12,4 of size 76 by 52.
        QCOMPARE(inner->geometry(), QRect(0, 0, 100, 60).marginsRemoved(margins));
    }

    void button_and_chip_click_and_take_no_focus() {
        QWidget top;
        auto* row = new QVBoxLayout(&top);
        QStringList fired;
        QPushButton* b =
            UiKit::button(&top, QStringLiteral("<b>열기</b>"), [&] { fired << QStringLiteral("b"); });
        QPushButton* c = UiKit::chip(row, QStringLiteral("칩"), [&] { fired << QStringLiteral("c"); });
        QPushButton* tall = UiKit::button(row, QStringLiteral("큰"), {}, 50);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        // The first button was given the parent widget and not the layout, yet it is counted as
        // the first of three, so passing a widget adds the button to that widget's layout.
        QCOMPARE(row->count(), 3);
        QCOMPARE(row->itemAt(0)->widget(), b);
        // The tags stay in the text as typed; a button does not render them as markup.
        QCOMPARE(b->text(), QStringLiteral("<b>열기</b>"));
        QVERIFY(b->height() >= 36);
        QVERIFY(c->height() >= 34);
        QVERIFY(tall->height() >= 50);
        QCOMPARE(c->font().pixelSize(), 13);
        // The pressed pill is opaque blue; at rest the chip is a faint white over its background.
        const QPoint edge(4, c->height() / 2);
        // The sample point is 4 pixels from the left at mid height, on the pill's fill and clear
        // of its text.
        const QColor rest = c->grab().toImage().pixelColor(edge);
        // setDown changes only the look and emits no click, so nothing is added to the fired list.
        c->setDown(true);
        QCOMPARE(c->grab().toImage().pixelColor(edge), QColor(64, 128, 242));
        c->setDown(false);
        QVERIFY(rest != QColor(64, 128, 242));
        QTest::mouseClick(c, Qt::LeftButton);
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::mouseClick(tall, Qt::LeftButton); // no action: nothing happens
        // The list keeps the order of the clicks, chip first, and holds one entry for each.
        QCOMPARE(fired, (QStringList{QStringLiteral("c"), QStringLiteral("b")}));
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QCOMPARE(c->focusPolicy(), Qt::NoFocus);
    }

    void contrast_ratio_data() {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // The highest possible ratio: (1 + 0.05) / (0 + 0.05) = 21. Two equal colours give the
        // lowest, 1.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("the same") << QColor(90, 120, 30) << QColor(90, 120, 30) << 1.0;
        QTest::newRow("grey on white") << QColor(118, 118, 118) << QColor(Qt::white) << 4.54;
    }
    void contrast_ratio() {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // The tolerance is needed because 4.54 is a rounded figure. The swapped call below checks
        // that the order of the two colours does not matter.
        QVERIFY(qAbs(UiKit::contrast(a, b) - ratio) < 0.01);
        QVERIFY(qAbs(UiKit::contrast(b, a) - ratio) < 0.01);
    }

    // Every look and state of the kit's buttons, drawn on a dark panel: the text's strongest pixel
    // stands out from the fill by at least 4.5 : 1.
    void button_rules_keep_text_readable_data() {
        QTest::addColumn<QString>("look");
        QTest::addColumn<QString>("state");
        // Four looks by five states make 20 rows. The empty look is the button without the
        // property, named "plain" in the row titles.
        for (const char* look : {"", "quiet", "primary", "danger"}) {
            for (const char* state : {"rest", "hover", "pressed", "checked", "disabled"})
                QTest::addRow("%s %s", *look ? look : "plain", state) << QString::fromLatin1(look) << QString::fromLatin1(state);
        }
    }
    void button_rules_keep_text_readable() {
        QFETCH(QString, look);
        QFETCH(QString, state);
        QFrame panel;
        panel.setObjectName(QStringLiteral("panel"));
        // The background is bound to the panel's object name so that it does not reach the button.
        // The kit's rules follow in the same sheet and apply to the button as the panel's child.
        panel.setStyleSheet(QStringLiteral("#panel { background: rgb(20,23,31); } ") + UiKit::button_rules());
        auto* col = new QVBoxLayout(&panel);
        QPushButton* b = UiKit::button(col, QStringLiteral("HHHH IIII"), {}, 40);
        QFont big = b->font();
        // Large bold letters with upright strokes have pixels fully covered by the text colour. In
        // thin text each pixel may be blended with the fill, and the measured contrast would come
        // out too low.
        big.setPixelSize(20);
        big.setBold(true);
        b->setFont(big);
        // The property is set before the window is shown. Style sheet rules that select on a
        // property are matched when the widget is polished, and a later change would need another
        // polish.
        if (!look.isEmpty())
            b->setProperty(UiKit::LOOK, look);
        // The attribute makes the style draw the hover state without a real pointer over the
        // button.
        if (state == QLatin1String("hover"))
            b->setAttribute(Qt::WA_UnderMouse);
        if (state == QLatin1String("pressed"))
            b->setDown(true);
        if (state == QLatin1String("checked")) {
            // This has to come first, as setChecked does nothing on a button that is not
            // checkable.
            b->setCheckable(true);
            b->setChecked(true);
        }
        if (state == QLatin1String("disabled"))
            b->setEnabled(false);
        panel.resize(240, 60);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QImage shot = panel.grab(b->geometry()).toImage();
        // Six pixels in from the left at mid height lies on the fill, beside the centred text.
        const QColor fill = shot.pixelColor(6, shot.height() / 2);
        // Each named look must differ from the panel behind it, if only slightly; the plain look
        // is exempt.
        QVERIFY2(UiKit::contrast(fill, QColor(20, 23, 31)) > 1.05 || look.isEmpty(), "the button is filled");
        double best = 1.0;
        // Antialiased edges lie between fill and text colour, so the largest contrast over all
        // pixels is the one that stands for the text.
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x)
                best = std::max(best, UiKit::contrast(fill, shot.pixelColor(x, y)));
        }
        QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3").arg(fill.name()).arg(look).arg(best)));
    }

    // A choice list turns the wheel into a scroll of its form until it has the focus.
    void combo_takes_the_wheel_only_with_the_focus() {
        QScrollArea area;
        auto* form = new QWidget;
        auto* col = new QVBoxLayout(form);
        auto* name = new QLineEdit; // the form's first field takes the focus when the window shows
        col->addWidget(name);
        // The two spacings make the form over 1200 high in an area of 500, so at 200 the bar can
        // still move both ways and the list is in view.
        col->addSpacing(400);
        QComboBox* box = UiKit::combo(col);
        box->addItems({QStringLiteral("팀 없음"), QStringLiteral("웹 팀"), QStringLiteral("데이터 팀")});
        col->addSpacing(800);
        area.setWidget(form);
        area.resize(300, 500);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        area.activateWindow();
        // A widget reports focus only while its window is active, so the focus checks below depend
        // on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&area));
        name->setFocus();
        area.verticalScrollBar()->setValue(200);
        // A wheel step from the window system under the pointer (only such steps go on to the parents).
        const auto wheel = [&] {
            const QPoint at = box->rect().center();
            // An angle delta of -120 is one notch down, which is one item further in a list that
            // accepts it.
            QWheelEvent ev(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&ev);
            qApp->notify(box, &ev); // as QTest delivers its mouse events
        };
        wheel();
        // Adding the items made the first one current, so 0 means the wheel changed nothing.
        QCOMPARE(box->currentIndex(), 0);
        QVERIFY(area.verticalScrollBar()->value() > 200); // the form scrolled instead
        QVERIFY(name->hasFocus()); // the wheel took no focus either

        box->setFocus(Qt::MouseFocusReason);
        // Read again after the first wheel step moved the form, so the last check shows that the
        // second step went to the list alone.
        const int scrolled = area.verticalScrollBar()->value();
        wheel();
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(area.verticalScrollBar()->value(), scrolled);
    }

    void section_holds_title_and_rows() {
        QWidget top;
        auto* col = new QVBoxLayout(&top);
        // The returned layout is the one inside the panel. The title is already item 0, so the row
        // added below becomes item 1 and the note item 2.
        QVBoxLayout* box = UiKit::section(col, QStringLiteral("<i>팀</i>"));
        auto* row = new QWidget;
        // An empty widget has no height of its own and could be squeezed to nothing.
        row->setMinimumHeight(20);
        box->addWidget(row);
        UiKit::note(box, QStringLiteral("길게 설명하는 문장입니다"), 11);
        top.resize(300, 200);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));

        auto* panel = qobject_cast<QFrame*>(col->itemAt(0)->widget());
        QVERIFY(panel);
        QCOMPARE(box->parentWidget(), panel);
        QCOMPARE(box->spacing(), 6);
        auto* title = qobject_cast<QLabel*>(box->itemAt(0)->widget());
        QVERIFY(title);
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(title->palette().color(QPalette::WindowText).rgba(), UiKit::C_TITLE.rgba());
        QCOMPARE(title->font().pixelSize(), 13);
        QCOMPARE(title->geometry().topLeft(), QPoint(8, 8));
        QCOMPARE(row->x(), 8);
        // 16 is the card's margin of 8 on both sides.
        QCOMPARE(row->width(), panel->width() - 16);

        auto* note = qobject_cast<QLabel*>(box->itemAt(2)->widget());
        QVERIFY(note);
        QVERIFY(note->wordWrap());
        QCOMPARE(note->textFormat(), Qt::PlainText);
        QCOMPARE(note->minimumWidth(), 120);
        QCOMPARE(note->font().pixelSize(), 11);
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(note->graphicsEffect());
        QVERIFY(fade);
        QCOMPARE(fade->opacity(), 0.7);
        // A plain frame added to the section by its caller does not become a card.
        auto* plain = new QFrame;
        box->addWidget(plain);
        // Polishing applies the style sheet now, so a card rule that also matched this frame would
        // show up as margins.
        plain->ensurePolished();
        QCOMPARE(plain->contentsMargins(), QMargins());
    }

    void let_scroll_leaves_controls_alone() {
        QWidget content;
        auto* col = new QVBoxLayout(&content);
        auto* passive = new QLabel(QStringLiteral("글"));
        auto* selectable = new QLabel(QStringLiteral("복사 가능"));
        selectable->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The label has default settings: Qt detects the markup as rich text and leaves links
        // clickable by mouse, which is why it counts as a control.
        auto* linked = new QLabel(QStringLiteral("<a href=\"https://example.com\">링크</a>"));
        auto* holder = new QFrame;
        // Set beforehand to show that let_scroll clears it. A widget transparent to the mouse
        // hides its children from it too, so the holder gives the attribute up and the label
        // inside gets it instead.
        holder->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* nested = new QLabel(QStringLiteral("안쪽"), holder);
        auto* button = new QPushButton;
        auto* on_button = new QLabel(QStringLiteral("버튼 글"), button);
        for (QWidget* w :
             {static_cast<QWidget*>(passive), static_cast<QWidget*>(selectable),
              static_cast<QWidget*>(linked), static_cast<QWidget*>(holder), static_cast<QWidget*>(button)})
            col->addWidget(w);

        UiKit::let_scroll(&content);
        // A null widget is accepted and ignored.
        UiKit::let_scroll(nullptr);
        QVERIFY(passive->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(nested->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(!holder->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(!selectable->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(!linked->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(!on_button->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void drag_scroll_attaches_once() {
        QScrollArea area;
        QCOMPARE(UiKit::drag_scroll(&area), &area);
        // The second call finds the DragScroll already there and changes its flag: one child
        // remains, and its any_press is true. Both calls return the area they were given, so they
        // can wrap an expression.
        QCOMPARE(UiKit::drag_scroll(&area, true), &area);
        const auto attached = area.findChildren<DragScroll*>();
        QCOMPARE(attached.size(), 1);
        QVERIFY(attached.first()->any_press);
        QCOMPARE(attached.first()->scroll(), &area);
        QCOMPARE(UiKit::drag_scroll(nullptr), nullptr);
    }
};

QTEST_MAIN(TestUiKit)
#include "tst_ui_kit.moc"
