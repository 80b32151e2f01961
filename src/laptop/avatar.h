#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

// An employee's face in a round disc: the head of the front-facing standing frame of its character
// sheet, drawn with nearest-neighbour sampling and cut to the inner disc strip by strip, with an
// optional state dot. It ignores the pointer.
//
// The character sheets belong to the office world, which the laptop does not link; the program hands
// them in once through `faces` (a look code or preset name to its sheet, and an employee to its look).
class Avatar : public QWidget {
    Q_OBJECT

public:
    struct Faces {
        std::function<QImage(const QString& look)> sheet;
        std::function<QString(const QString& name, const QString& role, const QString& look)> look_for;
    };
    static inline Faces faces;

    // The face crop on the sheet: 20 x 20 px at (FRAME + 6, 1) with 32-px frames.
    static constexpr int CROP_X = 32 + 6;
    static constexpr int CROP_Y = 1;
    static constexpr int CROP = 20;
    static const QColor DEFAULT_TINT;

    explicit Avatar(QWidget* parent = nullptr);

    int diameter = 44; // set before the avatar is shown
    QString look = QStringLiteral("dev");
    QString state;
    QColor tint = DEFAULT_TINT;
    double opacity = 1.0;

    // Stores the three values, takes the face crop of the look's sheet and redraws.
    void setup(const QString& look_code, const QString& new_state, const QColor& new_tint);
    // The colour of the state dot; the avatar's own, not that of the state lists.
    [[nodiscard]] static QColor dot_color(const QString& state);

    [[nodiscard]] QSize sizeHint() const override { return {diameter, diameter}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {diameter, diameter}; }

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QImage _sheet; // shared with the sheet source; never copied into a face image
};
