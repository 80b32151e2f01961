/*
 * Builds a card's widgets from one record and turns presses into requests to the bridge.
 * StepCard::build lays out the head, the lines and the failure text, then the decision, boss stage
 * or handled part. These parts share a Card object holding the record, the picked option, the busy
 * flag and the buttons; Card::send disables those buttons, and submit hands the answer to the
 * host. Choices and typed text go to Drafts as they change, and the next build reads them back.
 * StepCardUploads runs uploads apart from the cards, so a redrawn card finds its running job by
 * card id.
 */
#include "work/handoff/step_card.h"

#include "core/bridge_client.h"
#include "core/clock.h"
#include "core/drafts.h"
#include "core/failure.h"
#include "core/touch_text.h"
#include "core/ui_kit.h"
#include "core/wrap_button.h"
#include "work/handoff/handoff_requests.h"
#include "work/handoff/step_card_logic.h"
#include "work/handoff/step_card_p.h"
#include "work/viewer/confirm_box.h"
#include "work/viewer/cut_label.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace step_card_p {

// The widest a chain head and its badge are kept on one line before they wrap: together they fit the
// narrowest conversation.
constexpr int HEAD_ONE_LINE_MAX = 170;
// With the row's spacing of 6, both limits together take 170 + 6 + 110 = 286 pixels, so raising
// one of them means checking the sum again.
constexpr int HEAD_BADGE_ONE_LINE_MAX = 110;

QString text_rule(const QColor& color, int size) {
    return QStringLiteral("color: %1; font-size: %2px;").arg(UiKit::css(color)).arg(size);
}

// Adds `l` as a plain-text label that wraps at word boundaries.
static QLabel* place(QVBoxLayout* into, QLabel* l, const QColor& color, int size) {
    l->setWordWrap(true);
    l->setMinimumWidth(120);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(text_rule(color, size));
    into->addWidget(l);
    return l;
}

// A word too long for the card's width breaks inside, instead of widening the card.
QLabel* label(QVBoxLayout* into, const QString& text, const QColor& color, int size) {
    return place(into, new QLabel(ConfirmBox::breakable(text, false)), color, size);
}

// With `lines` at 0 or below the text is shown uncut; otherwise a LinesLabel gets the line limit.
// Both ways break overlong words and share the style set in place().
QLabel* cut_label(QVBoxLayout* into, const QString& text, const QColor& color, int size, int lines) {
    if (lines <= 0)
        return label(into, text, color, size);
    return place(into, new LinesLabel(ConfirmBox::breakable(text, false), lines), color, size);
}

// The coloured border and text apply only to the enabled state, so a disabled button loses its
// tint. The whole style sheet is replaced, which lets show_options call this again with another
// colour.
void tint(QPushButton* b, const QColor& color) {
    b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; font-size: 13px; }"
                                    "QPushButton:enabled { color: %1; border: 1px solid %1; }")
                         .arg(UiKit::css(color)));
}

QPushButton* button(QVBoxLayout* into, const QString& text, const QColor& color, std::function<void()> action) {
    QPushButton* b = UiKit::wrap_button(into, text, std::move(action), 34);
    tint(b, color);
    return b;
}

// A text box that wraps and grows with what is typed.
QPlainTextEdit* text_box(QVBoxLayout* into, const QString& placeholder, int min_height) {
    auto* box = new QPlainTextEdit;
    box->setPlaceholderText(placeholder);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setMinimumSize(120, min_height);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setStyleSheet(QStringLiteral("font-size: 13px;"));
    const auto grow = [box, min_height] {
        // QPlainTextEdit's document layout gives its height in lines, not pixels, so it has to be
        // multiplied by the line spacing. With a spacing of 16 and a minimum of 40, one line gives
        // 2 * 16 + 8 = 40 and four lines give 5 * 16 + 8 = 88. The spare line keeps room for the
        // next one, as the scroll bar is off.
        const int lines = int(box->document()->size().height());
        box->setFixedHeight(std::max(min_height, (lines + 1) * box->fontMetrics().lineSpacing() + 8));
    };
    QObject::connect(box, &QPlainTextEdit::textChanged, box, grow);
    // The signal comes only with a change of text, so the empty box needs this first call to get
    // its height.
    grow();
    into->addWidget(box);
    return box;
}

