/*
 * Draws the boss's team pages in one scrolling body under a fixed title bar: list, new team, team
 * detail and flow reset, with the flow and stage pages reached through the same switch. show_page
 * empties the body and runs the draw method of the page asked for, and that method reads the
 * roster through ui by the team name in _team, so _team is set before a page about a team is
 * shown. Buttons send their change over the bridge, mostly through _call, and move to another page
 * when the reply says ok. refresh brings a page up to date with the roster without wiping what the
 * boss is typing, and back walks from the inner pages towards the list.
 */
#include "apps/teams/teams_app.h"

#include "apps/teams/drag_card.h"
#include "core/failure.h"
#include "core/flow_util.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/states.h"
#include "core/team_colors.h"
#include "core/ui_kit.h"
#include "laptop/boss_laptop.h"
#include "laptop/elided_label.h"
#include "work/viewer/tap_row.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

const QColor TeamsApp::C_APP = QColor::fromRgbF(0.55f, 0.8f, 1.0f);

namespace {
// These strings are the values _page can hold and are compared as text. BOSS is different: it is
// the owner id a flow stage carries when the boss does that step, and it is compared with owners,
// not pages.
const QString LIST = QStringLiteral("list");
const QString NEW = QStringLiteral("new");
const QString DETAIL = QStringLiteral("detail");
const QString FLOW = QStringLiteral("flow");
const QString STAGE = QStringLiteral("stage");
const QString RESET = QStringLiteral("reset");
const QString BOSS = QStringLiteral("boss");

QColor rgb(double r, double g, double b, double a = 1.0) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

QString css_label(int size, const QColor& c) {
    return QStringLiteral("font-size: %1px; color: %2; background: transparent;").arg(size).arg(UiKit::css(c));
}

// Entries that are not strings are left out, so the result can be shorter than the array. A value
// that is no array at all gives an empty list, because toArray then returns an empty one.
QStringList texts_of(const QJsonValue& list) {
    QStringList out;
    for (const QJsonValue& v : list.toArray())
        if (v.isString())
            out.append(v.toString());
    return out;
}
} // namespace

TeamsApp::TeamsApp(BossLaptop* host, QWidget* parent) : BossApp(host, parent) {
    setObjectName(QStringLiteral("teams_app"));
    setStyleSheet(UiKit::field_rules() + UiKit::scroll_bar_rules()
                  + QStringLiteral("QLineEdit, QComboBox { min-height: 30px; font-size: 14px; }"));
    // The frame must exist before show_page runs below, since that fills the body and sets the
    // back button, the help label and the actions row. The 16 ms timer, about 60 ticks a second,
    // is only set up here and not started.
    _build_frame();
    _drag_timer = new QTimer(this);
    _drag_timer->setObjectName(QStringLiteral("drag_timer"));
    _drag_timer->setInterval(16);
    connect(_drag_timer, &QTimer::timeout, this, &TeamsApp::_drag_frame);
    show_page(LIST);
}

void TeamsApp::_build_frame() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    _back_btn = UiKit::chip(row, QStringLiteral("←"), [this] { back(); });
    _back_btn->setObjectName(QStringLiteral("teams_back"));
    _title = new ElidedLabel(bar, 16, Qt::white);
    _title->setObjectName(QStringLiteral("teams_title"));
    row->addWidget(_title, 1);
    // isHidden tells whether the label itself was hidden, whatever its parents do, so the button
    // flips the help text correctly even while the app around it is not on screen.
    auto* info = UiKit::chip(row, QStringLiteral("i"), [this] { _help->setVisible(_help->isHidden()); });
    info->setObjectName(QStringLiteral("teams_info"));
    info->setToolTip(tr("설명"));
    info->setFixedWidth(34);
    info->setStyleSheet(QStringLiteral("QPushButton { %1 color: white; border: none; font-weight: bold; }"
                                       "QPushButton:pressed { background: %2; }")
                            .arg(UiKit::pill(rgb(0.3, 0.5, 0.95), 17, 0), UiKit::css(rgb(0.4, 0.6, 1.0))));
    // This row takes the buttons that belong to a single page, such as the list's new team button.
    // show_page empties it on each switch, so a button meant to last must not be put here.
    _actions = new QHBoxLayout;
    _actions->setSpacing(6);
    row->addLayout(_actions);
    _box->addWidget(bar);

    _help = new QLabel(this);
    _help->setObjectName(QStringLiteral("teams_help"));
    _help->setTextFormat(Qt::PlainText);
    _help->setWordWrap(true);
    _help->setStyleSheet(QStringLiteral("QLabel { font-size: 12px; color: %1; %2 }")
                             .arg(UiKit::css(rgb(0.75, 0.85, 1.0)), UiKit::card_box(rgb(0.3, 0.5, 0.95, 0.12))));
    _help->hide();
    _box->addWidget(_help);
    _add_message();
    _add_body(10);
    _add_confirm(300);
}

// Takes the whole title from the label's property and not from its visible text, which may be cut
// to the width of the bar.
QString TeamsApp::title() const { return _title->property("full_text").toString(); }

void TeamsApp::_set_title(const QString& text, const QString& help) {
    _title->set_full(text);
    _help->setText(help);
}

// Inserts before the last item, which is the stretch show_page adds to the emptied column. With
// just the stretch, count is 1 and the widget goes to index 0; the next one goes to index 1, so
// widgets keep the order of the calls and the stretch stays at the bottom. Calling this on a
// column without that stretch would put the widget before the last real one.
void TeamsApp::_add(QWidget* w) {
    auto* column = static_cast<QVBoxLayout*>(_body->layout());
    column->insertWidget(column->count() - 1, w);
}

QVBoxLayout* TeamsApp::_sec(const QString& title) { return _section(title); }

QWidget* TeamsApp::_parent_of(QVBoxLayout* column) const { return column->parentWidget(); }

// ---------------------------------------------------------------------------------------------
// Host calls and pages

void TeamsApp::opened() {
    // Opening the app starts over at the list, so a leftover mark for unsaved flow changes is
    // dropped first; otherwise back could later ask about edits from an earlier visit.
    _dirty = false;
    _say({});
    show_page(LIST);
}

void TeamsApp::refresh() {
    // The flow pages are left alone while the boss edits, because a redraw from here would disturb
    // the work in progress.
    if (_page == FLOW || _page == STAGE)
        return;
    if (_page == NEW)
        return; // nothing on it comes from the roster
    // Only the start picker is refilled here. Going through show_page would build a new text box
    // and lose the first order the boss has typed. If the team has gone from the roster there is
    // nothing left to reset, so the list is shown.
    if (_page == RESET) {
        if (ui->_find_team(_team).isEmpty())
            show_page(LIST);
        else
            _fill_start_pick();
        return;
    }
    if (_page == DETAIL && ui->_find_team(_team).isEmpty()) {
        show_page(LIST);
        return;
    }
    // The list and the detail page are rebuilt from the new roster, keeping the scroll position so
    // that the page does not jump under the boss's finger.
    show_page(_page, true);
}

