#pragma once

#include <QImage>
#include <QJsonArray>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class Floors;
class QAbstractButton;
class QLabel;
class OutlinedCaption;

// The floor chooser the boss opens at the elevator: a pixel-art button plate with one button per floor
// of the current building (the company whose floor is current), numbered by their place in that
// company's floor list, a floor display and a close bar, and under it a caption listing every floor
// with its state. Choosing an online floor other than the current one waits a moment for the ride,
// hides the panel and reports the floor. The plate's pictures are scaled by one whole factor, pixel
// for pixel.
class ElevatorPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int BUTTONS = 10;
    static constexpr int TRAVEL_MS = 450;
    // Sizes and places on the plate, in plate pixels from its top-left corner.
    static constexpr int PLATE_W = 64;
    static constexpr int PLATE_H = 184;
    static constexpr int BTN = 20;
    static constexpr QPoint CLOSE_POS{10, 162};
    static constexpr QSize CLOSE_SIZE{44, 14};
    static constexpr QRect SCREEN_RECT{10, 8, 44, 20};
    // The display's glyphs in the order of the glyph picture, 5 x 7 at a pitch of 6.
    static constexpr const char* DIGIT_CHARS = "0123456789F^v";
    // The rows of the button picture.
    enum Face { OUT_OF_REACH = 0, ONLINE = 1, LIT = 2 };

    // Floor button n's top-left corner on the plate: odd floors left, floors 1-2 in the bottom row.
    [[nodiscard]] static constexpr QPoint button_pos(int n) {
        return {10 + 24 * ((n - 1) % 2), 40 + 24 * (4 - (n - 1) / 2)};
    }

    explicit ElevatorPanel(Floors* floors, QWidget* parent = nullptr);
    QPointer<Floors> floors;

    // Fills the parent again, shows, rebuilds and asks Floors for a fresh list.
    void open();
    void close_panel();

    // The floors of the current building: the membership's floors when the current floor belongs to
    // another company (an executive membership or a visit), else the own floors.
    [[nodiscard]] QJsonArray building() const;
    // The current floor's 1-based place in building(); 0 when it is not there.
    [[nodiscard]] int here_number() const;
    void rebuild();
    // A press of floor button n (1 … BUTTONS).
    void _press(int n);

    [[nodiscard]] bool travelling() const { return _travelling; }
    [[nodiscard]] QString display_text() const;
    [[nodiscard]] QString caption() const;
    // The whole factor the plate is drawn at (3 until the first layout).
    [[nodiscard]] int scale() const { return _scale; }
    // The row of the button picture that floor button n (1 … BUTTONS) shows while not pressed.
    [[nodiscard]] Face face(int n) const { return _faces.value(n - 1, OUT_OF_REACH); }
    [[nodiscard]] QList<QAbstractButton*> buttons() const { return _buttons; }
    [[nodiscard]] QAbstractButton* close_button() const { return _close; }
    [[nodiscard]] QWidget* plate() const;
    [[nodiscard]] QWidget* caption_widget() const;

signals:
    // The boss chose another floor: its node name; the panel is hidden already. A ride that started
    // still ends with this signal when the panel was hidden meanwhile; whoever switches floors checks
    // that the office is still there to switch in.
    void chosen(const QString& node);
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Scales the pictures to the factor (only when it changed) and hands out the faces.
    void _use_scale(int scale);
    void _show_faces();
    void _show_display();
    void _set_caption(const QString& text);
    void _layout();

    QImage _plate_art, _button_art, _close_art, _digit_art;
    // The pictures at the current factor.
    QPixmap _button_sheet, _digit_sheet;
    QLabel* _plate = nullptr;
    QLabel* _display = nullptr;
    OutlinedCaption* _caption = nullptr;
    QAbstractButton* _close = nullptr;
    QList<QAbstractButton*> _buttons;
    QList<Face> _faces;
    int _scale = 3;
    int _scaled_at = 0;
    bool _travelling = false;
    QString _arrow;
    int _display_number = 0;
};
