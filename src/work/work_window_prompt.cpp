// The work window following the employee's record: the state line, the permission prompt with its
// approve, deny and trust buttons, the question card and the suggestion chip.
#include "work/work_window.h"
#include "work/work_window_p.h"
#include "core/bridge_client.h"
#include "core/clock.h"
#include "core/drafts.h"
#include "core/failure.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/states.h"
#include "core/ui_kit.h"
#include "work/chat/chat_view.h"
#include "work/laptop_viewer.h"
#include "work/viewer/confirm_box.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

using namespace work_window_p;

namespace {

// Turns each new record of the shown employee into widgets and sends the viewer's decisions back
// over the bridge. A record enters through update_employee, which stores it and calls
// _update_state; prompt_view works out what to show, and the card code paints it. Button presses
// mark themselves as pending, send a request, and come back through its callback or a later record
// to _update_state. The _decision fields tie a press to the prompt it answered, and _question_sig
// tells whether the question card must be rebuilt. _build_prompt has to run before any of this,
// since the other methods use its widgets unchecked.
const QString NEEDS_APPROVAL = QStringLiteral("needs_approval");
const QString NEEDS_TRUST = QStringLiteral("needs_trust");
const QColor NOTE_EXEC(0x9c, 0xc8, 0xff);   // what an executive is told it waits for
const QColor NOTE_PROMPT(0xff, 0xe2, 0xa8); // a plain prompt
// The fourth value is alpha: 0x70 of 0xff is about 44 %, so what lies behind a picked option shows
// through.
const QColor PICKED(0xff, 0xd2, 0x4a, 0x70);
const QColor ANSWER_MISSING(0xff, 0xcf, 0x6b);
const QColor DETAILS_BOX(0x14, 0x17, 0x1f);
constexpr int PROMPT_BUTTON_H = 48;
// The most of a peer's command shown in the details box, or of a question or an option's description.
constexpr int LONG_TEXT = PeerText::BLOCK * 4;

// Moves each channel the share `by` of its way to full: at 0.3 a channel of 0.5 becomes 0.65 and
// one of 1.0 stays. Alpha is not carried over, the result is opaque. `by` must lie in 0 to 1 or
// the channels leave their range.
QColor lightened(const QColor& c, float by) {
    return QColor::fromRgbF(c.redF() + (1 - c.redF()) * by, c.greenF() + (1 - c.greenF()) * by,
                            c.blueF() + (1 - c.blueF()) * by);
}

// Option 0 gives A and 25 gives Z; past the alphabet it goes on with the one-based number, so
// option 26 reads 27.
QString option_letter(int k) { return k < 26 ? QString(QChar(u'A' + k)) : QString::number(k + 1); }

} // namespace

// --- Following the record ---------------------------------------------------------------------------------

void WorkWindow::update_employee(const QJsonObject& rec) {
    // A record for another employee, or one that comes while the window is hidden, changes
    // nothing, so callers may pass records on without sorting them first.
    if (isHidden() || json_text(rec, "name") != emp_name)
        return;
    // The old state and whether a question was shown are read before `employee` is replaced; the
    // comparisons below need both sides.
    const QString before = json_text(employee, "state");
    const bool asked = _question_shown();
    employee = rec;
    const QString now = json_text(rec, "state");
    if (now == QLatin1String("working")) {
        // Zero stands for "not working". The start is set by the first working record, so further
        // ones in the same stretch do not restart the count.
        if (_work_since_ms == 0)
            _work_since_ms = clock->mono_ms();
    } else {
        _work_since_ms = 0;
    }
    // The error lasts through records that repeat the same state and goes with the first that
    // brings another.
    if (before != now)
        _stop_error.clear();
    // Rebuilds or drops the question card, so the second look at _question_shown() has to come
    // after it.
    _update_state();
    if (asked != _question_shown() && (!_messages.isEmpty() || !_pending.isEmpty()))
        _render(); // the question pointer comes or goes
    // The history is loaded again on a change of state, not on each record, and a suggestion left
    // from before is dropped once work starts.
    if (before != now) {
        _load_history();
        if (now == QLatin1String("working"))
            set_suggestion(QString());
    }
}

// Asks for the whole employee list and feeds the matching record to update_employee, so a refresh
// takes the same path as any other record. If the request fails or the name is not in the list,
// the window stays as it is.
void WorkWindow::refresh_state() {
    if (!bridge || emp_name.isEmpty())
        return;
    const QString name = emp_name;
    // The answer may come after the window is destroyed, hidden or turned to another employee. The
    // guarded pointer and the copied name let the callback notice all three.
    QPointer<WorkWindow> self(this);
    bridge->request(QStringLiteral("list"), {}, [self, name](const QJsonObject& res) {
        if (!self || self->isHidden() || self->emp_name != name || !res.value(QStringLiteral("ok")).toBool())
            return;
        const QJsonArray all = res.value(QStringLiteral("result")).toObject().value(QStringLiteral("employees")).toArray();
        for (const QJsonValue& v : all) {
            if (json_text(v.toObject(), "name") == name) {
                self->update_employee(v.toObject());
                return;
            }
        }
    });
}

