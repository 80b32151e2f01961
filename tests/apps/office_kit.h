// Set-up shared by the boss apps' tests: the demo company's stand-in account service, the stand-in
// home servers of its two floors (the laptop's bridge on the first, the second reached through a
// queue watcher of Floors), and a boss laptop with the boss apps installed.
#pragma once

#include "account/account_stub.h"
#include "apps/boss_apps.h"
#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "core/floors.h"
#include "core/lang.h"
#include "home/home_stub.h"
#include "laptop/boss_app.h"
#include "laptop/boss_laptop.h"
#include "laptop/dock_icon.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

inline const QString OFFICE_KEY = QStringLiteral("demo-key");
inline const QString HOME_NODE = QStringLiteral("quorvel-home-homepc");
inline const QString LAB_NODE = QStringLiteral("quorvel-home-labpc");

struct Office {
    std::unique_ptr<AccountStub> account;
    std::unique_ptr<HomeStub> home;
    std::unique_ptr<HomeStub> lab;
    BridgeClient bridge;
    Floors floors;
    std::unique_ptr<BossLaptop> laptop;
    bool lab_reachable = true;

    // Everything up, the floors loaded, the laptop open on the desktop; false (with a failed check
    // message in *why) when a step fails. `account_dir` empty: the demo company.
    bool start(QString* why, const QString& account_dir = {}) {
        AccountStub::Options ao;
        ao.token = OFFICE_KEY;
        ao.fixtures_dir = account_dir;
        account = std::make_unique<AccountStub>(ao);
        if (!account->listen())
            return (*why = account->errorString(), false);
        qputenv("OFFICE_ACCOUNT_URL", account->url().toUtf8());
        HomeStub::Options ho;
        ho.work_ms = 0;
        home = std::make_unique<HomeStub>(ho);
        HomeStub::Options lo = ho;
        lo.fixtures_dir = QStringLiteral(QUORVEL_FIXTURES_DIR "/lab");
        lab = std::make_unique<HomeStub>(lo);
        if (!home->listen() || !lab->listen())
            return (*why = QStringLiteral("home stand-ins"), false);
        QSignalSpy up(&bridge, &BridgeClient::connected);
        if (bridge.open(QStringLiteral("127.0.0.1"), home->port(), OFFICE_KEY) != BridgeClient::OpenError::Ok ||
            !up.wait(5000))
            return (*why = QStringLiteral("bridge"), false);
        floors.token_fn = [] { return OFFICE_KEY; };
        floors.open_floor_fn = [this](const QString& node, int) {
            return node.compare(LAB_NODE, Qt::CaseInsensitive) == 0 && lab_reachable ? int(lab->port()) : 0;
        };
        floors.set_current(HOME_NODE);
        QSignalSpy changed(&floors, &Floors::changed);
        floors.refresh();
        if (!QTest::qWaitFor([&] { return floors.is_loaded(); }, 5000))
            return (*why = QStringLiteral("floors"), false);
        laptop = std::make_unique<BossLaptop>();
        laptop->bridge = &bridge;
        laptop->floors = &floors;
        BossApps::install(laptop.get());
        laptop->resize(1000, 720);
        laptop->set_role({}, 3);
        laptop->open(home->employees(), home->teams());
        return true;
    }

    // Ticks until the second floor's watcher is open.
    bool open_lab_watcher() {
        return QTest::qWaitFor(
            [&] {
                floors.tick();
                BridgeClient* c = floors.watcher_client(LAB_NODE);
                return c && c->is_open();
            },
            5000);
    }

    template <typename App>
    App* open_app(const QString& id) {
        QTest::mouseClick(laptop->dock_icon(id), Qt::LeftButton);
        return qobject_cast<App*>(laptop->app_widget(id));
    }
};

// The visible push buttons under `in` whose text is `text`.
inline QList<QPushButton*> buttons_named(QWidget* in, const QString& text) {
    QList<QPushButton*> out;
    for (QPushButton* b : in->findChildren<QPushButton*>())
        if (b->text() == text && b->isVisible())
            out.append(b);
    return out;
}

// The visible push buttons under `in` with this object name, waiting a little for at least `least` of
// them (what a screen draws anew shows from the event loop).
inline QList<QPushButton*> buttons_called(QWidget* in, const QString& name, int least = 0) {
    QList<QPushButton*> out;
    (void)QTest::qWaitFor(
        [&] {
            out.clear();
            for (QPushButton* b : in->findChildren<QPushButton*>(name))
                if (b->isVisible())
                    out.append(b);
            return out.size() >= least;
        },
        least > 0 ? 5000 : 0);
    return out;
}

// Every visible label text under `in`.
inline QStringList label_texts(QWidget* in) {
    QStringList out;
    for (QLabel* l : in->findChildren<QLabel*>())
        if (l->isVisible())
            out.append(l->text());
    return out;
}

inline bool shows_text(QWidget* in, const QString& text) { return label_texts(in).contains(text); }

inline bool shows_text_part(QWidget* in, const QString& part) {
    for (const QString& t : label_texts(in))
        if (t.contains(part))
            return true;
    return false;
}
