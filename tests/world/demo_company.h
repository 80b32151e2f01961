// The stand-in home server's demo company, read from its fixture as a Korean connection sees it.
#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Each language table {"ko": …, "en": …} that stands in place of a text becomes its Korean text.
inline QJsonValue korean_texts(const QJsonValue& v) {
    if (v.isArray()) {
        QJsonArray out;
        for (const QJsonValue& item : v.toArray())
            out.append(korean_texts(item));
        return out;
    }
    if (!v.isObject())
        return v;
    const QJsonObject obj = v.toObject();
    if (obj.size() == 2 && obj.value(QStringLiteral("ko")).isString() && obj.value(QStringLiteral("en")).isString())
        return obj.value(QStringLiteral("ko"));
    QJsonObject out;
    for (auto it = obj.begin(); it != obj.end(); ++it)
        out.insert(it.key(), korean_texts(it.value()));
    return out;
}

// The fixture's company (employees, teams, …); empty when the file cannot be read.
inline QJsonObject demo_company() {
    QFile f(QStringLiteral(QUORVEL_FIXTURES_DIR "/home/demo.json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return korean_texts(QJsonDocument::fromJson(f.readAll()).object()).toObject();
}
