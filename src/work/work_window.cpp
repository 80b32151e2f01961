/*
 * Builds and runs the panel that shows one employee's conversation, from the head and chip strip
 * down to the compose row. open() takes an employee's record, clears what belonged to the previous
 * opening, fills in drafts and caches, then starts the loads whose answers replace them. While the
 * window is shown, a timer calls frame(), which settles scrolling, animates the dots and polls for
 * state and history; showing starts that timer and hiding stops it. The slots and callbacks share
 * emp_name and employee, so a late answer must be checked against the name or a serial before it
 * is used. The input's height comes from one base value, set by the grip or the window mode, from
 * which _fit_input() works out the real height.
 */
#include "work/work_window.h"
#include "work/work_window_p.h"

#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "core/clock.h"
#include "core/config_file.h"
#include "core/drafts.h"
#include "core/failure.h"
#include "core/floor_data.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/states.h"
#include "core/text_hash.h"
#include "core/touch_text.h"
#include "core/ui_kit.h"
#include "core/web_link.h"
#include "work/chat/chat_images.h"
#include "work/chat/chat_view.h"
#include "work/chat/picture_overlay.h"
#include "work/chat/rich_text.h"
#include "work/handoff/handoff.h"
#include "work/handoff/step_card.h"
#include "work/laptop_viewer.h"
#include "work/upload/uploader.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QInputMethod>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QColor PANEL(18, 22, 32);
const QColor HEAD_BTN(255, 255, 255, 26);
const QColor GRIP_BAR(255, 255, 255, 70);
const QColor GRIP_BAR_DRAG(255, 255, 255, 190);
const QColor SEND_FILL(64, 128, 242);
constexpr int DISC = 34;
constexpr int TITLE_EXPANDED = 18;
constexpr int TITLE_COMPACT = 15;
constexpr int STATE_SIZE = 13;
constexpr int COMPOSE_BTN = 44;
// Milliseconds between a focus change inside the conversation's tail and the scroll that brings
// the focused widget into view; frame() does that scroll on its first tick after the delay.
constexpr int FOCUS_SCROLL_MS = 350;

// The text size and the input's base height both live in this one file and section, under the keys
// text_size and input_h.
QString ui_file() { return AppPaths::user_file(QString::fromLatin1(WorkWindow::UI_FILE)); }
QString ui_section() { return QString::fromLatin1(WorkWindow::UI_SECTION); }

// The saved base height of the input, clamped; the default when none is saved.
double saved_input_h() {
    // A saved text that is no number leaves ok false and gives the default height, while a number
    // out of range is pulled to the nearer bound. Callers can therefore use the result without
    // checking it again.
    bool ok = false;
    const double h = ConfigFile::read(ui_file(), ui_section(), QStringLiteral("input_h")).toString().toDouble(&ok);
    return ok ? std::clamp(h, WorkWindow::INPUT_MIN_H, WorkWindow::INPUT_MAX_H) : WorkWindow::INPUT_H;
}


// The colour of a chip's status.
QColor status_color(const QString& status) {
    // The four words tested here are also listed in status_text() and in status_dot(), so a new
    // status has to be added in all three. A word none of them knows gets the grey at the end.
    if (status == QLatin1String("connected"))
        return {88, 204, 110};
    if (status == QLatin1String("needs_auth"))
        return {240, 180, 60};
    if (status == QLatin1String("failed"))
        return {232, 96, 96};
    if (status == QLatin1String("tool"))
        return {90, 150, 245};
    return {150, 150, 150};
}

QString status_text(const QString& status) {
    if (status == QLatin1String("connected"))
        return WorkWindow::tr("연결됨");
    if (status == QLatin1String("needs_auth"))
        return WorkWindow::tr("로그인 필요");
    if (status == QLatin1String("failed"))
        return WorkWindow::tr("연결 실패");
    if (status == QLatin1String("tool"))
        return WorkWindow::tr("팩토리 도구 (켜짐)");
    return WorkWindow::tr("상태 모름");
}

// A 12 px disc of radius 5.2 whose rim pixels fade with their distance; one picture per status for the
// life of the app (kept as images, which outlive the application object safely).
QImage status_dot(const QString& status) {
    static QHash<QString, QImage> dots;
    // Every unknown status shares the empty key, so the table holds at most five pictures, however
    // many different words arrive. The same key then gives the grey in status_color().
    const QString key = QStringList{QStringLiteral("connected"), QStringLiteral("needs_auth"),
                                    QStringLiteral("failed"), QStringLiteral("tool")}
                                .contains(status)
                            ? status
                            : QString();
    auto it = dots.find(key);
    if (it != dots.end())
        return it.value();
    QImage img(12, 12, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    const QColor c = status_color(key);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // The distance runs from the pixel's centre to the middle of the picture at (6, 6).
            // Pixel (5, 5) is 0.71 away and gets full opacity; pixel (1, 5) is 4.53 away and gets
            // 0.67; pixel (0, 5) is 5.52 away, beyond the radius, and stays transparent.
            const double d = std::hypot(x + 0.5 - 6.0, y + 0.5 - 6.0);
            const double a = std::clamp(5.2 - d, 0.0, 1.0);
            if (a > 0) {
                QColor p = c;
                p.setAlphaF(float(a));
                img.setPixelColor(x, y, p);
            }
        }
    }
    return dots.insert(key, img).value();
}

// Four corner marks pointing outward (to grow) or inward (to shrink), in white.
QIcon size_icon(bool inward) {
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    constexpr double lo = 2.5;
    constexpr double hi = 15.5;
    constexpr double arm = 4.5;
    // Each pass draws one corner as two arms of 4.5 units. For the top left corner, the outward
    // mark has its corner at 2.5 and its arms end at 7; the inward one has its corner at 7 and its
    // arms end at 2.5. Both icons therefore fill the same square.
    for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
            const double cx = sx < 0 ? lo : hi;
            const double cy = sy < 0 ? lo : hi;
            // Outward: the corner at the edge; inward: the corner pulled towards the centre.
            const QPointF corner = inward ? QPointF(cx - sx * arm, cy - sy * arm) : QPointF(cx, cy);
            const double dx = inward ? sx * arm : -sx * arm;
            const double dy = inward ? sy * arm : -sy * arm;
            QPainterPath path(corner + QPointF(dx, 0));
            path.lineTo(corner);
            path.lineTo(corner + QPointF(0, dy));
            p.drawPath(path);
        }
    }
    return QIcon(pm);
}

// An arrow pointing up.
QIcon send_icon() {
    // The coordinates are those of the 20 by 20 picture that compose_icon() prepares. The shaft
    // runs up to (10, 3.5), and both strokes of the head end at that same point.
    return work_window_p::compose_icon([](QPainter& p) {
        p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(10, 16.5), QPointF(10, 3.5));
        p.drawLine(QPointF(4.5, 9), QPointF(10, 3.5));
        p.drawLine(QPointF(15.5, 9), QPointF(10, 3.5));
    });
}

