/*
 * Draws a file browser panel in a pixel-art look: a path bar, a scrolling list of folder entries
 * and a status line. setup() builds the frame once, and until then the display calls change
 * nothing on screen. The panel reads no folder itself: its buttons and row taps only emit signals,
 * and a listing arrives through show_entries(), which replaces the rows from a JSON array. Each
 * row keeps its entry for the picked signal, while the list of shown rows lets the selection be
 * repainted without a new listing. Icons are drawn from rectangles once per kind and then reused.
 */
#include "work/viewer/retro_files.h"

#include "core/peer_text.h"
#include "core/ui_kit.h"
#include "work/viewer/cut_label.h"
#include "work/viewer/tap_row.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace {

QColor rgb(float r, float g, float b) {
    return QColor::fromRgbF(r, g, b);
}

} // namespace

QColor RetroFiles::lightened(const QColor& c, float amount) {
    const auto up = [amount](float v) { return v + (1.0f - v) * amount; };
    return QColor::fromRgbF(up(c.redF()), up(c.greenF()), up(c.blueF()), c.alphaF());
}

// Scales each channel towards 0 and keeps the alpha: 0.5 darkened by 0.2 gives 0.4.
QColor RetroFiles::darkened(const QColor& c, float amount) {
    const auto down = [amount](float v) { return v * (1.0f - amount); };
    return QColor::fromRgbF(down(c.redF()), down(c.greenF()), down(c.blueF()), c.alphaF());
}

const QColor RetroFiles::C_BG = rgb(0.075f, 0.085f, 0.125f);
const QColor RetroFiles::C_ROW_A = rgb(0.105f, 0.12f, 0.17f);
const QColor RetroFiles::C_ROW_B = rgb(0.135f, 0.15f, 0.21f);
const QColor RetroFiles::C_HOVER = rgb(0.2f, 0.25f, 0.38f);
// Computed from C_HOVER, so it must stay below it: constants of one source file are initialized in
// the order they are written. The result is about (0.32, 0.36, 0.47).
const QColor RetroFiles::C_PRESS = lightened(C_HOVER, 0.15f);
const QColor RetroFiles::C_SELECT = rgb(0.16f, 0.3f, 0.42f);
const QColor RetroFiles::C_EDGE = rgb(0.36f, 0.42f, 0.58f);
const QColor RetroFiles::C_EDGE_DARK = rgb(0.03f, 0.035f, 0.06f);
const QColor RetroFiles::C_TEXT = rgb(0.93f, 0.94f, 0.97f);
const QColor RetroFiles::C_DIM = rgb(0.62f, 0.67f, 0.78f);
const QColor RetroFiles::C_FOLDER = rgb(1.0f, 0.78f, 0.28f);
const QColor RetroFiles::C_FOLDER_DARK = rgb(0.78f, 0.5f, 0.14f);
const QColor RetroFiles::C_PAPER = rgb(0.94f, 0.93f, 0.86f);
const QColor RetroFiles::C_FILE_EDGE = rgb(0.45f, 0.85f, 1.0f);

