// The laptop viewer's file actions: the play card, pictures, saving, deleting and uploading one file.
#include "core/android_plugin.h"
#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/ui_kit.h"
#include "work/laptop_viewer.h"
#include "work/upload/uploader.h"
#include "work/viewer/confirm_box.h"
#include "work/viewer/cut_label.h"
#include "work/viewer/file_fetch.h"
#include "work/viewer/fit_picture.h"
#include "work/viewer/retro_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString CONTENT_SCHEME = u"content://"_s;
const char* const WRAPPED = "quorvel_wrapped"; // a fitted dialog's wrapping the last time it showed

QString file_name_of(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

void remove_copy(const QString& copy) {
    if (!copy.isEmpty())
        QFile::remove(copy);
}

// The play button: a raised pixel key whose face sinks when pressed.
QString play_key_style() {
    using R = RetroFiles;
    return u"QPushButton { background-color: %1; color: %2; border: 3px solid %3; border-bottom-width: 8px;"
           " margin-top: 10px; border-radius: 0; font-size: 20px; }"
           " QPushButton:hover { background-color: %4; }"
           " QPushButton:pressed { border-color: %5; border-bottom-width: 3px; margin-top: 15px; }"
           " QPushButton:disabled { background-color: %6; color: %7; }"_s.arg(
               UiKit::css(R::C_FOLDER), UiKit::css(R::C_EDGE_DARK), UiKit::css(R::C_FOLDER_DARK),
               UiKit::css(R::lightened(R::C_FOLDER, 0.08f)), UiKit::css(R::C_EDGE_DARK),
               UiKit::css(R::darkened(R::C_FOLDER, 0.35f)), UiKit::css(R::lightened(R::C_EDGE_DARK, 0.3f)));
}

} // namespace

LaptopViewer::PickOne LaptopViewer::pick_file = [](QWidget* parent, const QString& title,
                                                   std::function<void(const QString&)> done) {
    return Uploader::pick(
        parent, title, [done](const QStringList& paths) { done(paths.value(0)); }, {}, false);
};

void LaptopViewer::_note(const QString& text, const QColor& colour) {
    _dl_note->setText(text);
    _dl_note->setStyleSheet(u"color: %1;"_s.arg(UiKit::css(colour)));
    _dl_note->setVisible(!text.isEmpty());
}

void LaptopViewer::_status_later(const QString& text) {
    QTimer::singleShot(DONE_STATUS_MS, this, [this, text, who = emp_name] {
        if (emp_name == who)
            _files->set_status(text);
    });
}

// -- Play ---------------------------------------------------------------------------------------------

