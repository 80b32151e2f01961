// WorkWindow: the card tray at the end of the conversation. It keeps the open employee's live handoff
// records, draws steps, asks and plans through StepCard::build and the other kinds as the collaboration
// request card, and hides the input behind a card that waits for the boss unless he chooses to talk.
#include "work/work_window.h"
#include "work/work_window_p.h"

#include "core/bridge_client.h"
#include "core/json_text.h"
#include "core/markers.h"
#include "core/peer_text.h"
#include "core/ui_kit.h"
#include "work/ask_relay.h"
#include "work/handoff/handoff.h"
#include "work/handoff/handoff_requests.h"
#include "work/handoff/step_card.h"
#include "work/viewer/cut_label.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace work_window_p;

namespace {

// Records come in singly through on_handoff or as a list through _load_handoffs, and both store
// them by id with _store_handoff. Changes then lead to _refresh_handoffs, which rebuilds the tray
// first and afterwards brings the compose row, the suggestion chip and the conversation in line
// with it. The rebuild compares what each card was drawn from with what it would be drawn from
// now, and keeps the widget when the two match. A decision taken on a card returns the same way,
// as a new record in _cards or as a failure text in _card_failures.
const QColor CARD_FILL = QColor::fromRgbF(0.15, 0.18, 0.26);
const QColor COLLAB_EDGE(0x8a, 0xb4, 0xff);
constexpr int TEXT_LINES = 2;

QLabel* line(QVBoxLayout* into, const QString& text, const QColor& colour) {
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(UiKit::css(colour)));
    into->addWidget(l);
    return l;
}

// The records that StepCard::build draws; the compose row waits behind them while they are pending.
bool drawn_as_step_card(const Handoff& h) {
    return h.is_step() || h.is_ask() || h.is_plan();
}

} // namespace

// Takes a record only while the window shows and only from the open employee. The rebuild is put
// off, so several records arriving in one turn of the event loop cost one rebuild.
void WorkWindow::on_handoff(const QJsonObject& h) {
    if (isHidden() || json_text(h, "from") != emp_name)
        return;
    if (_store_handoff(h))
        _refresh_handoffs_soon();
}

void WorkWindow::_refresh_handoffs_soon() {
    if (_refresh_due)
        return;
    _refresh_due = true;
    QPointer<WorkWindow> self(this);
    QTimer::singleShot(0, this, [self] {
        // A direct call of _refresh_handoffs in the meantime clears _refresh_due, and this queued
        // call then has nothing left to do.
        if (!self || !self->_refresh_due)
            return;
        self->_refresh_handoffs();
    });
}

// Returns false only for a record without an id, which has nothing to be stored under.
bool WorkWindow::_store_handoff(const QJsonObject& h) {
    const QString id = json_text(h, "id");
    if (id.isEmpty())
        return false;
    _cards.insert(id, h);
    // A newer record makes the failure noted on the old one obsolete.
    _card_failures.remove(id);
    // _steps keeps one entry per id, replaced in place. _rebuild_tray drops finished records from
    // _cards but not from here, because _render still pairs them with past reports for their
    // captions.
    if (json_text(h, "kind") == QLatin1String("step")) {
        qsizetype at = -1;
        for (qsizetype i = 0; i < _steps.size() && at < 0; ++i) {
            if (json_text(_steps.at(i).toObject(), "id") == id)
                at = i;
        }
        if (at >= 0)
            _steps.replace(at, h);
        else
            _steps.append(h);
    }
    return true;
}

void WorkWindow::_load_handoffs() {
    if (!bridge || emp_name.isEmpty())
        return;
    const QString name = emp_name;
    // The name alone would not catch a window closed and opened again on the same employee; the
    // _opening number tells that late answer apart.
    const int opening = _opening;
    QPointer<WorkWindow> self(this);
    const HandoffRequests::Request req = HandoffRequests::list();
    bridge->request(req.type, req.args, [self, name, opening](const QJsonObject& res) {
        if (!self || self->isHidden() || self->emp_name != name || self->_opening != opening ||
            !res.value(QStringLiteral("ok")).toBool())
            return;
        const QJsonArray list =
            res.value(QStringLiteral("result")).toObject().value(QStringLiteral("handoffs")).toArray();
        // The list is merged into _cards: records it does not mention stay, and other employees'
        // records are skipped.
        for (const QJsonValue& v : list) {
            const QJsonObject h = v.toObject();
            if (json_text(h, "from") == name)
                self->_store_handoff(h);
        }
        self->_refresh_handoffs();
    });
}