namespace {

// Doubles as the value of an entry's "type" field that marks a folder, so changing this text would
// also change how listings are read.
const QString DIR = QStringLiteral("dir");
const QString DIR_OPEN = QStringLiteral("dir_open");
const QString DOC = QStringLiteral("doc");
const QString IMAGE = QStringLiteral("image");
const QString CODE = QStringLiteral("code");
const QString CONFIG = QStringLiteral("config");

// One rectangle of an icon, in pixel units.
struct Box {
    int x, y, w, h;
};

// Scales grid units to pixels by PixelIcon::U. Later boxes cover earlier ones, so the order of the
// paint() calls is part of each drawing.
void paint(QPainter& p, const QColor& c, std::initializer_list<Box> boxes) {
    constexpr int U = PixelIcon::U;
    for (const Box& b : boxes)
        p.fillRect(b.x * U, b.y * U, b.w * U, b.h * U, c);
}

void draw_folder(QPainter& p, bool open) {
    const QColor& outline = RetroFiles::C_EDGE_DARK;
    const QColor& body = RetroFiles::C_FOLDER;
    const QColor& dark = RetroFiles::C_FOLDER_DARK;
    const QColor light = rgb(1.0f, 0.9f, 0.6f);
    paint(p, outline, {{0, 3, 6, 2}, {0, 3, 2, 13}, {0, 14, 15, 2}});
    paint(p, dark, {{1, 4, 5, 1}});
    paint(p, outline, {{6, 5, 9, 1}});
    paint(p, body, {{1, 6, 13, 8}});
    paint(p, light, {{1, 6, 13, 1}});
    paint(p, dark, {{1, 13, 13, 1}});
    paint(p, outline, {{14, 5, 1, 10}});
    if (open) {
        // The open folder is the closed one with a front flap laid over it. The flap spans columns
        // 2 to 14 and rows 8 to 14, so it also hides the right outline from row 8 down.
        paint(p, dark, {{2, 8, 13, 7}});
        paint(p, light, {{2, 8, 13, 1}});
        paint(p, outline, {{1, 15, 14, 1}});
    }
}

void draw_paper(QPainter& p, const QString& kind) {
    const QColor& outline = RetroFiles::C_EDGE_DARK;
    // A kind without its own colour gets the neutral grey, which makes this function the fallback
    // for unknown kinds too.
    const QColor accent = kind == DOC      ? rgb(0.3f, 0.6f, 0.95f)
                          : kind == IMAGE  ? rgb(0.3f, 0.75f, 0.45f)
                          : kind == CODE   ? rgb(0.7f, 0.45f, 0.95f)
                          : kind == CONFIG ? rgb(0.95f, 0.6f, 0.25f)
                                           : rgb(0.55f, 0.58f, 0.68f);
    const QColor grey = rgb(0.5f, 0.5f, 0.55f);
    paint(p, outline, {{2, 0, 9, 15}, {2, 0, 1, 15}});
    paint(p, RetroFiles::C_PAPER, {{3, 1, 7, 13}});
    // The folded corner: a dark block over the sheet's top right, then a smaller, duller one
    // inside it, which leaves the dark rim visible.
    paint(p, outline, {{9, 0, 3, 4}});
    paint(p, rgb(0.78f, 0.77f, 0.7f), {{9, 1, 2, 3}});
    paint(p, outline, {{3, 14, 9, 1}});
    paint(p, accent, {{3, 12, 7, 2}});
    if (kind == IMAGE) {
        paint(p, rgb(0.55f, 0.8f, 0.95f), {{4, 5, 5, 5}});
        paint(p, rgb(0.35f, 0.7f, 0.4f), {{4, 8, 5, 2}});
        paint(p, rgb(1.0f, 0.9f, 0.4f), {{7, 6, 1, 1}});
    } else if (kind == CODE) {
        paint(p, accent, {{4, 5, 2, 1}, {4, 7, 1, 1}});
        paint(p, grey, {{6, 7, 3, 1}, {4, 9, 4, 1}});
    } else if (kind == CONFIG) {
        paint(p, grey, {{4, 5, 5, 1}});
        paint(p, accent, {{4, 7, 3, 1}});
        paint(p, grey, {{4, 9, 5, 1}});
    } else {
        // Documents and plain files share these text lines and differ only in the accent band at
        // the foot.
        paint(p, rgb(0.55f, 0.55f, 0.6f), {{4, 5, 5, 1}, {4, 7, 5, 1}, {4, 9, 3, 1}});
    }
}

QFont sized(QFont f, int px) {
    f.setPixelSize(px);
    return f;
}

// Rules of panel_sheet() reach a label by its object name.
void styled(QLabel* label, const char* name, const QFont& font) {
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
}

// Bare declarations without braces, so that panel_sheet() can place them inside a rule and add
// more after them.
QString button_look(const QColor& fill, const QColor& edge, const QColor& text) {
    return QStringLiteral("background-color: %1; border: 2px solid %2; color: %3;")
        .arg(UiKit::css(fill), UiKit::css(edge), UiKit::css(text));
}

// Everything of the panel but the rows' own fills: frames, texts and buttons by object name, so that
// the rules of the window around it do not reach in.
QString panel_sheet() {
    using R = RetroFiles;
    const auto css = [](const QColor& c) { return UiKit::css(c); };
    // The colours go in through one arg() call with several values, which fills all markers in a
    // single pass; a marker used twice, such as %1, gets the same colour in both places.
    return QStringLiteral(
               "QFrame#retro_path { background-color: %1; border: 2px solid %2; padding: 6px; }"
               " QFrame#retro_list { background-color: %3; border: 2px solid %2; padding: 0; }"
               " QFrame#retro_status_bar { background-color: %4; border: 1px solid %1; padding: 4px; }"
               " QLabel#retro_path_label, QLabel#retro_dir_name { color: %5; }"
               " QLabel#retro_file_name { color: %6; }"
               " QLabel#retro_status, QLabel#retro_meta, QLabel#retro_empty { color: %7; }"
               " QLabel#retro_arrow { color: %8; }")
               .arg(css(R::C_EDGE_DARK), css(R::C_EDGE), css(R::C_BG), css(R::C_ROW_A), css(R::C_FOLDER),
                    css(R::C_TEXT), css(R::C_DIM), css(R::C_FOLDER_DARK)) +
           QStringLiteral(" QPushButton#retro_button { %1 border-radius: 0; padding: 8px; font-size: 14px; }"
                          " QPushButton#retro_button:hover { %2 }"
                          " QPushButton#retro_button:pressed { %3 }"
                          " QPushButton#retro_button:disabled { %4 }")
               .arg(button_look(rgb(0.2f, 0.24f, 0.36f), R::C_EDGE, R::C_TEXT),
                    button_look(rgb(0.27f, 0.32f, 0.48f), rgb(0.6f, 0.68f, 0.9f), R::C_TEXT),
                    button_look(rgb(0.12f, 0.14f, 0.22f), R::C_EDGE, R::C_TEXT),
                    button_look(rgb(0.11f, 0.12f, 0.17f), rgb(0.22f, 0.25f, 0.34f), rgb(0.4f, 0.43f, 0.52f)));
}

// The lower-cased text after the last dot: "a.tar.GZ" gives "gz" and ".env" gives "env". A name
// without a dot gives a null string.
QString ext_of(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// Peer numbers kept in a range where the arithmetic below stays defined.
qint64 bounded(double v, double low, double high) {
    // The clamp has to come before the cast, because converting a double outside the range of
    // qint64 is undefined. Callers must pass limits that fit in qint64 themselves.
    return static_cast<qint64>(std::clamp(v, low, high));
}

} // namespace

// PixelIcon

PixelIcon::PixelIcon(const QString& kind, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    set_kind(kind);
}

// Stores the kind as given; picture() replaces an unknown one when the icon is painted.
void PixelIcon::set_kind(const QString& kind) {
    _kind = kind;
    update();
}

// Returns a reference into the cache, to be used before the next call, since inserting another
// picture can move the stored ones. For the GUI thread only, as the cache has no lock.
const QImage& PixelIcon::picture(const QString& kind) {
    static QHash<QString, QImage> made;
    static const QStringList known = {DIR, DIR_OPEN, DOC, IMAGE, CODE, CONFIG, FILE_KIND};
    // Unknown kinds share the plain file picture and its key, which limits the cache to the seven
    // known kinds.
    const QString& key = known.contains(kind) ? kind : FILE_KIND;
    auto it = made.find(key);
    if (it == made.end())
        it = made.insert(key, _draw(key));
    return *it;
}

QImage PixelIcon::_draw(const QString& kind) {
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the parts no box covers must be cleared first.
    img.fill(Qt::transparent);
    QPainter p(&img);
    if (kind == DIR || kind == DIR_OPEN)
        draw_folder(p, kind == DIR_OPEN);
    else
        draw_paper(p, kind);
    return img;
}

void PixelIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Centres the picture at its own size without scaling; in a smaller widget the offsets turn
    // negative and the edges are clipped.
    p.drawImage(QPoint((width() - W) / 2, (height() - H) / 2), picture(_kind));
}

