// The picture strip of the work window: pictures for the next instruction from the file dialog, a drop
// or the clipboard, each uploaded to the home PC at once and handed to the send by its stored path.
#include "work/work_window.h"
#include "work/work_window_p.h"

#include "core/bridge_client.h"
#include "core/ios_ui.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/ui_kit.h"
#include "work/chat/chat_images.h"
#include "work/chat/chat_view.h"
#include "work/upload/uploader.h"

#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QUrl>

#include <algorithm>
#include <chrono>

using namespace work_window_p;
using namespace Qt::StringLiterals;

namespace {

constexpr int BOX = 64;
constexpr int BOX_ROUND = 8;
// BOX + 14 comes to 78 pixels. The row inside takes 2 above and 2 below the 64 of a box, which
// leaves 10 for the bar.
constexpr int STRIP_H = BOX + 14; // room for the scroll bar when the boxes are wider than the window
constexpr int COMPOSE_BTN = 44;
constexpr double DIM = 0.45;
const QColor BOX_FILL(255, 255, 255, 22);
const QColor BOX_RIM(255, 255, 255, 40);
const QColor ERROR_RIM(232, 96, 96);
const QColor TAG_BACK(0, 0, 0, 120);
const QColor REMOVE_FILL(20, 24, 34, 220);

// These three words are the whole state of an attachment. Code here compares against them to
// decide what a box shows, whether a retry is allowed and which pictures are ready to send.
const QString UPLOADING = u"uploading"_s;
const QString READY = u"ready"_s;
const QString FAILED = u"error"_s;

// A frame with a hill and a sun, for the picture button.
QIcon picture_icon() {
    return compose_icon([](QPainter& p) {
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawRoundedRect(QRectF(2.5, 4, 15, 12), 2, 2);
        QPainterPath hill(QPointF(3.5, 14.5));
        hill.lineTo(QPointF(8, 9.5));
        hill.lineTo(QPointF(11, 12.5));
        hill.lineTo(QPointF(13, 10.5));
        hill.lineTo(QPointF(16.5, 14.5));
        p.drawPath(hill);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(13.5, 7.5), 1.4, 1.4);
    });
}

// One picture of the strip: its thumbnail (dimmed unless uploaded), the progress or failure tag, a red
// rim on failure and the remove button. Drawn once per change of the strip.
class AttachBox : public QWidget {
public:
    // The box copies what it needs and keeps no link to the attachment, so a change of state or
    // progress shows only when _render_attach builds a new box. The caller decides on retry, since
    // that depends on the file still being on disk.
    AttachBox(const WorkWindow::Attachment& a, bool retry, std::function<void()> remove, std::function<void()> again,
              QWidget* parent)
        : QWidget(parent), _failed(a.state == FAILED), _ready(a.state == READY), _again(std::move(again)) {
        setObjectName(u"attach_box"_s);
        setFixedSize(BOX, BOX);
        // Scaled in device pixels to cover the whole box, with the overhang cut off in paintEvent.
        // On a screen of ratio 2 the target is 128 by 128, so a thumbnail of 200 by 100 becomes
        // 256 by 128.
        if (!a.thumb.isNull())
            _picture = a.thumb.scaled(size() * devicePixelRatioF(), Qt::KeepAspectRatioByExpanding,
                                      Qt::SmoothTransformation);
        QString tag;
        if (a.state == UPLOADING)
            tag = u"%1%"_s.arg(a.pct);
        else if (_failed)
            tag = WorkWindow::tr("못 올림") + u"\n↻"_s;
        if (!tag.isEmpty()) {
            auto* label = new QLabel(tag, this);
            label->setObjectName(u"attach_tag"_s);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignCenter);
            // The tag lies in the middle of the box, so without this a click on it would not reach
            // the box's own retry handler.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            label->setStyleSheet(u"QLabel { color: white; font-size: 12px; font-weight: bold; background: %1;"
                                 " border-radius: 4px; padding: 1px 3px; }"_s
                                     .arg(UiKit::css(TAG_BACK)));
            // No layout manages the label, so it has to take its size from the text before the
            // centring below can use its width and height.
            label->adjustSize();
            label->move((BOX - label->width()) / 2, (BOX - label->height()) / 2);
        }
        // The error text can be of any length, so it is cut before it goes into the tool tip.
        const QString err = PeerText::cut(a.err, PeerText::BLOCK);
        if (retry) {
            setToolTip(err + u'\n' + WorkWindow::tr("눌러서 다시 올리기"));
            setCursor(Qt::PointingHandCursor);
        } else {
            setToolTip(err);
            // With no handler left, mouseReleaseEvent takes the click and does nothing.
            _again = nullptr;
        }
        // Made without a layout and then parented and placed by hand: at a width of 20 it sits at
        // x = 64 - 20 - 2 = 42, over the top right corner of the picture.
        auto* x = UiKit::button(nullptr, u"×"_s, std::move(remove), 20);
        x->setParent(this);
        x->setObjectName(u"attach_remove"_s);
        x->setToolTip(WorkWindow::tr("빼기"));
        x->setFixedSize(20, 20);
        x->setStyleSheet(u"QPushButton { %1 color: white; font-size: 13px; }"_s.arg(UiKit::pill(REMOVE_FILL, 10, 0)));
        x->move(BOX - x->width() - 2, 2);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The failure rim is 2 wide and centred on this path, so one pixel of it falls outside.
        // The inset of 1 keeps that half within the widget.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        QPainterPath clip;
        clip.addRoundedRect(r, BOX_ROUND, BOX_ROUND);
        p.fillPath(clip, BOX_FILL);
        if (!_picture.isNull()) {
            // The clip and the opacity are meant for the picture alone. Restoring them afterwards
            // lets the rim be drawn at full strength and full width.
            p.save();
            p.setClipPath(clip);
            p.setOpacity(_ready ? 1.0 : DIM);
            // Back from device to logical pixels. The 256 by 128 pixmap at ratio 2 is shown as 128
            // by 64, starting at x = (64 - 128) / 2 = -32, so 32 are cut from either side and the
            // middle stays in view.
            const QSizeF shown = QSizeF(_picture.size()) / devicePixelRatioF();
            p.drawPixmap(QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown),
                         _picture, QRectF(_picture.rect()));
            p.restore();
        }
        p.setPen(QPen(_failed ? ERROR_RIM : BOX_RIM, _failed ? 2 : 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(clip);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Counts only when the button is let go inside the box, so dragging off it before the
        // release cancels the retry.
        if (e->button() == Qt::LeftButton && _again && rect().contains(e->position().toPoint()))
            _again();
        e->accept();
    }
    // Accepting the press makes this box the receiver of the matching release. An ignored press
    // would go on to the parent widget instead.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }

private:
    QPixmap _picture;
    const bool _failed;
    const bool _ready;
    std::function<void()> _again;
};

} // namespace

