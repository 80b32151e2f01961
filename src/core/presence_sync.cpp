/*
 * Shares the own boss's position and chat with the other people through the bridge, and mirrors
 * theirs into the world through the callbacks given to setup(). setup() must come first, because
 * start() does nothing without an open bridge. A join that succeeds turns `_active` on and starts
 * the timer; ticks then send positions while on_event() applies what others do. `_run` goes up at
 * each start, stop and rejoin, so an answer that belongs to an earlier session is recognised and
 * dropped.
 */
#include "core/presence_sync.h"

#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/ui_kit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Only marked for translation here; _show_lines() translates it at display time, so it follows the
// language active then.
const char* const HINT = QT_TRANSLATE_NOOP("PresenceSync", "같은 층에 있는 사람들에게 말해요. 머리 위 말풍선으로 보여요.");

constexpr qint64 SEND_EVERY_MS = qint64(PresenceSync::SEND_EVERY * 1000);
constexpr qint64 KEEPALIVE_MS = qint64(PresenceSync::KEEPALIVE * 1000);

// Rounds to the nearest half: 10.3 becomes 10.5 and 10.2 becomes 10.0. Movements too small to
// change the half give an equal record, which _send_position() can skip.
double snap(double v) {
    return std::round(v * 2.0) / 2.0;
}

// A chat text from a peer as one line of the log: cut to what can show, line breaks as spaces.
QString one_line(const QString& text) {
    // Cutting first bounds the loop below, however long the peer's text is.
    QString line = PeerText::cut(text, PeerText::BLOCK);
    for (QChar& c : line) {
        if (c == u'\n' || c == u'\r' || c == u'\t')
            c = u' ';
    }
    return line.trimmed();
}

} // namespace

PresenceSync::PresenceSync(QObject* parent) : QObject(parent) {
    // Only the interval is set; the timer runs from a successful join until stop() or _rejoin().
    _timer.setInterval(TICK_MS);
    connect(&_timer, &QTimer::timeout, this, &PresenceSync::tick);
}

PresenceSync::~PresenceSync() = default;

void PresenceSync::setup(BridgeClient* bridge, PresenceWorld world, QWidget* hud) {
    _bridge = bridge;
    // Any of these callbacks may be unset, so each is tested before it is called.
    _w = std::move(world);

    chat_btn = new QPushButton(tr("💬 대화"), hud);
    chat_btn->setObjectName(QStringLiteral("chat_btn"));
    // A click leaves the keyboard focus where it was.
    chat_btn->setFocusPolicy(Qt::NoFocus);
    chat_btn->setStyleSheet(UiKit::button_rules());
    chat_btn->hide();
    connect(chat_btn, &QPushButton::clicked, this, &PresenceSync::_toggle_panel);

    chat_box = new QFrame(hud);
    chat_box->setObjectName(QStringLiteral("chat_box"));
    chat_box->setStyleSheet(QStringLiteral("#chat_box { background: rgba(18, 20, 28, 217); border-radius: 8px; }") +
                            UiKit::button_rules() + UiKit::field_rules());
    chat_box->hide();
    auto* column = new QVBoxLayout(chat_box);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    _log = new QLabel(chat_box);
    _log->setObjectName(QStringLiteral("chat_log"));
    _log->setTextFormat(Qt::PlainText); // the other people's words, never markup
    _log->setWordWrap(true);
    _log->setStyleSheet(QStringLiteral("color: white; font-size: 13px;"));
    column->addWidget(_log);
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    input = new QLineEdit(chat_box);
    input->setObjectName(QStringLiteral("chat_input"));
    input->setPlaceholderText(tr("말하기"));
    input->setMaxLength(MAX_SAY);
    row->addWidget(input, 1);
    send_btn = new QPushButton(tr("보내기"), chat_box);
    send_btn->setObjectName(QStringLiteral("chat_send"));
    send_btn->setFocusPolicy(Qt::NoFocus);
    send_btn->setProperty(UiKit::LOOK, QStringLiteral("primary"));
    row->addWidget(send_btn);
    column->addLayout(row);
    connect(input, &QLineEdit::returnPressed, this, &PresenceSync::say);
    connect(send_btn, &QPushButton::clicked, this, &PresenceSync::say);
    _show_lines();
}

bool PresenceSync::_world() const {
    return _w.has_world && _w.has_world();
}

QString PresenceSync::log_text() const {
    return _log ? _log->text() : QString();
}

