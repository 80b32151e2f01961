// What the employee sheet's detail page asks of the home PC, and the dialogs and the model menu it
// opens. Every request tells its progress and failure in the sheet's message line.
#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/states.h"
#include "core/ui_kit.h"
#include "laptop/boss_laptop.h"
#include "laptop/employee_sheet.h"
#include "work/viewer/confirm_box.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const QColor DIALOG_FILL(30, 32, 44);

// A dialog of the sheet in the laptop's dark look: a title, the caller's content, then "취소" and the
// OK button (with the button look ok_look).
struct SheetDialog {
    QDialog* dialog = nullptr;
    QLabel* title = nullptr;
    QVBoxLayout* body = nullptr;

    SheetDialog(QWidget* parent, const char* name, const QString& ok_text, const char* ok_look) {
        dialog = new QDialog(parent);
        dialog->setObjectName(QLatin1String(name));
        dialog->setModal(true);
        dialog->setPalette(UiKit::dark_palette());
        dialog->setStyleSheet(
            QStringLiteral("QDialog { background-color: %1; } QLabel, QCheckBox { color: white; "
                           "background: transparent; font-size: 14px; }"
                           " QCheckBox::indicator { width: 16px; height: 16px; border-radius: 4px;"
                           " border: 1px solid %2; background: %3; }"
                           " QCheckBox::indicator:checked { background: %4; border-color: %4; }")
                .arg(UiKit::css(DIALOG_FILL), UiKit::css(QColor(255, 255, 255, 150)),
                     UiKit::css(QColor(255, 255, 255, 20)), UiKit::css(UiKit::C_DANGER)) +
            UiKit::button_rules() + UiKit::field_rules());
        auto* column = new QVBoxLayout(dialog);
        column->setContentsMargins(16, 14, 16, 12);
        column->setSpacing(10);
        title = new QLabel(dialog);
        title->setTextFormat(Qt::PlainText);
        title->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));
        column->addWidget(title);
        body = new QVBoxLayout;
        body->setSpacing(8);
        column->addLayout(body, 1);
        auto* buttons = new QDialogButtonBox(dialog);
        // Made with their look before the box takes them, since a button is styled once it is measured.
        const auto add = [buttons](const QString& text, const char* name, const char* look,
                                   QDialogButtonBox::ButtonRole role) {
            auto* b = new QPushButton(text);
            b->setObjectName(QLatin1String(name));
            if (look)
                b->setProperty(UiKit::LOOK, QLatin1String(look));
            b->setMinimumHeight(34);
            b->setAutoDefault(false);
            buttons->addButton(b, role);
        };
        add(EmployeeSheet::tr("취소"), "dialog_cancel", nullptr, QDialogButtonBox::RejectRole);
        add(ok_text, "dialog_ok", ok_look, QDialogButtonBox::AcceptRole);
        QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        column->addWidget(buttons);
    }

    void set_title(const QString& text) const { set_dialog_title(dialog, title, text); }

    static void set_dialog_title(QDialog* dialog, QLabel* title, const QString& text) {
        title->setText(text);
        dialog->setWindowTitle(text);
    }
};

QLabel* dialog_text(QVBoxLayout* body) {
    auto* l = new QLabel;
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    body->addWidget(l, 1);
    return l;
}

bool succeeded(const QJsonObject& res) {
    return res.value(QStringLiteral("ok")).toBool();
}

bool applied(const QJsonObject& res) {
    return res.value(QStringLiteral("result")).toObject().value(QStringLiteral("applied")).toBool();
}
} // namespace

