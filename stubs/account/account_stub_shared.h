// What the stand-in account server's request handlers share: JSON answers, finding a record in a list
// and whether an invite code has run out.
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLatin1String>
#include <QString>

namespace account_shared {

inline QByteArray to_json(const QJsonObject& obj)
{
    return QJsonDocument(obj).toJson(QJsonDocument::Compact);
}

// {"error": code}, with "message" when one is given.
inline QByteArray error_body(const QString& code, const QString& message = QString())
{
    QJsonObject o{{QStringLiteral("error"), code}};
    if (!message.isEmpty())
        o.insert(QStringLiteral("message"), message);
    return to_json(o);
}

// The place of the first record of `list` whose text `key` is `value`, or -1.
inline int index_with(const QJsonArray& list, const char* key, const QString& value)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(QLatin1String(key)).toString() == value)
            return int(i);
    }
    return -1;
}

inline int index_of_id(const QJsonArray& list, const QString& id)
{
    return index_with(list, "id", id);
}

// Whether an invite code has run out: marked expired, or its expiry time is before `now`.
inline bool past(const QJsonObject& invite, const QDateTime& now)
{
    const QDateTime at = QDateTime::fromString(invite.value(QStringLiteral("expires_at")).toString(), Qt::ISODate);
    return invite.value(QStringLiteral("expired")).toBool() || (at.isValid() && at < now);
}

} // namespace account_shared
