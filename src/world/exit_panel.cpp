#include "world/exit_panel.h"

ExitPanel::ExitPanel(Floors* f, QWidget* parent) : QWidget(parent), floors(f) {
    setObjectName(QStringLiteral("exit_panel"));
    hide();
}

void ExitPanel::open() {
    show();
    raise();
}

void ExitPanel::close_panel() {
    hide();
    emit closed();
}
