#pragma once

#include <QFrame>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class Floors;
class Visits;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The "going out" panel at the exit of floor 1. From it the boss knocks at another company's door by
// that company's address (and stops a knock that waits), goes back to his own company, opens the guest
// panel, goes to a floor of a company where he is an executive, ends a visit when he has no company of
// his own, and reports the company he is visiting. The panel never switches floors itself: it hides and
// reports what was chosen.
class ExitPanel : public QFrame {
    Q_OBJECT

public:
    static constexpr int ADDRESS_MAX = 80;

    explicit ExitPanel(Floors* floors, QWidget* parent = nullptr);
    QPointer<Floors> floors;
    // Set by the owner after construction; without it nothing about visits shows.
    QPointer<Visits> visits;

    // Leaves report mode, forgets the address and the message unless a knock waits, shows, rebuilds and
    // asks Floors for fresh floors and memberships.
    void open();
    void close_panel();
    // Rebuilds the visit box, the list and the note; runs by itself on Floors' changes while the panel
    // shows. The owner calls it when Visits changes while the panel shows.
    void rebuild();
    // Shows text in the visit box's message line in the neutral colour (how the own visit ended).
    void show_visit_result(const QString& text);

    // What the panel shows: the list's buttons in order, every line of the list (headings, empty
    // lines and the buttons' whole texts) in order, the note and the visit box.
    [[nodiscard]] QList<QPushButton*> rows() const { return _rows; }
    [[nodiscard]] QStringList lines() const;
    [[nodiscard]] QString note() const;
    [[nodiscard]] QPushButton* close_button() const { return _close; }
    [[nodiscard]] QWidget* visit_box() const { return _visit_box; }
    [[nodiscard]] QLineEdit* address_field() const { return _address; }
    [[nodiscard]] QPushButton* knock_button() const { return _knock; }
    [[nodiscard]] QLabel* message_line() const { return _message; }

signals:
    // Go to that floor (the home floor, or a floor of a company where the boss is an executive).
    void chosen(const QString& node);
    void closed();
    // A visitor without a reachable floor of his own ends the visit and leaves for the start screen.
    void leave_requested();
    void guests_requested();

private:
    QPushButton* _row(const QString& text);
    void _add_label(const QString& text, const QString& style);
    void _render_visit_box(bool away);
    void _build_report_list();
    void _press_knock(bool from_enter);
    void _set_message(const QString& text, const QString& color);
    [[nodiscard]] bool _waiting() const;

    QPushButton* _close = nullptr;
    QWidget* _visit_box = nullptr;
    QLineEdit* _address = nullptr;
    QPushButton* _knock = nullptr;
    QLabel* _message = nullptr;
    QVBoxLayout* _list = nullptr;
    QLabel* _note = nullptr;
    QList<QPushButton*> _rows;
    QList<QWidget*> _items;
    bool _report_mode = false;
    bool _waiting_shown = false;
};