// RetroFiles

RetroFiles::RetroFiles(QWidget* parent) : QFrame(parent) {}

void RetroFiles::setup(const QFont& mono) {
    // _rows doubles as the mark that the panel is built. A second call returns here, and its font
    // is ignored.
    if (_rows)
        return;
    _mono = mono;
    setStyleSheet(panel_sheet());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(6);
    auto* path_box = new QFrame;
    path_box->setObjectName(QStringLiteral("retro_path"));
    auto* path_line = new QHBoxLayout(path_box);
    path_line->setContentsMargins(0, 0, 0, 0); // the frame's padding is the margin
    path_line->setSpacing(6);
    path_line->addWidget(new PixelIcon(DIR_OPEN), 0, Qt::AlignVCenter);
    // Must remain a CutLabel, because _show_path() casts the pointer back to that type without a
    // check.
    _path_label = new CutLabel(QStringLiteral("/"));
    styled(_path_label, "retro_path_label", sized(_mono, 15));
    path_line->addWidget(_path_label, 1);
    bar->addWidget(path_box, 1);
    _up = _retro_button(tr("▲ 위로"));
    connect(_up, &QPushButton::clicked, this, &RetroFiles::up_pressed);
    bar->addWidget(_up);
    _refresh = _retro_button(QStringLiteral("⟳"));
    connect(_refresh, &QPushButton::clicked, this, &RetroFiles::refresh_pressed);
    bar->addWidget(_refresh);
    // The bar has no parent widget until now; adding it to the column is what makes this panel the
    // owner of the path box and the buttons.
    column->addLayout(bar);

    auto* list = new QFrame;
    list->setObjectName(QStringLiteral("retro_list"));
    auto* list_box = new QVBoxLayout(list);
    list_box->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea;
    // The row container follows the width of the viewport, which fits a list without a horizontal
    // scroll bar.
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _rows = new QWidget;
    _rows_box = new QVBoxLayout(_rows);
    _rows_box->setContentsMargins(0, 0, 0, 0);
    _rows_box->setSpacing(1);
    // This stretch remains the last item of the layout for good: show_entries() inserts in front
    // of it and _clear_rows() stops when it alone is left.
    _rows_box->addStretch(1); // rows stay at the top of a short list
    _scroll->setWidget(_rows);
    UiKit::see_through(_scroll);
    UiKit::drag_scroll(_scroll);
    list_box->addWidget(_scroll);
    column->addWidget(list, 1);

    auto* status_bar = new QFrame;
    status_bar->setObjectName(QStringLiteral("retro_status_bar"));
    auto* status_line = new QHBoxLayout(status_bar);
    status_line->setContentsMargins(0, 0, 0, 0);
    status_line->setSpacing(6);
    _status = new QLabel;
    // Status and error texts come from callers; plain text keeps QLabel from reading markup in
    // them.
    _status->setTextFormat(Qt::PlainText);
    _status->setWordWrap(true);
    _status->setMinimumWidth(60);
    styled(_status, "retro_status", sized(_mono, 13));
    status_line->addWidget(_status, 1);
    _upload = _retro_button(tr("올리기"));
    _upload->setMinimumSize(72, 34);
    connect(_upload, &QPushButton::clicked, this, &RetroFiles::upload_pressed);
    status_line->addWidget(_upload);
    column->addWidget(status_bar);
}

