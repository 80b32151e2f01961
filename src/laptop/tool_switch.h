#pragma once

#include <QAbstractButton>

// A switch for turning one thing on or off: a rounded track with a knob, on the left, and the text
// beside it, cut with an ellipsis to the room it gets. It is a checkable button; a click toggles it
// and emits clicked(checked). It takes no keyboard focus, like the kit's buttons.
class ToolSwitch : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int TRACK_W = 38;
    static constexpr int TRACK_H = 22;
    static constexpr int HEIGHT = 32;
    static constexpr int GAP = 10;

    explicit ToolSwitch(const QString& text, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    // The text as drawn: cut with an ellipsis to the width left beside the track.
    [[nodiscard]] QString shown_text() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};
