#include "work/work_window.h"
#include "work/work_window_p.h"

#include "core/bridge_client.h"
#include "core/clock.h"
#include "core/failure.h"
#include "core/floor_data.h"
#include "core/json_text.h"
#include "core/legacy.h"
#include "core/markers.h"
#include "core/peer_text.h"
#include "work/chat/chat_images.h"
#include "work/chat/chat_view.h"
#include "work/chat/picture_overlay.h"
#include "work/handoff/handoff.h"
#include "work/laptop_viewer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

using namespace work_window_p;

// --- Conversation ---------------------------------------------------------------------------------------

namespace {

const QColor DECISION_CAPTION(0xff, 0xd9, 0x66);
const QColor CUT_NOTE(0x8a, 0x93, 0xa6);

QString user_text(const QJsonObject& m) { return ChatImages::strip(json_text(m, "text")).trimmed(); }

bool is_user(const QJsonObject& m) { return json_text(m, "role") == QLatin1String("user"); }

// What lines two answers up: an instruction by its text, a reply by being one (a reply may still change).
QStringList window_keys(const QJsonArray& messages) {
    QStringList keys;
    keys.reserve(messages.size());
    for (const QJsonValue& v : messages) {
        const QJsonObject m = v.toObject();
        keys.append(is_user(m) ? QStringLiteral("u:") + user_text(m) : QStringLiteral("r"));
    }
    return keys;
}

// How many messages of `before` left the front of the window by `after`: the fewest whose removal lines
// the rest of `before` up with the start of `after`; 0 when nothing lines up (another conversation).
qsizetype left_the_window(const QStringList& before, const QStringList& after) {
    for (qsizetype gone = 0; gone < before.size(); ++gone) {
        const qsizetype rest = before.size() - gone;
        if (rest > after.size())
            continue;
        bool same = true;
        for (qsizetype i = 0; i < rest && same; ++i)
            same = before.at(gone + i) == after.at(i);
        if (same)
            return gone;
    }
    return 0;
}

// The option letter of the pick and the pick, "A. 그대로" for the first of the options; the pick alone
// when it is none of them.
QString pick_of(const QJsonObject& h) {
    const QString choice = PeerText::cut(json_text(h, "choice"));
    const QJsonArray options = h.value(QStringLiteral("options")).toArray();
    for (qsizetype i = 0; i < options.size() && i < 26; ++i) {
        if (options.at(i).isString() && PeerText::cut(options.at(i).toString()) == choice)
            return QStringLiteral("%1. %2").arg(QChar(u'A' + char16_t(i)), choice);
    }
    return choice;
}

// The reply's text with its ask tags as words for the boss.
QString ask_tags_replaced(const QString& text) {
    QString out;
    qsizetype last = 0;
    auto it = Markers::ASK_OPEN.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += WorkWindow::tr("**%1님에게 물어볼 것** · 아래 카드에서 보낼 수 있어요").arg(m.captured(1));
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out.remove(Markers::ASK_CLOSE);
}

// `m` with its text cut to MESSAGE_MAX_CHARS (as the viewer cuts a text file, so that a reply of
// megabytes costs what a long one does); `whole` gets the length of the text when it was cut, else 0.
QJsonObject cut_message(const QJsonObject& m, qsizetype* whole) {
    const QString text = json_text(m, "text");
    *whole = 0;
    if (text.size() <= WorkWindow::MESSAGE_MAX_CHARS)
        return m;
    QJsonObject out = m;
    out.insert(QStringLiteral("text"), PeerText::cut(text, WorkWindow::MESSAGE_MAX_CHARS));
    *whole = text.size();
    return out;
}

// What of a reply (already cut) becomes its markup: the text without its next-step block and with its
// ask tags replaced; `report` tells whether it carried a next-step block.
QString reply_source(const QJsonObject& m, bool* report) {
    const QString whole = json_text(m, "text").trimmed();
    const QString text = QString(whole).remove(Markers::STEP_BLOCK).trimmed();
    if (report)
        *report = text != whole;
    return ask_tags_replaced(text).trimmed();
}

// The note under a cut message, in its markup and in its plain text.
void add_cut_note(QJsonObject* item, qsizetype whole) {
    const QString note = WorkWindow::tr("… 너무 길어 앞 %1자만 보여 줍니다 (전체 %2자)")
                             .arg(WorkWindow::MESSAGE_MAX_CHARS)
                             .arg(whole);
    item->insert(QStringLiteral("bb"), QString(json_text(*item, "bb") + u'\n' + colour_note(CUT_NOTE, note)));
    item->insert(QStringLiteral("plain"), QString(json_text(*item, "plain") + u'\n' + note));
}

} // namespace

