#pragma once

#include <QPushButton>

// A push button whose text wraps to the width it is given, at word boundaries and inside a word too
// long for a line, so that a long caption makes the button taller instead of its box wider. It asks
// for no more than a few characters' width, takes its height from its width, and draws through the
// style (fill, border, text colour and alignment of the style sheet rules), one line at a time. Its
// text shows as written: an "&" is no shortcut mark.
class WrapButton : public QPushButton {
    Q_OBJECT

public:
    explicit WrapButton(const QString& text, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    // The text broken into the lines shown at this width of the whole button.
    [[nodiscard]] QStringList lines_at(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The room for text inside a button of this size.
    [[nodiscard]] QRect _contents(const QSize& size) const;
    // The button's size around a text block of this size.
    [[nodiscard]] QSize _around(const QSize& text) const;
};
