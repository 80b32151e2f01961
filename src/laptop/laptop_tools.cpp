// The employees' tools: which installed store items each employee has switched on, in the tools
// dialog or inline in a column of another screen (the employee's detail page). One list is current
// at a time: the employee and the column set last, or the list a switch was changed in, receive the
// next reload.
#include "laptop/boss_laptop.h"

#include "core/failure.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/ui_kit.h"
#include "laptop/elided_label.h"
#include "laptop/tool_store.h"
#include "laptop/tool_switch.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QColor DIALOG_FILL(20, 23, 31);
const QString HINT_CSS = QStringLiteral(
    "QCheckBox { color: rgba(255, 255, 255, 220); font-size: 13px; background: transparent; spacing: 8px; }"
    " QCheckBox::indicator { width: 16px; height: 16px; border-radius: 4px; border: 1px solid rgba(255, 255, 255, 110);"
    " background: rgba(255, 255, 255, 20); }"
    " QCheckBox::indicator:checked { background: rgba(51, 107, 217, 255); border: 1px solid rgba(130, 170, 255, 255); }"
    " QCheckBox:disabled { color: rgba(255, 255, 255, 110); }");

QLabel* heading(QVBoxLayout* column, const QString& text) {
    auto* l = new QLabel(text);
    l->setObjectName(QStringLiteral("tools_heading"));
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("font-size: 13px; color: %1; background: transparent;").arg(UiKit::css(UiKit::C_TITLE)));
    column->addWidget(l);
    return l;
}

} // namespace

void BossLaptop::_open_tools(const QString& name) {
    _tools_name = name;
    if (!_tools_dialog) {
        auto* dialog = new QDialog(this);
        dialog->setObjectName(QStringLiteral("tools_dialog"));
        dialog->setPalette(UiKit::dark_palette());
        dialog->setStyleSheet(QStringLiteral("#tools_dialog { background: %1; } QLabel { color: white; }")
                                  .arg(UiKit::css(DIALOG_FILL)) +
                              UiKit::button_rules() + UiKit::scroll_bar_rules());
        auto* box = new QVBoxLayout(dialog);
        box->setContentsMargins(14, 12, 14, 12);
        box->setSpacing(10);
        // Named inside the window too: not every window manager draws a title.
        auto* title = new ElidedLabel(dialog, 16, Qt::white);
        title->setObjectName(QStringLiteral("tools_title"));
        box->addWidget(title);
        auto* scroll = new QScrollArea(dialog);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget(scroll);
        auto* outer = new QVBoxLayout(content);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* column = new QVBoxLayout;
        column->setObjectName(QStringLiteral("tools_column"));
        column->setSpacing(10);
        outer->addLayout(column);
        outer->addStretch(1);
        scroll->setWidget(content);
        UiKit::see_through(scroll);
        UiKit::drag_scroll(scroll);
        box->addWidget(scroll, 1);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        UiKit::button(row, tr("닫기"), [dialog] { dialog->close(); })->setObjectName(QStringLiteral("tools_close"));
        box->addLayout(row);
        _tools_dialog = dialog;
    }
    _tools_column = _tools_dialog->findChild<QVBoxLayout*>(QStringLiteral("tools_column"));

    // As large as the visible screen allows, up to 400 × 460.
    const QSize visible = window()->size();
    const QSize size(qMax(160, qMin(400, visible.width() - 24)), qMax(160, qMin(460, visible.height() * 8 / 10)));
    _tools_dialog->setMaximumSize(size);
    _tools_dialog->resize(size);
    const QString title = tr("%1의 도구").arg(PeerText::cut(_dn(name)));
    _tools_dialog->setWindowTitle(title);
    if (auto* label = _tools_dialog->findChild<QLabel*>(QStringLiteral("tools_title")))
        static_cast<ElidedLabel*>(label)->set_full(title);
    if (!_tools_dialog->isVisible()) {
        const QPoint centre = window()->mapToGlobal(window()->rect().center());
        _tools_dialog->move(centre - QPoint(size.width() / 2, size.height() / 2));
        _tools_dialog->show();
    }
    _reload_tools();
}

void BossLaptop::_tools_inline(const QString& name, QVBoxLayout* column) {
    _tools_name = name;
    _tools_column = column;
    _reload_tools();
}

