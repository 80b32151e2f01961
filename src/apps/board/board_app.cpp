/*
 * Draws a team's work board from the last "board.get" answer and keeps its time texts moving.
 * opened() or a team pill sets the team and redraws; refresh() then asks for the snapshot, stores
 * it in _board and calls _render(), which rebuilds the strips and body from _team, _detail, _tab,
 * _col and _board. While drawing, labels and cards with times register themselves in _timed_labels
 * and _cards, so _tick() can renew them without a redraw or request. Taps and sideways swipes
 * change only those view fields and then render again.
 */
#include "apps/board/board_app.h"

#include "apps/board/work_card.h"
#include "apps/teams/flow_edit.h"
#include "core/clock.h"
#include "core/failure.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/ui_kit.h"
#include "laptop/boss_laptop.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// One board column. The texts are translation keys rather than translated text: the col_* lookups
// translate them at each call, so they follow the translators installed at that moment.
struct ColumnRow {
    const char* id;
    const char* name;
    const char* short_name; // translated under the context "칸"
    QColor color;
    const char* help;
    const char* empty;
};

QColor rgb(double r, double g, double b, double a = 1.0) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

// Built on the first call and kept until the program ends, so the pointers row_of() hands out stay
// valid. A function-local static also avoids depending on the order in which global objects are
// set up.
const QList<ColumnRow>& column_rows() {
    static const QList<ColumnRow> rows{
        {"queued", QT_TRANSLATE_NOOP("BoardApp", "줄 서 있음"), QT_TRANSLATE_NOOP("칸", "대기"), rgb(0.45, 0.62, 0.95),
         QT_TRANSLATE_NOOP("BoardApp", "넘김이 승인됐는데 받을 직원이 아직 다른 일을 하고 있어요. 끝나면 바로 전달돼요."),
         QT_TRANSLATE_NOOP("BoardApp", "줄 서 있는 업무가 없어요.")},
        {"doing", QT_TRANSLATE_NOOP("BoardApp", "진행 중"), QT_TRANSLATE_NOOP("칸", "진행"), rgb(0.4, 0.82, 0.5),
         QT_TRANSLATE_NOOP("BoardApp", "직원이 지금 일하고 있어요."), QT_TRANSLATE_NOOP("BoardApp", "지금 진행 중인 업무가 없어요.")},
        {"boss", QT_TRANSLATE_NOOP("BoardApp", "사장님 차례"), QT_TRANSLATE_NOOP("칸", "사장님"), rgb(1.0, 0.8, 0.3),
         QT_TRANSLATE_NOOP("BoardApp", "사장님이 결정하거나 직접 할 일이 있어요. 누르면 메신저의 카드로 가요."),
         QT_TRANSLATE_NOOP("BoardApp", "사장님이 할 일이 없어요.")},
        {"done", QT_TRANSLATE_NOOP("BoardApp", "끝남(오늘)"), QT_TRANSLATE_NOOP("칸", "끝남"), rgb(0.6, 0.62, 0.7),
         QT_TRANSLATE_NOOP("BoardApp", "오늘 끝난 업무예요."), QT_TRANSLATE_NOOP("BoardApp", "오늘 끝난 업무가 없어요.")},
    };
    return rows;
}

// An id without a row gives nullptr. The col_* lookups turn that into an empty text or an invalid
// colour, so an unknown column in a snapshot does no more than lose its texts.
const ColumnRow* row_of(const QString& col) {
    for (const ColumnRow& r : column_rows())
        if (col == QLatin1String(r.id))
            return &r;
    return nullptr;
}

// A strip that scrolls sideways only, holding one row.
QScrollArea* side_strip(QWidget* parent, int min_h, QHBoxLayout** row) {
    auto* strip = new QScrollArea(parent);
    strip->setWidgetResizable(true);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    strip->setMinimumHeight(min_h);
    strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* inner = new QWidget(strip);
    *row = new QHBoxLayout(inner);
    (*row)->setContentsMargins(0, 0, 0, 0);
    (*row)->setSpacing(6);
    // The scroll area takes ownership of the inner widget, and with it the row returned through
    // `row`; callers must not delete either.
    strip->setWidget(inner);
    return UiKit::see_through(strip);
}
} // namespace

// The order here is the order of the column pills and of the swipes. Each id needs a row in
// column_rows(), otherwise its pill has neither name nor colour.
const QStringList BoardApp::COLUMNS{u"queued"_s, u"doing"_s, u"boss"_s, u"done"_s};

