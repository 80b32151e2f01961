#pragma once

#include <QColor>
#include <QLabel>

// A one-line plain-text label that shows its text cut with an ellipsis to its width, and cuts it again
// as it is resized. The full text (already cut to what a line can show) is kept in the property
// "full_text".
class ElidedLabel : public QLabel {
public:
    // A transparent label of font size `size` in `color`, at least 40 wide, that gives up its width.
    ElidedLabel(QWidget* parent, int size, const QColor& color);

    // Shows a peer's text: cut to one line's worth, then to the label's width.
    void set_full(const QString& peer_text);

protected:
    void resizeEvent(QResizeEvent* e) override;
};

// A transparent plain-text label of font size `size` in `color`.
[[nodiscard]] QLabel* plain_sheet_label(QWidget* parent, int size, const QColor& color);
