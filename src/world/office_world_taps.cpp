#include "world/office_world.h"

#include "world/draw_list.h"

#include <limits>

bool OfficeWorld::tap(QPointF) { return false; }
void OfficeWorld::walk_boss_to(QPointF) {}
QPointF OfficeWorld::walk_dir(double) { return {}; }
void OfficeWorld::cancel_walk() {}
bool OfficeWorld::is_walking_to() const { return false; }
bool OfficeWorld::poke() { return false; }
bool OfficeWorld::can_push(const QString&) const { return false; }
bool OfficeWorld::push_employee(const QString&) { return false; }
bool OfficeWorld::is_poking() const { return false; }
void OfficeWorld::step_taps(double) {}
Drawable* OfficeWorld::walk_marker() const { return nullptr; }
Drawable* OfficeWorld::poke_sprite() const { return nullptr; }
double OfficeWorld::laptop_distance(const QString&) const { return std::numeric_limits<double>::infinity(); }
QPointF OfficeWorld::laptop_anchor(const QString&) const { return {}; }
QPointF OfficeWorld::employee_head(const QString&) const { return {}; }
QPointF OfficeWorld::employee_feet(const QString&) const { return {}; }
QString OfficeWorld::employee_pose(const QString&) const { return {}; }
QHash<QString, QPointF> OfficeWorld::employee_heads() const { return {}; }
bool OfficeWorld::tag_below(const QString&) const { return false; }
