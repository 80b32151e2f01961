// The employee sheet's detail page: the boss's page with everything that can be changed about one
// employee, and an executive's reduced page. The requests they send and the dialogs they open are in
// employee_detail_actions.cpp.
#include "core/failure.h"
#include "core/json_text.h"
#include "core/legacy.h"
#include "core/peer_text.h"
#include "core/states.h"
#include "core/ui_kit.h"
#include "laptop/boss_laptop.h"
#include "laptop/elided_label.h"
#include "laptop/employee_sheet.h"

#include <QAbstractTextDocumentLayout>
#include <QChildEvent>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace {
const QColor SAFE_ON = QColor::fromRgbF(0.6f, 1.0f, 0.7f);
const QColor SAFE_OFF = QColor::fromRgbF(1.0f, 0.8f, 0.5f);
const QColor REHIRE = QColor::fromRgbF(0.22f, 0.6f, 0.36f);
// The engines whose safe mode the boss can switch.
const QStringList SAFE_MODE_ENGINES = {QStringLiteral("claude"), QStringLiteral("codex"), QStringLiteral("agy")};
// The most of a peer's multi-line text a view line shows; the edit boxes always get it whole.
constexpr int VIEW_MAX = 1200;
// The property of a persona field holding the record's value it was filled with: a field whose text
// still equals it is not being edited.
constexpr const char* FILLED = "filled";
// The fields a draft keeps, and the role card's boxes.
const QString ROLE_FIELD = QStringLiteral("persona_role");
const QString PERSONA_FIELD = QStringLiteral("persona_text");
const QString RENAME_FIELD = QStringLiteral("rename_field");
// These names are built again in _role_card_section from "rolecard_" and the field key, and
// _take_draft and _give_draft find the boxes by them, so a renamed key has to change here too.
const QStringList CARD_BOXES = {QStringLiteral("rolecard_owns"), QStringLiteral("rolecard_deliverable")};

// Where the text cursor of a text field is, -1 for another widget.
int cursor_of(const QWidget* w) {
    if (auto* line = qobject_cast<const QLineEdit*>(w))
        return line->cursorPosition();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return plain->textCursor().position();
    if (auto* rich = qobject_cast<const QTextEdit*>(w))
        return rich->textCursor().position();
    return -1;
}

void set_cursor(QWidget* w, int at) {
    if (at < 0)
        return;
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setCursorPosition(at);
        return;
    }
    QTextCursor c;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        c = plain->textCursor();
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        c = rich->textCursor();
    else
        return;
    // The text may be shorter than when the position was taken. characterCount includes the
    // closing paragraph mark, so "abc" counts 4 and the last valid position is 3.
    c.setPosition(std::min(at, c.document()->characterCount() - 1));
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setTextCursor(c);
    else
        static_cast<QTextEdit*>(w)->setTextCursor(c);
}

// A null pointer or another kind of widget gives an empty string, since each cast then fails;
// _take_draft passes findChild results straight in and relies on that.
QString text_of(const QWidget* w) {
    if (auto* line = qobject_cast<const QLineEdit*>(w))
        return line->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(w))
        return rich->toPlainText();
    return {};
}

void set_text_of(QWidget* w, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        rich->setPlainText(text);
}

// Keeps a page's passive content scrolling the sheet: the touch rule is applied when the page is
// built and, one frame later, again whenever anything is added anywhere inside it (the tools and
// connections lists fill in after their answers).
class ScrollKeeper : public QObject {
public:
    // The page is the keeper's parent, so the keeper is deleted with it and _page stays valid for
    // as long as the timer can fire.
    explicit ScrollKeeper(QWidget* page) : QObject(page), _page(page) {
        _later.setSingleShot(true);
        _later.setInterval(16);
        connect(&_later, &QTimer::timeout, this, [this] { UiKit::let_scroll(_page); });
        _watch(page);
        UiKit::let_scroll(page);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override {
        if (ev->type() == QEvent::ChildAdded) {
            // An event filter sees only the objects it is installed on, so a new widget gets its
            // own; otherwise things added inside it later would go unnoticed.
            if (QObject* child = static_cast<QChildEvent*>(ev)->child(); child && child->isWidgetType())
                child->installEventFilter(this);
            // ChildAdded can arrive while the child is still being constructed, so the rule waits
            // for the timer. Each start begins the 16 ms anew, and a burst of additions ends in
            // one pass.
            _later.start();
        }
        return QObject::eventFilter(watched, ev);
    }

private:
    void _watch(QWidget* w) {
        w->installEventFilter(this);
        for (QWidget* child : w->findChildren<QWidget*>())
            child->installEventFilter(this);
    }

    QWidget* _page;
    QTimer _later;
};

QLabel* text_label(const QString& text, int size, const QColor& color = Qt::white) {
    QLabel* l = plain_sheet_label(nullptr, size, color);
    l->setWordWrap(true);
    l->setMinimumWidth(120);
    l->setText(text);
    return l;
}

// The row comes back without a parent; the caller attaches it with addLayout or setLayout, and
// widgets already added to it get their parent at that point.
QHBoxLayout* chip_row() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    return row;
}