void EmployeeSheet::_build_dialogs() {
    // The look dialog, when the program gave a look picker.
    if (looks.picker) {
        SheetDialog look(this, "look_dialog", tr("저장"), "primary");
        _look_dialog = look.dialog;
        _look_title = look.title;
        _look_picker = looks.picker(look.dialog);
        look.body->addWidget(_look_picker, 1);
        connect(_look_dialog, &QDialog::accepted, this, [this] {
            const QString look_code = looks.code ? looks.code(_look_picker) : QString();
            _send(QStringLiteral("employee.look"),
                  {{QStringLiteral("name"), _look_target}, {QStringLiteral("look"), look_code}},
                  [this](const QJsonObject& res) {
                      if (!succeeded(res))
                          _sheet_fail(res, tr("외관을 바꾸지 못했습니다"));
                  });
        });
    }

    SheetDialog fire(this, "fire_dialog", tr("해고"), "danger");
    fire.set_title(tr("직원 해고"));
    _fire_dialog = fire.dialog;
    _fire_text = dialog_text(fire.body);
    connect(_fire_dialog, &QDialog::accepted, this, [this] {
        const QString n = _fire_target;
        const QString dn = ui->_dn(n);
        _send(QStringLiteral("fire"), {{QStringLiteral("name"), n}}, [this, dn](const QJsonObject& res) {
            if (!succeeded(res)) {
                _sheet_fail(res, tr("해고하지 못했습니다"));
                return;
            }
            _sheet_say(tr("%1님을 해고했습니다 ([퇴사]에서 재고용할 수 있습니다)").arg(PeerText::cut(dn)));
            _refresh_sheet();
        });
    });

    SheetDialog remove(this, "remove_dialog", tr("삭제"), "danger");
    remove.set_title(tr("직원 삭제"));
    _remove_dialog = remove.dialog;
    _remove_text = dialog_text(remove.body);
    _remove_folder = new QCheckBox(tr("작업 폴더도 지우기"), _remove_dialog);
    _remove_folder->setObjectName(QStringLiteral("remove_folder"));
    remove.body->addWidget(_remove_folder);
    connect(_remove_dialog, &QDialog::accepted, this, &EmployeeSheet::_sheet_remove);
}

void EmployeeSheet::_pop_up(QDialog* dialog, int w, int h) {
    dialog->resize(w, h);
    const QRect over = window()->geometry();
    dialog->move(over.center() - QPoint(w / 2, h / 2));
    dialog->open();
}

namespace {
QSize screen_size(const QWidget* w) {
    const QScreen* screen = w->screen();
    return screen ? screen->availableGeometry().size() : QSize(1280, 800);
}
} // namespace

void EmployeeSheet::_send(const QString& type, const QJsonObject& args,
                          std::function<void(const QJsonObject&)> done) {
    QPointer<EmployeeSheet> self(this);
    const auto answer = [self, done = std::move(done)](const QJsonObject& res) {
        if (self && done)
            done(res);
    };
    if (!ui->bridge) {
        answer(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)));
        return;
    }
    ui->bridge->request(type, args, answer);
}

void EmployeeSheet::_sheet_fail(const QJsonObject& res, const QString& what) {
    _sheet_say(PeerText::cut(Failure::of(res, what), PeerText::BLOCK));
}

void EmployeeSheet::open_look(const QString& emp_name) {
    const QJsonObject e = ui->_find(emp_name);
    if (e.isEmpty() || !_look_dialog)
        return;
    _look_target = emp_name;
    const QString role = json_text(e, "role");
    const QString look = json_text(e, "look");
    if (looks.set_code)
        looks.set_code(_look_picker, looks.picker_look ? looks.picker_look(emp_name, role, look) : look);
    SheetDialog::set_dialog_title(_look_dialog, _look_title,
                                  tr("%1 외관 바꾸기").arg(PeerText::cut(ui->_dn(emp_name))));
    const QSize room = screen_size(this) * 0.92;
    _pop_up(_look_dialog, std::min(360, room.width()), std::min(330, room.height()));
}

