// Set-up shared by the shell's tests: credentials kept in memory, a user folder and a stand-in home server
// for every test function, and a shell connected to that server with the office showing.
#pragma once

#include "core/app_paths.h"
#include "home/home_stub.h"
#include "setup/connect_panel.h"
#include "setup/credential_store.h"
#include "shell/main.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Connect panels keep their keys in memory, never in the desktop's credential store.
inline void use_memory_store() {
    ConnectPanel::store_factory = [] { return std::make_unique<MemoryStore>(); };
}

// Keys in memory and no link program: every connection goes straight to an address and port.
inline void use_test_credentials() {
    use_memory_store();
    ConnectPanel::link_factory = [] { return std::unique_ptr<LinkBackend>(); };
}

// Fills the connect panel with the stand-in's address, port and key and presses connect.
inline void connect_to(Main& m, const HomeStub& stub) {
    m.connect_panel->fill(QStringLiteral("127.0.0.1"), QString::number(stub.port()), QStringLiteral("demo-key"));
    m._on_connect_pressed(false);
}

// The shown button with that text, once it shows (rows built as a panel opens show from the event loop).
inline QPushButton* button_with(const QWidget* root, const QString& text) {
    QPushButton* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QPushButton* b : root->findChildren<QPushButton*>())
                if (b->text() == text && b->isVisible())
                    return (found = b) != nullptr;
            return false;
        },
        5000);
    return found;
}

// A shell of desktop size connected to `stub`, back once the office shows and the server told its api.
inline std::unique_ptr<Main> connected_main(const HomeStub& stub) {
    auto m = std::make_unique<Main>();
    m->resize(1280, 720);
    connect_to(*m, stub);
    if (!QTest::qWaitFor([&] { return m->office_shown() && m->server_api > 0; }, 5000))
        qWarning("the office did not show");
    return m;
}

// A user folder under a temporary directory and a listening stand-in home server, made in a test's
// init() and taken down in its cleanup(). A failed check in start() fails the test function before it runs.
struct HomeFixture {
    QTemporaryDir dir;
    std::unique_ptr<HomeStub> stub;

    void start() {
        QVERIFY(dir.isValid());
        AppPaths::set_user_dir(dir.path() + QStringLiteral("/user"));
        stub = std::make_unique<HomeStub>(HomeStub::Options{});
        QVERIFY(stub->listen());
    }
    void stop() {
        stub.reset();
        QDir(dir.path()).removeRecursively();
    }
};
