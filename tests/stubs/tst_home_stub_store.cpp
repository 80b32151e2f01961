// The stand-in home server's store: `store.list` over the catalogue of store.json and what is installed,
// the unreachable catalogue, `store.install` and `store.remove` as `employee.tools` then lists them, and
// switching a tool per employee with `employee.tools.set`.
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// init() registers the roles under these keys. Rows for the default connection leave the key empty
// instead.
const QString EXEC_KEY = u"exec-key"_s;
const QString GUEST_KEY = u"guest-key"_s;

// Gives an empty object when no record has the id, which the tests use to check that a tool is not
// listed.
QJsonObject by_id(const QJsonArray& records, const QString& id)
{
    for (const QJsonValue& v : records) {
        if (v.toObject().value(u"id"_s).toString() == id)
            return v.toObject();
    }
    return {};
}

QJsonObject item_args(const QString& kind, const QString& item)
{
    return {{u"kind"_s, kind}, {u"item"_s, item}};
}

} // namespace

// Runs on the server's built-in store and employees. In it docx is in the catalogue but not
// installed, frontend-design is installed in an older version, and pdf is switched on for dave.
// Changes are made by request, then checked from both sides: the store's item with its "users",
// and the employee's own tool list.
class TestHomeStubStore : public QObject {
    Q_OBJECT

    std::unique_ptr<HomeStub> _stub;
    std::unique_ptr<Peer> _peer;

    // Asks over the connection, unlike store_items(), which reads the server directly. The kind
    // has to be given, but it does not narrow the list: both kinds come back.
    QJsonArray items() { return _peer->result(u"store.list"_s, {{u"kind"_s, u"factory"_s}}).value(u"items"_s).toArray(); }
    // One tool as the given employee's list shows it, or an empty object if the list does not have
    // it.
    QJsonObject tool(const QString& name, const QString& id)
    {
        return by_id(_peer->result(u"employee.tools"_s, {{u"name"_s, name}}).value(u"tools"_s).toArray(), id);
    }

private slots:
    void init()
    {
        HomeStub::Options o;
        // alice stays at work until finish_work() is called, which switches_a_tool_per_employee()
        // needs to see a change that waits.
        o.work_ms = 0;
        // The permission to hire does not open the store: requests with this key are expected to
        // be "forbidden".
        o.roles.insert(EXEC_KEY, QJsonObject{{u"role"_s, u"exec"_s}, {u"perms"_s, QJsonArray{u"hire"_s}}});
        o.roles.insert(GUEST_KEY, QJsonObject{{u"role"_s, u"guest"_s}});
        _stub = std::make_unique<HomeStub>(o);
        QVERIFY2(_stub->listen(), qPrintable(_stub->errorString()));
        _peer = std::make_unique<Peer>();
        QVERIFY(_peer->open_and_wait(*_stub));
    }
    void cleanup()
    {
        _peer.reset();
        _stub.reset();
    }

    // Both kinds in the catalogue's order, each with its installed version and the employees that
    // have it on; the answer is the same for either page.
    void lists_the_catalogue_with_what_is_installed()
    {
        const QJsonArray all = items();
        QCOMPARE(all, _stub->store_items());
        QCOMPARE(all, _peer->result(u"store.list"_s, {{u"kind"_s, u"market"_s}, {u"fresh"_s, false}}).value(u"items"_s).toArray());
        QStringList kinds;
        for (const QJsonValue& v : all) {
            const QJsonObject item = v.toObject();
            // "installed" is a text on each item, empty when the item is not installed, as for
            // docx below. A missing field would fail here.
            QVERIFY(item.value(u"installed"_s).isString() && item.value(u"users"_s).isArray());
            // Whether a tool has a hint is told in the employee's tools, not in the store.
            QVERIFY(!item.contains(u"hasHint"_s));
            // Collects each kind once, in order of first appearance, so the list below shows that
            // factory items start before market items.
            if (!kinds.contains(item.value(u"kind"_s).toString()))
                kinds.append(item.value(u"kind"_s).toString());
        }
        QCOMPARE(kinds, (QStringList{u"factory"_s, u"market"_s}));
        const QJsonObject design = by_id(all, u"frontend-design"_s);
        QCOMPARE(design.value(u"installed"_s).toString(), u"1.2.0"_s);
        QCOMPARE(design.value(u"version"_s).toString(), u"1.3.0"_s); // an update waits
        QCOMPARE(design.value(u"users"_s).toArray(), QJsonArray{u"alice"_s});
        QCOMPARE(by_id(all, u"pdf"_s).value(u"users"_s).toArray(), QJsonArray{u"dave"_s});
        QCOMPARE(by_id(all, u"docx"_s).value(u"installed"_s).toString(), QString());
        int oauth = 0;
        // Each comparison adds 1 or 0, so the sum is the number of "oauth" steps in the setup.
        for (const QJsonValue& step : by_id(all, u"github"_s).value(u"setup"_s).toArray())
            oauth += step.toObject().value(u"kind"_s) == u"oauth"_s;
        QCOMPARE(oauth, 2);
    }