void EmployeeSheet::_open_model_menu(const QJsonObject& e, QWidget* anchor) {
    if (!anchor)
        return;
    const QString engine = engine_of(e);
    if (States::ACCOUNT_MODEL_ENGINES.contains(engine) && !States::models_fetched.contains(engine)) {
        QPointer<QWidget> at(anchor);
        _send(engine + QStringLiteral(".models"), {}, [this, e, at, engine](const QJsonObject& res) {
            const QJsonArray models =
                res.value(QStringLiteral("result")).toObject().value(QStringLiteral("models")).toArray();
            if (succeeded(res) && !models.isEmpty()) {
                States::set_remote_models(engine, models);
            } else if (engine == QLatin1String("claude")) {
                States::models_fetched.insert(engine); // the built-in list serves
            } else {
                _sheet_say(tr("%1 모델 목록을 받지 못했습니다").arg(States::engine_label(engine)));
                return;
            }
            if (at)
                _open_model_menu(e, at);
        });
        return;
    }

    const QString n = json_text(e, "name");
    const QString current = json_text(e, "model");
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("model_menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFixedWidth(160);
    menu->setPalette(UiKit::dark_palette());
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const ModelRow& row : States::models_for(engine)) {
        QAction* a = menu->addAction(PeerText::cut(row.label));
        a->setCheckable(true);
        a->setChecked(row.id == current);
        a->setData(row.id);
        group->addAction(a);
    }
    connect(group, &QActionGroup::triggered, this, [this, n, current, engine](QAction* a) {
        const QString id = a->data().toString();
        if (id == current)
            return;
        const QString dn = PeerText::cut(ui->_dn(n));
        const QString label = PeerText::cut(States::model_label(id, engine));
        _sheet_say(tr("%1 모델을 바꾸는 중...").arg(dn));
        _send(QStringLiteral("employee.model"), {{QStringLiteral("name"), n}, {QStringLiteral("model"), id}},
              [this, dn, label](const QJsonObject& res) {
                  if (!succeeded(res)) {
                      _sheet_fail(res, tr("모델을 바꾸지 못했습니다"));
                      return;
                  }
                  _sheet_say(applied(res)
                                 ? tr("%1님이 %2(으)로 다시 시작합니다 (대화는 이어집니다)").arg(dn, label)
                                 : tr("%1님이 하던 일을 끝내면 %2(으)로 바꿉니다").arg(dn, label));
              });
    });
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)));
}

void EmployeeSheet::_sheet_ask_fire(const QString& n) {
    _fire_target = n;
    _fire_text->setText(tr("%1님을 해고할까요?\n일만 멈추고 작업 폴더와 기록은 남아요. [퇴사]에서 다시 "
                           "고용하거나 삭제할 수 있어요.")
                            .arg(PeerText::cut(ui->_dn(n))));
    const QSize room = screen_size(this);
    _pop_up(_fire_dialog, std::min(380, room.width() - 24), std::min(220, int(room.height() * 0.6)));
}

void EmployeeSheet::_sheet_ask_remove(const QJsonObject& e) {
    // Only an employee that was let go is deleted.
    if (e.isEmpty() || !fired_of(e))
        return;
    const QString n = json_text(e, "name");
    const bool own_folder =
        json_text(e, "kind") == QLatin1String("internal") && json_text(e, "team").isEmpty();
    const QString dir =
        ConfirmBox::breakable(PeerText::cut(BossLaptop::_short_path(json_text(e, "dir")), PeerText::BLOCK));
    QString text = tr("%1님을 완전히 삭제할까요?\n직원 기록과 설정, 메신저 대화가 지워지고 되돌릴 수 "
                      "없습니다. 같은 영문 이름(%2)으로 "
                      "다시 채용할 수 있게 됩니다.\n\n작업 폴더: %3")
                       .arg(PeerText::cut(ui->_dn(n)), PeerText::cut(n), dir);
    if (!own_folder)
        text += QLatin1Char('\n') + tr("(사장님 프로젝트 폴더라 그대로 둡니다)");
    _remove_target = n;
    _remove_text->setText(text);
    _remove_folder->setChecked(false);
    _remove_folder->setVisible(own_folder);
    const QSize room = screen_size(this);
    const int w = std::min(380, room.width() - 24);
    _remove_text->setFixedWidth(w - 40);
    _pop_up(_remove_dialog, w, std::min(340, int(room.height() * 0.8)));
}

void EmployeeSheet::_sheet_remove() {
    const QString n = _remove_target;
    const bool folder = !_remove_folder->isHidden() && _remove_folder->isChecked();
    _send(QStringLiteral("employee.remove"),
          {{QStringLiteral("name"), n}, {QStringLiteral("folder"), folder}},
          [this, n](const QJsonObject& res) {
              if (!succeeded(res)) {
                  _sheet_fail(res, tr("삭제하지 못했습니다"));
                  return;
              }
              if (selected == n)
                  selected.clear();
              const bool gone = res.value(QStringLiteral("result"))
                                    .toObject()
                                    .value(QStringLiteral("folderDeleted"))
                                    .toBool();
              _sheet_say(gone ? tr("%1 삭제했습니다 (작업 폴더 포함)").arg(PeerText::cut(n))
                              : tr("%1 삭제했습니다").arg(PeerText::cut(n)));
              _refresh_sheet();
          });
}

