// The app's self-update: the update bar, the download with its checks, the Android install and the
// desktop replacer scripts.
#include "core/android_plugin.h"
#include "core/app_log.h"
#include "core/app_paths.h"
#include "core/code_signature.h"
#include "core/json_text.h"
#include "core/lang.h"
#include "core/peer_text.h"
#include "core/ui_kit.h"
#include "core/web_link.h"
#include "shell/main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace {

// The executable names a deployed app has; any other is a development tree's own build.
bool deployed_name(const QString& key, const QString& name) {
    // Windows file names ignore case, so "quorvel.EXE" counts as deployed there; the other
    // platforms need the exact spelling.
    if (key == QLatin1String("windows"))
        return name.compare(QLatin1String("Quorvel.exe"), Qt::CaseInsensitive) == 0;
    if (key == QLatin1String("linux"))
        return name == QLatin1String("Quorvel.x86_64");
    return name == QLatin1String("Quorvel");
}

// A build tree of the development tools lies at or above the executable.
bool in_build_tree(const QString& exe) {
    // Looks in the executable's own folder and at most three folders above it: for
    // /src/build/app/bin/x it tries bin, app, build and src. cdUp fails at the root, which ends
    // the search early.
    QDir dir = QFileInfo(exe).absoluteDir();
    for (int i = 0; i < 4; ++i) {
        if (dir.exists(QStringLiteral("CMakeCache.txt")))
            return true;
        if (!dir.cdUp())
            break;
    }
    return false;
}

// QSaveFile writes to a temporary file and puts it in place at commit, so a failed write leaves an
// earlier file untouched. commit also returns false after a failed write, so that one result
// covers both steps.
bool write_text(const QString& path, const QString& text) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toUtf8());
    return f.commit();
}

} // namespace

// The strings double as keys: _check_app_update looks up the offer's "files" entry by platform,
// and _do_app_update branches on the same words. Android has to be tested before Linux because Qt
// defines Q_OS_LINUX there too. An empty string means no self-update.
QString Main::_app_platform() {
#if defined(Q_OS_ANDROID)
    return QStringLiteral("android");
#elif defined(Q_OS_IOS)
    return QStringLiteral("ios");
#elif defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("linux");
#else
    return QString();
#endif
}

// Asked both before an offer is shown and again when the button is pressed. A store build answers
// no on every platform, and iOS answers no in every build.
bool Main::_updates_itself() const {
#ifdef QUORVEL_STORE_BUILD
    return false;
#else
    return !update_platform.isEmpty() && update_platform != QLatin1String("ios");
#endif
}

