// The employees' external connections and their logins.
#include "laptop/boss_laptop.h"

#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/json_text.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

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


void BossLaptop::_open_mcp(const QString& name, QVBoxLayout* inline_box) {
    Q_UNUSED(inline_box);
    _login_panel = name;
    _login_note.clear();
    list_dialog(this, tr("%1의 외부 연결").arg(name), bridge, QStringLiteral("employee.mcp.list"), name, "servers");
}

void BossLaptop::on_mcp_login(const QJsonObject& ev) {
    if (_login_panel.isEmpty() || json_text(ev, "name") != _login_panel)
        return;
    if (ev.value(QStringLiteral("ok")).toBool())
        _login_note = tr("%1 로그인을 마쳤습니다. 이제 직원이 쓸 수 있습니다.").arg(json_text(ev, "server"));
    else
        _login_note = tr("로그인이 끝나지 않았습니다 (시간 초과 또는 실패). 다시 시도해 주세요.");
}

