/*
 * Shows how much each employee used in the chosen period, as cards with bars that open into days
 * and models. Choosing a period or opening a card changes only the page's state and then calls
 * _refresh_usage, which clears the column, asks the home PC for a report and lets _draw build
 * everything again. A running serial number lets only the newest request draw its answer. Each bar
 * gets its length from a ratio to the largest amount in its group, worked out before the bars are
 * made.
 */
#include "laptop/usage_page.h"

#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/ui_kit.h"
#include "laptop/boss_laptop.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// The usage app's own violet (its dock icon's colour) for the bars, and a lavender for the amounts.
const QColor VIOLET = QColor::fromRgbF(0.55f, 0.42f, 0.9f);
const QColor LAVENDER = QColor::fromRgbF(0.8f, 0.74f, 1.0f);
const QColor TRACK = QColor(255, 255, 255, 26);
const QColor NOTE = QColor(255, 255, 255, 200);
constexpr double DIMMED = 0.55;
constexpr int CARD_BAR_H = 8;
constexpr int DAY_BAR_H = 6;

// A count of responses for a plural form: whole, and within what a form can name.
int count(double v) { return std::isfinite(v) ? int(std::clamp(std::round(v), -1e9, 1e9)) : 0; }
// Two decimals: 1.234 becomes "1.23", and a missing cost, read as 0, becomes "0.00".
QString dollars(double v) { return QString::number(v, 'f', 2); }
// A missing key gives an empty object, whose amounts all read as 0, so callers need no check of
// their own.
QJsonObject totals_of(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toObject(); }
double amount(const QJsonObject& t, const char* key) { return t.value(QLatin1String(key)).toDouble(); }
} // namespace

// `ratio` is the filled share, held between 0 and 1; a value that is not finite counts as 0, since
// clamping would let a NaN through. `min_fill` is in pixels and is also the bar's least width.
UsageBar::UsageBar(double ratio, int min_fill, int height, QWidget* parent)
    : QWidget(parent), _ratio(std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : 0.0), _min_fill(min_fill) {
    setFixedHeight(height);
    setMinimumWidth(min_fill);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// At a width of 200 a ratio of 0.25 fills 50 pixels. A ratio of 0.001 rounds to 0 and is raised to
// _min_fill, so a tiny amount stays visible; the width caps the result last.
int UsageBar::fill_width() const { return std::min(width(), std::max(_min_fill, int(std::lround(width() * _ratio)))); }

void UsageBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal r = height() / 2.0;
    p.setBrush(TRACK);
    p.drawRoundedRect(QRectF(rect()), r, r);
    p.setBrush(VIOLET);
    p.drawRoundedRect(QRectF(0, 0, fill_width(), height()), r, r);
}

// Builds the row of period chips and the empty scrolling body. The first report is not requested
// here.
UsagePage::UsagePage(BossLaptop* host, QWidget* parent) : BossApp(host, parent) {
    setObjectName(QStringLiteral("usage_page"));
    setStyleSheet(UiKit::button_rules() + UiKit::scroll_bar_rules() +
                  QStringLiteral(" #usage_list, #usage_list > QWidget, #usage_body { background: transparent; }"));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    const struct {
        int days;
        // QT_TR_NOOP only marks the texts for translation; tr() below looks them up when the chips
        // are made.
        const char* text;
    } periods[] = {{1, QT_TR_NOOP("오늘")}, {7, QT_TR_NOOP("7일")}, {30, QT_TR_NOOP("30일")}};
    for (const auto& period : periods) {
        // A copy for the press handler, which runs long after the loop's own variable is gone.
        const int days = period.days;
        QPushButton* chip = UiKit::chip(chips, tr(period.text), [this, days] { _set_days(days); });
        chip->setObjectName(QStringLiteral("usage_chip_%1").arg(days));
        // Each chip needs an effect of its own, because a widget takes ownership of it.
        // _refresh_usage relies on finding this type on all the chips.
        chip->setGraphicsEffect(new QGraphicsOpacityEffect(chip));
        _chips.insert(days, chip);
    }
    chips->addStretch(1);
    _box->addLayout(chips);
    _add_body(10);
    _scroll->setObjectName(QStringLiteral("usage_list"));
    _body->setObjectName(QStringLiteral("usage_body"));
}

