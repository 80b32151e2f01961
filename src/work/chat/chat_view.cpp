#include "work/chat/chat_view.h"

#include "core/peer_text.h"
#include "core/ui_kit.h"
#include "core/web_link.h"
#include "work/chat/chat_select.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
const QString K_SIDE = QStringLiteral("side");
const QString K_BB = QStringLiteral("bb");
const QString K_PLAIN = QStringLiteral("plain");
const QString K_TAG = QStringLiteral("tag");
const QString K_CAPTION = QStringLiteral("caption");
const QString K_CAPTION_COLOR = QStringLiteral("caption_color");
const QString K_IMAGES = QStringLiteral("images");

const QColor TILE_FILL(0x1c, 0x21, 0x32);
const QColor TILE_BORDER(0x3a, 0x44, 0x68);
constexpr int TILE_RADIUS = 10;
constexpr int TILE_FONT = 12;
constexpr int ROWS_GAP = 6;
constexpr int BODY_GAP = 8;
constexpr int ITEM_GAP = 2;
constexpr int BAR_GAP = 6;
constexpr int SMALL_FONT_MIN = 11;
// Narrower than the least room a bubble has (the smaller share of MIN_ROOM).
constexpr int SMALL_LINE_NO_WRAP = 90;
constexpr double TAG_LIGHTEN = 0.45;
// How long one turn of the event loop builds older rows: well under a frame.
constexpr qint64 LATER_BUDGET_NS = 6'000'000;
// The older rows start a frame's time later, so that the first picture of the newest ones comes before
// them.
constexpr int LATER_START_MS = 16;

QColor lighten(const QColor& c, double t) {
    return QColor::fromRgbF(float(c.redF() + (1.0 - c.redF()) * t), float(c.greenF() + (1.0 - c.greenF()) * t),
                            float(c.blueF() + (1.0 - c.blueF()) * t));
}

QStringList image_paths(const QJsonObject& item) {
    QStringList out;
    for (const QJsonValue& v : item.value(K_IMAGES).toArray())
        out.append(v.toString());
    return out;
}

// One picture tile: the picture scaled to fit once when it arrives, and a label while there is none.
class ChatTile : public QWidget {
public:
    ChatTile(const QString& path, QWidget* parent) : QWidget(parent), path(path) {
        setFixedSize(ChatView::TILE, ChatView::TILE);
        setCursor(Qt::PointingHandCursor);
        _label = new QLabel(QStringLiteral("…"), this);
        _label->setTextFormat(Qt::PlainText);
        _label->setWordWrap(true);
        _label->setAlignment(Qt::AlignCenter);
        _label->setAttribute(Qt::WA_TransparentForMouseEvents);
        _label->setStyleSheet(
            QStringLiteral("QLabel { color: %1; font-size: %2px; }").arg(UiKit::css(ChatView::DIM)).arg(TILE_FONT));
        _label->setGeometry(rect().adjusted(6, 6, -6, -6));
    }

    void show_picture(const QPixmap& picture, const QString& error) {
        if (picture.isNull()) {
            _picture = QPixmap();
            _label->setText(error.isEmpty() ? ChatView::tr("그림 없음") : PeerText::cut(error, PeerText::BLOCK));
            _label->show();
        } else {
            const qreal dpr = devicePixelRatioF();
            const QSize room = (QSizeF(inner().size()) * dpr).toSize();
            _picture = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            _picture.setDevicePixelRatio(dpr);
            _label->hide();
        }
        update();
    }

    const QString path;
    std::function<void(const QString&)> opened;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(box, TILE_RADIUS, TILE_RADIUS);
        p.fillPath(shape, TILE_FILL);
        if (!_picture.isNull()) {
            p.save();
            p.setClipPath(shape);
            const QSizeF size = QSizeF(_picture.size()) / _picture.devicePixelRatio();
            const QRectF in = inner();
            p.drawPixmap(QPointF(in.x() + (in.width() - size.width()) / 2, in.y() + (in.height() - size.height()) / 2),
                         _picture);
            p.restore();
        }
        p.setPen(QPen(TILE_BORDER, 1));
        p.drawPath(shape);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) {
            e->ignore();
            return;
        }
        _press = e->position();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) {
            e->ignore();
            return;
        }
        if (QLineF(_press, e->position()).length() < ChatView::TILE_CLICK && opened)
            opened(path);
    }

private:
    [[nodiscard]] QRectF inner() const { return QRectF(rect()).adjusted(1, 1, -1, -1); }

    QLabel* _label = nullptr;
    QPixmap _picture;
    QPointF _press;
};

