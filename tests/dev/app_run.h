#pragma once
// Runs the real app binary offscreen, in a home folder of its own, and collects what it prints.

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

class AppRun {
public:
    explicit AppRun(const QString& binary) : _binary(binary) {
        _env = QProcessEnvironment::systemEnvironment();
        // Only what this run sets reaches the app.
        for (const QString& key : _env.keys()) {
            if (key.startsWith(QLatin1String("OFFICE_")) && key != QLatin1String("OFFICE_LOCAL_PORT"))
                _env.remove(key);
        }
        _env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        _env.insert(QStringLiteral("HOME"), _home.path());
        _env.insert(QStringLiteral("XDG_DATA_HOME"), _home.path() + QStringLiteral("/.local/share"));
        _env.insert(QStringLiteral("XDG_CONFIG_HOME"), _home.path() + QStringLiteral("/.config"));
        _env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        _env.insert(QStringLiteral("QUORVEL_LANG"), QStringLiteral("ko"));
        // No account service is reached from the tests' runs.
        _env.insert(QStringLiteral("OFFICE_ACCOUNT_URL"), QStringLiteral("http://127.0.0.1:9/"));
        QObject::connect(&_proc, &QProcess::readyReadStandardOutput, [this] {
            _out += QString::fromUtf8(_proc.readAllStandardOutput());
        });
        QObject::connect(&_proc, &QProcess::readyReadStandardError, [this] {
            _err += QString::fromUtf8(_proc.readAllStandardError());
        });
    }
    ~AppRun() {
        if (_proc.state() != QProcess::NotRunning) {
            _proc.kill();
            _proc.waitForFinished(3000);
        }
    }

    void set(const QString& key, const QString& value) { _env.insert(key, value); }
    [[nodiscard]] QString home() const { return _home.path(); }
    void start() {
        _proc.setProcessEnvironment(_env);
        _proc.start(_binary, {});
    }
    [[nodiscard]] bool running() const { return _proc.state() != QProcess::NotRunning; }
    // Waits (the event loop turning, so the stand-ins in this process answer) until the app ended.
    bool wait_end(int ms) {
        QElapsedTimer t;
        t.start();
        while (running() && t.elapsed() < ms)
            QTest::qWait(50);
        return !running();
    }
    [[nodiscard]] int exit_code() const { return _proc.exitCode(); }
    [[nodiscard]] QProcess::ExitStatus exit_status() const { return _proc.exitStatus(); }
    // The lines printed so far that begin with `prefix`.
    [[nodiscard]] QStringList lines(const QString& prefix) const {
        QStringList hits;
        for (const QString& line : _out.split(u'\n')) {
            if (line.startsWith(prefix))
                hits.append(line);
        }
        return hits;
    }
    [[nodiscard]] QString out() const { return _out; }
    [[nodiscard]] QString err() const { return _err; }

private:
    QString _binary;
    QTemporaryDir _home;
    QProcessEnvironment _env;
    QProcess _proc;
    QString _out;
    QString _err;
};