// Leaves _keep_place alone, so a new period starts with the column's height released.
void UsagePage::_set_days(int days) {
    _days = days;
    _refresh_usage();
}

void UsagePage::_toggle(const QString& name) {
    // remove() tells whether the name was there: an open card is closed by it, and otherwise the
    // name is added. The card itself changes only when the answer is drawn and _card looks the
    // name up.
    if (!_open.remove(name))
        _open.insert(name);
    // The whole report is counted again; the boss stays where the card is.
    _keep_place = true;
    _refresh_usage();
}

void UsagePage::_clear() {
    // Freed later: the press that asked for this reload may still be running in one of them.
    UiKit::drop_children(_body->layout());
}

// Makes a label without a parent; the layout it is added to takes it over. The object name must be
// plain Latin-1 text.
QLabel* UsagePage::_line(const QString& text, int size, const QColor& color, const char* object_name) {
    QLabel* l = _text(nullptr, text, size, color);
    l->setObjectName(QLatin1String(object_name));
    return l;
}

// Starts a new report for _days: marks the chosen chip, puts a waiting line in place of the cards
// and draws when the answer comes. Calling it again while a request runs is fine, as the older
// answer is then dropped.
void UsagePage::_refresh_usage() {
    if (!_body)
        return;
    for (auto it = _chips.cbegin(); it != _chips.cend(); ++it) {
        // The chosen chip is drawn without the effect at all: at full strength it would only cost a detour.
        auto* effect = static_cast<QGraphicsOpacityEffect*>(it.value()->graphicsEffect());
        effect->setOpacity(it.key() == _days ? 1.0 : DIMMED);
        effect->setEnabled(it.key() != _days);
    }
    // If 7 days is request 4 and 30 days is request 5, a late answer to 4 no longer matches
    // _serial and cannot overwrite the report of 5.
    const int serial = ++_serial;
    // Keeping the column's height until the answer has drawn keeps the scroll position with it.
    _body->setMinimumHeight(_keep_place ? _body->height() : 0);
    // Used up by this one reload, so the next one holds the height only if it asks again.
    _keep_place = false;
    // Only after the height was read above, since the cards are what gives the column its height.
    _clear();
    auto* column = static_cast<QVBoxLayout*>(_body->layout());
    column->addWidget(_line(tr("기록을 세는 중..."), 13, C_DIM, "usage_status"));
    // The stretch takes the spare height, so the line stays at the top of a column held tall.
    column->addStretch(1);

    const QPointer<UsagePage> self(this);
    const QPointer<QWidget> body(_body);
    const auto answered = [self, body, serial](const QJsonObject& res) {
        if (!self || !body || serial != self->_serial)
            return; // a newer reload was started, or the page is gone
        self->_clear();
        // The held height is given up on success and failure alike, so that the new content alone
        // sets it; otherwise a card that was closed would leave empty space below.
        body->setMinimumHeight(0);
        if (!res.value(QStringLiteral("ok")).toBool()) {
            auto* column = static_cast<QVBoxLayout*>(body->layout());
            column->addWidget(self->_line(PeerText::cut(Failure::of(res, tr("사용량을 불러오지 못했습니다")), PeerText::BLOCK),
                                          13, UiKit::C_NOTICE, "usage_status"));
            column->addStretch(1);
            return;
        }
        self->_draw(res.value(QStringLiteral("result")).toObject());
    };
    _request(ui->bridge, QStringLiteral("usage.report"), {{QStringLiteral("days"), _days}}, answered);
}

