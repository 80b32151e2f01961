/*
 * Builds the boss's page for executives: making invite codes, changing what each executive may do,
 * reading their activity and showing whose orders used how much. Four tabs share one scrolled
 * column, and set_tab() draws or loads the chosen one. Invites and members come from the account
 * service through ui->floors and stay in fields, with a turn number deciding whether an answer may
 * replace them. Activity and usage come over ui->bridge, and there the number that _clear() raises
 * tells a late answer that its page is gone. The team picker writes straight into _pick or
 * _edit_pick, so choices outlive the widgets that a redraw throws away.
 */
#include "apps/execs/exec_app.h"

#include "core/failure.h"
#include "core/floors.h"
#include "core/flow_layout.h"
#include "core/json_text.h"
#include "core/keyboard_field.h"
#include "core/legacy.h"
#include "core/peer_text.h"
#include "core/team_colors.h"
#include "core/ui_kit.h"
#include "laptop/boss_laptop.h"
#include "laptop/usage_page.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
const QColor PALE_GOLD = QColor::fromRgbF(1.0f, 0.9f, 0.6f);
const QColor LAVENDER = QColor::fromRgbF(0.8f, 0.74f, 1.0f);
// Opacity of the day chip on the usage tab that is not the chosen one.
constexpr double DIMMED = 0.55;
const QColor TAB_ON = QColor(77, 140, 255);
const QColor TOGGLE_ON = QColor(77, 140, 255, 110);
// The picker leaves this team name out of a floor's list, and _add_typed() refuses it in whatever
// letter case it is typed.
const QString RESERVED_TEAM = QStringLiteral("hq");

QString k(const char* key) { return QString::fromLatin1(key); }

// A value that is no array counts as an empty one, so callers pass a missing key without checking.
// Entries that are not strings are skipped, while order and duplicates stay: ["a", 3, "b"] gives
// a, b.
QStringList names_of(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& n : v.toArray())
        if (n.isString())
            out.append(n.toString());
    return out;
}

// With amount() below, a missing key ends as an empty object and then as 0.0, so the usage cards
// need no checks of their own for absent figures.
QJsonObject totals(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toObject(); }
double amount(const QJsonObject& t, const char* key) { return t.value(QLatin1String(key)).toDouble(); }
} // namespace

// The key is what goes to the account service and what is looked for in its answers, so it must
// stay as it is there; label and note are only marked here and pass through tr() when drawn. The
// table's order is the order of the toggles, of the permissions in an invite and of their names in
// _perms_text().
const QList<ExecApp::Perm> ExecApp::PERMS = {
    {"hire", QT_TR_NOOP("채용·해고"), QT_TR_NOOP("맡은 팀에 직원을 뽑고 내보낼 수 있습니다 (팀 작업 공간으로만)")},
    {"terminal", QT_TR_NOOP("직원 화면 보기"), QT_TR_NOOP("직원 랩탑에서 직원이 일하는 화면을 그대로 볼 수 있어요")},
};

// Names for the activity log's kind codes. A code that has no entry here is shown as it came, so a
// new kind still gets a readable line.
const QList<QPair<const char*, const char*>> ExecApp::KIND_LABELS = {
    {"send", QT_TR_NOOP("업무 지시")}, {"hire", QT_TR_NOOP("채용")},       {"rehire", QT_TR_NOOP("재고용")},
    {"fire", QT_TR_NOOP("해고")},      {"remove", QT_TR_NOOP("삭제")},     {"upload", QT_TR_NOOP("파일 올리기")},
    {"cancel", QT_TR_NOOP("줄에서 뺌")}, {"stop", QT_TR_NOOP("하던 일 멈춤")},
};

// The constructor's titles are matched to these by position, so both lists must change together.
// set_tab() treats a name that has no branch of its own as the usage tab.
const QStringList ExecApp::TABS = {QStringLiteral("invite"), QStringLiteral("members"), QStringLiteral("audit"),
                                   QStringLiteral("usage")};

ExecApp::ExecApp(BossLaptop* host, QWidget* parent) : BossApp(host, parent) {
    setObjectName(QStringLiteral("exec_app"));
    // The list shows the window behind it; only the sections have a fill.
    setStyleSheet(UiKit::button_rules() + UiKit::field_rules() + UiKit::scroll_bar_rules() +
                  QStringLiteral(" #exec_list, #exec_list > QWidget, #exec_body { background: transparent; }"));
    // Permissions start switched off, so an invite made without touching the toggles sends an
    // empty list, which _perms_text() shows as orders only.
    for (const Perm& p : PERMS)
        _perm_pick.insert(k(p.key), false);

    auto* tabs = new QWidget(this);
    auto* flow = new FlowLayout(tabs, 6);
    _tabs = new QButtonGroup(this);
    _tabs->setExclusive(true);
    // The null entry marks the title that is looked up in another translation context, the one for
    // app names, instead of with this class's tr().
    const char* titles[] = {QT_TR_NOOP("초대"), nullptr, QT_TR_NOOP("활동 기록"), QT_TR_NOOP("사용량")};
    for (int i = 0; i < TABS.size(); ++i) {
        const QString t = TABS.at(i);
        const QString title = titles[i] ? tr(titles[i]) : QCoreApplication::translate("앱 이름", "임원");
        QPushButton* b = UiKit::chip(flow, title, [this, t] { set_tab(t); });
        b->setObjectName(QStringLiteral("exec_tab_") + t);
        b->setCheckable(true);
        // The current tab's button stays pressed.
        b->setStyleSheet(b->styleSheet() + QStringLiteral(" QPushButton:checked { %1 }").arg(UiKit::pill(TAB_ON, 10, 9)));
        _tabs->addButton(b);
        _tab_buttons.insert(t, b);
    }
    _box->addWidget(tabs);
    _add_message();
    _add_body(10);
    _scroll->setObjectName(QStringLiteral("exec_list"));
    _body->setObjectName(QStringLiteral("exec_body"));
    _add_confirm();
}

// --- frame ---------------------------------------------------------------------------------------------

void ExecApp::refresh() {
    _say(QString());
    // Takes the whole path of a tab change for the current tab: the account lists are asked for
    // again and the activity log starts over at its first page. The team and permission choices
    // for a new invite stay, as they live in fields.
    set_tab(_tab);
}

// True means the step was used up here, by closing an open team edit and drawing the members
// again. What was changed in that edit is dropped, because the next edit fills _edit_pick anew.
bool ExecApp::back() {
    if (_editing.isEmpty())
        return false;
    _editing.clear();
    // An edit left running under another tab is not on screen: it ends, and the step goes on to the host.
    if (_tab != QLatin1String("members"))
        return false;
    _render_members();
    return true;
}

