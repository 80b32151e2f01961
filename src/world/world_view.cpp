#include "world/world_view.h"

#include "world/animated_sprite.h"
#include "world/boss.h"
#include "world/character_frames.h"
#include "world/employee.h"
#include "world/frame_clock.h"
#include "world/laptop.h"
#include "world/layout.h"

#include <QPaintEvent>
#include <QSet>
#include <QPainter>

// One employee's figure in the draw list: the figure's state and its sprite from the look's sheet.
class FigureDrawable : public Drawable {
public:
    Employee figure;
    AnimatedSprite sprite;
    SpriteSheet bubbles;
    int serial = -1;

    void sync() {
        if (serial != figure.animation_serial()) {
            serial = figure.animation_serial();
            sprite.play(figure.animation());
        }
        sprite.flip_h = figure.mirrored();
        sprite.offset = QPointF(0, figure.sprite_offset_y());
        const auto tint = figure.tint();
        sprite.tint = tint ? *tint : SpriteSheet::NO_TINT;
    }
    void draw(QPainter& painter, const Camera& camera) const override {
        sprite.draw(painter, camera, figure.position);
        if (figure.bubble() == Employee::NONE || bubbles.is_null())
            return;
        Sprite icon;
        icon.sheet = bubbles;
        icon.frame = figure.bubble();
        icon.draw(painter, camera, figure.position + figure.bubble_offset());
    }
    [[nodiscard]] double sort_y() const override { return figure.position.y(); }
    [[nodiscard]] QRectF bounds() const override { return QRectF(figure.position - QPointF(16, 56), QSizeF(32, 72)); }
    [[nodiscard]] bool is_visible() const override { return figure.visible(); }
};