// Computes the card's texts, colours and visible parts from its arguments alone and touches no
// widget; _update_state applies the result. For a viewer who is not an executive, a needs_approval
// record with a question object gives asking and question true, approve, trust and row false.
WorkWindow::PromptView WorkWindow::prompt_view(const QJsonObject& rec, bool executive, const QString& error) {
    PromptView v;
    const QString state = json_text(rec, "state");
    const QString detail = json_text(rec, "detail");
    const bool approval = state == NEEDS_APPROVAL;
    const bool trust = state == NEEDS_TRUST;
    // needs_approval covers two cases: a plain permission, and a question when the record carries
    // a question object. Most branches below split on this.
    v.asking = approval && rec.value(QStringLiteral("question")).isObject();
    const QString head = PeerText::cut(States::approval_head(detail));

    if (v.asking) {
        v.state_line = QStringLiteral("● ") + tr("질문 대기");
    } else {
        v.state_line = QStringLiteral("● ") + States::label(state);
        if (approval && !head.isEmpty())
            v.state_line += QStringLiteral("  ·  ") + head;
    }
    v.state_colour = lightened(States::color(state), 0.3f);
    // An employee held by a usage limit still reports the working state, so the detail text takes
    // the place of the state's label here.
    if (state == QLatin1String("working") && json_text(rec, "detailCode") == QLatin1String("usage_limit")) {
        v.state_line = QStringLiteral("● ") + PeerText::cut(detail);
        v.state_colour = UiKit::C_NOTICE;
    }

    // At most one of question, approve and trust is true: the state has one value, and approve
    // excludes asking. An executive gets none of them and reads a note on who has to decide
    // instead.
    v.question = v.asking && !executive;
    v.approve = approval && !v.asking && !executive;
    v.trust = trust && !executive;
    v.row = v.approve || v.trust;

    if (executive && approval) {
        QString waiting = PeerText::cut(json_text(rec, "waitingLabel"));
        // The fallback keeps this note from being empty, which also lets an executive see the
        // details, as those need a note.
        if (waiting.isEmpty())
            waiting = tr("사장 승인 대기");
        if (v.asking)
            v.note = tr("⏳ %1 · 직원이 질문했습니다 (사장님이 답합니다)").arg(waiting);
        else
            v.note = QStringLiteral("⏳ ") + waiting + (head.isEmpty() ? QString() : QStringLiteral(" · ") + head);
    } else if (executive && trust) {
        v.note = tr("⏳ 사장님이 작업 폴더를 신뢰해 주기를 기다리는 중");
    } else if (approval && !v.asking) {
        // With a head and an instructor the note takes two lines, the head and then the label in
        // brackets. With neither it stays empty.
        v.note = head;
        const QString by = PeerText::cut(json_text(rec, "instructorLabel"));
        if (!by.isEmpty())
            v.note += QStringLiteral("\n(%1)").arg(by);
    }
    if (v.trust)
        v.note = tr("이 폴더에서 일해도 될까요?");
    // The error goes on a line above the note, so the viewer still sees what is being decided.
    // Both texts go into one arg() call, which fills the places in one pass; chained calls would
    // also replace a "%2" that stands inside the error text.
    if (v.approve && !error.isEmpty())
        v.note = QStringLiteral("⚠ %1\n%2").arg(error, v.note);

    // The executive's colour is tested first, so a risky approval turns the note to the error
    // colour just for those who can decide it.
    v.note_colour = executive ? NOTE_EXEC : States::approval_risky(rec) ? ERROR_NOTE : NOTE_PROMPT;
    if (!v.note.isEmpty() && approval && !v.asking)
        v.details = PeerText::cut(States::approval_more(detail), LONG_TEXT);
    return v;
}

