#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The text under `key`, or empty when the key is missing or holds something other than text.
[[nodiscard]] inline QString json_text(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toString();
}

// The records of a list as a peer or service sent it: anything else in the list, or a value that is no
// list at all, is dropped.
[[nodiscard]] inline QJsonArray json_records(const QJsonValue& v) {
    QJsonArray out;
    for (const QJsonValue& item : v.toArray()) {
        if (item.isObject())
            out.append(item);
    }
    return out;
}