// A multi-line text box that grows with its content, so the page scrolls instead of the box.
QTextEdit* growing_box(const QString& placeholder) {
    auto* box = new QTextEdit;
    box->setAcceptRichText(false);
    box->setPlaceholderText(placeholder);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const auto fit = [box] {
        // Content height rounded up, but no less than two lines and 8 pixels. With a line spacing
        // of 16 and a frame of 1, content of 24 gives max(24, 40) + 2 + 4 = 46, and content of 70
        // gives 76.
        const int content = int(std::ceil(box->document()->size().height()));
        const int line = box->fontMetrics().lineSpacing();
        box->setFixedHeight(std::max(content, 2 * line + 8) + 2 * box->frameWidth() + 4);
    };
    // The size signal comes from typing and also from a new wrap after a width change. fit changes
    // just the height, so the wrap stays as it is and the signal does not feed itself; the first
    // call covers the time before any change.
    QObject::connect(box->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                     box, fit);
    fit();
    return box;
}

// A titled card panel in the page, marked with its name (property "section") for tests and the debug
// hooks; its object name belongs to the kit's style.
QVBoxLayout* section(QVBoxLayout* page, const QString& title, const char* name) {
    QVBoxLayout* box = UiKit::section(page, title);
    box->parentWidget()->setProperty("section", QLatin1String(name));
    return box;
}

// The folder kinds' labels, translated under the sheet.
const QList<std::pair<QString, const char*>> KIND_LABELS = {
    {QStringLiteral("internal"), QT_TRANSLATE_NOOP("EmployeeSheet", "자기 폴더")},
    {QStringLiteral("external"), QT_TRANSLATE_NOOP("EmployeeSheet", "기존 폴더")},
    {QStringLiteral("tmux"), QT_TRANSLATE_NOOP("EmployeeSheet", "열어 둔 작업 창")},
};

// The safe mode status line of an isolation record, and whether it reads as on.
QString isolation_status(const QJsonObject& iso, bool* on_out = nullptr) {
    const bool on = iso.value(QStringLiteral("on")).toBool();
    if (on_out)
        *on_out = on;
    if (on)
        return iso.value(QStringLiteral("pending")).toBool()
                   ? EmployeeSheet::tr("안전 모드 켜짐 · 다음에 다시 출근하면 꺼져요")
                   : EmployeeSheet::tr("안전 모드 켜짐");
    // Two codes have a sentence of their own: "boss" for a switch-off by the boss and "next" for a
    // mode that comes back at the next start of work. With another code the record's own reason is
    // shown, cut as a peer's text, or the bare off line if there is none.
    const QString why = Legacy::isolation_off(iso);
    if (why == QLatin1String("boss"))
        return EmployeeSheet::tr("안전 모드 꺼짐 (사장님이 끔)");
    if (why == QLatin1String("next"))
        return EmployeeSheet::tr("안전 모드 꺼짐 · 다음에 다시 출근하면 안전 모드가 켜져요");
    const QString reason = json_text(iso, "reason");
    if (reason.isEmpty())
        return EmployeeSheet::tr("안전 모드 꺼짐");
    return EmployeeSheet::tr("안전 모드 꺼짐 · %1").arg(PeerText::cut(reason));
}
} // namespace

QString EmployeeSheet::_employee_details(const QJsonObject& e) const {
    const QString engine = engine_of(e);
    const QString kind = json_text(e, "kind");
    QStringList lines{tr("영문 이름  %1").arg(PeerText::cut(json_text(e, "name")))};
    if (const QString status = States::detail_text(e); !status.isEmpty())
        lines.append(tr("상태  %1").arg(PeerText::cut(status)));
    lines.append(
        tr("폴더  %1").arg(PeerText::cut(BossLaptop::_short_path(json_text(e, "dir")), PeerText::BLOCK)));
    // A kind with no entry in the table matches nothing, so its line is dropped and the raw code
    // is not shown.
    for (const auto& [code, label] : KIND_LABELS)
        if (code == kind)
            lines.append(tr("방식  %1").arg(tr(label)));
    lines.append(tr("채용  %1").arg(PeerText::cut(json_text(e, "hiredAt").left(10))));
    if (kind == QLatin1String("tmux"))
        lines.append(tr("작업 창  %1").arg(PeerText::cut(json_text(e, "session"))));
    lines.append(tr("AI  %1 · %2")
                     .arg(States::engine_label(engine),
                          PeerText::cut(States::model_label(json_text(e, "model"), engine))));
    return lines.join(QLatin1Char('\n'));
}

