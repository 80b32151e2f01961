/*
 * Draws one app icon in layers, from shadow to badge, and turns a left press released inside it
 * into the pressed signal. The setters store a value and schedule a repaint, and paintEvent reads
 * the stored fields. The title is not part of that painting: IconShelf goes through its direct
 * icon children and has each paint its own title in the shelf's coordinates. Both paths place
 * things from TOP and _size, so the square, the dot and the title keep their distances when the
 * icon size changes.
 */
#include "laptop/dock_icon.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

DockIcon::DockIcon(const QString& t, const QColor& c, const QString& g, QWidget* parent)
    : QWidget(parent), title(t), color(c), glyph(g) {
    setToolTip(title);
    setAttribute(Qt::WA_TranslucentBackground);
    set_icon_size(48);
}

void DockIcon::set_icon_size(int v) {
    _size = v;
    // The minimum has to be set before the resize, since sizeHint adds TOP to it. A size of 48
    // gives a minimum of 56 by 70 and a hint of 56 by 78.
    setMinimumSize(v + 8, v + 22);
    resize(sizeHint());
    updateGeometry();
    update();
}

void DockIcon::set_label_room(int v) {
    if (_label_room == v)
        return;
    _label_room = v;
    update();
    // The shelf paints the title, so a new width for it shows only once the parent is repainted
    // too.
    if (parentWidget())
        parentWidget()->update();
}

void DockIcon::set_badge(int n) {
    _badge = n;
    update();
}

void DockIcon::set_running(bool on) {
    _running = on;
    update();
}

QString DockIcon::badge_text(int n) {
    if (n <= 0)
        return {};
    return n >= 100 ? QStringLiteral("99+") : QString::number(n);
}

int DockIcon::title_font_size() const {
    QFont f = font();
    const int room = qRound(_title_room());
    for (int px = 12; px > 9; --px) {
        f.setPixelSize(px);
        // The measure the title is painted with: a whole advance in pixels can be a fraction short
        // of what eliding finds too wide.
        if (QFontMetrics(f).elidedText(title, Qt::ElideRight, room) == title)
            return px;
    }
    // This size is not measured: a title too wide even here is cut by the eliding in paint_title.
    return 9;
}

void DockIcon::paint_title(QPainter& p, QPoint origin) const {
    QFont f = font();
    f.setPixelSize(title_font_size());
    p.setFont(f);
    p.setPen(Qt::white);
    const QFontMetrics fm(f);
    const int room = qRound(_title_room());
    const QString text = fm.elidedText(title, Qt::ElideRight, room);
    // With extra room the rectangle starts left of the icon: at width 56 and label room 20 the
    // room is 72, so the offset is (56 - 72) / 2 = -8. Painted by the icon itself, those 8 pixels
    // would be clipped.
    const QRect r(origin.x() + (width() - room) / 2, origin.y() + TOP + _size + 6, room, height() - TOP - _size - 6);
    p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, text);
}

void DockIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A held icon shrinks to 92 percent about its centre: 48 becomes 44.16, with 1.92 pixels more
    // on each side. The corner radius scales along.
    const double side = _held ? _size * 0.92 : _size;
    const double x = (width() - side) / 2.0;
    const double y = TOP + (_size - side) / 2.0;
    const double radius = 12.0 * side / 48.0;
    const QRectF square(x, y, side, side);
    // A small soft shadow, then the square with its lighter top edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawRoundedRect(square.translated(0, 2), radius, radius);
    p.setBrush(color);
    p.drawRoundedRect(square, radius, radius);
    p.save();
    // The whole rounded square is painted again inside a 2 pixel strip, so the light edge follows
    // the curve of the corners. The restore lifts the clip, which would otherwise cut off the
    // glyph.
    p.setClipRect(QRectF(x, y, side, 2));
    p.setBrush(color.lighter(125));
    p.drawRoundedRect(square, radius, radius);
    p.restore();
    p.save();
    p.translate(x, y);
    paint_glyph(p, glyph, title, color, side);
    p.restore();
    if (_running) {
        p.setBrush(Qt::white);
        // Placed by _size and not by side, so the dot stays put while the icon is held. It ends
        // 5.5 pixels below the square, just above the title, which starts at 6.
        p.drawEllipse(QPointF(width() / 2.0, TOP + _size + 3.0), 2.5, 2.5);
    }
    if (const QString b = badge_text(_badge); !b.isEmpty()) {
        const QPointF c(x + side - 2, y + 2);
        p.setBrush(QColor(230, 50, 50));
        p.drawEllipse(c, 10, 10);
        QFont f = font();
        f.setPixelSize(b.size() > 2 ? 9 : 11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(c.x() - 10, c.y() - 10, 20, 20), Qt::AlignCenter, b);
    }
}

void DockIcon::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        _held = true;
        update();
    }
    e->accept();
}

