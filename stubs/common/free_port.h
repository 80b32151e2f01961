// A loopback port that is free now, for code that binds a port it is handed: the stand-ins' logins
// and the tests.
//
// Between finding a port and the code binding it, any listener on port 0 in any process running at the
// same time may be handed that very port by the kernel. Ports are therefore picked at random below the
// kernel's range for port 0 (32768 and up on Linux, 49152 and up elsewhere), where only code naming a
// port could take it. Ports the tests name themselves (27781 and the like) lie in 27000-27999 and are
// left out.
#pragma once

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>

namespace StubCommon {

constexpr int FREE_PORT_LOW = 20000;
constexpr int FREE_PORT_HIGH = 32000; // exclusive
constexpr int NAMED_PORT_LOW = 27000;
constexpr int NAMED_PORT_HIGH = 28000;

// A free port, or 0 when none was found.
inline int free_port() {
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int port = QRandomGenerator::global()->bounded(FREE_PORT_LOW, FREE_PORT_HIGH);
        if (port >= NAMED_PORT_LOW && port < NAMED_PORT_HIGH)
            continue;
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, quint16(port)))
            return port;
    }
    return 0;
}

} // namespace StubCommon
