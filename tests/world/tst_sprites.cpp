// Sprite sheets, named animations and animated sprites: cutting frames, mirroring, the tint cache and
// stepping frames at their rate.
#include "world/animated_sprite.h"
#include "world/sprite_frames.h"
#include "world/sprite_sheet.h"

#include <QtTest>

namespace {
// 3 × 2 frames of 4 × 4 pixels; frame i is filled with grey 20·(i + 1), its top-left pixel white and
// its top-right pixel half-transparent red.
QImage atlas() {
    // ARGB32 stores colours unpremultiplied, so the red (200, 0, 0) at alpha 128 goes in as
    // written. The constructor leaves the pixels uninitialised; the loops below set all 12 × 8 of
    // them.
    QImage img(12, 8, QImage::Format_ARGB32);
    for (int i = 0; i < 6; ++i) {
        // Frame 4, for example, is column 1, row 1: it starts at (4, 4) and has grey 100.
        const int x0 = (i % 3) * 4, y0 = (i / 3) * 4;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                img.setPixel(x0 + x, y0 + y, qRgb(20 * (i + 1), 20 * (i + 1), 20 * (i + 1)));
        // The corners go in after the grey fill, which would overwrite them. Being different, they
        // show whether a frame was mirrored.
        img.setPixel(x0, y0, qRgb(255, 255, 255));
        img.setPixel(x0 + 3, y0, qRgba(200, 0, 0, 128));
    }
    return img;
}
// pixel() returns the raw value of a premultiplied image, so the frame is converted first and
// colours compare as straight RGBA.
QRgb px(const QImage& img, int x, int y) {
    return img.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}
} // namespace

class TestSprites : public QObject {
    Q_OBJECT

private slots:
    void frames_cut_row_by_row() {
        const SpriteSheet sheet(atlas(), QSize(4, 4));
        QCOMPARE(sheet.columns(), 3);
        QCOMPARE(sheet.count(), 6);
        // Indexes run along the rows: 1 · 3 + 1 = 4, whose grey is 20 · 5 = 100.
        QCOMPARE(sheet.index_of(1, 1), 4);
        QCOMPARE(sheet.image(4).size(), QSize(4, 4));
        QCOMPARE(px(sheet.image(4), 1, 1), qRgb(100, 100, 100));
        QCOMPARE(px(sheet.image_at(2, 0), 1, 1), qRgb(60, 60, 60));
        QVERIFY(sheet.image(6).isNull());
        QVERIFY(sheet.image(-1).isNull());
        // Column 3 does not run on into the next row as frame 3; it is outside the sheet like the
        // indexes 6 and -1.
        QVERIFY(sheet.image_at(3, 0).isNull());
        // An empty image, a frame size with a zero side and a file that cannot be loaded all end
        // as a null sheet.
        QVERIFY(SpriteSheet(QImage(), QSize(4, 4)).is_null());
        QVERIFY(SpriteSheet(atlas(), QSize(0, 4)).is_null());
        QVERIFY(SpriteSheet::load(QStringLiteral("/nonexistent/sheet.png"), QSize(4, 4)).is_null());
    }

    void mirroring() {
        const SpriteSheet sheet(atlas(), QSize(4, 4));
        const QImage m = sheet.image(0, true);
        // Mirroring swaps left and right within the frame: white moves from x = 0 to x = 3 and red
        // the other way.
        QCOMPARE(px(m, 3, 0), qRgb(255, 255, 255));
        QCOMPARE(qAlpha(px(m, 0, 0)), 128);
        // Premultiplying rounds: 200 · 128 / 255 gives 100, and back again 100 · 255 / 128 gives
        // 199.
        QVERIFY(std::abs(qRed(px(m, 0, 0)) - 200) <= 1); // kept premultiplied for drawing
        QCOMPARE(px(m, 1, 1), qRgb(20, 20, 20));
    }

    void tint_data() {
        QTest::addColumn<QVector3D>("tint");
        // Both expected colours are from frame 0: its white corner and its fill of grey 20.
        QTest::addColumn<QRgb>("white");
        QTest::addColumn<QRgb>("grey");
        // White takes the colour; factors above 1 brighten and stop at 255; alpha stays.
        QTest::newRow("laptop green")
            << QVector3D(0.4f, 0.95f, 0.55f) << qRgb(102, 242, 140) << qRgb(8, 19, 11);
        // Red would be 1.25 · 255 = 319 and stops at 255, while 0.9 · 255 rounds to 230.
        QTest::newRow("selected") << QVector3D(1.25f, 1.2f, 0.9f) << qRgb(255, 255, 230) << qRgb(25, 24, 18);
        // The limit applies to the result, not to the factor: grey 20 still becomes 30.
        QTest::newRow("brighter") << QVector3D(1.5f, 1.5f, 1.5f) << qRgb(255, 255, 255) << qRgb(30, 30, 30);
    }
    void tint() {
        QFETCH(QVector3D, tint);
        QFETCH(QRgb, white);
        QFETCH(QRgb, grey);
        const SpriteSheet sheet(atlas(), QSize(4, 4));
        const QImage img = sheet.image(0, false, tint);
        QCOMPARE(px(img, 0, 0), white);
        QCOMPARE(px(img, 1, 1), grey);
        QCOMPARE(qAlpha(px(img, 3, 0)), 128);
        QCOMPARE(px(sheet.image(0), 1, 1), qRgb(20, 20, 20)); // the plain frame is untouched
    }