// Fills the cleared column from a report: a card for each employee with usage, in the report's
// order, then the notes. Two passes are needed, because the first bar can be drawn only when the
// largest amount is known.
void UsagePage::_draw(const QJsonObject& report) {
    auto* column = static_cast<QVBoxLayout*>(_body->layout());
    QList<QJsonObject> used;
    // Starts at 1 so that it can never be a zero divisor. With employees at 400 and 100 it ends at
    // 400, and their bars fill fully and to a quarter.
    double scale = 1;
    for (const QJsonValue& v : json_records(report.value(QStringLiteral("employees")))) {
        const double size = BossLaptop::_usage_sum(totals_of(v.toObject(), "total"));
        // Employees without usage get no card; if that is everyone, the column shows the empty
        // line instead.
        if (size > 0) {
            used.append(v.toObject());
            scale = std::max(scale, size);
        }
    }
    if (used.isEmpty())
        column->addWidget(_line(tr("이 기간에 쓴 기록이 없습니다."), 14, C_DIM, "usage_empty"));
    for (const QJsonObject& e : std::as_const(used))
        column->addWidget(_card(e, scale));
    column->addWidget(_line(tr("Claude 직원의 대화 기록에서 세어요 (Google·Codex 직원은 아직 세지 않아요). "
                               "'다시 읽은 양'은 같은 내용을 다시 읽은 것이라 많아도 싸게 셈해요."),
                            12, C_DIM, "usage_note"));
    column->addWidget(_line(PeerText::cut(json_text(report, "priceNote"), PeerText::BLOCK), 12, C_DIM, "usage_note"));
    column->addStretch(1);
    // Shown now rather than on the event loop's next pass, so that the column's first layout already
    // holds them and the scroll position is not lost to a passing empty column.
    for (int i = 0; i < column->count(); ++i)
        if (QWidget* w = column->itemAt(i)->widget())
            w->show();
    // Repeated for each report, since every redraw brings new widgets.
    UiKit::let_scroll(_body);
}

// Builds one employee's card. `scale` is the largest amount among the cards and at least 1, so
// bars can be compared from card to card.
QWidget* UsagePage::_card(const QJsonObject& e, double scale) {
    const QString name = json_text(e, "name");
    // The display name is only for show. The card's property and the set of open cards use `name`,
    // so two employees who share a display name open separately.
    const QString shown = json_text(e, "displayName").isEmpty() ? name : json_text(e, "displayName");
    const QJsonObject total = totals_of(e, "total");
    const double size = BossLaptop::_usage_sum(total);

    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("usage_card"));
    card->setProperty("employee", name);
    card->setStyleSheet(QStringLiteral("#usage_card { %1 }").arg(UiKit::card_box(QColor(255, 255, 255, 14))));
    auto* box = new QVBoxLayout(card);
    box->setSpacing(6);

    auto* head = new QHBoxLayout;
    QLabel* who = _line(PeerText::cut(shown), 15, Qt::white, "usage_card_name");
    QFont bold = who->font();
    bold.setBold(true);
    who->setFont(bold);
    head->addWidget(who, 1);
    QLabel* sum = _line(tr("사용량 %1").arg(BossLaptop::_fmt_tok(size)), 13, LAVENDER, "usage_card_amount");
    // The amount stays on one line; the name beside it has the stretch and takes the remaining
    // width.
    sum->setWordWrap(false);
    sum->setMinimumWidth(0);
    head->addWidget(sum, 0, Qt::AlignRight | Qt::AlignVCenter);
    box->addLayout(head);

    auto* bar = new UsageBar(size / scale, 3, CARD_BAR_H, card);
    bar->setObjectName(QStringLiteral("usage_card_bar"));
    box->addWidget(bar);

    // %n takes the response count and picks the plural form, while %1 to %4 are filled by arg() in
    // the order output, cache read, cache write, input. These four are the amounts that _usage_sum
    // adds up to the total above.
    box->addWidget(_line(PeerText::cut(tr("답한 양 %1 · 다시 읽은 양 %2 · 기억해 둔 양 %3 · 읽은 양 %4 · 응답 %n번", nullptr,
                                          count(amount(total, "responses")))
                                           .arg(BossLaptop::_fmt_tok(amount(total, "output")),
                                                BossLaptop::_fmt_tok(amount(total, "cacheRead")),
                                                BossLaptop::_fmt_tok(amount(total, "cacheWrite")),
                                                BossLaptop::_fmt_tok(amount(total, "input"))),
                                       PeerText::BLOCK),
                         12, NOTE, "usage_card_note"));
    box->addWidget(_line(PeerText::cut(tr("참고 금액 약 $%1").arg(dollars(amount(total, "cost")))), 12, C_DIM,
                         "usage_card_cost"));

    const bool open = _open.contains(name);
    auto* toggle_row = new QHBoxLayout;
    // `name` is copied because the handler outlives the report. A press starts a reload that
    // removes this very chip, which is why _clear frees widgets later.
    QPushButton* toggle = UiKit::chip(toggle_row, open ? tr("▴ 접기") : tr("▾ 날짜·모델별"), [this, name] { _toggle(name); });
    toggle->setObjectName(QStringLiteral("usage_toggle"));
    toggle_row->addStretch(1);
    box->addLayout(toggle_row);
    // The rows are built only for an open card, from the report just received.
    if (open)
        _breakdown(box, e);
    return card;
}

