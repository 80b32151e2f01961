/*
 * Reads the OFFICE_ switches from the environment and drives the root screen through them. The
 * constructor calls _start, which matches the set switches against the static tables and calls
 * their hooks at once, after a delay, or on the bridge's first connection. Longer hooks are
 * chains: a step does its work, then hands the remaining list to _wait, whose timer dies with this
 * object. Progress that must outlive a scene rebuild (builds, shots, lang_done, the process clock)
 * is static, so a new object carries on where the old one stopped. Results leave through _say,
 * problems mostly through AppLog.
 */
#include "dev/dev_hooks.h"

#include "core/android_plugin.h"
#include "core/app_log.h"
#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "core/floors.h"
#include "core/lang.h"
#include "core/touch_paste.h"
#include "dev/dev_expr.h"
#include "dev/fake_card_drop.h"
#include "dev/fake_cards.h"
#include "laptop/boss_laptop.h"
#include "laptop/messenger.h"
#include "work/work_window.h"
#include "setup/connect_panel.h"
#include "setup/link_backend.h"
#include "shell/main.h"
#include "world/elevator_panel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>

using namespace Qt::StringLiterals;

// Order matters: the fake role record is in place before a hook that may begin connecting is
// called.
const std::vector<DevHooks::Switch> DevHooks::AT_START = {
    {"OFFICE_FAKE_ME", &DevHooks::_fake_me},
    {"OFFICE_AUTOLINK", &DevHooks::_autolink},
    {"OFFICE_AUTOCONNECT", &DevHooks::_autoconnect},
    {"OFFICE_PASTE_TEST", &DevHooks::_paste_test},
    {"OFFICE_FAKE_MCP_ALERT", &DevHooks::_fake_mcp_alert},
    {"OFFICE_RECONNECT_TEST", &DevHooks::_reconnect_test},
    {"OFFICE_SCREENSHOT_DIR", &DevHooks::_screenshots},
    {"OFFICE_LANG_SWITCH", &DevHooks::_lang_switch},
};

// The switches a rebuilt scene runs again. A name must also stand in AT_START, where _start looks
// up its hook; otherwise it has no effect.
const std::vector<const char*> DevHooks::AGAIN = {"OFFICE_FAKE_ME", "OFFICE_SCREENSHOT_DIR", "OFFICE_LANG_SWITCH"};

// Here the switch's value is the delay itself, so these hooks take no argument.
const std::vector<DevHooks::TimedSwitch> DevHooks::AFTER_SECONDS = {
    {"OFFICE_PRESS_START", &DevHooks::_press_start},
    {"OFFICE_EXEC_JOIN", &DevHooks::_exec_join},
    {"OFFICE_ELEVATOR_AT", &DevHooks::_elevator},
    {"OFFICE_SWITCH_AT", &DevHooks::_switch_floor},
};

// Qt calls slots in the order they were connected, so on the first connection the hooks start in
// this table's order. Many then wait, so their visible effects may come in another order.
const std::vector<DevHooks::Switch> DevHooks::AFTER_CONNECT = {
    {"OFFICE_BOARD", &DevHooks::_board},
    {"OFFICE_EXEC_PAGE", &DevHooks::_exec_page},
    {"OFFICE_KEYS", &DevHooks::_keys},
    {"OFFICE_CLAUDE_LOGIN", &DevHooks::_claude_login},
    {"OFFICE_SELECT", &DevHooks::_select},
    {"OFFICE_LAPTOP", &DevHooks::_laptop},
    {"OFFICE_VIEWER", &DevHooks::_viewer},
    {"OFFICE_WORK", &DevHooks::_work},
    {"OFFICE_TEAMS_PAGE", &DevHooks::_teams_page},
    {"OFFICE_BOSS_LAPTOP", &DevHooks::_boss_laptop},
    {"OFFICE_HIRE", &DevHooks::_hire},
    {"OFFICE_CALL", &DevHooks::_call_employee},
    {"OFFICE_POKE", &DevHooks::_poke},
    {"OFFICE_SIT", &DevHooks::_sit},
    {"OFFICE_DEMO_WALK_AFTER", &DevHooks::_walk_after},
    {"OFFICE_DEMO_WALK", &DevHooks::_walk},
    {"OFFICE_FAKE_STATES", &DevHooks::_fake_states},
    {"OFFICE_FAKE_REPLY", &DevHooks::_fake_reply},
    {"OFFICE_FAKE_DONE", &DevHooks::_fake_done},
    {"OFFICE_READ_TEST", &DevHooks::_read_test},
    {"OFFICE_VIEWER_TEST", &DevHooks::_viewer_test},
    {"OFFICE_SEND_TEST", &DevHooks::_send_test},
    {"OFFICE_CLI_LOGIN", &DevHooks::_cli_login},
    {"OFFICE_FAKE_SUGGESTION", &DevHooks::_fake_suggestion},
    {"OFFICE_PANEL", &DevHooks::_panel},
    {"OFFICE_FAKE_CARDS", &DevHooks::_fake_cards},
    {"OFFICE_DO", &DevHooks::_do},
};

