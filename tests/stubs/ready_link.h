// A signed-in link for the shell's tests: up as soon as it is started, handing out the key "demo-key",
// and remembering where it was last pointed.
#pragma once

#include "setup/link_backend.h"

#include <QString>

class ReadyLink : public LinkBackend {
public:
    static inline const QString TOKEN = QStringLiteral("demo-key");
    static inline QString target;
    static inline int target_port = 0;

    [[nodiscard]] Kind kind() const override { return Kind::Desktop; }
    void start(int) override { _started = true; }
    void stop() override { _started = false; }
    [[nodiscard]] QString status() override { return _started ? STATUS_UP : STATUS_IDLE; }
    [[nodiscard]] QString authUrl() override { return {}; }
    void openLogin(const QString&) override {}
    void bringToFront() override {}
    [[nodiscard]] QString accessToken() override { return _started ? TOKEN : QString(); }
    void setTarget(const QString& node, int port) override {
        target = node;
        target_port = port;
    }
    void reset() override { _started = false; }
    [[nodiscard]] QString lastError() override { return {}; }

private:
    bool _started = false;
};