// Boils the record down to a string that changes when the page has to be rebuilt. Role, persona
// and role card are absent because _refill_page updates them in place. A field drawn by a section
// and not refilled has to be listed, or a change to it would not show in the string.
QString EmployeeSheet::_page_signature(const QJsonObject& e) const {
    static const char* const DRAWN[] = {"model",     "engine", "fired", "team",    "commands",
                                        "isolation", "dir",    "kind",  "session", "hiredAt"};
    QJsonObject drawn;
    // Missing keys are skipped, so a field that appears later counts as a change. The order of the
    // list does not matter: QJsonObject keeps its keys sorted.
    for (const char* key : DRAWN)
        if (const QString k = QLatin1String(key); e.contains(k))
            drawn.insert(k, e.value(k));
    // Work coming and going must not rebuild the page: it shows only the way back from going home,
    // with its reason, and on an executive's page the wait for the boss's approval.
    const bool boss = ui->_me.isEmpty();
    // For the boss, moving between two states other than "offline" leaves the string as it was,
    // whereas going "offline" adds the state and its reason.
    const QString state = json_text(e, "state");
    if (state == QLatin1String("offline")) {
        drawn.insert(QStringLiteral("state"), state);
        if (boss)
            drawn.insert(QStringLiteral("offlineReason"), States::offline_reason(e));
    } else if (!boss && state == QLatin1String("needs_approval")) {
        drawn.insert(QStringLiteral("state"), state);
        drawn.insert(QStringLiteral("waitingLabel"), e.value(QStringLiteral("waitingLabel")));
    }
    return QString::fromUtf8(QJsonDocument(drawn).toJson(QJsonDocument::Compact));
}

// Collects what would be lost with the page: edited texts, open forms, focus and cursor. With no
// page it returns an empty draft, which _give_draft ignores.
EmployeeSheet::Draft EmployeeSheet::_take_draft() const {
    Draft d;
    auto* page = _body->findChild<QWidget*>(QStringLiteral("detail_page"));
    if (!page)
        return d;
    // An untouched field stays out of the draft, so that a new page shows the new record's value
    // and not the old one.
    for (const QString& name : {ROLE_FIELD, PERSONA_FIELD})
        if (auto* field = page->findChild<QWidget*>(name); field && text_of(field) != field->property(FILLED).toString())
            d.texts.insert(name, text_of(field));
    // isHidden asks about this widget's own flag. isVisible would be false as well when a parent
    // is hidden, and an open row would then be missed.
    if (auto* row = page->findChild<QWidget*>(QStringLiteral("rename_row")); row && !row->isHidden()) {
        d.renaming = true;
        d.texts.insert(RENAME_FIELD, text_of(page->findChild<QWidget*>(RENAME_FIELD)));
    }
    if (auto* form = page->findChild<QWidget*>(QStringLiteral("rolecard_form")); form && !form->isHidden()) {
        d.card_editing = true;
        for (const QString& name : CARD_BOXES)
            d.texts.insert(name, text_of(page->findChild<QWidget*>(name)));
    }
    // The window's focus widget is remembered even while the window is inactive. It is kept by
    // object name because the widget itself goes with the page; a widget without a name is not
    // restored.
    if (QWidget* focus = window()->focusWidget(); focus && page->isAncestorOf(focus)) {
        d.focus = focus->objectName();
        d.cursor = cursor_of(focus);
    }
    return d;
}

void EmployeeSheet::_give_draft(const Draft& d) {
    auto* page = _body->findChild<QWidget*>(QStringLiteral("detail_page"));
    if (!page || (d.texts.isEmpty() && !d.renaming && !d.card_editing && d.focus.isEmpty()))
        return;
    page->show(); // at once rather than from the event loop, so that the focus can go back into it
    if (d.renaming)
        if (auto* row = page->findChild<QWidget*>(QStringLiteral("rename_row")))
            row->show();
    // The click fills the boxes from the record, so it has to come before the draft's texts go in;
    // the other way round it would overwrite them.
    if (d.card_editing)
        if (auto* edit = page->findChild<QPushButton*>(QStringLiteral("rolecard_edit")))
            edit->click(); // opens the form, as the boss did on the page before
    // The texts differ from the FILLED property, which is left alone here, so _refill_page goes on
    // treating these fields as being edited.
    for (auto it = d.texts.cbegin(); it != d.texts.cend(); ++it)
        if (QWidget* field = page->findChild<QWidget*>(it.key()))
            set_text_of(field, it.value());
    if (d.focus.isEmpty())
        return;
    if (QWidget* focus = page->findChild<QWidget*>(d.focus); focus && !focus->isHidden()) {
        focus->setFocus();
        // Last of all, because setting a text moves the cursor. For a button the saved position is
        // -1 and nothing happens.
        set_cursor(focus, d.cursor);
    }
}

void EmployeeSheet::_refill_page(const QJsonObject& e) {
    auto* page = _body->findChild<QWidget*>(QStringLiteral("detail_page"));
    if (!page)
        return;
    const std::pair<QString, QString> fields[] = {{ROLE_FIELD, json_text(e, "role")},
                                                  {PERSONA_FIELD, json_text(e, "persona")}};
    // Suppose the field was filled with "a" and the record now says "b". An untouched "a" becomes
    // "b"; a typed "c" stays, and so does its mark "a"; a typed "b" is kept and marked "b", so the
    // next record may replace it.
    for (const auto& [name, value] : fields) {
        QWidget* field = page->findChild<QWidget*>(name);
        if (!field)
            continue;
        // A field that already reads the new value (the boss's own save coming back) is in step again.
        if (text_of(field) != value && text_of(field) == field->property(FILLED).toString())
            set_text_of(field, value);
        if (text_of(field) == value)
            field->setProperty(FILLED, value);
    }
    // Set by _role_card_section. The role card has no FILLED marks: its boxes take the record's
    // values when the form is opened, and the view can be redrawn at any time.
    if (_role_card_refill)
        _role_card_refill(e);
}

