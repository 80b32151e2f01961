#pragma once

#include <QJsonObject>
#include <QString>

// The text under `key`, or empty when the key is missing or holds something other than text.
[[nodiscard]] inline QString json_text(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toString();
}
