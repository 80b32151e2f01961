#pragma once

#include "world/camera.h"
#include "world/draw_list.h"
#include "world/office_world.h"
#include "world/sprite_sheet.h"
#include "world/world_renderer.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QWidget>
#include <memory>

class Employee;
class Laptop;
class FigureDrawable;

// The office floor on screen. It takes the shell's employee lists, speech bubbles, queue badges and the
// shared seat map; the floor itself (map, figures, camera) is drawn by the office world.
class WorldView : public QWidget {
    Q_OBJECT

public:
    explicit WorldView(QWidget* parent = nullptr);
    ~WorldView() override;

    // The floor: its map, seats and zones.
    [[nodiscard]] OfficeWorld& office() { return *_office; }
    [[nodiscard]] Employee* figure(const QString& name) const;
    [[nodiscard]] Laptop* laptop(const QString& name) const;
    [[nodiscard]] const Camera& camera() const { return _camera; }
    // The floor drawn at the current zoom into an image of `size` device pixels (tests, screenshots).
    [[nodiscard]] QImage render_image(QSize size);

    void set_data(const QJsonArray& employees, const QString& selected, const QJsonArray& teams);
    // A speech bubble over the figure with this key (an employee's name, "@me", "@<presence id>").
    void show_speech(const QString& key, const QString& text);
    void clear_speech();
    void set_queue(const QJsonArray& items);
    // Whether this client decides the seats (the owner's) and sends them back when it assigns new ones.
    void seat_authority(bool on);
    void apply_shared_seats(const QJsonObject& seats, const QJsonObject& zones);

    [[nodiscard]] QJsonArray employees() const { return _employees; }
    [[nodiscard]] QString selected() const { return _selected; }
    [[nodiscard]] QJsonArray teams() const { return _teams; }
    [[nodiscard]] QHash<QString, QString> speech() const { return _speech; }
    [[nodiscard]] bool has_seat_authority() const { return _authority; }
    [[nodiscard]] QJsonObject seats() const { return _seats; }
    [[nodiscard]] QJsonObject zones() const { return _zones; }
    [[nodiscard]] int refreshes() const { return _refreshes; }

signals:
    // The seats this client assigned, as a seat map {seats, zones}.
    void seats_assigned(const QJsonObject& map);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _build_floor();
    void _sync_figures();
    void _fit_camera(QSize device);
    void _step(double dt);

    std::unique_ptr<OfficeWorld> _office;
    WorldRenderer _renderer;
    DrawList _list;
    Camera _camera;
    SpriteSheet _laptop_sheet;
    QHash<QString, FigureDrawable*> _figures;
    QHash<QString, Laptop*> _laptops;
    int _tick = 0;

    QJsonArray _employees;
    QString _selected;
    QJsonArray _teams;
    QJsonArray _queue;
    QHash<QString, QString> _speech;
    bool _authority = false;
    QJsonObject _seats;
    QJsonObject _zones;
    int _refreshes = 0;
};