void ExecApp::set_tab(const QString& t) {
    if (!TABS.contains(t))
        return;
    _tab = t;
    // The group is exclusive, so checking this button releases the one before. It is needed when
    // the change did not come from a click, as in refresh().
    if (QPushButton* b = _tab_buttons.value(t))
        b->setChecked(true);
    _say(QString());
    if (t == QLatin1String("invite")) {
        // The list from last time is drawn at once and drawn again when the answer arrives. The
        // members tab works in the same way.
        _render_invite();
        _load_invites();
    } else if (t == QLatin1String("members")) {
        _render_members();
        _load_members();
    } else if (t == QLatin1String("audit")) {
        // Pages are appended to _audit, so it has to be emptied before the first page is asked
        // for; otherwise a second visit would list the same entries twice.
        _audit = QJsonArray();
        _audit_next = QJsonValue();
        _audit_total = 0;
        _load_audit(0);
    } else {
        _load_usage();
    }
}

void ExecApp::_clear() {
    // Requests over the bridge remember this number when they leave. Raising it with each emptied
    // column makes their answers recognise that what they were meant for is no longer shown.
    ++_serial;
    UiKit::drop_children(_column());
    // The stretch stays the last item and pushes the content to the top. Both _add() methods count
    // on it being there.
    _column()->addStretch(1);
}

// The cast is unchecked, so _body must keep a QVBoxLayout as its layout.
QVBoxLayout* ExecApp::_column() const { return static_cast<QVBoxLayout*>(_body->layout()); }

// Inserts just before the closing stretch. After _clear() the column holds one item, so the first
// widget goes to index 0, the next to index 1, and the order of the calls is the order on screen.
void ExecApp::_add(QWidget* w) { _column()->insertWidget(_column()->count() - 1, w); }

void ExecApp::_add(QLayout* l) { _column()->insertLayout(_column()->count() - 1, l); }

// Methods that pass this test go on to use ui->floors without checking it again, so it has to come
// before each load or drawing that needs the account.
bool ExecApp::_has_account() const { return ui && ui->floors && ui->floors->enabled(); }

void ExecApp::_need_account() {
    _add(_text(nullptr,
               tr("임원 초대는 quorvel 계정(구글·애플)으로 로그인한 집 PC 에서만 쓸 수 있습니다.\n"
                  "접속 화면에서 [구글·애플 로그인으로 바꾸기]로 옮긴 뒤 다시 열어 주세요."),
               13, C_DIM));
}

QPushButton* ExecApp::_toggle(QLayout* parent, const QString& text, bool on, std::function<void(bool)> action) {
    // The shared flag holds the state, and the button is set from it on each click. A checkable
    // button also flips itself when clicked; setting both mark and text from one flag keeps them
    // in agreement.
    auto state = std::make_shared<bool>(on);
    // Team names come from peers: an "&" shows as itself, never as a shortcut mark.
    QString shown = text;
    // The property "toggle" below keeps the text as it was given, so only the visible label
    // carries the doubled sign: "R&D" is set as "R&&D" and reads "R&D" on the button.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    const auto label = [shown](bool v) { return v ? QStringLiteral("✓ ") + shown : shown; };
    QPushButton* b = UiKit::chip(parent, label(on), {});
    // On reads at a glance, not only by its mark.
    b->setStyleSheet(b->styleSheet() + QStringLiteral(" QPushButton:checked { %1 }").arg(UiKit::pill(TOGGLE_ON, 10, 9)));
    b->setCheckable(true);
    b->setChecked(on);
    b->setProperty("toggle", text);
    const QPointer<QPushButton> button(b);
    connect(b, &QPushButton::clicked, this, [button, state, label, action = std::move(action)] {
        *state = !*state;
        if (button) {
            button->setChecked(*state);
            button->setText(label(*state));
        }
        // Runs last, when the button already shows the new state, and gets that state: a toggle
        // drawn as off calls action(true) on its first click. An empty action is allowed.
        if (action)
            action(*state);
    });
    return b;
}

// --- texts ---------------------------------------------------------------------------------------------

QString ExecApp::_floor_name(const QString& id) const {
    const QJsonArray list = ui && ui->floors ? ui->floors->list : QJsonArray();
    // The floor number is the place in the company's list plus one, so the first entry is floor 1
    // and moving floors renumbers them. An id that is not in the list is shown by its first 8
    // characters.
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject f = list.at(i).toObject();
        if (json_text(f, "id") == id)
            return tr("%1층 %2").arg(i + 1).arg(PeerText::cut(json_text(f, "name")));
    }
    return tr("알 수 없는 층 (%1)").arg(id.left(8));
}

QString ExecApp::_floor_teams_text(const QJsonValue& floor_teams) const {
    if (!floor_teams.isObject())
        return {};
    // The company's floors in their order, then ids no floor has.
    const QJsonObject o = floor_teams.toObject();
    // With floors f1 and f2 in the list and teams given for f2, x9 and f1, the ids come out as f1,
    // f2, x9.
    QStringList ids;
    for (const QJsonValue& f : ui && ui->floors ? ui->floors->list : QJsonArray())
        if (o.contains(json_text(f.toObject(), "id")) && !ids.contains(json_text(f.toObject(), "id")))
            ids.append(json_text(f.toObject(), "id"));
    // A QJsonObject is walked in key order, so the ids that no floor has come out in the same
    // order on each drawing.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!ids.contains(it.key()))
            ids.append(it.key());
    QStringList floors;
    for (const QString& id : std::as_const(ids)) {
        QStringList teams;
        for (const QString& t : names_of(o.value(id)))
            teams.append(tr("%1 팀").arg(PeerText::cut(t)));
        // Giving both values to one arg() call fills them in a single pass, so a "%2" inside a
        // floor's name stays text and is not replaced by the teams.
        floors.append(tr("%1: %2").arg(_floor_name(id), teams.join(QStringLiteral(", "))));
    }
    return floors.join(QStringLiteral(" · "));
}

QString ExecApp::_perms_text(const QJsonArray& perms) {
    QStringList out;
    // Walks the table and not the array, so the names come in the table's order and keys that the
    // table does not know are left out. If nothing is found, the text says that the executive may
    // only give orders.
    for (const Perm& p : PERMS)
        if (perms.contains(k(p.key)))
            out.append(tr(p.label));
    return out.isEmpty() ? tr("지시만") : out.join(QStringLiteral(", "));
}

QString ExecApp::_when(const QString& iso) {
    const QString clock = BossLaptop::_time_label(iso);
    // An empty clock text means there is no time to show, so the method leaves before the date is
    // taken from it.
    if (clock.isEmpty())
        return QStringLiteral("?");
    const QDate day = BossLaptop::_local_time(iso).date();
    return tr("%1월 %2일 %3").arg(day.month()).arg(day.day()).arg(clock);
}

// --- teams of a floor ----------------------------------------------------------------------------------

