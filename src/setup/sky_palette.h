#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class Clock;

// The colours of the connect screen's street for the time of day and the season, and the greeting that
// goes with the hour. Everything here is stateless; the functions that read the clock or OFFICE_SKY take
// the clock as an argument so tests can pin the moment.
namespace SkyPalette {

struct Palette {
    QList<QColor> sky;  // six bands, top down to the horizon
    QColor sun;
    double sun_h = 0.0;
    double sun_s = 1.0;
    double sun_a = 0.0;
    double moon_a = 0.0;
    double stars = 0.0;
    QColor cloud;
    QColor cloud2;
    double cloud_a = 0.0;
    QColor far;
    QColor near;
    QColor win;
    double tint[3] = {1.0, 1.0, 1.0};  // red, green, blue factors for every plain shape
    double lit = 0.0;
    double lamp = 0.0;
    double neon = 0.0;

    bool operator==(const Palette& other) const;
};

// Length of each crossing from one palette to the next, in hours.
inline constexpr double FADE = 1.25;

const Palette& DAY();
const Palette& DAWN();
const Palette& DUSK();
const Palette& NIGHT();

// A time of day fixed by OFFICE_SKY: either one of the four words (palette and hour) or an hour.
struct Forced {
    std::optional<Palette> palette;
    double hour = 0.0;
};
// Reads a value of OFFICE_SKY; nullopt when it fixes nothing.
std::optional<Forced> parse_forced(const QString& value);
std::optional<Forced> forced_from_env();

// 1 = 1 January; leap years count as common ones (29 February and 1 March are both 60).
int day_of_year(const QDate& date);
// Sunrise and sunset in hours for a day of the year.
double sunrise(int doy);
double sunset(int doy);

// The blend of two palettes; t <= 0 gives a, t >= 1 gives b unchanged.
Palette mix(const Palette& a, const Palette& b, double t);
// The palette for an hour of day (real) on a day of the year.
Palette at(double hour, int doy);

// The hour of day as a real number, local time (or forced by OFFICE_SKY).
double hour_now(const Clock& clock);
double hour_now();
// The palette for this moment (or for the forced time of day).
Palette now(const Clock& clock);
Palette now();

// The connect screen's home-page title for an hour of day.
QString greeting_for(double hour);
QString greeting(const Clock& clock);
QString greeting();

}  // namespace SkyPalette
