// The debug hooks that stage the office, the engine gates, the hire dialog and the panels.
#include "dev/dev_hooks.h"

#include "core/lang.h"
#include "setup/engine_gate.h"
#include "setup/folder_picker.h"
#include "setup/names_dialog.h"
#include "setup/settings_panel.h"
#include "shell/hire_dialog.h"
#include "shell/main.h"
#include "world/boss.h"
#include "world/exit_panel.h"
#include "world/knock_panel.h"
#include "world/office_world.h"
#include "world/world_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

using namespace Qt::StringLiterals;

namespace {

QString flag(bool on) { return on ? u"true"_s : u"false"_s; }

// Rounds to whole pixels so the log lines stay short and easy to compare; 10.6 prints as 11.
QString point(QPointF p) { return u"(%1, %2)"_s.arg(qRound(p.x())).arg(qRound(p.y())); }

QString cell(QPoint p) { return u"(%1, %2)"_s.arg(p.x()).arg(p.y()); }

} // namespace

// Called by _stage_gate as the last step, once the visible widgets and the texts are final, so
// that the card is placed for what it then holds.
struct GateStaging {
    static void place(EngineGate* gate) { gate->_place_card(); }
};

// Expects lower-case names; _next_key lowers them first. An unknown name gives Key_unknown, on
// which the caller sends no key but still writes its log lines. The table is built on the first
// call and kept.
Qt::Key DevHooks::key_of(const QString& name) {
    static const QHash<QString, Qt::Key> keys = {
        {u"w"_s, Qt::Key_W},        {u"a"_s, Qt::Key_A},          {u"s"_s, Qt::Key_S},
        {u"d"_s, Qt::Key_D},        {u"up"_s, Qt::Key_Up},        {u"down"_s, Qt::Key_Down},
        {u"left"_s, Qt::Key_Left},  {u"right"_s, Qt::Key_Right},  {u"space"_s, Qt::Key_Space},
        {u"enter"_s, Qt::Key_Return}};
    return keys.value(name, Qt::Key_unknown);
}

// Null while the main object or its world view does not exist. The delayed steps ask again each
// time and do not carry the pointer over a wait.
OfficeWorld* DevHooks::_world() const { return m && m->world_view ? &m->world_view->office() : nullptr; }

// Meant for log lines, so a missing world or boss becomes the word "null" and no caller has to
// check first.
QString DevHooks::_boss_at() const {
    OfficeWorld* w = _world();
    return w && w->boss ? point(w->boss->position) : u"null"_s;
}

// --- the office ---------------------------------------------------------------------------------------

void DevHooks::_keys(const QString& value) {
    QElapsedTimer clock;
    clock.start();
    _next_key(parse_timed(value, u','), 0, clock);
}

// Handles one item and calls itself for the next only after the key is released, so presses never
// overlap. An item that could not be parsed is logged and skipped, and the rest of the list still
// runs.
void DevHooks::_next_key(const QList<Timed>& items, qsizetype i, const QElapsedTimer& clock) {
    if (i >= items.size() || !m)
        return;
    const Timed step = items.at(i);
    if (!step.ok) {
        _say(u"[keys] 읽지 못한 항목: "_s + step.item);
        _next_key(items, i + 1, clock);
        return;
    }
    // An item whose time has already passed starts at once: if the key before ended at 3.0 s and
    // this one was due at 2.0 s, the wait is 0 and not -1.
    _wait(qMax(0.0, step.t - _since(clock)), [this, items, i, clock, step] {
        if (!m)
            return;
        const QStringList parts = step.rest.split(u':');
        const QString name = parts.value(0).trimmed().toLower();
        // The optional second field is the hold time, as in "w:0.5". Without it the key is held
        // for 0.1 s by request, though the check below stretches that to 0.15 s.
        const double hold = parts.size() > 1 ? seconds(parts.at(1)) : 0.1;
        QWidget* focus = QApplication::focusWidget();
        _say(u"[keys] %1 can_move=%2 focus=%3 boss=%4"_s.arg(
            name, flag(m->_can_move_with_keys()),
            focus ? (focus->objectName().isEmpty() ? QString::fromLatin1(focus->metaObject()->className())
                                                   : focus->objectName())
                  : u"null"_s,
            _boss_at()));
        const Qt::Key key = key_of(name);
        // Evaluated separately for press and release, because the press itself may move the focus.
        // With nothing focused, the keys go to the main window.
        const auto target = [this]() -> QWidget* {
            QWidget* f = QApplication::focusWidget();
            return f ? f : (m ? m->window() : nullptr);
        };
        if (key != Qt::Key_unknown) {
            if (QWidget* t = target())
                QTest::keyPress(t, key);
        }
        // Looks at the poking state while the key is still down, which is why it sits between
        // press and release.
        _wait(0.15, [this, items, i, clock, name, key, hold, target] {
            OfficeWorld* w = _world();
            _say(u"[keys] %1 → 건드리는 중=%2"_s.arg(name, flag(w && w->is_poking())));
            // Waits for the rest of the hold: 0.5 leaves 0.35 s, and anything up to 0.15 releases
            // the key right away.
            _wait(qMax(0.0, hold - 0.15), [this, items, i, clock, name, key, target] {
                if (key != Qt::Key_unknown) {
                    if (QWidget* t = target())
                        QTest::keyRelease(t, key);
                }
                _say(u"[keys] %1 done boss=%2"_s.arg(name, _boss_at()));
                _next_key(items, i + 1, clock);
            });
        });
    });
}

