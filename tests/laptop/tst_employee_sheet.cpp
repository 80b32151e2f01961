// The employee sheet of the boss laptop: the filter counts, refilling against rebuilding, the tag
// line and the round face.
#include "laptop/avatar.h"
#include "laptop/boss_laptop.h"
#include "laptop/dock_icon.h"
#include "laptop/employee_sheet.h"
#include "world/character_frames.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

namespace {
// Builds one employee record. The name and state are inserted after the extra fields, so they win
// over the same keys in `more`. The fired key is left out rather than written as false: emp("bob",
// "idle", true, {role: pm}) gives four keys, and without the flag it gives three. Passing {} as
// the state stores an empty string.
QJsonObject emp(const QString& name, const QString& state = QStringLiteral("idle"), bool fired = false,
                QJsonObject more = {}) {
    more.insert(QStringLiteral("name"), name);
    more.insert(QStringLiteral("state"), state);
    if (fired)
        more.insert(QStringLiteral("fired"), true);
    return more;
}

// A shown laptop with the sheet open on `emps`.
struct Open {
    // Held by value, so the laptop and its child widgets die with this struct. Pointers handed out
    // by the helpers below must not be used past its scope.
    BossLaptop laptop;
    // The role, size and employees are in place before the click on the dock icon brings up the
    // sheet, so its first build sees all of them. The click takes the same way in as a user would,
    // and the pending events are then run before a test looks at any widget.
    explicit Open(const QJsonArray& emps, const QJsonObject& me = {}, QSize size = QSize(960, 640)) {
        laptop.set_role(me, 3);
        laptop.resize(size);
        laptop.open(emps);
        QTest::mouseClick(laptop.dock_icon(QStringLiteral("sheet")), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    [[nodiscard]] EmployeeSheet* sheet() const { return laptop.findChild<EmployeeSheet*>(); }
    template <class T = QWidget>
    [[nodiscard]] T* part(const char* name) const {
        // Searches the whole widget tree by object name and type together. A wrong name or a wrong
        // T both give nullptr.
        return laptop.findChild<T*>(QLatin1String(name));
    }
    // findChildren does not look at visibility, so a stale card still in the tree under this name
    // would raise the count. The size checks therefore also prove that the old list is gone.
    [[nodiscard]] QList<QWidget*> cards() const {
        QList<QWidget*> out;
        for (QWidget* w : laptop.findChildren<QWidget*>(QStringLiteral("sheet_card")))
            out.append(w);
        return out;
    }
    // Finds a card by its employee property, not by the text on it. Only cards of the chosen
    // filter exist, so a fired employee gives nullptr until the fired filter has been clicked.
    [[nodiscard]] QWidget* card(const QString& name) const {
        for (QWidget* w : cards())
            if (w->property("employee").toString() == name)
                return w;
        return nullptr;
    }
    // Reads the full_text property instead of what the label displays. Both the card and the named
    // label must exist, as neither pointer is checked.
    [[nodiscard]] static QString text(QWidget* card, const char* part) {
        return card->findChild<QLabel*>(QLatin1String(part))->property("full_text").toString();
    }
};

// A sheet source whose every pixel is opaque red, so that any face pixel drawn shows.
QImage red_sheet(const QString&) {
    QImage img(96, 320, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::red);
    return img;
}
} // namespace

class TestEmployeeSheet : public QObject {
    Q_OBJECT

private slots:
    // Avatar::faces is static and so shared by all tests. Qt Test calls init before each test
    // function, which keeps a face source set by one test from reaching the next.
    void init() { Avatar::faces = {}; }

    void counts_and_empty_lines() {
        {
            // Three employees without the flag and one with it: the buttons must read 3 and 1,
            // while only the three current ones get a card.
            Open o({emp(QStringLiteral("alice")), emp(QStringLiteral("bob")), emp(QStringLiteral("carol")),
                    emp(QStringLiteral("dave"), QStringLiteral("idle"), true)});
            auto* current = o.part<QPushButton>("sheet_filter_current");
            auto* fired = o.part<QPushButton>("sheet_filter_fired");
            QCOMPARE(current->text(), QStringLiteral("현재 3"));
            QCOMPARE(fired->text(), QStringLiteral("퇴사 1"));
            QCOMPARE(o.cards().size(), 3);
            QTest::mouseClick(fired, Qt::LeftButton);
            QVERIFY(fired->isChecked());
            // A plain compare does not wait, so the list has to be swapped by the time the click
            // returns.
            QCOMPARE(o.cards().size(), 1);
            QCOMPARE(o.cards().first()->findChild<QLabel*>(QStringLiteral("card_pill"))->text(), QStringLiteral("퇴사"));
            QCOMPARE(current->text(), QStringLiteral("현재 3")); // counts are of the whole floor
        }
        Open empty({});
        auto* line = empty.part<QLabel>("sheet_empty");
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("아직 직원이 없습니다\n[+ 채용]으로 첫 직원을 뽑아 보세요"));
        QTest::mouseClick(empty.part<QPushButton>("sheet_filter_fired"), Qt::LeftButton);
        // Looked up afresh after the click, so the check does not depend on the earlier label
        // outliving the filter change.
        QCOMPARE(empty.part<QLabel>("sheet_empty")->text(), QStringLiteral("퇴사한 직원이 없습니다"));
    }

