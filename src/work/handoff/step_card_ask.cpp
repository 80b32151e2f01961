// The decision parts of the ask card and the plan card; their frames, heads and lines are the step
// card's (StepCard::build), laid out from StepCardLogic.
#include "work/handoff/step_card_p.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace step_card_p {

namespace {

// The column joins the outer layout while empty, so widgets added to it are parented to the card's
// frame at once, and the decision keeps its own spacing.
QVBoxLayout* decision_column(QVBoxLayout* outer) {
    auto* v = new QVBoxLayout;
    v->setSpacing(6);
    outer->addLayout(v);
    return v;
}

// A card button that sends what `request` makes at the moment it is pressed.
QPushButton* sending(QVBoxLayout* v, Card* card, const QString& caption, const QColor& color,
                     std::function<HandoffRequests::Request()> request) {
    QPushButton* b = button(v, caption, color, [card, request] { card->send(request()); });
    card->buttons.append(b);
    return b;
}

// `b` is enabled while the request that `box` would make can be made and no request of the card runs.
void enabled_while_made(Card* card, QPushButton* b, QPlainTextEdit* box,
                        const std::function<HandoffRequests::Request(const QString&)>& request) {
    // Makes the request from the current text just to see whether it is empty, then drops it; the
    // rule for acceptable text thus stays in one place. `busy` is read on every change, so typing
    // while a request runs does not enable `b`.
    const auto refresh = [card, b, box, request] {
        b->setEnabled(!card->busy && !request(box->toPlainText()).empty());
    };
    QObject::connect(box, &QPlainTextEdit::textChanged, b, refresh);
    refresh();
}

void add_talk(QVBoxLayout* v, Card* card) {
    card->buttons.append(button(v, L::talk_caption(card->h), L::C_TALK, card->host.talk));
}

} // namespace

// The parts shown depend on `can` alone. The request handlers copy the record, while the relay and
// talk buttons use the host's callbacks.
void add_ask_decision(QVBoxLayout* outer, Card* card, const L::Controls& can) {
    const Handoff& h = card->h;
    QVBoxLayout* v = decision_column(outer);
    if (can.forward)
        sending(v, card, L::forward_caption(h), L::C_GO, [h] { return HandoffRequests::approve(h); });
    if (can.relays) {
        for (const L::Relay& r : L::relays(h)) {
            // A relay bypasses Card::send, so the card is disabled here by hand, before the call;
            // otherwise a second press could hand over a match twice. Each button keeps its own
            // match.
            QPushButton* b = button(v, r.caption, L::C_GO, [card, match = r.match] {
                if (!card->host.relay)
                    return;
                card->disable();
                card->host.relay(match, card->host.done);
            });
            card->buttons.append(b);
        }
    }
    if (can.talk)
        add_talk(v, card);
    if (can.own_answer) {
        QPlainTextEdit* box = text_box(v, L::own_answer_placeholder(), 40);
        QPushButton* answer = sending(v, card, L::own_answer_caption(h), L::C_OWN, [h, box] {
            return HandoffRequests::own_answer(h, box->toPlainText());
        });
        // Both uses call own_answer with the same record, so the button is enabled exactly when
        // pressing it would send something. Skipping needs no text and is not tied to the box.
        enabled_while_made(card, answer, box, [h](const QString& note) { return HandoffRequests::own_answer(h, note); });
        sending(v, card, L::skip_caption(), L::C_SKIP, [h] { return HandoffRequests::reject(h); });
    }
    if (can.close)
        add_close(v, card);
}

void add_plan_decision(QVBoxLayout* outer, Card* card, const L::Controls& can) {
    const Handoff& h = card->h;
    QVBoxLayout* v = decision_column(outer);
    if (can.approve) {
        QPushButton* approve =
            sending(v, card, L::approve_caption(h), L::C_GO, [h] { return HandoffRequests::approve(h); });
        // An incomplete plan still shows the approve button, but disabled, and the label below
        // tells what is missing.
        approve->setEnabled(L::plan_complete(h));
        if (const QString missing = L::missing_member(h); !missing.isEmpty())
            label(v, missing, L::C_BLOCK, 12);
    }
    if (can.revise) {
        QPlainTextEdit* box = text_box(v, L::revise_placeholder(), 40);
        // The text is read at the press; enabled_while_made keeps the button off while revise()
        // makes an empty request of it.
        QPushButton* revise = sending(v, card, L::revise_caption(h), L::C_REDIVIDE, [h, box] {
            return HandoffRequests::revise(h, box->toPlainText());
        });
        enabled_while_made(card, revise, box, [h](const QString& text) { return HandoffRequests::revise(h, text); });
    }
    if (can.talk)
        add_talk(v, card);
    if (can.close)
        add_close(v, card);
}

} // namespace step_card_p
