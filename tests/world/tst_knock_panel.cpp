// The guest panel over a Visits client and the account stand-in: knocks let in, refused, reported and
// blocked, guests sent out, and a guest's kick announced before his visit is ended or blocked.
#include "core/json_text.h"
#include "core/text_contrast.h"
#include "visits_fixture.h"
#include "world/knock_panel.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
const QString DEMO_KNOCK = u"v-knock-1"_s; // 정사장 of 바다 물산, at the door in the stand-in's fixtures
const QString EMPTY = u"지금은 노크한 사람도, 들어와 있는 손님도 없어요."_s;
const QString KNOCK_TEXT = u"똑똑! 정사장 사장님 (바다 물산)이 노크했어요"_s;

QJsonObject record(const QString& name, const QString& company) {
    return {{u"id"_s, u"v-x"_s}, {u"guest_name"_s, name}, {u"guest_company"_s, company}};
}
} // namespace

class TestKnockPanel : public QObject {
    Q_OBJECT

    VisitsFixture _f;
    KnockPanel* _panel = nullptr;

    // The n-th shown button of the panel with this text, null when there is none.
    QPushButton* button(const QString& text, int n = 0) {
        QCoreApplication::processEvents(); // a list built just now shows once the event loop runs
        for (QPushButton* b : _panel->findChildren<QPushButton*>()) {
            if (b->isVisible() && b->text() == text && n-- == 0)
                return b;
        }
        return nullptr;
    }
    bool press(const QString& text, int n = 0) {
        QPushButton* b = button(text, n);
        if (!b || !b->isEnabled())
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }
    // The stand-in's knock with this id becomes a guest inside, or is refused.
    void let_in(const QString& id, bool accept = true) {
        bool done = false;
        _f.visits->answer(id, accept, [&done](bool ok, const QString&) { done = ok; });
        QTRY_VERIFY(done);
    }
    // From now on _order gets every request that reaches the stand-in ("METHOD path") and every kick
    // ("kick" and the guest's account), as they happen.
    QStringList _order;
    void watch_order() {
        connect(_f.stub.get(), &AccountStub::request_received, _panel,
                [this](const QByteArray& method, const QString& path) {
                    _order << QString::fromLatin1(method) + u' ' + path;
                });
        connect(_panel, &KnockPanel::kick_requested, _panel,
                [this](const QJsonObject& v) { _order << u"kick "_s + json_text(v, "guest_account"); });
    }
    void open_shown() {
        _f.take_document();
        _panel->setGeometry(100, 50, 420, 600);
        _f.screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(_f.screen.get()));
        _panel->open();
    }

