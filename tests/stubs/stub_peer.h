// An app-side WebSocket client of the stand-in home server that keeps every frame it receives, for the
// tests that drive the stand-in over loopback.
#pragma once

#include "home/home_stub.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebSocket>

#include <functional>

inline constexpr int WAIT_MS = 5000;

// One app-side connection that keeps every frame it receives.
struct Peer {
    QWebSocket ws;
    QList<QJsonObject> frames; // frames that parsed as JSON objects
    QStringList raw;           // every text frame as received
    int next_id = 0;           // the last id ask(type, args) chose
    QString lang = QStringLiteral("ko"); // the screen language the connection asks for

    Peer()
    {
        QObject::connect(&ws, &QWebSocket::textMessageReceived, [this](const QString& text) {
            raw.append(text);
            const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
            if (doc.isObject())
                frames.append(doc.object());
        });
    }

    // Opens the bridge URL; a null token leaves the key out of the query.
    void open(quint16 port, const QString& token)
    {
        QString url = QStringLiteral("ws://127.0.0.1:%1/?conn=3fa9c0&lang=%2").arg(port).arg(lang);
        if (!token.isNull())
            url += QStringLiteral("&token=") + QString::fromLatin1(QUrl::toPercentEncoding(token));
        ws.open(QUrl(url));
    }

    [[nodiscard]] bool open_and_wait(HomeStub& stub, const QString& token = QStringLiteral("demo-key"))
    {
        const int before = stub.client_count();
        open(stub.port(), token);
        return QTest::qWaitFor(
            [&] { return stub.client_count() > before && ws.state() == QAbstractSocket::ConnectedState; }, WAIT_MS);
    }

    void send(const QJsonObject& frame) { ws.sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson())); }

    void request(const QJsonValue& id, const QString& type, QJsonObject args = {})
    {
        args.insert(QStringLiteral("id"), id);
        args.insert(QStringLiteral("type"), type);
        send(args);
    }

    // The answer with this id, waiting for it; empty when none came.
    QJsonObject answer(const QJsonValue& id)
    {
        QJsonObject found;
        (void)QTest::qWaitFor([&] { return !(found = find_answer(id)).isEmpty(); }, WAIT_MS);
        return found;
    }

    [[nodiscard]] QJsonObject find_answer(const QJsonValue& id) const
    {
        for (const QJsonObject& f : frames) {
            if (f.contains(QStringLiteral("ok")) && f.value(QStringLiteral("id")) == id)
                return f;
        }
        return {};
    }

    // The events received so far, in order, with their names; `who` keeps only those about that employee.
    [[nodiscard]] QList<QJsonObject> events(const QString& who = {}) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject& f : frames) {
            if (f.contains(QStringLiteral("event")) && (who.isEmpty() || f.value(QStringLiteral("name")) == who))
                out.append(f);
        }
        return out;
    }

    // The events named `name` received so far, in order.
    [[nodiscard]] QList<QJsonObject> events_named(const QString& name) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject& f : frames) {
            if (f.value(QStringLiteral("event")) == name)
                out.append(f);
        }
        return out;
    }

    // The request's answer, sent and waited for.
    QJsonObject ask(const QJsonValue& id, const QString& type, const QJsonObject& args = {})
    {
        request(id, type, args);
        return answer(id);
    }

    // The same with the next number as its id (1, 2, …); do not mix with hand-picked numeric ids.
    QJsonObject ask(const QString& type, const QJsonObject& args = {}) { return ask(++next_id, type, args); }

    // The answer's result, sent and waited for; empty when none came or it failed.
    QJsonObject result(const QString& type, const QJsonObject& args = {})
    {
        return ask(type, args).value(QStringLiteral("result")).toObject();
    }

    // The first event named `name` that `match` accepts, waiting for it; empty when none came.
    QJsonObject event(const QString& name, const std::function<bool(const QJsonObject&)>& match = {})
    {
        QJsonObject found;
        (void)QTest::qWaitFor(
            [&] {
                for (const QJsonObject& f : std::as_const(frames)) {
                    if (f.value(QStringLiteral("event")) == name && (!match || match(f))) {
                        found = f;
                        return true;
                    }
                }
                return false;
            },
            WAIT_MS);
        return found;
    }
};

// A fixture folder of its own for a stand-in home server: a demo company of one employee, "a", and any
// further fixture files a test writes.
struct FixtureDir {
    QTemporaryDir dir;

    FixtureDir() { (void)write(QStringLiteral("demo.json"), "{\"employees\": [{\"name\": \"a\"}]}"); }

    // Writes the whole file; false when it cannot be written.
    [[nodiscard]] bool write(const QString& name, const QByteArray& content)
    {
        QFile file(dir.filePath(name));
        return dir.isValid() && file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    [[nodiscard]] HomeStub::Options options() const
    {
        HomeStub::Options options;
        options.fixtures_dir = dir.path();
        return options;
    }

    // Why a stand-in started from this folder does not listen; empty when it does.
    [[nodiscard]] QString listen_error() const
    {
        HomeStub stub(options());
        return stub.listen() ? QString() : stub.errorString();
    }
};
