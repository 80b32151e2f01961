// The y-ordered draw list: object tiles by their cell, figures by their position, ties by the order
// they were added, layers above everything, culling to a view, and drawables that leave by themselves.
#include "world/draw_list.h"

#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// A minimal drawable whose sort position, visibility and layer are set by the test. Its y and
// shown members stay public so that a test can change them while the figure is in a list.
class Figure : public Drawable {
public:
    Figure(QString name, double y, int layer = 0) : name(std::move(name)), y(y), _layer(layer) {}
    QString name;
    double y;
    bool shown = true;
    void draw(QPainter&, const Camera&) const override {}
    double sort_y() const override { return y; }
    // The x range is fixed at 84..116, and only the vertical range follows y: y = 40 gives 10..42.
    // Culling tests must therefore place their view around x = 100.
    QRectF bounds() const override { return {100 - 16, y - 30, 32, 32}; }
    bool is_visible() const override { return shown; }
    int layer() const override { return _layer; }

private:
    int _layer;
};

// Turns the sorted items into names that can be compared. Items carry no name for a tile, so it is
// looked up by cell. The cast holds only because these tests add nothing but Figure objects. The
// default empty view means no culling.
QStringList names(const DrawList& list, const QHash<QPoint, QString>& tile_names, const QRectF& view = {}) {
    QStringList out;
    for (const DrawList::Item& it : list.sorted(view))
        out << (it.is_tile() ? tile_names.value(it.cell) : static_cast<const Figure*>(it.drawable)->name);
    return out;
}
} // namespace

