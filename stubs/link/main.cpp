// quorvel-link: the stand-in link program the app runs beside itself.
//
//   quorvel-link agent -dir <absolute folder> -local <port> [-account <url>]
//
// Reads one command per line on standard input (see LinkAgent); the end of input counts as "stop".
// Environment: QUORVEL_LINK_AUTO_LOGIN=1 signs in at once instead of serving a login page;
// QUORVEL_LINK_TOKEN is the access token it hands out ("demo-key" by default);
// QUORVEL_LINK_NODES="node=host:port,node2=host:port" says where each home PC is.
// Exit codes: 0 stopped, 1 failed, 2 bad command line or environment, 3 another copy holds the folder.
#include "link/link_agent.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QUrl>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <cerrno>
#include <poll.h>
#include <unistd.h>
#else
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#endif

using namespace Qt::StringLiterals;

namespace {
int usage(const QString& why) {
    std::fprintf(stderr, "quorvel-link: %s\nusage: quorvel-link agent -dir <absolute folder> -local <port> "
                         "[-account <url>]\n",
                 why.toUtf8().constData());
    return LinkAgent::EXIT_USAGE;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"quorvel-link"_s);

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption dir_opt(u"dir"_s, u"The link folder (absolute)."_s, u"DIR"_s);
    const QCommandLineOption local_opt(u"local"_s, u"The local link port on 127.0.0.1."_s, u"PORT"_s);
    const QCommandLineOption account_opt(u"account"_s, u"The account service's address."_s, u"URL"_s);
    parser.addOptions({dir_opt, local_opt, account_opt});
    parser.addPositionalArgument(u"agent"_s, u"Run the link."_s);
    if (!parser.parse(QCoreApplication::arguments()))
        return usage(parser.errorText());
    if (parser.positionalArguments() != QStringList{u"agent"_s})
        return usage(u"the only command is agent"_s);

    LinkAgent::Options options;
    options.dir = parser.value(dir_opt);
    if (options.dir.isEmpty())
        return usage(u"-dir is missing"_s);
    bool ok = false;
    const int port = parser.value(local_opt).toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return usage(u"-local needs a port number"_s);
    options.local_port = quint16(port);
    if (parser.isSet(account_opt)) {
        const QUrl account(parser.value(account_opt), QUrl::StrictMode);
        if (!account.isValid() || account.host().isEmpty())
            return usage(u"-account needs a web address"_s);
        options.account_url = account.toString();
    }
    options.auto_login = qEnvironmentVariable("QUORVEL_LINK_AUTO_LOGIN") == u"1"_s;
    const QString token = qEnvironmentVariable("QUORVEL_LINK_TOKEN");
    if (!token.isEmpty())
        options.token = token;
    QString nodes_error;
    if (!LinkAgent::parse_nodes(qEnvironmentVariable("QUORVEL_LINK_NODES"), &options.nodes, &nodes_error))
        return usage(u"QUORVEL_LINK_NODES: "_s + nodes_error);

    LinkAgent agent(options);
    const int began = agent.begin();
    if (began != LinkAgent::EXIT_OK) {
        std::fprintf(stderr, "quorvel-link: %s\n", agent.error().toUtf8().constData());
        return began;
    }
    QObject::connect(&agent, &LinkAgent::finished, &app, [](int code) { QCoreApplication::exit(code); },
                     Qt::QueuedConnection);

#ifdef Q_OS_UNIX
    QByteArray pending;
    bool at_end = false;
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    // Reads what is there without blocking (the caller knows the input is readable); false at the end.
    auto read_once = [&]() -> bool {
        char buf[4096];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return true;
        if (n <= 0) {
            at_end = true;
            notifier.setEnabled(false);
            agent.command(QString::fromUtf8(pending));
            pending.clear();
            agent.command(u"stop"_s);
            return false;
        }
        pending.append(buf, n);
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(nl);
            pending.remove(0, nl + 1);
            agent.command(QString::fromUtf8(line));
        }
        if (pending.size() > 64 * 1024)
            pending.clear(); // no command is that long
        return true;
    };
    QObject::connect(&notifier, &QSocketNotifier::activated, &agent, [&] {
        if (!at_end)
            read_once();
    });
    agent.set_input_drain([&] {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        while (!at_end && ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP)) != 0) {
            if (!read_once())
                break;
        }
    });
    return QCoreApplication::exec();
#else
    // No notifier for a console or pipe handle here: a reader thread hands each line to the main thread.
    std::thread([&agent] {
        std::string line;
        while (std::getline(std::cin, line)) {
            const QString text = QString::fromStdString(line);
            QMetaObject::invokeMethod(&agent, [&agent, text] { agent.command(text); }, Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(&agent, [&agent] { agent.command(u"stop"_s); }, Qt::QueuedConnection);
    }).detach();
    const int code = QCoreApplication::exec();
    std::fflush(nullptr);
    // The reader may still block in its read; end the process without unwinding under it.
    std::_Exit(code);
#endif
}
