#pragma once

#include "world/camera.h"
#include "world/draw_list.h"
#include "world/office_world.h"
#include "world/sprite_sheet.h"
#include "world/world_renderer.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>

class ActionButton;
class WorldOverlays;
class Employee;
class Joystick;
class Laptop;
class PhoneButton;
class PokeButton;
class FigureDrawable;
class QToolButton;
class QVBoxLayout;

// The office floor on screen. It takes the shell's employee lists, speech bubbles, queue badges and the
// shared seat map; the floor itself (map, figures, camera) is drawn by the office world.
//
// The world is drawn pixel-exact at the screen's physical resolution and a whole-number zoom that
// depends on the orientation (landscape: the whole map fits; portrait: the map fills the view, at
// least 2 and at least 1.25 × the pixel ratio) plus the user's zoom steps for that orientation, kept
// in ui.cfg [office] zoom_land / zoom_port. The boss's camera follows him inside the band that the
// shell's bars leave free (`set_reserved`).
//
// Units: view units are the widget's logical pixels; the pixel ratio is physical pixels per view unit
// (the window's device pixel ratio unless `set_pixel_ratio` fixes one).
//
// Movement keys: Left/A, Right/D, Up/W, Down/S, matched by Qt key code (Qt offers no portable physical
// key position, so on a non-QWERTY layout the letters follow the layout's labels; the arrows work
// everywhere). They are read from every key event of the application while the view is visible, and
// move the boss while `can_move` answers yes and input is enabled. Ctrl/Cmd with "=", "+" or "-"
// (keypad too), the wheel and a pinch step the zoom.
class WorldView : public QWidget {
    Q_OBJECT

public:
    static constexpr int MIN_ZOOM = 1;
    static constexpr int MAX_ZOOM = 12;
    static constexpr int MAX_STEPS = 10;
    static constexpr double PINCH_IN = 1.3;
    static constexpr double PINCH_OUT = 0.77;
    static constexpr int ZOOM_BUTTON = 34;
    static constexpr const char* UI_FILE = "ui.cfg";
    static constexpr const char* UI_SECTION = "office";

    explicit WorldView(QWidget* parent = nullptr);
    ~WorldView() override;

    // The floor: its map, seats and zones. Replaced by `set_floor` when the room plan changes.
    [[nodiscard]] OfficeWorld& office() { return *_office; }
    [[nodiscard]] Employee* figure(const QString& name) const;
    // The laptop of the employee's seat (none without a seat); `laptop_at` by seat index.
    [[nodiscard]] Laptop* laptop(const QString& name) const;
    [[nodiscard]] Laptop* laptop_at(int seat) const { return _laptops.value(seat); }
    // The boss's camera once he exists.
    [[nodiscard]] const Camera& camera() const;
    // The floor drawn at the current zoom into an image of `size` device pixels (tests, screenshots);
    // a size other than the view's fits the zoom to it first.
    [[nodiscard]] QImage render_image(QSize size);

    // Whether the movement keys may move the boss now (default: always).
    std::function<bool()> can_move;

    // Makes the world fit floor `number` of `total`: keeps it when the room plan is the same (only its
    // floor number and total change) and returns false; else makes a new world, hands it the last
    // employee data, fits, and returns true.
    bool set_floor(int number, int total);
    // Heights in view units that the shell's bars cover at the top and the bottom.
    void set_reserved(double top, double bottom);
    // The screen's safe-area insets in view units: {left, top, right, bottom}.
    void set_safe_inset(const QJsonObject& inset);
    void set_input_enabled(bool enabled);
    [[nodiscard]] bool input_enabled() const { return _input_enabled; }
    // One zoom step in (+1) or out (-1) in the current orientation; saved to ui.cfg.
    void zoom_step(int step);
    // A magnify factor of a pinch; steps the zoom once the product passes 1.3 or 0.77.
    void pinch(double factor);
    // A world point in view units.
    [[nodiscard]] QPointF world_to_local(QPointF p) const;
    // Physical pixels per view unit: a fixed value, or 0 for the window's device pixel ratio.
    void set_pixel_ratio(double ratio);
    [[nodiscard]] double pixel_ratio() const;