// Sends the input on Ctrl+Enter (Cmd+Enter on a Mac); a plain Enter is a line break.
class SendKeys : public QObject {
public:
    // The filter is a child of the object given as parent, so it is deleted with the input it
    // watches and needs no other owner.
    SendKeys(QObject* parent, std::function<void()> send) : QObject(parent), _send(std::move(send)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Key_Return is the main Enter key and Key_Enter the one on the number pad; both have
            // to be tested for both to send.
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // The modifier is tested as a bit, so Ctrl+Shift+Enter sends as well. Returning true
            // ends the event here; otherwise the text field would also act on the key after the
            // text was sent.
            if (enter && (key->modifiers() & Qt::ControlModifier)) {
                _send();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> _send;
};

} // namespace

namespace work_window_p {

// Escapes text for use inside markup by replacing just the opening bracket, as a closing one alone
// starts no tag: "a[b]" becomes "a[lb]b]". Apply it once; a second pass would escape the bracket
// of the "[lb]" put in by the first, and the reader would see the tag.
QString literal_bb(const QString& text) { return QString(text).replace(u'[', QStringLiteral("[lb]")); }

// The markup goes through the same RichText::fill() into a throwaway document, whose plain text is
// then read back. There is thus no second list of tags here to keep in step.
QString plain_of_bb(const QString& bb) {
    QTextDocument doc;
    RichText::fill(doc, bb);
    return doc.toPlainText();
}

// The colour is written as #rrggbb, which drops its alpha. The text is escaped here, so callers
// pass it raw; text that already went through literal_bb() would be escaped twice.
QString colour_note(const QColor& colour, const QString& text) {
    return QStringLiteral("[color=%1]%2[/color]").arg(colour.name(), literal_bb(text));
}

// Calls draw twice, for the normal picture and for the disabled one at 45 % opacity, and both
// times before returning. The callback may therefore capture locals by reference. It must not set
// the painter's opacity itself, or the disabled picture would lose its fading.
QIcon compose_icon(const std::function<void(QPainter&)>& draw) {
    const auto at = [&draw](double opacity) {
        QPixmap pm(20, 20);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(opacity);
        draw(p);
        return pm;
    };
    QIcon icon;
    icon.addPixmap(at(1.0), QIcon::Normal);
    icon.addPixmap(at(0.45), QIcon::Disabled);
    return icon;
}

void write_cache(const QString& path, const QJsonDocument& doc) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a reader finds the
    // old cache or the new one but no half-written file. A failure is not reported: the earlier
    // file just stays.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(doc.toJson(QJsonDocument::Compact));
    f.commit();
}

} // namespace work_window_p

using namespace work_window_p;

// The strip above the compose row that the boss drags to make the input taller or shorter.
class WorkWindow::Grip : public QWidget {
public:
    // The window is both the parent and the plain pointer _w, so the grip cannot outlive the
    // window that its mouse handlers change.
    explicit Grip(WorkWindow* w) : QWidget(w), _w(w) {
        setFixedHeight(GRIP_H);
        setCursor(Qt::SizeVerCursor);
        setToolTip(WorkWindow::tr("끌어서 입력칸 높이 조절"));
    }
    bool dragging = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(dragging ? GRIP_BAR_DRAG : GRIP_BAR);
        const double cx = width() / 2.0;
        const double cy = height() / 2.0;
        p.drawRoundedRect(QRectF(cx - 18, cy - 3.5, 36, 2.5), 1.25, 1.25);
        p.drawRoundedRect(QRectF(cx - 18, cy + 1, 36, 2.5), 1.25, 1.25);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton)
            return;
        dragging = true;
        _press_y = e->globalPosition().y();
        _press_base = _w->_input_base;
        update();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!dragging)
            return;
        // The upper bound is 55 % of the window's height but at least 64: a window 800 high allows
        // 440, one 100 high allows 64. Since std::clamp needs its lower bound at or below the
        // upper one, INPUT_MIN_H must not exceed 64.
        const double top = std::max(64.0, 0.55 * _w->_window_h());
        // The height is worked out from the values at the press rather than from the last move, so
        // rounding does not add up. Screen y grows downward, hence the order of the subtraction: a
        // press at 700 with a base of 60, dragged to 650, asks for 110.
        _w->_set_input_base(std::clamp(_press_base + (_press_y - e->globalPosition().y()), INPUT_MIN_H, top));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (!dragging || e->button() != Qt::LeftButton)
            return;
        dragging = false;
        // The file is written once per drag, at the release; the moves before it change just the
        // window. saved_input_h() reads this value back at the next start and at each change of
        // the window's size mode.
        ConfigFile::write(ui_file(), ui_section(), QStringLiteral("input_h"), _w->_input_base);
        update();
    }

private:
    WorkWindow* _w;
    double _press_y = 0;
    double _press_base = 0;
};

