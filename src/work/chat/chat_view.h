#pragma once

#include "work/chat/chat_text.h"

#include <QColor>
#include <QFont>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include <QLabel>

class ChatSelect;
class QScrollArea;
class QScrollBar;
class QTimer;
class QVBoxLayout;

// A tag or caption line of the conversation: a label of its own class, so that a host's rule for its
// plain labels (`.QLabel`) leaves its colour, which it takes from its palette, alone.
class ChatSmallLine : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
};

// The scrolling conversation of the work window: one bubble per chat item (the user's own instructions
// on the right in blue, somebody else's on the right in purple under a tag, the employee's replies on the
// left), picture tiles above a bubble that carries pictures, a tag line above and a caption line below,
// dim note rows, and at the end the `tail` box that the host fills with its live parts.
//
// A chat item is a JSON object: `side` ("me", "other", "them"; anything else counts as "them"), `bb`
// (the bubble's text in the labels' markup), `plain` (the same without markup; it sizes the bubble),
// optional `tag`, `caption`, `caption_color` and `images` (chat picture paths).
//
// set_items rebuilds only from the first item whose signature (side, tag, caption, bb, images) changed;
// unchanged rows stay the same widgets. Bubble widths come from measuring `plain` in the default font, not
// from a layout pass; each bubble's rich text is laid out once per change. When more rows change than
// the view can show, the newest rows (those at the end, where the reader looks) are built at once and the
// older ones on the next turns of the event loop, a few milliseconds at a time, keeping the scroll
// position's distance from the end. rows() and bubble_texts() finish them first; a further change drops
// those it rebuilds anyway and finishes the others first.
//
// Links in bubbles and notes open nothing by themselves: a "file:" target emits file_open with the rest
// (none for an absolute path or one with a ".." segment), any other target web_open (whose receiver
// opens http and https addresses only). On touch screens a link opens only on a tap: not at the end of
// a drag, nor while text is selected.
//
// On touch screens text is selected across the bubbles by ChatSelect; elsewhere every bubble has its
// own mouse selection and context menu.
class ChatView : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* ME = "me";
    static constexpr const char* OTHER = "other";
    static constexpr const char* THEM = "them";

    // What each side looks like.
    struct Side {
        QColor fill;      // FILL: the bubble
        QColor ink;       // INK: its text
        double max_width; // MAX_WIDTH: the widest share of the view
        QColor picked;    // PICKED: the tint of selected text
        bool right;       // placed on the right
    };
    // The look of a side; an unknown or missing side is "them".
    [[nodiscard]] static const Side& side_of(const QString& side);

    static const QColor DIM;
    static constexpr int PAD_X = 13;
    static constexpr int PAD_Y = 9;
    static constexpr int ROUND = 18;
    static constexpr int TAIL = 4;
    static constexpr int TEXT_SIZE = 15;     // text_size at start
    static constexpr int MIN_BUBBLE = 24;    // the narrowest bubble text
    static constexpr int MEASURE_SLACK = 6;  // added to the measured widest line
    static constexpr int MIN_ROOM = 120;     // the least width the shares are taken of
    static constexpr int SMALL_LINE_MIN = 60;
    static constexpr int MESSAGE_MIN_H = 48;
    static constexpr int TILE = 120;
    static constexpr int TILE_GAP = 6;
    static constexpr int TILE_CLICK = 12; // a release further than this from the press is a drag
    // Measuring stops at this many characters of a line: no bubble is that wide.
    static constexpr int MEASURE_CHARS = 600;

    // Reads `touch` once: on touch screens the bubbles select nothing by mouse and pass presses on.
    explicit ChatView(bool touch = false, QWidget* parent = nullptr);

    void set_items(const QJsonArray& items);
    void add_note(const QString& bb);
    void show_message(const QString& bb);

    [[nodiscard]] int text_size() const { return _text_size; }
    // A different size builds every row again (the message, or the items and then the notes). With
    // `rebuild` false the host gives its items, made for the new size, at once: set_items then builds
    // every row, and nothing is built twice.
    void set_text_size(int size, bool rebuild = true);

    // Fonts for monospace and bold markup; the theme's when not given. Rows built later use them.
    std::optional<QFont> mono_font;
    std::optional<QFont> bold_font;
    // Fetches the picture of a chat picture path and answers, maybe later, with the picture (null for
    // none) and an error text. Without it every tile reads "그림 없음".
    using ImageDone = std::function<void(const QPixmap& picture, const QString& error)>;
    std::function<void(const QString& path, ImageDone done)> image_loader;
    // For the touch selection: whether it is busy (link taps then open nothing), and the rectangles to
    // tint in a bubble label's own coordinates (its text starts at text_origin()).
    std::function<bool()> selection_busy;
    std::function<QList<QRectF>(const ChatText* label)> picked_rects;

    [[nodiscard]] bool touch() const { return _touch; }
    // The selection across bubbles on touch screens; null elsewhere.
    [[nodiscard]] ChatSelect* selection() const { return _select; }
    // The box at the end of the conversation, which the host fills.
    [[nodiscard]] QWidget* tail() const { return _tail; }
    [[nodiscard]] QScrollBar* get_v_scroll_bar() const;
    void ensure_visible(QWidget* c);

    // What is shown: the items, the notes added since, the message, the row widgets in order (item rows,
    // then note rows, or the one message row) and the bubble labels in conversation order.
    [[nodiscard]] QJsonArray items() const { return _items; }
    [[nodiscard]] QStringList notes() const { return _notes; }
    [[nodiscard]] QString message() const { return _message; }
    [[nodiscard]] QList<QWidget*> rows() const;
    [[nodiscard]] QList<ChatText*> bubble_texts() const;
    // How many item rows are still to be built on the coming turns of the event loop (0 when all are).
    [[nodiscard]] qsizetype rows_to_come() const { return _later.size(); }
    // Asks every bubble to draw itself again (the selection across bubbles changed).
    void redraw_bubbles();

    [[nodiscard]] static QString signature(const QJsonObject& item);