// Brings every part of the prompt in line with `employee` and the decision fields. It can be
// called at any time and repeatedly: records, request answers and the retry timer all end here.
// Outdated decisions and errors are dropped first, because prompt_view and _paint_approval read
// what is left.
void WorkWindow::_update_state() {
    const QString state = json_text(employee, "state");
    const QString detail = json_text(employee, "detail");
    const bool approval = state == NEEDS_APPROVAL;
    // The agent's screen moved on: what was sent answered another prompt.
    if (!_decision.isEmpty() && (!approval || detail != _decision_detail)) {
        // _decision_due_ms is left running; _approval_tick finds no decision when it falls due and
        // just switches it off.
        _decision.clear();
        _decision_waiting = false;
    }
    // An error stays as long as the prompt it speaks of. After a failed send _decision is empty
    // but _decision_detail still equals the record's detail, so the message survives; a new detail
    // or another state clears it.
    if (!approval || (detail != _decision_detail && _decision.isEmpty()))
        _approval_error.clear();

    // A non-empty _me marks the viewer as an executive.
    const PromptView v = prompt_view(employee, !_me.isEmpty(), _approval_error);
    _set_state_line(v.state_line, v.state_colour);
    _update_title();
    // A null value takes the card away. An unchanged question returns early in there, so picks and
    // half-typed answers survive repeated records.
    _refresh_question(v.question ? employee.value(QStringLiteral("question")) : QJsonValue());
    _approve_btn->setVisible(v.approve);
    _deny_btn->setVisible(v.approve);
    _paint_approval();
    _trust_btn->setVisible(v.trust);
    _prompt_row->setVisible(v.row);
    _prompt_note->setText(ConfirmBox::breakable(v.note, false));
    _prompt_note->setStyleSheet(QStringLiteral("color: %1;").arg(UiKit::css(v.note_colour)));
    _prompt_note->setVisible(!v.note.isEmpty());
    _prompt_details->setText(ConfirmBox::breakable(v.details)); // a long command wraps anywhere
    _prompt_details->setVisible(!v.details.isEmpty());
    _prompt_title->setVisible(v.row);
    // Read before setVisible changes it: the conversation scrolls down when the card appears, not
    // on each record while it stands. isHidden() asks about the card's own flag, so a hidden
    // parent does not make it count as newly come.
    const bool came = v.card() && _prompt->isHidden();
    _prompt->setVisible(v.card());
    if (came)
        _scroll_bottom();
    // Has to precede _update_suggestion_chip, which reads the read-only flag.
    _input->setReadOnly(state == QLatin1String("offline"));
    _update_activity();
    _update_suggestion_chip();
}

// --- Permission prompt ------------------------------------------------------------------------------------

void WorkWindow::_build_prompt(QLayout* tail_box) {
    // Builds the fixed parts once and leaves them hidden: the permission card, the empty question
    // box and the note under it. _update_state fills and shows the card, _refresh_question puts
    // content into the box.
    _prompt = new QFrame(_view->tail());
    _prompt->setObjectName(QStringLiteral("_prompt"));
    // The #_prompt selector keeps the card's box on this frame; a bare rule would pass on to the
    // labels and buttons inside it.
    _prompt->setStyleSheet(QStringLiteral("#_prompt { %1 }").arg(UiKit::card_box(QColor(255, 255, 255, 16))));
    auto* box = new QVBoxLayout(_prompt);
    box->setSpacing(6);
    _prompt_title = new QLabel(tr("허락이 필요해요"), _prompt);
    QFont bold = _prompt_title->font();
    bold.setBold(true);
    _prompt_title->setFont(bold);
    box->addWidget(_prompt_title);
    _prompt_note = new QLabel(_prompt);
    _prompt_note->setObjectName(QStringLiteral("_prompt_note"));
    // A label left on automatic format would render peer text that looks like HTML as markup.
    // Plain text shows it as written.
    _prompt_note->setTextFormat(Qt::PlainText);
    _prompt_note->setWordWrap(true);
    QFont nf = _prompt_note->font();
    nf.setPixelSize(15);
    _prompt_note->setFont(nf);
    box->addWidget(_prompt_note);
    _prompt_details = new QLabel(_prompt);
    _prompt_details->setObjectName(QStringLiteral("_prompt_details"));
    _prompt_details->setTextFormat(Qt::PlainText);
    _prompt_details->setWordWrap(true);
    // Lets the viewer select and copy the command.
    _prompt_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont mono = LaptopViewer::mono_font();
    mono.setPixelSize(12);
    _prompt_details->setFont(mono);
    _prompt_details->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 6px; padding: 6px; }")
                                       .arg(UiKit::css(DETAILS_BOX)));
    box->addWidget(_prompt_details);
    _prompt_row = new QWidget(_prompt);
    auto* row = new QHBoxLayout(_prompt_row);
    row->setContentsMargins(0, 0, 0, 0);
    _deny_btn = UiKit::wrap_button(_prompt_row, tr("거절"), [this] { _send_approval(false); }, PROMPT_BUTTON_H);
    _deny_btn->setObjectName(QStringLiteral("_deny_btn"));
    _deny_btn->setProperty(UiKit::LOOK, QStringLiteral("danger"));
    // Made without a caption; _paint_approval sets it, since the caption follows the decision.
    _approve_btn = UiKit::wrap_button(_prompt_row, QString(), [this] { _send_approval(true); }, PROMPT_BUTTON_H);
    _approve_btn->setObjectName(QStringLiteral("_approve_btn"));
    _approve_btn->setProperty(UiKit::LOOK, QStringLiteral("primary"));
    _trust_btn = UiKit::wrap_button(_prompt_row, tr("폴더 신뢰 승인"), [this] { _act(QStringLiteral("trust")); },
                               PROMPT_BUTTON_H);
    _trust_btn->setObjectName(QStringLiteral("_trust_btn"));
    _trust_btn->setProperty(UiKit::LOOK, QStringLiteral("primary"));
    row->addWidget(_deny_btn, 1);
    row->addWidget(_approve_btn, 2);
    row->addWidget(_trust_btn, 2);
    box->addWidget(_prompt_row);
    _prompt->hide();
    tail_box->addWidget(_prompt);

    _question_box = new QFrame(_view->tail());
    _question_box->setObjectName(QStringLiteral("_question_box"));
    _question_box->setStyleSheet(
        QStringLiteral("#_question_box { %1 }").arg(UiKit::card_box(QColor(255, 255, 255, 16))));
    // This layout stays with the box for good; a new question replaces just the content widget
    // inside it.
    new QVBoxLayout(_question_box);
    _question_box->hide();
    tail_box->addWidget(_question_box);
    _answer_note = new QLabel(_view->tail());
    _answer_note->setObjectName(QStringLiteral("_answer_note"));
    _answer_note->setTextFormat(Qt::PlainText);
    _answer_note->setWordWrap(true);
    _answer_note->hide();
    tail_box->addWidget(_answer_note);
}

