#pragma once

#include <QWidget>

class Floors;

// The floor chooser the boss opens at the elevator.
class ElevatorPanel : public QWidget {
    Q_OBJECT

public:
    explicit ElevatorPanel(Floors* floors, QWidget* parent = nullptr);
    Floors* floors = nullptr;

    void open();
    void close_panel();

signals:
    // The boss chose another floor: its node name.
    void chosen(const QString& node);
    void closed();
};
