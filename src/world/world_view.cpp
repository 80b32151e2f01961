/*
 * Shows one office floor and steers it: the world object decides who sits where, figures and
 * laptops mirror that as drawables in a list, and the renderer paints the list through the boss's
 * camera. Employee data and shared seats go to the world first, and the figures are then matched
 * to it. While the view is shown, a frame clock calls _step, which turns keys and joystick into
 * the boss's direction, advances the world, figures and overlays and asks for a repaint. The floor
 * is built on demand by _build_floor, and a _zoom of 0 marks a view not yet fitted.
 */
#include "world/world_view.h"
#include "world/world_overlays.h"

#include "world/animated_sprite.h"
#include "world/boss.h"
#include "world/character_frames.h"
#include "world/employee.h"
#include "world/frame_clock.h"
#include "world/laptop.h"
#include "world/remote_boss.h"
#include "world/layout.h"

#include "core/app_paths.h"
#include "core/config_file.h"
#include "core/floor_data.h"

#include <QApplication>
#include <QGestureEvent>
#include <QInputMethod>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPinchGesture>
#include <QPolygonF>
#include <QSet>
#include <QShortcut>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {
// The movement keys by action: (x, y) of each.
QPoint key_vector(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_A:
        return {-1, 0};
    case Qt::Key_Right:
    case Qt::Key_D:
        return {1, 0};
    case Qt::Key_Up:
    case Qt::Key_W:
        return {0, -1};
    case Qt::Key_Down:
    case Qt::Key_S:
        return {0, 1};
    // The null vector doubles as the sign for a key that does not move the boss; eventFilter and
    // key_direction both test for it.
    default:
        return {};
    }
}

QString ui_file() {
    return AppPaths::user_file(QString::fromLatin1(WorldView::UI_FILE));
}

int read_steps(const QString& key) {
    bool ok = false;
    const int v = ConfigFile::read(ui_file(), QString::fromLatin1(WorldView::UI_SECTION), key).toString().trimmed().toInt(&ok);
    // A missing or non-numeric entry counts as 0 steps, which leaves the view at its base zoom.
    return ok ? v : 0;
}

// A button of the zoom column, seen at 75 % opacity. The view under it is painted every frame; the
// button's look is drawn into a picture only when its state, text or size changes.
class ColumnButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    static constexpr double OPACITY = 0.75;

protected:
    // What a button draws over the plain tool button.
    virtual void draw_over(QPainter&) {}

    // The key lists what the picture was drawn from, the pixel ratio included, so a button moved
    // to a screen of another density is drawn again. The picture is sized in physical pixels and
    // carries the ratio, so drawing code can work in view units.
    void paintEvent(QPaintEvent*) override {
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        const qreal ratio = devicePixelRatioF();
        const QString key = QStringLiteral("%1,%2,%3,%4,%5,")
                                .arg(int(opt.state))
                                .arg(int(opt.features))
                                .arg(width())
                                .arg(height())
                                .arg(ratio) +
                            font().key() + u'|' + opt.text;
        if (key != _key) {
            _picture = QPixmap(size() * ratio);
            _picture.setDevicePixelRatio(ratio);
            _picture.fill(Qt::transparent);
            QStylePainter p(&_picture, this);
            // The style draws the panel; the label goes on in the button's own font (the style sheet's
            // style takes the application's font on a painter that is not the button's).
            const QString text = opt.text;
            opt.text.clear();
            p.drawComplexControl(QStyle::CC_ToolButton, opt);
            p.setFont(font());
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text);
            draw_over(p);
            _key = key;
        }
        // The opacity is applied to the finished picture. Applied while drawing the parts, it
        // would let the panel show through the label and the gear.
        QPainter p(this);
        p.setOpacity(OPACITY);
        p.drawPixmap(QPoint(0, 0), _picture);
    }

private:
    QPixmap _picture;
    QString _key;
};

// The settings button of the zoom column: a gear drawn over the whole button.
class GearButton : public ColumnButton {
public:
    using ColumnButton::ColumnButton;

protected:
    // Eight teeth go round a disc, measured as shares of the shorter side s, with d pointing
    // outwards and t across. For s = 40 a tooth runs from radius 8 to 12.8 and narrows from 4.8 to
    // 3.6 wide; the disc of radius 8.8 overlaps its foot, so no gap shows. The hole has radius 3.6
    // and is painted last, over the disc.
    void draw_over(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const double s = std::min(width(), height());
        const QPointF c = QRectF(rect()).center();
        p.setBrush(QColor::fromRgbF(0.92f, 0.93f, 0.96f));
        for (int i = 0; i < 8; ++i) {
            const double a = qDegreesToRadians(45.0 * i);
            const QPointF d(std::cos(a), std::sin(a));
            const QPointF t(-d.y(), d.x());
            const QPointF o = c + 0.2 * s * d;
            p.drawPolygon(QPolygonF{o - 0.06 * s * t, o + 0.12 * s * d - 0.045 * s * t,
                                    o + 0.12 * s * d + 0.045 * s * t, o + 0.06 * s * t});
        }
        p.drawEllipse(c, 0.22 * s, 0.22 * s);
        p.setBrush(QColor::fromRgbF(0.2f, 0.22f, 0.27f));
        p.drawEllipse(c, 0.09 * s, 0.09 * s);
    }
};

