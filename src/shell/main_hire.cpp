// Main: opening the hire dialog, with its hooks into the shell.
#include "shell/main.h"

#include "core/bridge_client.h"
#include "setup/engine_gate.h"
#include "shell/hire_dialog.h"

#include <QPointer>

void Main::_open_hire_dialog(const QString& team) {
    if (!hire_dialog)
        return;
    // The hooks read the shell as it is when the dialog uses them (the bridge and the lists change).
    QPointer<Main> self(this);
    HireDialog& d = *hire_dialog;
    d.bridge = bridge;
    d.employees = [self] { return self ? self->all_employees() : QJsonArray(); };
    d.teams = [self] { return self ? self->teams : QJsonArray(); };
    d.exec_role = [self] { return self && self->is_exec() ? self->me : QJsonObject(); };
    d.toast = [self](const QString& text) {
        if (self)
            self->_toast(text);
    };
    d.select = [self](const QString& name) {
        if (self && self->world_view)
            self->_on_employee_clicked(name);
    };
    d.gate = [self](const QString& engine, std::function<void()> then) {
        EngineGate* g = self ? self->_gate_for(engine) : nullptr;
        if (g)
            g->ensure(std::move(then));
        else if (then)
            then();
    };
    d.open(team);
}
