// The stand-in home server's handoff records: the demo company's cards in `handoff.list`, in both
// languages, and the step card an employee's report makes every third instruction, with its
// `handoff` event.
#include "core/markers.h"
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QJsonObject by_id(const QJsonArray& records, const QString& id)
{
    for (const QJsonValue& v : records) {
        if (v.toObject().value(u"id"_s).toString() == id)
            return v.toObject();
    }
    return {};
}

QStringList texts(const QJsonValue& list)
{
    QStringList out;
    for (const QJsonValue& v : list.toArray())
        out.append(v.toString());
    return out;
}

} // namespace

class TestHomeStubHandoffs : public QObject {
    Q_OBJECT

    std::unique_ptr<HomeStub> _stub;

    // Every result file a card marks as produced is in its sender's work folder, to open from the link.
    static void expect_produced_files(Peer& peer, const QJsonObject& h)
    {
        for (const QJsonValue& a : h.value(u"artifacts"_s).toArray()) {
            const QJsonObject file = a.toObject();
            if (!file.value(u"ok"_s).toBool())
                continue;
            const QJsonObject read = peer.ask(u"files.read"_s, {{u"name"_s, h.value(u"from"_s)}, {u"path"_s, file.value(u"path"_s)}});
            QVERIFY2(read.value(u"ok"_s).toBool(), qPrintable(h.value(u"id"_s).toString() + u": "_s +
                                                               file.value(u"path"_s).toString()));
        }
    }

private slots:
    void init()
    {
        HomeStub::Options o;
        o.work_ms = 0; // each piece of work ends with finish_work()
        _stub = std::make_unique<HomeStub>(o);
        QVERIFY2(_stub->listen(), qPrintable(_stub->errorString()));
    }
    void cleanup() { _stub.reset(); }

    // The floor's cards of every employee, whole, in the order they were made; an English connection
    // reads their texts in English.
    void lists_the_demo_cards()
    {
        Peer korean;
        Peer english;
        english.lang = u"en"_s;
        QVERIFY(korean.open_and_wait(*_stub));
        QVERIFY(english.open_and_wait(*_stub));
        const QJsonArray ko = korean.result(u"handoff.list"_s).value(u"handoffs"_s).toArray();
        QCOMPARE(ko, _stub->handoffs());
        for (const QJsonValue& v : ko) {
            expect_produced_files(korean, v.toObject());
            if (QTest::currentTestFailed())
                return;
        }

        QSet<QString> kinds;
        QSet<QString> statuses;
        QSet<QString> senders;
        QString last_made;
        for (const QJsonValue& v : ko) {
            const QJsonObject h = v.toObject();
            QVERIFY(!h.value(u"id"_s).toString().isEmpty());
            QVERIFY2(!_stub->employee(h.value(u"from"_s).toString()).isEmpty(), qPrintable(h.value(u"id"_s).toString()));
            QVERIFY(h.value(u"createdAt"_s).toString() > last_made);
            last_made = h.value(u"createdAt"_s).toString();
            kinds.insert(h.value(u"kind"_s).toString());
            statuses.insert(h.value(u"status"_s).toString());
            senders.insert(h.value(u"from"_s).toString());
        }
        QCOMPARE(kinds, (QSet<QString>{u"step"_s, u"ask"_s, u"plan"_s}));
        QVERIFY(statuses.contains(u"pending"_s));
        QVERIFY(statuses.contains(u"queued"_s) || statuses.contains(u"delivered"_s));
        QVERIFY(senders.size() >= 2);

        // The pending step waits with options, a question, result files and a plan per option.
        const QJsonObject step = by_id(ko, u"h-carol-1"_s);
        QCOMPARE(step.value(u"status"_s).toString(), u"pending"_s);
        QCOMPARE(step.value(u"options"_s).toArray().size(), 2);
        QCOMPARE(step.value(u"sends"_s).toArray().size(), 2);
        QCOMPARE(step.value(u"optionTo"_s).toArray().size(), 2);
        QVERIFY(!step.value(u"questions"_s).toArray().isEmpty());
        QVERIFY(!step.value(u"artifacts"_s).toArray().isEmpty());
        // The plan names one member more than it has labels for.
        const QJsonObject plan = by_id(ko, u"h-erin-2"_s);
        QVERIFY(plan.value(u"taskLabels"_s).toArray().size() < plan.value(u"tasks"_s).toArray().size());

        const QJsonArray en = english.result(u"handoff.list"_s).value(u"handoffs"_s).toArray();
        const QJsonObject en_step = by_id(en, u"h-carol-1"_s);
        QCOMPARE(en_step.value(u"fromLabel"_s).toString(), u"Seoyeon"_s);
        QCOMPARE(texts(en_step.value(u"options"_s)), (QStringList{u"Light (login-v2)"_s, u"Dark (login-dark)"_s}));
        QCOMPARE(en_step.value(u"id"_s), step.value(u"id"_s));
        QCOMPARE(en_step.value(u"artifacts"_s), step.value(u"artifacts"_s));
    }

