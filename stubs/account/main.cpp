// quorvel-account-stub: the stand-in account service as a program, for running the app against a demo
// company on this computer. Listens on loopback only; prints "listening on HOST:PORT" once it accepts
// connections.
//
// QUORVEL_ACCOUNT_HOST_KEYS="company=key,..." names the keys with which the home PCs of the directory's
// companies read who visits them.
#include "account/account_stub.h"
#include "common/stub_common.h"

#include <cstdio>

int main(int argc, char** argv) {
    return StubCommon::run_main<AccountStub>(
        argc, argv, "quorvel-account-stub", QStringLiteral("Stand-in Quorvel account service with a demo company."),
        QStringLiteral("0"), [](AccountStub::Options& options) {
            // Now and then the boss of 언덕 공방 knocks at the demo company's door.
            options.knock_every_ms = 90000;
            options.knocker = QStringLiteral("co-hill");
            const QString keys = qEnvironmentVariable("QUORVEL_ACCOUNT_HOST_KEYS");
            for (const QString& pair : keys.split(u',', Qt::SkipEmptyParts)) {
                const qsizetype eq = pair.indexOf(u'=');
                if (eq <= 0 || eq == pair.size() - 1) {
                    std::fprintf(stderr, "quorvel-account-stub: QUORVEL_ACCOUNT_HOST_KEYS: not company=key: %s\n",
                                 qPrintable(pair.left(eq > 0 ? eq : pair.size())));
                    continue;
                }
                options.host_tokens.insert(pair.mid(eq + 1).trimmed(), pair.left(eq).trimmed());
            }
        });
}