QString WorkWindow::send_caption(const QString& phase) {
    for (const SendCaption& c : SEND_CAPTIONS) {
        if (phase == QLatin1String(c.phase))
            return tr(c.caption);
    }
    return tr(SEND_CAPTIONS[0].caption);
}

bool WorkWindow::_same_person(const QJsonObject& by, const QJsonObject& me) {
    if (me.isEmpty())
        return false;
    const QString a = json_text(by, "account");
    const QString b = json_text(me, "account");
    if (!a.isEmpty() && !b.isEmpty())
        return a == b;
    return Legacy::real_name(by) == Legacy::real_name(me);
}

QJsonObject WorkWindow::_instruction_item(const QJsonObject& m, const QJsonObject& me) {
    const QString raw = json_text(m, "text");
    QJsonArray images;
    // The pictures it carries, then those its text names on lines of their own, which leave the text.
    for (const QJsonValue& rel : m.value(QStringLiteral("images")).toArray()) {
        if (rel.isString() && !ChatImages::rels_in(rel.toString()).isEmpty() && !images.contains(rel))
            images.append(rel);
    }
    for (const QString& rel : ChatImages::rels_in(raw)) {
        if (!images.contains(rel))
            images.append(rel);
    }
    const QString text = images.isEmpty() ? raw : ChatImages::strip(raw);
    QJsonObject item{{QStringLiteral("side"), QString::fromLatin1(ChatView::ME)},
                     {QStringLiteral("bb"), literal_bb(text)},
                     {QStringLiteral("plain"), text}};
    if (!images.isEmpty())
        item.insert(QStringLiteral("images"), images);
    const QJsonObject by = m.value(QStringLiteral("by")).toObject();
    const bool by_exec = json_text(by, "role") == QLatin1String("exec");
    if (m.value(QStringLiteral("pending")).toBool()) {
        item.insert(QStringLiteral("caption"), send_caption(json_text(m, "phase")));
    } else if (by_exec && !_same_person(by, me)) {
        item.insert(QStringLiteral("side"), QString::fromLatin1(ChatView::OTHER));
        item.insert(QStringLiteral("tag"), PeerText::cut(Legacy::exec_label(by)));
    } else if (!by_exec && !me.isEmpty()) {
        item.insert(QStringLiteral("side"), QString::fromLatin1(ChatView::OTHER));
        item.insert(QStringLiteral("tag"), tr("사장"));
    }
    return item;
}