// Sends `req` and hands the answer to the host: the updated record, or `old` and the failure's text.
// Nothing of a card is touched, so the card may be gone by then.
void submit(BridgeClient* bridge, const StepCard::Done& done, const QJsonObject& old,
            const HandoffRequests::Request& req) {
    // On this early return `done` is not called, so the host draws nothing new; Card::send makes
    // the same test before it disables the card.
    if (req.empty() || !bridge)
        return;
    bridge->request(req.type, req.args, [done, old](const QJsonObject& res) {
        if (!done)
            return;
        const bool ok = res.value(QStringLiteral("ok")).toBool();
        const QJsonValue updated = res.value(QStringLiteral("result")).toObject().value(QStringLiteral("handoff"));
        if (ok && updated.isObject())
            done(updated.toObject(), QString());
        else if (ok) // an answer without the record cannot be drawn: the card stays as it was
            done(old, HandoffRequests::tr(HandoffRequests::NOT_DONE));
        else
            done(old, HandoffRequests::failure_text(res));
    });
}

// One entry per answer box in the order of the questions, with untouched boxes giving empty
// strings, so index i stays the answer to question i.
QStringList Card::typed() const {
    QStringList out;
    for (const QPlainTextEdit* a : answers)
        out.append(a->toPlainText());
    return out;
}

// Nothing on the card sets busy back to false: the answer leads the host to draw a new card. The
// flag is needed besides the disabled buttons because show_main and the text box handlers compute
// the enabled state again while the user types.
void Card::disable() {
    busy = true;
    for (QPushButton* b : buttons)
        b->setEnabled(false);
}

// The test comes before disable(), since a request that is never sent brings no answer and would
// leave the buttons dead. The record is passed along by value so that a failure can be drawn from
// it even after this card is gone.
void Card::send(const HandoffRequests::Request& req) {
    if (req.empty() || !host.bridge)
        return;
    disable();
    submit(host.bridge, host.done, h.record(), req);
}

// Rewrites the checked state, caption and tint of the option buttons from `picked`. The loop is
// bounded by both lists because the buttons are created from an earlier call of L::options.
void Card::show_options() {
    const QList<L::Option> all = L::options(h, picked);
    for (int i = 0; i < options.size() && i < all.size(); ++i) {
        // setChecked would emit toggled; this refresh follows a choice and must not look like a
        // new one.
        const QSignalBlocker quiet(options[i]);
        options[i]->setChecked(all[i].picked);
        options[i]->setText(all[i].caption);
        tint(options[i], all[i].tint);
    }
}

// Does nothing until `main` exists, which lets option and answer handlers call it on cards drawn
// without a main button. `hint` is used without a test, so it has to be set whenever `main` is.
void Card::show_main() {
    if (!main)
        return;
    const L::MainButton m = L::main_button(h, picked);
    main->setText(m.caption);
    // Three conditions meet here: the logic accepts the current choice, no request is running, and
    // deciding is allowed in this window.
    main->setEnabled(m.enabled && !busy && !StepCard::read_only);
    hint->setText(m.hint);
    hint->setStyleSheet(text_rule(m.hint_color, 12));
    hint->setVisible(!m.hint.isEmpty());
}

// The choice and the rewind part live under one draft key, so the stored value is read first and
// handed to with_choice rather than replaced by a fresh one.
void Card::save_choice() {
    const QString key = L::draft_key(h);
    Drafts::set_value(key, L::with_choice(Drafts::get_value(key), picked, typed()));
}

void add_lines(QVBoxLayout* v, Card* card) {
    const Handoff& h = card->h;
    for (const L::Line& line : L::lines(h)) {
        // Without an open_file callback the files line falls through to the plain label below, as
        // there is nothing a link could open.
        if (line.files && card->host.open_file) {
            auto* l = new QLabel(L::files_html(h));
            l->setTextFormat(Qt::RichText);
            l->setWordWrap(true);
            l->setMinimumWidth(120);
            l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
            l->setStyleSheet(text_rule(line.color, line.size));
            TouchText* touch = TouchText::attach(l);
            // The handler copies the callback, the sender and the fallback employee instead of
            // reading them from the card. With an empty sender and the employee "A", a tap calls
            // open("A", path); an href that yields no path is ignored.
            QObject::connect(l, &QLabel::linkActivated, touch,
                             [touch, open = card->host.open_file, from = h.from(), fallback = card->host.employee](
                                 const QString& href) {
                                 const QString path = L::linked_path(href);
                                 if (!path.isEmpty())
                                     touch->tap([=] { open(from.isEmpty() ? fallback : from, path); });
                             });
            v->addWidget(l);
            continue;
        }
        cut_label(v, line.text, line.color, line.size, line.lines);
    }
}