void DevHooks::_select(const QString& value) {
    const QString name = value.trimmed();
    _wait(0.8, [this, name] {
        if (!m)
            return;
        // Goes through the same handler as a click on the employee. The deselection below calls it
        // again with an empty name.
        m->_on_employee_clicked(name);
        const QString after = qEnvironmentVariable("OFFICE_DESELECT_AFTER");
        if (after.isEmpty())
            return;
        _wait(seconds(after), [this, name] {
            OfficeWorld* w = _world();
            if (!m || !w)
                return;
            // The mode is logged before the deselection and again half a second after it, so the
            // two lines show whether the employee's state changed.
            _say(u"[select] 선택 해제, %1 mode=%2"_s.arg(name).arg(w->employee_mode(name)));
            m->_on_employee_clicked(QString());
            _wait(0.5, [this, name] {
                if (OfficeWorld* w2 = _world())
                    _say(u"[select] 해제 뒤 mode=%1"_s.arg(w2->employee_mode(name)));
            });
        });
    });
}

void DevHooks::_call_employee(const QString& value) {
    const QString name = value.trimmed();
    _wait(1.0, [this, name] {
        if (OfficeWorld* w = _world())
            w->call_employee(name);
    });
}

void DevHooks::_poke(const QString& value) {
    // The lower limit keeps a zero or very small period from flooding the event loop with pokes;
    // 0.01 becomes 0.05.
    const double every = qMax(0.05, seconds(value));
    _wait(1.5, [this, every] {
        if (m)
            m->world_view->poke();
        // The first poke has just been sent directly, so the repeats only begin one period later.
        // Each tick tests m, since the timer may go on after the main object is gone.
        _every(every, [this] {
            if (m)
                m->world_view->poke();
        });
    });
}

void DevHooks::_sit(const QString& value) {
    _wait(seconds(value), [this] {
        if (m)
            m->_on_menu_action(u"sit"_s);
    });
}

void DevHooks::_walk(const QString& value) {
    _wait(0.5, [this, value] {
        if (m)
            m->world_view->demo_walk(value);
    });
}

