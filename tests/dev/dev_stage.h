#pragma once
// What the tests of the debug hooks' stagings share: a user folder of their own, a stand-in home
// server for each test, the switches a test sets (taken back after it), and the shell with its hooks
// that connects to the stand-in at once.
#include "core/app_paths.h"
#include "dev/dev_hooks.h"
#include "home/home_stub.h"
#include "setup/connect_panel.h"
#include "setup/credential_store.h"
#include "shell/main.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class DevStage {
public:
    // Once for the test case; `out` takes what the hooks print.
    [[nodiscard]] bool set_up_case(std::function<void(const QString&)> out) {
        if (!_dir.isValid())
            return false;
        AppPaths::set_user_dir(_dir.path());
        ConnectPanel::store_factory = [] { return std::make_unique<MemoryStore>(); };
        ConnectPanel::link_factory = [] { return std::unique_ptr<LinkBackend>(); };
        DevHooks::out = std::move(out);
        return true;
    }
    // Before each test, or again inside one for a home PC of another kind: a fresh stand-in, listening.
    [[nodiscard]] bool set_up(HomeStub::Options options = {}) {
        DevHooks::builds = 0;
        _stub = std::make_unique<HomeStub>(std::move(options));
        return _stub->listen();
    }
    void tear_down() {
        for (const QString& name : _set)
            qunsetenv(name.toLatin1().constData());
        _set.clear();
        _stub.reset();
    }

    void set(const char* name, const QByteArray& value) {
        qputenv(name, value);
        _set.append(QString::fromLatin1(name));
    }
    std::unique_ptr<Main> start() {
        set("OFFICE_AUTOCONNECT", QStringLiteral("127.0.0.1:%1:demo-key").arg(_stub->port()).toUtf8());
        auto m = std::make_unique<Main>();
        new DevHooks(m.get());
        m->resize(Main::BASE_SIZE);
        m->show();
        return m;
    }

private:
    QTemporaryDir _dir;
    std::unique_ptr<HomeStub> _stub;
    QStringList _set;
};
