/*
 * Draws the pages for managing the office's own apps: a list, one page per app, a form for a new
 * app and a page for bringing in employees. show_page() empties the body and builds the chosen
 * page from ui->office_apps and ui->employees; between redraws, only small state such as _page,
 * _app_id and _color is carried over. Buttons send a request over ui->bridge and put the outcome
 * in the notice line, and a successful app.* request then calls ui->refresh_office_apps().
 * refresh() redraws the page from the data the laptop holds, but leaves the two pages with input
 * alone. Replies can come after the widget is gone, so their handlers hold it through a QPointer.
 */
#include "apps/appmaker/app_maker.h"

#include "core/failure.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/ui_kit.h"
#include "laptop/boss_laptop.h"
#include "laptop/elided_label.h"
#include "laptop/tool_switch.h"
#include "work/viewer/tap_row.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString DEFAULT_COLOR = u"#4a90d9"_s;
const QColor SLATE = QColor::fromRgbF(0.32f, 0.4f, 0.58f);
const QColor DARK_INK = QColor::fromRgbF(0.15f, 0.12f, 0.05f);

// QColor also parses names such as "red" and the short "#rgb" form, so the length and the leading
// # are tested too: only "#rrggbb" passes. A missing or odd colour gives DEFAULT_COLOR, so the
// result is a valid colour in every case.
QColor color_of(const QJsonObject& a)
{
    const QString c = json_text(a, "color");
    const QColor color(c);
    return c.startsWith(u'#') && c.size() == 7 && color.isValid() ? color : QColor(DEFAULT_COLOR);
}

// Falls back to the id when the app has no name, so a row or title has something to show. The
// result is uncut; callers that put it into a sentence pass it through PeerText::cut() themselves.
QString name_of(const QJsonObject& a)
{
    const QString name = json_text(a, "name");
    return name.isEmpty() ? json_text(a, "id") : name;
}

// The first user-visible character of a name, whole (an emoji or a letter with its accents is never
// split); only a short start of the name is looked at.
QString first_character(const QString& name)
{
    const QString head = name.left(4 * PeerText::CLUSTER_UNITS);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, head);
    // toNextBoundary() gives -1 when there is no boundary to move to, as for an empty name; head
    // is then returned as it is.
    const qsizetype end = graphemes.toNextBoundary();
    return end > 0 ? head.left(end) : head;
}

// Only "asked" counts as an open request. _guests_section() draws a guest with any other status as
// one who may use the app.
bool asks(const QJsonObject& g) { return json_text(g, "status") == u"asked"_s; }

// The app's square: its colour with its name's first character.
class Swatch : public QWidget {
public:
    Swatch(const QColor& color, const QString& glyph, int size) : _color(color), _glyph(glyph)
    {
        setFixedSize(size, size);
        // Presses go through the square to the widget under it, so a tap on the icon counts as a
        // tap on its row.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(_color);
        // Corner and letter scale with the square: at 36 px the radius is 9 and the letter 18 px,
        // at 44 px they are 11 and 22.
        const qreal r = width() / 4.0;
        p.drawRoundedRect(QRectF(rect()), r, r);
        QFont f = font();
        // setPixelSize() accepts only sizes above zero, hence the lower bound of 1 for a very
        // small square.
        f.setPixelSize(qMax(1, width() / 2));
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, _glyph);
    }

private:
    QColor _color;
    QString _glyph;
};

} // namespace

// The first entry is the preselected colour, so the list must not be empty. Each entry must be in
// the form "#rrggbb": color_of() rejects other forms, and the colour buttons build their object
// names by dropping the first character.
const QStringList AppMaker::COLORS{u"#4a90d9"_s, u"#33a06f"_s, u"#e0913a"_s, u"#d0574f"_s, u"#8a63d2"_s, u"#2fa3a3"_s};

// Allows 1 to 31 characters, the first being a lower-case letter or digit: "vacation-2" passes,
// "-trip" and "Vacation" do not. \z is used because $ would also match before a trailing newline.
bool AppMaker::is_app_id(const QString& id)
{
    static const QRegularExpression re(u"\\A[a-z0-9][a-z0-9-]{0,30}\\z"_s);
    return re.match(id).hasMatch();
}