// Reads "delay|script" and makes the boss walk from a chair, logging the seat and position before
// and after. Only the first bar splits the value, so the script may contain more of them; without
// a bar the script is empty.
void DevHooks::_walk_after(const QString& value) {
    const qsizetype bar = value.indexOf(u'|');
    const double first = seconds(bar < 0 ? value : value.left(bar));
    const QString script = bar < 0 ? QString() : value.mid(bar + 1);
    _wait(first, [this, script] {
        OfficeWorld* w = _world();
        if (!w || !w->boss)
            return;
        // Shared by three paths: the boss already sits, no chair can be used, or the boss was
        // seated by the steps below. It looks the world up again, because in the last case it runs
        // after two waits.
        const auto walk = [this, script] {
            OfficeWorld* w2 = _world();
            if (!w2 || !w2->boss)
                return;
            _say(u"[stand] 전: seated=%1 pos=%2"_s.arg(flag(w2->boss->seated), point(w2->boss->position)));
            m->world_view->demo_walk(script);
            _wait(1.2, [this] {
                OfficeWorld* w3 = _world();
                if (w3 && w3->boss)
                    _say(u"[stand] 뒤: seated=%1 pos=%2 facing=%3"_s.arg(flag(w3->boss->seated),
                                                                      point(w3->boss->position), w3->boss->facing));
            });
        };
        if (w->boss->seated) {
            walk();
            return;
        }
        const OfficeWorld::Chair* nearest = nullptr;
        double best = 1e18;
        for (const OfficeWorld::Chair& c : w->boss_chairs()) {
            // Only chairs with a negative seat value are considered.
            if (c.seat >= 0)
                continue;
            const QPointF d = OfficeWorld::chair_centre(c) - w->boss->position;
            // The squared distance is enough to find the nearest and saves a square root: an
            // offset of (3, 4) gives 25 and wins over (0, 6) with 36.
            const double dist = d.x() * d.x() + d.y() * d.y();
            if (dist < best) {
                best = dist;
                nearest = &c;
            }
        }
        if (!nearest) {
            walk();
            return;
        }
        const QPoint at = nearest->cell;
        // Puts the boss on the first walkable cell next to the chair, trying (0, 1) first, then
        // the two sides, then (0, -1). If none is walkable the boss stays put, and the attempt to
        // sit is made from there.
        for (const QPoint side : {QPoint(0, 1), QPoint(1, 0), QPoint(-1, 0), QPoint(0, -1)}) {
            if (w->is_walkable(at + side)) {
                w->boss->position = OfficeWorld::feet(at + side);
                break;
            }
        }
        // About one frame, so the world can run an update with the new position before the boss
        // sits down.
        _wait(0.016, [this, at, walk] {
            OfficeWorld* w2 = _world();
            if (!w2)
                return;
            // The log call also does the work: boss_sit() runs as one of its arguments, so
            // removing this line would remove the sitting too.
            _say(u"[stand] 앉기: %1 의자=%2"_s.arg(flag(w2->boss_sit()), cell(at)));
            // Runs whether or not sitting worked. If it failed, the first line that walk logs
            // shows seated=false.
            _wait(1.5, walk);
        });
    });
}

// --- engine gates -------------------------------------------------------------------------------------

void DevHooks::_claude_login(const QString& value) {
    _wait(0.8, [this, value] {
        if (!m || !m->claude_login)
            return;
        // The callback may run much later, when a login is finished, so it holds a guarded pointer
        // and does nothing if the main object has been deleted by then.
        QPointer<Main> root = m;
        m->claude_login->ensure([root] {
            if (root)
                root->_toast(tr("Claude 로그인 확인됨"));
        });
        if (value == QLatin1String("start")) {
            // The start button is pressed after a pause, to give the gate time to appear once
            // ensure() has been called.
            _wait(0.6, [this] {
                if (m && m->claude_login)
                    m->claude_login->press_start();
            });
        }
    });
}

void DevHooks::_cli_login(const QString& value) {
    // A value that begins with "codex" selects that gate and any other the agy gate. The ending is
    // tested separately, so "codex:start" both selects the gate and presses its button.
    const bool codex = value.startsWith(QLatin1String("codex"));
    _wait(1.5, [this, value, codex] {
        if (!m)
            return;
        EngineGate* gate = codex ? m->codex_login : m->agy_login;
        if (!gate)
            return;
        QPointer<Main> root = m;
        const QString name = codex ? u"Codex"_s : u"agy"_s;
        gate->ensure([root, name] {
            if (root)
                root->_toast(tr("%1 로그인 확인됨").arg(name));
        });
        if (value.endsWith(QLatin1String("start"))) {
            // Guards the gate itself, as this step uses nothing else and the gate could be deleted
            // during the wait.
            QPointer<EngineGate> g = gate;
            _wait(1.0, [g] {
                if (g)
                    g->press_start();
            });
        }
    });
}

// --- the hire dialog ----------------------------------------------------------------------------------