// A row of tiles that wraps to as many lines as the width needs, each line pushed to one side.
class TileStrip : public QWidget {
public:
    TileStrip(bool right, QWidget* parent) : QWidget(parent), _right(right) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void add(ChatTile* tile) {
        _tiles.append(tile);
        updateGeometry();
    }
    [[nodiscard]] const QList<ChatTile*>& tiles() const { return _tiles; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int w) const override {
        const qsizetype lines = (_tiles.size() + per_line(w) - 1) / per_line(w);
        return int(lines) * (ChatView::TILE + ChatView::TILE_GAP) - ChatView::TILE_GAP;
    }
    [[nodiscard]] QSize sizeHint() const override {
        const int w = int(_tiles.size()) * (ChatView::TILE + ChatView::TILE_GAP) - ChatView::TILE_GAP;
        return {w, heightForWidth(w)};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {ChatView::TILE, ChatView::TILE}; }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int per = per_line(width());
        const int step = ChatView::TILE + ChatView::TILE_GAP;
        for (qsizetype i = 0; i < _tiles.size(); ++i) {
            const int line = int(i / per), col = int(i % per);
            const int in_line = int(std::min<qsizetype>(per, _tiles.size() - qsizetype(line) * per));
            const int line_w = in_line * step - ChatView::TILE_GAP;
            const int x0 = _right ? width() - line_w : 0;
            _tiles.at(i)->move(x0 + col * step, line * step);
        }
    }

private:
    [[nodiscard]] static int per_line(int w) {
        return std::max(1, (w + ChatView::TILE_GAP) / (ChatView::TILE + ChatView::TILE_GAP));
    }

    bool _right = false;
    QList<ChatTile*> _tiles;
};
} // namespace

const QColor ChatView::DIM(0xa9, 0xb2, 0xcc);

const ChatView::Side& ChatView::side_of(const QString& side) {
    static const Side me{QColor(0x2f, 0x6f, 0xed), Qt::white, 0.78, QColor(255, 255, 255, 87), true};
    static const Side other{QColor(0x5b, 0x4a, 0x8a), Qt::white, 0.78, QColor(255, 255, 255, 87), true};
    static const Side them{QColor(0x2a, 0x30, 0x45), QColor(0xee, 0xf1, 0xf8), 0.96,
                           QColor::fromRgbF(0.3f, 0.55f, 1.0f, 0.5f), false};
    if (side == QLatin1String(ME))
        return me;
    if (side == QLatin1String(OTHER))
        return other;
    return them;
}

// ---------------------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------------------

ChatView::ChatView(bool touch, QWidget* parent) : QWidget(parent), _touch(touch) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // See-through like the other scroll areas, but with the scroll bar's rules on the bar alone: a style
    // sheet on the area would style every row, tag and bubble inside it through the style sheet style,
    // which costs more to polish than the rows take to build.
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->viewport()->setAutoFillBackground(false);
    _scroll->verticalScrollBar()->setStyleSheet(UiKit::scroll_bar_rules());
    outer->addWidget(_scroll);

    auto* body = new QWidget;
    auto* body_box = new QVBoxLayout(body);
    body_box->setContentsMargins(0, 0, BAR_GAP, 0); // the bubbles stop short of the scroll bar
    body_box->setSpacing(BODY_GAP);
    auto* rows = new QWidget(body);
    _rows_box = new QVBoxLayout(rows);
    _rows_box->setContentsMargins(0, 0, 0, 0);
    _rows_box->setSpacing(ROWS_GAP);
    body_box->addWidget(rows);
    _tail = new QWidget(body);
    auto* tail_box = new QVBoxLayout(_tail);
    tail_box->setContentsMargins(0, 0, 0, 0);
    tail_box->setSpacing(BODY_GAP);
    body_box->addWidget(_tail);
    body_box->addStretch(1);
    _scroll->setWidget(body);

    _later_timer = new QTimer(this);
    _later_timer->setSingleShot(true);
    connect(_later_timer, &QTimer::timeout, this, [this] { _build_later(LATER_BUDGET_NS); });

    if (_touch) {
        // A finger drags the conversation; a long press selects across the bubbles.
        UiKit::drag_scroll(_scroll);
        _select = new ChatSelect(this);
        selection_busy = [this] { return _select->busy(); };
        picked_rects = [this](const ChatText* label) { return _select->rects_for(label); };
    }
}

QScrollBar* ChatView::get_v_scroll_bar() const {
    return _scroll->verticalScrollBar();
}