// Compares the first three fields as numbers, so "1.10.0" is newer than "1.9.9", which a text
// comparison would get wrong. A missing field counts as 0, so "1.2" and "1.2.0" are equal and
// neither is newer. Text that is no number also reads as 0, which is why _check_app_update tests
// the shape first.
bool Main::_ver_newer(const QString& a, const QString& b) {
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    for (int i = 0; i < 3; ++i) {
        const int x = i < pa.size() ? pa[i].toInt() : 0;
        const int y = i < pb.size() ? pb[i].toInt() : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

// Accepts one to four dot-separated fields of at most six digits each, so toInt cannot overflow.
// "1.2.0" gives 1, 2, 0, while "v1.2" or "1..2" gives an empty list, which callers take as "not a
// version".
QList<int> Main::_version_numbers(const QString& version) {
    static const QRegularExpression shape(QStringLiteral("^[0-9]{1,6}(\\.[0-9]{1,6}){0,3}$"));
    if (!shape.match(version).hasMatch())
        return {};
    QList<int> numbers;
    for (const QString& part : version.split(QLatin1Char('.')))
        numbers << part.toInt();
    return numbers;
}

// One folder holds the downloads, the replacer scripts and their log; _cleanup_update_files
// empties it by file extension, so put nothing else with those extensions here.
QString Main::_update_dir() {
    return QDir(AppPaths::user_dir()).filePath(QStringLiteral("update"));
}

// ---------------------------------------------------------------------------------------------------
// The bar

void Main::_build_update_bar() {
    // Built on the first offer and kept hidden. The member update_bar is set last and is what
    // _check_app_update tests, so the bar is built once and reused for later offers.
    auto* bar = new QFrame(hud);
    bar->setObjectName(QStringLiteral("update_bar"));
    bar->setStyleSheet(QStringLiteral("#update_bar { background: rgba(18, 20, 28, 217); border-radius: 8px; }") +
                       UiKit::button_rules());
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(6);
    _update_label = new QLabel(bar);
    _update_label->setObjectName(QStringLiteral("update_label"));
    // The label shows text that comes from outside, such as the install error; as plain text, any
    // markup in it is displayed and not interpreted.
    _update_label->setTextFormat(Qt::PlainText);
    _update_label->setWordWrap(true);
    _update_label->setMinimumWidth(120);
    _update_label->setStyleSheet(QStringLiteral("color: rgb(153, 217, 255);"));
    _update_btn = new QPushButton(bar);
    _update_btn->setObjectName(QStringLiteral("update_btn"));
    _update_btn->setFocusPolicy(Qt::NoFocus);
    auto* close = new QPushButton(QStringLiteral("×"), bar);
    close->setObjectName(QStringLiteral("update_close"));
    close->setAccessibleName(tr("닫기"));
    close->setProperty(UiKit::LOOK, QStringLiteral("quiet"));
    close->setFocusPolicy(Qt::NoFocus);
    row->addWidget(_update_label, 1);
    row->addWidget(_update_btn);
    row->addWidget(close);
    connect(_update_btn, &QPushButton::clicked, this, &Main::_do_app_update);
    connect(close, &QPushButton::clicked, this, [this] {
        // Remembers the version, not just the closing, so the same offer stays away on later
        // status messages while a different newer version brings the bar back.
        _update_dismissed = _update_version;
        update_bar->hide();
        _layout_hud();
        _update_hud_input();
    });
    bar->hide();
    update_bar = bar;
}

void Main::_set_update_text(const QString& text) {
    if (_update_label)
        _update_label->setText(text);
    // A new text can wrap to another number of lines, so the HUD is laid out again, but only while
    // the bar takes up room in it.
    if (update_bar && !update_bar->isHidden())
        _layout_hud();
}

void Main::_check_app_update(const QJsonObject& status) {
    // Reads the offer from the status: "app" holds "version" and "files", and "files" holds one
    // entry per platform. Every check returns before any member changes, so an unusable offer
    // leaves the current bar and download as they were.
    const QJsonObject app = status.value(QStringLiteral("app")).toObject();
    if (app.isEmpty())
        return;
    const QString version = json_text(app, "version");
    if (version.isEmpty() || _version_numbers(version).isEmpty())
        return;
    const QString current = QStringLiteral(QUORVEL_VERSION);
    if (!_ver_newer(version, current) || version == _update_dismissed)
        return;
    if (!_updates_itself())
        return;
    const QJsonObject file = app.value(QStringLiteral("files")).toObject().value(update_platform).toObject();
    if (file.isEmpty())
        return;
    // Without this, a repeated status message would overwrite the progress text with the offer
    // text.
    if (_update_reply && version == _update_version)
        return; // its download is under way
    // _do_app_update works from these two members later, so they must change together. A download
    // already running keeps the values it captured and is not affected.
    _update_version = version;
    _update_file = file;
    if (!update_bar)
        _build_update_bar();
    bool debug = false;
#ifdef QUORVEL_DEBUG_BUILD
    debug = true;
#endif
    // Android updates an installed app only with a package signed by the same key, so a debug
    // build asks for a removal and a fresh install instead.
    if (update_platform == QLatin1String("android") && debug) {
        _update_label->setText(
            tr("새 앱 버전 %1 가 있어요. 이번 한 번만 지금 앱을 지우고 다시 설치해 주세요 (앱의 안전 서명이 바뀌었어요. "
               "다시 로그인하면 그대로 쓸 수 있어요).")
                .arg(version));
        _update_btn->setText(tr("설치 방법 보기"));
    } else {
        _update_label->setText(tr("새 앱 버전 {latest} 가 있어요 (지금 {current}).")
                                   .replace(QStringLiteral("{latest}"), version)
                                   .replace(QStringLiteral("{current}"), current));
        _update_btn->setText(tr("업데이트"));
    }
    // A newer offer can arrive while an older version is still downloading; the button then stays
    // off until that download's finished handler turns it on.
    _update_btn->setEnabled(!_update_reply);
    update_bar->show();
    _layout_hud();
    _update_hud_input();
#ifdef QUORVEL_DEBUG_BUILD
    if (!qEnvironmentVariableIsEmpty("OFFICE_UPDATE_AUTOCLICK")) {
        // The click waits for the event loop, by which time the button may be gone or disabled;
        // the guarded pointer and the isEnabled test cover both.
        QPointer<QPushButton> btn = _update_btn;
        QTimer::singleShot(0, this, [btn] {
            if (btn && btn->isEnabled())
                btn->click();
        });
    }
#endif
}

void Main::_do_app_update() {
    if (!_updates_itself() || _update_file.isEmpty())
        return;
    const QString key = update_platform;
    if (key == QLatin1String("windows") || key == QLatin1String("macos") || key == QLatin1String("linux")) {
        _desktop_update(key, _update_file);
        return;
    }
    if (key != QLatin1String("android"))
        return;
#ifdef QUORVEL_DEBUG_BUILD
    WebLink::open(UPDATE_SITE);
    _set_update_text(tr("quorvel 앱을 길게 눌러 [삭제]한 뒤, 열린 페이지에서 새 앱을 받아 설치해 주세요."));
#else
    // The name is rebuilt from the parsed numbers, so "1.4.0" becomes quorvel-1.4.0.apk and no
    // other text from the offer reaches the path.
    const QList<int> n = _version_numbers(_update_version);
    QStringList parts;
    for (int v : n)
        parts << QString::number(v);
    const QString name = QStringLiteral("quorvel-%1.apk").arg(parts.isEmpty() ? QStringLiteral("new") : parts.join(QLatin1Char('.')));
    QPointer<Main> self(this);
    _download_update(_update_file, QDir(_update_dir()).filePath(name), [self](const QString& path) {
        if (self)
            self->_install_apk(path);
    });
#endif
}

// ---------------------------------------------------------------------------------------------------
// Download and checks

void Main::_download_update(const QJsonObject& file, const QString& dest, std::function<void(const QString&)> then) {
    // Calls then only with a file whose hash and signature both hold. That happens either at once,
    // within this call, for a file already present, or later from the finished handler, so callers
    // must be ready for both.
    QDir().mkpath(_update_dir());
    // The comparison with the computed hash is case-sensitive, so an offer written in capitals is
    // lowered first.
    const QString sha = json_text(file, "sha256").toLower();
    const QString sig = json_text(file, "sig");
    const QString invalid = tr("받은 파일이 올바르지 않아 설치하지 않았어요. 다시 눌러 주세요.");
    // A file from an earlier press whose hash is right is used again, once its signature holds.
    if (QFileInfo::exists(dest) && !sha.isEmpty() && CodeSignature::sha256_hex(dest) == sha) {
        if (CodeSignature::verify_digest(sha, sig)) {
            then(dest);
            return;
        }
        // The content is what the offer names but its signature fails, so the file is dropped. The
        // next press finds no file and downloads anew.
        QFile::remove(dest);
        _set_update_text(invalid);
        return;
    }
    // One download at a time. The test comes after the reuse above, so a finished file can still
    // be used while another download runs.
    if (_update_reply)
        return;
    auto cannot_start = [this] {
        _update_progress.stop();
        if (_update_btn)
            _update_btn->setEnabled(true);
        _set_update_text(tr("받기를 시작하지 못했습니다."));
    };
    const QUrl url(json_text(file, "url"));
    // The address is checked before a file is opened or a request sent, so a refused source leaves
    // nothing behind.
    if (!CodeSignature::source_ok(url)) {
        cannot_start();
        return;
    }
    // Data goes to a ".tmp" name and gets its final name only after the checks, so a broken-off
    // download is never found under dest.
    const QString part = dest + QStringLiteral(".tmp");
    auto* out = new QFile(part, this);
    if (!out->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        delete out;
        cannot_start();
        return;
    }
    if (!_update_http)
        _update_http = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // Redirects only within the same scheme, host and port; a stalled transfer fails.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(UPDATE_IDLE_MS);
    QNetworkReply* reply = _update_http->get(request);
    if (!reply) {
        out->remove();
        delete out;
        cannot_start();
        return;
    }
    _update_reply = reply;
    if (_update_btn)
        _update_btn->setEnabled(false);
    // A missing size reads as 0. Then only UPDATE_MAX_BYTES limits the transfer and no percentage
    // is shown.
    const qint64 size = file.value(QStringLiteral("size")).toInteger();
    // Shared pointers, because the handlers below run after this function has returned and must
    // see the same counters.
    auto received = std::make_shared<qint64>(0);
    auto too_big = std::make_shared<bool>(false);
    // A file past the size its offer gave (or past any app's size) is not this release: it stops there
    // rather than fill the disk before the hash could tell.
    connect(reply, &QNetworkReply::readyRead, out, [reply, out, received, too_big, size] {
        // The chunk is counted before it is written: with a size of 1000 and 900 received, a chunk
        // of 200 makes 1100, so it aborts and that chunk never reaches the disk. A short write,
        // such as on a full disk, aborts too but leaves too_big false. abort can run the finished
        // handler at once, which closes out, so nothing should follow it here.
        const QByteArray chunk = reply->readAll();
        *received += chunk.size();
        *too_big = *received > UPDATE_MAX_BYTES || (size > 0 && *received > size);
        if (*too_big || out->write(chunk) != chunk.size())
            reply->abort();
    });
    _update_progress.setInterval(500);
    // The timer is reused across downloads. Without the disconnect, each press would add another
    // handler that still reports an earlier download's size and count.
    disconnect(&_update_progress, nullptr, this, nullptr);
    connect(&_update_progress, &QTimer::timeout, this, [this, size, received] {
        // Multiplies before dividing, in 64 bits: 10,000,000 of 40,000,000 bytes gives 25, where
        // dividing first would give 0.
        if (size > 0)
            _set_update_text(tr("새 앱을 받는 중... %1%").arg(qMin<qint64>(100, 100 * *received / size)));
    });
    _update_progress.start();
    connect(reply, &QNetworkReply::finished, this, [this, reply, out, part, dest, sha, sig, invalid, then, too_big] {
        reply->deleteLater();
        _update_progress.stop();
        if (_update_btn)
            _update_btn->setEnabled(true);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Takes whatever readyRead has not delivered. The file is then closed, so buffered bytes
        // are on disk before check_file reads it.
        if (reply->error() == QNetworkReply::NoError)
            out->write(reply->readAll());
        out->close();
        out->deleteLater();
        // Tested before the general error, because the abort for size also sets an error and would
        // otherwise be reported as a failed transfer.
        if (*too_big) {
            QFile::remove(part);
            QFile::remove(dest);
            _set_update_text(invalid);
            return;
        }
        // Anything but 200 fails, even without a network error. The status is 0 when no HTTP
        // answer came at all.
        if (reply->error() != QNetworkReply::NoError || status != 200) {
            QFile::remove(part);
            QFile::remove(dest);
            _set_update_text(tr("받지 못했습니다 (%1). 다시 눌러 주세요.").arg(status));
            return;
        }
        if (CodeSignature::check_file(part, sha, sig) != CodeSignature::Result::Ok) {
            QFile::remove(part);
            QFile::remove(dest);
            AppLog::warn(QStringLiteral("update"), QStringLiteral("받은 파일 검사 실패"));
            _set_update_text(invalid);
            return;
        }
        // QFile::rename does not overwrite, so an older file at dest has to go first.
        QFile::remove(dest);
        if (!QFile::rename(part, dest)) {
            QFile::remove(part);
            _set_update_text(tr("받기를 시작하지 못했습니다."));
            return;
        }
        then(dest);
    });
}

// ---------------------------------------------------------------------------------------------------
// Installing

void Main::_install_apk(const QString& path) {
    AndroidPlugin& plugin = AndroidPlugin::shared();
    if (!plugin.present())
        return;
    // The plugin answers with a word: "permission" means the user must first allow this source,
    // and "ok" means the install screen has opened, where the user still has to confirm. Anything
    // else is treated as an error text.
    const QString result = plugin.installApk(QFileInfo(path).absoluteFilePath());
    if (result == QLatin1String("permission")) {
        _set_update_text(tr("설정에서 quorvel 의 '이 출처 허용'을 켠 뒤 돌아와 [업데이트]를 다시 눌러 주세요."));
    } else if (result == QLatin1String("ok")) {
        _set_update_text(tr("설치 화면에서 [업데이트]를 눌러 주세요. 끝나면 quorvel 가 새 버전으로 다시 열립니다."));
    } else {
        QString reason = result;
        // Drops the six characters of "error:", so "error: no space" becomes "no space".
        if (reason.startsWith(QLatin1String("error:")))
            reason = reason.mid(6).trimmed();
        AppLog::warn(QStringLiteral("update"), QStringLiteral("설치 화면 실패"), {{QStringLiteral("err"), reason}});
        // Only a reason containing Hangul is shown to the user; any other goes to the log alone
        // and the bar shows a general message.
        _set_update_text(Lang::has_hangul(reason) ? tr("설치 화면을 열지 못했습니다: %1").arg(PeerText::cut(reason))
                                            : tr("설치 화면을 열지 못했습니다. 잠시 뒤에 다시 눌러 주세요."));
    }
}

void Main::_desktop_update(const QString& key, const QJsonObject& file) {
    // update_exe, when set, stands in for the running executable in all the path decisions below.
    const QString exe = update_exe.isEmpty() ? QCoreApplication::applicationFilePath() : update_exe;
    QString target = QFileInfo(exe).absolutePath();
    // On macOS the thing to replace is the bundle, two levels up: Quorvel.app/Contents/MacOS
    // becomes Quorvel.app.
    if (key == QLatin1String("macos"))
        target = QDir::cleanPath(target + QStringLiteral("/../.."));
    bool dev = in_build_tree(exe);
    if (key == QLatin1String("macos"))
        dev = dev || !target.endsWith(QLatin1String(".app"));
    else
        dev = dev || !deployed_name(key, QFileInfo(exe).fileName());
    // For macOS the probe goes into the folder that holds the bundle, not into the bundle.
    // Creating a real file shows whether writing works, and a development run skips this and
    // leaves its tree alone.
    const QString test_dir = key == QLatin1String("macos") ? QFileInfo(target).absolutePath() : target;
    bool writable = false;
    if (!dev) {
        QFile probe(QDir(test_dir).filePath(QStringLiteral(".quorvel-write-test")));
        writable = probe.open(QIODevice::WriteOnly);
        if (writable) {
            probe.close();
            probe.remove();
        }
    }
    auto use_site = [this] {
        WebLink::open(UPDATE_SITE);
        _set_update_text(tr("이 위치의 앱은 자동으로 바꿀 수 없어요. 내려받기 페이지에서 새 앱을 받아 주세요."));
    };
    // Decided before the download, so a user whose app cannot be replaced does not wait for an
    // archive of no use.
    if (!dev && !writable) {
        use_site();
        return;
    }
    // The file name comes from the parsed numbers, never from the server's text.
    QStringList parts;
    for (int v : _version_numbers(_update_version))
        parts << QString::number(v);
    const QString version = parts.isEmpty() ? QStringLiteral("new") : parts.join(QLatin1Char('.'));
    const QString ext = key == QLatin1String("linux") ? QStringLiteral(".tar.gz") : QStringLiteral(".zip");
    // For example, version 1.4.0 on Linux gives quorvel-1.4.0-linux.tar.gz.
    const QString dest = QDir(_update_dir()).filePath(QStringLiteral("quorvel-%1-%2%3").arg(version, key, ext));
    // A development run still downloads and checks the release, so that the whole path is tried, and
    // then points to the download page instead of replacing the development tree.
    QPointer<Main> self(this);
    _download_update(file, dest, [self, key, target, dev, use_site](const QString& path) {
        if (!self)
            return;
        if (dev)
            use_site();
        else
            self->_run_replacer(key, QFileInfo(path).absoluteFilePath(), target);
    });
}

void Main::_run_replacer(const QString& key, const QString& archive, const QString& target) {
    // Absolute paths throughout, because the script runs as a separate process and must not depend
    // on the app's working directory.
    const QString dir = QFileInfo(_update_dir()).absoluteFilePath();
    const QString log = QDir(dir).filePath(QStringLiteral("replace.log"));
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QString program;
    QStringList args;
    bool written = false;
    if (key == QLatin1String("windows")) {
        const QString script = QDir(dir).filePath(QStringLiteral("replace.ps1"));
        written = write_text(script, _replacer_ps1());
        program = QStringLiteral("powershell.exe");
        // Bypass applies to this one process; Windows can otherwise refuse to run script files.
        // Each value is its own list element, so paths with spaces need no quoting here.
        args = {QStringLiteral("-NoProfile"), QStringLiteral("-ExecutionPolicy"), QStringLiteral("Bypass"),
                QStringLiteral("-WindowStyle"), QStringLiteral("Hidden"), QStringLiteral("-File"), script,
                QStringLiteral("-AppPid"), pid, QStringLiteral("-Archive"), archive, QStringLiteral("-Dir"), target,
                QStringLiteral("-Log"), log};
    } else {
        const QString script = QDir(dir).filePath(QStringLiteral("replace.sh"));
        written = write_text(script, _replacer_sh());
        program = QStringLiteral("/bin/sh");
        // These are positional: the script sees key, pid, archive, target and log as $1 to $5, so
        // a change of order must be made in _replacer_sh as well.
        args = {script, key, pid, archive, target, log};
    }
    // A failed write stops here, so an older script left in the folder is not started in its
    // place. The process is detached because it has to outlive the app.
    const bool started = written && (start_detached ? start_detached(program, args)
                                                    : QProcess::startDetached(program, args, dir));
    if (!started) {
        _set_update_text(tr("교체를 시작하지 못했습니다. 내려받기 페이지에서 새 앱을 받아 주세요."));
        return;
    }
    _set_update_text(tr("새 버전으로 바꾸는 중이에요. quorvel 가 잠깐 꺼졌다가 새 버전으로 다시 열려요."));
    if (_update_btn)
        _update_btn->setEnabled(false);
    // The delay leaves the message on screen briefly before the app quits. quit_app, when set,
    // replaces the plain quit.
    QTimer::singleShot(800, this, [this] {
        if (quit_app)
            quit_app();
        else
            QCoreApplication::quit();
    });
}

void Main::_cleanup_update_files() {
    // Deletes archives, partial downloads and scripts alike, so it must not run during a download
    // or while a replacer still needs its files. replace.log has none of the listed extensions and
    // stays.
    const QDir dir(_update_dir());
    if (!dir.exists())
        return;
    // Hidden files are asked for explicitly because QDir leaves them out otherwise; subfolders are
    // not entered.
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString name = fi.fileName();
        for (const char* ext : {".apk", ".tmp", ".zip", ".tar.gz", ".ps1", ".sh"}) {
            if (name.endsWith(QLatin1String(ext))) {
                QFile::remove(fi.absoluteFilePath());
                break;
            }
        }
    }
}