void add_head(QVBoxLayout* v, const Handoff& h) {
    const L::Head head = L::head(h);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* chain = new QLabel(ConfirmBox::breakable(head.chain, false));
    chain->setTextFormat(Qt::PlainText);
    chain->setWordWrap(true);
    chain->setStyleSheet(text_rule(L::C_DIM, 13));
    // A wrapping label asks for a narrow box of its own; a head that fits on one line stays on one.
    QFont font = chain->font();
    // The style sheet's 13 px is set again on this copy of the font, so that the text is measured
    // at the size it is drawn with.
    font.setPixelSize(13);
    // A chain 100 pixels wide gets a minimum of 102 and stays on one line; one of 400 pixels gets
    // 170 and may wrap.
    chain->setMinimumWidth(qMin(QFontMetrics(font).horizontalAdvance(head.chain) + 2, HEAD_ONE_LINE_MAX));
    row->addWidget(chain, 0, Qt::AlignVCenter);
    auto* badge = new QLabel(ConfirmBox::breakable(head.badge, false));
    badge->setTextFormat(Qt::PlainText);
    // The badge wraps only when it needs more than the limit: 90 pixels stay on one line, 150 may
    // take two.
    badge->setWordWrap(QFontMetrics(font).horizontalAdvance(head.badge) > HEAD_BADGE_ONE_LINE_MAX);
    if (head.lit)
        badge->setStyleSheet(QStringLiteral("QLabel { %1 color: %2; font-size: 14px; padding: 2px 9px; }")
                                 .arg(UiKit::pill(QColor::fromRgbF(1.0, 0.8, 0.25), 10, 0),
                                      UiKit::css(QColor::fromRgbF(0.15, 0.1, 0.02))));
    else
        badge->setStyleSheet(text_rule(L::C_HEAD, 13));
    row->addWidget(badge, 0, Qt::AlignVCenter);
    row->addStretch(1);
    v->addLayout(row);
}

// Closing takes two presses: the first arms the button and changes its caption and colour, the
// second sends the request if it comes within CLOSE_ARM_MS. This guards against a single stray
// press on a small flat button.
void add_close(QVBoxLayout* v, Card* card) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* b = new WrapButton(L::close_caption(false));
    b->setFocusPolicy(Qt::NoFocus);
    b->setFlat(true);
    b->setToolTip(L::close_tooltip());
    const auto look = [b](bool armed) {
        b->setText(L::close_caption(armed));
        b->setStyleSheet(QStringLiteral("QPushButton { %1 background: transparent; border: none; }")
                             .arg(text_rule(L::close_color(armed), 12)));
    };
    look(false);
    // Armed since this moment of the card's clock; -1: at rest.
    auto armed_at = std::make_shared<qint64>(-1);
    // Arming is measured on a monotonic clock, so a change of the wall time neither shortens nor
    // stretches it. A host's own clock has to live as long as the card, because only its pointer
    // is kept.
    const Clock* clock = card->host.clock ? card->host.clock : &Clock::system();
    QObject::connect(b, &QPushButton::clicked, b, [card, b, look, armed_at, clock] {
        const qint64 now = clock->mono_ms();
        // If CLOSE_ARM_MS is 4000 and the first press comes at 10000, a press at 13999 sends the
        // request, while one at 14000 counts as a first press and arms again.
        if (*armed_at >= 0 && now - *armed_at < L::CLOSE_ARM_MS) {
            card->send(HandoffRequests::close(card->h));
            return;
        }
        *armed_at = now;
        look(true);
        // The timer carries the moment it was started for. If a later press has armed the button
        // again, armed_at differs from `at` and this older timer leaves the new arming alone. The
        // button as context drops the call when the card is deleted.
        QTimer::singleShot(L::CLOSE_ARM_MS, b, [look, armed_at, clock, at = now] {
            if (*armed_at == at && clock->mono_ms() - at >= L::CLOSE_ARM_MS) {
                *armed_at = -1;
                look(false);
            }
        });
    });
    row->addWidget(b);
    card->buttons.append(b);
    v->addLayout(row);
}

} // namespace step_card_p