QToolButton* column_button(QToolButton* b, const QString& text) {
    b->setText(text);
    b->setFixedSize(WorldView::ZOOM_BUTTON, WorldView::ZOOM_BUTTON);
    // Without focus, a click on a button leaves the keyboard where it was.
    b->setFocusPolicy(Qt::NoFocus);
    // Dark like the other controls over the floor, so the light gear and signs read on any tile.
    b->setStyleSheet(QStringLiteral("QToolButton { background: rgba(13,15,23,160); color: white;"
                                    " border: 1px solid rgba(255,219,128,115); border-radius: 6px; }"
                                    " QToolButton:pressed { background: rgba(13,15,23,210); }"));
    QFont f = b->font();
    f.setPixelSize(18);
    b->setFont(f);
    return b;
}
} // namespace

// One employee's figure in the draw list: the figure's state and its sprite from the look's sheet.
class FigureDrawable : public Drawable {
public:
    Employee figure;
    AnimatedSprite sprite;
    SpriteSheet bubbles;
    // The animation_serial last handed to the sprite. sync runs every frame and calls play only
    // when this differs, otherwise the animation would restart each time.
    int serial = -1;
    int seat = -1; // the seat it was last given

    // Copies the figure's look of the moment into the sprite. It has to run after figure.step or
    // figure.apply and before the sprite advances or is drawn, or the sprite lags behind the
    // figure.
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
        // The bubble's enum value is used directly as the frame number in the bubble sheet, so the
        // order of the two must agree.
        Sprite icon;
        icon.sheet = bubbles;
        icon.frame = figure.bubble();
        icon.draw(painter, camera, figure.position + figure.bubble_offset());
    }
    [[nodiscard]] double sort_y() const override { return figure.position.y(); }
    // A box 32 wide and 72 high around the point the figure stands on: for a position of (100,
    // 200) it spans (84, 144) to (116, 216), so 16 pixels reach below the point.
    [[nodiscard]] QRectF bounds() const override { return QRectF(figure.position - QPointF(16, 56), QSizeF(32, 72)); }
    [[nodiscard]] bool is_visible() const override { return figure.visible(); }
};

WorldView::WorldView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("world_view"));
    // Qt does not clear the widget before painting, so paintEvent must fill each pixel itself; the
    // backdrop set below takes care of what the floor leaves free.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    _renderer.set_backdrop(QColor(0x1e, 0x1a, 0x22));
    can_move = [] { return true; };
    remote_heads = [this] { return _office ? _office->remote_heads() : QHash<QString, std::pair<QPointF, QString>>(); };
    // Makes an unbuilt placeholder floor, so that _office exists before a caller names the real
    // floor through set_floor. Several methods use _office without a null check and depend on
    // this.
    _make_world(0, 1);

    _zoom_column = new QWidget(this);
    _zoom_column->setObjectName(QStringLiteral("zoom_column"));
    auto* box = new QVBoxLayout(_zoom_column);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);
    _zoom_in = column_button(new ColumnButton(_zoom_column), QStringLiteral("+"));
    _zoom_out = column_button(new ColumnButton(_zoom_column), QStringLiteral("\u2212"));
    _settings = column_button(new GearButton(_zoom_column), QString());
    _settings->setToolTip(tr("설정"));
    box->addWidget(_zoom_in);
    box->addWidget(_zoom_out);
    box->addWidget(_settings);
    _zoom_column->adjustSize();
    connect(_zoom_in, &QToolButton::clicked, this, [this] { zoom_step(1); });
    connect(_zoom_out, &QToolButton::clicked, this, [this] { zoom_step(-1); });
    connect(_settings, &QToolButton::clicked, this, &WorldView::settings_pressed);

    // Shortcuts yield to a focused control that takes the same keys; a hidden view takes none.
    const QList<std::pair<QKeySequence, int>> keys = {
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), 1}, {QKeySequence(Qt::CTRL | Qt::Key_Plus), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus), 1}, {QKeySequence(Qt::CTRL | Qt::Key_Minus), -1}};
    for (const auto& [sequence, step] : keys) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        const int s = step;
        connect(shortcut, &QShortcut::activated, this, [this, s] { zoom_step(s); });
    }

    _make_controls();
    // The saved steps are read before the first fit, which adds them to the base zoom.
    _load_steps();
    // A hidden view builds its floor only when first shown or drawn, once the shell knows the floor.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            _fit();
    });
}

WorldView::~WorldView() {
    if (_filtering)
        qApp->removeEventFilter(this);
    // Runs in the destructor's body, while the office, the list and the figures still exist as
    // members.
    _drop_world();
}

