// Fingers on a window for the tests of touch behaviour: a touch screen that exists while the kit does,
// presses, moves and taps in the window's coordinates, and the long press on a text field with its
// paste button.
#pragma once

#include "core/clock.h"
#include "core/touch_input.h"
#include "core/touch_paste.h"

#include <QPointingDevice>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The paste button that shows in window, or null.
inline QPushButton* shown_paste_button(const QWidget* window) {
    const auto buttons = window->findChildren<QPushButton*>(QStringLiteral("touch_paste_button"));
    for (QPushButton* b : buttons) {
        if (b->isVisible())
            return b;
    }
    return nullptr;
}

struct TouchKit {
    QWidget* window = nullptr;
    FakeClock* clock = nullptr;
    std::unique_ptr<QPointingDevice> device{QTest::createTouchDevice()};

    void press(QPoint at, int finger = 0) const { QTest::touchEvent(window, device.get()).press(finger, at); }
    void move(QPoint at, int finger = 0) const { QTest::touchEvent(window, device.get()).move(finger, at); }
    void release(QPoint at, int finger = 0) const {
        QTest::touchEvent(window, device.get()).release(finger, at);
    }
    void tap(QPoint at) const {
        press(at);
        release(at);
    }
    [[nodiscard]] QPoint centre_of(const QWidget* w) const { return w->mapTo(window, w->rect().center()); }

    [[nodiscard]] QPushButton* paste_button() const { return shown_paste_button(window); }
    // A finger held still on field for the long press while the nodes' own frame timer runs, until the
    // paste button shows (null when it does not); the finger stays down.
    QPushButton* hold(const QWidget* field) const {
        press(centre_of(field));
        clock->advance(TouchInput::LONG_PRESS_MS);
        if (!QTest::qWaitFor([this] { return paste_button() != nullptr; }, 2000))
            return nullptr;
        return paste_button();
    }
    // The long press on field, the finger lifted, and a tap on the button; false when it did not show.
    bool paste_into(const QWidget* field) const {
        QPushButton* button = hold(field);
        release(centre_of(field));
        if (!button)
            return false;
        tap(button->mapTo(window, button->rect().center()));
        return true;
    }
};
