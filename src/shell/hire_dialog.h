#pragma once

#include <QFrame>
#include <QSize>
#include <QString>
#include <functional>

class QLabel;

// The dialog through which the boss hires a new employee. This is its frame: it opens for a team and
// steps aside while an engine gate shows its own dialog; the form itself is built on top of it.
class HireDialog : public QFrame {
    Q_OBJECT

public:
    static constexpr QSize SIZE{460, 600};

    explicit HireDialog(QWidget* parent = nullptr);

    // Pops the dialog up at a wanted size (set by the shell); without it the dialog just shows.
    std::function<void(QWidget* dialog, QSize size)> popup;

    // Resets the dialog, preselects `team` (empty: no team) and pops it up.
    void open(const QString& team = QString());
    [[nodiscard]] QString team() const { return _team; }

    // An engine gate opened its own dialog: a showing hire dialog hides until the gate is done.
    void _on_gate_opened();
    // The gate was closed without finishing: the dialog comes back as it was.
    void _on_gate_cancelled();
    [[nodiscard]] bool hidden_for_login() const { return _hire_hidden_for_login; }

private:
    void _pop();

    QString _team;
    bool _hire_hidden_for_login = false;
};
