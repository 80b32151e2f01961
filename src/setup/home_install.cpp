/*
 * Fetches a release bundle, checks it, unpacks it and runs the installer inside it, one step
 * starting the next from a finished signal. _state goes from idle through manifest, download,
 * extract and install to done; a failure or cancel puts it back to idle. _gen grows with start,
 * cancel and destruction, and the handlers compare it with the value they captured, so a late one
 * from an earlier run does not act on the new one. One timer serves both the download percentage
 * and the watch on the installer, whose progress is read from link/status.json and the log under
 * data_dir.
 */
#include "setup/home_install.h"

#include "core/code_signature.h"
#include "core/lang.h"
#include "core/web_link.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace {

const QString TAR = QStringLiteral("/usr/bin/tar");

// A name in the bundle that stays inside the folder it is unpacked into.
bool name_ok(const QString& name) {
    // Parts are compared whole, so "a/../b" is refused while "a..b" passes. An absolute name or a
    // backslash is refused outright.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    for (const QString& part : name.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

// Every symbolic link under `root` points inside it.
bool links_ok(const QString& root) {
    // The trailing slash makes the prefix test stop at a folder boundary: with the root
    // /x/1.4.20.partial, a target in /x/1.4.20.partial-old does not count as inside.
    const QString top = QFileInfo(root).canonicalFilePath() + QLatin1Char('/');
    // Hidden and System bring in dot files and links whose target is missing. FollowSymlinks is
    // not set, so the walk does not descend through a link to a folder.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        if (!fi.isSymLink())
            continue;
        const QString target = QDir::cleanPath(fi.symLinkTarget());
        if (!target.startsWith(top))
            return false;
    }
    return true;
}

void remove_tree(const QString& path) {
    QFileInfo fi(path);
    // The link test comes first because isFile and isDir look through a link: removing `current`
    // must delete the link itself, not the release folder it leads to. A path that does not exist
    // matches no branch.
    if (fi.isSymLink() || fi.isFile())
        QFile::remove(path);
    else if (fi.isDir())
        QDir(path).removeRecursively();
}

} // namespace

bool HomeInstall::supported() {
    // A set override wins over the platform, whichever value it holds.
    if (supported_override)
        return *supported_override;
#ifdef Q_OS_MACOS
    return true;
#else
    return false;
#endif
}

QString HomeInstall::data_dir() {
    const QString env = qEnvironmentVariable("OFFICE_DATA_DIR");
    return env.isEmpty() ? QDir::home().filePath(QStringLiteral(".office-bridge")) : env;
}

bool HomeInstall::installed() {
    // Judges by the presence of the launch agent's file alone, not by a running server. With
    // QUORVEL_SUFFIX set to "-b", the name looked for is dev.quorvel.server-b.plist.
    const QString dir = qEnvironmentVariable("QUORVEL_PLIST_DIR").isEmpty()
                            ? QDir::home().filePath(QStringLiteral("Library/LaunchAgents"))
                            : qEnvironmentVariable("QUORVEL_PLIST_DIR");
    return QFileInfo::exists(QDir(dir).filePath(QStringLiteral("dev.quorvel.server") +
                                                qEnvironmentVariable("QUORVEL_SUFFIX") + QStringLiteral(".plist")));
}

QString HomeInstall::windows_setup() {
#ifdef Q_OS_WIN
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("wsl/setup-home.ps1"));
    // The empty text stands for "no script here", and run_windows_setup returns false on it.
    return QFileInfo::exists(path) ? QDir::toNativeSeparators(path) : QString();
#else
    return {};
#endif
}

bool HomeInstall::run_windows_setup() {
    const QString script = windows_setup();
    if (script.isEmpty())
        return false;
    QProcess p;
    p.setProgram(QStringLiteral("powershell.exe"));
    p.setArguments({QStringLiteral("-NoProfile"), QStringLiteral("-ExecutionPolicy"), QStringLiteral("Bypass"),
                    QStringLiteral("-File"), script, QStringLiteral("-Lang"), Lang::current()});
#ifdef Q_OS_WIN
    p.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
        args->flags |= 0x00000010; // CREATE_NEW_CONSOLE
    });
#endif
    // True means that the script was launched; it runs on by itself and its outcome is not
    // reported here.
    return p.startDetached();
}

