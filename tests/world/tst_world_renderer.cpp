// The world renderer: only what the camera sees is drawn, and at zoom 3 every world pixel is an exact
// 3 × 3 square, the ground, the object tiles and the sprites alike.
#include "world/animated_sprite.h"
#include "world/camera.h"
#include "world/draw_list.h"
#include "world/world_renderer.h"

#include <QPainter>
#include <QtTest>

namespace {
const QRgb A = qRgb(200, 190, 170); // floor
const QRgb B = qRgb(90, 60, 40);    // wall
const QRgb C = qRgb(60, 120, 60);   // carpet
const QRgb M = qRgb(255, 0, 0);     // one marked pixel of the floor, at (5, 7)
const QRgb O = qRgb(20, 40, 200);   // the object: an 8 × 8 square at (8, 8) on a clear tile
const QRgb BACK = qRgb(43, 46, 54);

// Tiles 0 floor, 1 wall, 2 object, 3 carpet, in one row.
SpriteSheet tiles() {
    QImage img(128, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.fillRect(0, 0, 32, 32, QColor::fromRgb(A));
    p.fillRect(32, 0, 32, 32, QColor::fromRgb(B));
    p.fillRect(64 + 8, 8, 8, 8, QColor::fromRgb(O));
    p.fillRect(96, 0, 32, 32, QColor::fromRgb(C));
    p.end();
    img.setPixel(5, 7, M);
    return SpriteSheet(img, QSize(32, 32));
}

class Figure : public Drawable {
public:
    Sprite sprite;
    QPointF position;
    mutable int draws = 0;
    void draw(QPainter& p, const Camera& c) const override {
        ++draws;
        sprite.draw(p, c, position);
    }
    double sort_y() const override { return position.y(); }
    QRectF bounds() const override { return sprite.bounds(position); }
};

// Every viewport pixel shows the ground pixel under it (the backdrop where there is no ground or it is
// clear), as the camera maps world pixels to zoom × zoom squares.
bool matches_ground(const QImage& img, const WorldRenderer& r, const Camera& c) {
    const QImage ground = r.ground_image().convertToFormat(QImage::Format_ARGB32);
    const QPoint t = c.translation();
    const int z = c.zoom();
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QPoint w(int(std::floor(double(x - t.x()) / z)), int(std::floor(double(y - t.y()) / z)));
            QRgb want = BACK;
            if (ground.rect().contains(w) && qAlpha(ground.pixel(w)) == 255)
                want = ground.pixel(w);
            if (img.pixel(x, y) != want) {
                qWarning("pixel (%d, %d): %08x, not %08x", x, y, img.pixel(x, y), want);
                return false;
            }
        }
    }
    return true;
}

