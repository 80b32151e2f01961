#include "laptop/boss_laptop.h"

#include "core/json_text.h"
#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/states.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QString label_of(const QJsonObject& e) {
    const QString display = json_text(e, "displayName");
    return display.isEmpty() ? json_text(e, "name") : display;
}
} // namespace

BossLaptop::BossLaptop(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("boss_laptop"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto* top = new QHBoxLayout;
    _logo = new QLabel(this);
    _logo->setTextFormat(Qt::PlainText);
    auto* close_button = new QPushButton(QStringLiteral("✕"), this);
    close_button->setAccessibleName(tr("닫기"));
    connect(close_button, &QPushButton::clicked, this, &BossLaptop::close);
    top->addWidget(_logo, 1);
    top->addWidget(close_button);

    _pages = new QStackedWidget(this);
    _desktop = new QWidget(_pages);
    auto* desk = new QVBoxLayout(_desktop);
    _greeting = new QLabel(_desktop);
    _greeting->setTextFormat(Qt::PlainText);
    desk->addWidget(_greeting);
    desk->addStretch(1);
    _pages->addWidget(_desktop);

    _messenger = new QListWidget(_pages);
    connect(_messenger, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        _chat_with = item->data(Qt::UserRole).toString();
        mark_read(_chat_with);
    });
    _pages->addWidget(_messenger);

    auto* sheet_page = new QWidget(_pages);
    auto* sheet_box = new QVBoxLayout(sheet_page);
    _sheet = new QListWidget(sheet_page);
    _hire = new QPushButton(tr("+ 직원 채용"), sheet_page);
    connect(_hire, &QPushButton::clicked, this, &BossLaptop::hire_requested);
    sheet_box->addWidget(_sheet, 1);
    sheet_box->addWidget(_hire, 0, Qt::AlignLeft);
    _pages->addWidget(sheet_page);

    _dock = new QWidget(this);
    auto* dock = new QHBoxLayout(_dock);
    auto* chat = new QPushButton(tr("메신저"), _dock);
    auto* people = new QPushButton(tr("직원"), _dock);
    _join = new QPushButton(tr("초대 코드"), _dock);
    connect(chat, &QPushButton::clicked, this, [this] { _open_app(QStringLiteral("messenger")); });
    connect(people, &QPushButton::clicked, this, [this] { _open_app(QStringLiteral("sheet")); });
    connect(_join, &QPushButton::clicked, this, &BossLaptop::exec_join_requested);
    dock->addWidget(chat);
    dock->addWidget(people);
    dock->addWidget(_join);
    dock->addStretch(1);

    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(_pages, 1);
    box->addWidget(_dock);
    set_role({}, 0);
    hide();
}

bool BossLaptop::_is_guest() const { return _api >= 3 && json_text(_role, "role") == QLatin1String("guest"); }
bool BossLaptop::_is_exec() const { return _api >= 3 && json_text(_role, "role") == QLatin1String("exec"); }

void BossLaptop::open(const QJsonArray& emps, const QJsonArray& teams) {
    employees = emps;
    _teams = teams;
    _open_app(QString());
    refresh_list();
    show(); // its place among the office screen's windows is kept
}

void BossLaptop::close() {
    hide();
    emit closed();
}

void BossLaptop::back() {
    if (_app == QLatin1String("messenger") && !_chat_with.isEmpty() && width() < 720) {
        _chat_with.clear();
        return;
    }
    if (!_app.isEmpty()) {
        _open_app(QString());
        return;
    }
    close();
}

void BossLaptop::set_phone(bool on) {
    if (phone == on)
        return;
    phone = on;
    setProperty("phone", on);
}

void BossLaptop::set_employees(const QJsonArray& emps, const QJsonArray& teams) {
    employees = emps;
    _teams = teams;
    if (_app == QLatin1String("messenger"))
        refresh_list();
    else if (_app == QLatin1String("sheet"))
        _open_app(_app);
}

void BossLaptop::set_role(const QJsonObject& role, int api) {
    _role = role;
    _api = api;
    if (_is_guest()) {
        _logo->setText(tr("◆ 손님"));
        _greeting->setText(tr("어서 오세요, 손님"));
    } else if (_is_exec()) {
        _logo->setText(tr("◆ 임원 OS"));
        _greeting->setText(tr("안녕하세요, 임원님"));
    } else {
        _logo->setText(tr("◆ 사장 OS"));
        _greeting->setText(tr("안녕하세요, 사장님"));
    }
    _join->setVisible(!_is_guest());
    _hire->setVisible(hire_shown());
    refresh_office_apps();
    if (!_app.isEmpty())
        _open_app(_app);
}

bool BossLaptop::hire_shown() const {
    if (_is_guest())
        return false;
    if (!_is_exec())
        return true;
    return _role.value(QStringLiteral("perms")).toArray().contains(QStringLiteral("hire"));
}

QString BossLaptop::logo() const { return _logo->text(); }

void BossLaptop::refresh_list() {
    if (_messenger->count() == 0 && _app != QLatin1String("messenger"))
        return;
    _messenger->clear();
    for (const QJsonValue& v : std::as_const(employees)) {
        const QJsonObject e = v.toObject();
        if (e.value(QStringLiteral("fired")).toBool())
            continue;
        const QString name = json_text(e, "name");
        QString text = label_of(e) + QStringLiteral(" · ") + States::label(json_text(e, "state"));
        if (const int n = _unread.value(name); n > 0)
            text += QStringLiteral("  (%1)").arg(n);
        auto* item = new QListWidgetItem(text);
        item->setData(Qt::UserRole, name);
        _messenger->addItem(item);
    }
}

