#include "laptop/messenger.h"

#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/states.h"
#include "core/team_colors.h"
#include "core/touch_text.h"
#include "core/ui_kit.h"
#include "laptop/avatar.h"
#include "laptop/boss_laptop.h"
#include "work/ask_relay.h"
#include "work/handoff/handoff.h"
#include "work/handoff/handoff_requests.h"
#include "work/handoff/step_card.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <cmath>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace {
// Takes a row out of its column at once; it is freed later, as its own press may be what cleared it.
void drop_row(QLayoutItem* item) {
    if (QWidget* w = item->widget()) {
        w->hide();
        w->setParent(nullptr);
        w->deleteLater();
    }
    delete item;
}

QColor rgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); }

// A widget shown inside a visible parent activates every layout above it, so rows added one by one
// would lay the whole column out again for each: the column's layout is off while rows change and
// runs once afterwards.
void changing_rows(QLayout* column, const std::function<void()>& change) {
    column->setEnabled(false);
    change();
    column->setEnabled(true);
    column->invalidate();
    column->activate();
}

// One frame: live lines and list changes coming in a burst are drawn together.
constexpr int FRAME_MS = 16;
// The most live lines drawn in one frame.
constexpr qsizetype LIVE_PER_FRAME = 20;

// The most characters of one logged line that are laid out.
constexpr int LINE_CHARS = 4000;

const QColor BOSS_TEXT = rgb(0.12, 0.1, 0.05);
const QColor EMP_TEXT = rgb(0.93, 0.95, 1.0);

struct StatusRow {
    const char* status;
    const char* line;
};
constexpr StatusRow HANDOFF_STATUS[] = {
    {"pending", QT_TRANSLATE_NOOP("Messenger", "승인을 기다리는 중")},
    {"queued", QT_TRANSLATE_NOOP("Messenger", "승인함 · %1님이 하던 일을 끝내면 전달됩니다")},
    {"delivered", QT_TRANSLATE_NOOP("Messenger", "승인함 · %1님이 진행 중")},
    {"done", QT_TRANSLATE_NOOP("Messenger", "완료 · %1님이 끝냈습니다")},
    {"rejected", QT_TRANSLATE_NOOP("Messenger", "반려함")},
};

QLabel* plain(const QString& text, int px, const QColor& color) {
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("font-size: %1px; color: %2; background: transparent;").arg(px).arg(UiKit::css(color)));
    return l;
}

// The width of a label's longest line, measured to the fraction of a pixel and rounded up, so that a
// label that width never wraps a line.
qreal widest_line(const QLabel* label) {
    const QFontMetricsF fm(label->font());
    qreal widest = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return std::ceil(widest);
}
} // namespace

const QColor Messenger::BOSS_BUBBLE = rgb(1.0, 0.85, 0.35);
const QColor Messenger::EMP_BUBBLE = rgb(0.22, 0.25, 0.33);