QStringList ExecApp::_teams_for(const QJsonObject& floor) {
    const QString id = json_text(floor, "id");
    // Lower case serves only the comparison with the current floor; the request below passes the
    // node as the record writes it.
    const QString node = json_text(floor, "node").toLower();
    QStringList names;
    // There are three sources. The floor the boss is on uses the live team list, another floor
    // uses the list received earlier, and a floor not asked yet gets a request and returns no
    // names for now; its answer then draws the picker again through _rerender().
    if (!node.isEmpty() && ui->floors && node == ui->floors->current) {
        for (const QJsonValue& t : std::as_const(ui->teams))
            names.append(json_text(t.toObject(), "name"));
    } else if (_floor_teams.contains(id)) {
        names = _floor_teams.value(id);
    } else if (!_teams_asked.contains(id) && ui->floors) {
        // Marked before the request leaves, so that drawings made while the answer is under way do
        // not ask a second time. The mark is taken back when sending or the request fails, and
        // stays after a success, where _floor_teams answers instead.
        _teams_asked.insert(id);
        const QPointer<ExecApp> self(this);
        const bool sent = ui->floors->request_on(
            json_text(floor, "node"), QStringLiteral("teams.list"), {}, [self, id](const QJsonObject& res) {
                if (!self)
                    return;
                if (!res.value(QStringLiteral("ok")).toBool()) {
                    // Asked again the next time the picker is drawn.
                    self->_teams_asked.remove(id);
                    return;
                }
                QStringList got;
                for (const QJsonValue& t : json_records(res.value(QStringLiteral("result")).toObject().value(QStringLiteral("teams"))))
                    got.append(json_text(t.toObject(), "name"));
                self->_floor_teams.insert(id, got);
                // The list is kept in any case, but a redraw makes sense only where a picker can
                // be: on the invite tab or with a member's teams being edited.
                if (self->isVisible() && (self->_tab == QLatin1String("invite") || !self->_editing.isEmpty()))
                    self->_rerender();
            });
        if (!sent)
            _teams_asked.remove(id); // no connection to that floor yet: asked again on the next drawing
    }
    // Filtering happens after the three sources come together, so it covers the live list as well
    // as a received one, and _floor_teams can hold the names as they arrived.
    names.removeAll(QString());
    names.removeAll(RESERVED_TEAM);
    return names;
}

void ExecApp::_rerender() {
    // A redraw that comes of itself (a floor's team list arriving) keeps a team name being typed, and
    // the field's focus and cursor.
    QString focused;
    int cursor = 0;
    // The fields are about to be replaced by new ones, so text, focus and cursor are remembered by
    // floor id, the one thing that old and new field have in common. With "des" typed for a floor
    // and the cursor at 2, the new field for that floor gets both back.
    for (const QLineEdit* f : findChildren<QLineEdit*>(QStringLiteral("picker_field"))) {
        const QString id = f->property("floor").toString();
        if (!f->text().isEmpty())
            _typed_keep.insert(id, f->text());
        if (f->hasFocus()) {
            focused = id;
            cursor = f->cursorPosition();
        }
    }
    if (_tab == QLatin1String("invite"))
        _render_invite();
    else if (_tab == QLatin1String("members"))
        _render_members();
    // _team_picker() has read the kept texts by now. Emptying the map lets later drawings that do
    // not come through here start with empty fields.
    _typed_keep.clear();
    for (QLineEdit* f : findChildren<QLineEdit*>(QStringLiteral("picker_field"))) {
        if (!focused.isEmpty() && f->property("floor").toString() == focused) {
            f->setFocus();
            f->setCursorPosition(cursor);
        }
    }
}

// The selection maps a floor id to an array of team names, and a floor without a chosen team has
// no key. The buttons keep the pointer and write through it on each click, so it must point to
// something that outlives them, as the fields _pick and _edit_pick do. The layout must already sit
// on a widget, which becomes the parent of what is added.
void ExecApp::_team_picker(QVBoxLayout* parent, QJsonObject* selection) {
    const QJsonArray list = ui->floors ? ui->floors->list : QJsonArray();
    if (list.isEmpty()) {
        _text(parent->parentWidget(), tr("층 목록을 불러오는 중입니다…"), 12, C_DIM);
        if (ui->floors)
            ui->floors->refresh();
        return;
    }
    QWidget* host = parent->parentWidget();
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject floor = list.at(i).toObject();
        const QString id = json_text(floor, "id");
        const QString node = json_text(floor, "node").toLower();
        const bool here = !node.isEmpty() && node == ui->floors->current;
        const bool online = floor.value(QStringLiteral("online")).toBool();
        const QString name = tr("%1층 %2").arg(i + 1).arg(PeerText::cut(json_text(floor, "name")));
        QString head = name;
        if (here)
            head = tr("%1  (지금 여기)").arg(name);
        else if (!online)
            head = tr("%1  (불 꺼짐)").arg(name);
        QLabel* title = _text(host, head, 13, C_TITLE);
        title->setObjectName(QStringLiteral("picker_floor"));

        QStringList names = _teams_for(floor);
        const QStringList chosen = names_of(selection->value(id));
        // Chosen teams that the floor's list lacks are added at the end, so that a typed name, or
        // a choice on a floor whose list has not come, still has a button to switch it off. With
        // dev and ops in the list and ops and art chosen, the row shows dev, ops, art, the last
        // two pressed.
        for (const QString& c : chosen)
            if (!names.contains(c))
                names.append(c);
        if (names.isEmpty()) {
            const QString note = here ? tr("이 층에는 아직 팀이 없습니다. 팀 앱에서 만들거나 팀 이름을 직접 써 주세요.")
                                 : online ? tr("이 층의 팀 목록을 받지 못했습니다. 팀 이름을 직접 써 주세요.")
                                          : tr("이 층의 팀 목록을 받지 못했습니다 (집 PC 가 꺼져 있음). 팀 이름을 직접 써 주세요.");
            QLabel* l = _text(host, note, 12, C_DIM);
            l->setObjectName(QStringLiteral("picker_note"));
        } else {
            auto* row = new QWidget(host);
            auto* flow = new FlowLayout(row, 6);
            for (const QString& n : std::as_const(names)) {
                QPushButton* b = _toggle(flow, TeamColors::label(n, ui->teams), chosen.contains(n),
                                         [selection, id, n](bool on) {
                                             // Reads the selection afresh on each click, because
                                             // the other buttons of this floor may have changed it
                                             // since the row was drawn. Removing the name before
                                             // adding it keeps it from being listed twice.
                                             QStringList now = names_of(selection->value(id));
                                             now.removeAll(n);
                                             if (on)
                                                 now.append(n);
                                             // Switching off the last team removes the floor
                                             // itself: from [a], switching b on gives [a, b],
                                             // switching a off gives [b], and switching b off
                                             // leaves no entry for the floor.
                                             if (now.isEmpty())
                                                 selection->remove(id);
                                             else
                                                 selection->insert(id, QJsonArray::fromStringList(now));
                                         });
                b->setProperty("team", n);
                b->setProperty("floor", id);
            }
            parent->addWidget(row);
        }

        auto* typed = new QHBoxLayout;
        auto* field = new KeyboardField(QString(), host);
        field->setObjectName(QStringLiteral("picker_field"));
        field->setProperty("floor", id);
        field->setPlaceholderText(tr("팀 이름 직접 쓰기"));
        field->setMaxLength(TEAM_MAX);
        // Empty except during _rerender(), which puts half-typed names here.
        field->setText(_typed_keep.value(id));
        typed->addWidget(field, 1);
        const QPointer<QLineEdit> f(field);
        const auto add = [this, f, id, selection] {
            if (f)
                _add_typed(id, f->text(), selection);
        };
        connect(field, &QLineEdit::returnPressed, this, add);
        QPushButton* more = UiKit::chip(typed, tr("더하기"), add);
        more->setObjectName(QStringLiteral("picker_add"));
        parent->addLayout(typed);
    }
}

