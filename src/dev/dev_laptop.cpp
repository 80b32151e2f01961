// The debug hooks that stage the boss laptop and its apps: an app, an employee's chat or look, the
// employee sheet's pages and the hire dialog opened from it, the work board, the executives and teams
// apps, the office apps manager; and the drag-to-scroll check on a scroll area.
#include "dev/dev_hooks.h"

#include "apps/appmaker/app_maker.h"
#include "apps/board/board_app.h"
#include "apps/execs/exec_app.h"
#include "apps/teams/teams_app.h"
#include "dev/app_staging.h"
#include "laptop/boss_laptop.h"
#include "laptop/employee_sheet.h"
#include "shell/hire_dialog.h"
#include "shell/main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QApplication>

using namespace Qt::StringLiterals;

namespace {

// Gives the lower-case words that the log lines of the drag check and the executives hook use for
// a state.
QString flag(bool on) { return on ? u"true"_s : u"false"_s; }

// Length of one frame at 60 a second, about 0.0167 s. The drag check spaces its mouse events by
// it, and the teams hook waits two of them before it scrolls.
constexpr double FRAME_S = 1.0 / 60.0;

// The pages of OFFICE_BOSS_LAPTOP that open the employee sheet first.
const QStringList SHEET_PAGES = {u"sheethire"_s, u"sheetinfo"_s, u"sheetremove"_s, u"sheetmodel"_s};

// Gives null when the laptop is gone, when no widget has this id, or when the widget is of another
// class, since qobject_cast checks the type. The hooks call it again after each wait instead of
// keeping the raw pointer, because the app may have been closed or rebuilt in the meantime.
template <typename App> App* app_of(Main* m, const char* id) {
    return m && m->boss_laptop ? qobject_cast<App*>(m->boss_laptop->app_widget(QString::fromLatin1(id))) : nullptr;
}

// Accepts null, so callers can pass on the result of a lookup unchecked. The scroll bar clamps the
// value to its current range, so this must run after the page is laid out: on a range still at 0
// to 0, a value of 300 would end up as 0.
void set_scroll(QScrollArea* area, int value) {
    if (area)
        area->verticalScrollBar()->setValue(value);
}

} // namespace

// Uses m and its laptop unchecked. The board, executives and teams hooks test both just before
// they call it, and a new caller has to do the same.
void DevHooks::_open_app(const QString& id) {
    m->_open_boss_laptop();
    m->boss_laptop->open_app(id);
}

// Splits the value at colons: "1" opens only the laptop, "board" opens that app, and
// "appmaker:new" opens the app and then passes "new" to it. What the argument means depends on the
// page, and a page without a branch of its own treats it as a chat to open.
void DevHooks::_boss_laptop(const QString& value) {
    _wait(1.2, [this, value] {
        if (!m || !m->boss_laptop)
            return;
        m->_open_boss_laptop();
        if (value.trimmed() == QLatin1String("1"))
            return;
        const QString page = value.section(u':', 0, 0).trimmed();
        // These names are pages of the employee sheet and not app ids, so the sheet app is opened
        // under its own id first. _sheet_page then gets the whole value, because it reads further
        // fields and the ending itself.
        if (SHEET_PAGES.contains(page)) {
            m->boss_laptop->open_app(u"sheet"_s);
            _sheet_page(page, value);
            return;
        }
        m->boss_laptop->open_app(page);
        // Takes everything after the first colon, so later colons stay in the argument:
        // "sheet:a:b" gives "a:b".
        const QString arg = value.section(u':', 1).trimmed();
        if (arg.isEmpty())
            return;
        if (page == QLatin1String("appmaker")) {
            // The app was opened only just now, so its widget is looked up after a pause and the
            // hook ends quietly if it is still not there. Any argument but "new" is handed over as
            // the app to show.
            _wait(0.8, [this, arg] {
                auto* maker = app_of<AppMaker>(m, "appmaker");
                if (!maker)
                    return;
                if (arg == QLatin1String("new"))
                    maker->show_page(u"new"_s);
                else
                    maker->show_app(arg);
            });
        } else if (page == QLatin1String("sheet")) {
            if (auto* sheet = app_of<EmployeeSheet>(m, "sheet"))
                sheet->open_look(arg);
        } else {
            m->boss_laptop->open_chat(arg);
        }
    });
}