// The order matters: show_page() at the end uses the back button, the title, _bar_right, _body and
// _scroll, so the bar and the body have to exist before it runs. The bar is put into _box ahead of
// the notice and the body.
AppMaker::AppMaker(BossLaptop* host) : BossApp(host)
{
    setObjectName(u"app_maker"_s);
    setStyleSheet(UiKit::button_rules() + UiKit::field_rules() +
                  u"QCheckBox { color: white; font-size: 13px; background: transparent; spacing: 8px; }"
                  " QCheckBox::indicator { width: 16px; height: 16px; border-radius: 4px; border: 1px solid %1;"
                  " background: %2; } QCheckBox::indicator:checked { background: %3; border-color: %3; }"_s
                      .arg(UiKit::css(QColor(255, 255, 255, 150)), UiKit::css(QColor(255, 255, 255, 20)),
                           UiKit::css(UiKit::C_PRIMARY)));
    // The bar: back, the page title, the page's own buttons.
    _bar = new QWidget(this);
    auto* bar = new QHBoxLayout(_bar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(8);
    _back_pill = _pill_btn(_bar, u"←"_s, [this] { back(); }, UiKit::C_CHIP);
    _back_pill->setMinimumWidth(40);
    _back_pill->setObjectName(u"maker_back"_s);
    bar->addWidget(_back_pill);
    auto* title = new ElidedLabel(_bar, 16, Qt::white);
    title->setObjectName(u"maker_title"_s);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    _title = title;
    bar->addWidget(_title, 1);
    // A layout of its own for the page's buttons: show_page() can empty it on each redraw while
    // the back button and the title stay.
    _bar_right = new QHBoxLayout;
    _bar_right->setSpacing(6);
    bar->addLayout(_bar_right);
    _box->addWidget(_bar);
    _add_message();
    _msg->setObjectName(u"maker_notice"_s);
    _add_body();
    _add_confirm(300);
    _color = COLORS.first();
    show_page(u"list"_s);
}

// An empty ui->_me stands for the owner. This decides who sees new apps, guest requests, backup,
// bringing in employees, the access switch and removal; hiring goes by ui->_can() instead.
bool AppMaker::_owner() const { return ui->_me.isEmpty(); }

// Keeps the apps whose "manage" flag is true; a missing flag counts as false. _app() searches the
// whole of ui->office_apps instead, so it also finds apps that this user can't manage.
QJsonArray AppMaker::_managed() const
{
    QJsonArray out;
    for (const QJsonValue& v : std::as_const(ui->office_apps))
        if (v.toObject().value(u"manage"_s).toBool())
            out.append(v);
    return out;
}

// An unknown id gives an empty object, which callers test with isEmpty(). The result is a copy, so
// it stays usable after ui->office_apps is replaced.
QJsonObject AppMaker::_app(const QString& id) const
{
    for (const QJsonValue& v : std::as_const(ui->office_apps))
        if (json_text(v.toObject(), "id") == id)
            return v.toObject();
    return {};
}

QString AppMaker::_app_name(const QString& id) const
{
    const QJsonObject a = _app(id);
    return a.isEmpty() ? id : name_of(a);
}

// ---------------------------------------------------------------------------------------------
// Called by the laptop

void AppMaker::opened()
{
    // The list is drawn at once from the data already held, and fresh data is asked for after
    // that, so opening doesn't wait for a reply.
    _say({});
    show_page(u"list"_s);
    ui->refresh_office_apps();
}

void AppMaker::refresh()
{
    if (_page == u"new"_s || _page == u"bring"_s)
        return; // what the boss is typing or ticking stays
    // The app on show is no longer in the data, for example because it was removed elsewhere, so
    // there is nothing to draw and the list takes its place.
    if (_page == u"detail"_s && _app(_app_id).isEmpty()) {
        show_page(u"list"_s);
        return;
    }
    show_page(_page, true);
}

// False means there was no page to go back to, which lets the caller act on it; the bar's arrow
// button ignores the result. The bring page returns to its app, the other pages to the list.
bool AppMaker::back()
{
    if (_page == u"list"_s)
        return false;
    show_page(_page == u"bring"_s ? u"detail"_s : u"list"_s);
    return true;
}

void AppMaker::show_app(const QString& id)
{
    _say({});
    // Must be set before show_page(), because _page_detail() looks up the app through _app_id.
    _app_id = id;
    show_page(u"detail"_s);
}

// Empty on every page but the detail page, even on the bring page, where _app_id is still set.
QString AppMaker::detail_app() const { return _page == u"detail"_s ? _app_id : QString(); }

void AppMaker::show_page(const QString& p, bool keep_scroll)
{
    // Read before the body is emptied: with no content the scroll range shrinks, and the bar would
    // clamp its value.
    const int scrolled = _scroll->verticalScrollBar()->value();
    _page = p;
    auto* column = static_cast<QVBoxLayout*>(_body->layout());
    UiKit::drop_children(column);
    // This stretch stays the last item of the column and keeps the page pushed to the top.
    // _end_row() and the list rows insert at count() - 1, just before it, so adding anything after
    // it would put their items in the wrong place.
    column->addStretch(1);
    UiKit::drop_children(_bar_right);
    _back_pill->setVisible(p != u"list"_s);
    // The entries are weak pointers to widgets of the page just dropped. Without the clear, the
    // lists would grow with each redraw.
    _boxes.clear();
    _swatches.clear();
    // The page builders run after the body, the bar's buttons and the lists are empty, and fill
    // them anew. Any name not matched here draws the list.
    if (p == u"new"_s)
        _page_new();
    else if (p == u"detail"_s)
        _page_detail();
    else if (p == u"bring"_s)
        _page_bring();
    else
        _page_list();
    UiKit::let_scroll(_body);
    // The new page shows whole at once (as the layouts would on the next turn of the loop).
    for (QWidget* root : {_body, _bar})
        for (QWidget* w : root->findChildren<QWidget*>())
            if (w->isHidden() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide))
                w->show();
    if (keep_scroll) {
        QPointer<QScrollArea> scroll(_scroll);
        // The scroll range is brought up to date when the event loop runs the layouts. Setting the
        // old value right now could clamp it to a range that doesn't fit the new page, so it waits
        // one turn.
        QTimer::singleShot(0, this, [scroll, scrolled] {
            if (scroll)
                scroll->verticalScrollBar()->setValue(scrolled);
        });
    } else {
        _scroll->verticalScrollBar()->setValue(0);
    }
}

// ---------------------------------------------------------------------------------------------
// Helpers

void AppMaker::_run(const QString& type, const QJsonObject& args, const QString& ok_text)
{
    // Sends one request and reports on it: dots while waiting, then the failure text or ok_text.
    // Fresh data is asked for only after success. The page is not changed here, so it suits
    // actions that stay where they are; those that switch page or need the reply's result call
    // _request() themselves.
    _say(u"..."_s);
    // The reply may arrive after this widget is destroyed. The weak pointer turns null then, where
    // a captured "this" would dangle.
    QPointer<AppMaker> self(this);
    _request(ui->bridge, type, args, [self, ok_text](const QJsonObject& res) {
        if (!self)
            return;
        if (!res.value(u"ok"_s).toBool()) {
            // The failure text may come from the other side and can be of any length, so it is cut
            // before it goes into the notice line.
            self->_say(PeerText::cut(Failure::of(res, tr("실패")), PeerText::BLOCK));
            return;
        }
        self->_say(ok_text);
        self->ui->refresh_office_apps();
    });
}

// An empty time gives an empty text instead of being passed to the label helpers.
QString AppMaker::_when(const QString& ts) const
{
    if (ts.isEmpty())
        return {};
    return BossLaptop::_day_label(ts) + u' ' + BossLaptop::_time_label(ts);
}

// Takes the name alone and not name_of(): an app without a name gets "?" and not the first letter
// of its id. The square has no parent yet; the layout the caller adds it to gives it one.
QWidget* AppMaker::_swatch(const QJsonObject& a, int size)
{
    const QString name = json_text(a, "name");
    return new Swatch(color_of(a), name.isEmpty() ? u"?"_s : first_character(name), size);
}