namespace {

using namespace step_card_p;

void add_rewind(QVBoxLayout* v, Card* card) {
    const Handoff& h = card->h;
    const L::Draft draft = L::restore(h, Drafts::get_value(L::draft_key(h)));
    // The toggle gets its action further down, because the box it opens and the note it focuses do
    // not exist yet.
    QPushButton* toggle = button(v, L::rewind_toggle(), L::C_REWIND, nullptr);
    card->buttons.append(toggle);
    auto* box = new QWidget;
    auto* bv = new QVBoxLayout(box);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(6);
    label(bv, L::rewind_question(h), L::C_DIM, 12);
    QComboBox* targets = UiKit::combo(bv);
    targets->setMinimumHeight(36);
    targets->setStyleSheet(QStringLiteral("font-size: 13px;"));
    targets->addItems(L::rewind_entries(h));
    targets->setCurrentIndex(draft.rewind_to);
    QPlainTextEdit* note = text_box(bv, L::rewind_placeholder(), 44);
    note->setPlainText(draft.rewind_note);
    QPushButton* send = button(bv, QString(), L::C_REWIND, nullptr);
    card->buttons.append(send);
    // `busy` is read when this runs, not when it is created, so typing during a running request
    // cannot enable the send button again.
    const auto refresh = [card, targets, note, send] {
        send->setText(L::rewind_send(card->h, targets->currentIndex()));
        send->setEnabled(L::rewind_ready(note->toPlainText()) && !card->busy && !StepCard::read_only);
    };
    // Reads the draft back before changing it, so that with_rewind works on the stored choice and
    // answers instead of on nothing. The send caption names the selected target, hence the refresh
    // after a change.
    const auto save = [card, targets, note, refresh] {
        const QString key = L::draft_key(card->h);
        Drafts::set_value(key, L::with_rewind(Drafts::get_value(key), targets->currentIndex(), note->toPlainText()));
        refresh();
    };
    // Connected only after the combo and the note are filled. addItems alone moves the index from
    // -1 to 0, which would otherwise store the first target over the saved one. The first refresh
    // is therefore called by hand below.
    QObject::connect(targets, &QComboBox::currentIndexChanged, send, save);
    QObject::connect(note, &QPlainTextEdit::textChanged, send, save);
    QObject::connect(toggle, &QPushButton::clicked, box, [box, note] {
        box->setVisible(!box->isVisible());
        if (box->isVisible())
            note->setFocus();
    });
    QObject::connect(send, &QPushButton::clicked, send, [card, targets, note] {
        card->send(HandoffRequests::rewind(card->h, targets->currentIndex(), note->toPlainText()));
    });
    refresh();
    // Hidden or left to show with the card: shown now, before the card takes it, it would be a window.
    if (!draft.rewind_open)
        box->hide();
    v->addWidget(box);
}

// Builds the step card's decision in reading order: options, questions, main button with its hint,
// then talk, rewind and close. `can` settles which controls appear, while the headings and
// question texts depend on the record alone.
void add_decision(QVBoxLayout* outer, Card* card, const L::Controls& can) {
    const Handoff& h = card->h;
    auto* v = new QVBoxLayout;
    v->setSpacing(6);
    // Joined to the outer layout before it is filled, so that new widgets get the card's frame as
    // parent at once. setVisible(true) on a widget without a parent would open it as a window.
    outer->addLayout(v);
    const L::Draft draft = L::restore(h, Drafts::get_value(L::draft_key(h)));
    // Set before the options and the main button are built, since their captions and states are
    // computed from it.
    card->picked = draft.picked;
    if (!h.options().isEmpty()) {
        label(v, L::options_heading(h), L::C_HEAD, 13);
        const QList<L::Option> all = L::options(h, card->picked);
        for (int i = 0; i < all.size(); ++i) {
            // The buttons are in no exclusive group, so a press must restate them all: with option
            // 0 picked, pressing 2 sets picked to 2 and show_options redraws the whole row.
            // Pressing 2 again leaves picked at 2, and the check mark the click removed is
            // computed anew.
            QPushButton* b = button(v, all[i].caption, all[i].tint, [card, i] {
                card->picked = i;
                card->show_options();
                card->save_choice();
                card->show_main();
            });
            b->setCheckable(true);
            b->setVisible(can.options);
            card->options.append(b);
            card->buttons.append(b);
        }
        card->show_options();
    }
    if (!h.questions().isEmpty()) {
        label(v, L::questions_heading(h), L::C_HEAD, 13);
        const QStringList questions = L::question_labels(h);
        for (int i = 0; i < questions.size(); ++i) {
            label(v, questions[i], L::C_TEXT, 13);
            QPlainTextEdit* box = text_box(v, L::answer_placeholder(), 40);
            // A draft may hold fewer answers than the record has questions; the remaining boxes
            // stay empty.
            if (i < draft.answers.size())
                box->setPlainText(draft.answers[i]);
            box->setVisible(can.questions);
            card->answers.append(box);
        }
        // Connected after restoring, so that restoring writes nothing.
        for (QPlainTextEdit* box : card->answers)
            QObject::connect(box, &QPlainTextEdit::textChanged, card, [card] {
                card->save_choice();
                card->show_main();
            });
    }
    if (can.main) {
        // The decision is put together at the press, from the option and answers of that moment,
        // not from those restored here.
        card->main = button(v, QString(), L::C_GO, [card] {
            card->send(L::decision(card->h, card->picked, card->typed()));
        });
        card->buttons.append(card->main);
        // The hint must be assigned before show_main runs, which writes to it as soon as `main` is
        // set.
        card->hint = label(v, QString(), L::C_DIM, 12);
        card->show_main();
    }
    // Talking runs the host's callback directly and sends nothing, so it does not make the card
    // busy; being in `buttons`, it is still disabled while a request runs.
    if (can.talk)
        card->buttons.append(button(v, L::talk_caption(h), L::C_TALK, card->host.talk));
    if (can.rewind)
        add_rewind(v, card);
    if (can.close)
        add_close(v, card);
}

// The upload row: a status line and the upload button; the picked files go to the host's upload job,
// which ends with the submission that `request` makes of their paths.
void add_upload(QVBoxLayout* v, Card* card, const QString& caption, QList<QPushButton*> row,
                std::function<HandoffRequests::Request(const QStringList& files)> request,
                QHBoxLayout* beside = nullptr) {
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    QLabel* status = label(column, QString(), L::C_UPLOAD, 12);
    status->hide();
    auto* line = new QHBoxLayout;
    column->addLayout(line);
    QPushButton* up = UiKit::wrap_button(line, caption, nullptr, 34);
    tint(up, L::C_GO);
    if (beside)
        line->addLayout(beside);
    // `row` holds the buttons that are switched together during an upload: the upload button and
    // those the caller passes, such as the boss stage's finish button. The rest of the card stays
    // usable.
    row.prepend(up);
    card->buttons.append(up);
    v->addLayout(column);
    // The job may outlive the card: it reaches the row only through guarded pointers.
    QPointer<QLabel> shown(status);
    const auto say = [shown](const QString& text) {
        if (!shown)
            return;
        shown->setText(text);
        shown->show();
    };
    QList<QPointer<QPushButton>> guarded;
    for (QPushButton* b : row)
        guarded.append(b);
    const auto enable = [guarded](bool on) {
        for (const QPointer<QPushButton>& b : guarded)
            if (b)
                b->setEnabled(on);
    };
    const auto failed = [enable] { enable(true); };
    // A running job may report its last text during this call, which shows the status label, so
    // the column must already be in the card's layout. When a job is found the row starts
    // disabled, and a failed run enables it again through `failed`.
    if (card->host.follow && card->host.follow(card->h.id(), say, failed))
        enable(false);
    QObject::connect(up, &QPushButton::clicked, up, [card, up, say, enable, failed, request] {
        const auto picked = [card, say, enable, failed, request,
                             guard = QPointer<QObject>(card)](const QStringList& paths) {
            // The picker may answer after the card has been replaced, so the guard is tested
            // before `card` is touched. An empty list means nothing was chosen and leaves the row
            // as it is.
            if (paths.isEmpty() || !guard)
                return;
            enable(false);
            card->host.upload(card->host.bridge, card->host.done, {card->h, paths, request, say, failed});
        };
        if (!Uploader::pick(up, L::picker_title(card->h), picked))
            say(L::no_picker());
    });
}

// Shows the turn and the guide to everyone, and the memo and buttons only when `can.boss_stage` is
// set. The task can be finished with the memo alone or with uploaded files.
void add_boss_stage(QVBoxLayout* v, Card* card, const L::Controls& can) {
    const L::BossStage s = L::boss_stage(card->h);
    if (!s.choice.isEmpty())
        label(v, s.choice, L::C_INFO, 12);
    label(v, s.turn, L::C_BOSS, 13);
    label(v, s.guide, L::C_DIM, 12);
    if (!can.boss_stage)
        return;
    QPlainTextEdit* memo = text_box(v, s.memo_placeholder, 38);
    auto* beside = new QHBoxLayout;
    QPushButton* finish = UiKit::wrap_button(beside, s.finish, nullptr, 34);
    tint(finish, L::C_GO);
    card->buttons.append(finish);
    QObject::connect(finish, &QPushButton::clicked, finish, [card, memo] {
        card->send(HandoffRequests::finish_boss_task(card->h, {}, memo->toPlainText()));
    });
    // Without an upload job from the host only the finish button is placed; otherwise add_upload
    // puts it on the same line as the upload button.
    if (!card->host.upload) {
        v->addLayout(beside);
        return;
    }
    // The memo is read when the submission is made, after the files are up, so late edits still
    // count. The card may be gone by then, hence the guarded pointer and a copy of the record;
    // without the box the note is empty.
    QPointer<QPlainTextEdit> note(memo);
    add_upload(v, card, s.upload, {finish}, [h = card->h, note](const QStringList& files) {
        return HandoffRequests::finish_boss_task(h, files, note ? note->toPlainText() : QString());
    }, beside);
}

void add_handled(QVBoxLayout* v, Card* card, const L::Controls& can) {
    const Handoff& h = card->h;
    const L::Line shown = L::handled_line(h);
    cut_label(v, shown.text, shown.color, shown.size, shown.lines);
    // The upload row and the list of sent files belong only to handled records that still accept
    // files; others end with their one line.
    if (!L::takes_more_files(h))
        return;
    if (const QString sent = L::sent_files(h); !sent.isEmpty())
        cut_label(v, sent, L::C_DIM, 12, 2);
    if (can.more_files && card->host.upload)
        add_upload(v, card, L::more_files_caption(h), {},
                   [h](const QStringList& files) { return HandoffRequests::more_files(h, files); });
}

} // namespace