WorkWindow::WorkWindow(QWidget* parent) : QFrame(parent), clock(&Clock::system()) {
    setObjectName(QStringLiteral("work_window"));
    _uploads = new StepCardUploads(this);
    setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the card's fill and frame on the window itself instead of passing them
    // to its children. The dot in .QLabel matches plain QLabel objects and leaves out subclasses.
    setStyleSheet(QStringLiteral("#work_window { %1 } .QLabel { color: white; } QToolTip { color: white; }")
                      .arg(UiKit::card_box(PANEL)) +
                  UiKit::button_rules() + UiKit::field_rules() + UiKit::scroll_bar_rules());

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(10, 10, 10, 10);
    box->setSpacing(6);

    // The builders append to layout(), so the box above has to exist first, and the order of these
    // calls is the order of the parts from top to bottom.
    _build_head();
    _build_chips();

    _view = new ChatView(TouchText::touch_ui(), this);
    _view->setMinimumHeight(80);
    // The conversation lies on the panel's own fill.
    if (auto* scroll = _view->findChild<QScrollArea*>())
        UiKit::see_through(scroll);
    QFont mono = LaptopViewer::mono_font();
    _view->mono_font = mono;
    QFont bold = QApplication::font();
    if (bold.family().isEmpty())
        bold.setFamily(QStringLiteral("sans-serif"));
    bold.setWeight(QFont::Bold);
    _view->bold_font = bold;
    // The name is read when the signal arrives, not when the connection is made, so one connection
    // serves whichever employee is open.
    connect(_view, &ChatView::file_open, this, [this](const QString& path) { emit file_requested(emp_name, path); });
    connect(_view, &ChatView::web_open, this, [](const QString& url) { WebLink::open(url); });
    connect(_view, &ChatView::image_open, this, &WorkWindow::_open_image);
    // Picture tiles: the thumbnail of the open employee's stored picture, from the floor's cache.
    _view->image_loader = [this](const QString& rel, ChatView::ImageDone done) {
        ChatImages::texture(bridge, emp_name, rel, [done](const QPixmap& texture, const QString& error) {
            done(texture, error);
        });
    };
    // The tail: the typing bubble with the stop, then the card tray; prompts and questions go between.
    QLayout* tail_box = _view->tail()->layout();
    _build_typing(tail_box);
    _build_prompt(tail_box);
    _handoff_box = new QWidget(_view->tail());
    _handoff_box->setObjectName(QStringLiteral("_handoff_box"));
    auto* hb = new QVBoxLayout(_handoff_box);
    hb->setContentsMargins(0, 0, 0, 0);
    const auto tray_line = [this, hb](const QColor& colour) {
        auto* l = new QLabel(_handoff_box);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("color: %1;").arg(UiKit::css(colour)));
        l->hide();
        hb->addWidget(l);
        return l;
    };
    _cards_line = tray_line(UiKit::C_NOTICE);
    _cards_more = tray_line(UiKit::C_DIM);
    tail_box->addWidget(_handoff_box);

    // The button is a child of the view but lies in no layout, so it floats over the conversation
    // and has to be placed by hand, which frame() and eventFilter() do. It takes no focus, so a
    // press on it leaves the caret in the input.
    _bottom_btn = new QPushButton(QStringLiteral("↓"), _view);
    _bottom_btn->setObjectName(QStringLiteral("_bottom_btn"));
    _bottom_btn->setFocusPolicy(Qt::NoFocus);
    _bottom_btn->setFixedSize(36, 36);
    _bottom_btn->setStyleSheet(QStringLiteral("QPushButton { %1 color: white; font-size: 16px; }")
                                   .arg(UiKit::pill(QColor(60, 70, 92, 230), 18, 0)));
    _bottom_btn->hide();
    connect(_bottom_btn, &QPushButton::clicked, this, &WorkWindow::_scroll_bottom);
    QScrollBar* bar = _view->get_v_scroll_bar();
    connect(bar, &QScrollBar::valueChanged, this, &WorkWindow::_on_scrolled);
    connect(bar, &QScrollBar::rangeChanged, this, [this] { _range_moved = true; });
    _view->installEventFilter(this);
    box->addWidget(_view, 1);

    _activity_row = new QWidget(this);
    auto* ar = new QHBoxLayout(_activity_row);
    ar->setContentsMargins(0, 0, 0, 0);
    _activity = new QLabel(_activity_row);
    _activity->setObjectName(QStringLiteral("_activity"));
    _activity->setTextFormat(Qt::PlainText);
    _activity->setStyleSheet(QStringLiteral("color: %1;").arg(UiKit::css(UiKit::C_DIM)));
    _revive_btn = UiKit::button(ar, tr("다시 출근"), [this] { emit revive_requested(emp_name); });
    _revive_btn->setProperty(UiKit::LOOK, QStringLiteral("primary"));
    // Index 0 puts the label before the button, and the stretch of 1 gives it the spare width,
    // which pushes the button to the right edge.
    ar->insertWidget(0, _activity, 1);
    _activity->hide();
    _revive_btn->hide();
    _activity_row->hide();
    box->addWidget(_activity_row);

    _build_queue(box);

    // A suggestion may be long: its chip wraps to the conversation's width rather than widening the window.
    _suggestion_chip = UiKit::wrap_chip(nullptr, QString(), [this] { _use_suggestion(); });
    _suggestion_chip->setParent(this);
    _suggestion_chip->setObjectName(QStringLiteral("suggestion_chip"));
    _suggestion_chip->hide();
    box->addWidget(_suggestion_chip, 0, Qt::AlignLeft);

    _build_compose();

    // Saved settings: the conversation's text size and the input's base height.
    _text_size = ConfigFile::read(ui_file(), ui_section(), QStringLiteral("text_size"), TEXT_SIZE).toString().toInt();
    // Has to follow the builders, since it sets fonts on the typing label and the input and
    // enables the two size buttons. A saved size that is not in TEXT_SIZES, such as the 0 that
    // toInt() gives for a damaged text, is replaced by the default inside this call.
    _apply_text_size();
    _input_base = saved_input_h();
    _fit_input();

    // The timer is only set up here; showEvent() starts it and hideEvent() stops it, so a hidden
    // window neither animates nor polls.
    _frames.setInterval(FRAME_MS);
    connect(&_frames, &QTimer::timeout, this, &WorkWindow::frame);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { _on_focus_changed(now); });

    _update_size_icon();
    _state->setVisible(expanded);
    hide();
}

// The children go after this body; focus changes while they go must not reach a half-destroyed window.
WorkWindow::~WorkWindow() {
    disconnect(qApp, nullptr, this, nullptr);
    // The uploads end first, so no file is still open when the temporary copies go.
    for (const QPointer<Uploader>& up : std::as_const(_attach_uploads))
        delete up.data();
    for (const Attachment& a : std::as_const(_attach))
        ChatImages::_rm(a.temp);
}