// Adds a typed name to the same selection that the toggles use. Surrounding blanks are dropped,
// and a blank entry does nothing. The reserved name gets a message and stays in the field for
// correction; a name already chosen is not added again, but its field is still emptied.
void ExecApp::_add_typed(const QString& floor_id, const QString& typed, QJsonObject* selection) {
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return;
    if (name.compare(RESERVED_TEAM, Qt::CaseInsensitive) == 0) {
        _say(Failure::account(QStringLiteral("reserved_team"), QString()));
        return;
    }
    QStringList now = names_of(selection->value(floor_id));
    if (!now.contains(name))
        now.append(name);
    selection->insert(floor_id, QJsonArray::fromStringList(now));
    // This has to come before _rerender(), which would otherwise take the text for a name still
    // being typed and carry it over into the new field.
    for (QLineEdit* f : findChildren<QLineEdit*>(QStringLiteral("picker_field")))
        if (f->property("floor").toString() == floor_id)
            f->clear(); // it is a choice now
    _rerender();
}

// --- invites -------------------------------------------------------------------------------------------

void ExecApp::_render_invite() {
    // The guard runs on each way out of the method, the early return included, so _show_added() is
    // called after the column has its content. The other drawing methods do the same.
    const auto shown = qScopeGuard([this] { _show_added(); });
    _clear();
    if (!_has_account()) {
        _need_account();
        return;
    }
    QVBoxLayout* s1 = _section(tr("1. 맡길 층과 팀"));
    UiKit::note(s1, tr("임원은 고른 팀의 직원만 보고 일을 시킵니다. 팀이 없는 직원(기본 팀)은 사장님만 봅니다."));
    // The picker works on the field itself, so an invite being put together survives redraws and a
    // change of tab. Nothing is sent before the create button is pressed.
    _team_picker(s1, &_pick);

    QVBoxLayout* s2 = _section(tr("2. 권한"));
    for (const Perm& p : PERMS) {
        const QString key = k(p.key);
        auto* row = new QHBoxLayout;
        QPushButton* b = _toggle(row, tr(p.label), _perm_pick.value(key), [this, key](bool on) { _perm_pick.insert(key, on); });
        b->setObjectName(QStringLiteral("perm_") + key);
        row->addStretch(1);
        s2->addLayout(row);
        UiKit::note(s2, tr(p.note));
    }
    UiKit::note(s2, tr("업무 지시는 늘 됩니다. 승인·질문 답·설정·팀 관리는 언제나 사장님이 합니다."));

    auto* make = new QHBoxLayout;
    QPushButton* create = _btn(nullptr, tr("초대 코드 만들기"), [this] { _create_invite(); }, C_PRIMARY);
    create->setObjectName(QStringLiteral("invite_create"));
    make->addWidget(create);
    make->addStretch(1);
    _add(make);

    // Holds the answer to the last creation and stays on the page until that same invite is
    // cancelled or another one is made.
    if (!_last_invite.isEmpty()) {
        QVBoxLayout* s = _section(tr("초대 코드"));
        s->parentWidget()->setObjectName(QStringLiteral("invite_code_section"));
        QLabel* code = _text(nullptr, PeerText::cut(json_text(_last_invite, "code")), 34, PALE_GOLD);
        code->setObjectName(QStringLiteral("invite_code"));
        code->setAlignment(Qt::AlignCenter);
        code->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Selecting the code with the mouse works only if the label receives mouse events.
        code->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        s->addWidget(code);
        auto* chips = new QHBoxLayout;
        // The chip copies the code as the service sent it, while the label above shows it after
        // PeerText::cut().
        const QString code_text = json_text(_last_invite, "code");
        UiKit::chip(chips, tr("코드 복사"), [this, code_text] { _copy(code_text, tr("초대 코드를 복사했습니다")); })
            ->setObjectName(QStringLiteral("invite_copy_code"));
        const QString url = json_text(_last_invite, "url");
        if (!url.isEmpty())
            UiKit::chip(chips, tr("주소 복사"), [this, url] { _copy(url, tr("초대 주소를 복사했습니다")); })
                ->setObjectName(QStringLiteral("invite_copy_url"));
        chips->addStretch(1);
        s->addLayout(chips);
        UiKit::note(s, tr("%1까지 · 한 번만 쓸 수 있어요\n맡길 곳: %2 · 권한: %3")
                           .arg(_when(json_text(_last_invite, "expires_at")),
                                _floor_teams_text(_last_invite.value(QStringLiteral("floor_teams"))),
                                _perms_text(_last_invite.value(QStringLiteral("perms")).toArray())));
        UiKit::note(s, tr("받는 사람은 자기 quorvel 계정으로 앱에 로그인한 뒤, 첫 화면이나 엘리베이터의 [임원으로 참여]에 이 코드를 넣으면 됩니다."));
    }

    QVBoxLayout* open = _section(tr("아직 쓰지 않은 초대"));
    if (_invites.isEmpty())
        UiKit::note(open, tr("없습니다."));
    for (const QJsonValue& v : std::as_const(_invites)) {
        const QJsonObject inv = v.toObject();
        auto* row = new QHBoxLayout;
        QLabel* line = _label(nullptr,
                              tr("%1 · %2까지\n%3 · %4")
                                  .arg(PeerText::cut(json_text(inv, "code")), _when(json_text(inv, "expires_at")),
                                       _floor_teams_text(inv.value(QStringLiteral("floor_teams"))),
                                       _perms_text(inv.value(QStringLiteral("perms")).toArray())),
                              12);
        line->setObjectName(QStringLiteral("invite_row"));
        row->addWidget(line, 1);
        // Taken out by value because the button's action runs long after this loop's record is
        // gone.
        const QString id = json_text(inv, "id");
        UiKit::chip(row, tr("취소"), [this, id] { _cancel_invite(id); })->setObjectName(QStringLiteral("invite_cancel"));
        open->addLayout(row);
    }

    QVBoxLayout* join = _section(tr("다른 사장님의 초대 코드를 받았다면"));
    auto* jr = new QHBoxLayout;
    UiKit::chip(jr, tr("임원으로 참여"), [this] { emit ui->exec_join_requested(); })->setObjectName(QStringLiteral("exec_join"));
    jr->addStretch(1);
    join->addLayout(jr);
    UiKit::let_scroll(_body);
}

