// The exit panel in each situation the boss can stand in (at home, an executive elsewhere, a visitor with
// or without floors of his own), and its knock at another company's door against the account stand-in.
#include "core/json_text.h"
#include "core/peer_text.h"
#include "visits_fixture.h"
#include "world/exit_panel.h"
#include "world/panel_frame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// The expected texts are written out in full, so a changed wording in the panel must be changed
// here too. The second literal has no prefix of its own and takes that of the first when the two
// are joined.
const QString INVITE_NOTE =
    u"임원으로 들어간 회사는 아직 없어요. 다른 사장님에게 초대 코드를 받으면 사장 랩탑 [회사] 앱의 "
    "[임원으로 참여]로 들어갈 수 있어요."_s;
const QString EXEC_NOTE = u"임원으로 들어간 회사에서는 그 회사 사장님이 맡긴 팀의 직원만 보입니다."_s;
const QString GUEST_NOTE =
    u"손님으로 와 있어요. 이 회사의 사무실과 사람들만 볼 수 있고, 직원 이름이나 하는 일은 보이지 않아요."_s;
const QString BACK = u"우리 회사로 돌아가기"_s;
const QString BACK_OFF = u"우리 회사로 돌아가기 (켜진 층이 없어요)"_s;
const QString END = u"방문 끝내기"_s;
const QString REPORT = u"이 회사 신고하기"_s;

// The record carries no name, so the panel shows the node in its place, as in "1F  river-1".
QJsonObject floor_rec(const QString& node, bool online) {
    return {{u"node"_s, node}, {u"online"_s, online}};
}

// How the boss stands: his own floors, his executive memberships, the visit he is on, and Visits.
enum class Own { None, Off, On };
// None takes the Visits pointer away from the panel, while Unsupported keeps the object but turns
// its flag off. Quiet has neither guests nor knocks.
enum class Visits_ { None, Unsupported, Quiet, Guests, GuestsAndKnocks };
// EmptyMember still stands on his own floor; only his membership has no floors.
enum class Where { Home, Member, EmptyMember, Visit };
} // namespace

// These let the enums serve as column types of the data table. The macro has to stand at global
// scope, so it follows the end of the namespace.
Q_DECLARE_METATYPE(Own)
Q_DECLARE_METATYPE(Visits_)
Q_DECLARE_METATYPE(Where)

class TestExitPanel : public QObject {
    Q_OBJECT

    VisitsFixture _f;
    // Created anew by init() for each test and data row, with the fixture's screen as its parent,
    // so nothing here deletes it.
    ExitPanel* _panel = nullptr;

    void show_screen() {
        _panel->setGeometry(100, 50, 420, 600);
        _f.screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(_f.screen.get()));
    }
    // A row's whole text, however it is cut.
    static QString full(QPushButton* b) { return dynamic_cast<Cut<QPushButton>*>(b)->full(); }
    // The shown row with this text, null when there is none.
    QPushButton* row(const QString& text) const {
        // Compares the whole text, because the visible text of a button may be cut to its width.
        for (QPushButton* b : _panel->rows()) {
            if (full(b) == text)
                return b;
        }
        return nullptr;
    }
    // Knocks at the address from the field, as the boss types it, and waits for the answer.
    void knock_at(const QString& address) {
        // The keys are added to whatever the field already holds. The call returns right after the
        // click, and the answer arrives through the event loop, so callers wait for it with QTRY
        // checks.
        _panel->address_field()->setFocus();
        QTest::keyClicks(_panel->address_field(), address);
        QTest::mouseClick(_panel->knock_button(), Qt::LeftButton);
    }
    // Makes the boss a guest inside river-stone-maple (강변 상회), on its first floor.
    void enter_a_visit() {
        knock_at(u"river-stone-maple"_s);
        QTRY_COMPARE(json_text(_f.visits->mine, "status"), u"knock"_s);
        QVERIFY(_f.stub->set_my_visit_status(u"in"_s));
        // The spy exists before poll() so that the signal can't be missed. Polling by hand fetches
        // the opened door at once.
        QSignalSpy ready(_f.visits.get(), &Visits::visit_ready);
        _f.visits->poll();
        QTRY_COMPARE(ready.size(), 1);
        const QString node = json_text(_f.visits->current().value(u"floor"_s).toObject(), "node");
        QVERIFY(!node.isEmpty());
        // The boss is moved by setting the field, which announces nothing, so the panel has to be
        // rebuilt to show the rows of a visitor.
        _f.floors->current = node.toLower();
        _panel->rebuild();
    }