void ChatView::ensure_visible(QWidget* c) {
    if (c)
        _scroll->ensureWidgetVisible(c, 0, 0);
}

QList<QWidget*> ChatView::rows() const {
    // Whoever asks for the rows gets all of them.
    const_cast<ChatView*>(this)->_build_later(-1);
    QList<QWidget*> out;
    out.reserve(_rows.size());
    for (const Row& r : _rows)
        out.append(r.widget);
    return out;
}

QList<ChatText*> ChatView::bubble_texts() const {
    const_cast<ChatView*>(this)->_build_later(-1);
    QList<ChatText*> out;
    for (const Row& r : _rows) {
        if (r.text)
            out.append(r.text);
    }
    return out;
}

void ChatView::redraw_bubbles() {
    for (const Row& r : std::as_const(_rows)) {
        if (r.text)
            r.text->update();
    }
}

QString ChatView::signature(const QJsonObject& item) {
    return QStringList{item.value(K_SIDE).toString(), item.value(K_TAG).toString(), item.value(K_CAPTION).toString(),
                       item.value(K_BB).toString(), image_paths(item).join(u',')}
        .join(u'\n');
}

// -- Showing -----------------------------------------------------------------------------------------

void ChatView::set_items(const QJsonArray& items) {
    _message.clear();
    QStringList signatures;
    signatures.reserve(items.size());
    for (const QJsonValue& v : items)
        signatures.append(signature(v.toObject()));
    qsizetype keep = 0;
    if (_notes.isEmpty() && !_resized) {
        const qsizetype both = std::min(signatures.size(), _signatures.size());
        while (keep < both && signatures.at(keep) == _signatures.at(keep))
            ++keep;
    }
    const qsizetype shown = _rows.size() + _later.size();
    if (shown != _items.size() + _notes.size())
        keep = 0;
    _resized = false;
    const bool unchanged = keep == shown && keep == items.size();
    if (!_later.isEmpty() && !unchanged) {
        // Rows still to come that are rebuilt anyway are dropped; kept ones are built first.
        if (keep <= _later_at)
            _drop_later();
        else
            _build_later(-1);
    }
    _notes.clear();
    if (!unchanged) {
        _changing_rows([&] {
            _remove_rows_from(int(keep));
            _add_item_rows(items, keep);
        });
        // With rows to come, the scroll range is right from here on: the host follows the end now, and
        // the rows that come keep the distance from it.
        if (!_later.isEmpty())
            _lay_out_now();
    }
    _items = items;
    _signatures = signatures;
}

void ChatView::add_note(const QString& bb) {
    if (_resized) {
        _resized = false;
        _rebuild();
    }
    _notes.append(bb);
    _changing_rows([&] { _add_text_row(bb, false); });
}

void ChatView::show_message(const QString& bb) {
    _items = {};
    _signatures.clear();
    _notes.clear();
    _message = bb;
    _resized = false;
    _drop_later();
    _changing_rows([&] {
        _remove_rows_from(0);
        _add_text_row(bb, true);
    });
}

void ChatView::set_text_size(int size, bool rebuild) {
    if (size == _text_size)
        return;
    _text_size = size;
    _resized = !rebuild && _message.isEmpty();
    if (!_resized)
        _rebuild();
}

void ChatView::_rebuild() {
    if (!_message.isEmpty()) {
        show_message(_message);
        return;
    }
    const QJsonArray items = _items;
    const QStringList notes = _notes;
    _drop_later();
    _changing_rows([&] {
        _remove_rows_from(0);
        _add_item_rows(items, 0);
        for (const QString& bb : notes)
            _add_text_row(bb, false);
    });
    if (!_later.isEmpty())
        _lay_out_now();
}

void ChatView::_changing_rows(const std::function<void()>& change) {
    // A widget shown inside a visible parent activates every layout above it, so rows shown one by one
    // would lay the whole column out again for each. The column's layout is off while rows are removed,
    // added and shown, and runs once afterwards.
    _rows_box->setEnabled(false);
    change();
    _rows_box->setEnabled(true);
    QCoreApplication::postEvent(_rows_box->parentWidget(), new QEvent(QEvent::LayoutRequest));
}

void ChatView::_add_item_rows(const QJsonArray& items, qsizetype from) {
    // Newest first, until they fill the view: that is what the reader sees. The older ones follow on the
    // coming turns.
    const qsizetype at = _rows.size();
    const int room = _scroll->viewport()->height();
    int filled = 0;
    qsizetype i = items.size();
    while (i > from && (filled < room || i == items.size())) {
        --i;
        _add_item_row(items.at(i).toObject(), at);
        filled += _rows.at(at).widget->sizeHint().height() + ROWS_GAP;
    }
    for (qsizetype k = from; k < i; ++k)
        _later.append(items.at(k).toObject());
    _later_at = at;
    if (!_later.isEmpty())
        _later_timer->start(LATER_START_MS);
}