WorldView::WorldView(QWidget* parent) : QWidget(parent), _office(std::make_unique<OfficeWorld>()) {
    setObjectName(QStringLiteral("world_view"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(_office.get(), &OfficeWorld::seats_assigned, this, &WorldView::seats_assigned);
    _renderer.set_backdrop(QColor(0x1e, 0x1a, 0x22));
}

WorldView::~WorldView() {
    _office->figure_source = {};
    qDeleteAll(_figures);
    _list.clear();
}

void WorldView::_build_floor() {
    if (_office->is_built())
        return;
    _office->floor_number = 1;
    _office->floor_total = 1;
    _office->seat_authority = _authority;
    _office->build();
    _renderer.set_tiles(SpriteSheet::load(QStringLiteral(":/assets/tiles/office.png"), QSize(32, 32)));
    _laptop_sheet = Laptop::load_sheet();
    QList<QList<int>> rows;
    const QSize size = _office->map_size();
    for (int y = 0; y < size.height(); ++y) {
        QList<int> row;
        for (int x = 0; x < size.width(); ++x) {
            row.append(Layout::tile_index(_office->ground_tile(QPoint(x, y))));
            const QString object = _office->object_tile(QPoint(x, y));
            if (!object.isEmpty())
                _list.add_tile(QPoint(x, y), Layout::tile_index(object));
        }
        rows.append(row);
    }
    _renderer.set_ground(rows);
    _office->figure_source = [this] {
        QList<const Employee*> out;
        for (const FigureDrawable* f : std::as_const(_figures))
            out.append(&f->figure);
        return out;
    };
    if (Boss* boss = _office->make_boss()) {
        _list.add(boss);
        _office->set_on_screen(isVisible());
    }
}

Employee* WorldView::figure(const QString& name) const {
    FigureDrawable* f = _figures.value(name);
    return f ? &f->figure : nullptr;
}

Laptop* WorldView::laptop(const QString& name) const { return _laptops.value(name); }

void WorldView::set_data(const QJsonArray& employees, const QString& selected, const QJsonArray& teams) {
    _employees = employees;
    _selected = selected;
    _teams = teams;
    ++_refreshes;
    _build_floor();
    QStringList team_names;
    for (const QJsonValue& t : teams) {
        const QString name = t.toObject().value(QStringLiteral("name")).toString();
        if (!name.isEmpty())
            team_names.append(name);
    }
    _office->set_employees(employees, selected, team_names);
    _sync_figures();
    _office->boss_check_chair();
    update();
}

void WorldView::_sync_figures() {
    QSet<QString> here;
    const SpriteSheet bubbles = SpriteSheet::load(QStringLiteral(":/assets/ui/bubbles.png"), QSize(16, 16));
    for (const QJsonValue& v : std::as_const(_employees)) {
        const QJsonObject e = v.toObject();
        const QString name = e.value(QStringLiteral("name")).toString();
        const int seat = _office->seat_of(name);
        if (name.isEmpty() || seat < 0)
            continue; // beyond the seats: no figure and no laptop
        here.insert(name);
        const OfficeWorld::Seat& s = _office->seats().at(seat);
        FigureDrawable* f = _figures.value(name);
        const QString look = CharacterFrames::look_for(e);
        if (!f) {
            f = new FigureDrawable;
            f->bubbles = bubbles;
            f->sprite.set_frames(CharacterFrames::build(look));
            f->figure.setup(name, look);
            f->figure.sit(_office->seat_position(seat), s.facing);
            _figures.insert(name, f);
            _list.add(f);
        } else if (f->figure.look != look) {
            f->figure.look = look;
            f->sprite.set_frames(CharacterFrames::build(look));
        }
        if (f->figure.seated && f->figure.position != _office->seat_position(seat))
            f->figure.sit(_office->seat_position(seat), s.facing);
        const QString state = e.value(QStringLiteral("state")).toString();
        f->figure.apply(state, name == _selected);
        f->sync();

        Laptop* lap = _laptops.value(name);
        if (!lap || lap->position() != Laptop::desk_position(s.desk)) {
            delete lap;
            lap = new Laptop(_laptop_sheet, Laptop::desk_position(s.desk), s.facing, this);
            _laptops.insert(name, lap);
            _list.add(lap);
        }
        lap->set_state(state);
    }
    for (auto it = _figures.begin(); it != _figures.end();) {
        if (here.contains(it.key())) {
            ++it;
            continue;
        }
        delete it.value();
        it = _figures.erase(it);
    }
    for (auto it = _laptops.begin(); it != _laptops.end();) {
        if (here.contains(it.key())) {
            ++it;
            continue;
        }
        delete it.value();
        it = _laptops.erase(it);
    }
}

void WorldView::show_speech(const QString& key, const QString& text) {
    _speech.insert(key, text);
    update();
}

void WorldView::clear_speech() {
    _speech.clear();
    update();
}

void WorldView::set_queue(const QJsonArray& items) {
    _queue = items;
    update();
}

void WorldView::seat_authority(bool on) {
    _authority = on;
    _office->seat_authority = on;
}

void WorldView::apply_shared_seats(const QJsonObject& seats, const QJsonObject& zones) {
    _seats = seats;
    _zones = zones;
    _office->apply_shared_seats(seats, zones);
    _sync_figures();
    update();
}

void WorldView::_fit_camera(QSize device) {
    _build_floor();
    const QSize map = _office->map_size() * 32;
    int zoom = 1;
    while (map.width() * (zoom + 1) <= device.width() && map.height() * (zoom + 1) <= device.height())
        ++zoom;
    _camera.set_zoom(zoom);
    _camera.set_viewport(device);
    _camera.set_limits(QRectF(QPointF(0, 0), QSizeF(map)));
    _camera.jump(QPointF(map.width() / 2.0, map.height() / 2.0));
}

QImage WorldView::render_image(QSize size) {
    _fit_camera(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x1e, 0x1a, 0x22));
    QPainter painter(&image);
    _renderer.render(painter, _camera, _list);
    return image;
}

void WorldView::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    QImage image = render_image((QSizeF(size()) * dpr).toSize());
    image.setDevicePixelRatio(dpr);
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image);
}

void WorldView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void WorldView::_step(double dt) {
    if (_office->boss)
        _office->boss->step(dt);
    for (FigureDrawable* f : std::as_const(_figures)) {
        f->figure.step(dt);
        f->sync();
        f->sprite.advance(dt);
    }
    update();
}

void WorldView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_tick == 0)
        _tick = FrameClock::shared().subscribe(this, [this](double dt) { _step(dt); });
    _office->set_on_screen(true);
}

void WorldView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (_tick != 0) {
        FrameClock::shared().unsubscribe(_tick);
        _tick = 0;
    }
    _office->set_on_screen(false);
}
