#include "core/visits.h"

Visits::Visits(Floors* f, QObject* parent) : QObject(parent), floors(f) {}
void Visits::set_active(bool on) { active = on; }
void Visits::poll() {}
void Visits::knock(const QString&, Done) {}
void Visits::answer(const QString&, bool, Done) {}
void Visits::end(const QString&, Done) {}
void Visits::block(const QString&, Done) {}
void Visits::report(const QString&, const QString&, Done) {}
QList<QPair<QString, QString>> Visits::report_reasons() { return {}; }
QJsonObject Visits::current() const { return {}; }
void Visits::set_clock(const Clock*) {}