QString BoardApp::col_name(const QString& col) {
    const ColumnRow* r = row_of(col);
    return r ? tr(r->name) : QString();
}
QString BoardApp::col_short(const QString& col) {
    const ColumnRow* r = row_of(col);
    return r ? QCoreApplication::translate("칸", r->short_name) : QString();
}
QString BoardApp::col_help(const QString& col) {
    const ColumnRow* r = row_of(col);
    return r ? tr(r->help) : QString();
}
QString BoardApp::col_empty(const QString& col) {
    const ColumnRow* r = row_of(col);
    return r ? tr(r->empty) : QString();
}
// Callers have to test isValid(): col_ink() falls back to the dim text colour, _fill_card() to a
// white edge.
QColor BoardApp::col_color(const QString& col) {
    const ColumnRow* r = row_of(col);
    return r ? r->color : QColor();
}
QColor BoardApp::col_ink(const QString& col) {
    const QColor c = col_color(col);
    return c.isValid() ? c : C_DIM;
}

// The order of the additions to _box is the order on screen: teams, tabs, columns, message, body.
// The timer is only prepared here; showEvent() starts it, so a board that is not shown does not
// tick.
BoardApp::BoardApp(BossLaptop* host, QWidget* parent) : BossApp(host, parent), _clock(&Clock::system()) {
    setObjectName(u"board_app"_s);
    _pill_height = 36;
    _pill_side = 12;
    _section_gap = 6;

    _team_strip = side_strip(this, 40, &_team_row);
    _team_strip->setObjectName(u"board_teams"_s);
    // The stretch keeps the pills packed to the left. _render() empties the row, stretch included,
    // and adds a new one after the pills.
    _team_row->addStretch(1);
    _box->addWidget(_team_strip);

    _tab_bar = new QWidget(this);
    _tab_row = new QHBoxLayout(_tab_bar);
    _tab_row->setContentsMargins(0, 0, 0, 0);
    _tab_row->setSpacing(6);
    _box->addWidget(_tab_bar);

    _col_bar = new QWidget(this);
    _col_row = new QHBoxLayout(_col_bar);
    _col_row->setContentsMargins(0, 0, 0, 0);
    _col_row->setSpacing(6);
    _box->addWidget(_col_bar);

    _add_message();
    _add_body(8);

    _timer = new QTimer(this);
    _timer->setInterval(TICK_MS);
    connect(_timer, &QTimer::timeout, this, &BoardApp::_tick);
}

BoardApp::~BoardApp() = default;

// Null brings the system clock back, so _clock is never null. Only the pointer is kept: a clock
// passed in must outlive the board or be replaced first.
void BoardApp::set_clock(const Clock* clock) { _clock = clock ? clock : &Clock::system(); }

// Monotonic seconds, used for the quiet time after a swipe; a change of the wall clock cannot
// stretch or shorten it.
double BoardApp::_now_s() const { return double(_clock->mono_ms()) / 1000.0; }

// ---------------------------------------------------------------------------------------------
// Time texts

qint64 BoardApp::_unix(const QString& ts) {
    // Reads the first 19 characters and ignores what follows, such as fractions or a zone. 0
    // stands for "no readable time", which _elapsed_since() and refresh() test for.
    if (ts.size() < 19)
        return 0;
    // "yyyy-MM-ddTHH:mm:ss", read field by field (a board of hundreds of works reads thousands).
    const auto num = [&ts](int at, int n) {
        // A non-digit gives -1. As a month, day or time part that makes the date or time invalid;
        // as a year it gives seconds far below 0, which callers asking for a positive time turn
        // away too.
        int v = 0;
        for (int i = at; i < at + n; ++i) {
            const QChar c = ts.at(i);
            if (!c.isDigit())
                return -1;
            v = v * 10 + c.digitValue();
        }
        return v;
    };
    const QDate date(num(0, 4), num(5, 2), num(8, 2));
    const QTime time(num(11, 2), num(14, 2), num(17, 2));
    if (!date.isValid() || !time.isValid() || ts.at(4) != u'-' || ts.at(7) != u'-' || ts.at(13) != u':' ||
        ts.at(16) != u':')
        return 0;
    // Read as UTC whatever zone the text was written in. If a work's "since" and the snapshot's
    // "now" share a zone, the shift sits in both and cancels out through _clock_off.
    return QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch();
}