// Stages one sheet page. The hire page goes through the laptop's signal and the hire dialog and
// returns early; the other three set fields on the sheet and redraw it, or call its own methods.
// Every delayed step fetches its dialog or sheet again, since either can close during a wait.
void DevHooks::_sheet_page(const QString& page, const QString& value) {
    const QString name = value.section(u':', 1, 1).trimmed();
    if (page == QLatin1String("sheethire")) {
        emit m->boss_laptop->hire_requested();
        // The endings are matched against the whole value, so "sheethire:team" and
        // "sheethire:x:team" take the same branch. Without a known ending the dialog is just left
        // open.
        if (value.endsWith(QLatin1String(":team"))) {
            _wait(1.5, [this] {
                HireDialog* d = m ? m->hire_dialog : nullptr;
                // Index 1 is picked below, so the list needs at least two entries.
                if (!d || d->hire_team->count() < 2)
                    return;
                // The combo box tells the dialog of the change as a pick would.
                d->hire_team->setCurrentIndex(1);
                d->_set_hire_adv(true);
                // The advanced part has just been unfolded. The pause lets the layout settle, as
                // the scroll area can only bring a widget into view once its position is known.
                _wait(0.5, [this] {
                    if (HireDialog* d2 = m ? m->hire_dialog : nullptr)
                        d2->scroll->ensureWidgetVisible(d2->hire_team_other);
                });
            });
        } else if (value.endsWith(QLatin1String(":agy")) || value.endsWith(QLatin1String(":codex"))) {
            // A negative index counts fields from the end, so "sheethire::codex" gives "codex".
            const QString engine = value.section(u':', -1);
            _wait(1.0, [this, engine] {
                HireDialog* d = m ? m->hire_dialog : nullptr;
                if (!d)
                    return;
                d->_set_hire_engine(engine);
                d->_set_hire_adv(true);
                // The model list is opened well after the engine change, and only if the dialog is
                // still on screen, so that no popup appears for a closed dialog.
                _wait(4.0, [this] {
                    HireDialog* d2 = m ? m->hire_dialog : nullptr;
                    if (!d2 || !d2->isVisible())
                        return;
                    // Scrolling comes before the popup, because the popup is placed by where the
                    // combo box stands at the moment it opens.
                    d2->scroll->ensureWidgetVisible(d2->hire_model);
                    d2->hire_model->showPopup();
                });
            });
        } else if (value.endsWith(QLatin1String(":adv"))) {
            _wait(1.0, [this] {
                HireDialog* d = m ? m->hire_dialog : nullptr;
                if (!d)
                    return;
                d->_set_hire_adv(true);
                d->hire_folder_help->show();
                _wait(0.3, [this] {
                    // The maximum is read here and not before the wait: unfolding the options and
                    // showing the help line make the content taller, and an earlier value would
                    // stop short of the end.
                    if (HireDialog* d2 = m ? m->hire_dialog : nullptr)
                        d2->scroll->verticalScrollBar()->setValue(d2->scroll->verticalScrollBar()->maximum());
                });
            });
        }
        return;
    }
    auto* sheet = app_of<EmployeeSheet>(m, "sheet");
    if (!sheet)
        return;
    if (page == QLatin1String("sheetinfo")) {
        // Both fields are set before the redraw, so that one refresh shows the chosen employee
        // with the information page open.
        sheet->selected = name;
        sheet->info = true;
        sheet->_refresh_sheet();
        const QString scroll = qEnvironmentVariable("OFFICE_SHEET_SCROLL").trimmed();
        if (!scroll.isEmpty()) {
            // Text that is not a number gives 0, which scrolls to the top.
            const int to = scroll.toInt();
            _wait(4.0, [this, to] {
                if (auto* s = app_of<EmployeeSheet>(m, "sheet"))
                    set_scroll(AppStaging::scroll(s), to);
            });
        }
        if (!qEnvironmentVariableIsEmpty("OFFICE_DRAGTEST")) {
            // Starts half a second after the scroll above. With both variables set the drag check
            // has the last word, since it moves the area back to the top before it begins.
            _wait(4.5, [this] {
                if (auto* s = app_of<EmployeeSheet>(m, "sheet"))
                    _drag_test(AppStaging::scroll(s));
            });
        }
    } else if (page == QLatin1String("sheetremove")) {
        // Works in two steps: the first redraws the sheet with the filter and the selection, the
        // second opens the removal question on the redrawn sheet. Asking in the same step would
        // leave no time for the new page to settle.
        _wait(1.5, [this, name] {
            auto* s = app_of<EmployeeSheet>(m, "sheet");
            if (!s)
                return;
            s->filter = u"fired"_s; // the redraw shows its filter button pressed
            s->selected = name;
            s->_refresh_sheet();
            _wait(0.8, [this, name] {
                auto* s2 = app_of<EmployeeSheet>(m, "sheet");
                if (!s2)
                    return;
                // The question needs the full record, so the name is looked up in the laptop's
                // list. If no record has that name, the filtered sheet stays as it is and nothing
                // is asked. as_const keeps the loop from detaching the shared array.
                for (const QJsonValue& v : std::as_const(m->boss_laptop->employees)) {
                    if (v.toObject().value(u"name"_s).toString() == name)
                        s2->_sheet_ask_remove(v.toObject());
                }
            });
        });
    } else if (page == QLatin1String("sheetmodel")) {
        _wait(1.5, [this, name] {
            if (auto* s = app_of<EmployeeSheet>(m, "sheet"))
                s->_open_model_menu(m->boss_laptop->_find(name), m->boss_laptop);
        });
    }
}

