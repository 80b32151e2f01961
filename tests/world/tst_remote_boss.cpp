// Visiting bosses: how a figure follows its presence records (placed, gliding, jumping, sitting), what
// leaving means for the employees it called, the bound on drawn figures, and their tags and bubbles.
#include "demo_company.h"
#include "world/employee.h"
#include "world/office_world.h"
#include "world/remote_boss.h"
#include "world/world_fixture.h"
#include "world/world_overlays.h"
#include "world/world_view.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLineF>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Length of one step in seconds. At the lowest gliding speed of 200 pixels a second, a figure
// covers about 3.3 pixels in it.
constexpr double FRAME = 1.0 / 60.0;
// This is a map cell, while START below is a world position in pixels. OfficeWorld::feet() turns
// the first kind into the second.
const QPoint BOSS_CELL(4, 7);
const QPointF START(200, 248);

// Works on its own copy of the extra fields. The id and the coordinates are inserted last, so they
// replace any of the same name in it.
QJsonObject at(const QString& id, QPointF p, QJsonObject more = {}) {
    more.insert(u"id"_s, id);
    more.insert(u"x"_s, p.x());
    more.insert(u"y"_s, p.y());
    return more;
}
} // namespace

// Each case feeds presence records to upsert_remote(), which sets a figure's target and state, and
// then advances the figures with step_remotes() or the fixture's run(). The later cases go through
// a WorldView and compare rendered pixels and overlay entries.
class TestRemoteBoss : public QObject {
    Q_OBJECT

    WorldFixture _f;

    OfficeWorld& w() { return *_f.world; }
    // Looked up afresh on each call and null for an unknown id, which is how the cases tell that a
    // figure is gone.
    RemoteBoss* remote(const QString& id) { return w().remotes().value(id); }
    // All three conditions are needed: the flag, the end of any hop, and the exact seat position.
    // An unknown name gives false.
    bool sits_at_seat(const QString& name) {
        const Employee* f = _f.find(name);
        return f && f->seated && !f->is_hopping() && f->position == w().seat_position(w().seat_of(name));
    }

    // The demo company's floor in a 1280 x 720 view at pixel ratio 1.
    static void demo_floor(WorldView& view) {
        view.resize(1280, 720);
        view.set_pixel_ratio(1.0);
        const QJsonObject company = demo_company();
        view.set_data(company.value(u"employees"_s).toArray(), {}, company.value(u"teams"_s).toArray());
    }
    // Walkable cells of a view's floor whose feet point stands clear of the boss and every employee.
    static QList<QPointF> free_spots(WorldView& view) {
        OfficeWorld& o = view.office();
        QList<QPointF> people{o.boss->position};
        for (const QPointF h : o.employee_heads())
            people.append(h);
        QList<QPointF> out;
        for (int y = 0; y < o.map_size().height(); ++y) {
            for (int x = 0; x < o.map_size().width(); ++x) {
                const QPoint c(x, y);
                const QPointF p = OfficeWorld::feet(c);
                // seat_at() is negative where there is no seat. The cell directly above a seat is
                // left out too, not just the seat itself.
                if (!o.is_walkable(c) || o.seat_at(c) >= 0 || o.seat_at(c + QPoint(0, 1)) >= 0)
                    continue;
                if (std::all_of(people.cbegin(), people.cend(), [p](QPointF q) { return QLineF(p, q).length() > 64; }))
                    out.append(p);
            }
        }
        return out;
    }
    // The view pixels a figure at `p` is drawn into.
    static QRect figure_pixels(WorldView& view, QPointF p) {
        return QRectF(view.world_to_local(p + QPointF(-16, -30)), view.world_to_local(p + QPointF(16, 2)))
            .toAlignedRect();
    }

private slots:
    void init() {
        _f.init();
        _f.staffed(BOSS_CELL, {u"alice"_s, u"bob"_s});
    }
    void cleanup() { _f.cleanup(); }

