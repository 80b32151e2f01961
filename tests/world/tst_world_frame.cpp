// The office frame as painted, compared pixel for pixel with pictures of the same scene kept in
// tests/world/data (frame_z1.png, frame_z2.png, frame_z3.png): the ground, the furniture, seated and
// walking figures (one mirrored, one tinted as selected), open and closed laptops with their lights
// half faded, status icons, the boss and the walk marker, at zoom 1, 2 and 3. Any change to how the
// frame is drawn must leave these pictures as they are.
//
// QUORVEL_WRITE_FRAMES=1 writes the pictures instead of comparing (only when the drawing is meant to
// change).
#include "core/app_paths.h"
#include "core/floor_data.h"
#include "world/boss.h"
#include "world/employee.h"
#include "world/frame_clock.h"
#include "world/office_world.h"
#include "world/world_view.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const QSize SIZE(1000, 640);

QJsonObject rec(const char* name, const char* state) {
    return QJsonObject{{QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("state"), QLatin1String(state)}};
}

QJsonArray staff() {
    return {rec("dev1", "working"),        rec("mkt1", "idle"),         rec("design1", "needs_approval"),
            rec("pm1", "needs_trust"),     rec("dev2", "starting"),     rec("mkt2", "offline"),
            rec("design2", "working"),     rec("pm2", "waiting"),       rec("dev3", "error"),
            rec("mkt3", "working"),        rec("design3", "idle"),      rec("pm3", "working")};
}

QString reference(int zoom) {
    return QStringLiteral(QUORVEL_TEST_DATA_DIR "/frame_z%1.png").arg(zoom);
}

// The first pixel where two pictures differ, for the failure message.
QString first_difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return QStringLiteral("size %1x%2 against %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    int count = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (count++ == 0)
                    first = QPoint(x, y);
            }
        }
    }
    if (count == 0)
        return {};
    return QStringLiteral("%1 pixels differ, first at (%2, %3): %4 against %5")
        .arg(count)
        .arg(first.x())
        .arg(first.y())
        .arg(a.pixel(first), 8, 16, QLatin1Char('0'))
        .arg(b.pixel(first), 8, 16, QLatin1Char('0'));
}
} // namespace

class TestWorldFrame : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;

    // The same scene every time: a fresh user folder, the staff seated in the order given, one of them
    // called over and walked, the boss put among the desks, for a fixed number of frames, the boss's walk marker set, at `zoom`.
    std::unique_ptr<WorldView> scene(int zoom) {
        _dir = std::make_unique<QTemporaryDir>();
        AppPaths::set_user_dir(_dir->path());
        FloorData::reset();
        FloorData::set_key(QStringLiteral("frame-pc"));
        auto view = std::make_unique<WorldView>();
        view->set_pixel_ratio(1.0);
        view->resize(SIZE);
        view->seat_authority(true);
        view->set_data(staff(), QStringLiteral("mkt3"), {});
        view->show();
        for (int i = 0; i < 12 && view->zoom() > zoom; ++i)
            view->zoom_step(-1);
        for (int i = 0; i < 12 && view->zoom() < zoom; ++i)
            view->zoom_step(1);
        OfficeWorld& w = view->office();
        // The boss among the desks, so that every zoom shows figures and laptops.
        if (w.boss) {
            w.boss->place_at(OfficeWorld::feet(QPoint(14, 8)), QStringLiteral("left"));
            w.boss->camera.jump(w.boss->position);
        }
        w.call_employee(QStringLiteral("design3"));
        for (int i = 0; i < 45; ++i)
            FrameClock::shared().tick(1.0 / 60.0);
        if (w.boss)
            w.walk_boss_to(w.boss->position + QPointF(-64, 32));
        return view;
    }

private slots:
    void frame_is_unchanged_data() {
        QTest::addColumn<int>("zoom");
        QTest::newRow("zoom 1") << 1;
        QTest::newRow("zoom 2") << 2;
        QTest::newRow("zoom 3") << 3;
    }
    void frame_is_unchanged() {
        QFETCH(int, zoom);
        const auto view = scene(zoom);
        QCOMPARE(view->zoom(), zoom);
        const QImage frame = view->render_image(SIZE).convertToFormat(QImage::Format_ARGB32);
        // What the view paints on screen (its own picture, the overlays and controls aside).
        QImage painted(SIZE, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::magenta);
        view->render(&painted, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        painted = painted.convertToFormat(QImage::Format_ARGB32);
        // And on a picture in the screen's own format, as the window's backing store has it.
        QPixmap screen(SIZE);
        view->render(&screen, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        const QImage on_screen = screen.toImage().convertToFormat(QImage::Format_ARGB32);

        if (qEnvironmentVariable("QUORVEL_WRITE_FRAMES") == QLatin1String("1")) {
            QDir().mkpath(QStringLiteral(QUORVEL_TEST_DATA_DIR));
            QVERIFY(frame.save(reference(zoom)));
            QSKIP("reference written");
        }
        const QImage want = QImage(reference(zoom)).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!want.isNull(), qPrintable(reference(zoom)));
        const QString frame_diff = first_difference(frame, want);
        QVERIFY2(frame_diff.isEmpty(), qPrintable(frame_diff));
        const QString painted_diff = first_difference(painted, want);
        QVERIFY2(painted_diff.isEmpty(), qPrintable(painted_diff));
        const QString screen_diff = first_difference(on_screen, want);
        QVERIFY2(screen_diff.isEmpty(), qPrintable(screen_diff));
    }
};

QTEST_MAIN(TestWorldFrame)
#include "tst_world_frame.moc"