void WorkWindow::_build_head() {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    _disc = new QLabel(this);
    _disc->setFixedSize(DISC, DISC);
    row->addWidget(_disc, 0, Qt::AlignTop);

    auto* col = new QVBoxLayout;
    col->setSpacing(1);
    _title = new Elided(this);
    _title->setObjectName(QStringLiteral("_title"));
    col->addWidget(_title);
    _state = new Elided(this);
    _state->setObjectName(QStringLiteral("_state"));
    QFont sf = _state->font();
    sf.setPixelSize(STATE_SIZE);
    _state->setFont(sf);
    col->addWidget(_state);
    row->addLayout(col, 1);

    const auto head_button = [this, row](const QString& text, const QString& tip, std::function<void()> act) {
        QPushButton* b = UiKit::button(row, text, std::move(act), 34);
        b->setToolTip(tip);
        b->setMinimumWidth(40);
        return b;
    };
    _smaller = head_button(tr("가−"), tr("대화 글씨 작게"), [this] { _step_text_size(-1); });
    _larger = head_button(tr("가+"), tr("대화 글씨 크게"), [this] { _step_text_size(+1); });
    // The button is made without text or tip because both its picture and its tip depend on the
    // mode; _update_size_icon() sets them at the end of the constructor and after each change.
    _size_btn = head_button(QString(), QString(), [this] { set_expanded(!expanded); });
    _size_btn->setIconSize(QSize(18, 18));
    _close = head_button(tr("닫기"), QString(), [this] { close(); });
    qobject_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void WorkWindow::_build_chips() {
    _chip_scroll = new QScrollArea(this);
    _chip_scroll->setObjectName(QStringLiteral("_chip_strip"));
    _chip_scroll->setFixedHeight(CHIP_STRIP_H);
    // With both bars hidden, the horizontal one still holds the scroll position: eventFilter()
    // sets its value while a finger or the mouse drags the strip.
    _chip_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _chip_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _chip_scroll->setWidgetResizable(true);
    _chip_row = new QWidget;
    _chip_layout = new QHBoxLayout(_chip_row);
    _chip_layout->setContentsMargins(0, 0, 0, 0);
    _chip_layout->setSpacing(6);
    _chip_scroll->setWidget(_chip_row);
    UiKit::see_through(_chip_scroll);
    _chip_scroll->viewport()->installEventFilter(this);
    _chip_scroll->hide();
    qobject_cast<QVBoxLayout*>(layout())->addWidget(_chip_scroll);
}

void WorkWindow::_build_compose() {
    auto* box = qobject_cast<QVBoxLayout*>(layout());
    _grip = new Grip(this);
    box->addWidget(_grip);

    _build_picture_strip(box);

    _compose = new QWidget(this);
    auto* row = new QHBoxLayout(_compose);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    _input = new QPlainTextEdit(_compose);
    _input->setObjectName(QStringLiteral("instruction_input"));
    _input->setPlaceholderText(tr("업무를 적어 보내세요"));
    _input->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    _input->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    _input->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _input->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _input->setInputMethodHints(Qt::ImhMultiLine);
    // The shortcut also sends while the button waits for a send, but never to an employee who is off.
    _input->installEventFilter(new SendKeys(_input, [this] {
        if (json_text(employee, "state") != QLatin1String("offline"))
            _send();
    }));
    // Qt runs the filter installed last first, so the window sees the input's events before
    // SendKeys does. Ctrl+Enter gets through to SendKeys because the window's filter returns false
    // for an input event it has not used up.
    _input->installEventFilter(this);
    connect(_input, &QPlainTextEdit::textChanged, this, &WorkWindow::_on_input_changed);
    row->addWidget(_input, 1);
    _build_picture_button(row);

    _send_button = UiKit::button(row, QString(), [this] { _send(); }, COMPOSE_BTN);
    _send_button->setObjectName(QStringLiteral("send_button"));
    _send_button->setAccessibleName(tr("보내기"));
    _send_button->setToolTip(tr("말하기 (Ctrl+Enter)"));
    _send_button->setFixedSize(COMPOSE_BTN, COMPOSE_BTN);
    _send_button->setIcon(send_icon());
    _send_button->setIconSize(QSize(20, 20));
    _send_button->setStyleSheet(QStringLiteral("QPushButton { %1 } QPushButton:disabled { %2 }")
                                    .arg(UiKit::pill(SEND_FILL, 22, 0), UiKit::pill(UiKit::C_CHIP, 22, 0)));
    // The button keeps its fixed size while the input grows, so aligning it to the bottom keeps it
    // beside the last line of the text.
    row->setAlignment(_send_button, Qt::AlignBottom);
    box->addWidget(_compose);
}

// An empty or absent display name falls back to the employee's name. Either way the text is cut,
// so the title, tip and disc can use it directly.
QString WorkWindow::_label() const {
    const QString display = json_text(employee, "displayName");
    return PeerText::cut(display.isEmpty() ? emp_name : display);
}

void WorkWindow::_set_state_line(const QString& text, const QColor& colour) {
    _state->set_text(text);
    _state->set_color(colour);
    _state->setToolTip(text);
}

void WorkWindow::_update_title() {
    const QString label = _label();
    const QString role = PeerText::cut(json_text(employee, "role").trimmed());
    _title->set_text(role.isEmpty() ? label : QStringLiteral("%1 - %2").arg(label, role));
    const QString state = json_text(employee, "state");
    if (expanded) {
        _title->set_color(Qt::white);
    } else {
        const QColor c = States::color(state);
        // Mixes the state's colour 35 % of the way to white, channel by channel: a red of 0.4
        // becomes 0.4 + 0.6 * 0.35 = 0.61, while a channel already at 1 stays.
        _title->set_color(QColor::fromRgbF(c.redF() + (1 - c.redF()) * 0.35f, c.greenF() + (1 - c.greenF()) * 0.35f,
                                           c.blueF() + (1 - c.blueF()) * 0.35f));
    }
    _title->setToolTip(QStringLiteral("%1 (%2 · %3) · %4")
                           .arg(label, PeerText::cut(emp_name), PeerText::cut(json_text(employee, "role"), PeerText::BLOCK),
                                States::label(state)));
    QFont tf = _title->font();
    tf.setPixelSize(expanded ? TITLE_EXPANDED : TITLE_COMPACT);
    tf.setBold(true);
    _title->setFont(tf);
    _title->updateGeometry();

    // The initial disc, its hue fixed by the name; drawn again only when the name or label changed.
    const qreal dpr = devicePixelRatioF();
    // The key holds everything the disc depends on. Two code units of the label are enough,
    // because at most that many are drawn; the pixel ratio is included so that a move to a screen
    // of another density draws the disc again.
    const QString disc_key = emp_name + u'\n' + label.left(2) + u'\n' + QString::number(dpr);
    if (disc_key == _disc_key)
        return;
    _disc_key = disc_key;
    // The picture is made in device pixels and drawn in layout units: at a ratio of 2 it has 68 by
    // 68 pixels, yet the code below still paints on a square of 34.
    QPixmap pm(QSize(DISC, DISC) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The hash is read as a signed 32-bit number and widened to 64 bits before abs(), because the
    // lowest 32-bit value has no positive counterpart in 32 bits. A hash of 0xFFFFFFFF reads as -1
    // and gives hue 1.
    const int hue = int(std::abs(qint64(qint32(TextHash::fnv1a(emp_name)))) % 360);
    p.setBrush(QColor::fromHsvF(hue / 360.0f, 0.42f, 0.52f));
    p.drawEllipse(QRectF(0, 0, DISC, DISC));
    if (!label.isEmpty()) {
        QFont f = font();
        f.setPixelSize(16);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        // A character outside the basic plane, such as an emoji, takes two code units. Cutting
        // between them would leave half a character that cannot be drawn.
        const int end = label.size() > 1 && label.at(0).isHighSurrogate() ? 2 : 1;
        p.drawText(QRectF(0, 0, DISC, DISC), Qt::AlignCenter, label.left(end).toUpper());
    }
    p.end();
    _disc->setPixmap(pm);
}

void WorkWindow::_update_size_icon() {
    _size_btn->setIcon(size_icon(expanded));
    _size_btn->setToolTip(expanded ? tr("최소화 (작게)") : tr("최대화 (화면 전체)"));
}

// Switches the window to the employee in rec, or starts afresh for the one already shown; in the
// latter case the attached pictures stay. The name is set before anything is loaded, since the
// draft keys and the chip cache path below are built from it.
void WorkWindow::open(const QJsonObject& rec) {
    if (json_text(rec, "name") != emp_name)
        _clear_attach(); // the pictures were for the employee shown before
    employee = rec;
    emp_name = json_text(rec, "name");
    _update_title();
    ++_opening;
    ++_gate_serial; // a check still running for the last opening no longer speaks here
    _gate_since_ms = -1;
    _history_too_large = false;
    _history_current = false;
    _messages = {};
    _pending.clear();
    _send_phase.clear();
    _pending_images.clear();
    _sent_base.clear();
    _stop_error.clear();
    _disarm_stop();
    _history_error.clear();
    _stale = false;
    _work_since_ms = json_text(rec, "state") == QLatin1String("working") ? clock->mono_ms() : 0;
    _stick = true;
    _stick_frames = 0;
    _hold_frames = 0;
    _cards = {};
    _steps = {};
    _card_failures.clear();
    _waiting = 0;
    _talk = false;
    _refresh_handoffs();
    _load_handoffs();
    _view->show_message(literal_bb(tr("대화 기록을 불러오는 중...")));
    // What the last good answer held, at once, until this opening's answer comes.
    _messages = _read_history_cache();
    if (!_messages.isEmpty())
        _render_converted(); // a long cached conversation, too, over as many turns as it takes
    // setPlainText() fires textChanged, which runs _on_input_changed(). The flag stops that
    // handler from writing the text just read back into the drafts, while the input's height is
    // still fitted.
    _restoring_draft = true;
    _input->setPlainText(Drafts::get_value(QStringLiteral("input:") + emp_name).toString());
    _restoring_draft = false;
    // Pictures of a send that failed while another employee was shown.
    QStringList kept_pictures;
    for (const QJsonValue& v : Drafts::get_value(pictures_draft_key(emp_name)).toArray()) {
        if (v.isString() && !v.toString().isEmpty())
            kept_pictures.append(v.toString());
    }
    // The stored list is emptied as soon as it has been read, so the same pictures are not
    // attached again at the next opening.
    Drafts::set_value(pictures_draft_key(emp_name), QJsonValue());
    if (!kept_pictures.isEmpty())
        _restore_attach(kept_pictures);
    _fit_input();
    set_suggestion(QString());
    show(); // its place among the office screen's windows is kept
    _acc_history = POLL_HISTORY; // the history poll's check runs on the next frame
    _forget_prompt();
    _update_state();
    _update_activity();
    _load_history();
    reload_mcp();
    // The queue is emptied and drawn before the request goes out, so the previous employee's
    // entries are not shown under the new name while the answer is on its way.
    _queue = {};
    _queue_note.clear();
    _render_queue();
    _load_queue();
}

void WorkWindow::close() {
    // A second call on a hidden window does nothing, so closed() is sent once for each time the
    // window was shown. The window itself lives on, and emp_name stays set until the next open().
    if (isHidden())
        return;
    if (_input->hasFocus())
        _input->clearFocus();
    if (QInputMethod* im = QGuiApplication::inputMethod())
        im->hide();
    hide();
    emit closed();
}

void WorkWindow::back() {
    // Works in two steps: the first call takes the focus out of a text field and keeps the window
    // open, and the next one closes it. input_has_focus() has already made sure that focusWidget()
    // is not null.
    if (input_has_focus()) {
        QApplication::focusWidget()->clearFocus();
        return;
    }
    close();
}

void WorkWindow::set_expanded(bool on) {
    expanded = on;
    _update_size_icon();
    // Starts from the saved height rather than the current one, so shrinking and growing the
    // window again brings back the full height. The compact mode lowers the height for display
    // alone and writes nothing to the file.
    const double saved = saved_input_h();
    _set_input_base(on ? saved : std::min(saved, COMPACT_INPUT_H));
    _state->setVisible(on);
    _update_title();
    if (_stick)
        _stick_frames = STICK_FRAMES; // the rows wrap anew at the other width
    emit mode_changed(on);
}

bool WorkWindow::input_has_focus() const {
    if (isHidden())
        return false;
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        return false;
    // inherits() compares class names along the whole chain of base classes, so subclassed fields
    // count too. A field inside a card in the conversation counts as much as the main input, since
    // any descendant of the window is accepted.
    return focus->inherits("QLineEdit") || focus->inherits("QPlainTextEdit") || focus->inherits("QTextEdit");
}

void WorkWindow::on_reply(const QString& name) {
    if (isHidden() || name != emp_name)
        return;
    _load_history();
    // The second load catches an answer that was not yet in the history at the first. By the time
    // it runs the user may have closed the window or opened someone else, hence the repeated test
    // of both.
    QTimer::singleShot(REPLY_RELOAD_MS, this, [this, name] {
        if (!isHidden() && emp_name == name)
            _load_history();
    });
}

// --- Chip strip ---------------------------------------------------------------------------------------

QString WorkWindow::_file_safe(const QString& name) {
    QString out = name;
    // Each character that a file name cannot hold on some platform becomes an underscore, one for
    // one: "a/b:c" becomes "a_b_c". Without this a slash in a name would point into another
    // folder.
    for (QChar& c : out) {
        if (QStringView(u":/\\?*\"|%<>").contains(c))
            c = u'_';
    }
    return out;
}

QString WorkWindow::chip_cache_path(const QString& name) {
    return FloorData::path(QStringLiteral("history")) + u'/' + _file_safe(name) + QStringLiteral(".chips.json");
}

QString WorkWindow::_product_name(const QString& name) {
    const QString t = name.trimmed();
    // Keeps the first word and raises its first letter, so "file search" becomes "File". A name of
    // nothing but spaces has no word and is returned as it came.
    QString word = t.section(u' ', 0, 0, QString::SectionSkipEmpty);
    if (word.isEmpty())
        return name;
    return word.left(1).toUpper() + word.mid(1);
}

QStringList WorkWindow::chips() const {
    QStringList out = _tools;
    for (const QJsonValue& v : _servers) {
        if (v.isObject())
            out.append(json_text(v.toObject(), "name"));
    }
    return out;
}

void WorkWindow::_read_chip_cache() {
    if (emp_name.isEmpty())
        return;
    // On a missing or unreadable file, or one that holds no JSON object, both lists are left as
    // they are. That is why reload_mcp() empties them before calling this.
    QFile f(chip_cache_path(emp_name));
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    if (!doc.isObject())
        return;
    _tools.clear();
    for (const QJsonValue& v : doc.object().value(QStringLiteral("tools")).toArray()) {
        if (v.isString())
            _tools.append(v.toString());
    }
    _servers = doc.object().value(QStringLiteral("servers")).toArray();
}

void WorkWindow::_write_chip_cache() const {
    if (emp_name.isEmpty())
        return;
    const QJsonObject o{{QStringLiteral("tools"), QJsonArray::fromStringList(_tools)},
                        {QStringLiteral("servers"), _servers}};
    write_cache(chip_cache_path(emp_name), QJsonDocument(o));
}

void WorkWindow::reload_mcp() {
    // Each call takes a new number, which makes the answers to all earlier calls stale, including
    // those for the same employee. It is raised before the early returns, so an answer still on
    // its way cannot fill chips that were just cleared.
    const int serial = ++_chip_serial;
    const QString engine = json_text(employee, "engine");
    // An absent engine name counts as "claude". With another engine, or with a role set in _me,
    // the strip is emptied and nothing is requested.
    if ((!engine.isEmpty() && engine != QLatin1String("claude")) || !_me.isEmpty()) {
        _tools.clear();
        _servers = {};
        _render_chips();
        return;
    }
    _tools.clear();
    _servers = {};
    _read_chip_cache();
    _render_chips();
    if (!bridge || emp_name.isEmpty())
        return;
    const QString name = emp_name;
    QPointer<WorkWindow> self(this);
    // Decides whether an answer may still be used. The test of self must come first, since the
    // window can be gone by then and the rest reads its members. An answer without ok is dropped,
    // so the chips from the cache stay after a failure.
    const auto matters = [self, serial, name](const QJsonObject& res) {
        return self && serial == self->_chip_serial && name == self->emp_name && !self->isHidden() &&
               res.value(QStringLiteral("ok")).toBool();
    };
    bridge->request(QStringLiteral("employee.tools"), {{QStringLiteral("name"), name}},
                    [self, matters](const QJsonObject& res) {
                        if (!matters(res))
                            return;
                        QStringList tools;
                        for (const QJsonValue& v :
                             res.value(QStringLiteral("result")).toObject().value(QStringLiteral("tools")).toArray()) {
                            const QJsonObject t = v.toObject();
                            if (json_text(t, "kind") == QLatin1String("factory") &&
                                t.value(QStringLiteral("enabled")).toBool() && !json_text(t, "name").isEmpty())
                                tools.append(json_text(t, "name"));
                        }
                        self->_tools = tools;
                        self->_render_chips();
                        // The two answers arrive independently, and each replaces its own list.
                        // The file written after the first one therefore still holds the cached
                        // state of the other list, until the second answer brings that up to date.
                        self->_write_chip_cache();
                    });
    bridge->request(QStringLiteral("employee.mcp.list"), {{QStringLiteral("name"), name}},
                    [self, matters](const QJsonObject& res) {
                        if (!matters(res))
                            return;
                        self->_servers =
                            res.value(QStringLiteral("result")).toObject().value(QStringLiteral("servers")).toArray();
                        self->_render_chips();
                        self->_write_chip_cache();
                    });
}

void WorkWindow::_render_chips() {
    while (QLayoutItem* item = _chip_layout->takeAt(0)) {
        // The stretch at the end of the row is an item without a widget; deleting the null pointer
        // it returns does nothing, so it needs no case of its own.
        delete item->widget();
        delete item;
    }
    const auto add = [this](const QString& name, const QString& status) {
        const bool tool = status == QLatin1String("tool");
        QPushButton* b = UiKit::button(nullptr, PeerText::cut(_product_name(name)), [this, tool] {
            // A drag that ends on a chip can still make the button report a click. eventFilter()
            // notes the time at which a drag begins, and a click within the guard time after it is
            // ignored, so scrolling the strip opens no window.
            if (clock->mono_ms() - _chip_drag_ms <= CHIP_DRAG_GUARD_MS)
                return;
            if (tool)
                emit tools_requested(emp_name);
            else
                emit mcp_requested(emp_name);
        }, 26);
        b->setObjectName(QStringLiteral("chip"));
        b->setFixedHeight(26);
        b->setIcon(QIcon(QPixmap::fromImage(status_dot(status))));
        b->setIconSize(QSize(12, 12));
        QColor tint = status_color(status);
        tint.setAlphaF(0.22f);
        QColor hover = tint;
        hover.setAlphaF(0.36f);
        b->setStyleSheet(QStringLiteral("QPushButton { %1 color: white; font-size: 13px; }"
                                        " QPushButton:hover { %2 }")
                             .arg(UiKit::pill(tint, 10, 9), UiKit::pill(hover, 10, 9)));
        const QString who = PeerText::cut(name);
        b->setToolTip(tool ? tr("%1 · 팩토리 도구 (켜짐)\n누르면 [도구] 창").arg(who)
                           : tr("%1 · %2\n누르면 연결 상태와 로그인 창을 엽니다").arg(who, status_text(status)));
        b->installEventFilter(this);
        _chip_layout->addWidget(b);
    };
    for (const QString& t : std::as_const(_tools))
        add(t, QStringLiteral("tool"));
    for (const QJsonValue& v : std::as_const(_servers)) {
        if (v.isObject())
            add(json_text(v.toObject(), "name"), json_text(v.toObject(), "status"));
    }
    _chip_layout->addStretch(1);
    // The stretch added above is itself an item, so a count of 1 means that there are no chips,
    // and the strip gives up its place.
    _chip_scroll->setVisible(_chip_layout->count() > 1);
}

// --- Text size and input height ---------------------------------------------------------------------------

void WorkWindow::_apply_text_size(bool items_follow) {
    if (std::find(std::begin(TEXT_SIZES), std::end(TEXT_SIZES), _text_size) == std::end(TEXT_SIZES))
        _text_size = TEXT_SIZE;
    // The view's second argument is the reverse of items_follow: when the caller is about to
    // render all rows anew, changing the present ones first would be wasted work.
    _view->set_text_size(_text_size, !items_follow);
    QFont typing = _typing->font();
    typing.setPixelSize(_text_size);
    _typing->setFont(typing);
    QFont f = _input->font();
    f.setPixelSize(_text_size + 1);
    _input->setFont(f);
    // The buttons go grey at the two ends of TEXT_SIZES, which works as long as the table is in
    // ascending order.
    _smaller->setEnabled(_text_size != TEXT_SIZES[0]);
    _larger->setEnabled(_text_size != std::end(TEXT_SIZES)[-1]);
    _fit_input();
}

void WorkWindow::_step_text_size(int d) {
    const auto* at = std::find(std::begin(TEXT_SIZES), std::end(TEXT_SIZES), _text_size);
    if (at == std::end(TEXT_SIZES))
        at = std::find(std::begin(TEXT_SIZES), std::end(TEXT_SIZES), TEXT_SIZE);
    const int count = int(std::size(TEXT_SIZES));
    // The index is held within the table, so a step past either end gives the size already set,
    // and the test below returns before anything is written or drawn.
    const int i = std::clamp(int(at - std::begin(TEXT_SIZES)) + d, 0, count - 1);
    if (TEXT_SIZES[i] == _text_size)
        return;
    _text_size = TEXT_SIZES[i];
    ConfigFile::write(ui_file(), ui_section(), QStringLiteral("text_size"), _text_size);
    // The conversation's rows are built once, by the render, at the new size.
    const bool items_follow = !_messages.isEmpty() || !_pending.isEmpty();
    _apply_text_size(items_follow);
    if (items_follow)
        _render();
}

QString WorkWindow::_scale_bb(const QString& bb, int size) {
    if (size == TEXT_SIZE)
        return bb;
    // At most six digits are accepted, so toInt() cannot overflow; a tag with a longer number is
    // not matched and passes through unchanged.
    static const QRegularExpression tag(QStringLiteral("\\[font_size=(\\d{1,6})\\]"));
    QString out;
    qsizetype last = 0;
    auto it = tag.globalMatch(bb);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(bb).mid(last, m.capturedStart() - last);
        const int n = m.captured(1).toInt();
        // Scales in proportion to the default size: with a size half as large again as TEXT_SIZE,
        // [font_size=20] becomes [font_size=30]. The product is taken as a double and rounded once
        // at the end.
        out += QStringLiteral("[font_size=%1]").arg(qRound(double(n) * size / TEXT_SIZE));
        last = m.capturedEnd();
    }
    out += QStringView(bb).mid(last);
    return out;
}

double WorkWindow::_window_h() const {
    const QWidget* w = window();
    // The height is that of the top-level window, not of this panel. Before it has a height,
    // INPUT_MAX_H stands in, so the bounds derived from it do not shrink to zero.
    return w && w->height() > 0 ? w->height() : INPUT_MAX_H;
}

void WorkWindow::_set_input_base(double h) {
    if (std::abs(h - _input_base) < 0.01)
        return;
    _input_base = h;
    _fit_input();
}

void WorkWindow::_fit_input() {
    if (!_input)
        return;
    const QFontMetricsF fm(_input->font());
    const double line_h = fm.lineSpacing();
    const QMargins cm = _input->contentsMargins();
    const double doc_margin = _input->document()->documentMargin();
    const double margins = cm.top() + cm.bottom() + 2 * doc_margin;
    int rows = 0;
    // Counts lines as wrapped on screen, not paragraphs: one long paragraph over three lines
    // counts three. A block that has not been laid out yet reports no lines and still counts as
    // one.
    for (QTextBlock b = _input->document()->begin(); b.isValid(); b = b.next())
        rows += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    rows = std::max(rows, 1);
    const double usable = _input->width() - cm.left() - cm.right() - 2 * doc_margin - 12;
    // The placeholder is not part of the document, so the loop above sees one empty line. Its
    // wrapped height is measured separately, and a width of 40 or less is skipped as too narrow to
    // measure. The 0.01 keeps a tiny rounding excess from adding a row.
    if (_input->toPlainText().isEmpty() && !_input->placeholderText().isEmpty() && usable > 40) {
        const QRectF r = fm.boundingRect(QRectF(0, 0, usable, 1e6), Qt::TextWordWrap, _input->placeholderText());
        rows = std::max(rows, int(std::ceil(r.height() / line_h - 0.01)));
    }
    const double need = rows * line_h + margins + 4;
    double cap = std::max(_input_base, 0.4 * _window_h());
    // Rounds the limit down to whole lines, so that the last visible line is not cut in half. With
    // a window of 800, a base of 60, margins of 10 and lines of 20, the limit goes from 320 to
    // 310, which is 15 lines. It never falls below the base, which the clamp below needs.
    cap = std::max(_input_base, margins + std::floor((cap - margins) / line_h) * line_h);
    const double h = std::clamp(need, _input_base, cap);
    // A new height makes the input send a resize event, and eventFilter() answers that with
    // another call of this method. Leaving an unchanged height alone is what ends the circle.
    if (std::abs(h - _input->height()) > 0.5 || _input->minimumHeight() != qRound(h)) {
        _input->setFixedHeight(qRound(h));
        _caret_pending = true;
    }
}

// --- Focus, frames and events ---------------------------------------------------------------------------

void WorkWindow::_on_focus_changed(QWidget* now) {
    if (isHidden() || !now || !_view->tail()->isAncestorOf(now))
        return;
    // A card's field or button in the tail: once the on-screen keyboard has settled, bring it into view.
    _focus_target = now;
    _focus_due = clock->mono_ms() + FOCUS_SCROLL_MS;
}

void WorkWindow::frame() {
    const qint64 now = clock->mono_ms();
    // Seconds since the last tick, not below zero. The accumulators below add this up, so the
    // polls keep their pace even when ticks come late.
    const double dt = std::max<qint64>(0, now - _last_ms) / 1000.0;
    _last_ms = now;
    if (isHidden())
        return;

    if (_focus_target && now >= _focus_due) {
        // The scroll happens only if the widget still has the focus after the delay. Either way
        // the target is dropped, so each focus change is handled once.
        if (QApplication::focusWidget() == _focus_target)
            _view->ensure_visible(_focus_target);
        _focus_target = nullptr;
    }
    if (_caret_pending) {
        // Set by _fit_input() after a change of height. The flag puts the scroll to the caret off
        // until a tick, when the new height is in place.
        _caret_pending = false;
        _input->ensureCursorVisible();
    }
    // 1. Keep the end in view for a few frames after new rows came, while they settle; or keep the
    // reader where they were while the rows are rebuilt.
    if (const QScrollBar* bar = _view->get_v_scroll_bar()) {
        // Sticking to the end goes first, and a held position is restored only when that does not
        // apply. Both counters run down by one per tick, after which the scroll bar is left to the
        // user.
        if (_stick_frames > 0 && _stick) {
            --_stick_frames;
            _set_scroll(bar->maximum());
        } else if (_hold_frames > 0) {
            --_hold_frames;
            _set_scroll(_hold_value);
        }
    }
    _range_moved = false;
    // 2. The way back to the end.
    if (const QScrollBar* bar = _view->get_v_scroll_bar()) {
        const bool far = bar->maximum() - bar->value() > BOTTOM_SLACK && bar->maximum() > BOTTOM_SLACK;
        _bottom_btn->setVisible(far);
        if (far)
            _bottom_btn->move(_view->width() - _bottom_btn->width() - 14, _view->height() - _bottom_btn->height() - 10);
    }
    // 3. The dots of the activity line and the typing bubble, the stop's arming, the unconfirmed sends.
    _acc_dots += dt;
    if (_acc_dots >= DOTS_EVERY) {
        _acc_dots = 0;
        ++_dots;
        if (!_activity->isHidden() || !_typing_row->isHidden())
            _update_activity();
    }
    // An armed stop lapses by itself after STOP_ARM_MS, so a first press made long ago does not
    // turn a later one into a confirmation.
    if (_stop_armed && now - _stop_armed_ms >= STOP_ARM_MS)
        _disarm_stop();
    _give_up_due(now);
    _approval_tick(now);
    const bool working = json_text(employee, "state") == QLatin1String("working");
    // 4. The employee's record, while it works.
    _acc_state += dt;
    if (_acc_state >= POLL_STATE) {
        _acc_state = 0;
        if (working)
            refresh_state();
    }
    // 5. The history, while an answer is expected.
    _acc_history += dt;
    if (_acc_history >= POLL_HISTORY) {
        _acc_history = 0;
        // A last message from the user means that an answer is still due, even if the record does
        // not say "working". This keeps the history polled until the reply shows up.
        const bool boss_last = !_messages.isEmpty() &&
                               json_text(_messages.last().toObject(), "role") == QLatin1String("user");
        // Not while the last request is still on its way: on a slow link each poll would drop the
        // answer before it, and none would ever show.
        const bool waiting = _history_wait_ms >= 0 && now - _history_wait_ms < qint64(HISTORY_WAIT_MAX * 1000);
        if ((working || !_pending.isEmpty() || boss_last) && !waiting)
            _load_history();
    }
}

void WorkWindow::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    _last_ms = clock->mono_ms(); // a hidden spell does not count
    _frames.start();
}

