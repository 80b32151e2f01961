/*
 * Shows the account's company page: the boss and company names, the address, the floors, the exec
 * memberships and the blocked people. _render throws the body away and rebuilds it from the fields
 * of Floors and a little local state; actions change that state or call Floors, then draw again.
 * _editing names the one open editor ("boss", "company" or a floor id), and _draft keeps a name
 * that could not be saved. Floors changes, resizes and a loaded block list do not redraw while an
 * editor is open, since that would destroy the field being typed in. Answers arrive later, so
 * their callbacks check a QPointer to the page first.
 */
#include "apps/company/company_app.h"

#include "core/failure.h"
#include "core/floors.h"
#include "core/json_text.h"
#include "core/keyboard_field.h"
#include "core/peer_text.h"
#include "core/ui_kit.h"
#include "laptop/boss_laptop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QColor ADDRESS_BLUE = QColor::fromRgbF(0.6f, 0.9f, 1.0f);
const QColor WHITE_70(255, 255, 255, 178);
const QColor WHITE_55(255, 255, 255, 140);
constexpr int NAME_CHARS = 40;
} // namespace

CompanyApp::CompanyApp(BossLaptop* host, QWidget* parent) : BossApp(host, parent) {
    setObjectName(QStringLiteral("company_app"));
    // The list shows the window behind it; only the sections have a fill.
    setStyleSheet(UiKit::button_rules() + UiKit::field_rules() + UiKit::scroll_bar_rules() +
                  QStringLiteral(" #company_list, #company_list > QWidget, #company_body { background: transparent; }"));
    _add_message();
    _add_body(10);
    // The style sheet above selects by these two names; changing one here alone loses the
    // transparent background.
    _scroll->setObjectName(QStringLiteral("company_list"));
    _body->setObjectName(QStringLiteral("company_body"));
    _add_confirm();
    if (ui && ui->floors) {
        // A change that arrives while the page is hidden is not drawn; refresh draws the current
        // state when it is called.
        connect(ui->floors, &Floors::changed, this, [this] {
            if (_on_screen() && _editing.isEmpty())
                _render();
        });
        connect(ui->floors, &Floors::failed, this, [this](const QString& msg) {
            if (_on_screen())
                _say(msg);
        });
    }
}

bool CompanyApp::_on_screen() const { return isVisible(); }

// Redraws only when the width crosses NARROW_WIDTH, because _narrow holds the side the floor rows
// were last built for. Other width changes are left to the layouts.
void CompanyApp::resizeEvent(QResizeEvent* event) {
    BossApp::resizeEvent(event);
    // An open editor is kept as it is; the next drawing takes the new width.
    if (_on_screen() && _editing.isEmpty() && (width() < NARROW_WIDTH) != _narrow)
        _render();
}

// Starts the page afresh: the message, the open editor and the draft go. It draws at once from
// what is already held and then asks for newer floors and blocks, so the page is not empty while
// waiting.
void CompanyApp::refresh() {
    _say(QString());
    _editing.clear();
    _draft.clear();
    _render();
    if (ui->floors)
        ui->floors->refresh();
    _load_blocks();
}

// Returns true when it used the step to close an open editor, dropping what was typed, and false
// when there was nothing to close.
bool CompanyApp::back() {
    if (_editing.isEmpty())
        return false;
    _editing.clear();
    _draft.clear();
    _render();
    return true;
}

void CompanyApp::_load_blocks() {
    if (!ui->floors || !ui->floors->enabled())
        return;
    const QPointer<CompanyApp> self(this);
    const int turn = _blocks_turn.ask();
    ui->floors->call_api("GET", QStringLiteral("/blocks"), std::nullopt,
                         [self, turn](bool ok, const QJsonObject& data, const QString&, int) {
                             // The turn is taken last, so an answer that failed or carries no
                             // array returns before touching it and leaves the held list alone.
                             if (!self || !ok || !data.value(QStringLiteral("blocks")).isArray() ||
                                 !self->_blocks_turn.take(turn))
                                 return;
                             self->_blocks = json_records(data.value(QStringLiteral("blocks")));
                             // The new list is stored even while an editor is open; it then shows
                             // at the next drawing.
                             if (self->_on_screen() && self->_editing.isEmpty())
                                 self->_render();
                         });
}