    [[nodiscard]] int zoom() const { return _zoom; }
    [[nodiscard]] bool is_landscape() const { return _landscape; }
    [[nodiscard]] int zoom_steps(bool landscape) const { return landscape ? _steps_land : _steps_port; }
    [[nodiscard]] double pinch_scale() const { return _pinch; }
    [[nodiscard]] double reserved_top() const { return _reserved_top; }
    [[nodiscard]] double reserved_bottom() const { return _reserved_bottom; }
    [[nodiscard]] QJsonObject safe_inset() const { return _inset; }
    // The direction of the movement keys held now, length at most 1.
    [[nodiscard]] QPointF key_direction() const;
    [[nodiscard]] QRect zoom_column_rect() const;

    // The zoom for a view of `physical` pixels showing a map of `map` world pixels at pixel ratio
    // `ratio`, before and after the user's steps.
    [[nodiscard]] static int base_zoom(QSize physical, QSizeF map, double ratio);
    [[nodiscard]] static int fit_zoom(QSize physical, QSizeF map, double ratio, int steps);

    void set_data(const QJsonArray& employees, const QString& selected, const QJsonArray& teams);
    // A speech bubble over the figure with this key (an employee's name, "@me", "@<presence id>"): with
    // raw the whole text is one line (the floor chat), else the reply's lines one after the other. Text
    // with nothing to show leaves the key's bubble alone.
    void show_speech(const QString& key, const QString& text, bool raw = false);
    void clear_speech();
    void set_queue(const QJsonArray& items);
    // Whether this client decides the seats (the owner's) and sends them back when it assigns new ones.
    void seat_authority(bool on);
    void apply_shared_seats(const QJsonObject& seats, const QJsonObject& zones);

    [[nodiscard]] QJsonArray employees() const { return _employees; }
    [[nodiscard]] QString selected() const { return _selected; }
    [[nodiscard]] QJsonArray teams() const { return _teams; }
    [[nodiscard]] bool has_seat_authority() const { return _authority; }
    [[nodiscard]] QJsonObject seats() const { return _seats; }
    [[nodiscard]] QJsonObject zones() const { return _zones; }
    [[nodiscard]] int refreshes() const { return _refreshes; }

    // --- On-screen controls and the action menu -----------------------------------------------------------
    static constexpr int JOYSTICK_SIDE = 128;
    static constexpr int POKE_SIDE = 88;
    static constexpr int PHONE_SIDE = 72;

    // Whether the phone (or laptop) button may show; it shows while this holds and input is enabled.
    [[nodiscard]] bool phone_allowed() const { return _phone_allowed; }
    void set_phone_allowed(bool allowed);
    [[nodiscard]] PhoneButton* phone_button() const { return _phone; }
    [[nodiscard]] PokeButton* poke_button() const { return _poke; }
    [[nodiscard]] Joystick* joystick() const { return _joystick; }
    // A touch screen, or OFFICE_JOYSTICK=1: the joystick shows.
    [[nodiscard]] bool is_touch_ui() const { return _touch_ui; }
    // The controls' rectangles in view units; empty while hidden.
    [[nodiscard]] QRect poke_rect() const;
    [[nodiscard]] QRect phone_rect() const;
    [[nodiscard]] QRect joystick_rect() const;
    // A rectangle in view units that the action ring keeps clear of (the shell's chat button over the
    // poke button); empty for none.
    void set_ring_clear(const QRect& clear);

    // Shows or updates the action menu (kind "employee", "laptop", "boss_laptop" or "chair"); an unchanged
    // call only places it again. Records: {id, label, color?, disabled?}; a disabled one or one without an
    // id is a hint line. A color is "#rrggbb" or [r, g, b(, a)] on a 0-1 scale.
    void set_menu(const QString& kind, const QString& emp_name, const QString& header, const QJsonArray& actions);
    void clear_menu();
    // The poke button's action: a push of the menu's employee when it can be pushed, else a poke.
    void poke();
    // A scripted walk: "left:1,wait:0.5,up:2" (debug hooks). Steps run one after another; a direction
    // is held like its arrow key for its seconds. A step that is not word:seconds, or whose word is
    // neither a direction nor "wait", is skipped; seconds that are not a number count as 0. A new walk
    // replaces the one still going.
    void demo_walk(const QString& script);
    static constexpr double DEMO_MAX_SECONDS = 3600.0;
    // The steps of a script: (arrow key, or 0 for a wait; seconds).
    [[nodiscard]] static QList<std::pair<int, double>> demo_steps(const QString& script);
    [[nodiscard]] QString menu_kind() const { return _menu_kind; }
    [[nodiscard]] QString menu_name() const { return _menu_name; }
    [[nodiscard]] QString push_target() const { return _push_target; }
    [[nodiscard]] QWidget* menu_panel() const;
    [[nodiscard]] QList<ActionButton*> ring() const;

signals:
    // A tap on an employee ("" for empty floor), a poke that found one, or a pressed off-screen alert.
    void employee_clicked(const QString& emp_name);
    void boss_desk_clicked();
    void elevator_clicked();
    void exit_clicked();
    // The seats this client assigned, as a seat map {seats, zones}.
    void seats_assigned(const QJsonObject& map);
    void phone_pressed();
    void settings_pressed();
    // An action button of the menu ring was released over itself.
    void menu_action(const QString& id);
    // A queue badge or the queue edge hint was pressed.
    void queue_clicked(const QString& emp_name);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void _make_world(int number, int total);
    void _drop_world();
    void _build_floor();
    void _hand_data();
    void _sync_figures();
    // Fits to the view's physical size, or to `physical` pixels.
    void _fit();
    void _fit_to(QSize physical);
    void _apply_band();
    void _place_controls();
    void _load_steps();
    void _save_steps() const;
    void _step(double dt);