void WorkWindow::_refresh_handoffs() {
    // A rebuild asked for while one draws its cards runs once more after it, never inside it.
    if (_rebuilding) {
        _rebuild_again = true;
        return;
    }
    _rebuilding = true;
    _refresh_due = false;
    do {
        // Cleared before the rebuild, so that a request made during it survives until the loop's
        // test.
        _rebuild_again = false;
        _rebuild_tray();
    } while (_rebuild_again);
    _rebuilding = false;
    // Has to follow the rebuild, which has just removed the records that _step_pending must no
    // longer count.
    _sync_compose();
    _update_suggestion_chip();
    if (!_messages.isEmpty() || !_pending.isEmpty())
        _render(); // the captions of the reports follow the cards
}

void WorkWindow::_rebuild_tray() {
    auto* box = static_cast<QVBoxLayout*>(_handoff_box->layout());
    // A card shown inside the visible tray would lay out the whole conversation again for each: the
    // tray's layout is off while its cards change and runs once afterwards.
    box->setEnabled(false);
    // From here `before` holds the old cards nobody has claimed yet. Each reused card is taken out
    // of it, and what remains at the end is thrown away.
    QHash<QString, DrawnCard> before;
    before.swap(_drawn);
    for (const DrawnCard& d : std::as_const(before)) {
        if (d.card)
            box->removeWidget(d.card);
    }
    QList<Handoff> kept;
    // Collected first and removed after the loop, since removing from _cards while iterating over
    // it would invalidate the iterator.
    QStringList gone;
    for (auto it = _cards.constBegin(); it != _cards.constEnd(); ++it) {
        const Handoff h(it.value().toObject());
        if (h.kept_by_window())
            kept.append(h);
        else
            gone.append(it.key());
    }
    for (const QString& id : std::as_const(gone)) {
        _cards.remove(id);
        _card_failures.remove(id);
    }
    // Cards on which the boss has to act come first, then the oldest. Equal times keep the order
    // they had in _cards.
    std::stable_sort(kept.begin(), kept.end(), [](const Handoff& a, const Handoff& b) {
        if (a.boss_turn() != b.boss_turn())
            return a.boss_turn();
        return a.created_at() < b.created_at();
    });
    int waiting = 0;
    int drawn = 0;
    for (const Handoff& h : std::as_const(kept)) {
        if (h.boss_turn())
            ++waiting;
        // Goes on instead of leaving the loop, so that `waiting` also counts the cards that find
        // no place in the tray.
        if (drawn == TRAY_MAX)
            continue;
        const QJsonObject record = _card_record(h);
        // Everything that can change a card's look from outside must be part of this string; a
        // value left out would leave an outdated card standing. Fields added by _card_record are
        // covered because the enriched record is what gets serialized.
        const QString from = QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)) + u'\n' +
                             _card_failures.value(h.id()) + u'\n' + (StepCard::read_only ? u'r' : u'w') +
                             (_me.isEmpty() ? u'b' : u'e');
        QWidget* card = nullptr;
        if (const auto it = before.constFind(h.id()); it != before.constEnd() && it->card && it->drawn_from == from) {
            card = it->card;
            before.remove(h.id());
        } else {
            card = _handoff_card(h, record);
        }
        // Inserting each card just before _cards_more puts them in sorted order and keeps that
        // line last.
        box->insertWidget(box->indexOf(_cards_more), card);
        card->show();
        _drawn.insert(h.id(), {from, card});
        ++drawn;
    }
    for (const DrawnCard& d : std::as_const(before)) {
        if (!d.card)
            continue;
        d.card->hide();
        // Deleted later, not at once, because the rebuild may have been started by a callback of
        // this very card.
        d.card->deleteLater();
    }
    _cards_line->setText(tr("결정을 기다리는 카드 %n장", nullptr, waiting));
    _cards_line->setVisible(waiting > 0);
    // With two more kept records than TRAY_MAX, `drawn` stops at TRAY_MAX and this gives 2.
    const qsizetype more = kept.size() - drawn;
    _cards_more->setText(tr("카드 %n장은 위의 카드를 처리하면 보여요", nullptr, int(more)));
    _cards_more->setVisible(more > 0);
    box->setEnabled(true);
    QCoreApplication::postEvent(_handoff_box, new QEvent(QEvent::LayoutRequest));
    // Going from one waiting card to two scrolls down even if the reader had scrolled up; going
    // from two to one does so only while _stick is set.
    if (waiting > _waiting || _stick)
        _scroll_bottom();
    _waiting = waiting;
}