signals:
    void file_open(const QString& path);
    void web_open(const QString& url);
    void image_open(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row {
        QPointer<QWidget> widget;
        QPointer<ChatText> text; // the bubble's label; null for notes and the message
        QString side;
        qreal measured = 0; // the widest line of `plain`
    };

    [[nodiscard]] ChatText::Look _look(const QColor& ink, const QColor& picked) const;
    ChatText* _label(const QString& bb, const QColor& ink, const QColor& picked, QWidget* parent);
    [[nodiscard]] QLabel* _small_line(const QString& text, const QColor& color, bool right, QWidget* parent) const;
    [[nodiscard]] QWidget* _strip(const QJsonArray& paths, bool right, QWidget* parent);
    void _add_item_row(const QJsonObject& item, qsizetype at);
    void _add_item_rows(const QJsonArray& items, qsizetype from);
    void _build_later(qint64 budget_ns);
    void _drop_later();
    void _lay_out_now();
    void _add_text_row(const QString& bb, bool message);
    void _remove_rows_from(int index);
    void _changing_rows(const std::function<void()>& change);
    void _rebuild();
    [[nodiscard]] qreal _measure(const QString& plain) const;
    void _size_bubble(const Row& row) const;
    void _on_link(const QString& target);

    bool _touch = false;
    ChatSelect* _select = nullptr;
    int _text_size = TEXT_SIZE;
    bool _resized = false; // the rows were built at another size and wait for set_items
    QScrollArea* _scroll = nullptr;
    QVBoxLayout* _rows_box = nullptr;
    QWidget* _tail = nullptr;

    QJsonArray _items;
    QStringList _signatures; // of _items
    QStringList _notes;
    QString _message;
    QList<Row> _rows;
    // Items whose rows are built on the coming turns, in order; they go before _rows[_later_at].
    QList<QJsonObject> _later;
    qsizetype _later_at = 0;
    QTimer* _later_timer = nullptr;
};
