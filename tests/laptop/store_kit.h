// Set-up shared by the tests of the store apps and the employees' tools: the stand-in home server with
// the demo company (work that lasts until the test ends it), a bridge client connected to it, and a
// shown laptop on that floor.
#pragma once

#include "core/bridge_client.h"
#include "core/lang.h"
#include "home/home_stub.h"
#include "laptop/boss_laptop.h"
#include "laptop/dock_icon.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

struct StoreHome {
    HomeStub stub{[] {
        HomeStub::Options o;
        o.work_ms = 0;
        return o;
    }()};
    BridgeClient bridge;
    std::unique_ptr<BossLaptop> laptop;

    // Listens, connects and opens a laptop; false when any step fails.
    bool start(QSize size = QSize(1000, 700)) { return stub.listen() && connect() && (reopen(size), true); }
    // (Re)connects the bridge, which asks for the current screen language.
    bool connect() {
        QSignalSpy up(&bridge, &BridgeClient::connected);
        if (bridge.open(QStringLiteral("127.0.0.1"), stub.port(), stub.token()) != BridgeClient::OpenError::Ok)
            return false;
        return up.wait(5000);
    }
    // A new laptop, built in the current screen language, shown at `size` on the desktop.
    void reopen(QSize size = QSize(1000, 700)) {
        laptop.reset();
        laptop = std::make_unique<BossLaptop>();
        laptop->bridge = &bridge;
        laptop->resize(size);
        laptop->open(stub.employees());
        QTest::qWait(0);
    }
    // Shows the screen in `lang` ("ko" or "en"), connects again in it and builds a new laptop.
    bool speak(const QString& lang, QSize size = QSize(1000, 700)) {
        qputenv("QUORVEL_LANG", lang.toLatin1());
        Lang::setup();
        if (!connect())
            return false;
        reopen(size);
        return true;
    }
    // The arguments of the last request of `type` the stand-in received, without its id and type.
    [[nodiscard]] QJsonObject last_args(const QString& type) const {
        const QList<QJsonObject> frames = stub.received();
        for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
            if (it->value(QStringLiteral("type")).toString() != type)
                continue;
            QJsonObject args = *it;
            args.remove(QStringLiteral("id"));
            args.remove(QStringLiteral("type"));
            return args;
        }
        return {};
    }

    // Whether `w` shows while `root` does: neither it nor a widget between them was hidden on purpose
    // (a widget just added to a shown parent shows at the next turn of the event loop).
    static bool shown_in(const QWidget* w, const QWidget* root) {
        for (; w && w != root; w = w->parentWidget())
            if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))
                return false;
        return true;
    }
    // The texts of the labels named `name` under `root` that show while root does, in the order they
    // were made (which is their order on screen).
    static QStringList texts(QWidget* root, const char* name) {
        QStringList out;
        for (QLabel* l : root->findChildren<QLabel*>(QLatin1String(name)))
            if (shown_in(l, root))
                out.append(l->text());
        return out;
    }
};
