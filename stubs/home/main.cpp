// quorvel-home-stub: the stand-in home server as a program, for running the app against a demo
// company on this computer. Prints "listening on HOST:PORT" once it accepts connections.
#include "common/stub_common.h"
#include "home/home_stub.h"

int main(int argc, char** argv) {
    return StubCommon::run_main<HomeStub>(argc, argv, "quorvel-home-stub",
                                          QStringLiteral("Stand-in Quorvel home server with a demo company."),
                                          QStringLiteral("7780"), [](HomeStub::Options& options) {
                                              // Long enough to watch an employee work, and to stop it.
                                              options.work_ms = 8000;
                                              // Now and then an employee asks the boss before it replies.
                                              options.raise_every = 2;
                                              // Now and then an employee asks a colleague on another floor.
                                              options.remote_ask_ms = 45000;
                                              // An executive walks the floor, calls employees over and chats.
                                              options.visitor_ms = 150;
                                          });
}
