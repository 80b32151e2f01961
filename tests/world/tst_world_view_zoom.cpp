// The world view's zoom, camera band, keys and floor changes.
#include "core/app_paths.h"
#include "core/config_file.h"
#include "world/boss.h"
#include "world/frame_clock.h"
#include "world/layout.h"
#include "world/world_view.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

// Checks how a WorldView turns its size, wheel, pinch, keys and floor changes into zoom, camera
// limits and boss movement. The zoom comes from fit_zoom plus a number of user steps, kept
// separately for landscape and portrait and saved in ui.cfg. A view reads those steps when it is
// made, so init removes the file before each test and data row. Most tests start with open, which
// gives a shown view of known size, and boss movement is driven by ticking the shared FrameClock.
class TestWorldViewZoom : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;

    static QString ui() { return AppPaths::user_file(QStringLiteral("ui.cfg")); }
    static int stored(const char* key) {
        // The fallback of -99 is a value no test expects, so a key that was never written can't
        // pass for a stored 0.
        return ConfigFile::read(ui(), QStringLiteral("office"), QLatin1String(key), -99).toInt();
    }
    // A shown view of `size` view units at pixel ratio 1.
    static void open(WorldView& view, QSize size) {
        // At ratio 1 view units equal physical pixels, which lets `expected` hand the same size to
        // fit_zoom.
        view.set_pixel_ratio(1.0);
        view.resize(size);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.zoom() > 0);
    }
    static int expected(WorldView& view, QSize size, int steps) {
        // Uses the real map's size, so the tests hold no zoom numbers that would go stale when the
        // floor plan changes.
        return WorldView::fit_zoom(size, view.office().map_rect().size(), 1.0, steps);
    }

