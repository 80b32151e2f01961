/*
 * Sends what is typed and attached, shows it at once as pending, and follows each text until it is
 * delivered, queued or put back into the input. _send enters the text in _pending, _send_phase,
 * _sent_base and _pending_images, which are all keyed by the text itself and have to be kept in
 * step. The answer marks it SENT, hands it to _sent_queued or returns it through _give_up; a
 * timeout leaves it UNCONFIRMED with an entry in _give_up_waits, which _give_up_due settles later.
 * Replies compare the _opening they captured, so a late one does not disturb a newer conversation.
 * _update_activity draws the activity line, typing bubble and buttons from this same state.
 */
#include "work/work_window.h"
#include "work/work_window_p.h"

#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "core/clock.h"
#include "core/config_file.h"
#include "core/drafts.h"
#include "core/failure.h"
#include "core/floor_data.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/states.h"
#include "core/text_hash.h"
#include "core/ui_kit.h"
#include "core/web_link.h"
#include "work/chat/chat_images.h"
#include "work/chat/chat_view.h"
#include "work/chat/picture_overlay.h"
#include "work/chat/rich_text.h"
#include "work/laptop_viewer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QInputMethod>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <cmath>

using namespace work_window_p;

namespace {

const QColor AMBER(255, 184, 77);
const QColor LIGHT_BLUE(142, 197, 255);
const QColor ORANGE(255, 154, 77);
const QColor GREY(154, 160, 170);

// The phases of a text in _pending: it starts as SENDING and becomes SENT or UNCONFIRMED. One that
// was queued or failed has no phase, as it leaves _pending.
const QString SENDING = QStringLiteral("sending");
const QString SENT = QStringLiteral("sent");
const QString UNCONFIRMED = QStringLiteral("unconfirmed");

// `text` put back after what is already written: the whole of it when that is blank, else after it less
// its trailing breaks and blanks, a blank line between.
QString after_written(const QString& written, const QString& text) {
    // "a\n" with "b" gives "a\n\nb"; a blank input gives "b" alone, with no empty lines before it.
    if (written.trimmed().isEmpty())
        return text;
    static const QRegularExpression trailing(QStringLiteral("\\s+$"));
    return QString(written).remove(trailing) + QStringLiteral("\n\n") + text;
}

// A queued instruction's text as a pending send's is compared: picture lines removed, trimmed.
QString queued_text(const QJsonValue& item) { return ChatImages::strip(json_text(item.toObject(), "text")).trimmed(); }

// _send clears the draft and _keep_unsent writes it under this one key; a change here must reach
// whatever else reads the stored drafts.
QString draft_key(const QString& name) { return QStringLiteral("input:") + name; }

QString colour_css(const QColor& c) { return QStringLiteral("color: %1;").arg(c.name()); }

} // namespace

// --- Sending ------------------------------------------------------------------------------------------

