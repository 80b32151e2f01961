#include "common/stub_common.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace StubCommon {

bool same_secret(const QString& given, const QString& expected) {
    const QByteArray a = QCryptographicHash::hash(given.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(expected.toUtf8(), QCryptographicHash::Sha256);
    char diff = 0;
    // Both digests are 32 bytes long, so indexing `b` by the size of `a` stays in range.
    for (qsizetype i = 0; i < a.size(); ++i)
        diff = char(diff | (a[i] ^ b[i]));
    return diff == 0;
}

QJsonObject read_fixture(const QString& dir, QString* error, const QString& name) {
    QFile file(dir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString());
        return {};
    }
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &err);
    if (err.error != QJsonParseError::NoError) {
        *error = QStringLiteral("%1 is not valid JSON: %2").arg(file.fileName(), err.errorString());
        return {};
    }
    if (!doc.isObject()) {
        *error = QStringLiteral("%1 does not hold a JSON object").arg(file.fileName());
        return {};
    }
    return doc.object();
}

QString quoted(const QString& text) {
    QString t = text.simplified();
    // 41 characters become 39 plus an ellipsis, 40 in all; the quotes come on top.
    if (t.size() > 40)
        t = t.left(39) + QChar(0x2026);
    return QStringLiteral("\"%1\"").arg(t);
}

bool listen_address(const QString& host, QHostAddress* address, QString* error) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        *address = QHostAddress(QHostAddress::LocalHost);
        return true;
    }
    if (!address->setAddress(host)) {
        *error = QStringLiteral("not an IP address: %1").arg(host);
        return false;
    }
    return true;
}

} // namespace StubCommon