    // Two QImages have the same cacheKey() when they share the same pixel data, so equal keys
    // prove that a frame came from the cache and was not made again.
    void tint_cache_identity() {
        const SpriteSheet sheet(atlas(), QSize(4, 4));
        const QVector3D bright(1.25f, 1.2f, 0.9f);
        const QImage a = sheet.image(2, false, bright);
        const SpriteSheet copy = sheet; // copies share the cache
        QCOMPARE(copy.image(2, false, bright).cacheKey(), a.cacheKey());
        // The tint is matched by its value; a new vector with the same factors finds the same
        // frame.
        QCOMPARE(sheet.image(2, false, QVector3D(1.25f, 1.2f, 0.9f)).cacheKey(), a.cacheKey());
        // Mirroring, tint and frame index each tell entries apart; if one were ignored, a wrong
        // picture would be returned.
        QVERIFY(sheet.image(2, true, bright).cacheKey() != a.cacheKey());
        QVERIFY(sheet.image(2, false, QVector3D(1.3f, 1.2f, 0.9f)).cacheKey() != a.cacheKey());
        QVERIFY(sheet.image(3, false, bright).cacheKey() != a.cacheKey());
        QCOMPARE(sheet.image(2).cacheKey(), sheet.image(2, false, SpriteSheet::NO_TINT).cacheKey());
        // All variants of frame 2 asked for below exist by now, so the count must not grow.
        const int n = sheet.cached();
        (void)sheet.image(2, true, bright);
        (void)sheet.image(2, false, bright);
        QCOMPARE(sheet.cached(), n);
    }

    // Frames asked for at a zoom come scaled, every pixel an exact zoom × zoom square of the frame as
    // mirrored and tinted; they are made once, and only one zoom's frames are kept.
    void zoomed_frames() {
        const SpriteSheet sheet(atlas(), QSize(4, 4));
        const QVector3D bright(1.25f, 1.2f, 0.9f);
        for (const bool mirrored : {false, true}) {
            const QImage one = sheet.image(1, mirrored, bright);
            // The frame is mirrored and tinted as at zoom 1, then enlarged, so one source pixel
            // covers 3 × 3 pixels: (7, 4) must equal (2, 1).
            const QImage three = sheet.image(1, mirrored, bright, 3);
            QCOMPARE(three.size(), QSize(12, 12));
            QCOMPARE(three.format(), QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 12; ++x)
                    QCOMPARE(three.pixel(x, y), one.pixel(x / 3, y / 3));
        }
        QCOMPARE(sheet.image(1, false, SpriteSheet::NO_TINT, 1).cacheKey(), sheet.image(1).cacheKey());
        // Zoom 0 counts as unscaled, like zoom 1, and shares the same cache entry.
        QCOMPARE(sheet.image(1, false, SpriteSheet::NO_TINT, 0).cacheKey(), sheet.image(1).cacheKey());
        const qint64 key = sheet.image(2, false, bright, 3).cacheKey();
        QCOMPARE(sheet.image(2, false, bright, 3).cacheKey(), key);
        const int plain = 4; // frame 1 plain, frame 1 tinted (mirrored and not), frame 2 tinted
        const int at_three = sheet.cached() - plain;
        // Frame 1 tinted, in both directions, and frame 2 tinted: 3 scaled frames beside the 4
        // plain ones, 7 in all.
        QCOMPARE(at_three, 3);
        // Another zoom: the zoom-3 frames go, the plain ones stay.
        QCOMPARE(sheet.image(2, false, bright, 2).size(), QSize(8, 8));
        QCOMPARE(sheet.cached(), plain + 1);
        // Going back to zoom 3 makes the frame anew, hence a different key.
        QVERIFY(sheet.image(2, false, bright, 3).cacheKey() != key);
        QVERIFY(sheet.image(9, false, bright, 3).isNull());
    }

