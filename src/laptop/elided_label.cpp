/*
 * Builds plain-text labels with a style-sheet font and colour; ElidedLabel keeps the uncut text in
 * a property, because its visible text is already elided and a wider resize needs the original.
 */
#include "laptop/elided_label.h"

#include "core/peer_text.h"
#include "core/ui_kit.h"

#include <algorithm>

namespace {
QString label_css(int size, const QColor& color) {
    return QStringLiteral("font-size: %1px; color: %2; background: transparent;")
        .arg(size)
        .arg(UiKit::css(color));
}
} // namespace

ElidedLabel::ElidedLabel(QWidget* parent, int size, const QColor& color) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setMinimumWidth(40);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setStyleSheet(label_css(size, color));
}

void ElidedLabel::set_full(const QString& peer_text) {
    const QString text = PeerText::cut(peer_text);
    setProperty("full_text", text);
    setText(fontMetrics().elidedText(text, Qt::ElideRight, std::max(40, width())));
}

void ElidedLabel::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    // A label never given set_full has no such property, so a resize sets its text to empty.
    setText(fontMetrics().elidedText(property("full_text").toString(), Qt::ElideRight, width()));
}

QLabel* plain_sheet_label(QWidget* parent, int size, const QColor& color) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(label_css(size, color));
    return l;
}