void DevHooks::_hire(const QString& value) {
    _wait(1.0, [this, value] {
        if (!m)
            return;
        m->_open_hire_dialog();
        _wait(1.5, [this, value] {
            HireDialog* d = m ? m->hire_dialog : nullptr;
            // With an empty folder list the upper bound in the next line would be -1, below the
            // lower bound, so the hook stops here.
            if (!d || d->hire_folder->count() == 0)
                return;
            // Clamps the index to the list: with 4 folders, 9 becomes 3. Text that is not a number
            // counts as 0.
            const int index = qBound(0, value.section(u':', 0, 0).trimmed().toInt(), d->hire_folder->count() - 1);
            d->hire_folder->setCurrentIndex(index);
            // Called directly because a combo box sends no change signal when the index is already
            // the current one, which is common for index 0.
            d->_on_hire_folder_selected(index);
            _wait(1.0, [this, value] {
                HireDialog* d2 = m ? m->hire_dialog : nullptr;
                if (!d2)
                    return;
                const QString pick = qEnvironmentVariable("OFFICE_HIRE_PICK");
                // Used only if the chosen folder entry made the picker visible. Otherwise the
                // variable has no effect and the session steps below run.
                if (!pick.isEmpty() && d2->hire_picker->isVisible()) {
                    // With the ending ":ok" the folder is also accepted; without it the picker
                    // stays open on that folder. The ending has three characters, hence
                    // chopped(3).
                    const bool ok = pick.endsWith(QLatin1String(":ok"));
                    const QString dir = ok ? pick.chopped(3) : pick;
                    d2->hire_picker->open_dir(dir);
                    if (ok) {
                        _wait(1.5, [this, dir] {
                            HireDialog* d3 = m ? m->hire_dialog : nullptr;
                            if (!d3)
                                return;
                            // Hides the picker and sends its signal, which gives the dialog the
                            // result without a click. The log line then shows which folder text
                            // and help text the dialog ended up with.
                            d3->hire_picker->hide();
                            emit d3->hire_picker->picked(dir);
                            d3->_set_hire_adv(true);
                            _say(u"[hire-pick] %1 | %2"_s.arg(d3->hire_folder->currentText(), d3->hire_folder_help->text()));
                        });
                    }
                    // Staging the picker ends the hook, so a ":ok" in the hook's own value does
                    // not confirm the hire in this case.
                    return;
                }
                // Index 1 is the first entry after the default one and exists only with two or
                // more entries. The warning is then updated to fit the chosen session.
                if (d2->hire_session->count() > 1) {
                    d2->hire_session->setCurrentIndex(1);
                    d2->_update_hire_warn();
                }
                if (value.endsWith(QLatin1String(":ok")))
                    d2->_on_hire_confirmed();
            });
        });
    });
}

// --- panels, bars and toasts --------------------------------------------------------------------------

void DevHooks::_panel(const QString& value) {
    const QStringList items = value.split(u',', Qt::SkipEmptyParts);
    _wait(1.5, [this, items] {
        if (!m)
            return;
        for (const QString& item : items) {
            const qsizetype colon = item.indexOf(u':');
            const QString kind = (colon < 0 ? item : item.left(colon)).trimmed();
            const QString rest = colon < 0 ? QString() : item.mid(colon + 1);
            _panel_item(kind, rest);
        }
        // The layout runs once, after all items, so that it sees every panel that was opened.
        if (m)
            m->_layout_hud();
    });
}

// Uses m without a test; _panel checks it before the loop.
void DevHooks::_panel_item(const QString& kind, const QString& rest) {
    if (kind == QLatin1String("exit")) {
        m->exit_panel->open();
    } else if (kind == QLatin1String("knock")) {
        m->knock_panel->open();
    } else if (kind == QLatin1String("settings")) {
        m->settings_panel->open(true, true);
        m->settings_panel->allow_work_lang(true);
        // "armed" clicks the logout button a single time, and only if the panel has one.
        if (rest == QLatin1String("armed") && m->settings_panel->logout_button)
            m->settings_panel->logout_button->click();
    } else if (kind == QLatin1String("names")) {
        m->names_dialog->open();
    } else if (kind == QLatin1String("visit")) {
        m->_open_visit_knock();
    } else if (kind == QLatin1String("join")) {
        m->_open_exec_join();
    } else if (kind == QLatin1String("offline")) {
        const QString name = rest.trimmed();
        // An unknown name gives an empty record, and nothing is changed or shown.
        QJsonObject rec = m->_find(name);
        if (rec.isEmpty())
            return;
        rec.insert(u"state"_s, u"offline"_s);
        rec.insert(u"detail"_s, u"ai_exited"_s);
        rec.insert(u"detailCode"_s, u"ai_exited"_s);
        QJsonArray all = m->staff.all();
        for (qsizetype i = 0; i < all.size(); ++i) {
            // Finds the position by comparing whole records. This works because the edits so far
            // are in the copies rec and all, so _find still returns the old record until set() is
            // called.
            if (all.at(i).toObject() == m->_find(name)) {
                all.replace(i, rec);
                break;
            }
        }
        // The order matters: the list is stored first, then the office is redrawn from it, and the
        // alert comes last, over a view that already shows the employee offline.
        m->staff.set(all);
        m->_refresh();
        m->_show_offline_alert(name, m->_dn(name), rec);
    } else if (kind == QLatin1String("toast")) {
        // The text is translated with its placeholders still in it, since they are part of the
        // lookup key. Only then are they filled: every %d becomes 3, and %s the display name of
        // "alice", or a fixed name if that is empty.
        QString text = Lang::t(rest);
        text.replace(u"%s"_s, m->_dn(u"alice"_s).isEmpty() ? u"민지"_s : m->_dn(u"alice"_s));
        text.replace(u"%d"_s, u"3"_s);
        m->_toast(text);
    } else if (kind == QLatin1String("login")) {
        _stage_gate(rest);
    } else if (kind == QLatin1String("update")) {
        _stage_update_bar();
    }
    // Other kinds are ignored.
}

