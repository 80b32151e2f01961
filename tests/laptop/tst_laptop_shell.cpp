// The laptop's frame and app host: dock rows, window geometry, the back steps, the icons and the
// role rules that decide which of them show.
#include "laptop_kit.h"
#include "laptop/boss_app.h"
#include "laptop/boss_laptop.h"
#include "laptop/dock_icon.h"

#include <QDir>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <ctime>

namespace {

// A small app screen that counts its openings and can take a back step of its own.
class ProbeApp : public BossApp {
public:
    using BossApp::BossApp;
    using BossApp::_text;
    // Counts the calls of opened(), so a test can tell a screen that was opened again from one
    // that was built anew: a rebuilt screen would start at 0.
    int openings = 0;
    int own_steps = 0; // back steps it still takes itself
    void opened() override { ++openings; }
    // Uses up one own step per call and reports whether there was one. With own_steps at 1 the
    // first call returns true and leaves 0, the second returns false; the first check keeps the
    // count from running below zero.
    bool back() override { return own_steps > 0 && own_steps-- > 0; }
};

// The order matters: visible_icons reports icons in it and set_up adds probes in it, so each
// expected list of ids in these tests has to keep it as well.
const QStringList ALL_IDS{QStringLiteral("messages"), QStringLiteral("sheet"), QStringLiteral("teams"), QStringLiteral("board"), QStringLiteral("factory"), QStringLiteral("market"), QStringLiteral("usage"), QStringLiteral("company"), QStringLiteral("execs"), QStringLiteral("appmaker")};

// Gives every built-in app a probe screen (the messenger and the sheet already exist).
void install_probes(BossLaptop& laptop, const QStringList& ids = ALL_IDS) {
    // An id that already has an icon is skipped, so the function can be called repeatedly on one
    // laptop; set_up relies on that when it passes one id at a time.
    for (const QString& id : ids)
        if (!laptop.dock_icon(id))
            laptop.install_app(id, [](BossLaptop* l) { return new ProbeApp(l); });
}

// Asks each icon's own hidden flag and not isVisible(), which also needs every parent to be shown.
// That way it works for a laptop that was never opened, as in icons_by_role.
QStringList visible_icons(const BossLaptop& laptop) {
    QStringList out;
    for (const QString& id : ALL_IDS)
        if (DockIcon* icon = laptop.dock_icon(id); icon && !icon->isHidden())
            out << id;
    return out;
}

// Counts the icons that sit directly in the named shelf and are not hidden themselves. A hidden
// shelf counts as 0 whatever it holds. The shelf must exist, since the pointer is used unchecked.
int icons_in(const BossLaptop& laptop, const char* shelf) {
    auto* w = laptop.findChild<QWidget*>(QLatin1String(shelf));
    int n = 0;
    for (auto* icon : w->findChildren<DockIcon*>(QString(), Qt::FindDirectChildrenOnly))
        n += icon->isHidden() ? 0 : 1;
    return w->isHidden() ? 0 : n;
}

// Finds a part of the laptop by its object name. An unknown name gives null, and most callers use
// the result at once, so renaming a part in the laptop means changing it here too.
QWidget* part(const BossLaptop& laptop, const char* name) { return laptop.findChild<QWidget*>(QLatin1String(name)); }

// A shown laptop of `size` with `icons` apps for the owner at level 3: the built-in ones, then probes in
// dock order until there are that many.
void set_up(BossLaptop& laptop, QSize size, bool phone, int icons) {
    // The role comes first because the loop below counts visible icons, which depend on it. The
    // owner at level 3 sees eight basic apps and "execs" but not "appmaker", so nine is the most
    // this function can reach.
    laptop.set_role({}, 3);
    // The count is taken anew before each id. For five icons, with "messages" and "sheet" already
    // there, "teams", "board" and "factory" are added; from "market" on the count is 5 and nothing
    // more is installed.
    for (const QString& id : ALL_IDS)
        if (visible_icons(laptop).size() < icons)
            install_probes(laptop, {id});
    laptop.resize(size);
    laptop.set_phone(phone);
    laptop.open({}, {});
    // Lets the waiting show, resize and layout events run, so that the tests read final geometry
    // and not the state before the first layout.
    QCoreApplication::processEvents();
}
} // namespace

