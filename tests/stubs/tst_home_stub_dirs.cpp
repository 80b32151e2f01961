// The stand-in home server's folders, terminal windows and earlier conversations, and `hire` into them:
// what it lists, and that no request reaches outside its home folder, by "..", by a symbolic link or
// by a path elsewhere.
#include "home/home_stub.h"
#include "stubs/stub_peer.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Requests and answers name folders under /home/boss, while the tests make folders, links and
// files on disk under _stub->home_folder(). Mixing the two up would send a real path in a request
// or put a fixture where the stub does not look.
const QString BLOG = u"/home/boss/projects/blog"_s;
// The most recent conversation of BLOG. The hire rows resume it too, so it has to belong to that
// folder and no other.
const QString BLOG_FIRST = u"5d0c1f2e-7a41-4e3b-9c55-0b8f3a6d2e11"_s;

// Keeps the order of the answer, so comparing the result checks sorting as well as content. An
// entry without a text name becomes an empty string and shows up in the comparison.
QStringList names(const QJsonArray& dirs) {
    QStringList out;
    for (const QJsonValue& v : dirs)
        out << v.toObject().value(u"name"_s).toString();
    return out;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so a row gets a
// new stub and cannot see what an earlier row hired or created.
class TestHomeStubDirs : public QObject {
    Q_OBJECT

    std::unique_ptr<HomeStub> _stub;
    // Lives as long as the test object, unlike the stub, so the same folder is the target of
    // link-out for each new stub.
    QTemporaryDir _outside;

private slots:
    void init() {
        // Two keys besides the one a Peer uses when it opens without a token. The executive may
        // hire, but only for the team "data"; the guest has no rights listed.
        HomeStub::Options o;
        o.roles.insert(u"exec-key"_s, QJsonObject{{u"role"_s, u"exec"_s},
                                                  {u"perms"_s, QJsonArray{u"hire"_s}},
                                                  {u"teams"_s, QJsonArray{u"data"_s}}});
        o.roles.insert(u"guest-key"_s, QJsonObject{{u"role"_s, u"guest"_s}});
        _stub = std::make_unique<HomeStub>(o);
        QVERIFY(_stub->listen());
        // One link that leads out of the home folder and one that stays inside.
        const QString home = _stub->home_folder();
        // mkpath also succeeds when the folder is already there, which matters because _outside
        // survives from one init() to the next. QFile::link fails on a taken name, so the links
        // below rely on a home folder that does not have them yet.
        QVERIFY(QDir().mkpath(_outside.path() + u"/secret"_s));
        QVERIFY(QFile::link(_outside.path(), home + u"/link-out"_s));
        QVERIFY(QFile::link(home + u"/work/shop"_s, home + u"/link-in"_s));
        // Opening for writing creates the empty file, and the destructor closes it. It must not
        // show up as a folder, and asking to list it must answer not_found.
        QFile file(home + u"/notes.txt"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    void cleanup() { _stub.reset(); }

    // The expected order puts link-in between Downloads and Pictures; a case-sensitive sort would
    // put it after Pictures.
    void dirs_list_walks_the_home_folder() {
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub));
        // Without a dir the request means the home folder. It has no parent to offer, so a client
        // cannot be led above it.
        const QJsonObject top = peer.result(u"dirs.list"_s);
        QCOMPARE(top.value(u"dir"_s).toString(), u"/home/boss"_s);
        QCOMPARE(top.value(u"parent"_s).toString(), QString());
        QCOMPARE(top.value(u"home"_s).toBool(), true);
        QCOMPARE(top.value(u"more"_s).toBool(), false);
        // Sorted by name whatever the case; the link that leads out is not offered; files are not folders.
        QCOMPARE(names(top.value(u"dirs"_s).toArray()),
                 (QStringList{u"Documents"_s, u"Downloads"_s, u"link-in"_s, u"Pictures"_s, u"projects"_s, u"work"_s}));

        const QJsonObject work = peer.result(u"dirs.list"_s, {{u"dir"_s, u"/home/boss/work"_s}});
        QCOMPARE(work.value(u"parent"_s).toString(), u"/home/boss"_s);
        QCOMPARE(work.value(u"home"_s).toBool(), false);
        QCOMPARE(names(work.value(u"dirs"_s).toArray()), (QStringList{u"alice"_s, u"bob"_s, u"insight"_s, u"shop"_s}));
        // Index 3 is shop in the sorted list. The path is the one a client can send back as dir,
        // not the place on disk.
        QCOMPARE(work.value(u"dirs"_s).toArray().at(3).toObject().value(u"path"_s).toString(), u"/home/boss/work/shop"_s);
        QCOMPARE(peer.result(u"dirs.list"_s, {{u"dir"_s, u"/home/boss/work/shop/src"_s}}).value(u"dirs"_s).toArray(),
                 QJsonArray());
    }

    void dirs_list_stays_in_the_home_folder_data() {
        // A JSON value rather than a string, so that a row can send something that is not text,
        // such as 42.
        QTest::addColumn<QJsonValue>("dir");
        QTest::addColumn<QString>("code"); // empty: listed
        QTest::addColumn<QString>("listed");
        QTest::newRow("dots and slashes") << QJsonValue(u"/home/boss/./work//"_s) << QString() << u"/home/boss/work"_s;
        // The answer names the folder the link leads to, not the link itself.
        QTest::newRow("a link inside, as its real path") << QJsonValue(u"/home/boss/link-in"_s) << QString()
                                                         << u"/home/boss/work/shop"_s;
        QTest::newRow("elsewhere") << QJsonValue(u"/etc"_s) << u"forbidden"_s << QString();
        // /home/bossy begins with the same characters as /home/boss, so a bare prefix comparison
        // would let it in. The match has to end at a slash.
        QTest::newRow("a neighbour's folder") << QJsonValue(u"/home/bossy"_s) << u"forbidden"_s << QString();
        QTest::newRow("up and out") << QJsonValue(u"/home/boss/../../etc"_s) << u"forbidden"_s << QString();
        // This would resolve to /home/boss/work, which is inside, yet it is refused: any ".."
        // counts, wherever it ends up.
        QTest::newRow("up and back in") << QJsonValue(u"/home/boss/work/../work"_s) << u"forbidden"_s << QString();
        QTest::newRow("a link out") << QJsonValue(u"/home/boss/link-out"_s) << u"forbidden"_s << QString();
        // The folder secret exists behind the link, made in init(), so the answer has to be
        // forbidden rather than not_found.
        QTest::newRow("inside a link out") << QJsonValue(u"/home/boss/link-out/secret"_s) << u"forbidden"_s << QString();
        // A path must start with a slash to be considered at all. This row and the next one fail
        // that and get bad_request, while paths that start well but lead astray get forbidden.
        QTest::newRow("relative") << QJsonValue(u"work"_s) << u"bad_request"_s << QString();
        QTest::newRow("backslashes") << QJsonValue(u"\\home\\boss"_s) << u"bad_request"_s << QString();
        QTest::newRow("a backslash inside") << QJsonValue(u"/home/boss/work\\..\\..\\x"_s) << u"forbidden"_s << QString();
        // Read as a C string, this would end at the NUL and become /home/boss/work, an existing
        // folder. It must be refused whole.
        QTest::newRow("a NUL inside") << QJsonValue(u"/home/boss/work"_s + QChar(0) + u"x"_s) << u"forbidden"_s
                                      << QString();
        QTest::newRow("slashes in front") << QJsonValue(u"//home/boss/work"_s) << QString() << u"/home/boss/work"_s;
        QTest::newRow("not a text") << QJsonValue(42) << u"bad_request"_s << QString();
        // Inside the home folder, so the path itself is allowed; only then does it matter whether
        // a folder is there. A plain file is answered like a missing folder.
        QTest::newRow("no such folder") << QJsonValue(u"/home/boss/nothing"_s) << u"not_found"_s << QString();
        QTest::newRow("a file") << QJsonValue(u"/home/boss/notes.txt"_s) << u"not_found"_s << QString();
    }
    void dirs_list_stays_in_the_home_folder() {
        QFETCH(QJsonValue, dir);
        QFETCH(QString, code);
        QFETCH(QString, listed);
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub));
        // Both requests take a dir and must judge it by the same rules, so each row goes through
        // both. Only dirs.list is checked for the folder it names in its answer.
        for (const QString& type : {u"dirs.list"_s, u"sessions.list"_s}) {
            const QJsonObject answer = peer.ask(type, {{u"dir"_s, dir}});
            QCOMPARE(answer.value(u"ok"_s).toBool(), code.isEmpty());
            QCOMPARE(answer.value(u"code"_s).toString(), code);
            if (code.isEmpty() && type == u"dirs.list"_s)
                QCOMPARE(answer.value(u"result"_s).toObject().value(u"dir"_s).toString(), listed);
            else if (!code.isEmpty())
                QVERIFY(!answer.value(u"error"_s).toString().isEmpty());
        }
    }

    void a_crowded_folder_is_answered_more() {
        const QString many = _stub->home_folder() + u"/Downloads/many"_s;
        // The loop includes MAX_DIRS itself and so makes one folder more than an answer may hold.
        // The numbers are padded to three digits: d000, d001 and so on. They are made after the
        // stub has started, so the listing has to reflect the disk as it is now.
        for (int i = 0; i <= HomeStub::MAX_DIRS; ++i)
            QVERIFY(QDir().mkpath(many + u"/d%1"_s.arg(i, 3, 10, QLatin1Char('0'))));
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub));
        const QJsonObject r = peer.result(u"dirs.list"_s, {{u"dir"_s, u"/home/boss/Downloads/many"_s}});
        QCOMPARE(r.value(u"more"_s).toBool(), true);
        // The list is cut at the limit, and "more" tells the client that something was left out.
        QCOMPARE(r.value(u"dirs"_s).toArray().size(), HomeStub::MAX_DIRS);
    }

    void projects_windows_and_conversations() {
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub));
        const QJsonArray projects = peer.result(u"projects.list"_s).value(u"projects"_s).toArray();
        // Whole objects are compared, so an extra or missing key fails too. The count of 3 has to
        // agree with the sessions.list answer further down.
        QCOMPARE(projects.first().toObject(), (QJsonObject{{u"dir"_s, BLOG}, {u"sessions"_s, 3}}));
        // A project without conversations is still listed, with a count of 0.
        QCOMPARE(projects.last().toObject(), (QJsonObject{{u"dir"_s, u"/home/boss/work/alice"_s}, {u"sessions"_s, 0}}));

        const QJsonArray windows = peer.result(u"tmux.sessions"_s).value(u"sessions"_s).toArray();
        QCOMPARE(windows.size(), 2);
        QCOMPARE(windows.at(0).toObject(), (QJsonObject{{u"name"_s, u"main"_s}, {u"cwd"_s, BLOG}, {u"attached"_s, true},
                                                        {u"claude"_s, true}}));

        const QJsonArray sessions = peer.result(u"sessions.list"_s, {{u"dir"_s, BLOG}}).value(u"sessions"_s).toArray();
        QCOMPARE(sessions.size(), 3);
        const QJsonObject recent = sessions.at(0).toObject();
        QCOMPARE(recent.value(u"id"_s).toString(), BLOG_FIRST);
        // mtime is in milliseconds since the epoch. A double holds such values exactly.
        const qint64 ago = QDateTime::currentMSecsSinceEpoch() - qint64(recent.value(u"mtime"_s).toDouble());
        // At least 42 seconds old and less than ten minutes, which leaves room for a slow run. A
        // time given in seconds by mistake would make the difference far too large and fail here.
        QVERIFY2(ago >= 42000 && ago < 600000, qPrintable(QString::number(ago)));
        // The key has to be absent; a null or 0 in its place would fail.
        QVERIFY(!sessions.at(2).toObject().contains(u"mtime"_s)); // one without a time
        QCOMPARE(peer.result(u"sessions.list"_s, {{u"dir"_s, u"/home/boss/Downloads"_s}}).value(u"sessions"_s).toArray(),
                 QJsonArray());
    }

    void reads_only_a_sound_places_fixture_data() {
        // The text written to places.json; the other column is a part of the message expected when
        // the stub refuses to start.
        QTest::addColumn<QByteArray>("places");
        QTest::addColumn<QString>("error"); // empty: listens
        // All four parts filled in. Folders are relative to the home folder, while projects,
        // windows and sessions use full /home/boss paths.
        QTest::newRow("sound") << QByteArray(R"({"folders": ["a/b"], "projects": ["/home/boss/a"],
            "tmux": [{"name": "t", "cwd": "/home/boss/a"}], "sessions": {"/home/boss/a": [{"id": "s", "ago": 5}]}})")
                               << QString();
        QTest::newRow("parts left out") << QByteArray("{}") << QString();
        QTest::newRow("not JSON") << QByteArray("{\"folders\": [") << u"not valid JSON"_s;
        QTest::newRow("not an object") << QByteArray("[]") << u"JSON object"_s;
        QTest::newRow("folders not a list") << QByteArray(R"({"folders": "a"})") << u"`folders`"_s;
        // The first entry is fine, so the message has to point at index 1, the one that climbs
        // out.
        QTest::newRow("a folder up and out") << QByteArray(R"({"folders": ["a", "../x"]})") << u"`folders[1]`"_s;
        QTest::newRow("an absolute folder") << QByteArray(R"({"folders": ["/etc"]})") << u"`folders[0]`"_s;
        QTest::newRow("a folder not a text") << QByteArray(R"({"folders": [3]})") << u"`folders[0]`"_s;
        QTest::newRow("a project elsewhere") << QByteArray(R"({"projects": ["/etc"]})") << u"`projects[0]`"_s;
        QTest::newRow("a window without a name") << QByteArray(R"({"tmux": [{"cwd": "/home/boss"}]})")
                                                 << u"`tmux[0]`"_s;
        QTest::newRow("sessions not an object") << QByteArray(R"({"sessions": []})") << u"`sessions`"_s;
        // Faults inside sessions are reported under the name of the part alone, without an index
        // as for folders, projects and tmux.
        QTest::newRow("a conversation without an id") << QByteArray(R"({"sessions": {"/home/boss": [{"ago": 1}]}})")
                                                      << u"`sessions`"_s;
        QTest::newRow("a time not a number")
            << QByteArray(R"({"sessions": {"/home/boss": [{"id": "s", "ago": "soon"}]}})") << u"`sessions`"_s;
    }
    void reads_only_a_sound_places_fixture() {
        QFETCH(QByteArray, places);
        QFETCH(QString, error);
        FixtureDir fixtures;
        QVERIFY(fixtures.write(u"places.json"_s, places));
        // An empty text means the stub started. Otherwise the message must name both the faulty
        // part and the file, so that whoever edits the fixture can find the place.
        const QString got = fixtures.listen_error();
        if (error.isEmpty())
            QVERIFY2(got.isEmpty(), qPrintable(got));
        else
            QVERIFY2(got.contains(error) && got.contains(u"places.json"_s), qPrintable(got));
    }

    void only_the_owner_browses_data() {
        QTest::addColumn<QString>("token");
        // The right to hire does not bring the right to browse: this key has "hire" and is refused
        // all the same.
        QTest::newRow("executive") << u"exec-key"_s;
        QTest::newRow("guest") << u"guest-key"_s;
    }
    void only_the_owner_browses() {
        QFETCH(QString, token);
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub, token));
        for (const QString& type : {u"dirs.list"_s, u"projects.list"_s, u"tmux.sessions"_s, u"sessions.list"_s}) {
            // BLOG is a folder the owner can list, so forbidden can only come from the role and
            // not from the path.
            const QJsonObject answer = peer.ask(type, {{u"dir"_s, BLOG}});
            QVERIFY2(!answer.value(u"ok"_s).toBool(), qPrintable(type));
            QCOMPARE(answer.value(u"code"_s).toString(), u"forbidden"_s);
        }
    }

    void hire_into_a_place_data() {
        // The arguments added to a plain hire of "dev": dir, tmux, resume or engine, or none at
        // all.
        QTest::addColumn<QJsonObject>("place");
        QTest::addColumn<QString>("code"); // empty: hired
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("kind"); // how the record says its folder came about
        // With no place given, the folder is named after the employee: "dev" gets
        // /home/boss/work/dev.
        QTest::newRow("a folder of its own") << QJsonObject{} << QString() << u"/home/boss/work/dev"_s << u"internal"_s;
        QTest::newRow("a folder") << QJsonObject{{u"dir"_s, u"/home/boss/work/shop"_s}} << QString()
                                  << u"/home/boss/work/shop"_s << u"external"_s;
        QTest::newRow("the home folder") << QJsonObject{{u"dir"_s, u"/home/boss"_s}} << QString() << u"/home/boss"_s << u"external"_s;
        // A window brings its own folder; the client names only the window.
        QTest::newRow("a window") << QJsonObject{{u"tmux"_s, u"build"_s}} << QString() << u"/home/boss/work/shop"_s << u"tmux"_s;
        QTest::newRow("a folder and its conversation")
            << QJsonObject{{u"dir"_s, BLOG}, {u"resume"_s, BLOG_FIRST}} << QString() << BLOG << u"external"_s;
        // The window "main" sits in BLOG, so the conversation is looked for there although no dir
        // is sent.
        QTest::newRow("a window and its conversation")
            << QJsonObject{{u"tmux"_s, u"main"_s}, {u"resume"_s, BLOG_FIRST}} << QString() << BLOG << u"tmux"_s;
        QTest::newRow("a folder elsewhere") << QJsonObject{{u"dir"_s, u"/etc"_s}} << u"forbidden"_s << QString() << QString();
        QTest::newRow("up and out") << QJsonObject{{u"dir"_s, u"/home/boss/../../tmp"_s}} << u"forbidden"_s << QString() << QString();
        QTest::newRow("through a link out") << QJsonObject{{u"dir"_s, u"/home/boss/link-out/secret"_s}} << u"forbidden"_s
                                            << QString() << QString();
        QTest::newRow("no such folder") << QJsonObject{{u"dir"_s, u"/home/boss/nothing"_s}} << u"not_found"_s << QString() << QString();
        QTest::newRow("no such window") << QJsonObject{{u"tmux"_s, u"ghost"_s}} << u"not_found"_s << QString() << QString();
        QTest::newRow("a window for codex") << QJsonObject{{u"tmux"_s, u"main"_s}, {u"engine"_s, u"codex"_s}}
                                            << u"unsupported"_s << QString() << QString();
        // Both point to the same folder, BLOG, and are still refused: a request names one place or
        // the other, never two that happen to agree.
        QTest::newRow("both") << QJsonObject{{u"tmux"_s, u"main"_s}, {u"dir"_s, BLOG}} << u"bad_request"_s << QString() << QString();
        QTest::newRow("a conversation alone") << QJsonObject{{u"resume"_s, BLOG_FIRST}} << u"bad_request"_s << QString() << QString();
        // The id exists, but under BLOG. Conversations are looked up within the chosen folder, so
        // here it is not found.
        QTest::newRow("another folder's conversation")
            << QJsonObject{{u"dir"_s, u"/home/boss/work/shop"_s}, {u"resume"_s, BLOG_FIRST}} << u"not_found"_s
            << QString() << QString();
        QTest::newRow("a conversation for agy")
            << QJsonObject{{u"dir"_s, BLOG}, {u"resume"_s, BLOG_FIRST}, {u"engine"_s, u"agy"_s}} << u"unsupported"_s
            << QString() << QString();
    }
    void hire_into_a_place() {
        QFETCH(QJsonObject, place);
        QFETCH(QString, code);
        QFETCH(QString, dir);
        QFETCH(QString, kind);
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub));
        QJsonObject args{{u"name"_s, u"dev"_s}, {u"displayName"_s, u"홍길동"_s}};
        // insert replaces a key that is already there, so a row could also override the name.
        for (auto it = place.begin(); it != place.end(); ++it)
            args.insert(it.key(), it.value());
        const QJsonObject answer = peer.ask(u"hire"_s, args);
        QCOMPARE(answer.value(u"code"_s).toString(), code);
        QCOMPARE(answer.value(u"ok"_s).toBool(), code.isEmpty());
        // For a refused hire both columns are empty, so these two checks also make sure that no
        // folder or kind was recorded for "dev".
        QCOMPARE(_stub->employee(u"dev"_s).value(u"dir"_s).toString(), dir);
        QCOMPARE(_stub->employee(u"dev"_s).value(u"kind"_s).toString(), kind);
    }

    // The same folder is accepted from the owner in the row "a folder", and the team is one this
    // key may hire for, so the refusal comes from an executive choosing a folder.
    void an_executive_hires_only_into_the_team_workspace() {
        Peer peer;
        QVERIFY(peer.open_and_wait(*_stub, u"exec-key"_s));
        const QJsonObject args{{u"name"_s, u"dev"_s}, {u"displayName"_s, u"홍길동"_s}, {u"team"_s, u"data"_s},
                               {u"dir"_s, u"/home/boss/work/shop"_s}};
        QCOMPARE(peer.ask(u"hire"_s, args).value(u"code"_s).toString(), u"forbidden"_s);
        // The refusal must come before anything is recorded; a half-made employee would show up
        // here.
        QVERIFY(_stub->employee(u"dev"_s).isEmpty());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it,
// or the program would not link.
QTEST_MAIN(TestHomeStubDirs)
#include "tst_home_stub_dirs.moc"
