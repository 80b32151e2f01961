// The on-screen controls and the action menu of the office view: the ring's slots, the panel, several
// fingers at once, the mouse on desktops and touch screens, the phone button's place, the scripted walk.
#include "core/app_paths.h"
#include "world/boss.h"
#include "world/controls.h"
#include "world/employee.h"
#include "world/world_view.h"

#include <QLabel>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtMath>
#include <QtTest>
#include <memory>

namespace {
// Builds one menu entry in the JSON form that set_menu() takes. The colour may be a text such as
// "#ff9999" or an array of three numbers from 0 to 1.
QJsonObject action(const QString& id, const QString& label, const QJsonValue& colour = {}) {
    QJsonObject a{{QStringLiteral("id"), id}, {QStringLiteral("label"), label}};
    if (!colour.isUndefined())
        a.insert(QStringLiteral("color"), colour);
    return a;
}

// Ids and labels are numbered from 0, so no two entries are alike; 0 gives an empty menu.
QJsonArray actions(int n) {
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(action(QStringLiteral("a%1").arg(i), QStringLiteral("A%1").arg(i)));
    return out;
}

// Turns an angle into an offset on screen. Since y grows downward, 180 is left and 270 is straight
// up: polar(79, 270) is (0, -79).
QPointF polar(double radius, double degrees) {
    const double r = qDegreesToRadians(degrees);
    return radius * QPointF(std::cos(r), std::sin(r));
}

// The exact middle in the parent's coordinates. QRectF keeps it at 29 for a button 58 wide, where
// QRect::center() would round down to 28.
QPointF centre(const QWidget* w) {
    return QRectF(w->geometry()).center();
}
// The middle as a whole pixel in the parent's coordinates, which is what touch events sent to the
// view need.
QPoint centre_point(const QWidget* w) {
    return w->pos() + QPoint(w->width() / 2, w->height() / 2);
}

// Compares the two axes separately, not the distance. The default of one pixel allows for widgets
// sitting on whole pixels; joystick vectors run from -1 to 1 and need a far smaller tolerance.
bool near(QPointF a, QPointF b, double tolerance = 1.0) {
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

// Sets OFFICE_JOYSTICK for the views made while it lives.
struct JoystickEnv {
    // Switching off also removes a value that came from the shell that started the tests, so the
    // rows without a joystick do not depend on it.
    explicit JoystickEnv(bool on) {
        if (on)
            qputenv("OFFICE_JOYSTICK", "1");
        else
            qunsetenv("OFFICE_JOYSTICK");
    }
    // Leaves the variable unset for the next view, whichever way it was set.
    ~JoystickEnv() { qunsetenv("OFFICE_JOYSTICK"); }
};
} // namespace

// The tests share the temporary user folder and the touch device, and make their own view. A test
// that needs fingers calls touch_screen() before view(), so the view finds a touch screen when it
// is made. In the others the joystick can still be switched on through the environment.
class TestControls : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    // A touch screen exists only while a test holds one: the mouse rules and the touch UI depend on it.
    std::unique_ptr<QPointingDevice> _touch;

    // Makes a view of the given size and waits until it is on screen, as the tests read real
    // geometry and visibility. The environment variable is set just until this returns. A window
    // that never appears gives null, so callers check the result first.
    std::unique_ptr<WorldView> view(QSize size, bool joystick = false) {
        JoystickEnv env(joystick);
        auto v = std::make_unique<WorldView>();
        v->resize(size);
        v->show();
        if (!QTest::qWaitForWindowExposed(v.get()))
            return nullptr;
        return v;
    }

    // Makes the device on first use and returns the same one for the rest of the test. The
    // unique_ptr owns it, and callers must not delete it.
    QPointingDevice* touch_screen() {
        if (!_touch)
            _touch.reset(QTest::createTouchDevice());
        return _touch.get();
    }

private slots:
    void initTestCase() {
        // Points the app at a temporary folder, so a run neither reads nor changes the user's own
        // files.
        AppPaths::set_user_dir(_dir.path());
        // The desktop tests rely on there being no touch screen. On a machine that has one the run
        // stops here, with a clear cause, instead of failing in many places.
        QVERIFY(!TouchControl::has_touch_screen());
    }
    // Qt Test calls this after each test and each row, so the next one starts as a desktop again.
    void cleanup() { _touch.reset(); }

    // --- the ring ---------------------------------------------------------------------------------------

