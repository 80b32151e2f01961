#include "setup/credential_store.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
struct Answers {
    QList<QJsonObject> list;
    CredentialStore::Callback cb() {
        return [this](const QJsonObject& a) { list.append(a); };
    }
};
} // namespace

// KeychainStore needs a desktop session's keyring, which a headless test run does not have.
class TestCredentialStore : public QObject {
    Q_OBJECT

private slots:
    void round_trip_answers_later_in_order() {
        MemoryStore store;
        QObject context;
        Answers answers;
        store.write(CredentialStore::BRIDGE_TOKEN_KEY, u"s3cret key"_s, &context, answers.cb());
        store.read(CredentialStore::BRIDGE_TOKEN_KEY, &context, answers.cb());
        store.remove(CredentialStore::BRIDGE_TOKEN_KEY, &context, answers.cb());
        store.read(CredentialStore::BRIDGE_TOKEN_KEY, &context, answers.cb());
        // Never from inside the call: callers behave the same as with a real keyring.
        QVERIFY(answers.list.isEmpty());
        QTRY_COMPARE(answers.list.size(), 4);
        QCOMPARE(answers.list[0].value(u"ok"_s).toBool(), true);
        QCOMPARE(answers.list[1].value(u"ok"_s).toBool(), true);
        QCOMPARE(answers.list[1].value(u"value"_s).toString(), u"s3cret key"_s);
        QCOMPARE(answers.list[2].value(u"ok"_s).toBool(), true);
        QCOMPARE(answers.list[3].value(u"ok"_s).toBool(), false);
        QCOMPARE(answers.list[3].value(u"missing"_s).toBool(), true);
        QVERIFY(!answers.list[3].value(u"error"_s).toString().isEmpty());
        QVERIFY(!answers.list[3].contains(u"value"_s));
        QVERIFY(!store.persistent());
    }

    void keys_are_separate_and_overwritten() {
        MemoryStore store;
        Answers answers;
        store.write(u"a"_s, u"1"_s, nullptr);
        store.write(u"b"_s, u"2"_s, nullptr);
        store.write(u"a"_s, u"3"_s, nullptr);
        store.read(u"a"_s, nullptr, answers.cb());
        store.read(u"b"_s, nullptr, answers.cb());
        store.remove(u"never-stored"_s, nullptr, answers.cb());
        QTRY_COMPARE(answers.list.size(), 3);
        QCOMPARE(answers.list[0].value(u"value"_s).toString(), u"3"_s);
        QCOMPARE(answers.list[1].value(u"value"_s).toString(), u"2"_s);
        QCOMPARE(answers.list[2].value(u"ok"_s).toBool(), true); // removing nothing is no failure
        QCOMPARE(store.size(), 2);
    }

    void empty_secret_is_a_stored_value() {
        MemoryStore store;
        Answers answers;
        store.write(u"k"_s, QString(), nullptr);
        store.read(u"k"_s, nullptr, answers.cb());
        QTRY_COMPARE(answers.list.size(), 1);
        QCOMPARE(answers.list[0].value(u"ok"_s).toBool(), true);
        QCOMPARE(answers.list[0].value(u"value"_s).toString(), QString());
    }

    void freed_context_gets_no_answer() {
        MemoryStore store;
        Answers answers;
        auto* context = new QObject;
        store.write(u"k"_s, u"v"_s, context, answers.cb());
        store.read(u"k"_s, context, answers.cb());
        delete context;
        // A later answer with a live context shows the queue has run.
        QObject alive;
        store.read(u"k"_s, &alive, answers.cb());
        QTRY_COMPARE(answers.list.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(answers.list.size(), 1);
        QCOMPARE(answers.list[0].value(u"value"_s).toString(), u"v"_s);
        QVERIFY(store.contains(u"k"_s)); // the write itself happened
    }

    // The keyring answers later, from its own jobs (here it fails: the session bus is out of reach, so no
    // real keyring is touched). A context freed before then gets no answer; a live one and none do.
    void keyring_answer_to_a_freed_context_goes_nowhere() {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DISPLAY");
        KeychainStore store(u"quorvel-test"_s);
        QStringList got;
        auto* gone = new QObject;
        QObject alive;
        store.read(u"never-written"_s, gone, [&](const QJsonObject&) { got << u"gone"_s; });
        store.read(u"never-written"_s, &alive, [&](const QJsonObject&) { got << u"alive"_s; });
        delete gone;
        store.read(u"never-written"_s, nullptr, [&](const QJsonObject&) { got << u"none"_s; });
        QVERIFY(got.isEmpty());
        QTRY_COMPARE(got.size(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(got, (QStringList{u"alive"_s, u"none"_s}));
    }
};

QTEST_GUILESS_MAIN(TestCredentialStore)
#include "tst_credential_store.moc"