// Creates the office without building it; _build_floor does that later. The generation of the
// floor data is noted here so that set_floor can tell when the same plan comes with other data.
void WorldView::_make_world(int number, int total) {
    _office = std::make_unique<OfficeWorld>();
    _floor_generation = FloorData::generation();
    _office->floor_number = number;
    _office->floor_total = total;
    _office->seat_authority = _authority;
    OfficeWorld* w = _office.get();
    connect(w, &OfficeWorld::seats_assigned, this, &WorldView::seats_assigned);
    connect(w, &OfficeWorld::employee_tapped, this, &WorldView::employee_clicked);
    connect(w, &OfficeWorld::boss_desk_tapped, this, &WorldView::boss_desk_clicked);
    connect(w, &OfficeWorld::elevator_tapped, this, &WorldView::elevator_clicked);
    connect(w, &OfficeWorld::exit_tapped, this, &WorldView::exit_clicked);
}

// Takes apart what this view added to the office but leaves the office object itself to the
// caller. The two callbacks go first because they look into _figures, and the list is emptied
// before the laptops and figures it points to are deleted. Disconnecting last keeps later signals
// of the old office from reaching this view.
void WorldView::_drop_world() {
    if (!_office)
        return;
    _office->figure_source = {};
    _office->figure_of = {};
    _list.clear();
    qDeleteAll(_figures);
    _figures.clear();
    _made.clear();
    qDeleteAll(_laptops);
    _laptops.clear();
    _office->disconnect(this);
}

// Does nothing once the office is built, so callers may call it freely. The office is built first
// because its seats, map size and tiles are read right after.
void WorldView::_build_floor() {
    if (_office->is_built())
        return;
    _office->seat_authority = _authority;
    _office->build();
    _renderer.set_tiles(SpriteSheet::load(QStringLiteral(":/assets/tiles/office.png"), QSize(32, 32)));
    _laptop_sheet = Laptop::load_sheet();
    _bubble_sheet = SpriteSheet::load(QStringLiteral(":/assets/ui/bubbles.png"), QSize(16, 16));
    // One laptop is made per seat in the seats' order, so an index into _laptops is a seat number.
    // laptop() and _sync_figures both rely on it.
    for (const OfficeWorld::Seat& s : _office->seats()) {
        auto* lap = new Laptop(_laptop_sheet, Laptop::desk_position(s.desk), s.facing, this);
        _laptops.append(lap);
        _list.add(lap);
    }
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
    // Lists the figures in the order they were made, which _made keeps. The pointers lead into the
    // figure drawables and end with them, so the office must not keep them past a removal.
    _office->figure_source = [this] {
        QList<const Employee*> out;
        out.reserve(_made.size());
        for (const QString& name : std::as_const(_made)) {
            if (const FigureDrawable* f = _figures.value(name))
                out.append(&f->figure);
        }
        return out;
    };
    _office->figure_of = [this](const QString& name) { return figure(name); };
    if (Boss* boss = _office->make_boss()) {
        _list.add(boss);
        _office->set_on_screen(isVisible());
    }
}

// Returns true only when the world was replaced. With an unchanged plan just the floor's number
// and total are updated, and figures, camera and zoom stay.
bool WorldView::set_floor(int number, int total) {
    if (_office && _office->is_built() && _office->layout_key() == Layout::plan(number, total).join(u',')) {
        _office->floor_number = number;
        _office->floor_total = total;
        if (FloorData::generation() != _floor_generation) {
            // Another home PC with the same plan: its employees start seated, nobody is on the way.
            _floor_generation = FloorData::generation();
            _office->reset_movement();
        }
        return false;
    }
    // Here _build_floor has yet to run, so no figures or laptops of this floor need to be taken
    // down and the numbers can simply be swapped.
    if (_office && !_office->is_built() && Layout::plan(number, total) == Layout::plan(_office->floor_number, _office->floor_total)) {
        // Not built yet: the plan is only decided at the build.
        _office->floor_number = number;
        _office->floor_total = total;
        return false;
    }
    _drop_world();
    // Released and deleted later, not at once: if this call came from one of the old office's own
    // signals, that object is still there when control returns to it.
    OfficeWorld* old = _office.release();
    old->set_on_screen(false); // its save timer must not write the new floor's spot
    old->deleteLater();
    _make_world(number, total);
    _build_floor();
    _office->set_on_screen(isVisible());
    // The new office knows nobody yet, so it gets the employees, selection and teams kept from the
    // last set_data.
    _hand_data();
    // _fit_to takes 0 as a first fit and jumps the camera to the boss; with the old zoom left in
    // place it would skip the jump.
    _zoom = 0; // the new boss's camera starts unfitted
    _fit();
    update();
    return true;
}

// Gives null for a name without a figure. The pointer holds until _sync_figures drops the name or
// set_floor replaces the world, so it should be looked up again rather than kept.
Employee* WorldView::figure(const QString& name) const {
    FigureDrawable* f = _figures.value(name);
    return f ? &f->figure : nullptr;
}