// Returns true when the app used the step itself and false on the list, where there is no page
// further back. The flow page counts as handled even while its question is still open: the page
// changes later, in the answer's callback, and staying there leaves _dirty set.
bool TeamsApp::back() {
    if (_page == STAGE) {
        show_page(FLOW);
        return true;
    }
    if (_page == FLOW) {
        if (!_dirty) {
            show_page(DETAIL);
            return true;
        }
        _ask(tr("저장하지 않은 흐름"), tr("고친 흐름을 저장하지 않고 나갈까요?"), tr("저장 안 하고 나가기"), [this] {
            _dirty = false;
            show_page(DETAIL);
        });
        return true;
    }
    if (_page == DETAIL || _page == NEW || _page == RESET) {
        show_page(LIST);
        return true;
    }
    return false;
}

// The single way to switch pages. It drops the old content, forgets the pointers into it, draws
// the new page and then restores the scroll position. The order matters: the position is read
// before the content goes, since an emptied body shrinks the scroll range and the value with it,
// and a running drag is ended before its cards are cleared.
void TeamsApp::show_page(const QString& page, bool keep_scroll) {
    QScrollBar* bar = _scroll->verticalScrollBar();
    const int pos = bar->value();
    _end_drag();
    _page = page;
    _help->hide();
    auto* column = static_cast<QVBoxLayout*>(_body->layout());
    UiKit::drop_children(column);
    // drop_children empties the column, so the bottom stretch has to be put back before any draw
    // method calls _add, which counts on it being the last item.
    column->addStretch(1);
    UiKit::drop_children(_actions);
    _back_btn->setVisible(page != LIST);
    _cards.clear();
    // The null values are what _fill_start_pick and _start_changed test for, so neither of them
    // works on a picker of a page that has been left.
    _project_pick = nullptr;
    _start_pick = nullptr;
    if (page == NEW)
        _draw_new();
    else if (page == DETAIL)
        _draw_detail();
    else if (page == RESET)
        _draw_reset();
    else if (page == FLOW)
        _draw_flow();
    else if (page == STAGE)
        _draw_stage();
    else {
        // Any name that is not one of the pages above ends at the list, and _page is set to match
        // so that refresh and back see the page that is really shown.
        _page = LIST;
        _draw_list();
    }
    // A picker is as wide as the page gives it, not as its longest item.
    for (QComboBox* c : _body->findChildren<QComboBox*>()) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(6);
        c->setSizePolicy(QSizePolicy::Expanding, c->sizePolicy().verticalPolicy());
    }
    UiKit::let_scroll(_body);
    // Each switch takes a new number, and the delayed scroll below acts only if its number is
    // still the latest. If the detail page gets 5 and the list gets 6 before the event loop runs,
    // the timer holding 5 does nothing and cannot scroll the list to the detail page's position.
    const int serial = ++_restore_serial;
    const int want = keep_scroll ? pos : 0;
    // A scroll bar clamps a value to its current range. Laying out the column now lets this first
    // try come as close as it can and limits the flicker; the delayed one repeats it when the full
    // range is known.
    column->activate();
    bar->setValue(want);
    // The new content's height reaches the scroll bar once the area has laid it out.
    QTimer::singleShot(0, this, [this, serial, want] {
        if (serial == _restore_serial)
            _scroll->verticalScrollBar()->setValue(want);
    });
}

// ---------------------------------------------------------------------------------------------
// Small helpers

void TeamsApp::_call(const QString& type, const QJsonObject& args, const QString& ok, std::function<void()> then) {
    // Sends one request and reports on it in the message line: dots while waiting, then the ok
    // text or the reason for the failure. The then step runs only after success, so on failure the
    // boss stays on the page with the input intact.
    _say(QStringLiteral("..."));
    // The reply can arrive after the app widget has been destroyed. The check on self comes before
    // anything else in the callback, including then, and this is why callers can capture a plain
    // this in the step they pass.
    QPointer<TeamsApp> self(this);
    _request(ui ? ui->bridge.data() : nullptr, type, args, [self, ok, then = std::move(then)](const QJsonObject& res) {
        if (!self)
            return;
        if (!res.value(QStringLiteral("ok")).toBool()) {
            self->_say(PeerText::cut(Failure::of(res, tr("실패")), PeerText::BLOCK));
            return;
        }
        self->_say(ok);
        if (then)
            then();
    });
}

// Gives an empty string both for an ordinary team and for an app team whose app has no name. To
// tell the two apart, callers test whether "app" is an object, as _draw_detail does.
QString TeamsApp::_app_name(const QJsonObject& team) {
    const QJsonValue app = team.value(QStringLiteral("app"));
    return app.isObject() ? json_text(app.toObject(), "name") : QString();
}

// Builds the members of the team in _team in roster order; an unknown team gives an empty list.
// The fields are filled by position: the name used as id, the label to show, the role, and the
// first 80 characters of the role card's deliverable.
QList<FlowEdit::Member> TeamsApp::_members() const {
    QList<FlowEdit::Member> out;
    for (const QString& name : texts_of(ui->_find_team(_team).value(QStringLiteral("members")))) {
        const QJsonObject e = ui->_find(name);
        const QString role = json_text(e, "role");
        out.append({name, tr("%1 · %2").arg(ui->_dn(name), role), role,
                    json_text(e.value(QStringLiteral("roleCard")).toObject(), "deliverable").left(80)});
    }
    return out;
}

QString TeamsApp::_owner_name(const QString& owner) const {
    // The boss is tested first because that owner is a fixed id and not an employee to look up. An
    // id the roster does not know is still shown, with a mark, so a stage whose owner has gone
    // stays recognisable.
    if (owner == BOSS)
        return tr("사장님");
    if (!ui->_find(owner).isEmpty())
        return PeerText::cut(ui->_dn(owner));
    return tr("%1 (팀원 아님)").arg(PeerText::cut(owner));
}

// Returns the message to show, or an empty string when the name can be used. "shop-app" and
// "7days" pass; "-shop", "Shop" and an empty name do not.
QString TeamsApp::name_problem(const QString& name) {
    if (name.size() > MAX_NAME)
        return tr("팀 이름은 64자까지예요.");
    // \A and \z tie the pattern to the very start and end of the text. A $ in place of \z would
    // also accept a name with a line break after it.
    static const QRegularExpression re(QStringLiteral("\\A[a-z0-9][a-z0-9-]*\\z"));
    if (!re.match(name).hasMatch())
        return tr("팀 이름에는 영문 소문자, 숫자, - 만 쓸 수 있고, - 로 시작할 수 없어요.");
    return {};
}

