/*
 * Plays a link by comparing clock readings: start and openLogin store a time, and status works out
 * the phase from it when asked, so no timer or thread is involved. reset drops both times, which
 * brings status back to idle.
 */
#include "setup/fake_link.h"

#ifdef QUORVEL_DEBUG_BUILD

#include <QCoreApplication>

using namespace Qt::StringLiterals;

FakeLink::FakeLink(const QString& scenario, const Clock* clock, QObject* parent) : LinkBackend(parent) {
    set_clock(clock);
    const QString s = scenario.trimmed().toLower();
    _scenario = (s == u"login"_s || s == u"error"_s) ? s : u"up"_s;
}

void FakeLink::start(int local_port) {
    Q_UNUSED(local_port);
    _started_at = _clock->mono_ms();
}

QString FakeLink::status() {
    if (_started_at < 0)
        return STATUS_IDLE;
    const qint64 now = _clock->mono_ms();
    // With start at 1000, a reading of 2499 is still connecting and 2500 moves on; in "login",
    // openLogin at 4000 brings "up" at 7000.
    if (now - _started_at < CONNECTING_MS)
        return STATUS_CONNECTING;
    if (_scenario == u"error"_s)
        return STATUS_ERROR;
    if (_scenario == u"login"_s && (_login_at < 0 || now - _login_at < LOGIN_MS))
        return STATUS_LOGIN;
    return STATUS_UP;
}

void FakeLink::openLogin(const QString& address) {
    Q_UNUSED(address);
    _login_at = _clock->mono_ms();
}

void FakeLink::setTarget(const QString& node, int port) {
    Q_UNUSED(port);
    _target = node;
}

void FakeLink::reset() {
    _started_at = -1;
    _login_at = -1;
}

QString FakeLink::lastError() { return QCoreApplication::translate("FakeLink", LAST_ERROR); }

#endif // QUORVEL_DEBUG_BUILD
