/*
 * Shows the store items of one kind as cards and carries out the one action each card offers.
 * _refresh_store asks the home PC for the list and builds a card per item; the static helpers work
 * out action, tags and details from the item's JSON alone. Installing and removing send a request
 * and then fetch the list again, so the cards show what the home PC reports and not a guess made
 * here. Answers come later, so each callback first checks through a QPointer that the page still
 * exists.
 */
#include "laptop/tool_store.h"

#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/ui_kit.h"
#include "core/web_link.h"
#include "laptop/boss_laptop.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QColor AMBER = QColor::fromRgbF(1.0f, 0.72f, 0.28f);
const QColor INSTALL_BLUE = QColor::fromRgbF(0.22f, 0.47f, 0.92f);
const QColor LINK_BLUE = QColor::fromRgbF(0.5f, 0.72f, 1.0f);
// Compared with the cost text as the home PC sent it, so it is not translated, unlike the same
// word shown by details().
const QString NO_COST = QStringLiteral("없음");
// The tags of a tag line, and the permissions of the details, are joined with these.
const QString TAG_JOIN = QStringLiteral("  ·  ");

// The non-empty strings of a JSON array, in order. A missing value or one that is no array gives
// an empty list, and entries of other types are skipped.
QStringList texts_of(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& item : v.toArray())
        if (item.isString() && !item.toString().isEmpty())
            out.append(item.toString());
    return out;
}

// A chip of the card's top row with its own fills, so that its disabled state shows.
QPushButton* card_chip(const QString& text, const QColor& fill) {
    QPushButton* b = UiKit::chip(nullptr, text, {});
    QColor off = fill;
    // The disabled fill keeps the colour at 40% of its opacity: an alpha of 1.0 becomes 0.4.
    off.setAlphaF(fill.alphaF() * 0.4f);
    b->setStyleSheet(QStringLiteral("QPushButton { %1 color: white; font-size: 13px; }"
                                    " QPushButton:hover { background-color: %2; }"
                                    " QPushButton:pressed { background-color: %3; }"
                                    " QPushButton:disabled { background-color: %4; color: rgba(255, 255, 255, 110); }")
                         .arg(UiKit::pill(fill, 10, 9), UiKit::css(fill.lighter(118)), UiKit::css(fill.darker(118)),
                              UiKit::css(off)));
    return b;
}

// The homepage of a web address: a flat button drawn as a link, which opens it through WebLink.
QPushButton* homepage_link(const QString& address) {
    QString shown = PeerText::cut(address, PeerText::BLOCK);
    // Doubled, an ampersand shows as itself rather than making a shortcut.
    auto* b = new QPushButton(shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
    b->setFlat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    // A long address is cut at the card's edge instead of widening the card.
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // An explicit minimum replaces the button's own minimum size, which follows its text, so the
    // layout may squeeze the button below the length of the address.
    b->setMinimumWidth(60);
    b->setStyleSheet(QStringLiteral("QPushButton, QPushButton:hover, QPushButton:pressed { font-size: 12px; color: %1;"
                                    " background: transparent; border: none; padding: 0; text-align: left; }")
                         .arg(UiKit::css(LINK_BLUE)));
    // Opens the whole address, not the cut and doubled text on the button. It is captured by value
    // because the click comes long after this function has returned.
    QObject::connect(b, &QPushButton::clicked, b, [address] { WebLink::open(address); });
    return b;
}

} // namespace

// Builds the frame that stays for the page's whole life: the notice line, the scrolling body, the
// intro text and an empty list. No request is sent here; the list is first filled by opened() or
// refresh().
ToolStore::ToolStore(BossLaptop* host, const QString& kind, QWidget* parent) : BossApp(host, parent), _kind(kind) {
    setObjectName(QStringLiteral("store_") + kind);
    // These rules find their widgets by object name, so store_page and store_body must match the
    // names set below or the backgrounds are no longer transparent.
    setStyleSheet(UiKit::button_rules() + UiKit::scroll_bar_rules() +
                  QStringLiteral(" #store_page, #store_page > QWidget, #store_body { background: transparent; }"));
    _add_message();
    _msg->setObjectName(QStringLiteral("store_message"));
    // Must come before the lines below, which use _scroll, _body and the body's column.
    _add_body(10);
    _scroll->setObjectName(QStringLiteral("store_page"));
    _body->setObjectName(QStringLiteral("store_body"));
    auto* body = static_cast<QVBoxLayout*>(_body->layout());
    const QString intro =
        kind == QLatin1String("market")
            ? tr("외부 서비스에 연결합니다. 계정 로그인이 필요하고 쓸 때 비용이 들 수 있습니다. 받은 뒤 [도구]에서 켜고 [연결]에서 로그인하세요.")
            : tr("직원이 자기 폴더 안에서 쓰는 능력입니다. 받은 뒤 직원 앱 → 직원 카드 → [도구]에서 직원마다 켜세요.");
    QLabel* intro_label = _text(nullptr, intro, 13, C_DIM);
    intro_label->setObjectName(QStringLiteral("store_intro"));
    body->insertWidget(0, intro_label);
    // The cards get a widget and column of their own, so that clearing _list for a reload leaves
    // the intro above it alone.
    auto* list = new QWidget(_body);
    list->setObjectName(QStringLiteral("store_list"));
    _list = new QVBoxLayout(list);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(10);
    body->insertWidget(1, list);
    UiKit::let_scroll(_body);
}

