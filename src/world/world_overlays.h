#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class Clock;
class OfficeWorld;
class QAbstractButton;
class QPushButton;

// The layer over the office floor that follows the figures every frame, all in view units: a name tag
// over each employee and each visiting boss, a sign over each team's zone, an alert at the edge of the
// free band for an employee who needs the boss but is out of sight, a question-mark badge over each
// employee waiting in the request queue (with an edge hint for the first one when he is out of sight),
// and speech bubbles that type out lines of text.
//
// The layer itself never takes the pointer: tags, signs and bubbles are painted by it. Alerts, badges and
// the edge hint are buttons of their own, siblings of the layer in the view, stacked right above it.
//
// Speech keys: an employee's name, "@me" for the user's own boss, "@<presence id>" for a visiting boss.
class WorldOverlays : public QWidget {
    Q_OBJECT

public:
    static constexpr double TYPE_SPEED = 25.0; // characters a second
    static constexpr double LINE_PAUSE = 0.6;  // after a line that another follows
    static constexpr double LAST_HOLD = 2.5;   // after the last line
    static constexpr double FADE = 0.6;        // the last part of the hold fades out
    static constexpr double WRAP_WIDTH = 200.0;
    static constexpr int ALERT_MOVES = 8;
    static constexpr int BUBBLE_MOVES = 6;
    static constexpr double TAG_OUTLINE = 4.0;
    static constexpr double TAG_PAD = 3.0;  // how far a tag's outline reaches past its text: outline / 2 + 1
    static constexpr double SIGN_GAP = 2.0; // between a lifted sign and the outline of the name tag under it

    // A visiting boss as the frame sees him.
    struct Visitor {
        QPointF head; // world pixels
        QString label;
    };
    // What one frame is placed from.
    struct Frame {
        const OfficeWorld* world = nullptr;
        std::function<QPointF(QPointF)> to_local; // world pixels to view units
        QJsonArray employees;
        QString selected;
        QJsonArray teams;
        double reserved_top = 0.0;
        double reserved_bottom = 0.0;
        bool input_enabled = true;
        int zoom = 1;
        double ratio = 1.0;
        // The action menu's speaker key and its rectangle while it shows.
        QString menu_key;
        QRectF menu_rect;
        // The own boss's feet point (world pixels), when he exists.
        std::optional<QPointF> boss;
        QHash<QString, Visitor> visitors;
    };

    struct Tag {
        QString text;
        QColor colour;
        double opacity = 1.0;
        QRectF rect;
        bool visible = false;
        QSizeF size;     // of the text
        QPixmap picture; // the text with its outline, drawn again only when the text or colour changes
        double picture_ratio = 0.0;
    };
    struct Sign {
        QString text;
        QColor colour; // fixed when the sign is made
        QRectF rect;
        bool visible = false;
        QSizeF size; // of the text
        QPixmap picture;
        double picture_ratio = 0.0;
    };
    struct Bubble {
        QStringList lines;
        int index = 0;
        double start = 0.0;
        QString wrapped;     // the line shown, its rows joined by line breaks
        QList<int> ends;     // end offset of every visible character (line breaks counted)
        QSizeF size;         // the panel's size
        int shown = 0;       // visible characters
        double opacity = 1.0;
        QRectF rect;
        bool visible = false;
        QPixmap picture;        // the panel with the characters shown, drawn again only when they change
        int picture_shown = -1; // the visible characters it was drawn with
        double picture_ratio = 0.0;
    };
    struct QueueEntry {
        int n = 0; // 1, 2, ... for a live request, 0 when all of the employee's requests are stale
        QString text;
    };

    // `view` is the widget the layer covers; the buttons go into it too.
    explicit WorldOverlays(QWidget* view);
    ~WorldOverlays() override;

    // The clock bubbles are timed by (the system clock unless set).
    void set_clock(const Clock* clock);

    void set_queue(const QJsonArray& items);
    [[nodiscard]] const QHash<QString, QueueEntry>& queue() const { return _queue; }
    // Starts the key's bubble over with the text's lines: with raw the whole text (edges trimmed) is one
    // line, else the speakable sentences of the reply (SpeechText) are. False, with the current bubble left
    // alone, when there is nothing to show.
    bool show_speech(const QString& key, const QString& text, bool raw = false);
    void clear_speech();
    // The bubble lines of a reply: its speakable sentences.
    [[nodiscard]] static QStringList speech_lines(const QString& text);

