#include "world/world_view.h"

void WorldView::_make_controls() {}
void WorldView::_place_buttons() {}
void WorldView::_show_controls() {}
QPointF WorldView::_joystick_vector() const { return {}; }
void WorldView::_refresh_poke_label() {}
void WorldView::_place_menu() {}
void WorldView::_place_ring() {}
void WorldView::set_phone_allowed(bool allowed) { _phone_allowed = allowed; }
QRect WorldView::poke_rect() const { return {}; }
QRect WorldView::phone_rect() const { return {}; }
QRect WorldView::joystick_rect() const { return {}; }
void WorldView::set_menu(const QString& kind, const QString& emp_name, const QString&, const QJsonArray&) {
    _menu_kind = kind;
    _menu_name = emp_name;
}
void WorldView::clear_menu() {
    _menu_kind.clear();
    _menu_name.clear();
    _menu_signature.clear();
}
void WorldView::poke() {
    if (_input_enabled)
        office().poke();
}
void WorldView::demo_walk(const QString&) {}
QWidget* WorldView::menu_panel() const { return _panel; }
QList<ActionButton*> WorldView::ring() const { return {}; }