void ToolStore::opened() {
    // Removes the notice left from an earlier visit; the reload itself never touches the notice.
    _say({});
    _refresh_store();
}

void ToolStore::clear_column(QVBoxLayout* column) {
    if (column)
        UiKit::drop_children(column);
}

// The text is cut to block length here, so callers may pass long messages. The label starts
// without a parent and gets one from the column, which must not be null.
QLabel* ToolStore::dim_line(QVBoxLayout* column, const QString& text) {
    QLabel* l = _text(nullptr, PeerText::cut(text, PeerText::BLOCK), 13, C_DIM);
    l->setObjectName(QStringLiteral("store_line"));
    column->addWidget(l);
    return l;
}

void ToolStore::_refresh_store(bool keep_place) {
    if (!_list)
        return;
    // After an install or removal the cards stay until the new list replaces them in one go, so the
    // page never shrinks meanwhile and keeps where it was scrolled to.
    if (!keep_place) {
        clear_column(_list);
        dim_line(_list, tr("목록을 받는 중..."));
    }
    QPointer<ToolStore> self(this);
    // The answer replaces whatever the list shows, on failure too: after a failed reload the old
    // cards give way to the failure line.
    _request(ui->bridge, QStringLiteral("store.list"), {{QStringLiteral("kind"), _kind}, {QStringLiteral("fresh"), false}},
             [self](const QJsonObject& res) {
                 if (!self || !self->_list)
                     return;
                 clear_column(self->_list);
                 if (!res.value(QStringLiteral("ok")).toBool()) {
                     dim_line(self->_list, Failure::of(res, tr("목록을 받지 못했습니다")));
                     return;
                 }
                 const QJsonObject result = res.value(QStringLiteral("result")).toObject();
                 QJsonArray items;
                 for (const QJsonValue& v : json_records(result.value(QStringLiteral("items"))))
                     if (json_text(v.toObject(), "kind") == self->_kind)
                         items.append(v);
                 // An "error" inside a successful answer means that the list is only partial. Its
                 // line goes above the cards, which are still drawn from the items that did come.
                 if (result.contains(QStringLiteral("error"))) {
                     const QString error = PeerText::cut(result.value(QStringLiteral("error")).toString(), PeerText::LINE);
                     dim_line(self->_list, self->_kind == QLatin1String("market")
                                               ? tr("마켓 목록을 받지 못해 받아 둔 것만 보입니다 (%1)").arg(error)
                                               : tr("팩토리 목록을 받지 못해 받아 둔 것만 보입니다 (%1)").arg(error));
                 }
                 // May follow the error line above, when the list failed to load and nothing is
                 // installed either.
                 if (items.isEmpty())
                     dim_line(self->_list, tr("아직 항목이 없습니다."));
                 for (const QJsonValue& v : std::as_const(items))
                     self->_list->addWidget(self->_card(v.toObject()));
                 // Called after each redraw because the cards are new widgets, which did not exist
                 // when the constructor made the same call.
                 UiKit::let_scroll(self->_body);
             });
}

// Chooses by two version texts. Nothing installed gives install; installed "1.0" with version
// "1.2" gives update; installed "1.2" with version "1.2", or with no version given, gives remove.
ToolStore::Action ToolStore::action_of(const QJsonObject& item) {
    const QString installed = json_text(item, "installed");
    const QString version = json_text(item, "version");
    if (installed.isEmpty())
        return {tr("받기"), true, {}, true, true};
    // Only equality counts, not which version is higher. This comes before the check for users, so
    // an item in use can still be updated.
    if (!version.isEmpty() && version != installed)
        return {tr("업데이트"), true, {}, true, false};
    // An item with at least one user keeps its remove chip, but disabled and with the reason as
    // its tooltip.
    const bool used = !item.value(QStringLiteral("users")).toArray().isEmpty();
    return {tr("지우기"), !used, used ? tr("쓰는 직원이 있으면 지울 수 없습니다") : QString(), false, false};
}

