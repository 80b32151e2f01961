// The visits client against the stand-in account service on loopback.
#include "account/account_stub.h"
#include "core/clock.h"
#include "core/floors.h"
#include "core/visits.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int WAIT_MS = 5000;
const QString TOKEN = u"visits-test-token"_s;
const QString HILL = u"hill-cloud-pepper"_s; // a company of the directory that opens at the second poll

// What a `done` callback was given.
struct DoneResult {
    int calls = 0;
    bool ok = false;
    QString message;
    Visits::Done fn()
    {
        return [this](bool o, const QString& m) {
            ++calls;
            ok = o;
            message = m;
        };
    }
};

} // namespace

class TestVisits : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AccountStub> _stub;
    std::unique_ptr<FakeClock> _clock;
    std::unique_ptr<Floors> _floors;
    std::unique_ptr<Visits> _visits;
    QString _token = TOKEN;

    [[nodiscard]] int count(const QString& call) const { return int(_stub->received_calls().count(call)); }

    // The GET /visits requests so far, each as its query.
    [[nodiscard]] QStringList poll_queries() const
    {
        QStringList out;
        for (const AccountStub::Request& r : _stub->received()) {
            if (r.method == "GET" && r.path == u"/visits"_s)
                out.append(r.query);
        }
        return out;
    }

    // The queries of the polls received once `n` have come, or after a moment's wait for any late one
    // when fewer are expected than there are.
    QStringList polls_after(int n)
    {
        (void)QTest::qWaitFor([&] { return poll_queries().size() >= n; }, WAIT_MS);
        QTest::qWait(30); // a further request would arrive on loopback by now
        return poll_queries();
    }

    // One poll, waiting for its document to be applied.
    void poll_once()
    {
        QSignalSpy changed(_visits.get(), &Visits::changed);
        _visits->poll();
        QVERIFY(changed.wait(WAIT_MS));
    }

    // A knock at `address` that succeeded.
    void knock_at(const QString& address)
    {
        DoneResult done;
        _visits->knock(address, done.fn());
        QVERIFY(QTest::qWaitFor([&] { return done.calls == 1; }, WAIT_MS));
        QVERIFY2(done.ok, qPrintable(done.message));
    }

    void step(qint64 ms)
    {
        _clock->advance(ms);
        _visits->tick();
    }

