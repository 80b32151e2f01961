#pragma once

// What the handoff cards' widgets share: the drawing helpers, the sending of a request, and the state
// of one drawn card. Only the card builders include this.
#include "work/handoff/handoff.h"
#include "work/handoff/handoff_requests.h"
#include "work/handoff/step_card.h"
#include "work/handoff/step_card_logic.h"

#include <QColor>
#include <QFrame>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace step_card_p {

using L = StepCardLogic;

[[nodiscard]] QString text_rule(const QColor& color, int size);
// A plain-text label that wraps at word boundaries; with `lines` above 0, cut to that many lines.
QLabel* label(QVBoxLayout* into, const QString& text, const QColor& color, int size = 12);
QLabel* cut_label(QVBoxLayout* into, const QString& text, const QColor& color, int size, int lines);
void tint(QPushButton* b, const QColor& color);
// A card button: no focus, the full width, at least 34 px high, its text left-aligned and tinted.
QPushButton* button(QVBoxLayout* into, const QString& text, const QColor& color, std::function<void()> action);
// A text box that wraps and grows with what is typed.
QPlainTextEdit* text_box(QVBoxLayout* into, const QString& placeholder, int min_height);

// Sends `req` and hands the answer to the host: the updated record, or `old` and the failure's text.
// Nothing of a card is touched, so the card may be gone by then.
void submit(BridgeClient* bridge, const StepCard::Done& done, const QJsonObject& old,
            const HandoffRequests::Request& req);

// What one drawn card shares between its controls; freed with the card.
struct Card : QObject {
    Handoff h;
    StepCard::Host host;
    QPointer<QFrame> frame;
    QList<QPushButton*> buttons; // the decision part's: disabled while a request runs
    QList<QPushButton*> options;
    QList<QPlainTextEdit*> answers;
    QPushButton* main = nullptr;
    QLabel* hint = nullptr;
    int picked = -1;
    bool busy = false; // a request of the card runs: its buttons stay disabled

    [[nodiscard]] QStringList typed() const;
    void disable();
    // Disables the buttons and sends `req`; an empty request, or none without a bridge, does nothing.
    void send(const HandoffRequests::Request& req);
    void show_options();
    void show_main();
    void save_choice();
};

void add_head(QVBoxLayout* v, const Handoff& h);
void add_lines(QVBoxLayout* v, Card* card);
// The two-press close button, right-aligned in a row of its own.
void add_close(QVBoxLayout* v, Card* card);

// The decision parts of a pending ask and a pending plan.
void add_ask_decision(QVBoxLayout* outer, Card* card, const L::Controls& can);
void add_plan_decision(QVBoxLayout* outer, Card* card, const L::Controls& can);

} // namespace step_card_p
