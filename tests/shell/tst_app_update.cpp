// The app's self-update: the version order, the update bar's rules, the download with its checks
// against the stand-in release service, the Android install answers, the clean-up at start-up, and the
// Linux replacer script run for real in a temporary folder.
#include "core/android_plugin.h"
#include "core/code_signature.h"
#include "core/web_link.h"
#include "release/release_stub.h"
#include "shell_fixture.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <signal.h>

namespace {

QString version_of_app() {
    // QUORVEL_VERSION has to be defined as a string literal, because QStringLiteral builds its
    // data at compile time.
    return QStringLiteral(QUORVEL_VERSION);
}

// Builds a status in the shape the home server sends: the version, and the files keyed by platform
// name. A platform missing from `files` has nothing to install.
QJsonObject offer(const QString& version, const QJsonObject& files) {
    return {{QStringLiteral("app"), QJsonObject{{QStringLiteral("version"), version}, {QStringLiteral("files"), files}}},
            {QStringLiteral("state"), QString()},
            {QStringLiteral("latest"), QString()}};
}

// A file that is missing or cannot be opened reads as empty, so this cannot show that a file
// exists; the tests ask QFileInfo for that.
QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool write_file(const QString& path, const QByteArray& bytes, bool exec = false) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as a failure, so a test never goes on with half a file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    // Closing flushes the buffered bytes, so a script is complete on disk before another process
    // reads or runs it.
    f.close();
    if (exec)
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    return true;
}

// A start script that leaves a marker in the folder it starts in.
QByteArray start_script(const QByteArray& marker) {
    // The marker is a relative name, so it lands in the working folder of whoever runs the script.
    // Finding it in the app folder shows both that the app was started and where.
    return "#!/bin/sh\necho started > " + marker + "\n";
}

} // namespace

class TestAppUpdate : public QObject {
    Q_OBJECT

    HomeFixture _home;
    // The home stub only announces an offer; this second server holds the files and signs them. A
    // test has to prepare both.
    std::unique_ptr<ReleaseStub> _release;
    QList<QUrl> _opened;
    QList<QStringList> _started; // program first, then its arguments
    int _quits = 0;
    // What the replaced start_detached returns. Set to false, it plays a system that cannot start
    // the replacer; the attempt is still recorded in _started.
    bool _start_ok = true;

    // Returns a connected, visible shell whose process start and quit are replaced by recorders.
    // The recorders capture this test object, and the caller owns the shell, which ends with the
    // test function before cleanup() runs.
    std::unique_ptr<Main> shell(const QString& platform = QStringLiteral("linux")) {
        auto m = connected_main(*_home.stub);
        // bar_showing() relies on isVisible(), which is false for a child of a window that is not
        // shown.
        m->show();
        (void)QTest::qWaitForWindowExposed(m.get());
        // Set only once the shell is connected, so an offer the server already held may have been
        // judged for the platform the test really runs on. Tests for another platform send their
        // offer afterwards.
        m->update_platform = platform;
        m->start_detached = [this](const QString& program, const QStringList& args) {
            _started.append(QStringList{program} + args);
            return _start_ok;
        };
        // Counts the request; a real quit would end the test program.
        m->quit_app = [this] { ++_quits; };
        return m;
    }

    // A deployed Linux app folder outside any build tree; the path of its executable.
    QString deployed_app() {
        const QString exe = _home.dir.filePath(QStringLiteral("app/Quorvel.x86_64"));
        // The content is never run, since start_detached is replaced; only the path matters, as it
        // decides whether the app counts as deployed.
        write_file(exe, "old", true);
        return exe;
    }

    // The bar may not have been created yet, and no bar counts as not showing.
    static bool bar_showing(const Main& m) { return m.update_bar && m.update_bar->isVisible(); }
    static QString bar_text(const Main& m) { return m._update_label ? m._update_label->text() : QString(); }

private slots:
    void init() {
        _home.start();
        _release = std::make_unique<ReleaseStub>(ReleaseStub::Options{});
        QVERIFY(_release->listen());
        // Downloads are checked against this key, so it has to be the stub's own before any button
        // is pressed. Otherwise even a good release would be refused.
        CodeSignature::set_trusted_key(_release->public_key());
        _opened.clear();
        _started.clear();
        _quits = 0;
        _start_ok = true;
        // Records the address so that no browser opens during the tests.
        WebLink::opener = [this](const QUrl& url) { _opened.append(url); };
    }
    void cleanup() {
        // The opener captures this object and is shared by the whole program, so it is cleared and
        // not left behind.
        WebLink::opener = {};
        CodeSignature::set_trusted_key({});
        _release.reset();
        // Deletes the folder, but the QTemporaryDir object lives as long as the test class, so the
        // next init() uses the same path again.
        _home.stop();
    }

