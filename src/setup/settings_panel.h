#pragma once

#include <QFrame>
#include <QList>
#include <QPair>
#include <QString>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The office's small settings panel: walking speeds and the screen language of this device, the home
// PC's work language (for its owner, when the server reports one), and logging out of or deleting the
// account. It keeps no state of its own beyond what it shows; the work language and the account actions
// leave as signals that the shell carries out.
class SettingsPanel : public QFrame {
    Q_OBJECT

public:
    static constexpr int BUTTON_H = 40;
    static constexpr int STEP_W = 48; // the walking speed's "−" and "+"
    static constexpr int HEAD_AND_MARGINS = 80;
    static constexpr int MIN_SCROLL_H = 120;
    // (code, name) of the languages offered, in this order, for both language sections.
    static const QList<QPair<QString, QString>> LANGS;

    explicit SettingsPanel(QWidget* parent = nullptr);

    // Shows the panel: the work-language section follows `can_work_lang`, logout is disarmed, the
    // deletion box is closed and the account section follows `can_logout`.
    void open(bool can_logout = true, bool can_work_lang = false);
    void allow_work_lang(bool can);
    // Shows both walking factors and marks the toggles of the work language and the saved screen language.
    void refresh();
    void delete_failed(const QString& msg);
    // The height left for the panel (0: no limit); the scroll area is fitted to it.
    void fit(int max_h);
    [[nodiscard]] int height_limit() const { return _max_h; }

    // What the panel shows (the shell and tests read it).
    [[nodiscard]] bool work_lang_shown() const;
    [[nodiscard]] bool account_shown() const;
    [[nodiscard]] bool delete_box_shown() const;
    [[nodiscard]] bool logout_armed() const { return _logout_armed; }
    [[nodiscard]] QString boss_factor_text() const;
    [[nodiscard]] QString emp_factor_text() const;
    [[nodiscard]] QString delete_status() const;
    // The code of the marked toggle of the screen-language ("" = the device's) or work-language section;
    // a null string when none is marked.
    [[nodiscard]] QString marked_screen_lang() const;
    [[nodiscard]] QString marked_work_lang() const;
    [[nodiscard]] int scroll_min_height() const;

    QPushButton* close_button = nullptr;
    QPushButton* boss_minus = nullptr;
    QPushButton* boss_plus = nullptr;
    QPushButton* emp_minus = nullptr;
    QPushButton* emp_plus = nullptr;
    QPushButton* walk_default = nullptr;
    QPushButton* device_lang = nullptr;
    QList<QPushButton*> screen_langs; // in the order of LANGS
    QList<QPushButton*> work_langs;   // in the order of LANGS
    QPushButton* logout_button = nullptr;
    QPushButton* delete_button = nullptr;
    QPushButton* delete_confirm = nullptr;
    QPushButton* delete_cancel = nullptr;

signals:
    void logout_requested();
    void delete_requested();
    void work_lang_requested(const QString& lang);

private:
    QPushButton* _button(const QString& text, QWidget* parent);
    QLabel* _heading(const QString& text, QWidget* parent);
    QLabel* _note(const QString& text, QWidget* parent);
    void _step_walk(bool boss, double step);
    void _on_logout();
    void _toggle_delete_box();
    // Fits the scroll area now, or after one frame so that sizes are up to date.
    void _refit();
    void _refit_later(QWidget* reveal = nullptr);

    QScrollArea* _scroll = nullptr;
    QWidget* _content = nullptr;
    QLabel* _boss_factor = nullptr;
    QLabel* _emp_factor = nullptr;
    QWidget* _work_section = nullptr;
    QWidget* _account_section = nullptr;
    QWidget* _delete_box = nullptr;
    QLabel* _delete_status = nullptr;
    bool _logout_armed = false;
    int _max_h = 0;
};