    void a_state_change_refills_and_a_new_name_rebuilds() {
        const QJsonArray first{emp(QStringLiteral("alice")), emp(QStringLiteral("bob"))};
        Open o(first);
        // A QPointer turns null when its widget is destroyed, which is how this test tells a
        // refilled card from a rebuilt one.
        QPointer<QWidget> alice = o.card(QStringLiteral("alice"));
        QPointer<QWidget> bob = o.card(QStringLiteral("bob"));
        QVERIFY(alice && bob);
        // Plain pointers into alice's card. They hold only while the card lives, so the test
        // checks that alice is still there before it reads them again.
        auto* pill = alice->findChild<QLabel*>(QStringLiteral("card_pill"));
        auto* face = alice->findChild<Avatar*>();
        QCOMPARE(face->state, QStringLiteral("idle"));

        // Same names in the same order, only alice's state differs. The card, pill and avatar must
        // stay the same objects and just take new values.
        o.laptop.set_employees({emp(QStringLiteral("alice"), QStringLiteral("working")), emp(QStringLiteral("bob"))});
        QVERIFY(alice && bob);
        QCOMPARE(o.card(QStringLiteral("alice")), alice.data());
        QCOMPARE(alice->findChild<QLabel*>(QStringLiteral("card_pill")), pill);
        QCOMPARE(pill->text(), QStringLiteral("작업 중"));
        QCOMPARE(face->state, QStringLiteral("working"));

        // Reopening the app refills too.
        o.laptop.close_app();
        QTest::mouseClick(o.laptop.dock_icon(QStringLiteral("sheet")), Qt::LeftButton);
        QCOMPARE(o.card(QStringLiteral("alice")), alice.data());

        o.laptop.set_employees({emp(QStringLiteral("alice")), emp(QStringLiteral("bob")), emp(QStringLiteral("eve"))});
        // The old cards may be freed only once the event loop runs, so this check retries until
        // both pointers are null or the time runs out.
        QTRY_VERIFY(!alice && !bob); // freed with the old list
        QCOMPARE(o.cards().size(), 3);

        // A fired flag turning on moves the employee out of the current list: a rebuild.
        QPointer<QWidget> eve = o.card(QStringLiteral("eve"));
        o.laptop.set_employees({emp(QStringLiteral("alice")), emp(QStringLiteral("bob")),
                                emp(QStringLiteral("eve"), QStringLiteral("idle"), true)});
        QTRY_VERIFY(!eve);
        QCOMPARE(o.cards().size(), 2);
        // The current filter is still chosen here: eve has no card, yet the other button already
        // counts her.
        QCOMPARE(o.part<QPushButton>("sheet_filter_fired")->text(), QStringLiteral("퇴사 1"));
    }

    void fired_cards_lose_dot_and_login_tag() {
        // Both employees get the same logins and the same state, so any difference between their
        // cards comes from the fired flag alone.
        const QJsonObject logins{{QStringLiteral("mcpNeedsLogin"), QJsonArray{QStringLiteral("github"), QStringLiteral("notion")}}};
        Open o({emp(QStringLiteral("alice"), QStringLiteral("working"), false, logins),
                emp(QStringLiteral("bob"), QStringLiteral("working"), true, logins)});
        QWidget* alice = o.card(QStringLiteral("alice"));
        QCOMPARE(Open::text(alice, "card_tags"), QStringLiteral("Github, Notion 로그인 필요"));
        QCOMPARE(alice->findChild<Avatar*>()->opacity, 1.0);
        QTest::mouseClick(o.part<QPushButton>("sheet_filter_fired"), Qt::LeftButton);
        QWidget* bob = o.card(QStringLiteral("bob"));
        QCOMPARE(Open::text(bob, "card_tags"), QString());
        // An empty state on the avatar stands for no dot, even though bob's record still says
        // working.
        QCOMPARE(bob->findChild<Avatar*>()->state, QString());
        QCOMPARE(bob->findChild<Avatar*>()->opacity, 0.5);
    }