// --- the drag check -----------------------------------------------------------------------------------

void DevHooks::_drag_test(QScrollArea* area) {
    QWidget* content = area ? area->widget() : nullptr;
    if (!content || !content->layout())
        return;
    auto* toggle = new QCheckBox(u"시험 토글"_s, content);
    // Only a box layout can insert at a position. In another layout the checkbox is added wherever
    // that layout puts a new widget.
    if (auto* box = qobject_cast<QBoxLayout*>(content->layout()))
        box->insertWidget(0, toggle, 0, Qt::AlignLeft); // its own size: its centre is on the box or the label
    else
        content->layout()->addWidget(toggle);
    toggle->show();
    area->verticalScrollBar()->setValue(0);
    // The guarded pointers turn null when a redraw of the page deletes the widgets, and the later
    // steps test them before use.
    QPointer<QScrollArea> sa = area;
    QPointer<QCheckBox> t = toggle;
    _wait(0.5, [this, sa, t] { _drag_mode(sa, t, true); });
}

// Runs one pass: press, moves if it is a drag, release, then the report. The drag pass starts the
// tap pass when it is done; the tap pass starts nothing, and so the check ends.
void DevHooks::_drag_mode(QPointer<QScrollArea> area, QPointer<QCheckBox> toggle, bool drag) {
    if (!area || !toggle)
        return;
    // The app draws in the window's own coordinates, so the scale to window pixels is 1.
    const QPoint at = toggle->rect().center();
    const bool before = toggle->isChecked();
    const int from = area->verticalScrollBar()->value();
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    // The toggle is tested on each call because an earlier event may have led to its deletion. By
    // Qt's convention a move carries no button of its own, only the held ones, and a release no
    // longer lists the released button as held.
    const auto send = [toggle](QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held) {
        if (!toggle)
            return;
        QMouseEvent ev(type, QPointF(local), QPointF(toggle->mapToGlobal(local)), button, held, Qt::NoModifier);
        QApplication::sendEvent(toggle, &ev);
    };
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // Distance in pixels above the press point for each frame: up to 96 and back to 0, so the
    // release falls on the point where the press was. The array is static, which lets the delayed
    // steps read it after this function has returned.
    static const int UP[] = {12, 24, 36, 48, 60, 72, 84, 96, 72, 48, 24, 0};
    auto finish = [this, area, toggle, drag, before, from, at, send] {
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        // The state is read one frame after the release, to give the handlers of the release time
        // to finish.
        _wait(FRAME_S, [this, area, toggle, drag, before, from] {
            if (!area || !toggle)
                return;
            _say(u"DRAGTEST %1: 토글 %2→%3, 스크롤 %4→%5, 꺼짐 %6"_s.arg(
                drag ? u"drag"_s : u"tap"_s, flag(before), flag(toggle->isChecked()), QString::number(from),
                QString::number(area->verticalScrollBar()->value()), flag(!toggle->isEnabled())));
            area->verticalScrollBar()->setValue(0);
            if (drag)
                _wait(0.3, [this, area, toggle] { _drag_mode(area, toggle, false); });
        });
    };
    // A tap is a press and a release one frame apart with no move between them, so its report can
    // be compared with that of the drag.
    if (!drag) {
        _wait(FRAME_S, finish);
        return;
    }
    // One motion a frame, the button held.
    auto step = std::make_shared<std::function<void(int)>>();
    *step = [this, area, toggle, at, send, finish, step](int i) {
        if (!area || !toggle)
            return;
        // After the twelve offsets, 0 to 11, the next index is 12 and the button is released.
        if (i >= int(std::size(UP))) {
            finish();
            return;
        }
        send(QEvent::MouseMove, at - QPoint(0, UP[i]), Qt::NoButton, Qt::LeftButton);
        // Index 7 is the farthest point, 96 pixels up, so the scroll is logged there, before the
        // way back changes it.
        if (i == 7) {
            _say(u"DRAGTEST 끄는 중 스크롤 %1 (최대 %2)"_s.arg(area->verticalScrollBar()->value())
                     .arg(area->verticalScrollBar()->maximum()));
        }
        _wait(FRAME_S, [step, i] { (*step)(i + 1); });
    };
    _wait(FRAME_S, [step] { (*step)(0); });
}