private slots:
    void init() {
        QVERIFY(_f.start());
        _panel = new ExitPanel(_f.floors.get(), _f.screen.get());
        _panel->visits = _f.visits.get();
        // The owner rebuilds the panel whenever Visits changes while it shows.
        connect(_f.visits.get(), &Visits::changed, _panel, [this] {
            // A hidden panel is left alone; the tests rebuild or open it when they show it again.
            if (!_panel->isHidden())
                _panel->rebuild();
        });
    }
    void cleanup() { _f.stop(); }

    void rows_and_note_data() {
        QTest::addColumn<Own>("own");
        QTest::addColumn<Visits_>("visits");
        // "box" is whether the address box shows, "lines" holds all texts in order, headings
        // included, and "disabled" names the buttons among them that can't be pressed.
        QTest::addColumn<Where>("where");
        QTest::addColumn<bool>("box");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<QString>("note");
        const QString heading = u"강변 상회 · 박사장 사장님 회사 (임원)"_s;
        const QString here = u"  1F  river-1   (지금 여기)"_s;
        QTest::newRow("no visits") << Own::On << Visits_::None << Where::Home << false << QStringList{}
                                   << QStringList{} << INVITE_NOTE;
        // There is a guest in this case too, so the missing guest line shows that the flag hides
        // it along with the address box.
        QTest::newRow("visits not offered") << Own::On << Visits_::Unsupported << Where::Home << false
                                            << QStringList{} << QStringList{} << INVITE_NOTE;
        QTest::newRow("at home") << Own::On << Visits_::Quiet << Where::Home << true << QStringList{}
                                 << QStringList{} << INVITE_NOTE;
        QTest::newRow("at home with guests")
            << Own::On << Visits_::Guests << Where::Home << true << QStringList{u"손님 1명 · 보기"_s}
            << QStringList{} << INVITE_NOTE;
        QTest::newRow("at home with guests and knocks")
            << Own::On << Visits_::GuestsAndKnocks << Where::Home << true
            << QStringList{u"손님 1명 · 노크 2 · 보기"_s} << QStringList{} << INVITE_NOTE;
        // The guest at home gets no line here, since the boss stands in another company. His
        // current floor is listed but can't be pressed.
        QTest::newRow("an executive elsewhere")
            << Own::On << Visits_::Guests << Where::Member << false << QStringList{BACK, heading, here}
            << QStringList{here} << EXEC_NOTE;
        QTest::newRow("away with no floor online")
            << Own::Off << Visits_::Quiet << Where::Member << false << QStringList{BACK_OFF, heading, here}
            << QStringList{BACK_OFF, here} << EXEC_NOTE;
        // He is at home, so the address box stays and there is no way back to offer. The
        // membership alone is enough to change the note.
        QTest::newRow("a membership without floors")
            << Own::On << Visits_::Quiet << Where::EmptyMember << true
            << QStringList{heading, u"  맡은 층이 없습니다"_s} << QStringList{} << EXEC_NOTE;
        // Without a floor of his own there is nowhere to go back to, so ending the visit takes the
        // place of the way back.
        QTest::newRow("a guest without floors") << Own::None << Visits_::Quiet << Where::Visit << false
                                                << QStringList{END, REPORT} << QStringList{} << GUEST_NOTE;
        QTest::newRow("a guest with floors online")
            << Own::On << Visits_::Quiet << Where::Visit << false << QStringList{BACK, REPORT}
            << QStringList{} << GUEST_NOTE;
        // A visitor whose own floors are all off can still end his visit.
        QTest::newRow("a guest with floors off")
            << Own::Off << Visits_::Quiet << Where::Visit << false << QStringList{BACK_OFF, END, REPORT}
            << QStringList{BACK_OFF} << GUEST_NOTE;
        // Reporting needs Visits, so that row disappears, while ending the visit stays possible.
        QTest::newRow("a guest without Visits") << Own::None << Visits_::None << Where::Visit << false
                                                << QStringList{END} << QStringList{} << GUEST_NOTE;
    }
    void rows_and_note() {
        QFETCH(Own, own);
        QFETCH(Visits_, visits);
        QFETCH(Where, where);
        // The second floor is off in every case, so the state of the first alone decides whether
        // the way back can be pressed.
        if (own != Own::None)
            _f.floors->list =
                QJsonArray{floor_rec(u"home-a"_s, own == Own::On), floor_rec(u"home-b"_s, false)};
        const QJsonObject river{
            {u"id"_s, u"m1"_s}, {u"company_name"_s, u"강변 상회"_s}, {u"owner_name"_s, u"박사장"_s}};
        if (where == Where::Member) {
            QJsonObject m = river;
            m.insert(u"floors"_s, QJsonArray{floor_rec(u"river-1"_s, true)});
            _f.floors->memberships = {m};
            _f.floors->current = u"river-1"_s;
        } else if (where == Where::EmptyMember) {
            _f.floors->memberships = {river};
            _f.floors->current = u"home-a"_s;
        } else if (where == Where::Visit) {
            _f.floors->set_visit({{u"id"_s, u"v1"_s},
                                  {u"company_name"_s, u"언덕 공방"_s},
                                  {u"owner_name"_s, u"이사장"_s},
                                  {u"floor"_s, floor_rec(u"hill-1"_s, true)},
                                  {u"floors"_s, QJsonArray{floor_rec(u"hill-1"_s, true)}}});
            _f.floors->current = u"hill-1"_s;
        } else {
            _f.floors->current = u"home-a"_s;
        }
        // Only the panel loses its pointer. The fixture's own object lives on, so the lines below
        // can still fill it.
        if (visits == Visits_::None)
            _panel->visits = nullptr;
        _f.visits->supported = visits != Visits_::Unsupported;
        const QJsonObject someone{{u"id"_s, u"v9"_s}, {u"guest_name"_s, u"정사장"_s}};
        if (visits == Visits_::Guests || visits == Visits_::GuestsAndKnocks || visits == Visits_::Unsupported)
            _f.visits->guests = {someone};
        if (visits == Visits_::GuestsAndKnocks)
            _f.visits->knocks = {someone, someone};

        show_screen();
        _panel->show();
        // The fields were filled directly, without a signal, so the rebuild is explicit. show() is
        // used rather than open(), which would ask the account for fresh floors.
        _panel->rebuild();
        QTEST(_panel->visit_box()->isVisible(), "box");
        QTEST(_panel->lines(), "lines");
        QStringList disabled;
        // Only buttons are looked at, so a heading never counts as disabled.
        for (QPushButton* b : _panel->rows()) {
            if (!b->isEnabled())
                disabled << full(b);
        }
        QTEST(disabled, "disabled");
        QTEST(_panel->note(), "note");
    }

    // Every row hides the panel and says what was chosen; the panel itself goes nowhere.
    void rows_report_the_choice() {
        // The floor that is off comes first on purpose: a panel that simply took the first floor
        // would report home-b.
        _f.floors->list = QJsonArray{floor_rec(u"home-b"_s, false), floor_rec(u"home-a"_s, true)};
        _f.floors->memberships = {QJsonObject{
            {u"company_name"_s, u"강변 상회"_s},
            {u"owner_name"_s, u"박사장"_s},
            {u"floors"_s, QJsonArray{floor_rec(u"river-1"_s, true), floor_rec(u"river-2"_s, true)}}}};
        _f.floors->current = u"river-1"_s;
        _f.visits->guests = {QJsonObject{{u"id"_s, u"v9"_s}}};
        show_screen();
        _panel->show();
        _panel->rebuild();
        QSignalSpy chosen(_panel, &ExitPanel::chosen);
        QTest::mouseClick(row(BACK), Qt::LeftButton);
        QVERIFY(_panel->isHidden());
        // Taking the signal out empties the spy, so the next check sees only the next choice, and
        // the final count of 0 shows that the guest and leave rows report no floor.
        QCOMPARE(chosen.takeFirst().at(0).toString(), u"home-a"_s); // the first own floor that is on
        _panel->show();
        _panel->rebuild();
        QTest::mouseClick(row(u"  2F  river-2   (켜짐)"_s), Qt::LeftButton);
        QCOMPARE(chosen.takeFirst().at(0).toString(), u"river-2"_s);

        _f.floors->memberships = {};
        _f.floors->current = u"home-a"_s;
        QSignalSpy guests(_panel, &ExitPanel::guests_requested);
        _panel->show();
        _panel->rebuild();
        QTest::mouseClick(row(u"손님 1명 · 보기"_s), Qt::LeftButton);
        QVERIFY(_panel->isHidden());
        QCOMPARE(guests.size(), 1);

        // With no own floors left, the visit offers the row that ends it.
        _f.floors->list = {};
        _f.floors->set_visit({{u"id"_s, u"v1"_s}, {u"floor"_s, floor_rec(u"hill-1"_s, true)}});
        _f.floors->current = u"hill-1"_s;
        QSignalSpy leave(_panel, &ExitPanel::leave_requested);
        _panel->show();
        _panel->rebuild();
        QTest::mouseClick(row(END), Qt::LeftButton);
        QVERIFY(_panel->isHidden());
        QCOMPARE(leave.size(), 1);
        QCOMPARE(chosen.size(), 0);
    }

    // What the message line says after a knock that could not go out, and whether anything was sent.
    void knock_messages_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("sent");
        // Blank input is refused by the panel itself, so its message is there at once and no
        // request goes out.
        QTest::newRow("blank")
            << u"   "_s << u"방문할 회사의 주소를 적어 주세요. 주소는 그 회사 사장님의 [회사] 앱에 있어요."_s
            << false;
        QTest::newRow("unknown")
            << u"no-such-place"_s
            << u"그런 주소의 회사가 없어요. 주소(영어 단어 세 개)를 다시 확인해 주세요."_s << true;
        // The account recognises the boss's own address, so this one is sent. The spaces around it
        // test that the panel trims what it sends.
        QTest::newRow("own company") << u" apple-banana-orange "_s << u"우리 회사 주소예요."_s << true;
    }
    void knock_messages() {
        QFETCH(QString, address);
        _f.floors->current = u"home-a"_s;
        show_screen();
        _panel->show();
        _panel->rebuild();
        knock_at(address);
        QFETCH(bool, sent);
        // The button is disabled while the request is out, so its return marks the answer.
        if (sent)
            QTRY_VERIFY(_panel->knock_button()->isEnabled());
        QTEST(_panel->message_line()->text(), "message");
        QCOMPARE(_f.visit_calls(), sent ? QStringList{u"POST /visits"_s} : QStringList{});
        if (sent)
            QCOMPARE(_f.stub->received().last().json().value(u"address"_s).toString(), address.trimmed());
        QCOMPARE(_panel->knock_button()->text(), u"노크"_s);

        // Closed and opened again, the panel starts afresh: neither the refused address nor what was said
        // about it stays, also once the fresh floors it asks for have come.
        QTest::mouseClick(_panel->close_button(), Qt::LeftButton);
        QVERIFY(_panel->isHidden());
        // The spy is set up before open() so that the refresh can't slip by. Both texts must be
        // empty after it, not just right after opening.
        QSignalSpy refreshed(_f.floors.get(), &Floors::changed);
        _panel->open();
        (void)refreshed.wait(2000);
        QCOMPARE(_panel->address_field()->text(), QString());
        QCOMPARE(_panel->message_line()->text(), QString());
        QCOMPARE(_panel->knock_button()->text(), u"노크"_s);
    }

    // A knock waits with its text; "그만두기" ends it and the box turns back once the visit is gone.
    void a_knock_waits_and_stops() {
        _f.floors->current = u"home-a"_s;
        show_screen();
        _panel->show();
        _panel->rebuild();
        QCOMPARE(_panel->address_field()->maxLength(), 80);
        knock_at(u"river-stone-maple"_s);
        // The label changes only when the answer has come, which makes it the sign that the knock
        // is now waiting.
        QTRY_COMPARE(_panel->knock_button()->text(), u"그만두기"_s);
        QCOMPARE(_panel->message_line()->text(),
                 u"똑똑! 강변 상회 · 박사장 사장님 회사에 노크했어요. 문을 열어 주기를 기다리는 중…"_s);
        QVERIFY(_panel->address_field()->isReadOnly());
        // Enter in the waiting field neither repeats nor stops the knock.
        QTest::keyClick(_panel->address_field(), Qt::Key_Return);
        QCOMPARE(_f.visit_calls(), QStringList{u"POST /visits"_s});
        // Closed and opened again while the knock waits, it still shows the address and the waiting text.
        QTest::mouseClick(_panel->close_button(), Qt::LeftButton);
        _panel->open();
        QCOMPARE(_panel->address_field()->text(), u"river-stone-maple"_s);
        QCOMPARE(_panel->message_line()->text(),
                 u"똑똑! 강변 상회 · 박사장 사장님 회사에 노크했어요. 문을 열어 주기를 기다리는 중…"_s);
        QCOMPARE(_panel->knock_button()->text(), u"그만두기"_s);

        // The id is read first, because the visit is gone once the stop has been answered and the
        // DELETE path needs it.
        const QString id = json_text(_f.visits->mine, "id");
        QTest::mouseClick(_panel->knock_button(), Qt::LeftButton);
        // The message goes at once with the click, while the label turns back only after the
        // answer.
        QCOMPARE(_panel->message_line()->text(), QString());
        QTRY_COMPARE(_panel->knock_button()->text(), u"노크"_s);
        QCOMPARE(_f.visit_calls().last(), u"DELETE /visits/%1"_s.arg(id));
        QVERIFY(!_panel->address_field()->isReadOnly());
    }

    // The visitor reports the company he is in, by a reason of the list, or goes back without one.
    void reporting_the_visited_company_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("reported") << false;
        QTest::newRow("refused") << true;
    }
    void reporting_the_visited_company() {
        QFETCH(bool, fails);
        // An own floor that is on makes the panel offer the way back instead of ending the visit,
        // which fixes the two rows expected below.
        _f.floors->list = QJsonArray{floor_rec(u"home-a"_s, true)};
        _f.floors->current = u"home-a"_s;
        show_screen();
        _panel->show();
        _panel->rebuild();
        enter_a_visit();
        QVERIFY(!_panel->visit_box()->isVisible());
        QCOMPARE(_panel->lines(), (QStringList{BACK, REPORT}));

        QTest::mouseClick(row(REPORT), Qt::LeftButton);
        QStringList reasons;
        // The expected rows come from the same list the panel offers, so a new reason needs no
        // change here. The first of each pair is the text shown.
        for (const auto& r : Visits::report_reasons())
            reasons << r.first;
        QCOMPARE(_panel->lines(), reasons + QStringList{u"취소"_s});
        QCOMPARE(
            _panel->note(),
            u"강변 상회 · 박사장 사장님 회사를 신고하는 이유를 골라 주세요. 불편하면 언제든 [우리 회사로 돌아가기]로 나갈 수 있어요."_s);
        QTest::mouseClick(row(u"취소"_s), Qt::LeftButton);
        QCOMPARE(_panel->lines(), (QStringList{BACK, REPORT}));

        const QString id = json_text(_f.visits->mine, "id");
        // The failure is bound to this method and path, so only the report itself is refused.
        if (fails)
            _f.stub->set_failure("POST", u"/visits/%1/report"_s.arg(id), u"server_error"_s, 500);
        QTest::mouseClick(row(REPORT), Qt::LeftButton);
        QTest::mouseClick(row(reasons.first()), Qt::LeftButton);
        // Checked right after the click, before the answer can be handled: with all rows disabled,
        // a second report can't be sent meanwhile.
        for (QPushButton* b : _panel->rows())
            QVERIFY(!b->isEnabled());
        // Both outcomes lead back to the ordinary rows; only the note tells them apart.
        QTRY_COMPARE(_panel->lines(), (QStringList{BACK, REPORT}));
        QCOMPARE(_f.visit_calls().last(), u"POST /visits/%1/report"_s.arg(id));
        if (fails) {
            QVERIFY(_panel->note().contains(u"하지 못했어요"_s));
        } else {
            QCOMPARE(_panel->note(), u"신고했어요. quorvel 가 확인한 뒤 조치해요."_s);
            // What is sent is the short code of the reason, not the text on the row.
            QCOMPARE(_f.stub->reports().first().toObject().value(u"reason"_s).toString(), u"name"_s);
        }
        // Opening again leaves report mode.
        QTest::mouseClick(row(REPORT), Qt::LeftButton);
        _panel->open();
        QCOMPARE(_panel->lines(), (QStringList{BACK, REPORT}));
    }

    // Long names never widen the panel: the rows cut them, and their tooltip holds the whole text.
    void a_long_floor_name_is_cut() {
        // The tag tests that a name isn't read as markup, and the 300 wide letters are far more
        // than a row of this panel can hold.
        const QString name = u"<b>"_s + QString(300, u'가');
        _f.floors->memberships = {QJsonObject{
            {u"company_name"_s, u"강변 상회"_s},
            {u"owner_name"_s, u"박사장"_s},
            {u"floors"_s,
             QJsonArray{QJsonObject{{u"node"_s, u"river-1"_s}, {u"name"_s, name}, {u"online"_s, true}}}}}};
        _f.floors->current = u"home-a"_s;
        show_screen();
        _panel->show();
        _panel->rebuild();
        // Lets the layout give the rows their width, on which the cutting depends.
        QCoreApplication::processEvents();
        QPushButton* b = _panel->rows().first();
        // The name is shortened twice: PeerText limits it first, and that result is the row's
        // whole text; the button then cuts it again to fit.
        QCOMPARE(full(b), u"  1F  "_s + PeerText::cut(name) + u"   (켜짐)"_s);
        QVERIFY(b->toolTip().contains(u"&lt;b&gt;"_s)); // the tooltip shows the name as it stands
        QVERIFY(b->text().endsWith(u'…'));
        QVERIFY(b->text().size() < 100);
        QCOMPARE(_panel->width(), 420);
    }
};

QTEST_MAIN(TestExitPanel)
#include "tst_exit_panel.moc"
