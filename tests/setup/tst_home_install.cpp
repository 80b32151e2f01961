// The home-server installer against the stand-in release service, with bundles made here: the checks of
// the manifest, of the download and of the bundle's names, the installer's finish rules and cancel.
#include "core/code_signature.h"
#include "release/release_stub.h"
#include "setup/home_install.h"
#include "core/app_paths.h"
#include "setup/connect_panel.h"
#include "setup/credential_store.h"
#include "setup/link_backend.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Runs HomeInstall from manifest to finished installer against a local ReleaseStub, with small
// bundles whose installer is a shell script that really runs. `publish` serves a signed bundle and
// its manifest, `run` starts the install and returns the arguments of `finished`, and the tests
// then compare the message, the state and what lies in the data folder. The trusted key and the
// two environment variables are shared by the whole process; `init` points them at the current
// stub and folder, so an install belongs between `init` and `cleanup`. The last test goes through
// the same steps from ConnectPanel's buttons.
const QString CANNOT_UNPACK = QStringLiteral("설치 파일을 풀지 못했어요.");
const QString INVALID_FILE = QStringLiteral("받은 파일이 올바르지 않아 설치하지 않았어요. 다시 시도해 주세요.");

// The installer programs of the bundles: each writes what a home server's link would.
QByteArray installer(const QString& kind) {
    // The folder has to exist before the scripts redirect into it. The path comes from the
    // environment variable that `init` sets, so the scripts write below the test's own data
    // folder.
    const QByteArray status = "mkdir -p \"$OFFICE_DATA_DIR/link\"\n";
    // The echoed line holds the first argument and two environment variables; `installer_outcomes`
    // finds it again in the setup log.
    if (kind == QLatin1String("up"))
        return "#!/bin/sh\n" + status + "echo '{\"hsState\": \"up\"}' > \"$OFFICE_DATA_DIR/link/status.json\"\necho \"$1 $QUORVEL_LANG $QUORVEL_LOGIN_TIMEOUT\"\nexit 0\n";
    // Reports the link as up and then exits with 3, to show that a good status does not outweigh a
    // failing exit code.
    if (kind == QLatin1String("up-fails"))
        return "#!/bin/sh\n" + status + "echo '{\"hsState\": \"up\"}' > \"$OFFICE_DATA_DIR/link/status.json\"\necho 'launch agent failed'\nexit 3\n";
    // Writes address a, a second later a again, and after another second b, which should give two
    // signals and not three. The long sleep keeps the script running so that there is something to
    // cancel.
    if (kind == QLatin1String("login"))
        return "#!/bin/sh\n" + status +
               "echo '{\"hsState\": \"login\", \"authUrl\": \"https://login.invalid/a\"}' > \"$OFFICE_DATA_DIR/link/status.json\"\n"
               "sleep 1\necho '{\"hsState\": \"login\", \"authUrl\": \"https://login.invalid/a\"}' > \"$OFFICE_DATA_DIR/link/status.json\"\n"
               "sleep 1\necho '{\"hsState\": \"login\", \"authUrl\": \"https://login.invalid/b\"}' > \"$OFFICE_DATA_DIR/link/status.json\"\n"
               "sleep 30\n";
    // Ends well without the link coming up.
    return "#!/bin/sh\necho 'first line'\necho '  disk is full  '\necho ''\nexit 0\n";
}

} // namespace

// The temporary folder lasts as long as the test object, while `_release` is new for each test.
// What one test leaves under `data()` would be seen by the next, which is why `cleanup` removes
// it.
class TestHomeInstall : public QObject {
    Q_OBJECT

    QTemporaryDir _tmp;
    std::unique_ptr<ReleaseStub> _release;

    // An empty `rel` gives the data folder itself, which is what `init` exports and `cleanup`
    // deletes.
    QString data(const QString& rel = QString()) const { return QDir(_tmp.filePath(QStringLiteral("data"))).filePath(rel); }

    // `release_version` goes into the bundle's RELEASE file, apart from the version in the
    // manifest, so a test can make the two disagree. The script is packed with mode 0755, as it
    // has to be executable once unpacked.
    QByteArray bundle(const QString& release_version, const QString& kind) {
        return ReleaseStub::make_tar_gz(
            {{QStringLiteral("quorvel/RELEASE"), QJsonDocument(QJsonObject{{QStringLiteral("version"), release_version}}).toJson()},
             {QStringLiteral("quorvel/home/quorvel"), installer(kind)}},
            {{QStringLiteral("quorvel/home/quorvel"), 0755}});
    }

