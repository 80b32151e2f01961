// A loopback port that is free now, for code under test that binds a port it is given.
//
// Between finding a port and the code binding it, any listener on port 0 in any test running at the same
// time may be handed that very port by the kernel. Ports are therefore picked at random below the kernel's
// range for port 0 (32768 and up on Linux, 49152 and up elsewhere), where only a test naming a port could
// take it. Ports the tests name themselves (27781 and the like) lie in 27000-27999 and are left out.
#pragma once

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>

namespace test_ports {

constexpr int LOW = 20000;
constexpr int HIGH = 32000; // exclusive
constexpr int NAMED_LOW = 27000;
constexpr int NAMED_HIGH = 28000;

inline int free_port() {
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int port = QRandomGenerator::global()->bounded(LOW, HIGH);
        if (port >= NAMED_LOW && port < NAMED_HIGH)
            continue;
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, quint16(port)))
            return port;
    }
    return 0;
}

} // namespace test_ports
