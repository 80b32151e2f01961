// The iOS shell for the work views' tests: its stand-in control server, the token file it would write in
// the per-user data folder, and IosUI pointed at it with the platform taken as iOS. Start it after the
// WorkFixture (which makes the user folder) and stop it before.
#pragma once

#include "core/app_paths.h"
#include "core/ios_ui.h"
#include "ios/ios_shell_stub.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

struct IosShellFixture {
    std::unique_ptr<IosShellStub> shell;

    void start() {
        QDir().mkpath(AppPaths::user_file(QStringLiteral("link")));
        QFile token(AppPaths::user_file(IosUI::TOKEN_FILE));
        QVERIFY(token.open(QIODevice::WriteOnly));
        token.write("ctl-secret\n");
        token.close();
        IosShellStub::Options options;
        options.token = QStringLiteral("ctl-secret");
        shell = std::make_unique<IosShellStub>(options);
        QVERIFY(shell->listen());
        IosUI::set_port(shell->port());
        IosUI::ios_override = true;
        IosUI::reset_shared();
    }
    void stop() {
        IosUI::reset_shared();
        IosUI::ios_override.reset();
        IosUI::set_port(IosUI::PORT);
        shell.reset();
    }
    // The UI commands the shell received (POST /ui), in order.
    [[nodiscard]] QList<IosShellStub::Request> commands() const { return shell ? shell->commands() : QList<IosShellStub::Request>{}; }
};
