#include "work/work_window.h"

#include "core/json_text.h"
#include "core/bridge_client.h"
#include "core/drafts.h"
#include "core/failure.h"
#include "core/states.h"

#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Sends the input on Ctrl+Enter (Cmd+Enter on a Mac); a plain Enter is a line break.
class SendKeys : public QObject {
public:
    SendKeys(QObject* parent, std::function<void()> send) : QObject(parent), _send(std::move(send)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (enter && (key->modifiers() & Qt::ControlModifier)) {
                _send();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> _send;
};
} // namespace

WorkWindow::WorkWindow(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("work_window"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto* top = new QHBoxLayout;
    _title = new QLabel(this);
    _title->setTextFormat(Qt::PlainText);
    QFont title_font = _title->font();
    title_font.setBold(true);
    _title->setFont(title_font);
    _expand = new QPushButton(tr("크게"), this);
    _close = new QPushButton(QStringLiteral("✕"), this);
    _close->setAccessibleName(tr("닫기"));
    top->addWidget(_title, 1);
    top->addWidget(_expand);
    top->addWidget(_close);
    connect(_expand, &QPushButton::clicked, this, [this] { set_expanded(!expanded); });
    connect(_close, &QPushButton::clicked, this, &WorkWindow::close);

    _state = new QLabel(this);
    _state->setTextFormat(Qt::PlainText);
    _state->setWordWrap(true);

    _chip_row = new QWidget(this);
    _chip_layout = new QHBoxLayout(_chip_row);
    _chip_layout->setContentsMargins(0, 0, 0, 0);
    _chip_row->setFixedHeight(30);
    _chip_row->hide();

    _conversation = new QPlainTextEdit(this);
    _conversation->setReadOnly(true);
    _conversation->setObjectName(QStringLiteral("conversation"));

    _cards_line = new QLabel(this);
    _cards_line->setTextFormat(Qt::PlainText);
    _cards_line->setWordWrap(true);
    _cards_line->hide();
    _queue_line = new QLabel(this);
    _queue_line->setTextFormat(Qt::PlainText);
    _queue_line->setWordWrap(true);
    _queue_line->hide();

    _suggestion_chip = new QPushButton(this);
    _suggestion_chip->hide();
    connect(_suggestion_chip, &QPushButton::clicked, this, [this] {
        _input->setPlainText(_suggestion);
        _input->setFocus();
    });

    auto* bottom = new QHBoxLayout;
    _input = new QPlainTextEdit(this);
    _input->setObjectName(QStringLiteral("instruction_input"));
    _input->setPlaceholderText(tr("업무를 적어 보내세요"));
    _input->setFixedHeight(76);
    _input->installEventFilter(new SendKeys(_input, [this] { _send(); }));
    connect(_input, &QPlainTextEdit::textChanged, this, &WorkWindow::_on_input_changed);
    _send_button = new QPushButton(tr("보내기"), this);
    connect(_send_button, &QPushButton::clicked, this, [this] { _send(); });
    bottom->addWidget(_input, 1);
    bottom->addWidget(_send_button);

    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(_state);
    box->addWidget(_chip_row);
    box->addWidget(_conversation, 1);
    box->addWidget(_cards_line);
    box->addWidget(_queue_line);
    box->addWidget(_suggestion_chip, 0, Qt::AlignLeft);
    box->addLayout(bottom);

    hide();
}

QString WorkWindow::_label() const {
    const QString display = json_text(employee, "displayName");
    return display.isEmpty() ? emp_name : display;
}

void WorkWindow::open(const QJsonObject& rec) {
    employee = rec;
    emp_name = json_text(rec, "name");
    _title->setText(_label());
    _messages = {};
    _pending.clear();
    _history_error.clear();
    _stale = false;
    _work_since_ms = json_text(rec, "state") == QLatin1String("working") ? QDateTime::currentMSecsSinceEpoch() : 0;
    _cards = {};
    _steps = {};
    _refresh_handoffs();
    _conversation->setPlainText(tr("대화 기록을 불러오는 중..."));
    _restoring_draft = true;
    _input->setPlainText(Drafts::get_value(QStringLiteral("input:") + emp_name).toString());
    _restoring_draft = false;
    set_suggestion(QString());
    show(); // its place among the office screen's windows is kept
    _render_state();
    _load_history();
    reload_mcp();
    _queue = {};
    _queue_note.clear();
    _render_queue();
    _load_queue();
}

void WorkWindow::close() {
    if (isHidden())
        return;
    if (_input->hasFocus())
        _input->clearFocus();
    if (QInputMethod* im = QGuiApplication::inputMethod())
        im->hide();
    hide();
    emit closed();
}

void WorkWindow::back() {
    if (input_has_focus()) {
        focusWidget()->clearFocus();
        return;
    }
    close();
}

void WorkWindow::set_expanded(bool on) {
    expanded = on;
    _expand->setText(on ? tr("작게") : tr("크게"));
    emit mode_changed(on);
}

bool WorkWindow::input_has_focus() const {
    if (isHidden())
        return false;
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        return false;
    return focus->inherits("QLineEdit") || focus->inherits("QPlainTextEdit") || focus->inherits("QTextEdit");
}

void WorkWindow::update_employee(const QJsonObject& rec) {
    if (isHidden() || json_text(rec, "name") != emp_name)
        return;
    const QString before = json_text(employee, "state");
    employee = rec;
    const QString now = json_text(rec, "state");
    if (now == QLatin1String("working")) {
        if (_work_since_ms == 0)
            _work_since_ms = QDateTime::currentMSecsSinceEpoch();
    } else {
        _work_since_ms = 0;
    }
    _title->setText(_label());
    _render_state();
    if (before != now) {
        _load_history();
        if (now == QLatin1String("working"))
            set_suggestion(QString());
    }
}

void WorkWindow::on_reply(const QString& name) {
    if (isHidden() || name != emp_name)
        return;
    _load_history();
    QTimer::singleShot(REPLY_RELOAD_MS, this, [this, name] {
        if (!isHidden() && emp_name == name)
            _load_history();
    });
}

void WorkWindow::on_handoff(const QJsonObject& h) {
    if (isHidden() || json_text(h, "from") != emp_name)
        return;
    const QString id = json_text(h, "id");
    if (id.isEmpty())
        return;
    const bool known = _cards.contains(id);
    _cards.insert(id, h);
    if (json_text(h, "kind") == QLatin1String("step")) {
        if (known) {
            for (qsizetype i = 0; i < _steps.size(); ++i) {
                if (json_text(_steps.at(i).toObject(), "id") == id)
                    _steps.replace(i, h);
            }
        } else {
            _steps.append(h);
        }
    }
    _refresh_handoffs();
}

void WorkWindow::on_instructions(const QString& name, const QJsonArray& items) {
    if (isHidden() || name != emp_name)
        return;
    _queue = items;
    if (items.isEmpty())
        _queue_note.clear();
    _render_queue();
    _load_history();
}

void WorkWindow::set_suggestion(const QString& text) {
    _suggestion = text.trimmed();
    _update_suggestion_chip();
}

void WorkWindow::_update_suggestion_chip() {
    bool step_waits = false;
    for (const QJsonValue& v : std::as_const(_steps)) {
        if (json_text(v.toObject(), "status") == QLatin1String("pending"))
            step_waits = true;
    }
    const bool show_it = !_suggestion.isEmpty() && _input->toPlainText().isEmpty() && !_input->isReadOnly() &&
                         !step_waits;
    _suggestion_chip->setText(QStringLiteral("› ") + _suggestion);
    _suggestion_chip->setVisible(show_it);
}

void WorkWindow::reload_mcp() {
    _chips.clear();
    const int serial = ++_mcp_serial;
    if (json_text(employee, "engine") != QLatin1String("claude") && !json_text(employee, "engine").isEmpty()) {
        _render_chips();
        return;
    }
    if (!_role.isEmpty() || !bridge || emp_name.isEmpty()) {
        _render_chips();
        return;
    }
    const QString name = emp_name;
    QPointer<WorkWindow> self(this);
    const auto take = [self, serial, name](const QJsonObject& res, const char* list_key) {
        if (!self || serial != self->_mcp_serial || name != self->emp_name || !res.value(QStringLiteral("ok")).toBool())
            return;
        const QJsonArray items = res.value(QStringLiteral("result")).toObject().value(QLatin1String(list_key)).toArray();
        for (const QJsonValue& v : items) {
            const QString chip = v.isString() ? v.toString() : v.toObject().value(QStringLiteral("name")).toString();
            if (!chip.isEmpty() && !self->_chips.contains(chip))
                self->_chips.append(chip);
        }
        self->_render_chips();
    };
    bridge->request(QStringLiteral("employee.tools"), {{QStringLiteral("name"), name}},
                    [take](const QJsonObject& res) { take(res, "tools"); });
    bridge->request(QStringLiteral("employee.mcp.list"), {{QStringLiteral("name"), name}},
                    [take](const QJsonObject& res) { take(res, "servers"); });
    _render_chips();
}

void WorkWindow::_render_chips() {
    while (QLayoutItem* item = _chip_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& chip : std::as_const(_chips)) {
        auto* b = new QPushButton(chip, _chip_row);
        connect(b, &QPushButton::clicked, this, [this] { emit mcp_requested(emp_name); });
        _chip_layout->addWidget(b);
    }
    _chip_layout->addStretch(1);
    _chip_row->setVisible(!_chips.isEmpty());
}

void WorkWindow::on_reconnected() {
    if (isHidden() || emp_name.isEmpty())
        return;
    _load_history();
    _refresh_handoffs();
    _render_state();
    reload_mcp();
    _load_queue();
}

void WorkWindow::set_role(const QJsonObject& role, int api) {
    _role = role;
    _api = api;
    if (!isHidden()) {
        _render_state();
        _render_queue();
    }
}

void WorkWindow::_load_history() {
    if (!bridge || emp_name.isEmpty())
        return;
    const int serial = ++_history_serial;
    QPointer<WorkWindow> self(this);
    bridge->request(QStringLiteral("history"),
                    {{QStringLiteral("name"), emp_name}, {QStringLiteral("limit"), HISTORY_LIMIT}},
                    [self, serial](const QJsonObject& res) {
                        if (!self || serial != self->_history_serial || self->isHidden())
                            return;
                        if (!res.value(QStringLiteral("ok")).toBool()) {
                            if (self->_messages.isEmpty())
                                self->_history_error = Failure::reason(res);
                            else
                                self->_stale = true;
                            self->_render();
                            return;
                        }
                        self->_stale = false;
                        self->_history_error.clear();
                        self->_messages =
                            res.value(QStringLiteral("result")).toObject().value(QStringLiteral("messages")).toArray();
                        QStringList said;
                        for (const QJsonValue& v : std::as_const(self->_messages)) {
                            const QJsonObject m = v.toObject();
                            if (json_text(m, "role") == QLatin1String("user"))
                                said.append(json_text(m, "text").trimmed());
                        }
                        self->_pending.removeIf([&said](const QString& t) { return said.contains(t.trimmed()); });
                        self->_render();
                    });
}

void WorkWindow::_render() {
    if (!_history_error.isEmpty() && _messages.isEmpty()) {
        _conversation->setPlainText(tr("기록을 불러올 수 없습니다: %1").arg(_history_error));
        return;
    }
    QStringList lines;
    for (const QJsonValue& v : std::as_const(_messages)) {
        const QJsonObject m = v.toObject();
        const bool boss = json_text(m, "role") == QLatin1String("user");
        lines.append((boss ? tr("사장") : _label()) + QStringLiteral(": ") + json_text(m, "text"));
    }
    for (const QString& p : std::as_const(_pending))
        lines.append(tr("사장") + QStringLiteral(": ") + p + QStringLiteral("  (") + tr("보내는 중…") + u')');
    if (lines.isEmpty()) {
        _conversation->setPlainText(tr("아직 대화가 없습니다. 아래에 업무를 적어 보내세요."));
        return;
    }
    _conversation->setPlainText(lines.join(QStringLiteral("\n\n")));
    _conversation->moveCursor(QTextCursor::End);
}

void WorkWindow::_render_state() {
    _state->setText(States::label(json_text(employee, "state")) + QStringLiteral(" · ") + States::detail_text(employee));
    _state->setStyleSheet(QStringLiteral("color: %1").arg(States::color(json_text(employee, "state")).name()));
}

void WorkWindow::_refresh_handoffs() {
    int waiting = 0;
    for (auto it = _cards.constBegin(); it != _cards.constEnd(); ++it) {
        if (json_text(it.value().toObject(), "status") == QLatin1String("pending"))
            ++waiting;
    }
    _cards_line->setText(tr("결정을 기다리는 카드 %1장").arg(waiting));
    _cards_line->setVisible(waiting > 0);
    _update_suggestion_chip();
}

void WorkWindow::_load_queue() {
    if (_api < 3 || !bridge || emp_name.isEmpty())
        return;
    const QString name = emp_name;
    QPointer<WorkWindow> self(this);
    bridge->request(QStringLiteral("instructions.list"), {{QStringLiteral("name"), name}},
                    [self, name](const QJsonObject& res) {
                        if (!self || self->isHidden() || self->emp_name != name ||
                            !res.value(QStringLiteral("ok")).toBool())
                            return;
                        self->_queue =
                            res.value(QStringLiteral("result")).toObject().value(QStringLiteral("items")).toArray();
                        self->_render_queue();
                    });
}

void WorkWindow::_render_queue() {
    QStringList rows;
    for (const QJsonValue& v : std::as_const(_queue))
        rows.append(QStringLiteral("· ") + json_text(v.toObject(), "text"));
    if (!_queue_note.isEmpty())
        rows.prepend(_queue_note);
    _queue_line->setText(rows.join(u'\n'));
    _queue_line->setVisible(!rows.isEmpty());
}

void WorkWindow::_on_input_changed() {
    if (!_restoring_draft && !emp_name.isEmpty())
        Drafts::set_value(QStringLiteral("input:") + emp_name, _input->toPlainText());
    _update_suggestion_chip();
}

void WorkWindow::_send(bool skip_gate) {
    const QString text = _input->toPlainText().trimmed();
    if (text.isEmpty() || emp_name.isEmpty())
        return;
    if (!skip_gate && login_gate) {
        QPointer<WorkWindow> self(this);
        login_gate([self] {
            if (self)
                self->_send(true);
        });
        return;
    }
    if (_pending.contains(text))
        return;
    _input->clear();
    Drafts::set_value(QStringLiteral("input:") + emp_name, QJsonValue());
    set_suggestion(QString());
    _pending.append(text);
    _render();
    if (!bridge)
        return;
    const QString name = emp_name;
    QPointer<WorkWindow> self(this);
    bridge->request(
        QStringLiteral("send"), {{QStringLiteral("name"), name}, {QStringLiteral("text"), text}},
        [self, name, text](const QJsonObject& res) {
            if (!self || self->emp_name != name || !self->_pending.contains(text))
                return;
            if (res.value(QStringLiteral("ok")).toBool()) {
                const QJsonObject result = res.value(QStringLiteral("result")).toObject();
                if (result.value(QStringLiteral("queued")).toBool()) {
                    self->_pending.removeAll(text);
                    const QJsonObject item = result.value(QStringLiteral("item")).toObject();
                    if (!item.isEmpty())
                        self->_queue.append(item);
                    self->_render_queue();
                }
                self->_render();
                return;
            }
            // Back into the input, so nothing the boss wrote is lost.
            self->_pending.removeAll(text);
            if (self->_input->toPlainText().trimmed().isEmpty())
                self->_input->setPlainText(text);
            self->_render();
            self->_conversation->appendPlainText(QStringLiteral("\n") + tr("보내지 못했습니다: %1").arg(Failure::reason(res)));
        },
        SEND_TIMEOUT);
}

QString WorkWindow::conversation_text() const { return _conversation->toPlainText(); }
QString WorkWindow::state_text() const { return _state->text(); }