class TestDrawList : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs order() once for each row here. Cells are 32 units high and a tile sorts at the
    // middle of its row, so row 4 sorts at 4 * 32 + 16 = 144: a boss at 120 comes before that
    // desk, one at 184 after it.
    void order_data() {
        // Entries in the order they are added: "name#cx,cy" an object tile, "name@y" a figure, "name@y^1"
        // a figure in layer 1.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("standing above a desk: behind it")
            << QStringList{u"desk#3,4"_s, u"boss@120"_s} << QStringList{u"boss"_s, u"desk"_s};
        QTest::newRow("standing below a desk: in front")
            << QStringList{u"desk#3,4"_s, u"boss@184"_s} << QStringList{u"desk"_s, u"boss"_s};
        QTest::newRow("sitting sideways: in front of the chair")
            << QStringList{u"chair#2,4"_s, u"emp@148"_s} << QStringList{u"chair"_s, u"emp"_s};
        QTest::newRow("sitting facing down: between chair and desk")
            << QStringList{u"chair#3,3"_s, u"desk#3,4"_s, u"emp@130"_s}
            << QStringList{u"chair"_s, u"emp"_s, u"desk"_s};
        // Row 3 sorts at 3 * 32 + 16 = 112, exactly the figure's y, so only the order of adding
        // decides.
        QTest::newRow("tie: tile added first")
            << QStringList{u"t#0,3"_s, u"a@112"_s} << QStringList{u"t"_s, u"a"_s};
        QTest::newRow("tie: figure added first")
            << QStringList{u"a@112"_s, u"t#0,3"_s, u"b@112"_s} << QStringList{u"a"_s, u"t"_s, u"b"_s};
        QTest::newRow("tie: laptop before the figure made later")
            << QStringList{u"laptop@148"_s, u"emp@148"_s} << QStringList{u"laptop"_s, u"emp"_s};
        // The marker has the smallest y, 0, yet comes last because layer outranks y. Within layer
        // 0, the boss at 300 still precedes the tile at 9 * 32 + 16 = 304.
        QTest::newRow("a higher layer above everything")
            << QStringList{u"marker@0^1"_s, u"boss@300"_s, u"p#9,9"_s}
            << QStringList{u"boss"_s, u"p"_s, u"marker"_s};
        QTest::newRow("rows of tiles by row, then by order")
            << QStringList{u"b#5,2"_s, u"a#1,2"_s, u"c#0,1"_s} << QStringList{u"c"_s, u"b"_s, u"a"_s};
    }
    void order() {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, order);
        DrawList list;
        // Owns the figures, since the list is given raw pointers. Holding them by unique_ptr keeps
        // their addresses fixed when the vector grows.
        std::vector<std::unique_ptr<Figure>> figures;
        QHash<QPoint, QString> tiles;
        for (const QString& e : entries) {
            if (e.contains(QLatin1Char('#'))) {
                const QString name = e.section(QLatin1Char('#'), 0, 0);
                const QStringList xy = e.section(QLatin1Char('#'), 1).split(QLatin1Char(','));
                const QPoint cell(xy.at(0).toInt(), xy.at(1).toInt());
                // Keyed by cell, so two tiles of one row in the same cell would both show the
                // later name. Test entries need distinct cells.
                tiles.insert(cell, name);
                list.add_tile(cell, 1);
            } else {
                const QString name = e.section(QLatin1Char('@'), 0, 0);
                const QString rest = e.section(QLatin1Char('@'), 1);
                // Without a "^" part the second section is empty and toInt() yields 0, the default
                // layer.
                figures.push_back(std::make_unique<Figure>(name,
                                                           rest.section(QLatin1Char('^'), 0, 0).toDouble(),
                                                           rest.section(QLatin1Char('^'), 1).toInt()));
                list.add(figures.back().get());
            }
        }
        QCOMPARE(names(list, tiles), order);
    }

    void moving_figures_resort() {
        DrawList list;
        list.add_tile(QPoint(3, 4), 0);
        Figure boss(QStringLiteral("boss"), 120);
        list.add(&boss);
        const QHash<QPoint, QString> tiles{{QPoint(3, 4), QStringLiteral("desk")}};
        QCOMPARE(names(list, tiles), (QStringList{u"boss"_s, u"desk"_s}));
        // The list is not told about the change, so the next sorted() call has to use the current
        // y: 184 is now past the desk's 144.
        boss.y = 184; // walked round the desk
        QCOMPARE(names(list, tiles), (QStringList{u"desk"_s, u"boss"_s}));
    }

    void membership() {
        DrawList list;
        auto a = std::make_unique<Figure>(QStringLiteral("a"), 50);
        Figure b(QStringLiteral("b"), 50);
        list.add(a.get());
        list.add(&b);
        // Both figures have y 50, so a second entry or a move to the end would show up in the
        // count or the order below.
        list.add(a.get()); // again: keeps its first place
        QCOMPARE(list.drawables(), 2);
        QCOMPARE(names(list, {}), (QStringList{u"a"_s, u"b"_s}));
        a.reset(); // a destroyed drawable leaves by itself
        QCOMPARE(list.drawables(), 1);
        {
            // The inner scope destroys this list while b is still alive and a member of it.
            DrawList other;
            other.add(&b); // moves over
            QCOMPARE(list.drawables(), 0);
            QVERIFY(other.contains(&b));
        }
        QVERIFY(!list.contains(&b)); // the list went first; b is free again
        list.add(&b);
        QVERIFY(list.contains(&b));
        list.add_tile(QPoint(0, 0), -1); // no tile
        QCOMPARE(list.tiles(), 0);
    }

    // The view spans x 32..96 and y 0..64. The first figure overlaps it in x 84..96, the second
    // starts at y 370, and the third would overlap but is not visible.
    void culling() {
        DrawList list;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                list.add_tile(QPoint(x, y), 0);
        Figure inside(QStringLiteral("in"), 40); // bounds x 84..116, y 10..42
        Figure outside(QStringLiteral("out"), 400);
        Figure hidden(QStringLiteral("hidden"), 40);
        hidden.shown = false;
        for (Figure* f : {&inside, &outside, &hidden})
            list.add(f);
        // A view over cells (1, 0)..(2, 1), exactly on cell edges: touching cells are not in it.
        const auto items = list.sorted(QRectF(32, 0, 64, 64));
        int tiles = 0;
        QStringList figs;
        // The void casts give both branches the same type, which the conditional operator needs
        // here.
        for (const auto& it : items)
            it.is_tile() ? void(++tiles) : void(figs << static_cast<const Figure*>(it.drawable)->name);
        QCOMPARE(tiles, 4);
        QCOMPARE(figs, QStringList{u"in"_s});
        // The 2 are the figures inside and outside the view; the hidden one is left out even
        // without culling.
        QCOMPARE(list.sorted().size(), 16 + 2); // without a view everything visible
    }
};

// Runs the tests without a GUI application, which is enough because nothing here paints.
QTEST_GUILESS_MAIN(TestDrawList)
#include "tst_draw_list.moc"