void ChatView::_build_later(qint64 budget_ns) {
    if (_later.isEmpty())
        return;
    QScrollBar* bar = get_v_scroll_bar();
    const int from_end = bar->maximum() - bar->value();
    QElapsedTimer clock;
    clock.start();
    _changing_rows([&] {
        do {
            _add_item_row(_later.takeLast(), _later_at);
        } while (!_later.isEmpty() && (budget_ns < 0 || clock.nsecsElapsed() < budget_ns));
    });
    // Laid out now, before anything is drawn: the rows come in above, and what the reader sees stays
    // where it was, as far from the end as before.
    _lay_out_now();
    bar->setValue(bar->maximum() - from_end);
    if (!_later.isEmpty())
        _later_timer->start(0);
}

void ChatView::_lay_out_now() {
    // The column, then the body, then the scroll area, which takes the body's new height up into its
    // range.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(_rows_box->parentWidget(), &request);
    QCoreApplication::sendEvent(_scroll->widget(), &request);
    QCoreApplication::sendEvent(_scroll, &request);
}

void ChatView::_drop_later() {
    _later.clear();
    _later_timer->stop();
}

void ChatView::_remove_rows_from(int index) {
    while (_rows.size() > index) {
        const Row row = _rows.takeLast();
        if (!row.widget)
            continue;
        _rows_box->removeWidget(row.widget);
        row.widget->hide();
        // Later: the press that led here may still be running inside this row.
        row.widget->deleteLater();
    }
}

// -- Building rows -----------------------------------------------------------------------------------