void LaptopViewer::_show_video(const QString& path, const QString& meta) {
    auto* host = new QWidget;
    auto* centre = new QGridLayout(host);
    auto* card = new QFrame;
    card->setObjectName(u"play_card"_s);
    card->setStyleSheet(
        u"QFrame#play_card { background-color: %1; border: 3px solid %2; border-radius: 0; }"_s.arg(
            UiKit::css(RetroFiles::C_ROW_A), UiKit::css(RetroFiles::C_EDGE)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);

    auto* name = new CutLabel;
    name->set_full(PeerText::cut(file_name_of(path)));
    name->setAlignment(Qt::AlignCenter);
    name->setMinimumWidth(200);
    name->setStyleSheet(u"color: %1; font-size: 16px; border: none;"_s.arg(UiKit::css(RetroFiles::C_TEXT)));
    column->addWidget(name);

    auto* play = new QPushButton(tr("▶  재생"));
    play->setFocusPolicy(Qt::NoFocus);
    play->setMinimumSize(200, 54);
    play->setStyleSheet(play_key_style());
    connect(play, &QPushButton::clicked, this, &LaptopViewer::_play);
    column->addWidget(play);

    auto* note = new QLabel(tr("폰 브라우저에서 받으면서 바로 재생\n%1").arg(meta));
    note->setTextFormat(Qt::PlainText);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setStyleSheet(u"color: %1; font-size: 12px; border: none;"_s.arg(UiKit::css(RetroFiles::C_DIM)));
    column->addWidget(note);

    centre->addWidget(card, 0, 0, Qt::AlignCenter);
    _set_preview(host);
    _play_button = play;
    _play_note = note;
}

void LaptopViewer::_play() {
    if (!_play_button || !_play_note)
        return;
    _play_button->setEnabled(false);
    _play_note->setText(tr("재생 주소를 만드는 중..."));
    const QString path = _current;
    QPointer<QWidget> card = _preview;
    QPointer<LaptopViewer> self(this);
    _fetch->play_address(
        bridge, emp_name, path,
        [self, card, path](const QUrl& address, const QString& server_path, const QString& error) {
            // A card replaced meanwhile has nobody to tell.
            if (!self || !card || self->_preview != card || !self->_play_button)
                return;
            self->_play_button->setEnabled(true);
            self->_play_note->setText(
                error.isEmpty() ? self->_fetch->play(self->bridge, address, server_path, file_name_of(path))
                                : error);
        });
}

void LaptopViewer::_on_video_closed(const QString& address) {
    _fetch->on_video_closed(address);
}

// -- Pictures -----------------------------------------------------------------------------------------

void LaptopViewer::_show_image(const QJsonObject& record, const QString& meta) {
    const QString mime = json_text(record, "mime");
    if (!record.value(u"large"_s).toBool()) {
        _show_picture(FileFetch::decode_picture(mime, json_text(record, "base64").toLatin1()), mime, meta);
        return;
    }
    _show_message(tr("큰 이미지를 받는 중... (%1)").arg(meta));
    const QString path = _current;
    const QString who = emp_name;
    const int serial = _read_serial;
    QPointer<LaptopViewer> self(this);
    _fetch->fetch(bridge, emp_name, path,
                  [self, path, who, serial, mime, meta](const QByteArray& body, const QString& error) {
                      if (!self || self->isHidden() || self->_current != path || self->emp_name != who ||
                          self->_read_serial != serial)
                          return;
                      if (!error.isEmpty())
                          return self->_show_message(tr("이미지를 받지 못했습니다: %1\n%2").arg(error, meta));
                      self->_show_picture(FileFetch::picture_from_bytes(mime, body), mime, meta);
                  });
}

void LaptopViewer::_show_picture(const QImage& image, const QString& mime, const QString& meta) {
    if (image.isNull())
        return _show_message(
            tr("이 이미지는 미리보기를 지원하지 않습니다 (%1).\n%2").arg(PeerText::cut(mime), meta));
    _set_preview(new FitPicture(image));
}

// -- Save ---------------------------------------------------------------------------------------------

void LaptopViewer::_download() {
    if (_current.isEmpty())
        return;
    _save->setEnabled(false);
    ++_saves;
    _note(tr("저장하는 중..."), NOTE_WORKING);
    const QString path = _current;
    const QString who = emp_name;
    QPointer<LaptopViewer> self(this);
    _fetch->save(bridge, emp_name, path, [self, path, who](const QString& saved, const QString& error) {
        if (!self)
            return;
        if (--self->_saves == 0)
            self->_save->setEnabled(true);
        if (self->_current != path || self->emp_name != who)
            return;
        if (error.isEmpty())
            self->_note(FileFetch::saved_note(saved), NOTE_DONE);
        else
            self->_note(error, NOTE_FAILED);
    });
}

// -- Delete -------------------------------------------------------------------------------------------

void LaptopViewer::_ask_delete() {
    if (_current.isEmpty())
        return;
    if (!_delete_box) {
        const QString confirm = QCoreApplication::translate("파일", "지우기");
        _delete_box = new ConfirmBox(this, tr("파일 지우기"), confirm, tr("취소"));
    }
    const QString path = _current;
    _delete_box->ask(tr("%1 를 지울까요?\n(휴지통에 7일 동안 보관됩니다)")
                         .arg(ConfirmBox::breakable(PeerText::cut(path, PeerText::BLOCK))),
                     [self = QPointer<LaptopViewer>(this), path] {
                         if (self)
                             self->_delete_path(path);
                     });
    _popup_fit(_delete_box);
}

void LaptopViewer::_delete_path(const QString& path) {
    _delete->setEnabled(false);
    const QString who = emp_name;
    QPointer<LaptopViewer> self(this);
    auto done = [self, path, who](const QJsonObject& res) {
        if (!self)
            return;
        self->_delete->setEnabled(true);
        if (self->emp_name != who)
            return;
        if (!res.value(u"ok"_s).toBool()) {
            if (self->_current == path)
                self->_note(PeerText::cut(Failure::of(res, tr("지우지 못했습니다")), PeerText::BLOCK),
                            NOTE_FAILED);
            return;
        }
        if (self->_current == path) {
            self->_current.clear();
            ++self->_read_serial; // a read of it still on its way has nothing to show
            for (QPushButton* b : {self->_raw, self->_save, self->_delete})
                b->hide();
            self->_dl_note->hide();
            self->_preview_title->set_full(QString());
            self->_show_message(self->narrow() ? QString() : tr("폴더를 열거나 파일을 고르세요."));
            self->_files->select_file(QString());
        }
        self->_pane_alone = false;
        self->_update_layout();
        self->refresh();
        self->_status_later(
            tr("지웠습니다: %1 · 휴지통에 7일 보관 · 다음에 %2에게 업무를 보낼 때 함께 알려 줘요")
                .arg(PeerText::cut(path), PeerText::cut(self->_emp_label)));
    };
    if (!bridge) {
        done(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)));
        return;
    }
    bridge->request(u"files.delete"_s, {{u"name"_s, emp_name}, {u"path"_s, path}}, done);
}