    void records_without_an_id_are_ignored_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::newRow("no id") << QJsonObject{{u"x"_s, 10}, {u"y"_s, 10}};
        QTest::newRow("empty id") << at(QString(), QPointF(10, 10));
        // A number is not turned into text: the id 7 is refused just like a missing one.
        QTest::newRow("id not text") << QJsonObject{{u"id"_s, 7}, {u"x"_s, 10}, {u"y"_s, 10}};
    }
    void records_without_an_id_are_ignored() {
        QFETCH(QJsonObject, record);
        w().upsert_remote(record);
        QVERIFY(w().remotes().isEmpty());
        // Removing an empty or unknown id has to pass quietly.
        w().remove_remote(QString()); // nothing to remove
        w().remove_remote(u"nobody"_s);
    }

    void the_first_record_places_then_near_ones_glide_and_far_ones_jump_data() {
        QTest::addColumn<double>("dx");
        QTest::addColumn<bool>("jumps");
        QTest::newRow("a step") << 10.0 << false;
        QTest::newRow("far behind catches up faster") << 100.0 << false;
        // The limit itself still belongs to gliding: 160 pixels glide, 161 jump.
        QTest::newRow("at the snap distance") << 160.0 << false;
        QTest::newRow("beyond it") << 161.0 << true;
        QTest::newRow("by elevator") << 600.0 << true;
    }
    void the_first_record_places_then_near_ones_glide_and_far_ones_jump() {
        QFETCH(double, dx);
        QFETCH(bool, jumps);
        w().upsert_remote(at(u"v1"_s, START, {{u"label"_s, u"손님"_s}}));
        RemoteBoss* r = remote(u"v1"_s);
        QVERIFY(r && !r->fresh);
        QCOMPARE(r->position, START);
        QCOMPARE(r->label, u"손님"_s);

        const QPointF goal = START + QPointF(dx, 0);
        w().upsert_remote(at(u"v1"_s, goal));
        QCOMPARE(r->target, goal);
        // A near record only sets the target, and the figure stays where it is until
        // step_remotes() moves it. A far one moves it at once.
        QCOMPARE(r->position, jumps ? goal : START);
        if (jumps)
            return;
        // At least 200 pixels a second, 8 × the distance a second when that is more.
        w().step_remotes(FRAME);
        // The two speeds meet at 25 pixels, where 8 × 25 = 200. For 10 pixels the lower bound
        // gives a step of 3.33, for 100 pixels the distance gives 13.33. The outer min() stops the
        // step at the target.
        QVERIFY(qFuzzyCompare(r->position.x(), START.x() + std::min(dx, std::max(200 * FRAME, 8 * dx * FRAME))));
        int frames = 1;
        double last = r->position.x();
        // The frame limit ends the loop if the target is never met exactly, and the comparison
        // after it then fails.
        while (r->position != goal && frames < 200) {
            w().step_remotes(FRAME);
            ++frames;
            QVERIFY(r->position.x() > last && r->position.x() <= goal.x()); // never past the target
            QCOMPARE(r->position.y(), goal.y());
            last = r->position.x();
        }
        QCOMPARE(r->position, goal);
        // The longest glide, 160 pixels, shrinks by 8/60 a frame and is under 25 after 13 frames.
        // About 8 more at the lowest speed finish it, some 21 in all.
        QVERIFY(frames < 60); // well within a second
    }

    // The rows sit on both sides of two limits. A seated visitor sits at 1.5 pixels but not at
    // 2.5, and a figure not marked as moving idles at 3 but walks at 3.5. The sitting animation is
    // chosen by "pose", walking and standing by "dir", and the vertical offset goes with the
    // animation.
    void the_pose_follows_the_record_and_the_distance_data() {
        QTest::addColumn<double>("dist");
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("animation");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<double>("offset");
        const auto rec = [](bool moving, bool seated, const QString& dir, const QString& pose) {
            return QJsonObject{{u"moving"_s, moving}, {u"seated"_s, seated}, {u"dir"_s, dir}, {u"pose"_s, pose}};
        };
        QTest::newRow("seated facing down") << 0.0 << rec(false, true, u"down"_s, u"down"_s) << u"sit_rest"_s << false << -7.0;
        QTest::newRow("seated within 2 px, up") << 1.5 << rec(false, true, u"up"_s, u"up"_s) << u"sitb_rest"_s << false << -9.0;
        QTest::newRow("seated left") << 0.0 << rec(false, true, u"left"_s, u"left"_s) << u"sits_rest"_s << false << -12.0;
        // Left and right share one sideways sitting animation, so right is the same one mirrored.
        // Walking right has an animation of its own and is not mirrored.
        QTest::newRow("seated right is mirrored") << 0.0 << rec(false, true, u"right"_s, u"right"_s) << u"sits_rest"_s << true << -12.0;
        // An unknown pose falls back to sitting face down.
        QTest::newRow("seated, another pose") << 0.0 << rec(false, true, u"down"_s, u"sideways"_s) << u"sit_rest"_s << false << -7.0;
        QTest::newRow("seated but 2.5 px away stands") << 2.5 << rec(false, true, u"left"_s, u"left"_s) << u"idle_left"_s << false << -14.0;
        QTest::newRow("seated but on the way walks") << 40.0 << rec(false, true, u"right"_s, u"right"_s) << u"walk_right"_s << false << -14.0;
        QTest::newRow("neither, 3.5 px away walks") << 3.5 << QJsonObject{{u"dir"_s, u"up"_s}} << u"walk_up"_s << false << -14.0;
        QTest::newRow("neither, 3 px away idles") << 3.0 << QJsonObject{{u"dir"_s, u"up"_s}} << u"idle_up"_s << false << -14.0;
        // The moving flag is enough for walking, even with no distance left. The facing counts
        // here and not the pose, which differs on purpose.
        QTest::newRow("moving on the spot walks") << 0.0 << rec(true, false, u"left"_s, u"down"_s) << u"walk_left"_s << false << -14.0;
        QTest::newRow("an unknown facing keeps the animation") << 0.0 << QJsonObject{{u"dir"_s, u"north"_s}} << u"idle_down"_s << false << -14.0;
    }
    void the_pose_follows_the_record_and_the_distance() {
        QFETCH(double, dist);
        QFETCH(QJsonObject, record);
        QFETCH(QString, animation);
        QFETCH(bool, mirrored);
        QFETCH(double, offset);
        w().upsert_remote(at(u"v1"_s, START));
        // The first record places the figure at START, so this one leaves it exactly `dist` pixels
        // short of its target. As a first record it would have been placed there and the distance
        // would be 0.
        w().upsert_remote(at(u"v1"_s, START + QPointF(dist, 0), record));
        // A step of no time moves nothing but still chooses the animation, so the distance under
        // study is unchanged.
        w().step_remotes(0.0);
        const RemoteBoss* r = remote(u"v1"_s);
        QCOMPARE(r->animation(), animation);
        QCOMPARE(r->mirrored(), mirrored);
        QCOMPARE(r->sprite_offset_y(), offset);
        QCOMPARE(r->head(), r->position - QPointF(0, 30));
    }

    void a_seated_visitor_walks_until_he_is_there() {
        w().upsert_remote(at(u"v1"_s, START));
        const QPointF chair = START + QPointF(0, 120);
        // Pose and facing differ, so the animation shows which is in use: "down" on the way, "up"
        // once he sits.
        w().upsert_remote(at(u"v1"_s, chair, {{u"seated"_s, true}, {u"pose"_s, u"up"_s}, {u"dir"_s, u"down"_s}}));
        const RemoteBoss* r = remote(u"v1"_s);
        for (int i = 0; i < 120 && !r->is_sitting(); ++i) {
            const double before = QLineF(r->position, chair).length();
            w().step_remotes(FRAME);
            // A step that starts 2 pixels or more away may reach the chair but must not seat him
            // yet; that is left to the next one.
            QVERIFY(before < 2.0 || !r->is_sitting());
            // Below 3 pixels he may already stand still, so the walk is required only above that.
            if (before > 3.0)
                QCOMPARE(r->animation(), u"walk_down"_s);
        }
        QVERIFY(r->is_sitting());
        QCOMPARE(r->position, chair);
        QCOMPARE(r->animation(), u"sitb_rest"_s);
    }

    void a_record_keeps_what_it_lacks_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QPointF>("target");
        QTest::addColumn<QString>("label");
        QTest::newRow("no coordinates") << QJsonObject{{u"label"_s, u"새 이름"_s}} << START << u"새 이름"_s;
        // Each coordinate is taken by itself: x becomes 230 and y stays as it was.
        QTest::newRow("only x") << QJsonObject{{u"x"_s, 230}} << QPointF(230, START.y()) << u"손님"_s;
        // A value of the wrong type counts as missing. The text "12" is not read as a number.
        QTest::newRow("wrong kinds") << QJsonObject{{u"x"_s, u"12"_s}, {u"y"_s, true}, {u"label"_s, 5}, {u"dir"_s, 3}}
                                     << START << u"손님"_s;
    }
    void a_record_keeps_what_it_lacks() {
        QFETCH(QJsonObject, record);
        QFETCH(QPointF, target);
        QFETCH(QString, label);
        // Sets every field to a value that would show if the second record reset it.
        w().upsert_remote(at(u"v1"_s, START, {{u"label"_s, u"손님"_s}, {u"dir"_s, u"left"_s}, {u"moving"_s, true},
                                               {u"seated"_s, true}, {u"pose"_s, u"up"_s}}));
        record.insert(u"id"_s, u"v1"_s);
        w().upsert_remote(record);
        const RemoteBoss* r = remote(u"v1"_s);
        QCOMPARE(r->target, target);
        QCOMPARE(r->label, label);
        QCOMPARE(r->facing, u"left"_s);
        QCOMPARE(r->pose, u"up"_s);
        // Only a record that says so keeps him moving or seated.
        QVERIFY(!r->moving && !r->seated);
    }

    void a_leaving_visitor_sends_the_employees_he_called_back() {
        QSignalSpy released(&w(), &OfficeWorld::employee_released_local);
        _f.seated(u"alice"_s);
        _f.seated(u"bob"_s);
        // A call needs a caller who is on the floor, so the same call succeeds only after his
        // first record.
        QVERIFY(!w().call_employee(u"alice"_s, u"v1"_s)); // not on the floor yet
        w().upsert_remote(at(u"v1"_s, OfficeWorld::feet(QPoint(4, 3))));
        w().upsert_remote(at(u"v2"_s, OfficeWorld::feet(QPoint(8, 3))));
        QVERIFY(w().call_employee(u"alice"_s, u"v1"_s));
        QVERIFY(w().call_employee(u"bob"_s, u"v2"_s));
        _f.run(20.0, [&] { return w().employee_mode(u"alice"_s) == OfficeWorld::WAITING; });
        // Checked again after the run, which may also have ended because its time was up.
        QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::WAITING));

        w().remove_remote(u"v1"_s);
        QVERIFY(!remote(u"v1"_s));
        // The employee is sent back within remove_remote() itself, before any further step.
        QCOMPARE(w().employee_mode(u"alice"_s), int(OfficeWorld::RETURNING));
        QVERIFY(w().employee_mode(u"bob"_s) != OfficeWorld::RETURNING); // another visitor's call goes on
        // Clearing everyone has to release the called employees just as a single removal does.
        w().clear_remotes();
        QVERIFY(w().remotes().isEmpty());
        QCOMPARE(w().employee_mode(u"bob"_s), int(OfficeWorld::RETURNING));
        _f.run(30.0, [&] { return sits_at_seat(u"alice"_s) && sits_at_seat(u"bob"_s); });
        QVERIFY(sits_at_seat(u"alice"_s) && sits_at_seat(u"bob"_s));
        QCOMPARE(released.count(), 0); // not the own boss's calls
    }

    void beyond_32_visitors_are_counted_but_not_drawn() {
        // The loop includes its upper bound, so it adds 33 visitors, v0 to v32, and v32 is the one
        // too many.
        for (int i = 0; i <= OfficeWorld::MAX_DRAWN_REMOTES; ++i)
            w().upsert_remote(at(u"v%1"_s.arg(i), START + QPointF(i, 0), {{u"label"_s, u"사람 %1"_s.arg(i)}}));
        const QString last = u"v%1"_s.arg(OfficeWorld::MAX_DRAWN_REMOTES);
        QCOMPARE(w().remotes().size(), OfficeWorld::MAX_DRAWN_REMOTES + 1);
        QCOMPARE(w().drawn_remotes().size(), OfficeWorld::MAX_DRAWN_REMOTES);
        QVERIFY(!remote(last)->is_visible());
        QVERIFY(!w().remote_heads().contains(last));
        QVERIFY(!w().visitors().contains(last));
        QVERIFY(!w().call_employee(u"alice"_s, last));
        _f.seated(u"alice"_s);
        // Asked again with the employee at her seat, so the refusal comes from the undrawn caller
        // and not from her state. The same call succeeds once he is drawn.
        QVERIFY(!w().call_employee(u"alice"_s, last));

        // Later records still update him while he waits for a place.
        const QPointF there = OfficeWorld::feet(QPoint(4, 3));
        w().upsert_remote(at(last, there));
        // One second of steps. An undrawn figure glides too, so he appears at his latest position
        // and not where he first came in.
        for (int i = 0; i < 60; ++i)
            w().step_remotes(FRAME);
        // One departure frees one place: 32 are still drawn, now with v32 among them.
        w().remove_remote(u"v0"_s);
        QCOMPARE(w().drawn_remotes().size(), OfficeWorld::MAX_DRAWN_REMOTES);
        QVERIFY(remote(last)->is_visible());
        QCOMPARE(w().remote_heads().value(last), std::make_pair(there - QPointF(0, 30), u"사람 32"_s));
        QVERIFY(w().call_employee(u"alice"_s, last));
    }

    // --- In the view ---------------------------------------------------------------------------------

    void a_visitor_is_drawn_with_a_literal_tag_and_a_bubble_over_him() {
        WorldView view;
        demo_floor(view);
        const QList<QPointF> spots = free_spots(view);
        QVERIFY(!spots.isEmpty());
        const QPointF p = spots.first();
        // The copy has its own pixels, so later rendering cannot change the picture it is compared
        // with.
        const QImage before = view.render_image(QSize(1280, 720)).copy();

        view.office().upsert_remote(at(u"p1"_s, p, {{u"label"_s, u"<b>x</b>"_s}}));
        // Overlay entries of a visitor are filed under "@" and his id. The text has spaces at both
        // ends and a double one inside: the outer ones are dropped, the inner one stays.
        view.show_speech(u"@p1"_s, u"  <i>안녕</i> 여러분.  또 봐요. "_s, true);
        // No time passes, but tags and bubbles are laid out anew. Without this call the layer
        // would not yet know the visitor.
        view.update_overlays(0.0);
        const QRect pixels = figure_pixels(view, p);
        QVERIFY(view.render_image(QSize(1280, 720)).copy(pixels) != before.copy(pixels));

        WorldOverlays& layer = *view.overlays();
        const WorldOverlays::Tag* tag = layer.tag(u"@p1"_s);
        QVERIFY(tag && tag->visible);
        const QPointF head = view.world_to_local(p - QPointF(0, 30));
        QCOMPARE(tag->text, u"<b>x</b>"_s);
        QCOMPARE(tag->colour, QColor::fromRgbF(0.65f, 0.88f, 1.0f));
        // Stacked upwards from the head with gaps of 2 pixels: first the tag, then the bubble
        // above it.
        QCOMPARE(tag->rect.bottom(), head.y() - 2);
        QVERIFY(std::abs(tag->rect.center().x() - head.x()) < 0.01);
        // Drawn as it stands: as wide as the markup's own characters.
        QFont font = QApplication::font();
        font.setPixelSize(12);
        // Read as markup, the label would be as wide as a single "x". All eight characters have to
        // count.
        QCOMPARE(tag->size.width(), QFontMetricsF(font).horizontalAdvance(u"<b>x</b>"_s));

        const WorldOverlays::Bubble* bubble = layer.bubble(u"@p1"_s);
        QVERIFY(bubble && bubble->visible);
        QCOMPARE(bubble->lines, QStringList{u"<i>안녕</i> 여러분.  또 봐요."_s});
        QVERIFY(std::abs(bubble->rect.center().x() - tag->rect.center().x()) < 1.0);
        QCOMPARE(bubble->rect.bottom(), tag->rect.top() - 2);

        view.office().remove_remote(u"p1"_s);
        view.update_overlays(0.0);
        QVERIFY(!layer.tag(u"@p1"_s));
        QVERIFY(!layer.bubble(u"@p1"_s));
        // The figure leaves no trace: the same pixels as before he came.
        QVERIFY(view.render_image(QSize(1280, 720)).copy(pixels) == before.copy(pixels));
    }

    void the_33rd_visitor_shows_once_an_earlier_one_leaves() {
        WorldView view;
        demo_floor(view);
        const QList<QPointF> spots = free_spots(view);
        QVERIFY(spots.size() > 1);
        const QPointF crowd = spots.first();
        // The free spot farthest from the crowd, so that its pixels show the late visitor and
        // nobody else.
        const QPointF alone = *std::max_element(spots.cbegin(), spots.cend(), [crowd](QPointF a, QPointF b) {
            return QLineF(a, crowd).length() < QLineF(b, crowd).length();
        });
        QVERIFY(QLineF(alone, crowd).length() > 64);
        const QRect pixels = figure_pixels(view, alone);
        const QImage empty = view.render_image(QSize(1280, 720)).copy(pixels);

        // Fills each drawn place with visitors on one spot, which makes the next one the 33rd.
        for (int i = 0; i < OfficeWorld::MAX_DRAWN_REMOTES; ++i)
            view.office().upsert_remote(at(u"v%1"_s.arg(i), crowd));
        view.office().upsert_remote(at(u"late"_s, alone, {{u"label"_s, u"늦은 손님"_s}}));
        view.update_overlays(0.0);
        QVERIFY(view.render_image(QSize(1280, 720)).copy(pixels) == empty);
        QVERIFY(!view.overlays()->tag(u"@late"_s));

        // Any earlier visitor will do. This one is from the middle, so the place does not depend
        // on the first or last leaving.
        view.office().remove_remote(u"v5"_s);
        view.update_overlays(0.0);
        QVERIFY(view.render_image(QSize(1280, 720)).copy(pixels) != empty);
        QVERIFY(view.overlays()->tag(u"@late"_s));

        // A new world starts with nobody visiting.
        QVERIFY(view.set_floor(1, 3));
        // office() is asked again because the floor change replaces the world, and a reference
        // from before it would point to the old one.
        QVERIFY(view.office().remotes().isEmpty());
        QVERIFY(view.remote_heads().isEmpty());
    }
};

QTEST_MAIN(TestRemoteBoss)
#include "tst_remote_boss.moc"