    // Every result file that a demo card marks as there (and links) is in its sender's work folder: the
    // floor's cards, the demo `handoff` and `messenger` events; the missing ones stay marked missing.
    void demo_cards_link_only_files_that_exist()
    {
        Peer owner;
        QVERIFY(owner.open_and_wait(*_stub));
        QJsonArray cards = owner.result(u"handoff.list"_s).value(u"handoffs"_s).toArray();
        cards.append(_stub->demo_event(u"handoff"_s).value(u"handoff"_s));
        cards.append(_stub->demo_event(u"messenger"_s).value(u"entry"_s).toObject().value(u"handoff"_s));
        int linked = 0;
        int missing = 0;
        for (const QJsonValue& v : std::as_const(cards)) {
            const QJsonObject h = v.toObject();
            const QString from = h.value(u"from"_s).toString();
            for (const QJsonValue& a : h.value(u"artifacts"_s).toArray()) {
                const QString path = a.toObject().value(u"path"_s).toString();
                const QString folder = path.section(u'/', 0, -2);
                const QJsonObject listing = owner.ask(u"files.dir"_s, {{u"name"_s, from}, {u"path"_s, folder}});
                bool there = false;
                for (const QJsonValue& e : listing.value(u"result"_s).toObject().value(u"entries"_s).toArray())
                    there = there || e.toObject().value(u"name"_s).toString() == path.section(u'/', -1);
                const bool ok = a.toObject().value(u"ok"_s).toBool();
                QVERIFY2(there || !ok, qPrintable(u"%1: %2 of %3"_s.arg(h.value(u"id"_s).toString(), path, from)));
                (ok ? linked : missing) += 1;
            }
        }
        QVERIFY(linked >= 5);
        QVERIFY(missing >= 1);
    }