    // Serves the bundle at /home/<name> and a manifest for it; the manifest's entry.
    QJsonObject publish(const QByteArray& bytes, const QString& version = QStringLiteral("1.0.0"),
                        const QString& name = QStringLiteral("bundle.tar.gz")) {
        _release->set_raw(QStringLiteral("/home/") + name, bytes);
        // The address is a bare name, relative to the folder of the manifest. Hash, size and
        // signature are all taken from the bytes served, so the entry is valid until a test
        // changes a field.
        const QJsonObject entry{{QStringLiteral("url"), name},
                                {QStringLiteral("sha256"), QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())},
                                {QStringLiteral("size"), qint64(bytes.size())},
                                {QStringLiteral("sig"), _release->sign(bytes)}};
        // The entry is also returned, so that a test can spoil one field and serve the manifest
        // again through `manifest`.
        manifest(version, entry);
        return entry;
    }
    void manifest(const QString& version, const QJsonObject& entry) {
        // The entry is filed under the key of the machine running the test, so the installer finds
        // it whatever that machine is.
        _release->set_json(QStringLiteral("/home/latest.json"),
                           {{QStringLiteral("version"), version},
                            {QStringLiteral("files"), QJsonObject{{HomeInstall::platform_key(), entry}}}});
    }

    // Runs an install to its end; the finished signal's arguments.
    static QList<QVariant> run(HomeInstall& install) {
        // The spy is connected before `start`, so a finish emitted inside that call is recorded
        // too.
        QSignalSpy done(&install, &HomeInstall::finished);
        install.start();
        // `wait` reports only signals that come while it waits; the second check accepts one that
        // came earlier. After a timeout the empty list matches no expected result, so the caller's
        // comparison fails.
        if (!done.wait(20000) && done.isEmpty())
            return {};
        return done.first();
    }

