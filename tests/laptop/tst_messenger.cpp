// The laptop's messenger against the stand-in home server: the drawn log, its times and separators,
// literal lines, the call sequence, unread counts and handoff cards decided in the chat.
#include "laptop_kit.h"
#include "laptop/boss_laptop.h"
#include "laptop/dock_icon.h"
#include "laptop/messenger.h"
#include "core/floors.h"
#include "work/ask_relay.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QTranslator>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <climits>
#include <ctime>

class TestMessenger : public QObject {
    Q_OBJECT

private:
    // Both are raw pointers made in init and deleted in cleanup. The laptop holds the address of
    // home's bridge, so it must never outlive home.
    AppListHome* home = nullptr;
    BossLaptop* laptop = nullptr;

    // Looks the labels up afresh at each call, since the chat may have replaced them. The tests
    // read the list in chat order: last() is taken as the newest line.
    QList<QLabel*> bubbles() const {
        return laptop->messenger()->findChildren<QLabel*>(QStringLiteral("messenger_bubble"));
    }
    // The chat's bubbles and notes in their order, as "b:text" and "n:text".
    QStringList chat_lines() const {
        // Times come out too, as "t:text". Labels with other object names, such as those inside
        // cards, are left out, so an index counted from the end refers to these three kinds only.
        QStringList out;
        auto* chat = laptop->messenger()->findChild<QWidget*>(QStringLiteral("messenger_chat"));
        for (QLabel* l : chat->findChildren<QLabel*>()) {
            if (l->objectName() == QLatin1String("messenger_bubble"))
                out << QStringLiteral("b:") + l->text();
            else if (l->objectName() == QLatin1String("messenger_note"))
                out << QStringLiteral("n:") + l->text();
            else if (l->objectName() == QLatin1String("messenger_time"))
                out << QStringLiteral("t:") + l->text();
        }
        return out;
    }
    // Matches the row's "employee" property, not its visible text. Gives null when the name has no
    // row. Rebuilding the list deletes its rows, so ask again after a change instead of keeping
    // the pointer.
    QPushButton* row_of(const QString& name) const {
        for (auto* b : laptop->messenger()->findChildren<QPushButton*>(QStringLiteral("messenger_row")))
            if (b->property("employee").toString() == name)
                return b;
        return nullptr;
    }
    // Counts the log requests the stub has recorded. The stub is new for each test, so the count
    // starts at zero; a comparison adds 1 when the type matches and 0 otherwise.
    int logs_asked() const {
        int n = 0;
        for (const QJsonObject& f : home->stub.received())
            n += f.value(QStringLiteral("type")).toString() == QLatin1String("messenger.log");
        return n;
    }
    // Returns once everything the stand-in has sent so far has been delivered: the answer to one more
    // request comes after them on the same socket.
    void settle() {
        bool back = false;
        home->bridge.request(QStringLiteral("info"), {}, [&back](const QJsonObject&) { back = true; });
        // Waiting runs the event loop, and that is what delivers the frames queued ahead of this
        // answer.
        QTRY_VERIFY(back);
    }
    // Leaves the messenger as the laptop's open app. Rows are only looked up after this, both here
    // and in the tests that open no chat.
    void open_messenger() {
        QTest::mouseClick(laptop->dock_icon(QStringLiteral("messages")), Qt::LeftButton);
        QCOMPARE(laptop->open_app_id(), QStringLiteral("messages"));
    }
    // Returns once the chat has got past its loading note. A failed check in a helper leaves only
    // the helper, so the calling test goes on and fails at its own checks.
    void open_chat_of(const QString& name) {
        open_messenger();
        QPushButton* row = row_of(name);
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton);
        // Translated in the Messenger context so that the wait matches the note in either
        // language. With the bare Korean text the English pass of shots would see no such note and
        // go on before the log had come.
        const QString loading = QStringLiteral("n:") + QCoreApplication::translate("Messenger", "불러오는 중...");
        QTRY_VERIFY(!chat_lines().contains(loading));
    }