void WorkWindow::_send(bool skip_gate) {
    // Runs up to twice for one send: first to pass the checks and start the login gate, then with
    // skip_gate set once the gate lets it through. The refusals before the gate change neither the
    // input nor the attachments, so the user can correct them and press again.
    QString text = _input->toPlainText().trimmed();
    const QStringList pictures = _ready_attach();
    if ((text.isEmpty() && pictures.isEmpty()) || emp_name.isEmpty())
        return;
    if (_attach_uploading()) {
        _view->add_note(colour_note(HINT_NOTE, tr("그림을 올리는 중이에요. 다 올라가면 다시 보내 주세요")));
        return;
    }
    if (_attach_failed()) {
        _view->add_note(colour_note(HINT_NOTE, tr("올리지 못한 그림이 있어요. ×로 빼고 보내 주세요")));
        return;
    }
    // Pictures alone still need a text, because the text is the key under which the send is
    // tracked.
    if (text.isEmpty())
        text = tr("이 이미지를 보고 무엇인지 설명해 주세요.");
    if (!skip_gate && login_gate) {
        // The gate may show its sign-in first; the send then takes the input as it is by then. Until the
        // gate runs the send or drops it (a cancelled sign-in), the activity line says it is checking.
        QPointer<WorkWindow> self(this);
        const int serial = ++_gate_serial;
        _gate_since_ms = clock->mono_ms();
        // Owns no object; it is there for its deleter, which runs when the last copy goes. The
        // gate's callback holds a copy, so the checking state ends whether the gate calls it or
        // throws it away. The serial keeps an older gate from ending the check of a newer one.
        const std::shared_ptr<void> over(nullptr, [self, serial](void*) {
            if (self && self->_gate_serial == serial) {
                self->_gate_since_ms = -1;
                self->_update_activity();
            }
        });
        _update_activity();
        login_gate([self, serial, over] {
            // The window opened since (another employee, another floor): that send is not this one's.
            if (!self || self->_gate_serial != serial)
                return;
            // Reset before the second pass, so that its _update_activity shows the sending line
            // and not the checking one.
            self->_gate_since_ms = -1;
            self->_send(true);
        });
        return;
    }
    // The same text is already on its way. A second entry would share its phase, count and
    // pictures, so this one is refused and stays in the input.
    if (_pending.contains(text))
        return;

    _input->clear();
    _fit_input();
    if (_talk) {
        _talk = false;
        _sync_compose();
    }
    Drafts::set_value(draft_key(emp_name), QJsonValue());
    set_suggestion(QString());

    _pending.append(text);
    _send_phase.insert(text, SENDING);
    // How often this text stands in the conversation before the send. With a base of 2, a later
    // count of 3 shows that it arrived, while 2 shows that it did not.
    _sent_base.insert(text, _user_count(text));
    if (!pictures.isEmpty())
        _pending_images.insert(text, pictures);
    _take_attach();
    _stick = true;
    _render();
    _update_activity();

    // Copied now, because the window can show another employee by the time the answer comes.
    const QString name = emp_name;
    const QString label = _label();
    const int opening = _opening;
    const int base = _sent_base.value(text);
    // How many equal texts were queued before this send, so that _give_up_unless_queued does not
    // take an older one for it.
    const int queue_base = _queue_count(_queue, text);
    QPointer<WorkWindow> self(this);
    // Handles the bridge's answer, or the failure made below when there is no bridge. It first
    // sorts out an answer that belongs to an earlier opening, then one whose text is no longer
    // pending, and only then changes the phase.
    const auto answered = [self, name, label, text, opening, base, queue_base, pictures](const QJsonObject& res) {
        if (!self)
            return;
        const bool ok = res.value(QStringLiteral("ok")).toBool();
        const bool timeout = res.value(QStringLiteral("timeout")).toBool();
        // Without an answer it may still have arrived: the history has until the give-up to show it.
        const auto wait = [&] {
            // The send's own timeout has already passed here, so only the rest is added, in
            // milliseconds; counted from the send, the whole wait comes to SEND_GIVE_UP.
            self->_give_up_waits.append({name, label, opening, base, queue_base, text, pictures, Failure::reason(res),
                                         self->clock->mono_ms() + qRound64((SEND_GIVE_UP - SEND_TIMEOUT) * 1000)});
        };
        // A success needs nothing more here. A timeout on the same employee can still be checked
        // against the reloaded history; for another employee there is no history at hand, so the
        // text is kept at once.
        if (self->_opening != opening) {
            // Opened again meanwhile: what did not go through is kept, never dropped.
            if (!ok && timeout && self->emp_name == name)
                wait();
            else if (!ok)
                self->_keep_unsent(name, label, text, pictures, Failure::reason(res));
            return;
        }
        // A successful stop empties _pending, so an answer that comes after it has nothing left to
        // update.
        if (!self->_pending.contains(text))
            return;
        if (!ok) {
            // A plain refusal means that the text did not go through, so it returns to the input
            // now; a timeout leaves that open.
            if (!timeout) {
                self->_give_up(text, Failure::reason(res));
                return;
            }
            self->_send_phase.insert(text, UNCONFIRMED);
            wait();
            self->_render();
            self->_update_activity();
            return;
        }
        const QJsonObject result = res.value(QStringLiteral("result")).toObject();
        if (!result.value(QStringLiteral("queued")).toBool()) {
            self->_send_phase.insert(text, SENT);
            self->_render();
            self->_update_activity();
            return;
        }
        // A missing position becomes 0, which tells _sent_queued to use the length of the queue.
        const QJsonValue position = result.value(QStringLiteral("position"));
        self->_sent_queued(label, text, result.value(QStringLiteral("item")), position.isDouble() ? position.toInt() : 0);
    };
    QJsonObject args{{QStringLiteral("name"), name}, {QStringLiteral("text"), text}};
    if (!pictures.isEmpty())
        args.insert(QStringLiteral("images"), QJsonArray::fromStringList(pictures));
    if (bridge)
        bridge->request(QStringLiteral("send"), args, answered, SEND_TIMEOUT);
    else
        answered(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)));
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    if (_input->hasFocus()) {
        _input->clearFocus();
        if (QInputMethod* im = QGuiApplication::inputMethod())
            im->hide();
    }
