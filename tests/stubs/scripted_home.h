// A home PC whose answers a test gives by hand, one request at a time and in any order: a WebSocket
// server on loopback that keeps every request, and a bridge client connected to it.
#pragma once

#include "core/bridge_client.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

struct ScriptedHome {
    QWebSocketServer server{QStringLiteral("scripted"), QWebSocketServer::NonSecureMode};
    QPointer<QWebSocket> socket;
    QList<QJsonObject> requests; // every request received, in order
    BridgeClient bridge;

    // Listens and connects the bridge; false when either fails.
    [[nodiscard]] bool start() {
        QObject::connect(&server, &QWebSocketServer::newConnection, &server, [this] {
            while (QWebSocket* s = server.nextPendingConnection()) {
                s->setParent(&server);
                socket = s;
                QObject::connect(s, &QWebSocket::textMessageReceived, s, [this](const QString& text) {
                    requests.append(QJsonDocument::fromJson(text.toUtf8()).object());
                });
            }
        });
        if (!server.listen(QHostAddress::LocalHost, 0))
            return false;
        QSignalSpy up(&bridge, &BridgeClient::connected);
        if (bridge.open(QStringLiteral("127.0.0.1"), server.serverPort(), QStringLiteral("demo-key")) !=
            BridgeClient::OpenError::Ok)
            return false;
        return up.wait(5000) && QTest::qWaitFor([this] { return !socket.isNull(); }, 5000);
    }

    // The requests of `type`, in the order they came.
    [[nodiscard]] QList<QJsonObject> of(const QString& type) const {
        QList<QJsonObject> out;
        for (const QJsonObject& r : requests) {
            if (r.value(QStringLiteral("type")).toString() == type)
                out.append(r);
        }
        return out;
    }
    // Waits until `n` requests of `type` came.
    [[nodiscard]] bool wait_for(const QString& type, int n = 1) {
        return QTest::qWaitFor([&] { return of(type).size() >= n; }, 5000);
    }

    void answer(const QJsonObject& request, const QJsonObject& result) {
        send({{QStringLiteral("id"), request.value(QStringLiteral("id"))}, {QStringLiteral("ok"), true},
              {QStringLiteral("result"), result}});
    }
    void fail(const QJsonObject& request, const QString& error) {
        send({{QStringLiteral("id"), request.value(QStringLiteral("id"))}, {QStringLiteral("ok"), false},
              {QStringLiteral("error"), error}});
    }
    // Sends a frame and returns once the bridge has handled it: a marker event sent after it arrives
    // after it, on the same connection.
    void send(const QJsonObject& frame) {
        QSignalSpy events(&bridge, &BridgeClient::event_received);
        socket->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
        socket->sendTextMessage(QStringLiteral("{\"event\":\"scripted.mark\"}"));
        const bool handled = QTest::qWaitFor([&] {
            for (const QList<QVariant>& e : events) {
                if (e.at(0).toJsonObject().value(QStringLiteral("event")) == QStringLiteral("scripted.mark"))
                    return true;
            }
            return false;
        }, 5000);
        QVERIFY2(handled, "the bridge did not take in a frame");
    }
};