private slots:
    void init() {
        QVERIFY(_f.start());
        _panel = new KnockPanel(_f.visits.get(), _f.screen.get());
    }
    void cleanup() {
        _f.stop();
        _order.clear();
    }

    void texts_of_a_visitor_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("knocked");
        QTest::newRow("with a company") << u"바다 물산"_s << u"정사장 사장님 (바다 물산)"_s
                                        << u"똑똑! 정사장 사장님 (바다 물산)이 노크했어요"_s;
        QTest::newRow("without a company")
            << QString() << u"정사장 사장님"_s << u"똑똑! 정사장 사장님이 노크했어요"_s;
        // Markup in a name is shown as it stands.
        QTest::newRow("markup as text") << u"<b>바다</b>"_s << u"정사장 사장님 (<b>바다</b>)"_s
                                        << u"똑똑! 정사장 사장님 (<b>바다</b>)이 노크했어요"_s;
    }
    void texts_of_a_visitor() {
        QFETCH(QString, company);
        const QJsonObject k = record(u"정사장"_s, company);
        QTEST(KnockPanel::who(k), "who");
        QTEST(KnockPanel::knocked(k), "knocked");
    }

    void lists_knocks_then_guests() {
        _panel->open();
        QCOMPARE(_panel->lines(), QStringList{EMPTY});

        const QString han = _f.stub->add_knock(u"한사장"_s, QString(), u"acct-han"_s);
        let_in(han);
        _f.take_document();
        QCOMPARE(_panel->lines(), (QStringList{KNOCK_TEXT, u"들어오게 하기"_s, u"거절"_s, u"신고"_s,
                                               u"차단"_s, u"들어와 있는 손님"_s, u"한사장 사장님"_s,
                                               u"내보내기"_s, u"신고"_s, u"차단"_s}));
        // Hidden, the panel leaves its list alone until it opens again.
        _panel->hide();
        _f.visits->knocks = {};
        emit _f.visits->changed();
        QVERIFY(_panel->lines().contains(KNOCK_TEXT));
    }

    // Letting in or refusing the last knock closes the panel, even with guests inside.
    void answering_the_last_knock_closes_data() {
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("guests");
        QTest::newRow("let in") << u"들어오게 하기"_s << 2;
        QTest::newRow("refuse") << u"거절"_s << 1;
    }
    void answering_the_last_knock_closes() {
        QFETCH(QString, press);
        let_in(_f.stub->add_knock(u"한사장"_s, QString(), u"acct-han"_s));
        open_shown();
        QVERIFY(this->press(press));
        QVERIFY(!button(u"들어오게 하기"_s)->isEnabled());
        QVERIFY(!button(u"거절"_s)->isEnabled());
        QTRY_VERIFY(_panel->isHidden());
        QCOMPARE(_f.visits->knocks.size(), 0);
        QTEST(int(_f.visits->guests.size()), "guests");
        QCOMPARE(_f.visit_calls().last(), u"POST /visits/%1/answer"_s.arg(DEMO_KNOCK));
    }

    // A poll that redraws the list while an answer or a sending out is awaited keeps that record's
    // buttons disabled, and the other record's enabled; they come back with the answer (a refusal here).
    void buttons_stay_disabled_until_the_answer_data() {
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("held"); // the buttons that stay disabled
        QTest::addColumn<QString>("other");    // a button of the other record, still enabled
        QTest::newRow("let in") << u"들어오게 하기"_s << QStringList{u"들어오게 하기"_s, u"거절"_s} << u"내보내기"_s;
        QTest::newRow("refuse") << u"거절"_s << QStringList{u"들어오게 하기"_s, u"거절"_s} << u"내보내기"_s;
        QTest::newRow("send out") << u"내보내기"_s << QStringList{u"내보내기"_s} << u"들어오게 하기"_s;
    }
    void buttons_stay_disabled_until_the_answer() {
        QFETCH(QString, press);
        QFETCH(QStringList, held);
        QFETCH(QString, other);
        const QString han = _f.stub->add_knock(u"한사장"_s, QString(), u"acct-han"_s);
        let_in(han);
        const QString path = press == u"내보내기"_s ? u"/visits/%1"_s.arg(han) : u"/visits/%1/answer"_s.arg(DEMO_KNOCK);
        const QByteArray method = press == u"내보내기"_s ? "DELETE" : "POST";
        _f.stub->set_failure(method, path, u"server_error"_s, 500);
        _f.stub->set_delay(method, path, 2000);
        open_shown();
        QVERIFY(this->press(press));
        _f.take_document(); // a poll, before the answer
        for (const QString& text : held)
            QVERIFY2(button(text) && !button(text)->isEnabled(), qPrintable(text));
        QVERIFY(button(other) && button(other)->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!_panel->note().startsWith(u"들어온 손님은"_s), 5000);
        for (const QString& text : held)
            QVERIFY2(button(text) && button(text)->isEnabled(), qPrintable(text));
    }

    // A knock that arrives while another shows is listed too, and stays after the first is answered.
    void every_knock_stays_until_answered() {
        open_shown();
        const QString han = _f.stub->add_knock(u"한사장"_s, u"산 상회"_s, u"acct-han"_s);
        _f.take_document();
        const QString second = u"똑똑! 한사장 사장님 (산 상회)이 노크했어요"_s;
        QVERIFY(_panel->lines().contains(KNOCK_TEXT));
        QVERIFY(_panel->lines().contains(second));

        QVERIFY(press(u"거절"_s));
        QTRY_VERIFY(!_panel->lines().contains(KNOCK_TEXT));
        QVERIFY(!_panel->isHidden());
        QCOMPARE(_panel->lines().first(), second);
        QCOMPARE(_f.visits->knocks.size(), 1);
        QCOMPARE(json_text(_f.visits->knocks.first().toObject(), "id"), han);
    }

    // Sending a guest out: the kick goes first; the panel closes unless a knock still waits.
    void sending_a_guest_out_data() {
        QTest::addColumn<bool>("knock_waits");
        QTest::newRow("the last one") << false;
        QTest::newRow("while a knock waits") << true;
    }
    void sending_a_guest_out() {
        QFETCH(bool, knock_waits);
        const QString han = _f.stub->add_knock(u"한사장"_s, QString(), u"acct-han"_s);
        let_in(han);
        if (!knock_waits)
            let_in(DEMO_KNOCK, false);
        open_shown();
        watch_order();
        QSignalSpy kick(_panel, &KnockPanel::kick_requested);

        QVERIFY(press(u"내보내기"_s));
        QCOMPARE(_order, QStringList{u"kick acct-han"_s});
        QTRY_COMPARE(_order, (QStringList{u"kick acct-han"_s, u"DELETE /visits/%1"_s.arg(han)}));
        QTRY_VERIFY(!_panel->lines().contains(u"한사장 사장님"_s));
        QCOMPARE(_panel->isHidden(), !knock_waits);
        QCOMPARE(kick.size(), 1);
        if (knock_waits)
            QCOMPARE(_panel->lines().first(), KNOCK_TEXT);
    }

    // Blocking a guest inside sends him out first, whatever the block's outcome.
    void blocking_a_guest_kicks_before_the_request_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("blocked") << false;
        QTest::newRow("block refused") << true;
    }
    void blocking_a_guest_kicks_before_the_request() {
        QFETCH(bool, fails);
        const QString han = _f.stub->add_knock(u"한사장"_s, QString(), u"acct-han"_s);
        let_in(han);
        const QString path = u"/visits/%1/block"_s.arg(han);
        if (fails)
            _f.stub->set_failure("POST", path, u"server_error"_s, 500);
        open_shown();
        watch_order();

        QVERIFY(press(u"차단"_s, 1)); // the guest's; the knock's comes first
        QVERIFY(_panel->asking());
        QCOMPARE(_panel->lines(),
                 (QStringList{
                     u"한사장 사장님을 차단할까요?\n차단하면 우리 회사에 다시 노크할 수 없어요 (지금 바로 "
                     "내보내요). 차단은 사장 랩탑 [회사] 앱에서 풀 수 있어요."_s,
                     u"차단하기"_s, u"취소"_s}));
        QVERIFY(_order.isEmpty());
        QVERIFY(press(u"차단하기"_s));
        QCOMPARE(_panel->lines(), QStringList{u"차단하는 중…"_s});
        QTRY_VERIFY(!_panel->asking());
        QCOMPARE(_order, (QStringList{u"kick acct-han"_s, u"POST "_s + path}));
        QVERIFY(!_panel->isHidden()); // a knock still waits
        if (fails) {
            QVERIFY(_panel->note().contains(u"하지 못했어요"_s));
            QVERIFY(!_f.stub->blocks().contains(u"acct-han"_s));
        } else {
            QCOMPARE(_panel->note(), u"차단했어요. 이 사람은 우리 회사에 다시 노크할 수 없어요."_s);
            QCOMPARE(_f.stub->blocks().last(), u"acct-han"_s);
            QCOMPARE(_f.visits->guests.size(), 0);
        }
    }

    void blocking_a_knock_kicks_nobody() {
        open_shown();
        QSignalSpy kick(_panel, &KnockPanel::kick_requested);
        QVERIFY(press(u"차단"_s));
        QVERIFY(_panel->lines().first().startsWith(
            u"정사장 사장님 (바다 물산)을 차단할까요?\n차단하면 우리 회사에 다시 노크할 수 없어요. "_s));
        // Going back leaves everything as it was.
        QVERIFY(press(u"취소"_s));
        QVERIFY(!_panel->asking());
        QCOMPARE(_panel->lines().first(), KNOCK_TEXT);
        QVERIFY(press(u"차단"_s));
        QVERIFY(press(u"차단하기"_s));
        QTRY_VERIFY(_panel->isHidden()); // no knock remains
        QCOMPARE(kick.size(), 0);
        QCOMPARE(_f.stub->blocks().last(), u"acct-sea-boss"_s);
    }

    // A report asks for the reason, sends it, and offers to block; alone it neither sends out nor blocks.
    void reporting_a_knock() {
        open_shown();
        QVERIFY(press(u"신고"_s));
        QStringList prompt{u"정사장 사장님 (바다 물산)을 신고하는 이유를 골라 주세요."_s};
        for (const auto& reason : Visits::report_reasons())
            prompt << reason.first;
        prompt << u"취소"_s;
        QCOMPARE(_panel->lines(), prompt);
        QCOMPARE(prompt.size(), 5);

        QVERIFY(press(u"괴롭히거나 자꾸 귀찮게 해요"_s));
        QTRY_COMPARE(_panel->lines(), (QStringList{u"신고했어요. quorvel 가 확인한 뒤 조치해요.\n정사장 "
                                                   u"사장님 (바다 물산)을 차단할까요? 차단하면 우리 회사에 "
                                                   "다시 노크할 수 없어요."_s,
                                                   u"차단하기"_s, u"닫기"_s}));
        QCOMPARE(_f.stub->reports().size(), 1);
        QCOMPARE(_f.stub->reports().first().toObject().value(u"reason"_s).toString(), u"harass"_s);
        // While the prompt asks, changes of Visits leave it alone.
        _f.stub->add_knock(u"한사장"_s, QString(), u"acct-han"_s);
        _f.take_document();
        QVERIFY(_panel->asking());
        QVERIFY(press(u"닫기"_s));
        QVERIFY(_panel->lines().contains(KNOCK_TEXT));
        QVERIFY(_panel->lines().contains(u"똑똑! 한사장 사장님이 노크했어요"_s));
        QVERIFY(!_f.stub->blocks().contains(u"acct-han"_s));
    }

    void a_failed_report_returns_to_the_list() {
        _f.stub->set_failure("POST", u"/visits/%1/report"_s.arg(DEMO_KNOCK), u"server_error"_s, 500);
        open_shown();
        QVERIFY(press(u"신고"_s));
        QVERIFY(press(u"그 밖의 문제"_s));
        QCOMPARE(_panel->lines(), QStringList{u"보내는 중…"_s});
        QTRY_VERIFY(!_panel->asking());
        QVERIFY(_panel->note().contains(u"하지 못했어요"_s));
        QCOMPARE(_panel->lines().first(), KNOCK_TEXT);
        QVERIFY(!_panel->isHidden());
    }

    // open() ends a prompt that was left open.
    void opening_ends_a_prompt() {
        open_shown();
        QVERIFY(press(u"차단"_s));
        QVERIFY(_panel->asking());
        _panel->hide();
        _panel->open();
        QVERIFY(!_panel->asking());
        QCOMPARE(_panel->lines().first(), KNOCK_TEXT);
        QVERIFY(press(u"✕"_s));
        QVERIFY(_panel->isHidden());
    }

    // Every shown button's text stands out from its fill.
    void buttons_read_on_their_fill() {
        let_in(_f.stub->add_knock(u"한사장"_s, QString(), u"acct-han"_s));
        open_shown();
        QCoreApplication::processEvents();
        const QImage shot = _f.screen->grab().toImage();
        int buttons = 0;
        for (QPushButton* b : _panel->findChildren<QPushButton*>()) {
            if (!b->isVisible())
                continue;
            const double contrast =
                text_contrast(shot, QRect(b->mapTo(_f.screen.get(), QPoint()), b->size()));
            QVERIFY2(contrast >= 4.5, qPrintable(u"%1: %2"_s.arg(b->text()).arg(contrast)));
            ++buttons;
        }
        QCOMPARE(buttons, 8); // close, let in, refuse, send out, and two report and block pairs
    }
};

QTEST_MAIN(TestKnockPanel)
#include "tst_knock_panel.moc"
