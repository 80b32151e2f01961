// Visits, guests and executive joining: the shell's side of knocking at another company, of a knock at
// the own door, of an opened door and of the end of a visit; the visit and executive-join dialogs; the
// owner's answer to a guest's request to use an office app.
#include "shell/main.h"

#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/floors.h"
#include "core/json_text.h"
#include "core/ui_kit.h"
#include "core/visits.h"
#include "laptop/boss_laptop.h"
#include "setup/connect_panel.h"
#include "setup/settings_panel.h"
#include "world/exit_panel.h"
#include "world/knock_panel.h"
#include "world/office_world.h"
#include "world/world_view.h"


#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace {
// These three are limits in characters for the input fields; QLineEdit cuts off what goes beyond
// them, typed or pasted.
constexpr int VISIT_ADDRESS_MAX = 80;
constexpr int BOSS_NAME_MAX = 20;
constexpr int INVITE_CODE_MAX = 40;
// The pause between the news that a door was opened and the attempt to enter. The visit can end or
// be replaced meanwhile, so both the timer and _enter_visit check again.
constexpr int DOOR_OPEN_DELAY_MS = 1500;
// Both sizes are lower bounds for the height and fixed for the width: fitted() only ever makes a
// dialog taller.
constexpr QSize VISIT_DIALOG_SIZE{380, 300};
constexpr QSize JOIN_DIALOG_SIZE{380, 320};

const QString COLOR_NORMAL = QStringLiteral("white");
const QString COLOR_ERROR = QStringLiteral("rgb(255,140,128)");
const QString COLOR_SUCCESS = QStringLiteral("rgb(140,230,150)");

// A dialog frame over the whole app: dark fill, gold border, a title, then the caller's column.
QVBoxLayout* dialog_frame(QWidget* frame, const QString& name, const QString& title) {
    // The object name is also the selector in the style sheet below, so the background and border
    // apply to this frame and not to the widgets inside it.
    frame->setObjectName(name);
    frame->setAttribute(Qt::WA_StyledBackground, true);
    // arg() binds to the first literal alone. The UiKit rules are appended afterwards, so a
    // percent sign in them is not taken for a placeholder.
    frame->setStyleSheet(QStringLiteral("#%1 { background: rgba(20,23,31,245); border: 2px solid rgba(255,217,115,200);"
                                        " border-radius: 10px; } QLabel { color: white; } ")
                             .arg(name) +
                         UiKit::button_rules() + UiKit::field_rules());
    auto* box = new QVBoxLayout(frame);
    box->setContentsMargins(16, 16, 16, 16);
    box->setSpacing(8);
    auto* head = new QLabel(title, frame);
    QFont font = head->font();
    font.setPixelSize(18);
    head->setFont(font);
    // The label's own style sheet wins over the frame's rule that makes every QLabel white.
    head->setStyleSheet(QStringLiteral("color: %1").arg(UiKit::css(UiKit::C_TITLE)));
    box->addWidget(head);
    return box;
}

