#pragma once

class QMouseEvent;

// What the device offers for touch, asked where a screen behaves differently under a finger.
class TouchInput {
public:
    // How long a finger is held still before a long press counts.
    static constexpr int LONG_PRESS_MS = 450;

    // Whether the platform knows a touch screen now (an input device of type TouchScreen). Devices can
    // come and go, so the answer is not kept.
    [[nodiscard]] static bool touch_screen();
    // Whether the environment variable OFFICE_TOUCH_PASTE is set to any non-empty value: paste buttons
    // are then wanted also without a touch screen.
    [[nodiscard]] static bool paste_forced();
    // A mouse event that the platform made up from a touch, or one that a touch screen sent.
    [[nodiscard]] static bool from_touch(const QMouseEvent* event);
};