// A seat number outside the list, such as the negative one of a name without a seat, yields null
// through QList::value.
Laptop* WorldView::laptop(const QString& name) const { return _office ? _laptops.value(_office->seat_of(name)) : nullptr; }

// Keeps the three values before using them, since set_floor and update_overlays read them again
// later.
void WorldView::set_data(const QJsonArray& employees, const QString& selected, const QJsonArray& teams) {
    _employees = employees;
    _selected = selected;
    _teams = teams;
    ++_refreshes;
    _build_floor();
    _hand_data();
    update();
}

void WorldView::_hand_data() {
    QStringList team_names;
    for (const QJsonValue& t : std::as_const(_teams)) {
        const QString name = t.toObject().value(QStringLiteral("name")).toString();
        if (!name.isEmpty())
            team_names.append(name);
    }
    // The office takes the list first, because _sync_figures asks it for each name's seat.
    _office->set_employees(_employees, _selected, team_names);
    _sync_figures();
    _office->boss_check_chair();
}

// Matches figures and laptops to the employee list in three passes: listed employees with a seat
// get a figure made or updated, then each laptop takes the state gathered for its seat, then
// figures whose name was not met are deleted. It may be run again with the same list: running
// animations go on, as a figure is built only when missing and its frames are changed only with
// its look.
void WorldView::_sync_figures() {
    QSet<QString> here;
    // Every laptop closes; the seats of listed employees open theirs again below.
    QList<QString> lit(_laptops.size());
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
        const QString state = e.value(QStringLiteral("state")).toString();
        if (!f) {
            f = new FigureDrawable;
            f->bubbles = _bubble_sheet;
            f->sprite.set_frames(CharacterFrames::build(look));
            f->figure.setup(name, look);
            // The figure is seated before the office gets to know it, so it has a valid position
            // from the start; a walk in from the entrance begins only after it is attached,
            // inserted and listed.
            f->figure.sit(_office->seat_position(seat), s.facing);
            _office->attach_figure(&f->figure);
            _figures.insert(name, f);
            _made.append(name);
            _list.add(f);
            // After the first list a newly started employee comes in through the entrance.
            if (state == QLatin1String("starting") && _office->entrance_ready())
                _office->walk_in(name);
        } else if (f->figure.look != look) {
            // The new look's frames; the running animation goes on where it was.
            f->figure.look = look;
            f->sprite.set_frames(CharacterFrames::build(look));
        }
        // A new seat: taken at once while it belongs in its chair, even in the middle of its hop back
        // into the old one; a figure out walking goes to the new seat when it returns.
        if (f->seat != seat) {
            // A new figure still holds −1 here, so it passes through this branch once and records
            // its first seat.
            f->seat = seat;
            if (_office->employee_mode(name) == OfficeWorld::SEATED)
                f->figure.sit(_office->seat_position(seat), s.facing);
        }
        if (state == QLatin1String("offline") && _office->employee_mode(name) != OfficeWorld::SEATED)
            _office->seat_at_once(name);
        // State and selection are applied after the seat is settled, and sync follows so that a
        // repaint before the next _step already shows them.
        f->figure.apply(state, name == _selected);
        f->sync();
        if (seat < lit.size())
            lit[seat] = state;
    }
    for (int i = 0; i < _laptops.size(); ++i)
        _laptops.at(i)->set_state(lit.at(i));
    // erase returns the next entry, so the iterator moves on by itself only when the figure is
    // kept.
    for (auto it = _figures.begin(); it != _figures.end();) {
        if (here.contains(it.key())) {
            ++it;
            continue;
        }
        // Its mode and target go with it: a figure made again for the name starts in its chair.
        _office->seat_at_once(it.key());
        // The name leaves _made before the figure is deleted, and seat_at_once has to come earlier
        // still, while figure_of can find the figure.
        _made.removeOne(it.key());
        delete it.value();
        it = _figures.erase(it);
    }
    _office->employees_listed(!_employees.isEmpty());
}

void WorldView::show_speech(const QString& key, const QString& text, bool raw) {
    overlays()->show_speech(key, text, raw);
    update();
}

void WorldView::clear_speech() {
    overlays()->clear_speech();
    update();
}

void WorldView::set_queue(const QJsonArray& items) {
    overlays()->set_queue(items);
    update();
}

WorldOverlays* WorldView::overlays() {
    // Made on first use. The explicit show is needed because Qt keeps a child hidden when it is
    // created after its parent is already on screen.
    if (!_overlays) {
        _overlays = new WorldOverlays(this);
        connect(_overlays, &WorldOverlays::alert_pressed, this, &WorldView::employee_clicked);
        connect(_overlays, &WorldOverlays::queue_pressed, this, &WorldView::queue_clicked);
        _overlays->show();
    }
    return _overlays;
}