// ---------------------------------------------------------------------------------------------------
// Joining and leaving

void PresenceSync::start() {
    if (!_bridge || !_bridge->is_open())
        return;
    if (_w.world_object && _w.hook_local_calls) {
        QObject* world = _w.world_object();
        // start() also runs on every rejoin, so the world already hooked is remembered and only a
        // different one is hooked.
        if (world && world != _hooked) {
            _hooked = world;
            _w.hook_local_calls(this);
        }
    }
    QJsonObject args;
    const QString name = my_name ? my_name().trimmed() : QString();
    if (!name.isEmpty())
        args.insert(QStringLiteral("name"), name);
    // The answer carries the number of its own attempt. If start() makes it 1 and stop() makes it
    // 2 before the answer comes, _on_join() sees 1 against 2 and ignores it. The QPointer covers
    // the object being destroyed meanwhile.
    const quint64 run = ++_run;
    QPointer<PresenceSync> self(this);
    _bridge->request(QStringLiteral("presence.join"), args, [self, run](const QJsonObject& res) {
        if (self)
            self->_on_join(res, run);
    });
}

void PresenceSync::_on_join(const QJsonObject& res, quint64 run) {
    if (run != _run || !res.value(QStringLiteral("ok")).toBool())
        return; // stopped or started again meanwhile, or refused: stays off until the next start
    const QJsonObject result = res.value(QStringLiteral("result")).toObject();
    _active = true;
    _me = json_text(result, "me");
    // An empty record equals no real position, so the first send that falls due goes out even if
    // the boss has not moved since an earlier session.
    _last_sent = {};
    _t_ms = 0;
    _since_sent_ms = 0;
    // Without this the first tick would count all the time since the timer last ran.
    _last_tick = _clock->mono_ms();
    _timer.start();
    // Without a world the session still counts as joined and the timer runs, but the people, calls
    // and chat in this answer are not applied.
    if (!_world())
        return;
    for (const QJsonValue& v : result.value(QStringLiteral("people")).toArray()) {
        const QJsonObject person = v.toObject();
        const QString id = json_text(person, "id");
        if (!id.isEmpty() && id != _me && _w.upsert_remote)
            _w.upsert_remote(person);
    }
    const QJsonObject called = result.value(QStringLiteral("called")).toObject();
    // Maps an employee's name to whoever called them, the same pair that an employee.call event
    // brings.
    for (auto it = called.begin(); it != called.end(); ++it) {
        if (it.value().isString() && !it.key().isEmpty() && _w.call_employee)
            _w.call_employee(it.key(), it.value().toString());
    }
    // The answer brings the chat so far, so old lines are cleared first; otherwise a rejoin would
    // list them twice. They are added without speech bubbles.
    _lines.clear();
    for (const QJsonValue& v : result.value(QStringLiteral("chat")).toArray()) {
        const QJsonObject line = v.toObject();
        _add_line(line, false, line.value(QStringLiteral("mine")).toBool());
    }
    // Needed for an empty history, where no _add_line() call has refreshed the log.
    _show_lines();
    _update_button();

    // An aid for automated runs: "<seconds>:<text>" says the text that long after joining.
    const QString aid = qEnvironmentVariable("OFFICE_CHAT");
    // Only the first colon separates: "5:hi: all" says "hi: all" after five seconds. A malformed
    // or negative number sets no new deadline, and tick() does the actual saying.
    const qsizetype colon = aid.indexOf(u':');
    if (colon >= 0) {
        bool ok = false;
        const double secs = aid.left(colon).trimmed().toDouble(&ok);
        if (ok && secs >= 0) {
            _chat_due = _clock->mono_ms() + qint64(secs * 1000);
            _chat_text = aid.mid(colon + 1);
        }
    }
}

void PresenceSync::stop(bool tell) {
    // Must come before `_active` is cleared, since only a joined session has anything to leave.
    if (tell && _active && _bridge && _bridge->is_open())
        _bridge->request(QStringLiteral("presence.leave"));
    ++_run;
    _active = false;
    _me.clear();
    _timer.stop();
    _chat_due = -1;
    if (_world() && _w.clear_remotes)
        _w.clear_remotes();
    // Closed explicitly because _update_button() returns early, without touching the panel, when
    // the button is already hidden.
    _close_panel();
    _update_button();
}

