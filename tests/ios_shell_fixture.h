// The iOS shell for the tests: its stand-in control server, the token file it would write in the
// per-user data folder (`file_text` as written, the server expecting `token`), and IosUI pointed at it
// with the platform taken as iOS. Start it once the user folder is set and stop it before it goes.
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

    void start(const QByteArray& file_text = "ctl-secret\n", const QString& token = QStringLiteral("ctl-secret")) {
        QDir().mkpath(AppPaths::user_file(QStringLiteral("link")));
        QFile file(AppPaths::user_file(IosUI::TOKEN_FILE));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(file_text);
        file.close();
        IosShellStub::Options options;
        options.token = token;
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
