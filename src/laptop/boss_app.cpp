/*
 * Builds the shared parts of an app screen: a message line, a scrolling body of titled cards,
 * labels and buttons, one reusable confirmation dialog and a request helper. A screen adds parts
 * to the column `_box` in the order they should stand, and the body takes the spare height.
 * `_section` and `_ask` make the body and the dialog on first use if the screen has not, while
 * `_say` does nothing without a message line. The dialog's answer and a request's answer both come
 * back through callbacks.
 */
#include "laptop/boss_app.h"

#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/json_text.h"
#include "core/ui_kit.h"
#include "work/viewer/cut_label.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

const QColor& BossApp::C_TITLE = UiKit::C_TITLE;
const QColor& BossApp::C_DIM = UiKit::C_DIM;
const QColor& BossApp::C_PRIMARY = UiKit::C_PRIMARY;
const QColor& BossApp::C_DANGER = UiKit::C_DANGER;

namespace {
QString label_css(int size, const QColor& color) {
    return QStringLiteral("font-size: %1px; color: %2; background: transparent;").arg(size).arg(UiKit::css(color));
}
} // namespace

BossApp::BossApp(BossLaptop* host, QWidget* parent) : QWidget(parent), ui(host) {
    _box = new QVBoxLayout(this);
    _box->setContentsMargins(0, 0, 0, 0);
    _box->setSpacing(8);
}

// The line starts hidden and takes no room until `_say` gives it a text. Plain text format keeps
// markup inside a message from being rendered.
void BossApp::_add_message() {
    _msg = new QLabel(this);
    _msg->setTextFormat(Qt::PlainText);
    _msg->setWordWrap(true);
    _msg->setMinimumWidth(120);
    _msg->setStyleSheet(label_css(13, UiKit::C_NOTICE));
    _msg->hide();
    _box->addWidget(_msg);
}

void BossApp::_add_body(int gap) {
    _scroll = UiKit::see_through(new QScrollArea(this));
    // The body follows the viewport's width, so wrapped labels break there. With the horizontal
    // bar off, content that cannot shrink to that width would be cut at the edge.
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _body = new QWidget(_scroll);
    auto* column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    // This stretch stays the last item of the column: it holds the cards at the top, and
    // `_section` counts on it when it picks the place of a new card.
    column->addStretch(1);
    _scroll->setWidget(_body);
    _body->setAutoFillBackground(false); // setWidget turns it on, which would hide the panel behind
    UiKit::drag_scroll(_scroll);
    _box->addWidget(_scroll, 1);
}

void BossApp::_add_confirm(int min_width) {
    _confirm = new QDialog(this);
    // The name lets the style sheet's border rule match the dialog alone and not the widgets
    // inside it.
    _confirm->setObjectName(QStringLiteral("boss_confirm"));
    _confirm->setPalette(UiKit::dark_palette());
    // Its own edge and title, as no window manager may draw a frame around it.
    _confirm->setStyleSheet(QStringLiteral("QDialog#boss_confirm { background-color: %1; border: 1px solid %2; }"
                                           " QLabel#boss_confirm_title { color: %3; font-size: 15px; font-weight: bold; }")
                                .arg(UiKit::css(QColor(28, 31, 39)), UiKit::css(QColor(255, 255, 255, 70)),
                                     UiKit::css(C_TITLE)) +
                            UiKit::button_rules());
    auto* box = new QVBoxLayout(_confirm);
    box->setContentsMargins(16, 14, 16, 14);
    box->setSpacing(10);
    _confirm_title = new QLabel(_confirm);
    _confirm_title->setObjectName(QStringLiteral("boss_confirm_title"));
    _confirm_title->setTextFormat(Qt::PlainText);
    _confirm_text = new QLabel(_confirm);
    _confirm_text->setTextFormat(Qt::PlainText);
    _confirm_text->setWordWrap(true);
    _confirm_text->setMinimumWidth(min_width);
    box->addWidget(_confirm_title);
    box->addWidget(_confirm_text);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    UiKit::chip(row, tr("취소"), [this] { _confirm->reject(); });
    // The button has no text yet, as `_ask` writes it anew for each question.
    _confirm_ok = UiKit::button(row, QString(), [this] { _confirm->accept(); });
    box->addLayout(row);
}

// An empty text hides the line, so `_say(QString())` is the way to clear an old message.
void BossApp::_say(const QString& text) {
    if (!_msg)
        return;
    _msg->setText(text);
    _msg->setVisible(!text.isEmpty());
}

// Returns at once; `then` runs later, and only on acceptance. One dialog serves every question, so
// a second call while it is open replaces the question and its action.
void BossApp::_ask(const QString& title, const QString& text, const QString& ok, std::function<void()> then) {
    if (!_confirm)
        _add_confirm();
    _confirm_title->setText(title);
    _confirm->setWindowTitle(title);
    _confirm_text->setText(text);
    _confirm_ok->setText(ok);
    // A cancelled question leaves its connection behind. Without this step the next acceptance
    // would run the old action as well as the new one.
    disconnect(_confirm, &QDialog::accepted, nullptr, nullptr);
    connect(_confirm, &QDialog::accepted, this, [this, then = std::move(then)] {
        disconnect(_confirm, &QDialog::accepted, nullptr, nullptr); // one confirmation only
        if (then)
            then();
    });
    // The size has to settle for the new texts first, since the centring below uses the dialog's
    // width and height.
    _confirm->adjustSize();
    const QPoint centre = mapToGlobal(rect().center());
    _confirm->move(centre - QPoint(_confirm->width() / 2, _confirm->height() / 2));
    _confirm->open();
}

