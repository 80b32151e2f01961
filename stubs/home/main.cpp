// quorvel-home-stub: the stand-in home server as a program, for running the app against a demo
// company on this computer. Prints "listening on HOST:PORT" once it accepts connections.
//
// From the environment: QUORVEL_HOME_ROLES, a JSON object of further access keys and the role record
// each one's sessions get (for example a visiting boss's key with {"role": "guest", ...});
// QUORVEL_HOME_ACCOUNT_URL and QUORVEL_HOME_ACCOUNT_KEY, the account service and this home PC's key
// there, through which guests whose visit has ended are sent out; QUORVEL_HOME_STORE_ERROR, when set,
// the error of a store catalogue that cannot be reached; QUORVEL_HOME_UPDATE_FILE, a JSON file holding
// the update status record to offer (the stand-in release service writes one).
#include "common/stub_common.h"
#include "home/home_stub.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <cstdio>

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
                                              // After a minute one employee's connection loses its login.
                                              options.mcp_alert_ms = 60000;
                                              // The office apps, also for visiting guests.
                                              options.api = 5;

                                              const QByteArray roles = qgetenv("QUORVEL_HOME_ROLES");
                                              const QJsonDocument doc = QJsonDocument::fromJson(roles);
                                              if (!roles.isEmpty() && !doc.isObject())
                                                  std::fprintf(stderr, "quorvel-home-stub: QUORVEL_HOME_ROLES is not a JSON object\n");
                                              const QJsonObject by_key = doc.object();
                                              for (auto it = by_key.begin(); it != by_key.end(); ++it) {
                                                  if (it.value().isObject())
                                                      options.roles.insert(it.key(), it.value().toObject());
                                              }
                                              options.account_url = qEnvironmentVariable("QUORVEL_HOME_ACCOUNT_URL");
                                              options.account_token = qEnvironmentVariable("QUORVEL_HOME_ACCOUNT_KEY");
                                              options.store_error = qEnvironmentVariable("QUORVEL_HOME_STORE_ERROR");
                                              const QString update_file = qEnvironmentVariable("QUORVEL_HOME_UPDATE_FILE");
                                              if (!update_file.isEmpty()) {
                                                  const QFileInfo info(update_file);
                                                  QString error;
                                                  const QJsonObject update =
                                                      StubCommon::read_fixture(info.path(), &error, info.fileName());
                                                  if (error.isEmpty())
                                                      options.update_status = update;
                                                  else
                                                      std::fprintf(stderr, "quorvel-home-stub: QUORVEL_HOME_UPDATE_FILE: %s\n",
                                                                   qPrintable(error));
                                              }
                                          });
}