void ExecApp::_copy(const QString& text, const QString& notice) {
    QGuiApplication::clipboard()->setText(text);
    _say(notice);
}

void ExecApp::_create_invite() {
    QJsonObject floor_teams;
    // Copies just the floors that still have a team name. One floor with one team and one
    // permission gives a body like {"floor_teams": {"f1": ["dev"]}, "perms": ["hire"]}. With no
    // floor left, the method stops with a message and sends nothing; an empty permission list is
    // allowed.
    for (auto it = _pick.begin(); it != _pick.end(); ++it)
        if (!names_of(it.value()).isEmpty())
            floor_teams.insert(it.key(), QJsonArray::fromStringList(names_of(it.value())));
    if (floor_teams.isEmpty()) {
        _say(tr("맡길 팀을 하나 이상 골라 주세요"));
        return;
    }
    QJsonArray perms;
    for (const Perm& p : PERMS)
        if (_perm_pick.value(k(p.key)))
            perms.append(k(p.key));
    _say(tr("초대 코드를 만드는 중..."));
    const QPointer<ExecApp> self(this);
    ui->floors->call_api("POST", QStringLiteral("/invites"),
                         QJsonObject{{QStringLiteral("floor_teams"), floor_teams}, {QStringLiteral("perms"), perms}},
                         [self](bool ok, const QJsonObject& data, const QString& err, int) {
                             if (!self)
                                 return;
                             if (!ok) {
                                 self->_say(Failure::account_of(err, tr("초대 코드를 만들지 못했습니다")));
                                 return;
                             }
                             // Stored before _load_invites(), since the drawing that follows its
                             // answer is what shows the code. The chosen teams are emptied for the
                             // next invite, while the permission toggles keep their state.
                             self->_last_invite = data;
                             self->_pick = QJsonObject();
                             self->_say(tr("초대 코드를 만들었습니다. 임원이 될 분께 보내 주세요."));
                             self->_load_invites();
                         });
}

void ExecApp::_load_invites() {
    if (!_has_account())
        return;
    const QPointer<ExecApp> self(this);
    // The number is drawn before the request leaves, and take() says on arrival whether this
    // answer may still replace the list. Loading and cancelling draw from the same counter, as
    // both bring the whole list.
    const int turn = _invites_turn.ask();
    ui->floors->call_api("GET", QStringLiteral("/invites"), std::nullopt,
                         [self, turn](bool ok, const QJsonObject& data, const QString& err, int) {
                             if (!self)
                                 return;
                             // The list is stored even if the boss has moved to another tab; only
                             // the error message and the redraw depend on the invite tab being
                             // shown.
                             const bool showing = self->_tab == QLatin1String("invite");
                             if (!ok) {
                                 if (showing)
                                     self->_say(Failure::account_of(err, tr("초대 목록을 받지 못했습니다")));
                                 return;
                             }
                             if (!self->_invites_turn.take(turn))
                                 return;
                             self->_invites = json_records(data.value(QStringLiteral("invites")));
                             if (showing)
                                 self->_render_invite();
                         });
}

void ExecApp::_cancel_invite(const QString& id) {
    const QPointer<ExecApp> self(this);
    const int turn = _invites_turn.ask();
    ui->floors->call_api("DELETE", QStringLiteral("/invites/") + Floors::encode_id(id), std::nullopt,
                         [self, id, turn](bool ok, const QJsonObject& data, const QString& err, int) {
                             if (!self)
                                 return;
                             if (!ok) {
                                 self->_say(Failure::account_of(err, tr("초대를 취소하지 못했습니다")));
                                 return;
                             }
                             // The answer to a cancellation carries the invites that are left, so
                             // no second request follows. If its turn is refused, the kept list
                             // stays, but the steps below still run, because the cancellation
                             // itself succeeded.
                             if (self->_invites_turn.take(turn))
                                 self->_invites = json_records(data.value(QStringLiteral("invites")));
                             // Takes the large code off the page if it belongs to the invite just
                             // cancelled; the code of another invite stays.
                             if (json_text(self->_last_invite, "id") == id)
                                 self->_last_invite = QJsonObject();
                             self->_say(tr("초대를 취소했습니다 (그 코드는 이제 쓸 수 없습니다)"));
                             if (self->_tab == QLatin1String("invite"))
                                 self->_render_invite();
                         });
}

// --- executives ----------------------------------------------------------------------------------------

void ExecApp::_render_members() {
    const auto shown = qScopeGuard([this] { _show_added(); });
    _clear();
    if (!_has_account()) {
        _need_account();
        return;
    }
    // Keeps "not known yet" apart from "no executives": an empty list means the latter only after
    // one answer has been accepted.
    if (!_members_loaded) {
        _add(_text(nullptr, tr("임원 목록을 불러오는 중..."), 13, C_DIM));
        return;
    }
    if (_members.isEmpty()) {
        _add(_text(nullptr, tr("아직 임원이 없습니다. [초대]에서 초대 코드를 만들어 보내 주세요."), 13, C_DIM));
        return;
    }
    for (const QJsonValue& v : std::as_const(_members))
        _member_section(v.toObject());
    UiKit::let_scroll(_body);
}

