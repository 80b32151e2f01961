// Set-up shared by the work views' tests: a fresh user folder (so no cache of another test shows), the
// stand-in home server and a bridge client connected to it, for every test function.
#pragma once

#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "core/floor_data.h"
#include "home/home_stub.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

struct WorkFixture {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<HomeStub> stub;
    std::unique_ptr<BridgeClient> bridge;

    // From init(): a failure here skips the test function. The bridge signs in with `key` (one of the
    // options' role keys, or the owner's).
    void start(HomeStub::Options options = {}, const QString& key = QStringLiteral("demo-key")) {
        dir = std::make_unique<QTemporaryDir>();
        AppPaths::set_user_dir(dir->path());
        FloorData::reset();
        stub = std::make_unique<HomeStub>(std::move(options));
        QVERIFY(stub->listen());
        bridge = connect_as(key);
        QVERIFY(bridge);
    }
    // Another connection to the stand-in, signed in with `key`; null when it did not come up.
    [[nodiscard]] std::unique_ptr<BridgeClient> connect_as(const QString& key) const {
        auto client = std::make_unique<BridgeClient>();
        QSignalSpy up(client.get(), &BridgeClient::connected);
        if (client->open(QStringLiteral("127.0.0.1"), stub->port(), key) != BridgeClient::OpenError::Ok || !up.wait(5000))
            return nullptr;
        return client;
    }
    void stop() {
        bridge.reset();
        stub.reset();
    }
    // Waits until the stand-in has answered every request sent before this one.
    void sync() {
        bool done = false;
        bridge->request(QStringLiteral("sync.probe"), {}, [&done](const QJsonObject&) { done = true; });
        QTRY_VERIFY(done);
    }
};
