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

// --- Sending ------------------------------------------------------------------------------------------

void WorkWindow::_send(bool skip_gate) {
    const QString text = _input->toPlainText().trimmed();
    if (text.isEmpty() || emp_name.isEmpty())
        return;
    if (!skip_gate && login_gate) {
        QPointer<WorkWindow> self(this);
        login_gate([self] {
            if (self)
                self->_send(true);
        });
        return;
    }
    if (_pending.contains(text))
        return;
    _input->clear();
    Drafts::set_value(QStringLiteral("input:") + emp_name, QJsonValue());
    set_suggestion(QString());
    _pending.append(text);
    _sent_base.insert(text, _user_count(text));
    _stick = true;
    _render();
    if (!bridge)
        return;
    const QString name = emp_name;
    QPointer<WorkWindow> self(this);
    bridge->request(
        QStringLiteral("send"), {{QStringLiteral("name"), name}, {QStringLiteral("text"), text}},
        [self, name, text](const QJsonObject& res) {
            if (!self || self->emp_name != name || !self->_pending.contains(text))
                return;
            if (res.value(QStringLiteral("ok")).toBool()) {
                const QJsonObject result = res.value(QStringLiteral("result")).toObject();
                if (result.value(QStringLiteral("queued")).toBool()) {
                    self->_pending.removeAll(text);
                    const QJsonObject item = result.value(QStringLiteral("item")).toObject();
                    if (!item.isEmpty())
                        self->_queue.append(item);
                    self->_render_queue();
                }
                self->_render();
                return;
            }
            // Back into the input, so nothing the boss wrote is lost.
            self->_pending.removeAll(text);
            if (self->_input->toPlainText().trimmed().isEmpty()) {
                self->_input->setPlainText(text);
                self->_fit_input();
            }
            self->_render();
            self->_view->add_note(colour_note(ERROR_NOTE, tr("보내지 못했습니다: %1").arg(Failure::reason(res))));
        },
        SEND_TIMEOUT);
}

// The activity row: see the sending code.
void WorkWindow::_update_activity() {}