QLabel* TeamsApp::_num_badge(QWidget* parent, int n, bool boss) {
    auto* l = new QLabel(QString::number(n), parent);
    l->setAlignment(Qt::AlignCenter);
    // The 12 px radius in the style below is half of this size, which makes the badge round;
    // change the two together.
    l->setFixedSize(24, 24);
    const QColor fill = boss ? rgb(1.0, 0.75, 0.3) : rgb(0.3, 0.5, 0.95);
    const QColor ink = boss ? rgb(0.15, 0.1, 0.02) : QColor(Qt::white);
    l->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 12px; font-size: 12px;"
                                    " font-weight: bold; }")
                         .arg(UiKit::css(fill), UiKit::css(ink)));
    // Presses go through the badge to the widget under it, so a row or card reacts the same
    // wherever it is touched.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QPushButton* TeamsApp::_primary(QWidget* parent, const QString& text, std::function<void()> action) {
    QPushButton* b = _pill_btn(parent, text, std::move(action), C_PRIMARY, rgb(0.15, 0.12, 0.05));
    _fit(b);
    return b;
}

QPushButton* TeamsApp::_secondary(QWidget* parent, const QString& text, std::function<void()> action) {
    QPushButton* b = _pill_btn(parent, text, std::move(action), rgb(0.3, 0.36, 0.48));
    // The border rule is appended to the sheet _pill_btn has set. Calling setStyleSheet with the
    // border alone would replace the pill's colours and shape.
    b->setStyleSheet(b->styleSheet() + QStringLiteral("QPushButton { border: 1px solid rgba(255,255,255,60); }"));
    _fit(b);
    return b;
}

QPushButton* TeamsApp::_danger(QWidget* parent, const QString& text, std::function<void()> action) {
    QPushButton* b = _pill_btn(parent, text, std::move(action), C_DANGER);
    _fit(b);
    return b;
}

// Lets a button shrink below the width of its text. The Ignored policy stops a long label from
// widening the page, the property keeps the whole text, and the event filter cuts the visible text
// again on each resize. It must run after the text is set, because it copies it from there.
void TeamsApp::_fit(QPushButton* b) {
    b->setProperty("full_text", b->text());
    b->setSizePolicy(QSizePolicy::Ignored, b->sizePolicy().verticalPolicy());
    b->installEventFilter(this);
}

void TeamsApp::_set_btn_text(QPushButton* b, const QString& text) {
    // The property has to change along with the text, since _elide works from the property; with
    // setText alone, the next resize would bring the old label back.
    b->setProperty("full_text", text);
    b->setText(text);
    if (b->isVisible()) // else its first layout cuts it
        _elide(b);
}

void TeamsApp::_elide(QPushButton* b) {
    // Cutting starts from the stored text and not from the visible one, so a button that grows
    // wide again gets its whole label back.
    const QString full = b->property("full_text").toString();
    // Room is the width less both side paddings and 4 px to spare. With a padding of 14, a 120 px
    // button leaves 120 - 28 - 4 = 88 px for text. A button without a width yet keeps its full
    // text, and qMax stops a very narrow one from passing a negative width.
    const int room = b->width() - 2 * _pill_side - 4;
    const QString shown = b->width() > 0 ? b->fontMetrics().elidedText(full, Qt::ElideRight, qMax(0, room)) : full;
    if (shown != b->text())
        b->setText(shown);
    // The tooltip appears only while the label is cut, as otherwise it would just repeat what can
    // be read.
    b->setToolTip(shown == full ? QString() : full);
}

void TeamsApp::_wrap_row(QWidget* row) {
    // The property is the mark by which eventFilter knows this widget as a row to arrange; the
    // filter alone would see its resizes and pass them on.
    row->setProperty("wrap_row", true);
    row->installEventFilter(this);
}

// Sets the buttons of a row side by side when their full labels fit and on top of each other when
// they do not. With a padding of 14, a spacing of 6 and texts of 60 and 90 px, need is (60 + 28 +
// 8 + 6) + (90 + 28 + 8 + 6) = 234, so a 233 px row stacks them and a 234 px row does not.
void TeamsApp::_wrap(QWidget* row) {
    auto* box = qobject_cast<QBoxLayout*>(row->layout());
    if (!box)
        return;
    int need = 0;
    for (QPushButton* b : row->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        need += b->fontMetrics().horizontalAdvance(b->property("full_text").toString()) + 2 * _pill_side + 8 + box->spacing();
    const auto want = row->width() < need ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (box->direction() != want)
        box->setDirection(want);
}

// Resizing drives both kinds of fitting: buttons marked by _fit are cut again, and rows marked by
// _wrap_row are arranged again. The event is passed on to the base class in either case, so the
// widget still gets its own resize handling.
bool TeamsApp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (auto* b = qobject_cast<QPushButton*>(watched); b && b->property("full_text").isValid())
            _elide(b);
        else if (auto* w = qobject_cast<QWidget*>(watched); w && w->property("wrap_row").toBool())
            _wrap(w);
    }
    return BossApp::eventFilter(watched, event);
}

QPushButton* TeamsApp::_toggle(QWidget* parent, const QString& text, bool on, std::function<void()> action) {
    // The text lies in a label of its own, cut with an ellipsis to the button's width: a long stage title
    // must not run out of a narrow screen.
    QPushButton* b = UiKit::chip(parent, QString(), std::move(action));
    b->setCheckable(true);
    b->setChecked(on);
    b->setMinimumHeight(34);
    // Ignored lets the row decide the width; together with the empty button text, the label inside
    // can be cut without the button asking for more room.
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(b);
    row->setContentsMargins(10, 0, 10, 0);
    auto* label = new ElidedLabel(b, 13, Qt::white);
    label->setObjectName(QStringLiteral("toggle_text"));
    // The label covers most of the button, so without this it would take the presses meant for the
    // button under it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The check mark is written once, from the state given at creation. A click changes the
    // button's checked colour but not this text, so the page has to be drawn again for the mark to
    // follow.
    label->set_full((on ? QStringLiteral("✓  ") : QString()) + text);
    b->setToolTip(label->property("full_text").toString());
    row->addWidget(label);
    b->setStyleSheet(QStringLiteral("QPushButton { %1 color: white; border: none; text-align: left; }"
                                    "QPushButton:checked { background: %2; }")
                         .arg(UiKit::pill(QColor(255, 255, 255, 26), 10, 10), UiKit::css(rgb(0.25, 0.45, 0.9))));
    return b;
}

void TeamsApp::_empty(const QString& text) {
    auto* card = new QFrame(_body);
    // The dot in .QFrame limits the rule to plain QFrame objects. QLabel derives from QFrame, so
    // without the dot the text inside would get a card box of its own.
    card->setStyleSheet(QStringLiteral(".QFrame { %1 }").arg(UiKit::card_box(QColor(255, 255, 255, 8))));
    auto* box = new QVBoxLayout(card);
    QLabel* l = _text(card, text, 13, C_DIM);
    l->setAlignment(Qt::AlignCenter);
    box->setContentsMargins(16, 20, 16, 20);
    _add(card);
}

