// The shell's part of same-floor presence: it joins on arrival with the boss's name, hands presence the
// floor's events, leaves when the boss goes, and lays out the chat button and box on the HUD.
#include "core/bridge_client.h"
#include "core/floors.h"
#include "core/lang.h"
#include "core/presence_sync.h"
#include "shell_fixture.h"
#include "stubs/stub_peer.h"
#include "world/controls.h"
#include "world/office_world.h"
#include "world/world_view.h"

#include <QFrame>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestShellPresence : public QObject {
    Q_OBJECT

    HomeFixture _home;

    // A shell of the boss "김사장", connected with the office showing and presence joined.
    std::unique_ptr<Main> joined_main() {
        auto m = std::make_unique<Main>();
        m->floors->boss_name = u"김사장"_s;
        m->resize(1280, 720);
        connect_to(*m, *_home.stub);
        if (!QTest::qWaitFor([&] { return m->office_shown() && m->presence->active(); }, WAIT_MS))
            return nullptr;
        return m;
    }

private slots:
    void initTestCase() { use_test_credentials(); }
    void init() { _home.start(); }
    void cleanup() { _home.stop(); }

    void joins_on_arrival_and_hears_the_floor() {
        Peer other;
        QVERIFY(other.open_and_wait(*_home.stub));
        QVERIFY(!other.result(u"presence.join"_s, {{u"name"_s, u"손님"_s}}).isEmpty());
        auto m = joined_main();
        QVERIFY(m);
        const QJsonObject arrived = other.event(u"presence"_s);
        QCOMPARE(arrived.value(u"id"_s).toString(), m->presence->me());
        QCOMPARE(arrived.value(u"label"_s).toString(), u"김사장"_s);

        QVERIFY(other.ask(u"chat.say"_s, {{u"text"_s, u"<b>x</b>"_s}}).value(u"ok"_s).toBool());
        QTRY_COMPARE_WITH_TIMEOUT(m->presence->lines(), QStringList{u"손님: <b>x</b>"_s}, WAIT_MS);
    }

    void stops_when_the_boss_goes_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("tells");
        QTest::newRow("back to the start screen") << u"start"_s << true;
        QTest::newRow("connection lost") << u"lost"_s << false;
    }
    void stops_when_the_boss_goes() {
        QFETCH(QString, how);
        QFETCH(bool, tells);
        Peer other;
        QVERIFY(other.open_and_wait(*_home.stub));
        QVERIFY(!other.result(u"presence.join"_s).isEmpty());
        auto m = joined_main();
        QVERIFY(m);
        const QString id = m->presence->me();
        if (how == u"start"_s)
            m->_back_to_start();
        else
            m->bridge->drop(u"연결 끊김"_s); // as when the network goes
        QTRY_VERIFY_WITH_TIMEOUT(!m->presence->active(), WAIT_MS);
        QCOMPARE(other.event(u"presence.leave"_s).value(u"id"_s).toString(), id);
        // Only a boss who leaves tells the home PC; a lost connection cannot.
        QCOMPARE(_home.stub->received_types().contains(u"presence.leave"_s), tells);
    }

    void leaves_and_joins_again_across_a_language_change() {
        Peer other;
        QVERIFY(other.open_and_wait(*_home.stub));
        QVERIFY(!other.result(u"presence.join"_s).isEmpty());
        AppWindow window;
        QPointer<Main> first = window.main_screen();
        connect_to(*first, *_home.stub);
        QTRY_VERIFY_WITH_TIMEOUT(first->office_shown() && first->presence->active(), WAIT_MS);
        const QString id = first->presence->me();
        Lang::choose(u"en"_s);
        QCOMPARE(other.event(u"presence.leave"_s).value(u"id"_s).toString(), id);
        QVERIFY(_home.stub->received_types().contains(u"presence.leave"_s));
        // The rebuilt shell takes the connection up again and joins the floor anew.
        QTRY_VERIFY(first.isNull());
        Main* second = window.main_screen();
        QTRY_VERIFY_WITH_TIMEOUT(second->presence->active(), WAIT_MS);
        QVERIFY(second->presence->me() != id);
        second->_back_to_start();
        Lang::choose(u"ko"_s);
        QTRY_COMPARE(Lang::current(), u"ko"_s);
    }

    // The floor tells of the boss himself under his own presence id (his own moves echoed, a second
    // device's join answered late): that never makes a second figure of him; another id does make one.
    void the_bosss_own_id_makes_no_second_figure() {
        auto m = joined_main();
        QVERIFY(m);
        const QString me = m->presence->me();
        QVERIFY(!me.isEmpty());
        const auto told = [this](const QString& id) {
            _home.stub->push_event({{u"event"_s, u"presence"_s}, {u"id"_s, id}, {u"label"_s, u"김사장"_s},
                                    {u"x"_s, 40}, {u"y"_s, 40}, {u"dir"_s, u"down"_s}});
        };
        told(me);
        told(me);
        told(u"other-1"_s); // the event after them: once it is in, the ones before it were seen
        QTRY_COMPARE_WITH_TIMEOUT(m->world_view->office().remotes().size(), 1, WAIT_MS);
        QVERIFY(!m->world_view->office().remotes().contains(me));
        QVERIFY(m->world_view->office().remotes().contains(u"other-1"_s));
    }

    void lays_out_the_chat_button_and_box() {
        auto m = joined_main();
        QVERIFY(m);
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        // As when a visitor is on the floor.
        m->presence->chat_btn->show();
        m->_layout_hud();
        const QJsonObject inset = m->world_view->safe_inset();
        const int r = m->width() - qRound(inset.value(u"right"_s).toDouble()) - 6;
        const QRect poke = m->world_view->poke_rect();
        const int bottom = poke.isEmpty() ? m->height() - qRound(inset.value(u"bottom"_s).toDouble()) - 78 : poke.top() - 8;
        const QRect button = m->presence->chat_btn->geometry();
        QCOMPARE(button.size(), m->presence->chat_btn->sizeHint());
        QCOMPARE(button.x() + button.width(), r);
        QCOMPARE(button.y() + button.height(), bottom);
        QVERIFY(!m->hud->testAttribute(Qt::WA_TransparentForMouseEvents)); // the button takes clicks

        QTest::mouseClick(m->presence->chat_btn, Qt::LeftButton);
        QVERIFY(!m->presence->chat_box->isHidden());
        const QRect box = m->presence->chat_box->geometry();
        const int l = qRound(inset.value(u"left"_s).toDouble()) + 6;
        QCOMPARE(box.width(), qMin(420, r - l));
        QCOMPARE(box.x() + box.width(), r);
        QCOMPARE(box.y() + box.height(), button.y() - 6);
        QVERIFY(box.height() >= m->presence->chat_box->minimumSizeHint().height());
    }

    // The action ring around the poke button never lies under the chat button, in either language and
    // at every size; with the button hidden the ring takes its first slot straight above the poke button.
    void the_ring_keeps_clear_of_the_chat_button_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("actions");
        for (const QString& lang : {u"ko"_s, u"en"_s}) {
            for (const QSize size : {QSize(800, 600), QSize(1600, 900), QSize(380, 700)}) {
                for (int actions : {1, 4}) {
                    QTest::addRow("%s %dx%d, %d", qPrintable(lang), size.width(), size.height(), actions)
                        << lang << size << actions;
                }
            }
        }
    }
    void the_ring_keeps_clear_of_the_chat_button() {
        QFETCH(QString, lang);
        QFETCH(QSize, size);
        QFETCH(int, actions);
        Lang::choose(lang);
        auto m = std::make_unique<Main>();
        m->resize(size);
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        m->connect_panel->hide();
        m->office_screen->show();
        QCOMPARE(m->presence->chat_btn->text(), lang == u"en"_s ? u"💬 Chat"_s : u"💬 대화"_s);
        QJsonArray menu;
        for (int i = 0; i < actions; ++i)
            menu.append(QJsonObject{{u"id"_s, u"a%1"_s.arg(i)}, {u"label"_s, u"할 일 %1"_s.arg(i)}});
        const auto ring_rects = [&m] {
            QList<QRect> out;
            for (ActionButton* b : m->world_view->ring())
                out << b->geometry();
            return out;
        };

        m->_layout_hud();
        m->world_view->set_menu(u"chair"_s, QString(), QString(), menu);
        const QPoint poke = m->world_view->poke_rect().center();
        QCOMPARE(ring_rects().size(), actions);
        QCOMPARE(ring_rects().first().center(), poke - QPoint(0, 79)); // nothing in the way

        m->presence->chat_btn->show(); // as when a visitor is on the floor
        m->_layout_hud();
        m->world_view->set_menu(u"chair"_s, QString(), QString(), menu);
        const QRect chat = m->presence->chat_btn->geometry();
        QVERIFY(!chat.isEmpty());
        for (const QRect& r : ring_rects())
            QVERIFY2(!r.intersects(chat), qPrintable(u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
        Lang::choose(u"ko"_s);
    }
};

QTEST_MAIN(TestShellPresence)
#include "tst_presence.moc"
