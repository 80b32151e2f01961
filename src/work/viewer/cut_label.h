#pragma once

#include "core/peer_text.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

// One line of peer text cut with an ellipsis at the width it gets: the cut is made when the text, the
// width or the font changes, never when painting.
class CutLabel : public QLabel {
public:
    explicit CutLabel(const QString& text = QString(), QWidget* parent = nullptr) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        set_full(text);
    }
    void set_full(const QString& text) {
        _full = PeerText::cut(text);
        _cut();
    }
    // The whole text, as cut before layout.
    [[nodiscard]] const QString& full() const { return _full; }
    [[nodiscard]] QSize sizeHint() const override { return {1, fontMetrics().height()}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QLabel::resizeEvent(e);
        _cut();
    }
    void changeEvent(QEvent* e) override {
        QLabel::changeEvent(e);
        if (e->type() == QEvent::FontChange)
            _cut();
    }

private:
    void _cut() {
        const QString shown =
            fontMetrics().elidedText(_full, Qt::ElideRight, std::max(0, contentsRect().width()));
        if (shown != text())
            setText(shown);
    }
    QString _full;
};

// Plain text wrapped at word boundaries to at most `lines` lines, the last of them cut with an ellipsis
// when the text is longer (the whole text is then the tooltip); laid out again only when its width
// changes.
class LinesLabel : public QLabel {
public:
    LinesLabel(const QString& text, int lines);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString _whole;
    int _lines;
    int _laid = -1;
};