// --- Building and drawing ------------------------------------------------------------------------------

void WorkWindow::_build_picture_strip(QLayout* column) {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"_picture_strip"_s);
    scroll->setFixedHeight(STRIP_H);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the row fill the width of the strip, while the fixed size of the boxes still forces the
    // scroll bar when they need more. Six boxes take 6 * 64 + 5 * 6 = 414 pixels.
    scroll->setWidgetResizable(true);
    _picture_row = new QWidget;
    auto* row = new QHBoxLayout(_picture_row);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(6);
    scroll->setWidget(_picture_row);
    UiKit::see_through(scroll);
    _picture_strip = scroll;
    // Stays hidden until _render_attach finds something to show.
    _picture_strip->hide();
    column->addWidget(_picture_strip);
}

void WorkWindow::_build_picture_button(QLayout* row) {
    // Every platform this app is built for has a file dialog; where one has none, pick() says so.
    _picture_btn = UiKit::button(row, QString(), [this] { _pick_images(); }, COMPOSE_BTN);
    _picture_btn->setObjectName(u"picture_button"_s);
    _picture_btn->setAccessibleName(tr("그림 보여 주기"));
    _picture_btn->setToolTip(tr("그림 보여 주기"));
    _picture_btn->setFixedSize(COMPOSE_BTN, COMPOSE_BTN);
    _picture_btn->setIcon(picture_icon());
    _picture_btn->setIconSize(QSize(20, 20));
    _picture_btn->setStyleSheet(u"QPushButton { %1 }"_s.arg(UiKit::pill(UiKit::C_CHIP, 22, 0)));
    row->setAlignment(_picture_btn, Qt::AlignBottom);
    // Drops and drags over a QPlainTextEdit arrive at its viewport, not at the edit itself, so the
    // filter goes there. _input must therefore be built before this button.
    _input->viewport()->installEventFilter(this);
}

