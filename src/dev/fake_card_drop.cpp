#include "dev/fake_card_drop.h"

#include "core/bridge_client.h"

#include "laptop/messenger.h"
#include "work/handoff/handoff.h"
#include "work/handoff/step_card.h"
#include "work/work_window.h"

#include <QLayout>
#include <QPointer>

QWidget* FakeCardDrop::into_work(WorkWindow* window, const QJsonObject& record) {
    const Handoff h(record);
    if (!h.is_plan() && h.is_pending())
        window->_cards.insert(h.id(), record);
    StepCard::Host host;
    host.bridge = window->bridge;
    host.employee = window->emp_name;
    host.done = [](const QJsonObject&, const QString&) {};
    host.open_file = [](const QString&, const QString&) {};
    QPointer<WorkWindow> self(window);
    host.talk = [self] {
        if (self)
            self->_open_talk();
    };
    QWidget* card = StepCard::build(h, host, QString(), window->_handoff_box);
    window->_handoff_box->layout()->addWidget(card);
    window->_sync_compose();
    return card;
}

QWidget* FakeCardDrop::into_chat(Messenger* messenger, const QJsonObject& record) {
    messenger->_add_handoff_card(record);
    return messenger->_handoff_cards.value(Handoff(record).id()).holder;
}

void FakeCardDrop::scroll_work(WorkWindow* window) { window->_scroll_bottom(); }

void FakeCardDrop::scroll_chat(Messenger* messenger) { messenger->_scroll_chat_end(); }