// Lifts one block. It draws its number from the same turn counter as _load_blocks, so the answers
// of both are weighed against each other before either replaces _blocks.
void CompanyApp::_unblock(const QJsonObject& block) {
    const QPointer<CompanyApp> self(this);
    const int turn = _blocks_turn.ask();
    ui->floors->call_api("DELETE", QStringLiteral("/blocks/") + Floors::encode_id(json_text(block, "account")),
                         std::nullopt, [self, turn](bool ok, const QJsonObject& data, const QString& err, int) {
                             if (!self)
                                 return;
                             if (ok) {
                                 // The list is replaced only if the answer brings one and its turn
                                 // is accepted; the success message shows in either case.
                                 if (data.value(QStringLiteral("blocks")).isArray() && self->_blocks_turn.take(turn))
                                     self->_blocks = json_records(data.value(QStringLiteral("blocks")));
                                 self->_say(tr("차단을 풀었어요"));
                             } else {
                                 // The plain account texts: unblocking is no knock.
                                 self->_say(Failure::account(err, tr("하지 못했어요")));
                             }
                             self->_render();
                         });
}

// Adds a line with a stretching label and returns its layout, so that buttons the caller appends
// end up at the right. The label is item 0, which the floor rows rely on.
QHBoxLayout* CompanyApp::_row(QVBoxLayout* parent, const QString& text, const QColor& color, const char* object_name) {
    auto* row = new QHBoxLayout;
    QLabel* l = _label(nullptr, text, 14, color);
    l->setObjectName(QLatin1String(object_name));
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(l, 1);
    parent->addLayout(row);
    return row;
}

// Opens the boss or company editor. The draft is emptied first, so a name refused earlier does not
// appear in place of the stored one.
void CompanyApp::_start_edit(const QString& what) {
    _editing = what;
    _draft.clear();
    _say(QString());
    _render();
}

