// The flood benchmarks' measure: the longest time the event loop spent on one event.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>

// An application that keeps the longest single event handled since `longest` was last set to 0, with
// the class of its receiver and the event's type. Events sent from inside one count with it.
class TimedApp : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (_depth++ > 0) {
            const bool done = QApplication::notify(receiver, event);
            --_depth;
            return done;
        }
        QElapsedTimer t;
        t.start();
        const int type = event->type();
        const bool done = QApplication::notify(receiver, event);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (ms > longest) {
            longest = ms;
            what = QStringLiteral("%1 event %2").arg(QString::fromLatin1(receiver->metaObject()->className())).arg(type);
        }
        --_depth;
        return done;
    }
    double longest = 0;
    QString what; // the receiver and type of the longest event

private:
    int _depth = 0;
};

// Runs the event loop for ms milliseconds.
inline void spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
