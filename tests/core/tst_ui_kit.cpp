#include "core/drag_scroll.h"
#include "core/ui_kit.h"

#include <QtTest>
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
        QTest::newRow("pill 10/9") << UiKit::pill(UiKit::C_CHIP, 10, 9) << QMargins(9, 4, 9, 4);
        QTest::newRow("card") << UiKit::card_box(UiKit::C_CHIP) << QMargins(8, 8, 8, 8);
        QTest::newRow("selected card") << UiKit::card_box(UiKit::C_CHIP, true) << QMargins(8, 8, 8, 8);
    }
    void box_margins() {
        QFETCH(QString, box);
        QFETCH(QMargins, margins);
        QFrame frame;
        frame.setStyleSheet(QStringLiteral(".QFrame { %1 }").arg(box));
        auto* inner = new QWidget;
        (new QVBoxLayout(&frame))->setContentsMargins(0, 0, 0, 0);
        frame.layout()->addWidget(inner);
        frame.resize(100, 60);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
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
        QCOMPARE(row->count(), 3);
        QCOMPARE(row->itemAt(0)->widget(), b);
        QCOMPARE(b->text(), QStringLiteral("<b>열기</b>"));
        QVERIFY(b->height() >= 36);
        QVERIFY(c->height() >= 34);
        QVERIFY(tall->height() >= 50);
        QCOMPARE(c->font().pixelSize(), 13);
        // The pressed pill is opaque blue; at rest the chip is a faint white over its background.
        const QPoint edge(4, c->height() / 2);
        const QColor rest = c->grab().toImage().pixelColor(edge);
        c->setDown(true);
        QCOMPARE(c->grab().toImage().pixelColor(edge), QColor(64, 128, 242));
        c->setDown(false);
        QVERIFY(rest != QColor(64, 128, 242));
        QTest::mouseClick(c, Qt::LeftButton);
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::mouseClick(tall, Qt::LeftButton); // no action: nothing happens
        QCOMPARE(fired, (QStringList{QStringLiteral("c"), QStringLiteral("b")}));
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QCOMPARE(c->focusPolicy(), Qt::NoFocus);
    }

    void section_holds_title_and_rows() {
        QWidget top;
        auto* col = new QVBoxLayout(&top);
        QVBoxLayout* box = UiKit::section(col, QStringLiteral("<i>팀</i>"));
        auto* row = new QWidget;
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
        plain->ensurePolished();
        QCOMPARE(plain->contentsMargins(), QMargins());
    }

    void let_scroll_leaves_controls_alone() {
        QWidget content;
        auto* col = new QVBoxLayout(&content);
        auto* passive = new QLabel(QStringLiteral("글"));
        auto* selectable = new QLabel(QStringLiteral("복사 가능"));
        selectable->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* linked = new QLabel(QStringLiteral("<a href=\"https://example.com\">링크</a>"));
        auto* holder = new QFrame;
        holder->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* nested = new QLabel(QStringLiteral("안쪽"), holder);
        auto* button = new QPushButton;
        auto* on_button = new QLabel(QStringLiteral("버튼 글"), button);
        for (QWidget* w :
             {static_cast<QWidget*>(passive), static_cast<QWidget*>(selectable),
              static_cast<QWidget*>(linked), static_cast<QWidget*>(holder), static_cast<QWidget*>(button)})
            col->addWidget(w);

        UiKit::let_scroll(&content);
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