QLabel* wrapped(QWidget* parent, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    // Plain text matters because these labels also show company and owner names that come from
    // outside; markup in a name appears as typed instead of being rendered.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

QPushButton* dialog_button(QWidget* parent, const QString& text, const char* look = nullptr) {
    auto* b = new QPushButton(text, parent);
    // Without focus on the button, a click leaves the cursor in the dialog's input field.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(40);
    if (look)
        b->setProperty(UiKit::LOOK, QLatin1String(look));
    return b;
}

// The wanted size, taller when the column needs more at that width to show whole.
QSize fitted(QWidget* dialog, QSize wanted) {
    // Wrapped labels need more height the narrower they are, so the layout is asked for its height
    // at the wanted width. With 380 x 300 wanted, a need of 340 gives 380 x 340 and a need of 250
    // stays at 300; without a layout the -1 loses to the wanted height.
    const int needed = dialog->layout() ? dialog->layout()->totalHeightForWidth(wanted.width()) : -1;
    return {wanted.width(), qMax(wanted.height(), needed)};
}

QString status_of(const QJsonObject& v) { return json_text(v, "status"); }

// A dialog's status line: the text in its colour (the normal one when none is given).
void set_line(QLabel* line, const QString& text, const QString& color = QString()) {
    if (!line)
        return;
    line->setText(text);
    // The colour is set again with every text, so the red of an earlier error does not carry over
    // to the next message.
    line->setStyleSheet(QStringLiteral("color: %1").arg(color.isEmpty() ? COLOR_NORMAL : color));
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Wiring

void Main::_setup_visits() {
    // floors must exist by now, as it is handed to Visits and connected below. A change in floors
    // also redraws the visit dialog, because the name field there depends on
    // floors->names_supported and floors->boss_name.
    visits = new Visits(floors, this);
    visits->set_clock(clock);
    connect(visits, &Visits::changed, this, &Main::_on_visits_changed);
    connect(visits, &Visits::knocked, this, &Main::_on_knocked);
    connect(visits, &Visits::visit_ready, this, &Main::_on_visit_ready);
    connect(visits, &Visits::visit_over, this, &Main::_on_visit_over);
    connect(floors, &Floors::changed, this, &Main::_render_visit_dialog);
}

void Main::_wire_visit_panels() {
    // This copies the pointer, so _setup_visits must have run before; otherwise the exit panel and
    // the knock panel would both be given no Visits object.
    exit_panel->visits = visits;
    knock_panel = new KnockPanel(visits, office_screen);
    knock_panel->hide();
    connect(exit_panel, &ExitPanel::guests_requested, this, [this] {
        knock_panel->open();
        _layout_hud();
    });
    connect(knock_panel, &KnockPanel::kick_requested, this, &Main::_kick_guest);
}

void Main::_on_visits_changed() {
    if (!exit_panel->isHidden())
        exit_panel->rebuild();
    // The panel closes by itself only when both lists are empty: a guest still inside keeps it
    // open after the last knock is answered. The null test covers changes that arrive before
    // _wire_visit_panels has made the panel.
    if (knock_panel && !knock_panel->isHidden() && visits->knocks.isEmpty() && visits->guests.isEmpty())
        knock_panel->hide();
    _render_visit_dialog();
    _layout_hud();
}

// ---------------------------------------------------------------------------------------------------
// Knocks at my door and guests inside

bool Main::_away() const {
    // member_of finds an entry for floors of other companies, visits included, so an empty result
    // with the office shown means the boss is on a floor of his own.
    return !office_shown() || !floors->member_of(floors->current).isEmpty();
}

void Main::_on_knocked(const QJsonObject& k) {
    // Away (on the start screen, visiting, on another company's floor) the boss cannot see the guest
    // panel: the knock is announced once he is back in his own office, if it still waits.
    if (_away()) {
        const QString id = json_text(k, "id");
        // Only the id is kept, once per knock. _announce_held_knocks looks it up again in
        // visits->knocks, so a knock that has been dealt with in the meantime is not announced
        // from a stale copy.
        if (!id.isEmpty() && !_held_knocks.contains(id))
            _held_knocks.append(id);
        return;
    }
    _toast(KnockPanel::knocked(k));
    knock_panel->open();
    _layout_hud();
}

void Main::_announce_held_knocks() {
    if (_held_knocks.isEmpty() || _away())
        return;
    // The held list is emptied in the same step, so each knock is announced at most once. If a, b
    // and c were held and visits->knocks now has a and c, there is one toast, for c, the last
    // match in list order; the panel opens once for both.
    const QStringList held = std::exchange(_held_knocks, {});
    QJsonObject latest;
    for (const QJsonValue& v : std::as_const(visits->knocks)) {
        if (held.contains(json_text(v.toObject(), "id")))
            latest = v.toObject();
    }
    if (latest.isEmpty())
        return; // answered, gone or expired meanwhile
    _toast(KnockPanel::knocked(latest));
    knock_panel->open();
    _layout_hud();
}

void Main::_kick_guest(const QJsonObject& v) {
    const QString account = json_text(v, "guest_account");
    // The test for an empty list also protects first() below, which must not be called on an empty
    // array.
    if (account.isEmpty() || floors->list.isEmpty())
        return;
    // A guest stands on the company's first floor.
    const QString first = json_text(floors->list.first().toObject(), "node").toLower();
    const QJsonObject args{{QStringLiteral("account"), account}};
    QPointer<Main> self(this);
    // The visit ends at the account service all the same; a home PC that refuses to let him go says so,
    // in a toast: the guest panel closes once the visit has ended, and a note in it would go with it.
    const auto answered = [self](const QJsonObject& res) {
        if (self && !res.value(QStringLiteral("ok")).toBool())
            self->_toast(Failure::of(res, tr("손님을 내보내지 못했어요")));
    };
    // Node names are compared in lower case on both sides. When the boss is on that floor, the
    // open bridge already leads to the right home PC; from another floor the request has to go
    // through floors->request_on. With the bridge closed no request is sent and no toast appears.
    if (first == floors->current.toLower()) {
        if (bridge->is_open())
            bridge->request(QStringLiteral("guest.kick"), args, answered);
        return;
    }
    floors->request_on(first, QStringLiteral("guest.kick"), args, answered);
}

// ---------------------------------------------------------------------------------------------------
// My own visit

void Main::_on_visit_ready(const QJsonObject& v) {
    // Without a floor object there is nowhere to go, so the visit is ignored before a panel is
    // closed or a toast promises entry.
    if (!v.value(QStringLiteral("floor")).isObject())
        return;
    connect_panel->refresh_account_token();
    exit_panel->hide();
    if (visit_dialog)
        visit_dialog->hide();
    _toast(tr("%1 사장님이 문을 열어 줬어요. %2 1층으로 들어갑니다 (문이 열리는 데 1분쯤 걸릴 수 있어요)")
               .arg(json_text(v, "owner_name"), json_text(v, "company_name")));
    // Each ready visit takes a new number, and the timer acts only if its number is still the
    // latest. If a second door opens within the 1.5 seconds, the first timer holds, say, 4 while
    // the counter is at 5, and it does nothing.
    const int serial = ++_visit_serial;
    QPointer<Main> self(this);
    QTimer::singleShot(DOOR_OPEN_DELAY_MS, this, [self, serial, v] {
        if (self && serial == self->_visit_serial)
            self->_enter_visit(v);
    });
}

void Main::_enter_visit(const QJsonObject& v) {
    // The visit may have ended during the wait.
    if (json_text(visits->current(), "id") != json_text(v, "id"))
        return;
    const QJsonObject floor = v.value(QStringLiteral("floor")).toObject();
    const QString node = json_text(floor, "node");
    if (node.isEmpty())
        return;
    // With the office on screen this is an ordinary change of floor, and _switch_floor does the
    // rest. The steps below are only for an app that has no office open yet.
    if (office_shown()) {
        _switch_floor(node);
        return;
    }
    // From the start screen: a first connection to the visited floor. Its failure shows on the connect
    // screen, which offers to end the visit, instead of being retried out of sight.
    _switching = json_text(v, "company_name");
    _want_connected = true;
    _reconnecting = false;
    _ever_connected = false;
    _entering_visit = true;
    floors->set_current(node);
    _guess_role(node);
    // A port that is missing or not a whole number falls back to the default floor port.
    connect_panel->switch_floor(node, floor.value(QStringLiteral("port")).toInt(Floors::DEFAULT_FLOOR_PORT), false);
}

// Refused and unanswered knocks have their own texts; any other status counts as the end of a
// visit. The result goes to the exit panel, to the visit dialog if it was ever built, and to a
// toast, so it is seen wherever the boss is.
void Main::_on_visit_over(const QString& status) {
    QString text;
    if (status == QLatin1String("no"))
        text = tr("들어가지 못했어요. 그 회사 사장님이 노크를 거절했어요.");
    else if (status == QLatin1String("expired"))
        text = tr("그 회사 사장님이 답하지 않았어요. 나중에 다시 노크해 보세요.");
    else
        text = tr("방문이 끝났어요.");
    exit_panel->show_visit_result(text);
    if (visit_dialog)
        set_line(_visit_status, text);
    _toast(text);
    // Only a guest who stands in the office when his visit is gone has to be moved. After "no" or
    // "expired" he stays where he is.
    if (status != QLatin1String("gone") || !office_shown() || !is_guest())
        return;
    // The first floor in the list that is online takes him in, and the return stops the search
    // there. With none online he goes back to the start screen.
    for (const QJsonValue& f : floors->list) {
        if (f.toObject().value(QStringLiteral("online")).toBool()) {
            _switch_floor(json_text(f.toObject(), "node"));
            return;
        }
    }
    _back_to_start();
}

// node is the floor being moved to, empty when leaving for none. The visit is found through
// floors->current, so this must be called before current is changed to the new floor. Moving to a
// floor that also belongs to a visit ends nothing.
void Main::_end_visit_leaving(const QString& node) {
    const QJsonObject here = floors->member_of(floors->current);
    if (!here.value(QStringLiteral("visit")).toBool())
        return;
    if (!node.isEmpty() && floors->member_of(node).value(QStringLiteral("visit")).toBool())
        return;
    visits->end(json_text(here, "id"));
}

// ---------------------------------------------------------------------------------------------------
// The visit dialog

void Main::_open_visit_knock() {
    // The dialog is built at the first opening and kept, so an address typed earlier is still
    // there the next time. Its child widgets exist only from then on, which is why other methods
    // test visit_dialog before they use them.
    if (!visit_dialog) {
        visit_dialog = new QFrame(this);
        QVBoxLayout* box = dialog_frame(visit_dialog, QStringLiteral("visit_dialog"), tr("다른 회사 방문"));
        box->addWidget(wrapped(visit_dialog, tr("방문할 회사의 주소(영어 단어 세 개)를 적고 노크하세요. 그 회사 사장님이 문을 열어 주면 "
                                                "1층에 손님으로 들어갑니다.\n주소는 그 회사 사장님의 [회사] 앱에 있어요.")));
        _visit_name = new QLineEdit(visit_dialog);
        _visit_name->setMaxLength(BOSS_NAME_MAX);
        _visit_name->setMinimumHeight(42);
        _visit_name->setPlaceholderText(tr("내 사장 이름 (예: ") + tr("김사장") + tr(") · 그 회사에서 이 이름으로 보여요"));
        _visit_name->hide();
        box->addWidget(_visit_name);
        _visit_address = new QLineEdit(visit_dialog);
        _visit_address->setMaxLength(VISIT_ADDRESS_MAX);
        _visit_address->setMinimumHeight(42);
        _visit_address->setPlaceholderText(tr("예: apple-banana-orange"));
        box->addWidget(_visit_address);
        _visit_button = dialog_button(visit_dialog, tr("노크"), "primary");
        box->addWidget(_visit_button);
        _visit_status = wrapped(visit_dialog);
        box->addWidget(_visit_status);
        box->addStretch(1);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        QPushButton* close = dialog_button(visit_dialog, tr("닫기"));
        row->addWidget(close);
        box->addLayout(row);
        connect(_visit_button, &QPushButton::clicked, this, &Main::_visit_knock_pressed);
        connect(_visit_address, &QLineEdit::returnPressed, this, &Main::_visit_knock_pressed);
        // Closing only hides the dialog. A waiting knock goes on, and the next opening shows its
        // waiting line again.
        connect(close, &QPushButton::clicked, visit_dialog, &QWidget::hide);
    }
    floors->refresh();
    visits->set_active(true);
    set_line(_visit_status, QString());
    // The status line and the remembered waiting text are cleared before rendering, which writes
    // both anew if a knock is still waiting. The size is taken after that, since the text and the
    // name field change the height needed.
    _visit_wait_text.clear();
    _render_visit_dialog();
    _popup(visit_dialog, fitted(visit_dialog, VISIT_DIALOG_SIZE));
    _visit_address->setFocus();
}

void Main::_place_visit_dialogs() {
    // Hidden dialogs are skipped, as _open_visit_knock and _open_exec_join work out size and place
    // anew at each opening.
    if (visit_dialog && visit_dialog->isVisible())
        _place_popup(visit_dialog, fitted(visit_dialog, VISIT_DIALOG_SIZE));
    if (join_dialog && join_dialog->isVisible())
        _place_popup(join_dialog, fitted(join_dialog, JOIN_DIALOG_SIZE));
}

void Main::_render_visit_dialog() {
    if (!visit_dialog)
        return;
    const bool waiting = status_of(visits->mine) == QLatin1String("knock");
    // The name is asked for only when floors supports names and has none yet. During a waiting
    // knock the field is hidden and the address is read-only, so the dialog keeps showing what was
    // knocked with.
    _visit_name->setVisible(floors->names_supported && floors->boss_name.isEmpty() && !waiting);
    _visit_button->setText(waiting ? tr("그만두기") : tr("노크"));
    _visit_address->setReadOnly(waiting);
    if (waiting) {
        _visit_wait_text = tr("똑똑! %1 · %2 사장님 회사에 노크했어요. 문을 열어 주기를 기다리는 중…")
                               .arg(json_text(visits->mine, "company_name"), json_text(visits->mine, "owner_name"));
        // The waiting text is remembered so that the branch below can recognise its own line. When
        // the knock is over, the line is cleared only if it still shows exactly that text; an
        // error or a result written meanwhile stays readable.
        set_line(_visit_status, _visit_wait_text);
    } else if (!_visit_wait_text.isEmpty() && _visit_status->text() == _visit_wait_text) {
        _visit_wait_text.clear();
        set_line(_visit_status, QString());
    }
    // Every poll renders it: it keeps its place in the drawing order (only an opening raises it).
    if (visit_dialog->isVisible())
        _place_popup(visit_dialog, fitted(visit_dialog, VISIT_DIALOG_SIZE));
}

void Main::_visit_knock_pressed() {
    // The disabled button doubles as the sign that a request is running. The test is needed
    // because Enter in the address field calls this method directly, past the button.
    if (!visit_dialog || !_visit_button->isEnabled())
        return; // a request runs already
    // During a waiting knock the same button withdraws it, and so does Enter.
    if (status_of(visits->mine) == QLatin1String("knock")) {
        visits->end(json_text(visits->mine, "id"));
        set_line(_visit_status, QString());
        return;
    }
    const QString address = _visit_address->text().trimmed();
    if (address.isEmpty()) {
        set_line(_visit_status, tr("방문할 회사의 주소를 적어 주세요."));
        return;
    }
    QPointer<Main> self(this);
    // isHidden tells whether the field itself was hidden by _render_visit_dialog; isVisible would
    // also be false whenever the dialog around it is not showing.
    if (!_visit_name->isHidden()) {
        const QString name = _visit_name->text().trimmed();
        if (name.isEmpty()) {
            set_line(_visit_status, tr("그 회사에서 보일 내 사장 이름을 적어 주세요."));
            return;
        }
        _visit_button->setEnabled(false);
        floors->set_boss_name(name, [self](bool ok, const QString& message) {
            if (!self || !self->visit_dialog)
                return;
            self->_visit_button->setEnabled(true);
            if (!ok) {
                set_line(self->_visit_status, message, COLOR_ERROR);
                self->_render_visit_dialog();
                return;
            }
            // Rendering hides the name field once floors holds the name, so the second call passes
            // the name step and goes on to the knock. The button has to be enabled before that
            // call, or it would return at its first test.
            self->_render_visit_dialog();
            self->_visit_knock_pressed();
        });
        return;
    }
    _visit_button->setEnabled(false);
    visits->knock(address, [self](bool ok, const QString& message) {
        if (!self || !self->visit_dialog)
            return;
        self->_visit_button->setEnabled(true);
        // Success writes no text here: rendering takes the waiting line from visits->mine. An
        // error differs from the remembered waiting text, so the rendering that follows leaves it
        // in place.
        if (!ok)
            set_line(self->_visit_status, message, COLOR_ERROR);
        self->_render_visit_dialog();
    });
}

// ---------------------------------------------------------------------------------------------------
// Joining another company as an executive

void Main::_open_exec_join() {
    if (!join_dialog) {
        join_dialog = new QFrame(this);
        QVBoxLayout* box = dialog_frame(join_dialog, QStringLiteral("join_dialog"), tr("임원으로 참여"));
        box->addWidget(wrapped(join_dialog, tr("다른 사장님이 보내 준 초대 코드를 넣으면, 그 회사의 맡은 팀 직원을 이 앱에서 보고 일을 "
                                               "시킬 수 있습니다.\n승인은 그 회사 사장님이 합니다.")));
        _join_code = new QLineEdit(join_dialog);
        _join_code->setMaxLength(INVITE_CODE_MAX);
        _join_code->setMinimumHeight(48);
        _join_code->setAlignment(Qt::AlignCenter);
        QFont big = _join_code->font();
        big.setPixelSize(22);
        _join_code->setFont(big);
        _join_code->setPlaceholderText(tr("초대 코드 (예: ABCD-2345)"));
        box->addWidget(_join_code);
        QPushButton* paste = dialog_button(join_dialog, tr("클립보드에서 붙여넣기"), "quiet");
        paste->setFlat(true);
        box->addWidget(paste);
        _join_status = wrapped(join_dialog);
        box->addWidget(_join_status);
        _join_go_button = dialog_button(join_dialog, tr("지금 들어가기"), "primary");
        _join_go_button->hide();
        box->addWidget(_join_go_button);
        box->addStretch(1);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        QPushButton* close = dialog_button(join_dialog, tr("닫기"));
        _join_ok = dialog_button(join_dialog, tr("참여하기"), "primary");
        row->addWidget(close);
        row->addWidget(_join_ok);
        box->addLayout(row);
        connect(_join_ok, &QPushButton::clicked, this, &Main::_join_submit);
        connect(_join_code, &QLineEdit::returnPressed, this, &Main::_join_submit);
        connect(paste, &QPushButton::clicked, this, &Main::_join_paste);
        connect(_join_go_button, &QPushButton::clicked, this, &Main::_join_enter_now);
        connect(close, &QPushButton::clicked, join_dialog, &QWidget::hide);
    }
    // The dialog is reused, so each opening undoes what a successful join left behind: the locked
    // code, the hidden join button, the floor to enter and its button.
    _join_code->clear();
    _join_code->setReadOnly(false);
    _join_go.clear();
    _join_go_port = Floors::DEFAULT_FLOOR_PORT;
    set_line(_join_status, QString());
    _join_ok->show();
    _join_ok->setEnabled(true);
    _join_go_button->hide();
    _popup(join_dialog, fitted(join_dialog, JOIN_DIALOG_SIZE));
    _join_code->setFocus();
}

void Main::_join_paste() {
    QString text = QGuiApplication::clipboard()->text().trimmed();
    // A copied link or path is reduced to the part after its last slash: "join/ABCD-2345" becomes
    // "ABCD-2345". Text without a slash is used whole.
    const qsizetype slash = text.lastIndexOf(u'/');
    if (slash >= 0)
        text = text.mid(slash + 1);
    _join_code->setText(text.left(INVITE_CODE_MAX));
}

void Main::_join_submit() {
    // After a successful join the button is hidden, but Enter in the code field still leads here,
    // so the hidden state has to stop a second submission.
    if (!join_dialog || _join_ok->isHidden() || !_join_ok->isEnabled())
        return; // joined already, or the answer is awaited
    const QString code = _join_code->text().trimmed();
    if (code.isEmpty()) {
        set_line(_join_status, tr("초대 코드를 넣어 주세요."));
        return;
    }
    _join_ok->setEnabled(false);
    set_line(_join_status, tr("확인하는 중..."));
    QPointer<Main> self(this);
    floors->call_api("POST", QStringLiteral("/invites/accept"), QJsonObject{{QStringLiteral("code"), code}},
                     [self](bool ok, const QJsonObject& data, const QString& err, int) {
                         if (!self || !self->join_dialog)
                             return;
                         self->_join_ok->setEnabled(true);
                         if (!ok) {
                             set_line(self->_join_status, Failure::account(err, tr("참여하지 못했습니다"), Failure::WHEN_JOINING),
                                      COLOR_ERROR);
                             // The error can wrap to more lines than the text before it, so the
                             // dialog is sized again for it.
                             self->_popup(self->join_dialog, fitted(self->join_dialog, JOIN_DIALOG_SIZE));
                             return;
                         }
                         const QJsonValue mv = data.value(QStringLiteral("membership"));
                         // An answer without a membership object is treated as an empty one.
                         // _join_result then finds no floor to enter, and the enter button stays
                         // hidden.
                         const QJsonObject membership = mv.isObject() ? mv.toObject() : QJsonObject();
                         self->floors->add_membership(membership);
                         self->floors->refresh_memberships();
                         self->connect_panel->refresh_account_token();
                         self->_join_code->setReadOnly(true);
                         self->_join_ok->hide();
                         const JoinResult result = _join_result(membership);
                         self->_join_go = result.node;
                         self->_join_go_port = result.port;
                         set_line(self->_join_status, result.text, COLOR_SUCCESS);
                         self->_join_go_button->setVisible(!result.node.isEmpty());
                         self->_popup(self->join_dialog, fitted(self->join_dialog, JOIN_DIALOG_SIZE));
                     });
}

Main::JoinResult Main::_join_result(const QJsonObject& membership) {
    JoinResult out;
    QStringList described;
    for (const QJsonValue& v : membership.value(QStringLiteral("floors")).toArray()) {
        const QJsonObject f = v.toObject();
        // The first floor that is online and has a node becomes the one to enter, and its port is
        // taken with it. Every floor is still described: with A offline and B online, node is B's
        // while the text lists both.
        if (out.node.isEmpty() && f.value(QStringLiteral("online")).toBool() && !json_text(f, "node").isEmpty()) {
            out.node = json_text(f, "node");
            out.port = f.value(QStringLiteral("port")).toInt(Floors::DEFAULT_FLOOR_PORT);
        }
        QStringList teams;
        for (const QJsonValue& t : f.value(QStringLiteral("teams")).toArray())
            teams << tr("%1 팀").arg(t.toString());
        described << tr("%1 (%2)").arg(json_text(f, "name"), teams.join(QStringLiteral(", ")));
    }
    const QString company = json_text(membership, "company_name");
    const QString owner = json_text(membership, "owner_name");
    const QString how = tr("1층 출입문에서 [건드리기] 하면 그 회사 층으로 갈 수 있어요. 바로 들어가지지 않으면 1분쯤 뒤에 다시 해 주세요 "
                           "(망 접속 허가가 퍼지는 중).");
    const QString head = tr("%1 · %2 사장님 회사의 임원이 되었습니다.").arg(company, owner);
    const QString floors_line = described.isEmpty() ? tr("아직 맡은 층이 없습니다.")
                                                    : tr("맡은 층: %1").arg(described.join(QStringLiteral(", ")));
    out.text = head + u'\n' + floors_line + u'\n' + how;
    return out;
}

void Main::_join_enter_now() {
    if (_join_go.isEmpty())
        return;
    join_dialog->hide();
    // With the office open this is a change of floor. From the start screen the joined floor is
    // entered in the connect panel and takes the same path as a press on its connect button.
    if (office_shown()) {
        _switch_floor(_join_go);
        return;
    }
    connect_panel->set_home(_join_go, _join_go_port);
    _on_connect_pressed();
}

// ---------------------------------------------------------------------------------------------------
// A guest asks to use an office app

namespace {
// The line break keeps the two parts apart: app "ab" with account "c" and app "a" with account
// "bc" would otherwise give the same key.
QString app_request_key(const QJsonObject& ev) { return json_text(ev, "app") + u'\n' + json_text(ev, "account"); }
} // namespace

void Main::_on_app_request_event(const QJsonObject& ev) {
    // One question at a time: a request asks once, and others wait their turn behind the one showing.
    const QString key = app_request_key(ev);
    QWidget* showing = nullptr;
    // Entries can be null, because the dialogs free themselves on closing, or hidden; neither
    // counts as a question on screen.
    for (const QPointer<QWidget>& open : std::as_const(_app_requests))
        if (open && open->isVisible())
            showing = open;
    if (!showing) {
        _show_app_request(ev);
        return;
    }
    // A repeat of the question on screen brings that dialog to the front instead of joining the
    // queue. The loop below likewise drops a repeat of one already waiting.
    if (QWidget* open = _app_requests.value(key); open && open->isVisible()) {
        open->raise();
        return;
    }
    for (const QJsonObject& waiting : std::as_const(_app_requests_waiting))
        if (app_request_key(waiting) == key)
            return;
    if (_app_requests_waiting.size() < APP_REQUESTS_KEPT)
        _app_requests_waiting.append(ev); // beyond that the guest's next request asks again
}

void Main::_drop_app_requests() {
    // A guest's request belongs to the floor whose home PC sent it: on another floor, or off every
    // floor, its answer would go to the wrong home PC. He may ask again there.
    _app_requests_waiting.clear();
    // The map is emptied before the dialogs are closed, because closing one runs its finished
    // handler, which removes from _app_requests; the loop walks the detached copy. The waiting
    // list was cleared first, so that handler finds no next request to show. Closing this way
    // sends neither yes nor no.
    for (const QPointer<QWidget>& open : std::exchange(_app_requests, {}))
        if (open)
            open->close();
}

void Main::_show_app_request(const QJsonObject& ev) {
    const QString app = json_text(ev, "app");
    const QString account = json_text(ev, "account");
    const QString key = app_request_key(ev);
    // The app's id stands in when the request brings no display name.
    const QString app_name = json_text(ev, "appName").isEmpty() ? app : json_text(ev, "appName");
    auto* box = new QMessageBox(QMessageBox::Question, tr("앱 사용 요청"),
                                tr("손님 %1님이 '%2' 앱을 쓰고 싶어 해요.\n허락하면 이 앱에서 손님에게 열어 둔 내용을 볼 수 있어요. [사무실 앱]에서 언제든 거둘 수 있어요.")
                                    .arg(json_text(ev, "guest"), app_name),
                                QMessageBox::NoButton, this);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setMinimumWidth(320);
    QPushButton* allow = box->addButton(tr("허락"), QMessageBox::AcceptRole);
    QPushButton* deny = box->addButton(tr("거절"), QMessageBox::DestructiveRole);
    // This button has no handler of its own: it closes the dialog, and the home PC gets no answer.
    box->addButton(tr("나중에"), QMessageBox::RejectRole);
    _app_requests.insert(key, box); // the entry turns null when the dialog is freed
    QPointer<Main> self(this);
    // app and account are captured by value, because ev is a reference that need not outlive this
    // call, while the click comes later.
    const auto answer = [self, app, account](bool yes) {
        if (!self)
            return;
        self->bridge->request(QStringLiteral("app.guest"),
                              {{QStringLiteral("app"), app}, {QStringLiteral("account"), account}, {QStringLiteral("allow"), yes}},
                              [self, yes](const QJsonObject& res) {
                                  if (!self)
                                      return;
                                  if (res.value(QStringLiteral("ok")).toBool())
                                      self->_toast(yes ? tr("허락했어요") : tr("거절했어요"));
                                  else
                                      self->_toast(Failure::of(res, tr("실패")));
                                  // The laptop's app list is refreshed after a failure too, so it
                                  // is brought up to date whichever way the request went.
                                  self->boss_laptop->refresh_office_apps();
                              });
    };
    connect(allow, &QPushButton::clicked, this, [answer] { answer(true); });
    connect(deny, &QPushButton::clicked, this, [answer] { answer(false); });
    // Once this one is answered or put off, the next waiting request asks.
    connect(box, &QDialog::finished, this, [self, key] {
        if (!self)
            return;
        self->_app_requests.remove(key);
        // The next question waits until the event loop is reached again, when this dialog's
        // closing is over. It goes through _on_app_request_event rather than straight to a dialog,
        // so if another request was shown in between, the one taken out is queued again.
        QTimer::singleShot(0, self, [self] {
            if (self && !self->_app_requests_waiting.isEmpty())
                self->_on_app_request_event(self->_app_requests_waiting.takeFirst());
        });
    });
    box->show();
}