// The string built in _rebuild_tray always contains line breaks, so an empty one never matches and
// the card is built anew. Without this, the same failure twice in a row would give an equal string
// and leave the old card with its buttons disabled.
void WorkWindow::_draw_again(const QString& id) {
    if (const auto it = _drawn.find(id); it != _drawn.end())
        it->drawn_from.clear();
}

QJsonObject WorkWindow::_card_record(const Handoff& h) {
    QJsonObject record = h.record();
    if (!drawn_as_step_card(h))
        return record;
    if (h.is_step() && !_suggestion.isEmpty()) {
        // A pick outside the options becomes -1: with three options 2 stays, while 3 does not.
        const int pick = Markers::suggested_choice(_suggestion);
        const int options = int(h.options().size());
        record.insert(QStringLiteral("suggested"), pick >= 0 && pick < options ? pick : -1);
    }
    if (h.is_ask() && h.is_pending() && !h.has_receiver() && ask_relay) {
        // May finish its search at once and say so through found_changed, which asks for another
        // rebuild: _refresh_handoffs runs that one after this rebuild, never inside it.
        const std::optional<QJsonArray> found = ask_relay->matches(h.to_text());
        // Null stands for a search without a result yet, an array for its matches, even if empty.
        // The change from one to the other alters the record and so redraws the card.
        record.insert(QStringLiteral("remote_matches"), found ? QJsonValue(*found) : QJsonValue());
    }
    return record;
}

QWidget* WorkWindow::_handoff_card(const Handoff& h, const QJsonObject& record) {
    if (!drawn_as_step_card(h))
        return _collaboration_card(h);
    StepCard::Host host;
    host.bridge = bridge;
    host.employee = emp_name;
    host.clock = clock;
    host.upload = _uploads->starter();
    host.follow = _uploads->follower();
    QPointer<WorkWindow> self(this);
    const QString name = emp_name;
    // Called by the card when its request has ended. An outcome that arrives after another
    // employee was opened is dropped, as _cards now belongs to that one.
    host.done = [self, name](const QJsonObject& rec, const QString& failure) {
        if (!self || self->emp_name != name)
            return;
        const QString id = json_text(rec, "id");
        self->_draw_again(id); // ready or with the failure, even from the same record
        if (failure.isEmpty()) {
            self->_cards.insert(id, rec);
            self->_card_failures.remove(id);
        } else {
            // The stored record is left alone, so the card returns in its earlier state with the
            // reason on it.
            self->_card_failures.insert(id, tr("처리하지 못했습니다: %1").arg(failure));
        }
        self->_refresh_handoffs();
    };
    if (h.is_ask()) {
        // The record's colleague matches came with _card_record; this gives the card its relay.
        AskRelay::offer(ask_relay, h, host);
    }
    host.open_file = [self](const QString& who, const QString& path) {
        if (self)
            emit self->file_requested(who, path);
    };
    host.talk = [self] {
        if (self)
            self->_open_talk();
    };
    // Built from the enriched record, not from `h`, which lacks the suggested pick and the
    // matches.
    return StepCard::build(Handoff(record), host, _card_failures.value(h.id()));
}

