/*
 * Turns an hour and a day of the year into a set of colours, by placing six key times around
 * sunrise and sunset and blending between four fixed palettes. The moment comes from a clock
 * unless OFFICE_SKY forces it: a forced palette skips the blending, while a forced hour still goes
 * through at() with the clock's date. The greeting takes its hour from the same source, so it
 * follows a forced time too. The overloads without a clock pass on the system clock.
 */
#include "setup/sky_palette.h"

#include "core/clock.h"

#include <QCoreApplication>
#include <QtMath>
#include <cmath>

namespace SkyPalette {

namespace {

QColor hex(const char* rgb) {
    return QColor(QLatin1Char('#') + QLatin1String(rgb));
}

// Arguments are matched by position alone and many are plain doubles, so a swapped pair still
// compiles; keep this order in step with the four palettes below.
Palette make(std::initializer_list<const char*> sky, const char* sun, double sun_h, double sun_s, double sun_a,
             double moon_a, double stars, const char* cloud, const char* cloud2, double cloud_a, const char* far,
             const char* near, const char* win, double tr, double tg, double tb, double lit, double lamp,
             double neon) {
    Palette p;
    for (const char* c : sky)
        p.sky << hex(c);
    p.sun = hex(sun);
    p.sun_h = sun_h;
    p.sun_s = sun_s;
    p.sun_a = sun_a;
    p.moon_a = moon_a;
    p.stars = stars;
    p.cloud = hex(cloud);
    p.cloud2 = hex(cloud2);
    p.cloud_a = cloud_a;
    p.far = hex(far);
    p.near = hex(near);
    p.win = hex(win);
    p.tint[0] = tr;
    p.tint[1] = tg;
    p.tint[2] = tb;
    p.lit = lit;
    p.lamp = lamp;
    p.neon = neon;
    return p;
}

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

QColor lerp(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(lerp(a.redF(), b.redF(), t)), float(lerp(a.greenF(), b.greenF(), t)),
                            float(lerp(a.blueF(), b.blueF(), t)), float(lerp(a.alphaF(), b.alphaF(), t)));
}

// Eases a crossing in and out: the slope is zero at both ends, so colours do not jerk at a key
// time. A quarter of the way gives 3 * 0.0625 - 2 * 0.015625 = 0.156, and half gives 0.5.
double smoothstep(double x) {
    x = qBound(0.0, x, 1.0);
    return 3 * x * x - 2 * x * x * x;
}

}  // namespace

bool Palette::operator==(const Palette& o) const {
    return sky == o.sky && sun == o.sun && sun_h == o.sun_h && sun_s == o.sun_s && sun_a == o.sun_a
        && moon_a == o.moon_a && stars == o.stars && cloud == o.cloud && cloud2 == o.cloud2 && cloud_a == o.cloud_a
        && far == o.far && near == o.near && win == o.win && tint[0] == o.tint[0] && tint[1] == o.tint[1]
        && tint[2] == o.tint[2] && lit == o.lit && lamp == o.lamp && neon == o.neon;
}

const Palette& DAY() {
    // Built on the first call and kept until the program ends, so at() may hold its address.
    static const Palette p = make({"5fa8e6", "74b6eb", "8cc5f0", "a8d5f4", "c9e4f6", "f6ecd2"}, "fff6c2", 0.86, 1.0,
                                  1.0, 0.0, 0.0, "ffffff", "eaf3fb", 1.0, "a9c6e2", "86a5c9", "c4dbf0", 1, 1, 1, 0.0,
                                  0.0, 0.0);
    return p;
}

const Palette& DAWN() {
    static const Palette p = make({"2b3270", "4a4a8e", "8a6aa8", "e08aa0", "ffb89a", "ffe0b0"}, "ffcf9a", 0.5, 1.3,
                                  1.0, 0.15, 0.25, "ffd2c4", "e9a9bf", 0.9, "7f84b0", "5d6494", "8088b0", 0.82, 0.8,
                                  0.92, 0.25, 0.5, 0.15);
    return p;
}

const Palette& DUSK() {
    static const Palette p = make({"3b2a6b", "6a3a8a", "b4508a", "f07a6a", "ffae5e", "ffd38a"}, "ff9a52", 0.46, 1.5,
                                  1.0, 0.0, 0.05, "ffb38a", "d97a9a", 0.9, "7a5a92", "57407a", "6c5a8e", 0.9, 0.74,
                                  0.78, 0.45, 0.7, 0.5);
    return p;
}

const Palette& NIGHT() {
    // The sun height is below the horizon and its alpha is 0, so the blends to and from night make
    // the sun sink or rise while it fades.
    static const Palette p = make({"120a2e", "1f1150", "35196b", "5a2182", "a8327f", "ff6f91"}, "ff9a52", -0.3, 1.3,
                                  0.0, 1.0, 1.0, "3a2c6e", "2c2258", 0.6, "2b1f58", "1d1642", "2a2350", 0.42, 0.4,
                                  0.62, 0.75, 1.0, 1.0);
    return p;
}

std::optional<Forced> parse_forced(const QString& value) {
    const QString v = value.trimmed();
    if (v.isEmpty())
        return std::nullopt;
    if (v == QLatin1String("dawn"))
        return Forced{DAWN(), 6.0};
    if (v == QLatin1String("day"))
        return Forced{DAY(), 13.0};
    if (v == QLatin1String("dusk"))
        return Forced{DUSK(), 18.5};
    if (v == QLatin1String("night"))
        return Forced{NIGHT(), 23.0};
    bool ok = false;
    const double hour = v.toDouble(&ok);
    if (!ok || !std::isfinite(hour))
        return std::nullopt;
    // No palette is set, so "7.5" still gets the season's colours for 7:30. The range is not
    // checked: 30 lies past the last key time and gives night.
    return Forced{std::nullopt, hour};
}

