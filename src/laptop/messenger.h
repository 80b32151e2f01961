#pragma once

#include "laptop/boss_app.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

// The laptop's messenger: one chat per employee with the lines the home PC logs for that employee,
// each followed by the card of the handoff record it carries, and under an open chat the call button
// that asks the employee to the boss's desk. The unread counts belong to the laptop.
class Messenger : public BossApp {
    Q_OBJECT

public:
    static constexpr int CHAT_LIMIT = 150; // at most the last entries of a log drawn
    static const QColor BOSS_BUBBLE;
    static const QColor EMP_BUBBLE;

    explicit Messenger(BossLaptop* host);

    void opened() override;
    void refresh() override { refresh_list(); }
    bool back() override;

    void refresh_list();
    // The list rebuilt once the current burst of changes is over (at most once a frame).
    void refresh_list_soon();
    void open_chat(const QString& name);
    // Whether a live line for `name` is drawn in the chat rather than counted as unread.
    [[nodiscard]] bool watching(const QString& name) const;
    // A live line of the watched chat: drawn with the others of its burst on the next frame, the chat
    // keeping its last CHAT_LIMIT lines.
    void add_live(const QJsonObject& entry);
    void on_handoff(const QJsonObject& h);
    void update_chat_actions();
    // The floor changed: no chat is open, and a call under way no longer summons anyone.
    void floor_changed();
    // A search for colleagues on other floors finished: the open chat's ask cards without a receiver
    // are drawn again (once the current event is done, as the search may finish inside a drawing).
    void asks_found();

    [[nodiscard]] QString open_name() const { return _open; }
    [[nodiscard]] bool calling() const { return _calling; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Card {
        QPointer<QWidget> holder; // a step or ask card's holder
        QPointer<QLabel> status;  // the collaboration card's parts
        QPointer<QWidget> buttons;
        QPointer<QPushButton> approve;
        QJsonObject record;
    };

    [[nodiscard]] bool _narrow() const;
    void _update_layout();
    void _show_detail(bool show);
    void _open_item(const QString& name);
    void _clear_chat();
    [[nodiscard]] QLabel* _note(const QString& text) const;
    void _add_note(const QString& text);
    void _add_entry(const QJsonObject& entry);
    void _add_bubble(const QString& text, bool boss, const QString& ts);
    void _fit_bubble(QLabel* bubble) const;
    void _fit_note(QLabel* note) const;
    void _relayout_bubbles();
    [[nodiscard]] int _chat_width() const;
    [[nodiscard]] int _card_width() const;
    void _add_handoff_card(const QJsonObject& h);
    void _fill_step_holder(QWidget* holder, const QJsonObject& h);
    void _show_handoff(const QJsonObject& h);
    void _decide_handoff(const QString& id, bool allow);
    void _say();
    void _scroll_chat_end();
    void _draw_live();
    // Drops the oldest rows until CHAT_LIMIT lines are left, with a note on top saying so.
    void _trim_chat();
    void _append(QWidget* w, Qt::Alignment align = {});
    void _append_card(QWidget* card);
    [[nodiscard]] QWidget* _avatar(const QString& name, int size) const;
    [[nodiscard]] QWidget* _employee_row(const QJsonObject& e);

    QString _open;
    int _serial = 0;
    int _floor_serial = 0;
    bool _calling = false;
    bool _asks_due = false; // asks_found has a redraw waiting
    bool _at_end = true;    // the chat was last seen at its end
    QList<QJsonObject> _live; // live lines waiting for the next frame
    QTimer* _live_timer = nullptr;
    QTimer* _list_timer = nullptr;
    QHash<QString, Card> _handoff_cards;
    // The debug hooks' fixture cards are added to the open chat as its handoff cards.
    friend struct FakeCardDrop;

    QScrollArea* _list_scroll = nullptr;
    QVBoxLayout* _list = nullptr;
    QWidget* _pane = nullptr;
    QPushButton* _back = nullptr;
    QHBoxLayout* _header = nullptr;
    QWidget* _head_avatar = nullptr;
    QLabel* _head_title = nullptr;
    QScrollArea* _chat_scroll = nullptr;
    QVBoxLayout* _chat = nullptr;
    QWidget* _call_row = nullptr;
    QPushButton* _call = nullptr;
};
