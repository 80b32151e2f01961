#include "core/wrap_button.h"

#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>

#include <algorithm>

namespace {

// The least room a caption keeps on a line, in characters of its font.
constexpr int MIN_CHARS = 4;

} // namespace

WrapButton::WrapButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList WrapButton::lines_at(int width) const {
    ensurePolished();
    const int room = std::max(1, _contents(QSize(width, 1000)).width());
    QString text = this->text();
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        lines.append(text.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed());
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

QRect WrapButton::_contents(const QSize& size) const {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.rect = QRect(QPoint(), size);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
}

QSize WrapButton::_around(const QSize& text) const {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear(); // a style may widen a button with text to a least width of its own
    return style()->sizeFromContents(QStyle::CT_PushButton, &opt, text, this);
}

QSize WrapButton::sizeHint() const {
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const QStringList paragraphs = text().split(u'\n');
    int widest = 0;
    for (const QString& p : paragraphs)
        widest = std::max(widest, metrics.horizontalAdvance(p));
    QSize around = _around(QSize(widest, int(paragraphs.size()) * metrics.lineSpacing()));
    // A style sheet's box may keep more of the button for itself than the size from its contents gave
    // it: widened until the room for text holds the widest line, so that the caption is not broken at
    // the width the button asks for (where a layout gives it one line's height).
    if (const int room = _contents(around).width(); room < widest + 2)
        around.rwidth() += widest + 2 - room;
    return around.expandedTo(minimumSizeHint());
}

QSize WrapButton::minimumSizeHint() const {
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const int least = std::min(metrics.horizontalAdvance(text()), MIN_CHARS * metrics.averageCharWidth());
    return _around(QSize(least, metrics.lineSpacing()));
}

bool WrapButton::hasHeightForWidth() const { return true; }

int WrapButton::heightForWidth(int width) const {
    const QStringList lines = lines_at(width);
    const int text_w = _contents(QSize(width, 1000)).width();
    const int step = fontMetrics().lineSpacing();
    // Several lines get half a line of air above and below them together, as one line has in its box.
    const int air = lines.size() > 1 ? step / 2 : 0;
    return std::max(minimumHeight(), _around(QSize(text_w, int(lines.size()) * step + air)).height());
}

void WrapButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    const QStringList lines = lines_at(width());
    const int step = fontMetrics().lineSpacing();
    int y = room.top() + std::max(0, (room.height() - step * int(lines.size())) / 2);
    for (const QString& line : lines) {
        opt.text = QString(line).replace(QLatin1Char('&'), QStringLiteral("&&")); // shown as written
        opt.rect = QRect(room.left(), y, room.width(), step);
        p.drawControl(QStyle::CE_PushButtonLabel, opt);
        y += step;
    }
}

bool WrapButton::event(QEvent* event) {
    // The text is shown as written, so an "&" in it makes no shortcut either.
    if (event->type() == QEvent::Shortcut)
        return true;
    const bool done = QPushButton::event(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        updateGeometry();
    return done;
}