QString WorkWindow::_step_outcome(const QJsonObject& h) {
    const QString status = json_text(h, "status");
    const QString pick = pick_of(h);
    const bool chose = !pick.isEmpty();
    const bool rewind = h.value(QStringLiteral("rewind")).toBool();
    const bool has_to = h.contains(QStringLiteral("to")) && !h.value(QStringLiteral("to")).isNull();
    const QString to = has_to ? PeerText::cut(json_text(h, "toLabel")) : QString();
    const QString from = PeerText::cut(json_text(h, "fromLabel"));
    if (status == QLatin1String("done")) {
        if (rewind)
            return tr("↩ %1님에게 되돌림").arg(to);
        if (!to.isEmpty())
            return chose ? tr("결정함: %1 → %2님에게 넘김").arg(pick, to) : tr("%1님에게 넘김").arg(to);
        const bool boss_done = h.value(QStringLiteral("bossNote")).isString() ||
                               !h.value(QStringLiteral("bossFiles")).toArray().isEmpty();
        if (boss_done)
            return chose ? tr("결정함: %1 · 사장님 할 일 끝냄 → %2님에게 알림").arg(pick, from)
                         : tr("사장님 할 일 끝냄 → %1님에게 알림").arg(from);
        return chose ? tr("결정함: %1 → %2님에게 전달").arg(pick, from) : tr("확인함");
    }
    const bool queued = status == QLatin1String("queued");
    if (queued || status == QLatin1String("delivered")) {
        if (rewind)
            return queued ? tr("↩ %1님에게 되돌림 (전달 대기)").arg(to) : tr("↩ %1님에게 되돌림 (다시 하는 중)").arg(to);
        if (chose)
            return queued ? tr("결정함: %1 → %2님에게 넘김 (전달 대기)").arg(pick, to)
                          : tr("결정함: %1 → %2님에게 넘김 (진행 중)").arg(pick, to);
        return queued ? tr("%1님에게 넘김 (전달 대기)").arg(to) : tr("%1님에게 넘김 (진행 중)").arg(to);
    }
    if (status == QLatin1String("boss"))
        return chose ? tr("결정함: %1 · 사장님 할 일 중").arg(pick) : tr("사장님 할 일 중");
    if (status == QLatin1String("rejected")) {
        const QString why = Legacy::card_why(h);
        if (why == QLatin1String("closed"))
            return tr("카드를 닫음");
        if (why == QLatin1String("replaced"))
            return tr("다음 보고로 대체됨");
        if (why == QLatin1String("reset"))
            return tr("흐름 초기화로 취소됨");
        if (why == QLatin1String("redo"))
            return tr("취소됨 (앞 단계부터 다시 진행)");
        const QString feedback = PeerText::cut(json_text(h, "feedback"), PeerText::BLOCK);
        return feedback.isEmpty() ? tr("반려함") : tr("수정 요청함: %1").arg(feedback);
    }
    return {};
}

QJsonArray WorkWindow::history_items(const QJsonArray& whole_messages, const QString& who, bool step_pending,
                                     const QJsonArray& steps, const QJsonObject& me,
                                     QHash<QString, QString>* markup) {
    // Every text cut before anything below reads it.
    QJsonArray messages;
    QList<qsizetype> wholes;
    for (const QJsonValue& v : whole_messages) {
        qsizetype whole = 0;
        messages.append(v.isObject() ? QJsonValue(cut_message(v.toObject(), &whole)) : v);
        wholes.append(whole);
    }
    // The reports, and among them the decision rows (whose first block does more than ask for a check),
    // each paired with a step record from the newest backwards.
    QList<qsizetype> reports;
    QList<qsizetype> decisions;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const QJsonObject m = messages.at(i).toObject();
        if (!messages.at(i).isObject() || is_user(m))
            continue;
        const QRegularExpressionMatch block = Markers::STEP_BLOCK.match(json_text(m, "text"));
        if (!block.hasMatch())
            continue;
        reports.append(i);
        if (!Markers::is_ask_only(block.captured(1)))
            decisions.append(i);
    }
    QHash<qsizetype, QJsonObject> paired;
    for (qsizetype k = 1; k <= std::min(decisions.size(), steps.size()); ++k)
        paired.insert(decisions.at(decisions.size() - k), steps.at(steps.size() - k).toObject());
    const qsizetype latest = reports.isEmpty() ? -1 : reports.last();

    QHash<QString, QString> kept;
    QJsonArray items;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        if (!messages.at(i).isObject())
            continue;
        const QJsonObject m = messages.at(i).toObject();
        if (is_user(m)) {
            QJsonObject item = _instruction_item(m, me);
            if (wholes.at(i) > 0)
                add_cut_note(&item, wholes.at(i));
            items.append(item);
            continue;
        }
        bool report = false;
        const QString text = reply_source(m, &report);
        QString bb;
        if (markup && markup->contains(text))
            bb = markup->value(text);
        else
            bb = LaptopViewer::markdown_to_bbcode(text, true);
        if (markup)
            kept.insert(text, bb);
        QJsonObject item{{QStringLiteral("side"), QString::fromLatin1(ChatView::THEM)},
                         {QStringLiteral("bb"), bb},
                         {QStringLiteral("plain"), text}};
        if (report && i == latest && step_pending) {
            item.insert(QStringLiteral("caption"),
                        tr("↓ %1님이 사장님 결정을 요청했어요 · 아래 결정 카드에서 고르세요").arg(who));
            item.insert(QStringLiteral("caption_color"), DECISION_CAPTION.name());
        } else if (report) {
            const QString outcome = paired.contains(i) ? _step_outcome(paired.value(i)) : QString();
            item.insert(QStringLiteral("caption"), outcome.isEmpty()
                                                       ? tr("사장님께 결정을 요청했던 답 (이미 처리했어요)")
                                                       : tr("지난 보고 · %1").arg(outcome));
        }
        if (wholes.at(i) > 0)
            add_cut_note(&item, wholes.at(i));
        items.append(item);
    }
    if (markup)
        *markup = kept;
    return items;
}