    void frame_stepping_data() {
        QTest::addColumn<bool>("loop");
        QTest::addColumn<QList<double>>("steps");
        QTest::addColumn<QList<int>>("frames");
        QTest::addColumn<bool>("finished");
        // Four frames at 8 a second: each shows 0.125 s.
        QTest::newRow("just under one frame") << true << QList<double>{0.12} << QList<int>{3} << false;
        QTest::newRow("one frame each")
            << true << QList<double>{0.125, 0.125, 0.125} << QList<int>{4, 5, 4} << false;
        // 0.5 s is exactly four frames, back to the start. These steps are exact in binary, so no
        // rounding blurs the frame limits.
        QTest::newRow("loops round") << true << QList<double>{0.5, 0.125} << QList<int>{3, 4} << false;
        // 0.3 / 0.125 = 2.4, so the third entry of the list shows, frame 5.
        QTest::newRow("big step skips frames") << true << QList<double>{0.3} << QList<int>{5} << false;
        // A one-shot shows its last frame for its full time, then stops there.
        QTest::newRow("once stops on last")
            << false << QList<double>{0.375, 0.1, 0.03} << QList<int>{4, 4, 4} << true;
    }
    void frame_stepping() {
        QFETCH(bool, loop);
        QFETCH(QList<double>, steps);
        QFETCH(QList<int>, frames);
        QFETCH(bool, finished);
        SpriteFrames set(SpriteSheet(atlas(), QSize(4, 4)));
        // Frame 4 is in the list twice: the animation steps through list positions, not sheet
        // indexes.
        set.add(QStringLiteral("walk"), {3, 4, 5, 4}, 8, loop);
        AnimatedSprite s(set);
        QVERIFY(s.play(QStringLiteral("walk")));
        QCOMPARE(s.frame, 3);
        QList<int> got;
        for (double d : steps) {
            s.advance(d);
            got << s.frame;
        }
        QCOMPARE(got, frames);
        // For the one-shot the steps add up to 0.505 s, just past its full 0.5 s.
        QCOMPARE(s.is_finished(), finished);
        QCOMPARE(s.is_playing(), !finished);
    }

    void play_keeps_or_refuses() {
        SpriteFrames set(SpriteSheet(atlas(), QSize(4, 4)));
        set.add(QStringLiteral("walk"), {0, 1, 2}, 4);
        set.add(QStringLiteral("idle"), {5}, 1);
        set.add(QStringLiteral("broken"), {1, 99}, 1); // a frame outside the sheet is left out
        QCOMPARE(set.animation(QStringLiteral("broken"))->frames, QList<int>{1});
        AnimatedSprite s(set);
        s.play(QStringLiteral("walk"));
        // 0.3 s at 4 a second is 1.2 frames, so position 1.
        s.advance(0.3);
        QCOMPARE(s.position(), 1);
        QVERIFY(s.play(QStringLiteral("walk"))); // the same name goes on
        QCOMPARE(s.position(), 1);
        QVERIFY(!s.play(QStringLiteral("dance"))); // unknown: the current one stays
        QCOMPARE(s.animation(), QStringLiteral("walk"));
        QCOMPARE(s.frame, 1);
        QVERIFY(s.play(QStringLiteral("idle")));
        QCOMPARE(s.frame, 5);
    }

    void new_frames_keep_the_animation() {
        QImage other = atlas();
        // InvertRgb leaves alpha alone; the grey 60 of frame 2 becomes 195, which tells the two
        // sheets apart.
        other.invertPixels(QImage::InvertRgb);
        SpriteFrames a(SpriteSheet(atlas(), QSize(4, 4)));
        SpriteFrames b(SpriteSheet(other, QSize(4, 4)));
        for (SpriteFrames* set : {&a, &b})
            set->add(QStringLiteral("walk"), {0, 1, 2}, 4);
        AnimatedSprite s(a);
        s.play(QStringLiteral("walk"));
        // 0.55 · 4 = 2.2, so position 2 of the walk.
        s.advance(0.55);
        s.set_frames(b);
        QCOMPARE(s.animation(), QStringLiteral("walk"));
        QCOMPARE(s.position(), 2);
        QVERIFY(s.is_playing());
        QCOMPARE(px(s.image(), 1, 1), qRgb(255 - 60, 255 - 60, 255 - 60));
        s.flip_h = true;
        s.tint = QVector3D(0.5f, 0.5f, 0.5f);
        // The key can match only if the sprite takes its picture from the cache it shares with b,
        // using its own flip and tint.
        QCOMPARE(s.image().cacheKey(), b.sheet().image(2, true, QVector3D(0.5f, 0.5f, 0.5f)).cacheKey());
        // The frame is centred on the given point: 10 - 2 = 8 and 20 - 2 = 18.
        QCOMPARE(s.bounds(QPointF(10, 20)), QRectF(8, 18, 4, 4));
    }
};

// QImage needs no GUI application, so these tests also run without a display.
QTEST_GUILESS_MAIN(TestSprites)
#include "tst_sprites.moc"
