// The employees' external connections and their logins.
#include "laptop/boss_laptop.h"

#include "laptop/mcp_view.h"

// Creates the view on first use and returns the same one afterwards.
McpView* BossLaptop::mcp_view() {
    if (!_mcp)
        _mcp = new McpView(this);
    return _mcp;
}

void BossLaptop::_open_mcp(const QString& name, QVBoxLayout* inline_box) { mcp_view()->open(name, inline_box); }

// Without a view yet, the event is dropped; none is created.
void BossLaptop::on_mcp_login(const QJsonObject& ev) {
    if (_mcp)
        _mcp->on_login(ev);
}
