// quorvel-home-stub: the stand-in home server as a program, for running the app against a demo
// company on this computer. Prints "listening on HOST:PORT" once it accepts connections.
#include "home/home_stub.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"quorvel-home-stub"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Stand-in Quorvel home server with a demo company."_s);
    parser.addHelpOption();
    const QCommandLineOption host_opt(u"host"_s, u"Address to listen on."_s, u"HOST"_s, u"127.0.0.1"_s);
    const QCommandLineOption port_opt(u"port"_s, u"Port to listen on (0 picks a free one)."_s, u"PORT"_s,
                                      u"7780"_s);
    const QCommandLineOption token_opt(u"token"_s, u"Access key the app must present."_s, u"KEY"_s,
                                       HomeStub::Options().token);
    const QCommandLineOption fixtures_opt(u"fixtures"_s, u"Folder holding demo.json."_s, u"DIR"_s);
    parser.addOptions({host_opt, port_opt, token_opt, fixtures_opt});
    parser.process(app);

    bool port_ok = false;
    const uint port = parser.value(port_opt).toUInt(&port_ok);
    if (!port_ok || port > 65535) {
        std::fprintf(stderr, "quorvel-home-stub: not a port number: %s\n",
                     qPrintable(parser.value(port_opt)));
        return 1;
    }

    HomeStub::Options options;
    options.host = parser.value(host_opt);
    options.port = quint16(port);
    options.token = parser.value(token_opt);
    options.fixtures_dir = parser.value(fixtures_opt);
    HomeStub stub(options);
    if (!stub.listen()) {
        std::fprintf(stderr, "quorvel-home-stub: cannot listen on %s:%u: %s\n", qPrintable(options.host),
                     port, qPrintable(stub.errorString()));
        return 1;
    }
    std::printf("listening on %s:%u\n", qPrintable(stub.host()), unsigned(stub.port()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