// Draws one executive with two ways of changing things. Permission toggles are sent on each click,
// while teams are collected in _edit_pick and sent when saved. The actions hold copies of the id
// and name, since they run after the record passed in here is gone.
void ExecApp::_member_section(const QJsonObject& m) {
    const QString id = json_text(m, "id");
    const QString name = json_text(m, "name");
    QVBoxLayout* s = _section(name.isEmpty() ? tr("이름 없음") : PeerText::cut(name));
    s->parentWidget()->setObjectName(QStringLiteral("member_section"));
    s->parentWidget()->setProperty("member", id);
    UiKit::note(s, tr("%1 · %2부터").arg(PeerText::cut(json_text(m, "email")), _when(json_text(m, "created_at"))));

    // _editing holds a single id, so starting an edit on another member takes the picker away from
    // this one.
    if (_editing == id) {
        _team_picker(s, &_edit_pick);
        auto* chips = new QHBoxLayout;
        QPushButton* save = _btn(nullptr, tr("저장"), [this, id] {
            QJsonObject floor_teams;
            for (auto it = _edit_pick.begin(); it != _edit_pick.end(); ++it)
                if (!names_of(it.value()).isEmpty())
                    floor_teams.insert(it.key(), QJsonArray::fromStringList(names_of(it.value())));
            // An edit that leaves no team is refused and stays open; taking everything away is
            // done by dismissal, as the message says.
            if (floor_teams.isEmpty()) {
                _say(tr("맡길 팀을 하나 이상 골라 주세요 (모두 빼려면 [해임])"));
                return;
            }
            // The edit closes before the service has answered, so the section shows the former
            // teams until _set_members() draws the list from the answer.
            _editing.clear();
            _patch_member(id, {{QStringLiteral("floor_teams"), floor_teams}},
                          tr("맡은 팀을 바꿨습니다. 임원의 앱에는 몇 분 안에 반영됩니다."));
            _render_members();
        }, C_PRIMARY);
        save->setObjectName(QStringLiteral("member_save"));
        chips->addWidget(save);
        UiKit::chip(chips, tr("취소"), [this] {
            _editing.clear();
            _render_members();
        })->setObjectName(QStringLiteral("member_cancel"));
        chips->addStretch(1);
        s->addLayout(chips);
    } else {
        QLabel* teams = _label(nullptr, tr("맡은 팀: %1").arg(_floor_teams_text(m.value(QStringLiteral("floor_teams")))), 12);
        teams->setObjectName(QStringLiteral("member_teams"));
        s->addWidget(teams);
    }

    // The toggles share one working list, so that two quick turns send both in the second change.
    auto working = std::make_shared<QStringList>(names_of(m.value(QStringLiteral("perms"))));
    auto* perms_row = new QWidget;
    auto* flow = new FlowLayout(perms_row, 6);
    for (const Perm& p : PERMS) {
        const QString key = k(p.key);
        QPushButton* b = _toggle(flow, tr(p.label), working->contains(key), [this, id, key, working](bool on) {
            // Touches this one key, so permissions that PERMS does not know are sent back as they
            // came. Starting from [hire], switching terminal on sends [hire, terminal], and
            // switching hire off right after sends [terminal], even before the first answer is in.
            working->removeAll(key);
            if (on)
                working->append(key);
            _patch_member(id, {{QStringLiteral("perms"), QJsonArray::fromStringList(*working)}},
                          tr("권한을 바꿨습니다. 임원의 앱에는 몇 분 안에 반영됩니다."));
        });
        b->setObjectName(QStringLiteral("member_perm_") + key);
    }
    s->addWidget(perms_row);

    auto* chips = new QHBoxLayout;
    if (_editing != id)
        UiKit::chip(chips, tr("맡은 팀 바꾸기"), [this, id, m] {
            _editing = id;
            // The edit works on a copy of the member's teams. _members is left alone, so
            // cancelling needs no more than clearing _editing and drawing again.
            _edit_pick = QJsonObject();
            const QJsonObject ft = m.value(QStringLiteral("floor_teams")).toObject();
            for (auto it = ft.begin(); it != ft.end(); ++it)
                _edit_pick.insert(it.key(), QJsonArray::fromStringList(names_of(it.value())));
            _render_members();
        })->setObjectName(QStringLiteral("member_edit"));
    QPushButton* dismiss = _btn(nullptr, tr("해임"), [this, id, name] {
        _ask(tr("임원 해임"),
             tr("%1 임원을 해임할까요?\n더는 이 회사의 층에 들어오지 못합니다 (길게는 15분 안에 끊깁니다).\n"
                "그동안 시킨 일과 기록은 그대로 남습니다.")
                 .arg(PeerText::cut(name)),
             tr("해임"), [this, id, name] { _dismiss(id, name); });
    }, C_DANGER);
    dismiss->setObjectName(QStringLiteral("member_dismiss"));
    chips->addWidget(dismiss);
    chips->addStretch(1);
    s->addLayout(chips);
}

void ExecApp::_load_members() {
    if (!_has_account())
        return;
    const QPointer<ExecApp> self(this);
    const int turn = _members_turn.ask();
    ui->floors->call_api("GET", QStringLiteral("/members"), std::nullopt,
                         [self, turn](bool ok, const QJsonObject& data, const QString& err, int) {
                             if (!self)
                                 return;
                             if (!ok) {
                                 if (self->_tab == QLatin1String("members"))
                                     self->_say(Failure::account_of(err, tr("임원 목록을 받지 못했습니다")));
                                 return;
                             }
                             self->_set_members(json_records(data.value(QStringLiteral("members"))), turn);
                         });
}

// The common end of loading, changing and dismissing, whose answers all carry the members list. If
// the turn is refused, the kept list stays, yet the tab is still redrawn, so that closed edits and
// clicked toggles are shown from that list again.
void ExecApp::_set_members(const QJsonArray& members, int turn) {
    if (_members_turn.take(turn)) {
        _members = members;
        _members_loaded = true;
    }
    if (_tab == QLatin1String("members"))
        _render_members();
}

// The body names just the field to change, teams or permissions, and the text is shown once the
// service has agreed.
void ExecApp::_patch_member(const QString& id, const QJsonObject& body, const QString& done_text) {
    _say(tr("바꾸는 중..."));
    const QPointer<ExecApp> self(this);
    const int turn = _members_turn.ask();
    ui->floors->call_api("PATCH", QStringLiteral("/members/") + Floors::encode_id(id), body,
                         [self, done_text, turn](bool ok, const QJsonObject& data, const QString& err, int) {
                             if (!self)
                                 return;
                             if (!ok) {
                                 self->_say(Failure::account_of(err, tr("바꾸지 못했습니다")));
                                 if (self->_tab == QLatin1String("members"))
                                     self->_render_members();
                                 return;
                             }
                             self->_say(done_text);
                             self->_set_members(json_records(data.value(QStringLiteral("members"))), turn);
                         });
}

// The name comes along for the closing message, so that it does not have to be looked up in the
// list after the member has left it.
void ExecApp::_dismiss(const QString& id, const QString& name) {
    _say(tr("해임하는 중..."));
    const QPointer<ExecApp> self(this);
    const int turn = _members_turn.ask();
    ui->floors->call_api("DELETE", QStringLiteral("/members/") + Floors::encode_id(id), std::nullopt,
                         [self, name, turn](bool ok, const QJsonObject& data, const QString& err, int) {
                             if (!self)
                                 return;
                             if (!ok) {
                                 self->_say(Failure::account_of(err, tr("해임하지 못했습니다")));
                                 return;
                             }
                             self->_say(tr("%1 임원을 해임했습니다").arg(PeerText::cut(name)));
                             self->_set_members(json_records(data.value(QStringLiteral("members"))), turn);
                         });
}

// --- activity log --------------------------------------------------------------------------------------

