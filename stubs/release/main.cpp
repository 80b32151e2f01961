// quorvel-release-stub: the stand-in release service as a program. Prints "listening on HOST:PORT" once
// it accepts connections.
//
// From the environment: QUORVEL_RELEASE_APP_VERSION, the version of an app release to offer (with files
// for every platform), and QUORVEL_RELEASE_OUT, a folder into which the update status record offering
// it (update.json) and the public key of the stand-in's signing key (key.hex) are written.
#include "common/stub_common.h"
#include "release/release_stub.h"

int main(int argc, char** argv) {
    return StubCommon::run_main<ReleaseStub>(
        argc, argv, "quorvel-release-stub", QStringLiteral("Stand-in Quorvel release service."), QStringLiteral("0"),
        [](ReleaseStub::Options& options) {
            options.demo_version = qEnvironmentVariable("QUORVEL_RELEASE_APP_VERSION");
            options.out_dir = qEnvironmentVariable("QUORVEL_RELEASE_OUT");
        });
}
