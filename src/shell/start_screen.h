#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// What shows before the office: the direct form to reach a home PC by address, port and access key,
// and the status line of the last attempt.
class StartScreen : public QWidget {
    Q_OBJECT

public:
    explicit StartScreen(QWidget* parent = nullptr);

    // Fills the form and connects, as if the boss had typed it and pressed the button.
    void connect_to(const QString& host, int port, const QString& key);
    // The connection failed; `reason` is shown.
    void on_failed(const QString& reason);
    void on_connected();
    void show_status(const QString& text);
    [[nodiscard]] QString status() const;
    // The home PC the form points at (trimmed host).
    [[nodiscard]] QString current_home() const;

signals:
    void open_requested(const QString& host, int port, const QString& token);

private:
    void _press();

    QLineEdit* _host = nullptr;
    QLineEdit* _port = nullptr;
    QLineEdit* _key = nullptr;
    QPushButton* _go = nullptr;
    QLabel* _status = nullptr;
};
