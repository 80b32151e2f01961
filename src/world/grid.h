#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QVector>
#include <utility>

// A grid of cells for path searches: A* over the four edge neighbours (no diagonals), every step
// costing one. A cell is walkable or solid; `Mark` changes cells for the length of one search and puts
// them back when it goes out of scope.
class Grid {
public:
    Grid() = default;
    explicit Grid(QSize size);

    [[nodiscard]] QSize size() const { return _size; }
    [[nodiscard]] bool contains(QPoint c) const {
        return c.x() >= 0 && c.y() >= 0 && c.x() < _size.width() && c.y() < _size.height();
    }
    // Cells outside the grid count as solid.
    [[nodiscard]] bool is_solid(QPoint c) const;
    void set_solid(QPoint c, bool solid);

    // The cells from `from` to `to`, both included; [from] when they are the same cell. Empty when either
    // lies outside the grid or is solid, or when `to` cannot be reached.
    [[nodiscard]] QList<QPoint> find_path(QPoint from, QPoint to) const;

    // Cells made solid or walkable while the mark lives; restored in reverse order when it ends.
    class Mark {
    public:
        explicit Mark(Grid& grid) : _grid(grid) {}
        ~Mark();
        Mark(const Mark&) = delete;
        Mark& operator=(const Mark&) = delete;

        void solid(QPoint c) { _set(c, true); }
        void walkable(QPoint c) { _set(c, false); }

    private:
        void _set(QPoint c, bool solid);
        Grid& _grid;
        QList<std::pair<QPoint, bool>> _saved;
    };

private:
    [[nodiscard]] int _index(QPoint c) const { return c.y() * _size.width() + c.x(); }

    QSize _size{0, 0};
    QVector<bool> _solid;
};