void BossLaptop::_reload_tools(const QString& message) {
    if (!_tools_column)
        return;
    ToolStore::clear_column(_tools_column);
    const QString name = _tools_name;
    const int floor = _floor_serial;
    QPointer<BossLaptop> self(this);
    BossApp::_request(bridge, QStringLiteral("employee.tools"), {{QStringLiteral("name"), name}},
                      [self, name, floor, message](const QJsonObject& res) {
        // An answer about an employee no longer listed (or of a floor left since), or for a column that
        // is gone, is dropped.
        if (!self || self->_tools_name != name || self->_floor_serial != floor || !self->_tools_column)
            return;
        QVBoxLayout* column = self->_tools_column;
        ToolStore::clear_column(column);
        if (!res.value(QStringLiteral("ok")).toBool()) {
            ToolStore::dim_line(column, Failure::of(res, tr("도구를 불러오지 못했습니다")));
            return;
        }
        const QJsonObject result = res.value(QStringLiteral("result")).toObject();
        if (result.value(QStringLiteral("supported")) == QJsonValue(false)) {
            ToolStore::dim_line(column, tr("지금은 Claude 직원만 도구를 쓸 수 있습니다."));
            return;
        }
        const QJsonArray tools = json_records(result.value(QStringLiteral("tools")));
        if (tools.isEmpty())
            ToolStore::dim_line(column, tr("받아 둔 도구가 없습니다. 사장 OS의 [팩토리]나 [마켓]에서 먼저 받으세요."));
        const struct {
            const char* kind;
            QString title;
        } groups[] = {{"factory", tr("팩토리")}, {"market", tr("마켓 (켜면 [연결]에서 로그인)")}};
        for (const auto& group : groups) {
            bool headed = false;
            for (const QJsonValue& v : tools) {
                const QJsonObject tool = v.toObject();
                if (json_text(tool, "kind") != QLatin1String(group.kind))
                    continue;
                if (!headed)
                    heading(column, group.title);
                headed = true;
                column->addWidget(self->_tool_row(tool));
            }
        }
        if (!message.isEmpty())
            ToolStore::dim_line(column, message);
        ToolStore::dim_line(column, tr("켜고 끄면 직원이 대화를 이어받아 다시 뜹니다 (일하는 중이면 끝난 뒤)."));
    });
}

QWidget* BossLaptop::_tool_row(const QJsonObject& tool) {
    const QString id = json_text(tool, "id");
    const QString name = json_text(tool, "name");
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("tool_row"));
    row->setProperty("tool", id);
    auto* box = new QVBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);
    auto* on = new ToolSwitch(PeerText::cut(name.isEmpty() ? id : name), row);
    on->setObjectName(QStringLiteral("tool_switch"));
    on->setChecked(tool.value(QStringLiteral("enabled")).toBool());
    box->addWidget(on);
    auto* hint = new QCheckBox(tr("알맞은 일에 먼저 쓰게 하기"), row);
    hint->setObjectName(QStringLiteral("tool_hint"));
    hint->setFocusPolicy(Qt::NoFocus);
    hint->setToolTip(tr("켜면 직원에게 '이런 일에는 이 도구를 먼저 써라'는 안내를 넣습니다"));
    hint->setStyleSheet(HINT_CSS);
    hint->setChecked(tool.value(QStringLiteral("hint")).toBool(true));
    // Shown by the state the home PC answered, so switching on shows it only after the reload.
    hint->setVisible(tool.value(QStringLiteral("hasHint")).toBool() && on->isChecked());
    box->addWidget(hint, 0, Qt::AlignLeft);
    UiKit::let_scroll(row);

    const QString employee = _tools_name;
    const QPointer<QVBoxLayout> column = _tools_column;
    const int floor = _floor_serial;
    const auto change = [this, employee, column, floor, id, on, hint] {
        if (floor != _floor_serial)
            return; // a row of the floor left since: its employee is not this floor's
        // The list this row is in becomes the current one again, so the answer draws it.
        _tools_name = employee;
        _tools_column = column;
        on->setEnabled(false);
        hint->setEnabled(false);
        QPointer<BossLaptop> self(this);
        BossApp::_request(bridge, QStringLiteral("employee.tools.set"),
                          {{QStringLiteral("name"), employee},
                           {QStringLiteral("item"), id},
                           {QStringLiteral("enabled"), on->isChecked()},
                           {QStringLiteral("hint"), hint->isChecked()}},
                          [self, employee, floor](const QJsonObject& res) {
            if (!self || self->_tools_name != employee || self->_floor_serial != floor)
                return;
            if (!res.value(QStringLiteral("ok")).toBool())
                self->_reload_tools(Failure::of(res, tr("바꾸지 못했습니다")));
            else if (res.value(QStringLiteral("result")).toObject().value(QStringLiteral("applied")).toBool())
                self->_reload_tools(tr("적용했습니다 (직원을 다시 띄웠습니다)."));
            else
                self->_reload_tools(tr("저장했습니다. 직원이 일을 끝내면 적용됩니다."));
        });
    };
    connect(on, &QAbstractButton::clicked, row, change);
    connect(hint, &QAbstractButton::clicked, row, change);
    return row;
}
