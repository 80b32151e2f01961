/*
 * Styles a panel through one style sheet set on the panel itself, whose rules reach its child
 * widgets too, so widgets a caller adds later pick up the same look. The button, field and scroll
 * bar rules come from UiKit, while gold() colours both the border and the heading.
 */
#include "world/panel_frame.h"

#include "core/ui_kit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace PanelFrame {

QColor gold() {
    return QColor::fromRgbF(1.0f, 0.85f, 0.45f);
}

QString css(const QColor& color) {
    return UiKit::css(color);
}

QVBoxLayout* build(QFrame* panel, const QString& name, const QString& title, QPushButton** close) {
    panel->setObjectName(name);
    panel->setAttribute(Qt::WA_StyledBackground, true);
    // Clicks on the bare panel stop here instead of going on to its parent widget.
    panel->setAttribute(Qt::WA_NoMousePropagation);
    QColor border = gold();
    border.setAlphaF(0.8f);
    // The # selector limits the fill and border to the object called `name`; without it the child
    // widgets would get boxes of their own.
    panel->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 2px solid %3; border-radius: 10px; }"
                                        " QLabel { color: white; } ")
                             .arg(name, css(QColor::fromRgbF(0.08f, 0.09f, 0.12f, 0.96f)), css(border)) +
                         UiKit::button_rules() + UiKit::field_rules() + UiKit::scroll_bar_rules());
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(12, 12, 12, 12);
    box->setSpacing(8);

    auto* head = new QHBoxLayout;
    auto* heading = new QLabel(title, panel);
    heading->setStyleSheet(QStringLiteral("color: %1; font-size: 18px;").arg(css(gold())));
    head->addWidget(heading, 1);
    auto* x = new QPushButton(QStringLiteral("✕"), panel);
    x->setFocusPolicy(Qt::NoFocus);
    x->setFixedSize(40, 36);
    head->addWidget(x);
    box->addLayout(head);
    if (close)
        *close = x;
    return box;
}

void drop(QList<QWidget*>& items) {
    // deleteLater() leaves the widgets alive until the event loop runs, so they are hidden now to
    // keep old rows from showing beside new ones.
    for (QWidget* w : std::as_const(items)) {
        w->hide();
        w->deleteLater();
    }
    items.clear();
}

QLabel* label(const QString& text, const QString& style, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setStyleSheet(style);
    return l;
}

} // namespace PanelFrame