namespace {

// An unset variable and one set to nothing both give an empty string, which the callers treat as
// switched off.
QString env(const char* name) { return qEnvironmentVariable(name); }

QString flag(bool on) { return on ? u"true"_s : u"false"_s; }

} // namespace

DevHooks::DevHooks(Main* root) : QObject(root), m(root) {
    (void)_process_clock(); // started here, at the first hook
    // Inside the root screen's start-up: the at-start hooks run before it resumes anything.
    _start();
}

// Backs the property `m`, which lets OFFICE_DO expressions reach the root screen; null once that
// screen is gone.
QObject* DevHooks::root() const { return m.data(); }

// The static local is initialised on the first call only, so a rebuilt scene gets the clock still
// running from the first one and language steps keep their original times.
QElapsedTimer& DevHooks::_process_clock() {
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock;
}

double DevHooks::_since(const QElapsedTimer& clock) { return double(clock.elapsed()) / 1000.0; }

void DevHooks::_start() {
    ++builds;
    // A later scene repeats just the AGAIN switches. The connection and timed hooks are not armed
    // again, so a rebuild does not replay them.
    if (builds > 1) {
        for (const char* name : AGAIN) {
            const QString value = env(name);
            if (value.isEmpty())
                continue;
            for (const Switch& s : AT_START) {
                // Compared by content: two equal literals need not share one address.
                if (qstrcmp(s.name, name) == 0)
                    (this->*s.hook)(value);
            }
        }
        return;
    }
    for (const Switch& s : AFTER_CONNECT) {
        const QString value = env(s.name);
        if (value.isEmpty() || !m)
            continue;
        const Hook hook = s.hook;
        // Single-shot, so a later reconnect does not run the hook a second time. With `this` as
        // context the connection also goes away with this object.
        connect(
            m->bridge, &BridgeClient::connected, this, [this, hook, value] { (this->*hook)(value); },
            Qt::SingleShotConnection);
    }
    for (const TimedSwitch& s : AFTER_SECONDS) {
        const QString value = env(s.name);
        if (value.isEmpty())
            continue;
        const TimedHook hook = s.hook;
        // Text that is no number becomes 0, so the hook then runs on the next turn of the event
        // loop instead of being skipped.
        _wait(seconds(value), [this, hook] { (this->*hook)(); });
    }
    // Called last, so that a connection begun by one of these hooks finds the after-connect hooks
    // already armed.
    for (const Switch& s : AT_START) {
        const QString value = env(s.name);
        if (!value.isEmpty())
            (this->*s.hook)(value);
    }
#ifdef Q_OS_ANDROID
    start_file_watch();
#endif
}