// ---------------------------------------------------------------------------------------------
// List page

void TeamsApp::_draw_list() {
    const QJsonArray teams = ui ? ui->teams : QJsonArray();
    _set_title(tr("팀 %n개", nullptr, int(teams.size())),
               tr("팀 = 프로젝트 하나예요.\n팀으로 채용한 직원은 그 프로젝트 안에서 각자 자기 작업 공간을 받아 일해서, "
                  "서로 파일이 섞이지 않아요.\n사무실에서는 팀별 책상 구역에 앉아요.\n팀을 누르면 팀원과 일하는 방식을 "
                  "정할 수 있어요: 팀장을 정하면 팀장이 목표를 나눠서, 팀장이 없으면 정해 둔 일의 흐름(순서)대로 일해요."));
    QPushButton* add = _btn(nullptr, tr("+ 새 팀"), [this] {
        _say({});
        show_page(NEW);
    }, C_PRIMARY);
    add->setObjectName(QStringLiteral("teams_new"));
    _actions->addWidget(add);
    if (teams.isEmpty()) {
        _empty(tr("아직 팀이 없습니다. [+ 새 팀] 으로 프로젝트 하나를 팀으로 만드세요."));
        return;
    }
    for (const QJsonValue& v : teams)
        if (v.isObject())
            _add(_team_card(v.toObject()));
}

// Builds one tappable card for the list. The tap handler keeps a copy of the team's name and looks
// the team up again when the detail page is drawn, so it does not depend on the data this card was
// made from.
QWidget* TeamsApp::_team_card(const QJsonObject& team) {
    const QString name = json_text(team, "name");
    auto* card = new TapRow(_body);
    card->setObjectName(QStringLiteral("team_card"));
    card->setProperty("team", name);
    card->scroll = _scroll;
    card->set_rest(UiKit::card_box(QColor(255, 255, 255, 14)));
    card->hover_style = UiKit::card_box(QColor(255, 255, 255, 24));
    card->press_style = UiKit::card_box(QColor(255, 255, 255, 36));
    connect(card, &TapRow::tapped, this, [this, name] {
        // _team is set before show_page because _draw_detail finds its team by it.
        _team = name;
        _say({});
        show_page(DETAIL);
    });
    auto* row = new QHBoxLayout(card);
    row->setSpacing(10);
    auto* strip = new QFrame(card);
    strip->setFixedWidth(4);
    strip->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(UiKit::css(TeamColors::color(name))));
    row->addWidget(strip);
    auto* holder = new QWidget(card);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    row->addWidget(holder, 1);
    auto* head = new ElidedLabel(holder, 15, Qt::white);
    head->set_full(TeamColors::label(name, ui->teams));
    column->addWidget(head);
    if (team.value(QStringLiteral("app")).isObject())
        _text(holder, tr("사무실 앱 전용 팀"), 12, C_APP);
    const QStringList members = texts_of(team.value(QStringLiteral("members")));
    QStringList shown;
    for (const QString& m : members)
        shown.append(ui->_dn(m));
    _text(holder,
           members.isEmpty() ? tr("팀원 없음")
                             : PeerText::cut(tr("%1명 · %2").arg(members.size()).arg(shown.join(QStringLiteral(", "))),
                                             PeerText::BLOCK),
           12, C_DIM, 2);
    // A lead comes before the flow: a team with a lead and three saved stages shows the lead line,
    // and the stage count appears only once there is no lead. This matches the detail page, where
    // a lead also puts the flow out of use.
    const QString lead = _lead_of(team);
    const int steps = int(FlowEdit::load(team).size());
    _text(holder,
          !lead.isEmpty() ? tr("팀장 %1님이 나눠서 일해요").arg(PeerText::cut(ui->_dn(lead)))
          : steps > 0     ? tr("정해진 순서대로 · %n단계", nullptr, steps)
                          : tr("일의 흐름 없음"),
          12, C_DIM);
    auto* more = new QLabel(QStringLiteral("›"), card);
    more->setStyleSheet(css_label(20, C_DIM));
    row->addWidget(more);
    // Makes the whole card one target by letting presses fall through its children. It has to stay
    // after the last child is made, because a widget added later would take presses for itself.
    for (QWidget* w : card->findChildren<QWidget*>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return card;
}

// ---------------------------------------------------------------------------------------------
// New page

void TeamsApp::_draw_new() {
    _set_title(tr("새 팀 만들기"),
               tr("팀 이름: 영문 소문자, 숫자, - 만 (예: shop-app, blog)") + QLatin1Char('\n')
                   + tr("프로젝트: 코드 프로젝트(git) 폴더여야 해요. 목록은 Claude로 일해 온 폴더이고, 없으면 폴더 위치를 "
                        "직접 입력하세요.")
                   + QLatin1Char('\n') + tr("새 팀원의 작업 공간은 ~/work/teams/<팀>/<영문 이름> 이에요."));
    QVBoxLayout* name_sec = _sec(tr("팀 이름"));
    auto* name = new QLineEdit(_parent_of(name_sec));
    name->setObjectName(QStringLiteral("team_name"));
    name->setPlaceholderText(tr("예: ") + QStringLiteral("shop-app"));
    name_sec->addWidget(name);

    QVBoxLayout* dir_sec = _sec(tr("프로젝트 폴더"));
    QComboBox* pick = UiKit::combo(dir_sec);
    pick->setObjectName(QStringLiteral("team_project"));
    pick->addItem(tr("목록에서 고르기"));
    _project_pick = pick;
    auto* dir = new QLineEdit(_parent_of(dir_sec));
    dir->setObjectName(QStringLiteral("team_dir"));
    dir->setPlaceholderText(tr("또는 폴더 위치 직접 입력"));
    dir_sec->addWidget(dir);

    // _projects runs beside the picker: item 0 is the prompt, so picker index i belongs to
    // _projects at i - 1. It is emptied on each visit because the picker starts afresh too.
    _projects.clear();
    // The list arrives later, when the boss may have left the page. The picker is a child of this
    // app, so a live guard also means that this is alive, and a reply for a deleted picker adds
    // nothing to _projects.
    QPointer<QComboBox> guard(pick);
    _request(ui ? ui->bridge.data() : nullptr, QStringLiteral("projects.list"), {}, [this, guard](const QJsonObject& res) {
        if (!guard || !res.value(QStringLiteral("ok")).toBool())
            return;
        const QJsonArray projects =
            res.value(QStringLiteral("result")).toObject().value(QStringLiteral("projects")).toArray();
        for (const QJsonValue& v : projects) {
            const QString path = json_text(v.toObject(), "dir");
            // An empty path is skipped for the picker and for _projects alike, which keeps the two
            // in step. For the folders "a", "" and "b", the picker gets items 1 and 2 and
            // _projects holds "a" at 0 and "b" at 1.
            if (path.isEmpty())
                continue;
            guard->addItem(PeerText::cut(BossLaptop::_short_path(path)));
            _projects.append(path);
        }
    });

    auto* buttons = new QWidget(_body);
    // Marks the row so that its two buttons are stacked on a narrow screen.
    _wrap_row(buttons);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    _secondary(buttons, tr("취소"), [this] { show_page(LIST); });
    QPointer<QLineEdit> name_guard(name), dir_guard(dir);
    QPushButton* make = _primary(buttons, tr("만들기"), [this, name_guard, dir_guard, guard] {
        if (!name_guard || !dir_guard || !guard)
            return;
        const QString team = name_guard->text().trimmed();
        QString folder = dir_guard->text().trimmed();
        const int chosen = guard->currentIndex();
        // A typed folder wins over the picker. The picker counts only when the field is blank and
        // a real item is chosen: index 2 takes _projects.at(1), while index 0, the prompt, leaves
        // the folder empty and leads to the message below.
        if (folder.isEmpty() && chosen > 0 && chosen - 1 < _projects.size())
            folder = _projects.at(chosen - 1);
        if (team.isEmpty() || folder.isEmpty()) {
            _say(tr("팀 이름과 프로젝트를 정하세요."));
            return;
        }
        // Comes after the test for empty input, so a blank name gets the request to fill in the
        // form and not the rule about letters.
        if (const QString why = name_problem(team); !why.isEmpty()) {
            _say(why);
            return;
        }
        // A "~" folder lies on the home PC, which expands it.
        _call(QStringLiteral("team.create"), {{QStringLiteral("name"), team}, {QStringLiteral("project"), folder}},
              tr("%1 팀을 만들었습니다").arg(team), [this, team] {
                  // The detail page looks the new team up in the roster. If the roster does not
                  // hold it yet, _draw_detail falls back to the list.
                  _team = team;
                  show_page(DETAIL);
              });
    });
    make->setObjectName(QStringLiteral("team_make"));
    _add(buttons);
}