// Clears what belongs to one opening, so the next starts without an old decision, error or card.
// Drafts are not touched, which is how a half-answered question comes back later.
void WorkWindow::_forget_prompt() {
    ++_decision_serial; // answers of the last opening's decision change nothing
    _decision.clear();
    _decision_detail.clear();
    _decision_waiting = false;
    _decision_due_ms = -1;
    _approval_error.clear();
    // The card of the last opening goes; the same question asked again is built anew from its draft.
    _refresh_question(QJsonValue());
    _answer_note_sig.clear();
    // Hidden by hand, because _refresh_question leaves the note standing when it is given no
    // question.
    _answer_note->hide();
}

// Draws both buttons from _decision and _decision_waiting. While a decision is pending both are
// disabled and the pressed one tells the progress: first sending, then, once the bridge has
// accepted, handing over until the record moves on. With no decision both return to their plain
// captions.
void WorkWindow::_paint_approval() {
    const bool sent = !_decision.isEmpty();
    _approve_btn->setEnabled(!sent);
    _deny_btn->setEnabled(!sent);
    const bool allow = _decision == QLatin1String("allow");
    QString approve = QCoreApplication::translate("단추", "승인");
    QString deny = tr("거절");
    if (sent) {
        const QString chosen = _decision_waiting ? (allow ? tr("승인 보내는 중…") : tr("거절 보내는 중…"))
                                                 : (allow ? tr("✓ 승인함 · 넘기는 중…") : tr("✓ 거절함 · 넘기는 중…"));
        (allow ? approve : deny) = chosen;
    }
    _approve_btn->setText(approve);
    _deny_btn->setText(deny);
}

// Marks the decision as pending before the request goes out, so a second press is refused at once.
// Success leaves it pending, since what ends it is a record with another state or detail, or
// _approval_tick; failure clears it and frees the buttons.
void WorkWindow::_send_approval(bool allow) {
    if (_decision_waiting || !bridge || emp_name.isEmpty())
        return;
    // _update_state can drop a waiting decision when the prompt changes, and a new one may be sent
    // before the old answer is in. The number lets the late answer be told apart, so it cannot end
    // the newer decision.
    const int serial = ++_decision_serial;
    _decision = allow ? QStringLiteral("allow") : QStringLiteral("deny");
    _decision_detail = json_text(employee, "detail");
    _decision_waiting = true;
    // Counted from the press, not from the bridge's answer.
    _decision_due_ms = clock->mono_ms() + APPROVAL_RETRY_MS;
    _approval_error.clear();
    _paint_approval();
    const QString name = emp_name;
    QPointer<WorkWindow> self(this);
    // The detail ties the decision to the prompt it answers, so a late press never decides the next one.
    bridge->request(QStringLiteral("approve"),
                    {{QStringLiteral("name"), name}, {QStringLiteral("allow"), allow},
                     {QStringLiteral("detail"), _decision_detail}},
                    [self, serial, allow, name](const QJsonObject& res) {
                        if (!self || self->_decision_serial != serial || self->emp_name != name)
                            return;
                        self->_decision_waiting = false;
                        // _decision_detail is kept on failure; _update_state needs it to see that
                        // the error still fits the prompt.
                        if (!res.value(QStringLiteral("ok")).toBool()) {
                            self->_decision.clear();
                            self->_approval_error = (allow ? tr("승인을 보내지 못했어요") : tr("거절을 보내지 못했어요")) +
                                                    QStringLiteral(": ") + PeerText::cut(Failure::reason(res));
                        }
                        self->_update_state();
                    });
}

