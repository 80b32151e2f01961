// The elevator and exit panels over a Floors client filled by hand: which floors they offer, how they
// are numbered, what the caption and the note say, and what a choice reports.
#include "core/floors.h"
#include "core/text_contrast.h"
#include "world/elevator_panel.h"
#include "world/exit_panel.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
// An empty name or team list leaves its key out altogether, so the panels meet an absent field and
// not an empty one. A floor built without a name is then shown by its node id, as in "2F  home-b".
QJsonObject floor_rec(const QString& node, const QString& name, bool online, const QJsonArray& teams = {}) {
    QJsonObject f{{QStringLiteral("node"), node}, {QStringLiteral("online"), online}};
    if (!name.isEmpty())
        f.insert(QStringLiteral("name"), name);
    if (!teams.isEmpty())
        f.insert(QStringLiteral("teams"), teams);
    return f;
}

// The id, company and owner are fixed, so two of these in one list would share the id "m1". Where
// a second company is needed, its record is written out by hand.
QJsonObject membership(const QJsonValue& floors) {
    return {{QStringLiteral("id"), QStringLiteral("m1")},
            {QStringLiteral("company_name"), QStringLiteral("강변 상회")},
            {QStringLiteral("owner_name"), QStringLiteral("박사장")},
            {QStringLiteral("floors"), floors}};
}

// Keeps the row order, so one comparison covers the count, the order and the wording of the rows.
QStringList texts(const QList<QPushButton*>& rows) {
    QStringList out;
    for (const QPushButton* b : rows)
        out << b->text();
    return out;
}
} // namespace

// Each case fills the public fields of Floors directly, builds a panel over it and reads back what
// the panel worked out. Assigning a field sends no signal, so a panel changes only after
// rebuild(), open() or a signal that the case emits itself.
class TestPanels : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> _screen;
    // The panels keep using this client for as long as they live, so it has to outlast each of
    // them.
    std::unique_ptr<Floors> _floors;

    // One floor for each situation: named and online, online without a name, and named but
    // offline. Floor numbers come from the position in this list, so home-a is 1F, home-b 2F and
    // home-c 3F.
    void own_floors() {
        _floors->list = QJsonArray{floor_rec(QStringLiteral("home-a"), QStringLiteral("본사"), true),
                                   floor_rec(QStringLiteral("home-b"), QString(), true),
                                   floor_rec(QStringLiteral("home-c"), QStringLiteral("연구소"), false)};
    }

