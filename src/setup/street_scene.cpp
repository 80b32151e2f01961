/*
 * Animates and paints a side view of a street in which the boss walks between stations and finally
 * through the office door. Callers only set goals with go(), bubble(), enter() and reset(); a
 * timer that runs while the widget is visible calls step(), which moves the boss, door, fade and
 * camera and asks for a repaint. paintEvent() then draws the whole picture from that state, back
 * to front, without changing it. Positions are in scene units, which Art turns into pixels, and
 * scattered details come from a hash of their index, so they stay the same from frame to frame.
 * Once enter() has begun, go() is ignored until reset().
 */
#include "setup/street_scene.h"

#include "core/clock.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QtMath>
#include <cmath>

namespace {

// Stable scatter: the same index always gives the same number, on every frame and every run.
quint32 scatter(int i, int salt) {
    // The arithmetic is unsigned on purpose, as its overflow wraps in a defined way. The salt
    // gives each use its own series, so a building's width and height, for example, do not follow
    // each other.
    quint32 x = quint32(i) * 374761393u + quint32(salt) * 668265263u + 0x9e3779b9u;
    x = (x ^ (x >> 13)) * 1274126177u;
    return x ^ (x >> 16);
}

double frac(int i, int salt) {
    // Gives 0.00 to 0.99 in hundredths, never 1.
    return (scatter(i, salt) % 100) / 100.0;
}

QColor hex(const char* rgb) {
    return QColor(QLatin1Char('#') + QLatin1String(rgb));
}

QColor blend(const QColor& a, const QColor& b, double t) {
    t = qBound(0.0, t, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor with_alpha(QColor c, double a) {
    // Scales the alpha the colour already has instead of replacing it: 0.5 on a half-clear colour
    // gives 0.25.
    c.setAlphaF(float(qBound(0.0, a, 1.0) * c.alphaF()));
    return c;
}

const char* const NEON[4] = {"ff4fa3", "4ff0ff", "b56bff", "ffe14f"};

QColor window_colour(int i) {
    // Out of ten windows about six get the first colour, two the second and one each of the
    // others. The salt differs from those that decide whether a window is lit, so the colour does
    // not depend on that.
    const int tenth = int(scatter(i, 77) % 10);
    if (tenth < 6)
        return hex("ffd56b");
    if (tenth < 8)
        return hex("ffb85c");
    if (tenth < 9)
        return hex("8be9ff");
    return hex("ff9ad5");
}

// Row widths of a disc ten units high, from top to bottom; the sun uses them as well, scaled.
constexpr int MOON_ROWS[10] = {6, 10, 12, 14, 14, 14, 14, 12, 10, 6};

// The painter of one frame, in scene units.
struct Art {
    // Art borrows the painter and the palette for one paintEvent() and is filled by position
    // there, so the order of these fields matters.
    QPainter& p;
    const SkyPalette::Palette& pal;
    double unit;
    double ground;
    double camera;

    QColor tinted(const QColor& c) const {
        return QColor::fromRgbF(float(qBound(0.0, c.redF() * pal.tint[0], 1.0)),
                                float(qBound(0.0, c.greenF() * pal.tint[1], 1.0)),
                                float(qBound(0.0, c.blueF() * pal.tint[2], 1.0)), c.alphaF());
    }
    QColor lamp(const QColor& base, const QColor& light, double amount) const {
        // Only the unlit base takes the tint; as the amount grows the colour moves to the untinted
        // light. blend() clamps the amount, so callers may pass more than 1.
        return blend(tinted(base), light, amount);
    }
    QRect box(double x, double top, double w, double h, double par = 1.0) const {
        // Here top counts upwards from the ground line and h downwards from top. With unit 3,
        // ground 300 and camera 10, box(20, 24, 8, 24) starts at x 30, y 228 and is 24 by 72
        // pixels, so it ends on the ground. A par below 1 makes a layer follow the camera more
        // slowly and so look farther away.
        return QRect(int(std::lround((x - camera * par) * unit)), int(std::lround(ground - top * unit)),
                     int(std::lround(w * unit)), int(std::lround(h * unit)));
    }
    // A light: drawn in its own colour.
    void light(double x, double top, double w, double h, const QColor& c, double par = 1.0) const {
        p.fillRect(box(x, top, w, h, par), c);
    }
    // A plain shape: its colour times the tint.
    void plain(double x, double top, double w, double h, const QColor& c, double par = 1.0) const {
        p.fillRect(box(x, top, w, h, par), tinted(c));
    }
    void text(double x, double top, double w, double h, const QString& s, const QColor& c, double size) const {
        QFont f(QStringLiteral("D2Coding"));
        f.setStyleHint(QFont::Monospace);
        const int px = qMax(8, int(size * unit));
        f.setPixelSize(px);
        f.setBold(true);
        p.setFont(f);
        p.setPen(c);
        const QRect r = box(x, top, w, h);
        const int tw = QFontMetrics(f).horizontalAdvance(s);
        // drawText() takes the baseline, not the top, so y is moved down by 0.82 of the font size.
        // Text wider than the box sticks out equally on both sides.
        p.drawText(r.left() + (r.width() - tw) / 2, r.top() + int(std::lround(0.82 * px)), s);
    }
};

}  // namespace

CommuteScene::CommuteScene(QWidget* parent) : CommuteScene(Clock::system(), parent) {}

CommuteScene::CommuteScene(const Clock& clock, QWidget* parent) : QWidget(parent), _clock(clock) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt does not clear the background before painting, so paintEvent() has to cover each pixel:
    // the sky fills down to the ground line and the road down to the lower edge.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    _sheet = QImage(QStringLiteral(":/assets/characters/boss.png"));
    _timer.setInterval(16);
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &CommuteScene::_frame);
    _pal = SkyPalette::now(_clock);
}