    void speaks_the_connection_language()
    {
        Peer english;
        // The language belongs to the connection. The same server answers this peer in English,
        // while _peer, which sets none, gets the Korean name of the same item.
        english.lang = u"en"_s;
        QVERIFY(english.open_and_wait(*_stub));
        const QJsonArray en = english.result(u"store.list"_s, {{u"kind"_s, u"factory"_s}}).value(u"items"_s).toArray();
        QCOMPARE(by_id(en, u"docx"_s).value(u"name"_s).toString(), u"Word documents"_s);
        QCOMPARE(by_id(items(), u"docx"_s).value(u"name"_s).toString(), u"워드 문서"_s);
    }

    // Installing adds the item to every employee's tools, switched off; updating brings the latest
    // version; removing takes it away again.
    void install_update_and_remove()
    {
        QCOMPARE(_peer->ask(u"store.install"_s, item_args(u"factory"_s, u"docx"_s)).value(u"ok"_s), QJsonValue(true));
        QCOMPARE(by_id(items(), u"docx"_s).value(u"installed"_s).toString(), u"1.1.0"_s);
        const QJsonObject docx = tool(u"dave"_s, u"docx"_s);
        // A newly installed tool is off for dave. This is also what lets the removal at the end
        // succeed, since a tool that someone has on is refused as "in_use".
        QCOMPARE(docx.value(u"enabled"_s), QJsonValue(false));
        QCOMPARE(docx.value(u"hasHint"_s), QJsonValue(true));
        QCOMPARE(docx.value(u"kind"_s).toString(), u"factory"_s);

        // Installing what is already installed is the update: frontend-design goes from 1.2.0 to
        // 1.3.0, and the answer names the new version.
        QCOMPARE(_peer->result(u"store.install"_s, item_args(u"factory"_s, u"frontend-design"_s)).value(u"version"_s).toString(),
                 u"1.3.0"_s);
        QCOMPARE(by_id(items(), u"frontend-design"_s).value(u"installed"_s).toString(), u"1.3.0"_s);

        QCOMPARE(_peer->ask(u"store.remove"_s, item_args(u"factory"_s, u"docx"_s)).value(u"ok"_s), QJsonValue(true));
        QCOMPARE(by_id(items(), u"docx"_s).value(u"installed"_s).toString(), QString());
        QVERIFY(tool(u"dave"_s, u"docx"_s).isEmpty());
    }