// Measures against the snapshot's clock, not the laptop's. With "now" 10:00:00 while the laptop
// says 09:58:00, _clock_off is 120; a work since 09:30:00 then has 09:58:00 + 120 s - 09:30:00 =
// 1800 s. An unreadable time, or one still ahead, counts as 0 and reads as just now.
qint64 BoardApp::_elapsed_since(qint64 at) const {
    if (at <= 0)
        return 0;
    return qMax<qint64>(0, _clock->now().toSecsSinceEpoch() + _clock_off - at);
}

qint64 BoardApp::_elapsed(const QString& ts) const { return _elapsed_since(_unix(ts)); }

// For moments that have passed. Division drops the remainder: 59 s is still "방금 전", 119 s is one
// minute, 3600 s one hour and 86400 s one day.
QString BoardApp::_ago_of(qint64 s) {
    if (s < 60)
        return tr("방금 전");
    if (s < 3600)
        return tr("%1분 전").arg(s / 60);
    if (s < 86400)
        return tr("%1시간 전").arg(s / 3600);
    return tr("%1일 전").arg(s / 86400);
}

// The same steps as _ago_of(), worded for a state that still lasts.
QString BoardApp::_since_of(qint64 s) {
    if (s < 60)
        return tr("방금째");
    if (s < 3600)
        return tr("%1분째").arg(s / 60);
    if (s < 86400)
        return tr("%1시간째").arg(s / 3600);
    return tr("%1일째").arg(s / 86400);
}

QString BoardApp::_ago(const QString& ts) const { return _ago_of(_elapsed(ts)); }
QString BoardApp::_since(const QString& ts) const { return _since_of(_elapsed(ts)); }

// The ellipsis counts towards n: eight characters with n = 5 become four and "…". A text of
// exactly n characters stays whole.
QString BoardApp::_short(const QString& t, int n) {
    if (t.size() <= n)
        return t;
    return t.left(qMax(0, n - 1)) + u'…';
}

// ---------------------------------------------------------------------------------------------
// Team records

QJsonArray BoardApp::_stages_of(const QJsonObject& team) {
    // Read as the teams app reads the flow it saves, so both show the same stages.
    return _lead_of(team).isEmpty() ? FlowEdit::load(team) : QJsonArray();
}

QJsonArray BoardApp::_stages() const { return ui ? _stages_of(ui->_find_team(_team)) : QJsonArray(); }

// _titles is filled by _render(), so this answers for the flow as it was at the last redraw. An
// unknown id gives an empty title, which the cards leave out.
QString BoardApp::_stage_title(const QString& id) const { return id.isEmpty() ? QString() : _titles.value(id); }

// "boss" is a fixed id and not an employee, so it is named here before the host is asked for a
// display name.
QString BoardApp::_owner_name(const QString& owner) const {
    if (owner == QLatin1String("boss"))
        return tr("사장님");
    return PeerText::cut(ui ? ui->_dn(owner) : owner);
}

QJsonArray BoardApp::_works() const { return json_records(_board.value(u"works"_s)); }

// Picks one column's works and sorts them: the longest waiting first, but for "done" the latest
// first. The times are compared as text, which matches time order as long as they share the
// fixed-width form _unix() reads. The stable sort keeps works with equal times in snapshot order,
// so they do not swap places at a reload.
QJsonArray BoardApp::_column_works(const QJsonArray& works, const QString& col) {
    QList<QJsonObject> list;
    for (const QJsonValue& v : works) {
        const QJsonObject w = v.toObject();
        if (json_text(w, "column") == col)
            list.append(w);
    }
    const bool newest_first = col == QLatin1String("done");
    std::stable_sort(list.begin(), list.end(), [newest_first](const QJsonObject& a, const QJsonObject& b) {
        const QString sa = json_text(a, "since");
        const QString sb = json_text(b, "since");
        return newest_first ? sa > sb : sa < sb;
    });
    QJsonArray out;
    for (const QJsonObject& w : list)
        out.append(w);
    return out;
}

// Gives the column a drag leads to, or `col` itself when nothing should change; eventFilter()
// compares the two. The drag must be longer than SWIPE_DX and more than twice as wide as high:
// with dy = 90, a dx of -170 fails (170 < 180) while -200 passes that test. Dragging left goes to
// the next column, and the ends do not wrap round.
QString BoardApp::_swipe_to(const QString& col, double dx, double dy) {
    const qsizetype at = COLUMNS.indexOf(col);
    if (at < 0)
        return col; // no column chosen yet: nothing to move from
    if (!(std::abs(dx) > SWIPE_DX && std::abs(dx) > 2 * std::abs(dy)))
        return col;
    const qsizetype to = dx < 0 ? at + 1 : at - 1;
    if (to < 0 || to >= COLUMNS.size())
        return col;
    return COLUMNS.at(to);
}