void CommuteScene::go(int station) {
    if (_entering || _entered)
        return;
    // Only the goal changes here; step() does the walking. A station outside 0 to 3 is clamped to
    // the nearest one.
    _target = STATIONS[qBound(0, station, 3)];
}

void CommuteScene::bubble(const QString& kind) {
    _bubble = kind;
    update();
}

void CommuteScene::enter() {
    // A second call must not restart the sequence or bring back the boss after the fade.
    if (_entering || _entered)
        return;
    _entering = true;
    _bubble.clear();
    gate_open = true;
    _target = DOOR_X;
    update();
}

void CommuteScene::reset() {
    _x = _target = STATIONS[0];
    _entering = _entered = false;
    _walking = false;
    _speed = 0.0;
    _facing = 1;
    _door = 0.0;
    _fade = 1.0;
    _bubble.clear();
    // The camera jumps with the boss instead of gliding back along the street.
    _camera = wanted_camera();
    update();
}

QString CommuteScene::shown_bubble() const {
    // The bubble is only hidden on the way, not cleared, so it appears once the boss has arrived.
    return _walking || _entering || _entered ? QString() : _bubble;
}

double CommuteScene::wanted_camera() const {
    const double sw = width();
    // The unit is a divisor here and must not be zero.
    const double vw = sw / unit;
    if (covered_w > 0) {
        // Centres the boss in the uncovered left part of the view, which counts as at least 60
        // units wide. With 1200 pixels, unit 3 and 600 covered, f is 200; a boss at 150 wants
        // camera 50 and so stands at pixel 300, the middle of the free 600.
        const double f = qMax(60.0, (sw - covered_w) / unit);
        // When the view is wider than the world, the lower limit turns negative and the upper one
        // is 0, so the limits never cross.
        const double lo = qMin(0.0, WORLD_W - vw);
        const double hi = qMax(0.0, WORLD_W - vw);
        return qBound(lo, _x - f / 2, hi);
    }
    if (vw >= WORLD_W)
        return -(vw - WORLD_W) / 2;
    // Keeps the boss at 42 percent of the view, except near the ends of the world, where the
    // camera stops.
    return qBound(0.0, _x - 0.42 * vw, WORLD_W - vw);
}

void CommuteScene::_take_palette() {
    _pal = SkyPalette::now(_clock);
    _refresh = PALETTE_EVERY;
}