// Rebuilds the strip from _attach. Each change to the list or to one of its entries has to be
// followed by this call, which also decides whether the strip is visible at all.
void WorkWindow::_render_attach() {
    auto* row = qobject_cast<QHBoxLayout*>(_picture_row->layout());
    UiKit::drop_children(row);
    for (const Attachment& a : std::as_const(_attach)) {
        // The handlers carry the id and not the index or a reference, because the list may have
        // shifted by the time a box is clicked.
        const QString id = a.id;
        const bool retry = a.state == FAILED && !a.path.isEmpty() && QFileInfo::exists(a.path);
        auto* box = new AttachBox(a, retry, [this, id] { _remove_attach(id); }, [this, id] { _retry_attach(id); },
                                  _picture_row);
        row->addWidget(box);
        box->show(); // at once, not on the next turn of the event loop
    }
    // Takes up the spare width, so that a few boxes stay at the left.
    row->addStretch(1);
    _picture_strip->setVisible(!_attach.isEmpty() && !_compose->isHidden());
}

// --- Picture sources -----------------------------------------------------------------------------------

void WorkWindow::_pick_images() {
    if (_attach.size() >= MAX_ATTACH) {
        _view->add_note(colour_note(HINT_NOTE, tr("그림은 한 번에 %1장까지 보낼 수 있어요").arg(MAX_ATTACH)));
        return;
    }
    if (IosUI::available()) {
        // The shell's photo picker hands over JPEG copies that are ours: what no window takes is deleted.
        IosUI& shell = IosUI::shared();
        disconnect(_ios_pick); // one listener, however often the button is pressed
        const int opening = _opening;
        // The answer comes later through a signal, so the lambda holds the value of _opening from
        // the time of asking and compares it when the pictures arrive.
        _ios_pick = connect(&shell, &IosUI::images_picked, this, [this, opening](const QStringList& paths) {
            disconnect(_ios_pick);
            // Only the opening that asked takes them: not a later one, for someone else or on another floor.
            const bool take = !isHidden() && _opening == opening;
            for (const QString& path : paths) {
                // The copy is both the file to upload and the temporary file, so it is deleted
                // after a successful upload or when the picture is taken out.
                if (take)
                    _add_prepared({{u"path"_s, path}, {u"ext"_s, u"jpg"_s}, {u"temp"_s, path}});
                else
                    QFile::remove(path);
            }
        });
        // Asks only for the places still free: with two pictures in the strip, MAX_ATTACH - 2.
        shell.pick_images(MAX_ATTACH - int(_attach.size()));
        return;
    }
#if defined(Q_OS_ANDROID)
    const QString filters = QString::fromLatin1(ChatImages::FILTERS_ANDROID);
#else
    const QString filters = QString::fromLatin1(ChatImages::FILTERS);
#endif
    const int opening = _opening;
    // The dialog may answer after this window is gone, so the answer goes through a guarded
    // pointer.
    QPointer<WorkWindow> self(this);
    const auto chosen = [self, opening](const QStringList& paths) {
        if (self && !self->isHidden() && self->_opening == opening)
            self->_add_files(paths);
    };
    const QString title = tr("%1님에게 보여 줄 그림").arg(_label());
    // A picker that has been set takes the place of the usual dialog. Either one reports by its
    // result whether a dialog could be shown, while the chosen paths come through the callback.
    const bool shown = picker ? picker(window(), title, chosen, filters) : Uploader::pick(window(), title, chosen, filters);
    if (!shown)
        _view->add_note(colour_note(HINT_NOTE, tr("이 기기에서는 아직 그림을 고를 수 없어요")));
}

void WorkWindow::_add_files(const QStringList& paths) {
    for (const QString& path : paths) {
        // Once the strip is full nothing more is prepared: one note says why the rest stayed out.
        if (_attach.size() >= MAX_ATTACH) {
            _view->add_note(colour_note(HINT_NOTE, tr("그림은 한 번에 %1장까지 보낼 수 있어요").arg(MAX_ATTACH)));
            return;
        }
        _add_prepared(ChatImages::prepare(path));
    }
}

// One local picture among the urls is enough. Without the picture button, an employee name or a
// visible compose area the whole drop is refused.
bool WorkWindow::takes_drop(const QList<QUrl>& urls) const {
    if (isHidden() || emp_name.isEmpty() || !_picture_btn || _compose->isHidden())
        return false;
    return std::any_of(urls.begin(), urls.end(),
                       [](const QUrl& u) { return u.isLocalFile() && ChatImages::is_image_path(u.toLocalFile()); });
}

// Takes the pictures and leaves out the rest: of a photo, a text file and a web link dropped
// together, only the photo is added.
bool WorkWindow::drop_files(const QList<QUrl>& urls) {
    if (!takes_drop(urls))
        return false;
    QStringList paths;
    for (const QUrl& u : urls) {
        if (u.isLocalFile() && ChatImages::is_image_path(u.toLocalFile()))
            paths.append(u.toLocalFile());
    }
    _add_files(paths);
    return true;
}

