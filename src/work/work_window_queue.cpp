// The instruction queue box of the work window: the instructions that wait for a busy employee, the
// note of a queued send, and taking an instruction out again.
#include "work/work_window.h"
#include "work/work_window_p.h"

#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/json_text.h"
#include "core/legacy.h"
#include "core/peer_text.h"
#include "core/ui_kit.h"
#include "work/chat/chat_images.h"
#include "work/chat/chat_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace work_window_p;
using namespace Qt::StringLiterals;

namespace {

const QColor QUEUE_FILL(255, 255, 255, 14);

// One queued instruction as its row reads: the text without its picture lines, on one line, and how
// many pictures go with it.
QString short_text(const QString& text) {
    QString out = ChatImages::strip(text).trimmed();
    // The pair goes first so that it becomes one space: "a\r\nb" reads "a b", while replacing the
    // single characters first would leave two.
    out.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ').replace(u'\r', u' ');
    // Counted in the full text, as the stripped one no longer holds the picture lines.
    const qsizetype pictures = ChatImages::rels_in(text).size();
    if (pictures > 0)
        out += u" · "_s + WorkWindow::tr("그림 %n장", nullptr, int(pictures));
    return out;
}

} // namespace

// Decides for a queue row's cancel button and for the stop button alike, with the giver of the
// instruction in `by`. An empty _me may take back anything.
bool WorkWindow::_can_cancel(const QJsonObject& by) const {
    if (_me.isEmpty())
        return true;
    // An executive takes back only what he gave himself, known by his account; a name proves nothing.
    const QString account = json_text(by, "account");
    // An empty account is refused before the comparison, because two missing accounts would count
    // as equal.
    return json_text(by, "role") == QLatin1String("exec") && !account.isEmpty() &&
           account == json_text(_me, "account");
}

// Puts the employee's new queue in place of the old one as a whole; a list for a hidden window or
// another employee is dropped.
void WorkWindow::on_instructions(const QString& name, const QJsonArray& items) {
    if (isHidden() || name != emp_name)
        return;
    _queue = items;
    // Without this the box would stay up for an instruction that no longer waits, since
    // _render_queue shows it for a note alone.
    if (items.isEmpty())
        _queue_note.clear();
    _render_queue();
    _load_history(); // a queued instruction that was delivered now belongs to the conversation
}

void WorkWindow::_load_queue() {
    if (_api < 3 || !bridge || emp_name.isEmpty())
        return;
    // Kept by value to compare when the answer comes: by then the window can be gone, hidden or on
    // another employee, whose queue this list is not.
    const QString name = emp_name;
    QPointer<WorkWindow> self(this);
    bridge->request(u"instructions.list"_s, {{u"name"_s, name}}, [self, name](const QJsonObject& res) {
        if (!self || self->isHidden() || self->emp_name != name || !res.value(u"ok"_s).toBool())
            return;
        self->_queue = res.value(u"result"_s).toObject().value(u"items"_s).toArray();
        self->_render_queue();
    });
}

// Must run before the first _render_queue, which uses the box and its layout without a check.
void WorkWindow::_build_queue(QLayout* column) {
    _queue_box = new QFrame(this);
    _queue_box->setObjectName(u"_queue_box"_s);
    // The selector names the box itself, so the labels and rows inside do not take on the card's
    // look.
    _queue_box->setStyleSheet(u"#_queue_box { %1 }"_s.arg(UiKit::card_box(QUEUE_FILL)));
    auto* box = new QVBoxLayout(_queue_box);
    box->setSpacing(4);
    _queue_box->hide();
    column->addWidget(_queue_box);
}

