#pragma once

#include <QFrame>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

class Floors;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The "going out" panel at the exit of floor 1: back to the own company from another one, to a floor of
// a company where the boss is an executive, or, for a visitor without a floor of his own, out of the
// visit. The panel never switches floors itself: it hides and reports what was chosen.
class ExitPanel : public QFrame {
    Q_OBJECT

public:
    explicit ExitPanel(Floors* floors, QWidget* parent = nullptr);
    QPointer<Floors> floors;

    // Shows, rebuilds and asks Floors for fresh floors and memberships.
    void open();
    void close_panel();
    // Rebuilds the list and the note; runs by itself on Floors' changes while the panel shows.
    void rebuild();

    // What the panel shows: the list rows' texts in order, and the note.
    [[nodiscard]] QList<QPushButton*> rows() const { return _rows; }
    [[nodiscard]] QString note() const;
    [[nodiscard]] QPushButton* close_button() const { return _close; }

signals:
    // Go to that floor (the home floor, or a floor of a company where the boss is an executive).
    void chosen(const QString& node);
    void closed();
    // A visitor without any floor of his own ends the visit and leaves for the start screen.
    void leave_requested();
    void guests_requested();

private:
    QPushButton* _row(const QString& text);
    void _add_label(const QString& text, const QString& style);

    QPushButton* _close = nullptr;
    QVBoxLayout* _list = nullptr;
    QLabel* _note = nullptr;
    QList<QPushButton*> _rows;
    QList<QWidget*> _items;
};