    void ring_slots_data() {
        // A row gives the size of the view, the controls that take up room, the number of actions
        // and the places expected for their buttons, in order.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("joystick");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QPointF>>("offsets"); // from the poke button's centre

        // The poke button has a radius of 44 and a ring button one of 29, together 73, so a
        // distance of 79 leaves 6 pixels between them. The further rings lie at 141 and 203, each
        // 62 out: a button of 58 and a gap of 4.
        QTest::newRow("one straight above")
            << QSize(1280, 720) << false << false << 1 << QList<QPointF>{polar(79, 270)};
        QTest::newRow("four") << QSize(1280, 720) << false << false << 4
                              << QList<QPointF>{polar(79, 270), polar(79, 225), polar(79, 180),
                                                polar(141, 270)};
        // The phone button, 72 wide, sits 80 to the left of the poke button. The slot at 225
        // degrees is about (-56, -56), some 61 from the phone's centre, less than the radii 36 and
        // 29 together. It and the slot at 180 are passed over, and the ring goes on at 141.
        QTest::newRow("phone blocks the inner left")
            << QSize(1280, 720) << false << true << 4
            << QList<QPointF>{polar(79, 270), polar(141, 270), polar(141, 245), polar(141, 220)};
        // In a view 260 wide the joystick's centre is at (76, 524) and the poke button's at (204,
        // 524). The slot at 225 degrees lands near (148, 468), about 91 from the joystick, while
        // the radii 64 and 29 make 93, so the two would overlap.
        QTest::newRow("joystick blocks the lower left")
            << QSize(260, 600) << true << false << 4
            << QList<QPointF>{polar(79, 270), polar(141, 270), polar(141, 245), polar(203, 265)};
        // The full order: three places on the inner ring, then five on the middle one and five on
        // the outer one, each ring filled from the top towards the left.
        QList<QPointF> all = {polar(79, 270),  polar(79, 225),  polar(79, 180),  polar(141, 270),
                              polar(141, 245), polar(141, 220), polar(141, 195), polar(141, 170),
                              polar(203, 265), polar(203, 245), polar(203, 225), polar(203, 205),
                              polar(203, 185)};
        QList<QPointF> overflow = all;
        // When the slots run out, the next buttons go 60 above the one before, which is the
        // button's 58 and a gap of 2. No action is dropped.
        overflow << all.last() - QPointF(0, 60) << all.last() - QPointF(0, 120);
        QTest::newRow("thirteen slots, then stacked 60 up")
            << QSize(1280, 720) << false << false << 15 << overflow;
        // Only the inner top slot is inside a short view; the rest stack over it, even beyond the edge.
        // Slots that leave the view are skipped; what finds none stacks over the one before.
        QTest::newRow("the view's edge")
            << QSize(120, 600) << false << false << 5
            << QList<QPointF>{polar(79, 270), polar(141, 270), polar(203, 265),
                              polar(203, 265) - QPointF(0, 60), polar(203, 265) - QPointF(0, 120)};
    }
    void ring_slots() {
        QFETCH(QSize, size);
        QFETCH(bool, joystick);
        QFETCH(bool, phone);
        QFETCH(int, count);
        QFETCH(QList<QPointF>, offsets);
        auto v = view(size, joystick);
        QVERIFY(v);
        // Without a touch screen, the environment variable alone decides whether this counts as a
        // touch UI.
        QCOMPARE(v->is_touch_ui(), joystick);
        // Set before the menu, because a visible phone button takes slots from the ring.
        v->set_phone_allowed(phone);
        v->set_menu(QStringLiteral("chair"), QString(), QString(), actions(count));
        const QList<ActionButton*> ring = v->ring();
        QCOMPARE(ring.size(), offsets.size());
        // Offsets from the poke button stay the same whatever corner of the view the controls are
        // moved to.
        const QPointF c = centre(v->poke_button());
        for (int i = 0; i < ring.size(); ++i) {
            QVERIFY2(near(centre(ring[i]) - c, offsets[i]), qPrintable(QStringLiteral("button %1 at %2,%3")
                                                                           .arg(i)
                                                                           .arg((centre(ring[i]) - c).x())
                                                                           .arg((centre(ring[i]) - c).y())));
            QVERIFY(ring[i]->isVisible());
            QCOMPARE(ring[i]->size(), QSize(58, 58));
        }
    }

    void ring_follows_the_poke_button() {
        auto v = view(QSize(1280, 720));
        QVERIFY(v);
        v->set_menu(QStringLiteral("chair"), QString(), QString(), actions(2));
        // Disabled input hides the ring but keeps its buttons; the same menu comes back below
        // without another set_menu().
        v->set_input_enabled(false);
        QVERIFY(v->poke_rect().isNull());
        for (ActionButton* b : v->ring())
            QVERIFY(b->isHidden());
        v->set_input_enabled(true);
        for (ActionButton* b : v->ring())
            QVERIFY(!b->isHidden());
    }

    // A button is known by its key, made of id, label and colour. A change in the header or in a
    // hint replaces the panel alone, so ring buttons are not swapped under a finger that is
    // holding one.
    void rebuild_only_when_keys_change_data() {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QJsonArray>("actions");
        QTest::addColumn<bool>("rebuilt");
        const QJsonArray base{action(QStringLiteral("work"), QStringLiteral("업무"))};
        QTest::newRow("header only") << QStringLiteral("other") << base << false;
        QTest::newRow("a hint added")
            << QStringLiteral("head")
            << QJsonArray{base.at(0), QJsonObject{{QStringLiteral("label"), QStringLiteral("note")}}}
            << false;
        QTest::newRow("label") << QStringLiteral("head")
                               << QJsonArray{action(QStringLiteral("work"), QStringLiteral("일"))} << true;
        QTest::newRow("colour") << QStringLiteral("head")
                                << QJsonArray{action(QStringLiteral("work"), QStringLiteral("업무"),
                                                     QStringLiteral("#99ff99"))}
                                << true;
        QTest::newRow("one more") << QStringLiteral("head")
                                  << QJsonArray{base.at(0), action(QStringLiteral("x"), QStringLiteral("X"))}
                                  << true;
    }
    void rebuild_only_when_keys_change() {
        QFETCH(QString, header);
        QFETCH(QJsonArray, actions);
        QFETCH(bool, rebuilt);
        auto v = view(QSize(1280, 720));
        QVERIFY(v);
        const QString name = QStringLiteral("kim");
        v->set_menu(QStringLiteral("employee"), name, QStringLiteral("head"),
                    {action(QStringLiteral("work"), QStringLiteral("업무"))});
        // A QPointer becomes null when its object is deleted, so it can tell a kept button from a
        // replaced one later on.
        const QPointer<ActionButton> before = v->ring().value(0);
        const QPointer<QWidget> panel = v->menu_panel();
        QVERIFY(before && panel);

        // The same call again changes nothing.
        v->set_menu(QStringLiteral("employee"), name, QStringLiteral("head"),
                    {action(QStringLiteral("work"), QStringLiteral("업무"))});
        QCOMPARE(v->menu_panel(), panel.data());
        QCOMPARE(v->ring().value(0), before.data());

        v->set_menu(QStringLiteral("employee"), name, header, actions);
        QCOMPARE(v->ring().value(0) != before.data(), rebuilt);
        QVERIFY(v->menu_panel() != panel.data()); // the signature changed
        // Replaced widgets may be waiting for a deferred delete, which needs its event delivered.
        // After this the QPointers show what was really thrown away: the panel in all rows, the
        // button just when its key changed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(before.isNull(), rebuilt);
        QVERIFY(panel.isNull());
        int live = 0;
        // Entries without an id are hints and get no button, so they are left out of the expected
        // count.
        for (const QJsonValue& a : actions)
            live += a.toObject().contains(QStringLiteral("id")) ? 1 : 0;
        QCOMPARE(v->ring().size(), live);
    }

