#pragma once

#include "laptop/boss_app.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <functional>

class Avatar;
class QButtonGroup;
class QCheckBox;
class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The laptop's employee sheet: the floor's employees as cards, split by a filter into current and
// fired ones, with the hire button. It keeps no employees of its own; every refresh reads the
// laptop's list. The list is rebuilt only when its signature (filter, selection, information flag, and
// the shown names, or with a selection what the detail page draws of its record) changes; otherwise the
// cards on screen are filled again in place.
//
// A tapped card turns the list into that employee's detail page (employee_detail*.cpp): for the boss
// everything that can be changed about the employee, for an executive a reduced page. Every request's
// progress and failure goes to the sheet's message line, except the persona and role card sections,
// which have lines of their own.
class EmployeeSheet : public BossApp {
    Q_OBJECT

public:
    // The look picker lives in the office world, which the laptop does not link; the program hands it
    // in here (as it does Avatar::faces). Without `picker` the page offers no look change.
    struct Looks {
        // A new look picker inside parent.
        std::function<QWidget*(QWidget* parent)> picker;
        // The custom look code the picker shows, and showing one.
        std::function<QString(QWidget* picker)> code;
        std::function<void(QWidget* picker, const QString& code)> set_code;
        // The look code a picker starts from for an employee (its own code, or one for its preset).
        std::function<QString(const QString& name, const QString& role, const QString& look)> picker_look;
    };
    static inline Looks looks;

    explicit EmployeeSheet(BossLaptop* host, QWidget* parent = nullptr);

    void refresh() override { _refresh_sheet(); }
    void _refresh_sheet();
    void _sheet_say(const QString& text) { _say(text); }
    // The role changed: the next refresh rebuilds everything, and the hire button follows the role.
    void role_changed();
    // The floor changed: the dialogs and menus about one of the old floor's employees close, the page
    // goes and the card list of the (new) employee list comes back.
    void floor_changed();

    [[nodiscard]] QJsonArray _sheet_visible_employees() const;
    // A list card for e; a card that is not tappable opens nothing and does not light up under the mouse.
    QWidget* _employee_card(const QJsonObject& e, bool tappable = true);
    void _fill_card(const QJsonObject& e);
    // "role  ·  team  ·  engine  ·  model  ·  logins", the parts that apply.
    [[nodiscard]] static QString tag_line(const QJsonObject& e, const QJsonArray& teams);

    // The detail page of the employee record e; an executive's reduced page when the user is not the boss.
    QWidget* _employee_detail(const QJsonObject& e);
    QWidget* _employee_detail_exec(const QJsonObject& e);
    // The information lines of the boss's page.
    [[nodiscard]] QString _employee_details(const QJsonObject& e) const;
    // The look dialog for an employee of the list; an unknown name does nothing.
    void open_look(const QString& emp_name);
    // The model menu of e under anchor; fetches the engine's list from the home PC first when needed.
    void _open_model_menu(const QJsonObject& e, QWidget* anchor);
    // The fire dialog, the delete dialog (fired employees only) and the rehire.
    void _sheet_ask_fire(const QString& n);
    void _sheet_ask_remove(const QJsonObject& e);
    void _sheet_remove();
    // The rehire tells its progress and outcome in the message line, then calls after with whether it
    // went through.
    void _sheet_rehire(const QString& n, std::function<void(bool ok)> after = {});
    // The boss page's "다시 출근" for an employee gone home: the same request, told in its own texts.
    void _sheet_back_to_work(const QString& n, std::function<void(bool ok)> after);
    // Safe mode and whether commands are asked about.
    void _confirm_isolation_off(const QString& n);
    void _set_isolation(const QString& n, bool on);
    void _set_ask_commands(const QString& n, bool ask);

    // A record's `fired` (missing: false) and `engine` (missing or empty: "claude").
    [[nodiscard]] static bool fired_of(const QJsonObject& e);
    [[nodiscard]] static QString engine_of(const QJsonObject& e);

    QString filter = QStringLiteral("current"); // or "fired"
    QString selected;
    bool info = false;

private:
    struct Card {
        QPointer<Avatar> avatar;
        QPointer<QLabel> name;
        QPointer<QLabel> tags;
        QPointer<QLabel> pill;
    };

    void _set_filter(const QString& f);
    // Selects an employee (or none with "") and refreshes once the current event is done, since the
    // refresh may free the control that asked for it.
    void _select_later(const QString& name);
    // The message line with a failed answer: "<what>: <reason>".
    void _sheet_fail(const QJsonObject& res, const QString& what);
    // Sends a sheet request; done gets the answer unless the bridge is gone.
    void _send(const QString& type, const QJsonObject& args, std::function<void(const QJsonObject&)> done);
    // What the detail page of e draws of it beyond its head card, as text: when this changes, the page
    // is built again. The persona and role card are left out, so that a refresh keeps the boss's typing
    // in their forms, and of the state only what the page shows of it.
    [[nodiscard]] QString _page_signature(const QJsonObject& e) const;
    // The boss page's sections.
    // The column of a new page with its first rows: the way back to the list and the head card.
    QVBoxLayout* _page_top(QWidget* page, const QJsonObject& e);
    void _offline_section(QVBoxLayout* page, const QJsonObject& e);
    void _rename_row(QVBoxLayout* page, const QJsonObject& e, QPushButton* toggle);
    void _model_section(QVBoxLayout* page, const QJsonObject& e);
    void _safe_mode_section(QVBoxLayout* page, const QJsonObject& e);
    void _persona_section(QVBoxLayout* page, const QJsonObject& e);
    void _role_card_section(QVBoxLayout* page, const QJsonObject& e);
    // The dialogs built once with the sheet.
    void _build_dialogs();
    // Opens a dialog at the given size, centred over the laptop's window.
    void _pop_up(QDialog* dialog, int w, int h);

    // What the boss is typing into a detail page: the fields he changed (by object name), the rename
    // row while it shows, the role card while it is being edited, and the field with the focus.
    struct Draft {
        QHash<QString, QString> texts;
        bool renaming = false;
        bool card_editing = false;
        QString focus;
        int cursor = -1;
    };
    // Reads the draft of the page on screen; given to the page built in its place.
    [[nodiscard]] Draft _take_draft() const;
    void _give_draft(const Draft& draft);
    // The page's own employee changed without a rebuild: the fields the boss has not touched take the
    // record's new persona, role and role card.
    void _refill_page(const QJsonObject& e);

    QString _signature;
    QString _page_name; // the employee whose detail page is on screen, "" for none
    std::function<void(const QJsonObject& e)> _role_card_refill; // of the page on screen
    QHash<QString, Card> _cards;
    QPushButton* _current_btn = nullptr;
    QPushButton* _fired_btn = nullptr;
    QPushButton* _hire = nullptr;
    QLabel* _help = nullptr;

    // The look dialog and its target.
    QDialog* _look_dialog = nullptr;
    QLabel* _look_title = nullptr;
    QWidget* _look_picker = nullptr;
    QString _look_target;
    // The fire dialog and its target.
    QDialog* _fire_dialog = nullptr;
    QLabel* _fire_text = nullptr;
    QString _fire_target;
    // The delete dialog with its target, text and folder check box.
    QDialog* _remove_dialog = nullptr;
    QLabel* _remove_text = nullptr;
    QCheckBox* _remove_folder = nullptr;
    QString _remove_target;
};