QWidget* StepCard::build(const Handoff& h, const Host& host, const QString& failure, QWidget* parent) {
    auto* frame = new QFrame(parent);
    const QString name = h.is_ask() ? QStringLiteral("askCard")
                         : h.is_plan() ? QStringLiteral("planCard")
                                       : QStringLiteral("stepCard");
    frame->setObjectName(name);
    // The rule names the object because QLabel is a QFrame too: a bare QFrame selector would give
    // the labels inside the same border, fill and padding.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-left: 3px solid %3;"
                                        " border-radius: 8px; padding: 8px; }")
                             .arg(name, UiKit::css(L::fill(h)), UiKit::css(L::edge(h))) +
                         UiKit::button_rules() + UiKit::field_rules());
    auto* card = new Card;
    // The frame owns the Card, so the state used by the button handlers lives exactly as long as
    // the buttons.
    card->setParent(frame);
    card->h = h;
    card->host = host;
    card->frame = frame;
    auto* v = new QVBoxLayout(frame);
    v->setContentsMargins(0, 0, 0, 0); // the frame's padding
    v->setSpacing(L::gap(h));

    // A draft that no longer applies is cleared before the decision part restores from the same
    // key, or old choices would show up again.
    if (L::drops_draft(h))
        Drafts::set_value(L::draft_key(h), QJsonValue());
    const L::Controls can = L::controls(h, bool(host.talk), read_only, bool(host.relay));
    add_head(v, h);
    add_lines(v, card);
    if (!failure.isEmpty())
        label(v, failure, L::C_BLOCK, 12);
    switch (L::part(h)) {
    case L::Part::Decision:
        if (h.is_ask())
            add_ask_decision(v, card, can);
        else if (h.is_plan())
            add_plan_decision(v, card, can);
        else
            add_decision(v, card, can);
        break;
    case L::Part::BossStage:
        add_boss_stage(v, card, can);
        break;
    case L::Part::Handled:
        add_handled(v, card, can);
        break;
    }
    if (!can.locked_note.isEmpty())
        label(v, can.locked_note, QColor::fromRgbF(1, 1, 1, 0.6), 12);
    UiKit::let_scroll(frame);
    return frame;
}