Messenger::Messenger(BossLaptop* host) : BossApp(host) {
    setObjectName(QStringLiteral("messenger"));
    auto* split = new QHBoxLayout;
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(8);
    _box->addLayout(split, 1);

    _list_scroll = UiKit::see_through(new QScrollArea(this));
    _list_scroll->setObjectName(QStringLiteral("messenger_list"));
    _list_scroll->setWidgetResizable(true);
    auto* list_body = new QWidget;
    list_body->setObjectName(QStringLiteral("messenger_list_body"));
    _list = new QVBoxLayout(list_body);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(4);
    _list->addStretch(1);
    _list_scroll->setWidget(list_body);
    UiKit::see_through(_list_scroll);
    split->addWidget(_list_scroll);

    _pane = new QWidget(this);
    _pane->setObjectName(QStringLiteral("messenger_chat"));
    auto* pane = new QVBoxLayout(_pane);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(6);
    _header = new QHBoxLayout;
    _header->setSpacing(8);
    _back = UiKit::button(_header, QStringLiteral("←"), [this] { _show_detail(false); }, 30);
    _back->setFixedWidth(40);
    _head_avatar = new QWidget;
    _head_avatar->setFixedSize(30, 30);
    _header->addWidget(_head_avatar);
    _head_title = plain(QString(), 15, Qt::white);
    _head_title->setObjectName(QStringLiteral("messenger_title"));
    _head_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _header->addWidget(_head_title, 1);
    pane->addLayout(_header);

    _chat_scroll = UiKit::see_through(new QScrollArea(_pane));
    _chat_scroll->setWidgetResizable(true);
    _chat_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* chat_body = new QWidget;
    chat_body->setObjectName(QStringLiteral("messenger_chat_body"));
    _chat = new QVBoxLayout(chat_body);
    _chat->setContentsMargins(4, 4, 4, 4);
    _chat->setSpacing(6);
    _chat->addStretch(1);
    _chat_scroll->setWidget(chat_body);
    UiKit::see_through(_chat_scroll);
    pane->addWidget(_chat_scroll, 1);
    // A chat read at its end stays at its end when its lines take another height (the window's width
    // changed, a card was drawn again); one scrolled back stays where the boss left it.
    QScrollBar* bar = _chat_scroll->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int v) { _at_end = v >= bar->maximum() - 2; });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int max) {
        if (_at_end)
            bar->setValue(max);
    });

    _call_row = new QWidget(_pane);
    auto* call = new QHBoxLayout(_call_row);
    call->setContentsMargins(0, 0, 0, 0);
    _call = UiKit::button(call, QString(), [this] { _say(); }, 52);
    _call->setObjectName(QStringLiteral("messenger_call"));
    pane->addWidget(_call_row);
    split->addWidget(_pane, 1);
    // The bubbles' and time labels' looks are rules of the app rather than sheets of their own: a
    // style sheet per widget is parsed again for each, which a chat of many lines pays for.
    setStyleSheet(UiKit::scroll_bar_rules() + UiKit::button_rules() +
                  QStringLiteral("QWidget#messenger_list_body, QWidget#messenger_chat_body { background: transparent; }"
                                 "QLabel#messenger_bubble { font-size: 14px; border-radius: 12px; padding: 6px 3px; }"
                                 "QLabel#messenger_bubble[boss=\"true\"] { color: %1; background: %2; border-top-right-radius: 4px; }"
                                 "QLabel#messenger_bubble[boss=\"false\"] { color: %3; background: %4; border-top-left-radius: 4px; }"
                                 "QLabel#messenger_time { font-size: 11px; color: %5; background: transparent; }")
                      .arg(UiKit::css(BOSS_TEXT), UiKit::css(BOSS_BUBBLE), UiKit::css(EMP_TEXT), UiKit::css(EMP_BUBBLE),
                           UiKit::css(UiKit::C_DIM)));
    _call_row->hide();
    _live_timer = new QTimer(this);
    _live_timer->setSingleShot(true);
    _live_timer->setInterval(FRAME_MS);
    connect(_live_timer, &QTimer::timeout, this, &Messenger::_draw_live);
    _list_timer = new QTimer(this);
    _list_timer->setSingleShot(true);
    _list_timer->setInterval(FRAME_MS);
    connect(_list_timer, &QTimer::timeout, this, &Messenger::refresh_list);
}

bool Messenger::_narrow() const { return ui && ui->width() < 720; }

// ---------------------------------------------------------------------------------------------
// Opening, layout and the list

void Messenger::opened() {
    _open.clear();
    _call_row->hide();
    _head_title->clear();
    _head_avatar->hide();
    _clear_chat();
    if (!_narrow())
        _add_note(tr("왼쪽에서 직원을 고르세요"));
    _list_scroll->show();
    _pane->setVisible(!_narrow());
    refresh_list();
    _update_layout();
}

void Messenger::floor_changed() {
    ++_floor_serial;
    ++_serial; // a log asked for on the old floor is dropped
    _calling = false;
    opened();
}

bool Messenger::back() {
    if (_narrow() && _pane->isVisible() && _list_scroll->isHidden()) {
        _show_detail(false);
        return true;
    }
    return false;
}

void Messenger::resizeEvent(QResizeEvent* e) {
    BossApp::resizeEvent(e);
    _update_layout();
}