bool ToolStore::is_paid(const QJsonObject& item) {
    const QJsonValue paid = item.value(QStringLiteral("paid"));
    // A real true or false decides alone: `paid` false with a cost of "5" is not paid. Any other
    // type counts as not given, and the cost text decides.
    if (paid.isBool())
        return paid.toBool();
    const QString cost = json_text(item, "cost");
    return !cost.isEmpty() && cost != NO_COST;
}

// Joins the tags that apply, in a fixed order. A market item with an "oauth" step, a cost, and
// version 1.0 installed for two users gets three: login needed, paid, and the installed version
// with its user count.
QString ToolStore::tag_line(const QJsonObject& item) {
    QStringList tags;
    const QString kind = json_text(item, "kind");
    if (kind == QLatin1String("factory") && !texts_of(item.value(QStringLiteral("requires"))).isEmpty())
        tags.append(tr("처음 쓸 때 설치"));
    if (kind == QLatin1String("market")) {
        bool login = false;
        for (const QJsonValue& step : item.value(QStringLiteral("setup")).toArray())
            login = login || json_text(step.toObject(), "kind") == QLatin1String("oauth");
        if (login)
            tags.append(tr("로그인 필요"));
        if (is_paid(item))
            tags.append(tr("유료"));
    }
    // Not tied to a kind, unlike the tags above. The user count is the length of the `users`
    // array, so a missing array counts as 0.
    if (const QString installed = json_text(item, "installed"); !installed.isEmpty())
        tags.append(tr("받음 v%1 · 쓰는 직원 %2명")
                        .arg(PeerText::cut(installed, 40))
                        .arg(item.value(QStringLiteral("users")).toArray().size()));
    return tags.join(TAG_JOIN);
}

// The cost line is added even without a cost, so the list is never empty. Texts are left uncut
// here; _card shortens them when it draws them.
QStringList ToolStore::details(const QJsonObject& item) {
    QStringList lines;
    if (const QStringList permissions = texts_of(item.value(QStringLiteral("permissions"))); !permissions.isEmpty())
        lines.append(tr("하는 일: %1").arg(permissions.join(QStringLiteral(", "))));
    const QString cost = json_text(item, "cost");
    lines.append(tr("비용: %1").arg(cost.isEmpty() ? tr("없음") : cost));
    for (const QString& need : texts_of(item.value(QStringLiteral("requires"))))
        lines.append(tr("필요: %1").arg(need));
    if (const QString license = json_text(item, "license"); !license.isEmpty())
        lines.append(tr("라이선스: %1").arg(license));
    // _card takes the last line for the homepage whenever the item has one, so nothing may be
    // appended after this.
    if (const QString homepage = json_text(item, "homepage"); !homepage.isEmpty())
        lines.append(homepage);
    return lines;
}

