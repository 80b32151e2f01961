#pragma once

#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <algorithm>
#include <type_traits>

class QFrame;
class QVBoxLayout;

// The look shared by the office's floating panels (going out, guests): a dark fill at 96 %, a 2-unit
// gold border, corners of 10, content margin 12 and a vertical stack with spacing 8 that starts with a
// head row of the title and a close button.
namespace PanelFrame {

// The gold of titles and headings: (1, 0.85, 0.45).
[[nodiscard]] QColor gold();
// `color` as a style sheet value, with its alpha.
[[nodiscard]] QString css(const QColor& color);

// Gives `panel` the frame (as object `name`, with the dark panels' button, field and scroll bar rules)
// and its vertical box with the head row; returns the box. *close gets the head row's "✕" button
// (40 × 36, no keyboard focus); connecting it is the caller's.
QVBoxLayout* build(QFrame* panel, const QString& name, const QString& title, QPushButton** close);

// Hides every widget of `items` and deletes it once control is back in the event loop (a button may be
// the one whose click rebuilds the list), and empties `items`.
void drop(QList<QWidget*>& items);

// A word-wrapped plain-text label with the given style sheet declarations.
QLabel* label(const QString& text, const QString& style, QWidget* parent = nullptr);

} // namespace PanelFrame

// A label or button whose one line of text is cut with an ellipsis at the width it gets; the whole text
// is its tooltip, as plain text (a name holding markup shows its markup). The cut is made when the text, the
// width or the font changes, never when painting. It asks for no width of its own, so a long name never
// widens the panel.
template <class Base> class Cut : public Base {
public:
    explicit Cut(const QString& text, QWidget* parent = nullptr) : Base(parent) {
        if constexpr (std::is_base_of_v<QLabel, Base>)
            Base::setTextFormat(Qt::PlainText);
        Base::setSizePolicy(QSizePolicy::Ignored, Base::sizePolicy().verticalPolicy());
        set_full(text);
    }
    void set_full(const QString& text) {
        _full = text;
        Base::setToolTip(Qt::convertFromPlainText(text));
        _cut();
    }
    [[nodiscard]] const QString& full() const { return _full; }

protected:
    void resizeEvent(QResizeEvent* e) override {
        Base::resizeEvent(e);
        _cut();
    }
    void showEvent(QShowEvent* e) override {
        Base::showEvent(e);
        _cut();
    }
    void changeEvent(QEvent* e) override {
        Base::changeEvent(e);
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            _cut();
    }

private:
    [[nodiscard]] int _room() const {
        if constexpr (std::is_base_of_v<QPushButton, Base>) {
            QStyleOptionButton opt;
            opt.initFrom(this);
            return Base::style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this).width() - 4;
        } else {
            return Base::contentsRect().width();
        }
    }
    void _cut() {
        // Until it shows, the widget has no width of its own yet: it holds the whole text.
        const QString shown =
            Base::isVisible() ? Base::fontMetrics().elidedText(_full, Qt::ElideRight, std::max(0, _room()))
                              : _full;
        if (shown != Base::text())
            Base::setText(shown);
    }
    QString _full;
};