QString HomeInstall::release_base() {
    QString base = RELEASES_URL;
#ifdef QUORVEL_DEBUG_BUILD
    if (!qEnvironmentVariableIsEmpty("QUORVEL_RELEASES_URL"))
        base = qEnvironmentVariable("QUORVEL_RELEASES_URL");
#endif
    // Resolving a relative address replaces what follows the last slash: latest.json against /dl/
    // gives /dl/latest.json, but against /dl it would give /latest.json. The path prefix test in
    // _on_manifest leans on this slash too.
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

// The key under which the manifest's "files" object lists the bundle. It follows the processor
// this program was built for.
QString HomeInstall::platform_key() {
#if defined(Q_PROCESSOR_ARM_64)
    return QStringLiteral("darwin-arm64");
#else
    return QStringLiteral("darwin-amd64");
#endif
}

HomeInstall::HomeInstall(QObject* parent) : QObject(parent) {
    _tick_timer.setInterval(TICK_MS);
    connect(&_tick_timer, &QTimer::timeout, this, &HomeInstall::_tick);
}

HomeInstall::~HomeInstall() {
    ++_gen;
    _stop_children();
}

QString HomeInstall::log_path() const {
    return QDir(data_dir()).filePath(QStringLiteral("logs/setup.log"));
}

void HomeInstall::_fail(const QString& text) {
    // The run is wound down before the signal goes out, so a slot of finished sees an idle object.
    _tick_timer.stop();
    _stop_children();
    _state = QStringLiteral("idle");
    emit finished(false, text);
}

void HomeInstall::_stop_children() {
    if (_reply) {
        // abort emits finished at once; without the disconnect, the handler would take the aborted
        // reply for a result of this run.
        _reply->disconnect(this);
        _reply->abort();
        _reply->deleteLater();
    }
    _reply = nullptr;
    if (_bundle_out) {
        _bundle_out->close();
        delete _bundle_out;
        _bundle_out = nullptr;
    }
    if (_child) {
        _child->disconnect(this);
        if (_child->state() != QProcess::NotRunning) {
            _child->kill();
            _child->waitForFinished(3000);
        }
        // Deletion is deferred because this can be reached from the process's own errorOccurred
        // signal, by way of _fail.
        _child->deleteLater();
    }
    _child = nullptr;
}

void HomeInstall::cancel() {
    // Makes handlers still to come from this run stale. No finished signal is sent, so the caller
    // has to update itself. A half-written bundle can stay on disk; the next download of that
    // version truncates it.
    ++_gen;
    _tick_timer.stop();
    _stop_children();
    _state = QStringLiteral("idle");
}

void HomeInstall::start() {
    if (busy())
        return;
    const int gen = ++_gen;
    _login_seen.clear();
    _state = QStringLiteral("manifest");
    emit progress(tr("설치할 버전을 확인하는 중이에요"));
    const QUrl base(release_base());
    if (!_http)
        _http = new QNetworkAccessManager(this);
    QNetworkRequest request(base.resolved(QUrl(QStringLiteral("latest.json"))));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(MANIFEST_TIMEOUT_MS);
    // A base that source_ok refuses leads to no request and ends in the same message as a missing
    // connection.
    QNetworkReply* reply = CodeSignature::source_ok(base) ? _http->get(request) : nullptr;
    if (!reply) {
        _fail(tr("인터넷에 연결하지 못했어요. 연결을 확인하고 다시 시도해 주세요."));
        return;
    }
    _reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, gen] {
        reply->deleteLater();
        if (gen == _gen && _state == QLatin1String("manifest"))
            _on_manifest(reply);
    });
}