QVBoxLayout* EmployeeSheet::_page_top(QWidget* page, const QJsonObject& e) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* top = chip_row();
    UiKit::chip(top, tr("← 직원 목록"), [this] {
        _sheet_say({});
        _select_later({});
    })->setObjectName(QStringLiteral("detail_back"));
    top->addStretch(1);
    column->addLayout(top);
    // The card as the page's head: later refreshes refill it; it opens nothing here.
    column->addWidget(_employee_card(e, false));
    return column;
}

// An empty ui->_me means the boss is looking; anyone else gets the executive's page. For a fired
// employee the page keeps chat, look, name, model and info, and swaps the fire button for rehire
// and remove.
QWidget* EmployeeSheet::_employee_detail(const QJsonObject& e) {
    if (!ui->_me.isEmpty())
        return _employee_detail_exec(e);
    // The handlers below copy the name, because e is a reference to a record that need not exist
    // any more when a button is pressed.
    const QString n = json_text(e, "name");
    const bool fired = fired_of(e);
    const QString engine = engine_of(e);

    auto* page = new QWidget(_body);
    page->setObjectName(QStringLiteral("detail_page"));
    QVBoxLayout* column = _page_top(page, e);

    // Coming back to work.
    if (!fired && json_text(e, "state") == QLatin1String("offline"))
        _offline_section(column, e);

    // Chat, look, name.
    auto* chips = chip_row();
    UiKit::chip(chips, tr("대화"), [this, n] {
        ui->open_chat(n);
    })->setObjectName(QStringLiteral("detail_chat"));
    if (looks.picker)
        UiKit::chip(chips, tr("외관"), [this, n] {
            open_look(n);
        })->setObjectName(QStringLiteral("detail_look"));
    // The chip starts with no handler: _rename_row connects it once the row it opens exists. The
    // row is added after the chips so that it appears under them.
    QPushButton* rename = UiKit::chip(chips, tr("이름 바꾸기"), {});
    rename->setObjectName(QStringLiteral("detail_rename"));
    chips->addStretch(1);
    column->addLayout(chips);
    _rename_row(column, e, rename);

    _model_section(column, e);
    if (!fired) {
        _safe_mode_section(column, e);
        _persona_section(column, e);
        _role_card_section(column, e);
        if (engine == QLatin1String("claude")) {
            // Each list has a layout of its own inside its section, which ui gets to fill; widgets
            // that arrive after the page is built are caught by the ScrollKeeper.
            auto* tools = new QVBoxLayout;
            section(column, tr("도구 (팩토리·마켓에서 받은 것)"), "tools")->addLayout(tools);
            ui->_tools_inline(n, tools);
            auto* connections = new QVBoxLayout;
            section(column, tr("연결 (외부 서비스 상태와 로그인)"), "connections")->addLayout(connections);
            ui->_open_mcp(n, connections);
        }
    }

    // What the home PC says about the employee, one short line each.
    QLabel* details = text_label(_employee_details(e), 13);
    details->setWordWrap(false);
    details->setObjectName(QStringLiteral("detail_info"));
    section(column, tr("정보"), "info")->addWidget(details);

    // Letting go, and after that coming back or going for good.
    auto* bottom = chip_row();
    const auto add = [bottom](QPushButton* b, const char* name) {
        b->setObjectName(QLatin1String(name));
        bottom->addWidget(b);
    };
    if (!fired) {
        add(_btn(
                nullptr, tr("해고"), [this, n] { _sheet_ask_fire(n); }, C_DANGER),
            "detail_fire");
    } else {
        add(_btn(
                nullptr, tr("재고용"), [this, n] { _sheet_rehire(n); }, REHIRE),
            "detail_rehire");
        add(_btn(
                nullptr, tr("삭제"), [this, n] { _sheet_ask_remove(ui->_find(n)); }, C_DANGER),
            "detail_remove");
    }
    bottom->addStretch(1);
    column->addLayout(bottom);
    column->addStretch(1);

    new ScrollKeeper(page);
    return page;
}

void EmployeeSheet::_offline_section(QVBoxLayout* page, const QJsonObject& e) {
    const QString n = json_text(e, "name");
    QVBoxLayout* box = section(page, tr("퇴근 상태"), "offline");
    const QString reason = States::offline_reason(e);
    const QString hint = tr("다시 출근시키면 하던 대화를 이어받아요.");
    UiKit::note(box,
                reason.isEmpty()
                    ? hint
                    : tr("%1. 다시 출근시키면 하던 대화를 이어받아요.").arg(PeerText::cut(reason)),
                13);
    auto* row = chip_row();
    // The panel holds the whole section. Both it and the chip are held in guarded pointers,
    // because the page can be replaced while the request is on its way.
    QPointer<QWidget> panel = box->parentWidget();
    QPushButton* chip = UiKit::chip(row, tr("다시 출근"), {});
    chip->setObjectName(QStringLiteral("offline_rehire"));
    QPointer<QPushButton> guard(chip);
    // The chip is off until the answer, so a second press cannot send the request twice, and comes
    // back on whether or not it succeeded. On success the panel is deleted and the chip with it;
    // if the page went first, panel is null and the delete does nothing.
    connect(chip, &QPushButton::clicked, this, [this, n, guard, panel] {
        if (guard)
            guard->setEnabled(false);
        _sheet_back_to_work(n, [guard, panel](bool ok) {
            if (guard)
                guard->setEnabled(true);
            // The employee list can go on saying offline for a while; the section goes now.
            if (ok)
                delete panel.data();
        });
    });
    row->addStretch(1);
    box->addLayout(row);
}