void CompanyApp::_render() {
    // Runs on both ways out, the signed-out return and the normal end.
    const auto shown = qScopeGuard([this] { _show_added(); });
    UiKit::drop_children(_body->layout());
    // The stretch takes the spare height and keeps the content at the top. It must stay last,
    // which is why the sign-in text is inserted at count() - 1.
    static_cast<QVBoxLayout*>(_body->layout())->addStretch(1);
    Floors* f = ui->floors;
    if (!f || !f->enabled()) {
        auto* l = _text(nullptr, tr("quorvel 계정(구글·애플)으로 로그인해야 쓸 수 있습니다."), 13, WHITE_70);
        l->setObjectName(QStringLiteral("company_sign_in"));
        auto* column = static_cast<QVBoxLayout*>(_body->layout());
        column->insertWidget(column->count() - 1, l);
        return;
    }

    // The company.
    QVBoxLayout* c = _section(tr("회사"));
    // Without names_supported the boss name, the label over the company name and the note on
    // unique names are left out; the company name itself can still be edited.
    if (f->names_supported) {
        _text(c->parentWidget(), tr("사장 이름"), 12, C_DIM);
        if (_editing == QLatin1String("boss")) {
            // A draft wins over the stored name, so after a refused save the boss goes on from
            // what was typed.
            _name_editor(c, _draft.isEmpty() ? f->boss_name : _draft, [this](const QString& name) {
                const QPointer<CompanyApp> self(this);
                ui->floors->set_boss_name(name, [self, name](bool ok, const QString& msg) {
                    if (self)
                        self->_after_save(ok, msg, QStringLiteral("boss"), name);
                });
            });
        } else {
            const bool has = !f->boss_name.isEmpty();
            // Only the row shows the name through PeerText::cut; the editor starts from the stored
            // name, so the display form is not what gets edited.
            QHBoxLayout* row = _row(c, has ? PeerText::cut(f->boss_name) : tr("아직 정하지 않았어요"), has ? C_TITLE : WHITE_55,
                                    "company_boss_name");
            UiKit::chip(row, has ? tr("바꾸기") : tr("정하기"), [this] { _start_edit(QStringLiteral("boss")); })
                ->setObjectName(QStringLiteral("company_boss_edit"));
        }
        _text(c->parentWidget(), tr("회사 이름"), 12, C_DIM)->setObjectName(QStringLiteral("company_name_label"));
    }
    if (_editing == QLatin1String("company")) {
        // While company_named is false the field starts empty, whatever f->company holds.
        _name_editor(c, !_draft.isEmpty() ? _draft : f->company_named ? f->company : QString(), [this](const QString& name) {
            const QPointer<CompanyApp> self(this);
            ui->floors->rename_company(name, [self, name](bool ok, const QString& msg) {
                if (self)
                    self->_after_save(ok, msg, QStringLiteral("company"), name);
            });
        });
    } else {
        const bool shown = f->company_named && !f->company.isEmpty();
        QHBoxLayout* row = _row(c, shown ? PeerText::cut(f->company) : tr("아직 정하지 않았어요"),
                                f->company_named ? C_TITLE : WHITE_55, "company_name");
        UiKit::chip(row, f->company_named ? tr("바꾸기") : tr("정하기"), [this] { _start_edit(QStringLiteral("company")); })
            ->setObjectName(QStringLiteral("company_name_edit"));
    }
    if (f->names_supported)
        UiKit::note(c, tr("사장 이름과 회사 이름은 다른 사장님과 겹칠 수 없어요 (띄어쓰기·대소문자는 같은 것으로 봐요)."));
    if (!f->company_address.isEmpty()) {
        _text(c->parentWidget(), tr("회사 주소"), 12, C_DIM);
        // Copied for the button: it puts the whole address on the clipboard, while the row shows
        // it through PeerText::cut.
        const QString address = f->company_address;
        QHBoxLayout* row = _row(c, PeerText::cut(address), ADDRESS_BLUE, "company_address");
        UiKit::chip(row, tr("복사"), [this, address] {
            QGuiApplication::clipboard()->setText(address);
            _say(tr("회사 주소를 복사했어요"));
        })->setObjectName(QStringLiteral("company_address_copy"));
        UiKit::note(c, tr("다른 사장님이 우리 회사를 찾아올 때 쓰는 주소예요. 자동으로 정해졌고 다른 회사와 겹치지 않아요."));
    }

    // The floors.
    _narrow = width() < NARROW_WIDTH;
    QVBoxLayout* fl = _section(tr("층 (집 PC)"));
    if (f->list.isEmpty())
        UiKit::note(fl, tr("아직 층이 없습니다. PC 에 quorvel 를 설치하고 이 계정으로 로그인하면 층이 생깁니다."));
    for (int i = 0; i < f->list.size(); ++i) {
        const QJsonObject floor = f->list.at(i).toObject();
        const QString id = json_text(floor, "id");
        const QString node = json_text(floor, "node");
        const QString name = json_text(floor, "name").isEmpty() ? node : json_text(floor, "name");
        // The floor editor ignores _draft and starts from the shown name, which is the node name
        // if the floor has none. No answer callback is passed here, so a failed rename does not
        // reopen it.
        if (_editing == id) {
            _name_editor(fl, name, [this, id](const QString& n) {
                if (ui->floors)
                    ui->floors->rename_floor(id, n); // a busy channel keeps it until it is free
            });
            continue;
        }
        // Being the current PC outranks the online flag. Node names compare without case, so
        // "DESK-1" matches "desk-1", and an empty node matches nothing even if f->current is empty
        // too.
        const QString state = !node.isEmpty() && node.compare(f->current, Qt::CaseInsensitive) == 0
                                  ? tr("지금 여기")
                              : floor.value(QStringLiteral("online")).toBool() ? tr("켜짐")
                                                                               : tr("PC 꺼짐");
        // The number goes in first, then the name and state in a single arg call. A floor named
        // "%3" therefore shows as it is and is not replaced by the state.
        QHBoxLayout* row = _row(fl, tr("%1F  %2  · %3").arg(i + 1).arg(PeerText::cut(name), state), Qt::white, "floor_row");
        row->itemAt(0)->widget()->setProperty("floor", id);
        // On a narrow page the buttons get a line of their own under the name, pushed right by the
        // stretch.
        if (_narrow) {
            row = new QHBoxLayout;
            row->addStretch(1);
            fl->addLayout(row);
        }
        // _draft can stay as it is: the floor editor does not read it, and _start_edit empties it
        // before another editor opens.
        UiKit::chip(row, tr("이름"), [this, id] {
            _editing = id;
            _render();
        })->setObjectName(QStringLiteral("floor_rename"));
        // The first floor has nothing above it. For the others the button swaps with the row
        // before, so the third row (i = 2) calls _swap(1).
        if (i > 0) {
            QPushButton* up = UiKit::chip(row, QStringLiteral("▲"), [this, i] { _swap(i - 1); });
            up->setObjectName(QStringLiteral("floor_up"));
            // This reflects the moment of drawing. A button drawn before the swap began stays
            // enabled, so _swap tests the flag itself as well.
            up->setEnabled(!_swapping);
        }
        QPushButton* remove = _btn(nullptr, tr("빼기"), [this, floor] { _confirm_remove(floor); }, C_DANGER);
        remove->setObjectName(QStringLiteral("floor_remove"));
        row->addWidget(remove);
    }
    UiKit::note(fl, tr("층 사이 이동은 사무실의 엘리베이터 앞에서 [건드리기] 하세요. 최대 %1층까지 됩니다.").arg(f->max_floors));

    // Other companies.
    QVBoxLayout* o = _section(tr("다른 회사"));
    UiKit::note(o, tr("다른 사장님에게 받은 초대 코드로 그 회사에 임원으로 들어갑니다. 들어간 회사에는 1층 출입문에서 [건드리기] 해서 갑니다."));
    auto* join = new QHBoxLayout;
    QPushButton* j = _btn(nullptr, tr("임원으로 참여"), [this] { emit ui->exec_join_requested(); }, C_PRIMARY);
    j->setObjectName(QStringLiteral("company_exec_join"));
    join->addWidget(j);
    join->addStretch(1);
    o->addLayout(join);
    for (const QJsonValue& v : std::as_const(f->memberships)) {
        const QJsonObject m = v.toObject();
        UiKit::note(o, tr("· %1 (%2 사장님) 임원").arg(PeerText::cut(json_text(m, "company_name")),
                                                    PeerText::cut(json_text(m, "owner_name"))));
    }

    // Blocked people.
    QVBoxLayout* b = _section(tr("차단한 사람"));
    if (_blocks.isEmpty())
        UiKit::note(b, tr("차단한 사람이 없어요. 노크 창에서 [차단]을 누르면 그 사람은 우리 회사에 노크할 수 없어요."));
    for (const QJsonValue& v : std::as_const(_blocks)) {
        const QJsonObject block = v.toObject();
        QString who = PeerText::cut(json_text(block, "name"));
        if (!json_text(block, "company").isEmpty())
            who += tr(" (%1)").arg(PeerText::cut(json_text(block, "company")));
        QHBoxLayout* row = _row(b, who, Qt::white, "block_row");
        // The block is captured by value, since _blocks may be replaced before the button is
        // pressed.
        UiKit::chip(row, tr("차단 풀기"), [this, block] { _unblock(block); })->setObjectName(QStringLiteral("block_remove"));
    }
    UiKit::let_scroll(_body);
}

