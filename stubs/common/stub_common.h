#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonObject>
#include <QString>

#include <cstdio>

// What the stand-in peers share: the secret check, the listen address and the command line.
namespace StubCommon {

// Compares two secrets without an early exit, over digests of equal length, so neither the first
// differing character nor the key's length shows in the time taken.
[[nodiscard]] bool same_secret(const QString& given, const QString& expected);

// The JSON object in `dir`/`file`; empty with *error set when it cannot be read or is not one.
[[nodiscard]] QJsonObject read_fixture(const QString& dir, QString* error,
                                       const QString& file = QStringLiteral("demo.json"));

// A peer's text as it may appear inside an error: one line, at most 40 characters, in quotes.
[[nodiscard]] QString quoted(const QString& text);

// "localhost" or an IP address; false with *error set for anything else.
[[nodiscard]] bool listen_address(const QString& host, QHostAddress* address, QString* error);

// The common program: [--host H] [--port N] [--token T] [--fixtures DIR], then "listening on HOST:PORT"
// once the stand-in accepts connections; `program_options` may change the options the program runs with
// (tests construct the stand-ins with their own). Stub needs Options{host, port, token, fixtures_dir}, listen(),
// errorString(), host() and port().
template <class Stub>
int run_main(int argc, char** argv, const char* name, const QString& description, const QString& default_port,
             void (*program_options)(typename Stub::Options&) = nullptr) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(name));

    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    const typename Stub::Options defaults;
    const QCommandLineOption host_opt(QStringLiteral("host"), QStringLiteral("Address to listen on."),
                                      QStringLiteral("HOST"), defaults.host);
    const QCommandLineOption port_opt(QStringLiteral("port"), QStringLiteral("Port to listen on (0 picks a free one)."),
                                      QStringLiteral("PORT"), default_port);
    const QCommandLineOption token_opt(QStringLiteral("token"), QStringLiteral("Key the app must present."),
                                       QStringLiteral("KEY"), defaults.token);
    const QCommandLineOption fixtures_opt(QStringLiteral("fixtures"), QStringLiteral("Folder holding demo.json."),
                                          QStringLiteral("DIR"));
    parser.addOptions({host_opt, port_opt, token_opt, fixtures_opt});
    parser.process(app);

    bool port_ok = false;
    const uint port = parser.value(port_opt).toUInt(&port_ok);
    if (!port_ok || port > 65535) {
        std::fprintf(stderr, "%s: not a port number: %s\n", name, qPrintable(parser.value(port_opt)));
        return 1;
    }
    if (parser.value(token_opt).isEmpty()) {
        std::fprintf(stderr, "%s: the key must not be empty\n", name);
        return 1;
    }

    typename Stub::Options options;
    options.host = parser.value(host_opt);
    options.port = quint16(port);
    options.token = parser.value(token_opt);
    options.fixtures_dir = parser.value(fixtures_opt);
    if (program_options)
        program_options(options);
    Stub stub(options);
    if (!stub.listen()) {
        std::fprintf(stderr, "%s: cannot listen on %s:%u: %s\n", name, qPrintable(options.host), port,
                     qPrintable(stub.errorString()));
        return 1;
    }
    std::printf("listening on %s:%u\n", qPrintable(stub.host()), unsigned(stub.port()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace StubCommon