void CommuteScene::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _take_palette();
    // The first placement waits until the widget is shown, when its width counts; later shows keep
    // the camera where it was.
    if (!_placed) {
        _camera = wanted_camera();
        _placed = true;
    }
    // Restarts the time measurement, so the time spent hidden does not count as a frame.
    _last_ms = _clock.mono_ms();
    _timer.start();
}

void CommuteScene::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    _timer.stop();
}

void CommuteScene::_frame() {
    if (!isVisible()) {
        _timer.stop();
        return;
    }
    const qint64 ms = _clock.mono_ms();
    // A stall of two seconds moves the scene by only 0.1 s, so the boss does not leap. A step of 0
    // is ignored by step().
    const double dt = qBound(0.0, (ms - _last_ms) / 1000.0, 0.1);
    _last_ms = ms;
    step(dt);
}

void CommuteScene::step(double dt) {
    if (!(dt > 0))
        return;
    _t += dt;
    _refresh -= dt;
    if (_refresh <= 0)
        _take_palette();

    const double d = _target - _x;
    // Measured before the move, so the frame of arrival still counts as walking and the door
    // starts to open on the next step.
    _walking = std::abs(d) > 0.5;
    _speed = 0.0;
    if (_walking) {
        // A long way is run until 120 units are left and walked from there; on the way to the door
        // the boss runs throughout.
        _speed = std::abs(d) > 120 || _entering ? RUN : WALK;
        _facing = d > 0 ? 1 : -1;
        // The move is cut to the distance left, so the boss lands on the target and cannot swing
        // around it.
        _x += qBound(-_speed * dt, d, _speed * dt);
    }

    if (!_walking && _entering && !_entered) {
        if (_door < 1) {
            // The door takes 0.25 s to open, and only then does the boss fade, over 0.3 s. With
            // steps of 0.1 s the door goes 0.4, 0.8, 1.
            _door = qMin(1.0, _door + dt / 0.25);
        } else {
            _fade = qMax(0.0, _fade - dt / 0.3);
            if (_fade <= 0) {
                // Set before the signal, so the signal goes out once and a slot calling go() or
                // enter() is ignored. A slot may call reset(), but must not delete the scene
                // directly, because this method goes on using its members.
                _entered = true;
                emit entered();
            }
        }
    }

    // Closes a share of the gap that depends on the time passed, about 9 percent for 16 ms and 45
    // percent for 100 ms, so the glide looks the same at different frame rates.
    _camera += (wanted_camera() - _camera) * (1 - std::exp(-6 * dt));
    update();
}