// Adds a name field with save and cancel. `done` receives a trimmed name that is not empty; Enter
// and the save button run the same code.
void CompanyApp::_name_editor(QVBoxLayout* parent, const QString& current, std::function<void(const QString&)> done) {
    auto* row = new QHBoxLayout;
    auto* field = new KeyboardField(current);
    field->setObjectName(QStringLiteral("company_name_field"));
    field->setMaxLength(NAME_CHARS);
    row->addWidget(field, 1);
    // The next drawing removes the field, so the lambdas hold a guarded pointer instead of a bare
    // one.
    const QPointer<KeyboardField> f(field);
    auto save = [this, f, done] {
        if (!f)
            return;
        // Spaces around the name are dropped: "  Kim " is saved as "Kim". A name of spaces alone
        // counts as empty and leaves the editor open with a message.
        const QString name = f->text().trimmed();
        if (name.isEmpty()) {
            _say(tr("이름을 적어 주세요"));
            return;
        }
        // Must come before done(): if the answer is a failure and arrives at once, _after_save
        // sets _editing again, and clearing it afterwards would close the reopened editor.
        _editing.clear();
        done(name);
        _render();
    };
    connect(field, &QLineEdit::returnPressed, this, save);
    QPushButton* ok = _btn(nullptr, tr("저장"), save, C_PRIMARY);
    ok->setObjectName(QStringLiteral("company_save"));
    row->addWidget(ok);
    UiKit::chip(row, tr("취소"), [this] {
        _editing.clear();
        _draft.clear();
        _render();
    })->setObjectName(QStringLiteral("company_cancel"));
    parent->addLayout(row);
    // Focus waits for the next turn of the event loop, when the rebuilding that called this is
    // over. With the field as context, the timer is dropped if the field goes first.
    QTimer::singleShot(0, field, [f] {
        if (f)
            f->setFocus();
    });
}