// Each test builds its own laptop, so the tests don't depend on each other's windows. What they
// share is the process: the time zone set once at the start, and the installed translators, which
// a test has to take out again before it ends.
class TestLaptopShell : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test. The expected texts in time_texts_data hold
    // only in this zone, whatever the machine is set to.
    void initTestCase() {
        qputenv("TZ", "Asia/Seoul");
        // Makes the C library read the changed TZ variable; without it, a zone read earlier in the
        // process could stay in use.
        tzset();
    }

    // In each row the last three columns add up to the number of icons. The desktop splits them
    // over two dock rows with the odd one in the first (9 is 5 + 4, 5 is 3 + 2); the phone keeps
    // four in one dock row and puts the rest in the home grid (9 is 4 + 5).
    void dock_rows_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<int>("icons");
        QTest::addColumn<int>("first_row");
        QTest::addColumn<int>("second_row");
        QTest::addColumn<int>("grid");
        QTest::newRow("nine on the desktop") << QSize(1000, 700) << false << 9 << 5 << 4 << 0;
        QTest::newRow("eight on the desktop") << QSize(1000, 700) << false << 8 << 4 << 4 << 0;
        QTest::newRow("five on the desktop") << QSize(1000, 700) << false << 5 << 3 << 2 << 0;
        // Nearly as narrow as the phone rows, yet with the desktop's split: the form follows
        // set_phone, not the width.
        QTest::newRow("nine on a narrow laptop") << QSize(400, 700) << false << 9 << 5 << 4 << 0;
        QTest::newRow("six on the phone") << QSize(390, 760) << true << 6 << 4 << 0 << 2;
        QTest::newRow("nine on the phone") << QSize(390, 760) << true << 9 << 4 << 0 << 5;
        QTest::newRow("five on the phone") << QSize(390, 760) << true << 5 << 4 << 0 << 1;
    }
    void dock_rows() {
        QFETCH(QSize, size);
        QFETCH(bool, phone);
        QFETCH(int, icons);
        BossLaptop laptop;
        set_up(laptop, size, phone, icons);
        // Checks the set-up itself first; with a different number of icons the row counts below
        // would say nothing about the split.
        QCOMPARE(visible_icons(laptop).size(), icons);
        QFETCH(int, first_row);
        QFETCH(int, second_row);
        QFETCH(int, grid);
        QCOMPARE(icons_in(laptop, "dock_row1"), first_row);
        QCOMPARE(icons_in(laptop, "dock_row2"), second_row);
        QCOMPARE(icons_in(laptop, "laptop_home_grid"), grid);
        // The dock stays inside the screen, whatever the room.
        QWidget* dock = part(laptop, "laptop_dock");
        QVERIFY(dock->isVisible());
        // The dock's geometry is in its parent's coordinates and the screen's rect() in its own,
        // so this comparison holds only while the dock is a direct child of the screen.
        QVERIFY(part(laptop, "laptop_screen")->rect().contains(dock->geometry()));
    }

    // Six apps on the phone leave two for the home grid after the four in the dock, so the grid
    // has something to show before and after the app.
    void phone_app_hides_dock_and_grid_until_the_home_bar() {
        BossLaptop laptop;
        set_up(laptop, QSize(390, 760), true, 6);
        QVERIFY(part(laptop, "laptop_home_grid")->isVisible());
        QTest::mouseClick(laptop.dock_icon(QStringLiteral("teams")), Qt::LeftButton);
        QCOMPARE(laptop.open_app_id(), QStringLiteral("teams"));
        QVERIFY(!part(laptop, "laptop_dock")->isVisible());
        QVERIFY(!part(laptop, "laptop_home_grid")->isVisible());
        QVERIFY(part(laptop, "laptop_window")->isVisible());
        QTest::mouseClick(part(laptop, "laptop_home_bar"), Qt::LeftButton);
        // An empty id means that no app is open; the tests use this as the sign of being back on
        // the home screen or desktop.
        QCOMPARE(laptop.open_app_id(), QString());
        QVERIFY(part(laptop, "laptop_dock")->isVisible());
        QVERIFY(part(laptop, "laptop_home_grid")->isVisible());
    }

    // The limit is a screen height of 560: at 559 an open app takes the dock's room, at 560 the
    // dock stays. The two rows on either side catch a shift by one pixel.
    void short_screen_hides_the_dock_while_an_app_is_open_data() {
        QTest::addColumn<int>("screen_height");
        QTest::addColumn<bool>("dock");
        QTest::newRow("500 high") << 500 << false;
        QTest::newRow("559 high") << 559 << false;
        QTest::newRow("560 high") << 560 << true;
    }
    void short_screen_hides_the_dock_while_an_app_is_open() {
        QFETCH(int, screen_height);
        QFETCH(bool, dock);
        BossLaptop laptop;
        set_up(laptop, QSize(1000, screen_height + 16), false, 9); // the bezel adds 8 each side
        QCOMPARE(part(laptop, "laptop_screen")->height(), screen_height);
        QVERIFY(part(laptop, "laptop_dock")->isVisible()); // the desktop always shows it
        laptop.open_app(QStringLiteral("teams"));
        QCOMPARE(part(laptop, "laptop_dock")->isVisible(), dock);
        // The window's parent is the area apps may use. Its lower edge shows whether the room of a
        // hidden dock was really given to it.
        const QWidget* desk = part(laptop, "laptop_window")->parentWidget();
        // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge.
        // With the dock, the area ends 8 px above it; without, it reaches the foot of the screen.
        if (dock)
            QCOMPARE(desk->geometry().bottom() + 1, part(laptop, "laptop_dock")->y() - 8);
        else
            QCOMPARE(desk->geometry().bottom() + 1, screen_height);
        // Even on a short screen the dock must return with the desktop, or there would be no icons
        // left to open another app from.
        laptop.close_app();
        QVERIFY(part(laptop, "laptop_dock")->isVisible());
    }

    // The width is that of the whole laptop with its bezel, as set_up resizes the laptop itself.
    // The narrow form ends at 719; the widest row is there for the 1100 px cap on the window.
    void window_and_clock_by_width_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("narrow");
        QTest::newRow("719 wide") << 719 << true;
        QTest::newRow("720 wide") << 720 << false;
        QTest::newRow("1400 wide") << 1400 << false;
    }
    void window_and_clock_by_width() {
        QFETCH(int, width);
        QFETCH(bool, narrow);
        BossLaptop laptop;
        set_up(laptop, QSize(width, 700), false, 9);
        laptop.open_app(QStringLiteral("sheet"));
        const QWidget* window = part(laptop, "laptop_window");
        const QSize desk = window->parentWidget()->size();
        if (narrow) {
            // Narrow: 6 px free at the left, the top and the right, none at the bottom. The height
            // loses only the 6 px of the top, so the window ends exactly at the lower edge of its
            // area.
            QCOMPARE(window->geometry(), QRect(6, 6, desk.width() - 12, desk.height() - 6));
        } else {
            // The rounding has to match the laptop's to the pixel. An area 704 px wide gives
            // 633.6, rounded to 634, and a left edge at (704 - 634) / 2 = 35. The cap takes over
            // from an area of 1223 px on, where 90 % rounds to 1101.
            const int w = qMin(qRound(desk.width() * 0.9), 1100);
            const int h = qRound(desk.height() * 0.92);
            QCOMPARE(window->geometry(), QRect((desk.width() - w) / 2, (desk.height() - h) / 2, w, h));
        }
        // Narrow: the weekday and the time; wide: month, day, weekday and time.
        const QString clock = laptop.findChild<QLabel*>(QStringLiteral("laptop_clock"))->text();
        QCOMPARE(clock.contains(QStringLiteral("월 ")), !narrow);
        // The clock shows the current time, so only its shape can be checked: two digits for the
        // hour and two for the minute at the end.
        QVERIFY2(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d$")).match(clock).hasMatch(), qPrintable(clock));
    }

    // Back is offered to the innermost level first: the open app, then the app's window, then the
    // laptop. Each call may take just one of these steps.
    void back_steps_in_order() {
        BossLaptop laptop;
        set_up(laptop, QSize(1000, 700), false, 9);
        QSignalSpy closed(&laptop, &BossLaptop::closed);
        laptop.open_app(QStringLiteral("teams"));
        // The cast is right only for ids that set_up filled with a probe. "messages" and "sheet"
        // are the laptop's own screens and must not be cast like this.
        auto* app = static_cast<ProbeApp*>(laptop.app_widget(QStringLiteral("teams")));
        QCOMPARE(app->openings, 1);
        app->own_steps = 1;
        laptop.back(); // the app steps back inside itself
        QCOMPARE(laptop.open_app_id(), QStringLiteral("teams"));
        laptop.back(); // nothing left inside: the app closes
        QCOMPARE(laptop.open_app_id(), QString());
        QVERIFY(laptop.isVisible());
        QCOMPARE(laptop.findChild<QLabel*>(QStringLiteral("laptop_app_label"))->text(), QStringLiteral("바탕화면"));
        // Closing an app is not closing the laptop: the signal has to stay silent until the step
        // from the desktop.
        QCOMPARE(closed.count(), 0);
        laptop.back(); // on the desktop: the laptop closes
        QCOMPARE(closed.count(), 1);
        QVERIFY(!laptop.isVisible());
        // Built once, opened again on every opening, state kept.
        laptop.open({}, {});
        laptop.open_app(QStringLiteral("teams"));
        // The same pointer shows that the widget outlived both the closing of the app and that of
        // the laptop; the count of 2 below shows that it was told about the second opening.
        QCOMPARE(laptop.app_widget(QStringLiteral("teams")), app);
        QCOMPARE(app->openings, 2);
    }

    void open_shows_one_app_with_its_title_and_dot() {
        BossLaptop laptop;
        set_up(laptop, QSize(1000, 700), false, 9);
        laptop.open_app(QStringLiteral("teams"));
        // Opened without closing the first app, so the laptop itself must hide that one and move
        // the title, the label and the running dot over to the new one.
        laptop.open_app(QStringLiteral("board"));
        QVERIFY(!laptop.app_widget(QStringLiteral("teams"))->isVisible());
        QVERIFY(laptop.app_widget(QStringLiteral("board"))->isVisible());
        QCOMPARE(laptop.findChild<QLabel*>(QStringLiteral("laptop_title"))->text(), QStringLiteral("업무 현황"));
        QCOMPARE(laptop.findChild<QLabel*>(QStringLiteral("laptop_app_label"))->text(), QStringLiteral("업무 현황"));
        QVERIFY(laptop.dock_icon(QStringLiteral("board"))->running());
        QVERIFY(!laptop.dock_icon(QStringLiteral("teams"))->running());
        QVERIFY(!laptop.findChild<QLabel*>(QStringLiteral("laptop_hello"))->isVisible());
        laptop.open({}, {}); // the laptop always opens on the desktop
        QCOMPARE(laptop.open_app_id(), QString());
        QVERIFY(!laptop.dock_icon(QStringLiteral("board"))->running());
    }

    // Zero and negative counts give no text, 1 to 99 the number itself, and from 100 on the text
    // stays "99+", so it never grows past three characters.
    void badge_text_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("negative") << -3 << "";
        QTest::newRow("one") << 1 << "1";
        QTest::newRow("99") << 99 << "99";
        QTest::newRow("100") << 100 << "99+";
        QTest::newRow("150") << 150 << "99+";
    }
    void badge_text() {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(DockIcon::badge_text(count), text);
    }

    // Compares painted pixels, since an empty badge text alone would not rule out an empty bubble.
    // The icon need not be shown: grab() renders it offscreen.
    void badge_of_zero_draws_nothing() {
        DockIcon icon(QStringLiteral("메신저"), QColor(60, 180, 100), QStringLiteral("bubble"));
        const QImage plain = icon.grab().toImage();
        icon.set_badge(150);
        const QImage badged = icon.grab().toImage();
        icon.set_badge(0);
        QCOMPARE(icon.grab().toImage(), plain);
        // Without this the comparison above would also pass if badges were never painted.
        QVERIFY(badged != plain);
    }

    void press_opens_only_when_released_inside() {
        BossLaptop laptop;
        set_up(laptop, QSize(1000, 700), false, 9);
        DockIcon* icon = laptop.dock_icon(QStringLiteral("teams"));
        QSignalSpy pressed(icon, &DockIcon::pressed);
        QTest::mousePress(icon, Qt::LeftButton, {}, icon->rect().center());
        // The release goes to the icon although the point is 10 px left of it, just as Qt delivers
        // it to the widget that took the press.
        QTest::mouseRelease(icon, Qt::LeftButton, {}, QPoint(-10, icon->height() / 2)); // dragged off
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(laptop.open_app_id(), QString());
        // The release outside must have ended the press. If the icon still remembered it, this one
        // inside would count as a click.
        QTest::mouseRelease(icon, Qt::LeftButton, {}, icon->rect().center()); // a release without a press
        QCOMPARE(pressed.count(), 0);
        QTest::mouseClick(icon, Qt::RightButton);
        QCOMPARE(pressed.count(), 0);
        QTest::mouseClick(icon, Qt::LeftButton);
        // Exactly one signal for one full click, and the laptop answers it by opening the app that
        // belongs to the icon.
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(laptop.open_app_id(), QStringLiteral("teams"));
    }

    void titles_spread_into_the_gaps_only_in_english() {
        BossLaptop laptop;
        set_up(laptop, QSize(1000, 700), false, 9);
        // Without a translator the titles are the Korean source texts, which get no extra room
        // from the gaps.
        QCOMPARE(laptop.dock_icon(QStringLiteral("board"))->label_room(), 0);
        QTranslator english;
        // The translation is read from the Qt resources, so it has to be built into the test
        // program; otherwise load() returns false and the test stops here.
        QVERIFY(english.load(QStringLiteral(":/i18n/quorvel_en.qm")));
        QCoreApplication::installTranslator(&english);
        // A second laptop, built after the translator is installed, so that its titles are created
        // in English from the start.
        BossLaptop en;
        set_up(en, QSize(1000, 700), false, 9);
        QCOMPARE(en.dock_icon(QStringLiteral("board"))->title, QStringLiteral("Work board"));
        QCOMPARE(en.dock_icon(QStringLiteral("board"))->label_room(), 8); // gap 14 less 6
        // Other tests compare Korean texts and would fail with the translator still installed. If
        // a check above ends the test early, the translator's destructor takes it out.
        QCoreApplication::removeTranslator(&english);
    }

    // Which icons show, by role, server level and whether some office app may be managed.
    void icons_by_role_data() {
        QTest::addColumn<QJsonObject>("me");
        QTest::addColumn<int>("api");
        QTest::addColumn<bool>("manage");
        QTest::addColumn<QStringList>("icons");
        const QJsonObject exec{{QStringLiteral("role"), QStringLiteral("exec")}, {QStringLiteral("name"), QStringLiteral("kim")}};
        const QJsonObject guest{{QStringLiteral("role"), QStringLiteral("guest")}, {QStringLiteral("name"), QStringLiteral("lee")}};
        // Written in the order of ALL_IDS, because visible_icons returns its list in that order
        // and the lists are compared element by element.
        const QStringList owner_apps{QStringLiteral("messages"), QStringLiteral("sheet"), QStringLiteral("teams"), QStringLiteral("board"), QStringLiteral("factory"), QStringLiteral("market"), QStringLiteral("usage"), QStringLiteral("company")};
        const QStringList exec_apps{QStringLiteral("messages"), QStringLiteral("sheet"), QStringLiteral("board"), QStringLiteral("usage")};
        // For the owner the level alone decides: "execs" joins at 3 and "appmaker" at 4, and
        // having an app to manage changes nothing at level 2.
        QTest::newRow("owner, level 0") << QJsonObject() << 0 << false << owner_apps;
        QTest::newRow("owner, level 2") << QJsonObject() << 2 << true << owner_apps;
        QTest::newRow("owner, level 3") << QJsonObject() << 3 << false << (owner_apps + QStringList{QStringLiteral("execs")});
        QTest::newRow("owner, level 4") << QJsonObject() << 4 << false
                                        << (owner_apps + QStringList{QStringLiteral("execs"), QStringLiteral("appmaker")});
        // The next three rows belong together: an executive gets "appmaker" at level 5 only with
        // an app to manage, and such an app does not bring it at level 3.
        QTest::newRow("executive, level 5") << exec << 5 << false << exec_apps;
        QTest::newRow("executive, level 5, managing") << exec << 5 << true << (exec_apps + QStringList{QStringLiteral("appmaker")});
        QTest::newRow("executive, level 3, managing") << exec << 3 << true << exec_apps;
        // A guest sees none of the built-in apps. visible_icons looks only at the ids in ALL_IDS,
        // so the empty list says nothing about icons of office apps.
        QTest::newRow("guest, level 5") << guest << 5 << true << QStringList();
    }
    void icons_by_role() {
        QFETCH(QJsonObject, me);
        QFETCH(int, api);
        QFETCH(bool, manage);
        // Declared before the laptop and therefore destroyed after it: the laptop holds a pointer
        // to this object's bridge.
        AppListHome home;
        QVERIFY(home.start({QJsonObject{{QStringLiteral("id"), QStringLiteral("web")}, {QStringLiteral("manage"), manage}}}));
        BossLaptop laptop;
        laptop.bridge = &home.bridge;
        // All ids get an icon, whatever the role, so an icon missing from the result was hidden by
        // the role rules and not simply never installed.
        install_probes(laptop);
        laptop.set_role(me, api);
        const bool listed = api >= (json_role(me) == QStringLiteral("guest") ? BossLaptop::GUEST_APPS_API : BossLaptop::OFFICE_APPS_API);
        // The list of office apps comes from the server, so its arrival is waited for. The icons
        // are compared only afterwards, as an executive's "appmaker" depends on the manage flag in
        // that list.
        QTRY_COMPARE(laptop.office_apps.size(), listed ? 1 : 0);
        QFETCH(QStringList, icons);
        QCOMPARE(visible_icons(laptop), icons);
    }

    void hidden_apps_do_not_open() {
        BossLaptop laptop;
        install_probes(laptop);
        laptop.set_role({{QStringLiteral("role"), QStringLiteral("exec")}, {QStringLiteral("name"), QStringLiteral("kim")}}, 5);
        laptop.open_app(QStringLiteral("teams"));
        QCOMPARE(laptop.open_app_id(), QString());
        // Screens are built on first opening. A refused opening must stop before that, so no
        // widget of an app the role may not use comes into being.
        QVERIFY(!laptop.app_widget(QStringLiteral("teams"))); // not even built
        laptop.open_app(QStringLiteral("no-such-app"));
        // The id of an office app. This laptop was given no bridge to fetch a list through, so the
        // id is as unknown as the one before it.
        laptop.open_app(QStringLiteral("oa:web"));
        QCOMPARE(laptop.open_app_id(), QString());
        // Shows that opening works in this role, so the empty ids above come from refusing those
        // apps and not from a laptop that opens nothing.
        laptop.open_app(QStringLiteral("board"));
        QCOMPARE(laptop.open_app_id(), QStringLiteral("board"));
    }

    void demotion_closes_an_owner_only_app() {
        BossLaptop laptop;
        set_up(laptop, QSize(1000, 700), false, 9);
        laptop.open_app(QStringLiteral("company"));
        QVERIFY(part(laptop, "laptop_window")->isVisible());
        // The role changes while an app is open that only the owner has. The laptop must leave it
        // as with a normal close: window gone, greeting and desktop label back, running dot off.
        laptop.set_role({{QStringLiteral("role"), QStringLiteral("exec")}, {QStringLiteral("name"), QStringLiteral("kim")}}, 3);
        QCOMPARE(laptop.open_app_id(), QString());
        QVERIFY(!part(laptop, "laptop_window")->isVisible());
        QVERIFY(laptop.findChild<QLabel*>(QStringLiteral("laptop_hello"))->isVisible());
        QCOMPARE(laptop.findChild<QLabel*>(QStringLiteral("laptop_app_label"))->text(), QStringLiteral("바탕화면"));
        QVERIFY(!laptop.dock_icon(QStringLiteral("company"))->running());
        // An app the executive keeps stays open through a role change.
        laptop.open_app(QStringLiteral("board"));
        // Only the name differs from the role before; "board" is allowed to both, so nothing may
        // close.
        laptop.set_role({{QStringLiteral("role"), QStringLiteral("exec")}, {QStringLiteral("name"), QStringLiteral("park")}}, 3);
        QCOMPARE(laptop.open_app_id(), QStringLiteral("board"));
    }

    // Only the end of the greeting is given, because what stands before it can change with the
    // day. The phone's row starts at the end of the weekday and has no line about the dock.
    void greeting_by_role_and_form_data() {
        QTest::addColumn<QJsonObject>("me");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("expected"); // the greeting's end
        QTest::newRow("owner") << QJsonObject() << false << "사장님, 오늘도 화이팅!\n아래 Dock에서 앱을 여세요.";
        QTest::newRow("executive") << QJsonObject{{QStringLiteral("role"), QStringLiteral("exec")}, {QStringLiteral("name"), QStringLiteral("kim")}} << false
                                   << "kim님, 오늘도 화이팅!\n아래 Dock에서 앱을 여세요.";
        // This name is the owner's title, so it is not used for an executive; the greeting falls
        // back to the general word for one.
        QTest::newRow("executive with a placeholder name") << QJsonObject{{QStringLiteral("role"), QStringLiteral("exec")}, {QStringLiteral("name"), QStringLiteral("사장")}} << false
                                                           << "임원님, 오늘도 화이팅!\n아래 Dock에서 앱을 여세요.";
        QTest::newRow("markup stays text") << QJsonObject{{QStringLiteral("role"), QStringLiteral("exec")}, {QStringLiteral("name"), QStringLiteral("<b>kim</b>")}} << false
                                           << "<b>kim</b>님, 오늘도 화이팅!\n아래 Dock에서 앱을 여세요.";
        QTest::newRow("guest without apps") << QJsonObject{{QStringLiteral("role"), QStringLiteral("guest")}} << false
                                            << "손님님, 어서 오세요.\n이 층에는 아직 같이 쓸 수 있는 앱이 없어요.";
        QTest::newRow("owner's phone") << QJsonObject() << true << "요일\n사장님, 오늘도 화이팅!";
    }
    void greeting_by_role_and_form() {
        QFETCH(QJsonObject, me);
        QFETCH(bool, phone);
        BossLaptop laptop;
        laptop.set_phone(phone);
        laptop.set_role(me, 5);
        auto* hello = laptop.findChild<QLabel*>(QStringLiteral("laptop_hello"));
        // Names come from outside the program. As plain text, a name with tags in it is shown
        // letter by letter and not formatted.
        QCOMPARE(hello->textFormat(), Qt::PlainText);
        QFETCH(QString, expected);
        QVERIFY2(hello->text().endsWith(expected), qPrintable(hello->text()));
    }

    // The size is that of a phone from the start, but the form is not: only set_phone may change
    // the close button, the label, the home bar and the clock.
    void phone_form_and_back() {
        BossLaptop laptop;
        set_up(laptop, QSize(390, 760), false, 9);
        auto* close = laptop.findChild<QPushButton*>(QStringLiteral("laptop_close"));
        QCOMPARE(close->text(), QStringLiteral("덮기 ✕"));
        laptop.set_phone(true);
        QCOMPARE(close->text(), QStringLiteral("✕"));
        QVERIFY(!laptop.findChild<QLabel*>(QStringLiteral("laptop_app_label"))->isVisible());
        QVERIFY(part(laptop, "laptop_home_bar")->isVisible());
        // The phone's clock is the time alone, anchored at both ends, and its hour may have a
        // single digit.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d\\d$"))
                    .match(laptop.findChild<QLabel*>(QStringLiteral("laptop_clock"))->text())
                    .hasMatch());
        laptop.set_phone(false);
        QCOMPARE(close->text(), QStringLiteral("덮기 ✕"));
        QVERIFY(!part(laptop, "laptop_home_bar")->isVisible());
        QVERIFY(laptop.findChild<QLabel*>(QStringLiteral("laptop_app_label"))->isVisible());
    }

    void corner_mask_rounds_the_screen_corners() {
        BossLaptop laptop;
        set_up(laptop, QSize(800, 600), false, 9);
        // The pixel positions below equal widget coordinates only at a device pixel ratio of 1; on
        // a scaled display the image would be larger.
        const QImage shot = laptop.grab().toImage();
        const QColor bezel = shot.pixelColor(2, 300); // the bezel's side
        // The screen starts 8 px in; its corner pixel is covered in the bezel's colour, a pixel a
        // little further in along the diagonal shows the wallpaper.
        QCOMPARE(shot.pixelColor(8, 8), bezel);
        // The last pixel of the screen at the lower right: 800 - 8 - 1 = 791 and 600 - 8 - 1 =
        // 591.
        QCOMPARE(shot.pixelColor(791, 591), bezel);
        // This point is at mid-height, 6 px inside the screen's left edge. Together with the
        // centre below it shows that the bezel's colour fills the corners and not the whole
        // picture.
        QVERIFY(shot.pixelColor(14, 300) != bezel);
        QVERIFY(shot.pixelColor(400, 300) != bezel);
    }

    void same_form_changes_nothing() {
        BossLaptop laptop;
        set_up(laptop, QSize(800, 600), false, 9);
        QWidget* dock = part(laptop, "laptop_dock");
        dock->move(1, 1); // would be undone by a layout pass
        laptop.set_phone(false);
        // The odd position survived, so setting the form it already had ran no layout. The real
        // change below must move the dock again.
        QCOMPARE(dock->pos(), QPoint(1, 1));
        laptop.set_phone(true);
        QVERIFY(dock->pos() != QPoint(1, 1));
    }

    void title_font_shrinks_to_fit_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("room");
        QTest::addColumn<bool>("full_size");
        QTest::newRow("short title") << "팀" << 0 << true;
        QTest::newRow("long title") << "A very long application title" << 0 << false;
    }
    void title_font_shrinks_to_fit() {
        QFETCH(QString, title);
        QFETCH(int, room);
        QFETCH(bool, full_size);
        DockIcon icon(title, Qt::blue, QStringLiteral("letter"));
        icon.set_icon_size(48);
        icon.set_label_room(room);
        const int px = icon.title_font_size();
        // The limits are 9 and 12 px. The long title's exact size depends on the fonts of the
        // machine, so only "smaller than 12" is expected of it.
        QVERIFY(px >= 9 && px <= 12);
        QCOMPARE(px == 12, full_size);
    }

    void a_title_larger_than_the_smallest_size_is_never_cut() {
        // The size is chosen by the same measure the title is painted with: a title that fits at a
        // size is never elided at it, whatever fractions its width has.
        const QStringList titles{QStringLiteral("Employees"), QStringLiteral("Work board"), QStringLiteral("Leave requests"), QStringLiteral("Office apps"),
                                 QStringLiteral("Messenger"), QStringLiteral("Executives"), QStringLiteral("직원"), QStringLiteral("업무 현황")};
        for (const QString& title : titles) {
            DockIcon icon(title, Qt::blue, QStringLiteral("letter"));
            icon.set_icon_size(48);
            // Trying every room from 0 to 24 px moves the width past each title's limits one pixel
            // at a time, where a difference of a fraction between measuring and painting would
            // show.
            for (int room = 0; room <= 24; ++room) {
                icon.set_label_room(room);
                const int px = icon.title_font_size();
                if (px == 9)
                    continue; // the smallest size elides what still does not fit
                QFont f = icon.font();
                f.setPixelSize(px);
                // Must be the same width the icon works with: its own less 4 px, plus the extra
                // room. With a room of 8 the title may be 4 px wider than the icon.
                const int width = icon.width() - 4 + room;
                QVERIFY2(QFontMetrics(f).elidedText(title, Qt::ElideRight, width) == title,
                         qPrintable(QStringLiteral("%1 at %2 px in %3 px").arg(title).arg(px).arg(width)));
            }
        }
    }

    void host_helpers() {
        BossLaptop laptop;
        // The lists are filled directly, without opening the laptop. Only alice has a display
        // name, so bob and an unknown name both come back as they were given.
        laptop.employees = {QJsonObject{{QStringLiteral("name"), QStringLiteral("alice")}, {QStringLiteral("displayName"), QStringLiteral("앨리스")}}, QJsonObject{{QStringLiteral("name"), QStringLiteral("bob")}}};
        laptop.teams = {QJsonObject{{QStringLiteral("name"), QStringLiteral("hq")}, {QStringLiteral("members"), QJsonArray{QStringLiteral("alice")}}}};
        QCOMPARE(laptop._dn(QStringLiteral("alice")), QStringLiteral("앨리스"));
        QCOMPARE(laptop._dn(QStringLiteral("bob")), QStringLiteral("bob"));
        QCOMPARE(laptop._dn(QStringLiteral("nobody")), QStringLiteral("nobody"));
        QCOMPARE(laptop._find(QStringLiteral("nobody")), QJsonObject());
        // A team has no role, so the helper gives an empty string; the next line shows that the
        // team was found all the same.
        QCOMPARE(json_role(laptop._find_team(QStringLiteral("hq"))), QString());
        QCOMPARE(laptop._find_team(QStringLiteral("hq")).value(QStringLiteral("name")).toString(), QStringLiteral("hq"));
        QCOMPARE(laptop._find_team(QStringLiteral("elsewhere")), QJsonObject());
        // No role has been set yet, and the laptop then grants what the owner may do.
        QVERIFY(laptop._can(QStringLiteral("terminal")));
        laptop.set_role({{QStringLiteral("role"), QStringLiteral("guest")}}, 5);
        QVERIFY(!laptop._can(QStringLiteral("terminal")));
        QVERIFY(laptop._is_guest());
        // An executive has just the permissions listed: "hire" is there and "terminal" is not. The
        // role set before must leave nothing behind.
        laptop.set_role({{QStringLiteral("role"), QStringLiteral("exec")}, {QStringLiteral("perms"), QJsonArray{QStringLiteral("hire")}}}, 5);
        QVERIFY(laptop._can(QStringLiteral("hire")));
        QVERIFY(!laptop._can(QStringLiteral("terminal")));
    }

    // A text of at most two lines shows, at each width it gets, the most of the text those two lines
    // hold, ending in "…"; a narrower window cuts it shorter and widening it again shows more.
    void text_of_some_lines_is_cut_at_its_width() {
        QString whole;
        for (int i = 0; i < 60; ++i)
            whole += QStringLiteral("낱말%1 ").arg(i);
        // The space after the last word has to go, because the tooltip is compared with this text
        // exactly.
        whole = whole.trimmed();
        ProbeApp app(nullptr);
        QLabel* label = ProbeApp::_text(&app, whole, 13, Qt::white, 2);
        const auto shown_at = [&](int width) {
            // The label learns its width from the layout, so the window is resized and shown and
            // the events are run before the text is read.
            app.resize(width, 400);
            app.show();
            QCoreApplication::processEvents();
            const QString shown = label->text();
            const QFontMetrics fm(label->font());
            const int w = label->contentsRect().width();
            // Counts the lines the text wraps to at the label's own inner width. The height of
            // 10000 is only there so that it never limits the result.
            const auto lines = [&](const QString& t) {
                return fm.boundingRect(QRect(0, 0, w, 10000), Qt::TextWordWrap, t).height() / fm.lineSpacing();
            };
            // The check macros leave the function with a plain return when they fail, which a
            // lambda returning a QString can't do. This inner one returns nothing; the callers ask
            // currentTestFailed() afterwards.
            [&] {
                QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
                const QString kept = shown.chopped(1);
                QVERIFY(whole.startsWith(kept));
                QCOMPARE(lines(shown), 2);
                // One more character of the text would not fit.
                QCOMPARE(lines(whole.left(kept.size() + 1) + QChar(0x2026)), 3);
                // The label shows both lines whole.
                QVERIFY(label->height() >= fm.lineSpacing() * 2);
                QCOMPARE(label->toolTip(), whole);
            }();
            return shown;
        };
        const QString wide = shown_at(900);
        QVERIFY(!QTest::currentTestFailed());
        const QString narrow = shown_at(380);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(narrow.size() < wide.size());
        // Back at the first width the text must be the same again, which works only if it is cut
        // from the whole text each time and not from what was shown last.
        QCOMPARE(shown_at(900), wide);
        // A text that fits is shown whole.
        QLabel* fits = ProbeApp::_text(&app, QStringLiteral("짧은 말"), 13, Qt::white, 2);
        QCoreApplication::processEvents();
        QCOMPARE(fits->text(), QStringLiteral("짧은 말"));
    }

    // Only a home folder at the very start of the path becomes "~", for both the mac and the linux
    // form; the same words further inside a path stay as they are.
    void short_path_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("mac home") << "/Users/dev/work/app" << "~/work/app";
        QTest::newRow("linux home") << "/home/dev/work" << "~/work";
        QTest::newRow("the home folder itself") << "/home/dev" << "~";
        QTest::newRow("home inside a path") << "/srv/home/dev/x" << "/srv/home/dev/x";
        QTest::newRow("no home") << "/opt/app" << "/opt/app";
        QTest::newRow("empty") << "" << "";
    }
    void short_path() {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QCOMPARE(BossLaptop::_short_path(path), shown);
    }

    // The zone is Asia/Seoul (UTC+9, set for the whole test).
    void time_texts_data() {
        QTest::addColumn<QString>("ts");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("day");
        // 15:04 UTC is 00:04 on the next day in Seoul: the day label moves on and the hour after
        // midnight is written as 12, not 0. The fraction of a second is accepted and not shown.
        QTest::newRow("afternoon UTC") << "2026-03-01T15:04:05.123Z" << "오전 12:04" << "2026년 3월 2일 (월)";
        QTest::newRow("late evening UTC") << "2026-03-01T23:30:00Z" << "오전 8:30" << "2026년 3월 2일 (월)";
        // 03:00 UTC is noon, which belongs to the afternoon and is written as 12.
        QTest::newRow("morning UTC") << "2026-03-02T03:00:00Z" << "오후 12:00" << "2026년 3월 2일 (월)";
        // A time without a zone is taken as UTC: 05:15 becomes 14:15, shown as 2:15 in the
        // afternoon. Read as local time it would be 5:15 in the morning.
        QTest::newRow("no zone given") << "2026-03-02T05:15:00" << "오후 2:15" << "2026년 3월 2일 (월)";
        QTest::newRow("empty") << "" << "" << "";
        // Text that can't be read as a time gives empty labels, the same as an empty one.
        QTest::newRow("not a time") << "yesterday" << "" << "";
    }
    void time_texts() {
        QFETCH(QString, ts);
        QFETCH(QString, time);
        QFETCH(QString, day);
        QCOMPARE(BossLaptop::_time_label(ts), time);
        QCOMPARE(BossLaptop::_day_label(ts), day);
    }

    void ask_runs_only_the_last_action() {
        BossLaptop laptop;
        ProbeApp app(&laptop);
        app.resize(400, 300);
        app.show();
        int first = 0;
        int second = 0;
        app._ask(QStringLiteral("삭제"), QStringLiteral("지울까요?"), QStringLiteral("삭제"), [&] { ++first; });
        // Asked while the first question is still unanswered. Its action must replace the earlier
        // one; if both stayed connected, one confirmation would run two actions.
        app._ask(QStringLiteral("삭제"), QStringLiteral("정말요?"), QStringLiteral("삭제"), [&] { ++second; });
        auto* dialog = app.findChild<QDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        dialog->accept();
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);
    }

    // Offscreen pictures of the desktop, an open app and the phone form, in Korean and English, into
    // the folder QUORVEL_SHOT names.
    void shots() {
        const QString dir = qEnvironmentVariable("QUORVEL_SHOT"); // a folder for the pictures
        // Skipped in normal runs, where the variable is not set. mkpath also succeeds for a folder
        // that exists already, so pictures can be written over.
        if (dir.isEmpty() || !QDir().mkpath(dir))
            QSKIP("QUORVEL_SHOT names no folder for the pictures");
        for (const QString& lang : {QStringLiteral("ko"), QStringLiteral("en")}) {
            // Lives for one round of the loop and is installed before the laptops are built, so
            // that their texts are created in that language.
            QTranslator english;
            if (lang == QLatin1String("en")) {
                QVERIFY(english.load(QStringLiteral(":/i18n/quorvel_en.qm")));
                QCoreApplication::installTranslator(&english);
            }
            BossLaptop laptop;
            set_up(laptop, QSize(960, 620), false, 9);
            laptop.on_messenger(QStringLiteral("alice"), {});
            laptop.grab().save(dir + QStringLiteral("/laptop_desktop.%1.png").arg(lang));
            laptop.open_app(QStringLiteral("teams"));
            laptop.grab().save(dir + QStringLiteral("/laptop_app.%1.png").arg(lang));
            laptop.close_app();
            // 600 px is below the limit of 720, so this picture shows the narrow form.
            laptop.resize(600, 560);
            laptop.grab().save(dir + QStringLiteral("/laptop_narrow.%1.png").arg(lang));
            BossLaptop phone;
            set_up(phone, QSize(390, 760), true, 9);
            phone.grab().save(dir + QStringLiteral("/phone_home.%1.png").arg(lang));
            phone.open_app(QStringLiteral("sheet"));
            phone.grab().save(dir + QStringLiteral("/phone_app.%1.png").arg(lang));
            QCoreApplication::removeTranslator(&english);
        }
    }

private:
    // Kept out of the private slots, because Qt Test would otherwise treat it as a test function.
    // An object without a role, such as the owner's empty one, gives an empty string.
    static QString json_role(const QJsonObject& me) { return me.value(QStringLiteral("role")).toString(); }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestLaptopShell)
#include "tst_laptop_shell.moc"
