// The settings panel: walking factors and their limits, the two language sections, the two-press
// logout, the deletion box, and how the scroll area fits a height limit.
#include "core/app_paths.h"
#include "core/config_file.h"
#include "core/lang.h"
#include "core/markers.h"
#include "core/states.h"
#include "core/text_contrast.h"
#include "setup/settings_panel.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Each test builds its own panel, but the walking speeds, the work language and the screen
// language are static and outlive it. init() and cleanup() put them back, so the tests do not
// depend on the order in which they run.
class TestSettingsPanel : public QObject {
    Q_OBJECT

    QTemporaryDir _home;

private slots:
    void init() {
        QVERIFY(_home.isValid());
        // Points the user directory into the temporary one before a test can save anything.
        // cleanup() removes it again, so no saved file reaches the next test.
        AppPaths::set_user_dir(_home.path() + QStringLiteral("/user"));
        States::boss_walk = States::WALK_DEFAULT;
        States::emp_walk = States::WALK_DEFAULT;
        Markers::work_lang = QStringLiteral("ko");
    }
    void cleanup() {
        // cleanup() also runs after a failed test, so a language chosen before an early return
        // does not carry over.
        Lang::choose(QStringLiteral("ko"));
        QDir(_home.path() + QStringLiteral("/user")).removeRecursively();
    }

