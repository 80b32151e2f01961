#pragma once

#include "laptop/boss_app.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

class Avatar;
class QButtonGroup;
class QLabel;
class QPushButton;

// The laptop's employee sheet: the floor's employees as cards, split by a filter into current and
// fired ones, with the hire button. It keeps no employees of its own; every refresh reads the
// laptop's list. The list is rebuilt only when its signature (filter, selection, information flag,
// shown names) changes; otherwise the cards on screen are filled again in place.
class EmployeeSheet : public BossApp {
    Q_OBJECT

public:
    explicit EmployeeSheet(BossLaptop* host, QWidget* parent = nullptr);

    void refresh() override { _refresh_sheet(); }
    void _refresh_sheet();
    void _sheet_say(const QString& text) { _say(text); }
    // The role changed: the next refresh rebuilds everything, and the hire button follows the role.
    void role_changed();

    [[nodiscard]] QJsonArray _sheet_visible_employees() const;
    QWidget* _employee_card(const QJsonObject& e);
    void _fill_card(const QJsonObject& e);
    // "role  ·  team  ·  engine  ·  model  ·  logins", the parts that apply.
    [[nodiscard]] static QString tag_line(const QJsonObject& e, const QJsonArray& teams);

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

    QString _signature;
    QHash<QString, Card> _cards;
    QPushButton* _current_btn = nullptr;
    QPushButton* _fired_btn = nullptr;
    QPushButton* _hire = nullptr;
    QLabel* _help = nullptr;
};