    void colours_tint_the_buttons() {
        auto v = view(QSize(1280, 720));
        QVERIFY(v);
        // The four forms a colour can take: three fractions, a hex text, a text that names no
        // colour, and none given.
        v->set_menu(QStringLiteral("chair"), QString(), QString(),
                    {action(QStringLiteral("a"), QStringLiteral("A"), QJsonArray{0.6, 1, 0.6}),
                     action(QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("#ff9999")),
                     action(QStringLiteral("c"), QStringLiteral("C"), QStringLiteral("not a colour")),
                     action(QStringLiteral("d"), QStringLiteral("D"))});
        const auto ring = v->ring();
        QCOMPARE(ring.size(), 4);
        QCOMPARE(ring[0]->tint(), QColor::fromRgbF(0.6f, 1.0f, 0.6f));
        QCOMPARE(ring[1]->tint(), QColor(0xff, 0x99, 0x99));
        // A colour that cannot be read falls back to the default tint; the button is still made.
        QCOMPARE(ring[2]->tint(), ActionButton::DEFAULT_TINT);
        QCOMPARE(ring[3]->tint(), ActionButton::DEFAULT_TINT);
        QCOMPARE(ring[0]->toolTip(), QStringLiteral("A"));
        // The key holds the colour as it was sent, an array as compact JSON, and not the tint
        // worked out from it. Without a colour its last part is empty.
        QCOMPARE(ring[0]->key(), QStringLiteral("a|A|[0.6,1,0.6]"));
        QCOMPARE(ring[3]->key(), QStringLiteral("d|D|"));
    }

    // --- the panel --------------------------------------------------------------------------------------

    void disabled_only_menu_shows_the_hint_and_no_ring() {
        auto v = view(QSize(1280, 720));
        QVERIFY(v);
        QJsonObject off = action(QStringLiteral("work"), QStringLiteral("업무 중"));
        // The entry keeps its id but loses its button: a disabled action is shown as a line of
        // text in the panel.
        off.insert(QStringLiteral("disabled"), true);
        v->set_menu(QStringLiteral("employee"), QStringLiteral("kim"), QStringLiteral("김 대리"), {off});
        QVERIFY(v->ring().isEmpty());
        QWidget* panel = v->menu_panel();
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        // Clicks on the panel go through to the world behind it.
        QVERIFY(panel->testAttribute(Qt::WA_TransparentForMouseEvents));
        QStringList texts;
        // Hidden labels hold no visible text, so they are left out of the comparison.
        for (QLabel* l : panel->findChildren<QLabel*>())
            if (!l->isHidden())
                texts << l->text();
        QCOMPARE(texts, (QStringList{QStringLiteral("김 대리"), QStringLiteral("업무 중")}));
        QVERIFY(panel->width() >= 150 + 12);
        // Beneath the controls.
        const QObjectList kids = v->children();
        // Among sibling widgets the later child is drawn on top. The panel must come before the
        // buttons, or it would cover them where they meet.
        QVERIFY(kids.indexOf(panel) < kids.indexOf(v->poke_button()));
    }

    // The header is an employee's display name from the server: markup in it is shown as typed, never
    // laid out.
    void the_panel_shows_markup_as_typed() {
        auto v = view(QSize(1280, 720));
        QVERIFY(v);
        const QString name = QStringLiteral("김<br>대리<br><b>팀장</b>");
        const QString label = QStringLiteral("<b>업무</b><br>중");
        QJsonObject off = action(QStringLiteral("work"), label);
        off.insert(QStringLiteral("disabled"), true);
        v->set_menu(QStringLiteral("employee"), QStringLiteral("kim"), name, {off});
        QWidget* panel = v->menu_panel();
        QVERIFY(panel && panel->isVisible());
        QStringList texts;
        for (QLabel* l : panel->findChildren<QLabel*>()) {
            if (l->isHidden())
                continue;
            texts << l->text();
            const int one_line_width = 4000; // wide enough for the whole text on one line
            // text() returns the same markup whether or not it is rendered, so the height has to
            // show the difference. Rendered, the <br> tags would make three lines of the name and
            // two of the label. A wrapping label is asked for its height at a fixed large width,
            // because its size hint may break even plain text.
            const int height = l->wordWrap() ? l->heightForWidth(one_line_width) : l->sizeHint().height();
            QVERIFY2(height < 2 * QFontMetrics(l->font()).lineSpacing(), qPrintable(l->text()));
        }
        QCOMPARE(texts, (QStringList{name, label}));
    }

    void chair_menu_without_header_has_no_panel() {
        auto v = view(QSize(1280, 720));
        QVERIFY(v);
        v->set_menu(QStringLiteral("chair"), QString(), QString(),
                    {action(QStringLiteral("sit"), QStringLiteral("앉기"))});
        // Both answers are fine, no panel or a hidden one: with no header and no hint there is
        // nothing to show.
        QVERIFY(!v->menu_panel() || v->menu_panel()->isHidden());
        QCOMPARE(v->ring().size(), 1);
        QVERIFY(near(centre(v->ring()[0]) - centre(v->poke_button()), QPointF(0, -79)));
        // A missing id makes a hint; then the panel shows.
        v->set_menu(QStringLiteral("chair"), QString(), QString(),
                    {action(QStringLiteral("sit"), QStringLiteral("앉기")),
                     QJsonObject{{QStringLiteral("label"), QStringLiteral("info")}}});
        QVERIFY(v->menu_panel() && v->menu_panel()->isVisible());
        QCOMPARE(v->ring().size(), 1);
    }

