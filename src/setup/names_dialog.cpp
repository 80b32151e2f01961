/*
 * Shows a small form for the boss's name and the company's name and sends them to Floors one after
 * the other. open() fills the form and locks each name that is already set; _submit() checks the
 * input and sends the boss name, and its successful answer leads to _send_company(). Both answers
 * arrive through callbacks, and _finish() closes the dialog once needed() finds nothing missing.
 * ok_button's enabled state doubles as the mark that no request is running.
 */
#include "setup/names_dialog.h"

#include "core/floors.h"
#include "core/keyboard_field.h"
#include "core/ui_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Plain text keeps Qt from treating a message from the service as markup. The label starts hidden,
// so it takes no room in the layout until _set_error() gives it text.
QLabel* error_line(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: rgb(255,140,128);"));
    l->hide();
    return l;
}
} // namespace

NamesDialog::NamesDialog(Floors* f, QWidget* parent) : QFrame(parent), floors(f) {
    setObjectName(QStringLiteral("names_dialog"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#names_dialog { background: rgba(20,23,31,245); border: 2px solid rgba(255,217,115,200);"
                                 " border-radius: 10px; } QLabel { color: white; } ") +
                  UiKit::button_rules() + UiKit::field_rules());
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(16, 16, 16, 16);
    box->setSpacing(8);

    auto* title = new QLabel(tr("사장님, 이름을 정해 주세요"), this);
    QFont title_font = title->font();
    title_font.setPixelSize(18);
    title->setFont(title_font);
    box->addWidget(title);
    auto* note = new QLabel(tr("다른 회사 사장님을 만나면 이 이름으로 보여요. 사장 이름과 회사 이름은 다른 사람과 겹칠 수 없어요."), this);
    note->setWordWrap(true);
    box->addWidget(note);

    box->addWidget(new QLabel(tr("사장 이름"), this));
    boss_field = new KeyboardField(this);
    boss_field->setMaxLength(MAX_CHARS);
    boss_field->setPlaceholderText(tr("예: ") + tr("김사장"));
    box->addWidget(boss_field);
    _boss_error = error_line(this);
    box->addWidget(_boss_error);

    box->addWidget(new QLabel(tr("회사 이름"), this));
    company_field = new KeyboardField(this);
    company_field->setMaxLength(MAX_CHARS);
    company_field->setPlaceholderText(tr("예: ") + tr("햇살상사"));
    box->addWidget(company_field);
    _company_error = error_line(this);
    box->addWidget(_company_error);

    _address = new QLabel(this);
    _address->setTextFormat(Qt::PlainText);
    _address->setWordWrap(true);
    _address->hide();
    box->addWidget(_address);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    later_button = new QPushButton(tr("나중에"), this);
    ok_button = new QPushButton(tr("정하기"), this);
    ok_button->setProperty(UiKit::LOOK, QStringLiteral("primary"));
    for (QPushButton* b : {later_button, ok_button}) {
        // The buttons take no focus, so a click on one doesn't pull it away from the field being
        // typed in.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(40);
        buttons->addWidget(b);
    }
    box->addLayout(buttons);

    connect(later_button, &QPushButton::clicked, this, &QWidget::hide);
    connect(ok_button, &QPushButton::clicked, this, &NamesDialog::_submit);
    connect(boss_field, &QLineEdit::returnPressed, this, &NamesDialog::_submit);
    connect(company_field, &QLineEdit::returnPressed, this, &NamesDialog::_submit);
    hide();
}

// A company can have a name that the boss didn't choose, so company_named decides and not whether
// the company text is empty.
bool NamesDialog::needed() const {
    if (!floors || !floors->enabled() || !floors->names_supported)
        return false;
    return floors->boss_name.isEmpty() || !floors->company_named;
}

// Errors and locks of an earlier showing are replaced here, so the dialog can be opened again and
// again.
void NamesDialog::open() {
    const QString boss = floors ? floors->boss_name : QString();
    const bool named = floors && floors->company_named;
    boss_field->setText(boss);
    // A company name that isn't settled yet is not offered as text; the field stays empty with its
    // example.
    company_field->setText(named ? floors->company : QString());
    boss_field->setReadOnly(!boss.isEmpty());
    company_field->setReadOnly(named);
    _set_error(_boss_error, {});
    _set_error(_company_error, {});
    const QString address = floors ? floors->company_address : QString();
    _address->setText(address.isEmpty() ? QString() : tr("우리 회사 주소: %1 (다른 사장님이 찾아올 때 써요)").arg(address));
    _address->setVisible(!address.isEmpty());
    ok_button->setEnabled(true);
    show();
    // Comes after the labels were shown or hidden, as those changes alter the height the layout
    // asks for.
    adjustSize();
}

void NamesDialog::_set_error(QLabel* line, const QString& text) {
    line->setText(text);
    line->setVisible(!text.isEmpty());
}

void NamesDialog::_submit() {
    // Enter in a field arrives here even while the button is disabled, so the signal alone can't
    // be relied on to hold back a second request.
    if (!ok_button->isEnabled() || !floors)
        return; // a request runs already
    const QString boss = boss_field->text().trimmed();
    const QString company = company_field->text().trimmed();
    _set_error(_boss_error, {});
    _set_error(_company_error, {});
    // A locked field is not checked, since its name won't be sent. The checks stop at the first
    // empty field, so one message shows at a time.
    if (!boss_field->isReadOnly() && boss.isEmpty()) {
        _set_error(_boss_error, tr("사장 이름을 적어 주세요"));
        return;
    }
    if (!company_field->isReadOnly() && company.isEmpty()) {
        _set_error(_company_error, tr("회사 이름을 적어 주세요"));
        return;
    }
    ok_button->setEnabled(false);
    // A boss name that is already set must not be sent again. This is the usual way in after the
    // service took the boss name but refused the company name.
    if (boss_field->isReadOnly()) {
        _send_company();
        return;
    }
    // The dialog may be deleted before the answer comes; the callback then finds self null and
    // touches nothing.
    QPointer<NamesDialog> self(this);
    floors->set_boss_name(boss, [self](bool ok, const QString& message) {
        if (!self)
            return;
        if (!ok) {
            self->_set_error(self->_boss_error, message);
            self->ok_button->setEnabled(true);
            return;
        }
        // Locking the field records that this half is done: if the company name is refused next,
        // another press goes straight to _send_company().
        self->boss_field->setReadOnly(true);
        self->_send_company();
    });
}

// Reads the field again instead of taking the text from _submit(), so an edit made while the boss
// name was under way is what gets sent.
void NamesDialog::_send_company() {
    if (company_field->isReadOnly() || !floors) {
        _finish();
        return;
    }
    QPointer<NamesDialog> self(this);
    floors->rename_company(company_field->text().trimmed(), [self](bool ok, const QString& message) {
        if (!self)
            return;
        if (ok)
            self->company_field->setReadOnly(true);
        else
            self->_set_error(self->_company_error, message);
        // Runs after a refusal too, because the button has to be enabled again for another try.
        self->_finish();
    });
}

// needed() looks at Floors and not at the fields, so the dialog stays open for as long as Floors
// still reports a name as missing.
void NamesDialog::_finish() {
    ok_button->setEnabled(true);
    if (!needed())
        hide();
}

QString NamesDialog::boss_error() const { return _boss_error->text(); }
QString NamesDialog::company_error() const { return _company_error->text(); }
// isHidden() tells whether the label itself was hidden. Unlike isVisible() it doesn't depend on
// the dialog being on screen.
QString NamesDialog::address_text() const { return _address->isHidden() ? QString() : _address->text(); }
