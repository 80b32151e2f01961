#pragma once

#include <QList>

// A short vibration of the device, for feedback a finger can feel (a drag picked up). The desktop has
// none, so the default does nothing; a phone shell installs its own, tests a RecordingHaptics.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void vibrate(int ms) { (void)ms; }

    // The one in use: the installed one, else the desktop's.
    [[nodiscard]] static Haptics& current();
    // Installs h (not owned; null goes back to the desktop's).
    static void install(Haptics* h);
};

// Keeps every vibration asked for, in order.
class RecordingHaptics : public Haptics {
public:
    void vibrate(int ms) override { calls.append(ms); }
    QList<int> calls;
};
