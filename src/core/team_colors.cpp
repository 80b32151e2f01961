/*
 * Builds a team's sign text from the team records, and its colour from the name alone, without
 * stored state.
 */
#include "core/team_colors.h"

#include "core/peer_text.h"
#include "core/text_hash.h"

#include <QJsonObject>

QString TeamColors::label(const QString& team, const QJsonArray& teams) {
    for (const QJsonValue& v : teams) {
        const QJsonObject record = v.toObject();
        const QJsonValue name = record.value(QStringLiteral("name"));
        if (!name.isString() || name.toString() != team)
            continue;
        const QJsonValue app = record.value(QStringLiteral("app"));
        // A matching record without an app object does not end the search; a later one of the same
        // name may have it.
        if (!app.isObject())
            continue;
        const QString app_name = app.toObject().value(QStringLiteral("name")).toString();
        return tr("%1 앱 팀").arg(PeerText::cut(app_name.isEmpty() ? team : app_name));
    }
    return tr("%1 팀").arg(PeerText::cut(team));
}

QColor TeamColors::color(const QString& team) {
    // A hash of 725 leaves 5, so the hue is 5 / 360; the remainder keeps it below 1.
    const double hue = static_cast<double>(TextHash::fnv1a(team) % 360u) / 360.0;
    return QColor::fromHsvF(static_cast<float>(hue), static_cast<float>(SATURATION), 1.0f, 1.0f);
}