    // Every third report of an employee ends with a next-step block and makes a pending step card for
    // the next colleague of the team's flow, or for the boss at its end; the reports before it are
    // Markdown of their own.
    void every_third_report_asks_with_a_step_card_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("to"); // empty: the card hands nothing on
        QTest::newRow("design hands to building") << u"carol"_s << u"alice"_s;
        QTest::newRow("building ends with the boss") << u"alice"_s << QString();
    }
    void every_third_report_asks_with_a_step_card()
    {
        QFETCH(QString, name);
        QFETCH(QString, to);
        Peer korean;
        Peer english;
        english.lang = u"en"_s;
        QVERIFY(korean.open_and_wait(*_stub));
        QVERIFY(english.open_and_wait(*_stub));
        const qsizetype listed = _stub->handoffs().size();

        QStringList replies;
        for (int n = 1; n <= 3; ++n) {
            // Work the fixture left running is the first piece.
            if (_stub->employee(name).value(u"state"_s).toString() == u"idle"_s) {
                const QJsonObject sent =
                    korean.ask(u"send"_s, {{u"name"_s, name}, {u"text"_s, u"로그인 화면 %1차 손보기"_s.arg(n)}});
                QCOMPARE(sent.value(u"ok"_s), QJsonValue(true));
            }
            QVERIFY(_stub->finish_work(name));
            QTRY_COMPARE_WITH_TIMEOUT(korean.events_named(u"reply"_s).size(), n, WAIT_MS);
            replies.append(korean.events_named(u"reply"_s).last().value(u"text"_s).toString());
            if (n < 3) {
                QVERIFY2(!Markers::STEP_BLOCK.match(replies.last()).hasMatch(), qPrintable(replies.last()));
                QVERIFY(korean.events_named(u"handoff"_s).isEmpty());
            }
        }
        // Markdown the conversation renders: a heading, a list, fenced code, a table, a path in backticks.
        const QString all = replies.join(u'\n');
        for (const QString& p : {uR"(^###? \S)"_s, uR"(^- \S)"_s, uR"(^```ts$)"_s, uR"(^\|---\|---\|$)"_s,
                                 uR"(`[a-z]+/[\w.-]+\.(?:ts|md)`)"_s}) {
            QVERIFY2(QRegularExpression(p, QRegularExpression::MultilineOption).match(all).hasMatch(), qPrintable(p));
        }

        const QRegularExpressionMatch block = Markers::STEP_BLOCK.match(replies.last());
        QVERIFY2(block.hasMatch(), qPrintable(replies.last()));
        const QJsonObject event = korean.event(u"handoff"_s);
        const QJsonObject h = event.value(u"handoff"_s).toObject();
        QCOMPARE(h.value(u"kind"_s).toString(), u"step"_s);
        QCOMPARE(h.value(u"status"_s).toString(), u"pending"_s);
        QCOMPARE(h.value(u"from"_s).toString(), name);
        QCOMPARE(h.value(u"fromLabel"_s), _stub->employee(name).value(u"displayName"_s));
        QCOMPARE(h.value(u"to"_s), to.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(to));
        const QJsonArray options = h.value(u"options"_s).toArray();
        QCOMPARE(options.size(), 2);
        for (const QJsonValue& option : options)
            QVERIFY2(block.captured(1).contains(option.toString()), qPrintable(option.toString()));
        QCOMPARE(h.value(u"optionTo"_s).toArray().size(), options.size());
        const QJsonArray sends = h.value(u"sends"_s).toArray();
        QCOMPARE(sends.size(), options.size());
        QCOMPARE(sends.at(1).toObject().value(u"back"_s), QJsonValue(true));
        QVERIFY(!sends.at(0).toObject().value(u"text"_s).toString().isEmpty());
        const QString file = h.value(u"artifacts"_s).toArray().at(0).toObject().value(u"path"_s).toString();
        QVERIFY2(replies.last().contains(u'`' + file + u'`'), qPrintable(file));
        expect_produced_files(korean, h);
        // The file it links is in the work folder, holding the report.
        const QJsonObject read = korean.ask(u"files.read"_s, {{u"name"_s, name}, {u"path"_s, file}});
        QVERIFY2(read.value(u"ok"_s).toBool(), qPrintable(read.value(u"error"_s).toString()));
        QVERIFY(read.value(u"result"_s).toObject().value(u"text"_s).toString().contains(u"### 정리"_s));
        const QDateTime made = QDateTime::fromString(h.value(u"createdAt"_s).toString(), Qt::ISODateWithMs);
        QVERIFY(made.isValid());
        QCOMPARE(made.timeSpec(), Qt::UTC);

        // The floor lists it after the demo cards; the English connection reads block and card in English.
        QCOMPARE(_stub->handoffs().size(), listed + 1);
        QCOMPARE(korean.result(u"handoff.list"_s).value(u"handoffs"_s).toArray().last().toObject(), h);
        const QString en_reply = english.events_named(u"reply"_s).last().value(u"text"_s).toString();
        QVERIFY2(en_reply.contains(u"[Next Step]"_s) && Markers::STEP_BLOCK.match(en_reply).hasMatch(), qPrintable(en_reply));
        const QJsonObject en_h = english.event(u"handoff"_s).value(u"handoff"_s).toObject();
        QCOMPARE(en_h.value(u"id"_s), h.value(u"id"_s));
        QCOMPARE(texts(en_h.value(u"options"_s)), (QStringList{u"Ship it today"_s, u"Review first, ship tomorrow"_s}));
        QCOMPARE(en_h.value(u"decide"_s).toString(), u"How to ship it"_s);
    }

    void fails_to_listen_on_broken_cards_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("broken json") << QByteArray("{\"handoffs\": [");
        QTest::newRow("not a list") << QByteArray("{\"handoffs\": {}}");
        QTest::newRow("without id")
            << QByteArray("{\"handoffs\": [{\"kind\": \"step\", \"status\": \"pending\", \"from\": \"a\"}]}");
        QTest::newRow("the same id twice")
            << QByteArray("{\"handoffs\": [{\"id\": \"h1\", \"kind\": \"ask\", \"status\": \"pending\", \"from\": \"a\"},"
                          " {\"id\": \"h1\", \"kind\": \"ask\", \"status\": \"done\", \"from\": \"a\"}]}");
        QTest::newRow("from nobody")
            << QByteArray("{\"handoffs\": [{\"id\": \"h1\", \"kind\": \"step\", \"status\": \"pending\", \"from\": \"zed\"}]}");
        QTest::newRow("to nobody") << QByteArray("{\"handoffs\": [{\"id\": \"h1\", \"kind\": \"step\", \"status\": "
                                                 "\"pending\", \"from\": \"a\", \"to\": \"zed\"}]}");
        QTest::newRow("status missing")
            << QByteArray("{\"handoffs\": [{\"id\": \"h1\", \"kind\": \"step\", \"from\": \"a\"}]}");
    }
    void fails_to_listen_on_broken_cards()
    {
        QFETCH(QByteArray, content);
        FixtureDir fixtures;
        QVERIFY(fixtures.write(u"handoffs.json"_s, content));
        const QString error = fixtures.listen_error();
        QVERIFY2(error.contains(u"handoffs.json"_s), qPrintable(error));
    }

    // Without handoffs.json the floor has no cards yet; an empty `to` is a receiver all the same.
    void takes_cards_from_their_own_file()
    {
        FixtureDir fixtures;
        {
            HomeStub stub(fixtures.options());
            QVERIFY(stub.listen());
            QCOMPARE(stub.handoffs(), QJsonArray());
        }
        QVERIFY(fixtures.write(u"handoffs.json"_s,
                               "{\"handoffs\": [{\"id\": \"h1\", \"kind\": \"step\", \"status\": \"pending\", "
                               "\"from\": \"a\", \"to\": \"\", \"text\": {\"ko\": \"넘겨요\", \"en\": \"Passing it on\"}}]}"));
        HomeStub stub(fixtures.options());
        QVERIFY2(stub.listen(), qPrintable(stub.errorString()));
        QCOMPARE(stub.handoffs().size(), 1);
        QCOMPARE(stub.handoffs().at(0).toObject().value(u"text"_s).toString(), u"넘겨요"_s);
        QCOMPARE(stub.english_of(u"넘겨요"_s), u"Passing it on"_s);
    }
};

QTEST_GUILESS_MAIN(TestHomeStubHandoffs)
#include "tst_home_stub_handoffs.moc"