void HomeInstall::_on_manifest(QNetworkReply* reply) {
    // The calling lambda has already scheduled this reply for deletion; clearing the member keeps
    // _fail from aborting it as if it were still running.
    _reply = nullptr;
    // Without an HTTP answer the attribute is absent and status is 0, so a message showing (0)
    // points to the connection rather than the server.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        _fail(tr("설치 파일 정보를 받지 못했어요 (%1). 잠시 뒤 다시 시도해 주세요.").arg(status));
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(reply->read(1 << 20));
    if (!doc.isObject()) {
        _fail(tr("설치 파일 정보를 읽지 못했어요. 잠시 뒤 다시 시도해 주세요."));
        return;
    }
    const QJsonObject manifest = doc.object();
    // The version becomes part of file and folder names below, hence the fixed shape: 1.4.20
    // passes, 1.4 and v1.4.20 do not.
    static const QRegularExpression version_shape(QStringLiteral("^[0-9]{1,4}\\.[0-9]{1,4}\\.[0-9]{1,6}$"));
    static const QRegularExpression sha_shape(QStringLiteral("^[0-9a-f]{64}$"));
    const QJsonObject entry = manifest.value(QStringLiteral("files")).toObject().value(platform_key()).toObject();
    const QString version = manifest.value(QStringLiteral("version")).toString();
    if (entry.isEmpty() || !version_shape.match(version).hasMatch() ||
        !sha_shape.match(entry.value(QStringLiteral("sha256")).toString()).hasMatch()) {
        _fail(tr("이 Mac에 맞는 설치 파일이 없어요."));
        return;
    }
    const QString rel = entry.value(QStringLiteral("url")).toString();
    const QUrl base(release_base());
    const QUrl url = base.resolved(QUrl(rel, QUrl::StrictMode));
    // A missing or fractional size becomes -1 and is refused below. Zero is accepted as unknown:
    // MAX_BUNDLE is then the limit while the body streams in, and no percentage is shown.
    const qint64 size = entry.value(QStringLiteral("size")).toInteger(-1);
    const auto sig = QByteArray::fromBase64Encoding(entry.value(QStringLiteral("sig")).toString().toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    // The address stays under the release base: same scheme, host, port and path prefix.
    const bool url_ok = !rel.isEmpty() && !rel.contains(QLatin1String("://")) && !rel.startsWith(QLatin1Char('/')) &&
                        !rel.contains(QLatin1String("..")) && !rel.contains(QLatin1Char('\\')) && url.isValid() &&
                        url.scheme() == base.scheme() && url.host() == base.host() && url.port() == base.port() &&
                        url.path().startsWith(base.path());
    // The signature's length, 64 bytes once decoded, is tested before the bundle is requested;
    // whether it matches is settled by check_file after the download.
    if (!url_ok || size < 0 || size > MAX_BUNDLE || !sig || sig.decoded.size() != 64) {
        _fail(tr("설치 파일 정보가 올바르지 않아요."));
        return;
    }
    _entry = entry;
    _version = version;
    const QDir releases(QDir(data_dir()).filePath(QStringLiteral("releases")));
    QDir().mkpath(releases.path());
    // Both names lie in releases, next to the final folder, so the unpacked tree can later be put
    // in place by a rename. Version 1.4.20 gives .1.4.20.tar.gz and 1.4.20.partial.
    _bundle = releases.filePath(QStringLiteral(".") + version + QStringLiteral(".tar.gz"));
    _partial = releases.filePath(version + QStringLiteral(".partial"));
    _state = QStringLiteral("download");
    _bundle_out = new QFile(_bundle);
    if (!_bundle_out->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        _fail(tr("설치 파일을 받기 시작하지 못했어요."));
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(IDLE_TIMEOUT_MS);
    QNetworkReply* next = _http->get(request);
    if (!next) {
        _fail(tr("설치 파일을 받기 시작하지 못했어요."));
        return;
    }
    _reply = next;
    _received = 0;
    const int gen = _gen;
    connect(next, &QNetworkReply::readyRead, this, [this, next, gen, size] {
        if (gen != _gen || !_bundle_out)
            return;
        const QByteArray chunk = next->readAll();
        _received += chunk.size();
        // The body is limited to MAX_BUNDLE and to the size the manifest gave.
        if (_received > MAX_BUNDLE || (size > 0 && _received > size) || _bundle_out->write(chunk) != chunk.size())
            next->abort();
    });
    connect(next, &QNetworkReply::finished, this, [this, next, gen] {
        next->deleteLater();
        if (gen == _gen && _state == QLatin1String("download"))
            _on_download(next);
    });
    _tick_timer.start();
    // Shows the first percentage right away rather than after one interval.
    _tick();
}

void HomeInstall::_on_download(QNetworkReply* reply) {
    _tick_timer.stop();
    _reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool complete = reply->error() == QNetworkReply::NoError;
    if (_bundle_out) {
        // Picks up what is left in the reply's buffer. The file is closed before check_file reads
        // it, so that buffered bytes have been written out.
        if (complete)
            _bundle_out->write(reply->readAll());
        _bundle_out->close();
        delete _bundle_out;
        _bundle_out = nullptr;
    }
    if (!complete || status != 200) {
        QFile::remove(_bundle);
        _fail(tr("설치 파일을 받지 못했어요 (%1). 잠시 뒤 다시 시도해 주세요.").arg(status));
        return;
    }
    if (CodeSignature::check_file(_bundle, _entry.value(QStringLiteral("sha256")).toString(),
                                  _entry.value(QStringLiteral("sig")).toString()) != CodeSignature::Result::Ok) {
        QFile::remove(_bundle);
        _fail(tr("받은 파일이 올바르지 않아 설치하지 않았어요. 다시 시도해 주세요."));
        return;
    }
    _list_bundle();
}

// First the names of the bundle are read and checked; only then is it unpacked.
void HomeInstall::_list_bundle() {
    _state = QStringLiteral("extract");
    emit progress(tr("설치 파일을 푸는 중이에요"));
    // Clears what an interrupted unpacking of this version may have left behind.
    remove_tree(_partial);
    QDir().mkpath(_partial);
    auto* tar = new QProcess(this);
    _child = tar;
    const int gen = _gen;
    connect(tar, &QProcess::finished, this, [this, tar, gen](int code, QProcess::ExitStatus how) {
        if (gen != _gen)
            return;
        const QStringList names = QString::fromUtf8(tar->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        tar->deleteLater();
        _child = nullptr;
        // An empty listing fails as well. The 1 passed below is just a non-zero code that sends
        // _after_unpack down its clean-up path.
        bool ok = how == QProcess::NormalExit && code == 0 && !names.isEmpty();
        for (const QString& name : names)
            ok = ok && name_ok(name);
        if (!ok) {
            _after_unpack(1);
            return;
        }
        _unpack();
    });
    connect(tar, &QProcess::errorOccurred, this, [this, gen](QProcess::ProcessError error) {
        // A program that cannot start gives errorOccurred but no finished, while a crash gives
        // both; reacting to FailedToStart alone keeps _after_unpack from running twice.
        if (gen == _gen && error == QProcess::FailedToStart)
            _after_unpack(1);
    });
    tar->start(TAR, {QStringLiteral("-tzf"), _bundle});
}

void HomeInstall::_unpack() {
    auto* tar = new QProcess(this);
    _child = tar;
    const int gen = _gen;
    connect(tar, &QProcess::finished, this, [this, tar, gen](int code, QProcess::ExitStatus how) {
        if (gen != _gen)
            return;
        tar->deleteLater();
        _child = nullptr;
        // After a crash the exit code has no meaning, so 1 stands for failure.
        _after_unpack(how == QProcess::NormalExit ? code : 1);
    });
    connect(tar, &QProcess::errorOccurred, this, [this, gen](QProcess::ProcessError error) {
        if (gen == _gen && error == QProcess::FailedToStart)
            _after_unpack(1);
    });
    // Owners are not kept.
    tar->start(TAR, {QStringLiteral("-xzf"), _bundle, QStringLiteral("-C"), _partial, QStringLiteral("--no-same-owner")});
}

void HomeInstall::_after_unpack(int code) {
    const QString cannot = tr("설치 파일을 풀지 못했어요.");
    // Still set when tar failed to start; the finished handlers clear it before they call.
    if (_child) {
        _child->disconnect(this);
        _child->deleteLater();
        _child = nullptr;
    }
    QFile::remove(_bundle);
    // The name listing does not show where links lead, so they are tested once unpacked, while the
    // tree is still in the .partial folder and `current` is untouched.
    if (code != 0 || !links_ok(_partial)) {
        remove_tree(_partial);
        _fail(cannot);
        return;
    }
    QFile release_file(QDir(_partial).filePath(QStringLiteral("quorvel/RELEASE")));
    const QJsonDocument release = release_file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(release_file.read(65536))
                                                                          : QJsonDocument();
    // The bundle must carry the version the manifest gave, so another release does not end up in
    // this version's folder.
    if (!release.isObject() || release.object().value(QStringLiteral("version")).toString() != _version) {
        remove_tree(_partial);
        _fail(cannot);
        return;
    }
    const QString final_dir = QDir(data_dir()).filePath(QStringLiteral("releases/") + _version);
    // The rename needs the name to be free, so an earlier install of this version goes first.
    remove_tree(final_dir);
    if (!QDir().rename(_partial, final_dir)) {
        remove_tree(_partial);
        _fail(cannot);
        return;
    }
    const QString current = QDir(data_dir()).filePath(QStringLiteral("current"));
    remove_tree(current);
    QFile::link(QDir(final_dir).filePath(QStringLiteral("quorvel")), current);
    _run_installer();
}

void HomeInstall::_run_installer() {
    _state = QStringLiteral("install");
    emit progress(tr("설치하는 중이에요"));
    const QDir data(data_dir());
    data.mkpath(QStringLiteral("logs"));
    {
        // Emptied so that the search in _tick and the line taken in _finish see this run's output;
        // the installer then appends to it.
        QFile log(log_path());
        (void)log.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    // A status left by an earlier run could say "up" and make this run look complete.
    QFile::remove(data.filePath(QStringLiteral("link/status.json")));
    const QString program = data.filePath(QStringLiteral("releases/") + _version + QStringLiteral("/quorvel/home/quorvel"));
    auto* installer = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVEL_LANG"), Lang::current());
    env.insert(QStringLiteral("QUORVEL_LOGIN_TIMEOUT"), QString::number(LOGIN_TIMEOUT_SEC));
    installer->setProcessEnvironment(env);
    // No shell: the program and its argument; its output goes to the end of the log.
    installer->setProcessChannelMode(QProcess::MergedChannels);
    installer->setStandardOutputFile(log_path(), QIODevice::Append);
    installer->setWorkingDirectory(data.path());
    _child = installer;
    const int gen = _gen;
    connect(installer, &QProcess::errorOccurred, this, [this, gen](QProcess::ProcessError error) {
        if (gen == _gen && error == QProcess::FailedToStart && _state == QLatin1String("install"))
            _fail(tr("설치를 시작하지 못했어요."));
    });
    if (!QFileInfo(program).isFile()) {
        _fail(tr("설치를 시작하지 못했어요."));
        return;
    }
    installer->start(program, {QStringLiteral("install")});
    // start can fail at once and reach _fail through errorOccurred; the timer must then stay off.
    if (_state == QLatin1String("install") && gen == _gen)
        _tick_timer.start();
}

QJsonObject HomeInstall::_read_status() {
    QFile f(QDir(data_dir()).filePath(QStringLiteral("link/status.json")));
    // A missing or half-written file yields an empty object, which _tick takes as no news; it
    // reads again at the next interval.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.read(1 << 20)).object();
}

void HomeInstall::_tick() {
    if (_state == QLatin1String("download")) {
        const qint64 size = _entry.value(QStringLiteral("size")).toInteger();
        // With 30 of 120 bytes received this shows 25%. The test also keeps a size of zero out of
        // the division.
        if (size > 0)
            emit progress(tr("설치 파일을 받는 중이에요... %1%").arg(qMin<qint64>(100, 100 * _received / size)));
        return;
    }
    if (_state != QLatin1String("install") || !_child)
        return;
    // Sampled before the status file is read, so when `ended` is true the file already holds what
    // the installer wrote last.
    const bool ended = _child->state() == QProcess::NotRunning;
    const bool exit_ok = ended && _child->exitStatus() == QProcess::NormalExit && _child->exitCode() == 0;
    const QJsonObject status = _read_status();
    if (status.value(QStringLiteral("hsState")).toString() == QLatin1String("up")) {
        // "up" alone does not end the run: the timer keeps going until the installer has exited,
        // because its exit code counts too.
        if (ended)
            _finish(exit_ok);
        return;
    }
    const QString auth = status.value(QStringLiteral("authUrl")).toString().trimmed();
    // _login_seen holds back repeats: an address found again at the next tick is not announced, a
    // changed one is.
    if (!auth.isEmpty() && auth != _login_seen && WebLink::is_web(auth)) {
        _login_seen = auth;
        emit progress(tr("브라우저에서 로그인해 주세요"));
        const int gen = _gen;
        emit need_login(auth);
        // A slot of need_login may have cancelled or restarted the run, and _child would then no
        // longer be the process sampled above.
        if (gen != _gen || _state != QLatin1String("install"))
            return;
    }
    if (ended) {
        _finish(exit_ok);
        return;
    }
    // Once a login was asked for, this text would replace that request on each tick, so it is held
    // back.
    if (_login_seen.isEmpty()) {
        QFile log(log_path());
        if (log.open(QIODevice::ReadOnly) && log.read(4 << 20).contains(CLAUDE_SCRIPT_URL.toUtf8()))
            emit progress(tr("Claude Code를 받는 중이에요 (몇 분 걸릴 수 있어요)"));
    }
}

void HomeInstall::_finish(bool ok) {
    _tick_timer.stop();
    if (_child) {
        _child->disconnect(this);
        _child->deleteLater();
        _child = nullptr;
    }
    // An exit code of 0 is not enough: the status file, read afresh, must also say "up". Otherwise
    // the run counts as failed.
    if (ok && _read_status().value(QStringLiteral("hsState")).toString() == QLatin1String("up")) {
        _state = QStringLiteral("done");
        emit finished(true, QString());
        return;
    }
    _state = QStringLiteral("idle");
    QString message = tr("설치하지 못했어요.");
    QFile log(log_path());
    if (log.open(QIODevice::ReadOnly)) {
        // Searches the last 64 KiB (1 << 16) backwards for a line that is not blank and adds up to
        // 300 characters of it to the message. A log that cannot be opened leaves the general
        // sentence alone.
        if (log.size() > (1 << 16))
            log.seek(log.size() - (1 << 16));
        const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            const QString line = it->trimmed();
            if (!line.isEmpty()) {
                message += QLatin1Char('\n') + line.left(300);
                break;
            }
        }
    }
    emit finished(false, message);
}