std::optional<Forced> forced_from_env() {
    if (!qEnvironmentVariableIsSet("OFFICE_SKY"))
        return std::nullopt;
    return parse_forced(qEnvironmentVariable("OFFICE_SKY"));
}

int day_of_year(const QDate& date) {
    static constexpr int BEFORE[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // An invalid date has month 0, which would index before the start of the table.
    if (!date.isValid())
        return 1;
    return BEFORE[date.month() - 1] + date.day();
}

double sunrise(int doy) {
    // Earliest on day 172, at 6.45 - 1.27 = 5.18 (about 5:11), and latest half a year away, at
    // 7.72.
    return 6.45 - 1.27 * std::cos(2 * M_PI * (doy - 172) / 365.0);
}

double sunset(int doy) {
    // The same curve turned over: latest on day 172, at 19.95, and earliest half a year away, at
    // 17.29.
    return 18.62 + 1.33 * std::cos(2 * M_PI * (doy - 172) / 365.0);
}

Palette mix(const Palette& a, const Palette& b, double t) {
    // Written as a negation so that a NaN also ends here and gives a.
    if (!(t > 0))
        return a;
    if (t >= 1)
        return b;
    Palette p;
    // The shorter list decides how many bands the blend has, so neither list is read past its end.
    for (int i = 0; i < qMin(a.sky.size(), b.sky.size()); ++i)
        p.sky << lerp(a.sky[i], b.sky[i], t);
    p.sun = lerp(a.sun, b.sun, t);
    p.sun_h = lerp(a.sun_h, b.sun_h, t);
    p.sun_s = lerp(a.sun_s, b.sun_s, t);
    p.sun_a = lerp(a.sun_a, b.sun_a, t);
    p.moon_a = lerp(a.moon_a, b.moon_a, t);
    p.stars = lerp(a.stars, b.stars, t);
    p.cloud = lerp(a.cloud, b.cloud, t);
    p.cloud2 = lerp(a.cloud2, b.cloud2, t);
    p.cloud_a = lerp(a.cloud_a, b.cloud_a, t);
    p.far = lerp(a.far, b.far, t);
    p.near = lerp(a.near, b.near, t);
    p.win = lerp(a.win, b.win, t);
    for (int i = 0; i < 3; ++i)
        p.tint[i] = lerp(a.tint[i], b.tint[i], t);
    p.lit = lerp(a.lit, b.lit, t);
    p.lamp = lerp(a.lamp, b.lamp, t);
    p.neon = lerp(a.neon, b.neon, t);
    return p;
}

Palette at(double hour, int doy) {
    const double rise = sunrise(doy);
    const double set = sunset(doy);
    // On day 172 the keys are 3.93, 5.18, 6.43, 18.70, 19.95 and 21.20. They rise strictly on each
    // day of the year, so the division below never meets a zero span.
    const double keys[6] = {rise - FADE, rise, rise + FADE, set - FADE, set, set + FADE};
    // One palette per key. DAY stands twice, so the long stretch between the two fades keeps its
    // colours.
    const Palette* pals[6] = {&NIGHT(), &DAWN(), &DAY(), &DAY(), &DUSK(), &NIGHT()};
    if (!(hour >= keys[0]) || hour >= keys[5])
        return NIGHT();
    for (int i = 0; i < 5; ++i) {
        if (hour < keys[i + 1])
            return mix(*pals[i], *pals[i + 1], smoothstep((hour - keys[i]) / (keys[i + 1] - keys[i])));
    }
    return NIGHT();
}

double hour_now(const Clock& clock) {
    if (const auto forced = forced_from_env())
        return forced->hour;
    // Minutes and seconds become fractions of an hour: 18:30:00 gives 18.5.
    const QTime t = clock.now().time();
    return t.hour() + t.minute() / 60.0 + t.second() / 3600.0;
}

double hour_now() {
    return hour_now(Clock::system());
}

Palette now(const Clock& clock) {
    // Only the four words carry a palette; a bare hour falls through, and hour_now() picks it up
    // from the environment again.
    const auto forced = forced_from_env();
    if (forced && forced->palette)
        return *forced->palette;
    return at(hour_now(clock), day_of_year(clock.now().date()));
}

Palette now() {
    return now(Clock::system());
}

QString greeting_for(double h) {
    // The limits are fixed hours, independent of the season, and each lower limit is included:
    // 11.0 is already afternoon. What is left, from 22 to 5, gets the last text.
    if (h >= 5 && h < 11)
        return QCoreApplication::translate("SkyPalette", "좋은 아침입니다, 사장님");
    if (h >= 11 && h < 17)
        return QCoreApplication::translate("SkyPalette", "좋은 오후입니다, 사장님");
    if (h >= 17 && h < 22)
        return QCoreApplication::translate("SkyPalette", "좋은 저녁입니다, 사장님");
    return QCoreApplication::translate("SkyPalette", "늦은 밤이네요, 사장님");
}

QString greeting(const Clock& clock) {
    return greeting_for(hour_now(clock));
}

QString greeting() {
    return greeting(Clock::system());
}

}  // namespace SkyPalette
