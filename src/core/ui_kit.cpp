#include "core/ui_kit.h"

#include "core/drag_scroll.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

const QColor UiKit::C_TITLE = QColor::fromRgbF(1.0f, 0.85f, 0.45f);
const QColor UiKit::C_DIM = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.62f);
const QColor UiKit::C_PRIMARY = QColor::fromRgbF(1.0f, 0.8f, 0.3f);
const QColor UiKit::C_DANGER = QColor::fromRgbF(0.62f, 0.24f, 0.24f);
const QColor UiKit::C_CHIP = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.1f);
const QColor UiKit::C_NOTICE = QColor::fromRgbF(1.0f, 0.82f, 0.5f);

namespace {

const QColor SELECTED_BORDER = QColor::fromRgbF(0.35f, 0.6f, 1.0f);
const QColor CHIP_PRESSED = QColor::fromRgbF(0.25f, 0.5f, 0.95f);
const QString SECTION_NAME = QStringLiteral("ui_kit_section");

QColor white(float alpha) {
    return QColor::fromRgbF(1.0f, 1.0f, 1.0f, alpha);
}

void add_to(const UiKit::Parent& parent, QWidget* w) {
    if (parent.layout) {
        parent.layout->addWidget(w);
    } else if (parent.widget) {
        if (QLayout* l = parent.widget->layout())
            l->addWidget(w);
        else
            w->setParent(parent.widget);
    }
}

QLabel* plain_label(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Controls that take a press for themselves; the touch-scroll preparation never looks inside them.
bool takes_press(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

bool is_container(const QWidget* w) {
    const QMetaObject* mo = w->metaObject();
    return w->layout() || mo == &QWidget::staticMetaObject || mo == &QFrame::staticMetaObject ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QStackedWidget*>(w) ||
           qobject_cast<const QSplitter*>(w) || qobject_cast<const QAbstractScrollArea*>(w);
}

// A label that does nothing with the pointer: not selectable, and no rich text whose links it would open.
bool is_plain_label(const QWidget* w) {
    const auto* label = qobject_cast<const QLabel*>(w);
    if (!label)
        return false;
    const Qt::TextInteractionFlags flags = label->textInteractionFlags();
    if (flags & Qt::TextSelectableByMouse)
        return false;
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    return !(rich && (flags & Qt::LinksAccessibleByMouse));
}

void prepare(QWidget* n) {
    if (takes_press(n))
        return;
    if (is_plain_label(n))
        n->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    else if (is_container(n))
        n->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    const auto children = n->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        prepare(child);
}

} // namespace

QString UiKit::css(const QColor& color) {
    const QColor c = color.toRgb();
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString UiKit::pill(const QColor& color, int radius, int side) {
    return QStringLiteral("background-color: %1; border: none; border-radius: %2px; padding: 4px %3px;")
        .arg(css(color))
        .arg(radius)
        .arg(side);
}

QString UiKit::card_box(const QColor& color, bool selected) {
    const QString border =
        selected ? QStringLiteral("border: 1px solid %1; padding: 7px;").arg(css(SELECTED_BORDER))
                 : QStringLiteral("border: none; padding: 8px;");
    return QStringLiteral("background-color: %1; border-radius: 12px; %2").arg(css(color), border);
}

QPushButton* UiKit::button(Parent parent, const QString& text, std::function<void()> action, int height) {
    auto* b = new QPushButton(text);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(height);
    if (action)
        QObject::connect(b, &QPushButton::clicked, b, [action = std::move(action)] { action(); });
    add_to(parent, b);
    return b;
}

QPushButton* UiKit::chip(Parent parent, const QString& text, std::function<void()> action) {
    QPushButton* b = button(nullptr, text, std::move(action), 34);
    b->setStyleSheet(
        QStringLiteral("QPushButton { %1 font-size: 13px; }"
                       " QPushButton:hover { %2 }"
                       " QPushButton:pressed { %3 }")
            .arg(pill(white(0.10f), 10, 9), pill(white(0.17f), 10, 9), pill(CHIP_PRESSED, 10, 9)));
    add_to(parent, b);
    return b;
}

QVBoxLayout* UiKit::section(Parent parent, const QString& title) {
    auto* panel = new QFrame;
    panel->setObjectName(SECTION_NAME);
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { %2 }").arg(SECTION_NAME, card_box(white(0.05f))));
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0); // the card's padding is the margin
    box->setSpacing(6);
    QLabel* head = plain_label(title);
    head->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 13px; }").arg(css(C_TITLE)));
    box->addWidget(head);
    add_to(parent, panel);
    return box;
}

void UiKit::note(Parent parent, const QString& text, int size) {
    QLabel* label = plain_label(text);
    label->setWordWrap(true);
    label->setMinimumWidth(120);
    label->setStyleSheet(QStringLiteral("QLabel { font-size: %1px; }").arg(size));
    auto* fade = new QGraphicsOpacityEffect(label);
    fade->setOpacity(0.7);
    label->setGraphicsEffect(fade);
    add_to(parent, label);
}

void UiKit::let_scroll(QWidget* n) {
    if (n)
        prepare(n);
}

QScrollArea* UiKit::see_through(QScrollArea* scroll) {
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    if (QWidget* content = scroll->widget())
        content->setAutoFillBackground(false);
    return scroll;
}

QAbstractScrollArea* UiKit::drag_scroll(QAbstractScrollArea* scroll, bool any_press) {
    if (!scroll)
        return nullptr;
    if (auto* ds = scroll->findChild<DragScroll*>(QString(), Qt::FindDirectChildrenOnly))
        ds->any_press = any_press;
    else
        new DragScroll(scroll, any_press);
    return scroll;
}