private slots:
    void initTestCase() { AppPaths::set_user_dir(_dir.path()); }
    void init() { QFile::remove(ui()); }

    void zoom_fits_the_orientation_data() {
        QTest::addColumn<QSize>("physical");
        QTest::addColumn<QSizeF>("map");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("zoom");
        // Landscape takes the tighter side and rounds down: 2700 / 1000 = 2.7 and 1160 / 400 =
        // 2.9, so 2.
        QTest::newRow("landscape 2.7 across, 2.9 down") << QSize(2700, 1160) << QSizeF(1000, 400) << 1.0 << 0 << 2;
        QTest::newRow("landscape too small still 1") << QSize(500, 300) << QSizeF(1000, 400) << 1.0 << 0 << 1;
        // Portrait goes by height alone: 2500 / 400 = 6.25 gives 6, although the width would allow
        // only 2.7.
        QTest::newRow("portrait fills the height") << QSize(1080, 2500) << QSizeF(400, 400) << 2.6 << 0 << 6;
        // The height gives just 0.6, so the minimum decides: 1.25 x 2.0 = 2.5, rounded up to 3.
        QTest::newRow("portrait minimum 1.25 x 2 = 3") << QSize(300, 600) << QSizeF(1000, 1000) << 2.0 << 0 << 3;
        QTest::newRow("portrait minimum 2") << QSize(300, 600) << QSizeF(1000, 1000) << 1.0 << 0 << 2;
        // Tells the two rules apart: by height 800 / 200 = 4, while the landscape rule would stop
        // at 800 / 400 = 2.
        QTest::newRow("square is portrait") << QSize(800, 800) << QSizeF(400, 200) << 1.0 << 0 << 4;
        QTest::newRow("steps add") << QSize(2700, 1160) << QSizeF(1000, 400) << 1.0 << 3 << 5;
        QTest::newRow("at most 12") << QSize(2700, 1160) << QSizeF(1000, 400) << 1.0 << 10 << 12;
        // The fit of 6 less 10 steps would be -4; the result is held at 1.
        QTest::newRow("at least 1") << QSize(1080, 2500) << QSizeF(400, 400) << 2.6 << -10 << 1;
        // A map without size can't be divided by, so the answer is the smallest zoom.
        QTest::newRow("empty map") << QSize(800, 600) << QSizeF() << 1.0 << 0 << 1;
    }
    void zoom_fits_the_orientation() {
        QFETCH(QSize, physical);
        QFETCH(QSizeF, map);
        QFETCH(double, ratio);
        QFETCH(int, steps);
        QFETCH(int, zoom);
        QCOMPARE(WorldView::fit_zoom(physical, map, ratio, steps), zoom);
    }

    void steps_stop_at_the_zoom_bounds_data() {
        QTest::addColumn<int>("step");
        QTest::newRow("in") << 1;
        QTest::newRow("out") << -1;
    }
    void steps_stop_at_the_zoom_bounds() {
        QFETCH(int, step);
        WorldView view;
        open(view, QSize(1200, 500));
        QVERIFY(view.is_landscape());
        QCOMPARE(view.zoom(), expected(view, QSize(1200, 500), 0));
        const int bound = step > 0 ? WorldView::MAX_ZOOM : WorldView::MIN_ZOOM;
        for (int i = 0; i < 25; ++i)
            view.zoom_step(step);
        const int at = view.zoom_steps(true);
        // Either limit may come first, the zoom bound or the step count, depending on the map's
        // size; both are accepted.
        QVERIFY(view.zoom() == bound || at == step * WorldView::MAX_STEPS);
        const int zoom = view.zoom();
        QCOMPARE(stored("zoom_land"), at);
        // With the file gone, the stored value read below can only come from the next zoom_step.
        QFile::remove(ui());
        view.zoom_step(step);
        QCOMPARE(view.zoom(), zoom);
        QCOMPARE(view.zoom_steps(true), at); // taken back
        QCOMPARE(stored("zoom_land"), at);   // and still written
        QCOMPARE(view.camera().zoom(), zoom);
    }

    void orientations_keep_their_own_steps() {
        WorldView view;
        open(view, QSize(1200, 500));
        view.zoom_step(1);
        QCOMPARE(view.zoom_steps(true), 1);
        QCOMPARE(view.zoom(), expected(view, QSize(1200, 500), 1));
        // Taller than wide now, so the view switches to its portrait steps, which are still 0, and
        // fits anew.
        view.resize(500, 900);
        QVERIFY(!view.is_landscape());
        QCOMPARE(view.zoom_steps(false), 0);
        QCOMPARE(view.zoom(), expected(view, QSize(500, 900), 0));
        QCOMPARE(stored("zoom_land"), 1);
        // Reads 0 and not the -99 fallback: saving writes both orientations, even the one that was
        // never stepped.
        QCOMPARE(stored("zoom_port"), 0);
    }

    void ui_cfg_round_trip_keeps_other_sections() {
        ConfigFile::write(ui(), QStringLiteral("work"), QStringLiteral("width"), 640);
        // The settings have to be on disk before the view is made, since it is asked for its steps
        // before it is even shown.
        ConfigFile::write(ui(), QStringLiteral("office"), QStringLiteral("zoom_land"), -2);
        ConfigFile::write(ui(), QStringLiteral("office"), QStringLiteral("zoom_port"), QStringLiteral("lots"));
        WorldView view;
        QCOMPARE(view.zoom_steps(true), -2);
        QCOMPARE(view.zoom_steps(false), 0); // not a number
        open(view, QSize(500, 900));
        view.zoom_step(1);
        QCOMPARE(stored("zoom_port"), 1);
        QCOMPARE(stored("zoom_land"), -2);
        QCOMPARE(ConfigFile::read(ui(), QStringLiteral("work"), QStringLiteral("width")).toInt(), 640);
        // Just the two zoom keys remain in the section, so saving adds no others.
        QCOMPARE(ConfigFile::section(ui(), QStringLiteral("office")).size(), 2);
    }

    void pinch_steps_past_its_thresholds_data() {
        QTest::addColumn<QList<double>>("factors");
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("left");
        // The factors multiply up: 1.2 alone is not enough, 1.2 x 1.1 = 1.32 is. A step sets the
        // scale back to 1; had 1.2 already stepped, 1.1 would be left over.
        QTest::newRow("1.2 then 1.1 is one in") << QList<double>{1.2, 1.1} << 1 << 1.0;
        // A pinch short of the threshold is kept, so later factors continue from 0.8.
        QTest::newRow("0.8 is none") << QList<double>{0.8} << 0 << 0.8;
        QTest::newRow("0.7 is one out") << QList<double>{0.7} << -1 << 1.0;
        // Zero, negative and NaN factors must not reach the product, which could not recover from
        // a 0 or a NaN.
        QTest::newRow("nonsense ignored") << QList<double>{0.0, -3.0, qQNaN()} << 0 << 1.0;
    }
    void pinch_steps_past_its_thresholds() {
        QFETCH(QList<double>, factors);
        QFETCH(int, steps);
        QFETCH(double, left);
        WorldView view;
        open(view, QSize(500, 900)); // portrait: at least zoom 2, so one step out is possible
        for (double f : factors)
            view.pinch(f);
        QCOMPARE(view.zoom_steps(false), steps);
        QCOMPARE(view.pinch_scale(), left);
    }

    void wheel_and_native_pinch_step_the_zoom() {
        WorldView view;
        open(view, QSize(1200, 500));
        const QPointF at(100, 100);
        // An angle delta of 120 is one notch of an ordinary mouse wheel and makes one step.
        QWheelEvent up(at, view.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &up);
        QVERIFY(up.isAccepted());
        QCOMPARE(view.zoom_steps(true), 1);
        // Half a notch is remembered without a step; sending the same event again completes -120
        // and takes one step out.
        QWheelEvent half(at, view.mapToGlobal(at), QPoint(), QPoint(0, -60), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &half);
        QCOMPARE(view.zoom_steps(true), 1);
        QApplication::sendEvent(&view, &half);
        QCOMPARE(view.zoom_steps(true), 0);
        // Qt reports a native zoom as the change in scale, so 0.4 stands for a factor of 1.4, past
        // the 1.32 that is enough in the pinch test.
        QNativeGestureEvent grow(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at,
                                 view.mapToGlobal(at), 0.4, QPointF());
        QApplication::sendEvent(&view, &grow);
        QCOMPARE(view.zoom_steps(true), 1);
    }

    void ctrl_keys_step_only_while_shown() {
        WorldView view;
        open(view, QSize(1200, 500));
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTest::keyClick(&view, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(view.zoom_steps(true), 1);
        QTest::keyClick(&view, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(view.zoom_steps(true), 0);
        QTest::keyClick(&view, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(view.zoom_steps(true), 1);
        const int after = view.zoom_steps(true);
        // The last argument marks the press as auto-repeat, as when the key is held down.
        QTest::simulateEvent(&view, true, Qt::Key_Equal, Qt::ControlModifier, QStringLiteral("="), true);
        QCOMPARE(view.zoom_steps(true), after); // a repeat does nothing
        view.hide();
        // The key goes straight to the hidden view, so it is the view itself that must ignore it.
        QTest::keyClick(&view, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(view.zoom_steps(true), after);
    }

    void key_direction_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QPointF>("dir");
        // Two directions at once are scaled to length 1, so a diagonal is no faster: 0.707² +
        // 0.707² = 1. Up is negative because y grows downwards.
        const double h = std::sqrt(0.5);
        QTest::newRow("right") << QList<int>{Qt::Key_D} << QPointF(1, 0);
        // Both keys mean left; they count as one direction and don't add up to -2.
        QTest::newRow("arrow and letter once") << QList<int>{Qt::Key_Left, Qt::Key_A} << QPointF(-1, 0);
        QTest::newRow("opposites cancel") << QList<int>{Qt::Key_W, Qt::Key_Down} << QPointF(0, 0);
        QTest::newRow("diagonal length 1") << QList<int>{Qt::Key_Up, Qt::Key_D} << QPointF(h, -h);
        QTest::newRow("other keys") << QList<int>{Qt::Key_Q, Qt::Key_Space} << QPointF(0, 0);
    }
    void key_direction() {
        QFETCH(QList<int>, keys);
        QFETCH(QPointF, dir);
        WorldView view;
        open(view, QSize(1200, 500));
        // All keys are pressed before any is released, so the direction is read while they are
        // held together.
        for (int k : keys)
            QTest::keyPress(&view, Qt::Key(k));
        QCOMPARE(view.key_direction(), dir);
        for (int k : keys)
            QTest::keyRelease(&view, Qt::Key(k));
        QCOMPARE(view.key_direction(), QPointF());
    }

    void keys_move_the_boss_while_allowed_data() {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("moves");
        QTest::newRow("allowed") << true << true << true;
        QTest::newRow("can_move says no") << false << true << false;
        QTest::newRow("input disabled") << true << false << false;
    }
    void keys_move_the_boss_while_allowed() {
        QFETCH(bool, allowed);
        QFETCH(bool, enabled);
        QFETCH(bool, moves);
        WorldView view;
        open(view, QSize(1200, 500));
        // Either gate alone, this callback or the input switch, is enough to keep the boss still.
        view.can_move = [allowed] { return allowed; };
        view.set_input_enabled(enabled);
        Boss* boss = view.office().boss;
        QVERIFY(boss);
        const QPointF start = boss->position;
        QTest::keyPress(&view, Qt::Key_Down);
        // Five ticks make a quarter of a second, time enough for a change of position to show.
        for (int i = 0; i < 5; ++i)
            FrameClock::shared().tick(0.05);
        QCOMPARE(boss->input_dir, moves ? QPointF(0, 1) : QPointF());
        QCOMPARE(boss->position != start, moves);
        QTest::keyRelease(&view, Qt::Key_Down);
        // The boss's direction is checked after another tick, which carries the key's release over
        // to it.
        FrameClock::shared().tick(0.05);
        QCOMPARE(boss->input_dir, QPointF());
    }

    void a_press_on_the_world_takes_the_focus_from_a_field() {
        QWidget screen;
        // Both children belong to `screen`, which deletes them when it goes out of scope.
        auto* view = new WorldView(&screen);
        auto* field = new QLineEdit(&screen);
        view->set_pixel_ratio(1.0);
        screen.resize(800, 400);
        view->setGeometry(0, 0, 800, 400);
        field->setGeometry(10, 10, 100, 24);
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        field->setFocus();
        QVERIFY(field->hasFocus());
        // The point lies well outside the field, which covers x 10 to 109 and y 10 to 33, so the
        // press is on the world.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(400, 300));
        QVERIFY(!field->hasFocus());
        QCOMPARE(view->zoom_steps(true), 0);
    }

    void a_held_key_stands_a_seated_boss_up() {
        WorldView view;
        open(view, QSize(1200, 500));
        OfficeWorld& w = view.office();
        Boss* boss = w.boss;
        QVERIFY(!w.boss_chairs().isEmpty());
        const OfficeWorld::Chair chair = w.boss_chairs().last();
        // The boss has to stand near a chair for boss_sit to accept; this is 8 units below its
        // centre.
        boss->place_at(OfficeWorld::chair_centre(chair) + QPointF(0, 8), QStringLiteral("down"));
        QVERIFY(w.boss_sit());
        // Sitting down takes several frames, so `seated` is awaited for at most 100 ticks, or 5
        // simulated seconds.
        for (int i = 0; i < 100 && !boss->seated; ++i)
            FrameClock::shared().tick(0.05);
        QVERIFY(boss->seated);
        // One more tick without a key shows that it is the key press below, and not time passing,
        // that ends the sitting.
        FrameClock::shared().tick(0.05);
        QVERIFY(boss->seated); // nothing held: stays
        QTest::keyPress(&view, Qt::Key_Down);
        for (int i = 0; i < 40 && boss->seated; ++i)
            FrameClock::shared().tick(0.05);
        QVERIFY(!boss->seated);
        QTest::keyRelease(&view, Qt::Key_Down);
    }

    void the_band_centres_the_boss_between_the_bars() {
        WorldView view;
        open(view, QSize(1200, 500));
        view.set_pixel_ratio(2.0);
        // Read after the ratio change, since the fit depends on physical pixels, now 2400 x 1000.
        const int z = view.zoom();
        view.set_reserved(40, 100);
        const Camera& camera = view.camera();
        // World units per view unit. At zoom 4, for example, k is 0.5 and the 40 reserved at the
        // top cover 20 world units.
        const double k = 2.0 / z;
        // Half the difference between the bars moves the view's centre to the middle of the free
        // band: at k = 0.5, (50 - 20) / 2 = 15.
        QCOMPARE(camera.offset(), QPointF(0, (100 * k - 40 * k) / 2));
        const QRectF map = view.office().map_rect();
        // The free height in world units: 1000 physical pixels over the zoom, less both bars. At
        // zoom 4 that is 250 - 70 = 180.
        const double band = 1000.0 / z - 140 * k;
        // A map lower than the band gets half the spare room on either side; a taller one gets
        // none.
        const double pad_y = std::max(0.0, (band - map.height()) / 2);
        // The limits reach past the map by the height of each bar, so its edges can be scrolled
        // clear of them, and are cut to whole units.
        QCOMPARE(camera.limits().top(), std::trunc(map.top() - pad_y - 40 * k));
        QCOMPARE(camera.limits().bottom(), std::trunc(map.bottom() + pad_y + 100 * k));
        // World points to view units: the camera's transform over the pixel ratio.
        const QPointF p(48, 80);
        QCOMPARE(view.world_to_local(p), camera.world_to_screen(p) / 2.0);
        // The zoom column sits below the top bar, inside the safe inset.
        view.set_safe_inset({{QStringLiteral("right"), 20}, {QStringLiteral("top"), 60}});
        const QRect column = view.zoom_column_rect();
        // QRect::right() is one less than the true edge, hence the + 1. The edge lies 10 inside
        // the safe inset: 1200 - 10 - 20 = 1170.
        QCOMPARE(column.right() + 1, 1200 - 10 - 20);
        // The inset of 60 plus the margin of 10; the top bar's 40 is already within the inset and
        // isn't added.
        QCOMPARE(column.top(), 70);
    }

    void set_floor_keeps_or_replaces_the_world() {
        WorldView view;
        const QJsonArray staff{QJsonObject{{QStringLiteral("name"), QStringLiteral("alice")}}};
        view.set_data(staff, QString(), {});
        OfficeWorld* first = &view.office();
        QVERIFY(view.figure(QStringLiteral("alice")));
        QVERIFY(Layout::plan(1, 1) == Layout::plan(0, 1));
        // Equal plans mean nothing to rebuild: set_floor returns false and keeps the same world,
        // changing just its floor number.
        QVERIFY(!view.set_floor(1, 1));
        QCOMPARE(&view.office(), first);
        QCOMPARE(view.office().floor_number, 1);

        QVERIFY(Layout::plan(1, 3) != Layout::plan(1, 1));
        QVERIFY(view.set_floor(1, 3));
        // `first` serves only as an address to compare from here on; the world it pointed to has
        // been replaced.
        QVERIFY(&view.office() != first);
        QCOMPARE(view.office().layout_key(), Layout::plan(1, 3).join(u','));
        QCOMPARE(view.office().floor_total, 3);
        QVERIFY(view.office().boss);
        // alice has her seat and figure in the new world without another set_data, so the view
        // hands its employee list on.
        QVERIFY(view.office().seat_of(QStringLiteral("alice")) >= 0);
        QVERIFY(view.figure(QStringLiteral("alice")));
        QSignalSpy seats(&view, &WorldView::seats_assigned);
        view.seat_authority(true);
        // The replaced world must still take updates and draw, with bob joining the staff carried
        // over.
        view.set_data(staff + QJsonObject{{QStringLiteral("name"), QStringLiteral("bob")}}, QString(), {});
        QVERIFY(!view.render_image(QSize(640, 360)).isNull());
        QVERIFY(view.figure(QStringLiteral("bob")));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its generated moc code is included after it.
QTEST_MAIN(TestWorldViewZoom)
#include "tst_world_view_zoom.moc"