// The button has no parent yet and belongs to the caller until it is put into a layout of the
// panel. The object name ties it to the button rules of panel_sheet().
QPushButton* RetroFiles::_retro_button(const QString& text) {
    QPushButton* b = UiKit::button(nullptr, text, nullptr, 40);
    b->setObjectName(QStringLiteral("retro_button"));
    b->setMinimumWidth(46);
    return b;
}

void RetroFiles::set_status(const QString& text) {
    if (_status)
        _status->setText(PeerText::cut(text, PeerText::BLOCK));
}

// Changes only the path and the status; the old rows stay visible and can still be tapped until
// show_entries() replaces them.
void RetroFiles::set_busy(const QString& path) {
    _show_path(path);
    set_status(tr("불러오는 중..."));
}

// Leaves the path and the rows as they are, so an error after set_busy() appears under the new
// path with the previous rows.
void RetroFiles::set_error(const QString& text) {
    set_status(tr("오류: %1").arg(PeerText::cut(text, PeerText::BLOCK)));
}

void RetroFiles::_show_path(const QString& path) {
    if (!_path_label)
        return;
    // Paths come without a leading slash: "src/work" shows as "/src/work", and the empty path is
    // the root, shown as "/" with the up button disabled.
    static_cast<CutLabel*>(_path_label)->set_full(QStringLiteral("/") + PeerText::cut(path));
    _up->setEnabled(!path.isEmpty());
}