    // One frame: removes what lost its owner, then places signs, tags, alerts, badges and bubbles.
    void step(const Frame& frame, double dt);

    // Text wrapped to `width` with `font`: words joined by single blanks, a word wider than the
    // row cut into pieces that fit (at least one character each); rows joined by line breaks.
    [[nodiscard]] static QString wrap(const QString& text, const QFont& font, double width);
    // The three badge images: "first", "wait" and "stale" (null for anything else), made once.
    [[nodiscard]] static QImage badge_image(const QString& kind);
    // The arrow of the edge through which the line from the centre of `band` to `p` leaves it.
    [[nodiscard]] static QString edge_arrow(const QRectF& band, QPointF p);

    [[nodiscard]] const Tag* tag(const QString& key) const;
    [[nodiscard]] const Sign* sign(const QString& team) const;
    [[nodiscard]] const Bubble* bubble(const QString& key) const;
    [[nodiscard]] QAbstractButton* alert(const QString& name) const;
    [[nodiscard]] QAbstractButton* badge(const QString& name) const;
    [[nodiscard]] QAbstractButton* edge_hint() const;
    [[nodiscard]] QStringList tag_keys() const { return _tags.keys(); }
    [[nodiscard]] QStringList bubble_keys() const { return _bubbles.keys(); }
    [[nodiscard]] QFont bubble_font() const { return _bubble_font; }

signals:
    void alert_pressed(const QString& name);
    void queue_pressed(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the tags, alerts and the edge hint show of one employee record, read once per change of the
    // record (never every frame), its texts from the home PC already cut to what can show.
    struct Member {
        QJsonObject record;
        QString name;
        QString state;
        QString tag_text; // the name tag's text
        QString label;    // the display name, else the name
        QString short_name;
    };
    struct Placed {
        bool placed = false;
        QRectF tag;
        double ref_top = 0.0;
        QPointF feet; // view units
    };
    // Reads the employee list into _members again when it is not the list read last time; a record that
    // is unchanged keeps what was read of it.
    void _take_employees(const QJsonArray& employees);
    void _remove_gone(const QHash<QString, QPointF>& heads, const Frame& f);
    void _place_signs(const Frame& f);
    void _place_tag(const QString& key, const QString& text, const QColor& colour, double opacity, QPointF head,
                    std::optional<double> top, const Frame& f);
    // `shown` is the name as the alert shows it.
    void _place_alert(const QString& shown, const QString& name, const QString& state, QPointF head, const Frame& f);
    void _place_badge(const Member& m, QPointF head, const Frame& f);
    void _place_hint(const Member& m, QPointF head, const Frame& f);
    // Moves every sign that would lie over a shown name tag up, above that tag.
    void _lift_signs(const Frame& f);
    // Drops the bubble once its last line's hold has passed.
    void _place_bubble(const QString& key, const Placed& at, const Frame& f, double now);
    void _show_line(Bubble& b, int i, double now);
    // Draws the bubble's picture again when its shown characters or the pixel ratio changed.
    void _draw_bubble(Bubble& b, double ratio) const;
    [[nodiscard]] double _now() const;
    // A new button stacked just above the layer, under every other control of the view.
    void _stack(QWidget* w);
    [[nodiscard]] QRectF _band(const Frame& f) const;
    // Draws text with its outline into `out`; returns the text's size.
    static QSizeF _render_text(QPixmap& out, const QString& text, const QFont& font, const QColor& colour,
                               double outline, const QColor& outline_colour, double ratio);

    QWidget* _view;
    const Clock* _clock = nullptr;
    double _bob_clock = 0.0;
    QFont _tag_font;
    QFont _sign_font;
    QFont _bubble_font;

    QJsonArray _employees_read; // the list _members was read from
    QList<Member> _members;
    bool _anonymous = false; // the list is another company's, seen by a guest
    QJsonArray _teams_read;     // the team records the signs' texts were made from

    QHash<QString, Tag> _tags;
    QHash<QString, Sign> _signs;
    QHash<QString, QPointer<QPushButton>> _alerts;
    QHash<QString, QPointer<QAbstractButton>> _badges;
    QPointer<QPushButton> _hint;
    QString _hint_target;
    QHash<QString, QueueEntry> _queue;
    QHash<QString, Bubble> _bubbles;
    // This frame's placed alerts and bubbles.
    QList<QRectF> _alert_rects;
    QList<QRectF> _bubble_rects;
};