// ---------------------------------------------------------------------------------------------
// Detail page

void TeamsApp::_draw_detail() {
    const QJsonObject team = ui->_find_team(_team);
    // The team can vanish between the tap and the drawing, for example after a delete. The list is
    // drawn straight into the body that show_page has already emptied, with _page corrected so
    // that later refreshes treat it as the list.
    if (team.isEmpty()) {
        _page = LIST;
        _draw_list();
        return;
    }
    // The handlers below capture this copy, so a question that is answered late still acts on the
    // team it was asked about, even if _team has changed by then.
    const QString name = _team;
    const QString project = json_text(team, "project");
    const QString app = _app_name(team);
    const bool app_team = team.value(QStringLiteral("app")).isObject();
    const QString lead = _lead_of(team);
    const QJsonArray saved = FlowEdit::load(team);
    const QList<FlowEdit::Member> members = _members();
    _set_title(TeamColors::label(name, ui->teams),
               tr("프로젝트: %1\n새 팀원은 ~/work/teams/%2/<영문 이름> 작업 공간에서 일해요.\n채용 창에서 이 팀을 고르면 "
                  "팀원으로 채용되고, [팀원 넣기] 로 기존 직원을 넣을 수도 있어요(작업 폴더는 그대로).\n[빼기] 를 해도 "
                  "작업 공간과 한 일은 남아요. 팀 삭제는 팀원이 없을 때만 돼요.\n일하는 방식: 팀장이 있으면 팀장이 나눠서 "
                  "일하고 일의 흐름은 쓰지 않아요. 팀장이 없으면 일의 흐름대로 일해요.")
                   .arg(PeerText::cut(project), PeerText::cut(name)));

    if (app_team) {
        QVBoxLayout* s = _sec(tr("사무실 앱 전용 팀"));
        _text(_parent_of(s),
              tr("'%1' 앱을 만드는 팀이에요. 팀원에게 무엇을 시키든 이 앱을 만들고 고치는 일이 돼요.\n앱 열기·올리기·되돌리기는 "
                 "[사무실 앱]에서 해요.")
                  .arg(PeerText::cut(app)),
              13, C_APP);
    }

    // The way of working and the lead picker.
    QVBoxLayout* way = _sec(tr("일하는 방식"));
    _text(_parent_of(way),
          tr("팀장을 정하면 팀장에게 목표를 줄 때마다 팀장이 팀원별 할 일로 나눠요. 사장님이 승인하면 팀원들이 동시에 일하고, "
             "끝나면 팀장이 모아 보고해요.\n팀장이 없으면 아래 '일의 흐름'에 정한 순서대로 일해요."),
          12, C_DIM);
    QComboBox* leads = UiKit::combo(way);
    leads->setObjectName(QStringLiteral("team_lead"));
    // Each item carries the member's name as its data, and an empty string means no lead. The same
    // empty string is sent to team.lead to remove the lead.
    leads->addItem(tr("팀장 없음 · 정해진 순서대로"), QString());
    for (const FlowEdit::Member& m : members) {
        leads->addItem(tr("팀장: %1 · 팀장이 나눠서").arg(PeerText::cut(ui->_dn(m.name))), m.name);
        if (m.name == lead)
            leads->setCurrentIndex(leads->count() - 1);
    }
    const int steps = int(saved.size());
    // activated is sent for a choice made by the user and not for setCurrentIndex in code, so
    // preselecting the lead or putting the old choice back does not send a request.
    connect(leads, &QComboBox::activated, this, [this, leads, name, lead, steps](int i) {
        const int before = lead.isEmpty() ? 0 : leads->findData(lead);
        const QString chosen = leads->itemData(i).toString();
        const QString shown = PeerText::cut(ui->_dn(chosen));
        // Captures copies, because _ask may run it after this handler has returned and its local
        // variables are gone.
        const auto send = [this, name, chosen, shown] {
            _call(QStringLiteral("team.lead"), {{QStringLiteral("team"), name}, {QStringLiteral("name"), chosen}},
                  chosen.isEmpty() ? tr("팀장을 없앴습니다. 이제 일의 흐름에 정한 순서대로 일해요.")
                                   : tr("%1님을 팀장으로 정했습니다. 이제 팀장이 나눠서 일해요. 팀장 앞에서 [업무]로 목표를 주세요.")
                                         .arg(shown));
        };
        // Asks only when a first lead would put a saved flow out of use. With three stages, going
        // from no lead to a member asks; changing one lead for another, removing the lead, or
        // naming a lead without any stages is sent at once.
        if (lead.isEmpty() && !chosen.isEmpty() && steps > 0) {
            // Puts the picker back before asking, so that it shows the setting still in force if
            // the boss declines.
            leads->setCurrentIndex(qMax(0, before));
            _ask(tr("일하는 방식 바꾸기"),
                 tr("이제 이 팀은 팀장 %1님이 목표를 나눠서 일해요.\n만들어 둔 일의 흐름(%2단계)은 쓰지 않아요. 지우지는 "
                    "않으니, 팀장을 없애면 그 순서대로 다시 일해요.\n바꿀까요?")
                     .arg(shown)
                     .arg(steps),
                 tr("팀장 정하기"), send);
            return;
        }
        send();
    });

    // The flow.
    QVBoxLayout* flow = _sec(tr("일의 흐름"));
    QWidget* flow_card = _parent_of(flow);
    // With a lead the section is only a note. The edit and reset buttons are made in the other
    // branch, so both are offered just for teams that work by the flow.
    if (!lead.isEmpty()) {
        _text(flow_card,
              steps > 0 ? tr("지금은 팀장이 나눠서 일해서 흐름을 쓰지 않아요.\n만들어 둔 흐름(%1단계)은 그대로 있어요. 팀장을 "
                             "없애면 그 순서대로 다시 일해요.")
                              .arg(steps)
                        : tr("지금은 팀장이 나눠서 일해서 흐름을 쓰지 않아요."),
              12, C_DIM);
    } else {
        if (steps == 0)
            _text(flow_card, tr("아직 정하지 않았습니다. 흐름이 없으면 직원이 팀원들의 맡은 일을 보고 넘길 곳을 정합니다."), 12,
                  C_DIM);
        else
            _flow_summary(flow, saved);
        QPushButton* edit = _primary(flow_card, steps > 0 ? tr("흐름 편집  ›") : tr("흐름 만들기  ›"), [this] {
            // Loads the stages from the roster at the moment of the press, not from the copy used
            // to draw this page, and does so before the flow page is drawn from them.
            _load_stages(ui->_find_team(_team));
            _say({});
            show_page(FLOW);
        });
        edit->setObjectName(QStringLiteral("team_flow_edit"));
        QPushButton* reset = _danger(flow_card, tr("흐름 처음부터 다시 시작"), [this] {
            _say({});
            show_page(RESET);
        });
        reset->setObjectName(QStringLiteral("team_reset"));
    }

    QVBoxLayout* proj = _sec(tr("프로젝트"));
    _text(_parent_of(proj), PeerText::cut(BossLaptop::_short_path(project)), 13, Qt::white, 2);

    // Members and the add picker.
    QVBoxLayout* ms = _sec(tr("팀원 %n명", nullptr, int(members.size())));
    if (members.isEmpty())
        _text(_parent_of(ms), tr("팀원이 없습니다. 채용 창에서 이 팀을 고르거나 아래에서 기존 직원을 넣으세요."), 12, C_DIM);
    for (const FlowEdit::Member& m : members)
        _member_row(ms, team, m.name);
    auto* add_row = new QHBoxLayout;
    ms->addLayout(add_row);
    QComboBox* pick = UiKit::combo(add_row);
    pick->setObjectName(QStringLiteral("team_add_pick"));
    pick->addItem(tr("직원 고르기..."), QString());
    for (const QJsonValue& v : std::as_const(ui->employees)) {
        const QJsonObject e = v.toObject();
        const QString other = json_text(e, "team");
        // Leaves out employees who are fired, already in this team or without a name; the name is
        // the item's data, and an empty one would read as the prompt. Members of other teams stay
        // in the list with their team in brackets, since choosing one moves that person here.
        if (e.value(QStringLiteral("fired")).toBool() || other == name || json_text(e, "name").isEmpty())
            continue;
        const QString where = other.isEmpty() ? QString() : tr(" (%1)").arg(TeamColors::label(other, ui->teams));
        pick->addItem(tr("%1 · %2%3").arg(PeerText::cut(ui->_dn(json_text(e, "name"))), PeerText::cut(json_text(e, "role")), where),
                      json_text(e, "name"));
    }
    pick->setMinimumWidth(120);
    // Item 0 of the row is the picker. Giving it the stretch leaves the button that follows at its
    // natural width.
    add_row->setStretch(0, 1);
    QPushButton* add = _btn(nullptr, tr("팀원 넣기"), [this, pick, name, app, app_team] {
        const QString who = pick->currentData().toString();
        // The prompt item has empty data, so pressing the button without a choice does nothing.
        if (who.isEmpty())
            return;
        const QString shown = PeerText::cut(ui->_dn(who));
        const QJsonObject args{{QStringLiteral("name"), who}, {QStringLiteral("team"), name}};
        // An ordinary team takes the employee at once. For an app team the move also ends the
        // person's present work and conversation, so the request is sent from the question's
        // callback instead.
        if (!app_team) {
            _call(QStringLiteral("team.assign"), args, tr("%1님을 넣었습니다").arg(shown));
            return;
        }
        _ask(tr("앱 팀으로 데려오기"),
             tr("%1님은 '%2' 앱 일만 하게 돼요. 원래 하던 일(폴더·대화)을 떠나 새 대화로 시작하고, 원래 폴더는 그대로 남아요. "
                "데려올까요?")
                 .arg(shown, PeerText::cut(app)),
             tr("데려오기"),
             [this, args, shown] { _call(QStringLiteral("team.assign"), args, tr("%1님을 데려왔습니다").arg(shown)); });
    });
    add->setObjectName(QStringLiteral("team_add"));
    add_row->addWidget(add);

    // An app team gets no delete button on this page.
    if (!app_team) {
        QPushButton* del = _danger(_body, tr("팀 삭제"), [this, name] {
            _ask(tr("팀 삭제"), tr("%1 팀을 삭제할까요? (팀원이 있으면 삭제되지 않습니다)").arg(PeerText::cut(name)), tr("삭제"),
                 [this, name] {
                     // Goes to the list only after the delete has succeeded. If it is refused, for
                     // instance because the team still has members, the detail page stays with the
                     // reason in the message line.
                     _call(QStringLiteral("team.delete"), {{QStringLiteral("name"), name}},
                           tr("%1 팀을 삭제했습니다").arg(PeerText::cut(name)), [this] { show_page(LIST); });
                 });
        });
        del->setObjectName(QStringLiteral("team_delete"));
        _add(del);
    }
}

