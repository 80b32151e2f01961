#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>

// A test record written as JSON text; a typo in a fixture stops the test at once.
inline QJsonObject json(const char* text) {
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text), &err);
    if (err.error != QJsonParseError::NoError)
        qFatal("bad test record: %s", text);
    return doc.object();
}
