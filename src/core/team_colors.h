#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QJsonArray>
#include <QString>

// Every team's sign text and its one colour, the same wherever the team shows (zones, name tags, the
// hire dialog, sheets, the executives and teams apps) and on every run and device.
class TeamColors {
    Q_DECLARE_TR_FUNCTIONS(TeamColors)

public:
    // "<app> 앱 팀" when the team's record in `teams` builds an office app (the team name when the app
    // has no name), else "<team> 팀"; translated. The name in it is cut to what can show (PeerText).
    [[nodiscard]] static QString label(const QString& team, const QJsonArray& teams);
    // Hue from the team name's stable hash (modulo 360), saturation 0.45, value 1, opaque.
    [[nodiscard]] static QColor color(const QString& team);

    static constexpr double SATURATION = 0.45;
};
