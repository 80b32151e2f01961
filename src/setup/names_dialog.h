#pragma once

#include <QFrame>
#include <QPointer>

class Floors;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks a signed-in boss once for the two names other bosses see, his own and his company's. Both are
// unique across the account service and not changed here once set; the service's refusals show under
// the field concerned.
class NamesDialog : public QFrame {
    Q_OBJECT

public:
    static constexpr int MAX_CHARS = 30;

    explicit NamesDialog(Floors* floors, QWidget* parent = nullptr);

    QPointer<Floors> floors;

    // An account token is at hand, the service knows names, and a name is still missing.
    [[nodiscard]] bool needed() const;
    // Fills the fields from Floors and shows the dialog.
    void open();
    // "정하기" (and Enter in either field).
    void _submit();

    QLineEdit* boss_field = nullptr;
    QLineEdit* company_field = nullptr;
    QPushButton* later_button = nullptr;
    QPushButton* ok_button = nullptr;
    [[nodiscard]] QString boss_error() const;
    [[nodiscard]] QString company_error() const;
    [[nodiscard]] QString address_text() const;

private:
    void _set_error(QLabel* line, const QString& text);
    void _send_company();
    void _finish();

    QLabel* _boss_error = nullptr;
    QLabel* _company_error = nullptr;
    QLabel* _address = nullptr;
};
