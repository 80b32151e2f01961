/*
 * Builds a modal question box that is kept and asked again with new text and handlers. ask stores
 * the handlers, and the dialog's finished signal picks one by the result and drops both. breakable
 * prepares long text for the label by adding invisible break places.
 */
#include "work/viewer/confirm_box.h"

#include "core/ui_kit.h"
#include "work/viewer/retro_files.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

ConfirmBox::ConfirmBox(QWidget* parent, const QString& title, const QString& confirm_text,
                       const QString& cancel_text)
    : QDialog(parent) {
    setWindowTitle(title);
    setModal(true);
    // Its own look: a box of the viewer would take on the viewer's rules.
    setPalette(UiKit::dark_palette());
    setStyleSheet(
        QStringLiteral("ConfirmBox { background-color: %1; } QLabel { color: %2; font-size: 14px; }")
            .arg(UiKit::css(RetroFiles::C_ROW_A), UiKit::css(RetroFiles::C_TEXT)) +
        UiKit::button_rules());
    auto* column = new QVBoxLayout(this);
    label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    column->addWidget(label, 1);
    auto* buttons = new QDialogButtonBox;
    cancel = buttons->addButton(cancel_text, QDialogButtonBox::RejectRole);
    confirm = buttons->addButton(confirm_text, QDialogButtonBox::AcceptRole);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this](int result) {
        // Both handlers are taken out before one runs, so a handler may call ask again without its
        // new handlers being wiped. An empty handler is skipped.
        auto confirmed = std::exchange(_on_confirm, nullptr);
        auto cancelled = std::exchange(_on_cancel, nullptr);
        if (auto& run = result == QDialog::Accepted ? confirmed : cancelled)
            run();
    });
}

void ConfirmBox::ask(const QString& text, std::function<void()> on_confirm, std::function<void()> on_cancel) {
    label->setText(text);
    _on_confirm = std::move(on_confirm);
    _on_cancel = std::move(on_cancel);
}

// The result holds extra invisible characters, so it is for display and no longer works as a path.
QString ConfirmBox::breakable(const QString& text, bool after_slashes) {
    static constexpr QChar BREAK = QChar(0x200B); // zero width space
    static constexpr char16_t WIDE_FROM = 0x1100;
    QString out;
    out.reserve(text.size() + text.size() / RUN + 8);
    int run = 0;
    for (const QChar c : text) {
        // The break waits for a further character: 32 narrow letters stay whole and 40 get one
        // break before the 33rd, while Hangul breaks before the 17th.
        if (run >= RUN && !c.isLowSurrogate()) { // never between the halves of one character
            out += BREAK;
            run = 0;
        }
        out += c;
        // A wide character (Hangul, CJK and what follows them in the code table) counts as two.
        run = c.isSpace() ? 0 : run + (c.unicode() >= WIDE_FROM && !c.isLowSurrogate() ? 2 : 1);
        // The count restarts after a slash, so the length rule does not add a second break right
        // behind it.
        if (after_slashes && c == u'/') {
            out += BREAK;
            run = 0;
        }
    }
    return out;
}