private slots:
    void init()
    {
        AccountStub::Options options;
        options.token = TOKEN;
        _stub = std::make_unique<AccountStub>(options);
        QVERIFY2(_stub->listen(), qPrintable(_stub->errorString()));
        qputenv("OFFICE_ACCOUNT_URL", _stub->url().toUtf8());
        _clock = std::make_unique<FakeClock>(1);
        _floors = std::make_unique<Floors>();
        _floors->set_clock(_clock.get());
        _token = TOKEN;
        _floors->token_fn = [this] { return _token; };
        _visits = std::make_unique<Visits>(_floors.get());
        _visits->set_clock(_clock.get());
    }

    void cleanup()
    {
        _visits.reset();
        _floors.reset();
        _stub.reset();
    }

    // A knock waits at the door, then the host lets the boss in: visit_ready once, with the floor, which
    // Floors then counts among the reachable floors.
    void knock_then_in_is_ready_once()
    {
        QSignalSpy ready(_visits.get(), &Visits::visit_ready);
        QSignalSpy over(_visits.get(), &Visits::visit_over);
        QSignalSpy changed(_visits.get(), &Visits::changed);
        knock_at(HILL);
        QCOMPARE(_visits->mine.value(u"status"_s).toString(), u"knock"_s);
        QCOMPARE(changed.count(), 1);
        QVERIFY(_visits->current().isEmpty());
        QVERIFY(_floors->visit.isEmpty());

        poll_once(); // the first poll finds it still waiting
        QCOMPARE(ready.count(), 0);
        poll_once();
        QCOMPARE(ready.count(), 1);
        const QJsonObject visit = ready.first().first().toJsonObject();
        QCOMPARE(visit.value(u"status"_s).toString(), u"in"_s);
        QCOMPARE(visit.value(u"floor"_s).toObject().value(u"node"_s).toString(), u"quorvel-home-hillpc"_s);
        QCOMPARE(_visits->current(), visit);
        QCOMPARE(_floors->member_of(u"quorvel-home-hillpc"_s).value(u"visit"_s).toBool(), true);

        poll_once();
        poll_once();
        QCOMPARE(ready.count(), 1);
        QCOMPARE(over.count(), 0);
    }

    // How a knock or a visit ends at the host's side: the announcement, and nothing of it kept.
    void visit_ends_data()
    {
        QTest::addColumn<bool>("inside");
        QTest::addColumn<QString>("host_sets");
        QTest::addColumn<bool>("told"); // the document names the ended visit, else it shows none
        QTest::addColumn<QString>("announced");
        QTest::newRow("knock refused") << false << u"no"_s << true << u"no"_s;
        QTest::newRow("knock expired") << false << u"expired"_s << true << u"expired"_s;
        QTest::newRow("knock gone") << false << u"gone"_s << true << u"gone"_s;
        QTest::newRow("sent out") << true << u"gone"_s << true << u"gone"_s;
        QTest::newRow("vanished while inside") << true << u"gone"_s << false << u"gone"_s;
    }
    void visit_ends()
    {
        QFETCH(bool, inside);
        QFETCH(QString, host_sets);
        QFETCH(bool, told);
        QFETCH(QString, announced);
        knock_at(u"river-stone-maple"_s);
        const QString id = _visits->mine.value(u"id"_s).toString();
        if (inside) {
            QVERIFY(_stub->set_my_visit_status(u"in"_s));
            poll_once();
            QCOMPARE(_visits->current().value(u"status"_s).toString(), u"in"_s);
            QVERIFY(!_floors->visit.isEmpty());
        }
        QSignalSpy over(_visits.get(), &Visits::visit_over);
        QSignalSpy ready(_visits.get(), &Visits::visit_ready);
        QVERIFY(_stub->set_my_visit_status(host_sets));
        if (told) {
            const QJsonObject doc{{u"visit"_s, QJsonObject{{u"id"_s, id}, {u"status"_s, host_sets}}},
                                  {u"knocks"_s, QJsonArray()}, {u"guests"_s, QJsonArray()}};
            _stub->set_raw("GET", u"/visits"_s, 200, QJsonDocument(doc).toJson());
        }
        poll_once();
        QCOMPARE(over.count(), 1);
        QCOMPARE(over.first().first().toString(), announced);
        QCOMPARE(ready.count(), 0);
        QVERIFY(_visits->mine.isEmpty());
        QVERIFY(_visits->current().isEmpty());
        QVERIFY(_floors->visit.isEmpty());
        _stub->clear_script();
        poll_once();
        QCOMPARE(over.count(), 1);
    }

    // A knock that simply disappears from the document is no announcement.
    void knock_without_visit_only_changes()
    {
        knock_at(HILL);
        _stub->set_raw("GET", u"/visits"_s, 200, R"({"visit":null,"knocks":[],"guests":[]})");
        QSignalSpy over(_visits.get(), &Visits::visit_over);
        poll_once();
        QVERIFY(_visits->mine.isEmpty());
        QCOMPARE(over.count(), 0);
    }

    // 404 or 405 mean the service has no visits: polling stops for good. A knock answered 404 does not.
    void unsupported_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("supported");
        QTest::newRow("poll 404") << QByteArray("GET") << 404 << false;
        QTest::newRow("poll 405") << QByteArray("GET") << 405 << false;
        QTest::newRow("poll 500") << QByteArray("GET") << 500 << true;
        QTest::newRow("poll 429") << QByteArray("GET") << 429 << true;
        QTest::newRow("knock 405") << QByteArray("POST") << 405 << false;
        QTest::newRow("knock 404") << QByteArray("POST") << 404 << true;
    }
    void unsupported()
    {
        QFETCH(QByteArray, method);
        QFETCH(int, status);
        QFETCH(bool, supported);
        _stub->set_failure(method, u"/visits"_s, u"not_found"_s, status);
        _visits->set_active(true);
        if (method == "GET") {
            _visits->poll();
            QVERIFY(QTest::qWaitFor([&] { return count(u"GET /visits"_s) == 1; }, WAIT_MS));
            if (!supported)
                QVERIFY(QTest::qWaitFor([&] { return !_visits->supported; }, WAIT_MS));
        } else {
            DoneResult done;
            _visits->knock(HILL, done.fn());
            QVERIFY(QTest::qWaitFor([&] { return done.calls == 1; }, WAIT_MS));
            QVERIFY(!done.ok);
        }
        _stub->clear_script();

        // The timer's polls follow `supported`.
        const int before = count(u"GET /visits"_s);
        if (supported) {
            QVERIFY(QTest::qWaitFor([&] { step(4000); return count(u"GET /visits"_s) > before; }, WAIT_MS));
        } else {
            step(4000);
            step(4000);
            QCOMPARE(count(u"GET /visits"_s), before);
        }
        QCOMPARE(_visits->supported, supported);
    }

    // Polls come every 4 s, every 2 s with my knock's id while it waits, and only while active and
    // logged in.
    void polling_periods()
    {
        step(10000);
        QCOMPARE(polls_after(0), QStringList()); // not active
        _visits->set_active(true);
        step(3900);
        QCOMPARE(polls_after(0), QStringList());
        step(100);
        QCOMPARE(polls_after(1), QStringList{QString()});
        QVERIFY(QTest::qWaitFor([&] { return _visits->knocks.size() == 1; }, WAIT_MS));

        knock_at(HILL);
        const QString id = _visits->mine.value(u"id"_s).toString();
        _stub->clear_received();
        step(1900);
        QCOMPARE(polls_after(0), QStringList());
        QSignalSpy changed(_visits.get(), &Visits::changed);
        step(100);
        QCOMPARE(polls_after(1), QStringList{u"id="_s + id});
        QSignalSpy ready(_visits.get(), &Visits::visit_ready);
        QVERIFY(QTest::qWaitFor([&] { return changed.count() == 1; }, WAIT_MS)); // the first is answered
        step(2000); // the second poll of the knock: the host opens
        QVERIFY(ready.wait(WAIT_MS));
        QCOMPARE(polls_after(2), (QStringList{u"id="_s + id, u"id="_s + id}));

        _stub->clear_received();
        step(2000);
        QCOMPARE(polls_after(0), QStringList());
        step(2000);
        QCOMPARE(polls_after(1), QStringList{QString()});
        QVERIFY(QTest::qWaitFor([&] { return _visits->knocks.size() == 1; }, WAIT_MS));

        // Logged out, then inactive: the time does not count and nothing is sent.
        _token.clear();
        step(8000);
        _token = TOKEN;
        _visits->set_active(false);
        step(8000);
        QCOMPARE(polls_after(1), QStringList{QString()});

        // The client's own timer reads the clock: active again, the next poll goes out by itself.
        _visits->active = true;
        _clock->advance(4000);
        QCOMPARE(polls_after(2), (QStringList{QString(), QString()}));
    }

    // A poll while another is in flight sends nothing; once it is answered the next goes out.
    void one_poll_in_flight()
    {
        _stub->set_delay("GET", u"/visits"_s, 200);
        QSignalSpy changed(_visits.get(), &Visits::changed);
        _visits->poll();
        _visits->poll();
        QVERIFY(changed.wait(WAIT_MS));
        QCOMPARE(count(u"GET /visits"_s), 1);
        _visits->poll();
        QVERIFY(changed.wait(WAIT_MS));
        QCOMPARE(count(u"GET /visits"_s), 2);
    }

    // A knock at my door is announced once for the life of the client, even after it left the list and
    // came back; a new one is announced.
    void knocks_announced_once()
    {
        QSignalSpy knocked(_visits.get(), &Visits::knocked);
        poll_once();
        QCOMPARE(knocked.count(), 1);
        QCOMPARE(knocked.first().first().toJsonObject().value(u"guest_name"_s).toString(), u"정사장"_s);
        poll_once();
        _stub->set_raw("GET", u"/visits"_s, 200, R"({"visit":null,"knocks":"none","guests":[1]})");
        poll_once();
        QVERIFY(_visits->knocks.isEmpty());
        QVERIFY(_visits->guests.isEmpty());
        _stub->clear_script();
        const QString id = _stub->add_knock(u"한사장"_s, u"들판 농장"_s, u"acct-field-boss"_s);
        poll_once();
        QCOMPARE(knocked.count(), 2);
        QCOMPARE(knocked.last().first().toJsonObject().value(u"id"_s).toString(), id);
        QCOMPARE(_visits->knocks.size(), 2);
    }

    // The host's answers apply the document they bring back.
    void host_actions_apply_the_document_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("knocks");
        QTest::addColumn<int>("guests");
        QTest::addColumn<QString>("call");
        QTest::newRow("let in") << u"in"_s << 0 << 1 << u"POST /visits/v-knock-1/answer"_s;
        QTest::newRow("refuse") << u"no"_s << 0 << 0 << u"POST /visits/v-knock-1/answer"_s;
        QTest::newRow("block") << u"block"_s << 0 << 0 << u"POST /visits/v-knock-1/block"_s;
    }
    void host_actions_apply_the_document()
    {
        QFETCH(QString, action);
        QFETCH(int, knocks);
        QFETCH(int, guests);
        QFETCH(QString, call);
        poll_once();
        QCOMPARE(_visits->knocks.size(), 1);
        DoneResult done;
        QSignalSpy changed(_visits.get(), &Visits::changed);
        if (action == u"block"_s)
            _visits->block(u"v-knock-1"_s, done.fn());
        else
            _visits->answer(u"v-knock-1"_s, action == u"in"_s, done.fn());
        QVERIFY(QTest::qWaitFor([&] { return done.calls == 1; }, WAIT_MS));
        QVERIFY2(done.ok, qPrintable(done.message));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(_visits->knocks.size(), knocks);
        QCOMPARE(_visits->guests.size(), guests);
        QCOMPARE(_stub->received_calls().last(), call);
        if (action == u"block"_s)
            QCOMPARE(_stub->blocks().last(), u"acct-sea-boss"_s);
        else
            QCOMPARE(_stub->received().last().json(), (QJsonObject{{u"accept"_s, action == u"in"_s}}));
    }

    // Ending: an empty id sends nothing; my own visit goes; a visit already over clears mine too, and
    // `done` still hears of it.
    void end_visits()
    {
        DoneResult empty;
        _visits->end(QString(), empty.fn());
        QCOMPARE(empty.calls, 1);
        QVERIFY(empty.ok);
        QVERIFY(empty.message.isEmpty());
        QVERIFY(_stub->received().isEmpty());

        knock_at(HILL);
        const QString id = _visits->mine.value(u"id"_s).toString();
        QSignalSpy changed(_visits.get(), &Visits::changed);
        QSignalSpy over(_visits.get(), &Visits::visit_over);
        DoneResult done;
        _visits->end(id, done.fn());
        QVERIFY(QTest::qWaitFor([&] { return done.calls == 1; }, WAIT_MS));
        QVERIFY(done.ok);
        QVERIFY(_visits->mine.isEmpty());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(over.count(), 0);
        QCOMPARE(_stub->received_calls().last(), u"DELETE /visits/"_s + id);

        knock_at(u"river-stone-maple"_s);
        QVERIFY(_stub->set_my_visit_status(u"in"_s));
        poll_once();
        QVERIFY(!_floors->visit.isEmpty());
        const QString inside = _visits->mine.value(u"id"_s).toString();
        _stub->set_failure("DELETE", u"/visits/"_s + inside, u"no_such_visit"_s, 404);
        changed.clear();
        DoneResult gone;
        _visits->end(inside, gone.fn());
        QVERIFY(QTest::qWaitFor([&] { return gone.calls == 1; }, WAIT_MS));
        QVERIFY(!gone.ok);
        QCOMPARE(gone.message, u"하지 못했어요 (no_such_visit)"_s);
        QVERIFY(_visits->mine.isEmpty());
        QVERIFY(_floors->visit.isEmpty());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(over.count(), 0);
    }

    // Another failure of `end` keeps my visit.
    void end_failing_keeps_the_visit()
    {
        knock_at(HILL);
        const QString id = _visits->mine.value(u"id"_s).toString();
        _stub->set_failure("DELETE", u"/visits/"_s + id, u"too_many_requests"_s, 429);
        DoneResult done;
        _visits->end(id, done.fn());
        QVERIFY(QTest::qWaitFor([&] { return done.calls == 1; }, WAIT_MS));
        QVERIFY(!done.ok);
        QCOMPARE(_visits->mine.value(u"id"_s).toString(), id);
    }

    // What a failed knock tells, with the visiting screens' own texts first.
    void knock_failure_texts_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("scripted"); // an error code the service answers instead
        QTest::addColumn<QString>("text");
        QTest::newRow("no such address") << u"sun-moon-star"_s << QString()
                                         << u"그런 주소의 회사가 없어요. 주소(영어 단어 세 개)를 다시 확인해 주세요."_s;
        QTest::newRow("own company") << u"apple-banana-orange"_s << QString() << u"우리 회사 주소예요."_s;
        QTest::newRow("closed") << u"night-owl-lantern"_s << QString() << u"그 회사 1층 PC가 꺼져 있어서 문이 닫혀 있어요."_s;
        QTest::newRow("too often") << HILL << u"too_many_requests"_s << u"노크를 너무 자주 했어요. 잠시 뒤 다시 해 주세요."_s;
        QTest::newRow("unknown code") << HILL << u"odd_code"_s << u"하지 못했어요 (odd_code)"_s;
    }
    void knock_failure_texts()
    {
        QFETCH(QString, address);
        QFETCH(QString, scripted);
        QFETCH(QString, text);
        if (!scripted.isEmpty())
            _stub->set_failure("POST", u"/visits"_s, scripted, 429);
        DoneResult done;
        QSignalSpy changed(_visits.get(), &Visits::changed);
        _visits->knock(address, done.fn());
        QVERIFY(QTest::qWaitFor([&] { return done.calls == 1; }, WAIT_MS));
        QVERIFY(!done.ok);
        QCOMPARE(done.message, text);
        QVERIFY(_visits->supported);
        QVERIFY(_visits->mine.isEmpty());
        QCOMPARE(changed.count(), 0);
    }

    // Reports send a code of the list and apply nothing.
    void reports()
    {
        const auto reasons = Visits::report_reasons();
        QCOMPARE(reasons.size(), 3);
        QCOMPARE(reasons.at(0), (QPair<QString, QString>{u"이름이 불쾌해요"_s, u"name"_s}));
        QCOMPARE(reasons.at(1).second, u"harass"_s);
        QCOMPARE(reasons.at(2).second, u"other"_s);

        QSignalSpy changed(_visits.get(), &Visits::changed);
        DoneResult done;
        _visits->report(u"v-knock-1"_s, u"harass"_s, done.fn());
        QVERIFY(QTest::qWaitFor([&] { return done.calls == 1; }, WAIT_MS));
        QVERIFY(done.ok);
        QCOMPARE(_stub->reports().size(), 1);
        QCOMPARE(_stub->received().last().json(), (QJsonObject{{u"reason"_s, u"harass"_s}}));
        DoneResult missing;
        _visits->report(u"v/../9"_s, u"other"_s, missing.fn());
        QVERIFY(QTest::qWaitFor([&] { return missing.calls == 1; }, WAIT_MS));
        QVERIFY(!missing.ok);
        QCOMPARE(_stub->received().last().path, u"/visits/v%2F..%2F9/report"_s);
        QCOMPARE(changed.count(), 0);
    }

    // A client that goes away before its answers arrive is not called back into.
    void answers_after_the_client_went()
    {
        _stub->set_delay(QByteArray(), u"/visits"_s, 100);
        DoneResult done;
        _visits->poll();
        _visits->knock(HILL, done.fn());
        _visits.reset();
        QTest::qWait(300);
        QCOMPARE(done.calls, 0);
    }
};

QTEST_MAIN(TestVisits)
#include "tst_visits.moc"