private slots:
    void init() {
        _screen = std::make_unique<QWidget>();
        // A panel that covers the screen is compared with this rectangle, and the click at (5, 5)
        // counts on that corner being bare dim layer.
        _screen->resize(1000, 800);
        // open() asks for a fresh list; with a token it goes to an address where nobody answers, so the
        // floors filled in by hand stay (without a token Floors forgets them).
        qputenv("OFFICE_ACCOUNT_URL", "http://127.0.0.1:9");
        // The address is already in the environment here, so it makes no difference whether it is
        // read on construction or with a later request.
        _floors = std::make_unique<Floors>();
        _floors->token_fn = [] { return QStringLiteral("tok"); };
    }
    void cleanup() {
        // The screen goes first because it can still own a panel created with new, and that panel
        // must be destroyed while its Floors exists.
        _screen.reset();
        _floors.reset();
        // The environment belongs to the whole process, so the variable would otherwise outlive
        // this case.
        qunsetenv("OFFICE_ACCOUNT_URL");
    }

    void elevator_without_floors() {
        // The panel lives on the stack although it has a parent. It is destroyed at the end of the
        // function, before cleanup() deletes the screen, and so takes itself off the parent's list
        // of children in time.
        ElevatorPanel panel(_floors.get(), _screen.get());
        panel.open();
        // isVisible() would be false here even after open(), because the parent screen is not
        // shown. isHidden() looks at the panel's own state alone.
        QVERIFY(!panel.isHidden());
        QCOMPARE(panel.geometry(), _screen->rect());
        QCOMPARE(panel.caption(), QStringLiteral("아직 층이 없어요"));
        QCOMPARE(panel.display_text(), QStringLiteral("F"));
        // Floors are numbered from 1, so 0 means that the current floor is not in the building.
        // The display then shows a bare "F" without a number.
        QCOMPARE(panel.here_number(), 0);
        for (int n = 1; n <= ElevatorPanel::BUTTONS; ++n)
            QCOMPARE(panel.face(n), ElevatorPanel::OUT_OF_REACH);
        // A button without a floor still answers a press: it swaps the caption for an explanation
        // and starts no ride.
        panel._press(3);
        QCOMPARE(panel.caption(), QStringLiteral("3F 는 아직 없어요.\n다른 PC 에 quorvel 를 설치하고 같은 계정으로 로그인하면 이 층이 생겨요."));
        QVERIFY(!panel.travelling());
    }

    void elevator_lists_the_own_floors() {
        own_floors();
        _floors->current = QStringLiteral("home-b");
        ElevatorPanel panel(_floors.get(), _screen.get());
        panel.rebuild();
        QCOMPARE(panel.here_number(), 2);
        QCOMPARE(panel.building().size(), 3);
        QCOMPARE(panel.display_text(), QStringLiteral("2F"));
        QCOMPARE(panel.caption(), QStringLiteral("1F  본사 · 켜짐\n2F  home-b · 지금 여기\n3F  연구소 · PC 꺼짐"));
        // The number of buttons is fixed and does not follow the three floors. The buttons without
        // a floor stay in place as OUT_OF_REACH.
        QCOMPARE(panel.buttons().size(), 10);
        QCOMPARE(panel.face(1), ElevatorPanel::ONLINE);
        QCOMPARE(panel.face(2), ElevatorPanel::LIT);          // the current floor
        QCOMPARE(panel.face(3), ElevatorPanel::OUT_OF_REACH); // its PC is off
        QCOMPARE(panel.face(4), ElevatorPanel::OUT_OF_REACH); // no such floor
        // buttons() counts from 0 while face() and _press() take the floor number, so index 0 is
        // floor 1.
        QCOMPARE(panel.buttons()[0]->text(), QStringLiteral("1F  본사"));

        // Neither the current floor nor one whose PC is off can be travelled to. Each press
        // replaces the floor list in the caption with its own reason.
        panel._press(2);
        QCOMPARE(panel.caption(), QStringLiteral("2F · 지금 이 층이에요"));
        panel._press(3);
        QCOMPARE(panel.caption(), QStringLiteral("3F 연구소 의 PC 가 꺼져 있어 갈 수 없어요"));
        QVERIFY(!panel.travelling());
    }

    void elevator_ride_reports_the_floor_after_the_wait() {
        own_floors();
        _floors->current = QStringLiteral("HOME-B"); // compared without regard to case
        ElevatorPanel panel(_floors.get(), _screen.get());
        panel.show();
        panel.rebuild();
        QSignalSpy chosen(&panel, &ElevatorPanel::chosen);
        panel._press(1);
        QVERIFY(panel.travelling());
        // During the ride the display keeps the floor being left and puts the direction before it.
        // From 2 to 1 is down, hence "v2F".
        QCOMPARE(panel.display_text(), QStringLiteral("v2F"));
        panel._press(1); // ignored during the ride
        // A tap on the dim layer hides the panel; the ride still happens.
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(panel.isHidden());
        // The signal comes from a delay and not from the press itself, so the event loop has to
        // run. The count of one afterwards also shows that the second press queued no second ride.
        QVERIFY(chosen.wait(2000));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("home-a"));
        // Opening again clears the ride.
        panel.open();
        QVERIFY(!panel.travelling());
        QCOMPARE(panel.display_text(), QStringLiteral("2F"));
    }

    // With the current floor unknown, here_number() is 0 and each real floor lies above it.
    // Pressing 2 therefore gives "^", followed by the numberless "F". No floor is LIT, so both
    // online floors can be chosen.
    void elevator_for_a_floor_outside_the_building_goes_up() {
        own_floors();
        _floors->current = QStringLiteral("elsewhere");
        ElevatorPanel panel(_floors.get(), _screen.get());
        panel.rebuild();
        QCOMPARE(panel.display_text(), QStringLiteral("F"));
        QCOMPARE(panel.face(1), ElevatorPanel::ONLINE);
        QCOMPARE(panel.face(2), ElevatorPanel::ONLINE);
        panel._press(2);
        QCOMPARE(panel.display_text(), QStringLiteral("^F"));
    }

    // The current floor decides whose building is listed. river-2 belongs to the membership, so
    // numbering starts again at 1 with that company's floors and the own ones are left out.
    void elevator_shows_the_other_company_for_an_executive() {
        own_floors();
        _floors->memberships = QJsonArray{membership(QJsonArray{floor_rec(QStringLiteral("river-1"), QStringLiteral("강변점"), true),
                                                                floor_rec(QStringLiteral("river-2"), QStringLiteral("2호점"), true)})};
        _floors->current = QStringLiteral("river-2");
        ElevatorPanel panel(_floors.get(), _screen.get());
        panel.rebuild();
        QCOMPARE(panel.here_number(), 2);
        QCOMPARE(panel.caption(), QStringLiteral("1F  강변점 · 켜짐\n2F  2호점 · 지금 여기"));
    }

    // Twelve floors against ten buttons: floors 11 and 12 have no button and can only be read in
    // the caption, which has one line per floor.
    void elevator_lists_floors_past_ten_in_the_caption() {
        QJsonArray many;
        for (int i = 1; i <= 12; ++i)
            many.append(floor_rec(QStringLiteral("n%1").arg(i), QStringLiteral("층%1").arg(i), true));
        _floors->list = many;
        _floors->current = QStringLiteral("n1");
        ElevatorPanel panel(_floors.get(), _screen.get());
        panel.rebuild();
        QCOMPARE(panel.caption().split(u'\n').size(), 12);
        QVERIFY(panel.caption().endsWith(QStringLiteral("12F  층12 · 켜짐")));
        QCOMPARE(panel.buttons().size(), 10);
    }

    void elevator_follows_floor_changes_while_shown() {
        ElevatorPanel panel(_floors.get(), _screen.get());
        panel.show();
        own_floors();
        // No rebuild() is called, so the caption can only come from the panel listening to this
        // signal while it is shown.
        emit _floors->changed();
        QVERIFY(panel.caption().startsWith(QStringLiteral("1F  본사")));
        panel.close_button()->click();
        QVERIFY(panel.isHidden());
    }

    void elevator_counts_what_waits_on_the_other_floors() {
        own_floors();
        _floors->set_current(QStringLiteral("HOME-B")); // home-a gets a queue watcher, home-c is off
        const QJsonObject live{{QStringLiteral("name"), QStringLiteral("dave")}, {QStringLiteral("stale"), false}};
        const QJsonObject stale{{QStringLiteral("name"), QStringLiteral("bob")}, {QStringLiteral("stale"), true}};
        ElevatorPanel panel(_floors.get(), _screen.get());
        panel.show();
        // Hands the list straight to Floors in place of an answer from the network. Of live, stale
        // and live, the stale entry is skipped, which leaves 2. The shown panel has to refresh by
        // itself, as nothing here rebuilds it.
        _floors->_take_queue(QStringLiteral("home-a"), QJsonArray{live, stale, live});
        QCOMPARE(panel.caption(),
                 QStringLiteral("1F  본사 · 켜짐  · 먼저 할 일 2\n2F  home-b · 지금 여기\n3F  연구소 · PC 꺼짐"));
        // Only stale ones left: no count.
        _floors->_take_queue(QStringLiteral("home-a"), QJsonArray{stale});
        QCOMPARE(panel.caption(), QStringLiteral("1F  본사 · 켜짐\n2F  home-b · 지금 여기\n3F  연구소 · PC 꺼짐"));
        // The current floor's line never counts, even while its old watcher is still there.
        _floors->_take_queue(QStringLiteral("home-a"), QJsonArray{live});
        // Assigning the field, unlike set_current(), leaves the watchers as they were, so the
        // entry taken for home-a is still held when its line is written.
        _floors->current = QStringLiteral("home-a");
        panel.rebuild();
        QCOMPARE(panel.caption(), QStringLiteral("1F  본사 · 지금 여기\n2F  home-b · 켜짐\n3F  연구소 · PC 꺼짐"));
        // Hidden, it waits for the next open.
        _floors->current = QStringLiteral("home-b");
        panel.hide();
        emit _floors->queues_changed();
        // The old text is what is wanted here. A rebuild would have moved the "here" mark to 2F,
        // since home-b is now current.
        QVERIFY(panel.caption().startsWith(QStringLiteral("1F  본사 · 지금 여기")));
    }

    void exit_at_home_without_memberships() {
        own_floors();
        _floors->current = QStringLiteral("home-a");
        ExitPanel panel(_floors.get(), _screen.get());
        panel.rebuild();
        // rows() holds only the choices, not the headings or the close button. At home there is no
        // way back to offer, and without memberships no company either.
        QVERIFY(panel.rows().isEmpty());
        QCOMPARE(panel.note(), QStringLiteral("임원으로 들어간 회사는 아직 없어요. 다른 사장님에게 초대 코드를 받으면 사장 랩탑 [회사] 앱의 "
                                              "[임원으로 참여]로 들어갈 수 있어요."));
    }

    void exit_for_an_executive() {
        own_floors();
        _floors->memberships = QJsonArray{
            membership(QJsonArray{floor_rec(QStringLiteral("river-1"), QStringLiteral("강변점"), true, {QStringLiteral("web")}),
                                  floor_rec(QStringLiteral("river-2"), QString(), false),
                                  floor_rec(QStringLiteral("river-3"), QStringLiteral("3호점"), true,
                                            {QStringLiteral("web"), QStringLiteral("app")})})};
        _floors->current = QStringLiteral("river-1");
        ExitPanel panel(_floors.get(), _screen.get());
        panel.open();
        // The way home comes first, so the company's floors start at index 1 and there the index
        // equals the floor number. Teams are added only where the record has some.
        QCOMPARE(texts(panel.rows()), (QStringList{QStringLiteral("우리 회사로 돌아가기"), QStringLiteral("  1F  강변점   (지금 여기)  · web 팀"),
                                                   QStringLiteral("  2F  river-2   (PC 꺼짐)"),
                                                   QStringLiteral("  3F  3호점   (켜짐)  · web 팀, app 팀")}));
        QVERIFY(panel.rows()[0]->isEnabled());
        // The current floor and the one whose PC is off stay listed but cannot be clicked.
        QVERIFY(!panel.rows()[1]->isEnabled());
        QVERIFY(!panel.rows()[2]->isEnabled());
        QVERIFY(panel.rows()[3]->isEnabled());
        QCOMPARE(panel.note(), QStringLiteral("임원으로 들어간 회사에서는 그 회사 사장님이 맡긴 팀의 직원만 보입니다."));
        QSignalSpy chosen(&panel, &ExitPanel::chosen);
        // Unlike the elevator, this panel reports the choice within the click, so the spy can be
        // read without waiting.
        panel.rows()[0]->click();
        QVERIFY(panel.isHidden());
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("home-a")); // the first online own floor
        panel.open();
        // The rows are fetched again after the second open(), since pointers from before it may
        // belong to replaced buttons. The spy keeps both choices, hence last().
        panel.rows()[3]->click();
        QCOMPARE(chosen.last().at(0).toString(), QStringLiteral("river-3"));
    }

    // The rows of a company's floors, on and off, and the close button: every text stands out from its fill.
    void exit_rows_read_on_their_fill() {
        own_floors();
        _floors->memberships = QJsonArray{
            membership(QJsonArray{floor_rec(QStringLiteral("river-1"), QStringLiteral("강변점"), true, {QStringLiteral("web")}),
                                  floor_rec(QStringLiteral("river-2"), QString(), false)})};
        _floors->current = QStringLiteral("home-a");
        // Created with new and owned by the screen, which deletes it in cleanup().
        auto* panel = new ExitPanel(_floors.get(), _screen.get());
        panel->setGeometry(100, 100, 460, 400);
        _screen->show();
        // The buttons count as visible only when their window is shown, and the loop below skips
        // the ones that are not.
        QVERIFY(QTest::qWaitForWindowExposed(_screen.get()));
        panel->open();
        // The current floor is an own one, so no way home is offered and the two rows are the
        // company's floors.
        QCOMPARE(panel->rows().size(), 2);
        QCoreApplication::processEvents();
        const QImage shot = _screen->grab().toImage();
        int buttons = 0;
        for (QPushButton* b : panel->findChildren<QPushButton*>()) {
            if (!b->isVisible())
                continue;
            // The image covers the whole screen widget, so each button's corner is translated into
            // that widget's coordinates first.
            const double contrast = text_contrast(shot, QRect(b->mapTo(_screen.get(), QPoint()), b->size()));
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(b->text()).arg(contrast)));
            ++buttons;
        }
        // Two rows and the close button. Without this count the loop would also pass if it had
        // measured nothing.
        QCOMPARE(buttons, 3);
    }

    void exit_away_with_no_own_floor_online() {
        _floors->list = QJsonArray{floor_rec(QStringLiteral("home-a"), QStringLiteral("본사"), false)};
        _floors->memberships = QJsonArray{membership(QJsonArray{floor_rec(QStringLiteral("river-1"), QString(), true)}),
                                          QJsonObject{{QStringLiteral("company_name"), QStringLiteral("언덕 공방")},
                                                      {QStringLiteral("owner_name"), QStringLiteral("이사장")}}};
        _floors->current = QStringLiteral("river-1");
        ExitPanel panel(_floors.get(), _screen.get());
        panel.rebuild();
        // The way home stays in place but is disabled and says why, since no own floor is online
        // to lead to.
        QCOMPARE(panel.rows().first()->text(), QStringLiteral("우리 회사로 돌아가기 (켜진 층이 없어요)"));
        QVERIFY(!panel.rows().first()->isEnabled());
        // The membership without floors shows its heading and the empty line, no row.
        const QList<QLabel*> labels = panel.findChildren<QLabel*>();
        QStringList shown;
        for (const QLabel* l : labels)
            shown << l->text();
        QVERIFY(shown.contains(QStringLiteral("언덕 공방 · 이사장 사장님 회사 (임원)")));
        QVERIFY(shown.contains(QStringLiteral("  맡은 층이 없습니다")));
        // The way home and river-1. The second company adds labels only.
        QCOMPARE(panel.rows().size(), 2);
    }

    // A visit carries a single "floor" object where a membership has an array. With no own floors
    // to return to, the only row ends the visit, and it reports through leave_requested because
    // there is no floor to name.
    void exit_for_a_visitor_without_floors_leaves() {
        _floors->visit = QJsonObject{{QStringLiteral("id"), QStringLiteral("v1")},
                                     {QStringLiteral("company_name"), QStringLiteral("언덕 공방")},
                                     {QStringLiteral("owner_name"), QStringLiteral("이사장")},
                                     {QStringLiteral("floor"), floor_rec(QStringLiteral("hill-1"), QStringLiteral("공방"), true)}};
        _floors->current = QStringLiteral("hill-1");
        ExitPanel panel(_floors.get(), _screen.get());
        panel.show();
        panel.rebuild();
        QCOMPARE(texts(panel.rows()), QStringList{QStringLiteral("방문 끝내기")});
        QCOMPARE(panel.note(), QStringLiteral("손님으로 와 있어요. 이 회사의 사무실과 사람들만 볼 수 있고, 직원 이름이나 하는 일은 보이지 않아요."));
        QSignalSpy leave(&panel, &ExitPanel::leave_requested);
        panel.rows().first()->click();
        QCOMPARE(leave.size(), 1);
        QVERIFY(panel.isHidden());
    }

    void exit_follows_floor_changes_while_shown() {
        ExitPanel panel(_floors.get(), _screen.get());
        panel.show();
        panel.rebuild();
        QVERIFY(panel.rows().isEmpty());
        own_floors();
        _floors->memberships = QJsonArray{membership(QJsonArray{floor_rec(QStringLiteral("river-1"), QString(), true)})};
        emit _floors->changed();
        // From no rows to one on the signal alone, without another rebuild().
        QCOMPARE(panel.rows().size(), 1);
        panel.close_button()->click();
        QVERIFY(panel.isHidden());
    }
};

QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