void PresenceSync::_rejoin() {
    const qint64 now = _clock->mono_ms();
    // Limits rejoining to once per REJOIN_GUARD_MS, so a server that accepts the join but keeps
    // refusing moves is not sent a new join for every refusal. A negative value means no rejoin
    // has happened yet.
    if (_rejoin_until >= 0 && now < _rejoin_until)
        return; // one is under way
    _rejoin_until = now + REJOIN_GUARD_MS;
    ++_run;
    _active = false;
    _me.clear();
    _timer.stop();
    if (_world() && _w.clear_remotes)
        _w.clear_remotes();
    _update_button();
    start();
}

// ---------------------------------------------------------------------------------------------------
// Events

void PresenceSync::on_event(const QJsonObject& ev) {
    // Events that arrive before the join is answered are dropped; that answer lists the people
    // itself.
    if (!_active || !_world())
        return;
    const QString name = json_text(ev, "event");
    if (name == QLatin1String("presence")) {
        const QString id = json_text(ev, "id");
        if (id.isEmpty() || id == _me || !_w.upsert_remote)
            return; // nobody, or myself: I am drawn as the own boss
        // Without its event name the record has the form of an entry in the join answer's people
        // list, so upsert_remote gets one kind of input.
        QJsonObject person = ev;
        person.remove(QStringLiteral("event"));
        _w.upsert_remote(person);
        _update_button();
    } else if (name == QLatin1String("presence.leave")) {
        const QString id = json_text(ev, "id");
        if (!id.isEmpty() && _w.remove_remote)
            _w.remove_remote(id);
        _update_button();
    } else if (name == QLatin1String("employee.call")) {
        const QString who = json_text(ev, "name");
        const QString by = json_text(ev, "by");
        if (!who.isEmpty() && !by.isEmpty() && _w.call_employee)
            _w.call_employee(who, by);
    } else if (name == QLatin1String("employee.release")) {
        const QString who = json_text(ev, "name");
        if (!who.isEmpty() && _w.release_remote)
            _w.release_remote(who);
    } else if (name == QLatin1String("chat")) {
        _add_line(ev, true);
    }
}

// Passes on a call made in this app while joined. The answer is not looked at, so a refusal
// changes nothing here.
void PresenceSync::local_call(const QString& name) {
    if (_active && _bridge && _bridge->is_open() && !name.isEmpty())
        _bridge->request(QStringLiteral("presence.call"), {{QStringLiteral("name"), name}});
}

void PresenceSync::local_release(const QString& name) {
    if (_active && _bridge && _bridge->is_open() && !name.isEmpty())
        _bridge->request(QStringLiteral("presence.release"), {{QStringLiteral("name"), name}});
}

// ---------------------------------------------------------------------------------------------------
// The own position

void PresenceSync::tick() {
    const qint64 now = _clock->mono_ms();
    // Measured time is used instead of TICK_MS, so late timer events do not stretch the send
    // interval. A clock reading below the last one counts as zero.
    const qint64 dt = qMax<qint64>(0, now - _last_tick);
    _last_tick = now;
    if (!_active)
        return;
    if (_chat_due >= 0 && now >= _chat_due) {
        // Cleared before speaking so that the text is said once.
        _chat_due = -1;
        _say_text(_chat_text);
        // Tested again in case saying the text led to stop().
        if (!_active)
            return;
    }
    _t_ms += dt;
    _since_sent_ms += dt;
    if (_t_ms < SEND_EVERY_MS)
        return;
    // Set to zero with no remainder carried over: after a stall of five intervals one position
    // goes out, not five.
    _t_ms = 0;
    if (_world() && _w.boss_state)
        _send_position();
}

// The caller must have checked `boss_state`, which is called here without a test.
void PresenceSync::_send_position() {
    const PresenceBoss boss = _w.boss_state();
    const QJsonObject record{{QStringLiteral("x"), snap(boss.x)},
                             {QStringLiteral("y"), snap(boss.y)},
                             {QStringLiteral("dir"), boss.dir},
                             {QStringLiteral("moving"), boss.speed > 1.0 || boss.walking_to},
                             {QStringLiteral("seated"), boss.seated},
                             {QStringLiteral("pose"), boss.pose}};
    // A boss standing still is sent again only once KEEPALIVE_MS has passed; any changed field
    // goes out at the next due tick.
    if (record == _last_sent && _since_sent_ms < KEEPALIVE_MS)
        return;
    // Tested before the record is stored, so a position held back by a closed bridge is not taken
    // as sent.
    if (!_bridge || !_bridge->is_open())
        return;
    _last_sent = record;
    _since_sent_ms = 0;
    const quint64 run = _run;
    QPointer<PresenceSync> self(this);
    _bridge->request(QStringLiteral("presence.move"), record, [self, run](const QJsonObject& res) {
        // Several moves may be unanswered when the first refusal arrives. The rejoin raises
        // `_run`, so the other refusals end here and do not start further ones.
        if (!self || run != self->_run || res.value(QStringLiteral("ok")).toBool())
            return;
        // The home PC no longer counts me as joined; any other failure waits for the next send.
        if (json_text(res, "error").contains(QLatin1String("join")))
            self->_rejoin();
    });
}