// ---------------------------------------------------------------------------------------------
// Host calls

void BoardApp::_reset_view() {
    // Forgets what belongs to the team shown so far. The emptied _col lets the next good answer
    // choose the starting column; _tab stays, so the reader keeps the kanban or flow view.
    _detail.clear();
    _pick.clear();
    _board = QJsonObject();
    _col.clear();
}

// Keeps the team chosen before if it is still in the list, otherwise takes the first. Without
// teams _team becomes empty and refresh() draws without asking. The render before the refresh
// removes the old cards while the answer is on its way.
void BoardApp::opened() {
    _reset_view();
    bool still = false;
    QString first;
    if (ui) {
        for (const QJsonValue& v : std::as_const(ui->teams)) {
            const QString name = json_text(v.toObject(), "name");
            if (first.isEmpty())
                first = name;
            still = still || (!_team.isEmpty() && name == _team);
        }
    }
    if (!still)
        _team = first;
    _render();
    refresh();
}

// Tapping the current team does nothing, so an open detail and the chosen column survive it.
void BoardApp::_select_team(const QString& name) {
    if (name == _team)
        return;
    _team = name;
    _reset_view();
    _render();
    refresh();
}

// True means a detail page was closed here; false means there was nothing to close and the caller
// can go on with its own step back.
bool BoardApp::back() {
    if (_detail.isEmpty())
        return false;
    _detail.clear();
    _render();
    return true;
}

// An empty list concerns every team. News that arrives while the board is hidden is dropped, since
// opened() loads afresh anyway.
void BoardApp::on_board(const QJsonArray& teams) {
    if (!isVisible())
        return;
    bool ours = teams.isEmpty();
    for (const QJsonValue& t : teams)
        ours = ours || (t.isString() && t.toString() == _team && !_team.isEmpty());
    if (ours)
        refresh();
}

void BoardApp::refresh() {
    if (_team.isEmpty()) {
        _render();
        return;
    }
    // One request runs at a time. Calls made meanwhile fold into a single reload: three changes
    // during a load lead to one more request after it, not three.
    if (_loading) {
        _again = true;
        return;
    }
#ifdef QUORVEL_DEBUG_BUILD
    // With this variable set, a debug build draws a made-up board and sends nothing, so _loading
    // stays untouched. Its times are made from this same clock, hence the offset of 0.
    if (!qEnvironmentVariable("OFFICE_FAKE_BOARD").isEmpty()) {
        const QJsonObject team = ui ? ui->_find_team(_team) : QJsonObject();
        _board = _fake_board(_stages(), team.value(u"members"_s).toArray(), _team, _clock->now());
        _clock_off = 0;
        if (_col.isEmpty())
            _col = u"boss"_s;
        _render();
        return;
    }
#endif
    // Set before the request goes out: if the answer came from within _request() itself, setting
    // it afterwards would leave it true and block later loads.
    _loading = true;
    // The answer can arrive after the board is destroyed; the callback checks this pointer before
    // it touches a member.
    const QPointer<BoardApp> self(this);
    const QString asked = _team;
    _request(ui ? ui->bridge.data() : nullptr, u"board.get"_s, QJsonObject{{u"team"_s, asked}},
             [self, asked](const QJsonObject& res) {
                 if (!self)
                     return;
                 self->_loading = false;
                 // The reader changed teams while this was loading. Say A was asked and B picked:
                 // the refresh for B only set _again, so A's answer is dropped here and B is asked
                 // now.
                 if (self->_team != asked) {
                     self->_again = false; // the reload of the chosen team serves any reload asked meanwhile
                     self->refresh();
                     return;
                 }
                 // A failure empties the board rather than leaving old works under an error.
                 // _render() then sees the message and leaves out its loading note.
                 if (!res.value(u"ok"_s).toBool()) {
                     self->_board = QJsonObject();
                     self->_say(PeerText::cut(Failure::of(res, tr("현황을 받지 못했어요")), PeerText::BLOCK));
                 } else {
                     // _render() takes an empty _board as "not loaded yet", so a stored snapshot
                     // must hold at least one key or the loading note would stay.
                     QJsonObject snap = res.value(u"result"_s).toObject();
                     if (!snap.contains(u"works"_s))
                         snap.insert(u"works"_s, QJsonArray()); // an empty snapshot is a snapshot all the same
                     self->_board = snap;
                     // A snapshot without a readable clock keeps the offset it had.
                     const QString now = json_text(snap, "now");
                     // The difference is taken once per answer; between answers the laptop's clock
                     // carries the time on.
                     if (_unix(now) > 0)
                         self->_clock_off = _unix(now) - self->_clock->now().toSecsSinceEpoch();
                     self->_say(self->_held_notice);
                     self->_held_notice.clear();
                     // Chosen only when no column is set, so a reload never moves the reader away.
                     // Works waiting for the boss come first; otherwise it opens on "doing".
                     if (self->_col.isEmpty()) {
                         const bool boss = !_column_works(self->_works(), u"boss"_s).isEmpty();
                         self->_col = boss ? u"boss"_s : u"doing"_s;
                     }
                 }
                 self->_render();
                 if (self->_again) {
                     self->_again = false;
                     self->refresh();
                 }
             });
}