// Replaces the whole listing in the order of the array, without sorting. The time `now` is in
// seconds since 1970, the unit _row() compares file times in.
void RetroFiles::show_entries(const QString& path, const QJsonArray& entries, bool truncated, qint64 now) {
    if (!_rows)
        return;
    _show_path(path);
    // A row shown inside the visible list would lay out every row before it again: the list's layout is
    // off while its rows change and runs once afterwards.
    _rows_box->setEnabled(false);
    _clear_rows();
    int dirs = 0;
    // Counts over all entries, not just the rows shown, so the status gives full totals for the
    // array even when MAX_ROWS cuts the list.
    for (const QJsonValue& v : entries)
        dirs += v.toObject().value(QStringLiteral("type")).toString() == DIR;
    const qsizetype shown = std::min<qsizetype>(entries.size(), MAX_ROWS);
    for (qsizetype i = 0; i < shown; ++i) {
        TapRow* row = _row(static_cast<int>(i), entries.at(i).toObject(), now);
        // Inserting before the last item puts each row under the previous one and above the
        // stretch.
        _rows_box->insertWidget(_rows_box->count() - 1, row);
    }
    truncated = truncated || shown < entries.size();
    if (entries.isEmpty()) {
        auto* note = new QLabel(tr("비어 있는 폴더입니다"));
        note->setAlignment(Qt::AlignCenter);
        note->setFixedHeight(EMPTY_NOTE_H);
        styled(note, "retro_empty", sized(font(), 14));
        _rows_box->insertWidget(0, note);
    }
    // Whatever is not a folder counts as a file: 10 entries with 3 folders give 7 files.
    const auto files = entries.size() - dirs;
    set_status(truncated ? tr("폴더 %1 · 파일 %2  (일부만 표시)").arg(dirs).arg(files)
                         : tr("폴더 %1 · 파일 %2").arg(dirs).arg(files));
    _rows_box->setEnabled(true);
    // Enabling the layout does not run it. The posted request does so once, when control is back
    // in the event loop.
    QCoreApplication::postEvent(_rows, new QEvent(QEvent::LayoutRequest));
    _scroll->verticalScrollBar()->setValue(0);
    // New rows start in their plain look, so the mark has to be put on again. The selection is
    // only a name and outlives the listing.
    _apply_selected();
}

