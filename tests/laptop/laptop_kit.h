// Set-up shared by the laptop's tests: a stand-in home server answering `app.list` with a fixed list,
// and a bridge client connected to it.
#pragma once

#include "core/bridge_client.h"
#include "home/home_stub.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

struct AppListHome {
    HomeStub stub{HomeStub::Options{}};
    BridgeClient bridge;

    // Listens, serves `apps` and connects; false (with a failed check) when any step fails.
    bool start(const QJsonArray& apps) {
        if (!stub.listen())
            return false;
        stub.set_handler(QStringLiteral("app.list"), [apps](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            return QJsonObject{{QStringLiteral("apps"), apps}};
        });
        QSignalSpy up(&bridge, &BridgeClient::connected);
        if (bridge.open(QStringLiteral("127.0.0.1"), stub.port(), QStringLiteral("demo-key")) != BridgeClient::OpenError::Ok)
            return false;
        return up.wait(5000);
    }
};