// Gathers a snapshot of the view for the overlays and lets them advance by dt. _step calls it
// after the boss and figures have moved, so labels follow this frame's positions and not the last
// one's.
void WorldView::update_overlays(double dt) {
    if (!_office || !_office->is_built())
        return;
    WorldOverlays::Frame f;
    f.world = _office.get();
    f.to_local = [this](QPointF p) { return world_to_local(p); };
    f.employees = _employees;
    f.selected = _selected;
    f.teams = _teams;
    f.reserved_top = _reserved_top;
    f.reserved_bottom = _reserved_bottom;
    f.input_enabled = _input_enabled;
    // Before the first fit _zoom is still 0; the overlays then get 1.
    f.zoom = std::max(1, _zoom);
    f.ratio = pixel_ratio();
    if (_panel && !_panel->isHidden()) {
        f.menu_key = _menu_name;
        f.menu_rect = QRectF(_panel->geometry());
    }
    if (_office->boss)
        f.boss = _office->boss->position;
    if (remote_heads) {
        const QHash<QString, std::pair<QPointF, QString>> heads = remote_heads();
        for (auto it = heads.cbegin(); it != heads.cend(); ++it)
            f.visitors.insert(it.key(), {it->first, it->second});
    }
    overlays()->step(f, dt);
}

// Kept in the view as well as in the office, because _make_world and _build_floor pass the kept
// value on to a later office.
void WorldView::seat_authority(bool on) {
    _authority = on;
    _office->seat_authority = on;
}

void WorldView::apply_shared_seats(const QJsonObject& seats, const QJsonObject& zones) {
    _seats = seats;
    _zones = zones;
    _office->apply_shared_seats(seats, zones);
    // Shared seats can move people, so figures and laptops are matched again without waiting for
    // the next set_data.
    _sync_figures();
    update();
}

// The boss's camera is the real one; _camera only stands in while there is no boss. The reference
// belongs to the present office, so it must not be held across set_floor.
const Camera& WorldView::camera() const {
    return _office && _office->boss ? _office->boss->camera : _camera;
}

double WorldView::pixel_ratio() const {
    return _ratio_fixed > 0.0 ? _ratio_fixed : devicePixelRatioF();
}

void WorldView::set_pixel_ratio(double ratio) {
    // A ratio that is zero, negative or not finite clears the fixed value, and pixel_ratio follows
    // the screen again.
    _ratio_fixed = std::isfinite(ratio) && ratio > 0.0 ? ratio : 0.0;
    _fit();
}

// Picks the whole-number zoom before the user's steps. A wide view shows the whole map: 2560 ×
// 1440 over a 640 × 480 map gives 4 across and 3 down, so 3. A tall or square view fills the
// screen instead and lets the map run over the edge. An empty map or view gives 1, which also
// avoids dividing by zero.
int WorldView::base_zoom(QSize physical, QSizeF map, double ratio) {
    if (map.width() <= 0 || map.height() <= 0 || physical.isEmpty())
        return 1;
    const double across = physical.width() / map.width();
    const double down = physical.height() / map.height();
    if (physical.width() > physical.height())
        return std::max(1, int(std::floor(std::min(across, down))));
    // The floor for tall views grows with the screen's density. At ratio 3 it is lround(3.75) = 4,
    // so 1080 × 2340 over a 1280 × 960 map, which would give 2 by size, ends at 4.
    const int least = std::max(2, int(std::lround(1.25 * ratio)));
    return std::max(least, int(std::floor(std::max(across, down))));
}

// The steps are added to the base and the sum is clamped, so a change of window size moves the
// zoom while the user's preference stays the same.
int WorldView::fit_zoom(QSize physical, QSizeF map, double ratio, int steps) {
    return std::clamp(base_zoom(physical, map, ratio) + steps, MIN_ZOOM, MAX_ZOOM);
}

void WorldView::_fit() {
    if (width() <= 0 || height() <= 0)
        return;
    const double r = pixel_ratio();
    // Rounded up so that a partly covered last pixel is included: 801 units at ratio 1.25 are
    // 1001.25 pixels, so 1002. paintEvent computes the size the same way; if the two differed, it
    // would fit again on each paint.
    _fit_to(QSize(int(std::ceil(width() * r)), int(std::ceil(height() * r))));
}

// Sets zoom, viewport and limits of the boss's camera for a size in physical pixels. render_image
// may pass a size other than the widget's. Without a boss it returns early and _zoom stays 0, so a
// later call still counts as the first.
void WorldView::_fit_to(QSize physical) {
    if (!_office || physical.width() <= 0 || physical.height() <= 0)
        return;
    _build_floor();
    Boss* boss = _office->boss;
    if (!boss)
        return;
    const bool first = _zoom == 0;
    _physical = physical;
    _landscape = physical.width() > physical.height();
    const QSizeF map = _office->map_rect().size();
    _zoom = fit_zoom(physical, map, pixel_ratio(), _landscape ? _steps_land : _steps_port);
    boss->camera.set_zoom(_zoom);
    boss->camera.set_viewport(physical);
    // Reads _zoom and _physical, so it follows both, and it comes before the jump so that the
    // camera lands within the new limits.
    _apply_band();
    if (first)
        boss->camera.jump(boss->position);
    _place_controls();
    update();
}