#endif
}

// Moves a text from the pending sends to the queue box. It is reached from a direct answer, and
// from _give_up_unless_queued when a lost answer turns out to have been a queued one.
void WorkWindow::_sent_queued(const QString& label, const QString& text, const QJsonValue& item, int position) {
    _drop_pending(text);
    const QString id = json_text(item.toObject(), "id");
    // An event or a fetched list may have brought the item before this call; comparing ids keeps
    // it from standing in the queue twice.
    const bool known = std::any_of(_queue.begin(), _queue.end(), [&id](const QJsonValue& q) {
        return json_text(q.toObject(), "id") == id;
    });
    if (item.isObject() && !known)
        _queue.append(item);
    const QString state = json_text(employee, "state");
    if (state == QLatin1String("needs_trust"))
        _queue_note = tr("%1님이 폴더 신뢰를 기다리고 있어요. 신뢰를 허락하면 보낼게요").arg(label);
    else if (state == QLatin1String("starting"))
        _queue_note = tr("%1님이 준비되면 보낼게요").arg(label);
    else
        _queue_note = tr("앞에 일이 있어 줄을 섰습니다 (%1번째)").arg(position > 0 ? position : int(_queue.size()));
    _render();
    _render_queue();
    _update_activity();
}

// Both sides lose their picture lines first, so a text sent with pictures still matches its queued
// form.
int WorkWindow::_queue_count(const QJsonArray& items, const QString& text) {
    const QString t = ChatImages::strip(text).trimmed();
    return int(std::count_if(items.begin(), items.end(), [&t](const QJsonValue& q) { return queued_text(q) == t; }));
}

// Last check before an unconfirmed text goes back to the input. It ends in _sent_queued when the
// text is found in the queue, else in _give_up.
void WorkWindow::_give_up_unless_queued(const GiveUpWait& wait) {
    // The answer may have been lost while the home PC queued the instruction; sending it again would
    // queue it twice. The queue as the home PC holds it now tells, or the one the events kept.
    const auto decide = [this, wait](const QJsonArray& items) {
        const QString t = ChatImages::strip(wait.text).trimmed();
        qsizetype at = -1;
        // Skips as many equal texts as were queued before the send. With a base of 1 and a queue
        // of a, b, a, the first a brings seen to 1 and is passed over; the second brings it to 2,
        // so at is 2 and the position 3.
        int seen = 0;
        for (qsizetype i = 0; i < items.size() && at < 0; ++i) {
            if (queued_text(items.at(i)) == t && ++seen > wait.queue_base)
                at = i;
        }
        if (at < 0)
            return _give_up(wait.text, wait.why);
        _sent_queued(wait.label, wait.text, items.at(at), int(at) + 1);
    };
    // The queue cannot be asked for here, so the last one known decides.
    if (_api < 3 || !bridge || !bridge->is_open())
        return decide(_queue);
    QPointer<WorkWindow> self(this);
    bridge->request(
        QStringLiteral("instructions.list"), {{QStringLiteral("name"), wait.name}},
        [self, wait, decide](const QJsonObject& res) {
            // Checked again because the list takes time: a new opening, a stop or a late change of
            // phase may have settled this text meanwhile.
            if (!self || self->_opening != wait.opening || !self->_pending.contains(wait.text) ||
                self->_send_phase.value(wait.text) != UNCONFIRMED)
                return;
            const QJsonValue items = res.value(QStringLiteral("result")).toObject().value(QStringLiteral("items"));
            if (!res.value(QStringLiteral("ok")).toBool() || !items.isArray())
                return decide(self->_queue);
            // Stored before deciding, so _sent_queued finds the item already there and does not
            // append it again.
            self->_queue = items.toArray();
            if (self->_queue.isEmpty())
                self->_queue_note.clear();
            self->_render_queue();
            decide(self->_queue);
        },
        SEND_TIMEOUT);
}

