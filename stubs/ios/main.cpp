// quorvel-ios-stub: the stand-in of the iOS shell's control server as a program. Prints
// "listening on HOST:PORT" once it accepts connections; --token is the control token.
#include "common/stub_common.h"
#include "ios/ios_shell_stub.h"

int main(int argc, char** argv) {
    return StubCommon::run_main<IosShellStub>(argc, argv, "quorvel-ios-stub",
                                              QStringLiteral("Stand-in of the iOS shell's control server."),
                                              QStringLiteral("17782"));
}