// Expects to be called regularly with the time of the same monotonic clock. The first part takes
// back an armed cancel button, the second offers another try when an accepted decision has not
// moved the prompt.
void WorkWindow::_approval_tick(qint64 now) {
    if (_q_cancel && _q_cancel_armed_ms >= 0 && now - _q_cancel_armed_ms >= QUESTION_CANCEL_ARM_MS) {
        _q_cancel_armed_ms = -1;
        _q_cancel->setText(tr("질문 취소"));
        _q_cancel->setStyleSheet(QString());
    }
    // An answer slower than the wait is waited for; the next frame after it makes the offer.
    if (_decision_due_ms < 0 || now < _decision_due_ms || _decision_waiting)
        return;
    // Switched off first, so each send makes the offer once at most.
    _decision_due_ms = -1;
    // The decision was already dropped by a failed send or a changed prompt, so there is nothing
    // to offer.
    if (_decision.isEmpty())
        return;
    const bool allow = _decision == QLatin1String("allow");
    // Emptying the decision enables the buttons again. _decision_detail must stay: without the
    // match _update_state would clear the message set next.
    _decision.clear();
    _approval_error = (allow ? tr("승인을 보냈는데 %1님 화면이 아직 그대로예요. 한 번 더 눌러 주세요")
                             : tr("거절을 보냈는데 %1님 화면이 아직 그대로예요. 한 번 더 눌러 주세요"))
                          .arg(_label());
    _update_state();
}

// Sends a request without a callback; the window changes when a later record arrives. The name is
// inserted last, so it wins over a "name" in `extra`.
void WorkWindow::_act(const QString& type, const QJsonObject& extra) {
    if (!bridge || emp_name.isEmpty())
        return;
    QJsonObject args = extra;
    args.insert(QStringLiteral("name"), emp_name);
    bridge->request(type, args);
}

// --- Question card ----------------------------------------------------------------------------------------