void TeamsApp::_member_row(QVBoxLayout* column, const QJsonObject& team, const QString& name) {
    const QJsonObject e = ui->_find(name);
    auto* holder = new QWidget(_parent_of(column));
    holder->setObjectName(QStringLiteral("member_row"));
    holder->setProperty("employee", name);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 2, 0, 2);
    auto* dot = new QLabel(holder);
    dot->setFixedSize(10, 10);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(UiKit::css(States::color(json_text(e, "state")))));
    row->addWidget(dot);
    auto* texts = new QWidget(holder);
    auto* box = new QVBoxLayout(texts);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(1);
    const QString shown = PeerText::cut(ui->_dn(name));
    auto* head = new ElidedLabel(texts, 14, Qt::white);
    // The star follows the lead in the team data passed in, so at most the row whose name matches
    // it carries the mark.
    head->set_full(json_text(team, "lead") == name ? tr("%1  ★ 팀장").arg(shown) : shown);
    box->addWidget(head);
    auto* sub = new ElidedLabel(texts, 12, C_DIM);
    sub->set_full(tr("%1 · %2").arg(json_text(e, "role"), States::label(json_text(e, "state"))));
    box->addWidget(sub);
    row->addWidget(texts, 1);
    const QString team_name = json_text(team, "name");
    QPushButton* out = _btn(nullptr, tr("빼기"), [this, name, shown, team_name] {
        _ask(tr("팀에서 빼기"),
             tr("%1님을 %2 팀에서 뺄까요? 작업 공간과 한 일은 남아요.").arg(shown, PeerText::cut(team_name)), tr("빼기"),
             [this, name, shown] {
                 // Taking someone out uses the same team.assign request as putting someone in,
                 // with an empty team name.
                 _call(QStringLiteral("team.assign"), {{QStringLiteral("name"), name}, {QStringLiteral("team"), QString()}},
                       tr("%1님을 뺐습니다").arg(shown));
             });
    });
    out->setObjectName(QStringLiteral("member_out"));
    row->addWidget(out);
    column->addWidget(holder);
}