void EmployeeSheet::_rename_row(QVBoxLayout* page, const QJsonObject& e, QPushButton* toggle) {
    const QString n = json_text(e, "name");
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("rename_row"));
    auto* line = chip_row();
    row->setLayout(line);
    auto* field = new QLineEdit(row);
    field->setObjectName(QStringLiteral("rename_field"));
    field->setPlaceholderText(tr("새 이름"));
    field->setMinimumHeight(34);
    line->addWidget(field, 1);
    QPointer<QWidget> guard(row);
    // Used by both the save chip and the return key. The guard tests the row, and field is the
    // row's child, so a living row means a valid field.
    const auto send = [this, n, guard, field] {
        if (!guard)
            return;
        // The focus stays in the field (a press of "저장" would take it), so that the boss can type on
        // after a refusal.
        field->setFocus();
        // The answer comes later, when the field may be gone, so the reply gets a guarded pointer
        // of its own in place of the raw one.
        QPointer<QLineEdit> typed(field);
        _send(QStringLiteral("employee.rename"),
              {{QStringLiteral("name"), n}, {QStringLiteral("displayName"), field->text().trimmed()}},
              [this, guard, typed](const QJsonObject& res) {
                  if (!res.value(QStringLiteral("ok")).toBool()) {
                      _sheet_fail(res, tr("이름을 바꾸지 못했습니다"));
                      return;
                  }
                  if (!guard)
                      return;
                  // Hiding a focused field would hand the focus on to the next field of the page
                  // (the job title), where the boss's next keys do not belong.
                  if (typed && typed->hasFocus())
                      typed->clearFocus();
                  guard->hide();
              });
    };
    UiKit::chip(line, tr("저장"), send)->setObjectName(QStringLiteral("rename_save"));
    connect(field, &QLineEdit::returnPressed, this, send);
    // An explicit hide keeps the row closed when the page is shown, and it is the flag that
    // _take_draft reads to tell whether a rename is open.
    row->hide();
    page->addWidget(row);
    connect(toggle, &QPushButton::clicked, this, [this, n, guard, field] {
        if (!guard)
            return;
        guard->setVisible(guard->isHidden());
        if (guard->isHidden())
            return;
        // Opening puts in the current display name and drops what was typed before. _give_draft
        // shows the row directly, without a click on the chip, and so does not pass through here.
        field->setText(ui->_dn(n));
        field->setFocus();
    });
}

void EmployeeSheet::_model_section(QVBoxLayout* page, const QJsonObject& e) {
    const QString engine = engine_of(e);
    QVBoxLayout* box = section(page, tr("AI와 모델"), "model");
    auto* row = chip_row();
    auto* label = new ElidedLabel(nullptr, 13, Qt::white);
    label->setObjectName(QStringLiteral("detail_model"));
    label->set_full(QStringLiteral("%1 · %2").arg(States::engine_label(engine),
                                                  States::model_label(json_text(e, "model"), engine)));
    row->addWidget(label, 1);
    QPushButton* change = UiKit::chip(row, tr("모델 바꾸기"), {});
    change->setObjectName(QStringLiteral("detail_model_menu"));
    connect(change, &QPushButton::clicked, this, [this, e, change] { _open_model_menu(e, change); });
    QLabel* help = text_label(States::model_help(engine), 12, C_DIM);
    help->setObjectName(QStringLiteral("detail_model_help"));
    help->hide();
    UiKit::chip(row, QStringLiteral("i"), [help] {
        help->setVisible(help->isHidden());
    })->setObjectName(QStringLiteral("detail_model_info"));
    box->addLayout(row);
    box->addWidget(help);
}

