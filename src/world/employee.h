#pragma once

#include <QVector3D>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

// One employee drawn in the office: seated at its desk in a pose that shows its state, or standing and
// walking along the points the world gives it, with a status icon over its head, small hops into and
// out of its chair, and a crowd check before every step. It decides nothing about where to go.
class Employee : public QObject {
    Q_OBJECT

public:
    static constexpr double SPEED = 96.0;
    static constexpr double ARRIVE_NEAR = 12.0;
    static constexpr double HOP_TIME = 0.32;
    static constexpr double HOP_HEIGHT = 12.0;
    static constexpr double GIVE_UP = 3.0;
    static constexpr double STAND_OFFSET = -14.0;
    // Icons of the bubble sheet, 16 px apart in one row.
    enum Bubble { NONE = -1, DOTS1 = 0, DOTS2 = 1, DOTS3 = 2, EXCL = 3, QUEST = 4, ZZ = 5 };

    // Asked with the figure and the point of its next step; true refuses the step.
    using Blocker = std::function<bool(const Employee& who, QPointF to)>;

    explicit Employee(QObject* parent = nullptr);

    QString emp_name;
    QString look;
    QString state;
    bool seated = true;
    QString pose = QStringLiteral("down");
    bool selected = false;
    QString facing = QStringLiteral("down");
    QPointF position;
    QList<QPointF> path;
    double blocked_time = 0.0;
    Blocker blocker;

    void setup(const QString& name, const QString& look_code);
    void apply(const QString& new_state, bool is_selected);
    void sit(QPointF point, const QString& new_pose);
    void stand(QPointF point);
    void walk(const QList<QPointF>& points);
    void hop_sit(QPointF point, const QString& new_pose);
    void hop_from(QPointF chair, const QString& chair_pose);
    void hop_back(QPointF point, const QString& new_facing);
    void face(const QString& new_facing);
    // One frame of `d` seconds.
    void step(double d);

    [[nodiscard]] bool is_walking() const { return !path.isEmpty(); }
    [[nodiscard]] bool is_hopping() const { return _hop.has_value(); }
    [[nodiscard]] bool is_blocked() const { return blocked_time > 0.0; }
    [[nodiscard]] QPointF head_position() const;
    [[nodiscard]] QRectF hit_rect() const;
    [[nodiscard]] QPointF feet_offset() const;
    // The 20 × 24 obstacle the boss cannot walk through; empty while seated or hidden.
    [[nodiscard]] QRectF body_rect() const;
    [[nodiscard]] bool visible() const;
    // Colour factors of the sprite: (1.25, 1.2, 0.9) while selected, else none.
    [[nodiscard]] std::optional<QVector3D> tint() const;

    // What to draw: the animation (and whether it restarted), mirroring, the sprite's vertical offset,
    // the bubble icon and its place relative to the position.
    [[nodiscard]] QString animation() const { return _anim; }
    [[nodiscard]] int animation_serial() const { return _anim_serial; }
    [[nodiscard]] bool mirrored() const;
    [[nodiscard]] double sprite_offset_y() const { return _offset_y; }
    [[nodiscard]] int bubble() const { return _bubble; }
    [[nodiscard]] QPointF bubble_offset() const;
    [[nodiscard]] double clock() const { return _clock; }

    [[nodiscard]] static double sit_offset(const QString& pose);

signals:
    void arrived();

private:
    struct Hop {
        QPointF from;
        QPointF to;
        double off_from = 0.0;
        double off_to = 0.0;
        double t = 0.0;
        bool sits = false;
        QString pose;
    };

    void _update_animation();
    void _update_bubble();
    void _end_walk();
    void _step_hop(double d);
    void _move(double step);
    [[nodiscard]] QString _side(const QString& down, const QString& up, const QString& side) const;

    std::optional<Hop> _hop;
    double _clock = 0.0;
    double _offset_y = STAND_OFFSET;
    QString _anim;
    int _anim_serial = 0;
    int _bubble = NONE;
};