void WorkWindow::_refresh_question(const QJsonValue& pq) {
    // The question as compact JSON serves as its identity; QJsonObject keeps its keys sorted, so
    // equal content gives equal text. If it matches the card on show nothing is rebuilt, and
    // focus, picks and typed words stay. Empty means no question.
    const QString sig =
        pq.isObject() ? QString::fromUtf8(QJsonDocument(pq.toObject()).toJson(QJsonDocument::Compact)) : QString();
    if (sig == _question_sig)
        return;
    _question_sig = sig;
    if (QWidget* old = _question_box->findChild<QWidget*>(QStringLiteral("question_content"),
                                                          Qt::FindDirectChildrenOnly)) {
        // deleteLater keeps the old widgets alive until the event loop gets to them, so they are
        // hidden now and the pointers to them are dropped below.
        old->hide();
        old->deleteLater();
    }
    // _questions, _picks, _option_btns and _own_words run in parallel: entry i of each belongs to
    // question i. They are emptied and filled together.
    _questions = {};
    _picks.clear();
    _option_btns.clear();
    _own_words.clear();
    _answer_btn = nullptr;
    _answer_hint = nullptr;
    _q_cancel = nullptr;
    _q_cancel_armed_ms = -1;
    // A note stays while its own question is shown, even through a rebuild, and after the question
    // is gone. A different question hides it.
    if (!sig.isEmpty() && sig != _answer_note_sig)
        _answer_note->hide();
    _sync_compose();
    // The question is over: the key is dropped, while a stored draft is left alone.
    if (sig.isEmpty()) {
        _question_key.clear();
        _question_box->hide();
        _update_suggestion_chip();
        return;
    }
    _suggestion_chip->hide();
    if (!expanded)
        set_expanded(true);
    _scroll_bottom();

    const QJsonObject record = pq.toObject();
    _question_key = Drafts::question_key(emp_name, record);
    // The draft has the shape written by _question_changed: "picks" as one array of option numbers
    // per question, "texts" as one string each. Without a draft the arrays are empty, and reading
    // past their end yields no picks and an empty text.
    const QJsonObject draft = Drafts::get_value(_question_key).toObject();
    const QJsonArray saved_picks = draft.value(QStringLiteral("picks")).toArray();
    const QJsonArray saved_texts = draft.value(QStringLiteral("texts")).toArray();
    _questions = record.value(QStringLiteral("questions")).toArray();

    auto* content = new QWidget(_question_box);
    content->setObjectName(QStringLiteral("question_content"));
    auto* lay = new QVBoxLayout(content);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);
    auto* head = new QHBoxLayout;
    auto* who = new QLabel(ConfirmBox::breakable(tr("%1 →").arg(_label()), false), content);
    who->setTextFormat(Qt::PlainText);
    who->setWordWrap(true);
    head->addWidget(who);
    auto* badge = new QLabel(tr("사장님 답변"), content);
    badge->setStyleSheet(QStringLiteral("QLabel { %1 color: #1a1a1a; font-weight: bold; }")
                             .arg(UiKit::pill(UiKit::C_PRIMARY, 9, 8)));
    head->addWidget(badge);
    head->addStretch(1);
    lay->addLayout(head);

    const qsizetype count = _questions.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QJsonObject q = _questions.at(i).toObject();
        const bool multi = q.value(QStringLiteral("multiSelect")).toBool();
        // The number is put in front when there are several questions; the second may then read
        // "Q2. [header] question".
        QString heading = count > 1 ? tr("Q%1. ").arg(i + 1) : QString();
        const QString header = PeerText::cut(json_text(q, "header"));
        if (!header.isEmpty())
            heading += QStringLiteral("[%1] ").arg(header);
        heading += PeerText::cut(json_text(q, "question"), LONG_TEXT);
        if (multi)
            heading = tr("%1  (여러 개 고를 수 있어요)").arg(heading);
        auto* title = new QLabel(ConfirmBox::breakable(heading, false), content);
        title->setTextFormat(Qt::PlainText);
        title->setWordWrap(true);
        lay->addWidget(title);

        const QJsonArray options = q.value(QStringLiteral("options")).toArray();
        QList<QPushButton*> buttons;
        for (qsizetype k = 0; k < options.size(); ++k) {
            const QJsonObject o = options.at(k).toObject();
            const QString label = PeerText::cut(json_text(o, "label"));
            // i and k are copied, so the button keeps its place after the loop. A single choice
            // replaces the pick, and pressing it again keeps it. A multiple choice toggles: with
            // picks 0 and 2, pressing 0 leaves 2, and pressing 1 then gives 2 and 1.
            QPushButton* b = UiKit::wrap_button(content, QString(), [this, i, k, multi] {
                // Picking an option discards typed words, as a single-choice question takes one or
                // the other. clear() does not emit textEdited, so the field's handler does not run
                // in turn.
                if (QLineEdit* own = _own_words.value(i))
                    own->clear();
                QList<int>& picks = _picks[i];
                if (!multi)
                    picks = {int(k)};
                else if (!picks.removeOne(int(k)))
                    picks.append(int(k));
                _paint_question();
                _question_changed();
            });
            // The caption without its mark is kept apart, so _paint_question can put a fresh mark
            // in front each time.
            b->setProperty("option_label", QString(option_letter(int(k)) + QStringLiteral(". ") + label));
            lay->addWidget(b);
            buttons.append(b);
            const QString description = PeerText::cut(json_text(o, "description"), LONG_TEXT);
            if (!description.isEmpty() && description != label) {
                auto* d = new QLabel(ConfirmBox::breakable(description, false), content);
                d->setTextFormat(Qt::PlainText);
                d->setWordWrap(true);
                d->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(UiKit::css(UiKit::C_DIM)));
                lay->addWidget(d);
            }
        }
        _option_btns.append(buttons);

        QList<int> picks;
        // Saved picks are checked against the options at hand. For three options, a saved 1, 1, 7,
        // 2 gives 1 and 2 for a multiple choice and just 1 for a single one; entries that are not
        // numbers become -1 and drop out.
        for (const QJsonValue& v : saved_picks.at(i).toArray()) {
            const int k = v.toInt(-1);
            if (k >= 0 && k < options.size() && !picks.contains(k) && (multi || picks.isEmpty()))
                picks.append(k);
        }
        _picks.append(picks);

        QLineEdit* own = nullptr;
        // A multiple-choice question has no field of its own; the null appended below keeps the
        // list in step with the others.
        if (!multi) {
            own = new QLineEdit(content);
            own->setMaxLength(ANSWER_TEXT_MAX);
            own->setMinimumHeight(34);
            own->setPlaceholderText(tr("직접 입력 (선택지 대신 내 말로 답하기)"));
            own->setText(saved_texts.at(i).toString());
            // textEdited fires for the user's typing and not for setText, so restoring a draft
            // does not wipe its picks. Blanks alone do not count as an answer and leave the picks.
            connect(own, &QLineEdit::textEdited, this, [this, i](const QString& text) {
                if (!text.trimmed().isEmpty())
                    _picks[i].clear();
                _paint_question();
                _question_changed();
            });
            lay->addWidget(own);
        }
        _own_words.append(own);
    }

    _answer_btn = UiKit::wrap_button(content, tr("✔ 답 보내기 · %1님에게").arg(_label()), [this] { _send_answers(); });
    _answer_btn->setObjectName(QStringLiteral("_answer_btn"));
    _answer_btn->setProperty(UiKit::LOOK, QStringLiteral("primary"));
    lay->addWidget(_answer_btn);
    _answer_hint = new QLabel(content);
    _answer_hint->setObjectName(QStringLiteral("_answer_hint"));
    _answer_hint->setWordWrap(true);
    _answer_hint->setStyleSheet(QStringLiteral("color: %1;").arg(UiKit::css(UiKit::C_NOTICE)));
    lay->addWidget(_answer_hint);
    // Made without a parent; addWidget below hands it to `content`, and it goes with the card.
    _q_cancel = UiKit::wrap_button(nullptr, tr("질문 취소"), {}, 32);
    _q_cancel->setObjectName(QStringLiteral("_q_cancel"));
    _q_cancel->setProperty(UiKit::LOOK, QStringLiteral("quiet"));
    _q_cancel->setToolTip(tr("답하지 않고 질문을 닫습니다. %1님은 답 없이 하던 일을 이어갑니다.").arg(_label()));
    connect(_q_cancel, &QPushButton::clicked, this, &WorkWindow::_press_question_cancel);
    lay->addWidget(_q_cancel, 0, Qt::AlignLeft);

    _question_box->layout()->addWidget(content);
    content->show(); // at once, not on the layout's next turn: the card is pressed right away
    _question_box->show();
    // These two need the lists filled and the answer button and hint in place, so they come last.
    // They mark the restored picks and set whether the answer can be sent.
    _paint_question();
    _question_changed();
}

