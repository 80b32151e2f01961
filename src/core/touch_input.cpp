/*
 * Answers three small touch questions from Qt's device list, one environment variable and a mouse
 * event's origin, keeping no state between calls.
 */
#include "core/touch_input.h"

#include <QInputDevice>
#include <QMouseEvent>
#include <QPointingDevice>

#include <algorithm>

bool TouchInput::touch_screen() {
    const auto devices = QInputDevice::devices();
    return std::any_of(devices.begin(), devices.end(), [](const QInputDevice* d) {
        return d && d->type() == QInputDevice::DeviceType::TouchScreen;
    });
}

bool TouchInput::paste_forced() {
    return !qEnvironmentVariableIsEmpty("OFFICE_TOUCH_PASTE");
}

bool TouchInput::from_touch(const QMouseEvent* event) {
    // Any synthesized source counts, whether Qt, the system or the application made the event.
    if (event->source() != Qt::MouseEventNotSynthesized)
        return true;
    const QPointingDevice* device = event->pointingDevice();
    return device && device->type() == QInputDevice::DeviceType::TouchScreen;
}