void DockIcon::mouseReleaseEvent(QMouseEvent* e) {
    // Read before _held is cleared below; a release of another button neither ends the hold nor
    // counts as a press.
    const bool was_held = _held && e->button() == Qt::LeftButton;
    if (e->button() == Qt::LeftButton) {
        _held = false;
        update();
    }
    e->accept();
    if (was_held && rect().contains(e->position().toPoint()))
        emit pressed();
}

void DockIcon::paint_glyph(QPainter& p, const QString& g, const QString& title, const QColor& color, double side) {
    p.save();
    p.scale(side / 100.0, side / 100.0); // the glyphs are drawn on a square of 100
    const QColor white(255, 255, 255, 242);
    const QColor dark = color.darker(150);
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    if (g == QLatin1String("bubble")) {
        p.drawRoundedRect(QRectF(18, 24, 64, 44), 20, 20);
        p.drawPolygon(QPolygonF{{30, 60}, {26, 80}, {46, 64}});
    } else if (g == QLatin1String("grid")) {
        p.drawRoundedRect(QRectF(20, 22, 60, 56), 5, 5);
        p.setBrush(color.lighter(160));
        p.drawRect(QRectF(20, 26, 60, 10));
        p.setPen(QPen(color, 2.5));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(24, 48 + i * 10), QPointF(76, 48 + i * 10));
        p.drawLine(QPointF(40, 38), QPointF(40, 76));
    } else if (g == QLatin1String("people")) {
        for (const double cx : {36.0, 64.0}) {
            p.drawEllipse(QPointF(cx, 38), 10, 10);
            p.drawRoundedRect(QRectF(cx - 15, 52, 30, 24), 12, 12);
        }
    } else if (g == QLatin1String("kanban")) {
        const int cards[] = {2, 1, 3};
        for (int c = 0; c < 3; ++c) {
            const double cx = 20 + c * 21;
            p.setBrush(white);
            p.drawRoundedRect(QRectF(cx, 22, 18, 8), 2, 2);
            p.setBrush(QColor(255, 255, 255, 170));
            for (int k = 0; k < cards[c]; ++k)
                p.drawRoundedRect(QRectF(cx, 34 + k * 14, 18, 11), 2, 2);
        }
    } else if (g == QLatin1String("factory")) {
        p.drawPolygon(QPolygonF{{18, 78}, {18, 50}, {40, 38}, {40, 50}, {62, 38}, {62, 50}, {82, 50}, {82, 78}});
        p.drawRect(QRectF(68, 24, 8, 26));
        p.setBrush(dark);
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(26 + i * 18, 60, 10, 9));
    } else if (g == QLatin1String("store")) {
        p.drawRect(QRectF(24, 48, 52, 30));
        for (int i = 0; i < 5; ++i) {
            p.setBrush(i % 2 ? color.lighter(150) : white);
            p.drawRect(QRectF(18 + i * 12.8, 26, 12.8, 18));
        }
        p.setBrush(dark);
        p.drawRect(QRectF(44, 58, 12, 20));
    } else if (g == QLatin1String("chart")) {
        const double heights[] = {22, 40, 30};
        for (int i = 0; i < 3; ++i)
            p.drawRoundedRect(QRectF(26 + i * 18, 74 - heights[i], 12, heights[i]), 2, 2);
        p.drawRect(QRectF(20, 76, 60, 3));
    } else if (g == QLatin1String("building")) {
        p.drawRect(QRectF(30, 18, 40, 64));
        p.setBrush(QColor(0, 0, 0, 90));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                p.drawRect(QRectF(37 + c * 17, 26 + r * 14, 9, 8));
        p.drawRect(QRectF(45, 68, 10, 14));
    } else if (g == QLatin1String("exec")) {
        p.drawEllipse(QPointF(50, 36), 13, 13);
        p.drawRoundedRect(QRectF(26, 54, 48, 26), 12, 12);
        p.setBrush(dark);
        p.drawPolygon(QPolygonF{{46, 54}, {54, 54}, {56, 72}, {50, 78}, {44, 72}});
    } else if (g == QLatin1String("apps")) {
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                p.drawRoundedRect(QRectF(24 + c * 28, 24 + r * 28, 22, 22), 6, 6);
    } else { // "letter"
        // Reached by a name that matches none above. The size is in glyph units: 50 becomes 24
        // pixels at side 48; an empty title draws nothing.
        QFont f;
        f.setPixelSize(50);
        f.setBold(true);
        p.setFont(f);
        p.setPen(white);
        p.drawText(QRectF(0, 0, 100, 100), Qt::AlignCenter, title.left(1));
    }
    p.restore();
}

void IconShelf::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Direct children only, because pos() is relative to the parent and so fits this painter just
    // for them.
    for (auto* icon : findChildren<DockIcon*>(QString(), Qt::FindDirectChildrenOnly))
        if (icon->isVisibleTo(this))
            icon->paint_title(p, icon->pos());
}