// Ends a send as failed: takes the text out of all four records and puts it behind whatever was
// typed since, with its pictures back in the strip.
void WorkWindow::_give_up(const QString& text, const QString& why) {
    _pending.removeAll(text);
    _send_phase.remove(text);
    _sent_base.remove(text);
    // take also removes the entry, and gives an empty list for a text sent without pictures.
    _restore_attach(_pending_images.take(text));
    _input->setPlainText(after_written(_input->toPlainText(), text));
    _input->moveCursor(QTextCursor::End);
    _fit_input();
    _render();
    _update_activity();
    _view->add_note(colour_note(
        ERROR_NOTE, tr("보내지 못했습니다: %1\n쓰신 글은 입력칸에 다시 넣어 두었습니다. 네트워크를 확인하고 [말하기]를 다시 눌러 주세요.")
                        .arg(PeerText::cut(why, PeerText::BLOCK))));
    _update_suggestion_chip();
}

// Saves a text whose send belongs to an earlier opening. If its employee is shown again it goes
// through _give_up into the live input; otherwise it joins that employee's stored draft.
void WorkWindow::_keep_unsent(const QString& name, const QString& label, const QString& text,
                              const QStringList& pictures, const QString& why) {
    if (emp_name == name) {
        // The same employee again: the input is its draft and the strip its pictures. A send of the same
        // text in flight speaks for itself.
        if (!_pending.contains(text)) {
            // _give_up takes the pictures from this map, so they have to be in it before the call.
            if (!pictures.isEmpty())
                _pending_images.insert(text, pictures);
            _give_up(text, why);
        }
        return;
    }
    // Added to the stored draft rather than written over it, so text already waiting there is
    // kept.
    Drafts::set_value(draft_key(name), after_written(Drafts::get_value(draft_key(name)).toString(), text));
    if (!pictures.isEmpty()) {
        // The pictures wait with the text; the next opening of that employee puts them back in the strip.
        QJsonArray kept = Drafts::get_value(pictures_draft_key(name)).toArray();
        for (const QString& rel : pictures) {
            // Several failed sends may carry the same picture; it is stored once.
            if (!kept.contains(rel))
                kept.append(rel);
        }
        Drafts::set_value(pictures_draft_key(name), kept);
    }
    emit toast_requested(tr("%1님에게 보내지 못한 글을 입력칸에 다시 넣어 두었어요").arg(label));
}

// Settles the waits whose time has come, given the present time on the clock that set due_ms. The
// index moves on only past an entry that stays, since removing one brings the next to the same
// place.
void WorkWindow::_give_up_due(qint64 now) {
    for (qsizetype i = 0; i < _give_up_waits.size();) {
        if (_give_up_waits.at(i).due_ms > now) {
            ++i;
            continue;
        }
        const GiveUpWait& due = _give_up_waits.at(i);
        // Opened again on the same employee: the new opening's history tells whether it arrived.
        if (due.opening != _opening && due.name == emp_name && !_history_current) {
            ++i;
            continue;
        }
        // Copied out before it is settled, because takeAt ends the reference above and the calls
        // below must not meet this entry again.
        const GiveUpWait wait = _give_up_waits.takeAt(i);
        if (wait.opening == _opening) {
            // A text that has left _pending or is no longer UNCONFIRMED was settled by other
            // means, and its wait is simply dropped.
            if (_pending.contains(wait.text) && _send_phase.value(wait.text) == UNCONFIRMED)
                _give_up_unless_queued(wait);
        } else if (emp_name != wait.name || _user_count(wait.text) <= wait.base) {
            // Reached when another employee is shown, or when the history holds the text no more
            // often than before the send. A higher count means that it arrived, and nothing is
            // kept.
            _keep_unsent(wait.name, wait.label, wait.text, wait.pictures, wait.why);
        }
    }
}

// --- The activity row, the typing bubble and the stop ---------------------------------------------------

void WorkWindow::_build_typing(QLayout* tail_box) {
    // The row and its stop button start hidden; _update_activity shows them.
    _typing_row = new QWidget(_view->tail());
    _typing_row->setObjectName(QStringLiteral("_typing_row"));
    auto* row = new QHBoxLayout(_typing_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Drawn like the employee's bubbles: their fill and ink, round but for the corner at its foot.
    const ChatView::Side& them = ChatView::side_of(QString::fromLatin1(ChatView::THEM));
    _typing = new QLabel(_typing_row);
    _typing->setObjectName(QStringLiteral("_typing"));
    _typing->setTextFormat(Qt::PlainText);
    // The corner rule has to follow the general radius, which would otherwise override it.
    _typing->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: %3px;"
                                          " border-bottom-left-radius: %4px; padding: %5px %6px; }")
                               .arg(UiKit::css(them.fill), UiKit::css(them.ink))
                               .arg(ChatView::ROUND)
                               .arg(ChatView::TAIL)
                               .arg(ChatView::PAD_Y)
                               .arg(ChatView::PAD_X));
    // The bubble's text grows with its beat and its seconds, and wraps where the row is narrow; the stop
    // sits at the row's end, so it never moves under the pointer.
    _typing->setWordWrap(true);
    row->addWidget(_typing, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch(1);
    _stop_btn = UiKit::button(row, tr("멈추기"), [this] { _press_stop(); }, 32);
    _stop_btn->setObjectName(QStringLiteral("_stop_btn"));
    _stop_btn->hide();
    _typing_row->hide();
    tail_box->addWidget(_typing_row);
}

