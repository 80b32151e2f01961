#include "work/work_window.h"
#include "work/work_window_p.h"

#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "core/clock.h"
#include "core/config_file.h"
#include "core/drafts.h"
#include "core/failure.h"
#include "core/floor_data.h"
#include "core/json_text.h"
#include "core/peer_text.h"
#include "core/states.h"
#include "core/text_hash.h"
#include "core/ui_kit.h"
#include "core/web_link.h"
#include "work/chat/chat_images.h"
#include "work/chat/chat_view.h"
#include "work/chat/picture_overlay.h"
#include "work/chat/rich_text.h"
#include "work/laptop_viewer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QInputMethod>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace work_window_p;

// --- Conversation ---------------------------------------------------------------------------------------

void WorkWindow::_load_history() {
    if (!bridge || emp_name.isEmpty())
        return;
    const int serial = ++_history_serial;
    QPointer<WorkWindow> self(this);
    bridge->request(QStringLiteral("history"),
                    {{QStringLiteral("name"), emp_name}, {QStringLiteral("limit"), HISTORY_LIMIT}},
                    [self, serial](const QJsonObject& res) {
                        if (!self || serial != self->_history_serial || self->isHidden())
                            return;
                        if (!res.value(QStringLiteral("ok")).toBool()) {
                            if (self->_messages.isEmpty())
                                self->_history_error = Failure::reason(res);
                            else
                                self->_stale = true;
                            self->_render();
                            self->_update_activity();
                            return;
                        }
                        self->_stale = false;
                        self->_history_current = true;
                        self->_history_error.clear();
                        self->_messages =
                            res.value(QStringLiteral("result")).toObject().value(QStringLiteral("messages")).toArray();
                        QStringList said;
                        for (const QJsonValue& v : std::as_const(self->_messages)) {
                            const QJsonObject m = v.toObject();
                            if (json_text(m, "role") == QLatin1String("user"))
                                said.append(json_text(m, "text").trimmed());
                        }
                        self->_pending.removeIf([&said](const QString& t) { return said.contains(t.trimmed()); });
                        for (const QString& t : self->_send_phase.keys()) {
                            if (!self->_pending.contains(t)) {
                                self->_send_phase.remove(t);
                                self->_pending_images.remove(t);
                                self->_sent_base.remove(t);
                            }
                        }
                        self->_render();
                        self->_update_activity();
                    });
}

void WorkWindow::_render() {
    if (!_history_error.isEmpty() && _messages.isEmpty()) {
        _view->show_message(literal_bb(tr("기록을 불러올 수 없습니다: %1").arg(_history_error)));
        return;
    }
    const bool follow = _follow || _at_end();
    QJsonArray items;
    const auto add = [&items, this](const QString& side, const QString& bb, const QString& plain,
                                    const QString& caption, const QJsonArray& images = {}) {
        QJsonObject item{{QStringLiteral("side"), side},
                         {QStringLiteral("bb"), _scale_bb(bb, _text_size)},
                         {QStringLiteral("plain"), plain}};
        if (!caption.isEmpty())
            item.insert(QStringLiteral("caption"), caption);
        if (!images.isEmpty())
            item.insert(QStringLiteral("images"), images);
        items.append(item);
    };
    for (const QJsonValue& v : std::as_const(_messages)) {
        const QJsonObject m = v.toObject();
        QString text = json_text(m, "text");
        // The message's pictures: those it carries, then those named on lines of its text, which go.
        QJsonArray images;
        for (const QJsonValue& rel : m.value(QStringLiteral("images")).toArray()) {
            if (rel.isString() && !ChatImages::rels_in(rel.toString()).isEmpty() && !images.contains(rel))
                images.append(rel);
        }
        const QStringList named = ChatImages::rels_in(text);
        if (!named.isEmpty()) {
            for (const QString& rel : named) {
                if (!images.contains(rel))
                    images.append(rel);
            }
            text = ChatImages::strip(text);
        }
        if (json_text(m, "role") == QLatin1String("user"))
            add(QString::fromLatin1(ChatView::ME), literal_bb(text), text, QString(), images);
        else
            add(QString::fromLatin1(ChatView::THEM), LaptopViewer::markdown_to_bbcode(text, true), text, QString(),
                images);
    }
    for (const QString& p : std::as_const(_pending))
        add(QString::fromLatin1(ChatView::ME), literal_bb(p), p, tr("보내는 중…"));
    if (items.isEmpty()) {
        _view->show_message(literal_bb(tr("아직 대화가 없습니다. 아래에 업무를 적어 보내세요.")));
        return;
    }
    _view->set_items(items);
    if (follow) {
        _follow = true;
        _follow_end();
    }
}

void WorkWindow::_open_image(const QString& rel) {
    delete _overlay;
    auto* overlay = new PictureOverlay(window());
    _overlay = overlay;
    overlay->show();
    overlay->raise();
    overlay->setFocus();
    QPointer<PictureOverlay> alive(overlay);
    ChatImages::texture(
        bridge, emp_name, rel,
        [alive](const QPixmap& picture, const QString& error) {
            if (!alive)
                return; // closed meanwhile
            if (picture.isNull())
                alive->set_failed(error);
            else
                alive->set_picture(picture);
        },
        false);
}

QString WorkWindow::conversation_text() const {
    if (!_view->message().isEmpty())
        return plain_of_bb(_view->message());
    QStringList parts;
    for (const QJsonValue& v : _view->items())
        parts.append(json_text(v.toObject(), "plain"));
    for (const QString& n : _view->notes())
        parts.append(plain_of_bb(n));
    return parts.join(QStringLiteral("\n\n"));
}