void LaptopViewer::_popup_fit(QDialog* dialog) {
    auto* box = qobject_cast<ConfirmBox*>(dialog);
    QLabel* label = box ? box->label : dialog->findChild<QLabel*>();
    const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    const int widest = area.width() - 24;
    const int text_w = label ? QFontMetrics(label->font())
                                   .boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, label->text())
                                   .width()
                             : 0;
    const bool wrap = text_w + 40 > widest;
    const bool wrapped_before = dialog->property(WRAPPED).toBool();
    dialog->setProperty(WRAPPED, wrap);
    if (label)
        label->setWordWrap(wrap);
    QPointer<QDialog> d(dialog);
    auto place = [d, widest, wrap, area] {
        if (wrap) {
            QLayout* layout = d->layout();
            const int h = layout && layout->hasHeightForWidth() ? layout->totalHeightForWidth(widest)
                                                                : d->sizeHint().height();
            d->resize(widest, h);
        } else {
            d->adjustSize();
        }
        d->move(area.center() - QPoint(d->width() / 2, d->height() / 2));
    };
    place();
    dialog->show();
    if (wrap || wrapped_before) {
        // Once it has its first frame the wrapped text has its real height; fit again.
        QTimer::singleShot(FRAME_MS, dialog, [d, place] {
            if (d && d->isVisible())
                place();
        });
    }
}

// -- Upload -------------------------------------------------------------------------------------------

LaptopViewer::~LaptopViewer() {
    // An upload cut off with the viewer leaves no cache copy behind.
    remove_copy(_upload_copy);
}

void LaptopViewer::_drop_copy(const QString& copy) {
    remove_copy(copy);
    if (copy == _upload_copy)
        _upload_copy.clear();
}

void LaptopViewer::_upload_pick() {
    if (_uploading)
        return;
    QPointer<LaptopViewer> self(this);
    const bool shown = pick_file && pick_file(this, tr("%1의 폴더에 올릴 파일").arg(PeerText::cut(emp_name)),
                                              [self](const QString& picked) {
                                                  if (picked.isEmpty() || !self)
                                                      return;
                                                  QTimer::singleShot(0, self, [self, picked] {
                                                      if (self)
                                                          self->_upload_prepare(picked);
                                                  });
                                              });
    if (!shown)
        _files->set_status(tr("이 기기에서는 아직 파일을 올릴 수 없어요"));
}

void LaptopViewer::_upload_prepare(const QString& picked) {
    const auto ready = [this](const QString& local, const QString& name, const QString& copy) {
        const QFileInfo info(local);
        if (local.isEmpty() || !info.isFile() || info.size() == 0) {
            _drop_copy(copy);
            _files->set_status(tr("고른 파일을 읽지 못했습니다"));
            return;
        }
        _upload_start(local, name, copy, false);
    };
    if (!picked.startsWith(CONTENT_SCHEME))
        return ready(picked, QFileInfo(picked).fileName(), QString());
    if (!AndroidPlugin::shared().present()) {
        _files->set_status(tr("이 파일은 읽을 수 없어요"));
        return;
    }
    _files->set_status(tr("올릴 준비를 하는 중..."));
    // Two frames for the screen to show it before the copy, which may take a while.
    QTimer::singleShot(2 * FRAME_MS, this, [picked, ready] {
        AndroidPlugin& plugin = AndroidPlugin::shared();
        QString name = plugin.displayName(picked);
        if (name.isEmpty())
            name = u"upload-%1"_s.arg(QDateTime::currentSecsSinceEpoch());
        const QString copy = plugin.copyToCache(picked);
        ready(copy, name, copy);
    });
}