    void walking_factor_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<QString>("shown");
        // The step is 0.5 and the range 1 to 5. A press at either end changes nothing: 5 plus a
        // step still shows "5배". Whole factors are shown without a decimal, as in 4.5 + 0.5.
        QTest::newRow("1 - stays") << 1.0 << false << "1배";
        QTest::newRow("1 +") << 1.0 << true << "1.5배";
        QTest::newRow("2 -") << 2.0 << false << "1.5배";
        QTest::newRow("5 + stays") << 5.0 << true << "5배";
        QTest::newRow("4.5 +") << 4.5 << true << "5배";
    }
    void walking_factor() {
        QFETCH(double, start);
        QFETCH(bool, plus);
        QFETCH(QString, shown);
        // Both speeds start from the same value so that one expected text serves the boss and the
        // employees. They are set before the panel opens, as it shows what States holds.
        States::boss_walk = start;
        States::emp_walk = start;
        SettingsPanel panel;
        panel.open();
        (plus ? panel.boss_plus : panel.boss_minus)->click();
        QCOMPARE(panel.boss_factor_text(), shown);
        (plus ? panel.emp_plus : panel.emp_minus)->click();
        QCOMPARE(panel.emp_factor_text(), shown);
        // Saved for this device.
        const double saved_boss = States::boss_walk;
        // 3.0 is the result of no row, so when the old value is back after load_walk() it can only
        // have come from what the click saved.
        States::boss_walk = 3.0;
        States::load_walk();
        QCOMPARE(States::boss_walk, saved_boss);
    }

    void default_speeds() {
        // Both speeds start away from the default and from each other, so the single click below
        // has to change each of them.
        States::boss_walk = 3.0;
        States::emp_walk = 2.5;
        SettingsPanel panel;
        panel.open();
        QCOMPARE(panel.boss_factor_text(), QStringLiteral("3배"));
        panel.walk_default->click();
        QCOMPARE(panel.boss_factor_text(), QStringLiteral("1배"));
        QCOMPARE(panel.emp_factor_text(), QStringLiteral("1배"));
        QCOMPARE(States::emp_walk, 1.0);
    }

    void sections_follow_the_open_arguments() {
        SettingsPanel panel;
        panel.open(false, false);
        QVERIFY(!panel.isHidden());
        QVERIFY(!panel.account_shown());
        QVERIFY(!panel.work_lang_shown());
        panel.open(true, true);
        QVERIFY(panel.account_shown());
        QVERIFY(panel.work_lang_shown());
        // The section can also be withdrawn while the panel is open, without another call of
        // open().
        panel.allow_work_lang(false);
        QVERIFY(!panel.work_lang_shown());
        panel.close_button->click();
        QVERIFY(panel.isHidden());
    }

    void work_language_asks_only_for_a_change() {
        SettingsPanel panel;
        panel.open(true, true);
        // The spy records only what is emitted after it was created, so it has to stand before the
        // first click.
        QSignalSpy asked(&panel, &SettingsPanel::work_lang_requested);
        QCOMPARE(panel.marked_work_lang(), QStringLiteral("ko"));
        // init() made Korean the work language, so button 0 is the one already in effect and must
        // not send a request.
        panel.work_langs[0]->click(); // the language in effect
        QCOMPARE(asked.size(), 0);
        QCOMPARE(panel.marked_work_lang(), QStringLiteral("ko"));
        panel.work_langs[1]->click();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).at(0).toString(), QStringLiteral("en"));
        // Until the shell applies an answer the language in effect stays marked (a failed change too).
        QCOMPARE(panel.marked_work_lang(), QStringLiteral("ko"));
        // Plays the shell's part after a successful change. The mark follows Markers::work_lang
        // and is read again in refresh(), so the click alone never moves it.
        Markers::work_lang = QStringLiteral("en");
        panel.refresh();
        QCOMPARE(panel.marked_work_lang(), QStringLiteral("en"));
    }

    void screen_language_marks_the_saved_choice() {
        SettingsPanel panel;
        panel.open();
        Lang::choose(QString());
        panel.refresh();
        QCOMPARE(panel.marked_screen_lang(), QStringLiteral(""));
        // Unlike the work language, a click here takes effect at once: the stored choice and the
        // mark have both changed when click() returns, with no request and no refresh in between.
        panel.screen_langs[0]->click();
        QCOMPARE(Lang::chosen(), QStringLiteral("ko"));
        QCOMPARE(panel.marked_screen_lang(), QStringLiteral("ko"));
        panel.device_lang->click();
        QCOMPARE(Lang::chosen(), QString());
        QCOMPARE(panel.marked_screen_lang(), QStringLiteral(""));
    }

    void logout_takes_two_presses() {
        SettingsPanel panel;
        panel.open(true);
        QSignalSpy logout(&panel, &SettingsPanel::logout_requested);
        // The first press only arms the button and changes its text. No signal goes out yet.
        panel.logout_button->click();
        QVERIFY(panel.logout_armed());
        QCOMPARE(panel.logout_button->text(), QStringLiteral("한 번 더 누르면 로그아웃해요"));
        QCOMPARE(logout.size(), 0);
        // Closing and opening again disarms it.
        panel.close_button->click();
        panel.open(true);
        QCOMPARE(panel.logout_button->text(), QStringLiteral("로그아웃"));
        // This is the third press in all but the first since reopening, so it arms again and still
        // sends nothing.
        panel.logout_button->click();
        QCOMPARE(logout.size(), 0);
        // The second press in a row sends the signal once, hides the panel and puts the usual
        // label back, so the next opening starts unarmed.
        panel.logout_button->click();
        QCOMPARE(logout.size(), 1);
        QVERIFY(panel.isHidden());
        QCOMPARE(panel.logout_button->text(), QStringLiteral("로그아웃"));
    }

    void deletion_box() {
        SettingsPanel panel;
        panel.open(true);
        QSignalSpy deleted(&panel, &SettingsPanel::delete_requested);
        QVERIFY(!panel.delete_box_shown());
        panel.delete_button->click();
        QVERIFY(panel.delete_box_shown());
        // Confirming sends the request and shows the progress text. The outcome comes from
        // outside: delete_failed() replaces that text, and the box stays open until it is closed.
        panel.delete_confirm->click();
        QCOMPARE(panel.delete_status(), QStringLiteral("지우는 중..."));
        QCOMPARE(deleted.size(), 1);
        panel.delete_failed(QStringLiteral("계정을 지우지 못했어요"));
        QCOMPARE(panel.delete_status(), QStringLiteral("계정을 지우지 못했어요"));
        panel.delete_button->click(); // closes the box and empties its status
        QVERIFY(!panel.delete_box_shown());
        QVERIFY(panel.delete_status().isEmpty());
        panel.delete_button->click();
        panel.delete_cancel->click();
        QVERIFY(!panel.delete_box_shown());
        panel.delete_button->click();
        // Opens the panel while it is already open with the box showing. Each open() has to close
        // the box, not only one that follows a close.
        panel.open(true);
        QVERIFY(!panel.delete_box_shown());
    }

    void scroll_area_fits_the_height_limit() {
        SettingsPanel panel;
        panel.open(true, true);
        // A limit of 0 means no limit, so this gives the height of the whole content, which the
        // checks below use as their measure.
        panel.fit(0);
        const int full = panel.scroll_min_height();
        QVERIFY(full > 200);
        panel.fit(full + 200);
        QCOMPARE(panel.scroll_min_height(), full);
        // The scroll area gets the limit less 80, at most the full height and at least 120: 300
        // gives 220, while 50 would give -30 and is raised to 120. With full + 200 the result
        // would exceed the content, so it stays at full.
        panel.fit(300);
        QCOMPARE(panel.scroll_min_height(), 220);
        panel.fit(50); // a very short limit still leaves 120
        QCOMPARE(panel.scroll_min_height(), 120);
        // The limit is kept as it was given. Only the scroll area's height is raised to the
        // minimum.
        QCOMPARE(panel.height_limit(), 50);
    }

    // At the width the office gives it (320 at most), every text of the panel shows whole: labels wrap
    // inside the scroll area, buttons are wide enough for their words, and every button's text stands
    // out from its fill.
    void every_text_shows_inside_the_panel_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("width");
        QTest::newRow("Korean") << QStringLiteral("ko") << 320;
        QTest::newRow("English") << QStringLiteral("en") << 320;
        QTest::newRow("English, a phone's width") << QStringLiteral("en") << 290;
    }
    void every_text_shows_inside_the_panel() {
        QFETCH(QString, lang);
        QFETCH(int, width);
        // Chosen before the panel is built, so that its texts are created in this language and
        // measured as such.
        Lang::choose(lang);
        QWidget office;
        office.resize(1280, 720);
        // The office widget is the parent and deletes the panel when it goes out of scope, so
        // there is no delete here.
        auto* panel = new SettingsPanel(&office);
        office.show();
        QVERIFY(QTest::qWaitForWindowExposed(&office));
        panel->open(true, true);
        // Opens the deletion box so that its labels and buttons are measured too, and so that the
        // content is longer than the view and has to scroll.
        panel->delete_button->click();
        panel->fit(600);
        // As the office lays it out: its width, and its height once the frame after opening has refitted it.
        QVERIFY(QTest::qWaitFor([&] {
            // Set anew on every try, because the size hint changes while the layout settles. With
            // a width of 320 the left edge is at 912, which leaves 48 at the right, and the height
            // never passes the 600 given to fit().
            panel->setGeometry(1280 - width - 48, 60, width, qMin(panel->sizeHint().height(), 600));
            return panel->delete_box_shown() && panel->scroll_min_height() > 300;
        }, 1000));
        QCoreApplication::processEvents();
        auto* scroll = panel->findChild<QScrollArea*>();
        QVERIFY(scroll);
        // The visible part of the scroll area in the panel's own coordinates. Labels and buttons
        // are mapped to the same origin below, so the rectangles can be compared directly.
        const QRect view(scroll->viewport()->mapTo(panel, QPoint()), scroll->viewport()->size());
        QVERIFY(view.width() > 150);
        // The deletion box is scrolled into view a frame after it shows.
        QVERIFY(QTest::qWaitFor([&] {
            return view.contains(QRect(panel->delete_confirm->mapTo(panel, QPoint()), panel->delete_confirm->size()));
        }, 1000));

        int labels = 0;
        for (QLabel* l : panel->findChildren<QLabel*>()) {
            // isVisibleTo() leaves out labels in hidden sections but keeps those that are merely
            // scrolled out of view, which have to fit as well.
            if (!l->isVisibleTo(panel) || l->text().isEmpty())
                continue;
            const QRect box(l->mapTo(panel, QPoint()), l->size());
            const QRect inside = panel->contentsRect();
            // Only the left and right edges are checked, since a label inside the scroll area may
            // lie above or below the visible part.
            QVERIFY2(box.left() >= inside.left() && box.right() <= inside.right(), qPrintable(l->text()));
            if (scroll->isAncestorOf(l))
                QVERIFY2(box.left() >= view.left() && box.right() <= view.right(), qPrintable(l->text()));
            const QRect room = l->contentsRect();
            // Measures the text at the label's real width with practically unlimited height.
            // Wrapped text that needs too many lines then fails on height, and unwrapped text that
            // is too long fails on width.
            const QRect needed = l->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000),
                                                               l->wordWrap() ? int(Qt::TextWordWrap) : 0, l->text());
            QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
                     qPrintable(QStringLiteral("%1: %2x%3 in %4x%5").arg(l->text()).arg(needed.width()).arg(needed.height())
                                    .arg(room.width()).arg(room.height())));
            ++labels;
        }
        // Keeps the loop from passing because it skipped everything. The count of buttons further
        // down does the same.
        QVERIFY(labels >= 10);

        int buttons = 0;
        for (QPushButton* b : panel->findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(panel))
                continue;
            // Scrolled to, as the boss would, and looked at.
            if (scroll->isAncestorOf(b)) {
                // Scrolling moves the button within the panel, so it has to be finished, events
                // included, before the position is mapped and the picture taken.
                scroll->ensureWidgetVisible(b, 0, 0);
                QCoreApplication::processEvents();
            }
            const QRect box(b->mapTo(panel, QPoint()), b->size());
            if (scroll->isAncestorOf(b))
                QVERIFY2(view.contains(box), qPrintable(b->text()));
            // Asks for 12 pixels beyond the text: a word 80 wide needs a button of at least 92.
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + 12 <= b->width(), qPrintable(b->text()));
            // The picture is taken anew for each button, because the box only matches the pixels
            // at the present scroll position.
            const double best = text_contrast(panel->grab().toImage(), box);
            QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(b->text()).arg(best)));
            ++buttons;
        }
        QVERIFY(buttons >= 8);

        // The scroll bar is the dark panel's thin one, not the light bar of the default style.
        QScrollBar* bar = scroll->verticalScrollBar();
        QVERIFY(bar->isVisible());
        QVERIFY(bar->width() <= 10);
        // The button loop left the view scrolled to wherever its last button was. At the top the
        // handle is away from the lower end, so the point picked below lies on the groove.
        bar->setValue(0);
        QCoreApplication::processEvents();
        const QImage shot = panel->grab().toImage();
        const QPoint groove_end = bar->mapTo(panel, QPoint(bar->width() / 2, bar->height() - 4)); // below the handle
        // Lightness runs from 0 to 255, so a value under 100 means a dark groove.
        QVERIFY(shot.pixelColor(groove_end).lightness() < 100);
        Lang::choose(QStringLiteral("ko"));
    }
};

// Widgets need a full application object, which this main creates, unlike the variant without a
// GUI.
QTEST_MAIN(TestSettingsPanel)
#include "tst_settings_panel.moc"