// Marks and colours follow _picks alone; the buttons hold no state of their own. Call it after
// each change of _picks.
void WorkWindow::_paint_question() {
    for (qsizetype i = 0; i < _option_btns.size(); ++i) {
        const bool multi = _questions.at(i).toObject().value(QStringLiteral("multiSelect")).toBool();
        for (qsizetype k = 0; k < _option_btns.at(i).size(); ++k) {
            QPushButton* b = _option_btns.at(i).at(k);
            const bool on = _picks.at(i).contains(int(k));
            const QString mark = multi ? (on ? QStringLiteral("☑") : QStringLiteral("☐"))
                                       : (on ? QStringLiteral("●") : QStringLiteral("○"));
            b->setText(mark + QStringLiteral("  ") + b->property("option_label").toString());
            b->setStyleSheet(on ? QStringLiteral("QPushButton { text-align: left; padding-left: 10px; background: %1; }")
                                      .arg(UiKit::css(PICKED))
                                : QStringLiteral("QPushButton { text-align: left; padding-left: 10px; }"));
        }
    }
}

// Runs after each pick or keystroke: counts what is still open, sets the button and the hint, and
// stores the draft. With three questions and one answered, two are open, the button is disabled
// and the hint names two.
void WorkWindow::_question_changed() {
    int unanswered = 0;
    bool any = false;
    QJsonArray picks;
    QJsonArray texts;
    for (qsizetype i = 0; i < _picks.size(); ++i) {
        // The draft keeps the text as typed; trimming serves just to tell whether it counts as an
        // answer.
        const QString text = _own_words.at(i) ? _own_words.at(i)->text() : QString();
        const bool answered = !_picks.at(i).isEmpty() || !text.trimmed().isEmpty();
        unanswered += answered ? 0 : 1;
        any = any || answered;
        QJsonArray p;
        for (int k : _picks.at(i))
            p.append(k);
        picks.append(p);
        texts.append(text);
    }
    _answer_btn->setEnabled(unanswered == 0);
    if (_picks.size() > 1 && unanswered > 0)
        _answer_hint->setText(tr("답하지 않은 질문이 %n개 있어요", nullptr, int(unanswered)));
    else if (_picks.size() == 1 && unanswered > 0)
        _answer_hint->setText(tr("위에서 하나를 고르거나 직접 입력해 주세요"));
    _answer_hint->setVisible(unanswered > 0);
    // With nothing answered a null value is stored rather than a set of empty lists.
    Drafts::set_value(_question_key, any ? QJsonValue(QJsonObject{{QStringLiteral("picks"), picks},
                                                                  {QStringLiteral("texts"), texts}})
                                         : QJsonValue());
}

// Cancelling takes two presses. The first arms the button and changes its caption; a second within
// QUESTION_CANCEL_ARM_MS sends a denial with the prompt's detail. _approval_tick disarms at
// exactly the moment this test stops holding, so a late press arms anew.
void WorkWindow::_press_question_cancel() {
    const qint64 now = clock->mono_ms();
    if (_q_cancel_armed_ms >= 0 && now - _q_cancel_armed_ms < QUESTION_CANCEL_ARM_MS) {
        // The answer of _act is not looked at, so the button stays disabled until the card is
        // rebuilt or goes.
        _q_cancel->setEnabled(false);
        Drafts::set_value(_question_key, QJsonValue());
        _act(QStringLiteral("approve"),
             {{QStringLiteral("allow"), false}, {QStringLiteral("detail"), json_text(employee, "detail")}});
        return;
    }
    _q_cancel_armed_ms = now;
    _q_cancel->setText(tr("정말 취소할까요? 한 번 더 누르면 답 없이 닫혀요"));
    _q_cancel->setStyleSheet(QStringLiteral("color: %1;").arg(UiKit::css(UiKit::C_NOTICE)));
}