    void tag_line_data() {
        // Each row runs tag_line once. The column names and types must match the QFETCH calls
        // there.
        QTest::addColumn<QJsonObject>("e");
        QTest::addColumn<QString>("tags");
        QTest::newRow("nothing") << emp(QStringLiteral("a")) << QString();
        QTest::newRow("role") << emp(QStringLiteral("a"), {}, false, {{QStringLiteral("role"), QStringLiteral("디자이너")}})
                              << QStringLiteral("디자이너");
        QTest::newRow("role and team")
            << emp(QStringLiteral("a"), {}, false, {{QStringLiteral("role"), QStringLiteral("dev")}, {QStringLiteral("team"), QStringLiteral("web")}})
            << QStringLiteral("dev  ·  web 팀");
        // The claude engine adds nothing to the line, while codex in the next row does.
        QTest::newRow("claude named") << emp(QStringLiteral("a"), {}, false, {{QStringLiteral("engine"), QStringLiteral("claude")}})
                                      << QString();
        QTest::newRow("codex") << emp(QStringLiteral("a"), {}, false, {{QStringLiteral("engine"), QStringLiteral("codex")}})
                               << QStringLiteral("Codex");
        QTest::newRow("unknown model shows its id")
            << emp(QStringLiteral("a"), {}, false, {{QStringLiteral("model"), QStringLiteral("m-9")}}) << QStringLiteral("m-9");
        // The engine id becomes a readable name, and "Gemini 3 Pro" loses its first word because
        // the engine already tells it: the line ends in "3 Pro".
        QTest::newRow("gemini word dropped")
            << emp(QStringLiteral("a"), {}, false, {{QStringLiteral("engine"), QStringLiteral("agy")}, {QStringLiteral("model"), QStringLiteral("Gemini 3 Pro")}})
            << QStringLiteral("Google (agy)  ·  3 Pro");
        QTest::newRow("one login") << emp(QStringLiteral("a"), {}, false, {{QStringLiteral("mcpNeedsLogin"), QJsonArray{QStringLiteral("slack")}}})
                                   << QStringLiteral("Slack 로그인 필요");
        QTest::newRow("fired: no login")
            << emp(QStringLiteral("a"), {}, true, {{QStringLiteral("role"), QStringLiteral("pm")}, {QStringLiteral("mcpNeedsLogin"), QJsonArray{QStringLiteral("slack")}}})
            << QStringLiteral("pm");
        // The role comes back exactly as typed, neither escaped nor stripped. This row covers the
        // string only, not how a label draws it.
        QTest::newRow("markup stays text")
            << emp(QStringLiteral("a"), {}, false, {{QStringLiteral("role"), QStringLiteral("<b>x</b>")}}) << QStringLiteral("<b>x</b>");
    }
    void tag_line() {
        QFETCH(QJsonObject, e);
        QFETCH(QString, tags);
        QCOMPARE(EmployeeSheet::tag_line(e, {}), tags);
    }

    void hire_button_follows_the_role() {
        const QJsonObject exec{{QStringLiteral("role"), QStringLiteral("exec")}};
        Open o({emp(QStringLiteral("alice"))}, exec);
        auto* hire = o.part<QPushButton>("sheet_hire");
        // isHidden tells that the button itself was hidden. The later isVisible also needs every
        // parent to be shown.
        QVERIFY(hire->isHidden());
        QCOMPARE(o.cards().size(), 1); // an executive sees the same list
        QPointer<QWidget> card = o.cards().first();
        o.laptop.set_role({}, 3);
        QVERIFY(hire->isVisible());
        QTRY_VERIFY(!card); // a role change rebuilds
        // The spy has to exist before the click, as it records only signals sent after its
        // creation.
        QSignalSpy asked(&o.laptop, &BossLaptop::hire_requested);
        QTest::mouseClick(hire, Qt::LeftButton);
        QCOMPARE(asked.count(), 1);
    }

    void help_shows_under_the_top_row() {
        Open o({emp(QStringLiteral("alice"))});
        auto* help = o.part<QLabel>("sheet_help");
        QVERIFY(help->isHidden());
        // The info button is found by its caption "i". If several matched, the last one would be
        // taken.
        QPushButton* info = nullptr;
        for (auto* b : o.sheet()->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("i"))
                info = b;
        QVERIFY(info);
        QTest::mouseClick(info, Qt::LeftButton);
        QVERIFY(help->isVisible());
        QVERIFY(help->text().contains(QStringLiteral("'퇴사'")));
    }