void CommuteScene::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const SkyPalette::Palette& pal = _pal;
    const Art a{p, pal, unit, ground, _camera};
    const double sw = width();
    const double vw = sw / unit;
    const double gh = ground / unit;  // sky height in units

    // Sky bands.
    for (int i = 0; i < 6 && i < pal.sky.size(); ++i) {
        const int y0 = int(std::lround(ground * i / 6.0));
        const int y1 = int(std::lround(ground * (i + 1) / 6.0));
        // Each band starts where the last one ended; its one extra row is painted over by the next
        // band, and the last one's by the pavement.
        p.fillRect(QRect(0, y0, width(), y1 - y0 + 1), pal.sky[i]);
    }

    // Stars, fixed on the screen.
    if (pal.stars > 0.01) {
        const int u = qMax(1, int(std::lround(unit)));
        for (int i = 0; i < 46; ++i) {
            const int sx = int(frac(i, 1) * sw + (scatter(i, 2) % 7));
            const int sy = int(frac(i, 3) * 0.62 * ground);
            // Each star twinkles between 0.1 and 1.0 of the palette's strength, with its own phase
            // and one of five speeds.
            const double op = pal.stars * (0.55 + 0.45 * std::sin(_t * (1.2 + 0.4 * (i % 5)) + i));
            const QColor c = with_alpha(Qt::white, op);
            p.fillRect(QRect(sx, sy, u, u), c);
            // Every seventh star gets four fainter arms, making a small cross.
            if (i % 7 == 0) {
                const QColor s = with_alpha(Qt::white, op / 2);
                p.fillRect(QRect(sx - u, sy, u, u), s);
                p.fillRect(QRect(sx + u, sy, u, u), s);
                p.fillRect(QRect(sx, sy - u, u, u), s);
                p.fillRect(QRect(sx, sy + u, u, u), s);
            }
        }
    }

    // Moon and sun: discs of one-unit rows, centred on screen with a slight parallax.
    auto disc = [&](double cx_units, double top_units, double scale, const QColor& c) {
        for (int r = 0; r < 10; ++r) {
            const double w = MOON_ROWS[r] * scale;
            // Works in screen units rather than through Art's box(), since the callers have
            // already taken their small camera shift into cx_units. The extra pixel of height
            // closes gaps that rounding could leave between rows.
            const QRect box(int(std::lround((cx_units - w / 2) * unit)),
                            int(std::lround(ground - (top_units - r * scale) * unit)), int(std::lround(w * unit)),
                            int(std::lround(scale * unit)) + 1);
            p.fillRect(box, c);
        }
    };
    if (pal.moon_a > 0.01) {
        const double cx = 0.22 * vw - 0.05 * _camera;
        const double top = 0.84 * gh;
        const QColor halo = with_alpha(hex("fff3cf"), 0.07 * pal.moon_a);
        for (int k = 2; k >= 1; --k) {
            const double s = 1.0 + 0.3 * k;
            // Two faint discs, 1.6 and 1.3 times the moon's size, start 4.2 and 2.1 units higher
            // so that they show above it too. They overlap, so the glow is denser close to the
            // moon.
            disc(cx, top + 7 * (s - 1), s, halo);
        }
        disc(cx, top, 1.0, with_alpha(hex("fff3cf"), pal.moon_a));
        const QColor crater = with_alpha(hex("e2d6b0"), pal.moon_a);
        p.fillRect(QRect(int(std::lround((cx - 3) * unit)), int(std::lround(ground - (top - 3) * unit)),
                         int(std::lround(2 * unit)), int(std::lround(2 * unit))), crater);
        p.fillRect(QRect(int(std::lround((cx + 2) * unit)), int(std::lround(ground - (top - 6) * unit)),
                         int(std::lround(2 * unit)), int(std::lround(unit))), crater);
    }
    if (pal.sun_a > 0.01)
        disc(0.82 * vw - 0.05 * _camera, pal.sun_h * gh, pal.sun_s, with_alpha(pal.sun, pal.sun_a));

    // Clouds.
    {
        const double starts[4] = {20, 150, 290, 420};
        const double heights[4] = {0.80, 0.62, 0.88, 0.70};
        const double loop = qMax(vw, WORLD_W) + 80;
        for (int i = 0; i < 4; ++i) {
            // Each cloud drifts at its own speed and, at the end of the loop, comes back at -40,
            // farther out than its width of 30.
            const double x = std::fmod(starts[i] + (1.5 + 0.4 * i) * _t, loop) - 40;
            const double top = heights[i] * gh;
            const QColor body = with_alpha(pal.cloud, pal.cloud_a);
            const QColor under = with_alpha(pal.cloud2, pal.cloud_a);
            p.fillRect(a.box(x + 9, top, 12, 3, 0.15), body);
            p.fillRect(a.box(x + 4, top - 3, 22, 3, 0.15), body);
            p.fillRect(a.box(x, top - 6, 30, 3, 0.15), under);
        }
    }

    // Far skyline.
    {
        double x = -40;
        for (int i = 0; i < 40; ++i) {
            const double w = 12 + scatter(i, 10) % 12;
            const double h = std::floor((0.22 + 0.26 * frac(i, 11)) * gh);
            a.plain(x, h, w, h, pal.far, 0.3);
            if (pal.lit > 0.05) {
                const int chance = int(pal.lit * 30);
                for (int k = 0; 3 * (k + 1) < h; ++k) {
                    // Spreads the indices so that the rows of one building do not share draws with
                    // the next.
                    const int n = i * 100 + k;
                    if (int(scatter(n, 12) % 100) >= chance)
                        continue;
                    // The offset runs from 0 to w - 3, so the window keeps one unit of wall on
                    // either side.
                    const double wx = x + 1 + scatter(n, 13) % int(qMax(1.0, w - 2));
                    p.fillRect(a.box(wx, h - 3 * (k + 1), 1, 1, 0.3), with_alpha(window_colour(n), pal.lit));
                }
            }
            x += w + 2;
        }
    }

    // Near skyline.
    {
        double x = -30;
        const int chance = int(pal.lit * 100);
        for (int i = 0; i < 30; ++i) {
            const double w = 18 + scatter(i, 20) % 14;
            const double h = std::floor((0.18 + 0.24 * frac(i, 21)) * gh);
            a.plain(x, h, w, h, pal.near, 0.6);
            int cell = 0;
            for (double wy = h - 3; wy > 4; wy -= 5) {
                // The cell number also advances past windows that are left out, so each draw stays
                // tied to its place on the wall.
                for (double wx = x + 2; wx + 2 <= x + w - 2; wx += 5, ++cell) {
                    const int n = i * 1000 + cell;
                    if (scatter(n, 22) % 3 == 0)
                        continue;
                    // The draw of a window is fixed and only the threshold moves: going from dusk
                    // (45) to night (75), lit windows stay lit and others join them.
                    const bool on = int(scatter(n, 23) % 100) < chance;
                    p.fillRect(a.box(wx, wy, 2, 2, 0.6), on ? window_colour(n) : a.tinted(pal.win));
                }
            }
            if (pal.neon > 0.02) {
                const QColor neon = hex(NEON[scatter(i, 24) % 4]);
                if (scatter(i, 25) % 3 == 0) {
                    // The sign shrinks on low buildings so that it ends at least 5 units above the
                    // ground, and is dropped when 5 units or less remain.
                    const double sh = qMin(14.0, h - 8);
                    const bool blinks = scatter(i, 26) % 4 == 0;
                    const double phase = frac(i, 27) * 6;
                    // About a quarter of the signs go out for 0.18 s in every 6 s, each at its own
                    // moment.
                    const bool dark = blinks && std::fmod(_t + phase, 6.0) < 0.18;
                    if (sh > 5 && !dark) {
                        const double sx = x + w - 3;
                        const double st = h - 3;
                        p.fillRect(a.box(sx - 1, st + 1, 4, sh + 2, 0.6), with_alpha(neon, 0.3 * pal.neon));
                        p.fillRect(a.box(sx, st, 2, sh, 0.6), with_alpha(neon, pal.neon));
                        p.fillRect(a.box(sx + 0.5, st - 1, 1, sh - 2, 0.6), with_alpha(Qt::white, 0.8 * pal.neon));
                    }
                }
                if (scatter(i, 28) % 4 == 0)
                    p.fillRect(a.box(x, h + 1, w, 1, 0.6), with_alpha(neon, 0.8 * pal.neon));
            }
            x += w + 6;
        }
    }

    const QColor warm = hex("ffd27a");
    const QColor dark = hex("2a2d3a");

    // Home.
    a.plain(8, 24, 40, 24, hex("d9b48a"));
    a.plain(6, 30, 44, 6, hex("a5483c"));
    a.plain(10, 34, 36, 4, hex("a5483c"));
    a.plain(16, 37, 24, 3, hex("a5483c"));
    a.plain(38, 40, 5, 8, hex("7a5a4a"));
    a.plain(14, 16, 9, 16, hex("6b4a32"));
    a.plain(21, 8, 1, 1, hex("e8c060"));
    a.plain(29, 18, 13, 10, hex("5b4a3a"));
    p.fillRect(a.box(30, 17, 11, 8), a.lamp(hex("5b7a9a"), warm, 1.3 * pal.lit));
    a.plain(35, 17, 1, 8, hex("5b4a3a"));

    // Trees, lamps, bushes.
    for (double tx : {96.0, 228.0, 330.0}) {
        a.plain(tx - 1, 12, 3, 12, hex("6b4a32"));
        a.plain(tx - 7, 28, 15, 10, hex("3f8a4a"));
        a.plain(tx - 5, 32, 11, 4, hex("4fa35a"));
        a.plain(tx - 8, 20, 17, 6, hex("357a40"));
    }
    for (double lx : {124.0, 246.0, 350.0}) {
        a.plain(lx, 34, 2, 34, hex("3d4250"));
        a.plain(lx - 2, 35, 6, 2, hex("3d4250"));
        // The doubled amount lights the lamp fully from 0.5 on, which the dawn palette already
        // reaches.
        p.fillRect(a.box(lx - 1, 33, 4, 2), a.lamp(hex("cfd4dc"), hex("fff1b0"), 2 * pal.lamp));
    }
    for (double bx : {78.0, 300.0}) {
        a.plain(bx, 6, 12, 6, hex("3f8a4a"));
        a.plain(bx + 2, 8, 8, 2, hex("4fa35a"));
    }

    // Login gate.
    {
        const QColor post = hex("59606e");
        a.plain(164, 34, 4, 34, post);
        a.plain(214, 34, 4, 34, post);
        a.plain(166, 42, 50, 10, hex("2f3a52"));
        a.text(166, 42, 50, 10, QCoreApplication::translate("CommuteScene", "로그인"), a.lamp(hex("e8ecf2"), Qt::white, pal.lamp), 6);
        // Drawn with light(), so the signal keeps its full colour at night.
        const QColor signal = gate_open ? hex("4fe07a") : hex("ff5a5a");
        a.light(176, 31, 3, 3, signal);
        a.light(203, 31, 3, 3, signal);
        a.plain(196, 12, 8, 12, hex("4a5262"));
        a.light(199, 10, 2, 2, signal);
        if (gate_open) {
            a.plain(169, 34, 2, 26, hex("e8ecf2"));
            a.plain(169, 28, 2, 3, hex("ff5a5a"));
            a.plain(169, 18, 2, 3, hex("ff5a5a"));
        } else {
            a.plain(168, 12, 28, 2, hex("e8ecf2"));
            for (double s = 172; s < 196; s += 8)
                a.plain(s, 12, 3, 2, hex("ff5a5a"));
        }
    }

    // Signpost.
    {
        a.plain(289, 28, 3, 28, hex("6b4a32"));
        a.plain(272, 38, 38, 10, hex("8a6440"));
        a.text(272, 38, 38, 10, QCoreApplication::translate("CommuteScene", "어디로?"), a.tinted(hex("fff6e0")), 5);
        a.plain(274, 26, 34, 10, hex("e8dcc4"));
        a.plain(277, 23, 7, 5, hex("5fa8e6"));
        a.plain(287, 24, 8, 6, hex("d9b48a"));
        a.plain(298, 22, 7, 4, hex("a5483c"));
    }

    // Office.
    {
        // The roof stays 6 units below the top of the view where there is room, but the office is
        // never lower than 44, which the sign and door need.
        const double oh = qBound(44.0, gh - 6, 86.0);
        a.plain(386, oh, 78, oh, hex("8c96a8"));
        a.plain(384, oh + 2, 82, 3, hex("5d6678"));
        const int chance = int(pal.lit * 115);
        int n = 0;
        // Rows stop above the sign at 36. A height of 86 gives rows at 80, 69, 58 and 47, so 20
        // windows; a height of 44 gives none.
        for (double wy = oh - 6; wy - 6 > 36; wy -= 11) {
            for (int c = 0; c < 5; ++c, ++n) {
                const bool on = int(scatter(n, 40) % 100) < chance;
                const double wx = 391 + c * 15;
                p.fillRect(a.box(wx, wy, 9, 6), on ? hex("ffd56b") : a.tinted(hex("5b7a9a")));
            }
        }
        if (pal.lamp > 0.02)
            p.fillRect(a.box(388, 39, 74, 10), with_alpha(hex("ffe14f"), 0.25 * pal.lamp));
        p.fillRect(a.box(390, 36, 70, 7), a.lamp(hex("e8c040"), hex("ffe88a"), pal.lamp));
        a.text(390, 36, 70, 7, QStringLiteral("QUORVEL"), a.tinted(hex("2a2d3a")), 5);
        // Shop window.
        p.fillRect(a.box(416, 24, 42, 16), a.lamp(hex("5b7a9a"), warm, pal.lamp));
        a.plain(416, 25, 42, 1, hex("5d6678"));
        // Sliding door.
        a.plain(391, 26, 22, 26, hex("5d6678"));
        // Whole units make the two leaves move in steps, up to 7 to each side: a door at 0.4 gives
        // 3.
        const double slide = std::round(7 * _door);
        p.fillRect(a.box(393, 24, 9, 24), Qt::black);
        p.fillRect(a.box(393, 24, 9, 24), hex("101420"));
        const QColor glass = a.lamp(hex("7fa6c8"), warm, 0.5 * pal.lamp);
        p.fillRect(a.box(393 - slide, 24, 9, 24), glass);
        p.fillRect(a.box(402 + slide, 24, 9, 24), glass);
        if (_door < 0.5)
            a.plain(401.5, 24, 1, 24, dark);
        a.light(409 + 4, 28, 2, 2, _door > 0 ? hex("4fe07a") : hex("ffe14f"));
    }

    // Ground.
    {
        const double left = _camera - 10;
        const double right = _camera + vw + 10;
        const QRect pave = a.box(left, 0, right - left, 9);
        p.fillRect(pave, a.tinted(hex("b8b0a4")));
        p.fillRect(a.box(left, 0, right - left, 1), a.tinted(hex("d8d0c4")));
        // Starting at a multiple of 16 in the world ties the joints to the street, so they scroll
        // with it instead of sticking to the screen; the road marks do the same with 30.
        for (double jx = std::floor(left / 16) * 16; jx < right; jx += 16)
            p.fillRect(a.box(jx, -1, 1, 8), a.tinted(hex("9c9488")));
        p.fillRect(a.box(left, -9, right - left, 2), a.tinted(hex("80786e")));
        const QRect road = a.box(left, -11, right - left, 0);
        // The zero-height box only supplies the top edge; the road then runs to the bottom of the
        // widget whatever its height.
        p.fillRect(QRect(road.left(), road.top(), road.width(), height() - road.top()), a.tinted(hex("3f4250")));
        for (double dx = std::floor(left / 30) * 30; dx < right; dx += 30)
            p.fillRect(a.box(dx, -24, 14, 1), a.tinted(hex("e8e0c8")));
    }

    // Lamp light and neon reflections.
    if (pal.lamp >= 0.02) {
        for (double lx : {124.0, 246.0, 350.0}) {
            p.fillRect(a.box(lx - 4, 36, 10, 6), with_alpha(hex("ffe9a0"), 0.18 * pal.lamp));
            // Two pools centred on the post, 32 and 20 units wide, add up to a brighter middle.
            p.fillRect(a.box(lx + 1 - 16, 0, 32, 9), with_alpha(warm, 0.1 * pal.lamp));
            p.fillRect(a.box(lx + 1 - 10, 0, 20, 9), with_alpha(warm, 0.14 * pal.lamp));
        }
    }
    if (pal.neon > 0.02) {
        for (int i = 0; i * 23 < WORLD_W + vw + 60; ++i) {
            const double rx = -30 + i * 23;
            const QColor c = hex(NEON[scatter(i, 50) % 4]);
            p.fillRect(a.box(rx, -13, 5, 1, 0.6), with_alpha(c, 0.25 * pal.neon));
            p.fillRect(a.box(rx + 1, -16, 3, 1, 0.6), with_alpha(c, 0.15 * pal.neon));
        }
    }

    // The boss.
    if (_fade > 0) {
        p.fillRect(a.box(_x - 7, 1, 14, 2), with_alpha(Qt::black, 0.18 * _fade));
        int row = 0;
        int col = 1;
        if (_walking) {
            // The sheet has a row for each way of walking; row 3 is for waiting at the door and
            // row 0 for standing elsewhere.
            row = _facing > 0 ? 2 : 1;
            static constexpr int CYCLE[4] = {0, 1, 2, 1};
            // Eight pictures a second, so one cycle of four takes half a second.
            col = CYCLE[int(_t * 8) % 4];
        } else if (_entering) {
            row = 3;
        }
        // While standing with "dots" the boss hops between 0 and 1 unit, as rounding leaves no
        // value in between.
        const double bob = !_walking && !_entering && _bubble == QLatin1String("dots") ? std::round(std::abs(std::sin(5 * _t))) : 0;
        const QRect target = a.box(_x - 16, 27 + bob, 32, 32);
        // Softens the tint so the boss stays readable in the dark: at night the red factor 0.42 is
        // moved 0.8 of the way to 1 and becomes 0.884.
        const QColor colour = blend(QColor::fromRgbF(float(pal.tint[0]), float(pal.tint[1]), float(pal.tint[2])),
                                    Qt::white, 0.5 + 0.3 * pal.lamp);
        p.save();
        p.setOpacity(_fade);
        // Three columns and four rows of 32 pixels are needed; a missing or smaller image leads to
        // the drawn figure below.
        if (!_sheet.isNull() && _sheet.width() >= 96 && _sheet.height() >= 128) {
            QImage frame = _sheet.copy(col * 32, row * 32, 32, 32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            // Multiplying with an opaque colour also fills the clear pixels around the figure, so
            // the untouched copy is kept to cut the shape out again.
            const QImage shape = frame;
            {
                QPainter f(&frame);
                f.setCompositionMode(QPainter::CompositionMode_Multiply);
                f.fillRect(frame.rect(), colour);
                f.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                f.drawImage(0, 0, shape);
            }
            p.drawImage(target, frame);
        } else {
            // Without the character sheet: a plain little figure.
            auto fig = [&](double x, double top, double w, double h, const QColor& c) {
                p.fillRect(a.box(_x + x, top + bob, w, h),
                           QColor::fromRgbF(c.redF() * colour.redF(), c.greenF() * colour.greenF(), c.blueF() * colour.blueF()));
            };
            fig(-4, 22, 8, 7, hex("f0c8a0"));
            fig(-4, 23, 8, 2, hex("3a2a20"));
            fig(-5, 15, 10, 10, hex("2f3a52"));
            fig(-4, 6, 3, 6, hex("202430"));
            fig(1, 6, 3, 6, hex("202430"));
        }
        p.restore();
    }

    // The bubble.
    const QString shown = shown_bubble();
    if (!shown.isEmpty()) {
        const double bx = _x + 6;
        const double bt = 43;
        p.fillRect(a.box(bx, bt, 16, 10), dark);
        p.fillRect(a.box(bx + 1, bt - 1, 14, 8), Qt::white);
        p.fillRect(a.box(bx + 2, bt - 10, 2, 1), dark);
        p.fillRect(a.box(bx + 2, bt - 9, 3, 1), Qt::white);
        p.fillRect(a.box(bx + 1, bt - 9, 1, 2), dark);
        if (shown == QLatin1String("dots")) {
            // Shows 0, 1, 2, then 3 dark dots, each for a third of a second. A kind other than the
            // three handled here leaves the bubble blank.
            const int filled = int(3 * _t) % 4;
            for (int k = 0; k < 3; ++k)
                p.fillRect(a.box(bx + 3 + 4 * k, bt - 4, 2, 2), k < filled ? dark : hex("c8ccd4"));
        } else if (shown == QLatin1String("!")) {
            p.fillRect(a.box(bx + 7, bt - 2, 2, 4), hex("e03a3a"));
            p.fillRect(a.box(bx + 7, bt - 7, 2, 1), hex("e03a3a"));
        } else if (shown == QLatin1String("?")) {
            const QColor blue = hex("3a7be0");
            p.fillRect(a.box(bx + 6, bt - 2, 4, 1), blue);
            p.fillRect(a.box(bx + 9, bt - 3, 1, 1), blue);
            p.fillRect(a.box(bx + 8, bt - 4, 1, 1), blue);
            p.fillRect(a.box(bx + 7, bt - 5, 1, 1), blue);
            p.fillRect(a.box(bx + 7, bt - 7, 1, 1), blue);
        }
    }
}
