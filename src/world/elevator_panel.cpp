/*
 * Covers its parent with a dim layer that holds a plate of floor buttons, a small display and a
 * caption, and reports the floor picked. rebuild() reads the floors and sets faces, display number
 * and caption, then _layout() picks a whole-number scale and places the parts, with _use_scale()
 * remaking the pictures when that scale changes. A button press goes to _press(), which either
 * explains in the caption why no ride starts, or lights the button and emits chosen() after
 * TRAVEL_MS. Faces, arrow and display number are state that _show_faces() and _show_display() turn
 * into pixmaps.
 */
#include "world/elevator_panel.h"

#include "core/floors.h"
#include "core/json_text.h"
#include "core/peer_text.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A floor without a name goes by its node text, and whichever is used passes through the same cut.
QString floor_name(const QJsonObject& f) {
    const QString name = json_text(f, "name");
    return PeerText::cut(name.isEmpty() ? json_text(f, "node") : name);
}

QImage art(const char* name) {
    return QImage(QStringLiteral(":/assets/ui/%1.png").arg(QLatin1String(name))).convertToFormat(QImage::Format_ARGB32);
}

// Pixel for pixel, never smoothed.
QPixmap scaled(const QImage& img, int scale) {
    return QPixmap::fromImage(img.scaled(img.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// A button drawn from two pictures: its face, and the face while it is held down.
class FaceButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

    void set_faces(const QPixmap& normal, const QPixmap& pressed) {
        _normal = normal;
        _pressed = pressed;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(0, 0, isDown() ? _pressed : _normal);
    }

private:
    QPixmap _normal, _pressed;
};

} // namespace

// White text wrapped at word boundaries and centred, with a dark outline so that it reads over any
// floor. Its picture is made once per text and width.
class OutlinedCaption : public QWidget {
public:
    static constexpr int FONT_PX = 14;
    static constexpr int OUTLINE = 4;

    explicit OutlinedCaption(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents); // a press on it reaches the dim layer
        QFont f = font();
        f.setPixelSize(FONT_PX);
        setFont(f);
    }

    [[nodiscard]] QString text() const { return _text; }
    void set_text(const QString& text) {
        _text = text;
        _picture = {};
        update();
    }
    // The height the wrapped text needs at the given width.
    [[nodiscard]] int height_for(int width) const {
        QTextDocument doc;
        _fill(doc, width, false);
        // The document's height already includes its own margin of OUTLINE above and below; this
        // adds the same again, 8 pixels in all.
        return int(std::ceil(doc.size().height())) + 2 * OUTLINE;
    }

protected:
    void resizeEvent(QResizeEvent*) override { _picture = {}; }
    void paintEvent(QPaintEvent*) override {
        // Covers three cases with one test: new text and a resize both empty the picture, and a
        // changed pixel ratio changes the wanted size. A 200 x 60 widget at ratio 2 needs a 400 x
        // 120 picture.
        if (_picture.size() != size() * devicePixelRatioF())
            _draw();
        QPainter p(this);
        p.drawImage(0, 0, _picture);
    }

private:
    void _fill(QTextDocument& doc, int width, bool outline) const {
        doc.setDefaultFont(font());
        doc.setDocumentMargin(OUTLINE);
        QTextOption opt(Qt::AlignHCenter);
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        doc.setDefaultTextOption(opt);
        // Replacing the whole text also drops the earlier formatting. _draw() fills one document
        // twice, and merging the white format alone would not remove the outline left by the first
        // pass.
        doc.setPlainText(_text);
        doc.setTextWidth(width);
        QTextCursor all(&doc);
        all.select(QTextCursor::Document);
        QTextCharFormat fmt;
        fmt.setForeground(outline ? QColor(Qt::black) : QColor(Qt::white));
        // The pen runs centred on the glyph edge, so 4 of its 8 pixels fall outside, which the
        // document margin has room for. The inner 4 are covered when the white text is drawn on
        // top.
        if (outline)
            fmt.setTextOutline(QPen(Qt::black, 2 * OUTLINE, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        all.mergeCharFormat(fmt);
    }

    void _draw() {
        const qreal dpr = devicePixelRatioF();
        _picture = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        _picture.setDevicePixelRatio(dpr);
        _picture.fill(Qt::transparent);
        // The outline goes on a layer of its own first, so that its strokes do not darken where they
        // overlap, and is laid down at 90 %.
        QImage ring(_picture.size(), QImage::Format_ARGB32_Premultiplied);
        ring.setDevicePixelRatio(dpr);
        ring.fill(Qt::transparent);
        QTextDocument doc;
        _fill(doc, width(), true);
        {
            // The block ends this painter before the ring is used as a source picture below.
            QPainter p(&ring);
            p.setRenderHint(QPainter::Antialiasing);
            doc.drawContents(&p);
        }
        _fill(doc, width(), false);
        QPainter p(&_picture);
        p.setOpacity(0.9);
        p.drawImage(0, 0, ring);
        p.setOpacity(1.0);
        doc.drawContents(&p);
    }

    QString _text;
    QImage _picture;
};

ElevatorPanel::ElevatorPanel(Floors* f, QWidget* parent) : QWidget(parent), floors(f) {
    setObjectName(QStringLiteral("elevator_panel"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    _plate_art = art("elevator_plate");
    _button_art = art("elevator_buttons");
    _close_art = art("elevator_close");
    _digit_art = art("elevator_digits");

    _plate = new QLabel(this);
    _plate->setObjectName(QStringLiteral("elevator_plate"));
    _plate->setAttribute(Qt::WA_NoMousePropagation); // a press on the plate outside its buttons does nothing
    _display = new QLabel(_plate);
    _display->setObjectName(QStringLiteral("elevator_display"));
    _display->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int n = 1; n <= BUTTONS; ++n) {
        auto* b = new FaceButton(_plate);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QAbstractButton::clicked, this, [this, n] { _press(n); });
        _buttons.append(b);
        _faces.append(OUT_OF_REACH);
    }
    auto* close = new FaceButton(_plate);
    close->setObjectName(QStringLiteral("elevator_close"));
    close->setFocusPolicy(Qt::NoFocus);
    close->setText(tr("닫기"));
    connect(close, &QAbstractButton::clicked, this, &ElevatorPanel::close_panel);
    _close = close;

    _caption = new OutlinedCaption(this);

    if (floors) {
        // While hidden the panel ignores changes, since open() rebuilds it anyway.
        const auto rebuild_shown = [this] {
            if (!isHidden())
                rebuild();
        };
        connect(floors, &Floors::changed, this, rebuild_shown);
        connect(floors, &Floors::queues_changed, this, rebuild_shown);
    }
    // Both calls need all the children made above: _use_scale() sets pictures on the plate,
    // buttons and display and reads one face per button, and rebuild() ends in _layout(), which
    // measures the caption.
    _use_scale(_scale);
    rebuild();
    hide();
}

QWidget* ElevatorPanel::plate() const { return _plate; }
QWidget* ElevatorPanel::caption_widget() const { return _caption; }

void ElevatorPanel::open() {
    // A ride leaves the flag and the arrow set. Without this reset _press() would refuse every
    // button after the first ride.
    _travelling = false;
    _arrow.clear();
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    show();
    rebuild();
    if (floors)
        floors->refresh();
}

void ElevatorPanel::close_panel() {
    hide();
    emit closed();
}

// When the current floor has a membership entry, that entry's floors are the building, and a value
// that is not an array gives an empty building rather than falling back to the plain list.
QJsonArray ElevatorPanel::building() const {
    if (!floors)
        return {};
    const QJsonObject membership = floors->member_of(floors->current);
    if (!membership.isEmpty()) {
        const QJsonValue list = membership.value(QStringLiteral("floors"));
        return list.isArray() ? list.toArray() : QJsonArray();
    }
    return floors->list;
}

// Floors count from 1 by their place in the list, so 0 is free to mean that the current floor is
// unknown or not listed.
int ElevatorPanel::here_number() const {
    if (!floors || floors->current.isEmpty())
        return 0;
    const QJsonArray list = building();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (json_text(list.at(i).toObject(), "node").compare(floors->current, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    }
    return 0;
}

void ElevatorPanel::rebuild() {
    const QJsonArray list = building();
    const int here = here_number();
    for (int n = 1; n <= BUTTONS; ++n) {
        const bool exists = n <= list.size();
        const QJsonObject f = exists ? list.at(n - 1).toObject() : QJsonObject();
        // Being here wins over being online. With three floors, floor 2 current, floor 1 online
        // and floor 3 off, the faces are ONLINE, LIT, OUT_OF_REACH, and buttons past 3 are
        // OUT_OF_REACH too.
        _faces[n - 1] = n == here ? LIT : (exists && f.value(QStringLiteral("online")).toBool()) ? ONLINE : OUT_OF_REACH;
        // The face carries only the number; the text names the floor for screen readers.
        _buttons.at(n - 1)->setText(exists ? QStringLiteral("%1F  %2").arg(n).arg(floor_name(f)) : QStringLiteral("%1F").arg(n));
    }
    _show_faces();
    _display_number = here;
    _show_display();
    QStringList lines;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject f = list.at(i).toObject();
        const int n = int(i) + 1;
        const QString state = n == here ? tr("지금 여기") : f.value(QStringLiteral("online")).toBool() ? tr("켜짐") : tr("PC 꺼짐");
        // Waiting things are counted on the other floors only: the current one has no watcher.
        const int waiting = (n == here || !floors) ? 0 : floors->other_count(json_text(f, "node").toLower());
        const QString count = waiting > 0 ? tr("  · 먼저 할 일 %1").arg(waiting) : QString();
        // The last three texts are filled in by one call, so a floor name that contains something
        // like %3 stays as it is and is not replaced.
        lines << QStringLiteral("%1F  %2 · %3%4").arg(n).arg(floor_name(f), state, count);
    }
    _set_caption(lines.isEmpty() ? tr("아직 층이 없어요") : lines.join(u'\n'));
    _layout();
}

void ElevatorPanel::_use_scale(int scale) {
    _scale = scale;
    // _layout() comes here on every resize and rebuild, so the pictures are scaled again only when
    // the scale differs from the one they were made at.
    if (_scaled_at == scale)
        return;
    _scaled_at = scale;
    _plate->setPixmap(scaled(_plate_art, scale));
    _plate->resize(QSize(PLATE_W, PLATE_H) * scale);
    _button_sheet = scaled(_button_art, scale);
    _digit_sheet = scaled(_digit_art, scale);
    const QPixmap close = scaled(_close_art, scale);
    const QSize bar = CLOSE_SIZE * scale;
    // The close picture holds two bars side by side, the normal one on the left and the pressed
    // one on the right. The cast holds because the constructor makes _close as a FaceButton.
    static_cast<FaceButton*>(_close)->set_faces(close.copy(QRect(QPoint(0, 0), bar)), close.copy(QRect(QPoint(bar.width(), 0), bar)));
    _close->setGeometry(QRect(CLOSE_POS * scale, bar));
    for (int n = 1; n <= BUTTONS; ++n)
        _buttons.at(n - 1)->setGeometry(QRect(button_pos(n) * scale, QSize(BTN, BTN) * scale));
    _display->setGeometry(QRect(SCREEN_RECT.topLeft() * scale, SCREEN_RECT.size() * scale));
    _show_faces();
    _show_display();
}

void ElevatorPanel::_show_faces() {
    const int side = BTN * _scale;
    // The sheet has one column per button and one row per Face value, so the order of the enum
    // must match the rows. The pressed picture comes from the LIT row whatever the button's state.
    auto cell = [&](int n, Face row) { return _button_sheet.copy((n - 1) * side, int(row) * side, side, side); };
    for (int n = 1; n <= BUTTONS; ++n)
        static_cast<FaceButton*>(_buttons.at(n - 1))->set_faces(cell(n, _faces.at(n - 1)), cell(n, LIT));
}

void ElevatorPanel::_show_display() {
    const QString text = display_text();
    const int s = _scale;
    QPixmap screen(SCREEN_RECT.size() * s);
    screen.fill(Qt::transparent);
    {
        QPainter p(&screen);
        // Each character takes 5 units of glyph and 1 of gap, and the last gap is not counted. At
        // scale 2, "^3F" is 3 * 12 - 2 = 34 pixels wide.
        const int pitch = 6 * s;
        const QSize glyph(5 * s, 7 * s);
        const int w = int(text.size()) * pitch - s;
        QPoint at((screen.width() - w) / 2, (screen.height() - glyph.height()) / 2);
        for (const QChar ch : text) {
            // The range test comes before the narrowing to char, which could otherwise turn a
            // wider character into a listed one. strchr also finds the closing zero for a null
            // character, hence the test of *found below.
            const char* found = ch.unicode() < 128 ? std::strchr(DIGIT_CHARS, char(ch.unicode())) : nullptr;
            if (found && *found)
                p.drawPixmap(at, _digit_sheet, QRect(QPoint(int(found - DIGIT_CHARS) * pitch, 0), glyph));
            at.rx() += pitch; // an unknown character still takes its place
        }
    }
    _display->setPixmap(screen);
}

QString ElevatorPanel::display_text() const {
    const QString number = _display_number > 0 ? QStringLiteral("%1F").arg(_display_number) : QStringLiteral("F");
    return _arrow + number;
}

QString ElevatorPanel::caption() const { return _caption->text(); }

void ElevatorPanel::_set_caption(const QString& text) { _caption->set_text(text); }

void ElevatorPanel::_layout() {
    const int lines = std::max(1, int(caption().count(u'\n')) + 1);
    const int caption_h = 22 * lines + 12;
    // The smaller of the two fits decides, rounded down to a whole number, but never below 2 even
    // if the plate then overruns a small window. The caption's estimated height, 78 pixels for
    // three lines, is set aside first.
    _use_scale(std::max(2, std::min((height() - caption_h - 24) / PLATE_H, (width() - 24) / PLATE_W)));
    const QSize plate = QSize(PLATE_W, PLATE_H) * _scale;
    const int top = std::max(8, (height() - plate.height() - caption_h) / 2);
    _plate->move((width() - plate.width()) / 2, top);
    const int caption_w = std::max(0, std::min(width() - 16, 520));
    // Wrapped lines may need more than the line count gives; the caption then grows downwards.
    const int caption_fit = std::max(caption_h, _caption->height_for(caption_w));
    // Only the caption uses the measured height; the scale and the plate's place rest on the
    // estimate, so a long wrapped text does not shift the plate.
    _caption->setGeometry((width() - caption_w) / 2, top + plate.height() + 10, caption_w, caption_fit);
}

void ElevatorPanel::_press(int n) {
    if (_travelling || n < 1 || n > BUTTONS)
        return;
    // The list is read afresh at the press, so the checks below go by the floors as they are now,
    // not as last drawn.
    const QJsonArray list = building();
    const int here = here_number();
    if (n == here) {
        _set_caption(tr("%1F · 지금 이 층이에요").arg(n));
        return;
    }
    if (n > list.size()) {
        _set_caption(tr("%1F 는 아직 없어요.\n다른 PC 에 quorvel 를 설치하고 같은 계정으로 로그인하면 이 층이 생겨요.").arg(n));
        _layout();
        return;
    }
    const QJsonObject f = list.at(n - 1).toObject();
    if (!f.value(QStringLiteral("online")).toBool()) {
        _set_caption(tr("%1F %2 의 PC 가 꺼져 있어 갈 수 없어요").arg(n).arg(PeerText::cut(json_text(f, "name"))));
        _layout();
        return;
    }
    // Blocks further presses during the ride, and stays set afterwards until open() clears it.
    _travelling = true;
    _faces[n - 1] = LIT;
    _show_faces();
    // An unknown current floor counts as going up. From floor 2 the display reads "^2F" towards 5
    // and "v2F" towards 1, as the number stays that of the starting floor.
    _arrow = (here == 0 || n > here) ? QStringLiteral("^") : QStringLiteral("v");
    _show_display();
    // The node is copied now, so a list that changes during the ride cannot change the
    // destination. The timer is tied to the panel and does not fire once that is destroyed.
    const QString node = json_text(f, "node");
    // Hiding the panel during the ride does not cancel it.
    QTimer::singleShot(TRAVEL_MS, this, [this, node] {
        hide();
        emit chosen(node);
    });
}

void ElevatorPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 140)); // the dim layer, black at 55 %
}

void ElevatorPanel::mousePressEvent(QMouseEvent* event) {
    // Presses land here only from outside the plate, which keeps its own, or through the caption,
    // which lets them pass. Accepting stops the press from reaching the parent.
    event->accept();
    close_panel();
}

void ElevatorPanel::resizeEvent(QResizeEvent*) { _layout(); }