// --- the board, the executives and the teams apps -----------------------------------------------------

void DevHooks::_board(const QString& value) {
    const QStringList parts = value.split(u':');
    _wait(seconds(parts.value(0)), [this, parts] {
        if (!m || !m->boss_laptop)
            return;
        _open_app(u"board"_s);
        _wait(1.0, [this, parts] {
            auto* board = app_of<BoardApp>(m, "board");
            if (!board)
                return;
            const QString team = qEnvironmentVariable("OFFICE_BOARD_TEAM").trimmed();
            // The team is set and loaded before the view fields below, so that the final render
            // works on that team.
            if (!team.isEmpty()) {
                board->_team = team;
                board->refresh();
            }
            if (parts.size() > 1) {
                const QString view = parts.at(1).trimmed();
                // Two names are tabs; any other text is taken as a column.
                if (view == QLatin1String("kanban") || view == QLatin1String("flow"))
                    board->_tab = view;
                else
                    board->_col = view;
                if (parts.size() > 2) {
                    // The flow tab marks the entry through _pick and the other views through
                    // _detail. The unused one is cleared, so that nothing from an earlier state
                    // shows along with it.
                    const bool flow = view == QLatin1String("flow");
                    board->_pick = flow ? u"fake1"_s : QString();
                    board->_detail = flow ? QString() : u"fake1"_s;
                }
                board->_render();
            }
            const QString scroll = qEnvironmentVariable("OFFICE_BOARD_SCROLL").trimmed();
            if (!scroll.isEmpty()) {
                const int to = scroll.toInt();
                _wait(0.5, [this, to] {
                    if (auto* b = app_of<BoardApp>(m, "board"))
                        set_scroll(AppStaging::scroll(b), to);
                });
            }
        });
    });
}

void DevHooks::_exec_page(const QString& value) {
    const QString tab = value.section(u':', 1, 1).trimmed();
    _wait(seconds(value.section(u':', 0, 0)), [this, value, tab] {
        if (!m || !m->boss_laptop)
            return;
        _open_app(u"execs"_s);
        if (!tab.isEmpty())
            m->boss_laptop->exec_tab(tab);
        _wait(2.0, [this, value] {
            if (!m || !m->boss_laptop)
                return;
            auto* app = app_of<ExecApp>(m, "execs");
            QWidget* body = app ? AppStaging::body(app) : nullptr;
            // Counts the items in the app's layout for the log. -1 means there was no app, body or
            // layout to count, which keeps that case apart from an empty page with 0.
            const int rows = body && body->layout() ? body->layout()->count() : -1;
            _say(u"[exec] 임원 앱 %1 · 보임=%2 · 줄 %3개"_s.arg(value, flag(m->boss_laptop->visible()),
                                                               QString::number(rows)));
        });
    });
}

// Reads "team:page:stage:scroll". For example "A:stage:2:300" opens stage 2 of team A and scrolls
// to 300. An unknown or absent page name shows the flow page.
void DevHooks::_teams_page(const QString& value) {
    const QStringList parts = value.split(u':');
    _wait(1.2, [this, parts] {
        if (!m || !m->boss_laptop)
            return;
        _open_app(u"teams"_s);
        _wait(1.0, [this, parts] {
            auto* app = app_of<TeamsApp>(m, "teams");
            if (!app)
                return;
            const QString team = parts.value(0).trimmed();
            // Stays empty when no team has this name, and _load_stages is then called with an
            // empty record. The first match wins.
            QJsonObject record;
            for (const QJsonValue& v : std::as_const(m->teams)) {
                if (v.toObject().value(u"name"_s).toString() == team) {
                    record = v.toObject();
                    break;
                }
            }
            // Team, stages and stage index are all set before show_page, so the page is built from
            // the new values and not from those of the team shown before.
            app->_team = team;
            app->_load_stages(record);
            const QString page = parts.value(1).trimmed();
            if (page == QLatin1String("stage")) {
                app->_stage_i = parts.value(2).trimmed().toInt();
                app->show_page(u"stage"_s);
            } else if (page == QLatin1String("detail")) {
                app->show_page(u"detail"_s);
            } else {
                app->show_page(u"flow"_s);
            }
            // The scroll is the last field and counts only from four fields on. A page without a
            // stage therefore needs an empty third field, as in "A:flow::300"; "A:flow:300" does
            // not scroll.
            if (parts.size() >= 4) {
                const int to = parts.last().trimmed().toInt();
                _wait(2 * FRAME_S, [this, to] {
                    if (auto* t = app_of<TeamsApp>(m, "teams"))
                        set_scroll(t->scroll_area(), to);
                });
            }
        });
    });
}