void BossApp::_request(BridgeClient* bridge, const QString& type, const QJsonObject& args,
                       std::function<void(const QJsonObject&)> done) {
    // Without a bridge `done` runs before this method returns, so a caller must have its own state
    // ready before it calls.
    if (!bridge) {
        done(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)));
        return;
    }
    bridge->request(type, args, std::move(done));
}

// A null `in` means the whole body, and without a body nothing happens. Widgets that were shown or
// hidden explicitly are passed over, so a part hidden on purpose stays hidden.
void BossApp::_show_added(QWidget* in) {
    if (!in)
        in = _body;
    if (!in)
        return;
    for (QWidget* w : in->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            w->show();
}

QVBoxLayout* BossApp::_section(const QString& title) {
    if (!_body)
        _add_body();
    auto* card = new QFrame(_body);
    // The leading dot limits the rule to plain QFrame objects. QLabel derives from QFrame, so
    // without the dot each label in the card would get a box of its own.
    card->setStyleSheet(QStringLiteral(".QFrame { %1 }").arg(UiKit::card_box(QColor(255, 255, 255, 13))));
    auto* column = new QVBoxLayout(card);
    column->setSpacing(_section_gap);
    auto* head = new QLabel(title, card);
    head->setTextFormat(Qt::PlainText);
    head->setStyleSheet(label_css(13, C_TITLE));
    column->addWidget(head);
    auto* body = static_cast<QVBoxLayout*>(_body->layout());
    // Goes in before the closing stretch: with two cards the column counts three items, so the new
    // card gets index 2 and stands below both.
    body->insertWidget(body->count() - 1, card);
    UiKit::let_scroll(card);
    return column;
}

QString BossApp::_lead_of(const QJsonObject& team) {
    const QString lead = json_text(team, "lead");
    if (lead.isEmpty())
        return QString();
    for (const QJsonValue& m : team.value(QStringLiteral("members")).toArray())
        if (m.toString() == lead)
            return lead;
    return QString();
}

QLabel* BossApp::_text(QWidget* parent, const QString& text, int size, const QColor& color, int lines) {
    // With `lines`, at most that many lines at the width the label gets, the last cut with an ellipsis,
    // cut again whenever that width changes; the label then takes its width from its place, not its text.
    QLabel* l = lines > 0 ? new LinesLabel(text, lines) : new QLabel;
    l->setParent(parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setMinimumWidth(60);
    // Clicks fall through to the parent, so a text on a clickable row does not swallow the press.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setStyleSheet(label_css(size, color));
    if (lines > 0) {
        QSizePolicy policy = l->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        l->setSizePolicy(policy);
    } else {
        l->setText(text);
    }
    // A parent without a layout only owns the label; the caller then has to place it.
    if (parent && parent->layout())
        parent->layout()->addWidget(l);
    return l;
}

// Unlike `_text` it has no line limit and keeps its mouse events.
QLabel* BossApp::_label(QWidget* parent, const QString& text, int size, const QColor& color) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setMinimumWidth(100);
    l->setStyleSheet(label_css(size, color));
    if (parent && parent->layout())
        parent->layout()->addWidget(l);
    return l;
}

QPushButton* BossApp::_pill_btn(QWidget* parent, const QString& text, std::function<void()> action,
                                const QColor& color, const QColor& font) {
    auto* b = new QPushButton(text, parent);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(_pill_height);
    QColor disabled = color;
    // Scales the alpha instead of setting it, so a translucent pill fades in proportion: 1.0
    // becomes 0.35 and 0.5 becomes 0.175.
    disabled.setAlphaF(color.alphaF() * 0.35);
    QColor font_off = font;
    font_off.setAlphaF(0.4);
    b->setStyleSheet(QStringLiteral("QPushButton { %1 color: %2; font-size: 14px; border: none; }"
                                    "QPushButton:hover { background: %3; }"
                                    "QPushButton:pressed { background: %4; }"
                                    "QPushButton:disabled { background: %5; color: %6; }")
                         .arg(UiKit::pill(color, 12, _pill_side), UiKit::css(font), UiKit::css(color.lighter(112)),
                              UiKit::css(color.darker(115)), UiKit::css(disabled), UiKit::css(font_off)));
    // With the screen as context, the action cannot run once the screen is gone, even if the
    // button sits under another parent.
    connect(b, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    if (parent && parent->layout())
        parent->layout()->addWidget(b);
    return b;
}

QPushButton* BossApp::_btn(QWidget* parent, const QString& text, std::function<void()> action, const QColor& color) {
    QPushButton* b = UiKit::chip(parent, text, std::move(action));
    // The default colour is invalid and keeps the chip's own look, as does C_CHIP itself; another
    // colour replaces the chip's sheet.
    if (color.isValid() && color != UiKit::C_CHIP) {
        // The primary colour takes near-black ink, the others white.
        const QString ink = color == C_PRIMARY ? UiKit::css(QColor::fromRgbF(0.15f, 0.12f, 0.05f))
                                               : QStringLiteral("white");
        QColor off = color;
        off.setAlphaF(color.alphaF() * 0.35);
        b->setStyleSheet(QStringLiteral("QPushButton { %1 color: %2; border: none; }"
                                        "QPushButton:hover { background: %3; }"
                                        "QPushButton:disabled { background: %4; color: rgba(255,255,255,100); }")
                             .arg(UiKit::pill(color, 10, 9), ink, UiKit::css(color.lighter(112)), UiKit::css(off)));
    }
    return b;
}