void WorkWindow::_show_answer_note(const QColor& colour, const QString& text) {
    _answer_note->setText(ConfirmBox::breakable(text, false));
    _answer_note->setStyleSheet(QStringLiteral("color: %1;").arg(UiKit::css(colour)));
    // Ties the note to the question on show; _refresh_question uses this to decide whether it may
    // stay.
    _answer_note_sig = _question_sig;
    _answer_note->show();
}

// Checks all questions before touching the card, so a missing answer leaves it usable. Each
// question then becomes one entry in order: a pick of the second option gives choices [1] and an
// empty text, typed words give empty choices and the text.
void WorkWindow::_send_answers() {
    if (!bridge || _question_sig.isEmpty())
        return;
    QJsonArray answers;
    for (qsizetype i = 0; i < _picks.size(); ++i) {
        const QString text = _own_words.at(i) ? _own_words.at(i)->text().trimmed() : QString();
        if (_picks.at(i).isEmpty() && text.isEmpty()) {
            _show_answer_note(ANSWER_MISSING, tr("'%1'에 답을 골라 주세요.")
                                                  .arg(PeerText::cut(json_text(_questions.at(i).toObject(), "question"))));
            return;
        }
        QJsonArray choices;
        for (int k : _picks.at(i))
            choices.append(k);
        answers.append(QJsonObject{{QStringLiteral("choices"), choices}, {QStringLiteral("text"), text}});
    }
    // Locks the card while the request is out, so what is shown stays what was sent. Nothing here
    // unlocks it: a failure builds a new card, a success waits for the next record.
    if (QWidget* content = _question_box->findChild<QWidget*>(QStringLiteral("question_content"))) {
        for (QWidget* w : content->findChildren<QWidget*>()) {
            if (qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w))
                w->setEnabled(false);
        }
    }
    _answer_note->hide();
    // Copies, because by the time of the answer the window may show another employee or question.
    const QString name = emp_name;
    const QString key = _question_key;
    const QString sig = _question_sig;
    QPointer<WorkWindow> self(this);
    bridge->request(QStringLiteral("question.answer"), {{QStringLiteral("name"), name}, {QStringLiteral("answers"), answers}},
                    [self, name, key, sig](const QJsonObject& res) {
                        // The draft goes only with answers that were taken: a failed send keeps every pick.
                        if (res.value(QStringLiteral("ok")).toBool()) {
                            // Comes before the window check: the draft is cleared by its copied
                            // key even if the window is closed or gone.
                            Drafts::set_value(key, QJsonValue());
                            return;
                        }
                        if (!self || self->isHidden() || self->emp_name != name)
                            return;
                        self->_show_answer_note(
                            ERROR_NOTE, tr("답을 전달하지 못했습니다: %1").arg(PeerText::cut(Failure::reason(res))));
                        // _show_answer_note has just noted the question on show now, which may be
                        // a newer one. With the signature of the question that was sent, the error
                        // stays over that one and is hidden when another is built.
                        self->_answer_note_sig = sig;
                        // Makes _refresh_question take the same question for a new one. Otherwise
                        // it would return early and leave the locked card; now it builds a usable
                        // one with the picks from the draft.
                        self->_question_sig.clear();
                        self->_update_state();
                    });
}

// --- Suggestion chip --------------------------------------------------------------------------------------

void WorkWindow::set_suggestion(const QString& text) {
    // Blank text becomes empty, which takes the chip away; the comparison has to come before the
    // new value is stored.
    const QString t = text.trimmed();
    const bool changed = t != _suggestion;
    _suggestion = t;
    _update_suggestion_chip();
    if (changed && _step_pending())
        _refresh_handoffs(); // the cards' recommended option follows the suggestion
}

// The chip shows while there is a suggestion and the input is empty and writable, with no step
// pending and no question open. It does not watch these conditions, so code that changes one of
// them has to call it.
void WorkWindow::_update_suggestion_chip() {
    const bool show_it = !_suggestion.isEmpty() && _input->toPlainText().trimmed().isEmpty() && !_input->isReadOnly() &&
                         !_step_pending() && _question_sig.isEmpty();
    _suggestion_chip->setText(QStringLiteral("› ") + PeerText::cut(_suggestion));
    _suggestion_chip->setToolTip(PeerText::cut(_suggestion, PeerText::BLOCK));
    _suggestion_chip->setVisible(show_it);
}

// Puts the suggestion into the input uncut, though the chip shows it shortened, and leaves the
// sending to the user.
void WorkWindow::_use_suggestion() {
    _input->setPlainText(_suggestion);
    _fit_input();
    // setPlainText leaves the cursor at the start; moved to the end, typing continues the text.
    QTextCursor c = _input->textCursor();
    c.movePosition(QTextCursor::End);
    _input->setTextCursor(c);
    _input->setFocus();
    // The input is no longer empty, so this hides the chip.
    _update_suggestion_chip();
}
