#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

// A yes-or-no question in a small dialog: the text, then a cancel and a confirm button. One box is made
// once and asked again and again; each ask drops the handlers of the ask before, and each handler runs
// at most once.
class ConfirmBox : public QDialog {
    Q_OBJECT

public:
    ConfirmBox(QWidget* parent, const QString& title, const QString& confirm_text,
               const QString& cancel_text);

    // Sets the text (plain) and the handlers for this ask; the caller shows the box.
    void ask(const QString& text, std::function<void()> on_confirm, std::function<void()> on_cancel = {});

    // `text` with places to break a line after each "/" (unless after_slashes is false) and within every
    // run of RUN characters without one (a wide character counting as two), so that a long path or
    // word wraps in its box instead of widening it.
    static constexpr int RUN = 32;
    [[nodiscard]] static QString breakable(const QString& text, bool after_slashes = true);

    QLabel* label = nullptr;
    QPushButton* confirm = nullptr;
    QPushButton* cancel = nullptr;

private:
    std::function<void()> _on_confirm;
    std::function<void()> _on_cancel;
};