// Redraws everything that depends on the employee's state, the pending sends, the gate and the
// connection. It has to be called after a change to any of these, and it reads _dots for the
// moving parts.
void WorkWindow::_update_activity() {
    bool sending = false;
    bool sent = false;
    bool unconfirmed = false;
    for (const QString& p : std::as_const(_pending)) {
        // A pending text without a phase counts as still sending.
        const QString phase = _send_phase.value(p, SENDING);
        unconfirmed = unconfirmed || phase == UNCONFIRMED;
        sent = sent || phase == SENT;
        sending = sending || (phase != SENT && phase != UNCONFIRMED);
    }
    const QString state = json_text(employee, "state");
    const bool offline = state == QLatin1String("offline");
    const bool working = state == QLatin1String("working");
    const bool fired = employee.value(QStringLiteral("fired")).toBool();
    const QString who = _label();

    _revive_btn->setVisible(offline && !fired);

    const bool checking = _gate_since_ms >= 0;
    // An unconfirmed send does not block the button, so another text can go out while the first is
    // being checked.
    _send_button->setEnabled(!offline && !sending && !checking);

    // None to three dots: a _dots of 6 gives two.
    const QString dots(_dots % 4, u'.');
    QString line;
    QColor colour = GREY;
    // The order is the priority. A failed stop comes first, then the gate, then an unconfirmed
    // send before one still under way. The delivered line gives way once the employee works, as
    // the typing bubble then shows it.
    if (!_stop_error.isEmpty()) {
        line = _stop_error;
        colour = AMBER;
    } else if (checking && clock->mono_ms() - _gate_since_ms >= qRound64(SEND_TIMEOUT * 1000)) {
        line = tr("⚠ 집 PC가 답하지 않습니다. 네트워크를 확인하는 중%1").arg(dots);
        colour = AMBER;
    } else if (checking) {
        line = tr("↑ 보내기 전에 로그인 상태를 확인하는 중%1").arg(dots);
        colour = HINT_NOTE;
    } else if (unconfirmed) {
        line = tr("⚠ 전송이 확인되지 않았습니다. 네트워크를 확인하는 중%1").arg(dots);
        colour = AMBER;
    } else if (sending) {
        line = tr("↑ 보내는 중%1").arg(dots);
        colour = HINT_NOTE;
    } else if (!working && sent) {
        line = tr("✓ 전달됨 · %1님이 받는 중%2").arg(who, dots);
        colour = LIGHT_BLUE;
    }
    // This and the two connection notices with an empty-line test fill the row only when nothing
    // above has claimed it.
    if (offline && !fired && line.isEmpty()) {
        const QString why = PeerText::cut(States::offline_reason(employee));
        line = why.isEmpty() ? tr("%1님이 퇴근 상태예요. [다시 출근]을 누르면 하던 대화를 이어받아요.").arg(who)
                             : tr("%1님이 퇴근 상태예요 (%2). [다시 출근]을 누르면 하던 대화를 이어받아요.").arg(who, why);
        colour = ORANGE;
    }
    if (_history_too_large && line.isEmpty() && !_messages.isEmpty()) {
        line = _too_large_text();
        colour = AMBER;
    } else if (_stale && line.isEmpty()) {
        line = tr("연결이 끊겨 마지막으로 받은 대화를 보여 줍니다. 다시 연결되면 새로 고칩니다.");
        colour = GREY;
    } else if (_stale && working) {
        line = tr("연결이 끊겼습니다. 다시 연결되면 %1님이 아직 일하는 중인지 확인합니다.").arg(who);
        colour = GREY;
    }
    _activity->setText(line);
    _activity->setStyleSheet(colour_css(colour));
    _activity->setVisible(!line.isEmpty());
    // isHidden tells the button's own setting; isVisible would also be false while a parent is
    // hidden, so it could not tell whether the row is needed.
    _activity_row->setVisible(!line.isEmpty() || !_revive_btn->isHidden());

    // The typing bubble, while the employee works and what is shown is current.
    const bool typing = working && !_stale;
    if (typing) {
        static const char* const BEAT[] = {"●  ·  ·", "·  ●  ·", "·  ·  ●", "·  ·  ·"};
        const QString beat = QString::fromUtf8(BEAT[_dots % 4]);
        // Whole seconds, rounded down: 12,500 ms gives 12. Without a start time it is 0.
        const qint64 secs = _work_since_ms > 0 ? (clock->mono_ms() - _work_since_ms) / 1000 : 0;
        _typing->setText(secs >= TYPING_SECONDS_AFTER ? tr("%1  생각하며 일하는 중  ·  %2초").arg(beat).arg(secs)
                                                      : tr("%1  생각하며 일하는 중").arg(beat));
        // On one line while the row has room beside the stop; wrapped only where it has not.
        int one_line = _typing->fontMetrics().horizontalAdvance(_typing->text()) + 2 * ChatView::PAD_X + 12;
        // The 8 is the row's spacing from _build_typing. In a row 300 wide with a stop of 90 there
        // is room for 202, so a longer line is held to 202 and wraps. Before the row has a width
        // there is no limit.
        if (const int room = _typing_row->width() - 8 - (_stop_btn->isHidden() ? 0 : _stop_btn->sizeHint().width());
            _typing_row->width() > 0 && room > 0)
            one_line = std::min(one_line, room);
        _typing->setMinimumWidth(one_line);
    }
    // Equal means that the row is in the wrong state: it should show but is hidden, or the other
    // way round. Otherwise nothing changes and the view does not scroll.
    if (typing == _typing_row->isHidden()) {
        _typing_row->setVisible(typing);
        if (_stick)
            _scroll_bottom(); // the end stays in view as the tail grows or shrinks
    }
    const bool stoppable = typing && _can_cancel(employee.value(QStringLiteral("instructor")).toObject());
    // Without this, an armed button would come back armed for the next job and stop it at the
    // first press.
    if (!stoppable && _stop_armed)
        _disarm_stop();
    _stop_btn->setVisible(stoppable);
}

