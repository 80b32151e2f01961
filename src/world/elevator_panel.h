#pragma once

#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class Floors;
class QLabel;
class QPushButton;

// The floor chooser the boss opens at the elevator: one button per floor of the current building (the
// company whose floor is current), numbered by their place in that company's floor list, a floor
// display and a caption listing every floor with its state. Choosing an online floor other than the
// current one waits a moment for the ride, hides the panel and reports the floor.
class ElevatorPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int BUTTONS = 10;
    static constexpr int TRAVEL_MS = 450;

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
    [[nodiscard]] QList<QPushButton*> buttons() const { return _buttons; }
    [[nodiscard]] QPushButton* close_button() const { return _close; }

signals:
    // The boss chose another floor: its node name; the panel is hidden already.
    void chosen(const QString& node);
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void _show_display();

    QWidget* _plate = nullptr;
    QLabel* _display = nullptr;
    QLabel* _caption = nullptr;
    QPushButton* _close = nullptr;
    QList<QPushButton*> _buttons;
    bool _travelling = false;
    QString _arrow;
    int _display_number = 0;
};