// Later, not now: the row that reported the tap may still be on the stack when its receiver lists again.
void RetroFiles::_clear_rows() {
    // Both containers hold plain row pointers, so they are emptied before the rows are given up
    // for deletion.
    _shown.clear();
    _row_of.clear();
    while (_rows_box->count() > 1) {
        QLayoutItem* item = _rows_box->takeAt(0);
        if (QWidget* w = item->widget()) {
            // Until the event loop deletes it, an old row is still a child of the container and
            // would be drawn among the new ones.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands the item over to the caller. Deleting it frees only the layout's wrapper,
        // not the widget.
        delete item;
    }
}

TapRow* RetroFiles::_row(int i, const QJsonObject& entry, qint64 now) {
    const QString name = entry.value(QStringLiteral("name")).toString();
    const bool folder = entry.value(QStringLiteral("type")).toString() == DIR;
    const QColor fill = i % 2 ? C_ROW_B : C_ROW_A;

    auto* row = new TapRow;
    row->scroll = _scroll;
    row->setMinimumHeight(folder ? ROW_H : ROW_H + FILE_EXTRA);
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->setToolTip(PeerText::cut(name, PeerText::BLOCK));
    row->hover_style = _row_box(C_HOVER, folder);
    row->press_style = _row_box(C_PRESS, folder);
    row->set_rest(_row_box(fill, folder));

    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0); // the row style's padding is the margin
    line->setSpacing(10);
    line->addWidget(new PixelIcon(folder ? DIR : _kind_for(name)), 0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addStretch(1);
    auto* title = new CutLabel(folder ? name + u'/' : name);
    styled(title, folder ? "retro_dir_name" : "retro_file_name", sized(font(), 16));
    text->addWidget(title);
    if (!folder) {
        // A missing or non-numeric size reads as 0 and shows as "0B". The upper limit of 1e18 is
        // below the qint64 maximum of about 9.2e18.
        const qint64 bytes = bounded(entry.value(QStringLiteral("size")).toDouble(), 0, 1e18);
        // Milliseconds of a peer, bounded to some 30 000 years either side of 1970.
        const qint64 changed = bounded(entry.value(QStringLiteral("mtime")).toDouble() / 1000, -1e12, 1e12);
        auto* meta = new QLabel(QStringLiteral("%1 · %2").arg(_size_text(bytes), _ago_text(now - changed)));
        meta->setTextFormat(Qt::PlainText);
        styled(meta, "retro_meta", sized(_mono, 12));
        text->addWidget(meta);
    }
    text->addStretch(1);
    line->addLayout(text, 1);
    if (folder) {
        auto* arrow = new QLabel(QStringLiteral("›"));
        styled(arrow, "retro_arrow", sized(font(), 22));
        line->addWidget(arrow, 0, Qt::AlignVCenter);
    }
    // Lets presses on the icon and the texts reach the row itself. It must come after the layouts
    // are filled, since only widgets that are already children of the row are found.
    for (QWidget* w : row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The lambda holds its own copy of the entry, so a tap does not depend on the array passed to
    // show_entries().
    connect(row, &TapRow::tapped, this, [this, entry] { emit picked(entry); });
    _shown.append({row, name, folder, fill});
    // With duplicate names the map keeps the first row, while _shown lists every one.
    if (!_row_of.contains(name))
        _row_of.insert(name, row);
    return row;
}

QString RetroFiles::_row_box(const QColor& fill, bool folder, bool selected) {
    QString box =
        QStringLiteral("background-color: %1; border: none; border-radius: 0; padding: 0 12px 1px 12px;")
            .arg(UiKit::css(fill));
    // The stripe is added after "border: none" because the later declaration wins. Folders always
    // have it; a file gets it, in another colour, only when selected.
    if (folder || selected)
        box += QStringLiteral(" border-left: 4px solid %1;").arg(UiKit::css(folder ? C_FOLDER : C_FILE_EDGE));
    return box;
}

// May be called before the listing arrives: the name is kept and applied by the next
// show_entries(). An empty name removes the mark.
void RetroFiles::select_file(const QString& name) {
    _selected = name;
    _apply_selected();
}

void RetroFiles::_apply_selected() {
    for (const Shown& s : _shown) {
        // The test for an empty selection keeps entries without a name from being marked when
        // nothing is selected.
        const bool selected = !s.folder && !_selected.isEmpty() && s.name == _selected;
        // Every row is set again, which also takes the mark off the file selected before.
        s.row->set_rest(selected ? _row_box(C_SELECT, false, true) : _row_box(s.fill, s.folder));
    }
}

QString RetroFiles::_kind_for(const QString& name) {
    // Built on the first call and kept. Its keys must be lower case, as ext_of() returns them:
    // "Main.CPP" is looked up as "cpp" and gets the code icon.
    static const QHash<QString, QString> kinds = [] {
        QHash<QString, QString> k;
        const auto add = [&k](const QString& kind, std::initializer_list<const char*> exts) {
            for (const char* e : exts)
                k.insert(QString::fromLatin1(e), kind);
        };
        add(DOC, {"md", "markdown", "txt", "rst"});
        add(IMAGE, {"png", "jpg", "jpeg", "gif", "webp", "svg", "ico"});
        add(CODE, {"dart", "ts", "js",  "tsx", "jsx", "py",  "go", "rs",  "java", "kt",  "swift", "c",  "cc",
                   "cpp",  "h",  "hpp", "cs",  "rb",  "php", "sh", "sql", "html", "css", "vue",   "mm", "m"});
        add(CONFIG, {"json", "yml", "yaml", "toml", "xml", "ini", "cfg", "env", "plist", "gradle",
                     "properties", "lock"});
        return k;
    }();
    return kinds.value(ext_of(name), PixelIcon::FILE_KIND);
}

// Units are steps of 1024 and stop at MB: 1023 gives "1023B", 1536 gives "1.5KB" and 5 * 1024^3
// gives "5120.0MB".
QString RetroFiles::_size_text(qint64 bytes) {
    if (bytes < 1024)
        return QStringLiteral("%1B").arg(bytes);
    if (bytes < 1024 * 1024)
        return QString::number(static_cast<double>(bytes) / 1024, 'f', 1) + QStringLiteral("KB");
    return QString::number(static_cast<double>(bytes) / 1048576, 'f', 1) + QStringLiteral("MB");
}

// The limits are tested from small to large and the divisions drop the rest, so 3599 seconds count
// as 59 minutes. A file time ahead of `now` gives a negative age and falls under the first case.
QString RetroFiles::_ago_text(qint64 seconds) {
    constexpr qint64 HOUR = 3600;
    constexpr qint64 DAY = 86400;
    if (seconds < 60)
        return tr("방금");
    if (seconds < HOUR)
        return tr("%1분 전").arg(seconds / 60);
    if (seconds < DAY)
        return tr("%1시간 전").arg(seconds / HOUR);
    if (seconds < 60 * DAY)
        return tr("%1일 전").arg(seconds / DAY);
    // Months are blocks of 30 days and start at 60 days, so the smallest value here is 60 / 30 =
    // 2; 59 days are still shown as days.
    return tr("%1달 전").arg(seconds / DAY / 30);
}