// ---------------------------------------------------------------------------------------------
// Redraw

QVBoxLayout* BoardApp::_column() const { return static_cast<QVBoxLayout*>(_body->layout()); }

// _render() puts a stretch at the end of the column before anything else. Inserting at count() - 1
// keeps new widgets above it: with two widgets and the stretch, count is 3 and the third goes in
// at 2. Without that stretch the index would be wrong.
void BoardApp::_add(QWidget* w) {
    QVBoxLayout* column = _column();
    column->insertWidget(column->count() - 1, w);
}

// A null column means the body. An empty text adds nothing, so callers may pass a lookup's result
// unchecked.
void BoardApp::_note(QVBoxLayout* column, const QString& text) {
    if (text.isEmpty())
        return;
    QLabel* l = _text(nullptr, text, 13, C_DIM);
    if (column)
        column->addWidget(l);
    else
        _add(l);
}

// The label gets its text at once, and `make` is kept for _tick() to call again. Whatever it
// captures must last until the next redraw, so capture records by value.
QLabel* BoardApp::_timed(QWidget* parent, std::function<QString()> make, int size, const QColor& color) {
    QLabel* l = _text(parent, make(), size, color);
    _timed_labels.append(Timed{l, std::move(make)});
    return l;
}

// Rebuilds the whole page from the view fields and sends no request. Every change of view ends
// here, so a new field that affects the page needs only to be read here.
void BoardApp::_render() {
    if (!_team_row)
        return;
    const int scroll_at = _scroll->verticalScrollBar()->value();
    // These lists point at widgets about to be dropped; the new ones register again as they are
    // drawn.
    _timed_labels.clear();
    _cards.clear();
    _titles.clear();
    const QJsonArray stages = _stages();
    for (qsizetype i = stages.size() - 1; i >= 0; --i) { // the first stage with an id counts
        const QJsonObject s = stages.at(i).toObject();
        // Going backwards lets an earlier stage overwrite a later one: with ids a, b, a the title
        // at index 0 is the one that stays for a.
        _titles.insert(json_text(s, "id"), PeerText::cut(json_text(s, "title")));
    }
    UiKit::drop_children(_team_row);
    UiKit::drop_children(_tab_row);
    UiKit::drop_children(_col_row);
    UiKit::drop_children(_column());
    _column()->addStretch(1);

    const QJsonArray teams = ui ? ui->teams : QJsonArray();
    if (teams.isEmpty()) {
        _team_strip->hide();
        _tab_bar->hide();
        _col_bar->hide();
        _note(nullptr, tr("아직 팀이 없어요. '팀' 앱에서 팀을 만들면 팀의 업무를 여기서 볼 수 있어요."));
        return;
    }
    _team_strip->show();
    _tab_bar->show();
    QWidget* strip = _team_strip->widget();
    for (const QJsonValue& v : teams) {
        const QString name = json_text(v.toObject(), "name");
        const bool on = name == _team;
        QPushButton* b = _pill_btn(strip, PeerText::cut(name), [this, name] { _select_team(name); },
                                   on ? rgb(0.95, 0.55, 0.2) : QColor(255, 255, 255, 26),
                                   on ? rgb(0.15, 0.1, 0.05) : QColor(Qt::white));
        b->setObjectName(u"board_team"_s);
    }
    _team_row->addStretch(1);

    // A detail page takes the whole body. The tab pills were dropped above and are not made again
    // here, so the kanban and flow tabs are out of reach until back() closes it.
    if (!_detail.isEmpty()) {
        _col_bar->hide();
        _render_detail();
    } else {
        for (const QString& tab : {u"kanban"_s, u"flow"_s}) {
            const bool on = _tab == tab;
            QPushButton* b = _pill_btn(_tab_bar, tab == QLatin1String("kanban") ? tr("칸반") : tr("흐름"),
                                       [this, tab] {
                                           _tab = tab;
                                           _render();
                                       },
                                       on ? rgb(0.3, 0.5, 0.95) : QColor(255, 255, 255, 20));
            b->setObjectName(u"board_tab_"_s + tab);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
        _col_bar->setVisible(_tab == QLatin1String("kanban"));
        if (_board.isEmpty()) {
            _col_bar->hide();
            // A message already on show, such as a failed load, stands in for the note unless
            // another load is running.
            if (_loading || !_msg || _msg->text().isEmpty() || _msg->isHidden())
                _note(nullptr, tr("불러오는 중..."));
        } else if (_tab == QLatin1String("kanban")) {
            _render_kanban();
        } else {
            _render_flow();
        }
    }
    UiKit::let_scroll(_body);
    // Back to where the reader was, once the new content has its size.
    _body->layout()->activate();
    _scroll->verticalScrollBar()->setValue(scroll_at);
    // A scroll bar limits its value to its current range, which may still be short here, so the
    // position is set again after the event loop has run. Only the newest redraw may do so: if
    // serial 8 is drawn before the timer of serial 7 fires, the older one does nothing and cannot
    // pull the page back.
    QTimer::singleShot(0, this, [self = QPointer<BoardApp>(this), scroll_at, serial = ++_serial] {
        if (self && self->_serial == serial)
            self->_scroll->verticalScrollBar()->setValue(scroll_at);
    });
}

// Renews time texts only; works and their columns change through refresh(). Texts are compared
// first, so labels and cards that read the same are left alone.
void BoardApp::_tick() {
    if (!isVisible())
        return;
    for (const Timed& t : std::as_const(_timed_labels)) {
        if (!t.label)
            continue;
        const QString text = t.make();
        if (text != t.label->text())
            t.label->setText(text);
    }
    // A card is drawn again only when one of its time texts moved on.
    for (Card& c : _cards) {
        if (!c.card)
            continue;
        const QString shown = _times_text(c.times);
        if (shown == c.shown)
            continue;
        c.shown = shown;
        _fill_card(c.card, c.work);
    }
}

// Joins all time texts of a card into one string to compare, for example "5분째|12분째|" for a work
// and one lane. The choice between the two wordings must stay the same as time_of in _fill_card(),
// or a card could miss the tick at which its text changes.
QString BoardApp::_times_text(const QList<QPair<QString, qint64>>& times) const {
    QString out;
    for (const auto& [col, at] : times) {
        const qint64 s = _elapsed_since(at);
        out += (col == QLatin1String("doing") || col == QLatin1String("boss") || col == QLatin1String("queued")
                    ? _since_of(s)
                    : _ago_of(s)) +
               u'|';
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Kanban

void BoardApp::_render_kanban() {
    // An empty _col would match no pill, and _swipe_to() would have no column to start from.
    if (_col.isEmpty())
        _col = u"boss"_s;
    const QJsonArray works = _works();
    for (const QString& col : COLUMNS) {
        int n = 0;
        for (const QJsonValue& v : works)
            n += json_text(v.toObject(), "column") == col ? 1 : 0;
        const bool on = col == _col;
        QColor bg = col_color(col);
        if (!on)
            bg.setAlphaF(0.18f);
        QPushButton* b = _pill_btn(_col_bar, u"%1\n%2"_s.arg(n).arg(col_short(col)),
                                   [this, col] {
                                       _col = col;
                                       _render();
                                   },
                                   bg, on ? rgb(0.1, 0.1, 0.12) : QColor(Qt::white));
        b->setObjectName(u"board_col_"_s + col);
        // The pill's own text width is ignored and all get the same stretch, so the columns stay
        // equally wide whatever the counts and labels.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The label has two lines, the count over the name, so the usual pill height of 36 is
        // raised to 44.
        b->setMinimumHeight(qMax(_pill_height, 44));
        _col_row->setStretchFactor(b, 1);
    }

    _add(_text(nullptr, tr("%1: %2  (좌우로 밀면 옆 칸)").arg(col_name(_col), col_help(_col)), 12, C_DIM));
    const QJsonArray list = _column_works(works, _col);
    if (list.isEmpty())
        _note(nullptr, col_empty(_col));
    for (const QJsonValue& v : list)
        _add(_work_card(_body, v.toObject()));

    const QJsonArray others = json_records(_board.value(u"others"_s));
    // People busy with something that is not a work on the board yet; they belong to what is going
    // on now, so they are listed under "doing" alone.
    if (_col == QLatin1String("doing") && !others.isEmpty()) {
        QVBoxLayout* sec = _section(tr("업무 외 작업 중 (아직 보고 전)"));
        for (const QJsonValue& v : others) {
            const QJsonObject o = v.toObject();
            const QString detail = json_text(o, "detail");
            sec->addWidget(_text(nullptr,
                                 u"%1 · %2"_s.arg(PeerText::cut(ui ? ui->_dn(json_text(o, "name")) : json_text(o, "name")),
                                                  detail.isEmpty() ? tr("일하는 중") : PeerText::cut(detail, PeerText::BLOCK)),
                                 13, C_DIM));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Work cards

WorkCard* BoardApp::_work_card(QWidget* parent, const QJsonObject& w) {
    auto* card = new WorkCard(parent);
    card->setObjectName(u"work_card"_s);
    _fill_card(card, w);
    const QString id = json_text(w, "id");
    // Captures the id and not the record, so the detail is looked up by id in whatever snapshot is
    // current.
    connect(card, &QAbstractButton::clicked, this, [this, id] {
        // The release that ends a swipe also reaches the card and clicks it. eventFilter() sees
        // that release first and has set _swiped_at by then.
        if (_now_s() - _swiped_at < SWIPE_QUIET_S)
            return; // the end of a column swipe, not a tap
        _detail = id;
        _render();
    });
    // The work's own time comes first, then one per lane, already parsed so a tick need not read
    // the texts again. `shown` is filled right below, otherwise the first tick would redraw every
    // card.
    Card ref{card, w, {{json_text(w, "column"), _unix(json_text(w, "since"))}}, QString()};
    for (const QJsonValue& v : json_records(w.value(u"lanes"_s)))
        ref.times.append({json_text(v.toObject(), "column"), _unix(json_text(v.toObject(), "since"))});
    ref.shown = _times_text(ref.times);
    _cards.append(ref);
    return card;
}

// Used for a new card and again by _tick(), so it sets all lines anew from the record. A work with
// lanes gets a count line and one line per lane in place of the single owner line: two lanes make
// title, "⇉ 동시에 2갈래" and two "●" lines.
void BoardApp::_fill_card(WorkCard* card, const QJsonObject& w) const {
    const QString col = json_text(w, "column");
    // Open columns tell how long the state has lasted; "done" and unknown ones tell how long ago
    // it came.
    const auto time_of = [this](const QJsonObject& o) {
        const QString c = json_text(o, "column");
        const QString since = json_text(o, "since");
        return c == QLatin1String("doing") || c == QLatin1String("boss") || c == QLatin1String("queued") ? _since(since)
                                                                                                     : _ago(since);
    };
    QList<WorkCard::Line> lines;
    lines.append({PeerText::cut(json_text(w, "title"), PeerText::BLOCK), QColor(Qt::white), 14, 0});
    const QJsonArray lanes = json_records(w.value(u"lanes"_s));
    if (!lanes.isEmpty()) {
        lines.append({tr("⇉ 동시에 %1갈래").arg(lanes.size()), rgb(0.6, 0.85, 1.0), 12, 0});
        for (const QJsonValue& v : lanes) {
            const QJsonObject lane = v.toObject();
            QStringList parts{_owner_name(json_text(lane, "who"))};
            if (const QString t = _stage_title(json_text(lane, "stage")); !t.isEmpty())
                parts.append(t);
            parts.append(col_short(json_text(lane, "column")) + u' ' + time_of(lane));
            lines.append({u"● "_s + parts.join(u" · "_s), col_ink(json_text(lane, "column")), 12, 0});
        }
    } else {
        QStringList parts{_owner_name(json_text(w, "who"))};
        if (const QString t = _stage_title(json_text(w, "stage")); !t.isEmpty())
            parts.append(t);
        parts.append(time_of(w));
        lines.append({parts.join(u" · "_s), col == QLatin1String("boss") ? C_TITLE : C_DIM, 12, 0});
    }
    QString note = PeerText::cut(json_text(w, "note"), PeerText::BLOCK);
    if (col == QLatin1String("boss")) {
        const QString kind = json_text(w, "bossKind");
        if (kind == QLatin1String("card"))
            note = tr("결정 카드: %1").arg(note);
        else if (kind == QLatin1String("approval"))
            note = tr("승인 대기: %1").arg(note);
    } else if (col == QLatin1String("done")) {
        // The closing reason joins the note: note "A" and reason "B" give "A (B)", and without a
        // note the reason stands alone. A null or absent reason leaves the note as it is.
        const QJsonValue why = w.value(u"closedWhy"_s);
        if (!why.isNull() && !why.isUndefined()) {
            const QString text = PeerText::cut(why.toString(), PeerText::LINE);
            note = note.isEmpty() ? text : u"%1 (%2)"_s.arg(note, text);
        }
    }
    if (!note.isEmpty())
        lines.append({note, C_DIM, 12, 2});
    const QColor edge = col_color(col);
    card->set_lines(lines, edge.isValid() ? edge : QColor(Qt::white));
}

// ---------------------------------------------------------------------------------------------
// Route list

QString BoardApp::_steps_line(const QJsonObject& step) const {
    // A step without a receiver goes to the boss. For an "ask" that means a null or absent "to";
    // for other kinds an empty text counts as well.
    const QJsonValue to = step.value(u"to"_s);
    const QString from_name = _owner_name(json_text(step, "from"));
    QString arrow;
    if (json_text(step, "kind") == QLatin1String("ask")) {
        const QString to_name = to.isNull() || to.isUndefined() ? tr("사장님") : _owner_name(to.toString());
        arrow = tr("%1 → %2 (확인 요청)").arg(from_name, to_name);
    } else {
        const QString to_name = to.toString().isEmpty() ? tr("사장님") : _owner_name(to.toString());
        arrow = u"%1 → %2"_s.arg(from_name, to_name);
    }
    const QString status = json_text(step, "status");
    QString label;
    if (status == QLatin1String("pending"))
        label = tr("사장님 결정 대기");
    else if (status == QLatin1String("boss"))
        label = tr("사장님 할 일 중");
    else if (status == QLatin1String("queued"))
        label = tr("전달 대기");
    else if (status == QLatin1String("delivered"))
        label = tr("받아서 진행");
    else if (status == QLatin1String("done"))
        label = tr("끝남");
    else if (status == QLatin1String("rejected"))
        label = tr("닫힘");
    else
        label = PeerText::cut(status);
    return u"%1  ·  %2  ·  %3"_s.arg(arrow, label, _ago(json_text(step, "at")));
}

void BoardApp::_steps_section(const QJsonObject& w) {
    const QJsonArray steps = json_records(w.value(u"steps"_s));
    QVBoxLayout* sec = _section(tr("거쳐 온 길 (%1)").arg(steps.size()));
    if (steps.isEmpty()) {
        sec->addWidget(_text(nullptr, tr("아직 카드가 없어요."), 13, C_DIM));
        return;
    }
    for (const QJsonValue& v : steps) {
        const QJsonObject step = v.toObject();
        sec->addWidget(_timed(nullptr, [this, step] { return _steps_line(step); }, 13, QColor(Qt::white)));
        const QString done = json_text(step, "done");
        if (!done.isEmpty())
            sec->addWidget(_text(nullptr, u"   "_s + PeerText::cut(done, PeerText::BLOCK), 12, C_DIM));
    }
}

// ---------------------------------------------------------------------------------------------
// Column swipes

// The tick and the swipe watch over the whole application run only while the board shows. A window
// minimised or restored (a spontaneous hide or show) leaves the board visible, and both running.
void BoardApp::showEvent(QShowEvent* event) {
    BossApp::showEvent(event);
    if (event->spontaneous())
        return;
    qApp->installEventFilter(this);
    if (!_timer->isActive())
        _timer->start();
}

void BoardApp::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        qApp->removeEventFilter(this);
        _timer->stop();
        _tracking = false;
    }
    BossApp::hideEvent(event);
}

bool BoardApp::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    auto* e = static_cast<QMouseEvent*>(event);
    if (e->button() != Qt::LeftButton)
        return false;
    if (!isVisible() || _tab != QLatin1String("kanban") || !_detail.isEmpty()) {
        _tracking = false;
        return false;
    }
    auto* w = qobject_cast<QWidget*>(watched);
    if (type == QEvent::MouseButtonPress) {
        const bool inside = w && (w == _scroll || _scroll->isAncestorOf(w)) &&
                            _scroll->rect().contains(_scroll->mapFromGlobal(e->globalPosition().toPoint()));
        _tracking = inside;
        if (inside)
            _press_at = e->globalPosition();
    } else if (_tracking) {
        _tracking = false;
        const QPointF d = e->globalPosition() - _press_at;
        const QString to = _swipe_to(_col, d.x(), d.y());
        if (to != _col) {
            _swiped_at = _now_s();
            _col = to;
            QTimer::singleShot(0, this, [self = QPointer<BoardApp>(this)] {
                if (self)
                    self->_render();
            });
        }
    }
    return false;
}
