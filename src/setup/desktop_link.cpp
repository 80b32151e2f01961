#include "setup/desktop_link.h"

#include "core/app_log.h"
#include "core/app_paths.h"
#include "core/lang.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QLockFile>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <cstdio>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
const QString TAG = u"link"_s;
const QStringList STATE_KEYS = {u"status"_s, u"authUrl"_s, u"lastError"_s, u"log"_s, u"accessToken"_s, u"floors"_s};
const QStringList STATUSES = {LinkBackend::STATUS_IDLE, LinkBackend::STATUS_CONNECTING, LinkBackend::STATUS_LOGIN,
                              LinkBackend::STATUS_UP, LinkBackend::STATUS_ERROR};
constexpr int KILL_WAIT_MS = 1000;

QString text(const QJsonObject& state, const QString& key) { return state.value(key).toString(); }
} // namespace

DesktopLink::DesktopLink(QObject* parent) : LinkBackend(parent) {}

DesktopLink::~DesktopLink() {
    stop();
    // Only when the app closes does the backend go: no event loop is left to give a program its grace
    // period later, so what is left of it is given here (a program that heeds "stop" ends at once).
    const QList<QProcess*> stopping = std::exchange(_stopping, {});
    for (QProcess* process : stopping) {
        process->disconnect(this);
        if (!process->waitForFinished(STOP_GRACE_MS)) {
            process->kill();
            process->waitForFinished(KILL_WAIT_MS);
        }
        delete process;
    }
    if (_held_reset)
        _delete_sign_in();
}

QStringList DesktopLink::optional_methods() const {
    return {u"setLang"_s, u"log"_s, u"refreshToken"_s, u"openFloor"_s, u"busy"_s};
}

// --- finding the program and its folder -------------------------------------------------------------------

QString DesktopLink::program_name() {
#ifdef Q_OS_WIN
    return u"quorvel-link.exe"_s;
#else
    return u"quorvel-link"_s;
#endif
}

