/*
 * Shows a picture or a note over its parent, drawn from state that the setters leave behind. Each
 * setter replaces that state and schedules a repaint; paintEvent then scales on demand and prefers
 * a non-null picture to the note.
 */
#include "work/chat/picture_overlay.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

PictureOverlay::PictureOverlay(QWidget* parent) : QWidget(parent), _note(tr("불러오는 중...")) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    if (parent) {
        setGeometry(parent->rect());
        // A child widget gets no event of its own when its parent is resized, so the parent's
        // events are watched.
        parent->installEventFilter(this);
    }
}

void PictureOverlay::set_picture(const QPixmap& picture) {
    _picture = picture;
    // Dropped because paintEvent compares sizes only: a new picture of equal size would otherwise
    // show the old pixels.
    _fitted = QPixmap();
    _note.clear();
    update();
}

void PictureOverlay::set_failed(const QString& reason) {
    _picture = QPixmap();
    _fitted = QPixmap();
    _note = tr("그림을 불러오지 못했어요");
    if (!reason.isEmpty())
        _note += QLatin1Char('\n') + reason;
    update();
}

void PictureOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 217));
    if (!_picture.isNull()) {
        const QSize room = rect().adjusted(MARGIN, MARGIN, -MARGIN, -MARGIN).size();
        // Small pictures grow too: in an 824x624 widget the room is 800x600, so 1600x900 becomes
        // 800x450 and 100x100 becomes 600x600.
        const QSize size = _picture.size().scaled(room, Qt::KeepAspectRatio);
        if (_fitted.size() != size)
            _fitted = _picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawPixmap(QRect(QPoint(), size).translated(rect().center() - QRect(QPoint(), size).center()), _fitted);
        return;
    }
    p.setPen(Qt::white);
    p.drawText(rect().adjusted(MARGIN, MARGIN, -MARGIN, -MARGIN), Qt::AlignCenter | Qt::TextWordWrap, _note);
}

void PictureOverlay::mouseReleaseEvent(QMouseEvent*) { close(); }

void PictureOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool PictureOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The resize is passed on, not consumed, so the parent still handles it.
    return QWidget::eventFilter(watched, event);
}
