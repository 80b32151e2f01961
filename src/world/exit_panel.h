#pragma once

#include <QWidget>

class Floors;

// The door of the office: leaving for the start screen, or going to another company floor.
class ExitPanel : public QWidget {
    Q_OBJECT

public:
    explicit ExitPanel(Floors* floors, QWidget* parent = nullptr);
    Floors* floors = nullptr;

    void open();
    void close_panel();

signals:
    // The boss chose another floor: its node name.
    void chosen(const QString& node);
    void closed();
    // The boss leaves the office for the start screen.
    void leave_requested();
    void guests_requested();
};
