#pragma once

class BossApp;
class QScrollArea;
class QWidget;

// What the debug hooks' laptop stagings reach of a boss app: the scroll area of its body and the body.
struct AppStaging {
    [[nodiscard]] static QScrollArea* scroll(BossApp* app);
    [[nodiscard]] static QWidget* body(BossApp* app);
};