// Adds a row with a bar for each day and then a text line for each model to an open card's column.
// Missing maps add nothing.
void UsagePage::_breakdown(QVBoxLayout* column, const QJsonObject& e) {
    const QJsonObject by_day = e.value(QStringLiteral("byDay")).toObject();
    QStringList days = by_day.keys();
    // Sorted as text, which is also the order in time as long as the keys are year-month-day with
    // leading zeros.
    std::sort(days.begin(), days.end());
    // The day bars have a scale of their own within this card, so they cannot be compared with
    // those of another employee. It starts at 1 for the same reason as in _draw.
    double largest = 1;
    for (const QString& day : std::as_const(days))
        largest = std::max(largest, BossLaptop::_usage_sum(by_day.value(day).toObject()));
    for (const QString& day : std::as_const(days)) {
        const double size = BossLaptop::_usage_sum(by_day.value(day).toObject());
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("usage_day"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        // Drops the first five characters, the year and its dash, and turns the rest from "03-07"
        // into "03/07". A key shorter than that gives an empty label.
        QLabel* date = _line(PeerText::cut(day.mid(5).replace(QLatin1Char('-'), QLatin1Char('/')), 10), 12, C_DIM,
                             "usage_day_date");
        date->setWordWrap(false);
        // The least widths of date and amount line the bars up from row to row, as long as the
        // texts fit in them.
        date->setMinimumWidth(44);
        line->addWidget(date);
        auto* bar = new UsageBar(size / largest, 2, DAY_BAR_H, row);
        bar->setObjectName(QStringLiteral("usage_day_bar"));
        line->addWidget(bar, 1);
        QLabel* sum = _line(BossLaptop::_fmt_tok(size), 12, NOTE, "usage_day_amount");
        sum->setWordWrap(false);
        sum->setMinimumWidth(64);
        sum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(sum);
        column->addWidget(row);
    }
    // The models in the order of the answer's map.
    const QJsonObject by_model = e.value(QStringLiteral("byModel")).toObject();
    for (auto it = by_model.begin(); it != by_model.end(); ++it) {
        const QJsonObject t = it.value().toObject();
        // The model id is cut before it is made readable: "claude-x-4-1" becomes "X 4.1". Amounts
        // missing from a model's entry show as 0.
        column->addWidget(_line(PeerText::cut(tr("%1 · 응답 %n번 · 사용량 %2 · 참고 약 $%3", nullptr,
                                                     count(amount(t, "responses")))
                                                  .arg(BossLaptop::_model_name(PeerText::cut(it.key())),
                                                       BossLaptop::_fmt_tok(BossLaptop::_usage_sum(t)),
                                                       dollars(amount(t, "cost"))),
                                              PeerText::BLOCK),
                                12, NOTE, "usage_model"));
    }
}
