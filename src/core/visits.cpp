#include "core/visits.h"

Visits::Visits(Floors* f, QObject* parent) : QObject(parent), floors(f) {}

void Visits::set_active(bool on) { active = on; }

void Visits::poll() {}

void Visits::knock(const QString&, Done done) {
    if (done)
        done(false, QString());
}

void Visits::answer(const QString&, bool, Done done) {
    if (done)
        done(false, QString());
}

void Visits::end(const QString&, Done done) {
    if (done)
        done(true, QString());
}

void Visits::block(const QString&, Done done) {
    if (done)
        done(false, QString());
}

void Visits::report(const QString&, const QString&, Done done) {
    if (done)
        done(false, QString());
}

QList<QPair<QString, QString>> Visits::report_reasons() { return {}; }

QJsonObject Visits::current() const {
    return mine.value(QStringLiteral("status")).toString() == QLatin1String("in") ? mine : QJsonObject();
}

void Visits::set_clock(const Clock*) {}