// Keeps the boss in the middle of the strip between the reserved top and bottom, and sets how far
// the camera may go.
void WorldView::_apply_band() {
    if (_zoom <= 0 || !_office || !_office->boss)
        return;
    Camera& camera = _office->boss->camera;
    // World pixels per view unit. At ratio 2 and zoom 4 it is 0.5, so a reserved top of 100 takes
    // 50 world pixels and a bottom of 40 takes 20. The free strip's middle then lies 15 below the
    // view's middle, which the offset (20 − 50) / 2 = −15 makes up for.
    const double k = pixel_ratio() / _zoom;
    const double top = _reserved_top * k;
    const double bottom = _reserved_bottom * k;
    QSizeF v = QSizeF(_physical) / _zoom;
    v.setHeight(v.height() - top - bottom);
    const QRectF map = _office->map_rect();
    camera.set_offset(QPointF(0.0, (bottom - top) / 2.0));
    // A map smaller than the free strip is centred: 700 free over a map 640 wide adds 30 on each
    // side. A larger map gets no padding.
    const double pad_x = std::max(0.0, (v.width() - map.width()) / 2.0);
    const double pad_y = std::max(0.0, (v.height() - map.height()) / 2.0);
    // The limits reach past the map by the reserved heights, so that its first and last rows can
    // be scrolled out from under whatever covers them.
    camera.set_limits(QRectF(QPointF(std::trunc(map.left() - pad_x), std::trunc(map.top() - pad_y - top)),
                             QPointF(std::trunc(map.right() + pad_x), std::trunc(map.bottom() + pad_y + bottom))));
}

void WorldView::set_reserved(double top, double bottom) {
    constexpr double EPS = 1e-4;
    // Repeated calls with the same heights end here and do not lay out the camera and buttons
    // again.
    if (std::abs(top - _reserved_top) < EPS && std::abs(bottom - _reserved_bottom) < EPS)
        return;
    _reserved_top = top;
    _reserved_bottom = bottom;
    _apply_band();
    _place_controls();
}

void WorldView::set_safe_inset(const QJsonObject& inset) {
    _inset = inset;
    _place_controls();
}

void WorldView::_place_controls() {
    if (!_zoom_column)
        return;
    const auto side = [this](const char* key) { return _inset.value(QLatin1String(key)).toDouble(); };
    _zoom_column->adjustSize();
    const int x = int(width() - _zoom_column->width() - 10 - side("right"));
    // Below the safe inset and below the reserved top, whichever is lower on the screen: an inset
    // of 20 and a reserved top of 50 give max(30, 58) = 58. An inset key that is absent counts as
    // 0.
    const int y = int(std::max(10.0 + side("top"), _reserved_top + 8.0));
    _zoom_column->move(x, y);
    _place_buttons();
}

QRect WorldView::zoom_column_rect() const {
    return _zoom_column ? _zoom_column->geometry() : QRect();
}

void WorldView::set_input_enabled(bool enabled) {
    _input_enabled = enabled;
    _show_controls();
    // The direction is cleared at once, otherwise the boss would keep the last one until the next
    // _step.
    if (!enabled && _office && _office->boss)
        _office->boss->input_dir = QPointF();
}

void WorldView::_load_steps() {
    _steps_land = read_steps(QStringLiteral("zoom_land"));
    _steps_port = read_steps(QStringLiteral("zoom_port"));
}

void WorldView::_save_steps() const {
    // A failed write leaves the steps in force for this run.
    ConfigFile::write_many(ui_file(), QString::fromLatin1(UI_SECTION),
                           {{QStringLiteral("zoom_land"), _steps_land}, {QStringLiteral("zoom_port"), _steps_port}});
}

// Changes the steps of the present orientation only; wide and tall views each remember their own.
void WorldView::zoom_step(int step) {
    int& steps = _landscape ? _steps_land : _steps_port;
    const int before_steps = steps;
    const int before_zoom = _zoom;
    steps = std::clamp(steps + step, -MAX_STEPS, MAX_STEPS);
    _fit();
    // If the zoom did not move, because it is at its limit or the view cannot be fitted, the step
    // is taken back. Kept, such steps would pile up, and the user would have to undo each of them
    // before the zoom moved the other way.
    if (_zoom == before_zoom)
        steps = before_steps;
    _save_steps();
}

void WorldView::pinch(double factor) {
    // A factor of zero or NaN would stay in the running product for good, so it is dropped here.
    if (!std::isfinite(factor) || factor <= 0.0)
        return;
    // Small factors are multiplied up until they pass a threshold: three of 1.1 make 1.331. Each
    // crossing gives one step and starts again from 1, so a long pinch can give several.
    _pinch *= factor;
    if (_pinch > PINCH_IN) {
        _pinch = 1.0;
        zoom_step(1);
    } else if (_pinch < PINCH_OUT) {
        _pinch = 1.0;
        zoom_step(-1);
    }
}

