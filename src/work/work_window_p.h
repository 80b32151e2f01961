#pragma once

// What the work window's source files share; not for other users of the window.

#include "work/work_window.h"

#include <QColor>
#include <QIcon>
#include <QJsonDocument>
#include <QPainter>
#include <QString>
#include <QWidget>

#include <functional>

class QLayout;

namespace work_window_p {

inline const QColor ERROR_NOTE(0xff, 0x8a, 0x8a);
inline const QColor HINT_NOTE(0xff, 0xd9, 0x66);

// Peer text as the labels' markup: literal, its "[" written "[lb]".
QString literal_bb(const QString& text);
// What the markup reads as, without its tags.
QString plain_of_bb(const QString& bb);
// A note line of the conversation in one colour, its text literal.
QString colour_note(const QColor& colour, const QString& text);

// The draft key of the pictures of a send that failed while another employee was shown: their chat
// picture paths, put back into the strip at the next opening of that employee.
inline QString pictures_draft_key(const QString& name) { return QStringLiteral("pictures:") + name; }

// Writes the file whole (its folder made first) or leaves it as it was; a file that cannot be opened is
// skipped without a word: the caches it serves are rebuilt from the next answer.
void write_cache(const QString& path, const QJsonDocument& doc);

// A 20 px white icon of the compose row, drawn by `draw`, and at 45 % for the disabled button.
QIcon compose_icon(const std::function<void(QPainter&)>& draw);


} // namespace work_window_p

// One line of peer text, cut with an ellipsis at whatever width it gets: the title line, the queued
// instructions.
class WorkWindow::Elided : public QWidget {
public:
    using QWidget::QWidget;
    void set_text(const QString& t) {
        if (t == _text)
            return;
        _text = t;
        setAccessibleName(t); // what a screen reader reads: the whole line, however it is cut
        update();
    }
    [[nodiscard]] QString text() const { return _text; }
    void set_color(const QColor& c) {
        if (c == _color)
            return;
        _color = c;
        update();
    }
    [[nodiscard]] QSize sizeHint() const override { return {60, fontMetrics().height() + 2}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {20, fontMetrics().height() + 2}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(_color);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(_text, Qt::ElideRight, width()));
    }

private:
    QString _text;
    QColor _color = Qt::white;
};

