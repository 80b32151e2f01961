#pragma once

#include "laptop/boss_app.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QVBoxLayout;

// One store app of the laptop: the factory (skills an employee uses in its own folder) or the market
// (connections to outside services). It lists the home PC's store items of its kind as cards, each
// with the one action its state allows (install, update or remove), its tags and its details. The
// list is fetched again on every opening and after every action; the failure of an action stays in
// the notice line above the list until the next action or opening.
class ToolStore : public BossApp {
    Q_OBJECT

public:
    ToolStore(BossLaptop* host, const QString& kind, QWidget* parent = nullptr);

    // "factory" or "market".
    [[nodiscard]] QString kind() const { return _kind; }

    void opened() override;
    void refresh() override { _refresh_store(); }

    // The action chip of an item's card, by the item's state.
    struct Action {
        QString text;
        bool enabled = true;
        QString tooltip;
        bool install = true; // installs or updates; false: removes
        bool primary = false; // drawn highlighted
    };
    [[nodiscard]] static Action action_of(const QJsonObject& item);
    // The amber tag line; empty when the item has no tags.
    [[nodiscard]] static QString tag_line(const QJsonObject& item);
    // The lines the details show, in order (the homepage last, unchanged).
    [[nodiscard]] static QStringList details(const QJsonObject& item);
    // `paid` when given; else whether the item has a cost other than "없음".
    [[nodiscard]] static bool is_paid(const QJsonObject& item);

    // Shared with the employees' tools list, which draws into columns of other screens too.
    // Takes everything out of the column; its widgets are hidden, unparented and deleted later, so a
    // control may clear the column it sits in from its own signal.
    static void clear_column(QVBoxLayout* column);
    // A word-wrapping, slightly dimmed message line appended to the column.
    static QLabel* dim_line(QVBoxLayout* column, const QString& text);

private:
    // keep_place: the cards on screen stay until the answer replaces them (after an install or removal).
    void _refresh_store(bool keep_place = false);
    QWidget* _card(const QJsonObject& item);
    void _store_install(QPushButton* chip, const QString& id);
    void _store_remove(const QString& id);

    QString _kind;
    QVBoxLayout* _list = nullptr;
};