void StepCardUploads::start(BridgeClient* bridge, const StepCard::Done& done, StepCard::UploadJob job) {
    const QString id = job.h.id();
    // One job per card id. The pressed row has already disabled itself, so a refusal has to call
    // `failed` to enable it again; `done` is not called, as no request was made.
    if (_jobs.contains(id) || !bridge) {
        if (job.status)
            job.status(tr("이 카드의 파일을 이미 올리는 중이에요"));
        if (job.failed)
            job.failed();
        return;
    }
    auto run = std::make_shared<Job>();
    run->job = std::move(job);
    // Entered before the request goes out, so that a card redrawn while waiting for the folder
    // already finds the job through follow().
    _jobs.insert(id, run);
    _say(run, L::upload_preparing());
    const HandoffRequests::Request where = HandoffRequests::boss_dir(run->job.h);
    const QPointer<StepCardUploads> self(this);
    bridge->request(where.type, where.args, [self, run, bridge, done](const QJsonObject& res) {
        // The answer counts only if this very job is still the registered one. Comparing the
        // pointer rather than the id keeps a late answer from continuing a newer job of the same
        // card.
        if (!self || self->_jobs.value(run->job.h.id()) != run)
            return;
        if (!res.value(QStringLiteral("ok")).toBool()) {
            self->_fail(run, L::upload_dir_failed(Failure::reason(res)));
            return;
        }
        const QJsonObject dir = res.value(QStringLiteral("result")).toObject();
        auto* uploader = new Uploader(self);
        uploader->upload_all(
            bridge, dir.value(QStringLiteral("name")).toString(), dir.value(QStringLiteral("dir")).toString(),
            run->job.paths, [self, run](const QString& text) { self->_say(run, text); },
            [self, run, uploader, bridge, done](const QStringList& rels, const QString& error) {
                // deleteLater, because this runs inside a callback of the uploader, which cannot
                // be destroyed before it returns.
                uploader->deleteLater();
                if (!error.isEmpty()) {
                    self->_fail(run, L::upload_failed(error));
                    return;
                }
                self->_say(run, L::upload_sending(run->job.h));
                // The job is removed before `done` runs: the host draws a new card there, and
                // follow() would otherwise find the finished job and disable the new upload row.
                submit(bridge, [self, run, done](const QJsonObject& record, const QString& failure) {
                    if (self)
                        self->_jobs.remove(run->job.h.id());
                    if (done)
                        done(record, failure);
                }, run->job.h.record(), run->job.submission(rels));
            });
    });
}

