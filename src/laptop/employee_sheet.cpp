/*
 * Shows the laptop's employee array as two counted tabs above a column that holds a hint, the
 * cards or one detail page. Taps and tabs change only filter, selected and info; _refresh_sheet
 * then works out what belongs on screen from those and the current array. It compares the result
 * with the signature of the last build and either fills the existing widgets in place or empties
 * the column and builds it again. Cards are found by employee name through _cards, so a card has
 * to be registered there before _fill_card can reach it.
 */
#include "laptop/employee_sheet.h"

#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/states.h"
#include "core/team_colors.h"
#include "core/ui_kit.h"
#include "laptop/avatar.h"
#include "laptop/boss_laptop.h"
#include "laptop/elided_label.h"
#include "work/viewer/tap_row.h"

#include <QButtonGroup>
#include <QDialog>
#include <QMenu>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Moves each channel the fraction f of its way to 1: 0.6 with f = 0.45 becomes 0.6 + 0.4 * 0.45 =
// 0.78. Alpha is not carried over, so the result is opaque.
QColor lighter(const QColor& c, double f) {
    auto up = [f](float v) { return float(v + (1 - v) * f); };
    return QColor::fromRgbF(up(c.redF()), up(c.greenF()), up(c.blueF()));
}
} // namespace

bool EmployeeSheet::fired_of(const QJsonObject& e) { return e.value(QStringLiteral("fired")).toBool(); }

QString EmployeeSheet::engine_of(const QJsonObject& e) {
    const QString engine = json_text(e, "engine");
    return engine.isEmpty() ? QStringLiteral("claude") : engine;
}

EmployeeSheet::EmployeeSheet(BossLaptop* host, QWidget* parent) : BossApp(host, parent) {
    setObjectName(QStringLiteral("employee_sheet"));
    // The list shows the window behind it; only the cards have a fill.
    setStyleSheet(UiKit::button_rules() + UiKit::field_rules() + UiKit::scroll_bar_rules() +
                  QStringLiteral(" #sheet_list, #sheet_list > QWidget, #sheet_body { background: transparent; }"));

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    // Both chips start without text; _refresh_sheet writes their labels, because these include the
    // counts.
    _current_btn = UiKit::chip(top, {}, [this] { _set_filter(QStringLiteral("current")); });
    _fired_btn = UiKit::chip(top, {}, [this] { _set_filter(QStringLiteral("fired")); });
    for (QPushButton* b : {_current_btn, _fired_btn}) {
        b->setCheckable(true);
        group->addButton(b);
    }
    _current_btn->setObjectName(QStringLiteral("sheet_filter_current"));
    _fired_btn->setObjectName(QStringLiteral("sheet_filter_fired"));
    _current_btn->setChecked(true);
    top->addStretch(1);
    _box->addLayout(top);
    _help = ui->_info_button(top, _box,
                             tr("직원을 누르면 대화 보기, 이름·외관 바꾸기가 나옵니다.") + QLatin1Char('\n') +
                                 tr("해고한 직원은 '퇴사'에 있고 다시 고용할 수 있습니다."));
    _help->setObjectName(QStringLiteral("sheet_help"));
    _hire = UiKit::button(top, tr("+ 채용"), [this] { emit ui->hire_requested(); }, 34);
    _hire->setObjectName(QStringLiteral("sheet_hire"));
    _hire->setProperty(UiKit::LOOK, QStringLiteral("primary"));
    _hire->setVisible(ui->_can(QStringLiteral("hire")));

    _add_message();
    _msg->setObjectName(QStringLiteral("sheet_message"));
    _add_body(8);
    _scroll->setObjectName(QStringLiteral("sheet_list"));
    _body->setObjectName(QStringLiteral("sheet_body"));
    _build_dialogs();
}

void EmployeeSheet::role_changed() {
    // A built signature holds at least three '|' characters, so an empty one never matches and the
    // refresh below has to rebuild even if the names are the same.
    _signature.clear();
    _hire->setVisible(ui->_can(QStringLiteral("hire")));
    _refresh_sheet();
}

void EmployeeSheet::floor_changed() {
    // findChildren searches the whole subtree, so dialogs and menus parented to widgets deeper in
    // the page are closed too.
    for (QDialog* d : findChildren<QDialog*>())
        if (d->isVisible())
            d->reject();
    for (QMenu* m : findChildren<QMenu*>())
        m->close();
    _look_target.clear();
    _fire_target.clear();
    _remove_target.clear();
    filter = QStringLiteral("current");
    // With no selection the refresh takes no draft. Otherwise an employee of the same name on the
    // new floor would inherit the text typed for the old one.
    selected.clear();
    info = false;
    _signature.clear();
    _sheet_say({});
    _refresh_sheet();
}

// Can refresh at once, unlike a card tap, because the chips sit outside the column that the
// refresh frees. Dropping the selection means that pressing the tab already active leads from a
// detail page back to the list.
void EmployeeSheet::_set_filter(const QString& f) {
    filter = f;
    selected.clear();
    _refresh_sheet();
}

