// The office's pixel art: the size and frame layout of every sheet, the marker colours of the base
// sheets, the white light frames, the state icons and elevator buttons told apart by brightness, and
// that the generator draws exactly the committed pictures.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#ifndef QUORVEL_ASSETGEN
#error "QUORVEL_ASSETGEN must name the asset generator"
#endif
#ifndef QUORVEL_ASSETS_DIR
#error "QUORVEL_ASSETS_DIR must name the assets folder"
#endif

namespace {

const QStringList PRESETS = {QStringLiteral("dev"), QStringLiteral("mkt"), QStringLiteral("design"),
                             QStringLiteral("pm"), QStringLiteral("boss")};
const QStringList BASES = {QStringLiteral("base_m"), QStringLiteral("base_m_g"), QStringLiteral("base_f"),
                           QStringLiteral("base_f_g")};

QStringList all_sheets() {
    QStringList out = {QStringLiteral("tiles/office.png"), QStringLiteral("tiles/laptop.png"),
                       QStringLiteral("ui/bubbles.png"), QStringLiteral("ui/poke.png"), QStringLiteral("ui/push.png"),
                       QStringLiteral("ui/elevator_plate.png"), QStringLiteral("ui/elevator_buttons.png"),
                       QStringLiteral("ui/elevator_close.png"), QStringLiteral("ui/elevator_digits.png")};
    for (const QString& n : PRESETS + BASES)
        out << QStringLiteral("characters/%1.png").arg(n);
    return out;
}

QImage resource(const QString& path) {
    return QImage(QStringLiteral(":/assets/") + path).convertToFormat(QImage::Format_ARGB32);
}

bool pure_green(QRgb p) {
    return qRed(p) == 0 && qBlue(p) == 0 && qGreen(p) > 0;
}
bool pure_magenta(QRgb p) {
    return qGreen(p) == 0 && qRed(p) == qBlue(p) && qRed(p) > 0;
}

bool empty_region(const QImage& img, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0)
                return false;
    return true;
}

bool opaque_region(const QImage& img, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qAlpha(img.pixel(x, y)) != 255)
                return false;
    return true;
}

// Mean relative luminance (0..1) of the opaque pixels in r.
double luminance(const QImage& img, const QRect& r) {
    double sum = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qAlpha(p) != 255)
                continue;
            sum += (0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p)) / 255.0;
            ++n;
        }
    }
    return n ? sum / n : 0;
}

} // namespace