// The first press only arms the button and changes its label; the second sends the stop.
void WorkWindow::_press_stop() {
    if (!_stop_armed) {
        _stop_armed = true;
        _stop_armed_ms = clock->mono_ms();
        _stop_btn->setText(tr("한 번 더 누르면 멈춰요"));
        _stop_btn->setStyleSheet(colour_css(AMBER));
        _stop_btn->setToolTip(tr("%1님이 하던 일을 멈춥니다. 이미 고친 파일은 그대로 남아요.").arg(_label()));
        return;
    }
    _disarm_stop();
    _stop_error.clear();
    if (!bridge || emp_name.isEmpty())
        return;
    // Turned off after the bridge check, since only an answer turns it on again.
    _stop_btn->setEnabled(false);
    const int opening = _opening;
    QPointer<WorkWindow> self(this);
    bridge->request(QStringLiteral("stop"), {{QStringLiteral("name"), emp_name}},
                    [self, opening](const QJsonObject& res) {
                        if (!self)
                            return;
                        // Comes before the opening check, because the one button serves every
                        // opening and would stay off if this returned first.
                        self->_stop_btn->setEnabled(true);
                        if (self->_opening != opening)
                            return;
                        if (!res.value(QStringLiteral("ok")).toBool()) {
                            self->_stop_error = PeerText::cut(Failure::reason(res, tr("멈추지 못했어요")));
                        } else {
                            // The four records go together. Answers and waits still open for these
                            // texts then find them gone from _pending and leave the input alone.
                            self->_pending.clear();
                            self->_send_phase.clear();
                            self->_pending_images.clear();
                            self->_sent_base.clear();
                            self->_render();
                        }
                        self->_update_activity();
                    });
}

// The flag is cleared even when there is no button yet to reset.
void WorkWindow::_disarm_stop() {
    _stop_armed = false;
    if (!_stop_btn)
        return;
    _stop_btn->setText(tr("멈추기"));
    _stop_btn->setStyleSheet(QString());
    _stop_btn->setToolTip(QString());
}