// ---------------------------------------------------------------------------------------------------
// The chat

void PresenceSync::say() {
    if (!input)
        return;
    const QString text = input->text().trimmed();
    // While not joined the typed text stays in the field. Once joined it is cleared before the
    // answer comes, so a refused text is not put back.
    if (text.isEmpty() || !_active)
        return;
    input->clear();
    _say_text(text);
}

void PresenceSync::_say_text(const QString& said) {
    // The field's own length limit does not cover the text from OFFICE_CHAT, which also comes
    // through here.
    const QString text = said.trimmed().left(MAX_SAY);
    if (text.isEmpty() || !_active || !_bridge)
        return;
    const quint64 run = _run;
    QPointer<PresenceSync> self(this);
    _bridge->request(QStringLiteral("chat.say"), {{QStringLiteral("text"), text}},
                     [self, run](const QJsonObject& res) {
                         if (!self || run != self->_run)
                             return;
                         if (res.value(QStringLiteral("ok")).toBool()) {
                             // The own line appears only after the server accepts it, and is built
                             // from the record it returns, not from what was typed.
                             self->_add_line(res.value(QStringLiteral("result")).toObject(), true, true);
                         } else if (self->_log) {
                             // Replaces only the label's text; `_lines` is untouched, so the next
                             // _show_lines() brings the chat back.
                             self->_log->setText(
                                 PeerText::cut(Failure::reason(res, tr("보내지 못했어요")), PeerText::BLOCK));
                             emit self->layout_changed();
                         }
                     });
}

void PresenceSync::_add_line(const QJsonObject& line, bool bubble, bool mine_mark) {
    const QString text = one_line(json_text(line, "text"));
    if (text.isEmpty())
        return;
    const QString id = json_text(line, "id");
    // The test for an empty `_me` keeps a line without an id from matching an unset own id and
    // passing as mine.
    const bool mine = mine_mark || (!_me.isEmpty() && id == _me);
    const QString speaker = mine ? tr("나") : PeerText::cut(json_text(line, "label"));
    _lines.append(speaker + QStringLiteral(": ") + text);
    while (_lines.size() > MAX_LINES)
        _lines.removeFirst();
    _show_lines();
    // Bubbles are addressed by "@me" or by "@" and the id, so "p7" becomes "@p7". Someone else's
    // line without an id is logged but gets no bubble.
    if (bubble && _w.show_speech && (mine || !id.isEmpty()))
        _w.show_speech(mine ? QStringLiteral("@me") : QStringLiteral("@") + id, text, true);
}

void PresenceSync::_show_lines() {
    if (!_log)
        return;
    _log->setText(_lines.isEmpty() ? tr(HINT) : _lines.join(u'\n'));
    emit layout_changed();
}

// ---------------------------------------------------------------------------------------------------
// The button and the panel

void PresenceSync::_update_button() {
    if (!chat_btn)
        return;
    const bool visible = _active && _world() && _w.remote_count && _w.remote_count() > 0;
    // isHidden() reports the button's own state, whereas isVisible() would also be false while the
    // HUD around it is hidden. Returning here keeps layout_changed() for real changes.
    if (visible == !chat_btn->isHidden())
        return;
    chat_btn->setVisible(visible);
    // The panel must not stay open once the button that toggles it is gone.
    if (!visible)
        _close_panel();
    emit layout_changed();
}

void PresenceSync::_toggle_panel() {
    if (!chat_box)
        return;
    if (chat_box->isHidden()) {
        chat_box->show();
        input->setFocus();
    } else {
        chat_box->hide();
    }
    emit layout_changed();
}

void PresenceSync::_close_panel() {
    if (!chat_box || chat_box->isHidden())
        return;
    chat_box->hide();
    emit layout_changed();
}