void ExecApp::_load_audit(int offset) {
    // Only the first page replaces the column with a waiting line. Further pages leave the entries
    // in place until the longer list is drawn.
    if (offset == 0) {
        const auto shown = qScopeGuard([this] { _show_added(); });
        _clear();
        QLabel* l = _text(nullptr, tr("기록을 불러오는 중..."), 13, C_DIM);
        l->setObjectName(QStringLiteral("audit_status"));
        _add(l);
    }
    // Has to be read after _clear(), which raises it. If the number goes from 4 to 5 here, the
    // request carries 5; opening another page makes it 6, and the answer is then dropped.
    const int serial = _serial;
    const QPointer<ExecApp> self(this);
    _request(ui->bridge, QStringLiteral("audit.list"),
             {{QStringLiteral("offset"), offset}, {QStringLiteral("limit"), AUDIT_PAGE}},
             [self, serial](const QJsonObject& res) {
                 if (!self || self->_tab != QLatin1String("audit") || serial != self->_serial)
                     return;
                 if (!res.value(QStringLiteral("ok")).toBool()) {
                     const auto shown = qScopeGuard([&self] { self->_show_added(); });
                     self->_clear();
                     QLabel* l = _text(nullptr,
                                       tr("임원 활동 기록을 불러오지 못했어요: %1\n(집 PC의 quorvel가 옛 버전이면 업데이트해 주세요)")
                                           .arg(PeerText::cut(Failure::reason(res))),
                                       13, UiKit::C_NOTICE);
                     l->setObjectName(QStringLiteral("audit_status"));
                     self->_add(l);
                     return;
                 }
                 const QJsonObject page = res.value(QStringLiteral("result")).toObject();
                 for (const QJsonValue& e : json_records(page.value(QStringLiteral("entries"))))
                     self->_audit.append(e);
                 const QJsonValue next = page.value(QStringLiteral("next"));
                 // Anything but a number is stored as null, which ends the paging: _render_audit()
                 // offers more entries only for a number. A next of 20 makes the button call
                 // _load_audit(20).
                 self->_audit_next = next.isDouble() ? next : QJsonValue();
                 const QJsonValue total = page.value(QStringLiteral("total"));
                 // Without a total in the answer, the heading counts the entries received so far.
                 self->_audit_total = total.isDouble() ? total.toInt() : int(self->_audit.size());
                 self->_render_audit();
             });
}

// Draws the whole log from _audit each time, also after a further page, so that a day split
// between two pages gets one heading.
void ExecApp::_render_audit() {
    const auto shown = qScopeGuard([this] { _show_added(); });
    _clear();
    auto* head = new QVBoxLayout;
    UiKit::note(head, tr("임원 활동 기록: 이 층(집 PC)에서 임원이 한 일이에요. 최근 것부터 · 모두 %1개").arg(_audit_total));
    _add(head);
    if (_audit.isEmpty())
        _add(_text(nullptr, tr("아직 기록이 없습니다."), 13, C_DIM));
    QString day;
    for (const QJsonValue& v : std::as_const(_audit)) {
        const QJsonObject e = v.toObject();
        const QString ts = json_text(e, "ts");
        const QString d = BossLaptop::_day_label(ts);
        // A heading is set where the day differs from that of the entry before, which relies on
        // entries of one day standing together. Days A, A, B give headings above the first and the
        // third entry.
        if (d != day) {
            day = d;
            QLabel* head = _text(nullptr, d, 13, C_TITLE);
            head->setObjectName(QStringLiteral("audit_day"));
            _add(head);
        }
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("audit_card"));
        card->setStyleSheet(QStringLiteral("#audit_card { %1 }").arg(UiKit::card_box(QColor(255, 255, 255, 10))));
        auto* box = new QVBoxLayout(card);
        box->setSpacing(4);
        // Every role other than "exec" is shown as the boss, here and on the usage cards.
        const QString who = json_text(e, "role") == QLatin1String("exec") ? Legacy::exec_label(e) : tr("사장");
        const QString code = json_text(e, "kind");
        QString kind = code;
        for (const auto& [key, label] : KIND_LABELS)
            if (code == QLatin1String(key))
                kind = tr(label);
        kind = PeerText::cut(kind);
        if (e.value(QStringLiteral("queued")).toBool())
            kind = tr("%1 (줄 섬)").arg(kind);
        const QString employee = json_text(e, "employee");
        // The separator belongs to this part, so an entry that concerns no employee ends after its
        // kind without a stray dot.
        const QString concerned = employee.isEmpty() ? QString() : QStringLiteral(" · ") + PeerText::cut(ui->_dn(employee));
        QLabel* line = _text(card, tr("%1 · %2 · %3%4").arg(BossLaptop::_time_label(ts), PeerText::cut(who), kind, concerned), 13);
        line->setObjectName(QStringLiteral("audit_line"));
        const QString text = json_text(e, "text").trimmed();
        if (!text.isEmpty()) {
            QString flat = PeerText::cut(text, PeerText::BLOCK);
            // Line breaks become spaces, so that the text runs on as one paragraph in its card.
            flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
            QLabel* t = _text(card, flat, 12, C_DIM, 2);
            t->setObjectName(QStringLiteral("audit_text"));
        }
        _add(card);
    }
    if (_audit_next.isDouble()) {
        const int next = _audit_next.toInt();
        auto* row = new QHBoxLayout;
        UiKit::chip(row, tr("더 보기"), [this, next] { _load_audit(next); })->setObjectName(QStringLiteral("audit_more"));
        row->addStretch(1);
        _add(row);
    }
    UiKit::let_scroll(_body);
}

// --- usage by instructor -------------------------------------------------------------------------------

void ExecApp::_load_usage() {
    const auto shown = qScopeGuard([this] { _show_added(); });
    _clear();
    auto* chips = new QHBoxLayout;
    for (const int days : {7, 30}) {
        QPushButton* chip = UiKit::chip(chips, tr("%1일").arg(days), [this, days] {
            // The choice is kept in a field, so it still holds when the boss comes back to the
            // tab. Loading anew also rebuilds the chips, which moves the dimming to the other one.
            _usage_days = days;
            _load_usage();
        });
        chip->setObjectName(QStringLiteral("usage_days_%1").arg(days));
        auto* effect = new QGraphicsOpacityEffect(chip);
        effect->setOpacity(days == _usage_days ? 1.0 : DIMMED);
        // The chosen chip is drawn at full strength and needs no effect, so the effect is switched
        // on just for the other one.
        effect->setEnabled(days != _usage_days);
        chip->setGraphicsEffect(effect);
    }
    chips->addStretch(1);
    _add(chips);
    auto* box_widget = new QWidget;
    box_widget->setObjectName(QStringLiteral("usage_box"));
    auto* box = new QVBoxLayout(box_widget);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
    QLabel* wait = _text(box_widget, tr("기록을 세는 중..."), 13, C_DIM);
    wait->setObjectName(QStringLiteral("usage_status"));
    _add(box_widget);

    const int serial = _serial;
    const QPointer<ExecApp> self(this);
    const QPointer<QWidget> alive(box_widget);
    _request(ui->bridge, QStringLiteral("usage.byInstructor"), {{QStringLiteral("days"), _usage_days}},
             [self, serial, alive](const QJsonObject& res) {
                 // If the boss presses 30 days while the answer for 7 is under way, the second
                 // load has raised the number and the first answer is dropped. The box is checked
                 // for itself as well, because the lines below write into its layout.
                 if (!self || !alive || self->_tab != QLatin1String("usage") || serial != self->_serial)
                     return;
                 const auto shown = qScopeGuard([&self, &alive] { self->_show_added(alive); });
                 auto* box = static_cast<QVBoxLayout*>(alive->layout());
                 UiKit::drop_children(box);
                 if (!res.value(QStringLiteral("ok")).toBool()) {
                     QLabel* l = _text(alive, tr("사용량을 불러오지 못했어요: %1\n(집 PC의 quorvel가 옛 버전이면 업데이트해 주세요)")
                                                  .arg(PeerText::cut(Failure::reason(res))),
                                       13, UiKit::C_NOTICE);
                     l->setObjectName(QStringLiteral("usage_status"));
                     return;
                 }
                 self->_render_usage(box, res.value(QStringLiteral("result")).toObject());
             });
}