void Messenger::_update_layout() {
    const bool narrow = _narrow();
    _back->setVisible(narrow);
    if (narrow) {
        _list_scroll->setMaximumWidth(QWIDGETSIZE_MAX);
        _list_scroll->setMinimumWidth(0);
        if (_open.isEmpty()) {
            _list_scroll->show();
            _pane->hide();
        } else if (_list_scroll->isVisibleTo(this) && _pane->isVisibleTo(this)) {
            // Narrowed with a chat open: the chat keeps the whole width, the list is one step back.
            _list_scroll->hide();
            _pane->show();
        }
    } else {
        const int w = std::min(300, int(0.34 * (ui ? ui->width() : width())));
        _list_scroll->setFixedWidth(w);
        _list_scroll->show();
        _pane->show();
    }
    QTimer::singleShot(0, this, [self = QPointer<Messenger>(this)] {
        if (self)
            self->_relayout_bubbles();
    });
}

void Messenger::_show_detail(bool show) {
    if (!_narrow())
        return;
    _list_scroll->setVisible(!show);
    _pane->setVisible(show);
    if (show) // fitted again at the pane's own width, once it has one
        QTimer::singleShot(0, this, [self = QPointer<Messenger>(this)] {
            if (self)
                self->_relayout_bubbles();
        });
    if (!show) {
        _open.clear();
        update_chat_actions();
    }
}

QWidget* Messenger::_avatar(const QString& name, int size) const {
    const QJsonObject e = ui->_find(name);
    const QString team = json_text(e, "team");
    const QColor tint = team.isEmpty() ? Avatar::DEFAULT_TINT : TeamColors::color(team);
    const QString look = Avatar::faces.look_for
                             ? Avatar::faces.look_for(name, json_text(e, "role"), json_text(e, "look"))
                             : json_text(e, "look");
    auto* avatar = new Avatar;
    avatar->diameter = size;
    // The list's faces carry the state dot; the small ones of the chat do not.
    avatar->setup(look, size >= 40 ? json_text(e, "state") : QString(), tint);
    return avatar;
}