QString DesktopLink::find_binary() {
    const QString name = program_name();
    const QString env = qEnvironmentVariable("OFFICE_LINK_BIN");
    if (!env.isEmpty()) {
        const QFileInfo given(env);
        if (given.isFile())
            return QDir::cleanPath(given.absoluteFilePath());
    }
    if (!QCoreApplication::instance())
        return {};
    const QString app_dir = QCoreApplication::applicationDirPath();
    QStringList candidates = {app_dir + u'/' + name, app_dir + u"/../Resources/"_s + name};
#ifdef QUORVEL_DEBUG_BUILD
    // A debug build run from its build tree uses the stand-in link program built beside it.
    candidates << app_dir + u"/../stubs/link/"_s + name;
#endif
    for (const QString& candidate : std::as_const(candidates)) {
        const QString path = QDir::cleanPath(candidate);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString DesktopLink::link_dir() { return QDir::cleanPath(QDir(AppPaths::user_dir()).absoluteFilePath(u"link"_s)); }

QJsonObject DesktopLink::read_state(const QString& path) {
    QJsonObject out;
    for (const QString& key : STATE_KEYS)
        out.insert(key, QString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MAX_STATE_BYTES)
        return out;
    const QByteArray data = file.read(MAX_STATE_BYTES + 1);
    if (data.size() > MAX_STATE_BYTES)
        return out;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return out;
    const QJsonObject state = doc.object();
    for (const QString& key : STATE_KEYS) {
        const QJsonValue v = state.value(key);
        if (v.isString())
            out.insert(key, v.toString());
    }
    return out;
}

// --- checks on what leaves the app ------------------------------------------------------------------------

bool DesktopLink::valid_node(const QString& node) {
    static const QRegularExpression re(u"\\A[A-Za-z0-9._-]{1,63}\\z"_s);
    return re.match(node).hasMatch();
}

bool DesktopLink::valid_port(int port) { return port >= 1 && port <= 65535; }

bool DesktopLink::valid_lang(const QString& code) { return Lang::SUPPORTED.contains(code); }

bool DesktopLink::safe_login_url(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https"_s)
        return true;
    if (scheme != u"http"_s)
        return false;
    const QString host = url.host().toLower();
    if (host == u"localhost"_s)
        return true;
    const QHostAddress ip(host);
    return !ip.isNull() && ip.isLoopback();
}

QString DesktopLink::scrub_log(const QString& text, const QStringList& secrets) {
    QString out = text;
    for (const QString& secret : secrets) {
        if (secret.size() >= 4)
            out.replace(secret, u"<secret>"_s);
    }
    static const QRegularExpression address(u"\\b[A-Za-z][A-Za-z0-9+.-]*://\\S+"_s);
    static const QRegularExpression bearer(u"\\b(bearer)\\s+\\S+"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression keyed(
        u"\\b((?:access[_-]?|auth[_-]?|refresh[_-]?|api[_-]?)?(?:token|key|secret|password|passwd|code|nonce|"
        "session|cookie|attempt))(\\s*[=:]\\s*)\"?[^\\s\"&,;]+\"?"_s,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression long_run(u"[A-Za-z0-9_+=-]{32,}"_s);
    static const QRegularExpression digit(u"[0-9]"_s);
    static const QRegularExpression letter(u"[A-Za-z]"_s);
    out.replace(address, u"<address>"_s);
    out.replace(bearer, u"\\1 <secret>"_s);
    out.replace(keyed, u"\\1\\2<secret>"_s);
    // Long runs of token characters that mix letters and digits look like keys; ordinary words do not.
    QString cut;
    qsizetype from = 0;
    auto it = long_run.globalMatch(out);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString run = m.captured();
        cut += QStringView(out).mid(from, m.capturedStart() - from);
        cut += (run.contains(digit) && run.contains(letter)) ? u"<secret>"_s : run;
        from = m.capturedEnd();
    }
    cut += QStringView(out).mid(from);
    if (cut.size() > MAX_LOG_CHARS)
        cut = u"…"_s + cut.right(MAX_LOG_CHARS);
    return cut;
}

// --- the process ------------------------------------------------------------------------------------------

qint64 DesktopLink::process_id() const { return _process ? _process->processId() : 0; }

bool DesktopLink::running() const { return _process && _process->state() != QProcess::NotRunning; }

bool DesktopLink::_ended() const { return _process && _process->state() == QProcess::NotRunning; }

void DesktopLink::_remove_stale_state(const QString& dir) {
    // A copy of the program that holds the folder (another copy of the app) keeps its state file; the one
    // left by a run that is over must not be read as the new run's.
    QLockFile lock(dir + u"/agent.lock"_s);
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return;
    QFile::remove(dir + u"/agent.json"_s);
    lock.unlock();
}

void DesktopLink::start(int local_port) {
    stop();
    if (!valid_port(local_port)) {
        AppLog::warn(TAG, u"로컬 포트가 올바르지 않아 연결 도우미를 켜지 않음"_s, {{u"port"_s, local_port}});
        return;
    }
    // An earlier program still holds the folder while it goes down; this one starts once it has ended.
    if (!_stopping.isEmpty()) {
        _held_port = local_port;
        return;
    }
    _launch(local_port);
}

void DesktopLink::_launch(int local_port) {
    const QString program = find_binary();
    if (program.isEmpty())
        return;
    const QString dir = link_dir();
    if (!QDir().mkpath(dir)) {
        AppLog::warn(TAG, u"연결 도우미 폴더를 만들지 못함"_s, {{u"dir"_s, dir}});
        return;
    }
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    _remove_stale_state(dir);
    _floors.clear();

    QStringList args = {u"agent"_s, u"-dir"_s, dir, u"-local"_s, QString::number(local_port)};
#ifdef QUORVEL_DEBUG_BUILD
    const QString account = qEnvironmentVariable("OFFICE_ACCOUNT_URL");
    if (!account.isEmpty()) {
        const QUrl url(account, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && !url.host().isEmpty() && (scheme == u"https"_s || scheme == u"http"_s))
            args << u"-account"_s << account;
        else
            AppLog::warn(TAG, u"OFFICE_ACCOUNT_URL이 웹 주소가 아니라 넘기지 않음"_s);
    }
#endif

    auto* process = new QProcess(this);
    process->setProgram(program);
    process->setArguments(args);
    // The app reads neither of the program's outputs; a full pipe must never stall it.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || _process != process)
            return;
        AppLog::warn(TAG, u"연결 도우미를 켜지 못함"_s, {{u"err"_s, process->errorString()}});
        _process = nullptr;
        process->deleteLater();
    });
    _process = process;
    process->start(QIODevice::ReadWrite);
    if (!_process)
        return; // failed at once
    if (process->state() == QProcess::NotRunning && process->error() == QProcess::FailedToStart) {
        _process = nullptr;
        process->deleteLater();
        return;
    }
    _send(u"lang "_s + (_lang.isEmpty() ? Lang::current() : _lang));
}

void DesktopLink::stop() {
    _held_port = 0;
    if (!_process)
        return;
    QProcess* process = _process;
    _process = nullptr;
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        delete process;
        return;
    }
    _stopping.append(process);
    connect(process, &QProcess::finished, this, [this, process] { _gone(process); });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            _gone(process);
    });
    // The line and the end of input go out from the event loop; the program then has a short grace period
    // to write its last state and let go of the folder.
    process->write("stop\n");
    process->closeWriteChannel();
    QTimer::singleShot(STOP_GRACE_MS, process, [process] { process->kill(); });
}