// Rebuilds the box from _queue, _queue_note and _queue_open, so a change to one of them shows
// after a call here. With nothing queued and no note the box hides; a note alone gives just the
// head; a folded queue adds the toggle, an open one the rows too.
void WorkWindow::_render_queue() {
    QLayout* box = _queue_box->layout();
    UiKit::drop_children(box);
    if (_queue.isEmpty())
        _queue_open = false; // also when the box hides: the next queued instruction starts folded
    const bool shown = !_queue.isEmpty() || !_queue_note.isEmpty();
    _queue_box->setVisible(shown);
    if (!shown)
        return;

    if (!_queue_note.isEmpty() || _queue_open) {
        auto* head = new QLabel(_queue_note.isEmpty() ? tr("%1님이 지금 일을 끝내면 차례로 보냅니다").arg(_label())
                                                      : _queue_note,
                                _queue_box);
        head->setObjectName(u"queue_head"_s);
        head->setTextFormat(Qt::PlainText);
        head->setWordWrap(true);
        head->setStyleSheet(u"color: %1;"_s.arg(UiKit::css(UiKit::C_NOTICE)));
        box->addWidget(head);
    }
    if (_queue.isEmpty())
        return;
    const int n = int(_queue.size());
    QPushButton* toggle = UiKit::chip(nullptr, _queue_open ? tr("줄 선 지시 %n개 접기", nullptr, n) : tr("줄 선 지시 %n개 보기", nullptr, n),
                                      [this] {
                                          _queue_open = !_queue_open;
                                          _render_queue();
                                      });
    toggle->setObjectName(u"queue_toggle"_s);
    toggle->setParent(_queue_box);
    box->addWidget(toggle);
    box->setAlignment(toggle, Qt::AlignLeft);
    if (!_queue_open)
        return;

    int place = 0;
    for (const QJsonValue& v : std::as_const(_queue)) {
        const QJsonObject item = v.toObject();
        const QJsonObject by = item.value(u"by"_s).toObject();
        const QString who = json_text(by, "role") == QLatin1String("exec") ? PeerText::cut(Legacy::exec_label(by))
                                                                           : tr("사장");
        const QString text = json_text(item, "text");
        auto* row = new QWidget(_queue_box);
        row->setObjectName(u"queue_row"_s);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        auto* label = new Elided(row);
        label->setObjectName(u"queue_text"_s);
        // The giver and the text go in through one arg call, which fills both places at once;
        // chained calls would also replace a "%3" standing inside the giver's name.
        label->set_text(tr("%1. %2 · %3").arg(++place).arg(who, PeerText::cut(short_text(text))));
        label->set_color(UiKit::C_DIM);
        label->setToolTip(PeerText::cut(text, PeerText::BLOCK));
        line->addWidget(label, 1);
        if (_can_cancel(by)) {
            const QString id = json_text(item, "id");
            auto* cancel = UiKit::button(line, tr("취소"), nullptr, 28);
            // A render before the answer drops this button, so the answer reaches it through a
            // guarded pointer.
            QPointer<QPushButton> guard(cancel);
            connect(cancel, &QPushButton::clicked, this, [this, guard, id] {
                if (!guard || !bridge)
                    return;
                // Off until the answer, so a second click cannot ask for the same cancel again.
                guard->setEnabled(false);
                const QString name = emp_name;
                QPointer<WorkWindow> self(this);
                bridge->request(u"instructions.cancel"_s, {{u"item"_s, id}}, [self, guard, id, name](const QJsonObject& res) {
                    if (!self)
                        return;
                    if (!res.value(u"ok"_s).toBool()) {
                        if (guard)
                            guard->setEnabled(true);
                        if (!self->isHidden() && self->emp_name == name)
                            self->_view->add_note(colour_note(
                                ERROR_NOTE, tr("줄에서 빼지 못했습니다: %1").arg(PeerText::cut(Failure::reason(res), PeerText::BLOCK))));
                        return;
                    }
                    // _queue now belongs to another employee, so there is nothing to take out of
                    // it.
                    if (self->emp_name != name)
                        return;
                    // Backwards, so a removal does not shift the entries still to be checked. If
                    // an event has already replaced the list without this item, nothing matches.
                    for (qsizetype i = self->_queue.size() - 1; i >= 0; --i) {
                        if (json_text(self->_queue.at(i).toObject(), "id") == id)
                            self->_queue.removeAt(i);
                    }
                    if (self->_queue.isEmpty())
                        self->_queue_note.clear();
                    self->_render_queue();
                });
            });
        }
        box->addWidget(row);
    }
}