// Ends a boss or company save. On failure the same editor opens again with the tried name and the
// reason, so nothing has to be typed twice.
void CompanyApp::_after_save(bool ok, const QString& msg, const QString& what, const QString& tried) {
    if (ok) {
        _draft.clear();
        _say(QString());
    } else {
        _editing = what;
        _draft = tried;
        _say(msg);
    }
    _render();
}

// Exchanges the floors at index a and a + 1 with two separate moves. A swap already running or an
// index outside the list is ignored.
void CompanyApp::_swap(int a) {
    Floors* f = ui->floors;
    if (!f || _swapping || a < 0 || a + 1 >= f->list.size())
        return;
    const int b = a + 1;
    QStringList ids;
    for (const QJsonValue& v : std::as_const(f->list))
        ids.append(json_text(v.toObject(), "id"));
    // With floors A, B, C and a = 1 the ids become A, C, B. C is then moved to floor 2 and B to
    // floor 3, as positions are sent counting from 1.
    ids.swapItemsAt(a, b);
    const QString first = ids.at(a);
    const QString second = ids.at(b);
    _swapping = true;
    const QPointer<CompanyApp> self(this);
    // The second move goes only after the first one's answer (and not before the gap), so the order is
    // never half changed; a failure shows and the list is read again.
    auto gap = std::make_shared<bool>(false);
    auto answered = std::make_shared<std::optional<std::pair<bool, QString>>>();
    // Both the first answer and the timer call this. Whichever comes last finds both values set,
    // so the second move is sent once; the shared pointers keep those values alive after _swap has
    // returned.
    const auto go_on = [self, gap, answered, second, b] {
        if (!self || !*gap || !answered->has_value())
            return;
        const auto [ok, msg] = answered->value();
        Floors* fl = self->ui->floors;
        // After a failed first move the second is not sent. The flag is released so that floors
        // can be moved again.
        if (!ok || !fl) {
            self->_swapping = false;
            self->_say(msg);
            if (fl)
                fl->refresh();
            self->_render();
            return;
        }
        fl->move_floor(second, b + 1, [self](bool ok2, const QString& msg2) {
            if (!self)
                return;
            // Cleared before drawing, because _render enables the up buttons by this flag.
            self->_swapping = false;
            if (!ok2) {
                self->_say(msg2);
                if (self->ui->floors)
                    self->ui->floors->refresh();
            }
            if (self->_editing.isEmpty())
                self->_render();
        });
    };
    f->move_floor(first, a + 1, [answered, go_on](bool ok, const QString& msg) {
        *answered = std::make_pair(ok, msg);
        go_on();
    });
    // The page is the timer's context, so if it is destroyed during the gap the second move is not
    // sent.
    QTimer::singleShot(SWAP_GAP_MS, this, [gap, go_on] {
        *gap = true;
        go_on();
    });
}

// Asks before removing a floor. The callback keeps the id and not the position, so the floor asked
// about is the one removed even if the order changes while the question is open.
void CompanyApp::_confirm_remove(const QJsonObject& floor) {
    const QString id = json_text(floor, "id");
    _ask(tr("층 빼기"),
         tr("%1 층을 뺄까요?\n그 집 PC 는 이 계정에서 빠지고, 다시 넣으려면 그 PC 에서 로그인을 다시 해야 합니다.\n"
            "(그 PC 의 직원과 대화 기록은 그 PC 에 그대로 남습니다)")
             .arg(PeerText::cut(json_text(floor, "name"))),
         tr("빼기"), [this, id] {
             if (ui->floors)
                 ui->floors->remove_floor(id);
         });
}
