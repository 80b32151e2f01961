/*
 * Builds the picker's widgets and drives them from folder listings. A click on a row or on the up
 * button leads to open_dir, which numbers the request and sends it; _on_listed then either swaps
 * in the new listing or keeps the old one and shows a warning. _dir, _parent and _shown change
 * together and only on a good answer, so they describe the rows on show. The confirm button is off
 * while an answer is awaited, and _confirm passes on _dir, the path from the answer, rather than
 * the text of the label.
 */
#include "setup/folder_picker.h"

#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/home_path.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/ui_kit.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lets a path without blanks wrap at any character.
QString breakable(const QString& text) {
    // Puts a zero-width space (U+200B) after a character, so "ab" becomes four characters, which
    // is why twice the length is reserved. None goes after a high surrogate, since that would
    // split the pair that makes up one character, such as an emoji.
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        out.append(c);
        if (!c.isHighSurrogate())
            out.append(QChar(0x200B));
    }
    return out;
}

} // namespace

FolderPicker::FolderPicker(BridgeClient* b, QWidget* parent) : QFrame(parent), bridge(b) {
    setObjectName(QStringLiteral("folder_picker"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("FolderPicker { background: rgb(20,23,31); border: 2px solid rgba(255,217,115,200);"
                                 " border-radius: 10px; } QLabel { color: white; }"
                                 " QListWidget { background: rgba(255,255,255,13); color: white; border: 1px solid %1;"
                                 " border-radius: 4px; padding: 2px; }"
                                 " QListWidget::item { padding: 8px 6px; border-radius: 4px; }"
                                 " QListWidget::item:hover { background: rgba(255,255,255,31); }"
                                 " QListWidget::item:selected { background: rgba(64,128,242,160); color: white; } ")
                      .arg(UiKit::css(QColor::fromRgbF(1, 1, 1, 0.24f))) +
                  UiKit::button_rules() + UiKit::scroll_bar_rules());
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(14, 12, 14, 12);
    box->setSpacing(8);

    auto* title = new QLabel(tr("작업 폴더 고르기"), this);
    QFont title_font = title->font();
    title_font.setPixelSize(18);
    title->setFont(title_font);
    box->addWidget(title);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    up_button = UiKit::button(head, tr("◀ 위로"), [this] {
        // _parent is read at the click, not when the button is built, so the button follows the
        // latest listing.
        if (!_parent.isEmpty())
            open_dir(_parent);
    });
    up_button->setObjectName(QStringLiteral("picker_up"));
    up_button->setEnabled(false);
    path_label = new QLabel(this);
    path_label->setObjectName(QStringLiteral("picker_path"));
    // Plain text keeps a folder name that looks like markup from being rendered as such.
    path_label->setTextFormat(Qt::PlainText);
    path_label->setWordWrap(true);
    path_label->setMinimumWidth(80);
    head->addWidget(path_label, 1);
    box->addLayout(head);

    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("picker_list"));
    list->setMinimumHeight(260);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideMiddle);
    list->setFocusPolicy(Qt::NoFocus);
    UiKit::drag_scroll(list);
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The row's text is shortened and decorated; the full path to open travels in UserRole.
        const QString path = item->data(Qt::UserRole).toString();
        if (!path.isEmpty())
            open_dir(path);
    });
    box->addWidget(list, 1);

    note = new QLabel(this);
    note->setObjectName(QStringLiteral("picker_note"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    QFont note_font = note->font();
    note_font.setPixelSize(13);
    note->setFont(note_font);
    box->addWidget(note);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_button = UiKit::button(buttons, tr("취소"), [this] { hide(); }, 40);
    cancel_button->setObjectName(QStringLiteral("picker_cancel"));
    ok_button = UiKit::button(buttons, tr("이 폴더로"), [this] { _confirm(); }, 40);
    ok_button->setObjectName(QStringLiteral("picker_ok"));
    ok_button->setProperty(UiKit::LOOK, QStringLiteral("primary"));
    ok_button->setEnabled(false);
    for (QPushButton* b : {cancel_button, ok_button})
        b->setMinimumWidth(88);
    box->addLayout(buttons);
    // Stays hidden until a caller shows it; open_dir does not do so.
    hide();
}

QString FolderPicker::note_text() const { return note->text(); }

void FolderPicker::_set_note(const QString& text, bool warn) {
    _note_warn = warn;
    note->setText(text);
    note->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(UiKit::css(warn ? UiKit::C_NOTICE : UiKit::C_DIM)));
}