QPointF WorldView::world_to_local(QPointF p) const {
    return camera().world_to_screen(p) / pixel_ratio();
}

// Opposite keys cancel out. Up and Right add to (1, −1) with length 1.414, which is cut to about
// 0.707 each way, so that walking diagonally is no faster than walking straight.
QPointF WorldView::key_direction() const {
    QPoint sum;
    QSet<QPoint> seen; // an arrow and its letter count once
    for (const int key : _held + _demo_held) {
        const QPoint v = key_vector(key);
        if (!v.isNull() && !seen.contains(v)) {
            seen.insert(v);
            sum += v;
        }
    }
    QPointF d(sum);
    const double len = std::hypot(d.x(), d.y());
    return len > 1.0 ? d / len : d;
}

// Draws the floor into a picture of exactly this many pixels. A size other than the last one
// refits the boss's camera, and the next paint of the widget fits it back.
QImage WorldView::render_image(QSize size) {
    if (_zoom == 0 || size != _physical)
        _fit_to(size);
    _add_world_drawables();
    // One picture reused frame after frame; a copy handed out earlier keeps its own pixels.
    if (_frame.size() != size || _frame.format() != _frame_format)
        _frame = QImage(size, _frame_format);
    // paintEvent leaves the screen's ratio on the picture it reuses. Unless it is reset, the
    // painter would scale its coordinates while the renderer counts in plain pixels.
    _frame.setDevicePixelRatio(1.0);
    // The renderer fills the backdrop wherever the floor leaves the picture uncovered.
    {
        // The inner block ends the painter before the picture is returned, since a QImage should
        // not be copied or drawn while it is still being painted on.
        QPainter painter(&_frame);
        _renderer.render(painter, camera(), _list);
    }
    return _frame;
}

// Called before each render, because these drawables come and go with the office's state; the
// contains checks keep them from being listed twice.
void WorldView::_add_world_drawables() {
    if (!_office)
        return;
    // Both sit in layers above the figures, the marker above the poke.
    for (Drawable* d : {_office->poke_sprite(), _office->walk_marker()}) {
        if (d && !_list.contains(d))
            _list.add(d);
    }
    // Visiting bosses are sorted with the other figures; each leaves the list when it goes.
    for (RemoteBoss* r : _office->drawn_remotes()) {
        if (!_list.contains(r))
            _list.add(r);
    }
}

// Paints the floor straight into the widget when units and pixels coincide, and through _frame
// otherwise. Both ways fit the view first if its size has changed, so a paint that comes before
// the resize was handled still shows the right size.
void WorldView::paintEvent(QPaintEvent*) {
    const double r = pixel_ratio();
    const QSize physical(int(std::ceil(width() * r)), int(std::ceil(height() * r)));
    QPainter painter(this);
    if (r == 1.0 && painter.deviceTransform().type() <= QTransform::TxTranslate) {
        // One view unit is one pixel of the screen's picture: the floor is drawn straight into it.
        if (_zoom == 0 || physical != _physical)
            _fit_to(physical);
        _add_world_drawables();
        _renderer.render(painter, camera(), _list);
        return;
    }
    // Otherwise through a picture of physical pixels, in the format of the screen's picture, so that it
    // goes there as a plain copy.
    if (QPaintEngine* engine = painter.paintEngine(); engine && engine->paintDevice() &&
                                                      engine->paintDevice()->devType() == QInternal::Image) {
        // The cast is valid because the device type was just checked to be an image. Other formats
        // leave _frame_format as it was.
        const QImage::Format f = static_cast<const QImage*>(engine->paintDevice())->format();
        if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied)
            _frame_format = f;
    }
    (void)render_image(physical);
    // The ratio maps physical pixels back to view units: 1002 pixels at 1.25 cover 801.6 units,
    // and the widget's edge clips the surplus.
    _frame.setDevicePixelRatio(r);
    painter.drawImage(QPoint(0, 0), _frame);
}

void WorldView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _fit();
    // Needed although _fit places the controls too, because _fit returns early when there is no
    // size or no boss.
    _place_controls();
}