void WorkWindow::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    _frames.stop();
}

// The panel takes every press, release, move and wheel that reaches it, so nothing goes through to the
// office behind it.
void WorkWindow::mousePressEvent(QMouseEvent* event) { event->accept(); }
void WorkWindow::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void WorkWindow::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void WorkWindow::wheelEvent(QWheelEvent* event) { event->accept(); }

void WorkWindow::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // The fit waits for the next turn of the event loop, because the layout may not have given the
    // input its new width yet, and the wrapped line count depends on that width.
    QTimer::singleShot(0, this, [this] { _fit_input(); });
}

bool WorkWindow::eventFilter(QObject* watched, QEvent* event) {
    // The chip strip and the view get this filter before the input is built, so events can arrive
    // here while _input is not yet there.
    if (_input && watched == _input->viewport() && _drop_event(event))
        return true;
    if (watched == _input) {
        if (_paste_picture(event))
            return true;
        if (event->type() == QEvent::Resize)
            QTimer::singleShot(0, this, [this] { _fit_input(); });
        // A tap on a field that already has the focus causes no focus change, so a keyboard the
        // user has put away would stay hidden. An empty keyboard rectangle is taken as the sign
        // that it is not showing.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && _input->hasFocus()) {
            QInputMethod* im = QGuiApplication::inputMethod();
            if (im && im->keyboardRectangle().height() <= 0 && !_input->isReadOnly())
                im->show();
        }
        return false;
    }
    // The chip strip scrolls sideways by dragging, from its background or from a chip.
    const bool on_strip = watched == _chip_scroll->viewport() ||
                          (watched->objectName() == QLatin1String("chip") && _chip_row->isAncestorOf(qobject_cast<QWidget*>(watched)));
    const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
                       event->type() == QEvent::MouseButtonRelease;
    if (on_strip && mouse) {
        QScrollBar* bar = _chip_scroll->horizontalScrollBar();
        const auto* me = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (me->button() == Qt::LeftButton) {
                _chip_pressed = true;
                _chip_dragging = false;
                _chip_press_x = qRound(me->globalPosition().x());
                _chip_press_scroll = bar->value();
            }
            break;
        case QEvent::MouseMove:
            if (_chip_pressed) {
                const int dx = qRound(me->globalPosition().x()) - _chip_press_x;
                // A press turns into a drag once the pointer is more than 8 pixels away, so a
                // slightly shaky tap still counts as a click. From then on the strip follows even
                // if the pointer comes back within that distance.
                if (!_chip_dragging && std::abs(dx) > 8) {
                    _chip_dragging = true;
                    _chip_drag_ms = clock->mono_ms();
                }
                if (_chip_dragging)
                    bar->setValue(_chip_press_scroll - dx);
            }
            break;
        case QEvent::MouseButtonRelease:
            _chip_pressed = false;
            _chip_dragging = false;
            break;
        default:
            break;
        }
        // The event is passed on even during a drag, so the chip gets its press and release and
        // does not stay drawn as pressed. The click that may come of it is sorted out by the guard
        // in _render_chips().
        return false;
    }
    // A new size of the view moves its lower right corner, so the floating button is placed again
    // at once, and a reader who was at the end of the conversation is kept there.
    if (watched == _view && event->type() == QEvent::Resize) {
        if (_bottom_btn->isVisible())
            _bottom_btn->move(_view->width() - _bottom_btn->width() - 14,
                              _view->height() - _bottom_btn->height() - 10);
        if (_stick)
            _scroll_bottom();
    }
    return QFrame::eventFilter(watched, event);
}