void DevHooks::_stage_update_bar() {
    // The bar is built on first use, and a second "update" item uses the same one again.
    if (!m->update_bar)
        m->_build_update_bar();
    // The bar's own texts, as it shows them for a newer release.
    const auto main_t = [](const char* text) { return QCoreApplication::translate("Main", text); };
    m->_update_label->setText(main_t("새 앱 버전 {latest} 가 있어요 (지금 {current}).")
                                  .replace(u"{latest}"_s, u"9.9.9"_s)
                                  .replace(u"{current}"_s, u"0.2.52"_s));
    m->_update_btn->setText(main_t("업데이트"));
    m->update_bar->show();
    // The HUD's input area is updated after the bar is shown, so that it takes the visible bar
    // into account.
    m->_update_hud_input();
}

// The rest reads "engine", "engine:install" or "engine:code". The code stage starts from the login
// page and then changes its widgets by hand, so the waiting state can be seen without a running
// login.
void DevHooks::_stage_gate(const QString& rest) {
    const QString engine = rest.section(u':', 0, 0).trimmed();
    EngineGate* gate = m->_gate_for(engine);
    if (!gate)
        return;
    if (rest.endsWith(QLatin1String(":install")))
        gate->open_install_page({});
    else
        gate->open_login_page({});
    if (!rest.endsWith(QLatin1String(":code")))
        return;
    gate->start_button->hide();
    gate->code_box->show();
    const auto gate_t = [](const char* text) { return QCoreApplication::translate("EngineGate", text); };
    gate->title->setText(gate_t("브라우저에서 로그인하세요"));
    const bool codex = gate->provider() == QLatin1String("codex");
    // The two ways of logging in exclude each other: codex shows a code to copy into the browser,
    // the others show a field for a code that comes from the browser.
    gate->device_code->setVisible(codex);
    gate->copy_button->setVisible(codex);
    gate->code_field->setVisible(!codex);
    gate->paste_button->setVisible(!codex);
    gate->check_button->setVisible(!codex);
    if (codex) {
        gate->device_code->setText(u"QRVL-20271"_s);
        gate->status->setText(gate_t("브라우저에서 코드를 넣기를 기다리는 중..."));
        gate->description->setText(gate_t("브라우저에서 ChatGPT 계정으로 로그인한 뒤, 아래 코드를 입력하세요. "
                                          "(15분 안에)\n다른 기기의 "
                                          "브라우저여도 됩니다: %1")
                                       .arg(u"https://auth.openai.com/codex/device"_s));
        GateStaging::place(gate);
        // Returns here so that the status and description set below do not overwrite the codex
        // texts.
        return;
    }
    gate->status->setText(gate_t("로그인이 끝나기를 기다리는 중..."));
    if (gate->provider() == QLatin1String("agy")) {
        gate->description->setText(gate_t("브라우저에서 Google 계정으로 로그인하세요.\n로그인이 끝나면 화면에 "
                                          "인증 코드가 나옵니다. "
                                          "복사해서 아래에 붙여 넣으세요."));
    } else {
        // Every provider other than codex and agy gets this text, so a new engine needs a branch
        // of its own.
        gate->description->setText(gate_t(
            "브라우저에서 Claude에 로그인하세요.\n· 이 기기의 브라우저에서 로그인하면 코드를 "
            "입력해야 할 수 "
            "있어요: 화면에 나온 코드를 복사해 아래에 붙여 넣으세요.\n· 집 PC에서 직접 로그인했다면 "
            "자동으로 넘어갑니다."));
    }
    GateStaging::place(gate);
}