void LaptopViewer::_upload_start(const QString& local, const QString& name, const QString& copy,
                                 bool overwrite) {
    _upload_copy = copy;
    QFile probe(local);
    if (!probe.open(QIODevice::ReadOnly)) {
        _drop_copy(copy);
        _files->set_status(tr("고른 파일을 읽지 못했습니다"));
        return;
    }
    const qint64 size = probe.size();
    probe.close();
    _uploading = true;
    const QString who = emp_name;
    const QString shown_who = _emp_label;
    QPointer<LaptopViewer> self(this);
    // The folder list's status, while the viewer still shows that employee.
    const auto status = [self, who](const QString& text) {
        if (self && self->emp_name == who)
            self->_files->set_status(text);
    };
    auto answered = [self, local, name, copy, who, shown_who, status](const QJsonObject& res) {
        if (!self) {
            remove_copy(copy);
            return;
        }
        if (!res.value(u"ok"_s).toBool()) {
            self->_uploading = false;
            if (Failure::reason(res) == u"exists"_s && self->emp_name == who)
                return self->_ask_overwrite(local, name, copy);
            self->_drop_copy(copy);
            return status(PeerText::cut(Failure::of(res, tr("올리지 못했습니다")), PeerText::BLOCK));
        }
        const QJsonObject result = res.value(u"result"_s).toObject();
        const QString rel = json_text(result, "rel");
        auto* file = new QFile(local, self);
        if (!file->open(QIODevice::ReadOnly)) {
            delete file;
            self->_drop_copy(copy);
            self->_uploading = false;
            return status(tr("고른 파일을 읽지 못했습니다"));
        }
        self->_uploader->put(
            self->bridge, file, json_text(result, "path"),
            [status](int percent) { status(tr("올리는 중... %1%").arg(percent)); },
            [self, file, copy, rel, who, shown_who, status](const QString& error) {
                file->close();
                file->deleteLater();
                if (!self)
                    return remove_copy(copy);
                self->_drop_copy(copy);
                self->_uploading = false;
                if (!error.isEmpty())
                    return status(tr("올리지 못했습니다: %1").arg(error));
                if (self->emp_name != who)
                    return;
                self->refresh();
                self->_status_later(
                    tr("올렸습니다: %1 · 다음에 %2에게 업무를 보낼 때 이 파일을 올렸다고 함께 알려 줘요")
                        .arg(PeerText::cut(rel), PeerText::cut(shown_who)));
            });
    };
    if (!bridge) {
        answered(Failure::answer(Failure::tr(Failure::NOT_CONNECTED)));
        return;
    }
    bridge->request(u"files.upload"_s,
                    {{u"name"_s, emp_name},
                     {u"dir"_s, _cwd},
                     {u"filename"_s, name},
                     {u"size"_s, double(size)},
                     {u"overwrite"_s, overwrite}},
                    answered);
}

void LaptopViewer::_ask_overwrite(const QString& local, const QString& name, const QString& copy) {
    if (!_overwrite_box)
        _overwrite_box = new ConfirmBox(this, tr("같은 이름의 파일"), tr("덮어쓰기"), tr("취소"));
    QPointer<LaptopViewer> self(this);
    _overwrite_box->ask(
        tr("이 폴더에 %1 가 이미 있어요. 덮어쓸까요?").arg(ConfirmBox::breakable(PeerText::cut(name))),
        [self, local, name, copy] {
            if (self)
                self->_upload_start(local, name, copy, true);
            else
                remove_copy(copy);
        },
        [self, copy] {
            if (!self)
                return remove_copy(copy);
            self->_drop_copy(copy);
            self->_files->set_status(tr("올리기를 취소했습니다"));
        });
    _popup_fit(_overwrite_box);
}