    void clear_menu_keeps_the_push_target() {
        auto v = view(QSize(1280, 720));
        QVERIFY(v);
        v->set_menu(QStringLiteral("employee"), QStringLiteral("kim"), QStringLiteral("kim"),
                    {action(QStringLiteral("dismiss"), QStringLiteral("자리로"))});
        // The employee menu makes its employee the target of a push, apart from whether he can be
        // pushed at the moment.
        QCOMPARE(v->push_target(), QStringLiteral("kim"));
        // Nobody to push on this floor: the button keeps poking.
        QCOMPARE(v->poke_button()->label(), QStringLiteral("건드리기"));
        QVERIFY(!v->poke_button()->is_push());
        v->clear_menu();
        // Clearing takes away kind, name, panel and ring, but the target stays. Only another menu
        // that is not an employee's replaces it.
        QCOMPARE(v->push_target(), QStringLiteral("kim"));
        QVERIFY(v->menu_kind().isEmpty() && v->menu_name().isEmpty());
        QVERIFY(!v->menu_panel());
        QVERIFY(v->ring().isEmpty());
        v->set_menu(QStringLiteral("laptop"), QStringLiteral("kim"), QStringLiteral("kim"),
                    {action(QStringLiteral("dismiss"), QStringLiteral("자리로"))});
        QVERIFY(v->push_target().isEmpty()); // only the employee menu pushes
    }

    void panel_goes_below_the_desk_when_it_does_not_fit_above() {
        auto v = view(QSize(1280, 720));
        QVERIFY(v);
        // The zoom is known once the view has been laid out; before that world_to_local() gives no
        // useful position.
        QTRY_VERIFY(v->zoom() > 0);
        Boss* boss = v->office().boss;
        QVERIFY(boss);
        // In world units, so it has to be converted again whenever the camera or the reserved bars
        // change.
        const QPointF anchor = v->office().boss_desk_anchor();
        // Places the menu anew with the camera settled; the anchor in view units.
        int serial = 0;
        // The new number in the header changes the menu's signature, so the panel is built and
        // placed again. The camera jumps to the boss first, as a camera still gliding would move
        // the anchor between placing and measuring. The panel is a new widget after this, and the
        // pointer to it must be fetched again.
        const auto place = [&] {
            boss->camera.jump(boss->position);
            v->set_menu(QStringLiteral("boss_laptop"), QString(), QStringLiteral("책상 %1").arg(++serial),
                        {});
            return v->world_to_local(anchor);
        };
        QPointF p = place();
        QWidget* panel = v->menu_panel();
        QVERIFY(panel && panel->isVisible());
        // Centred on the anchor and kept 4 pixels from both edges. The inner max() keeps the upper
        // limit from falling below the lower one when the panel is wider than the view, which
        // std::clamp does not allow.
        const double x =
            std::clamp(p.x() - panel->width() / 2.0, 4.0, std::max(4.0, v->width() - panel->width() - 4.0));
        QVERIFY(std::abs(panel->x() - x) <= 1);
        // The panel prefers to end 6 pixels above the anchor. This is checked only if it fits
        // there, which depends on the map and the window.
        const double above = p.y() - 6 - panel->height();
        if (above >= 4 && above <= v->height() - panel->height() - 4)
            QVERIFY(std::abs(panel->y() - above) <= 1);

        // A top bar that leaves no room above: under the anchor, kept inside the band.
        double top = 0;
        // Lets the top bar grow by 16 until the panel has no room above. The reserved space can
        // move the picture as well, so the anchor is measured again in each round. The limit near
        // the view's height makes sure the loop ends.
        while (top < v->height() - 60.0 && v->world_to_local(anchor).y() - 6 - panel->height() >= top + 4) {
            top += 16;
            v->set_reserved(top, 0);
            p = place();
            panel = v->menu_panel();
        }
        // Confirms that the loop ended for lack of room and not at its limit.
        QVERIFY(p.y() - 6 - panel->height() < top + 4);
        // Below the desk it starts 6 under the anchor. If that is too low it moves up, but not
        // beyond 4 pixels under the bar.
        const double expected =
            std::clamp(p.y() + 6, top + 4, std::max(top + 4, v->height() - panel->height() - 4.0));
        QVERIFY2(std::abs(panel->y() - expected) <= 1,
                 qPrintable(QStringLiteral("%1 vs %2").arg(panel->y()).arg(expected)));
        QVERIFY(panel->y() > p.y()); // below the desk's anchor
    }

    void poke_button_pushes_a_waiting_employee() {
        auto v = view(QSize(1280, 720));
        QVERIFY(v);
        const QString kim = QStringLiteral("kim");
        v->set_data(
            {QJsonObject{{QStringLiteral("name"), kim}, {QStringLiteral("state"), QStringLiteral("idle")}}},
            QString(), {});
        OfficeWorld& world = v->office();
        Boss* boss = world.boss;
        Employee* figure = v->figure(kim);
        QVERIFY(boss && figure);
        // An idle employee sits at his desk; the call makes him one who waits for the boss and can
        // be pushed.
        QVERIFY(world.call_employee(kim));
        // Find a spot with two free cells below the boss: he faces down, kim one cell in front.
        std::optional<QPoint> spot;
        const QSize size = world.map_size();
        // Looks for three walkable cells in a column: one for the boss, one for kim, one for kim
        // to be pushed into. The limits keep y + 2 inside the map, and the test of spot in both
        // loops ends the search at the first match.
        for (int y = 1; y < size.height() - 3 && !spot; ++y)
            for (int x = 1; x < size.width() - 1 && !spot; ++x)
                if (world.is_walkable({x, y}) && world.is_walkable({x, y + 1}) &&
                    world.is_walkable({x, y + 2}))
                    spot = QPoint(x, y);
        QVERIFY(spot);
        // Places both by hand, so the test does not have to wait for anybody to walk there. The
        // distance and the direction he faces are what can_push() needs.
        boss->place_at(OfficeWorld::feet(*spot), QStringLiteral("down"));
        figure->stand(OfficeWorld::feet(*spot + QPoint(0, 1)));
        // A path left from the call would make him walk away from his cell.
        figure->path.clear();
        QVERIFY(world.can_push(kim));

        v->set_menu(QStringLiteral("employee"), kim, kim,
                    {action(QStringLiteral("dismiss"), QStringLiteral("자리로"))});
        // With somebody in reach the same button changes from poke to push, in its label and in
        // its state.
        QCOMPARE(v->poke_button()->label(), QStringLiteral("밀기"));
        QVERIFY(v->poke_button()->is_push());
        // Disabled input: the button is gone and a poke does nothing.
        v->set_input_enabled(false);
        // A direct call has to respect the disabled input as well, since hiding the button stops
        // just the pointer.
        v->poke();
        QVERIFY(!world.is_poking());
        v->set_input_enabled(true);
        QSignalSpy poked(v->poke_button(), &PokeButton::pressed);
        // (44, 44) is the middle of the button, which is 88 wide.
        QTest::mouseClick(v->poke_button(), Qt::LeftButton, {}, QPoint(44, 44));
        QCOMPARE(poked.size(), 1);
        QVERIFY(world.is_poking());
        QVERIFY(figure->is_hopping()); // pushed back a cell

        // With a wall behind him the world refuses the push: a poke instead.
        std::optional<QPoint> wall;
        // The same search, but the third cell must be blocked, so there is nowhere for kim to go.
        for (int y = 1; y < size.height() - 2 && !wall; ++y)
            for (int x = 1; x < size.width() - 1 && !wall; ++x)
                if (world.is_walkable({x, y}) && world.is_walkable({x, y + 1}) &&
                    !world.is_walkable({x, y + 2}))
                    wall = QPoint(x, y);
        QVERIFY(wall);
        // The first push has to be over. Moving the two during the hop would mix it with the
        // second poke.
        QTRY_VERIFY(!world.is_poking() && !figure->is_hopping());
        boss->place_at(OfficeWorld::feet(*wall), QStringLiteral("down"));
        figure->stand(OfficeWorld::feet(*wall + QPoint(0, 1)));
        figure->path.clear();
        // can_push() does not look behind the employee, so it still says yes. The refusal comes
        // from the push itself, and poke() then has to fall back to an ordinary poke.
        QVERIFY(world.can_push(kim));
        v->poke();
        QVERIFY(world.is_poking());
        QVERIFY(!figure->is_hopping());
    }