    // The face is cut to the inner disc: the crop's corners between the ring and the edge are not
    // drawn, the ring keeps its colour, the middle shows the face.
    void avatar_keeps_its_corners() {
        // The red source is set before the avatar is made, so whichever step fetches the face gets
        // red pixels.
        Avatar::faces.sheet = red_sheet;
        Avatar a;
        a.diameter = 30;
        a.setup(QStringLiteral("dev"), {}, Avatar::DEFAULT_TINT);
        a.resize(30, 30);
        QImage img(30, 30, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground leaves the widget's background out, so a pixel
        // that the avatar does not paint keeps alpha 0.
        a.render(&img, {}, {}, QWidget::DrawChildren);
        // The limits leave some room for smoothing and blending, instead of asking for pure red.
        auto is_red = [&](int x, int y) {
            const QColor c = img.pixelColor(x, y);
            return c.red() > 200 && c.green() < 40 && c.blue() < 40;
        };
        // These lie outside the whole 30-pixel disc. The middle of pixel (2,2) is 12.5 from the
        // centre on both axes, about 17.7 away, beyond the radius of 15.
        for (const QPoint p : {QPoint(0, 0), QPoint(29, 0), QPoint(0, 29), QPoint(29, 29), QPoint(2, 2), QPoint(27, 27)})
            QCOMPARE(img.pixelColor(p).alpha(), 0);
        // Inside the crop (2..28) but outside the inner disc of radius 13: the ring, not the face.
        for (const QPoint p : {QPoint(4, 4), QPoint(25, 4), QPoint(4, 25), QPoint(25, 25), QPoint(15, 1)}) {
            // The middle of pixel (4,4) is 10.5 off on both axes, about 14.8 from the centre, so
            // it falls between radius 13 and 15. Pixel (15,1) is about 13.5 away, also on the
            // ring.
            QVERIFY2(!is_red(p.x(), p.y()), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
            QVERIFY(img.pixelColor(p).alpha() > 0);
        }
        QVERIFY(is_red(15, 15));
        // About 10.5 above the centre, still within 13, so the face must reach up to here and not
        // only fill the middle.
        QVERIFY(is_red(15, 4));
    }

    // Offscreen pictures of the sheet, in Korean and English, into the folder QUORVEL_SHOT names.
    void shots() {
        const QString dir = qEnvironmentVariable("QUORVEL_SHOT");
        if (dir.isEmpty() || !QDir().mkpath(dir))
            QSKIP("QUORVEL_SHOT names no folder for the pictures");
        // Uses the real character drawings in place of the empty source that init leaves.
        Avatar::faces = {[](const QString& look) { return CharacterFrames::sheet(look); },
                         [](const QString& n, const QString& r, const QString& l) { return CharacterFrames::look_for(n, r, l); }};
        const QJsonArray floor{
            emp(QStringLiteral("alice"), QStringLiteral("working"), false,
                {{QStringLiteral("role"), QStringLiteral("dev")}, {QStringLiteral("team"), QStringLiteral("web")},
                 {QStringLiteral("displayName"), QStringLiteral("앨리스")}}),
            emp(QStringLiteral("bob"), QStringLiteral("idle"), false,
                {{QStringLiteral("role"), QStringLiteral("design")}, {QStringLiteral("engine"), QStringLiteral("agy")},
                 {QStringLiteral("model"), QStringLiteral("Gemini 3 Pro")}}),
            emp(QStringLiteral("carol"), QStringLiteral("needs_approval"), false,
                {{QStringLiteral("role"), QStringLiteral("pm")}, {QStringLiteral("mcpNeedsLogin"), QJsonArray{QStringLiteral("github")}}}),
            emp(QStringLiteral("dave"), QStringLiteral("offline"), false, {{QStringLiteral("role"), QStringLiteral("mkt")}}),
            emp(QStringLiteral("erin"), QStringLiteral("idle"), true, {{QStringLiteral("role"), QStringLiteral("dev")}}),
        };
        for (const QString& lang : {QStringLiteral("ko"), QStringLiteral("en")}) {
            // Made anew for each language. It is installed before the laptops are built, so their
            // texts are translated as they are created, and removed after both are gone.
            QTranslator english;
            if (lang == QLatin1String("en")) {
                QVERIFY(english.load(QStringLiteral(":/i18n/quorvel_en.qm")));
                QCoreApplication::installTranslator(&english);
            }
            {
                Open o(floor);
                QCoreApplication::processEvents();
                o.laptop.grab().save(dir + QStringLiteral("/sheet.%1.png").arg(lang));
                QTest::mouseClick(o.part<QPushButton>("sheet_filter_fired"), Qt::LeftButton);
                QCoreApplication::processEvents();
                o.laptop.grab().save(dir + QStringLiteral("/sheet_fired.%1.png").arg(lang));
            }
            {
                // Opened at the default size first, then switched to phone mode and resized. The
                // events are run before the grab so that the new layout is in the picture.
                Open phone({});
                phone.laptop.set_phone(true);
                phone.laptop.resize(390, 760);
                QCoreApplication::processEvents();
                phone.laptop.grab().save(dir + QStringLiteral("/sheet_empty_phone.%1.png").arg(lang));
            }
            // For Korean nothing was installed, and removing the translator then does nothing.
            QCoreApplication::removeTranslator(&english);
        }
    }
};

// Creates the application object that widgets need, then runs the slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestEmployeeSheet)
#include "tst_employee_sheet.moc"