// Writes one line per stage and shows an arrow only where the order on screen does not already
// tell where the work goes. A stage leading just to the next line gets none; the third stage
// leading back to the first gets one, with the mark for going back.
void TeamsApp::_flow_summary(QVBoxLayout* column, const QJsonArray& stages) {
    for (int i = 0; i < stages.size(); ++i) {
        const QJsonObject s = stages.at(i).toObject();
        const QString owner = json_text(s, "owner");
        QStringList targets;
        // plain means that the stage has at most one follower and that it is the very next line.
        // The raw length is tested here, so two entries rule it out even if one of them cannot be
        // found below.
        bool plain = s.value(QStringLiteral("next")).toArray().size() <= 1;
        for (const QString& id : texts_of(s.value(QStringLiteral("next")))) {
            const int j = FlowEdit::index_of(stages, id);
            // An id that matches no stage is skipped. If it was the sole follower, targets stays
            // empty and no arrow is drawn.
            if (j < 0)
                continue;
            const QString who = _owner_name(json_text(stages.at(j).toObject(), "owner"));
            // Compares positions: a follower at or before the current line is a step back, and
            // this includes a stage that leads to itself.
            targets.append(j <= i ? tr("%1 (처음으로)").arg(who) : who);
            if (j != i + 1)
                plain = false;
        }
        const QString join = FlowUtil::is_join(stages, json_text(s, "id")) ? tr("  ⧗ 모두 끝나면") : QString();
        QString arrow;
        // From stage 2, followers 3 and 4 give "A + B" with the mark for at the same time if the
        // stage is parallel, and "A, B" if just one of them is to be taken.
        if (!plain && !targets.isEmpty())
            arrow = FlowUtil::is_parallel(s) ? tr("  → %1 (동시에)").arg(targets.join(QStringLiteral(" + ")))
                                             : QStringLiteral("  → ") + targets.join(QStringLiteral(", "));
        auto* line = new QWidget(_parent_of(column));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(_num_badge(line, i + 1, owner == BOSS));
        auto* text = new ElidedLabel(line, 13, Qt::white);
        text->set_full(tr("%1 · %2%3%4").arg(_owner_name(owner), json_text(s, "title"), join, arrow));
        row->addWidget(text, 1);
        column->addWidget(line);
    }
}

// ---------------------------------------------------------------------------------------------
// Reset page

void TeamsApp::_draw_reset() {
    const QJsonObject team = ui->_find_team(_team);
    if (team.isEmpty()) {
        _page = LIST;
        _draw_list();
        return;
    }
    _set_title(tr("처음부터 다시 · %1").arg(PeerText::cut(_team)),
               tr("팀이 하던 흐름의 일을 모두 멈추고 첫 단계부터 다시 시작합니다.\n· 처리 전·진행 중인 결정 카드, 확인 요청, 사장님 "
                  "할 일, 넘김 대기를 모두 '취소함'으로 닫습니다.\n· 일하는 중인 팀원은 멈추고(Esc), 모두에게 '흐름 초기화, "
                  "대기하세요'를 보냅니다.\n· 첫 단계 담당에게는 아래에 적은 지시를 보내 새로 시작합니다.\n· 작업 폴더·결과물 "
                  "파일·대화 기록은 지우지 않습니다."));
    QVBoxLayout* what = _sec(tr("이렇게 됩니다"));
    _text(_parent_of(what),
          tr("· 팀의 열린 카드를 모두 취소합니다\n· 일하는 팀원은 멈추고 대기합니다\n· 아래 직원에게 새 지시를 보내 첫 단계부터 "
             "다시 돕니다\n· 파일과 대화 기록은 그대로 남습니다"),
          12, C_DIM);

    QVBoxLayout* who = _sec(tr("누구부터 시작할까요?"));
    QComboBox* pick = UiKit::combo(who);
    pick->setObjectName(QStringLiteral("reset_start"));
    // Kept as a member so that refresh can refill the picker through _fill_start_pick without
    // drawing the page again.
    _start_pick = pick;
    QLabel* note = _text(_parent_of(who), tr("흐름이 저장돼 있지 않아 첫 단계를 모릅니다. 시작할 직원을 골라 주세요."), 12, C_DIM);
    note->setObjectName(QStringLiteral("reset_note"));

    QVBoxLayout* first = _sec(tr("첫 지시"));
    _first_card = _parent_of(first);
    auto* text = new QPlainTextEdit(_first_card);
    text->setObjectName(QStringLiteral("reset_text"));
    text->setPlaceholderText(tr("예: ") + tr("새 시즌 기획부터 다시 시작해 주세요."));
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setFixedHeight(90);
    first->addWidget(text);

    auto* buttons = new QWidget(_body);
    _wrap_row(buttons);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    _secondary(buttons, tr("취소"), [this] { show_page(DETAIL); });
    QPointer<QPlainTextEdit> text_guard(text);
    // Created without a label, because the wording depends on the chosen start. _start_changed
    // sets it when the picker is filled at the end of this method.
    _reset_btn = _danger(buttons, QString(), [this, text_guard] {
        if (!_start_pick || !text_guard)
            return;
        const QString start = _start_pick->currentData().toString();
        const QString body = text_guard->toPlainText().trimmed();
        const QString team = _team;
        // The first order is required only when somebody is to receive it. An empty start means
        // that nobody is written to, and the text may then be blank.
        if (!start.isEmpty() && body.isEmpty()) {
            _say(tr("첫 지시를 적어 주세요. (아무에게도 보내지 않으려면 '아무에게도 보내지 않기'를 고르세요)"));
            return;
        }
        const QString shown = PeerText::cut(ui->_dn(start));
        const QString question =
            start.isEmpty() ? tr("%1 팀의 열린 카드를 모두 취소하고 일하는 팀원을 멈춥니다. 계속할까요?").arg(PeerText::cut(team))
                            : tr("%1 팀의 열린 카드를 모두 취소하고 일하는 팀원을 멈춥니다. 그다음 %2님에게 첫 지시를 보냅니다. "
                                 "계속할까요?")
                                  .arg(PeerText::cut(team), shown);
        // The values are copied when the button is pressed, so the request carries just what the
        // question described, even if the picker or the text changes while the question is open.
        _ask(tr("흐름 처음부터 다시"), question, tr("다시 시작"), [this, team, start, body, shown] {
            _say(QStringLiteral("..."));
            QPointer<TeamsApp> self(this);
            // Sends the request itself instead of through _call, because the message after success
            // is built from the numbers in the reply, and _call takes a text fixed beforehand.
            _request(ui->bridge.data(), QStringLiteral("team.reset"),
                     {{QStringLiteral("team"), team}, {QStringLiteral("start"), start}, {QStringLiteral("text"), body}},
                     [self, start, shown](const QJsonObject& res) {
                         if (!self)
                             return;
                         if (!res.value(QStringLiteral("ok")).toBool()) {
                             self->_say(PeerText::cut(Failure::of(res, tr("실패")), PeerText::BLOCK));
                             return;
                         }
                         const QJsonObject r = res.value(QStringLiteral("result")).toObject();
                         // cancelled is a number, while stopped is a list of which only the length
                         // is used. If either is absent it counts as 0.
                         const int cards = r.value(QStringLiteral("cancelled")).toInt();
                         const int stopped = int(r.value(QStringLiteral("stopped")).toArray().size());
                         QString said;
                         // The wording follows two facts: whether anyone was stopped and whether
                         // anyone starts. With 3 cards, 2 people stopped and a start chosen, the
                         // first text names all three; with nobody stopped, the part about
                         // stopping is left out and does not read as 0 people.
                         if (stopped > 0 && !start.isEmpty())
                             said = tr("처음부터 다시 시작했습니다. 카드 %1개를 취소했고, %2명을 멈췄습니다. %3님이 첫 단계를 시작합니다.")
                                        .arg(cards)
                                        .arg(stopped)
                                        .arg(shown);
                         else if (stopped > 0)
                             said = tr("처음부터 다시 시작했습니다. 카드 %1개를 취소했고, %2명을 멈췄습니다. 모두 대기합니다.")
                                        .arg(cards)
                                        .arg(stopped);
                         else if (!start.isEmpty())
                             said = tr("처음부터 다시 시작했습니다. 카드 %1개를 취소했고. %2님이 첫 단계를 시작합니다.")
                                        .arg(cards)
                                        .arg(shown);
                         else
                             said = tr("처음부터 다시 시작했습니다. 카드 %1개를 취소했고. 모두 대기합니다.").arg(cards);
                         self->_say(said);
                         self->show_page(DETAIL);
                     });
        });
    });
    _reset_btn->setObjectName(QStringLiteral("reset_go"));
    _add(buttons);
    connect(pick, &QComboBox::currentIndexChanged, this, &TeamsApp::_start_changed);
    // Must come last: it looks up the note by its object name and ends in _start_changed, which
    // sets the button's label and shows or hides the card of the first order.
    _fill_start_pick();
}

