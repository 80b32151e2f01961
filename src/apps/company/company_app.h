#pragma once

#include "laptop/boss_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;

// The boss laptop's company app: what the account service keeps about the company (the boss's and the
// company's names, the company's address), its floors with their names and order, the companies in
// which the boss is an executive, and the people blocked from knocking. Everything goes through the
// account-service client Floors; the app sends no bridge request.
class CompanyApp : public BossApp {
    Q_OBJECT

public:
    // How long after the first move of a swap the second one may go at the earliest.
    static constexpr int SWAP_GAP_MS = 800;
    // Below this width a floor's chips go on a line of their own under its name.
    static constexpr int NARROW_WIDTH = 440;

    explicit CompanyApp(BossLaptop* host, QWidget* parent = nullptr);

    void refresh() override;
    bool back() override;

    [[nodiscard]] QString editing() const { return _editing; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _render();
    void _load_blocks();
    void _unblock(const QJsonObject& block);
    void _start_edit(const QString& what);
    void _name_editor(QVBoxLayout* parent, const QString& current, std::function<void(const QString&)> done);
    void _after_save(bool ok, const QString& msg, const QString& what, const QString& tried);
    void _swap(int a);
    void _confirm_remove(const QJsonObject& floor);
    [[nodiscard]] bool _on_screen() const;
    // A row: a label taking the width left, then what the caller adds.
    QHBoxLayout* _row(QVBoxLayout* parent, const QString& text, const QColor& color, const char* object_name);

    QString _editing; // "", "boss", "company" or a floor id
    QString _draft;
    QJsonArray _blocks;
    ListTurn _blocks_turn;
    bool _swapping = false; // a swap's moves are under way
    bool _narrow = false;   // the floors were last drawn for a narrow window
};
