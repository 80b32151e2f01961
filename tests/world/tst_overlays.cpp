// The layer over the floor: name tags, team signs, off-screen alerts, queue badges with the edge hint,
// and speech bubbles with their wrapping, timing and placement.
#include "core/app_paths.h"
#include "core/clock.h"
#include "core/floor_data.h"
#include "core/peer_text.h"
#include "demo_company.h"
#include "world/boss.h"
#include "world/office_world.h"
#include "world/world_overlays.h"
#include "world/world_view.h"

#include <QAbstractButton>
#include <QFile>
#include <QFontMetricsF>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {
// Leaves out displayName and team when they are empty, so such a record has no key at all, as
// opposed to a key with an empty string. emp("x") gives just name and state "idle".
QJsonObject emp(const QString& name, const QString& state = QStringLiteral("idle"), const QString& display = {},
                const QString& team = {}) {
    QJsonObject e{{QStringLiteral("name"), name}, {QStringLiteral("state"), state}};
    if (!display.isEmpty())
        e.insert(QStringLiteral("displayName"), display);
    if (!team.isEmpty())
        e.insert(QStringLiteral("team"), team);
    return e;
}

// Writes all four keys each time, empty ones included. Which text ends up shown depends on stale:
// a stale entry shows staleWhy, another one shows text.
QJsonObject item(const QString& name, bool stale = false, const QString& text = {}, const QString& why = {}) {
    return {{QStringLiteral("name"), name}, {QStringLiteral("stale"), stale}, {QStringLiteral("text"), text},
            {QStringLiteral("staleWhy"), why}};
}
} // namespace

// Each test runs on a fresh view and drives it by hand: change the data, call update_overlays(),
// then read the layer. Speech bubbles take their time from _clock, not from the seconds handed to
// update_overlays(), so a test about bubbles must advance the clock.
class TestOverlays : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    // Exists only between init() and cleanup(), so view() and layer() may be used in test bodies
    // but not in the _data functions' static helpers. It holds a pointer to _clock, which is
    // destroyed first as the later member; cleanup() therefore has to drop the view before that.
    std::unique_ptr<WorldView> _view;
    FakeClock _clock;

    WorldView& view() { return *_view; }
    WorldOverlays& layer() { return *_view->overlays(); }
    // Gives the head in the view's own coordinates, the same ones the tags and bubbles are placed
    // in. It depends on zoom, size and camera, so take it again after any of them changes.
    QPointF head(const QString& name) { return view().world_to_local(view().office().employee_heads().value(name)); }
    QPointF feet(const QString& name) { return view().world_to_local(view().office().employee_feet(name)); }

    // The wrap tests measure their row widths with this font and pass the same font to wrap().
    // That keeps the expected rows right whatever font the machine has.
    static QFont bubble_font() {
        QFont f = QApplication::font();
        f.setPixelSize(12);
        return f;
    }

    // The demo company's floor in a 1280 x 720 view at pixel ratio 1.
    void demo_floor(const QString& selected = {}) {
        const QJsonObject company = demo_company();
        QVERIFY(!company.isEmpty());
        view().seat_authority(true);
        view().set_data(company.value(QStringLiteral("employees")).toArray(), selected,
                        company.value(QStringLiteral("teams")).toArray());
        // A frame of no length: it builds and places the tags and signs without moving time on, so
        // tests can read them right after this helper.
        view().update_overlays(0.0);
    }