// --- Reconnection and role --------------------------------------------------------------------------------

void WorkWindow::on_reconnected() {
    // Asks again for everything that may have changed while the connection was down. Unlike
    // open(), it clears neither the conversation nor the input first, so the user can go on
    // reading and typing.
    if (isHidden() || emp_name.isEmpty())
        return;
    _load_history();
    _load_handoffs();
    refresh_state();
    reload_mcp();
    _load_queue();
}

void WorkWindow::set_role(const QJsonObject& role, int api) {
    // Has to be read before _me and _api change, since the comparison below needs the answer under
    // the old role. The conversation is drawn again only when that answer differs.
    const bool asked = _question_shown();
    _me = role;
    _api = api;
    if (!isHidden()) {
        _update_state();
        _render_queue();
        _update_activity();
        if (asked != _question_shown() && (!_messages.isEmpty() || !_pending.isEmpty()))
            _render(); // the question pointer comes or goes with the card
    }
}

// The grip, the input row and the picture strip come and go together, but the strip appears only
// when pictures are attached, so an empty one takes up no room.
void WorkWindow::_show_compose(bool shown) {
    _compose->setVisible(shown);
    _grip->setVisible(shown);
    _picture_strip->setVisible(shown && !_attach.isEmpty());
}

void WorkWindow::_on_input_changed() {
    // Saves the text on each change under the employee's own key, so closing the window or
    // switching to someone else loses nothing. An emptied input is stored too and replaces the
    // older draft.
    if (!_restoring_draft && !emp_name.isEmpty())
        Drafts::set_value(QStringLiteral("input:") + emp_name, _input->toPlainText());
    _update_suggestion_chip();
    _fit_input();
}

QString WorkWindow::state_text() const { return _state->text(); }
QString WorkWindow::title_text() const { return _title->text(); }
