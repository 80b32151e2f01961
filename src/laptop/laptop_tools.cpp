// The employees' tools.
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

void BossLaptop::_open_tools(const QString& name) {
    list_dialog(this, tr("%1의 도구").arg(name), bridge, QStringLiteral("employee.tools"), name, "tools");
}


void BossLaptop::_reload_tools(const QString& message) {
    Q_UNUSED(message);
    if (!_tools_name.isEmpty())
        _open_tools(_tools_name);
}

void BossLaptop::_tools_inline(const QString& name, QVBoxLayout* column) {
    Q_UNUSED(column);
    _tools_name = name;
}