    // --- placing the controls ---------------------------------------------------------------------------

    void phone_button_place_data() {
        QTest::addColumn<bool>("joystick");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("angle");
        // 180 puts the phone straight left of the poke button, its usual place. As the view gets
        // narrower and the joystick comes closer, the phone climbs round the poke button: 230,
        // then 260, and 270 straight above when no angle is clear.
        QTest::newRow("no joystick") << false << 1280 << 180.0;
        QTest::newRow("joystick far") << true << 1280 << 180.0;
        QTest::newRow("narrow") << true << 260 << 230.0;
        QTest::newRow("narrower") << true << 200 << 260.0;
        QTest::newRow("nothing clear") << true << 160 << 270.0;
    }
    void phone_button_place() {
        QFETCH(bool, joystick);
        QFETCH(int, width);
        QFETCH(double, angle);
        auto v = view(QSize(width, 600), joystick);
        QVERIFY(v);
        // A null rectangle stands for a control that is not on screen.
        QVERIFY(v->phone_rect().isNull());
        v->set_phone_allowed(true);
        QCOMPARE(v->phone_rect().size(), QSize(72, 72));
        // In a view 1280 wide this is (1180, 480): 12 from the right edge, with its centre 76
        // above the bottom. The joystick, 128 high and 12 from the bottom, has its centre at the
        // same height.
        QCOMPARE(v->poke_rect(), QRect(width - 12 - 88, 600 - 64 - 12 - 44, 88, 88));
        if (joystick)
            QCOMPARE(v->joystick_rect(), QRect(12, 600 - 128 - 12, 128, 128));
        else
            QVERIFY(v->joystick_rect().isNull());
        // The radii 44 and 36 add up to 80, so at this distance the two circles just touch.
        QVERIFY(near(QRectF(v->phone_rect()).center() - QRectF(v->poke_rect()).center(), polar(80, angle)));

        // Insets move them in; disabled input hides all three.
        v->set_safe_inset(
            {{QStringLiteral("left"), 10}, {QStringLiteral("right"), 20}, {QStringLiteral("bottom"), 30}});
        // The right and bottom insets move the poke button by 20 and 30. The left one concerns the
        // joystick, which goes from 12 to 22.
        QCOMPARE(v->poke_rect().topLeft(), QPoint(width - 12 - 20 - 88, 600 - 64 - 12 - 30 - 44));
        if (joystick)
            QCOMPARE(v->joystick_rect().topLeft(), QPoint(22, 600 - 128 - 12 - 30));
        v->set_input_enabled(false);
        QVERIFY(v->poke_rect().isNull() && v->phone_rect().isNull() && v->joystick_rect().isNull());
        v->set_input_enabled(true);
        QVERIFY(!v->poke_rect().isNull() && !v->phone_rect().isNull());
        // Enabling the input brings back what was there before; it must not add a joystick to a
        // view that had none.
        QCOMPARE(v->joystick_rect().isNull(), !joystick);
    }

    // --- touch --------------------------------------------------------------------------------------------

