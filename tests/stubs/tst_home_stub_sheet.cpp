// The stand-in home server's requests of the employee sheet: the record each change leaves, the
// arguments and roles it refuses, and deleting a fired employee's folder only where the stand-in keeps
// its own employee folders.
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Runs on the server's built-in employees, and the rows depend on their states: alice works, carol
// is idle, nora is fired, bob has safe mode off and frank has none to switch. Changing one of them
// in the fixture changes which rule a row reaches. Each row gets a new server, so firing alice in
// one row does not reach the next.
class TestHomeStubSheet : public QObject {
    Q_OBJECT

    QTemporaryDir _data;
    // Declared after _data, so the server is destroyed before the temporary folder it works in,
    // and _owner goes before both.
    std::unique_ptr<HomeStub> _stub;
    std::unique_ptr<Peer> _owner;

private slots:
    void init()
    {
        HomeStub::Options o;
        o.work_ms = 0;
        // The employee folders are made below this path, in "work/" followed by the name, where
        // remove_keeps_to_its_own_folders() looks for them.
        o.data_dir = _data.path();
        // The executive may hire, yet renaming and deleting are still "forbidden": these requests
        // ask for more than that permission.
        o.roles.insert(u"exec-key"_s, QJsonObject{{u"role"_s, u"exec"_s}, {u"perms"_s, QJsonArray{u"hire"_s}}});
        _stub = std::make_unique<HomeStub>(o);
        QVERIFY(_stub->listen());
        _owner = std::make_unique<Peer>();
        QVERIFY(_owner->open_and_wait(*_stub));
    }
    void cleanup()
    {
        _owner.reset();
        _stub.reset();
        // Removes what a row left behind, and the folder itself with it, only after the server is
        // gone. A test that puts something below it by hand therefore has to create the path
        // first.
        QDir(_data.path()).removeRecursively();
    }

