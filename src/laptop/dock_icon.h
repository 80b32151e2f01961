#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

// One app icon of the laptop's dock or the phone's home grid: a rounded square in the app's colour
// with a white glyph, a running dot under it and an unread badge at its corner. The title under the
// square is painted by the shelf that holds the icon (IconShelf), so that it may spread into the gaps
// between icons instead of being clipped at the icon's edge.
class DockIcon : public QWidget {
    Q_OBJECT

public:
    DockIcon(const QString& title, const QColor& color, const QString& glyph, QWidget* parent = nullptr);

    QString title;
    QColor color;
    QString glyph;

    void set_icon_size(int v);
    [[nodiscard]] int icon_size() const { return _size; }
    void set_label_room(int v);
    [[nodiscard]] int label_room() const { return _label_room; }
    void set_badge(int n);
    [[nodiscard]] int badge() const { return _badge; }
    void set_running(bool on);
    [[nodiscard]] bool running() const { return _running; }

    // The badge's text for a count: the count, or "99+" from 100 on; "" for none.
    [[nodiscard]] static QString badge_text(int n);
    // The title's pixel size: 12, shrunk by one down to 9 while the title is wider than the room.
    [[nodiscard]] int title_font_size() const;
    // Paints the title centred under the square; origin is the icon's top left in the painter.
    void paint_title(QPainter& p, QPoint origin) const;
    // Paints a glyph in white over a square of side `side` at the painter's origin.
    static void paint_glyph(QPainter& p, const QString& glyph, const QString& title, const QColor& color, double side);

    // Room above the square for the badge, which sits on the square's upper right corner.
    static constexpr int TOP = 8;
    [[nodiscard]] QSize sizeHint() const override { return minimumSize() + QSize(0, TOP); }

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    [[nodiscard]] double _title_room() const { return width() - 4 + _label_room; }

    int _size = 48;
    int _label_room = 0;
    int _badge = 0;
    bool _running = false;
    bool _held = false;
};

// A row of the dock or the home grid: a see-through box that paints the titles of the icons it holds.
class IconShelf : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override;
};