void DesktopLink::_gone(QProcess* process) {
    if (!_stopping.removeOne(process))
        return;
    process->disconnect(this);
    process->deleteLater();
    if (!_stopping.isEmpty())
        return;
    if (std::exchange(_held_reset, false))
        _delete_sign_in();
    if (const int port = std::exchange(_held_port, 0))
        _launch(port);
}

void DesktopLink::_send(const QString& line) {
    if (!running())
        return;
    _process->write(line.toUtf8() + '\n');
    // Into the pipe now, without waiting for the program: a connection made right after a command (a
    // target set, then the floor opened) must not reach the program before the command does.
    _process->waitForBytesWritten(0);
}

// --- queries ----------------------------------------------------------------------------------------------

QString DesktopLink::status() {
    if (!_process)
        return _held_port != 0 ? STATUS_CONNECTING : STATUS_IDLE;
    if (_ended())
        return STATUS_ERROR;
    const QString s = text(_state(), u"status"_s);
    return STATUSES.contains(s) ? s : STATUS_CONNECTING;
}

bool DesktopLink::busy() {
    return _ended() && _process->exitStatus() == QProcess::NormalExit &&
           _process->exitCode() == EXIT_ALREADY_RUNNING;
}

QString DesktopLink::lastError() {
    if (busy())
        return tr(ALREADY_RUNNING_TEXT);
    if (_ended())
        return tr(STOPPED_TEXT);
    return text(_state(), u"lastError"_s);
}

QString DesktopLink::authUrl() {
    if (!running())
        return {};
    const QString address = text(_state(), u"authUrl"_s);
    return safe_login_url(address) ? address : QString();
}

QString DesktopLink::accessToken() {
    // Only a running program's token is current; a state file outlives the program that wrote it.
    if (!running())
        return {};
    return text(_state(), u"accessToken"_s);
}

QString DesktopLink::log() {
    const QJsonObject state = _state();
    return scrub_log(text(state, u"log"_s), {text(state, u"accessToken"_s), text(state, u"authUrl"_s)});
}

// --- commands ---------------------------------------------------------------------------------------------

void DesktopLink::openLogin(const QString& address) {
    if (!safe_login_url(address)) {
        AppLog::warn(TAG, u"로그인 주소가 https가 아니라 열지 않음"_s);
        return;
    }
    if (qEnvironmentVariableIsSet("OFFICE_NO_SHELL_OPEN")) {
        std::printf("[link] login url %s\n", address.toUtf8().constData());
        std::fflush(stdout);
        return;
    }
    QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

void DesktopLink::bringToFront() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        if (!window->isVisible() || window->type() != Qt::Window)
            continue;
        if (window->windowStates() & Qt::WindowMinimized)
            window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->raise();
        window->requestActivate();
        return;
    }
}

void DesktopLink::setTarget(const QString& node, int port) {
    if (!valid_node(node) || !valid_port(port)) {
        AppLog::warn(TAG, u"잘못된 노드 이름이나 포트라 연결 대상을 바꾸지 않음"_s, {{u"port"_s, port}});
        return;
    }
    _send(u"target %1 %2"_s.arg(node).arg(port));
}

void DesktopLink::reset() {
    if (running()) {
        _send(u"reset"_s);
        return;
    }
    // A program going down may still write its login; the folders go once it has ended.
    if (!_stopping.isEmpty()) {
        _held_reset = true;
        return;
    }
    _delete_sign_in();
}

void DesktopLink::_delete_sign_in() {
    const QDir dir(link_dir());
    for (const QString& name : {u"ts-hs"_s, u"ts"_s}) {
        QDir sign_in(dir.filePath(name));
        if (sign_in.exists() && !sign_in.removeRecursively())
            AppLog::warn(TAG, u"로그인 폴더를 지우지 못함"_s, {{u"dir"_s, sign_in.path()}});
    }
}

void DesktopLink::setLang(const QString& code) {
    if (code.isEmpty()) {
        _lang.clear();
        return;
    }
    if (!valid_lang(code)) {
        AppLog::warn(TAG, u"모르는 언어 코드라 넘기지 않음"_s);
        return;
    }
    _lang = code;
    _send(u"lang "_s + code);
}

void DesktopLink::refreshToken() { _send(u"refresh-token"_s); }

int DesktopLink::openFloor(const QString& node, int port) {
    if (!valid_node(node) || !valid_port(port))
        return 0;
    const QString table = running() ? text(_state(), u"floors"_s) : QString();
    return _floors.open(node, port, table, [this](const QString& lower, int p) {
        _send(u"floor %1 %2"_s.arg(lower).arg(p));
    });
}