// Advances one frame in a fixed order: input becomes the boss's direction, the boss moves, then
// visitors, employees and taps, then the figures, and last the overlays and menu that are placed
// by those positions.
void WorldView::_step(double dt) {
    if (!_push_target.isEmpty())
        _refresh_poke_label();
    Boss* boss = _office ? _office->boss : nullptr;
    if (boss) {
        if (!_input_enabled) {
            boss->input_dir = QPointF();
        } else {
            // Sources in rising priority: keys if can_move allows them, then the joystick, then a
            // running poke, which holds the boss still whatever is pressed.
            QPointF d;
            if (!can_move || can_move())
                d = key_direction();
            // The joystick overrides the keys, whatever `can_move` says.
            if (const QPointF j = _joystick_vector(); !j.isNull())
                d = j;
            const bool poking = _office->is_poking();
            if (poking)
                d = QPointF();
            // Two thresholds apply. A push of 0.1 is taken as drift and a walk to a tapped place
            // goes on; 0.3 cancels that walk; above 0.5 a seated boss also stands up. During a
            // walk the direction comes from walk_dir, and the check for a walk below keeps it from
            // counting as a push to stand.
            if (std::hypot(d.x(), d.y()) > 0.15)
                _office->cancel_walk();
            else if (_office->is_walking_to() && !poking)
                d = _office->walk_dir(dt);
            if (boss->seated && std::hypot(d.x(), d.y()) > 0.5 && !_office->is_walking_to())
                _office->boss_stand_toward(d);
            boss->input_dir = d;
        }
        boss->step(dt);
    }
    if (_office) {
        _office->step_remotes(dt);
        _office->step_employees(dt);
        _office->step_taps(dt);
    }
    // Each figure moves, hands its state to its sprite, and only then does the sprite advance, so
    // a newly started animation already plays in this frame.
    for (FigureDrawable* f : std::as_const(_figures)) {
        f->figure.step(dt);
        f->sync();
        f->sprite.advance(dt);
    }
    update_overlays(dt);
    _place_menu();
    update();
}

bool WorldView::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(event);
        // The native gesture reports a change around 0, while pinch expects a factor around 1:
        // 0.05 becomes 1.05.
        if (g->gestureType() == Qt::ZoomNativeGesture)
            pinch(1.0 + g->value());
        event->accept();
        return true;
    }
    if (event->type() == QEvent::Gesture) {
        auto* g = static_cast<QGestureEvent*>(event);
        if (auto* p = static_cast<QPinchGesture*>(g->gesture(Qt::PinchGesture))) {
            if (p->changeFlags() & QPinchGesture::ScaleFactorChanged)
                pinch(p->scaleFactor());
            g->accept(p);
        }
        return true;
    }
    return QWidget::event(event);
}

bool WorldView::eventFilter(QObject* watched, QEvent* event) {
    // Only watches: the keys go on to whoever they were meant for.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Auto-repeat is skipped because some platforms send it as pairs of release and press,
        // which would drop and add the key while it is held. The filter sits on the application
        // and may see one press at several objects; _held is a set, so that does no harm.
        if (!k->isAutoRepeat() && !key_vector(k->key()).isNull()) {
            if (event->type() == QEvent::KeyPress)
                _held.insert(k->key());
            else
                _held.remove(k->key());
        }
        break;
    }
    case QEvent::ApplicationDeactivate:
        // Keys released in another application are not reported here, and the boss would walk on
        // with nobody pressing.
        _held.clear();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void WorldView::wheelEvent(QWheelEvent* event) {
    // One step a notch; a smooth wheel adds up its small turns to a notch.
    _wheel += event->angleDelta().y();
    // Loops because one event can carry several notches, and keeps the remainder: three turns of
    // 50 make 150, which gives one step and leaves 30 for the next event.
    while (_wheel >= 120) {
        _wheel -= 120;
        zoom_step(1);
    }
    while (_wheel <= -120) {
        _wheel += 120;
        zoom_step(-1);
    }
    event->accept();
}

void WorldView::mousePressEvent(QMouseEvent* event) {
    // A click on the floor takes the focus from a text field, so the movement keys stop typing
    // into it.
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    if (QInputMethod* im = QGuiApplication::inputMethod(); im && im->isVisible())
        im->hide();
    // Called before the tap because QWidget's handler marks the press as ignored; the tap's
    // answer, set at the end, has to be the last word.
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !_office)
        return;
    // A press can come before the floor was fitted, and the tap needs the built map to hit
    // anything.
    _build_floor();
    // View units to physical pixels to world pixels, through the boss's camera.
    const QPointF world = camera().screen_to_world(event->position() * pixel_ratio());
    // A tap on the floor is not handled here, so it goes on as an ordinary press.
    event->setAccepted(_office->tap(world));
}

void WorldView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events can come more than once without a hide between them, such as on restoring a
    // minimised window. _tick and _filtering guard against a second subscription, which would run
    // _step twice a frame, and a second filter.
    if (_tick == 0)
        _tick = FrameClock::shared().subscribe(this, [this](double dt) { _step(dt); });
    if (!_filtering) {
        qApp->installEventFilter(this);
        _filtering = true;
    }
    _office->set_on_screen(true);
}

void WorldView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (_tick != 0) {
        FrameClock::shared().unsubscribe(_tick);
        _tick = 0;
    }
    if (_filtering) {
        qApp->removeEventFilter(this);
        _filtering = false;
    }
    // With the filter removed, no release would arrive for a key held at this moment, so it would
    // still count as pressed when the view is shown again.
    _held.clear();
    if (_office->boss)
        _office->boss->input_dir = QPointF();
    _office->set_on_screen(false);
}