QWidget* Messenger::_employee_row(const QJsonObject& e) {
    const QString name = json_text(e, "name");
    auto* row = new QPushButton;
    row->setObjectName(QStringLiteral("messenger_row"));
    row->setProperty("employee", name);
    row->setFocusPolicy(Qt::NoFocus);
    row->setMinimumHeight(56);
    const bool lit = !_narrow() && name == _open;
    row->setStyleSheet(QStringLiteral("QPushButton#messenger_row { background: %1; border: none; border-radius: 10px; }"
                                      "QPushButton#messenger_row:pressed { background: rgba(255,255,255,40); }")
                           .arg(lit ? QStringLiteral("rgba(120,170,255,60)") : QStringLiteral("rgba(255,255,255,12)")));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(8, 6, 8, 6);
    h->setSpacing(8);
    h->addWidget(_avatar(name, 44));
    auto* v = new QVBoxLayout;
    v->setSpacing(1);
    auto* title = plain(PeerText::cut(ui->_dn(name)), 14, Qt::white);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    v->addWidget(title);
    const QString team = json_text(e, "team");
    QLabel* team_line = team.isEmpty() ? plain(tr("팀 없음"), 12, UiKit::C_DIM)
                                       : plain(PeerText::cut(TeamColors::label(team, ui->teams)), 12, TeamColors::color(team));
    team_line->setAttribute(Qt::WA_TransparentForMouseEvents);
    v->addWidget(team_line);
    h->addLayout(v, 1);
    if (const int n = ui->unread(name); n > 0) {
        auto* badge = plain(QString::number(n), 11, Qt::white);
        badge->setObjectName(QStringLiteral("messenger_badge"));
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedHeight(20);
        badge->setMinimumWidth(20);
        badge->setStyleSheet(QStringLiteral("font-size: 11px; color: white; background: rgb(230,60,60); border-radius: 10px; padding: 0 5px;"));
        h->addWidget(badge, 0, Qt::AlignVCenter);
    }
    for (QWidget* child : row->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(row, &QPushButton::clicked, this, [this, name] {
        _open_item(name);
        _show_detail(true);
    });
    return row;
}

void Messenger::refresh_list_soon() {
    if (!_list_timer->isActive())
        _list_timer->start();
}

void Messenger::refresh_list() {
    _list_timer->stop();
    changing_rows(_list, [this] {
        while (_list->count() > 1) {
            QLayoutItem* item = _list->takeAt(0);
            drop_row(item);
        }
        int at = 0;
        for (const QJsonValue& v : std::as_const(ui->employees)) {
            const QJsonObject e = v.toObject();
            if (e.value(QStringLiteral("fired")).toBool())
                continue;
            _list->insertWidget(at++, _employee_row(e));
        }
        if (at == 0)
            _list->insertWidget(0, plain(tr("직원이 없습니다"), 13, UiKit::C_DIM));
    });
}

void Messenger::open_chat(const QString& name) {
    if (ui->open_app_id() != QLatin1String("messages"))
        ui->open_app(QStringLiteral("messages"));
    if (ui->open_app_id() != QLatin1String("messages"))
        return;
    _open_item(name);
    _show_detail(true);
}

bool Messenger::watching(const QString& name) const {
    return ui->visible() && ui->open_app_id() == QLatin1String("messages") && _pane->isVisible() && !_open.isEmpty() &&
           _open == name;
}

// ---------------------------------------------------------------------------------------------
// The chat

void Messenger::_open_item(const QString& name) {
    _open = name;
    if (ui->unread(name) > 0)
        ui->mark_read(name); // runs the unread update
    const int serial = ++_serial;
    const QJsonObject e = ui->_find(name);
    QString title = PeerText::cut(ui->_dn(name));
    if (!e.isEmpty())
        title += QStringLiteral("  ·  ") + States::label(json_text(e, "state"));
    _head_title->setText(title);
    QWidget* face = _avatar(name, 30);
    delete _header->replaceWidget(_head_avatar, face); // the layout item of the old face is ours to free
    delete _head_avatar;
    _head_avatar = face;
    _head_avatar->show();
    update_chat_actions();
    if (!_narrow())
        refresh_list();
    _clear_chat();
    _add_note(tr("불러오는 중..."));
    if (!ui->bridge) {
        _clear_chat();
        _add_note(QCoreApplication::translate("Failure", Failure::NOT_CONNECTED));
        return;
    }
    QPointer<Messenger> self(this);
    ui->bridge->request(QStringLiteral("messenger.log"), {{QStringLiteral("name"), name}},
                        [self, serial](const QJsonObject& res) {
                            if (!self || serial != self->_serial || !self->ui->visible())
                                return; // an older opening's answer, or the laptop was closed
                            self->_clear_chat();
                            if (!res.value(QStringLiteral("ok")).toBool()) {
                                self->_add_note(Failure::reason(res));
                                return;
                            }
                            const QJsonArray entries =
                                res.value(QStringLiteral("result")).toObject().value(QStringLiteral("entries")).toArray();
                            if (entries.isEmpty())
                                self->_add_note(tr("아래 버튼으로 부를 수 있어요"));
                            QDate day;
                            changing_rows(self->_chat, [&] {
                            for (qsizetype i = std::max<qsizetype>(0, entries.size() - CHAT_LIMIT); i < entries.size(); ++i) {
                                const QJsonObject entry = entries.at(i).toObject();
                                const QString ts = json_text(entry, "ts");
                                if (!ts.isEmpty()) {
                                    QDateTime t = QDateTime::fromString(ts.left(19), Qt::ISODate);
                                    t.setTimeSpec(Qt::UTC);
                                    const QDate d = t.toLocalTime().date();
                                    if (d.isValid() && d != day) {
                                        day = d;
                                        self->_add_note(BossLaptop::_day_label(ts));
                                    }
                                }
                                self->_add_entry(entry);
                            }
                            });
                            self->_scroll_chat_end();
                        });
}

void Messenger::_clear_chat() {
    _handoff_cards.clear();
    _live.clear();
    _live_timer->stop();
    while (_chat->count() > 1) {
        QLayoutItem* item = _chat->takeAt(1);
        drop_row(item);
    }
}

void Messenger::_append(QWidget* w, Qt::Alignment align) {
    _chat->addWidget(w, 0, align);
    w->show();
}

void Messenger::_append_card(QWidget* card) {
    // In a row of its own, left with a stretch after it: the column then asks the card's height for
    // the card's own width, not for the column's, so a wrapped question is never squeezed.
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("messenger_card_row"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(card);
    h->addStretch(1);
    _append(row);
}

QLabel* Messenger::_note(const QString& text) const {
    auto* note = plain(PeerText::cut(text, PeerText::BLOCK), 12, UiKit::C_DIM);
    note->setObjectName(QStringLiteral("messenger_note"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("font-size: 12px; color: %1; background: rgba(255,255,255,18); border-radius: 9px; "
                                       "padding: 2px 10px;")
                            .arg(UiKit::css(UiKit::C_DIM)));
    _fit_note(note);
    return note;
}

void Messenger::_add_note(const QString& text) { _append(_note(text), Qt::AlignHCenter); }

void Messenger::_fit_note(QLabel* note) const {
    // As wide as its longest line (padding included), wrapping only past the chat's width.
    note->ensurePolished();
    note->setFixedWidth(std::clamp(int(widest_line(note)) + 24, 24, std::max(24, _chat_width() - 24)));
}

void Messenger::_add_entry(const QJsonObject& entry) {
    _add_bubble(json_text(entry, "text"), json_text(entry, "role") == QLatin1String("boss"), json_text(entry, "ts"));
    const QJsonValue h = entry.value(QStringLiteral("handoff"));
    if (h.isObject())
        _add_handoff_card(h.toObject());
}

void Messenger::_add_bubble(const QString& text, bool boss, const QString& ts) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("messenger_bubble_row"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    if (boss)
        h->addStretch(1);
    else
        h->addWidget(_avatar(_open, 30), 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    // Shown literally: a plain-text label never reads markup from a line.
    auto* bubble = new QLabel(PeerText::cut(text, LINE_CHARS));
    bubble->setObjectName(QStringLiteral("messenger_bubble"));
    bubble->setTextFormat(Qt::PlainText);
    bubble->setWordWrap(true);
    bubble->setTextInteractionFlags(Qt::TextSelectableByMouse);
    TouchText::attach(bubble);
    bubble->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    bubble->setProperty("boss", boss);
    col->addWidget(bubble, 0, boss ? Qt::AlignRight : Qt::AlignLeft);
    if (const QString when = BossLaptop::_time_label(ts); !when.isEmpty()) {
        auto* time = new QLabel(when);
        time->setTextFormat(Qt::PlainText);
        time->setObjectName(QStringLiteral("messenger_time"));
        col->addWidget(time, 0, boss ? Qt::AlignRight : Qt::AlignLeft);
    }
    col->addStretch(1);
    h->addLayout(col);
    if (!boss)
        h->addStretch(1);
    _append(row);
    _fit_bubble(bubble); // in the chat, where the app's rules give it its font
}

int Messenger::_chat_width() const {
    // A hidden pane keeps the size of its last showing (or none yet): in the narrow layout it is about
    // to take the messenger's whole width.
    const int pane = _pane->isVisibleTo(this) || !_narrow() ? _pane->width() : width();
    const int w = pane > 50 ? pane : ui->width() - 30;
    return std::max(160, w - 40);
}

int Messenger::_card_width() const { return std::min(int(0.92 * _chat_width()), 520); }

void Messenger::_fit_bubble(QLabel* bubble) const {
    const int cw = _chat_width();
    const int max_w = int(std::min(0.86 * cw, double(cw - 36))) - 22;
    bubble->ensurePolished(); // its 14 px font comes from its style
    // Room for the longest line, measured to the fraction of a pixel, plus the padding and the text
    // document's own margin of a selectable label, so that a line that fits never wraps.
    const int w = std::clamp(int(widest_line(bubble)) + 16, 24, std::max(24, max_w));
    bubble->setFixedWidth(w);
    // And exactly as tall as its lines there: a wrapping label's own size hint guesses at another width.
    // A selectable label's height for a width leaves its text document's margin on both sides, but it
    // draws its lines with the right one left out: asked for that much more width, it counts the lines
    // it draws (a line that just fits would otherwise get a blank line under it).
    constexpr int DRAWN_MARGIN = 4;
    bubble->setFixedHeight(bubble->heightForWidth(w + DRAWN_MARGIN));
}

void Messenger::_relayout_bubbles() {
    for (QLabel* bubble : _chat_scroll->widget()->findChildren<QLabel*>(QStringLiteral("messenger_bubble")))
        _fit_bubble(bubble);
    for (QLabel* note : _chat_scroll->widget()->findChildren<QLabel*>(QStringLiteral("messenger_note")))
        _fit_note(note);
    // Cards too: one of a wider chat would make the column wider than the view, and the boss's lines
    // on the right would leave it.
    const int card = _card_width();
    for (const QString& name : {QStringLiteral("messenger_card"), QStringLiteral("messenger_collab")})
        for (QWidget* w : _chat_scroll->widget()->findChildren<QWidget*>(name))
            if (w->width() != card || w->minimumWidth() != card)
                w->setFixedWidth(card);
}

void Messenger::_scroll_chat_end() {
    QPointer<QScrollArea> scroll(_chat_scroll);
    QTimer::singleShot(0, this, [scroll] {
        QTimer::singleShot(0, scroll, [scroll] {
            if (!scroll)
                return;
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        });
    });
}

void Messenger::add_live(const QJsonObject& entry) {
    _live.append(entry);
    if (_live.size() > CHAT_LIMIT)
        _live.removeFirst(); // would be trimmed away at once
    if (!_live_timer->isActive())
        _live_timer->start();
}

void Messenger::_draw_live() {
    if (_live.isEmpty())
        return;
    // A few lines a frame, so that a flood never holds the event loop: the rest follow on the next.
    const qsizetype n = std::min<qsizetype>(_live.size(), LIVE_PER_FRAME);
    const QList<QJsonObject> burst = _live.mid(0, n);
    _live.remove(0, n);
    changing_rows(_chat, [this, &burst] {
        for (const QJsonObject& entry : burst)
            _add_entry(entry);
        _trim_chat();
    });
    _scroll_chat_end();
    if (!_live.isEmpty())
        _live_timer->start();
}

void Messenger::_trim_chat() {
    const QString ROW = QStringLiteral("messenger_bubble_row");
    int rows = 0;
    for (int i = 1; i < _chat->count(); ++i)
        if (QWidget* w = _chat->itemAt(i)->widget(); w && w->objectName() == ROW)
            ++rows;
    if (rows <= CHAT_LIMIT)
        return;
    // The oldest lines go with their cards and notes; item 0 is the stretch above the rows.
    while (_chat->count() > 1) {
        QWidget* w = _chat->itemAt(1)->widget();
        const bool row = w && w->objectName() == ROW;
        if (row && rows <= CHAT_LIMIT)
            break;
        rows -= row ? 1 : 0;
        drop_row(_chat->takeAt(1));
    }
    QLabel* note = _note(tr("최근 %n줄만 보입니다", nullptr, CHAT_LIMIT));
    _chat->insertWidget(1, note, 0, Qt::AlignHCenter);
    note->show();
}

// ---------------------------------------------------------------------------------------------
// The call

void Messenger::update_chat_actions() {
    const QJsonObject e = ui->_find(_open);
    const bool shown = !_open.isEmpty() && !e.isEmpty() && !e.value(QStringLiteral("fired")).toBool() && ui->_me.isEmpty();
    _call_row->setVisible(shown);
    if (!shown)
        return;
    const bool offline = json_text(e, "state") == QLatin1String("offline");
    const QString dn = PeerText::cut(ui->_dn(_open));
    _call->setText(offline ? tr("%1님 (퇴근)").arg(dn) : tr("%1님\n제 자리로 와보세요").arg(dn));
    _call->setEnabled(!offline && !_calling);
}

void Messenger::_say() {
    if (_open.isEmpty() || _calling)
        return;
    _calling = true;
    _call->setEnabled(false);
    const QString name = _open;
    const int floor = _floor_serial;
    QPointer<Messenger> self(this);
    auto answer = [self, name, floor](const QJsonObject& res) {
        if (!self || self->_floor_serial != floor)
            return;
        if (!res.value(QStringLiteral("ok")).toBool()) {
            self->_calling = false;
            self->update_chat_actions();
            self->_add_note(Failure::of(res, tr("보내지 못했습니다")));
            return;
        }
        const QJsonArray entries = res.value(QStringLiteral("result")).toObject().value(QStringLiteral("entries")).toArray();
        QPointer<QWidget> dots;
        if (self->_open == name) {
            if (!entries.isEmpty())
                self->_add_bubble(json_text(entries.at(0).toObject(), "text"), true, QString());
            self->_add_bubble(QStringLiteral("· · ·"), false, QString());
            dots = self->_chat->itemAt(self->_chat->count() - 1)->widget();
            self->_scroll_chat_end();
        }
        const QString reply = entries.size() > 1 ? json_text(entries.at(1).toObject(), "text") : QString();
        const bool has_reply = entries.size() > 1;
        QTimer::singleShot(700, self, [self, name, floor, dots, reply, has_reply] {
            if (self->_floor_serial != floor)
                return; // the call belonged to the floor left since
            if (dots) {
                self->_chat->removeWidget(dots);
                dots->deleteLater();
            }
            if (has_reply && self->_open == name) {
                self->_add_bubble(reply, false, QString());
                self->_scroll_chat_end();
            }
            QTimer::singleShot(1100, self, [self, name, floor] {
                if (self->_floor_serial != floor)
                    return;
                self->_calling = false;
                self->update_chat_actions();
                if (self->ui->visible())
                    emit self->ui->summon(name);
            });
        });
    };
    if (!ui->bridge) {
        answer(Failure::answer(QCoreApplication::translate("Failure", Failure::NOT_CONNECTED)));
        return;
    }
    ui->bridge->request(QStringLiteral("messenger.say"), {{QStringLiteral("name"), name}, {QStringLiteral("kind"), QStringLiteral("call")}},
                        answer);
}

// ---------------------------------------------------------------------------------------------
// Handoff cards

void Messenger::_add_handoff_card(const QJsonObject& rec) {
    const Handoff h(rec);
    const QString id = h.id();
    if (h.is_step() || h.is_ask() || h.is_plan()) {
        // Plan cards come from the same builder: it draws them as the work window does.
        auto* holder = new QWidget;
        holder->setObjectName(QStringLiteral("messenger_card"));
        holder->setProperty("handoff", id);
        holder->setFixedWidth(_card_width());
        auto* box = new QVBoxLayout(holder);
        box->setContentsMargins(0, 0, 0, 0);
        _append_card(holder);
        _handoff_cards.insert(id, Card{holder, {}, {}, {}, rec});
        _fill_step_holder(holder, rec);
        return;
    }
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("messenger_collab"));
    frame->setFixedWidth(_card_width());
    frame->setStyleSheet(QStringLiteral("QFrame#messenger_collab { background: rgba(255,255,255,14); border: none; "
                                        "border-left: 3px solid %1; border-radius: 8px; }")
                             .arg(UiKit::css(BOSS_BUBBLE)) +
                         UiKit::button_rules());
    auto* v = new QVBoxLayout(frame);
    v->setContentsMargins(10, 8, 10, 8);
    v->setSpacing(4);
    auto* head = plain(PeerText::cut(tr("협업 요청  %1 → %2").arg(h.from_label(), h.to_label())), 13, BOSS_BUBBLE);
    v->addWidget(head);
    auto* text = plain(PeerText::cut(h.text(), LINE_CHARS), 13, Qt::white);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    TouchText::attach(text);
    v->addWidget(text);
    auto* status = plain(QString(), 12, UiKit::C_DIM);
    status->setObjectName(QStringLiteral("messenger_collab_status"));
    status->setWordWrap(true);
    v->addWidget(status);
    auto* buttons = new QWidget(frame);
    auto* r = new QHBoxLayout(buttons);
    r->setContentsMargins(0, 0, 0, 0);
    QPushButton* approve = UiKit::button(r, tr("승인하고 전달"), [this, id] { _decide_handoff(id, true); });
    approve->setObjectName(QStringLiteral("messenger_approve"));
    QPushButton* reject = UiKit::button(r, tr("반려"), [this, id] { _decide_handoff(id, false); });
    reject->setObjectName(QStringLiteral("messenger_reject"));
    r->setStretch(0, 2);
    r->setStretch(1, 1);
    v->addWidget(buttons);
    UiKit::let_scroll(frame);
    _append_card(frame);
    _handoff_cards.insert(id, Card{{}, status, buttons, approve, rec});
    _show_handoff(rec);
}

void Messenger::_fill_step_holder(QWidget* holder, const QJsonObject& rec) {
    const QList<QWidget*> old = holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : old) {
        holder->layout()->removeWidget(w);
        w->deleteLater();
    }
    StepCard::Host host;
    host.bridge = ui->bridge;
    const Handoff h(rec);
    host.employee = h.from();
    QPointer<Messenger> self(this);
    QPointer<QWidget> guard(holder);
    host.done = [self, guard](const QJsonObject& r, const QString& failure) {
        if (!self || !guard)
            return; // the card is no longer on screen
        if (!failure.isEmpty())
            self->_add_note(tr("처리하지 못했습니다: %1").arg(failure));
        const QString id = json_text(r, "id");
        if (self->_handoff_cards.contains(id))
            self->_handoff_cards[id].record = r;
        self->_fill_step_holder(guard, r);
    };
    const QString from = h.from();
    host.open_file = [self, from](const QString& who, const QString& path) {
        if (self)
            emit self->ui->file_requested(who.isEmpty() ? from : who, path);
    };
    // An ask whose colleague is not on this floor offers the ones found on the other floors, as in the
    // work window.
    const QJsonObject shown = AskRelay::offer(ui->ask_relay, h, host);
    holder->layout()->addWidget(StepCard::build(Handoff(shown), host, QString(), holder));
}

void Messenger::on_handoff(const QJsonObject& h) { _show_handoff(h); }

void Messenger::asks_found() {
    if (_asks_due)
        return;
    _asks_due = true;
    QTimer::singleShot(0, this, [this] {
        _asks_due = false;
        for (auto it = _handoff_cards.cbegin(); it != _handoff_cards.cend(); ++it) {
            const Handoff h(it->record);
            if (it->holder && h.is_ask() && h.is_pending() && !h.has_receiver())
                _fill_step_holder(it->holder, it->record);
        }
    });
}

void Messenger::_show_handoff(const QJsonObject& rec) {
    const Handoff h(rec);
    auto it = _handoff_cards.find(h.id());
    if (it == _handoff_cards.end())
        return;
    it->record = rec;
    if (it->holder) {
        _fill_step_holder(it->holder, rec);
        return;
    }
    if (!it->status)
        return;
    const QString status = h.status();
    QString line = status;
    for (const StatusRow& row : HANDOFF_STATUS)
        if (status == QLatin1String(row.status))
            line = tr(row.line).replace(QStringLiteral("%1"), PeerText::cut(h.to_label()));
    const bool pending = status == QLatin1String("pending");
    const bool lost = !h.has_receiver();
    if (pending && lost)
        line = tr("받는 사람(%1)을 같은 팀에서 찾지 못해 승인할 수 없습니다. 반려하고 다시 요청받으세요.")
                   .arg(PeerText::cut(h.to_text()));
    const QColor color = pending ? rgb(1, 0.85, 0.35)
                         : status == QLatin1String("rejected") ? rgb(1, 0.55, 0.5)
                         : status == QLatin1String("done")     ? rgb(0.5, 0.9, 0.6)
                                                               : rgb(0.7, 0.8, 1.0);
    it->status->setText(PeerText::cut(line, PeerText::BLOCK));
    it->status->setStyleSheet(QStringLiteral("font-size: 12px; color: %1; background: transparent;").arg(UiKit::css(color)));
    it->buttons->setVisible(pending && !StepCard::read_only);
    for (QPushButton* b : it->buttons->findChildren<QPushButton*>())
        b->setEnabled(true);
    it->approve->setEnabled(!lost);
}

void Messenger::_decide_handoff(const QString& id, bool allow) {
    auto it = _handoff_cards.find(id);
    if (it == _handoff_cards.end() || !it->buttons)
        return;
    for (QPushButton* b : it->buttons->findChildren<QPushButton*>())
        b->setEnabled(false);
    const Handoff h(it->record);
    const HandoffRequests::Request req = allow ? HandoffRequests::approve(h) : HandoffRequests::reject(h);
    QPointer<Messenger> self(this);
    QPointer<QWidget> guard(it->buttons);
    auto answer = [self, guard, id, rec = it->record](const QJsonObject& res) {
        if (!self || !guard)
            return; // the card is no longer on screen
        if (res.value(QStringLiteral("ok")).toBool()) {
            const QJsonObject updated =
                res.value(QStringLiteral("result")).toObject().value(QStringLiteral("handoff")).toObject();
            self->_show_handoff(json_text(updated, "id") == id ? updated : rec);
            return;
        }
        self->_add_note(Failure::of(res, tr("처리하지 못했습니다")));
        self->_show_handoff(rec); // the buttons come back as they were
    };
    if (!ui->bridge) {
        answer(Failure::answer(QCoreApplication::translate("Failure", Failure::NOT_CONNECTED)));
        return;
    }
    ui->bridge->request(req.type, req.args, answer);
}