// The selection changes immediately and only the rebuild is queued. If two calls queue up, the
// second refresh finds the signature unchanged and just fills in place.
void EmployeeSheet::_select_later(const QString& name) {
    selected = name;
    QMetaObject::invokeMethod(this, &EmployeeSheet::_refresh_sheet, Qt::QueuedConnection);
}

QJsonArray EmployeeSheet::_sheet_visible_employees() const {
    const bool want_fired = filter == QLatin1String("fired");
    QJsonArray out;
    for (const QJsonValue& v : std::as_const(ui->employees))
        if (fired_of(v.toObject()) == want_fired)
            out.append(v);
    return out;
}

void EmployeeSheet::_refresh_sheet() {
    int current = 0;
    int fired = 0;
    // Counts the whole array, not just the shown part; the conditional picks which of the two
    // counters the ++ raises.
    for (const QJsonValue& v : std::as_const(ui->employees))
        ++(fired_of(v.toObject()) ? fired : current);
    _current_btn->setText(QStringLiteral("%1 %2").arg(tr("현재")).arg(current));
    _fired_btn->setText(QStringLiteral("%1 %2").arg(tr("퇴사")).arg(fired));
    (filter == QLatin1String("fired") ? _fired_btn : _current_btn)->setChecked(true);

    const QJsonArray shown = _sheet_visible_employees();
    QStringList names;
    for (const QJsonValue& v : shown)
        names.append(json_text(v.toObject(), "name"));
    // An employee who left the shown set loses the selection: if the selected one is fired while
    // the filter is "current", the name is no longer in names and the card list returns.
    if (!names.contains(selected))
        selected.clear();
    // The card list depends on the names shown; a detail page only on what it draws of its own record,
    // so that no other employee's change rebuilds it while the boss types into it.
    QString content = names.join(QLatin1Char(','));
    if (!selected.isEmpty())
        for (const QJsonValue& v : shown)
            if (json_text(v.toObject(), "name") == selected)
                content = _page_signature(v.toObject());
    // With no selection, info off and employees A and B this gives "current||0|A,B". A new state
    // or team leaves it as it is and the cards are refilled; hiring C or a changed order alters it
    // and forces a rebuild.
    const QString signature =
        QStringList{filter, selected, info ? QStringLiteral("1") : QStringLiteral("0"), content}.join(
            QLatin1Char('|'));
    if (signature == _signature) {
        for (const QJsonValue& v : shown) {
            _fill_card(v.toObject());
            if (json_text(v.toObject(), "name") == selected)
                _refill_page(v.toObject());
        }
        return;
    }
    // A page built again for the same employee keeps what the boss is typing into it.
    const Draft draft = !selected.isEmpty() && selected == _page_name ? _take_draft() : Draft{};
    // Set only after the draft check above, which needs the name of the page still on screen.
    _page_name = selected;
    // Belongs to the page about to be deleted. It is dropped before the new page is built, so that
    // a function set during that build survives.
    _role_card_refill = {};
    _signature = signature;
    auto* column = static_cast<QVBoxLayout*>(_body->layout());
    // Widgets are deleted on the spot, not with deleteLater, so no control inside the column may
    // call this directly from its own signal. The stretch item has no widget, and deleting null
    // does nothing.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _cards.clear();
    if (shown.isEmpty()) {
        auto* empty = plain_sheet_label(_body, 14, C_DIM);
        empty->setObjectName(QStringLiteral("sheet_empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(120);
        empty->setText(filter == QLatin1String("fired")
                           ? tr("퇴사한 직원이 없습니다")
                           : tr("아직 직원이 없습니다") + QLatin1Char('\n') + tr("[+ 채용]으로 첫 직원을 뽑아 보세요"));
        column->addWidget(empty);
    } else if (!selected.isEmpty()) {
        for (const QJsonValue& v : shown)
            if (json_text(v.toObject(), "name") == selected)
                column->addWidget(_employee_detail(v.toObject()));
    } else {
        for (const QJsonValue& v : shown)
            column->addWidget(_employee_card(v.toObject()));
    }
    // The loop above also removed the previous stretch, so each rebuild adds one again.
    column->addStretch(1);
    UiKit::let_scroll(_body);
    _give_draft(draft);
}

QWidget* EmployeeSheet::_employee_card(const QJsonObject& e, bool tappable) {
    const QString name = json_text(e, "name");
    const bool chosen = !selected.isEmpty() && name == selected;
    auto* card = new TapRow(_body);
    card->setObjectName(QStringLiteral("sheet_card"));
    card->setProperty("employee", name);
    card->scroll = _scroll;
    card->set_rest(UiKit::card_box(QColor(255, 255, 255, chosen ? 26 : 14), chosen));
    if (tappable) {
        card->hover_style = UiKit::card_box(QColor(255, 255, 255, 26), chosen);
        card->press_style = UiKit::card_box(QColor(255, 255, 255, 36), chosen);
        // Captures the name rather than the record, which may be out of date by the time of the
        // tap. Resetting info makes the page open without its information part.
        connect(card, &TapRow::tapped, this, [this, name] {
            info = false;
            _sheet_say({});
            _select_later(name);
        });
    } else {
        // Copies the style set by set_rest above, so it has to come after that call.
        card->hover_style = card->rest_style();
        card->press_style = card->rest_style();
    }
    auto* row = new QHBoxLayout(card);
    row->setSpacing(10);

    Card parts;
    parts.avatar = new Avatar(card);
    parts.avatar->diameter = 42;
    row->addWidget(parts.avatar);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    parts.name = new ElidedLabel(card, 16, Qt::white);
    parts.name->setObjectName(QStringLiteral("card_name"));
    parts.tags = new ElidedLabel(card, 12, C_DIM);
    parts.tags->setObjectName(QStringLiteral("card_tags"));
    text->addWidget(parts.name);
    text->addWidget(parts.tags);
    row->addLayout(text, 1);
    parts.pill = plain_sheet_label(card, 12, Qt::white);
    parts.pill->setObjectName(QStringLiteral("card_pill"));
    row->addWidget(parts.pill);
    // Lets presses on the avatar and labels reach the card itself. It runs after all the children
    // exist, as a child added later would swallow the tap.
    for (QWidget* w : card->findChildren<QWidget*>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Must precede _fill_card, which looks the parts up by name and returns without a card.
    _cards.insert(name, parts);
    _fill_card(e);
    return card;
}

QString EmployeeSheet::tag_line(const QJsonObject& e, const QJsonArray& teams) {
    QStringList tags;
    if (const QString role = json_text(e, "role"); !role.isEmpty())
        tags.append(role);
    if (const QString team = json_text(e, "team"); !team.isEmpty())
        tags.append(TeamColors::label(team, teams));
    const QString engine = engine_of(e);
    // The default engine gets no tag: a record with only the role "designer" and no engine gives
    // just "designer".
    if (engine != QLatin1String("claude"))
        tags.append(States::engine_label(engine));
    if (const QString model = json_text(e, "model"); !model.isEmpty())
        tags.append(States::model_label(model, engine).remove(QStringLiteral("Gemini ")));
    if (!fired_of(e)) {
        QStringList servers;
        for (const QJsonValue& v : e.value(QStringLiteral("mcpNeedsLogin")).toArray()) {
            QString s = v.toString();
            // Skipped before s[0] is touched, since an empty string has no first character.
            if (s.isEmpty())
                continue;
            s[0] = s[0].toUpper();
            servers.append(s);
        }
        if (!servers.isEmpty())
            tags.append(tr("%1 로그인 필요").arg(servers.join(QStringLiteral(", "))));
    }
    return tags.join(QStringLiteral("  ·  "));
}

void EmployeeSheet::_fill_card(const QJsonObject& e) {
    const QString name = json_text(e, "name");
    const auto it = _cards.constFind(name);
    // The four parts are children of one card and die with it, so checking the avatar covers the
    // labels as well.
    if (it == _cards.cend() || !it->avatar)
        return;
    const bool fired = fired_of(e);
    const QString team = json_text(e, "team");
    const QColor tint = team.isEmpty() ? Avatar::DEFAULT_TINT : TeamColors::color(team);
    // The look_for hook is optional; without it the record's own look code is used unchanged.
    const QString look = Avatar::faces.look_for
                             ? Avatar::faces.look_for(name, json_text(e, "role"), json_text(e, "look"))
                             : json_text(e, "look");
    const QString state = json_text(e, "state");
    it->avatar->opacity = fired ? 0.5 : 1.0;
    it->avatar->setup(look, fired ? QString() : state, tint);
    // The casts rely on _employee_card creating name and tags as ElidedLabel, although Card stores
    // them as QLabel. Changing the type there breaks them here.
    static_cast<ElidedLabel*>(it->name.data())->set_full(ui->_dn(name));
    static_cast<ElidedLabel*>(it->tags.data())->set_full(tag_line(e, ui->teams));
    // One colour gives both parts of the pill: 28% opaque as its background, and lightened by 0.45
    // as its text. A fired employee gets grey whatever state the record still holds.
    const QColor color = fired ? QColor::fromRgbF(0.6f, 0.6f, 0.66f) : States::color(state);
    QColor fill = color;
    fill.setAlphaF(0.28f);
    it->pill->setText(fired ? tr("퇴사") : PeerText::cut(States::label(state), 40));
    it->pill->setStyleSheet(QStringLiteral("font-size: 12px; color: %1; background: %2; border-radius: 10px; padding: 3px 9px;")
                                .arg(UiKit::css(lighter(color, 0.45)), UiKit::css(fill)));
}