// Builds the one-line state of an app and sets *notice when something waits for the boss; notice
// must not be null. Version 0 means nothing was published yet. For example, version 3 with two
// members who are 2 and 1 ahead gives ahead = 3, so the line names version 3, says there are
// changes to publish, and *notice is true.
QString AppMaker::_status_line(const QJsonObject& a, bool* notice)
{
    const int version = a.value(u"version"_s).toInt();
    const QString head = version == 0 ? tr("아직 올리지 않았어요") : tr("버전 %1 사용 중").arg(version);
    bool guest_asks = false;
    for (const QJsonValue& g : a.value(u"guests"_s).toArray())
        guest_asks = guest_asks || asks(g.toObject());
    int ahead = 0;
    for (const QJsonValue& m : a.value(u"members"_s).toArray())
        ahead += m.toObject().value(u"ahead"_s).toInt();
    *notice = guest_asks || ahead > 0;
    // A guest's request wins when both apply, so the line mentions one matter at a time.
    if (guest_asks)
        return tr("%1 · 손님 요청이 있어요").arg(head);
    if (ahead > 0)
        return tr("%1 · 올릴 고친 것이 있어요").arg(head);
    return head;
}

// Adds a right-aligned button row at the end of the page. With three items and the closing
// stretch, count() is 4 and the row goes in at index 3, still above the stretch. Call it after the
// page's sections are in place.
QHBoxLayout* AppMaker::_end_row()
{
    auto* column = static_cast<QVBoxLayout*>(_body->layout());
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    column->insertLayout(column->count() - 1, row);
    return row;
}

// The row has no stretch of its own: callers add one at the end to keep their buttons to the left,
// or give one item a stretch factor to push the rest to the right.
QHBoxLayout* AppMaker::_row(QVBoxLayout* column)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    column->addLayout(row);
    return row;
}

// Reads the employee's name from the box's property, because its visible text is a shortened
// display name with the team added. Boxes that were destroyed in the meantime are skipped.
QStringList AppMaker::_checked(const QList<QPointer<QCheckBox>>& boxes)
{
    QStringList out;
    for (const QPointer<QCheckBox>& b : boxes)
        if (b && b->isChecked())
            out.append(b->property("employee").toString());
    return out;
}

// Adds a tick box for each employee who can be given an app, and returns them so that the caller
// can put them in _boxes. Left out are entries with no name, fired employees, those of kind "tmux"
// and members of except_team. If nobody is left, a note takes the place of the boxes.
QList<QCheckBox*> AppMaker::_member_boxes(QVBoxLayout* column, const QString& except_team)
{
    QList<QCheckBox*> out;
    for (const QJsonValue& v : std::as_const(ui->employees)) {
        const QJsonObject e = v.toObject();
        const QString name = json_text(e, "name");
        const QString team = json_text(e, "team");
        // The test for an empty except_team is needed: on the new page it is empty, and comparing
        // alone would drop the employees without a team, since their team is empty too.
        if (name.isEmpty() || e.value(u"fired"_s).toBool() || json_text(e, "kind") == u"tmux"_s ||
            (!except_team.isEmpty() && team == except_team))
            continue;
        QString text = PeerText::cut(ui->_dn(name));
        if (!team.isEmpty()) {
            // A team may be an app's id. If such an app is known, the box shows the app's name,
            // otherwise the plain team name.
            const QJsonObject a = _app(team);
            text += u" · "_s + (a.isEmpty() ? tr("%1 팀").arg(PeerText::cut(team))
                                             : tr("%1 앱 담당").arg(PeerText::cut(name_of(a))));
        }
        auto* box = new QCheckBox(text, column->parentWidget());
        // Ticking a box doesn't take the keyboard focus away from the field being typed in.
        box->setFocusPolicy(Qt::NoFocus);
        box->setProperty("employee", name);
        column->addWidget(box);
        out.append(box);
    }
    if (out.isEmpty())
        _text(column->parentWidget(), tr("데려올 수 있는 직원이 없어요."), 13, C_DIM);
    return out;
}

// ---------------------------------------------------------------------------------------------
// The list page