void EmployeeSheet::_safe_mode_section(QVBoxLayout* page, const QJsonObject& e) {
    const QJsonObject iso = e.value(QStringLiteral("isolation")).toObject();
    if (iso.isEmpty())
        return;
    const QString n = json_text(e, "name");
    const QString engine = engine_of(e);
    bool on = false;
    const QString status = isolation_status(iso, &on);
    // on is the mode in force now and decides the status text and colour; want is the setting and
    // decides which way the chip switches. They can differ: with on true and want false the label
    // is green and the chip offers to switch on. A missing want counts as true.
    const bool want = iso.value(QStringLiteral("want")).toBool(true);

    QVBoxLayout* box = section(page, tr("안전 모드"), "safe_mode");
    auto* row = chip_row();
    QLabel* label = text_label(status, 13, on ? SAFE_ON : SAFE_OFF);
    label->setObjectName(QStringLiteral("safe_status"));
    row->addWidget(label, 1);
    // Other engines see the status without a switch. Only the way off goes through
    // _confirm_isolation_off; switching on calls _set_isolation at once.
    if (SAFE_MODE_ENGINES.contains(engine)) {
        QPushButton* chip = want ? UiKit::chip(row, tr("끄기"), [this, n] { _confirm_isolation_off(n); })
                                 : UiKit::chip(row, tr("켜기"), [this, n] { _set_isolation(n, true); });
        chip->setObjectName(QStringLiteral("safe_toggle"));
    }
    box->addLayout(row);
    UiKit::note(
        box, tr("이 직원은 맡은 일 폴더 안에서만 일하고, 사장님 PC의 비밀번호·열쇠 같은 정보는 볼 수 없어요. "
                "처음 가는 사이트나 되돌릴 수 없는 일은 사장님께 먼저 물어봐요."));

    const QString commands = json_text(e, "commands");
    if (commands.isEmpty())
        return;
    auto* ask_row = chip_row();
    // With safe mode off the label says that the boss is asked each time, whatever the commands
    // setting holds, and no chip to change it is offered.
    QLabel* ask_label = text_label(!on ? tr("안전 모드가 꺼져 있어서 명령을 실행할 때마다 사장님께 물어봐요")
                                   : commands == QLatin1String("auto")
                                       ? tr("명령은 묻지 않고 실행해요 (되돌리기 어려운 것만 물어봐요)")
                                       : tr("명령을 실행할 때마다 사장님께 물어봐요"),
                                   13);
    ask_label->setObjectName(QStringLiteral("ask_status"));
    ask_row->addWidget(ask_label, 1);
    if (on) {
        // ask is the value to send, the opposite of the present one: "auto" gives true and the
        // chip that asks every time, "ask" gives false and the chip that stops asking.
        const bool ask = commands != QLatin1String("ask");
        UiKit::chip(ask_row, ask ? tr("매번 묻기") : tr("묻지 않기"), [this, n, ask] {
            _set_ask_commands(n, ask);
        })->setObjectName(QStringLiteral("ask_toggle"));
    }
    box->addLayout(ask_row);
}

namespace {
// The applied or not-applied text of a saved persona or role card.
QString saved_text(const QJsonObject& res) {
    // Missing parts of the answer read as false, so without an "applied" mark the text says that
    // the change waits until the present work is done.
    return res.value(QStringLiteral("result")).toObject().value(QStringLiteral("applied")).toBool()
               ? EmployeeSheet::tr("저장했습니다. 직원이 다시 떠서 바로 적용됩니다.")
               : EmployeeSheet::tr("저장했습니다. 직원이 지금 일을 끝내면 적용됩니다.");
}

QLabel* section_message(const char* name) {
    QLabel* l = text_label({}, 12, UiKit::C_NOTICE);
    l->setObjectName(QLatin1String(name));
    return l;
}
} // namespace

void EmployeeSheet::_persona_section(QVBoxLayout* page, const QJsonObject& e) {
    const QString n = json_text(e, "name");
    QVBoxLayout* box = section(page, tr("페르소나"), "persona");
    auto* role = new QLineEdit(json_text(e, "role"));
    role->setObjectName(QStringLiteral("persona_role"));
    role->setProperty(FILLED, role->text());
    role->setPlaceholderText(tr("직무 (예: 디자이너)"));
    role->setMinimumHeight(34);
    box->addWidget(role);
    auto* persona = new QPlainTextEdit;
    persona->setObjectName(QStringLiteral("persona_text"));
    persona->setPlainText(json_text(e, "persona"));
    // The mark is read back from the field and not taken from the record, because the box may
    // normalise what it is given, such as line breaks; comparing with the record's form could make
    // an untouched field look edited.
    persona->setProperty(FILLED, persona->toPlainText());
    persona->setPlaceholderText(tr("성격, 말투, 일하는 방식 (예: 꼼꼼한 리뷰어. 근거를 먼저 말한다.)"));
    persona->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    persona->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    persona->setFixedHeight(110);
    box->addWidget(persona);
    auto* row = chip_row();
    QLabel* message = section_message("persona_msg");
    row->addWidget(message, 1);
    QPushButton* save = UiKit::chip(row, tr("저장"), {});
    save->setObjectName(QStringLiteral("persona_save"));
    QPointer<QPushButton> chip(save);
    QPointer<QLabel> line(message);
    connect(save, &QPushButton::clicked, this, [this, n, chip, line, role, persona] {
        chip->setEnabled(false);
        line->setText(tr("저장하는 중..."));
        _send(QStringLiteral("employee.persona"),
              {{QStringLiteral("name"), n},
               {QStringLiteral("persona"), persona->toPlainText().trimmed()},
               {QStringLiteral("role"), role->text().trimmed()}},
              [chip, line](const QJsonObject& res) {
                  // If the page was replaced while the request ran, there is nothing left to
                  // report to and the answer is dropped.
                  if (!chip || !line)
                      return;
                  chip->setEnabled(true);
                  line->setText(
                      res.value(QStringLiteral("ok")).toBool()
                          ? saved_text(res)
                          : PeerText::cut(Failure::of(res, tr("저장하지 못했습니다")), PeerText::BLOCK));
              });
    });
    box->addLayout(row);
}