    // An empty key connects as the owner, so those rows are refused for their arguments or the
    // state of the store, and the rows with a key for their role.
    void refuses_store_changes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("code");
        // dave has pdf on, so it cannot be taken away from under him.
        QTest::newRow("remove while in use") << u"store.remove"_s << QString() << item_args(u"factory"_s, u"pdf"_s) << u"in_use"_s;
        QTest::newRow("remove what is not installed")
            << u"store.remove"_s << QString() << item_args(u"factory"_s, u"docx"_s) << u"not_found"_s;
        // An item is found by kind and id together. xlsx is installed as a factory item, so asking
        // for it as a market item finds nothing.
        QTest::newRow("remove under the other kind")
            << u"store.remove"_s << QString() << item_args(u"market"_s, u"xlsx"_s) << u"not_found"_s;
        QTest::newRow("install an unknown item")
            << u"store.install"_s << QString() << item_args(u"factory"_s, u"zed"_s) << u"not_found"_s;
        QTest::newRow("install under the other kind")
            << u"store.install"_s << QString() << item_args(u"factory"_s, u"slack"_s) << u"not_found"_s;
        // "tools" is not a kind, which makes the request malformed, while a valid kind with the
        // wrong item is "not_found".
        QTest::newRow("install of no kind")
            << u"store.install"_s << QString() << item_args(u"tools"_s, u"docx"_s) << u"bad_request"_s;
        QTest::newRow("install without an item")
            << u"store.install"_s << QString() << QJsonObject{{u"kind"_s, u"factory"_s}} << u"bad_request"_s;
        QTest::newRow("install of a number")
            << u"store.install"_s << QString() << QJsonObject{{u"kind"_s, u"factory"_s}, {u"item"_s, 3}} << u"bad_request"_s;
        QTest::newRow("list of no kind") << u"store.list"_s << QString() << QJsonObject() << u"bad_request"_s;
        QTest::newRow("list by an executive")
            << u"store.list"_s << EXEC_KEY << QJsonObject{{u"kind"_s, u"factory"_s}} << u"forbidden"_s;
        QTest::newRow("install by a guest")
            << u"store.install"_s << GUEST_KEY << item_args(u"factory"_s, u"docx"_s) << u"forbidden"_s;
        // xlsx is also in use, as an_unreachable_catalogue() shows, but the role is refused first.
        QTest::newRow("remove by an executive")
            << u"store.remove"_s << EXEC_KEY << item_args(u"factory"_s, u"xlsx"_s) << u"forbidden"_s;
    }
    void refuses_store_changes()
    {
        QFETCH(QString, type);
        QFETCH(QString, key);
        QFETCH(QJsonObject, args);
        QFETCH(QString, code);
        Peer peer;
        // With an empty key the peer connects with its default key instead of sending an empty
        // one.
        QVERIFY(key.isEmpty() ? peer.open_and_wait(*_stub) : peer.open_and_wait(*_stub, key));
        const QJsonArray before = _stub->store_items();
        const QJsonObject answer = peer.ask(type, args);
        QCOMPARE(answer.value(u"ok"_s), QJsonValue(false));
        QCOMPARE(answer.value(u"code"_s).toString(), code);
        QVERIFY(!answer.value(u"error"_s).toString().isEmpty());
        // The complete item list has to be unchanged, so neither the installed version nor the
        // users of an item may move on a refusal.
        QCOMPARE(_stub->store_items(), before);
    }

    // Without the catalogue only the installed items are listed, with no catalogue version, and
    // nothing can be installed; what is installed can still be removed.
    void an_unreachable_catalogue()
    {
        // Makes the catalogue fail from now on. The text is passed on as it is in the "error" of
        // the list, next to the items that can still be shown.
        _stub->set_store_error(u"catalogue.example: timed out"_s);
        const QJsonObject result = _peer->result(u"store.list"_s, {{u"kind"_s, u"factory"_s}});
        QCOMPARE(result.value(u"error"_s).toString(), u"catalogue.example: timed out"_s);
        QStringList ids;
        for (const QJsonValue& v : result.value(u"items"_s).toArray()) {
            ids.append(v.toObject().value(u"id"_s).toString());
            // The version comes from the catalogue and is empty without it; "installed" comes from
            // the tools and stays filled.
            QCOMPARE(v.toObject().value(u"version"_s).toString(), QString());
            QVERIFY(!v.toObject().value(u"installed"_s).toString().isEmpty());
        }
        // docx is missing because it is not installed and was known from the catalogue only.
        QCOMPARE(ids, (QStringList{u"frontend-design"_s, u"pdf"_s, u"xlsx"_s, u"notion"_s, u"github"_s}));
        QCOMPARE(_peer->ask(u"store.install"_s, item_args(u"factory"_s, u"docx"_s)).value(u"code"_s).toString(),
                 u"unavailable"_s);
        // The refusal is "in_use", not "unavailable": removing is judged by what is installed and
        // does not need the catalogue.
        QCOMPARE(_peer->ask(u"store.remove"_s, item_args(u"factory"_s, u"xlsx"_s)).value(u"code"_s).toString(),
                 u"in_use"_s);
        // An empty text brings the catalogue back, and "error" is then left out of the answer
        // instead of being empty.
        _stub->set_store_error({});
        QVERIFY(!_peer->result(u"store.list"_s, {{u"kind"_s, u"factory"_s}}).contains(u"error"_s));
    }

    // A tool without a version of its own, from the home PC's list or from the store, is still listed
    // as installed; the employee's tools carry no version.
    void lists_a_tool_without_version_as_installed_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("install");
        QTest::newRow("installed, in the catalogue") << u"listed"_s << false;
        QTest::newRow("installed, not in the catalogue") << u"gone"_s << false;
        QTest::newRow("installed from the store") << u"fresh"_s << true;
    }
    void lists_a_tool_without_version_as_installed()
    {
        QFETCH(QString, id);
        QFETCH(bool, install);
        FixtureDir fixtures;
        // The two files overlap in one id. "listed" is in the catalogue and installed, "gone" is
        // installed but not in the catalogue, and "fresh" is in the catalogue only, so its row has
        // to install it first. None of them has a version.
        QVERIFY(fixtures.write(u"store.json"_s, "{\"catalogue\": [{\"id\": \"listed\", \"kind\": \"factory\"},"
                                                " {\"id\": \"fresh\", \"kind\": \"factory\"}]}"));
        QVERIFY(fixtures.write(u"tools.json"_s, "{\"installed\": [{\"id\": \"listed\", \"kind\": \"factory\"},"
                                                " {\"id\": \"gone\", \"kind\": \"market\"}]}"));
        // A server of its own, as the one from init() does not read these fixtures.
        HomeStub stub(fixtures.options());
        QVERIFY2(stub.listen(), qPrintable(stub.errorString()));
        if (install) {
            // The peer lives only for this block, so its connection is closed before the server
            // is.
            Peer peer;
            QVERIFY(peer.open_and_wait(stub));
            QCOMPARE(peer.ask(u"store.install"_s, item_args(u"factory"_s, id)).value(u"ok"_s), QJsonValue(true));
        }
        // An empty "installed" would read as not installed, so a tool without a version still
        // needs some text here.
        QVERIFY(!by_id(stub.store_items(), id).value(u"installed"_s).toString().isEmpty());
        // Once more without the catalogue, when the item has to be listed from the installed tools
        // alone.
        stub.set_store_error(u"catalogue.example: timed out"_s);
        QVERIFY(!by_id(stub.store_items(), id).value(u"installed"_s).toString().isEmpty());
        const QJsonObject tool = by_id(stub.tools(u"a"_s), id);
        QVERIFY(!tool.isEmpty());
        QVERIFY(!tool.contains(u"version"_s));
    }

    // An employee at work takes a change after its work, an idle one at once; employee.tools shows the
    // change either way, with its hint.
    void switches_a_tool_per_employee()
    {
        const QJsonObject on{{u"name"_s, u"alice"_s}, {u"item"_s, u"pdf"_s}, {u"enabled"_s, true}, {u"hint"_s, false}};
        // alice is at work, so the answer says that the change is not in force yet, although the
        // lists below already show it.
        QCOMPARE(_peer->result(u"employee.tools.set"_s, on), (QJsonObject{{u"applied"_s, false}}));
        QCOMPARE(tool(u"alice"_s, u"pdf"_s).value(u"enabled"_s), QJsonValue(true));
        QCOMPARE(tool(u"alice"_s, u"pdf"_s).value(u"hint"_s), QJsonValue(false));
        // The store's list of users follows at once as well, before the change is in force: alice
        // now stands next to dave.
        QCOMPARE(by_id(items(), u"pdf"_s).value(u"users"_s).toArray(), (QJsonArray{u"alice"_s, u"dave"_s}));

        QVERIFY(_stub->finish_work(u"alice"_s));
        // No "hint" this time: it may be left out. alice is idle after finish_work(), so "applied"
        // is true.
        const QJsonObject off{{u"name"_s, u"alice"_s}, {u"item"_s, u"pdf"_s}, {u"enabled"_s, false}};
        QCOMPARE(_peer->result(u"employee.tools.set"_s, off), (QJsonObject{{u"applied"_s, true}}));
        QCOMPARE(tool(u"alice"_s, u"pdf"_s).value(u"enabled"_s), QJsonValue(false));
        QCOMPARE(by_id(items(), u"pdf"_s).value(u"users"_s).toArray(), QJsonArray{u"dave"_s});
    }

    void refuses_a_switch_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("code");
        const QJsonObject good{{u"name"_s, u"alice"_s}, {u"item"_s, u"pdf"_s}, {u"enabled"_s, true}};
        // Copies the valid request and changes one field, so a row differs from it in just that
        // field. An undefined value takes the field out; any other value replaces it or, as with
        // "hint", adds it.
        const auto with = [good](const QString& key, const QJsonValue& v) {
            QJsonObject o = good;
            if (v.isUndefined())
                o.remove(key);
            else
                o.insert(key, v);
            return o;
        };
        // bob exists, but his engine has no tools to switch, so the code is "unsupported" and not
        // "not_found".
        QTest::newRow("another engine") << QString() << with(u"name"_s, u"bob"_s) << u"unsupported"_s;
        QTest::newRow("nobody") << QString() << with(u"name"_s, u"zed"_s) << u"not_found"_s;
        // docx is in the catalogue, but only an installed item can be switched.
        QTest::newRow("not installed") << QString() << with(u"item"_s, u"docx"_s) << u"not_found"_s;
        QTest::newRow("no item") << QString() << with(u"item"_s, QJsonValue::Undefined) << u"bad_request"_s;
        QTest::newRow("no enabled") << QString() << with(u"enabled"_s, QJsonValue::Undefined) << u"bad_request"_s;
        QTest::newRow("enabled as text") << QString() << with(u"enabled"_s, u"yes"_s) << u"bad_request"_s;
        // The hint may be missing, but if it is there it has to be true or false.
        QTest::newRow("hint as a number") << QString() << with(u"hint"_s, 1) << u"bad_request"_s;
        // The arguments are the valid ones, so only the role can be the reason.
        QTest::newRow("by an executive") << EXEC_KEY << good << u"forbidden"_s;
    }
    void refuses_a_switch()
    {
        QFETCH(QString, key);
        QFETCH(QJsonObject, args);
        QFETCH(QString, code);
        Peer peer;
        QVERIFY(key.isEmpty() ? peer.open_and_wait(*_stub) : peer.open_and_wait(*_stub, key));
        const QJsonArray before = _stub->tools(u"alice"_s);
        const QJsonObject answer = peer.ask(u"employee.tools.set"_s, args);
        QCOMPARE(answer.value(u"ok"_s), QJsonValue(false));
        QCOMPARE(answer.value(u"code"_s).toString(), code);
        // alice's tools have to be the same as before, including the state of pdf, which most rows
        // try to switch on.
        QCOMPARE(_stub->tools(u"alice"_s), before);
    }

    // Each row is a store.json that breaks one rule: the file has to parse, "catalogue" has to be
    // a list, and the fields of an item need the right types.
    void fails_to_listen_on_a_broken_catalogue_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("broken json") << QByteArray("{\"catalogue\": [");
        QTest::newRow("no catalogue list") << QByteArray("{\"catalogue\": {}}");
        QTest::newRow("an item without id") << QByteArray("{\"catalogue\": [{\"kind\": \"factory\"}]}");
        QTest::newRow("an item of another kind") << QByteArray("{\"catalogue\": [{\"id\": \"x\", \"kind\": \"tool\"}]}");
        // The id has to be unique over the complete catalogue, so a factory item and a market item
        // cannot share "x".
        QTest::newRow("one id twice")
            << QByteArray("{\"catalogue\": [{\"id\": \"x\", \"kind\": \"factory\"}, {\"id\": \"x\", \"kind\": \"market\"}]}");
        QTest::newRow("requires as a text")
            << QByteArray("{\"catalogue\": [{\"id\": \"x\", \"kind\": \"factory\", \"requires\": \"git\"}]}");
        QTest::newRow("paid as a text") << QByteArray("{\"catalogue\": [{\"id\": \"x\", \"kind\": \"market\", \"paid\": \"no\"}]}");
        // The setup is a list as required, but its one step is empty and so has no kind.
        QTest::newRow("a setup step without kind")
            << QByteArray("{\"catalogue\": [{\"id\": \"x\", \"kind\": \"market\", \"setup\": [{}]}]}");
    }
    void fails_to_listen_on_a_broken_catalogue()
    {
        QFETCH(QByteArray, content);
        FixtureDir fixtures;
        QVERIFY(fixtures.write(u"store.json"_s, content));
        // listen_error() gives the message of a server started on this folder. It has to name the
        // file, so that whoever wrote the fixture knows where to look.
        const QString error = fixtures.listen_error();
        QVERIFY2(error.contains(u"store.json"_s), qPrintable(error));
    }
};

// These tests need an event loop for the connection but no windows, so the guiless main with a
// QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestHomeStubStore)
#include "tst_home_stub_store.moc"