void FolderPicker::open_dir(const QString& dir) {
    // The folder listed last stays on show until an answer replaces it; it cannot be confirmed meanwhile.
    _set_note(tr("여는 중…"), false);
    ok_button->setEnabled(false);
    // Counted up before the bridge check, so an answer still under way for an earlier folder is
    // dropped even when this call fails at once.
    const quint64 tag = ++_tag;
    if (!bridge) {
        _on_listed(dir, Failure::answer(Failure::tr(Failure::NOT_CONNECTED)));
        return;
    }
    QJsonObject args;
    if (!dir.isEmpty())
        args.insert(QStringLiteral("dir"), dir);
    // The answer can come after the picker is destroyed; the QPointer is then null and the answer
    // is ignored.
    QPointer<FolderPicker> self(this);
    bridge->request(QStringLiteral("dirs.list"), args, [self, tag, dir](const QJsonObject& res) {
        // A newer listing was asked for meanwhile: this answer is for a folder the boss left.
        if (self && self->_tag == tag)
            self->_on_listed(dir, res);
    });
}

void FolderPicker::_on_listed(const QString& asked, const QJsonObject& res) {
    const QJsonObject result = res.value(QStringLiteral("result")).toObject();
    const QString listed = json_text(result, "dir");
    // An answer that says ok but names no folder counts as a failure, as there would be nothing to
    // confirm.
    if (!res.value(QStringLiteral("ok")).toBool() || listed.isEmpty()) {
        _set_note(PeerText::cut(Failure::reason(res, tr("폴더를 열 수 없어요")), PeerText::BLOCK), true);
        // The retry passes an empty text, so if it fails too, `asked` is empty and the other
        // branch ends the attempt instead of looping.
        if (_dir.isEmpty() && !asked.isEmpty()) // nothing listed yet: the start folder instead
            open_dir();
        else
            ok_button->setEnabled(!_dir.isEmpty()); // the folder listed last is still on show
        return;
    }
    list->clear();
    _dir = listed;
    _parent = json_text(result, "parent");
    _shown = PeerText::cut(short_home_path(_dir), PeerText::BLOCK);
    path_label->setText(breakable(_shown));
    up_button->setEnabled(!_parent.isEmpty());

    bool more = result.value(QStringLiteral("more")).toBool();
    for (const QJsonValue& v : result.value(QStringLiteral("dirs")).toArray()) {
        const QJsonObject d = v.toObject();
        const QString name = json_text(d, "name");
        const QString path = json_text(d, "path");
        if (name.isEmpty() || path.isEmpty())
            continue;
        // Checked after the skip above, so entries without a name or path do not use up the limit.
        // Exactly 500 usable entries leave `more` as the answer gave it; a 501st sets it.
        if (list->count() >= MAX_ENTRIES) {
            more = true;
            break;
        }
        auto* item = new QListWidgetItem(tr("▸  %1").arg(PeerText::cut(name)), list);
        item->setData(Qt::UserRole, path);
    }
    ok_button->setEnabled(true);

    const bool home = result.value(QStringLiteral("home")).toBool();
    QStringList lines;
    // The home warning takes the place of the empty-folder line, the cut-off line can join either,
    // and the plain hint appears when no other line applies.
    if (home)
        lines << tr("홈 폴더 전체예요. 여기를 고르면 직원이 홈 폴더 어디에나 파일을 쓸 수 있어요. 일할 폴더 안으로 들어가서 "
                    "고르는 걸 권해요.");
    else if (list->count() == 0)
        lines << tr("안에 폴더가 없어요. 이 폴더로 고를 수 있어요.");
    if (more)
        lines << tr("폴더가 너무 많아 앞의 일부만 보여요.");
    if (lines.isEmpty())
        lines << tr("폴더를 누르면 들어가요. 일할 폴더에서 [이 폴더로]를 누르세요.");
    _set_note(lines.join(QLatin1Char('\n')), home);
}

void FolderPicker::_confirm() {
    // Hidden first, so slots connected to picked run with the picker already closed.
    hide();
    if (!_dir.isEmpty())
        emit picked(_dir);
}