void EmployeeSheet::_role_card_section(QVBoxLayout* page, const QJsonObject& e) {
    // The two fields of a role card, in order.
    static const struct {
        const char* key;
        const char* label;
        const char* placeholder;
    } FIELDS[] = {
        {"owns", QT_TR_NOOP("맡는 일"), QT_TR_NOOP("예: 데이터를 보고 마케팅 방향안을 만든다")},
        {"deliverable", QT_TR_NOOP("결과물"),
         QT_TR_NOOP("예: out/brief-날짜.md (목표, 타깃, 근거, 제안 2~3개)")},
    };
    // What the handlers share after this method has returned, which is why it lives in a
    // shared_ptr: values are the last known saved texts, boxes hold what is being typed, and
    // editing tells which of its two jobs the edit button does.
    struct Card {
        QString values[2];
        bool editing = false;
        QTextEdit* boxes[2] = {nullptr, nullptr};
    };
    const QString n = json_text(e, "name");
    const QJsonObject card = e.value(QStringLiteral("roleCard")).toObject();
    auto state = std::make_shared<Card>();
    for (int i = 0; i < 2; ++i)
        state->values[i] = json_text(card, FIELDS[i].key);

    QVBoxLayout* box = section(page, tr("맡은 일"), "role_card");
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("rolecard_view"));
    auto* view_lines = new QVBoxLayout(view);
    view_lines->setContentsMargins(0, 0, 0, 0);
    view_lines->setSpacing(4);
    box->addWidget(view);
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("rolecard_form"));
    auto* form_lines = new QVBoxLayout(form);
    form_lines->setContentsMargins(0, 0, 0, 0);
    form_lines->setSpacing(4);
    for (int i = 0; i < 2; ++i) {
        form_lines->addWidget(text_label(tr(FIELDS[i].label), 12, C_DIM));
        state->boxes[i] = growing_box(tr(FIELDS[i].placeholder));
        state->boxes[i]->setObjectName(QStringLiteral("rolecard_%1").arg(QLatin1String(FIELDS[i].key)));
        form_lines->addWidget(state->boxes[i]);
    }
    form->hide();
    box->addWidget(form);

    const auto draw_view = [state, view, view_lines] {
        // takeAt only removes the item from the layout, so the item and its widget have to be
        // deleted by hand or the old lines would stay on the view.
        while (QLayoutItem* item = view_lines->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (state->values[0].isEmpty() && state->values[1].isEmpty()) {
            UiKit::note(view_lines, tr("아직 정하지 않았어요. 정해 두면 팀원끼리 일을 넘길 때 누구에게 줄지 "
                                       "고르는 기준이 돼요."));
        } else {
            for (int i = 0; i < 2; ++i)
                if (!state->values[i].isEmpty())
                    view_lines->addWidget(
                        text_label(QStringLiteral("%1: %2").arg(tr(FIELDS[i].label),
                                                                PeerText::cut(state->values[i], VIEW_MAX)),
                                   13));
        }
        UiKit::let_scroll(view);
    };
    draw_view();
    // A new record of the employee: what the view shows (and "취소" returns to) follows it; the form
    // the boss may be typing into is left alone.
    _role_card_refill = [state, draw_view](const QJsonObject& rec) {
        const QJsonObject now = rec.value(QStringLiteral("roleCard")).toObject();
        for (int i = 0; i < 2; ++i)
            state->values[i] = json_text(now, FIELDS[i].key);
        draw_view();
    };

    auto* row = chip_row();
    QLabel* message = section_message("rolecard_msg");
    row->addWidget(message, 1);
    QPushButton* cancel = UiKit::chip(row, tr("취소"), {});
    cancel->setObjectName(QStringLiteral("rolecard_cancel"));
    cancel->hide();
    QPushButton* edit = UiKit::chip(row, tr("고치기"), {});
    edit->setObjectName(QStringLiteral("rolecard_edit"));
    box->addLayout(row);

    // Switches the flag, the two panels, the cancel chip and the button's label together, so that
    // they cannot disagree.
    const auto set_editing = [state, view, form, cancel, edit](bool on) {
        state->editing = on;
        view->setVisible(!on);
        form->setVisible(on);
        cancel->setVisible(on);
        edit->setText(on ? tr("저장") : tr("고치기"));
    };
    // Typed text stays in the hidden boxes but is not kept for later: the next opening fills them
    // again from state->values.
    connect(cancel, &QPushButton::clicked, this, [set_editing, message] {
        set_editing(false);
        message->clear();
    });
    QPointer<QPushButton> chip(edit);
    QPointer<QLabel> line(message);
    connect(edit, &QPushButton::clicked, this, [this, n, state, set_editing, draw_view, chip, line] {
        // One button, two jobs: while the view is shown a press opens the form with the saved
        // texts, and while the form is open it falls through to saving.
        if (!state->editing) {
            for (int i = 0; i < 2; ++i)
                state->boxes[i]->setPlainText(state->values[i]);
            line->clear();
            set_editing(true);
            return;
        }
        const QString sent[2] = {state->boxes[0]->toPlainText().trimmed(),
                                 state->boxes[1]->toPlainText().trimmed()};
        chip->setEnabled(false);
        line->setText(tr("저장하는 중..."));
        const QJsonObject card{{QLatin1String(FIELDS[0].key), sent[0]},
                               {QLatin1String(FIELDS[1].key), sent[1]}};
        // The sent texts travel with the reply handler, so the view shows what was saved even if
        // the boss has typed on while waiting.
        _send(QStringLiteral("employee.rolecard"),
              {{QStringLiteral("name"), n}, {QStringLiteral("roleCard"), card}},
              [state, set_editing, draw_view, chip, line, owns = sent[0],
               deliverable = sent[1]](const QJsonObject& res) {
                  if (!chip || !line)
                      return;
                  chip->setEnabled(true);
                  // A refusal leaves the form open with its text, so nothing typed is lost and the
                  // save can be tried again.
                  if (!res.value(QStringLiteral("ok")).toBool()) {
                      line->setText(
                          PeerText::cut(Failure::of(res, tr("저장하지 못했습니다")), PeerText::BLOCK));
                      return;
                  }
                  // The values have to change before the redraw, which reads them; waiting for the
                  // next record would show the old card until then.
                  state->values[0] = owns;
                  state->values[1] = deliverable;
                  draw_view();
                  set_editing(false);
                  line->setText(saved_text(res));
              });
    });
}