void BossLaptop::refresh_office_apps() {
    const int serial = ++_apps_serial;
    const int needed = _is_guest() ? GUEST_APPS_API : OFFICE_APPS_API;
    if (!bridge || !bridge->is_open() || _api < needed) {
        _apps = {};
        _render_dock();
        return;
    }
    QPointer<BossLaptop> self(this);
    bridge->request(QStringLiteral("app.list"), {}, [self, serial](const QJsonObject& res) {
        if (!self || serial != self->_apps_serial)
            return;
        self->_apps = res.value(QStringLiteral("ok")).toBool()
                          ? res.value(QStringLiteral("result")).toObject().value(QStringLiteral("apps")).toArray()
                          : QJsonArray();
        self->_render_dock();
    });
}

void BossLaptop::_render_dock() {
    auto* dock = static_cast<QHBoxLayout*>(_dock->layout());
    for (QPushButton* b : _dock->findChildren<QPushButton*>(QStringLiteral("office_app")))
        b->deleteLater();
    for (const QJsonValue& v : std::as_const(_apps)) {
        const QJsonObject app = v.toObject();
        auto* b = new QPushButton(json_text(app, "name").isEmpty() ? json_text(app, "id") : json_text(app, "name"), _dock);
        b->setObjectName(QStringLiteral("office_app"));
        dock->insertWidget(dock->count() - 1, b);
    }
}

void BossLaptop::_open_app(const QString& app) {
    _app = app;
    if (app == QLatin1String("messenger")) {
        _pages->setCurrentWidget(_messenger);
        refresh_list();
    } else if (app == QLatin1String("sheet")) {
        _sheet->clear();
        for (const QJsonValue& v : std::as_const(employees)) {
            const QJsonObject e = v.toObject();
            _sheet->addItem(label_of(e) + QStringLiteral(" · ") + States::engine_label(json_text(e, "engine")));
        }
        _hire->setVisible(hire_shown());
        _pages->setCurrentIndex(2);
    } else {
        _chat_with.clear();
        _pages->setCurrentWidget(_desktop);
    }
}

void BossLaptop::on_mcp_login(const QJsonObject& ev) {
    if (_login_panel.isEmpty() || json_text(ev, "name") != _login_panel)
        return;
    if (ev.value(QStringLiteral("ok")).toBool())
        _login_note = tr("%1 로그인을 마쳤습니다. 이제 직원이 쓸 수 있습니다.").arg(json_text(ev, "server"));
    else
        _login_note = tr("로그인이 끝나지 않았습니다 (시간 초과 또는 실패). 다시 시도해 주세요.");
}

void BossLaptop::on_board(const QJsonArray& teams) {
    if (_app == QLatin1String("board"))
        _teams = teams;
}

void BossLaptop::on_handoff(const QJsonObject&) {
    // Cards show only inside an open conversation of the messenger, which lists no cards yet.
}

void BossLaptop::on_messenger(const QString& name, const QJsonObject&) {
    if (_app == QLatin1String("messenger") && _chat_with == name && visible())
        return;
    _unread[name] += 1;
    refresh_list();
}

void BossLaptop::mark_read(const QString& name) {
    _unread.remove(name);
    refresh_list();
}

namespace {
// A small list dialog filled by one bridge request; freed when closed.
void list_dialog(QWidget* parent, const QString& title, BridgeClient* bridge, const QString& type,
                 const QString& name, const char* list_key) {
    auto* dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto* box = new QVBoxLayout(dialog);
    auto* heading = new QLabel(title, dialog);
    heading->setTextFormat(Qt::PlainText);
    auto* list = new QListWidget(dialog);
    box->addWidget(heading);
    box->addWidget(list, 1);
    auto* ok = new QPushButton(BossLaptop::tr("닫기"), dialog);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::close);
    box->addWidget(ok, 0, Qt::AlignRight);
    dialog->resize(360, 320);
    dialog->show();
    if (!bridge)
        return;
    QPointer<QListWidget> guard(list);
    bridge->request(type, {{QStringLiteral("name"), name}}, [guard, list_key](const QJsonObject& res) {
        if (!guard)
            return;
        if (!res.value(QStringLiteral("ok")).toBool()) {
            guard->addItem(Failure::reason(res));
            return;
        }
        for (const QJsonValue& v : res.value(QStringLiteral("result")).toObject().value(QLatin1String(list_key)).toArray())
            guard->addItem(v.isString() ? v.toString() : v.toObject().value(QStringLiteral("name")).toString());
    });
}
} // namespace

void BossLaptop::_open_mcp(const QString& name) {
    _login_panel = name;
    _login_note.clear();
    list_dialog(this, tr("%1의 외부 연결").arg(name), bridge, QStringLiteral("employee.mcp.list"), name, "servers");
}

void BossLaptop::_open_tools(const QString& name) {
    list_dialog(this, tr("%1의 도구").arg(name), bridge, QStringLiteral("employee.tools"), name, "tools");
}
