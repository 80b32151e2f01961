/*
 * Finds where each line of the text starts at the label's new width, then shows it whole or with
 * the last allowed line elided. The width laid out last is kept, so a resize that changes only the
 * height does no work.
 */
#include "work/viewer/cut_label.h"

#include <QTextLayout>

LinesLabel::LinesLabel(const QString& text, int lines) : _whole(text), _lines(lines) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(text);
}

void LinesLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    const int width = contentsRect().width();
    if (width <= 0 || width == _laid)
        return;
    _laid = width;
    QTextLayout layout(_whole, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int last_start = 0;
    bool cut = false;
    for (int n = 0;; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // Only a line beyond the allowed ones proves the text too long: with `_lines` 2, a valid
        // line at n = 2 sets `cut`.
        if (n == _lines) {
            cut = true;
            break;
        }
        last_start = line.textStart();
    }
    layout.endLayout();
    const QString shown =
        cut ? _whole.left(last_start) + fontMetrics().elidedText(_whole.mid(last_start).simplified(), Qt::ElideRight, width)
            : _whole;
    setText(shown);
    setToolTip(cut ? _whole : QString());
}