ChatText::Look ChatView::_look(const QColor& ink, const QColor& picked) const {
    ChatText::Look look;
    look.ink = ink;
    look.picked = picked;
    look.size = _text_size;
    look.normal = QApplication::font();
    look.mono = mono_font.value_or(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QFont bold = QApplication::font();
    bold.setWeight(QFont::Bold);
    look.bold = bold_font.value_or(bold);
    return look;
}

ChatText* ChatView::_label(const QString& bb, const QColor& ink, const QColor& picked, QWidget* parent) {
    auto* label = new ChatText(_look(ink, picked), _touch, parent);
    label->set_markup(bb);
    connect(label, &ChatText::link_activated, this, &ChatView::_on_link);
    return label;
}

QLabel* ChatView::_small_line(const QString& text, const QColor& color, bool right, QWidget* parent) const {
    const QString shown = PeerText::cut(text, PeerText::BLOCK);
    auto* label = new ChatSmallLine(shown, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = QApplication::font();
    font.setPixelSize(std::max(SMALL_FONT_MIN, _text_size - 3));
    // A line that fits in the narrowest view never wraps, and then costs the label no search for the
    // best wrapping width.
    label->setWordWrap(QFontMetricsF(font).horizontalAdvance(shown) > SMALL_LINE_NO_WRAP);
    label->setMinimumWidth(SMALL_LINE_MIN);
    label->setAlignment(right ? Qt::AlignRight : Qt::AlignLeft);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Font and palette rather than a style sheet: one of those per row would cost more than the row.
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QWidget* ChatView::_strip(const QJsonArray& paths, bool right, QWidget* parent) {
    auto* strip = new TileStrip(right, parent);
    for (const QJsonValue& v : paths) {
        auto* tile = new ChatTile(v.toString(), strip);
        tile->opened = [this](const QString& path) { emit image_open(path); };
        strip->add(tile);
        if (!image_loader) {
            tile->show_picture({}, {});
            continue;
        }
        image_loader(tile->path, [guard = QPointer<QWidget>(tile)](const QPixmap& picture, const QString& error) {
            if (guard)
                static_cast<ChatTile*>(guard.data())->show_picture(picture, error);
        });
    }
    return strip;
}

void ChatView::_add_item_row(const QJsonObject& item, qsizetype at) {
    const QString side = item.value(K_SIDE).toString();
    const Side& look = side_of(side);
    const Qt::Alignment align = look.right ? Qt::AlignRight : Qt::AlignLeft;
    const QString tag = item.value(K_TAG).toString();
    const QJsonArray images = item.value(K_IMAGES).toArray();
    const QString caption = item.value(K_CAPTION).toString();

    // Built inside the column from the start: moving a finished row in would walk it again for the
    // column's style, font and palette. A bubble alone is its own row.
    QWidget* column = _rows_box->parentWidget();
    const bool alone = tag.isEmpty() && images.isEmpty() && caption.isEmpty();
    QWidget* row = alone ? nullptr : new QWidget(column);
    QVBoxLayout* box = nullptr;
    if (row) {
        box = new QVBoxLayout(row);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(ITEM_GAP);
    }
    // Tags and captions fill the row, aligned inside: a wrapping label placed at its own preferred
    // width would get the height of the row's whole width and show only its first line's words.
    if (!tag.isEmpty())
        box->addWidget(_small_line(tag, lighten(look.fill, TAG_LIGHTEN), look.right, row));
    if (!images.isEmpty())
        box->addWidget(_strip(images, look.right, row));

    ChatText* text = _label(item.value(K_BB).toString(), look.ink, look.picked, row ? row : column);
    text->set_bubble(look.fill, look.right, PAD_X, PAD_Y, ROUND, TAIL);
    text->plain = item.contains(K_PLAIN) ? item.value(K_PLAIN).toString() : text->document()->toPlainText();
    text->side = side;
    text->picked_rects = [this, text]() -> QList<QRectF> { return picked_rects ? picked_rects(text) : QList<QRectF>(); };
    if (box)
        box->addWidget(text, 0, align);

    if (!caption.isEmpty()) {
        const QColor color(item.value(K_CAPTION_COLOR).toString());
        box->addWidget(_small_line(caption, color.isValid() ? color : DIM, look.right, row));
    }

    Row r{row ? row : text, text, side, _measure(text->plain)};
    _size_bubble(r);
    if (row)
        _rows_box->insertWidget(int(at), row);
    else
        _rows_box->insertWidget(int(at), text, 0, align);
    r.widget->show();
    _rows.insert(at, r);
}

void ChatView::_add_text_row(const QString& bb, bool message) {
    const Side& them = side_of(QLatin1String(THEM));
    ChatText* label = _label(bb, DIM, them.picked, _rows_box->parentWidget());
    if (message)
        label->setMinimumHeight(MESSAGE_MIN_H);
    _rows_box->addWidget(label);
    label->show();
    _rows.append(Row{label, nullptr, {}, 0});
}

// -- Sizing --------------------------------------------------------------------------------------------

qreal ChatView::_measure(const QString& plain) const {
    QFont font = QApplication::font();
    font.setPixelSize(_text_size);
    const QFontMetricsF metrics(font);
    // Longest lines first: a line of n characters is at most n times the widest character wide, so the
    // lines after one that short cannot be the widest and are not shaped at all.
    QList<QStringView> lines = QStringView(plain).split(u'\n');
    std::sort(lines.begin(), lines.end(), [](QStringView a, QStringView b) { return a.size() > b.size(); });
    const qreal widest_char = metrics.maxWidth();
    qreal widest = 0;
    for (QStringView line : std::as_const(lines)) {
        line = line.left(MEASURE_CHARS);
        if (qreal(line.size()) * widest_char <= widest)
            break;
        widest = std::max(widest, metrics.horizontalAdvance(line.toString()));
    }
    return widest;
}

void ChatView::_size_bubble(const Row& row) const {
    if (!row.text)
        return;
    const double room = std::max(MIN_ROOM, width() - 8) * side_of(row.side).max_width - 2 * PAD_X;
    const int wanted = int(std::ceil(row.measured)) + MEASURE_SLACK;
    const int w = std::clamp(wanted, MIN_BUBBLE, std::max(MIN_BUBBLE, int(room))) + 2 * PAD_X;
    if (row.text->minimumWidth() != w || row.text->maximumWidth() != w)
        row.text->setFixedWidth(w);
}

void ChatView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (const Row& r : std::as_const(_rows))
        _size_bubble(r);
}

// -- Links ---------------------------------------------------------------------------------------------

void ChatView::_on_link(const QString& target) {
    const auto open = [this, target] {
        if (!target.startsWith(QLatin1String("file:"))) {
            emit web_open(target);
            return;
        }
        // Agent text names files of the work folder; nothing outside it goes to the viewer.
        if (const QString path = WebLink::file_path(target); !path.isEmpty())
            emit file_open(path);
    };
    if (!_touch || !_select) {
        open();
        return;
    }
    // The selection waits for its turn with the same touch; selection_busy, when replaced, is asked too.
    _select->after_tap([this, open] {
        if (!selection_busy || !selection_busy())
            open();
    });
}
