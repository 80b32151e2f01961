#include "dev/work_staging.h"

#include "work/chat/chat_view.h"
#include "work/work_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

void WorkStaging::set_text_size(WorkWindow* w, int size) {
    w->_text_size = size;
    w->_apply_text_size();
    w->_render();
}

void WorkStaging::show_question(WorkWindow* w, const QJsonObject& question) { w->_refresh_question(question); }

void WorkStaging::scroll_bottom(WorkWindow* w) { w->_scroll_bottom(); }

QScrollBar* WorkStaging::scroll_bar(WorkWindow* w) { return w->_view->get_v_scroll_bar(); }

bool WorkStaging::at_bottom(WorkWindow* w, double slack) { return w->_at_bottom(slack); }

bool WorkStaging::follows(WorkWindow* w) { return w->_stick; }

QPushButton* WorkStaging::bottom_button(WorkWindow* w) { return w->_bottom_btn; }

void WorkStaging::load_history(WorkWindow* w) { w->_load_history(); }

void WorkStaging::set_input(WorkWindow* w, const QString& text) { w->_input->setPlainText(text); }

QString WorkStaging::input(WorkWindow* w) { return w->_input->toPlainText(); }

void WorkStaging::send(WorkWindow* w) { w->_send(true); }

QPushButton* WorkStaging::send_button(WorkWindow* w) { return w->_send_button; }

QString WorkStaging::activity(WorkWindow* w) { return w->_activity->isVisible() ? w->_activity->text() : QString(); }

QJsonObject WorkStaging::send_phase(WorkWindow* w) {
    QJsonObject out;
    for (auto it = w->_send_phase.cbegin(); it != w->_send_phase.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

QStringList WorkStaging::pending(WorkWindow* w) { return w->_pending; }