// Fills the box with one card per instructor who used anything, largest first, followed by the
// notes on prices. The caller has emptied the box, and its layout must sit on a widget, which
// serves as parent for the texts.
void ExecApp::_render_usage(QVBoxLayout* box, const QJsonObject& report) {
    QWidget* host = box->parentWidget();
    QList<QPair<double, QJsonObject>> used;
    for (const QJsonValue& v : json_records(report.value(QStringLiteral("instructors")))) {
        const double sum = BossLaptop::_usage_sum(totals(v.toObject(), "total"));
        if (sum > 0)
            used.append({sum, v.toObject()});
    }
    // Stable, so instructors with equal sums keep the order of the report.
    std::stable_sort(used.begin(), used.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (used.isEmpty())
        _text(host, tr("이 기간에 쓴 기록이 없습니다."), 14, C_DIM)->setObjectName(QStringLiteral("usage_empty"));
    // The largest sum is the full bar, which is why the sorting comes first: sums of 500, 250 and
    // 100 give bars of 1.0, 0.5 and 0.2. The floor of 1.0 keeps the divisor from being tiny, and
    // an empty list never reads first().
    const double top = used.isEmpty() ? 1.0 : std::max(1.0, used.first().first);
    for (const auto& [sum, who] : std::as_const(used)) {
        auto* card = new QFrame(host);
        card->setObjectName(QStringLiteral("instructor_card"));
        card->setStyleSheet(QStringLiteral("#instructor_card { %1 }").arg(UiKit::card_box(QColor(255, 255, 255, 14))));
        auto* col = new QVBoxLayout(card);
        col->setSpacing(6);
        auto* head = new QHBoxLayout;
        const QString name = json_text(who, "role") == QLatin1String("exec") ? Legacy::exec_label(who) : tr("사장");
        QLabel* n = _text(nullptr, PeerText::cut(name), 15);
        n->setObjectName(QStringLiteral("instructor_name"));
        head->addWidget(n, 1);
        QLabel* a = _text(nullptr, tr("사용량 %1").arg(BossLaptop::_fmt_tok(sum)), 13, LAVENDER);
        // The amount stays on one line at the right, and the name takes the width that is left and
        // wraps if it must.
        a->setWordWrap(false);
        head->addWidget(a, 0, Qt::AlignRight | Qt::AlignVCenter);
        col->addLayout(head);
        auto* bar = new UsageBar(sum / top, 3, 8, card);
        bar->setObjectName(QStringLiteral("instructor_bar"));
        col->addWidget(bar);
        const QJsonObject t = totals(who, "total");
        // JSON numbers arrive as doubles, so the count of responses is rounded to a whole number
        // and the cost gets two decimals, 1.5 becoming "1.50". All six values go into one arg()
        // call, so none is searched for the marks of another.
        QLabel* detail = _text(card,
                               tr("답한 양 %1 · 다시 읽은 양 %2 · 기억해 둔 양 %3 · 읽은 양 %4 · 응답 %5번 · 참고 금액 약 $%6")
                                   .arg(BossLaptop::_fmt_tok(amount(t, "output")), BossLaptop::_fmt_tok(amount(t, "cacheRead")),
                                        BossLaptop::_fmt_tok(amount(t, "cacheWrite")), BossLaptop::_fmt_tok(amount(t, "input")),
                                        QString::number(std::llround(amount(t, "responses"))),
                                        QString::number(amount(t, "cost"), 'f', 2)),
                               12, QColor(255, 255, 255, 200));
        detail->setObjectName(QStringLiteral("instructor_detail"));
        QList<QPair<double, QString>> employees;
        const QJsonObject by_employee = who.value(QStringLiteral("byEmployee")).toObject();
        // The keys are the employees and the values their totals. Sorting puts the largest first,
        // and equal amounts stay in key order. Employees with a sum of 0 are listed too, unlike
        // instructors.
        for (auto it = by_employee.begin(); it != by_employee.end(); ++it)
            employees.append({BossLaptop::_usage_sum(it.value().toObject()), it.key()});
        std::stable_sort(employees.begin(), employees.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
        for (const auto& [amount_of, employee] : std::as_const(employees))
            _text(card, tr("· %1  사용량 %2").arg(PeerText::cut(ui->_dn(employee)), BossLaptop::_fmt_tok(amount_of)), 12, C_DIM)
                ->setObjectName(QStringLiteral("instructor_employee"));
        const QJsonObject by_model = who.value(QStringLiteral("byModel")).toObject();
        // Models are not sorted by amount; they appear in the order of their keys.
        for (auto it = by_model.begin(); it != by_model.end(); ++it) {
            const QJsonObject mt = it.value().toObject();
            _text(card, tr("%1 · 응답 %2번 · 사용량 %3 · 참고 약 $%4")
                            .arg(PeerText::cut(BossLaptop::_model_name(it.key())),
                                 QString::number(std::llround(amount(mt, "responses"))),
                                 BossLaptop::_fmt_tok(BossLaptop::_usage_sum(mt)), QString::number(amount(mt, "cost"), 'f', 2)),
                  12, C_DIM)
                ->setObjectName(QStringLiteral("instructor_model"));
        }
        box->addWidget(card);
    }
    _text(host, tr("그 일을 누가 시켰는지로 나눠요 (알 수 없는 것은 사장님 몫). Claude 직원의 대화 기록에서 세어요."), 12, C_DIM);
    const QString note = json_text(report, "priceNote");
    if (!note.isEmpty())
        _text(host, PeerText::cut(note, PeerText::BLOCK), 12, C_DIM);
    // Collects the models whose price is not known, so that the reader sees why the amounts may be
    // too low. The line appears only if there is at least one, and entries that are not strings
    // are skipped.
    QStringList unknown;
    for (const QJsonValue& m : report.value(QStringLiteral("unknownModels")).toArray())
        if (m.isString())
            unknown.append(PeerText::cut(m.toString()));
    if (!unknown.isEmpty())
        _text(host, tr("값을 모르는 모델: %1 (금액에서 빠짐)").arg(unknown.join(QStringLiteral(", "))), 12, C_DIM);
    UiKit::let_scroll(_body);
}