    void joystick_and_action_button_at_once() {
        QPointingDevice* dev = touch_screen();
        auto v = view(QSize(1280, 720));
        QVERIFY(v);
        QVERIFY(v->is_touch_ui());
        v->set_menu(QStringLiteral("chair"), QString(), QString(),
                    {action(QStringLiteral("sit"), QStringLiteral("앉기"))});
        QSignalSpy actions(v.get(), &WorldView::menu_action);
        const QPoint joy = centre_point(v->joystick());
        const QPoint button = centre_point(v->ring().value(0));

        // The knob can travel 52 pixels from the middle, so 30 to the right gives 30 / 52, about
        // 0.58. A QTest touch sequence is sent when the temporary object goes at the end of the
        // statement, so one statement is one event.
        QTest::touchEvent(v.get(), dev).press(0, joy + QPoint(30, 0));
        QVERIFY(near(v->joystick()->vector(), QPointF(30.0 / 52, 0), 0.02));
        // A finger that rests has to be named as stationary, as an event lists all the points
        // still on the screen.
        QTest::touchEvent(v.get(), dev).stationary(0).press(1, button);
        QVERIFY(v->ring().value(0)->is_down());
        QCOMPARE(actions.size(), 0); // fires on release
        QTest::touchEvent(v.get(), dev).stationary(0).release(1, button);
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.at(0).at(0).toString(), QStringLiteral("sit"));
        // The second finger's press and release leave the first one's hold as it was.
        QVERIFY(near(v->joystick()->vector(), QPointF(30.0 / 52, 0), 0.02));
        // 200 is far beyond the reach of 52. The direction stays and the length stops at 1.
        QTest::touchEvent(v.get(), dev).move(0, joy + QPoint(0, -200));
        QVERIFY(near(v->joystick()->vector(), QPointF(0, -1), 0.02)); // the knob stops at the rim
        QTest::touchEvent(v.get(), dev).release(0, joy + QPoint(0, -200));
        QCOMPARE(v->joystick()->vector(), QPointF());
        // -1 means that no finger holds the control.
        QCOMPARE(v->joystick()->finger(), -1);
    }

    void touch_release_outside_does_not_fire() {
        QPointingDevice* dev = touch_screen();
        auto v = view(QSize(1280, 720));
        QVERIFY(v);
        v->set_menu(QStringLiteral("chair"), QString(), QString(),
                    {action(QStringLiteral("sit"), QStringLiteral("앉기"))});
        QSignalSpy actions(v.get(), &WorldView::menu_action);
        QSignalSpy poked(v->poke_button(), &PokeButton::pressed);
        const QPoint button = centre_point(v->ring().value(0));
        QTest::touchEvent(v.get(), dev).press(0, button);
        // (26, 20) is about 33 from the centre, past the radius of 29, though both parts are below
        // 29 and so inside the square.
        QTest::touchEvent(v.get(), dev)
            .move(0, button + QPoint(26, 20)); // off the circle, still in the square
        QTest::touchEvent(v.get(), dev).release(0, button + QPoint(26, 20));
        QCOMPARE(actions.size(), 0);
        QVERIFY(!v->ring().value(0)->is_down());

        // The poke button fires at once, on the press.
        const QPoint poke = centre_point(v->poke_button());
        // About 14 from the centre, well inside the circle. The walk to the employee may be on, so
        // a poke does not wait for the release.
        QTest::touchEvent(v.get(), dev).press(3, poke + QPoint(10, 10));
        QCOMPARE(poked.size(), 1);
        QTest::touchEvent(v.get(), dev).release(3, poke + QPoint(10, 10));
        QCOMPARE(poked.size(), 1);
        // A corner of its square is outside its circle: not taken.
        QTest::touchEvent(v.get(), dev).press(4, poke + QPoint(42, 42));
        // (42, 42) is about 59 from the centre and the radius is 44. The touch is left for
        // whatever lies under the corner.
        QCOMPARE(poked.size(), 1);
        QTest::touchEvent(v.get(), dev).release(4, poke + QPoint(42, 42));
        QCOMPARE(v->poke_button()->finger(), -1);
    }

    void second_finger_on_the_joystick_is_ignored() {
        QPointingDevice* dev = touch_screen();
        auto v = view(QSize(1280, 720));
        QVERIFY(v);
        const QPoint joy = centre_point(v->joystick());
        QTest::touchEvent(v.get(), dev).press(0, joy + QPoint(30, 0));
        // Keeps the id the joystick reports, which need not be the number used in the test's own
        // events.
        const int finger = v->joystick()->finger();
        QVERIFY(finger >= 0);
        QTest::touchEvent(v.get(), dev).stationary(0).press(1, joy + QPoint(-30, 0));
        QTest::touchEvent(v.get(), dev).stationary(0).move(1, joy + QPoint(-40, 10));
        QVERIFY(near(v->joystick()->vector(), QPointF(30.0 / 52, 0), 0.02));
        // Lifting the finger that was ignored must not let go of the one that holds the knob.
        QTest::touchEvent(v.get(), dev).stationary(0).release(1, joy + QPoint(-40, 10));
        QCOMPARE(v->joystick()->finger(), finger);
        QVERIFY(!v->joystick()->vector().isNull());
        QTest::touchEvent(v.get(), dev).release(0, joy + QPoint(30, 0));
        QCOMPARE(v->joystick()->vector(), QPointF());
    }

    void joystick_dead_zone_data() {
        QTest::addColumn<int>("push");
        QTest::addColumn<QPointF>("vector");
        // A push of 10 / 52, about 0.19, comes through unscaled, while 7 / 52, about 0.13, counts
        // as none. The limit lies between them and keeps a resting thumb from making the boss
        // walk.
        QTest::newRow("10 of 52") << 10 << QPointF(10.0 / 52, 0);
        QTest::newRow("7 of 52") << 7 << QPointF();
        QTest::newRow("beyond the rim") << 90 << QPointF(1, 0);
    }
    void joystick_dead_zone() {
        QFETCH(int, push);
        QFETCH(QPointF, vector);
        QPointingDevice* dev = touch_screen();
        auto v = view(QSize(1280, 720));
        QVERIFY(v);
        const QPoint joy = centre_point(v->joystick());
        QTest::touchEvent(v.get(), dev).press(0, joy);
        QCOMPARE(v->joystick()->vector(), QPointF());
        QTest::touchEvent(v.get(), dev).move(0, joy + QPoint(push, 0));
        QVERIFY2(near(v->joystick()->vector(), vector, 0.02),
                 qPrintable(QStringLiteral("%1").arg(v->joystick()->vector().x())));
        // The knob follows the finger even where the vector is still zero: at 7 pixels it is drawn
        // 7 off the middle. At 90 it stops at 52.
        QVERIFY(near(v->joystick()->knob(), QPointF(std::min(push, 52), 0), 0.6));
        // Hiding drops the hold.
        v->set_input_enabled(false);
        // The release may never reach a hidden joystick, so hiding has to end the hold. Otherwise
        // the boss would go on walking.
        QCOMPARE(v->joystick()->vector(), QPointF());
        QCOMPARE(v->joystick()->finger(), -1);
        // Ends the touch on the device. The joystick has already let go of it.
        QTest::touchEvent(v.get(), dev).release(0, joy + QPoint(push, 0));
    }

    // --- the mouse ----------------------------------------------------------------------------------------

    void mouse_clicks_data() {
        QTest::addColumn<bool>("touch_screen");
        QTest::newRow("desktop") << false;
        QTest::newRow("touch screen") << true;
    }
    void mouse_clicks() {
        QFETCH(bool, touch_screen);
        // The fetched bool hides the method of the same name, hence this-> in the call. The device
        // must exist before the view is made.
        if (touch_screen)
            this->touch_screen();
        auto v = view(QSize(1280, 720));
        QVERIFY(v);
        v->set_phone_allowed(true);
        v->set_menu(QStringLiteral("chair"), QString(), QString(),
                    {action(QStringLiteral("sit"), QStringLiteral("앉기"))});
        QSignalSpy poked(v->poke_button(), &PokeButton::pressed);
        QSignalSpy phone(v.get(), &WorldView::phone_pressed);
        QSignalSpy actions(v.get(), &WorldView::menu_action);
        // With a touch screen present these controls leave the mouse alone, so the same click
        // counts 0 there and 1 on a desktop.
        const int expected = touch_screen ? 0 : 1;

        QTest::mouseClick(v->poke_button(), Qt::LeftButton, {}, QPoint(44, 44));
        QCOMPARE(poked.size(), expected);
        QTest::mouseClick(v->phone_button(), Qt::LeftButton, {}, QPoint(36, 36));
        QCOMPARE(phone.size(), expected);
        QTest::mouseClick(v->ring().value(0), Qt::LeftButton, {}, QPoint(29, 29));
        QCOMPARE(actions.size(), expected);
        // Other buttons do nothing.
        QTest::mouseClick(v->poke_button(), Qt::RightButton, {}, QPoint(44, 44));
        QTest::mouseClick(v->ring().value(0), Qt::RightButton, {}, QPoint(29, 29));
        QCOMPARE(poked.size(), expected);
        QCOMPARE(actions.size(), expected);
        // An action button fires only when released inside its square.
        QTest::mousePress(v->ring().value(0), Qt::LeftButton, {}, QPoint(29, 29));
        // x = 70 is outside the button, which is 58 wide. A mouse press can thus be taken back by
        // dragging away before the release.
        QTest::mouseRelease(v->ring().value(0), Qt::LeftButton, {}, QPoint(70, 29));
        QCOMPARE(actions.size(), expected);
    }

    void joystick_swallows_the_mouse() {
        // The environment variable gives a joystick without a touch screen, so the mouse alone is
        // tested.
        auto v = view(QSize(1280, 720), true);
        QVERIFY(v);
        int presses = 0;
        // Counts the presses that arrive at the view. A child that ignores a mouse event passes it
        // on to its parent, where this filter would see it. It returns false, so nothing is held
        // back.
        struct Counter : QObject {
            int* n;
            explicit Counter(int* c) : n(c) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::MouseButtonPress)
                    ++*n;
                return false;
            }
        } counter(&presses);
        v->installEventFilter(&counter);
        // (100, 64) is 36 to the right of the joystick's middle, far enough for a clear vector if
        // the mouse could move the knob.
        QTest::mousePress(v->joystick(), Qt::LeftButton, {}, QPoint(100, 64));
        QCOMPARE(v->joystick()->vector(), QPointF());
        QTest::mouseRelease(v->joystick(), Qt::LeftButton, {}, QPoint(100, 64));
        QCOMPARE(presses, 0); // never reached the world
        v->removeEventFilter(&counter);
    }

    // --- the buttons themselves ---------------------------------------------------------------------------

    void poke_label_keeps_its_image_when_unchanged() {
        PokeButton b;
        QCOMPARE(b.label(), QStringLiteral("건드리기"));
        QVERIFY(!b.is_push());
        b.set_label(QStringLiteral("밀기"), true);
        QVERIFY(b.is_push());
        // The same text makes the whole call a no-op, and the false is ignored too. Picture and
        // push state change together with the label or not at all.
        b.set_label(QStringLiteral("밀기"), false);
        QVERIFY(b.is_push());
        // The second argument defaults to false, so an ordinary label goes back to the poke
        // picture.
        b.set_label(QStringLiteral("건드리기"));
        QVERIFY(!b.is_push());
        QCOMPARE(PokeButton::frame(false).size(), QSize(24, 16));
        QCOMPARE(PokeButton::frame(true).size(), QSize(24, 16));
    }

    void phone_button_pictures() {
        PhoneButton b;
        QCOMPARE(b.caption(), QStringLiteral("스마트폰"));
        QCOMPARE(b.toolTip(), QStringLiteral("스마트폰"));
        // Set through Qt's property system by name, and the tooltip has to follow at once.
        b.setProperty("laptop", true);
        QVERIFY(b.laptop());
        QCOMPARE(b.toolTip(), QStringLiteral("랩탑"));

        const QImage phone = PhoneButton::picture(false);
        QCOMPARE(phone.size(), QSize(11, 17));
        // Builds the expected colour by the same way from fractions to 8 bits, so rounding cannot
        // make an equal colour differ by one.
        const auto rgb = [](double r, double g, double b) {
            return QColor::fromRgbF(float(r), float(g), float(b)).rgba();
        };
        QCOMPARE(qAlpha(phone.pixel(0, 0)), 0);             // cut corner
        QCOMPARE(phone.pixel(5, 0), rgb(0.07, 0.07, 0.09)); // outline
        QCOMPARE(phone.pixel(1, 8), rgb(0.36, 0.38, 0.45)); // body
        // The screen's colour runs from 0 at its top row to 1 at the bottom. Row 3 of the phone is
        // one step of twelve below the first screen row.
        QCOMPARE(phone.pixel(2, 3), PhoneButton::screen_colour(1.0 / 12).rgba());
        QCOMPARE(phone.pixel(5, 2), rgb(0.03, 0.03, 0.04)); // notch
        QCOMPARE(phone.pixel(5, 14), rgb(1, 1, 1));         // home bar
        QCOMPARE(phone.pixel(3, 5), rgb(0.95, 0.42, 0.42));
        QCOMPARE(phone.pixel(7, 7), rgb(1.0, 0.6, 0.3));
        const QImage laptop = PhoneButton::picture(true);
        QCOMPARE(laptop.size(), QSize(17, 12));
        QCOMPARE(qAlpha(laptop.pixel(0, 11)), 0);
        QCOMPARE(laptop.pixel(8, 10), rgb(1, 1, 1)); // touchpad
        // The first screen row of the laptop, so the gradient is at its start.
        QCOMPARE(laptop.pixel(3, 2), PhoneButton::screen_colour(0).rgba());
        QCOMPARE(laptop.pixel(10, 3), rgb(0.36, 0.62, 1.0));
        QCOMPARE(PhoneButton::screen_colour(1).rgba(), rgb(0.93, 0.56, 0.5));
    }

    void action_label_wraps_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("lines");
        // Ten wide a character: 44 holds four.
        QTest::newRow("one word") << QStringLiteral("업무") << QStringList{QStringLiteral("업무")};
        QTest::newRow("joined") << QStringLiteral("a b") << QStringList{QStringLiteral("a b")};
        // The whole label has seven characters, 70 wide, and is too long. Its second word is
        // exactly four, 40 wide, and just fits a line.
        QTest::newRow("split") << QStringLiteral("랩탑 화면보기")
                               << QStringList{QStringLiteral("랩탑"), QStringLiteral("화면보기")};
        // "a b" is 30 wide, and with " cc" it would be 60, so cc starts a new line. "cc dddd"
        // would be 70 and "dddd e" 60, so these break as well.
        QTest::newRow("greedy") << QStringLiteral("a b cc dddd e")
                                << QStringList{QStringLiteral("a b"), QStringLiteral("cc"),
                                               QStringLiteral("dddd"), QStringLiteral("e")};
        QTest::newRow("extra blanks") << QStringLiteral("  a   b ") << QStringList{QStringLiteral("a b")};
        // An empty label gives no lines at all, not one empty line.
        QTest::newRow("empty") << QString() << QStringList{};
    }
    void action_label_wraps() {
        QFETCH(QString, label);
        QFETCH(QStringList, lines);
        // wrap() is handed a function that measures text, so the test does not depend on the fonts
        // of the machine.
        QCOMPARE(ActionButton::wrap(
                     label, [](const QString& s) { return 10.0 * s.size(); }, 44),
                 lines);
    }

    void action_label_size() {
        // Two characters get the larger size and four the smaller one, so that a longer word still
        // fits the round button.
        QCOMPARE(ActionButton(QStringLiteral("승인"), {}, {}).label_size(), 14);
        QCOMPARE(ActionButton(QStringLiteral("폴더신뢰"), {}, {}).label_size(), 12);
        ActionButton b(QStringLiteral("자리로"), {}, {});
        QCOMPARE(b.tint(), ActionButton::DEFAULT_TINT);
        // Read before the event loop runs, while the appearing has not begun. The two lines below
        // let it run until the button is fully there.
        QCOMPARE(b.appear_opacity(), 0.0);
        QTRY_COMPARE(b.appear_opacity(), 1.0);
        QTRY_COMPARE(b.appear_scale(), 1.0);
    }

    // --- the scripted walk --------------------------------------------------------------------------------

    void demo_steps_data() {
        QTest::addColumn<QString>("script");
        // A step is a key and its time in seconds. Key 0 stands for waiting, with no key held.
        QTest::addColumn<QList<std::pair<int, double>>>("steps");
        using Steps = QList<std::pair<int, double>>;
        QTest::newRow("three") << QStringLiteral("left:1,wait:0.5,up:2")
                               << Steps{{Qt::Key_Left, 1.0}, {0, 0.5}, {Qt::Key_Up, 2.0}};
        // An unknown word drops its whole step, time included, and the rest of the script goes on.
        QTest::newRow("unknown word skipped")
            << QStringLiteral("jump:1,right:0.25") << Steps{{Qt::Key_Right, 0.25}};
        // Empty pieces, a word without a time and one with two colons are dropped. Blanks round a
        // word are trimmed, so " wait " is still read.
        QTest::newRow("malformed and empty steps")
            << QStringLiteral(",down,left:1:2,, wait :1,") << Steps{{0, 1.0}};
        // A known word with an unusable time keeps its step with 0 seconds: text, a negative
        // number and infinity alike.
        QTest::newRow("not a number is 0")
            << QStringLiteral("down:soon,up:-3,left:inf")
            << Steps{{Qt::Key_Down, 0.0}, {Qt::Key_Up, 0.0}, {Qt::Key_Left, 0.0}};
        // Limits a step's length, so one mistyped number cannot keep the walk going for ages.
        QTest::newRow("huge") << QStringLiteral("left:1e12")
                              << Steps{{Qt::Key_Left, WorldView::DEMO_MAX_SECONDS}};
        QTest::newRow("empty") << QString() << Steps{};
    }
    void demo_steps() {
        QFETCH(QString, script);
        using Steps = QList<std::pair<int, double>>;
        // The short name is needed because QFETCH is a macro, and the comma inside std::pair<int,
        // double> would split its argument in two.
        QFETCH(Steps, steps);
        QCOMPARE(WorldView::demo_steps(script), steps);
    }

    void demo_walk_runs_one_step_after_another() {
        WorldView v;
        // The view is never shown, so the walk runs on timers alone. The first step starts inside
        // the call, which is why the direction can be checked right after it.
        v.demo_walk(QStringLiteral("left:0.2,fly:9,wait:0.2,up:0.2"));
        QCOMPARE(v.key_direction(), QPointF(-1, 0));
        // QTRY_COMPARE gives up after five seconds by default, so waiting out the nine seconds of
        // "fly" would fail here.
        QTRY_COMPARE(v.key_direction(), QPointF(0, -1)); // the unknown word took no time
        QTRY_COMPARE(v.key_direction(), QPointF());
        // A new walk replaces the one still going, at once.
        v.demo_walk(QStringLiteral("right:60"));
        QCOMPARE(v.key_direction(), QPointF(1, 0));
        v.demo_walk(QStringLiteral("down:60"));
        QCOMPARE(v.key_direction(), QPointF(0, 1));
        // An empty script has no steps, so it stops the walk and lets go of the key.
        v.demo_walk(QString());
        QCOMPARE(v.key_direction(), QPointF());
    }
};

// Starts the application object that widgets, touch events and timers need, then runs the slots of
// the class.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
