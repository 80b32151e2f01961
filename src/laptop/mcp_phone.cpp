#include "laptop/mcp_phone.h"

#include "core/android_plugin.h"

#include <QPointer>

namespace {
QPointer<McpPhone>& replacement() {
    static QPointer<McpPhone> phone;
    return phone;
}
} // namespace

McpPhone& McpPhone::shared() {
    if (McpPhone* phone = replacement())
        return *phone;
    static PlatformPhone platform;
    return platform;
}

void McpPhone::set_shared(McpPhone* phone) { replacement() = phone; }

PlatformPhone::PlatformPhone(QObject* parent) : McpPhone(parent) {
    connect(&AndroidPlugin::shared(), &AndroidPlugin::oauth_callback, this, &McpPhone::oauth_callback);
}

bool PlatformPhone::android() const { return AndroidPlugin::shared().present(); }

void PlatformPhone::open_oauth(const QString& address, int port) { AndroidPlugin::shared().openOAuth(address, port); }

void PlatformPhone::stop_oauth() { AndroidPlugin::shared().stopOAuth(); }
