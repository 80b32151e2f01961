// quorvel-account-stub: the stand-in account service as a program, for running the app against a demo
// company on this computer. Listens on loopback only; prints "listening on HOST:PORT" once it accepts
// connections.
#include "account/account_stub.h"
#include "common/stub_common.h"

int main(int argc, char** argv) {
    return StubCommon::run_main<AccountStub>(argc, argv, "quorvel-account-stub",
                                             QStringLiteral("Stand-in Quorvel account service with a demo company."),
                                             QStringLiteral("0"));
}
