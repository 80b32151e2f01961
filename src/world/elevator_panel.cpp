#include "world/elevator_panel.h"

ElevatorPanel::ElevatorPanel(Floors* f, QWidget* parent) : QWidget(parent), floors(f) {
    setObjectName(QStringLiteral("elevator_panel"));
    hide();
}

void ElevatorPanel::open() {
    show();
    raise();
}

void ElevatorPanel::close_panel() {
    hide();
    emit closed();
}