    void ver_newer_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("newer");
        // Parts compare as numbers. Compared as text, "1.2.10" would come before "1.2.9".
        QTest::newRow("1.2.10 > 1.2.9") << "1.2.10" << "1.2.9" << true;
        QTest::newRow("fourth part never counts") << "1.2.3.4" << "1.2.3" << false;
        QTest::newRow("2.0 > 1.9.9") << "2.0" << "1.9.9" << true;
        QTest::newRow("equal") << "1.2.3" << "1.2.3" << false;
        QTest::newRow("older") << "1.2.2" << "1.2.3" << false;
        QTest::newRow("missing part is 0") << "1.2" << "1.2.0" << false;
    }
    void ver_newer() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, newer);
        QCOMPARE(Main::_ver_newer(a, b), newer);
    }

    void versions_are_numbers_and_dots_only() {
        QCOMPARE(Main::_version_numbers(QStringLiteral("1.4.2")), (QList<int>{1, 4, 2}));
        QCOMPARE(Main::_version_numbers(QStringLiteral("10")), (QList<int>{10}));
        // An empty list is the answer for a text that is not a version. Nothing is trimmed or
        // skipped: a trailing space, a leading v or an empty part is enough to refuse the whole
        // text.
        for (const char* bad : {"", "9.0.0/../../x", "1.2.3-beta", "1..2", ".1", "1.2.3.4.5", "v1.2", "1.2 "})
            QVERIFY2(Main::_version_numbers(QString::fromLatin1(bad)).isEmpty(), bad);
    }

    // Which offers show the bar, and dismissing it for one version only.
    void bar_rules() {
        auto m = shell();
        const QJsonObject linux_file = _release->add_file(QStringLiteral("a.tar.gz"), "x");
        // The same file entry under another key: only the platform name differs from the good
        // offer, so that alone has to keep the bar away.
        const QJsonObject only_windows{{QStringLiteral("windows"), linux_file}};
        const QJsonObject with_linux{{QStringLiteral("linux"), linux_file}};

        // In order: the running version itself, an older one, no file for this platform, a
        // malformed version and an empty status.
        for (const QJsonObject& status : {offer(version_of_app(), with_linux), offer(QStringLiteral("0.0.1"), with_linux),
                                          offer(QStringLiteral("9.0.0"), only_windows),
                                          offer(QStringLiteral("9.0.0/../../x"), with_linux), QJsonObject()}) {
            _home.stub->set_update_status(status);
            // There is no event for a bar that does not appear, so the test gives the offer a
            // fixed time to arrive before it looks.
            QTest::qWait(100);
            QVERIFY(!bar_showing(*m));
        }

        _home.stub->set_update_status(offer(QStringLiteral("9.0.0"), with_linux));
        QTRY_VERIFY(bar_showing(*m));
        QCOMPARE(bar_text(*m), QStringLiteral("새 앱 버전 9.0.0 가 있어요 (지금 %1).").arg(version_of_app()));
        QCOMPARE(m->_update_btn->text(), QStringLiteral("업데이트"));
        QVERIFY(m->update_bar->geometry().top() >= 0);

        QTest::mouseClick(m->update_bar->findChild<QPushButton*>(QStringLiteral("update_close")), Qt::LeftButton);
        QVERIFY(!bar_showing(*m));
        // The dismissed version is offered once more and must stay hidden, while 9.0.1 below
        // brings the bar back. The dismissal is tied to the version, not to the bar.
        _home.stub->set_update_status(offer(QStringLiteral("9.0.0"), with_linux));
        QTest::qWait(150);
        QVERIFY(!bar_showing(*m));
        _home.stub->set_update_status(offer(QStringLiteral("9.0.1"), with_linux));
        QTRY_VERIFY(bar_showing(*m));
    }

    void no_bar_on_ios_or_for_an_executive() {
        {
            auto m = shell(QStringLiteral("ios"));
            _home.stub->set_update_status(offer(QStringLiteral("9.0.0"), _release->make_app_release(QStringLiteral("9.0.0"))
                                                                             .value(QStringLiteral("app")).toObject()
                                                                             .value(QStringLiteral("files")).toObject()));
            QTest::qWait(150);
            QVERIFY(!bar_showing(*m));
        }
        // A floor where the boss is an executive offers its own company's release: ignored, both the
        // answer after connecting and the event.
        HomeStub::Options options;
        // `demo-key` is the key that connect_to() fills in, so this entry is what makes the boss
        // an executive on this server.
        options.roles.insert(QStringLiteral("demo-key"),
                             QJsonObject{{QStringLiteral("role"), QStringLiteral("exec")}, {QStringLiteral("name"), QStringLiteral("임원")}});
        options.update_status = _release->make_app_release(QStringLiteral("9.0.0"));
        // The first shell ended with its block, so the server it was connected to can be replaced.
        // The options have to be complete here, because the stub is built from them.
        _home.stub = std::make_unique<HomeStub>(options);
        QVERIFY(_home.stub->listen());
        auto m = shell();
        // The role has to be known before the event is sent; otherwise the bar could be judged by
        // the rules for an ordinary boss.
        QTRY_VERIFY(m->is_exec());
        _home.stub->set_update_status(_release->make_app_release(QStringLiteral("9.0.1")));
        QTest::qWait(150);
        QVERIFY(!bar_showing(*m));
    }

    void the_offer_after_connecting_shows_the_bar() {
        HomeStub::Options options;
        // The offer is in place before the shell connects and no event follows, so only the answer
        // after connecting can bring up the bar.
        options.update_status = _release->make_app_release(QStringLiteral("9.2.0"));
        _home.stub = std::make_unique<HomeStub>(options);
        QVERIFY(_home.stub->listen());
        auto m = shell();
        QTRY_VERIFY(bar_showing(*m));
    }

    // A deployed app: the download is checked, the replacer started with its arguments, the app quits;
    // a second press reuses the good file.
    void desktop_update_downloads_checks_and_starts_the_replacer() {
        auto m = shell();
        // Without this the shell would see the test's own executable and open the download page,
        // as in development_run_opens_the_download_page().
        m->update_exe = deployed_app();
        const QJsonObject status = _release->make_app_release(QStringLiteral("9.0.0"));
        _home.stub->set_update_status(status);
        QTRY_VERIFY(bar_showing(*m));

        // The first press downloads and checks the file, then fails at the last step. That leaves
        // a good archive for the second press to find.
        _start_ok = false;
        QTest::mouseClick(m->_update_btn, Qt::LeftButton);
        QTRY_COMPARE(bar_text(*m), QStringLiteral("교체를 시작하지 못했습니다. 내려받기 페이지에서 새 앱을 받아 주세요."));
        const QString path = QStringLiteral("/files/quorvel-9.0.0-linux.tar.gz");
        QCOMPARE(_release->hits(path), 1);
        const QString archive = QDir(Main::_update_dir()).absoluteFilePath(QStringLiteral("quorvel-9.0.0-linux.tar.gz"));
        QVERIFY(QFileInfo::exists(archive));
        // Only the finished archive may remain; a leftover `.tmp` would mean the download was not
        // completed under its final name.
        QVERIFY(!QFileInfo::exists(archive + QStringLiteral(".tmp")));

        _start_ok = true;
        QVERIFY(m->_update_btn->isEnabled());
        QTest::mouseClick(m->_update_btn, Qt::LeftButton);
        // Checked right after the click, without waiting: the reused file needs no network, so the
        // replacer is started within the click itself.
        QCOMPARE(_release->hits(path), 1); // reused, not fetched again
        // The failed start counts too, so two entries mean exactly one per press.
        QCOMPARE(_started.size(), 2);
        const QString dir = QFileInfo(Main::_update_dir()).absoluteFilePath();
        // The order is the one the script reads: platform, process id, archive, app folder, log.
        // replacer_script() passes the same five, so a change here has to be made in the script
        // and in both tests.
        QCOMPARE(_started.last(), (QStringList{QStringLiteral("/bin/sh"), dir + QStringLiteral("/replace.sh"),
                                               QStringLiteral("linux"), QString::number(QCoreApplication::applicationPid()),
                                               archive, QFileInfo(m->update_exe).absolutePath(),
                                               dir + QStringLiteral("/replace.log")}));
        QCOMPARE(read_all(dir + QStringLiteral("/replace.sh")), Main::_replacer_sh().toUtf8());
        QCOMPARE(bar_text(*m), QStringLiteral("새 버전으로 바꾸는 중이에요. quorvel 가 잠깐 꺼졌다가 새 버전으로 다시 열려요."));
        // The quit is not part of the click but comes later from the event loop, after the text
        // about the restart has been set.
        QCOMPARE(_quits, 0);
        QTRY_COMPARE(_quits, 1);
    }

    // Every failing download ends with its text, the button enabled and no file left.
    void failed_downloads_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        // One text serves every file that arrived but failed a check; the other rows fail before
        // there is a file to check.
        const QString invalid = QStringLiteral("받은 파일이 올바르지 않아 설치하지 않았어요. 다시 눌러 주세요.");
        QTest::newRow("404") << "404" << "받지 못했습니다 (404). 다시 눌러 주세요.";
        QTest::newRow("wrong hash") << "hash" << invalid;
        QTest::newRow("signed with another key") << "sig" << invalid;
        QTest::newRow("no signature") << "nosig" << invalid;
        QTest::newRow("larger than its offer says") << "size" << invalid;
        // A redirect to a different host name is not followed, even on the same machine and port,
        // so the 302 itself is reported as the failure.
        QTest::newRow("redirect to another host") << "redirect" << "받지 못했습니다 (302). 다시 눌러 주세요.";
        QTest::newRow("plain http to another computer") << "http" << "받기를 시작하지 못했습니다.";
    }
    void failed_downloads() {
        QFETCH(QString, how);
        QFETCH(QString, text);
        auto m = shell();
        m->update_exe = deployed_app();
        const QByteArray bytes = ReleaseStub::make_tar_gz({{QStringLiteral("VERSION"), "9\n"}});
        // Starts from a complete, valid entry. Each row then spoils one thing, so the expected
        // text can only come from that check.
        QJsonObject file = _release->add_file(QStringLiteral("u.tar.gz"), bytes);
        if (how == QLatin1String("404"))
            _release->set_status(QStringLiteral("/files/u.tar.gz"), 404);
        // The replacement has the 64 digits of a SHA-256, so it fails on the comparison and not on
        // its length.
        if (how == QLatin1String("hash"))
            file.insert(QStringLiteral("sha256"), QString(64, QLatin1Char('0')));
        if (how == QLatin1String("sig"))
            file.insert(QStringLiteral("sig"), _release->sign(bytes, true));
        // A missing signature has to be refused like a wrong one, not taken as nothing to check.
        if (how == QLatin1String("nosig"))
            file.remove(QStringLiteral("sig"));
        // The offer names half the real length, so the server sends more bytes than announced.
        if (how == QLatin1String("size"))
            file.insert(QStringLiteral("size"), bytes.size() / 2);
        if (how == QLatin1String("redirect"))
            _release->set_redirect(QStringLiteral("/files/u.tar.gz"),
                                   QStringLiteral("http://localhost:%1/files/u.tar.gz").arg(_release->port()));
        if (how == QLatin1String("http"))
            file.insert(QStringLiteral("url"), QStringLiteral("http://example.com/u.tar.gz"));
        _home.stub->set_update_status(offer(QStringLiteral("9.0.0"), {{QStringLiteral("linux"), file}}));
        QTRY_VERIFY(bar_showing(*m));
        QTest::mouseClick(m->_update_btn, Qt::LeftButton);
        QTRY_COMPARE(bar_text(*m), text);
        QVERIFY(m->_update_btn->isEnabled());
        QVERIFY(_started.isEmpty());
        // Lists every file whatever its ending, so a partial `.tmp` fails the test just as a kept
        // archive does.
        const QStringList left = QDir(Main::_update_dir()).entryList(QDir::Files);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u',')));
    }

    // A development run (this build's own executable) downloads and checks the release, then opens the
    // download page instead of replacing anything; a bad file opens nothing.
    void development_run_opens_the_download_page() {
        // update_exe is left alone here, so the shell looks at the executable that is really
        // running, which lies in the build folder.
        auto m = shell();
        QJsonObject status = _release->make_app_release(QStringLiteral("9.0.0"));
        _home.stub->set_update_status(status);
        QTRY_VERIFY(bar_showing(*m));
        QTest::mouseClick(m->_update_btn, Qt::LeftButton);
        QTRY_COMPARE(bar_text(*m), QStringLiteral("이 위치의 앱은 자동으로 바꿀 수 없어요. 내려받기 페이지에서 새 앱을 받아 주세요."));
        QCOMPARE(_opened, (QList<QUrl>{QUrl(Main::UPDATE_SITE)}));
        // One request shows that the release was fetched and checked before the page was opened,
        // not skipped because it cannot be installed.
        QCOMPARE(_release->hits(QStringLiteral("/files/quorvel-9.0.0-linux.tar.gz")), 1);
        QVERIFY(_started.isEmpty());
        QCOMPARE(_quits, 0);
    }

    // In a debug build Android asks for a new install through the download page.
    void android_debug_build_points_to_the_download_page() {
        auto m = shell(QStringLiteral("android"));
        _home.stub->set_update_status(_release->make_app_release(QStringLiteral("9.0.0")));
        QTRY_VERIFY(bar_showing(*m));
        QCOMPARE(m->_update_btn->text(), QStringLiteral("설치 방법 보기"));
        QVERIFY(bar_text(*m).startsWith(QStringLiteral("새 앱 버전 9.0.0 가 있어요. 이번 한 번만")));
        QTest::mouseClick(m->_update_btn, Qt::LeftButton);
        // Compared straight after the click: on this path the page opens at once, with no download
        // to wait for.
        QCOMPARE(_opened, (QList<QUrl>{QUrl(Main::UPDATE_SITE)}));
        QCOMPARE(bar_text(*m), QStringLiteral("quorvel 앱을 길게 눌러 [삭제]한 뒤, 열린 페이지에서 새 앱을 받아 설치해 주세요."));
    }

    void install_apk_answers_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("permission") << "permission" << "설정에서 quorvel 의 '이 출처 허용'을 켠 뒤 돌아와 [업데이트]를 다시 눌러 주세요.";
        QTest::newRow("ok") << "ok" << "설치 화면에서 [업데이트]를 눌러 주세요. 끝나면 quorvel 가 새 버전으로 다시 열립니다.";
        // Text after `error: ` is shown to the user when it is Korean; any other reason is
        // replaced by a general sentence, as in the next row.
        QTest::newRow("korean reason") << "error: 저장 공간이 부족해요" << "설치 화면을 열지 못했습니다: 저장 공간이 부족해요";
        QTest::newRow("other reason") << "error: io failure" << "설치 화면을 열지 못했습니다. 잠시 뒤에 다시 눌러 주세요.";
    }
    void install_apk_answers() {
        QFETCH(QString, answer);
        QFETCH(QString, text);
        FakeAndroidPlugin plugin;
        plugin.set_answer(QStringLiteral("installApk"), answer);
        AndroidPlugin::set_shared(&plugin);
        auto m = shell(QStringLiteral("android"));
        _home.stub->set_update_status(_release->make_app_release(QStringLiteral("9.0.0")));
        QTRY_VERIFY(bar_showing(*m));
        m->_install_apk(QStringLiteral("update/quorvel-9.0.0.apk"));
        // The plugin is a local variable, and a failing QCOMPARE returns from the function at
        // once. Taking it out of the shared place first means no later test can reach a destroyed
        // object.
        AndroidPlugin::set_shared(nullptr);
        QCOMPARE(bar_text(*m), text);
        QCOMPARE(plugin.calls().size(), 1);
        // The shell was given a relative path and has to turn it into an absolute one for the
        // plugin. The file need not exist, as the plugin is a fake.
        QCOMPARE(plugin.calls().first().args.first().toString(), QFileInfo(QStringLiteral("update/quorvel-9.0.0.apk")).absoluteFilePath());
    }

    // The clean-up is for the start of a run; a screen built again (a language change) keeps a download.
    void a_screen_built_again_keeps_a_download() {
        // Run on its own, this test makes the program's first Main here, and that one may do the
        // clean-up for the run. The download is therefore written after it and before the second.
        auto first = std::make_unique<Main>();
        const QString kept = QDir(Main::_update_dir()).filePath(QStringLiteral("quorvel-9.0.0-linux.tar.gz"));
        QVERIFY(write_file(kept, "x"));
        first.reset();
        Main again;
        QVERIFY(QFileInfo::exists(kept));
        QFile::remove(kept);
    }

    void cleanup_keeps_only_the_log_and_other_files() {
        const QString dir = Main::_update_dir();
        // One name for each kind that is cleared (packages, partial downloads, both replacer
        // scripts), then the two that must stay.
        for (const char* name : {"a.apk", "b.tmp", "c.zip", "d.tar.gz", "replace.ps1", "replace.sh", "replace.log", "notes.txt"})
            QVERIFY(write_file(QDir(dir).filePath(QString::fromLatin1(name)), "x"));
        Main::_cleanup_update_files();
        // Compares the whole sorted listing, so a file deleted by mistake fails as surely as one
        // left over.
        QCOMPARE(QDir(dir).entryList(QDir::Files, QDir::Name), (QStringList{QStringLiteral("notes.txt"), QStringLiteral("replace.log")}));
    }

    // The Linux replacer, run for real: a fake app folder, a short-lived process as the app.
    void replacer_script_data() {
        QTest::addColumn<QString>("archive_kind");
        QTest::addColumn<QString>("log_end");
        QTest::newRow("swap with folders") << "good" << "done";
        QTest::newRow("corrupt archive") << "corrupt" << "error: extract";
        QTest::newRow("name leaving the folder") << "dotdot" << "error: extract";
        QTest::newRow("absolute name") << "absolute" << "error: extract";
        QTest::newRow("link leaving the folder") << "link" << "error: extract";
        // The archive is good and unpacks, so this row gets as far as changing the app folder and
        // is the one that exercises the way back.
        QTest::newRow("copy fails, old files back") << "clash" << "error: copy (restored)";
    }
    void replacer_script() {
        QFETCH(QString, archive_kind);
        QFETCH(QString, log_end);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString target = tmp.filePath(QStringLiteral("app"));
        QVERIFY(write_file(target + QStringLiteral("/Quorvel.x86_64"), start_script("started-old"), true));
        // Not part of the new release. It has to survive in every row, because the new files are
        // laid over the folder and do not replace it as a whole.
        QVERIFY(write_file(target + QStringLiteral("/plugins/old.so"), "old plugin"));
        QVERIFY(write_file(target + QStringLiteral("/settings.ini"), "keep"));
        // A folder where the release has a file of the same name makes the copy fail part-way.
        if (archive_kind == QLatin1String("clash"))
            QVERIFY(QDir().mkpath(target + QStringLiteral("/VERSION")));
        else
            QVERIFY(write_file(target + QStringLiteral("/VERSION"), "old"));

        QByteArray archive;
        const QMap<QString, QByteArray> good{{QStringLiteral("Quorvel.x86_64"), start_script("started-new")},
                                             {QStringLiteral("VERSION"), "new"},
                                             {QStringLiteral("plugins/platforms/libq.so"), "new plugin"}};
        // The executable is packed with mode 0644, without the right to run, so the script has to
        // set that right itself for the new app to start.
        if (archive_kind == QLatin1String("good") || archive_kind == QLatin1String("clash"))
            archive = ReleaseStub::make_tar_gz(good, {{QStringLiteral("Quorvel.x86_64"), 0644}});
        else if (archive_kind == QLatin1String("corrupt"))
            archive = "not an archive at all";
        else if (archive_kind == QLatin1String("dotdot"))
            archive = ReleaseStub::make_raw_tar_gz({{QStringLiteral("VERSION"), "new", {}}, {QStringLiteral("../x"), "escaped", {}}});
        else if (archive_kind == QLatin1String("absolute"))
            archive = ReleaseStub::make_raw_tar_gz({{tmp.filePath(QStringLiteral("abs")), "escaped", {}}});
        else
            archive = ReleaseStub::make_raw_tar_gz({{QStringLiteral("VERSION"), "new", {}}, {QStringLiteral("etc"), {}, QStringLiteral("/etc")}});
        QVERIFY(!archive.isEmpty());
        const QString archive_path = tmp.filePath(QStringLiteral("update/quorvel-9.0.0-linux.tar.gz"));
        QVERIFY(write_file(archive_path, archive));
        const QString script = tmp.filePath(QStringLiteral("update/replace.sh"));
        QVERIFY(write_file(script, Main::_replacer_sh().toUtf8()));
        const QString log = tmp.filePath(QStringLiteral("update/replace.log"));

        // The app: a process that is not this test's child (a child would stay a zombie, alive to
        // `kill -0`, while this test waits for the script).
        QProcess spawn;
        // The shell prints the id of `sleep` and ends, which leaves `sleep` to be reaped
        // elsewhere. Its output goes to /dev/null so that it does not hold open the pipe the id is
        // read from.
        spawn.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.6 >/dev/null 2>&1 & echo $!")});
        QVERIFY(spawn.waitForFinished(5000));
        const QString app_pid = QString::fromLatin1(spawn.readAllStandardOutput()).trimmed();
        QVERIFY(app_pid.toInt() > 0);
        QProcess sh;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Gives the script a temporary folder of its own, so the test can check below that nothing
        // is left in it.
        env.insert(QStringLiteral("TMPDIR"), tmp.filePath(QStringLiteral("t")));
        QVERIFY(QDir().mkpath(tmp.filePath(QStringLiteral("t"))));
        sh.setProcessEnvironment(env);
        sh.start(QStringLiteral("/bin/sh"), {script, QStringLiteral("linux"), app_pid, archive_path, target, log});
        QVERIFY(sh.waitForFinished(30000));
        // The exit code is 0 in the failing rows too; success or failure is told only by the last
        // line of the log.
        QCOMPARE(sh.exitCode(), 0);
        // Signal 0 delivers nothing and only asks whether the process exists, so a non-zero answer
        // means that the app had ended before the script did.
        QVERIFY(::kill(app_pid.toInt(), 0) != 0); // it waited for the app to end
        const QStringList lines = QString::fromUtf8(read_all(log)).trimmed().split(u'\n');
        QVERIFY2(lines.first().contains(QStringLiteral(" start linux ") + target), qPrintable(lines.first()));
        QCOMPARE(lines.last(), log_end);
        QCOMPARE(QDir(tmp.filePath(QStringLiteral("t"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        // This is where `../x` would land if unpacked in the app folder; the next check is the
        // full path used by the absolute row.
        QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("x"))));
        QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("abs"))));
        QCOMPARE(read_all(target + QStringLiteral("/settings.ini")), QByteArray("keep"));
        QCOMPARE(read_all(target + QStringLiteral("/plugins/old.so")), QByteArray("old plugin"));
        if (log_end == QLatin1String("done")) {
            QCOMPARE(read_all(target + QStringLiteral("/VERSION")), QByteArray("new"));
            QCOMPARE(read_all(target + QStringLiteral("/plugins/platforms/libq.so")), QByteArray("new plugin"));
            QVERIFY(QFileInfo(target + QStringLiteral("/Quorvel.x86_64")).isExecutable());
            // The archive is removed only after a successful swap. The failing rows below expect
            // it to be still there.
            QVERIFY(!QFileInfo::exists(archive_path));
            // The script may return before the app it started has written its marker, so this
            // waits.
            QTRY_VERIFY(QFileInfo::exists(target + QStringLiteral("/started-new")));
        } else {
            if (archive_kind == QLatin1String("clash"))
                QVERIFY(QFileInfo(target + QStringLiteral("/VERSION")).isDir());
            else
                QCOMPARE(read_all(target + QStringLiteral("/VERSION")), QByteArray("old"));
            // In the clash row this shows that folders created by the broken copy are removed
            // again, not only that old files are put back.
            QVERIFY(!QFileInfo::exists(target + QStringLiteral("/plugins/platforms")));
            QCOMPARE(read_all(target + QStringLiteral("/Quorvel.x86_64")), start_script("started-old"));
            QVERIFY(QFileInfo::exists(archive_path));
            // A failed update still has to leave the user with a running app, so the old one is
            // started again from its own folder.
            QTRY_VERIFY(QFileInfo::exists(target + QStringLiteral("/started-old")));
        }
    }
};

QTEST_MAIN(TestAppUpdate)
#include "tst_app_update.moc"