private slots:
    // Qt Test calls this before each test function and each data row. The user directory and the
    // floor data are set up before the view is made, so the view starts from an empty temporary
    // directory and nothing is carried over from the test before.
    void init() {
        _dir = std::make_unique<QTemporaryDir>();
        QVERIFY(_dir->isValid());
        AppPaths::set_user_dir(_dir->path());
        FloorData::reset();
        FloorData::set_key(QStringLiteral("test-pc"));
        _view = std::make_unique<WorldView>();
        _view->resize(1280, 720);
        // Badge sizes are derived from zoom divided by pixel ratio, so the ratio is fixed here
        // instead of being taken from the screen the test happens to run on.
        _view->set_pixel_ratio(1.0);
        // The same clock object serves all tests and is not set back between them. Tests may rely
        // on how far they advance it, not on its absolute reading.
        _view->overlays()->set_clock(&_clock);
    }
    // The view goes while its temporary directory still exists; the directory is replaced in the
    // next init() or removed with the test object.
    void cleanup() { _view.reset(); }

    void tags_sit_over_heads_or_below_the_feet() {
        demo_floor(QStringLiteral("alice"));
        // Only reported at the end, not checked: how many tags go below depends on the office's
        // layout, and both placements are right.
        int below = 0;
        for (const QString& name : {QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol"),
                                    QStringLiteral("dave"), QStringLiteral("erin"), QStringLiteral("frank")}) {
            const WorldOverlays::Tag* t = layer().tag(name);
            QVERIFY2(t, qPrintable(name));
            const QPointF h = head(name);
            // The centre is worked out from the rectangle's left edge and width, so it can differ
            // from the head in the last bits; hence a tolerance in place of an exact comparison.
            QVERIFY(std::abs(t->rect.center().x() - h.x()) < 0.01);
            if (view().office().tag_below(name)) {
                ++below;
                QCOMPARE(t->rect.top(), feet(name).y());
            } else {
                // Over the head there is a gap of 2 pixels: a head at y 300 gives a tag ending at
                // 298. Below the feet there is no gap, the tag starts exactly at them.
                QCOMPARE(t->rect.bottom(), h.y() - 2.0);
            }
            QVERIFY(t->visible);
        }
        // The display name; the selected one in gold; an offline one says so, faded.
        QCOMPARE(layer().tag(QStringLiteral("bob"))->text, QStringLiteral("준호"));
        QCOMPARE(layer().tag(QStringLiteral("alice"))->colour, QColor::fromRgbF(1.0f, 0.88f, 0.4f));
        QCOMPARE(layer().tag(QStringLiteral("frank"))->text, QStringLiteral("지훈 · 퇴근"));
        QCOMPARE(layer().tag(QStringLiteral("frank"))->opacity, 0.6);
        QCOMPARE(layer().tag(QStringLiteral("carol"))->opacity, 1.0);
        qInfo("tags below their figure: %d", below);

        // A head above the free band hides its tag; the tag goes with its employee.
        view().set_reserved(head(QStringLiteral("bob")).y() + 1, 0);
        // The band now starts one pixel below bob's head, the least that puts him outside it. His
        // tag must stay in the layer and merely turn invisible, which is why the check after this
        // reads visible through the pointer.
        view().update_overlays(0.0);
        QVERIFY(!layer().tag(QStringLiteral("bob"))->visible);
        // The band is still narrowed here, so carol's tag is checked for being there, not for
        // being visible. bob's must be gone altogether, since he is no longer in the list.
        view().set_data({emp(QStringLiteral("carol"))}, {}, {});
        view().update_overlays(0.0);
        QVERIFY(!layer().tag(QStringLiteral("bob")));
        QVERIFY(layer().tag(QStringLiteral("carol")));
    }

    void signs_carry_the_team_label_and_colour() {
        demo_floor();
        // Maps each team to the world point its sign hangs from. The loop takes the names from
        // here, so every zone the office lays out needs a sign.
        const QMap<QString, QPointF> anchors = view().office().zone_signs();
        QVERIFY(!anchors.isEmpty());
        for (auto it = anchors.cbegin(); it != anchors.cend(); ++it) {
            const WorldOverlays::Sign* s = layer().sign(it.key());
            QVERIFY(s);
            QCOMPARE(s->text, QStringLiteral("%1 팀").arg(it.key()));
            const QPointF a = view().world_to_local(it.value());
            QCOMPARE(s->rect.center().x(), a.x());
            // At or above the anchor, not exactly on it, because a sign is moved up when name tags
            // are in its way.
            QVERIFY(s->rect.bottom() <= a.y());
        }
    }

    // A sign whose anchor lies among the name tags of its zone's first row goes up, just above them;
    // one with room stays on its anchor. At every zoom, no shown sign lies over a shown tag.
    void signs_never_lie_over_name_tags() {
        demo_floor();
        // Counts signs that left their anchor. Without this count the test would also pass if no
        // sign ever had to move, and the lifting would go unchecked.
        int lifted = 0;
        QList<int> zooms;
        for (int i = 0; i < 4; ++i)
            view().zoom_step(-1);
        // The step up is in the loop's own increment, so it also runs after the continue below; a
        // zoom level met twice is skipped without stalling the loop.
        for (int i = 0; i < 3; ++i, view().zoom_step(1)) {
            if (zooms.contains(view().zoom()))
                continue;
            zooms.append(view().zoom());
            view().update_overlays(0.0);
            const QMap<QString, QPointF> anchors = view().office().zone_signs();
            for (auto it = anchors.cbegin(); it != anchors.cend(); ++it) {
                // A sign is looked up at each zoom even when it is hidden. Hidden ones are excused
                // from the overlap check, but not from the check that a moved sign rests on a tag.
                const WorldOverlays::Sign* s = layer().sign(it.key());
                QVERIFY(s);
                const QPointF a = view().world_to_local(it.value());
                bool under_a_tag = false;
                for (const QString& key : layer().tag_keys()) {
                    const WorldOverlays::Tag* t = layer().tag(key);
                    if (!t->visible || t->text.isEmpty())
                        continue;
                    // The tag as drawn, with its outline.
                    const double pad = WorldOverlays::TAG_PAD;
                    // rect holds the text alone; the outline reaches TAG_PAD further on each side.
                    // Comparing with the bare rect would let a sign touch the outline unnoticed.
                    const QRectF drawn = t->rect.adjusted(-pad, -pad, pad, pad);
                    if (s->visible)
                        QVERIFY2(!s->rect.intersects(drawn), qPrintable(it.key() + u'/' + key));
                    // A lifted sign must end exactly SIGN_GAP above the drawn top of some tag. The
                    // sum can be off in the last bits, so the two are compared loosely. One
                    // matching tag is enough, hence the flag is collected over all of them.
                    under_a_tag = under_a_tag || qFuzzyCompare(s->rect.bottom() + WorldOverlays::SIGN_GAP, drawn.top());
                }
                // A sign that was not moved sits on its anchor to the bit, so any difference means
                // it was lifted, and then a tag must account for its height.
                if (s->rect.bottom() != a.y()) {
                    QVERIFY2(under_a_tag, qPrintable(it.key()));
                    ++lifted;
                }
            }
        }
        qInfo("zooms %s, signs lifted: %d", qPrintable(QString::number(zooms.first()) + u'-' + QString::number(zooms.last())), lifted);
        QVERIFY(zooms.size() >= 2);
        // The demo office has signs right over its first rows.
        QVERIFY(lifted > 0);
    }

    // A home PC that sends names, team names, queue texts and chat of a megabyte: each shows cut to a
    // line, and each picture is made once, when its text changes, not on every frame.
    void megabyte_texts_show_cut_and_are_drawn_once() {
        // Each of these characters is a single UTF-16 unit, so size() and left() count characters
        // here just as the layer's limit does.
        const QString huge(1'000'000, u'가');
        const QString huge_ascii(1'000'000, u'x');
        // Three ways for a long text to reach a tag: as a display name, as the bare name when
        // there is no display name, and as a display name that also gets the offline suffix.
        QJsonArray staff{emp(QStringLiteral("alice"), QStringLiteral("idle"), huge, huge),
                         emp(huge_ascii, QStringLiteral("needs_approval")),
                         emp(QStringLiteral("carol"), QStringLiteral("offline"), huge_ascii, huge)};
        const QJsonArray teams{QJsonObject{{QStringLiteral("name"), huge}, {QStringLiteral("members"), QJsonArray{QStringLiteral("alice")}}}};
        view().seat_authority(true);
        view().set_data(staff, {}, teams);
        view().set_queue({item(QStringLiteral("alice"), false, huge), item(huge_ascii, false, huge_ascii)});
        view().show_speech(QStringLiteral("alice"), huge, true);
        view().update_overlays(0.0);

        // Counts what a reader sees as characters. The finder starts at 0 and returns -1 after the
        // end: for "ab" it gives 1, 2, -1, so the count is 2.
        const auto characters = [](const QString& text) {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
            int n = 0;
            while (finder.toNextBoundary() > 0)
                ++n;
            return n;
        };
        const WorldOverlays::Tag* alice = layer().tag(QStringLiteral("alice"));
        const WorldOverlays::Tag* plain = layer().tag(huge_ascii);
        const WorldOverlays::Tag* carol = layer().tag(QStringLiteral("carol"));
        QVERIFY(alice && plain && carol);
        // LINE characters of the name plus one for the ellipsis.
        QCOMPARE(characters(alice->text), PeerText::LINE + 1);
        QCOMPARE(plain->text.size(), PeerText::LINE + 1);
        // The name is cut before the suffix is added. Were the whole text cut instead, a long name
        // would push out the mark that says the employee is offline.
        QVERIFY(carol->text.endsWith(QStringLiteral("… · 퇴근")));
        QVERIFY(alice->picture.width() < 4000);
        const WorldOverlays::Sign* sign = layer().sign(huge);
        QVERIFY(sign);
        QCOMPARE(sign->text, QString(huge.left(PeerText::LINE) + QStringLiteral("… 팀")));
        // Queue texts may be longer than names: they are cut at BLOCK, and the badge's tooltip
        // carries the same cut text.
        QCOMPARE(layer().queue().value(QStringLiteral("alice")).text.size(), PeerText::BLOCK + 1);
        QCOMPARE(layer().badge(QStringLiteral("alice"))->toolTip().size(), PeerText::BLOCK + 1);
        // The wrapping puts in line breaks that are not part of the text, so they are taken out
        // before counting.
        QVERIFY(characters(QString(layer().bubble(QStringLiteral("alice"))->wrapped).remove(u'\n')) <= PeerText::LINE + 1);

        // Out of sight above the band, the long name's alert shows it cut too.
        view().set_reserved(head(huge_ascii).y() + 40, 0);
        view().update_overlays(0.0);
        QAbstractButton* alert = layer().alert(huge_ascii);
        QVERIFY(alert && !alert->isHidden());
        QCOMPARE(alert->text(), QString(QStringLiteral("\u25B2 ! ") + huge_ascii.left(PeerText::LINE) + QChar(PeerText::MORE)));
        view().set_reserved(0, 0);
        view().update_overlays(0.0);

        // Frames, a list made again with the same records, and a change of one record: only the changed
        // tag is drawn again.
        const qint64 alice_key = alice->picture.cacheKey();
        // cacheKey() changes when a picture is drawn anew, so an equal key later proves that the
        // old picture was kept. Comparing pixels would not show this, as drawing the same text
        // again gives the same pixels.
        const qint64 plain_key = plain->picture.cacheKey();
        const qint64 sign_key = sign->picture.cacheKey();
        for (int i = 0; i < 5; ++i)
            view().update_overlays(1.0 / 60);
        // A new array filled with equal records, like a list that arrives again with nothing
        // changed. The layer has to notice by content that there is nothing to redraw.
        QJsonArray again;
        for (const QJsonValue& v : staff)
            again.append(v.toObject());
        view().set_data(again, {}, teams);
        view().update_overlays(1.0 / 60);
        QCOMPARE(layer().tag(QStringLiteral("alice"))->picture.cacheKey(), alice_key);
        QCOMPARE(layer().tag(huge_ascii)->picture.cacheKey(), plain_key);
        QCOMPARE(layer().sign(huge)->picture.cacheKey(), sign_key);
        // Only alice's state differs, not her text. The picture has the colour in it, so hers must
        // be made again, while the other tag and the sign keep theirs.
        staff.replace(0, emp(QStringLiteral("alice"), QStringLiteral("working"), huge, huge));
        view().set_data(staff, {}, teams);
        view().update_overlays(1.0 / 60);
        QVERIFY(layer().tag(QStringLiteral("alice"))->picture.cacheKey() != alice_key); // its colour changed
        QCOMPARE(layer().tag(huge_ascii)->picture.cacheKey(), plain_key);
        QCOMPARE(layer().sign(huge)->picture.cacheKey(), sign_key);
    }

    // Five thousand employees: the seats that exist get tags, the rest are read once and cost nothing
    // per frame; a new list of the same records draws nothing again.
    void five_thousand_employees() {
        QJsonArray staff;
        // The names run through 100 different characters, so neighbours differ, and each is 300
        // long, more than a tag shows; all of them have to go through the cut.
        for (int i = 0; i < 5000; ++i)
            staff.append(emp(QStringLiteral("e%1").arg(i), QStringLiteral("idle"), QString(300, QChar(u'가' + i % 100))));
        view().set_data(staff, {}, {});
        view().update_overlays(0.0);
        const QStringList keys = layer().tag_keys();
        QVERIFY(!keys.isEmpty());
        // Only employees with a seat get a tag, so the number of tags is bound by the office and
        // not by the length of the list.
        QVERIFY(keys.size() < 5000);
        QHash<QString, qint64> pictures;
        for (const QString& key : keys) {
            QCOMPARE(layer().tag(key)->text.size(), PeerText::LINE + 1);
            pictures.insert(key, layer().tag(key)->picture.cacheKey());
        }
        view().set_data(QJsonArray(staff), {}, {});
        for (int i = 0; i < 3; ++i)
            view().update_overlays(1.0 / 60);
        // One redrawn tag is enough to fail here. Checking each key shows that a repeated list of
        // this length costs no drawing.
        for (const QString& key : keys)
            QCOMPARE(layer().tag(key)->picture.cacheKey(), pictures.value(key));
    }

    void nothing_is_drawn_for_missing_or_anonymous_names() {
        // More employees than seats: the ones beyond get no tag, and their bubbles go on the next frame.
        QJsonArray many;
        for (int i = 0; i < 20; ++i)
            many.append(emp(QStringLiteral("e%1").arg(i)));
        view().set_data(many, {}, {});
        view().update_overlays(0.0);
        QString seatless;
        // seat_of() is negative for someone without a seat. The loop stops at the first one found,
        // and the check after it makes sure that 20 employees really are more than the office
        // holds.
        for (int i = 0; i < 20 && seatless.isEmpty(); ++i)
            if (view().office().seat_of(QStringLiteral("e%1").arg(i)) < 0)
                seatless = QStringLiteral("e%1").arg(i);
        QVERIFY(!seatless.isEmpty());
        QVERIFY(!layer().tag(seatless));
        view().show_speech(seatless, QStringLiteral("안녕하세요"));
        // show_speech() makes the bubble at once without asking whether the speaker can be seen;
        // the next update_overlays() is what removes it. Both halves of that order are checked.
        QVERIFY(layer().bubble(seatless));
        view().update_overlays(0.0);
        QVERIFY(!layer().bubble(seatless));
        // A visiting boss who is not here: his bubble goes too; the own boss's stays.
        view().show_speech(QStringLiteral("@p1"), QStringLiteral("hello there"), true);
        // "@me" needs no entry in the employee list or in remote_heads to keep a bubble, whereas
        // "@p1" lives only as long as remote_heads reports him, and here no such function is set.
        view().show_speech(QStringLiteral("@me"), QStringLiteral("hello there"), true);
        view().update_overlays(0.0);
        QVERIFY(!layer().bubble(QStringLiteral("@p1")));
        QVERIFY(layer().bubble(QStringLiteral("@me")));
        QVERIFY(layer().bubble(QStringLiteral("@me"))->visible);

        // A guest on another company's floor: blank tags, no signs.
        QJsonObject guest = emp(QStringLiteral("#1"), QStringLiteral("idle"), QStringLiteral("누군가"), QStringLiteral("web"));
        // One flagged record is enough to blank the whole floor: "x" carries no flag, yet its tag
        // must be empty too, and the team "web" gets no sign although it is listed.
        guest.insert(QStringLiteral("guest"), true);
        view().set_data({guest, emp(QStringLiteral("x"), QStringLiteral("idle"), {}, QStringLiteral("web"))}, {},
                        {QJsonObject{{QStringLiteral("name"), QStringLiteral("web")}}});
        view().update_overlays(0.0);
        QVERIFY(layer().tag(QStringLiteral("#1")));
        QVERIFY(layer().tag(QStringLiteral("#1"))->text.isEmpty());
        QVERIFY(layer().tag(QStringLiteral("x"))->text.isEmpty());
        QVERIFY(!layer().sign(QStringLiteral("web")));
    }

    // Widths are measured and not written as numbers, so each row sits exactly on the edge it
    // tests, whatever the font.
    void wrap_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("expected");
        const QFontMetricsF fm(bubble_font());
        // The row is exactly as wide as the text, and that still counts as fitting.
        const double ab = fm.horizontalAdvance(QStringLiteral("ab cd"));
        QTest::newRow("fits") << QStringLiteral("ab cd") << ab << QStringLiteral("ab cd");
        // One pixel less than two words need, so each word gets a row of its own. The double blank
        // in the text must leave neither an empty row nor a leading blank.
        const double aa = fm.horizontalAdvance(QStringLiteral("aa aa"));
        QTest::newRow("breaks") << QStringLiteral("aa  aa aa") << aa - 1 << QStringLiteral("aa\naa\naa");
        QTest::newRow("two a row") << QStringLiteral("aa aa aa") << aa << QStringLiteral("aa aa\naa");
        QTest::newRow("blanks only") << QStringLiteral("   ") << 200.0 << QString();
        // A word wider than a row is cut by characters, and what is left of it goes on as a normal
        // word: seven characters at three a row give 3, 3 and 1, and the last one shares its row
        // with the next word.
        const double three = fm.horizontalAdvance(QStringLiteral("가나다"));
        QTest::newRow("long word cut") << QStringLiteral("가나다라마바사 아") << three
                                       << QStringLiteral("가나다\n라마바\n사 아");
        // No character fits into a width of 1. Each row still takes one, or the wrapping would
        // never get to the end of the text.
        QTest::newRow("one character at least") << QStringLiteral("가나") << 1.0 << QStringLiteral("가\n나");
    }
    void wrap() {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(QString, expected);
        QCOMPARE(WorldOverlays::wrap(text, bubble_font(), width), expected);
    }

    void a_bubble_types_pauses_and_fades() {
        demo_floor();
        const QString first = QStringLiteral("첫 줄입니다");  // 6 characters: 0.24 s to type
        const QString second = QStringLiteral("다음 줄"); // 4 characters: 0.16 s
        // Each line of the text becomes a line of its own, trimmed, and blank ones are dropped:
        // the empty line in the middle must not turn into a pause with nothing said.
        QVERIFY(layer().show_speech(QStringLiteral("carol"), first + QStringLiteral("\n\n  ") + second + QStringLiteral("  ")));
        // Looked up anew at each use, because the bubble is removed at the end of the test and a
        // stored pointer would then be left dangling.
        const auto b = [this] { return layer().bubble(QStringLiteral("carol")); };
        QCOMPARE(b()->lines, QStringList({first, second}));
        QCOMPARE(b()->shown, 0);
        _clock.advance(120);
        view().update_overlays(0.12);
        // 6 characters in 0.24 s are 25 a second, so after 0.12 s there are 3.
        QCOMPARE(b()->shown, 3);
        QVERIFY(b()->visible);
        // Its picture is drawn again only when another character shows.
        const qint64 key = b()->picture.cacheKey();
        QVERIFY(!b()->picture.isNull());
        view().update_overlays(0.0);
        QCOMPARE(b()->picture.cacheKey(), key);
        // At 121 ms the count is 3.025 and still shows as 3: time has passed, but the picture must
        // be kept. The next 49 ms bring it to 170 ms, 4.25 characters, and a new picture.
        _clock.advance(1);
        view().update_overlays(0.001);
        QCOMPARE(b()->shown, 3);
        QCOMPARE(b()->picture.cacheKey(), key);
        _clock.advance(49);
        view().update_overlays(0.049);
        QCOMPARE(b()->shown, 4);
        QVERIFY(b()->picture.cacheKey() != key);
        // A bubble stands on the tag when the tag is over the head. When the tag is below the
        // figure, the head itself is what it must keep clear of.
        const double ref = view().office().tag_below(QStringLiteral("carol")) ? head(QStringLiteral("carol")).y()
                                                                             : layer().tag(QStringLiteral("carol"))->rect.top();
        QCOMPARE(b()->rect.bottom(), ref - 2);
        // 0.24 + 0.6 after its start the next line begins, with nothing typed yet.
        _clock.advance(650);
        view().update_overlays(0.65);
        // 820 ms after the start, just short of the 840 ms the first line takes with its pause.
        QCOMPARE(b()->index, 0);
        _clock.advance(30);
        view().update_overlays(0.03);
        QCOMPARE(b()->index, 1);
        // At 850 ms the second line begins, and its time counts from this frame, not from the 840
        // ms at which it was due. So it is at 0 characters here, and it ends at 850 + 160 + 2500 =
        // 3510 ms.
        QCOMPARE(b()->shown, 0);
        // The last line holds 0.16 + 2.5 s and fades over its last 0.6 s.
        _clock.advance(2360);
        view().update_overlays(2.36);
        QVERIFY(b());
        // The clock is at 3210 ms, 300 ms before the end at 3510, which is half of the 600 ms
        // fade. Had the line been counted from 840 ms, 290 ms would be left and this would fail.
        QVERIFY(std::abs(b()->opacity - 0.3 / 0.6) < 1e-6);
        _clock.advance(310);
        view().update_overlays(0.31);
        // At 3520 ms, 10 ms past the end, the bubble is removed and not just drawn with no
        // opacity.
        QVERIFY(!b());
    }

    void a_new_speech_replaces_the_lines_and_empty_text_changes_nothing() {
        demo_floor();
        view().show_speech(QStringLiteral("carol"), QStringLiteral("하나\n둘째"));
        _clock.advance(1000);
        view().update_overlays(1.0);
        // The first line has 2 characters: 0.08 s of typing and 0.6 s of pause, so after 1 s the
        // second is up. That makes the return to index 0 below mean something.
        QCOMPARE(layer().bubble(QStringLiteral("carol"))->index, 1);
        view().show_speech(QStringLiteral("carol"), QStringLiteral("새 말"));
        QCOMPARE(layer().bubble(QStringLiteral("carol"))->lines, QStringList{QStringLiteral("새 말")});
        QCOMPARE(layer().bubble(QStringLiteral("carol"))->index, 0);
        // Nothing is left after trimming, so there is no line to say and the running bubble stays
        // as it was.
        view().show_speech(QStringLiteral("carol"), QStringLiteral(" \n "));
        QCOMPARE(layer().bubble(QStringLiteral("carol"))->lines, QStringList{QStringLiteral("새 말")});
        // Raw text is one line, however many it holds.
        view().show_speech(QStringLiteral("erin"), QStringLiteral("  one.\ntwo.  "), true);
        QCOMPARE(layer().bubble(QStringLiteral("erin"))->lines, QStringList{QStringLiteral("one.\ntwo.")});
        view().clear_speech();
        QVERIFY(layer().bubble_keys().isEmpty());
    }

    void bubbles_stack_and_move_below_when_too_high() {
        demo_floor();
        // Two neighbours talking at once: the later one goes above the earlier one.
        const QString a = QStringLiteral("alice");
        const QString b = QStringLiteral("bob");
        view().show_speech(a, QStringLiteral("아주 긴 문장이 여기에 있습니다 정말로 길어요"));
        view().show_speech(b, QStringLiteral("저도 할 말이 아주 많이 있습니다 정말로요"));
        // Both speeches start before this one frame, so the two bubbles are placed in the same
        // pass, where the second has to take account of the first.
        view().update_overlays(0.0);
        const QRectF ra = layer().bubble(a)->rect;
        const QRectF rb = layer().bubble(b)->rect;
        QVERIFY(!ra.intersects(rb) || rb.bottom() == ra.top() - 4);
        // With the band's top below the reference, an employee's bubble goes under his feet.
        view().clear_speech();
        // The band now starts at the top of carol's tag, which leaves no room above it for a
        // bubble.
        view().set_reserved(layer().tag(QStringLiteral("carol"))->rect.top(), 0);
        view().show_speech(QStringLiteral("carol"), QStringLiteral("아래로 갑니다"));
        view().update_overlays(0.0);
        // Under the feet the gap is 4 pixels, against 2 above a tag.
        QCOMPARE(layer().bubble(QStringLiteral("carol"))->rect.top(), feet(QStringLiteral("carol")).y() + 4);
    }

    void a_bubble_keeps_clear_of_its_speakers_menu() {
        demo_floor();
        view().set_menu(QStringLiteral("employee"), QStringLiteral("erin"), QStringLiteral("하은 · 대기 중"),
                        {QJsonObject{{QStringLiteral("label"), QStringLiteral("가까이 가세요")}}});
        QWidget* menu = view().menu_panel();
        QVERIFY(menu && !menu->isHidden());
        view().show_speech(QStringLiteral("erin"), QStringLiteral("메뉴와 겹치지 않아요"));
        view().update_overlays(0.0);
        // The menu's geometry is in the view's coordinates, as is the bubble's rectangle, so the
        // two can be compared directly.
        QVERIFY(!layer().bubble(QStringLiteral("erin"))->rect.intersects(QRectF(menu->geometry())));
        // The layer lies over the floor and under the menu and every control.
        QCOMPARE(view().children().indexOf(&layer()), 0);
    }

    // A visitor's chat line longer than a bubble takes ends in an ellipsis after a whole word; without a
    // blank late enough in it, after the last character that fits.
    void a_visitors_long_line_ends_in_an_ellipsis_at_a_word() {
        demo_floor();
        // Reports "p1" as present at a fixed world point. Without it the bubble of "@p1" would be
        // dropped in the first frame and there would be nothing to compare.
        view().remote_heads = [] {
            return QHash<QString, std::pair<QPointF, QString>>{
                {QStringLiteral("p1"), {QPointF(400, 260), QStringLiteral("guest")}}};
        };
        const QString more(PeerText::MORE);
        QString words;
        // Twice the limit, so the text has to be cut and there are plenty of blanks to cut at.
        while (words.size() < 2 * PeerText::LINE)
            words += QStringLiteral("The boss next door came by to look around, ");
        // In order: short enough and only trimmed; cut at the last blank before the limit; the
        // same with a comma to drop; no blank at all, so cut at LINE; and a blank so early that
        // cutting there would leave just "a", so the long word is cut instead: 2 + (LINE - 2) =
        // LINE characters.
        const struct {
            QString said, shown;
        } cases[] = {
            {QStringLiteral("  The boss next door came by to look around.  "),
             QStringLiteral("The boss next door came by to look around.")},
            {words, words.left(words.lastIndexOf(u' ', PeerText::LINE - 1)) + more},
            // The comma before the blank goes.
            {QString(50, u'x') + u' ' + QString(140, u'y') + QStringLiteral(", ") + QString(20, u'z'),
             QString(50, u'x') + u' ' + QString(140, u'y') + more},
            {QString(PeerText::LINE + 5, u'x'), QString(PeerText::LINE, u'x') + more},
            {QStringLiteral("a ") + QString(PeerText::LINE, u'y'),
             QStringLiteral("a ") + QString(PeerText::LINE - 2, u'y') + more},
        };
        for (const auto& c : cases) {
            view().show_speech(QStringLiteral("@p1"), c.said, true);
            // Typed out whole, drawn on the floor.
            const WorldOverlays::Bubble* b = layer().bubble(QStringLiteral("@p1"));
            QVERIFY(b);
            // ends has one entry for each character to type, so this is the time the whole line
            // needs, in milliseconds. 50 entries at 25 a second give 2000, and the extra 10 make
            // up for the fraction lost in the conversion.
            _clock.advance(qint64(1000.0 * double(b->ends.size()) / WorldOverlays::TYPE_SPEED) + 10);
            view().update_overlays(0.0);
            // The frame must have kept this very bubble; the checks below go on reading through
            // the pointer taken before it.
            QCOMPARE(b, layer().bubble(QStringLiteral("@p1")));
            QCOMPARE(b->lines, QStringList{c.shown});
            QVERIFY(b->visible);
            QCOMPARE(b->shown, int(b->ends.size()));
            // Wrapping turns some blanks into line breaks and breaks long words where there was no
            // blank, so the two texts agree only once both kinds of gap are taken out.
            QCOMPARE(QString(b->wrapped).remove(u'\n').remove(u' '), QString(c.shown).remove(u' '));
            QVERIFY(!b->picture.isNull());
        }
    }

    void a_visiting_boss_has_a_tag_and_a_bubble_while_here() {
        demo_floor();
        view().remote_heads = [] {
            return QHash<QString, std::pair<QPointF, QString>>{{QStringLiteral("p1"), {QPointF(400, 260), QStringLiteral("손님 사장")}}};
        };
        view().show_speech(QStringLiteral("@p1"), QStringLiteral("안녕하세요 여러분"), true);
        view().update_overlays(0.0);
        const WorldOverlays::Tag* t = layer().tag(QStringLiteral("@p1"));
        QVERIFY(t);
        QCOMPARE(t->text, QStringLiteral("손님 사장"));
        // The world point from remote_heads is treated like an employee's head, with the same gap
        // of 2 pixels.
        QCOMPARE(t->rect.bottom(), view().world_to_local(QPointF(400, 260)).y() - 2);
        QVERIFY(layer().bubble(QStringLiteral("@p1")));
        // An empty function means that nobody is visiting. The tag and the bubble must both go in
        // the next frame, without anyone clearing the speech.
        view().remote_heads = {};
        view().update_overlays(0.0);
        QVERIFY(!layer().tag(QStringLiteral("@p1")));
        QVERIFY(!layer().bubble(QStringLiteral("@p1")));
    }

    void edge_arrow_data() {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<QString>("arrow");
        QTest::newRow("right") << QPointF(300, 60) << QStringLiteral("\u25B6");
        QTest::newRow("left") << QPointF(-100, 40) << QStringLiteral("\u25C0");
        QTest::newRow("down") << QPointF(110, 400) << QStringLiteral("\u25BC");
        QTest::newRow("up") << QPointF(100, -1) << QStringLiteral("\u25B2");
        // The point lies on the right and the bottom edge at once, so neither side is nearer; the
        // vertical arrow is to win.
        QTest::newRow("corner goes up or down") << QPointF(200, 100) << QStringLiteral("\u25BC");
    }
    void edge_arrow() {
        QFETCH(QPointF, p);
        QFETCH(QString, arrow);
        // A 200 x 100 band from (0, 0).
        QCOMPARE(WorldOverlays::edge_arrow(QRectF(0, 0, 200, 100), p), arrow);
    }

    void alerts_only_for_employees_out_of_sight_and_pressing_one_selects() {
        demo_floor();
        // bob and dave need approval; in sight neither has an alert.
        QVERIFY(!layer().alert(QStringLiteral("bob")) || layer().alert(QStringLiteral("bob"))->isHidden());
        // A button that was never made and one that is hidden both count as no alert, so the test
        // does not depend on when the layer creates them.
        QVERIFY(!layer().alert(QStringLiteral("dave")) || layer().alert(QStringLiteral("dave"))->isHidden());
        // A band below every head: both out of sight upward, carol (idle) has none.
        double lowest = 0;
        // y grows downwards, so the largest value is the lowest head, and a band that starts below
        // it leaves all three out of sight.
        for (const QString& n : {QStringLiteral("bob"), QStringLiteral("dave"), QStringLiteral("carol")})
            lowest = std::max(lowest, head(n).y());
        view().set_reserved(lowest + 20, 0);
        view().update_overlays(0.0);
        QAbstractButton* bob = layer().alert(QStringLiteral("bob"));
        QAbstractButton* dave = layer().alert(QStringLiteral("dave"));
        QVERIFY(bob && !bob->isHidden());
        QVERIFY(dave && !dave->isHidden());
        // carol is as far out of sight as the others, but idle: being out of sight is not enough
        // for an alert.
        QVERIFY(!layer().alert(QStringLiteral("carol")));
        // The alert carries the employee's name and not the display name, unlike the tag, which
        // shows 준호 for bob.
        QVERIFY(bob->text().endsWith(QStringLiteral(" ! bob")));
        QVERIFY(!bob->geometry().intersects(dave->geometry()));
        const QRectF band(0, view().reserved_top(), view().width(), view().height() - view().reserved_top());
        // The alert lies wholly inside the band, at least 6 pixels from its edges.
        QVERIFY(band.adjusted(6, 6, -6, -6).contains(QRectF(bob->geometry())));
        // Pressing an alert must not take the keyboard focus away from what has it.
        QCOMPARE(bob->focusPolicy(), Qt::NoFocus);

        QSignalSpy clicked(&view(), &WorldView::employee_clicked);
        bob->click();
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("bob"));

        // While input is off, alerts are hidden.
        view().set_input_enabled(false);
        view().update_overlays(0.0);
        // Read through the same pointer as before: the button is hidden, not deleted, while input
        // is off.
        QVERIFY(bob->isHidden());
    }

    void three_alerts_on_one_edge_stack_apart() {
        // Three alerting employees far right of a narrow band, at nearly one height.
        QJsonArray staff;
        for (const QString& n : {QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("r")})
            staff.append(emp(n, QStringLiteral("needs_trust")));
        view().set_data(staff, {}, {});
        view().resize(120, 720); // every head is right of the band
        view().update_overlays(0.0);
        QList<QRect> rects;
        for (const QString& n : {QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("r")}) {
            QAbstractButton* a = layer().alert(n);
            // Buttons that are not shown take no room, so only the visible ones are compared, each
            // pair once.
            if (a && !a->isHidden())
                rects.append(a->geometry());
        }
        for (int i = 0; i < rects.size(); ++i)
            for (int j = i + 1; j < rects.size(); ++j)
                QVERIFY(!rects.at(i).intersects(rects.at(j)));
    }

    void queue_numbers_and_stale_entries() {
        // The first "a" gets number 1 and the second is ignored, so its text stays the first one.
        // "b" is stale: it gets 0, uses up no number and shows its reason, so "c" is 2 and not 3.
        // The bare number and the empty object have no name and are skipped, which leaves 3
        // entries.
        layer().set_queue({item(QStringLiteral("a"), false, QStringLiteral("질문 1")), item(QStringLiteral("a"), false, QStringLiteral("질문 2")),
                           item(QStringLiteral("b"), true, QStringLiteral("옛 질문"), QStringLiteral("오래됨")),
                           item(QStringLiteral("c"), false, QStringLiteral("질문 3")), QJsonValue(3), QJsonObject{}});
        const auto& q = layer().queue();
        QCOMPARE(q.size(), 3);
        QCOMPARE(q.value(QStringLiteral("a")).n, 1);
        QCOMPARE(q.value(QStringLiteral("a")).text, QStringLiteral("질문 1"));
        QCOMPARE(q.value(QStringLiteral("c")).n, 2);
        QCOMPARE(q.value(QStringLiteral("b")).n, 0);
        QCOMPARE(q.value(QStringLiteral("b")).text, QStringLiteral("오래됨"));
    }

    // Sizes here are in the picture's own pixels, before any scaling to the zoom. The sharing
    // check compares addresses through constBits(), since bits() would detach a copy and give a
    // new address each time.
    void badge_images_are_drawn_once() {
        QCOMPARE(WorldOverlays::badge_image(QStringLiteral("first")).size(), QSize(8, 12));
        QCOMPARE(WorldOverlays::badge_image(QStringLiteral("wait")).size(), QSize(8, 12));
        QCOMPARE(WorldOverlays::badge_image(QStringLiteral("stale")).size(), QSize(11, 3));
        QCOMPARE(WorldOverlays::badge_image(QStringLiteral("first")).pixelColor(1, 1).rgba(), QColor::fromRgbF(1.0f, 0.96f, 0.7f).rgba());
        QCOMPARE(WorldOverlays::badge_image(QStringLiteral("stale")).pixelColor(3, 1).alpha(), 0);
        // An unknown kind gives a null image, not a blank one of some size.
        QVERIFY(WorldOverlays::badge_image(QStringLiteral("nope")).isNull());
        // Shared: the same pixels each time.
        QCOMPARE(WorldOverlays::badge_image(QStringLiteral("wait")).constBits(),
                 WorldOverlays::badge_image(QStringLiteral("wait")).constBits());
    }

    void badges_press_to_queue_clicked_and_hide_for_the_selected() {
        demo_floor(QStringLiteral("carol"));
        view().set_queue({item(QStringLiteral("bob"), false, QStringLiteral("승인해 주세요")),
                          item(QStringLiteral("carol"), false, QStringLiteral("질문")),
                          item(QStringLiteral("erin"), true, {}, QStringLiteral("지난 일"))});
        view().update_overlays(0.0);
        QAbstractButton* bob = layer().badge(QStringLiteral("bob"));
        QVERIFY(bob && !bob->isHidden());
        QCOMPARE(bob->toolTip(), QStringLiteral("승인해 주세요"));
        // Screen pixels for one pixel of the badge, rounded to a whole number and at least 1. Zoom
        // 3 at ratio 1 gives 3, so the 8 x 12 badge becomes 24 x 36.
        const int px = std::max(1, int(std::lround(view().zoom() / view().pixel_ratio())));
        QCOMPARE(bob->size(), QSize(8, 12) * px);
        // The exact place is checked only with the tag over the head. QRect::bottom() is the last
        // row inside, one less than the real edge, hence the + 1. The gap of 2 is scaled like the
        // badge: 6 screen pixels at px 3.
        if (!view().office().tag_below(QStringLiteral("bob")))
            QCOMPARE(bob->geometry().bottom() + 1, int(std::lround(layer().tag(QStringLiteral("bob"))->rect.top() - 2 * px)));
        QVERIFY(layer().badge(QStringLiteral("carol"))->isHidden()); // selected
        QCOMPARE(layer().badge(QStringLiteral("erin"))->size(), QSize(11, 3) * px);
        // No entry in the queue, so no button is made, whereas carol's exists and is just hidden.
        QVERIFY(!layer().badge(QStringLiteral("alice")));
        // While input is off badges hide; tags go on.
        view().set_input_enabled(false);
        view().update_overlays(0.0);
        QVERIFY(bob->isHidden());
        QVERIFY(layer().tag(QStringLiteral("bob"))->visible);
        view().set_input_enabled(true);
        view().update_overlays(0.0);
        QVERIFY(!bob->isHidden());

        // The pointer: the badge takes a press over it; over a name tag the press goes to the floor itself.
        QSignalSpy queue(&view(), &WorldView::queue_clicked);
        QTest::mouseClick(bob, Qt::LeftButton);
        QCOMPARE(queue.count(), 1);
        QCOMPARE(queue.at(0).at(0).toString(), QStringLiteral("bob"));
        // childAt() passes over widgets that let the mouse through. It finds the badge here, and
        // over a tag it finds nothing, although the layer covers both, so a press on a tag reaches
        // the view.
        QCOMPARE(view().childAt(bob->geometry().center()), bob);
        QCOMPARE(view().childAt(layer().tag(QStringLiteral("erin"))->rect.center().toPoint()), nullptr);

        // Out of the queue: the badge goes.
        view().set_queue({item(QStringLiteral("carol"))});
        view().update_overlays(0.0);
        // Asked for by name, since the old pointer must not be used any more once the entry has
        // left the queue.
        QVERIFY(!layer().badge(QStringLiteral("bob")));
    }

    void the_first_out_of_sight_gets_the_edge_hint() {
        demo_floor(QStringLiteral("bob"));
        view().set_queue({item(QStringLiteral("bob"), false, QStringLiteral("승인"))});
        view().update_overlays(0.0);
        // As with the alerts, not made yet and hidden are both fine.
        QVERIFY(!layer().edge_hint() || layer().edge_hint()->isHidden());
        // Above the band: "▲ ? 준호", kept inside the band shrunk by 8; shown for the selected one too.
        view().set_reserved(head(QStringLiteral("bob")).y() + 40, 0);
        view().update_overlays(0.0);
        QAbstractButton* hint = layer().edge_hint();
        QVERIFY(hint && !hint->isHidden());
        QCOMPARE(hint->text(), QStringLiteral("\u25B2 ? 준호"));
        // A badge is hidden for the selected employee, but the hint is not: it says where he is,
        // which is still of use when he is out of sight.
        QVERIFY(layer().badge(QStringLiteral("bob"))->isHidden());
        const QRectF area = QRectF(0, view().reserved_top(), view().width(), view().height() - view().reserved_top()).adjusted(8, 8, -8, -8);
        QVERIFY(area.contains(QRectF(hint->geometry())));
        QSignalSpy queue(&view(), &WorldView::queue_clicked);
        hint->click();
        QCOMPARE(queue.count(), 1);
        QCOMPARE(queue.at(0).at(0).toString(), QStringLiteral("bob"));
        // Below the view: "? 준호 ▼".
        view().set_reserved(0, 0);
        // The new height is worked out from the head's place before the resize and ends 30 pixels
        // above it: a head at 400 gives a view 370 high.
        view().resize(1280, int(head(QStringLiteral("bob")).y()) - 30);
        view().update_overlays(0.0);
        // The same button is used again with a new text. The arrow now stands behind the name,
        // where for upwards it stood in front.
        QCOMPARE(hint->text(), QStringLiteral("? 준호 \u25BC"));
        // Input off: gone.
        view().set_input_enabled(false);
        view().update_overlays(0.0);
        QVERIFY(hint->isHidden());
    }

    void queue_and_names_show_as_plain_text_on_buttons() {
        // The home PC's texts: markup in a tooltip is not rendered, a '&' makes no shortcut.
        const QString markup = QStringLiteral("<b>급함</b> & <img src=\"file:///x.png\">");
        view().set_data({emp(QStringLiteral("ann"), QStringLiteral("needs_approval"), QStringLiteral("R&D")),
                         emp(QStringLiteral("ben"), QStringLiteral("idle"), {})},
                        {}, {});
        view().set_queue({item(QStringLiteral("ann"), false, markup), item(QStringLiteral("ben"), false, QStringLiteral("질문"))});
        view().update_overlays(0.0);
        const QString tip = layer().badge(QStringLiteral("ann"))->toolTip();
        QTextDocument shown; // as a tooltip's label reads it
        // Qt decides by this same test whether a tooltip is markup. Reading the tip back in the
        // way it was judged must return the sender's text letter for letter, which holds only if
        // the markup was escaped.
        if (Qt::mightBeRichText(tip))
            shown.setHtml(tip);
        else
            shown.setPlainText(tip);
        QCOMPARE(shown.toPlainText(), markup);
        // A text without markup has to pass unchanged, with no escapes showing in it.
        QCOMPARE(layer().badge(QStringLiteral("ben"))->toolTip(), QStringLiteral("질문"));
        // Out of sight: the edge hint and the alert carry "R&D" and "ann" without a shortcut mark.
        view().set_reserved(head(QStringLiteral("ann")).y() + 40, 0);
        view().update_overlays(0.0);
        QAbstractButton* hint = layer().edge_hint();
        QVERIFY(hint && !hint->isHidden());
        // On a button a single '&' marks the next letter as a shortcut and is not drawn; a doubled
        // one is drawn as one '&'. So the text holds two where the reader sees R&D.
        QVERIFY(hint->text().contains(QStringLiteral("R&&D")));
        QVERIFY(QKeySequence::mnemonic(hint->text()).isEmpty());
        QAbstractButton* alert = layer().alert(QStringLiteral("ann"));
        QVERIFY(alert && !alert->isHidden());
        QVERIFY(QKeySequence::mnemonic(alert->text()).isEmpty());
    }

    void screenshot() {
        demo_floor(QStringLiteral("alice"));
        view().set_queue({item(QStringLiteral("bob"), false, QStringLiteral("승인")), item(QStringLiteral("erin")),
                          item(QStringLiteral("frank"), true, {}, QStringLiteral("지난 일"))});
        view().show_speech(QStringLiteral("carol"), QStringLiteral("화면 시안을 거의 다 만들었어요 곧 보여 드릴게요"));
        view().show_speech(QStringLiteral("@me"), QStringLiteral("좋아요"), true);
        view().show();
        // Grabbing and the checks come after the window is really on the screen; showing it only
        // asks for that.
        QVERIFY(QTest::qWaitForWindowExposed(&view()));
        // Enough for "@me", whose 3 characters take 0.12 s, to be typed out and still be held,
        // while carol, at 25 a second, is at her 22nd character in the middle of typing.
        _clock.advance(900);
        view().update_overlays(0.5);
        QVERIFY(layer().bubble(QStringLiteral("@me"))->visible);
        QVERIFY(layer().bubble(QStringLiteral("carol"))->visible);
        const QString shot = qEnvironmentVariable("QUORVEL_SHOT");
        // Without the variable the test ends here, passed, having checked only that both bubbles
        // show.
        if (shot.isEmpty())
            return;
        view().grab().save(shot);
        // Closer in, with the top bar covering the upper rows: alerts at the band's edge.
        view().zoom_step(1);
        view().zoom_step(1);
        view().set_reserved(250, 0);
        // Real time for the view's own movement. _clock stands still meanwhile, so no bubble runs
        // out during the wait.
        QTest::qWait(300); // the camera settles on the boss
        view().show_speech(QStringLiteral("erin"), QStringLiteral("분석 끝났습니다"), true);
        view().update_overlays(0.0);
        // The ending is added to the full file name: "a.png" gives "a.png.zoom.png" next to it.
        view().grab().save(shot + QStringLiteral(".zoom.png"));
    }
};

// Creates the QApplication that the widgets and QApplication::font() need before the first test
// runs. The .moc file is included after it because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestOverlays)
#include "tst_overlays.moc"