// The new card's callbacks replace those of the old one, so a job reports to one row at a time.
// Repeating the last text fills the new status line without waiting for the next step.
bool StepCardUploads::follow(const QString& card_id, Uploader::Status status, std::function<void()> failed) {
    const std::shared_ptr<Job> run = _jobs.value(card_id);
    if (!run)
        return false;
    run->job.status = std::move(status);
    run->job.failed = std::move(failed);
    _say(run, run->last);
    return true;
}

void StepCardUploads::_say(const std::shared_ptr<Job>& job, const QString& text) {
    // Kept even when nobody listens, since follow() replays it to the next card.
    job->last = text;
    if (job->job.status && !text.isEmpty())
        job->job.status(text);
}

void StepCardUploads::_fail(const std::shared_ptr<Job>& job, const QString& text) {
    _say(job, text);
    // Removed before `failed` enables the row, so that a new try is not refused as already
    // running. The text goes out first, while the job still has its listeners.
    _jobs.remove(job->job.h.id());
    if (job->job.failed)
        job->job.failed();
}

StepCard::UploadStart StepCardUploads::starter() {
    // The host may keep this callback longer than the uploads object; after that object is gone,
    // starting does nothing and follower() answers false.
    return [self = QPointer<StepCardUploads>(this)](BridgeClient* bridge, const StepCard::Done& done,
                                                    StepCard::UploadJob job) {
        if (self)
            self->start(bridge, done, std::move(job));
    };
}

StepCard::UploadFollow StepCardUploads::follower() {
    return [self = QPointer<StepCardUploads>(this)](const QString& card_id, Uploader::Status status,
                                                    std::function<void()> failed) {
        return self && self->follow(card_id, std::move(status), std::move(failed));
    };
}
