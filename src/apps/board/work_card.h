#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include <memory>

// One work on the board: a full-width button that draws its own lines (the title, who holds it, its
// lanes and its note) with a left edge in its column's colour. The text is laid out once per change of
// text or width, never per paint, so a board of hundreds of works opens and ticks cheaply.
class WorkCard : public QAbstractButton {
    Q_OBJECT

public:
    struct Line {
        QString text;
        QColor color;
        int size = 12;
        int max_lines = 0; // 0: as many as it takes
        bool operator==(const Line& o) const {
            return text == o.text && color == o.color && size == o.size && max_lines == o.max_lines;
        }
    };

    static constexpr int MIN_H = 64;
    static constexpr int PAD = 8;
    static constexpr int EDGE = 4;

    explicit WorkCard(QWidget* parent = nullptr);
    ~WorkCard() override;

    // The lines to draw; laid out again only when they differ from the ones drawn.
    void set_lines(const QList<Line>& lines, const QColor& edge);
    [[nodiscard]] const QList<Line>& lines() const { return _lines; }
    // The lines' texts in order, as they read.
    [[nodiscard]] QStringList texts() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int w) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    struct Laid {
        std::unique_ptr<QTextLayout> layout;
        int height = 0;
    };
    // Lays the lines out for the text width `w` (cached).
    int _lay_out(int w) const;

    QList<Line> _lines;
    QColor _edge;
    bool _hover = false;
    mutable int _laid_w = -1;
    mutable int _laid_h = 0;
    mutable std::vector<Laid> _laid;
};