    std::unique_ptr<OfficeWorld> _office;
    WorldRenderer _renderer;
    DrawList _list;
    Camera _camera;
    QImage _frame; // the last picture of the floor, in device pixels
    QImage::Format _frame_format = QImage::Format_ARGB32_Premultiplied; // the screen's, once painted
    SpriteSheet _laptop_sheet;
    SpriteSheet _bubble_sheet;
    QHash<QString, FigureDrawable*> _figures;
    QList<Laptop*> _laptops; // one per seat, in seat order
    int _tick = 0;

    QJsonArray _employees;
    QString _selected;
    QJsonArray _teams;
    bool _authority = false;
    QJsonObject _seats;
    QJsonObject _zones;
    int _refreshes = 0;

    bool _input_enabled = true;
    double _ratio_fixed = 0.0;
    int _zoom = 0;
    bool _landscape = false;
    QSize _physical;
    int _steps_land = 0;
    int _steps_port = 0;
    double _pinch = 1.0;
    int _wheel = 0;
    double _reserved_top = 0.0;
    double _reserved_bottom = 0.0;
    QRect _ring_clear; // what the action ring keeps clear of
    QJsonObject _inset;
    QSet<int> _held;
    bool _filtering = false;
    // Employee names in the order their figures were made (taps prefer the earlier one).
    QStringList _made;
    // Puts the world's walk marker and poke sprite into the draw list once they exist.
    void _add_world_drawables();
    // The per-floor data generation the world's movement belongs to (another home PC raises it).
    int _floor_generation = -1;

    // On-screen controls and the menu (world_view_menu.cpp).
    void _make_controls();
    // Places the joystick, the poke and the phone button.
    void _place_buttons();
    void _show_controls();
    // The joystick's vector while it shows, else zero.
    [[nodiscard]] QPointF _joystick_vector() const;
    void _refresh_poke_label();
    void _place_menu();
    void _place_ring();
    bool _touch_ui = false;
    bool _phone_allowed = false;
    Joystick* _joystick = nullptr;
    PokeButton* _poke = nullptr;
    PhoneButton* _phone = nullptr;
    QString _menu_kind;
    QString _menu_name;
    QString _menu_signature;
    QString _push_target;
    QStringList _ring_keys;
    QPointer<QWidget> _panel;
    QList<QPointer<ActionButton>> _ring;
    // Movement directions held by a scripted walk.
    QSet<int> _demo_held;
    QObject* _demo = nullptr;

    QWidget* _zoom_column = nullptr;
    QToolButton* _zoom_in = nullptr;
    QToolButton* _zoom_out = nullptr;
    QToolButton* _settings = nullptr;

    // --- Overlays: name tags, team signs, alerts, queue badges and speech bubbles (the layer: WorldOverlays)
public:
    // The layer over the floor (made on first need).
    [[nodiscard]] WorldOverlays* overlays();
    // Places the overlays for a frame of dt seconds; the frame step calls it before placing the menu.
    void update_overlays(double dt);
    // The visiting bosses on this floor: presence id -> (head point in world pixels, label). Answers with
    // the current world's drawn visitors unless replaced.
    std::function<QHash<QString, std::pair<QPointF, QString>>()> remote_heads;

private:
    WorldOverlays* _overlays = nullptr;
};