private slots:
    void init() {
        QVERIFY(_tmp.isValid());
        _release = std::make_unique<ReleaseStub>(ReleaseStub::Options{});
        QVERIFY(_release->listen());
        // The signatures in the manifests are made by this stub, so its public key has to be in
        // place before a bundle is checked.
        CodeSignature::set_trusted_key(_release->public_key());
        qputenv("OFFICE_DATA_DIR", data().toUtf8());
        // The "/home" part matches the paths under which `publish` and `manifest` serve their
        // files.
        qputenv("QUORVEL_RELEASES_URL", (_release->base() + QStringLiteral("/home")).toUtf8());
    }
    void cleanup() {
        _release.reset();
        // The key is global and would otherwise outlive the stub it belongs to.
        CodeSignature::set_trusted_key({});
        QDir(data()).removeRecursively();
    }

    void bad_manifests_download_nothing_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        const QString no_file = QStringLiteral("이 Mac에 맞는 설치 파일이 없어요.");
        const QString wrong = QStringLiteral("설치 파일 정보가 올바르지 않아요.");
        // Hash and signature have the right shape, 64 lower-case hex digits and the Base64 of 64
        // bytes, but belong to no file. Each row built with `m` can thus spoil a single field and
        // be refused for that one.
        const QByteArray sha(64, 'a');
        const QByteArray sig = QByteArray(64, 'x').toBase64();
        // The JSON is put together as text and the values are not escaped, so a quote or backslash
        // in an argument would break the whole document.
        auto m = [&](const QByteArray& version, const QByteArray& url, const QByteArray& hash, qint64 size, const QByteArray& s) -> QByteArray {
            return "{\"version\": \"" + version + "\", \"files\": {\"" + HomeInstall::platform_key().toLatin1() +
                   "\": {\"url\": \"" + url + "\", \"sha256\": \"" + hash + "\", \"size\": " + QByteArray::number(size) +
                   ", \"sig\": \"" + s + "\"}}}";
        };
        // A status of 0 in the other rows means that the stub's normal status is left alone.
        QTest::newRow("500") << QByteArray("{}") << 500 << "설치 파일 정보를 받지 못했어요 (500). 잠시 뒤 다시 시도해 주세요.";
        QTest::newRow("not json") << QByteArray("<html>") << 0 << "설치 파일 정보를 읽지 못했어요. 잠시 뒤 다시 시도해 주세요.";
        QTest::newRow("no entry for this Mac") << QByteArray("{\"version\": \"1.0.0\", \"files\": {\"linux\": {}}}") << 0 << no_file;
        // From here to the upper-case hash, a malformed version or hash gives the same text as a
        // missing entry.
        QTest::newRow("fourth version part") << m("1.0.0.1", "b.tar.gz", sha, 10, sig) << 0 << no_file;
        QTest::newRow("letters in version") << m("1.0.0b", "b.tar.gz", sha, 10, sig) << 0 << no_file;
        // The version becomes a folder name: "releases/9.0.0/../../x" would resolve to "x" in the
        // data folder, outside `releases`.
        QTest::newRow("version with a path") << m("9.0.0/../../x", "b.tar.gz", sha, 10, sig) << 0 << no_file;
        // `toUpper` gives 64 times "A", which becomes 64 times "F": valid hex, but refused because
        // the hash must be in lower case.
        QTest::newRow("upper-case sha256") << m("1.0.0", "b.tar.gz", sha.toUpper().replace('A', 'F'), 10, sig) << 0 << no_file;
        QTest::newRow("absolute path") << m("1.0.0", "/b.tar.gz", sha, 10, sig) << 0 << wrong;
        QTest::newRow("scheme") << m("1.0.0", "https://elsewhere.invalid/b.tar.gz", sha, 10, sig) << 0 << wrong;
        // Resolved against the release address, a leading "//" would keep the scheme and replace
        // the host.
        QTest::newRow("host-relative") << m("1.0.0", "//elsewhere.invalid/b.tar.gz", sha, 10, sig) << 0 << wrong;
        // "a/.." cancels out and the second ".." leads above the folder the manifest is in.
        QTest::newRow("climbing") << m("1.0.0", "a/../../b.tar.gz", sha, 10, sig) << 0 << wrong;
        // One byte over the limit. The size stated in the manifest is enough to refuse, so nothing
        // that large has to be served.
        QTest::newRow("too big") << m("1.0.0", "b.tar.gz", sha, HomeInstall::MAX_BUNDLE + 1, sig) << 0 << wrong;
        QTest::newRow("no signature") << m("1.0.0", "b.tar.gz", sha, 10, "") << 0 << wrong;
    }
    void bad_manifests_download_nothing() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, text);
        _release->set_raw(QStringLiteral("/home/latest.json"), body, "application/json");
        if (status)
            _release->set_status(QStringLiteral("/home/latest.json"), status);
        HomeInstall install;
        const QList<QVariant> done = run(install);
        QCOMPARE(done, (QList<QVariant>{false, text}));
        // Back to idle and not in a failed state of its own; the text in the signal is what tells
        // the failure.
        QCOMPARE(install.state(), QStringLiteral("idle"));
        QCOMPARE(_release->hits(QStringLiteral("/home/b.tar.gz")), 0);
        QVERIFY(!QFileInfo::exists(data(QStringLiteral("releases/1.0.0"))));
    }

    void a_bad_download_is_deleted_and_not_unpacked_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::newRow("wrong hash") << "hash" << INVALID_FILE;
        QTest::newRow("signed with another key") << "sig" << INVALID_FILE;
        QTest::newRow("404") << "404" << "설치 파일을 받지 못했어요 (404). 잠시 뒤 다시 시도해 주세요.";
    }
    void a_bad_download_is_deleted_and_not_unpacked() {
        QFETCH(QString, how);
        QFETCH(QString, text);
        // Starts from a valid bundle and entry, so that the one thing changed below is the reason
        // for the refusal.
        const QByteArray bytes = bundle(QStringLiteral("1.0.0"), QStringLiteral("up"));
        QJsonObject entry = publish(bytes);
        // 64 digits are well formed and pass the manifest check, so the mismatch shows only after
        // the bytes have arrived.
        if (how == QLatin1String("hash"))
            entry.insert(QStringLiteral("sha256"), QString(64, QLatin1Char('0')));
        // The hash still fits the bytes, which leaves the signature check as the one that has to
        // refuse.
        if (how == QLatin1String("sig"))
            entry.insert(QStringLiteral("sig"), _release->sign(bytes, true));
        if (how == QLatin1String("404"))
            _release->set_status(QStringLiteral("/home/bundle.tar.gz"), 404);
        manifest(QStringLiteral("1.0.0"), entry);
        HomeInstall install;
        QCOMPARE(run(install), (QList<QVariant>{false, text}));
        // The places an install writes to are checked one by one: the downloaded archive, the
        // release folder, its partial form and the log. A log would mean that the installer
        // program had run.
        QVERIFY(!QFileInfo::exists(data(QStringLiteral("releases/.1.0.0.tar.gz"))));
        QVERIFY(!QFileInfo::exists(data(QStringLiteral("releases/1.0.0"))));
        QVERIFY(!QFileInfo::exists(data(QStringLiteral("releases/1.0.0.partial"))));
        QVERIFY(!QFileInfo::exists(data(QStringLiteral("logs/setup.log"))));
    }

    // A bundle naming another release, or with names or links leaving the folder, installs nothing and
    // leaves the earlier release and `current` as they were.
    void bundles_that_are_refused_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("RELEASE names another version") << "mismatch";
        QTest::newRow("a ../ name") << "dotdot";
        QTest::newRow("an absolute name") << "absolute";
        QTest::newRow("a link leaving the folder") << "link";
    }
    void bundles_that_are_refused() {
        QFETCH(QString, kind);
        // An earlier release with `current` pointing to it, as on a machine that already has an
        // install.
        QVERIFY(QDir().mkpath(data(QStringLiteral("releases/0.9.0/quorvel"))));
        QVERIFY(QFile::link(data(QStringLiteral("releases/0.9.0/quorvel")), data(QStringLiteral("current"))));
        // Names the version the manifest gives, so the three hand-made archives are refused for
        // their entries and not for a version mismatch.
        const QByteArray release = QJsonDocument(QJsonObject{{QStringLiteral("version"), QStringLiteral("1.0.0")}}).toJson();
        QByteArray bytes;
        // The bundle says 1.0.1 while `publish` announces its default, 1.0.0.
        if (kind == QLatin1String("mismatch"))
            bytes = bundle(QStringLiteral("1.0.1"), QStringLiteral("up"));
        else if (kind == QLatin1String("dotdot"))
            bytes = ReleaseStub::make_raw_tar_gz({{QStringLiteral("quorvel/RELEASE"), release, {}},
                                                  {QStringLiteral("quorvel/../../escaped"), "x", {}}});
        else if (kind == QLatin1String("absolute"))
            bytes = ReleaseStub::make_raw_tar_gz({{QStringLiteral("quorvel/RELEASE"), release, {}},
                                                  {_tmp.filePath(QStringLiteral("abs")), "x", {}}});
        else
            bytes = ReleaseStub::make_raw_tar_gz({{QStringLiteral("quorvel/RELEASE"), release, {}},
                                                  {QStringLiteral("quorvel/home"), {}, QStringLiteral("/tmp")}});
        // An empty archive would also fail to unpack, and the test would then pass without having
        // tried the bad name.
        QVERIFY(!bytes.isEmpty());
        // Hash, size and signature fit these bytes, so the download is accepted and the refusal
        // comes from looking into the archive.
        publish(bytes);
        HomeInstall install;
        QCOMPARE(run(install), (QList<QVariant>{false, CANNOT_UNPACK}));
        QVERIFY(!QFileInfo::exists(data(QStringLiteral("releases/1.0.0"))));
        QVERIFY(!QFileInfo::exists(data(QStringLiteral("releases/1.0.0.partial"))));
        QVERIFY(!QFileInfo::exists(data(QStringLiteral("releases/.1.0.0.tar.gz"))));
        QVERIFY(!QFileInfo::exists(data(QStringLiteral("escaped"))));
        QVERIFY(!QFileInfo::exists(_tmp.filePath(QStringLiteral("abs"))));
        QVERIFY(QFileInfo(data(QStringLiteral("releases/0.9.0/quorvel"))).isDir());
        // The link still leads to 0.9.0, so a refused update leaves the earlier release in use.
        QCOMPARE(QFileInfo(data(QStringLiteral("current"))).symLinkTarget(), data(QStringLiteral("releases/0.9.0/quorvel")));
    }

    void installer_outcomes_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::newRow("up and exit 0") << "up" << true << "";
        // The message takes the last line of output that is not blank, trimmed: from "first line",
        // "  disk is full  " and an empty line it is "disk is full". An exit code of 0 does not
        // count as success unless the link is up.
        QTest::newRow("exit 0 without up") << "noup" << false << "설치하지 못했어요.\ndisk is full";
        QTest::newRow("up, then a failing exit") << "up-fails" << false << "설치하지 못했어요.\nlaunch agent failed";
    }
    void installer_outcomes() {
        QFETCH(QString, kind);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        publish(bundle(QStringLiteral("1.0.0"), kind));
        HomeInstall install;
        QSignalSpy steps(&install, &HomeInstall::progress);
        QCOMPARE(run(install), (QList<QVariant>{ok, message}));
        // Success stays visible as "done", while a failure goes back to "idle".
        QCOMPARE(install.state(), ok ? QStringLiteral("done") : QStringLiteral("idle"));
        QCOMPARE(steps.first().first().toString(), QStringLiteral("설치할 버전을 확인하는 중이에요"));
        QCOMPARE(steps.last().first().toString(), QStringLiteral("설치하는 중이에요"));
        for (const QList<QVariant>& s : steps) {
            const QString t = s.first().toString();
            // Takes the last word, cuts the percent sign and builds the text again from the
            // number. "37%" gives 37 and the same text; "3.5%" would turn into 0 and fail, so
            // whole numbers alone pass.
            if (t.startsWith(QStringLiteral("설치 파일을 받는 중이에요... ")))
                QCOMPARE(t, QStringLiteral("설치 파일을 받는 중이에요... %1%").arg(t.section(u' ', -1).chopped(1).toInt()));
        }
        // Checked for the failing kinds as well: `current` is switched to the new release before
        // the installer's outcome is known and is not switched back.
        QCOMPARE(QFileInfo(data(QStringLiteral("current"))).symLinkTarget(), data(QStringLiteral("releases/1.0.0/quorvel")));
        QVERIFY(!QFileInfo::exists(data(QStringLiteral("releases/.1.0.0.tar.gz"))));
        if (kind == QLatin1String("up")) {
            QFile log(data(QStringLiteral("logs/setup.log")));
            QVERIFY(log.open(QIODevice::ReadOnly));
            // The installer is called with the argument "install" and gets the language and the
            // login timeout through its environment. The trimming removes the line break added by
            // `echo`.
            QCOMPARE(log.readAll().trimmed(), QByteArray("install ko 1800"));
        }
    }

    // One need_login per distinct address; cancel kills the installer and emits nothing.
    void login_and_cancel_during_the_installer() {
        publish(bundle(QStringLiteral("1.0.0"), QStringLiteral("login")));
        HomeInstall install;
        QSignalSpy login(&install, &HomeInstall::need_login);
        QSignalSpy done(&install, &HomeInstall::finished);
        install.start();
        // The second signal is due about two seconds into the script, after a has been written
        // twice. That it carries b shows that the repeated address was not announced again.
        QTRY_COMPARE_WITH_TIMEOUT(login.size(), 2, 10000);
        QCOMPARE(login.at(0).first().toString(), QStringLiteral("https://login.invalid/a"));
        QCOMPARE(login.at(1).first().toString(), QStringLiteral("https://login.invalid/b"));
        QCOMPARE(install.login_url(), QStringLiteral("https://login.invalid/b"));
        QVERIFY(install.busy());
        install.cancel();
        // The state changes within `cancel` itself, without waiting for the process to end.
        QCOMPARE(install.state(), QStringLiteral("idle"));
        // Leaves the event loop time to deliver the end of the killed process, which must not turn
        // into a `finished`.
        QTest::qWait(1200);
        QVERIFY(done.isEmpty());
    }

    // A cancel while the manifest or the bundle is on its way: the late answer starts nothing.
    void cancel_before_the_answers_data() {
        QTest::addColumn<QString>("held");
        QTest::newRow("manifest") << "/home/latest.json";
        QTest::newRow("bundle") << "/home/bundle.tar.gz";
    }
    void cancel_before_the_answers() {
        QFETCH(QString, held);
        publish(bundle(QStringLiteral("1.0.0"), QStringLiteral("up")));
        // Held before the start, so the request stays open at the stub until `release` lets the
        // answer go.
        _release->hold(held);
        HomeInstall install;
        QSignalSpy done(&install, &HomeInstall::finished);
        QSignalSpy steps(&install, &HomeInstall::progress);
        install.start();
        // Cancelling before the request has arrived would test a different case, so this waits
        // until the stub holds it.
        QTRY_COMPARE(_release->waiting(held), 1);
        install.cancel();
        QCOMPARE(install.state(), QStringLiteral("idle"));
        QVERIFY(!install.busy());
        // Counted after the cancel: from here on not one more progress text may come, even when
        // the held answer arrives.
        const qsizetype before = steps.size();
        _release->release(held);
        QTest::qWait(800);
        QVERIFY(done.isEmpty());
        QCOMPARE(steps.size(), before);
        // With the manifest held, the bundle must never be asked for. With the bundle held, the
        // one request was already out before the cancel, and no second one may follow.
        QCOMPARE(_release->hits(QStringLiteral("/home/bundle.tar.gz")), held.endsWith(QLatin1String("latest.json")) ? 0 : 1);
        QVERIFY(!QFileInfo::exists(data(QStringLiteral("releases/1.0.0"))));
        // Started again, it runs to the end.
        QCOMPARE(run(install), (QList<QVariant>{true, QString()}));
    }

    // The connect screen's `pc` page, driven through its buttons.
    void pc_page_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("installed") << "up";
        QTest::newRow("failed") << "noup";
    }
    void pc_page() {
        QFETCH(QString, kind);
        publish(bundle(QStringLiteral("1.0.0"), kind));
        AppPaths::set_user_dir(_tmp.filePath(QStringLiteral("user")));
        // The factories have to be replaced before the panel is made: credentials then stay in
        // memory and there is no link backend.
        ConnectPanel::store_factory = [] { return std::make_unique<MemoryStore>(); };
        ConnectPanel::link_factory = [] { return std::unique_ptr<LinkBackend>(); };
        // Needed while the panel is constructed and removed right after, so that it does not reach
        // later tests in this process.
        qputenv("OFFICE_FAKE_PC", "1");
        ConnectPanel panel;
        qunsetenv("OFFICE_FAKE_PC");
        panel.resize(800, 700);
        panel.show();
        QTRY_COMPARE(panel.page(), QStringLiteral("pc"));
        QCOMPARE(panel.title_text(), QStringLiteral("이 Mac을 집 PC로"));
        // Finds a button by its exact text and only if it is visible, so a null result means "not
        // on the page", whether it is hidden or absent.
        auto button = [&panel](const QString& text) -> QPushButton* {
            for (QPushButton* b : panel.findChildren<QPushButton*>())
                if (b->text() == text && b->isVisible())
                    return b;
            return nullptr;
        };
        QVERIFY(button(QStringLiteral("돌아가기")));
        QVERIFY(!button(QStringLiteral("로그인 창 다시 열기")));
        // Kept as a pointer because the text of this one button changes with the state; looking it
        // up by its old text would fail after the click.
        QPushButton* main = button(QStringLiteral("설치하기"));
        QVERIFY(main);
        QTest::mouseClick(main, Qt::LeftButton);
        // Checked straight after the click: the button is disabled at once, so a second click
        // cannot start another install.
        QCOMPARE(main->text(), QStringLiteral("설치하는 중"));
        QVERIFY(!main->isEnabled());
        if (kind == QLatin1String("up")) {
            QTRY_COMPARE_WITH_TIMEOUT(panel.title_text(), QStringLiteral("이 Mac이 집 PC가 됐어요"), 15000);
            QCOMPARE(main->text(), QStringLiteral("출근하기"));
            QVERIFY(main->isEnabled());
            // Once installed, there is nothing left to go back from, and the main button becomes
            // the way on to the home page.
            QVERIFY(!button(QStringLiteral("돌아가기")));
            QCOMPARE(panel.status_text(), QString());
            QTest::mouseClick(main, Qt::LeftButton);
            QCOMPARE(panel.page(), QStringLiteral("home"));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(main->text(), QStringLiteral("다시 시도"), 15000);
            // The installer's own message is followed by a line with the path of the log, so the
            // user can find the full output.
            QCOMPARE(panel.status_text(), QStringLiteral("설치하지 못했어요.\ndisk is full\n기록: ") + data(QStringLiteral("logs/setup.log")));
            QVERIFY(main->isEnabled());
            // Tried again and left with "돌아가기" while it runs: cancelled, back home.
            QTest::mouseClick(main, Qt::LeftButton);
            // Makes sure the second try is really running, as going back from an idle page would
            // prove nothing about the cancel.
            QVERIFY(panel.home_install()->busy());
            QTest::mouseClick(button(QStringLiteral("돌아가기")), Qt::LeftButton);
            QCOMPARE(panel.page(), QStringLiteral("home"));
            QCOMPARE(panel.home_install()->state(), QStringLiteral("idle"));
        }
    }
};

QTEST_MAIN(TestHomeInstall)
#include "tst_home_install.moc"