QString WorkWindow::history_cache_path(const QString& name) {
    return FloorData::path(QStringLiteral("history")) + u'/' + _file_safe(name) + QStringLiteral(".json");
}

QJsonArray WorkWindow::_read_history_cache() const {
    if (emp_name.isEmpty())
        return {};
    QFile f(history_cache_path(emp_name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Missing, empty, not an array or not JSON at all: nothing cached.
    return QJsonDocument::fromJson(f.readAll()).array();
}

void WorkWindow::_write_history_cache() const {
    if (emp_name.isEmpty())
        return;
    QJsonArray last;
    for (qsizetype i = std::max<qsizetype>(0, _messages.size() - CACHE_KEEP); i < _messages.size(); ++i)
        last.append(_messages.at(i));
    write_cache(history_cache_path(emp_name), QJsonDocument(last));
}

int WorkWindow::_user_count(const QString& text) const {
    const QString t = ChatImages::strip(text).trimmed();
    int n = 0;
    for (const QJsonValue& v : _messages) {
        const QJsonObject m = v.toObject();
        if (is_user(m) && user_text(m) == t)
            ++n;
    }
    return n;
}

void WorkWindow::_drop_pending(const QString& text) {
    _pending.removeAll(text);
    _send_phase.remove(text);
    _pending_images.remove(text);
    _sent_base.remove(text);
}

QString WorkWindow::_too_large_text() {
    return tr("대화 기록이 연결 한 번에 받을 수 있는 크기보다 커서 받지 못했어요. 창을 다시 열면 한 번 더 받아 봅니다.");
}

void WorkWindow::_load_history() {
    if (!bridge || emp_name.isEmpty() || _history_too_large)
        return;
    const int serial = ++_history_serial;
    _history_wait_ms = clock->mono_ms();
    QPointer<WorkWindow> self(this);
    bridge->request(
        QStringLiteral("history"), {{QStringLiteral("name"), emp_name}, {QStringLiteral("limit"), HISTORY_LIMIT}},
        [self, serial](const QJsonObject& res) {
            if (!self || serial != self->_history_serial)
                return; // a newer request is on its way
            self->_history_wait_ms = -1;
            if (self->isHidden())
                return;
            const QJsonValue messages =
                res.value(QStringLiteral("result")).toObject().value(QStringLiteral("messages"));
            // An answer without its list of messages is as good as none: what shows, and the cache, stay.
            if (!res.value(QStringLiteral("ok")).toBool() || !messages.isArray()) {
                // Asked again after every reconnect, such an answer would cost the connection each time.
                const bool too_large = json_text(res, "code") == QLatin1String(BridgeClient::TOO_LARGE);
                if (too_large)
                    self->_history_too_large = true;
                if (self->_messages.isEmpty()) {
                    self->_history_error = too_large ? _too_large_text() : Failure::reason(res);
                    self->_render();
                } else {
                    self->_stale = true;
                }
                self->_update_activity();
                return;
            }
            self->_stale = false;
            self->_history_current = true;
            self->_history_error.clear();
            // Copies that left the front of the window no longer count as there when it was sent.
            const QStringList pending = self->_pending;
            if (!pending.isEmpty()) {
                const QStringList before = window_keys(self->_messages);
                const qsizetype gone = left_the_window(before, window_keys(messages.toArray()));
                for (const QString& t : pending) {
                    const int left = int(before.mid(0, gone).count(QStringLiteral("u:") + ChatImages::strip(t).trimmed()));
                    if (left > 0)
                        self->_sent_base.insert(t, std::max(0, self->_sent_base.value(t, 0) - left));
                }
            }
            self->_messages = messages.toArray();
            self->_write_history_cache();
            // A pending send is confirmed by a copy of its text that was not there when it was sent.
            for (const QString& t : pending) {
                const int now = self->_user_count(t);
                const int base = self->_sent_base.value(t, 0);
                if (now > base)
                    self->_drop_pending(t);
                else if (now < base)
                    self->_sent_base.insert(t, now); // older copies left the answer's window
            }
            // What is kept beside a pending text goes with it.
            QStringList kept = self->_send_phase.keys() + self->_pending_images.keys() + self->_sent_base.keys();
            for (const QString& k : std::as_const(kept)) {
                if (!self->_pending.contains(k))
                    self->_drop_pending(k);
            }
            self->_update_activity();
            self->_render_converted();
        });
}

bool WorkWindow::_convert_replies(qint64 budget_ns) {
    QElapsedTimer spent;
    spent.start();
    // The source of each reply is remembered by its text as it came, so that an answer polled again
    // costs no second reading of its markers.
    QHash<QString, QString> sources;
    bool done = true;
    int converted = 0;
    for (qsizetype i = _messages.size() - 1; i >= 0; --i) {
        const QJsonObject m = _messages.at(i).toObject();
        if (!_messages.at(i).isObject() || is_user(m))
            continue;
        const QString came = json_text(m, "text");
        QString text = _reply_sources.value(came);
        if (!_reply_sources.contains(came)) {
            qsizetype whole = 0;
            text = reply_source(cut_message(m, &whole), nullptr);
        }
        sources.insert(came, text);
        if (_markup.contains(text))
            continue;
        if (converted > 0 && spent.nsecsElapsed() >= budget_ns) {
            done = false;
            continue;
        }
        _markup.insert(text, LaptopViewer::markdown_to_bbcode(text, true));
        ++converted;
    }
    _reply_sources = sources;
    return done;
}

void WorkWindow::_render_converted() {
    // A long conversation's Markdown is turned into markup over as many turns as it takes, newest first,
    // so that no turn holds the event loop for long; it shows once all of it is ready. What shows is
    // always the latest answer's: a newer answer takes the work over.
    const int serial = ++_convert_serial;
    if (_convert_replies(convert_budget_ns)) {
        _render();
        _update_activity();
        return;
    }
    QPointer<WorkWindow> self(this);
    QTimer::singleShot(0, this, [self, serial] {
        if (self && serial == self->_convert_serial && !self->isHidden())
            self->_render_converted();
    });
}

// Whether the question card shows below (an executive is shown the wait, not the card).
bool WorkWindow::_question_shown() const { return prompt_view(employee, !_me.isEmpty(), QString()).question; }

void WorkWindow::_render() {
    if (!_history_error.isEmpty() && _messages.isEmpty()) {
        _view->show_message(colour_note(ERROR_NOTE, tr("기록을 불러올 수 없습니다: %1").arg(_history_error)));
        return;
    }
    QJsonArray messages = _messages;
    // The question pointer: the latest reply that asks points to the question card below.
    if (_question_shown()) {
        for (qsizetype i = messages.size() - 1; i >= 0; --i) {
            QJsonObject m = messages.at(i).toObject();
            if (json_text(m, "role") != QLatin1String("assistant"))
                continue;
            const QString text = json_text(m, "text");
            const qsizetype at = text.indexOf(QStringLiteral("❓"));
            if (at >= 0) {
                const QString before = text.left(at).trimmed();
                const QString pointer = tr("↓ %1님이 질문했어요 · 아래 카드에서 답해 주세요").arg(_label());
                m.insert(QStringLiteral("text"), before.isEmpty() ? pointer : before + QStringLiteral("\n\n") + pointer);
                messages.replace(i, m);
            }
            break;
        }
    }
    for (const QString& t : std::as_const(_pending)) {
        QJsonObject m{{QStringLiteral("role"), QStringLiteral("user")},
                      {QStringLiteral("text"), t},
                      {QStringLiteral("pending"), true},
                      {QStringLiteral("phase"), _send_phase.value(t, QStringLiteral("sending"))}};
        m.insert(QStringLiteral("images"), QJsonArray::fromStringList(_pending_images.value(t)));
        messages.append(m);
    }
    const bool follow = _stick || _at_bottom();
    const int noted = _view->get_v_scroll_bar() ? _view->get_v_scroll_bar()->value() : 0;
    if (messages.isEmpty()) {
        _view->show_message(literal_bb(tr("아직 대화가 없습니다. 아래에 업무를 적어 보내세요.")));
    } else {
        QList<QJsonObject> steps;
        for (const QJsonValue& v : std::as_const(_steps))
            steps.append(v.toObject());
        std::stable_sort(steps.begin(), steps.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return json_text(a, "createdAt") < json_text(b, "createdAt");
        });
        QJsonArray sorted;
        for (const QJsonObject& h : std::as_const(steps))
            sorted.append(h);
        QJsonArray items = history_items(messages, _label(), _step_pending(), sorted, _me, &_markup);
        if (_text_size != TEXT_SIZE) {
            for (qsizetype i = 0; i < items.size(); ++i) {
                QJsonObject item = items.at(i).toObject();
                item.insert(QStringLiteral("bb"), _scale_bb(json_text(item, "bb"), _text_size));
                items.replace(i, item);
            }
        }
        _view->set_items(items);
    }
    if (follow) {
        _scroll_bottom();
    } else {
        _hold_value = noted;
        _hold_frames = HOLD_FRAMES;
    }
}

// --- Scroll keeping ---------------------------------------------------------------------------------------

bool WorkWindow::_at_bottom(double slack) const {
    const QScrollBar* bar = _view->get_v_scroll_bar();
    return !bar || bar->maximum() - bar->value() <= slack;
}

void WorkWindow::_set_scroll(int value) {
    QScrollBar* bar = _view->get_v_scroll_bar();
    if (!bar)
        return;
    _scrolling = true;
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
    _scrolling = false;
}

void WorkWindow::_scroll_bottom() {
    _stick = true;
    _hold_frames = 0;
    _stick_frames = STICK_FRAMES;
    if (const QScrollBar* bar = _view->get_v_scroll_bar())
        _set_scroll(bar->maximum());
}

void WorkWindow::_on_scrolled(int value) {
    const QScrollBar* bar = _view->get_v_scroll_bar();
    const bool clamped = value == bar->maximum() && _last_scroll > value; // the range shrank under it
    _last_scroll = value;
    // The window's own moves, and those the view makes as its rows come and go, are not the reader's.
    if (_scrolling || clamped || _range_moved)
        return;
    _stick = _at_bottom();
    _hold_frames = 0;
}

// --- Picture overlay --------------------------------------------------------------------------------------

void WorkWindow::_open_image(const QString& rel) {
    delete _overlay;
    auto* overlay = new PictureOverlay(window());
    _overlay = overlay;
    overlay->show();
    overlay->raise();
    overlay->setFocus();
    QPointer<PictureOverlay> alive(overlay);
    ChatImages::texture(
        bridge, emp_name, rel,
        [alive](const QPixmap& picture, const QString& error) {
            if (!alive)
                return; // closed meanwhile
            if (picture.isNull())
                alive->set_failed(error);
            else
                alive->set_picture(picture);
        },
        false);
}

QString WorkWindow::conversation_text() const {
    if (!_view->message().isEmpty())
        return plain_of_bb(_view->message());
    QStringList parts;
    for (const QJsonValue& v : _view->items())
        parts.append(json_text(v.toObject(), "plain"));
    for (const QString& n : _view->notes())
        parts.append(plain_of_bb(n));
    return parts.join(QStringLiteral("\n\n"));
}