QImage render(WorldRenderer& r, const Camera& c, const DrawList& list) {
    QImage out(c.viewport(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter p(&out);
    r.render(p, c, list);
    p.end();
    return out.convertToFormat(QImage::Format_ARGB32);
}
} // namespace

class TestWorldRenderer : public QObject {
    Q_OBJECT

private slots:
    void pixel_exact_at_zoom_3_data() {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<int>("shift"); // whole viewport pixels the picture moves by
        QTest::newRow("aligned") << QPointF(32, 32) << 0;
        QTest::newRow("between pixels") << QPointF(32.2, 32.2) << -1; // 96 − 96.6 rounds to −1
    }
    void pixel_exact_at_zoom_3() {
        QFETCH(QPointF, centre);
        QFETCH(int, shift);
        WorldRenderer r;
        r.set_tiles(tiles());
        r.set_ground({{0, 1}, {3, 0}});
        r.set_backdrop(QColor::fromRgb(BACK));
        QCOMPARE(r.map_size(), QSize(2, 2));
        QCOMPARE(r.ground_image().size(), QSize(64, 64));
        DrawList list;
        list.add_tile(QPoint(1, 1), 2);
        Camera c;
        c.set_viewport(QSize(192, 192));
        c.set_zoom(3);
        c.jump(centre);
        const QImage img = render(r, c, list);
        const auto at = [&](int x, int y) { return img.pixel(x + shift, y + shift); };
        // The marked floor pixel (5, 7) is the square 15..17 × 21..23, its neighbours plain floor.
        for (int y = 21; y <= 23; ++y)
            for (int x = 15; x <= 17; ++x)
                QCOMPARE(at(x, y), M);
        QCOMPARE(at(14, 21), A);
        QCOMPARE(at(18, 23), A);
        QCOMPARE(at(15, 20), A);
        QCOMPARE(at(17, 24), A);
        QCOMPARE(at(96, 1), B); // wall cell (1, 0) starts exactly at 32 × 3
        QCOMPARE(at(95, 1), A);
        QCOMPARE(at(95, 96), C); // carpet cell (0, 1)
        // The object square, world 40..47 in cell (1, 1), over the floor.
        QCOMPARE(at(119, 119), A);
        QCOMPARE(at(120, 120), O);
        QCOMPARE(at(143, 143), O);
        QCOMPARE(at(144, 144), A);
        QCOMPARE(at(111, 117), M); // the marked pixel of cell (1, 1), world (37, 39), beside the object
        if (shift != 0)            // the backdrop shows where the map ends
            QCOMPARE(img.pixel(191, 191), BACK);
    }

    void sprites_snap_to_viewport_pixels() {
        WorldRenderer r;
        r.set_tiles(tiles());
        r.set_ground({{0, 0}});
        DrawList list;
        Figure f;
        f.sprite.sheet = tiles();
        f.sprite.frame = 2;
        f.position = QPointF(16.4, 16); // frame top-left at world (0.4, 0): screen 1.2 → 1
        list.add(&f);
        Camera c;
        c.set_viewport(QSize(192, 96));
        c.set_zoom(3);
        c.jump(QPointF(32, 16));
        const QImage img = render(r, c, list);
        QCOMPARE(img.pixel(25, 24), O);
        QCOMPARE(img.pixel(24, 24), A);
        QCOMPARE(img.pixel(48, 47), O);
        QCOMPARE(img.pixel(49, 47), A);
        f.sprite.opacity = 0.0;
        QCOMPARE(render(r, c, list).pixel(25, 24), A); // fully faded: nothing drawn
    }

    void draws_only_visible_cells_data() {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<QRect>("ground");
        // Zoom 2 in a 192 × 192 viewport: 96 × 96 world pixels, 3 × 3 cells when on cell edges.
        QTest::newRow("on cell edges") << QPointF(144, 144) << 9 << QRect(96, 96, 96, 96);
        QTest::newRow("across cells") << QPointF(160, 160) << 16 << QRect(112, 112, 96, 96);
        QTest::newRow("map corner") << QPointF(0, 0) << 4 << QRect(0, 0, 48, 48);
        QTest::newRow("off the map") << QPointF(-200, -200) << 0 << QRect();
    }
    void draws_only_visible_cells() {
        QFETCH(QPointF, centre);
        QFETCH(int, tiles);
        QFETCH(QRect, ground);
        WorldRenderer r;
        r.set_tiles(::tiles());
        DrawList list;
        QList<QList<int>> rows(10, QList<int>(10, 0));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                list.add_tile(QPoint(x, y), 2);
        r.set_ground(rows);
        Figure near, far;
        near.sprite.sheet = far.sprite.sheet = ::tiles();
        near.position = centre;
        far.position = centre + QPointF(200, 0);
        list.add(&near);
        list.add(&far);
        Camera c;
        c.set_viewport(QSize(192, 192));
        c.set_zoom(2);
        c.jump(centre);
        render(r, c, list);
        QCOMPARE(r.last_stats().tiles, tiles);
        QCOMPARE(r.last_stats().ground_source, ground);
        QCOMPARE(r.last_stats().drawables, 1);
        QCOMPARE(near.draws, 1);
        QCOMPARE(far.draws, 0);
    }

    // The ground's scaled picture is made for a zoom and a ground, not per frame: moving the camera
    // reuses it, a new zoom or a new ground makes it again. Every frame still shows each ground pixel as
    // its exact zoom × zoom square.
    void scaled_ground_is_made_once_per_zoom_and_ground() {
        WorldRenderer r;
        r.set_tiles(tiles());
        r.set_ground({{0, 1, 3}, {3, 0, 1}});
        r.set_backdrop(QColor::fromRgb(BACK));
        DrawList list;
        Camera c;
        c.set_viewport(QSize(150, 110));
        c.set_zoom(2);
        for (const QPointF centre : {QPointF(30, 20), QPointF(47.3, 31.8), QPointF(70, 50)}) {
            c.jump(centre);
            QVERIFY(matches_ground(render(r, c, list), r, c));
        }
        QCOMPARE(r.scaled_ground_made(), 1);
        QCOMPARE(r.scaled_ground().size(), QSize(96, 64) * 2);
        c.set_zoom(3);
        QVERIFY(matches_ground(render(r, c, list), r, c));
        QCOMPARE(r.scaled_ground_made(), 2);
        r.set_ground({{3, 3}, {0, 1}});
        QVERIFY(matches_ground(render(r, c, list), r, c));
        QCOMPARE(r.scaled_ground_made(), 3);
    }

    // A map too big to hold whole at a high zoom: the picture holds the cells around the view, is made
    // again only when the view leaves them, and the frame is the same as ever.
    void big_map_at_high_zoom_holds_the_cells_around_the_view() {
        WorldRenderer r;
        r.set_tiles(tiles());
        QList<QList<int>> rows(48, QList<int>(48, 0));
        for (int i = 0; i < 48; ++i)
            rows[i][(i * 7) % 48] = 1 + i % 3; // walls and carpet scattered about
        r.set_ground(rows);
        r.set_backdrop(QColor::fromRgb(BACK));
        DrawList list;
        Camera c;
        c.set_viewport(QSize(400, 300));
        c.set_zoom(12);
        QVERIFY(qint64(48 * 32) * (48 * 32) * 144 > WorldRenderer::MAX_SCALED_PIXELS);
        c.jump(QPointF(100, 100));
        QVERIFY(matches_ground(render(r, c, list), r, c));
        const QRect held = r.scaled_ground_rect();
        QVERIFY(held.width() < 48 * 32 && held.height() < 48 * 32);
        QVERIFY(qint64(r.scaled_ground().width()) * r.scaled_ground().height() <= WorldRenderer::MAX_SCALED_PIXELS);
        c.jump(QPointF(104.5, 98)); // a few pixels on: the same picture
        QVERIFY(matches_ground(render(r, c, list), r, c));
        QCOMPARE(r.scaled_ground_made(), 1);
        c.jump(QPointF(1500, 1500)); // the far corner, half off the map
        QVERIFY(matches_ground(render(r, c, list), r, c));
        QCOMPARE(r.scaled_ground_made(), 2);
        QVERIFY(r.scaled_ground_rect() != held);
    }

    // Where the ground has no tile the backdrop shows through, though the rest of the ground covers the
    // view (the backdrop is left out only under an opaque ground).
    void a_hole_in_the_ground_shows_the_backdrop() {
        WorldRenderer r;
        r.set_tiles(tiles());
        r.set_ground({{0, -1, 0}, {0, 0, 0}});
        r.set_backdrop(QColor::fromRgb(BACK));
        DrawList list;
        Camera c;
        c.set_viewport(QSize(96, 60));
        c.set_zoom(2);
        c.jump(QPointF(48, 32));
        const QImage img = render(r, c, list); // drawn over white
        QVERIFY(matches_ground(img, r, c));
        QCOMPARE(img.pixel(img.width() / 2, 1), BACK);
    }

    void empty_and_bad_input() {
        WorldRenderer r;
        r.set_ground({}); // no map
        QVERIFY(r.ground_image().isNull());
        r.set_tiles(tiles());
        r.set_ground({{0, 99, -1}, {1}}); // unknown numbers draw nothing; rows may be short
        QCOMPARE(r.map_size(), QSize(3, 2));
        QCOMPARE(r.ground_image().pixel(40, 10), qRgba(0, 0, 0, 0));
        QCOMPARE(r.ground_image().pixel(10, 40), B);
        QCOMPARE(r.ground_image().pixel(40, 40), qRgba(0, 0, 0, 0));
        DrawList list;
        list.add_tile(QPoint(0, 0), 42);
        Camera c;
        c.set_viewport(QSize(64, 64));
        c.jump(QPointF(32, 32));
        render(r, c, list);
        QCOMPARE(r.last_stats().tiles, 0);
    }
};

QTEST_GUILESS_MAIN(TestWorldRenderer)
#include "tst_world_renderer.moc"