    // Each change lands in the record, is pushed as a new employee list, and a restart waits while the
    // employee works (alice works, carol is idle).
    void changes_land_in_the_record_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QJsonValue>("applied"); // undefined: the answer carries none
        // Reading a missing key from a QJsonObject gives Undefined, so this compares equal to an
        // answer without "applied".
        const QJsonValue none(QJsonValue::Undefined);
        QTest::newRow("rename, trimmed") << u"employee.rename"_s << QJsonObject{{u"name"_s, u"carol"_s}, {u"displayName"_s, u" 새 이름 "_s}}
                                         << u"displayName"_s << QJsonValue(u"새 이름"_s) << none;
        QTest::newRow("look") << u"employee.look"_s << QJsonObject{{u"name"_s, u"carol"_s}, {u"look"_s, u"f1-2b1d14-e0607e"_s}}
                              << u"look"_s << QJsonValue(u"f1-2b1d14-e0607e"_s) << none;
        QTest::newRow("model, idle") << u"employee.model"_s << QJsonObject{{u"name"_s, u"carol"_s}, {u"model"_s, u"gemini-3-flash"_s}}
                                     << u"model"_s << QJsonValue(u"gemini-3-flash"_s) << QJsonValue(true);
        QTest::newRow("model, working") << u"employee.model"_s << QJsonObject{{u"name"_s, u"alice"_s}, {u"model"_s, u"sonnet"_s}}
                                        << u"model"_s << QJsonValue(u"sonnet"_s) << QJsonValue(false);
        // An empty model means going back to the default. The record then has no "model" at all
        // instead of an empty text.
        QTest::newRow("default model") << u"employee.model"_s << QJsonObject{{u"name"_s, u"alice"_s}, {u"model"_s, u""_s}}
                                       << u"model"_s << QJsonValue(QJsonValue::Undefined) << QJsonValue(false);
        // Idle, so the change is in force at once: "on" and "want" are both false, and "off" tells
        // who switched it off.
        QTest::newRow("safe mode off, idle") << u"employee.isolation"_s << QJsonObject{{u"name"_s, u"carol"_s}, {u"on"_s, false}}
                                             << u"isolation"_s
                                             << QJsonValue(QJsonObject{{u"on"_s, false}, {u"want"_s, false}, {u"off"_s, u"boss"_s}})
                                             << QJsonValue(true);
        // The same request to a working employee: "on" stays true while "want" is already false,
        // and "pending" shows that the switch waits for the restart. The answer says so with
        // "applied" false.
        QTest::newRow("safe mode off, working") << u"employee.isolation"_s << QJsonObject{{u"name"_s, u"alice"_s}, {u"on"_s, false}}
                                                << u"isolation"_s
                                                << QJsonValue(QJsonObject{{u"on"_s, true}, {u"want"_s, false}, {u"pending"_s, true}})
                                                << QJsonValue(false);
        QTest::newRow("commands asked") << u"employee.askCommands"_s << QJsonObject{{u"name"_s, u"carol"_s}, {u"on"_s, true}}
                                        << u"commands"_s << QJsonValue(u"ask"_s) << none;
        // Persona and role travel together in one request. The blanks around " 차분함 " are trimmed
        // in the record.
        QTest::newRow("persona") << u"employee.persona"_s << QJsonObject{{u"name"_s, u"carol"_s}, {u"persona"_s, u" 차분함 "_s}, {u"role"_s, u"디자이너"_s}}
                                 << u"persona"_s << QJsonValue(u"차분함"_s) << QJsonValue(true);
        // An empty entry of the card is kept as an empty text, not dropped.
        QTest::newRow("role card") << u"employee.rolecard"_s
                                   << QJsonObject{{u"name"_s, u"carol"_s}, {u"roleCard"_s, QJsonObject{{u"owns"_s, u"화면"_s}, {u"deliverable"_s, u""_s}}}}
                                   << u"roleCard"_s << QJsonValue(QJsonObject{{u"owns"_s, u"화면"_s}, {u"deliverable"_s, u""_s}})
                                   << QJsonValue(true);
        // Firing works on an employee in the middle of work, and the answer has no "applied".
        QTest::newRow("fire") << u"fire"_s << QJsonObject{{u"name"_s, u"alice"_s}} << u"fired"_s << QJsonValue(true) << none;
        // Rehiring leaves "fired" in the record as false, so the comparison is with false, not
        // with a missing field.
        QTest::newRow("rehire the fired") << u"rehire"_s << QJsonObject{{u"name"_s, u"nora"_s}} << u"fired"_s << QJsonValue(false) << none;
    }
    void changes_land_in_the_record()
    {
        QFETCH(QString, type);
        QFETCH(QJsonObject, args);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QJsonValue, applied);
        const QString name = args.value(u"name"_s).toString();
        const QJsonObject answer = _owner->ask(type, args);
        QCOMPARE(answer.value(u"ok"_s), QJsonValue(true));
        QCOMPARE(answer.value(u"result"_s).toObject().value(u"applied"_s), applied);
        // Checks the stored record first, then below the same field in the list pushed to the
        // connection, so the two cannot differ unnoticed.
        QCOMPARE(_stub->employee(name).value(key), value);
        const QJsonObject list = _owner->event(u"employees"_s);
        QVERIFY(!list.isEmpty());
        for (const QJsonValue& v : list.value(u"employees"_s).toArray())
            if (v.toObject().value(u"name"_s) == name)
                QCOMPARE(v.toObject().value(key), value);
    }

    // Each row breaks one rule and leaves the rest of the request valid where it can, so the
    // expected code points to that rule.
    void refuses_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("code");
        const QString bad = u"bad_request"_s;
        const QString owner = u"demo-key"_s;
        const QString exec = u"exec-key"_s;
        QTest::newRow("rename without a text") << owner << u"employee.rename"_s << QJsonObject{{u"name"_s, u"carol"_s}, {u"displayName"_s, 3}} << bad;
        QTest::newRow("rename nobody") << owner << u"employee.rename"_s << QJsonObject{{u"name"_s, u"zed"_s}, {u"displayName"_s, u"x"_s}} << u"not_found"_s;
        QTest::newRow("rename by an executive") << exec << u"employee.rename"_s << QJsonObject{{u"name"_s, u"carol"_s}, {u"displayName"_s, u"x"_s}}
                                                << u"forbidden"_s;
        // A look has to be a code such as the "f1-2b1d14-e0607e" accepted above; the text "dev" is
        // refused as malformed.
        QTest::newRow("a preset is no look code") << owner << u"employee.look"_s << QJsonObject{{u"name"_s, u"carol"_s}, {u"look"_s, u"dev"_s}} << bad;
        // The model has to belong to the employee's engine: carol takes "gemini-3-flash" above,
        // but "opus" is "not_found" for her.
        QTest::newRow("a model of another engine") << owner << u"employee.model"_s << QJsonObject{{u"name"_s, u"carol"_s}, {u"model"_s, u"opus"_s}}
                                                   << u"not_found"_s;
        QTest::newRow("safe mode as a text") << owner << u"employee.isolation"_s << QJsonObject{{u"name"_s, u"carol"_s}, {u"on"_s, u"yes"_s}} << bad;
        QTest::newRow("no safe mode to switch") << owner << u"employee.isolation"_s << QJsonObject{{u"name"_s, u"frank"_s}, {u"on"_s, true}}
                                                << u"unsupported"_s;
        // The question about commands belongs to safe mode, and bob has it off, so it cannot be
        // switched either way for him.
        QTest::newRow("command asks with safe mode off") << owner << u"employee.askCommands"_s << QJsonObject{{u"name"_s, u"bob"_s}, {u"on"_s, false}}
                                                         << u"safe_mode_off"_s;
        // Both texts are given, though empty, so the refusal is for nora being fired and not for a
        // missing field as in the next row.
        QTest::newRow("persona of the fired") << owner << u"employee.persona"_s
                                              << QJsonObject{{u"name"_s, u"nora"_s}, {u"persona"_s, u""_s}, {u"role"_s, u""_s}} << u"fired"_s;
        QTest::newRow("persona without a role") << owner << u"employee.persona"_s << QJsonObject{{u"name"_s, u"carol"_s}, {u"persona"_s, u""_s}} << bad;
        QTest::newRow("role card a text") << owner << u"employee.rolecard"_s << QJsonObject{{u"name"_s, u"carol"_s}, {u"roleCard"_s, u"x"_s}} << bad;
        QTest::newRow("fire the fired") << owner << u"fire"_s << QJsonObject{{u"name"_s, u"nora"_s}} << u"fired"_s;
        // Only a fired employee can be deleted. carol has to be fired first, even when her folder
        // is to stay.
        QTest::newRow("delete the current") << owner << u"employee.remove"_s << QJsonObject{{u"name"_s, u"carol"_s}, {u"folder"_s, false}}
                                            << u"not_fired"_s;
        // nora is fired and could be deleted by the owner, so the role is the only reason left.
        QTest::newRow("delete by an executive") << exec << u"employee.remove"_s << QJsonObject{{u"name"_s, u"nora"_s}, {u"folder"_s, false}}
                                                << u"forbidden"_s;
        QTest::newRow("delete, folder as a text") << owner << u"employee.remove"_s << QJsonObject{{u"name"_s, u"nora"_s}, {u"folder"_s, u"1"_s}} << bad;
    }
    void refuses()
    {
        QFETCH(QString, key);
        QFETCH(QString, type);
        QFETCH(QJsonObject, args);
        QFETCH(QString, code);
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub, key));
        // The refused request must leave the complete employee list as it was, which is compared
        // at the end.
        const QJsonArray before = _stub->employees();
        const QJsonObject answer = peer.ask(type, args);
        QCOMPARE(answer.value(u"ok"_s), QJsonValue(false));
        QCOMPARE(answer.value(u"code"_s).toString(), code);
        QCOMPARE(_stub->employees(), before);
    }

    // A fired employee's own folder goes with it when asked; a folder that is a link to somewhere else,
    // or one in a team's workspace, is refused and nothing is lost.
    void remove_keeps_to_its_own_folders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder_is");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("own folder, deleted") << u"nora"_s << u"made"_s << true << QString() << true;
        QTest::newRow("own folder, kept") << u"nora"_s << u"made"_s << false << QString() << false;
        QTest::newRow("never made") << u"nora"_s << u"none"_s << true << QString() << false;
        QTest::newRow("a link outside") << u"nora"_s << u"link"_s << true << u"folder_refused"_s << false;
        QTest::newRow("a team's workspace") << u"alice"_s << u"made"_s << true << u"not_own_folder"_s << false;
    }
    void remove_keeps_to_its_own_folders()
    {
        QFETCH(QString, name);
        QFETCH(QString, folder_is);
        QFETCH(bool, folder);
        QFETCH(QString, code);
        QFETCH(bool, deleted);
        // nora is fired from the start. Anyone else has to be fired first, or the request would
        // end at "not_fired" before the folder is looked at.
        if (name != u"nora"_s)
            QCOMPARE(_owner->ask(u"fire"_s, {{u"name"_s, name}}).value(u"ok"_s), QJsonValue(true));
        // A folder that does not belong to the server, with a file in it. It is the target in the
        // "link" row, where following the link while deleting would take the file away.
        QTemporaryDir outside;
        QFile keep(outside.path() + u"/keep.txt"_s);
        QVERIFY(keep.open(QIODevice::WriteOnly) && keep.write("mine") == 4);
        keep.close();
        const QString path = _data.path() + u"/work/"_s + name;
        if (folder_is == u"made"_s) {
            // Asking for the folder also creates it, which the last check needs: it expects the
            // folder to exist when it was not deleted.
            QCOMPARE(_stub->work_folder(name), path);
        } else if (folder_is == u"link"_s) {
            // cleanup() has removed the data folder and a link needs an existing parent, so the
            // path is made here.
            QVERIFY(QDir().mkpath(_data.path() + u"/work"_s));
            QVERIFY(QFile::link(outside.path(), path));
        }
        const QJsonObject answer = _owner->ask(u"employee.remove"_s, {{u"name"_s, name}, {u"folder"_s, folder}});
        QCOMPARE(answer.value(u"ok"_s).toBool(), code.isEmpty());
        QCOMPARE(answer.value(u"code"_s).toString(), code);
        QVERIFY(QFile::exists(outside.path() + u"/keep.txt"_s));
        // The record goes exactly when the request succeeds. A refusal over the folder keeps the
        // employee as well, so nothing is half deleted.
        QCOMPARE(_stub->employee(name).isEmpty(), code.isEmpty());
        // A refusal has an error text and no result to look at, so the checks of the result are
        // skipped.
        if (!code.isEmpty()) {
            QVERIFY(!answer.value(u"error"_s).toString().isEmpty());
            return;
        }
        QCOMPARE(answer.value(u"result"_s).toObject().value(u"folderDeleted"_s).toBool(), deleted);
        // The folder is left only if it was made and not asked for: "made" with folder false gives
        // true, "made" with folder true gives false, and one never made gives false.
        QCOMPARE(QFileInfo::exists(path), folder_is == u"made"_s && !folder);
    }
};

QTEST_MAIN(TestHomeStubSheet)
#include "tst_home_stub_sheet.moc"
