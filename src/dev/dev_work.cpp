// The debug hooks that stage the work window and check its scroll keeping, its send phases and the
// messenger's unread count.
#include "dev/dev_hooks.h"

#include "core/bridge_client.h"
#include "dev/fake_cards.h"
#include "dev/work_staging.h"
#include "laptop/boss_laptop.h"
#include "shell/main.h"
#include "work/work_window.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

QString flag(bool on) { return on ? u"true"_s : u"false"_s; }

QString dict_text(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }

QString list_text(const QStringList& l) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(l)).toJson(QJsonDocument::Compact));
}

// "Within 24 px" of the end, for the scroll check.
constexpr double BOTTOM_SLACK = 24.0;

} // namespace

WorkWindow* DevHooks::_work_window() const { return m && m->work_window && m->work_window->visible() ? m->work_window : nullptr; }

void DevHooks::_work(const QString& value) {
    const QString name = value.section(u':', 0, 0).trimmed();
    const bool big = value.endsWith(QLatin1String(":big"));
    _wait(1.2, [this, name, big] {
        if (!m)
            return;
        m->_open_work(name, true);
        WorkWindow* w = _work_window();
        if (!w)
            return;
        if (big)
            w->set_expanded(true);
        const QString size = qEnvironmentVariable("OFFICE_WORK_TEXT").trimmed();
        if (!size.isEmpty())
            WorkStaging::set_text_size(w, size.toInt());
        if (qEnvironmentVariableIsEmpty("OFFICE_FAKE_QUESTION")) {
            _work_scroll();
            return;
        }
        _wait(2.5, [this] {
            if (WorkWindow* w2 = _work_window())
                WorkStaging::show_question(w2, FakeCards::question());
            _wait(1.0, [this] {
                if (WorkWindow* w3 = _work_window())
                    WorkStaging::scroll_bottom(w3);
                _work_scroll();
            });
        });
    });
}

void DevHooks::_work_scroll() {
    const QString scroll = qEnvironmentVariable("OFFICE_WORK_SCROLL").trimmed();
    if (scroll.isEmpty())
        return;
    if (scroll != QLatin1String("up")) {
        bool ok = false;
        const double f = scroll.toDouble(&ok);
        if (!ok)
            return;
        _wait(2.0, [this, f] {
            WorkWindow* w = _work_window();
            QScrollBar* bar = w ? WorkStaging::scroll_bar(w) : nullptr;
            // The bar's maximum is already the content less one page.
            if (bar)
                bar->setValue(qRound((bar->maximum() - bar->minimum()) * f) + bar->minimum());
        });
        return;
    }
    _wait(2.5, [this] {
        WorkWindow* w = _work_window();
        QScrollBar* bar = w ? WorkStaging::scroll_bar(w) : nullptr;
        if (!bar)
            return;
        _say(u"[scroll] 처음 열었을 때 맨 아래=%1 (값 %2 / 최대 %3)"_s.arg(
            flag(WorkStaging::at_bottom(w, BOTTOM_SLACK)), QString::number(bar->value()), QString::number(bar->maximum())));
        bar->setValue(bar->minimum());
        _wait(0.3, [this] {
            WorkWindow* w2 = _work_window();
            if (!w2)
                return;
            _say(u"[scroll] 위로 올림 → 따라가기=%1, [맨 아래로] 보임=%2"_s.arg(
                flag(WorkStaging::follows(w2)), flag(WorkStaging::bottom_button(w2)->isVisible())));
            WorkStaging::load_history(w2);
            _wait(1.2, [this] {
                WorkWindow* w3 = _work_window();
                QScrollBar* bar3 = w3 ? WorkStaging::scroll_bar(w3) : nullptr;
                if (!bar3)
                    return;
                _say(u"[scroll] 기록 다시 불러온 뒤 값 %1 (0 이면 제자리)"_s.arg(bar3->value()));
                _wait(1.5, [this] {
                    WorkWindow* w4 = _work_window();
                    if (!w4)
                        return;
                    QPushButton* jump = WorkStaging::bottom_button(w4);
                    if (jump->isVisible() && jump->isEnabled())
                        jump->click();
                    _wait(0.5, [this] {
                        WorkWindow* w5 = _work_window();
                        if (!w5)
                            return;
                        _say(u"[scroll] [맨 아래로] 누른 뒤 맨 아래=%1, 버튼 보임=%2"_s.arg(
                            flag(WorkStaging::at_bottom(w5, BOTTOM_SLACK)),
                            flag(WorkStaging::bottom_button(w5)->isVisible())));
                    });
                });
            });
        });
    });
}

void DevHooks::_read_test(const QString& value) {
    const QString name = value.trimmed();
    _wait(1.5, [this, name] {
        if (!m || !m->boss_laptop)
            return;
        const QJsonObject report{
            {u"event"_s, u"messenger"_s}, {u"name"_s, name}, {u"entry"_s, FakeCards::done_entry(true)}};
        const auto unread = [this] { return QString::number(m && m->boss_laptop ? m->boss_laptop->unread_total() : -1); };
        m->_on_event(report);
        _say(u"[read] 보고 도착 직후 안 읽음: "_s + unread());
        m->_open_work(name, true);
        _say(u"[read] 업무 창을 열고 난 뒤: "_s + unread());
        m->_on_event(report);
        _say(u"[read] 업무 창이 열려 있는 중 새 보고: "_s + unread());
        m->work_window->close();
        m->_on_event(report);
        _say(u"[read] 업무 창을 닫은 뒤 새 보고: "_s + unread());
    });
}

void DevHooks::_send_test(const QString& value) {
    const QString name = value.trimmed();
    _wait(1.5, [this, name] {
        if (!m)
            return;
        m->_open_work(name, true);
        _wait(1.0, [this] {
            WorkWindow* w = _work_window();
            if (!w)
                return;
            WorkStaging::set_input(w, u"한 단어로 OK 라고만 답해 줘"_s);
            WorkStaging::send(w);
            _next_send_line(0);
        });
    });
}

void DevHooks::_next_send_line(int k) {
    WorkWindow* w = _work_window();
    if (!w)
        return;
    if (k < 14) {
        QPushButton* button = WorkStaging::send_button(w);
        // An icon button: its name stands for its text.
        const QString caption = button->text().isEmpty() ? button->accessibleName() : button->text();
        const QString line = WorkStaging::activity(w);
        _say(u"[send] %1초: 단추='%2' 비활성=%3 줄='%4' 대기=%5"_s.arg(
            QString::number(k * 0.5, 'f', 1), caption, flag(!button->isEnabled()),
            line.isEmpty() ? u"(없음)"_s : line, dict_text(WorkStaging::send_phase(w))));
        if (k < 13) {
            _wait(0.5, [this, k] { _next_send_line(k + 1); });
            return;
        }
    }
    m->bridge->close();
    WorkStaging::set_input(w, u"연결이 끊긴 뒤 보낸 글"_s);
    WorkStaging::send(w);
    _wait(0.5, [this] {
        WorkWindow* w2 = _work_window();
        if (!w2)
            return;
        _say(u"[send] 연결 끊김 뒤 보내기: 입력칸='%1' 대기=%2"_s.arg(WorkStaging::input(w2),
                                                                   list_text(WorkStaging::pending(w2))));
    });
}