bool WorkWindow::_drop_event(QEvent* event) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // QDragEnterEvent derives from QDragMoveEvent, so this one cast serves both kinds. Both
        // are tested with the same rule as the drop, so the cursor promises no more than the drop
        // will take.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!drag->mimeData()->hasUrls() || !takes_drop(drag->mimeData()->urls()))
            return false;
        drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasUrls() || !drop_files(drop->mimeData()->urls()))
            return false;
        drop->acceptProposedAction();
        return true;
    }
    return false;
}

// Returns true when the key press has been used up. A clipboard that holds both a picture and text
// counts as a picture, and a picture that could not be prepared is still used up, with its error
// left to _add_prepared.
bool WorkWindow::_paste_picture(QEvent* event) {
    if (!_picture_btn || event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
        return false;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasImage())
        return false; // text pastes as ever
    _add_prepared(ChatImages::from_clipboard());
    return true;
}

// --- The attachments -----------------------------------------------------------------------------------

QList<WorkWindow::Attachment> WorkWindow::attachments() const { return _attach; }

// Gives -1 for an id that is no longer in the strip. Callbacks look their picture up again through
// this, as removals move the indexes.
qsizetype WorkWindow::_attach_index(const QString& id) const {
    for (qsizetype i = 0; i < _attach.size(); ++i) {
        if (_attach.at(i).id == id)
            return i;
    }
    return -1;
}

// Keeps the order of the strip and skips what is not stored yet: with a ready, an uploading and a
// ready picture, the first and third paths are returned.
QStringList WorkWindow::_ready_attach() const {
    QStringList out;
    for (const Attachment& a : _attach) {
        if (a.state == READY && !a.rel.isEmpty())
            out.append(a.rel);
    }
    return out;
}

bool WorkWindow::_attach_uploading() const {
    return std::any_of(_attach.begin(), _attach.end(), [](const Attachment& a) { return a.state == UPLOADING; });
}

bool WorkWindow::_attach_failed() const {
    return std::any_of(_attach.begin(), _attach.end(), [](const Attachment& a) { return a.state == FAILED; });
}

// All new pictures come in here, whether picked, dropped or pasted. prep holds either an error or
// a path, with ext and, where a file was made for the purpose, temp.
void WorkWindow::_add_prepared(const QJsonObject& prep) {
    const QString error = json_text(prep, "error");
    const QString path = json_text(prep, "path");
    if (prep.contains(u"error"_s) || path.isEmpty()) {
        if (!error.isEmpty())
            _view->add_note(colour_note(ERROR_NOTE, PeerText::cut(error, PeerText::BLOCK)));
        return;
    }
    // Checked here as well, since the clipboard and the iOS picker do not go through _add_files.
    // The prepared file has no owner in the strip yet, so it is deleted on the spot.
    if (_attach.size() >= MAX_ATTACH) {
        ChatImages::_rm(json_text(prep, "temp"));
        _view->add_note(colour_note(HINT_NOTE, tr("그림은 한 번에 %1장까지 보낼 수 있어요").arg(MAX_ATTACH)));
        return;
    }
    Attachment a;
    // The id is the time in microseconds and a random number from 0 to 999, drawn again if taken.
    // It has to be unique in the strip, as uploads, boxes and callbacks all find their picture by
    // it.
    do {
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        a.id = u"%1-%2"_s.arg(qint64(micros.count())).arg(QRandomGenerator::global()->bounded(1000));
    } while (_attach_index(a.id) >= 0);
    a.path = path;
    a.ext = json_text(prep, "ext");
    a.temp = json_text(prep, "temp");
    a.state = UPLOADING;
    QImage image = ChatImages::image_from_file(path);
    // A file that cannot be read as an image is still uploaded; its box then shows just the plain
    // fill and the tag.
    if (!image.isNull())
        a.thumb = ChatImages::thumb_of(image);
    // The entry must be in the list before the upload starts, because _upload_attach and its
    // callbacks look it up by id.
    _attach.append(a);
    _render_attach();
    _upload_attach(a.id);
}