QWidget* EmployeeSheet::_employee_detail_exec(const QJsonObject& e) {
    const QString n = json_text(e, "name");
    const bool fired = fired_of(e);
    const QString engine = engine_of(e);
    // This one right gates both the back-to-work section and the button at the bottom; without it
    // the page is for reading and chatting.
    const bool may_hire = ui->_can(QStringLiteral("hire"));

    auto* page = new QWidget(_body);
    page->setObjectName(QStringLiteral("detail_page"));
    QVBoxLayout* column = _page_top(page, e);

    auto* chips = chip_row();
    UiKit::chip(chips, tr("대화"), [this, n] {
        ui->open_chat(n);
    })->setObjectName(QStringLiteral("detail_chat"));
    chips->addStretch(1);
    column->addLayout(chips);

    const QString state = json_text(e, "state");
    // Executives see that an approval is pending but get no button for it. An empty waitingLabel
    // is replaced by a general text.
    if (state == QLatin1String("needs_approval")) {
        const QString waiting = json_text(e, "waitingLabel");
        UiKit::note(section(column, tr("승인"), "approval"),
                    tr("%1 · 승인은 사장님이 합니다.")
                        .arg(waiting.isEmpty() ? tr("사장 승인 대기") : PeerText::cut(waiting)),
                    13);
    }
    // Unlike the boss's page this section gives no reason for being offline, and _page_signature
    // leaves the reason out for executives accordingly.
    if (!fired && state == QLatin1String("offline") && may_hire) {
        QVBoxLayout* box = section(column, tr("퇴근 상태"), "offline");
        UiKit::note(box, tr("다시 출근시키면 하던 대화를 이어받아요."), 13);
        auto* row = chip_row();
        UiKit::chip(row, tr("다시 출근"), [this, n] {
            _sheet_rehire(n);
        })->setObjectName(QStringLiteral("offline_rehire"));
        row->addStretch(1);
        box->addLayout(row);
    }

    QStringList lines{tr("영문 이름  %1").arg(PeerText::cut(n))};
    if (const QString team = json_text(e, "team"); !team.isEmpty())
        lines.append(tr("팀  %1").arg(PeerText::cut(team)));
    lines.append(tr("AI  %1 · %2")
                     .arg(States::engine_label(engine),
                          PeerText::cut(States::model_label(json_text(e, "model"), engine))));
    lines.append(tr("채용  %1").arg(PeerText::cut(json_text(e, "hiredAt").left(10))));
    QVBoxLayout* info = section(column, tr("정보"), "info");
    QLabel* details = text_label(lines.join(QLatin1Char('\n')), 13);
    details->setWordWrap(false);
    details->setObjectName(QStringLiteral("detail_info"));
    info->addWidget(details);
    UiKit::note(info, tr("이름·외관·모델·페르소나·도구는 사장님이 바꿉니다."), 12);

    if (may_hire) {
        auto* bottom = chip_row();
        // One button according to fired: rehire or fire. Removing for good is offered on the
        // boss's page alone.
        QPushButton* b = fired ? _btn(
                                     nullptr, tr("재고용"), [this, n] { _sheet_rehire(n); }, REHIRE)
                               : _btn(
                                     nullptr, tr("해고"), [this, n] { _sheet_ask_fire(n); }, C_DANGER);
        b->setObjectName(fired ? QStringLiteral("detail_rehire") : QStringLiteral("detail_fire"));
        bottom->addWidget(b);
        bottom->addStretch(1);
        column->addLayout(bottom);
    }
    column->addStretch(1);
    // One pass is enough where the boss's page needs a ScrollKeeper: no list on this page is
    // handed out to be filled later.
    UiKit::let_scroll(page);
    return page;
}