QWidget* WorkWindow::_collaboration_card(const Handoff& h) {
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("collabCard"));
    frame->setStyleSheet(QStringLiteral("QFrame#collabCard { background: %1; border: 1px solid %2;"
                                        " border-radius: 8px; padding: 8px; }")
                             .arg(UiKit::css(CARD_FILL), UiKit::css(COLLAB_EDGE)) +
                         UiKit::button_rules());
    auto* v = new QVBoxLayout(frame);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    line(v, PeerText::cut(tr("협업 요청  %1 → %2").arg(h.from_label(), h.to_label())), COLLAB_EDGE);
    auto* text = new LinesLabel(PeerText::cut(h.text()), TEXT_LINES);
    text->setStyleSheet(QStringLiteral("color: white; font-size: 13px;"));
    v->addWidget(text);
    const QString failure = _card_failures.value(h.id());
    if (!failure.isEmpty())
        line(v, failure, ERROR_NOTE);
    if (h.is_pending()) {
        // Without a receiver the request cannot be approved, but rejecting stays possible so that
        // the card can be cleared.
        const bool lost = !h.has_receiver();
        if (lost)
            line(v, tr("받는 사람(%1)을 같은 팀에서 찾지 못했습니다. 반려하면 직원에게 알립니다.")
                        .arg(PeerText::cut(h.to_text())),
                 HINT_NOTE);
        if (!StepCard::read_only) {
            auto* row = new QWidget;
            auto* r = new QHBoxLayout(row);
            r->setContentsMargins(0, 0, 0, 0);
            const QString id = h.id();
            QPushButton* approve = UiKit::wrap_button(row, tr("승인하고 전달"), [this, id, row] {
                _decide_handoff(id, true, row);
            });
            QPushButton* reject = UiKit::wrap_button(row, tr("반려"), [this, id, row] { _decide_handoff(id, false, row); });
            approve->setEnabled(!lost);
            r->addWidget(approve, 2);
            r->addWidget(reject, 1);
            v->addWidget(row);
        }
    } else {
        const QString who = PeerText::cut(h.to_label());
        line(v, h.status() == QLatin1String("queued") ? tr("승인함 · %1님이 하던 일을 끝내면 전달됩니다").arg(who)
                                                        : tr("승인함 · %1님이 진행 중").arg(who),
             UiKit::C_DIM);
    }
    UiKit::let_scroll(frame);
    return frame;
}

// `row` is the widget holding the two buttons of the card that was clicked.
void WorkWindow::_decide_handoff(const QString& id, bool allow, QWidget* row) {
    if (!bridge || !_cards.contains(id))
        return;
    // Both are disabled while the request runs, so a second click cannot send another decision.
    // The rebuild after the answer brings live buttons back if the record is still pending.
    for (QPushButton* b : row->findChildren<QPushButton*>())
        b->setEnabled(false);
    const Handoff h(_cards.value(id).toObject());
    const HandoffRequests::Request req = allow ? HandoffRequests::approve(h) : HandoffRequests::reject(h);
    QPointer<WorkWindow> self(this);
    const QString name = emp_name;
    bridge->request(req.type, req.args, [self, name, id](const QJsonObject& res) {
        if (!self || self->emp_name != name)
            return;
        self->_draw_again(id);
        if (res.value(QStringLiteral("ok")).toBool()) {
            const QJsonObject rec =
                res.value(QStringLiteral("result")).toObject().value(QStringLiteral("handoff")).toObject();
            // An answer that is ok but carries no record of this id leaves the stored one as it
            // was; the card is still redrawn.
            if (json_text(rec, "id") == id)
                self->_store_handoff(rec);
        } else {
            // The card stays, ready for another try, with the reason on it.
            self->_card_failures.insert(id, tr("협업 요청을 처리하지 못했습니다: %1")
                                                .arg(HandoffRequests::failure_text(res)));
        }
        self->_refresh_handoffs();
    });
}

// Collaboration requests do not count, so they leave the input open.
bool WorkWindow::_step_pending() const {
    return std::any_of(_cards.constBegin(), _cards.constEnd(), [](const QJsonValue& v) {
        const Handoff h(v.toObject());
        return drawn_as_step_card(h) && h.is_pending();
    });
}

void WorkWindow::_sync_compose() {
    // Every card that waits here offers to talk apart from it, so each hides the input until he does.
    const bool pending = _step_pending();
    // Choosing to talk lasts only as long as some card waits; the next one hides the input again.
    if (!pending)
        _talk = false;
    // A non-empty _question_sig keeps the input hidden even after the boss chose to talk.
    const bool shown = (!pending || _talk) && _question_sig.isEmpty();
    _show_compose(shown);
    _input->setPlaceholderText(pending ? tr("카드와 별개로 %1님에게만 보내요 (질문·추가 지시). 결정은 위 카드에서")
                                             .arg(PeerText::cut(_label()))
                                       : tr("업무를 적어 보내세요"));
    _update_suggestion_chip();
    QPointer<WorkWindow> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->_fit_input();
    });
}

void WorkWindow::_open_talk() {
    _talk = true;
    _sync_compose();
    QPointer<WorkWindow> self(this);
    QTimer::singleShot(0, this, [self] {
        // The input can still be hidden here, for instance by a question, and then gets no focus.
        if (self && self->_input->isVisible())
            self->_input->setFocus();
    });
}

bool WorkWindow::talking() const { return _talk; }
