/*
 * Finds shortest walkable routes on a cell grid stored row by row in one flat array. find_path()
 * reads the solid flags and keeps its working arrays local, so a search leaves the grid unchanged.
 * Mark writes temporary flags through set_solid() and puts the old ones back in its destructor, so
 * it must outlive the search that relies on it and must not outlive the grid.
 */
#include "world/grid.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <tuple>
#include <vector>

// A negative width or height becomes 0, which gives a grid where every cell counts as solid.
Grid::Grid(QSize size) : _size(size.expandedTo(QSize(0, 0))), _solid(_size.width() * _size.height(), false) {}

bool Grid::is_solid(QPoint c) const { return !contains(c) || _solid[_index(c)]; }

void Grid::set_solid(QPoint c, bool solid) {
    if (contains(c))
        _solid[_index(c)] = solid;
}

QList<QPoint> Grid::find_path(QPoint from, QPoint to) const {
    if (is_solid(from) || is_solid(to))
        return {};
    if (from == to)
        return {from};

    const int count = _size.width() * _size.height();
    // The distance without obstacles never exceeds the steps really left, so the route is shortest
    // once the goal is closed.
    const auto h = [to](QPoint c) { return std::abs(c.x() - to.x()) + std::abs(c.y() - to.y()); };
    // A cost of -1 means not reached yet; in came_from, -1 marks the start and ends the walk back.
    std::vector<int> cost(count, -1);
    std::vector<int> came_from(count, -1);
    std::vector<bool> closed(count, false);
    // (estimated total, insertion order, cell index): the earliest of equal estimates is opened first,
    // so the same grid always gives the same path.
    using Entry = std::tuple<int, int, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    int order = 0;
    const int start = _index(from);
    const int goal = _index(to);
    cost[start] = 0;
    open.emplace(h(from), order++, start);

    static constexpr QPoint STEPS[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!open.empty()) {
        const int current = std::get<2>(open.top());
        open.pop();
        // A cheaper route queues a cell again rather than changing its old entry, so leftovers are
        // skipped here.
        if (closed[current])
            continue;
        closed[current] = true;
        if (current == goal)
            break;
        // Reverses _index(): with width 5, cell (3, 2) is 13, and 13 % 5 = 3, 13 / 5 = 2.
        const QPoint c(current % _size.width(), current / _size.width());
        for (const QPoint step : STEPS) {
            const QPoint n = c + step;
            if (is_solid(n))
                continue;
            const int ni = _index(n);
            const int g = cost[current] + 1;
            if (closed[ni] || (cost[ni] >= 0 && cost[ni] <= g))
                continue;
            cost[ni] = g;
            came_from[ni] = current;
            open.emplace(g + h(n), order++, ni);
        }
    }
    if (!closed[goal])
        return {};

    QList<QPoint> path;
    // The links lead from goal to start, hence the reversal afterwards.
    for (int i = goal; i != -1; i = came_from[i])
        path.append(QPoint(i % _size.width(), i / _size.width()));
    std::reverse(path.begin(), path.end());
    return path;
}

Grid::Mark::~Mark() {
    // Order matters when a cell is marked twice: walkable, then solid, then walkable again saves
    // false, then true; undoing backwards ends on the original false.
    for (auto it = _saved.crbegin(); it != _saved.crend(); ++it)
        _grid.set_solid(it->first, it->second);
}

void Grid::Mark::_set(QPoint c, bool solid) {
    if (!_grid.contains(c))
        return;
    _saved.append({c, _grid.is_solid(c)});
    _grid.set_solid(c, solid);
}
