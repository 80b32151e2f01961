// HomeStub: the demo conversations of history.json and the chat pictures they show. A picture is kept
// as a description (what it shows, its size) and drawn into file bytes the first time it is asked for,
// so the fixtures hold no picture files and a stand-in that nobody asks for pictures draws none.
#include "home/home_stub.h"

#include "common/stub_common.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString HISTORY_FILE = u"history.json"_s;
// The names a fixture may give in `draw`. chat_picture tests for "screen" and "buttons" and draws
// whatever is left as the chart, so a name added here also needs its own branch there.
const QStringList DRAWINGS = {u"screen"_s, u"buttons"_s, u"chart"_s};
// Both limits are inclusive and in pixels. A missing or non-numeric side reads as 0 and so falls
// below the lower one. At the upper one a 4000 x 4000 image takes 64 million bytes while it is
// drawn, at four bytes a pixel.
constexpr int MIN_SIDE = 16;
constexpr int MAX_SIDE = 4000;
constexpr int JPEG_QUALITY = 85;

QPainterPath rounded(const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// A sign-in screen as a designer would hand it over: a card with a title bar, two fields and a button.
void draw_screen(QPainter& p, const QSizeF& size)
{
    // The unit is a hundredth of the shorter side, so the card keeps its shape on any canvas. For
    // 800 x 600 it is 6: the card is 360 x 432 with its corner at (220, 84).
    const qreal u = std::min(size.width(), size.height()) / 100.0;
    p.fillRect(QRectF(QPointF(0, 0), size), QColor(0xf7, 0xf4, 0xee));
    const QRectF card(size.width() / 2 - 30 * u, size.height() / 2 - 36 * u, 60 * u, 72 * u);
    // The shadow goes down first, a little lower than the card, so the white card covers all of it
    // but a rim at the bottom.
    p.fillPath(rounded(card.translated(0, 1.2 * u), 3 * u), QColor(0, 0, 0, 28));
    p.fillPath(rounded(card, 3 * u), Qt::white);
    const qreal left = card.left() + 6 * u;
    const qreal width = card.width() - 12 * u;
    p.fillPath(rounded(QRectF(left, card.top() + 7 * u, width * 0.55, 5 * u), 1.5 * u), QColor(0x2b, 0x2b, 0x2b));
    // Offsets are in units from the card's top. The labels sit at 19 and 36, each box starts 4
    // below its label and is 8 high, so the second box ends at 48 and leaves 6 before the button
    // at 54.
    for (int i = 0; i < 2; ++i) {
        const qreal top = card.top() + (19 + i * 17) * u;
        p.fillPath(rounded(QRectF(left, top, width * 0.3, 2.5 * u), u), QColor(0x8a, 0x86, 0x80));
        p.setPen(QPen(QColor(0xd0, 0xcc, 0xc4), 0.4 * u));
        p.drawPath(rounded(QRectF(left, top + 4 * u, width, 8 * u), 1.5 * u));
    }
    p.setPen(Qt::NoPen);
    p.fillPath(rounded(QRectF(left, card.top() + 54 * u, width, 9 * u), 2.4 * u), QColor(0x3f, 0x6f, 0xd8));
}

// Buttons at three corner radii, each beside its pressed state.
void draw_buttons(QPainter& p, const QSizeF& size)
{
    p.fillRect(QRectF(QPointF(0, 0), size), QColor(0xf2, 0xf0, 0xeb));
    const qreal w = size.width() * 0.36;
    const qreal h = size.height() * 0.18;
    for (int row = 0; row < 3; ++row) {
        // The radii come to 0.12, 0.31 and 0.5 of the button height; the last one is half the
        // height, which makes the ends full semicircles.
        const qreal radius = h * (0.12 + 0.19 * row);
        const qreal top = size.height() * (0.1 + 0.3 * row);
        p.fillPath(rounded(QRectF(size.width() * 0.08, top, w, h), radius), QColor(0x3f, 0x6f, 0xd8));
        p.fillPath(rounded(QRectF(size.width() * 0.56, top, w, h), radius), QColor(0x34, 0x58, 0xb0));
    }
}

// Monthly sales as bars under a trend line, on a light grid.
void draw_chart(QPainter& p, const QSizeF& size)
{
    p.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    const QRectF plot(size.width() * 0.08, size.height() * 0.1, size.width() * 0.86, size.height() * 0.78);
    // Line widths grow with the picture but stay at least one pixel: a height of 2000 gives 5, a
    // height of 200 gives 1 instead of 0.5.
    p.setPen(QPen(QColor(0xe3, 0xe6, 0xec), std::max(1.0, size.height() / 400)));
    for (int i = 0; i <= 4; ++i) {
        // y grows downwards, so the height is taken off the bottom edge: i = 0 is the base line
        // and i = 4 the top of the plot.
        const qreal y = plot.bottom() - plot.height() * i / 4;
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    // Shares of the plot height. The trend line runs 0.04 above the bars, so the largest value,
    // 0.96, puts its point exactly on the top of the plot; a larger one would leave it.
    static const double months[12] = {0.42, 0.38, 0.51, 0.55, 0.62, 0.58, 0.7, 0.74, 0.66, 0.79, 0.88, 0.96};
    const qreal slot = plot.width() / 12;
    QPolygonF trend;
    for (int m = 0; m < 12; ++m) {
        const qreal h = plot.height() * months[m];
        // A bar fills 0.64 of its slot with 0.18 free on either side, which adds up to the whole
        // slot.
        const QRectF bar(plot.left() + slot * (m + 0.18), plot.bottom() - h, slot * 0.64, h);
        QLinearGradient shade(bar.topLeft(), bar.bottomLeft());
        shade.setColorAt(0, QColor(0x4f, 0x8c, 0xe8));
        shade.setColorAt(1, QColor(0x2f, 0x5f, 0xb8));
        p.fillRect(bar, shade);
        trend.append(QPointF(bar.center().x(), bar.top() - plot.height() * 0.04));
    }
    p.setPen(QPen(QColor(0xf0, 0x8a, 0x3c), std::max(2.0, size.height() / 180), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPolyline(trend);
    // The axes are drawn last, so they cover the lowest grid line and the feet of the bars.
    p.setPen(QPen(QColor(0x55, 0x5b, 0x66), std::max(1.0, size.height() / 300)));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
}

} // namespace

// Returns an empty text on success, and also when the folder has no such fixture; otherwise the
// message for the first problem found. The employees must be loaded before this runs, because the
// owners of the pictures are looked up with _index_of.
QString HomeStub::_read_history_fixture(const QString& dir)
{
    const QString fixture = dir + u'/' + HISTORY_FILE;
    if (!QFileInfo::exists(fixture))
        return {};
    QString error;
    const QJsonObject root = _take_tables(StubCommon::read_fixture(dir, &error, HISTORY_FILE)).toObject();
    if (!error.isEmpty())
        return error;

    // Pictures first: the conversations may only show pictures that are there.
    const QJsonValue pictures = root.value(u"pictures"_s);
    if (!pictures.isUndefined() && !pictures.isObject())
        return u"%1: `pictures` must map employee names to their pictures"_s.arg(fixture);
    const QJsonObject by_employee = pictures.toObject();
    for (auto it = by_employee.begin(); it != by_employee.end(); ++it) {
        if (_index_of(it.key()) < 0)
            return u"%1: `pictures` names no employee \"%2\""_s.arg(fixture, it.key());
        if (!it.value().isObject())
            return u"%1: `pictures.%2` must map chat picture paths to pictures"_s.arg(fixture, it.key());
        const QJsonObject own = it.value().toObject();
        for (auto p = own.begin(); p != own.end(); ++p) {
            // An entry that is not an object reads as an empty one, with no drawing name and sides
            // of 0, so the checks below refuse it without a type check of its own.
            const QJsonObject drawing = p.value().toObject();
            // The suffix keeps its case and is compared as written, so "a.PNG" is refused where
            // "a.png" passes.
            const QString suffix = QFileInfo(p.key()).suffix();
            Picture picture{drawing.value(u"draw"_s).toString(), drawing.value(u"width"_s).toInt(),
                            drawing.value(u"height"_s).toInt(), {}};
            const bool sized = picture.width >= MIN_SIDE && picture.width <= MAX_SIDE
                               && picture.height >= MIN_SIDE && picture.height <= MAX_SIDE;
            // Drawn pictures are written as PNG or JPEG; Qt writes no GIF and not every build has WebP.
            if (!is_chat_picture_path(p.key()) || (suffix != u"png"_s && suffix != u"jpg"_s && suffix != u"jpeg"_s))
                return u"%1: `pictures.%2` holds \"%3\", not a chat picture path ending in png, jpg or jpeg"_s
                    .arg(fixture, it.key(), p.key());
            if (!DRAWINGS.contains(picture.draw) || !sized)
                return u"%1: the picture \"%2\" needs `draw` (%3) and a `width` and `height` from %4 to %5"_s
                    .arg(fixture, p.key(), DRAWINGS.join(u", "_s))
                    .arg(MIN_SIDE)
                    .arg(MAX_SIDE);
            _pictures[it.key()].insert(p.key(), picture);
        }
    }

    // A missing `history` reads as empty and the loop is skipped. Only the pictures of the
    // messages are checked here, against what the loop above stored for the same employee.
    const QJsonObject history = root.value(u"history"_s).toObject();
    for (auto it = history.begin(); it != history.end(); ++it) {
        for (const QJsonValue& m : it.value().toArray()) {
            const QJsonValue images = m.toObject().value(u"images"_s);
            if (!images.isUndefined() && !images.isArray())
                return u"%1: the `images` of a message of `history.%2` must be a list"_s.arg(fixture, it.key());
            // An entry that is not a text reads as an empty path. No stored picture has that path,
            // since each needs a png, jpg or jpeg suffix, so such an entry is reported too.
            for (const QJsonValue& rel : images.toArray()) {
                if (!_pictures.value(it.key()).contains(rel.toString()))
                    return u"%1: a message of `history.%2` shows \"%3\", which `pictures.%2` does not draw"_s
                        .arg(fixture, it.key(), rel.toString());
            }
        }
    }
    // The same parsed root goes on to the next reader, and its message, if there is one, becomes
    // the result.
    return _read_work_fixture(root, fixture);
}

// Gives the encoded file bytes, or an empty array for an unknown employee or path. Though const,
// it fills the `bytes` of the stored picture on first use, so later calls return the same bytes
// without drawing.
QByteArray HomeStub::chat_picture(const QString& name, const QString& rel) const
{
    const auto own = _pictures.constFind(name);
    if (own == _pictures.cend())
        return {};
    const auto it = own->constFind(rel);
    if (it == own->cend())
        return {};
    const Picture& picture = it.value();
    if (picture.bytes.isEmpty()) {
        // A new QImage holds uninitialised pixels. Each draw function therefore starts by filling
        // the whole canvas, and a new one must do so too.
        QImage image(picture.width, picture.height, QImage::Format_RGB32);
        {
            // The inner block ends the painter before the image is saved; the image must not be
            // read out while a painter is still active on it.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            const QSizeF size(picture.width, picture.height);
            if (picture.draw == u"screen"_s)
                draw_screen(p, size);
            else if (picture.draw == u"buttons"_s)
                draw_buttons(p, size);
            else
                draw_chart(p, size);
        }
        // The format follows the path's suffix, so the bytes match the name they are asked for by.
        // PNG gets -1, Qt's default setting, as JPEG_QUALITY is meant for the other two suffixes.
        const bool png = QFileInfo(rel).suffix() == u"png"_s;
        QBuffer out(&picture.bytes);
        out.open(QIODevice::WriteOnly);
        image.save(&out, png ? "PNG" : "JPEG", png ? -1 : JPEG_QUALITY);
    }
    return picture.bytes;
}