// Builds one card from its item and wires its chips. The card is returned without a parent; the
// caller adds it to the list's column, which then owns it.
QWidget* ToolStore::_card(const QJsonObject& item) {
    const QString id = json_text(item, "id");
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("store_card"));
    // Lets a card be found by its item's id, since all cards share one object name.
    card->setProperty("item", id);
    card->setStyleSheet(QStringLiteral("#store_card { %1 }").arg(UiKit::card_box(QColor(255, 255, 255, 14))));
    auto* column = new QVBoxLayout(card);
    column->setSpacing(6);

    // 1. The name and the action chip.
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    const QString name = json_text(item, "name");
    // An item without a name shows its id instead, so the card is never untitled for lack of a
    // name alone.
    QLabel* name_label = _text(nullptr, PeerText::cut(name.isEmpty() ? id : name), 15, Qt::white);
    name_label->setObjectName(QStringLiteral("store_name"));
    top->addWidget(name_label, 1);
    const Action action = action_of(item);
    QPushButton* chip = card_chip(action.text, action.primary ? INSTALL_BLUE : UiKit::C_CHIP);
    chip->setObjectName(QStringLiteral("store_action"));
    chip->setEnabled(action.enabled);
    chip->setToolTip(action.tooltip);
    // A reload drops the cards, so the chip is held through a guarded pointer, which turns null
    // once the chip is deleted.
    QPointer<QPushButton> chip_guard(chip);
    // The id and the kind of action are copied in: the item is gone by the time of a click, and
    // the click does what the chip's label said when the card was drawn.
    connect(chip, &QPushButton::clicked, this, [this, chip_guard, id, install = action.install] {
        if (!chip_guard)
            return;
        if (install)
            _store_install(chip_guard, id);
        else
            _store_remove(id);
    });
    top->addWidget(chip, 0, Qt::AlignTop);
    column->addLayout(top);

    // 2. The summary, 3. the tags.
    if (const QString summary = json_text(item, "summary"); !summary.isEmpty()) {
        QLabel* l = _text(nullptr, PeerText::cut(summary, PeerText::BLOCK), 13, QColor(255, 255, 255, 220));
        l->setObjectName(QStringLiteral("store_summary"));
        column->addWidget(l);
    }
    if (const QString tags = tag_line(item); !tags.isEmpty()) {
        QLabel* l = _text(nullptr, tags, 12, AMBER);
        l->setObjectName(QStringLiteral("store_tags"));
        column->addWidget(l);
    }

    // 4. The details under a chip that shows and hides them.
    auto* more = new QHBoxLayout;
    // Made without an action, because the box it shows and hides does not exist yet; the click is
    // connected further down.
    QPushButton* toggle = UiKit::chip(more, tr("자세히"), {});
    toggle->setObjectName(QStringLiteral("store_more"));
    more->addStretch(1);
    column->addLayout(more);
    auto* details_box = new QWidget;
    details_box->setObjectName(QStringLiteral("store_details"));
    auto* lines = new QVBoxLayout(details_box);
    lines->setContentsMargins(4, 0, 0, 0);
    lines->setSpacing(3);
    const QStringList texts = details(item);
    const QString homepage = json_text(item, "homepage");
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // With a homepage and five lines, the line at index 4 is the homepage. It is drawn from
        // the item's own value, as a link or as dim text.
        if (!homepage.isEmpty() && i == texts.size() - 1) {
            // A web address opens on a tap; anything else is only text.
            const bool web = WebLink::is_web(homepage);
            QWidget* line = web ? static_cast<QWidget*>(homepage_link(homepage))
                                : _text(nullptr, PeerText::cut(homepage, PeerText::BLOCK), 12, C_DIM);
            line->setObjectName(QStringLiteral("store_homepage"));
            // Left alignment keeps the link as wide as its text, so a tap on the empty rest of the
            // row opens nothing. Plain text may fill the row and wrap.
            lines->addWidget(line, 0, web ? Qt::AlignLeft : Qt::Alignment());
            break;
        }
        QLabel* l = _text(nullptr, PeerText::cut(texts.at(i), PeerText::BLOCK), 12, QColor(255, 255, 255, 200));
        l->setObjectName(QStringLiteral("store_detail"));
        lines->addWidget(l);
    }
    details_box->hide();
    column->addWidget(details_box);
    // isHidden() tells whether the box itself was hidden, whatever its parents do; isVisible()
    // would also be false while the page is off screen.
    connect(toggle, &QPushButton::clicked, details_box, [details_box] { details_box->setVisible(details_box->isHidden()); });
    return card;
}

// Marks the chip as busy, sends the request and reloads the list when the answer comes. The chip
// must not be null.
void ToolStore::_store_install(QPushButton* chip, const QString& id) {
    _say({});
    // Blocks a second press while the request runs. Nobody switches the chip back on: the reload
    // after the answer, good or bad, replaces the card with a new one.
    chip->setEnabled(false);
    chip->setText(tr("받는 중..."));
    QPointer<ToolStore> self(this);
    _request(ui->bridge, QStringLiteral("store.install"), {{QStringLiteral("kind"), _kind}, {QStringLiteral("item"), id}},
             [self](const QJsonObject& res) {
                 if (!self)
                     return;
                 if (!res.value(QStringLiteral("ok")).toBool())
                     self->_say(PeerText::cut(Failure::of(res, tr("받지 못했습니다")), PeerText::BLOCK));
                 self->_refresh_store(true);
             });
}

// Follows the same path as an install: clear the notice, ask the home PC, show a failure in the
// notice and reload in either case with the cards kept until the new list is there.
void ToolStore::_store_remove(const QString& id) {
    _say({});
    QPointer<ToolStore> self(this);
    _request(ui->bridge, QStringLiteral("store.remove"), {{QStringLiteral("kind"), _kind}, {QStringLiteral("item"), id}},
             [self](const QJsonObject& res) {
                 if (!self)
                     return;
                 if (!res.value(QStringLiteral("ok")).toBool())
                     self->_say(PeerText::cut(Failure::reason(res), PeerText::BLOCK));
                 self->_refresh_store(true);
             });
}