void AppMaker::_page_list()
{
    // The cast is unchecked; it holds because the constructor makes _title as an ElidedLabel. The
    // other pages rely on this too.
    static_cast<ElidedLabel*>(_title)->set_full(tr("우리 사무실 앱"));
    if (_owner()) {
        QPushButton* add = _btn(nullptr, tr("+ 새 앱"), [this] {
            _say({});
            show_page(u"new"_s);
        }, C_PRIMARY);
        add->setObjectName(u"maker_new"_s);
        _bar_right->addWidget(add);
        _asks_section();
    }
    const QJsonArray managed = _managed();
    // With no app to manage, only the explanation is shown. The backup section is left out as
    // well, even for the owner.
    if (managed.isEmpty()) {
        QVBoxLayout* s = _section(tr("우리 사무실 앱"));
        _text(s->parentWidget(),
              tr("직원에게 우리끼리 쓸 앱(휴가 신청, 비품 대여, 일정표 같은 것)을 만들게 할 수 있어요.\n[+ 새 앱]으로 앱을 만들고 맡을 직원을 "
                 "정하면, 그 직원에게 무엇을 시키든 그 앱을 만들고 고치는 일이 돼요.\n다 되면 여기서 [올리기]를 누르세요. 홈 화면에 아이콘이 "
                 "생기고 사장님과 임원이 같이 써요."),
              13, C_DIM);
        return;
    }
    auto* column = static_cast<QVBoxLayout*>(_body->layout());
    for (const QJsonValue& v : managed) {
        const QJsonObject a = v.toObject();
        const QString id = json_text(a, "id");
        // A tap on the row opens the app's page; a drag over it scrolls the list.
        auto* card = new TapRow;
        card->setObjectName(u"maker_row_"_s + id);
        card->scroll = _scroll;
        card->set_rest(UiKit::card_box(QColor(255, 255, 255, 13)));
        card->hover_style = UiKit::card_box(QColor(255, 255, 255, 24));
        card->press_style = UiKit::card_box(QColor(255, 255, 255, 36));
        auto* row = new QHBoxLayout(card);
        row->setSpacing(10);
        row->addWidget(_swatch(a, 36), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new ElidedLabel(card, 14, Qt::white);
        name->set_full(name_of(a));
        texts->addWidget(name);
        bool notice = false;
        const QString line = _status_line(a, &notice);
        auto* status = new QWidget(card);
        auto* status_box = new QVBoxLayout(status);
        status_box->setContentsMargins(0, 0, 0, 0);
        QLabel* status_label = _text(status, line, 12, notice ? UiKit::C_NOTICE : C_DIM, 2);
        status_label->setObjectName(u"maker_status"_s);
        texts->addWidget(status);
        row->addLayout(texts, 1);
        // The card itself has to get the press to tell a tap from a drag, so its children let the
        // mouse through. This comes after the last child is added, because findChildren() sees
        // only those that exist by then.
        for (QWidget* w : card->findChildren<QWidget*>())
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(card, &TapRow::tapped, this, [this, id] { show_app(id); });
        // Each card goes in just above the closing stretch, so the cards keep the order of the
        // data.
        column->insertWidget(column->count() - 1, card);
    }
    if (_owner())
        _backup_section();
}

void AppMaker::_asks_section()
{
    // The requests are collected first so that no empty section appears when there are none. A
    // guest who asks for two apps gives two rows, each answered by itself.
    QList<QPair<QJsonObject, QJsonObject>> rows; // app, guest
    for (const QJsonValue& v : _managed())
        for (const QJsonValue& g : v.toObject().value(u"guests"_s).toArray())
            if (asks(g.toObject()))
                rows.append({v.toObject(), g.toObject()});
    if (rows.isEmpty())
        return;
    QVBoxLayout* s = _section(tr("손님 요청"));
    for (const auto& [a, g] : rows) {
        const QString guest = PeerText::cut(json_text(g, "name"));
        const QString app_name = PeerText::cut(name_of(a));
        QHBoxLayout* row = _row(s);
        auto* texts = new QWidget(s->parentWidget());
        auto* tb = new QVBoxLayout(texts);
        tb->setContentsMargins(0, 0, 0, 0);
        _text(texts, tr("%1님").arg(guest), 13, UiKit::C_NOTICE);
        _text(texts, tr("'%1' 앱을 쓰고 싶어 해요").arg(app_name), 12, C_DIM, 2);
        row->addWidget(texts, 1);
        // The part shared by both answers. Each handler copies it and adds its own "allow", and
        // the guest is identified by the account, not by the shortened name on show.
        const QJsonObject args{{u"app"_s, json_text(a, "id")}, {u"account"_s, json_text(g, "account")}};
        QPushButton* allow = _btn(nullptr, tr("허락"), [this, args, guest, app_name] {
            QJsonObject yes = args;
            yes.insert(u"allow"_s, true);
            _run(u"app.guest"_s, yes, tr("%1님이 '%2' 앱을 쓸 수 있어요").arg(guest, app_name));
        }, C_PRIMARY);
        allow->setObjectName(u"maker_allow"_s);
        row->addWidget(allow);
        QPushButton* deny = _btn(nullptr, tr("거절"), [this, args] {
            QJsonObject no = args;
            no.insert(u"allow"_s, false);
            _run(u"app.guest"_s, no, tr("거절했어요"));
        });
        deny->setObjectName(u"maker_deny"_s);
        row->addWidget(deny);
    }
    _text(s->parentWidget(),
          tr("다른 회사에서 방문한 손님이 이 앱들을 쓰고 싶어 해요. 허락한 손님은 각 앱 화면의 '손님' 칸에서 거둘 수 있어요."), 12, C_DIM);
}

void AppMaker::_backup_section()
{
    // The backup state is read from the managed apps. If several carry one, the last in the list
    // is shown; if none does, the section says that no backup was made yet.
    QJsonObject backup;
    for (const QJsonValue& v : _managed())
        if (v.toObject().value(u"backup"_s).isObject())
            backup = v.toObject().value(u"backup"_s).toObject();
    QVBoxLayout* s = _section(tr("백업"));
    s->parentWidget()->setObjectName(u"maker_backup"_s);
    if (!backup.isEmpty()) {
        _text(s->parentWidget(), tr("마지막 백업: %1").arg(_when(json_text(backup, "at"))));
        _text(s->parentWidget(), BossLaptop::_short_path(json_text(backup, "root")), 12, C_DIM);
    } else {
        _text(s->parentWidget(), tr("아직 백업하지 않았어요."), 13, C_DIM);
    }
    _text(s->parentWidget(),
          tr("하루 한 번 앱과 같이 쓰는 데이터를 집 PC의 백업 폴더에 날짜별로 남겨요 (14일치). 그 폴더를 외장 디스크나 클라우드 폴더로 옮겨 "
             "두면 더 안전해요."),
          12, C_DIM);
    QHBoxLayout* row = _row(s);
    QPushButton* now = _btn(nullptr, tr("지금 백업"), [this] {
        _say(u"..."_s);
        QPointer<AppMaker> self(this);
        _request(ui->bridge, u"app.backup"_s, {}, [self](const QJsonObject& res) {
            if (!self)
                return;
            if (!res.value(u"ok"_s).toBool()) {
                self->_say(PeerText::cut(Failure::of(res, tr("실패")), PeerText::BLOCK));
                return;
            }
            self->_say(tr("백업했어요"));
            self->ui->refresh_office_apps();
        });
    });
    now->setObjectName(u"maker_backup_now"_s);
    row->addWidget(now);
    row->addStretch(1);
}

// ---------------------------------------------------------------------------------------------
// The new page

void AppMaker::_page_new()
{
    static_cast<ElidedLabel*>(_title)->set_full(tr("새 앱 만들기"));
    // Starts each new form with the first colour, so a choice from an earlier form that was
    // cancelled isn't carried over.
    _color = COLORS.first();
    QVBoxLayout* s = _section(tr("앱 이름"));
    _name_in = new QLineEdit(s->parentWidget());
    _name_in->setObjectName(u"maker_name"_s);
    _name_in->setPlaceholderText(tr("예: 휴가 신청"));
    _name_in->setMaxLength(30);
    _name_in->setMinimumHeight(34);
    s->addWidget(_name_in);

    s = _section(tr("영문 이름"));
    _text(s->parentWidget(), tr("영문 소문자, 숫자, - 만 (예: vacation). 앱 폴더와 주소에 써요."), 12, C_DIM);
    _id_in = new QLineEdit(s->parentWidget());
    _id_in->setObjectName(u"maker_id"_s);
    _id_in->setPlaceholderText(u"vacation"_s);
    // The same limit as in is_app_id(): one first character and up to 30 more.
    _id_in->setMaxLength(31);
    _id_in->setMinimumHeight(34);
    s->addWidget(_id_in);

    s = _section(tr("아이콘 색"));
    QHBoxLayout* colors = _row(s);
    for (const QString& c : COLORS) {
        auto* b = new QPushButton(s->parentWidget());
        b->setObjectName(u"maker_color_"_s + c.mid(1));
        b->setCheckable(true);
        b->setChecked(c == _color);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(34, 34);
        b->setStyleSheet(u"QPushButton { background: %1; border-radius: 6px; border: 3px solid transparent; }"
                         "QPushButton:checked { border: 3px solid white; }"_s.arg(c));
        // The buttons are checkable but in no exclusive group, so a click on the chosen one would
        // untick it. The handler sets the state of them all, the clicked one included, by
        // comparing object names, which leaves just the chosen colour ticked.
        connect(b, &QPushButton::clicked, this, [this, c] {
            _color = c;
            for (const QPointer<QPushButton>& other : std::as_const(_swatches))
                if (other)
                    other->setChecked(other->objectName() == u"maker_color_"_s + c.mid(1));
        });
        colors->addWidget(b);
        _swatches.append(b);
    }
    colors->addStretch(1);

    s = _section(tr("맡을 직원"));
    _text(s->parentWidget(),
          tr("지금 있는 직원을 데려오면 그 직원은 이 앱 일만 해요. 원래 하던 일(폴더·대화)을 떠나 새 대화로 시작하고, 원래 폴더는 그대로 남아요.\n"
             "아무도 고르지 않으면 앱을 만든 뒤 [직원 채용]으로 새로 뽑을 수 있어요."),
          12, UiKit::C_NOTICE);
    // No team is excepted here because the app doesn't exist yet: employees of any team are
    // offered, with their present team in the label.
    for (QCheckBox* b : _member_boxes(s, {}))
        _boxes.append(b);

    QHBoxLayout* row = _end_row();
    QPushButton* cancel = _btn(nullptr, tr("취소"), [this] { show_page(u"list"_s); }, SLATE);
    cancel->setObjectName(u"maker_cancel"_s);
    row->addWidget(cancel);
    QPushButton* make = _btn(nullptr, tr("만들기"), [this] { _create(); }, C_PRIMARY);
    make->setObjectName(u"maker_create"_s);
    row->addWidget(make);
}

// Checks the form, sends app.create and moves on to the new app's page. A failed check or request
// leaves the form as it is, so the boss can correct it and try again.
void AppMaker::_create()
{
    const QString name = _name_in ? _name_in->text().trimmed() : QString();
    // Trimmed and lowered before the check, so " Vacation" is sent as "vacation" and not refused
    // for its capital.
    const QString id = _id_in ? _id_in->text().trimmed().toLower() : QString();
    if (name.isEmpty() || id.isEmpty()) {
        _say(tr("앱 이름과 영문 이름을 정하세요."));
        return;
    }
    if (!is_app_id(id)) {
        _say(tr("영문 이름에는 영문 소문자, 숫자, - 만 쓸 수 있어요. 31자까지이고 -로 시작할 수 없어요."));
        return;
    }
    // The list may be empty: an app can be made first and get its employees later.
    QJsonArray members;
    for (const QString& m : _checked(_boxes))
        members.append(m);
    _say(u"..."_s);
    QPointer<AppMaker> self(this);
    _request(ui->bridge, u"app.create"_s,
             {{u"app"_s, id}, {u"name"_s, name}, {u"color"_s, _color}, {u"members"_s, members}},
             [self, id, name](const QJsonObject& res) {
                 if (!self)
                     return;
                 if (!res.value(u"ok"_s).toBool()) {
                     self->_say(PeerText::cut(Failure::of(res, tr("실패")), PeerText::BLOCK));
                     return;
                 }
                 // A successful reply can still name employees who weren't brought over. The app
                 // exists in that case too, so this goes into the success message and isn't
                 // handled as a failure.
                 QStringList skipped;
                 for (const QJsonValue& v : res.value(u"result"_s).toObject().value(u"skipped"_s).toArray())
                     skipped.append(PeerText::cut(self->ui->_dn(v.toString())));
                 self->_say(PeerText::cut(
                     skipped.isEmpty() ? tr("%1 앱을 만들었어요. 맡은 직원에게 어떤 앱인지 말해 주세요.").arg(name)
                                       : tr("%1 앱을 만들었어요. 일하는 중이라 데려오지 못한 직원: %2").arg(name, skipped.join(u", "_s)),
                     PeerText::BLOCK));
                 self->_app_id = id;
                 // The form has to be left here explicitly, since refresh() doesn't touch the
                 // "new" page. _app_id is set first because the detail page reads it.
                 self->show_page(u"detail"_s);
                 self->ui->refresh_office_apps();
             });
}

// ---------------------------------------------------------------------------------------------
// The detail page

void AppMaker::_page_detail()
{
    const QJsonObject a = _app(_app_id);
    auto* title = static_cast<ElidedLabel*>(_title);
    // The app may not be in ui->office_apps yet, as right after _create(), which shows this page
    // before it asks for fresh data. Only the id is shown until a later refresh() redraws the
    // page.
    if (a.isEmpty()) {
        title->set_full(_app_id);
        return;
    }
    title->set_full(name_of(a));
    // The handlers below capture this copy, so each acts on the app its button was drawn for, even
    // if _app_id changes while a question is open.
    const QString id = _app_id;
    const int version = a.value(u"version"_s).toInt();
    const bool owner = _owner();

    QVBoxLayout* s = _section(tr("지금 쓰는 버전"));
    QHBoxLayout* head = _row(s);
    head->addWidget(_swatch(a, 44), 0, Qt::AlignTop);
    auto* texts = new QWidget(s->parentWidget());
    auto* tb = new QVBoxLayout(texts);
    tb->setContentsMargins(0, 0, 0, 0);
    tb->setSpacing(2);
    if (version == 0) {
        _text(texts, tr("아직 올리지 않았어요. 맡은 직원이 만들면 아래에서 [올리기]를 누르세요."), 13, C_DIM);
    } else {
        _text(texts, tr("버전 %1").arg(version), 14);
        _text(texts, _when(json_text(a, "publishedAt")), 12, C_DIM);
        if (!json_text(a, "description").isEmpty())
            _text(texts, PeerText::cut(json_text(a, "description"), PeerText::BLOCK), 12, C_DIM, 3);
    }
    head->addWidget(texts, 1);
    // An app with no published version has nothing to open for everyone; members' work can still
    // be seen through the preview button in _member_row().
    if (version > 0) {
        QHBoxLayout* open_row = _row(s);
        QPushButton* open = _btn(nullptr, tr("열기"), [this, id] { ui->open_office_app(id); }, C_PRIMARY);
        open->setObjectName(u"maker_open"_s);
        open_row->addWidget(open);
        open_row->addStretch(1);
    }

    // Only apps whose data has a "server" object get this section.
    if (a.value(u"server"_s).isObject()) {
        const QJsonObject server = a.value(u"server"_s).toObject();
        s = _section(tr("서버 프로그램"));
        const QString error = json_text(server, "error");
        // An error takes precedence over the running state. Without one, a program that isn't
        // running is normal: the text says it starts when the app is opened.
        if (!error.isEmpty())
            _text(s->parentWidget(), PeerText::cut(error, PeerText::BLOCK), 13, UiKit::C_DANGER);
        else
            _text(s->parentWidget(), server.value(u"running"_s).toBool() ? tr("실행 중") : tr("앱을 열면 시작해요"));
        QStringList domains;
        for (const QJsonValue& d : server.value(u"domains"_s).toArray())
            domains.append(PeerText::cut(d.toString()));
        if (domains.isEmpty())
            _text(s->parentWidget(), tr("바깥 주소에 접속하지 않아요"), 12, C_DIM);
        else
            _text(s->parentWidget(), PeerText::cut(tr("바깥 주소: %1").arg(domains.join(u", "_s)), PeerText::BLOCK), 12, UiKit::C_NOTICE);
        _text(s->parentWidget(),
              tr("이 앱은 집 PC에서 프로그램을 돌려요. 격리되어 있어 quorvel 설정과 비밀 파일은 읽지 못하고, 적어 둔 바깥 주소에만 접속해요."), 12,
              C_DIM);
    }

    s = _section(tr("맡은 직원"));
    s->parentWidget()->setObjectName(u"maker_members"_s);
    const QJsonArray members = a.value(u"members"_s).toArray();
    if (members.isEmpty())
        _text(s->parentWidget(), tr("맡은 직원이 없어요. 직원을 채용하면 이 앱 팀으로 들어와요."), 12, C_DIM);
    for (const QJsonValue& m : members)
        _member_row(s, a, m.toObject());
    QHBoxLayout* chips = _row(s);
    // Hiring depends on a permission, so someone other than the owner may have it; bringing in
    // existing employees is for the owner alone.
    if (ui->_can(u"hire"_s)) {
        QPushButton* hire = _btn(nullptr, tr("+ 직원 채용"), [this, id] { emit ui->hire_for_team(id); });
        hire->setObjectName(u"maker_hire"_s);
        chips->addWidget(hire);
    }
    if (owner) {
        QPushButton* bring = _btn(nullptr, tr("+ 기존 직원 데려오기"), [this] {
            _say({});
            show_page(u"bring"_s);
        });
        bring->setObjectName(u"maker_bring"_s);
        chips->addWidget(bring);
    }
    chips->addStretch(1);
    _text(s->parentWidget(), tr("고치고 싶은 것은 맡은 직원에게 업무 창에서 그냥 말하면 돼요."), 12, C_DIM);

    // Past versions: all but the one in use, newest first.
    QList<QJsonObject> past;
    // Prepending reverses the stored order, so newest first holds as long as the data lists the
    // oldest first: stored 1, 2, 3, 4 with 3 in use gives 4, 2, 1. A version newer than the one in
    // use therefore stays on offer after going back.
    for (const QJsonValue& v : a.value(u"versions"_s).toArray())
        if (v.toObject().value(u"n"_s).toInt() != version)
            past.prepend(v.toObject());
    if (!past.isEmpty()) {
        s = _section(tr("지난 버전"));
        s->parentWidget()->setObjectName(u"maker_past"_s);
        for (const QJsonObject& v : std::as_const(past)) {
            const int n = v.value(u"n"_s).toInt();
            QHBoxLayout* row = _row(s);
            auto* line = new QWidget(s->parentWidget());
            auto* lb = new QVBoxLayout(line);
            lb->setContentsMargins(0, 0, 0, 0);
            _text(line, tr("버전 %1 · %2").arg(n).arg(_when(json_text(v, "at"))), 13)->setObjectName(u"maker_past_line"_s);
            row->addWidget(line, 1);
            // The click only asks; the request is sent from the inner handler once the boss
            // confirms. Both hold id and n by value, because the loop's variables are gone by
            // then.
            QPushButton* back_to = _btn(nullptr, tr("이 버전으로"), [this, id, n] {
                _ask(tr("이전 버전으로"), tr("모두가 쓰는 앱을 이전 버전(%1)으로 되돌릴까요? 데이터는 그대로예요.").arg(n), tr("되돌리기"),
                     [this, id, n] {
                         _run(u"app.rollback"_s, {{u"app"_s, id}, {u"version"_s, n}}, tr("이전 버전(%1)으로 되돌렸어요").arg(n));
                     });
            });
            back_to->setObjectName(u"maker_rollback_%1"_s.arg(n));
            row->addWidget(back_to);
        }
    }

    // Everything from here on is for the owner: guests, access and removal.
    if (!owner)
        return;
    _guests_section(a);

    s = _section(tr("누가 쓰나"));
    s->parentWidget()->setObjectName(u"maker_access"_s);
    auto* execs = new ToolSwitch(tr("임원도 쓰기"), s->parentWidget());
    execs->setObjectName(u"maker_execs"_s);
    const QString access = json_text(a, "access");
    // Missing access data counts as "execs", so the switch starts on unless another value is set.
    execs->setChecked(access.isEmpty() || access == u"execs"_s);
    connect(execs, &ToolSwitch::clicked, this, [this, id](bool on) {
        _run(u"app.update"_s, {{u"app"_s, id}, {u"access"_s, on ? u"execs"_s : u"owner"_s}},
             on ? tr("임원도 써요") : tr("사장님만 써요"));
    });
    s->addWidget(execs);
    _text(s->parentWidget(), tr("끄면 사장님과 이 앱 팀을 맡은 임원만 써요."), 12, C_DIM);

    s = _section(tr("앱 지우기"));
    s->parentWidget()->setObjectName(u"maker_delete"_s);
    _text(s->parentWidget(),
          tr("맡은 직원을 먼저 해고하거나 다른 팀으로 옮겨야 지울 수 있어요. 지워도 앱과 데이터는 집 PC의 보관 폴더에 남아요."), 12, C_DIM);
    QHBoxLayout* row = _row(s);
    const QString name = PeerText::cut(name_of(a));
    QPushButton* remove = _btn(nullptr, tr("앱 지우기"), [this, id, name] {
        _ask(tr("앱 지우기"),
             tr("'%1' 앱을 지울까요? 홈 화면 아이콘과 앱 팀이 없어지고, 앱과 데이터는 보관 폴더로 옮겨요.").arg(name), tr("지우기"),
             [this, id, name] {
                 _say(u"..."_s);
                 QPointer<AppMaker> self(this);
                 _request(ui->bridge, u"app.remove"_s, {{u"app"_s, id}}, [self, name](const QJsonObject& res) {
                     if (!self)
                         return;
                     if (!res.value(u"ok"_s).toBool()) {
                         self->_say(PeerText::cut(Failure::of(res, tr("실패")), PeerText::BLOCK));
                         return;
                     }
                     self->_say(tr("'%1' 앱을 지웠어요").arg(name));
                     // The page of the removed app is left before fresh data is asked for. The
                     // list drawn here may still hold that app until the next refresh().
                     self->show_page(u"list"_s);
                     self->ui->refresh_office_apps();
                 });
             });
    }, C_DANGER);
    remove->setObjectName(u"maker_remove"_s);
    row->addWidget(remove);
    row->addStretch(1);
}

// Draws one member with the changes waiting and the preview and publish buttons. The label is for
// show only; the requests and the object name use the plain name, and an empty label falls back to
// it.
void AppMaker::_member_row(QVBoxLayout* column, const QJsonObject& a, const QJsonObject& m)
{
    const QString id = json_text(a, "id");
    const QString name = json_text(m, "name");
    const QString label = PeerText::cut(json_text(m, "label").isEmpty() ? name : json_text(m, "label"));
    const int ahead = m.value(u"ahead"_s).toInt();
    auto* box = new QWidget(column->parentWidget());
    box->setObjectName(u"maker_member_"_s + name);
    auto* b = new QVBoxLayout(box);
    b->setContentsMargins(0, 0, 0, 0);
    b->setSpacing(4);
    _text(box, label + u" · "_s + (ahead > 0 ? tr("올릴 고친 것: %1개").arg(ahead) : tr("올릴 고친 것 없음")), 13,
          ahead > 0 ? UiKit::C_NOTICE : QColor(Qt::white));
    // Separate from "ahead": these changes aren't finished by the employee and don't go out with a
    // publish, so the note can appear even when there is nothing to publish.
    if (m.value(u"dirty"_s).toBool())
        _text(box,
              tr("직원이 아직 마무리하지 않은 고친 것이 있어요 (올리기에 들어가지 않아요). 직원에게 \"고친 것 커밋해 줘\"라고 말해 주세요."), 12,
              UiKit::C_NOTICE);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    b->addLayout(row);
    // Passes the employee's name along with the app, unlike the open button on the detail page,
    // which passes the app alone.
    QPushButton* preview = _btn(nullptr, tr("미리 보기"), [this, id, name] { ui->open_office_app(id, name); });
    preview->setObjectName(u"maker_preview"_s);
    row->addWidget(preview);
    QPushButton* publish = _btn(nullptr, tr("올리기"), [this, id, name, label] {
        _ask(tr("올리기"), tr("%1님이 고친 것을 모두에게 올릴까요?").arg(label), tr("올리기"), [this, id, name] {
            _say(u"..."_s);
            QPointer<AppMaker> self(this);
            _request(ui->bridge, u"app.publish"_s, {{u"app"_s, id}, {u"employee"_s, name}}, [self](const QJsonObject& res) {
                if (!self)
                    return;
                if (!res.value(u"ok"_s).toBool()) {
                    self->_say(PeerText::cut(Failure::of(res, tr("실패")), PeerText::BLOCK));
                    return;
                }
                // The new version number is taken from the reply, since the data held here is
                // still that from before the publish.
                self->_say(tr("새 버전(%1)을 올렸어요. 홈 화면의 아이콘으로 열 수 있어요.")
                               .arg(res.value(u"result"_s).toObject().value(u"version"_s).toInt()));
                self->ui->refresh_office_apps();
            });
        });
    }, C_PRIMARY);
    publish->setObjectName(u"maker_publish"_s);
    // Publishing needs something new, except for the first time: at version 0 the button works
    // even with ahead = 0, while at version 3 with ahead = 0 it is off.
    publish->setEnabled(ahead > 0 || a.value(u"version"_s).toInt() == 0);
    row->addWidget(publish);
    row->addStretch(1);
    column->addWidget(box);
}

// Lists the app's guests in the order of the data: those who ask get allow and refuse buttons, the
// others a button to take the permission back. _asks_section() offers the same two answers on the
// list page.
void AppMaker::_guests_section(const QJsonObject& a)
{
    const QString id = json_text(a, "id");
    QVBoxLayout* s = _section(tr("손님"));
    s->parentWidget()->setObjectName(u"maker_guests"_s);
    const QJsonArray guests = a.value(u"guests"_s).toArray();
    if (guests.isEmpty())
        _text(s->parentWidget(), tr("다른 회사에서 방문한 손님이 이 앱을 쓰고 싶다고 요청하면 여기에 보여요."), 12, C_DIM);
    for (const QJsonValue& v : guests) {
        const QJsonObject g = v.toObject();
        const QString guest = PeerText::cut(json_text(g, "name"));
        const QJsonObject args{{u"app"_s, id}, {u"account"_s, json_text(g, "account")}};
        QHBoxLayout* row = _row(s);
        auto* line = new QWidget(s->parentWidget());
        auto* lb = new QVBoxLayout(line);
        lb->setContentsMargins(0, 0, 0, 0);
        row->addWidget(line, 1);
        if (asks(g)) {
            _text(line, tr("%1님이 쓰고 싶어 해요").arg(guest), 13, UiKit::C_NOTICE);
            row->addWidget(_btn(nullptr, tr("허락"), [this, args, guest] {
                QJsonObject yes = args;
                yes.insert(u"allow"_s, true);
                _run(u"app.guest"_s, yes, tr("%1님이 이 앱을 쓸 수 있어요").arg(guest));
            }, C_PRIMARY));
            row->addWidget(_btn(nullptr, tr("거절"), [this, args] {
                QJsonObject no = args;
                no.insert(u"allow"_s, false);
                _run(u"app.guest"_s, no, tr("거절했어요"));
            }));
        } else {
            _text(line, tr("%1님 · 쓸 수 있어요").arg(guest), 13);
            // Taking back sends the same request as refusing, with "allow" false. It asks first,
            // because it ends a use that was already granted, while refusing goes out at once.
            QPushButton* take = _btn(nullptr, tr("거두기"), [this, args, guest] {
                _ask(tr("거두기"), tr("%1님이 이 앱을 더 쓰지 못하게 할까요? 열어 둔 화면도 닫혀요.").arg(guest), tr("거두기"), [this, args] {
                    QJsonObject no = args;
                    no.insert(u"allow"_s, false);
                    _run(u"app.guest"_s, no, tr("거뒀어요"));
                });
            });
            take->setObjectName(u"maker_take_back"_s);
            row->addWidget(take);
        }
    }
    _text(s->parentWidget(),
          tr("손님은 앱이 손님에게 열어 둔 내용만 볼 수 있어요. 허락은 거둘 때까지 남아서 다음 방문에도 쓸 수 있어요."), 12, C_DIM);
}

// ---------------------------------------------------------------------------------------------
// The bring page

void AppMaker::_page_bring()
{
    static_cast<ElidedLabel*>(_title)->set_full(tr("직원 데려오기"));
    QVBoxLayout* s = _section(tr("'%1' 앱을 맡을 직원").arg(PeerText::cut(_app_name(_app_id))));
    _text(s->parentWidget(),
          tr("데려온 직원은 이 앱 일만 해요. 원래 하던 일(폴더·대화)을 떠나 새 대화로 시작하고, 원래 폴더는 그대로 남아요. 일하는 중인 직원은 "
             "일이 끝난 뒤에 데려올 수 있어요."),
          12, UiKit::C_NOTICE);
    // The app's id serves as its team name, so passing it leaves out the employees who are already
    // in charge of this app.
    for (QCheckBox* b : _member_boxes(s, _app_id))
        _boxes.append(b);
    QHBoxLayout* row = _end_row();
    QPushButton* cancel = _btn(nullptr, tr("취소"), [this] { show_page(u"detail"_s); }, SLATE);
    cancel->setObjectName(u"maker_cancel"_s);
    row->addWidget(cancel);
    QPushButton* bring = _btn(nullptr, tr("데려오기"), [this] {
        const QStringList names = _checked(_boxes);
        // _bring() with no names would go straight to its closing message, so an empty choice is
        // stopped here.
        if (names.isEmpty()) {
            _say(tr("데려올 직원을 고르세요."));
            return;
        }
        _bring(_app_id, names, {}, {});
    }, C_PRIMARY);
    bring->setObjectName(u"maker_bring_go"_s);
    row->addWidget(bring);
}

// Assigns the employees one at a time: each reply calls this again with the rest, and the three
// lists carry the progress. With two names where the first succeeds and the second fails, the last
// call gets an empty left, one entry in done and one in failed. One failure doesn't stop the
// others, but the closing message then lists only the failures.
void AppMaker::_bring(const QString& app, QStringList left, QStringList done, QStringList failed)
{
    if (left.isEmpty()) {
        // Set again because the boss may have opened another app while the requests were running;
        // the detail page has to show the one the employees were brought to.
        _app_id = app;
        _say(PeerText::cut(failed.isEmpty() ? tr("데려왔어요: %1").arg(done.join(u", "_s))
                                            : tr("데려오지 못했어요: %1").arg(failed.join(u"; "_s)),
                           PeerText::BLOCK));
        // Leaves the bring page explicitly, as refresh() doesn't redraw it.
        show_page(u"detail"_s);
        return;
    }
    const QString name = left.takeFirst();
    _say(u"..."_s);
    QPointer<AppMaker> self(this);
    _request(ui->bridge, u"team.assign"_s, {{u"name"_s, name}, {u"team"_s, app}},
             [self, app, name, left, done, failed](const QJsonObject& res) mutable {
                 if (!self)
                     return;
                 if (res.value(u"ok"_s).toBool())
                     done.append(PeerText::cut(self->ui->_dn(name)));
                 else
                     failed.append(tr("%1 (%2)").arg(PeerText::cut(self->ui->_dn(name)),
                                                     PeerText::cut(Failure::of(res, tr("실패")), PeerText::BLOCK)));
                 self->_bring(app, left, done, failed);
             });
}