private slots:
    // Runs once, before the first test. The expected clock times and day labels hold only in this
    // zone, and tzset makes the C library take up the changed variable.
    void initTestCase() {
        qputenv("TZ", "Asia/Seoul");
        tzset();
    }

    // Runs before every test function, and again for each row of a data-driven one, so no counts,
    // handlers or log entries carry over.
    void init() {
        home = new AppListHome;
        QVERIFY(home->start({}));
        laptop = new BossLaptop;
        // Set before open, so that the laptop has its connection from the moment it is shown.
        laptop->bridge = &home->bridge;
        laptop->resize(1000, 680);
        // Stands in for the program's own routing of live events: only "messenger" events are
        // passed on, as a name and an entry. The laptop is the context object, so the connection
        // ends when that laptop is deleted; one created later has to be connected again to get
        // events.
        connect(&home->bridge, &BridgeClient::event_received, laptop, [this](const QJsonObject& ev) {
            if (ev.value(QStringLiteral("event")).toString() == QLatin1String("messenger"))
                laptop->on_messenger(ev.value(QStringLiteral("name")).toString(), ev.value(QStringLiteral("entry")).toObject());
        });
        laptop->open(home->stub.employees());
        // Gives posted events, layout requests among them, a chance to run before the test starts
        // clicking.
        QTest::qWait(0);
    }

    // The laptop goes first because it points into home. Qt Test calls this after a failed test as
    // well.
    void cleanup() {
        delete laptop;
        delete home;
    }

    void long_log_draws_the_last_150() {
        for (int i = 0; i < 400; ++i)
            QVERIFY(home->stub.add_messenger_entry(QStringLiteral("carol"),
                                                   {{QStringLiteral("text"), QStringLiteral("line %1").arg(i)},
                                                    {QStringLiteral("role"), QStringLiteral("employee")},
                                                    {QStringLiteral("ts"), QStringLiteral("2099-01-01T01:00:00Z")}}));
        open_chat_of(QStringLiteral("carol"));
        const QList<QLabel*> drawn = bubbles();
        QCOMPARE(drawn.size(), Messenger::CHAT_LIMIT);
        QCOMPARE(drawn.last()->text(), QStringLiteral("line 399"));
        QCOMPARE(drawn.first()->text(), QStringLiteral("line 250"));
        QVERIFY(chat_lines().first().startsWith(QStringLiteral("n:"))); // a day separator before the first
    }

    // Once a chat is open its newest line is in view, whole, at the bottom of the chat.
    void the_newest_line_shows_whole() {
        home->stub.add_messenger_entry(QStringLiteral("carol"), {{QStringLiteral("text"), QStringLiteral("the newest line")},
                                                                 {QStringLiteral("role"), QStringLiteral("employee")}});
        open_chat_of(QStringLiteral("carol"));
        QLabel* newest = bubbles().last();
        QCOMPARE(newest->text(), QStringLiteral("the newest line"));
        // The body's parent is the scroll area's viewport, so its rect is the part of the chat
        // really on screen.
        auto* view = laptop->messenger()->findChild<QWidget*>(QStringLiteral("messenger_chat_body"))->parentWidget();
        // mapTo gives the label's place in viewport coordinates, scrolling included. contains
        // wants the whole rectangle inside, so a line cut off at the bottom edge fails. It is
        // awaited because layout and scrolling may come after the log is drawn.
        QTRY_VERIFY(view->rect().contains(QRect(newest->mapTo(view, QPoint(0, 0)), newest->size())));
        // heightForWidth is the height the wrapped text needs at the width the label really got.
        QVERIFY(newest->height() >= newest->heightForWidth(newest->width()));
        // The bubble must also have room beyond the bare text height, so a label squeezed to its
        // glyphs fails.
        QVERIFY(newest->height() > newest->fontMetrics().height());
    }

    // A line that just fits its bubble at the narrow width shows in one line, with no blank line under
    // it (the log's lines at 380 px come within a few pixels of their bubble's room).
    void a_line_that_just_fits_gets_no_blank_line() {
        // Resized before the chat is opened, so the bubbles are laid out at the narrow width from
        // the start.
        laptop->resize(380, 700);
        open_chat_of(QStringLiteral("carol"));
        QTest::qWait(50);
        // Starts at the largest int so that the first bubble replaces it. With no bubbles at all
        // it would stay there, and the last check of the test would fail because near is still 0.
        int one_line = INT_MAX; // the height of the shortest bubble, one line for certain
        for (QLabel* b : bubbles())
            one_line = std::min(one_line, b->height());
        // Counts the bubbles whose text comes within 5 px of filling the room, the ones this test
        // is about.
        int near = 0;
        for (QLabel* b : bubbles()) {
            // The width of the whole text set on a single line, measured in fractions of a pixel
            // with the bubble's own font.
            const qreal line = QFontMetricsF(b->font()).horizontalAdvance(b->text());
            // The room of its one line: the bubble less its padding (3 px a side) and the text's margin.
            const int room = b->width() - 6 - 4;
            // Text wider than the room has to wrap, so its height says nothing here. For a bubble
            // 200 px wide the room is 190: a text of 191 px is skipped, one of 187 is checked and
            // counted as near, one of 180 is checked but not counted.
            if (line > room)
                continue;
            near += line > room - 5;
            QVERIFY2(b->height() == one_line,
                     qPrintable(QStringLiteral("%1: %2 px high at %3 px").arg(b->text()).arg(b->height()).arg(b->width())));
        }
        // Without a near miss the loop would pass having tested nothing of interest. If the stub's
        // lines or the font change, this is the check that tells.
        QVERIFY(near > 0);
    }

    void times_in_the_local_zone_and_lines_literal() {
        // 23:30 UTC on 10 March is 08:30 on 11 March in Seoul, nine hours ahead, so a missing
        // conversion shows in both the day and the time. The fraction of a second checks that such
        // stamps are read too. The text carries two kinds of markup that must come out as typed.
        home->stub.add_messenger_entry(QStringLiteral("carol"), {{QStringLiteral("text"), QStringLiteral("[b]굵게[/b] <b>x</b>")},
                                                                 {QStringLiteral("role"), QStringLiteral("employee")},
                                                                 {QStringLiteral("ts"), QStringLiteral("2099-03-10T23:30:00.123Z")}});
        open_chat_of(QStringLiteral("carol"));
        const QStringList lines = chat_lines();
        // The seeded entry is the newest, so the chat must end with its day note, its bubble and
        // its time, in that order.
        QCOMPARE(lines.mid(lines.size() - 3),
                 QStringList({QStringLiteral("n:") + BossLaptop::_day_label(QStringLiteral("2099-03-11T00:00:00")),
                              QStringLiteral("b:[b]굵게[/b] <b>x</b>"), QStringLiteral("t:오전 8:30")}));
        // Checks the label's words as well, since the comparison above takes its expected value
        // from _day_label itself and would agree with a wrong one.
        QVERIFY(lines.at(lines.size() - 3).contains(QStringLiteral("2099년 3월 11일")));
        // text() returns the raw string even for a label that renders rich text, so only the
        // format proves that the tags are shown and not applied.
        QCOMPARE(bubbles().last()->textFormat(), Qt::PlainText);
    }

    // Follows one call through its stages: the click disables the button at once, a bubble of dots
    // appears, then the summons is sent, the dots are gone and the button works again.
    void the_call_summons_after_the_dots() {
        open_chat_of(QStringLiteral("carol"));
        auto* call = laptop->messenger()->findChild<QPushButton*>(QStringLiteral("messenger_call"));
        QVERIFY(call && call->isVisible() && call->isEnabled());
        // Attached before the click so that a summons sent too early is counted as well.
        QSignalSpy summon(laptop, &BossLaptop::summon);
        QTest::mouseClick(call, Qt::LeftButton);
        QVERIFY(!call->isEnabled());
        QTRY_COMPARE(bubbles().last()->text(), QStringLiteral("· · ·"));
        // The summons must not have gone out while the dots still show.
        QCOMPARE(summon.count(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(summon.count() == 1, 5000);
        // The signal's first argument names the employee whose chat is open.
        QCOMPARE(summon.at(0).at(0).toString(), QStringLiteral("carol"));
        QVERIFY(bubbles().last()->text() != QStringLiteral("· · ·"));
        QVERIFY(call->isEnabled());
    }

    // What a call draws for the answer's entries: the boss's line only when the answer has one, the
    // reply only when it has a second; the summons follows either way.
    void call_answer_forms_data() {
        // "said" is the list of texts the server answers with, "drawn" the bubbles expected from
        // it. The entries carry no role, so the chat can tell the boss's line from the reply by
        // position only.
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QStringList>("drawn");
        QTest::newRow("none") << QStringList{} << QStringList{};
        QTest::newRow("boss only") << QStringList{QStringLiteral("와 봐")} << QStringList{QStringLiteral("와 봐")};
        QTest::newRow("boss and reply") << QStringList{QStringLiteral("와 봐"), QStringLiteral("[b]가요[/b]")}
                                        << QStringList{QStringLiteral("와 봐"), QStringLiteral("[b]가요[/b]")};
    }
    void call_answer_forms() {
        QFETCH(QStringList, said);
        QFETCH(QStringList, drawn);
        // Replaces the stub's answer to "messenger.say". The texts are captured by value because
        // the handler is kept by the stub and runs later, when the request arrives.
        home->stub.set_handler(QStringLiteral("messenger.say"), [said](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            QJsonArray entries;
            for (const QString& t : said)
                entries.append(QJsonObject{{QStringLiteral("text"), t}});
            return QJsonObject{{QStringLiteral("entries"), entries}};
        });
        open_chat_of(QStringLiteral("carol"));
        // The log already has bubbles of its own; counting them first lets the test look only at
        // what the call added.
        const qsizetype before = bubbles().size();
        QSignalSpy summon(laptop, &BossLaptop::summon);
        QTest::mouseClick(laptop->messenger()->findChild<QPushButton*>(QStringLiteral("messenger_call")), Qt::LeftButton);
        // Once the summons is out the call has finished drawing, so the bubbles can be read
        // without another wait.
        QTRY_VERIFY_WITH_TIMEOUT(summon.count() == 1, 5000);
        QStringList added;
        for (QLabel* b : bubbles().mid(before))
            added << b->text();
        // A leftover bubble of dots would appear in this list and fail the comparison. The reply
        // with [b] tags must come back unchanged.
        QCOMPARE(added, drawn);
    }

    // The laptop is closed in the middle of a call, and the call must then end without a summons.
    void closing_the_laptop_during_the_call_summons_nobody() {
        open_chat_of(QStringLiteral("carol"));
        auto* call = laptop->messenger()->findChild<QPushButton*>(QStringLiteral("messenger_call"));
        QSignalSpy summon(laptop, &BossLaptop::summon);
        QTest::mouseClick(call, Qt::LeftButton);
        // Waiting for the dots makes sure the close falls inside the call and not before it has
        // begun to draw.
        QTRY_COMPARE(bubbles().last()->text(), QStringLiteral("· · ·"));
        laptop->close();
        // The call has to be over before the count is read: a count of 0 while it is still running
        // would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!laptop->messenger()->calling(), 5000);
        QCOMPARE(summon.count(), 0);
    }

    // For someone who is off, the button stays in view but disabled, and its text gives the
    // reason, so all three are checked.
    void offline_employee_cannot_be_called() {
        open_chat_of(QStringLiteral("frank"));
        auto* call = laptop->messenger()->findChild<QPushButton*>(QStringLiteral("messenger_call"));
        QVERIFY(call->isVisible());
        QVERIFY(!call->isEnabled());
        QVERIFY(call->text().endsWith(QStringLiteral("님 (퇴근)")));
    }

    void unread_until_read() {
        // The messenger is open on its list with no chat chosen, so an arriving line counts as
        // unread even though the app is on screen.
        open_messenger();
        QSignalSpy events(&home->bridge, &BridgeClient::event_received);
        home->stub.add_messenger_entry(QStringLiteral("erin"), {{QStringLiteral("text"), QStringLiteral("보고")},
                                                                {QStringLiteral("role"), QStringLiteral("employee")}});
        // The line travels from the stub over the bridge to the slot connected in init, and from
        // there to on_messenger, hence the wait.
        QTRY_COMPARE(laptop->unread(QStringLiteral("erin")), 1);
        // Needs no wait: the dock's badge must change together with the count, while the row's
        // badge below may follow later, when the list is rebuilt.
        QCOMPARE(laptop->dock_icon(QStringLiteral("messages"))->badge(), 1);
        QTRY_VERIFY(row_of(QStringLiteral("erin"))->findChild<QLabel*>(QStringLiteral("messenger_badge")));
        laptop->mark_read(QStringLiteral("erin"));
        QCOMPARE(laptop->unread_total(), 0);
        QCOMPARE(laptop->dock_icon(QStringLiteral("messages"))->badge(), 0);
        // row_of is called again at every try, because the rebuild puts a new row in place of the
        // one that had the badge.
        QTRY_VERIFY(!row_of(QStringLiteral("erin"))->findChild<QLabel*>(QStringLiteral("messenger_badge")));
        // A line for the open chat is drawn, not counted.
        QTest::mouseClick(row_of(QStringLiteral("erin")), Qt::LeftButton);
        QTRY_VERIFY(!chat_lines().contains(QStringLiteral("n:불러오는 중...")));
        home->stub.add_messenger_entry(QStringLiteral("erin"), {{QStringLiteral("text"), QStringLiteral("또 보고")},
                                                                {QStringLiteral("role"), QStringLiteral("employee")}});
        // The bubble is awaited before the count is read. Until the event has arrived the count is
        // 0 anyway, and the check after this would pass too early.
        QTRY_COMPARE(bubbles().last()->text(), QStringLiteral("또 보고"));
        QCOMPARE(laptop->unread(QStringLiteral("erin")), 0);
    }

    // The click asks for the log and the close follows without the event loop running in between,
    // so the answer can only be handled after the laptop has closed.
    void answer_after_closing_is_not_drawn() {
        open_messenger();
        QTest::mouseClick(row_of(QStringLiteral("carol")), Qt::LeftButton);
        laptop->close();
        // A fixed wait, because there is no event to wait for when the right outcome is that
        // nothing changes.
        QTest::qWait(300); // the log's answer over the real socket
        // The loading note still standing shows that the late answer did not touch the chat; the
        // empty list of bubbles shows that it added nothing.
        QVERIFY(chat_lines().contains(QStringLiteral("n:불러오는 중...")));
        QVERIFY(bubbles().isEmpty());
    }

    void collaboration_card_decided_in_the_chat() {
        // The pending handoff carried by the chat entry. The reject handler below answers with a
        // copy whose status alone differs, so any change on the card comes from the answer.
        const QJsonObject h{{QStringLiteral("id"), QStringLiteral("collab-t1")}, {QStringLiteral("kind"), QStringLiteral("collab")},
                            {QStringLiteral("status"), QStringLiteral("pending")}, {QStringLiteral("from"), QStringLiteral("carol")},
                            {QStringLiteral("fromLabel"), QStringLiteral("Carol")}, {QStringLiteral("to"), QStringLiteral("erin")},
                            {QStringLiteral("toLabel"), QStringLiteral("Erin")}, {QStringLiteral("text"), QStringLiteral("[b]도와줘[/b]")}};
        home->stub.set_handler(QStringLiteral("handoff.reject"), [h](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            QJsonObject done = h;
            done.insert(QStringLiteral("status"), QStringLiteral("rejected"));
            return QJsonObject{{QStringLiteral("handoff"), done}};
        });
        // The entry's "handoff" field is what makes the chat draw a card along with the line.
        home->stub.add_messenger_entry(QStringLiteral("carol"), {{QStringLiteral("text"), QStringLiteral("요청")},
                                                                 {QStringLiteral("role"), QStringLiteral("employee")},
                                                                 {QStringLiteral("handoff"), h}});
        open_chat_of(QStringLiteral("carol"));
        // Takes the last one, as the stub's log may hold cards of its own above the seeded one.
        auto* status = laptop->messenger()->findChildren<QLabel*>(QStringLiteral("messenger_collab_status")).last();
        QVERIFY(status);
        QCOMPARE(status->text(), QStringLiteral("승인을 기다리는 중"));
        auto* reject = laptop->messenger()->findChildren<QPushButton*>(QStringLiteral("messenger_reject")).last();
        QVERIFY(reject->isVisible());
        QTest::mouseClick(reject, Qt::LeftButton);
        // Read through the pointer taken before the click, so this card must keep its status label
        // and change its text; replacing the label would leave the pointer dangling. The step card
        // in the next test is redrawn and looked up again instead.
        QTRY_COMPARE(status->text(), QStringLiteral("반려함"));
        QVERIFY(!reject->isVisible());
    }

    // A step card in the chat is decided with its own button; the answer redraws it in place.
    void step_card_decided_in_the_chat() {
        const QJsonObject h{{QStringLiteral("id"), QStringLiteral("step-t1")}, {QStringLiteral("kind"), QStringLiteral("step")},
                            {QStringLiteral("status"), QStringLiteral("pending")}, {QStringLiteral("from"), QStringLiteral("carol")},
                            {QStringLiteral("fromLabel"), QStringLiteral("Carol")}, {QStringLiteral("done"), QStringLiteral("시안 두 개")}};
        // Approval is answered with status "delivered", and the card is drawn again from that
        // record.
        home->stub.set_handler(QStringLiteral("handoff.approve"), [h](const QJsonObject&, HomeStub::Session&, QString*, QString*) {
            QJsonObject done = h;
            done.insert(QStringLiteral("status"), QStringLiteral("delivered"));
            return QJsonObject{{QStringLiteral("handoff"), done}};
        });
        home->stub.add_messenger_entry(QStringLiteral("carol"), {{QStringLiteral("text"), QStringLiteral("확인 부탁드려요")},
                                                                 {QStringLiteral("role"), QStringLiteral("employee")},
                                                                 {QStringLiteral("handoff"), h}});
        open_chat_of(QStringLiteral("carol"));
        // Finds the card by its "handoff" property, then its visible confirm button by the
        // translated text. It searches anew at every call because the answer replaces the card's
        // parts; null means no such button shows.
        const auto confirm_button = [this]() -> QPushButton* {
            for (auto* card : laptop->messenger()->findChildren<QWidget*>(QStringLiteral("messenger_card")))
                if (card->property("handoff").toString() == QLatin1String("step-t1"))
                    for (auto* b : card->findChildren<QPushButton*>())
                        if (b->isVisible() && b->text() == QCoreApplication::translate("StepCardLogic", "확인"))
                            return b;
            return nullptr;
        };
        QTRY_VERIFY(confirm_button()); // the card's parts show once the layout has placed them
        // Good only until the answer redraws the card, so it is not used after the click.
        QPushButton* confirm = confirm_button();
        // Remembers how many requests the stub had seen, so that only those sent after the click
        // are searched.
        const qsizetype before = home->stub.received().size();
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_VERIFY(!confirm_button());
        QList<QJsonObject> sent;
        for (const QJsonObject& f : home->stub.received().mid(before))
            if (f.value(QStringLiteral("type")).toString() == QLatin1String("handoff.approve"))
                sent << f;
        // One click must send exactly one approval, and its "handoff" field carries the id alone,
        // not the whole record.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value(QStringLiteral("handoff")).toString(), QStringLiteral("step-t1"));
        // The record keeps one card, drawn again from the answer.
        int cards = 0;
        for (auto* card : laptop->messenger()->findChildren<QWidget*>(QStringLiteral("messenger_card")))
            cards += card->property("handoff").toString() == QLatin1String("step-t1");
        // 2 here would mean that the new card was added beside the old one, 0 that it was removed
        // without a successor.
        QCOMPARE(cards, 1);
    }

    void lost_receiver_keeps_approve_disabled_after_a_failure() {
        // "to" is null and only "toText" names someone, so the handoff has no receiver it could be
        // delivered to.
        const QJsonObject h{{QStringLiteral("id"), QStringLiteral("collab-t2")}, {QStringLiteral("kind"), QStringLiteral("collab")},
                            {QStringLiteral("status"), QStringLiteral("pending")}, {QStringLiteral("from"), QStringLiteral("carol")},
                            {QStringLiteral("to"), QJsonValue::Null}, {QStringLiteral("toText"), QStringLiteral("누군가")}};
        // Filling in the error text makes the request fail; the empty object returned with it
        // carries no handoff to redraw from.
        home->stub.set_handler(QStringLiteral("handoff.reject"), [](const QJsonObject&, HomeStub::Session&, QString* error, QString*) {
            *error = QStringLiteral("안 됨");
            return QJsonObject{};
        });
        home->stub.add_messenger_entry(QStringLiteral("carol"), {{QStringLiteral("text"), QStringLiteral("요청")},
                                                                 {QStringLiteral("role"), QStringLiteral("employee")},
                                                                 {QStringLiteral("handoff"), h}});
        open_chat_of(QStringLiteral("carol"));
        auto* approve = laptop->messenger()->findChildren<QPushButton*>(QStringLiteral("messenger_approve")).last();
        auto* reject = laptop->messenger()->findChildren<QPushButton*>(QStringLiteral("messenger_reject")).last();
        // Approving needs a receiver, rejecting does not, so the two buttons start out in
        // different states.
        QVERIFY(!approve->isEnabled());
        QVERIFY(reject->isEnabled());
        QTest::mouseClick(reject, Qt::LeftButton);
        // The failure appears in the chat as a note that ends with the server's own text.
        QTRY_VERIFY(chat_lines().contains(QStringLiteral("n:처리하지 못했습니다: 안 됨")));
        QVERIFY(reject->isEnabled());
        // After a failure the card takes input again so that the boss can retry, but only where it
        // did before: turning both buttons on would offer an approval without a receiver.
        QVERIFY(!approve->isEnabled());
    }

    // Two chats opened one after the other, their logs answered newest first: the older opening's
    // answer draws nothing.
    void a_stale_log_answer_is_not_drawn() {
        // Each chat gets a last line of its own, so the text of the last bubble tells whose log
        // has been drawn.
        home->stub.add_messenger_entry(QStringLiteral("carol"), {{QStringLiteral("text"), QStringLiteral("carol-last")},
                                                                 {QStringLiteral("role"), QStringLiteral("employee")}});
        home->stub.add_messenger_entry(QStringLiteral("erin"), {{QStringLiteral("text"), QStringLiteral("erin-last")},
                                                                {QStringLiteral("role"), QStringLiteral("employee")}});
        open_messenger();
        // From here the stub keeps back its answers to log requests, so the test decides their
        // order. It has to be set before the rows are clicked.
        home->stub.set_hold(QStringLiteral("messenger.log"));
        QTest::mouseClick(row_of(QStringLiteral("carol")), Qt::LeftButton);
        QTest::mouseClick(row_of(QStringLiteral("erin")), Qt::LeftButton);
        // Both requests must have reached the stub before one is released; otherwise the newest
        // held could still be carol's.
        QTRY_COMPARE(logs_asked(), 2);
        QVERIFY(home->stub.release_newest_held(QStringLiteral("messenger.log")));
        // last() must not be called on an empty list, and there are no bubbles while the log is
        // loading, so an empty string stands in until then.
        QTRY_COMPARE(bubbles().size() > 0 ? bubbles().last()->text() : QString(), QStringLiteral("erin-last"));
        // The return value is the number of answers let go: just carol's, erin's being out
        // already.
        QCOMPARE(home->stub.release_held(QStringLiteral("messenger.log")), 1);
        // Carol's answer has now been sent. The reply to a further request comes after it on the
        // same socket, so once settle returns the stale answer has been handled and its absence
        // can be checked.
        settle();
        QCOMPARE(bubbles().last()->text(), QStringLiteral("erin-last"));
        QVERIFY(!chat_lines().contains(QStringLiteral("b:carol-last")));
    }

    // An ask card for a colleague who is not on this floor offers the one found on the other floor,
    // through the same search as the work window's cards, and never says he was not found.
    void an_ask_card_offers_the_colleague_on_another_floor() {
        // An environment variable belongs to the whole process, and later tests run in the same
        // one, so it is unset again at the end.
        qputenv("OFFICE_ACCOUNT_URL", "http://127.0.0.1:9");
        HomeStub::Options o;
        o.work_ms = 0;
        HomeStub other(o);
        QVERIFY(other.listen());
        Floors floors;
        floors.token_fn = [&other] { return other.token(); };
        // Gives the port to connect to for a floor, or 0 for one that cannot be opened. The list
        // says "F2" while the test asks for "f2", so letter case must not matter.
        floors.open_floor_fn = [&other](const QString& node, int) {
            return node.compare(QStringLiteral("f2"), Qt::CaseInsensitive) == 0 ? int(other.port()) : 0;
        };
        // Builds one floor record. The port in it need not be where the second server listens; the
        // port to use comes from open_floor_fn.
        const auto floor_rec = [](const QString& node, const QString& name) {
            return QJsonObject{{QStringLiteral("node"), node}, {QStringLiteral("online"), true},
                               {QStringLiteral("name"), name}, {QStringLiteral("port"), 7780}};
        };
        floors.list = QJsonArray{floor_rec(QStringLiteral("Home"), QStringLiteral("본사")),
                                 floor_rec(QStringLiteral("F2"), QStringLiteral("둘"))};
        laptop->set_floors(&floors);
        // Home is the laptop's own floor, which makes F2 the other one that has to be searched.
        floors.set_current(QStringLiteral("Home"));
        floors.tick();
        // The watcher's connection to F2 must be open before the card is drawn. The client is
        // checked for null first, as it may not exist yet in the early tries.
        QTRY_VERIFY(floors.watcher_client(QStringLiteral("f2")) && floors.watcher_client(QStringLiteral("f2"))->is_open());
        AskRelay relay;
        // The relay is given the home floor's bridge and the same Floors object as the laptop, so
        // both agree on which floor is the current one.
        relay.bridge = &home->bridge;
        relay.set_floors(&floors);
        laptop->set_ask_relay(&relay);

        // Taken from the second server's own list, so the name in the ask is sure to belong to
        // someone on that floor.
        const QString who = other.employees().at(0).toObject().value(QStringLiteral("displayName")).toString();
        QVERIFY(!who.isEmpty());
        // "to" is null because this floor knows no such colleague; the name exists only as text,
        // with the polite ending added, and the search has to cope with that ending.
        const QJsonObject ask{{QStringLiteral("id"), QStringLiteral("ask-t1")}, {QStringLiteral("kind"), QStringLiteral("ask")},
                              {QStringLiteral("status"), QStringLiteral("pending")}, {QStringLiteral("from"), QStringLiteral("carol")},
                              {QStringLiteral("fromLabel"), QStringLiteral("Carol")}, {QStringLiteral("to"), QJsonValue(QJsonValue::Null)},
                              {QStringLiteral("toText"), QString(who + QStringLiteral("님"))}, {QStringLiteral("text"), QStringLiteral("색은?")}};
        home->stub.add_messenger_entry(QStringLiteral("carol"), {{QStringLiteral("text"), QStringLiteral("물어봐 주세요")},
                                                                 {QStringLiteral("role"), QStringLiteral("employee")},
                                                                 {QStringLiteral("handoff"), ask}});
        open_chat_of(QStringLiteral("carol"));
        // Joins the texts of the card's buttons and labels, searched anew each time, so the test
        // can wait for an offer that appears after the card was first drawn.
        const auto card_texts = [this] {
            QStringList out;
            for (auto* card : laptop->messenger()->findChildren<QWidget*>(QStringLiteral("messenger_card")))
                if (card->property("handoff").toString() == QLatin1String("ask-t1")) {
                    for (auto* b : card->findChildren<QPushButton*>())
                        out << b->text();
                    for (auto* l : card->findChildren<QLabel*>())
                        out << l->text();
                }
            return out.join(QLatin1Char('\n'));
        };
        // The button names the floor and then the colleague, as in "둘 <name>님에게 물어보기". On a
        // timeout the card's texts are printed to show what it offered instead.
        QTRY_VERIFY2(card_texts().contains(QStringLiteral("둘 ") + who + QStringLiteral("님에게 물어보기")), qPrintable(card_texts()));
        QVERIFY(!card_texts().contains(QStringLiteral("찾지 못했습니다")));
        // The relay is local to this test while the laptop lives until cleanup, so the laptop has
        // to let go of it here.
        laptop->set_ask_relay(nullptr);
        qunsetenv("OFFICE_ACCOUNT_URL");
    }

    // Unread lines are counted on the floor they came from: another floor's badge does not show them,
    // and they are there again back on their floor.
    void unread_counts_belong_to_their_floor() {
        // No server is needed for the floors in this test: set_current alone switches them, and
        // lines are handed to on_messenger directly.
        Floors floors;
        laptop->set_floors(&floors);
        floors.set_current(QStringLiteral("floor-1"));
        laptop->on_messenger(QStringLiteral("erin"), {{QStringLiteral("text"), QStringLiteral("1층 보고")}});
        laptop->on_messenger(QStringLiteral("erin"), {{QStringLiteral("text"), QStringLiteral("1층 또 보고")}});
        QCOMPARE(laptop->dock_icon(QStringLiteral("messages"))->badge(), 2);

        floors.set_current(QStringLiteral("floor-2"));
        // Switching alone must bring the counts and the badge to 0, before the laptop is opened
        // again.
        QCOMPARE(laptop->unread(QStringLiteral("erin")), 0);
        QCOMPARE(laptop->unread_total(), 0);
        QCOMPARE(laptop->dock_icon(QStringLiteral("messages"))->badge(), 0);
        // Opens the laptop again for the second floor. The employees are the same, so erin has a
        // row on both floors and only the current floor tells her counts apart.
        laptop->open(home->stub.employees());
        open_messenger();
        QVERIFY(!row_of(QStringLiteral("erin"))->findChild<QLabel*>(QStringLiteral("messenger_badge")));
        laptop->on_messenger(QStringLiteral("carol"), {{QStringLiteral("text"), QStringLiteral("2층 보고")}});
        QCOMPARE(laptop->dock_icon(QStringLiteral("messages"))->badge(), 1);
        // Read on this floor: the other floor's erin keeps her lines.
        laptop->mark_read(QStringLiteral("erin"));

        floors.set_current(QStringLiteral("floor-1"));
        // Her two lines survive both the switch and the mark_read made on floor-2, while carol's
        // one line stays behind there. The badge is the sum for this floor: 2 + 0 = 2.
        QCOMPARE(laptop->unread(QStringLiteral("erin")), 2);
        QCOMPARE(laptop->unread(QStringLiteral("carol")), 0);
        QCOMPARE(laptop->dock_icon(QStringLiteral("messages"))->badge(), 2);
    }

    void narrow_layout_switches_list_and_chat() {
        // At 600 px the list and the chat do not fit side by side, so exactly one of them may show
        // at a time.
        laptop->resize(600, 680);
        open_messenger();
        auto* list = laptop->messenger()->findChild<QWidget*>(QStringLiteral("messenger_list"));
        auto* pane = laptop->messenger()->findChild<QWidget*>(QStringLiteral("messenger_chat"));
        QVERIFY(list->isVisible());
        QVERIFY(!pane->isVisible());
        QTest::mouseClick(row_of(QStringLiteral("carol")), Qt::LeftButton);
        QVERIFY(!list->isVisible());
        QVERIFY(pane->isVisible());
        // With a chat open, back goes from the chat to the list and stays in the app; the checks
        // below confirm that no chat counts as open any more.
        laptop->back();
        QVERIFY(list->isVisible());
        QVERIFY(!pane->isVisible());
        QCOMPARE(laptop->open_app_id(), QStringLiteral("messages"));
        QVERIFY(laptop->messenger()->open_name().isEmpty());
    }

    // A flood of live lines for the open chat keeps the last CHAT_LIMIT of them, with a note saying
    // so above; a flood for names not on the floor changes nothing (no count, no badge, no list
    // rebuilt).
    void a_flood_is_bounded() {
        // Opened first, so the lines below are for the open chat and must be drawn, not counted.
        open_chat_of(QStringLiteral("carol"));
        for (int i = 0; i < 400; ++i)
            laptop->on_messenger(QStringLiteral("carol"), {{QStringLiteral("text"), QStringLiteral("live %1").arg(i)},
                                                           {QStringLiteral("role"), QStringLiteral("employee")}});
        // Drawing may come after the calls return, so the last text is awaited; the empty string
        // covers a moment without bubbles.
        QTRY_COMPARE(bubbles().size() > 0 ? bubbles().last()->text() : QString(), QStringLiteral("live 399"));
        QCOMPARE(bubbles().size(), Messenger::CHAT_LIMIT);
        // 400 lines less the 150 kept gives 250, so the lines loaded from the log have been pushed
        // out as well.
        QCOMPARE(bubbles().first()->text(), QStringLiteral("live 250"));
        // The note heads the column (item 0 is the stretch above the rows).
        auto* column = laptop->messenger()->findChild<QWidget*>(QStringLiteral("messenger_chat_body"))->layout();
        auto* top = qobject_cast<QLabel*>(column->itemAt(1)->widget());
        QVERIFY(top);
        QCOMPARE(top->text(), QStringLiteral("최근 150줄만 보입니다"));
        QCOMPARE(laptop->unread(QStringLiteral("carol")), 0);

        // A QPointer turns null when its widget is deleted, which makes a rebuild of the list
        // visible to the test.
        QPointer<QPushButton> row = row_of(QStringLiteral("erin"));
        QVERIFY(row);
        // Each name is a different one, so if unknown names were stored, the count would reach
        // 5000.
        for (int i = 0; i < 5000; ++i)
            laptop->on_messenger(QStringLiteral("ghost-%1").arg(i), {{QStringLiteral("text"), QStringLiteral("boo")}});
        QCOMPARE(laptop->unread_total(), 0);
        QCOMPARE(laptop->dock_icon(QStringLiteral("messages"))->badge(), 0);
        QCOMPARE(laptop->unread(QStringLiteral("ghost-1")), 0);
        // A line for a real colleague afterwards rebuilds the list (once, a frame later): the ghosts
        // asked for nothing before it.
        laptop->on_messenger(QStringLiteral("erin"), {{QStringLiteral("text"), QStringLiteral("real")}});
        QVERIFY(row); // not rebuilt yet: the rebuild waits for the frame
        // Becomes true when the rebuild deletes the old row; the next check looks up the new one.
        QTRY_VERIFY(!row);
        QTRY_VERIFY(row_of(QStringLiteral("erin"))->findChild<QLabel*>(QStringLiteral("messenger_badge")));
    }

    // A decided ask card shows its whole question at any width: the card's height follows its own
    // width, not the column's.
    void a_decided_ask_card_shows_its_question_whole_data() {
        // The two widths lie on either side of the change between one pane and two: 420 shows the
        // chat alone, 1000 shows it beside the list.
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 420;
        QTest::newRow("wide") << 1000;
    }
    void a_decided_ask_card_shows_its_question_whole() {
        QFETCH(int, width);
        // Long enough to wrap to more than two lines even in the wide row, which the last check
        // makes sure of.
        const QString question = QStringLiteral("로그인 화면의 버튼 색을 파랑과 초록 중 무엇으로 할까요? 브랜드 안내서에는 둘 다 "
                                                "있어서 정하지 못했습니다. 정해 주시면 바로 반영하겠습니다. 급하지는 않습니다.");
        home->stub.add_messenger_entry(
            QStringLiteral("carol"),
            {{QStringLiteral("text"), QStringLiteral("물어봤어요")},
             {QStringLiteral("role"), QStringLiteral("employee")},
             {QStringLiteral("handoff"),
              QJsonObject{{QStringLiteral("id"), QStringLiteral("ask-t2")}, {QStringLiteral("kind"), QStringLiteral("ask")},
                          {QStringLiteral("status"), QStringLiteral("done")}, {QStringLiteral("from"), QStringLiteral("carol")},
                          {QStringLiteral("fromLabel"), QStringLiteral("Carol")}, {QStringLiteral("to"), QStringLiteral("erin")},
                          {QStringLiteral("toLabel"), QStringLiteral("Erin")}, {QStringLiteral("text"), question},
                          {QStringLiteral("bossAnswer"), QStringLiteral("파랑")}}}});
        // The size is set before the chat opens, so the card is laid out for this width from the
        // start.
        laptop->resize(width, 760);
        open_chat_of(QStringLiteral("carol"));
        QLabel* shown = nullptr;
        // Finds the label by the end of the question, the part that would be lost if the text were
        // shortened. A width above 0 means the layout has reached it.
        QTRY_VERIFY([&] {
            for (auto* l : laptop->messenger()->findChildren<QLabel*>())
                if (l->text().contains(QStringLiteral("급하지는 않습니다")) && l->isVisible())
                    shown = l;
            return shown && shown->width() > 0;
        }());
        // A card whose height was worked out for a wider column gets too few lines; the label is
        // then shorter than its text needs at its real width.
        QTRY_VERIFY2(shown->height() >= shown->heightForWidth(shown->width()),
                     qPrintable(QStringLiteral("%1 < %2").arg(shown->height()).arg(shown->heightForWidth(shown->width()))));
        // Shows that the question really wraps: for a text of one or two lines the check above
        // would hardly test anything.
        QVERIFY(shown->heightForWidth(shown->width()) > 2 * shown->fontMetrics().lineSpacing());
    }

    // Narrowing the window below 720 px with a chat open keeps the chat, on the whole width; widening
    // it again brings the list back beside it.
    void narrowing_with_a_chat_open_keeps_the_chat() {
        open_chat_of(QStringLiteral("carol"));
        auto* list = laptop->messenger()->findChild<QWidget*>(QStringLiteral("messenger_list"));
        auto* pane = laptop->messenger()->findChild<QWidget*>(QStringLiteral("messenger_chat"));
        QVERIFY(list->isVisible() && pane->isVisible());
        laptop->resize(600, 680);
        QTRY_VERIFY(!list->isVisible());
        QVERIFY(pane->isVisible());
        // Leaves up to 30 px for margins: in a messenger 600 px wide the chat must be wider than
        // 570.
        QTRY_VERIFY(pane->width() > laptop->messenger()->width() - 30);
        // Being visible is not enough: the same chat must still count as the open one.
        QCOMPARE(laptop->messenger()->open_name(), QStringLiteral("carol"));
        laptop->resize(1000, 680);
        QTRY_VERIFY(list->isVisible() && pane->isVisible());
        // The list comes back as a side column; a list that kept the whole width would push the
        // chat out.
        QVERIFY(list->width() <= 300);
    }

    // A chat drawn wide and then narrowed: its cards take the narrower width, and the boss's lines on
    // the right stay in view (a card of the old width made the column wider than the view).
    void narrowing_fits_the_cards_and_keeps_the_boss_in_view() {
        // Two cards of different kinds come first and the boss's line last, so the newest line is
        // the one on the right, where an overly wide column would hide it.
        home->stub.add_messenger_entry(
            QStringLiteral("carol"),
            {{QStringLiteral("text"), QStringLiteral("Erin에게 넘길게요")},
             {QStringLiteral("role"), QStringLiteral("employee")},
             {QStringLiteral("handoff"),
              QJsonObject{{QStringLiteral("id"), QStringLiteral("collab-narrow")}, {QStringLiteral("kind"), QStringLiteral("request")},
                          {QStringLiteral("status"), QStringLiteral("pending")}, {QStringLiteral("from"), QStringLiteral("carol")},
                          {QStringLiteral("fromLabel"), QStringLiteral("Carol")}, {QStringLiteral("to"), QStringLiteral("erin")},
                          {QStringLiteral("toLabel"), QStringLiteral("Erin")},
                          {QStringLiteral("text"), QStringLiteral("로그인 화면의 문구를 영어로도 써 주세요.")}}}});
        home->stub.add_messenger_entry(
            QStringLiteral("carol"),
            {{QStringLiteral("text"), QStringLiteral("물어봤어요")},
             {QStringLiteral("role"), QStringLiteral("employee")},
             {QStringLiteral("handoff"),
              QJsonObject{{QStringLiteral("id"), QStringLiteral("ask-narrow")}, {QStringLiteral("kind"), QStringLiteral("ask")},
                          {QStringLiteral("status"), QStringLiteral("done")}, {QStringLiteral("from"), QStringLiteral("carol")},
                          {QStringLiteral("fromLabel"), QStringLiteral("Carol")}, {QStringLiteral("to"), QStringLiteral("erin")},
                          {QStringLiteral("toLabel"), QStringLiteral("Erin")}, {QStringLiteral("text"), QStringLiteral("색은?")},
                          {QStringLiteral("bossAnswer"), QStringLiteral("파랑")}}}});
        home->stub.add_messenger_entry(QStringLiteral("carol"), {{QStringLiteral("text"), QStringLiteral("좋아요")},
                                                                 {QStringLiteral("role"), QStringLiteral("boss")}});
        open_chat_of(QStringLiteral("carol"));
        // Lets the wide layout finish, so the cards really have had their wide size before the
        // window shrinks.
        QTest::qWait(50);
        laptop->resize(380, 700);
        auto* body = laptop->messenger()->findChild<QWidget*>(QStringLiteral("messenger_chat_body"));
        QWidget* view = body->parentWidget();
        // Checks left and right edges only. QRect's right() is left + width - 1, so a widget 380
        // px wide at 0 in a view of 380 has right 379 and still fits.
        const auto fits = [&](QWidget* w) {
            const QRect r(w->mapTo(view, QPoint(0, 0)), w->size());
            return r.left() >= 0 && r.right() < view->width();
        };
        QTRY_VERIFY(body->width() <= view->width());
        // Checked once more after a pause, since the width could be right for a moment and then be
        // changed by a later layout pass.
        QTest::qWait(50);
        QVERIFY(body->width() <= view->width());
        // Cards go by two object names depending on their kind, so both are collected; at least
        // the two seeded ones must be there.
        const QList<QWidget*> cards = body->findChildren<QWidget*>(QStringLiteral("messenger_card")) +
                                      body->findChildren<QWidget*>(QStringLiteral("messenger_collab"));
        QVERIFY(cards.size() >= 2);
        for (QWidget* card : cards)
            QVERIFY2(fits(card), qPrintable(QStringLiteral("%1 px wide in a view of %2").arg(card->width()).arg(view->width())));
        QLabel* boss = nullptr;
        for (QLabel* b : bubbles())
            if (b->text() == QStringLiteral("좋아요"))
                boss = b;
        // Collected only for the failure message, which prints the last four bubbles when the
        // boss's line is not found.
        QStringList texts;
        for (QLabel* b : bubbles())
            texts << b->text();
        QVERIFY2(boss, qPrintable(texts.mid(texts.size() - 4).join(QLatin1Char('|'))));
        QVERIFY2(fits(boss), qPrintable(QStringLiteral("at %1 + %2 in %3 (column %4)")
                                            .arg(boss->mapTo(view, QPoint(0, 0)).x())
                                            .arg(boss->width())
                                            .arg(view->width())
                                            .arg(body->width())));
        // Read at its end before, it is still at its end.
        QScrollBar* bar = qobject_cast<QScrollArea*>(view->parentWidget())->verticalScrollBar();
        QTRY_COMPARE(bar->value(), bar->maximum());
        // With nothing to scroll, value and maximum would both be 0 and the check above would pass
        // for no reason.
        QVERIFY(bar->maximum() > 0);
        // Scrolled back, it stays where the boss left it.
        bar->setValue(bar->maximum() / 3);
        // The position after Qt has limited it to the bar's range, so this is the one to compare
        // with.
        const int back = bar->value();
        laptop->resize(390, 700);
        QTest::qWait(50);
        // At 390 px the text may wrap into fewer lines and the column shrink, so the position may
        // drop a little. It must neither grow nor jump to the end.
        QVERIFY(bar->value() <= back && bar->value() < bar->maximum());
        laptop->resize(380, 700);
        QTest::qWait(50);
        // The picture is an extra: without the variable, or if the folder cannot be made, the test
        // ends here with its checks done.
        if (const QString dir = qEnvironmentVariable("QUORVEL_SHOT"); !dir.isEmpty() && QDir().mkpath(dir))
            laptop->grab().save(dir + QStringLiteral("/messenger_narrowed.png"));
    }

    // Offscreen pictures of the messenger, wide and narrow, in Korean and English, into the folder
    // QUORVEL_SHOT names.
    void shots() {
        const QString dir = qEnvironmentVariable("QUORVEL_SHOT");
        // Makes the folder if needed. Skipping keeps ordinary runs free of files, and they do not
        // count this as a failure.
        if (dir.isEmpty() || !QDir().mkpath(dir))
            QSKIP("QUORVEL_SHOT names no folder for the pictures");
        home->stub.add_messenger_entry(QStringLiteral("bob"), {{QStringLiteral("text"), QStringLiteral("보고")},
                                                               {QStringLiteral("role"), QStringLiteral("employee")}});
        // The stamps fall on the last day of the year at 10:00 and 10:05 in Seoul, so the pictures
        // show a day separator and times.
        home->stub.add_messenger_entry(QStringLiteral("carol"),
                                       {{QStringLiteral("text"), QStringLiteral("이번 주 안에 로그인 화면을 끝내 주세요. 버튼 색은 "
                                                                                "브랜드 안내서를 따르면 됩니다.")},
                                        {QStringLiteral("role"), QStringLiteral("boss")},
                                        {QStringLiteral("ts"), QStringLiteral("2026-12-31T01:00:00Z")}});
        home->stub.add_messenger_entry(
            QStringLiteral("carol"),
            {{QStringLiteral("text"), QStringLiteral("Erin에게 넘길게요")},
             {QStringLiteral("role"), QStringLiteral("employee")},
             {QStringLiteral("ts"), QStringLiteral("2026-12-31T01:05:00Z")},
             {QStringLiteral("handoff"),
              QJsonObject{{QStringLiteral("id"), QStringLiteral("collab-shot")}, {QStringLiteral("kind"), QStringLiteral("request")},
                          {QStringLiteral("status"), QStringLiteral("pending")}, {QStringLiteral("from"), QStringLiteral("carol")},
                          {QStringLiteral("fromLabel"), QStringLiteral("Carol")}, {QStringLiteral("to"), QStringLiteral("erin")},
                          {QStringLiteral("toLabel"), QStringLiteral("Erin")},
                          {QStringLiteral("text"), QStringLiteral("로그인 화면의 문구를 영어로도 써 주세요.")}}}});
        // A decided ask card, whose question must show whole.
        home->stub.add_messenger_entry(
            QStringLiteral("carol"),
            {{QStringLiteral("text"), QStringLiteral("물어봤어요")},
             {QStringLiteral("role"), QStringLiteral("employee")},
             {QStringLiteral("handoff"),
              QJsonObject{{QStringLiteral("id"), QStringLiteral("ask-shot")}, {QStringLiteral("kind"), QStringLiteral("ask")},
                          {QStringLiteral("status"), QStringLiteral("done")}, {QStringLiteral("from"), QStringLiteral("carol")},
                          {QStringLiteral("fromLabel"), QStringLiteral("Carol")}, {QStringLiteral("to"), QStringLiteral("erin")},
                          {QStringLiteral("toLabel"), QStringLiteral("Erin")},
                          {QStringLiteral("text"), QStringLiteral("로그인 화면의 버튼 색을 파랑과 초록 중 무엇으로 할까요? 브랜드 안내서에는 "
                                                                  "둘 다 있어서 정하지 못했습니다. 정해 주시면 바로 반영하겠습니다.")},
                          {QStringLiteral("bossAnswer"), QStringLiteral("파랑으로 가요")}}}});
        for (const QString& lang : {QStringLiteral("en"), QStringLiteral("ko")}) {
            // Declared inside the loop so that each language starts with a translator of its own.
            // Only the English pass loads and installs it; the Korean texts are the source strings
            // and need none.
            QTranslator english;
            if (lang == QLatin1String("en")) {
                QVERIFY(english.load(QStringLiteral(":/i18n/quorvel_en.qm")));
                QCoreApplication::installTranslator(&english);
            }
            for (const QSize size : {QSize(1000, 680), QSize(380, 700), QSize(800, 600)}) {
                // A new laptop for every size and language, so its widgets are built with the
                // translator in place and laid out at this size. The member is set again at once,
                // so cleanup deletes only the last one.
                delete laptop;
                laptop = new BossLaptop;
                laptop->bridge = &home->bridge;
                laptop->resize(size);
                laptop->open(home->stub.employees());
                QTest::qWait(0);
                // Called by hand, because the connection made in init ended with the first laptop
                // and these new ones receive no live events.
                laptop->on_messenger(QStringLiteral("bob"), {});
                open_chat_of(QStringLiteral("carol"));
                QTest::qWait(50);
                const QString form = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
                // The form is the size, so the wide Korean picture is named
                // messenger_1000x680.ko.png.
                laptop->grab().save(dir + QStringLiteral("/messenger_%1.%2.png").arg(form, lang));
                // And the top of the chat, with the boss's own line.
                for (auto* scroll : laptop->messenger()->findChildren<QScrollArea*>())
                    if (scroll->widget() && scroll->widget()->objectName() == QLatin1String("messenger_chat_body"))
                        scroll->verticalScrollBar()->setValue(0);
                // Taken after scrolling to 0, since a chat opens at its newest line and the first
                // picture may leave out the top.
                laptop->grab().save(dir + QStringLiteral("/messenger_%1.top.%2.png").arg(form, lang));
            }
            // Taken out before the next pass so that the Korean pictures are not drawn in English.
            // In the Korean pass nothing was installed and the call just returns false.
            QCoreApplication::removeTranslator(&english);
        }
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMessenger)
#include "tst_messenger.moc"