void DevHooks::_say(const QString& line) const {
    if (out) {
        out(line);
        return;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Flushed line by line: output to a pipe is usually block-buffered, and a reader would
    // otherwise see the lines late.
    std::fflush(stdout);
}

void DevHooks::_wait(double secs, std::function<void()> then) {
    // Rounds to the nearest millisecond: 0.0006 s is 0.6 ms, plus 0.5 is 1.1, cut to 1. Even a
    // wait of 0 goes through the event loop, so `then` does not run inside the caller.
    QTimer::singleShot(qMax(0, int(secs * 1000.0 + 0.5)), this, std::move(then));
}

void DevHooks::_every(double secs, std::function<void()> action) {
    auto* timer = new QTimer(this);
    // At least 1 ms, since a QTimer with interval 0 fires on every pass of the event loop.
    timer->setInterval(qMax(1, int(secs * 1000.0 + 0.5)));
    connect(timer, &QTimer::timeout, this, std::move(action));
    timer->start();
}

// --- parsing ------------------------------------------------------------------------------------------

std::optional<DevHooks::Target> DevHooks::parse_autoconnect(const QString& text) {
    // Splits at every colon and joins the tail again below: "pc:9000:ab:cd" gives host "pc", port
    // 9000 and key "ab:cd".
    const QStringList parts = text.split(u':');
    if (parts.size() < 3)
        return std::nullopt;
    bool ok = false;
    const int port = parts.at(1).toInt(&ok);
    // A failed conversion or a port outside 1 to 65535 refuses the whole text, as does a blank
    // host. The key may be empty and is not trimmed.
    if (!ok || port <= 0 || port > 65535 || parts.at(0).trimmed().isEmpty())
        return std::nullopt;
    return Target{parts.at(0).trimmed(), port, parts.mid(2).join(u':')};
}

QJsonObject DevHooks::parse_fake_me(const QString& text) {
    // Missing parts read as empty: "lead:hire, chat" gives role "lead", perms ["hire", "chat"] and
    // an empty team list. Parts after the third are ignored.
    const QStringList parts = text.split(u':');
    const auto list = [](const QString& s) {
        QJsonArray out;
        for (const QString& item : s.split(u',', Qt::SkipEmptyParts))
            out.append(item.trimmed());
        return out;
    };
    return QJsonObject{{u"role"_s, parts.value(0).trimmed()},
                       {u"perms"_s, list(parts.value(1))},
                       {u"teams"_s, list(parts.value(2))},
                       {u"name"_s, u"테스트"_s},
                       {u"account"_s, u"fake"_s}};
}

double DevHooks::seconds(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Negative numbers also become 0, so callers can use the result as a delay without checking
    // it.
    return ok && v > 0 ? v : 0.0;
}

// Malformed items stay in the list with `ok` false so that the caller can report them. With '|' as
// separator, "1.5:press('OK')|3" gives t 1.5 with rest "press('OK')", then an item "3" that is not
// ok. The split knows nothing of quotes, so a separator inside quoted text ends the item too.
QList<DevHooks::Timed> DevHooks::parse_timed(const QString& text, QChar sep) {
    QList<Timed> out;
    for (const QString& item : text.split(sep, Qt::SkipEmptyParts)) {
        Timed t;
        t.item = item;
        const qsizetype colon = item.indexOf(u':');
        if (colon >= 0) {
            bool ok = false;
            t.t = item.left(colon).trimmed().toDouble(&ok);
            t.ok = ok;
            t.rest = item.mid(colon + 1);
        }
        out.append(t);
    }
    return out;
}

std::optional<std::pair<QString, QString>> DevHooks::parse_fake_file(const QString& text) {
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    // "kim:see you: 5" gives "kim" and "see you: 5". Trimming also drops the newline an editor
    // leaves at the end of the file.
    return std::make_pair(text.left(colon).trimmed(), text.mid(colon + 1).trimmed());
}

std::pair<int, bool> DevHooks::parse_fake_tab(const QString& text) {
    const QStringList parts = text.trimmed().split(u' ');
    // Text that is no number converts to 0 and is raised to the minimum: "200" gives 500 without
    // keep, "800 keep" gives 800 with it. Exactly one space must separate the two, as a second one
    // makes the next part empty.
    const int ms = qMax(500, parts.value(0).toInt());
    return {ms, parts.size() > 1 && parts.at(1) == QLatin1String("keep")};
}

// --- press --------------------------------------------------------------------------------------------

bool DevHooks::press(const QString& text, int nth) {
    if (!m)
        return false;
    QAbstractButton* hit = nullptr;
    // A std::function because the lambda calls itself by name. Once `hit` is set, each level of
    // the recursion returns at its next child.
    std::function<void(QObject*)> walk = [&](QObject* node) {
        for (QObject* child : node->children()) {
            if (hit)
                return;
            if (auto* button = qobject_cast<QAbstractButton*>(child)) {
                // isVisible is also false for a button inside a hidden parent, so pages that are
                // not showing do not count. `text` itself is not trimmed; passing it with outer
                // spaces matches nothing.
                if (button->isVisible() && button->isEnabled() && button->text().trimmed() == text) {
                    if (nth == 0) {
                        hit = button;
                        return;
                    }
                    // `nth` counts down over the matches: with 1, the first match lowers it to 0
                    // and the second is taken. A negative value never reaches 0, so the result is
                    // false.
                    --nth;
                }
            }
            walk(child);
        }
    };
    // Starts at the top-level window, so buttons outside the root screen's own subtree are found
    // too.
    walk(m->window());
    if (!hit)
        return false;
    // click() runs the connected slots before it returns, so the effects of the press may already
    // have happened when the caller goes on.
    hit->click();
    return true;
}

// --- at start -----------------------------------------------------------------------------------------

void DevHooks::_fake_me(const QString& value) {
    if (m)
        m->_fake_me = parse_fake_me(value);
}

void DevHooks::_autoconnect(const QString& value) {
    // The link sign-in, when asked for, takes the place of the direct connection.
    if (!m || !env("OFFICE_AUTOLINK").trimmed().isEmpty())
        return;
    if (value.split(u':').size() != 3) {
        // The value holds the access key: it is never printed.
        AppLog::warn(u"dev"_s, u"OFFICE_AUTOCONNECT는 host:port:key 꼴이어야 합니다"_s);
        return;
    }
    // Catches what the count of parts does not: a blank host or a port that is no number or out of
    // range.
    const auto target = parse_autoconnect(value);
    if (!target) {
        AppLog::warn(u"dev"_s, u"OFFICE_AUTOCONNECT는 host:port:key 꼴이어야 합니다"_s);
        return;
    }
    // The fields are filled before the press, the order in which a user would do it.
    m->connect_panel->fill(target->host, QString::number(target->port), target->key);
    m->_on_connect_pressed(false);
}

void DevHooks::_autolink(const QString& value) {
    const QString node = value.trimmed();
    // Uses the same trimmed test as _autoconnect, so a value of blanks leaves the direct
    // connection in charge.
    if (!m || node.isEmpty())
        return;
    ConnectPanel* panel = m->connect_panel;
    // After the start-up, as a user would press.
    QTimer::singleShot(0, this, [this, panel, node] {
        if (!panel->link()) {
            AppLog::warn(u"dev"_s, u"OFFICE_AUTOLINK: 연결 도우미가 없어 직접 접속 화면에 머뭅니다"_s);
            return;
        }
        AppLog::info(u"dev"_s, u"OFFICE_AUTOLINK: 연결 도우미로 로그인합니다"_s, {{u"node"_s, node}});
        panel->_switch_mode(u"link"_s, false);
        m->_on_connect_pressed(false);
        // Both are needed before a floor can be looked up: the home page showing and the floor
        // list loaded. _when gives this up to about 30 seconds.
        _when([this] { return m->connect_panel->page() == QLatin1String("home") && m->floors->is_loaded(); },
              [this, node] { _enter_floor(node); },
              [] { AppLog::warn(u"dev"_s, u"OFFICE_AUTOLINK: 로그인하지 못했거나 층 목록이 오지 않았습니다"_s); });
    });
}

void DevHooks::_enter_floor(const QString& node) {
    // An empty record means no such floor. A record without an `online` field reads as false and
    // is treated as switched off.
    const QJsonObject floor = m->floors->floor_of(node);
    const char* why = floor.isEmpty()                           ? "OFFICE_AUTOLINK: 회사에 그런 층이 없습니다"
                      : !floor.value(u"online"_s).toBool() ? "OFFICE_AUTOLINK: 그 층의 집 PC가 꺼져 있습니다"
                                                                : nullptr;
    if (why) {
        AppLog::warn(u"dev"_s, QString::fromUtf8(why), {{u"node"_s, node}});
        return;
    }
    // The id is taken from the floor's record from here on, not from the text of the switch.
    const QString found = floor.value(u"node"_s).toString();
    AppLog::info(u"dev"_s, u"OFFICE_AUTOLINK: 출근합니다"_s, {{u"node"_s, found}});
    m->connect_panel->_choose_place(found, floor.value(u"port"_s).toInt(LinkBackend::DEFAULT_PORT), false);
}

void DevHooks::_paste_test(const QString& value) {
    _wait(4.0, [this, value] {
        if (!m)
            return;
        // Replaces whatever the clipboard held; the old contents are not put back.
        QApplication::clipboard()->setText(value);
        QWidget* input = nullptr;
        std::function<void(QWidget*)> walk = [&](QWidget* w) {
            // Depth-first search for the first visible text field. children() also holds layouts
            // and other plain objects, which the cast filters out.
            for (QObject* child : w->children()) {
                if (input)
                    return;
                auto* cw = qobject_cast<QWidget*>(child);
                if (!cw)
                    continue;
                if ((qobject_cast<QLineEdit*>(cw) || qobject_cast<QPlainTextEdit*>(cw) || qobject_cast<QTextEdit*>(cw)) &&
                    cw->isVisible()) {
                    input = cw;
                    return;
                }
                walk(cw);
            }
        };
        walk(m);
        if (!input) {
            _say(u"[paste] 보이는 입력칸이 없음"_s);
            return;
        }
        QPointer<TouchPaste> helper = TouchPaste::of(input);
        const QString input_name = input->objectName().isEmpty() ? QString::fromLatin1(input->metaObject()->className())
                                                                 : input->objectName();
        _say(u"[paste] 입력칸=%1 도우미=%2"_s.arg(input_name, flag(helper)));
        QWidget* window = input->window();
        const QPoint at = input->mapTo(window, input->rect().center());
        // Static, so one touch device is made and reused, and the nested steps below can use it
        // without capturing it.
        static QPointingDevice* finger = QTest::createTouchDevice();
        // Only the press is sent here. The finger stays down through the next two waits, 0.8 s and
        // 2.2 s, and is lifted after 3 s in all.
        QTest::touchEvent(window, finger).press(0, at, window);
        // Guarded pointers, because the field or its window may be destroyed while the steps wait.
        QPointer<QWidget> field = input;
        QPointer<QWidget> win = window;
        _wait(0.8, [this, helper, field, win, at] {
            // "?" means there is no helper any more, or never was one, as opposed to a helper
            // whose button is hidden.
            const QString shown = !helper ? u"?"_s : flag(helper->button() && helper->button()->isVisible());
            _say(u"[paste] 길게 누른 뒤 [붙여넣기] 보임=%1"_s.arg(shown));
            _wait(2.2, [this, helper, field, win, at] {
                if (win)
                    QTest::touchEvent(win, finger).release(0, at, win);
                if (helper)
                    helper->paste();
                QString text;
                // qobject_cast passes null through, so a field destroyed meanwhile simply prints
                // as empty text.
                if (auto* line = qobject_cast<QLineEdit*>(field.data()))
                    text = line->text();
                else if (auto* plain = qobject_cast<QPlainTextEdit*>(field.data()))
                    text = plain->toPlainText();
                else if (auto* rich = qobject_cast<QTextEdit*>(field.data()))
                    text = rich->toPlainText();
                _say(u"[paste] 붙여 넣은 뒤 글=%1"_s.arg(text));
            });
        });
    });
}

void DevHooks::_fake_mcp_alert(const QString& value) {
    // The value is "name:server"; without a colon the server is sent as an empty string.
    const QStringList parts = value.split(u':');
    _wait(3.0, [this, parts] {
        if (!m)
            return;
        m->_on_event(QJsonObject{{u"event"_s, u"mcp.alert"_s},
                                 {u"name"_s, parts.value(0).trimmed()},
                                 {u"displayName"_s, u"김민지"_s},
                                 {u"server"_s, parts.value(1).trimmed()},
                                 {u"status"_s, u"needs_auth"_s}});
    });
}

void DevHooks::_reconnect_test(const QString&) {
    // The value is ignored, any non-empty one switches this on. The state is printed every 2 s
    // until the scene goes.
    _every(2.0, [this] {
        if (!m)
            return;
        _say(u"[reconnect] 열림=%1 접속한 적 있음=%2 재연결 중=%3 시도 %4 원함=%5"_s.arg(
            flag(m->bridge->is_open()), flag(m->_ever_connected), flag(m->_reconnecting), QString::number(m->_retry_n),
            flag(m->_want_connected)));
    });
}

void DevHooks::_screenshots(const QString& value) {
    // A count that is missing, zero or no number becomes 1.
    const int wanted = qMax(1, env("OFFICE_SCREENSHOT_COUNT").trimmed().toInt());
    // A relative value lands under the per-user folder; QDir::filePath returns an absolute one
    // unchanged.
    const QString folder = QDir(AppPaths::user_dir()).filePath(value);
    if (!QDir().mkpath(folder))
        AppLog::warn(u"dev"_s, u"OFFICE_SCREENSHOT_DIR를 만들지 못했습니다"_s, {{u"dir"_s, folder}});
    _next_shot(folder, wanted);
}

void DevHooks::_next_shot(const QString& folder, int wanted) {
    // `shots` is shared by all scenes: if a rebuild comes after 2 of 5 pictures, the new object
    // goes on with shot_03. Reaching the count ends the application.
    if (shots >= wanted) {
        QCoreApplication::quit();
        return;
    }
    _wait(2.0, [this, folder, wanted] {
        if (!m)
            return;
        const QPixmap picture = m->window()->grab();
        // Counted before saving, so a picture that cannot be written still counts and the run
        // still comes to its end.
        ++shots;
        const QString path = folder + u'/' + u"shot_%1.png"_s.arg(shots, 2, 10, QLatin1Char('0'));
        if (!picture.save(path, "PNG"))
            AppLog::warn(u"dev"_s, u"화면을 저장하지 못했습니다"_s, {{u"path"_s, path}});
        _next_shot(folder, wanted);
    });
}

void DevHooks::_lang_switch(const QString& value) {
    QList<Timed> items;
    // Not parse_timed, because here an item without a colon is valid: "5:en,10" chooses "en" at 5
    // s and the empty name at 10 s, which is printed as the device language.
    for (const QString& item : value.split(u',', Qt::SkipEmptyParts)) {
        Timed t;
        t.item = item;
        const qsizetype colon = item.indexOf(u':');
        t.t = seconds(colon < 0 ? item : item.left(colon));
        t.rest = colon < 0 ? QString() : item.mid(colon + 1).trimmed();
        items.append(t);
    }
    _next_lang(items);
}

void DevHooks::_next_lang(const QList<Timed>& items) {
    // After a rebuild the same list is parsed again, and `lang_done` tells which steps are already
    // behind.
    if (lang_done >= items.size())
        return;
    const Timed step = items.at(lang_done);
    // Times count from the process clock, not from the previous step. A step due at 10 s that is
    // reached at 12 s runs at once.
    _wait(qMax(0.0, step.t - _since(_process_clock())), [this, items, step] {
        if (!m)
            return;
        // Raised before the language changes: the hooks object of the rebuilt scene reads it to
        // find its next step, and would otherwise repeat this one.
        ++lang_done;
        _say(u"[lang] %1 → %2 (지금 %3)"_s.arg(step.item, step.rest.isEmpty() ? u"기기 언어"_s : step.rest,
                                                 Lang::current()));
        // Kept in a local because the change can take the scene down; the check that follows
        // relies on this pointer and not on a member.
        QPointer<Main> root = m;
        Lang::choose(step.rest);
        // A change of language rebuilds the scene: the new hooks object takes the next step.
        if (!root || root->_rebuilding)
            return;
        _next_lang(items);
    });
}

// --- after seconds ------------------------------------------------------------------------------------

void DevHooks::_press_start() {
    if (m)
        m->_on_connect_pressed(false);
}

void DevHooks::_exec_join() {
    if (m)
        m->_open_exec_join();
}

void DevHooks::_elevator() {
    if (m && m->elevator_panel)
        m->elevator_panel->open();
}

void DevHooks::_switch_floor() {
    if (!m)
        return;
    const QString current = m->floors->current.toLower();
    for (const QJsonValue& v : m->floors->list) {
        const QJsonObject floor = v.toObject();
        const QString node = floor.value(u"node"_s).toString();
        // Takes the first floor that is online, has an id and is not the current one, ignoring
        // case. With no such floor nothing happens.
        if (floor.value(u"online"_s).toBool() && !node.isEmpty() && node.toLower() != current) {
            m->_switch_floor(node);
            return;
        }
    }
}

// --- after connecting ---------------------------------------------------------------------------------

void DevHooks::_laptop(const QString& value) {
    const QString name = value.trimmed();
    _wait(1.2, [this, name] {
        if (m)
            m->_on_laptop_clicked(name);
    });
}

// --- fake events and fixture cards -------------------------------------------------------------------

void DevHooks::_fake_text_event(const QString& kind, const QString& value) {
    // The name is trimmed but the text is passed on as written: "kim: hi: there" gives "kim" and "
    // hi: there".
    const qsizetype colon = value.indexOf(u':');
    if (colon < 0 || !m)
        return;
    m->_on_event(QJsonObject{{u"event"_s, kind}, {u"name"_s, value.left(colon).trimmed()}, {u"text"_s, value.mid(colon + 1)}});
}

void DevHooks::_fake_reply(const QString& value) {
    _wait(1.5, [this, value] { _fake_text_event(u"reply"_s, value); });
}

void DevHooks::_fake_suggestion(const QString& value) {
    _wait(2.0, [this, value] { _fake_text_event(u"suggestion"_s, value); });
}

void DevHooks::_fake_done(const QString& value) {
    const QString name = value.trimmed();
    _wait(0.8, [this, name] {
        if (m)
            m->_on_event(QJsonObject{{u"event"_s, u"messenger"_s}, {u"name"_s, name}, {u"entry"_s, FakeCards::done_entry(false)}});
    });
}

void DevHooks::_fake_states(const QString& value) {
    _wait(1.0, [this, value] {
        if (!m)
            return;
        QJsonArray all = m->staff.all();
        for (const QString& item : value.split(u',', Qt::SkipEmptyParts)) {
            const QStringList parts = item.split(u':');
            // Items that are not exactly "name:state", or that name nobody known, are passed over
            // and the rest still apply.
            if (parts.size() != 2 || m->_find(parts.at(0).trimmed()).isEmpty())
                continue;
            const QString name = parts.at(0).trimmed();
            // The current record of that name (a fired one of the same name stays as it is).
            for (qsizetype i = 0; i < all.size(); ++i) {
                QJsonObject rec = all.at(i).toObject();
                if (rec.value(u"name"_s).toString() == name && rec == m->_find(name)) {
                    rec.insert(u"state"_s, parts.at(1));
                    // toObject gave a copy, so the changed record has to be written back into the
                    // array.
                    all.replace(i, rec);
                    break;
                }
            }
            // Stored after each item, which keeps the staff list in step with `all` for the
            // comparison made by the next item.
            m->staff.set(all);
        }
        m->_refresh();
    });
}

void DevHooks::_fake_cards(const QString& value) {
    const QStringList items = value.split(u',', Qt::SkipEmptyParts);
    _wait(3.0, [this, items] {
        if (!m)
            return;
        // Decided once, when the list starts, so all its cards go to the same place even if the
        // work window is opened or closed meanwhile.
        const bool to_work = m->work_window && m->work_window->visible();
        _next_card(items, 0, 0, to_work);
    });
}

void DevHooks::_next_card(const QStringList& items, qsizetype i, int n, bool to_work) {
    // `i` is the place in the list and `n` the number of known cards so far. Unknown names use up
    // no number: in "a,bad,b" with only "bad" unknown, a is built with 1 and b with 2.
    if (!m)
        return;
    if (i >= items.size()) {
        _wait(0.3, [this, to_work] {
            if (!m)
                return;
            if (to_work)
                FakeCardDrop::scroll_work(m->work_window);
            else if (Messenger* chat = m->boss_laptop ? m->boss_laptop->messenger() : nullptr)
                FakeCardDrop::scroll_chat(chat);
        });
        return;
    }
    const QString item = items.at(i);
    const qsizetype colon = item.indexOf(u':');
    const QString name = (colon < 0 ? item : item.left(colon)).trimmed();
    const auto record = FakeCards::build(name, n + 1);
    if (!record) {
        _say(u"[fake cards] 모르는 이름: "_s + name);
        _next_card(items, i + 1, n, to_work);
        return;
    }
    // Stays null when there is neither a work window nor a messenger to take the card; the list
    // still goes on.
    QPointer<QWidget> card;
    if (to_work) {
        card = FakeCardDrop::into_work(m->work_window, *record);
    } else if (Messenger* chat = m->boss_laptop ? m->boss_laptop->messenger() : nullptr) {
        card = FakeCardDrop::into_chat(chat, *record);
    }
    if (colon < 0) {
        _next_card(items, i + 1, n + 1, to_work);
        return;
    }
    // "name:k" clicks the card's checkable button k, counted from 0. Text that is no number reads
    // as 0 and clicks the first.
    const int k = item.mid(colon + 1).trimmed().toInt();
    _wait(0.1, [this, items, i, n, to_work, card, k] {
        if (card) {
            QList<QAbstractButton*> toggles;
            for (QAbstractButton* b : card->findChildren<QAbstractButton*>()) {
                if (b->isCheckable())
                    toggles.append(b);
            }
            // Other buttons of the card were left out of the count, and an index beyond the last
            // toggle clicks nothing.
            if (k >= 0 && k < toggles.size())
                toggles.at(k)->click();
        }
        _next_card(items, i + 1, n + 1, to_work);
    });
}

void DevHooks::_do(const QString& value) {
    // Started when the hook runs, at the first connection, so OFFICE_DO times count from there.
    // Copies of the clock handed from step to step keep that starting point.
    QElapsedTimer clock;
    clock.start();
    _next_do(parse_timed(value, u'|'), 0, clock);
}

void DevHooks::_next_do(const QList<Timed>& items, qsizetype i, const QElapsedTimer& clock) {
    if (i >= items.size())
        return;
    const Timed step = items.at(i);
    // Waiting for the remainder keeps delays from adding up: if the step at 1 s ends at 1.2 s, the
    // one at 3 s waits 1.8 s. The list is not sorted, so a step with an earlier time than its
    // predecessor runs at once.
    _wait(step.ok ? qMax(0.0, step.t - _since(clock)) : 0.0, [this, items, i, clock, step] {
        if (!step.ok) {
            _say(u"[do] 식을 읽지 못함: %1 (%2)"_s.arg(step.item, u"시각:식 꼴이 아닙니다"_s));
        } else {
            const DevExpr::Parsed parsed = DevExpr::parse(step.rest);
            if (!parsed.root) {
                _say(u"[do] 식을 읽지 못함: %1 (%2)"_s.arg(step.item, parsed.error));
            } else {
                // The base object is this one, so a bare press('OK') calls the invokable method
                // above and `m` opens the way to the root screen.
                const DevExpr::Result r = DevExpr::eval(parsed.root, this);
                _say(u"[do] %1 → %2%3"_s.arg(step.rest.trimmed(), DevExpr::text_of(r.value),
                                              r.error.isEmpty() ? QString() : u" (실패: %1)"_s.arg(r.error)));
            }
        }
        // Reached after errors too: a bad expression is printed and the remaining steps still run.
        _next_do(items, i + 1, clock);
    });
}

// --- Android file watch -------------------------------------------------------------------------------

void DevHooks::start_file_watch() { _every(1.0, [this] { _watch_files(); }); }

void DevHooks::_watch_files() {
    if (!m)
        return;
    for (const QString& kind : {u"reply"_s, u"suggestion"_s}) {
        QFile file(AppPaths::user_file(u"fake_%1.txt"_s.arg(kind)));
        if (!file.exists() || !file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        file.close();
        // Removed before the event is sent, and also when the text has no colon, so the same file
        // is not picked up again a second later.
        file.remove();
        if (const auto ev = parse_fake_file(text))
            m->_on_event(QJsonObject{{u"event"_s, kind}, {u"name"_s, ev->first}, {u"text"_s, ev->second}});
    }
    QFile tab(AppPaths::user_file(u"fake_tab.txt"_s));
    AndroidPlugin& plugin = AndroidPlugin::shared();
    // Without the plugin the file is neither read nor removed, and the next look finds it again.
    if (tab.exists() && plugin.present() && tab.open(QIODevice::ReadOnly)) {
        const auto [ms, keep] = parse_fake_tab(QString::fromUtf8(tab.readAll()));
        tab.close();
        tab.remove();
        plugin.debugTab(QString::fromLatin1(TEST_TAB_ADDRESS), ms, keep);
    }
}

void DevHooks::_when(std::function<bool()> ready, std::function<void()> act, std::function<void()> gave_up,
                     int tries_left) {
    // With the root screen gone the wait ends silently: neither `act` nor `gave_up` runs.
    if (!m)
        return;
    if (ready()) {
        act();
        return;
    }
    // The first look happens at once, so 120 tries contain 119 waits of 250 ms, about 29.75 s,
    // before giving up.
    if (tries_left <= 1) {
        if (gave_up)
            gave_up();
        return;
    }
    // `mutable` lets the captured functions be moved on into the next try instead of copied; the
    // timer fires once, so they are not needed here again.
    QTimer::singleShot(WAIT_MS, this, [this, ready = std::move(ready), act = std::move(act),
                                       gave_up = std::move(gave_up), tries_left]() mutable {
        _when(std::move(ready), std::move(act), std::move(gave_up), tries_left - 1);
    });
}