void WorkWindow::_upload_attach(const QString& id) {
    const qsizetype i = _attach_index(id);
    if (i < 0)
        return;
    auto* up = new Uploader(this);
    // Keeps the running uploader within reach of _remove_attach and _clear_attach, which stop an
    // upload by deleting it.
    _attach_uploads.insert(id, up);
    // Copied, because emp_name may have changed by the time the upload ends; the result is then
    // dropped.
    const QString name = emp_name;
    QPointer<WorkWindow> self(this);
    up->upload_chat_image(
        bridge.data(), name, _attach.at(i).path, _attach.at(i).ext,
        [self, id](int pct) {
            const qsizetype at = self ? self->_attach_index(id) : -1;
            if (at < 0)
                return;
            self->_attach[at].pct = pct;
            self->_render_attach();
        },
        [self, id, name, up](const QString& rel, const QString& error) {
            // This runs inside a call from the uploader itself, so it is deleted later, from the
            // event loop, and not at once.
            up->deleteLater();
            if (!self)
                return;
            // Only its own entry is taken out. If another uploader is registered for this id by
            // now, that one stays reachable.
            if (self->_attach_uploads.value(id) == up)
                self->_attach_uploads.remove(id);
            // Removed or given up meanwhile: its upload was stopped and its file deleted then.
            const qsizetype at = self->_attach_index(id);
            if (at < 0 || self->emp_name != name)
                return;
            Attachment& a = self->_attach[at];
            if (error.isEmpty()) {
                // Once stored, the picture is known by rel, and only the temporary copy goes.
                // Clearing temp keeps a later removal from deleting that path again.
                ChatImages::_rm(a.temp);
                a.temp.clear();
                a.state = READY;
                a.rel = rel;
                a.pct = 100;
            } else {
                a.state = FAILED; // the file stays for a retry
                a.err = error;
            }
            self->_render_attach();
        });
}

void WorkWindow::_retry_attach(const QString& id) {
    const qsizetype i = _attach_index(id);
    if (i < 0)
        return;
    Attachment& a = _attach[i];
    // Tested again at the click, since the file may have vanished after the box was drawn with its
    // retry offer.
    if (a.state != FAILED || a.path.isEmpty() || !QFileInfo::exists(a.path))
        return;
    // The state changes before the upload starts, so a second click finds the picture uploading
    // and does not start another.
    a.state = UPLOADING;
    a.pct = 0;
    a.err.clear();
    _render_attach();
    _upload_attach(id);
}

void WorkWindow::_remove_attach(const QString& id) {
    const qsizetype i = _attach_index(id);
    if (i < 0)
        return;
    // For a picture with no running upload, take() gives a null pointer and the delete does
    // nothing.
    delete _attach_uploads.take(id).data(); // stops its upload; the file is closed before it goes
    ChatImages::_rm(_attach.at(i).temp);
    _attach.removeAt(i);
    _render_attach();
}

// Stops the running uploads in either case. With remove_files false the temporary files stay on
// disk, though the strip no longer knows them.
void WorkWindow::_clear_attach(bool remove_files) {
    for (const QPointer<Uploader>& up : std::as_const(_attach_uploads))
        delete up.data();
    _attach_uploads.clear();
    if (remove_files) {
        for (const Attachment& a : std::as_const(_attach))
            ChatImages::_rm(a.temp);
    }
    _attach.clear();
    _render_attach();
}

void WorkWindow::_restore_attach(const QStringList& rels) {
    // Pictures added since the send stay and the send's all come after them, even past the limit: they are
    // the boss's and only he takes them out. New ones wait until fewer than MAX_ATTACH remain.
    const QString name = emp_name;
    QPointer<WorkWindow> self(this);
    for (const QString& rel : rels) {
        Attachment a;
        // Built from the stored path, so restoring the same picture twice adds it once. The prefix
        // keeps it apart from the ids of new pictures, which start with a number.
        a.id = u"r-"_s + rel;
        if (_attach_index(a.id) >= 0)
            continue;
        a.ext = QFileInfo(rel).suffix().toLower();
        // Already stored, so it is ready without an upload. path and temp stay empty, which means
        // there is no local file to retry from or to delete.
        a.state = READY;
        a.rel = rel;
        a.pct = 100;
        _attach.append(a);
        // The thumbnail comes later and is dropped if the picture has been removed or the window
        // has turned to another name. Until then the box shows without a picture, and it can be
        // sent all the same.
        ChatImages::texture(bridge, name, rel, [self, name, id = a.id](const QPixmap& texture, const QString&) {
            const qsizetype at = self && self->emp_name == name ? self->_attach_index(id) : -1;
            if (at < 0 || texture.isNull())
                return;
            self->_attach[at].thumb = texture;
            self->_render_attach();
        });
    }
    _render_attach();
}