void EmployeeSheet::_sheet_back_to_work(const QString& n, std::function<void(bool ok)> after) {
    const QString dn = PeerText::cut(ui->_dn(n));
    _sheet_say(tr("%1 다시 출근하는 중...").arg(dn));
    _send(QStringLiteral("rehire"), {{QStringLiteral("name"), n}}, [this, dn, after = std::move(after)](const QJsonObject& res) {
        const bool ok = succeeded(res);
        if (ok)
            _sheet_say(tr("%1이(가) 다시 출근했어요.").arg(dn));
        else
            _sheet_fail(res, tr("다시 출근시키지 못했습니다"));
        if (after)
            after(ok);
    });
}

void EmployeeSheet::_sheet_rehire(const QString& n, std::function<void(bool ok)> after) {
    const QString dn = PeerText::cut(ui->_dn(n));
    _sheet_say(tr("%1 다시 고용하는 중...").arg(dn));
    _send(QStringLiteral("rehire"), {{QStringLiteral("name"), n}}, [this, n, dn, after = std::move(after)](const QJsonObject& res) {
        if (!succeeded(res)) {
            _sheet_fail(res, tr("다시 고용하지 못했습니다"));
            if (after)
                after(false);
            return;
        }
        // The current filter, shown pressed without running its press.
        filter = QStringLiteral("current");
        _current_btn->setChecked(true);
        selected = n;
        _sheet_say(tr("%1님이 다시 출근합니다").arg(dn));
        _refresh_sheet();
        if (after)
            after(true);
    });
}

void EmployeeSheet::_confirm_isolation_off(const QString& n) {
    SheetDialog ask(this, "safe_off_dialog", tr("끄기"), "danger");
    ask.set_title(tr("안전 모드 끄기"));
    ask.dialog->setAttribute(Qt::WA_DeleteOnClose);
    QLabel* text = dialog_text(ask.body);
    text->setMinimumWidth(320);
    text->setText(tr("%1님의 안전 모드를 끌까요?\n안전 모드를 끄면 이 직원이 사장님 PC 전체를 볼 수 있어요. "
                     "믿을 수 있는 일에만 "
                     "잠깐 끄세요.")
                      .arg(PeerText::cut(ui->_dn(n))));
    connect(ask.dialog, &QDialog::accepted, this, [this, n] { _set_isolation(n, false); });
    ask.dialog->adjustSize();
    _pop_up(ask.dialog, ask.dialog->width(), ask.dialog->height());
}

void EmployeeSheet::_set_isolation(const QString& n, bool on) {
    const QString dn = PeerText::cut(ui->_dn(n));
    _sheet_say(on ? tr("%1님 안전 모드를 켜는 중...").arg(dn) : tr("%1님 안전 모드를 끄는 중...").arg(dn));
    _send(QStringLiteral("employee.isolation"), {{QStringLiteral("name"), n}, {QStringLiteral("on"), on}},
          [this, dn](const QJsonObject& res) {
              if (!succeeded(res)) {
                  _sheet_fail(res, tr("안전 모드를 바꾸지 못했어요"));
                  return;
              }
              _sheet_say(applied(res) ? tr("%1님이 다시 시작합니다 (대화는 이어집니다)").arg(dn)
                                      : tr("%1님이 하던 일을 끝내면 적용합니다").arg(dn));
          });
}

void EmployeeSheet::_set_ask_commands(const QString& n, bool ask) {
    const QString dn = PeerText::cut(ui->_dn(n));
    _send(QStringLiteral("employee.askCommands"), {{QStringLiteral("name"), n}, {QStringLiteral("on"), ask}},
          [this, dn, ask](const QJsonObject& res) {
              if (!succeeded(res)) {
                  _sheet_fail(res, tr("바꾸지 못했어요"));
                  return;
              }
              _sheet_say(ask ? tr("%1님은 이제 명령마다 물어봐요").arg(dn)
                             : tr("%1님은 이제 명령을 묻지 않고 실행해요").arg(dn));
          });
}
