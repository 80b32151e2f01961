#pragma once

#include "setup/sky_palette.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

class Clock;

// The pixel-art street behind the connect screen's cards: the boss's home, the login gate, the signpost
// and the office, under a sky that follows the time of day. The boss walks to the station of the page on
// show and, at the end of a good connection, into the office (then `entered` fires). The scene takes no
// input, stores nothing, and does no work while hidden.
class CommuteScene : public QWidget {
    Q_OBJECT

public:
    static constexpr double STATIONS[4] = {62, 150, 262, 368};
    static constexpr double DOOR_X = 402;
    static constexpr double WORLD_W = 470;
    static constexpr double WALK = 70;
    static constexpr double RUN = 170;
    static constexpr double PALETTE_EVERY = 30;

    explicit CommuteScene(QWidget* parent = nullptr);
    CommuteScene(const Clock& clock, QWidget* parent = nullptr);

    // Set by the host's layout.
    double unit = 3.0;
    double ground = 240.0;
    double covered_w = 0.0;
    bool gate_open = false;

    void go(int station);
    void bubble(const QString& kind);
    void enter();
    void reset();

    // One frame of `dt` seconds (what the frame timer calls while the scene is visible).
    void step(double dt);

    [[nodiscard]] double boss_x() const { return _x; }
    [[nodiscard]] double target_x() const { return _target; }
    [[nodiscard]] double camera() const { return _camera; }
    [[nodiscard]] double wanted_camera() const;
    [[nodiscard]] double door() const { return _door; }
    [[nodiscard]] double fade() const { return _fade; }
    [[nodiscard]] double time() const { return _t; }
    [[nodiscard]] int facing() const { return _facing; }
    [[nodiscard]] bool is_walking() const { return _walking; }
    [[nodiscard]] bool is_entering() const { return _entering; }
    [[nodiscard]] bool is_entered() const { return _entered; }
    [[nodiscard]] QString bubble_kind() const { return _bubble; }
    // The bubble on screen: only while the boss stands and is not walking in.
    [[nodiscard]] QString shown_bubble() const;
    [[nodiscard]] const SkyPalette::Palette& palette() const { return _pal; }
    // Speed of the last frame's walk, units per second (0 when standing).
    [[nodiscard]] double speed() const { return _speed; }
    // The frame timer runs (only while the scene is on screen).
    [[nodiscard]] bool is_ticking() const { return _timer.isActive(); }

signals:
    void entered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _frame();
    void _take_palette();

    const Clock& _clock;
    QTimer _timer;
    qint64 _last_ms = 0;
    bool _placed = false;
    QImage _sheet;

    double _x = STATIONS[0];
    double _target = STATIONS[0];
    double _camera = 0.0;
    double _t = 0.0;
    QString _bubble;
    bool _entering = false;
    bool _entered = false;
    double _door = 0.0;
    double _fade = 1.0;
    int _facing = 1;
    bool _walking = false;
    double _speed = 0.0;
    SkyPalette::Palette _pal;
    double _refresh = PALETTE_EVERY;
};