class TestAssets : public QObject {
    Q_OBJECT

private slots:
    void sizes_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("office tiles") << QStringLiteral("tiles/office.png") << QSize(256, 160);
        QTest::newRow("laptop") << QStringLiteral("tiles/laptop.png") << QSize(224, 32);
        QTest::newRow("bubbles") << QStringLiteral("ui/bubbles.png") << QSize(96, 16);
        QTest::newRow("poke") << QStringLiteral("ui/poke.png") << QSize(96, 16);
        QTest::newRow("push") << QStringLiteral("ui/push.png") << QSize(96, 16);
        QTest::newRow("elevator plate") << QStringLiteral("ui/elevator_plate.png") << QSize(64, 184);
        QTest::newRow("elevator buttons") << QStringLiteral("ui/elevator_buttons.png") << QSize(200, 60);
        QTest::newRow("elevator close") << QStringLiteral("ui/elevator_close.png") << QSize(88, 14);
        QTest::newRow("elevator digits") << QStringLiteral("ui/elevator_digits.png") << QSize(78, 7);
        for (const QString& n : PRESETS + BASES)
            QTest::newRow(qPrintable(n)) << QStringLiteral("characters/%1.png").arg(n) << QSize(96, 320);
    }
    // Every sheet is in the app's resources at its fixed size, identical to the file beside the generator.
    void sizes() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QImage img = resource(path);
        QVERIFY2(!img.isNull(), qPrintable(path));
        QCOMPARE(img.size(), size);
        QFile res(QStringLiteral(":/assets/") + path);
        QFile disk(QStringLiteral(QUORVEL_ASSETS_DIR "/") + path);
        QVERIFY(res.open(QIODevice::ReadOnly));
        QVERIFY(disk.open(QIODevice::ReadOnly));
        QCOMPARE(res.readAll(), disk.readAll());
    }

    // The 39 tiles fill the atlas in order and the 40th place is empty; ground tiles are opaque.
    void tiles_fill_the_atlas() {
        const QImage atlas = resource(QStringLiteral("tiles/office.png"));
        auto tile = [](int i) { return QRect((i % 8) * 32, (i / 8) * 32, 32, 32); };
        for (int i = 0; i < 39; ++i)
            QVERIFY2(!empty_region(atlas, tile(i)), qPrintable(QString::number(i)));
        QVERIFY(empty_region(atlas, tile(39)));
        // floor_a, floor_b, carpet, wall_top, wall_face, wall_window, wall_board, mat, floor_dark and
        // the elevator's three wall tiles are drawn under everything, so they cover their cell.
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 30, 36, 37, 38})
            QVERIFY2(opaque_region(atlas, tile(i)), qPrintable(QString::number(i)));
    }

    // The character frames sit where the sheet layout puts them: the raise rows have two frames.
    void character_frames_in_place_data() {
        QTest::addColumn<QString>("name");
        for (const QString& n : PRESETS + BASES)
            QTest::newRow(qPrintable(n)) << n;
    }
    void character_frames_in_place() {
        QFETCH(QString, name);
        const QImage sheet = resource(QStringLiteral("characters/%1.png").arg(name));
        for (int row = 0; row < 10; ++row) {
            for (int col = 0; col < 3; ++col) {
                const QRect r(col * 32, row * 32, 32, 32);
                const bool unused = col == 2 && (row == 5 || row == 7 || row == 9);
                QVERIFY2(empty_region(sheet, r) == unused, qPrintable(QStringLiteral("%1,%2").arg(col).arg(row)));
            }
        }
        // Facing right is facing left mirrored, frame by frame.
        for (int col = 0; col < 3; ++col)
            QCOMPARE(sheet.copy(col * 32, 64, 32, 32), sheet.copy(col * 32, 32, 32, 32).mirrored(true, false));
    }

    // Base sheets mark hair in pure green and the top in pure magenta, always fully opaque (so that the
    // recolouring takes every one of them), in the shades the generator uses; both kinds appear.
    void base_sheets_carry_markers_data() {
        QTest::addColumn<QString>("name");
        for (const QString& n : BASES)
            QTest::newRow(qPrintable(n)) << n;
    }
    void base_sheets_carry_markers() {
        QFETCH(QString, name);
        const QImage sheet = resource(QStringLiteral("characters/%1.png").arg(name));
        const QList<int> shades = {84, 116, 160, 200};
        int hair = 0, top = 0;
        for (int y = 0; y < sheet.height(); ++y) {
            for (int x = 0; x < sheet.width(); ++x) {
                const QRgb p = sheet.pixel(x, y);
                if (qAlpha(p) == 0)
                    continue;
                if (pure_green(p) || pure_magenta(p)) {
                    QVERIFY2(qAlpha(p) == 255, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                    QVERIFY2(shades.contains(pure_green(p) ? qGreen(p) : qRed(p)),
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                    (pure_green(p) ? hair : top) += 1;
                }
            }
        }
        QVERIFY(hair > 500);
        QVERIFY(top > 500);
        // Every drawn frame shows both hair and top.
        for (int row = 0; row < 10; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (col == 2 && (row == 5 || row == 7 || row == 9))
                    continue;
                bool h = false, t = false;
                for (int y = row * 32; y < row * 32 + 32; ++y)
                    for (int x = col * 32; x < col * 32 + 32; ++x) {
                        h = h || pure_green(sheet.pixel(x, y));
                        t = t || pure_magenta(sheet.pixel(x, y));
                    }
                QVERIFY2(h && t, qPrintable(QStringLiteral("%1 frame %2,%3").arg(name).arg(col).arg(row)));
            }
        }
    }

    // No other sheet has a single marker-coloured pixel: preset sheets use real colours.
    void no_markers_elsewhere_data() {
        QTest::addColumn<QString>("path");
        for (const QString& p : all_sheets())
            if (!p.contains(QStringLiteral("base_")))
                QTest::newRow(qPrintable(p)) << p;
    }
    void no_markers_elsewhere() {
        QFETCH(QString, path);
        const QImage img = resource(path);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                if (qAlpha(p) != 0)
                    QVERIFY2(!pure_green(p) && !pure_magenta(p), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
    }

    // The laptop's light frames (2, 4, 6) hold only greys, so a tint gives the state's colour; the
    // other frames are the laptop itself.
    void laptop_lights_are_white() {
        const QImage sheet = resource(QStringLiteral("tiles/laptop.png"));
        for (int f = 0; f < 7; ++f) {
            const QRect r(f * 32, 0, 32, 32);
            QVERIFY(!empty_region(sheet, r));
            if (f != 2 && f != 4 && f != 6)
                continue;
            int bright = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QRgb p = sheet.pixel(x, y);
                    if (qAlpha(p) == 0)
                        continue;
                    QVERIFY(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
                    if (qAlpha(p) == 255 && qRed(p) == 255)
                        ++bright;
                }
            QVERIFY2(bright >= 10, qPrintable(QString::number(f)));
        }
    }

    // The six status icons are all there, and the four states' icons differ in brightness, not only
    // in hue: working (dots) > needs_trust (quest) > starting (zz) > needs_approval (excl).
    void state_icons_differ_in_brightness() {
        const QImage strip = resource(QStringLiteral("ui/bubbles.png"));
        for (int i = 0; i < 6; ++i)
            QVERIFY(!empty_region(strip, QRect(i * 16, 0, 16, 16)));
        const double dots = luminance(strip, QRect(32, 0, 16, 16));
        const double excl = luminance(strip, QRect(48, 0, 16, 16));
        const double quest = luminance(strip, QRect(64, 0, 16, 16));
        const double zz = luminance(strip, QRect(80, 0, 16, 16));
        QVERIFY2(dots > quest + 0.08, qPrintable(QStringLiteral("%1 %2").arg(dots).arg(quest)));
        QVERIFY2(quest > zz + 0.08, qPrintable(QStringLiteral("%1 %2").arg(quest).arg(zz)));
        QVERIFY2(zz > excl + 0.08, qPrintable(QStringLiteral("%1 %2").arg(zz).arg(excl)));
    }

    void poke_and_push_have_four_frames() {
        for (const QString& p : {QStringLiteral("ui/poke.png"), QStringLiteral("ui/push.png")}) {
            const QImage strip = resource(p);
            for (int i = 0; i < 4; ++i)
                QVERIFY2(!empty_region(strip, QRect(i * 24, 0, 24, 16)), qPrintable(p));
        }
    }

    // The elevator's button faces: every floor has its number on all three rows, and the rows read
    // apart by brightness (out of reach darkest); the lit row is warm. The display has a glyph in
    // every 5 x 7 place with the gap between them empty, the close bar a face that differs when pressed.
    void elevator_parts_read_apart() {
        const QImage buttons = resource(QStringLiteral("ui/elevator_buttons.png"));
        for (int col = 0; col < 10; ++col) {
            const QString at = QString::number(col + 1);
            auto cell = [&](int row) { return QRect(col * 20, row * 20, 20, 20); };
            for (int row = 0; row < 3; ++row) {
                // Opaque in the middle, see-through in the corners (a round face on the plate's socket).
                QVERIFY2(opaque_region(buttons, cell(row).adjusted(4, 4, -4, -4)), qPrintable(at));
                QVERIFY2(qAlpha(buttons.pixel(cell(row).topLeft())) == 0, qPrintable(at));
            }
            const QRect cap = cell(0).adjusted(6, 6, -6, -6);
            const double off = luminance(buttons, cap);
            const double online = luminance(buttons, cap.translated(0, 20));
            QVERIFY2(online > off + 0.25, qPrintable(QStringLiteral("%1: %2 %3").arg(at).arg(online).arg(off)));
            const QRgb ring = buttons.pixel(col * 20 + 10, 40 + 2);
            QVERIFY2(qRed(ring) > qBlue(ring) + 60, qPrintable(at));
        }
        const QImage digits = resource(QStringLiteral("ui/elevator_digits.png"));
        for (int k = 0; k < 13; ++k) {
            QVERIFY2(!empty_region(digits, QRect(6 * k, 0, 5, 7)), qPrintable(QString::number(k)));
            QVERIFY2(empty_region(digits, QRect(6 * k + 5, 0, 1, 7)), qPrintable(QString::number(k)));
        }
        const QImage close = resource(QStringLiteral("ui/elevator_close.png"));
        QVERIFY(opaque_region(close, QRect(1, 1, 42, 12)));
        QVERIFY(opaque_region(close, QRect(45, 1, 42, 12)));
        QVERIFY(close.copy(0, 0, 44, 14) != close.copy(44, 0, 44, 14));
        QVERIFY(luminance(close, QRect(0, 0, 44, 14)) > luminance(close, QRect(44, 0, 44, 14)));
        // The plate is opaque where it lies under its parts and the display is dark glass.
        const QImage plate = resource(QStringLiteral("ui/elevator_plate.png"));
        QVERIFY(opaque_region(plate, QRect(2, 2, 60, 180)));
        QVERIFY(luminance(plate, QRect(10, 8, 44, 20)) < 0.2);
    }

    // Running the generator again draws exactly the committed pictures.
    void generator_is_deterministic() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess gen;
        gen.start(QStringLiteral(QUORVEL_ASSETGEN), {dir.path()});
        QVERIFY(gen.waitForFinished(60000));
        QCOMPARE(gen.exitStatus(), QProcess::NormalExit);
        QCOMPARE(gen.exitCode(), 0);
        for (const QString& p : all_sheets()) {
            const QImage made = QImage(dir.filePath(p)).convertToFormat(QImage::Format_ARGB32);
            const QImage committed = QImage(QStringLiteral(QUORVEL_ASSETS_DIR "/") + p).convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(!made.isNull(), qPrintable(p));
            QVERIFY2(made == committed, qPrintable(p + QStringLiteral(" differs from the generator's output")));
        }
        // Nothing else lands in the folder (no temporary files left behind).
        QStringList files;
        for (const QString& sub : {QStringLiteral("tiles"), QStringLiteral("ui"), QStringLiteral("characters")})
            for (const QString& f : QDir(dir.filePath(sub)).entryList(QDir::Files))
                files << sub + u'/' + f;
        files.sort();
        QStringList expected = all_sheets();
        expected.sort();
        QCOMPARE(files, expected);
    }

    void generator_refuses_bad_arguments() {
        QProcess gen;
        gen.start(QStringLiteral(QUORVEL_ASSETGEN), {});
        QVERIFY(gen.waitForFinished(30000));
        QCOMPARE(gen.exitCode(), 2);
        QVERIFY(gen.readAllStandardError().contains("usage"));
    }
};

QTEST_MAIN(TestAssets)
#include "tst_assets.moc"
