#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include <functional>

// The drawn pieces of the laptop's frame.

// The wallpaper: a diagonal gradient from deep blue through violet to peach; ignores the pointer.
class Wallpaper : public QWidget {
public:
    explicit Wallpaper(QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
};

// Covers the screen and fills each corner outside a quarter circle of `radius` with `color`, so the
// screen's corners look rounded like the bezel. Ignores the pointer; a radius of 0 draws nothing.
class CornerMask : public QWidget {
public:
    explicit CornerMask(QWidget* parent);
    void fit(int radius, const QColor& color);
    [[nodiscard]] int radius() const { return _radius; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int _radius = 0;
    QColor _color;
};

// The phone's home bar: a white pill on a strip that is dark while an app is open; a release of the
// primary button calls `pressed`.
class HomeBar : public QWidget {
public:
    explicit HomeBar(QWidget* parent);
    std::function<void()> pressed;
    void set_dark(bool on, const QColor& color);
    [[nodiscard]] bool dark() const { return _dark; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool _dark = false;
    QColor _color;
};

// The phone status bar's signal bars and battery; decorative.
class StatusIcons : public QWidget {
public:
    explicit StatusIcons(QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
};

// One traffic light of the app window's title bar: a filled circle with a thin dark ring; a light
// without an action is darkened and disabled.
class TrafficLight : public QAbstractButton {
public:
    TrafficLight(const QColor& color, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor _color;
};