// The offered members and the preselection follow the roster; a choice the boss made stays while its
// member is still offered.
void TeamsApp::_fill_start_pick() {
    if (!_start_pick)
        return;
    const QJsonObject team = ui->_find_team(_team);
    const QJsonArray stages = FlowEdit::load(team);
    QStringList owners; // the distinct non-boss owners, in flow order
    for (const QJsonValue& v : stages) {
        const QString owner = json_text(v.toObject(), "owner");
        if (owner != BOSS && !owner.isEmpty() && !owners.contains(owner))
            owners.append(owner);
    }
    // value(0) gives an empty string when the flow names nobody but the boss, where at(0) would be
    // out of range. An empty first_owner means below that the first step is unknown.
    const QString first_owner = owners.value(0);
    const QList<FlowEdit::Member> members = _members();
    QList<FlowEdit::Member> offered;
    // Keeps the order of the flow and drops owners who are no longer members. With stages owned by
    // mina, boss, juno and mina, owners is mina, juno; if the members are juno and sora, only juno
    // is offered.
    for (const QString& o : std::as_const(owners))
        for (const FlowEdit::Member& m : members)
            if (m.name == o)
                offered.append(m);
    // The full member list is the fallback for a flow without owners. If there are owners but none
    // is a member any more, the picker is left with just the choice of nobody.
    if (offered.isEmpty() && owners.isEmpty())
        offered = members;

    // An empty picker and the choice of nobody both give an empty kept. This flag tells them
    // apart, so the first filling uses the preselection and a later one keeps nobody if the boss
    // chose it.
    const bool had = _start_pick->count() > 0;
    const QString kept = _start_pick->currentData().toString();
    // Clearing and filling would send currentIndexChanged for half-built lists, with the card and
    // the button label flipping each time. The signals are held back, and _start_changed is called
    // once at the end instead.
    const QSignalBlocker quiet(_start_pick);
    _start_pick->clear();
    for (const FlowEdit::Member& m : std::as_const(offered))
        _start_pick->addItem(m.name == first_owner ? tr("%1  · 흐름의 첫 단계").arg(PeerText::cut(m.label)) : PeerText::cut(m.label),
                             m.name);
    _start_pick->addItem(tr("아무에게도 보내지 않기 (모두 대기만)"), QString());
    // findData returns -1 for a first owner who is not offered, and qMax turns this into the first
    // item. In the example of mina and juno that is juno.
    int at = first_owner.isEmpty() ? 0 : qMax(0, _start_pick->findData(first_owner));
    if (had) {
        const int again = _start_pick->findData(kept);
        if (again >= 0)
            at = again;
    }
    _start_pick->setCurrentIndex(at);
    // The note says that the first step is not known, so it shows exactly when the flow gave no
    // first owner.
    if (auto* note = _body->findChild<QLabel*>(QStringLiteral("reset_note")))
        note->setVisible(first_owner.isEmpty());
    _start_changed();
}

void TeamsApp::_start_changed() {
    if (!_start_pick || !_reset_btn)
        return;
    // Brings the page in line with the picker. For nobody the card of the first order is hidden
    // and the button speaks of stopping and waiting; the typed text stays in the hidden box and is
    // there again when a member is chosen.
    const bool nobody = _start_pick->currentData().toString().isEmpty();
    if (_first_card)
        _first_card->setVisible(!nobody);
    // Goes through _set_btn_text so that the stored full label changes as well and the new text is
    // cut to the button's width.
    _set_btn_text(_reset_btn, nobody ? tr("모두 멈추고 대기시키기") : tr("모두 멈추고 다시 시작"));
}
