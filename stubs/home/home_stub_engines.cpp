// HomeStub: the engines' programs on the home PC, their install and their sign-in, as the app's engine
// gates ask for them: `<engine>.status`, `.install`, `.login`, `.code` and `.cancel`, and the
// `<engine>.install` and `<engine>.login` events that report the end of an install or a sign-in.
//
// The simulation: an install takes Options::engine_ms and then reports its end; a sign-in hands out a
// web address (and, for codex, a device code). The device-code sign-in ends by itself after engine_ms,
// as if the code was entered in the browser; the paste-back sign-in ends engine_ms after a code was sent.
// A sign-in nobody finishes ends without success after Options::sign_in_expiry_ms.
#include "home/home_stub.h"

#include <QRegularExpression>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr int MAX_CODE = 512; // characters of a pasted sign-in code

// The result is false for use in a return statement, but the handlers below ignore it and return
// an empty object. `.code` and `.cancel` return an empty object on success too, so it is `error`
// that marks a failure.
bool fail(QString* error, QString* code, const QString& message, const QString& c = u"bad_request"_s)
{
    *error = message;
    *code = c;
    return false;
}

// Device codes look like "QRVL-0001": four letters, a dash, the sign-in's number.
QString device_code_of(int session)
{
    // The number is padded to four digits and starts over after 9999: session 7 gives "QRVL-0007"
    // and session 12345 gives "QRVL-2345".
    return u"QRVL-%1"_s.arg(session % 10000, 4, 10, QLatin1Char('0'));
}

} // namespace

// These names are the keys of the engine states and the first part of the request and event names,
// so a name added here gets all five handlers.
QStringList HomeStub::engine_names()
{
    return {u"claude"_s, u"agy"_s, u"codex"_s};
}

void HomeStub::_install_engine_handlers()
{
    for (const QString& name : engine_names()) {
        Engine e;
        e.installed = !_options.engines_missing.contains(name);
        // An engine that is not installed starts signed out, whatever the options say about
        // sign-ins.
        e.signed_in = e.installed && !_options.engines_signed_out.contains(name);
        _engines.insert(name, e);

        // `name` is copied into each handler, and the state is looked up anew on every call, so
        // changes made by timers or set_engine() show at once.
        _handlers.insert(name + u".status"_s, [this, name](const QJsonObject& req, Session&, QString* error,
                                                           QString* code) {
            // `fresh` is checked for its type only; the answer is the current state either way.
            const QJsonValue fresh = req.value(u"fresh"_s);
            if (!fresh.isUndefined() && !fresh.isBool()) {
                fail(error, code, u"`fresh` must be true or false"_s);
                return QJsonObject();
            }
            const Engine& e = _engines[name];
            return QJsonObject{{u"installed"_s, e.installed},
                               {u"installing"_s, e.installing},
                               {u"loggedIn"_s, e.installed && e.signed_in}};
        });

        _handlers.insert(name + u".install"_s, [this, name](const QJsonObject&, Session&, QString*, QString*) {
            Engine& e = _engines[name];
            if (e.installed)
                return QJsonObject{{u"already"_s, true}};
            // Asking again during an install starts no second timer, so one install gives one
            // report.
            if (!e.installing) {
                e.installing = true;
                // Every timer remembers the run it was started for, and whatever ends or replaces
                // that run raises the number. If a sign-in has run 4 and is cancelled, the number
                // becomes 5, and the timer that still holds 4 does nothing.
                const int run = ++e.run;
                // With engine_ms at 0 nothing ends by itself; the install waits for
                // finish_engine().
                if (_options.engine_ms > 0)
                    QTimer::singleShot(_options.engine_ms, this, [this, name, run] { _engine_installed(name, run); });
            }
            return QJsonObject{{u"already"_s, false}};
        });

        _handlers.insert(name + u".login"_s, [this, name](const QJsonObject&, Session&, QString* error,
                                                          QString* code) {
            Engine& e = _engines[name];
            if (!e.installed) {
                fail(error, code, _say(u"집 PC에 %1가 설치되어 있지 않아요"_s.arg(name), u"%1 is not installed on the home PC"_s.arg(name)), u"not_installed"_s);
                return QJsonObject();
            }
            // A new sign-in replaces one that is still under way.
            e.signing_in = true;
            e.code_sent = false;
            // Raising the run here silences the timers of the sign-in being replaced, including
            // its expiry.
            const int run = ++e.run;
            const int session = ++e.sessions;
            e.code = name == u"codex"_s ? device_code_of(session) : QString();
            // A device code is what lets a sign-in end without a further request. The other
            // engines have an empty code and wait for `.code`.
            if (!e.code.isEmpty() && _options.engine_ms > 0)
                QTimer::singleShot(_options.engine_ms, this, [this, name, run] { _engine_signed_in(name, run); });
            if (_options.sign_in_expiry_ms > 0) {
                QTimer::singleShot(_options.sign_in_expiry_ms, this, [this, name, run] {
                    // Looked up again because the reference in the handler is gone by the time the
                    // timer fires.
                    Engine& e = _engines[name];
                    if (e.run == run && e.signing_in)
                        expire_sign_in(name);
                });
            }
            return QJsonObject{{u"url"_s, u"https://signin.quorvel.invalid/%1?session=%2"_s.arg(name).arg(session)},
                               {u"code"_s, e.code}};
        });

        _handlers.insert(name + u".code"_s, [this, name](const QJsonObject& req, Session&, QString* error,
                                                         QString* code) {
            const QJsonValue v = req.value(u"code"_s);
            if (!v.isString()) {
                fail(error, code, v.isUndefined() ? u"missing `code`"_s : u"`code` must be a text"_s);
                return QJsonObject();
            }
            // Trimmed before the checks, so blanks or a line break picked up around a pasted code
            // do no harm and do not count towards the length. White space inside it is refused
            // below.
            const QString text = v.toString().trimmed();
            if (text.isEmpty() || text.size() > MAX_CODE) {
                fail(error, code, text.isEmpty() ? u"the code is empty"_s : u"the code is too long"_s);
                return QJsonObject();
            }
            if (text.contains(QRegularExpression(u"\\s"_s))) {
                fail(error, code, u"the code must be one word"_s);
                return QJsonObject();
            }
            Engine& e = _engines[name];
            // Tested after the code's form, so a malformed code is reported as such even when no
            // sign-in is under way.
            if (!e.signing_in) {
                fail(error, code, _say(u"진행 중인 로그인이 없어요. 로그인을 다시 시작해 주세요"_s, u"No sign-in is under way. Please start the sign-in again"_s), u"no_sign_in"_s);
                return QJsonObject();
            }
            e.code_sent = true;
            // The run is read, not raised, so the expiry timer of this sign-in still counts.
            // Whichever of the two fires first ends the sign-in and raises the run, and the other
            // then does nothing.
            const int run = e.run;
            if (_options.engine_ms > 0)
                QTimer::singleShot(_options.engine_ms, this, [this, name, run] { _engine_signed_in(name, run); });
            return QJsonObject();
        });

        _handlers.insert(name + u".cancel"_s, [this, name](const QJsonObject&, Session&, QString*, QString*) {
            Engine& e = _engines[name];
            // Without a sign-in nothing changes, above all not the run: raising it during an
            // install would make the install's timer ignore its own end. No event is sent, and an
            // earlier successful sign-in stays valid.
            if (e.signing_in) {
                e.signing_in = false;
                e.code_sent = false;
                e.code.clear();
                ++e.run;
            }
            return QJsonObject();
        });
    }
}

void HomeStub::_engine_installed(const QString& engine, int run)
{
    Engine& e = _engines[engine];
    // Guards against a late timer: the run must be the current one and an install must still be
    // going on.
    if (e.run != run || !e.installing)
        return;
    e.installing = false;
    ++e.run;
    QJsonObject ev{{u"event"_s, QString(engine + u".install"_s)}};
    // A failed install leaves `installed` false and `installing` cleared, so the client can ask
    // for another one.
    if (_options.engines_failing_install.contains(engine)) {
        ev.insert(u"ok"_s, false);
        ev.insert(u"error"_s, _say(u"설치 프로그램이 끝까지 실행되지 않았어요 (네트워크를 확인하세요)"_s,
                                       u"The installer did not run to the end (check the network)"_s));
        ev.insert(u"manual"_s, u"npm install -g %1"_s.arg(engine));
    } else {
        // `signed_in` is not touched, so an engine that was missing at the start still needs its
        // sign-in.
        e.installed = true;
        ev.insert(u"ok"_s, true);
        ev.insert(u"error"_s, QString());
        ev.insert(u"manual"_s, QString());
    }
    // Sent after the state has changed, so a client that asks for the status on this event gets
    // the new one.
    _broadcast(ev);
}

void HomeStub::_engine_signed_in(const QString& engine, int run)
{
    Engine& e = _engines[engine];
    // Reached from the device code's timer, from the timer after `.code` and from finish_engine().
    // Only the first to arrive for a run passes.
    if (e.run != run || !e.signing_in)
        return;
    e.signing_in = false;
    e.code_sent = false;
    e.code.clear();
    e.signed_in = true;
    // Also retires the expiry timer, which would otherwise still hold a matching run.
    ++e.run;
    _broadcast(QJsonObject{{u"event"_s, QString(engine + u".login"_s)}, {u"ok"_s, true}});
}

QJsonObject HomeStub::engine_status(const QString& engine) const
{
    // constFind() does not add an entry for an unknown name, as operator[] on a map would. The
    // result goes further than `.status`: it also tells whether a sign-in is under way and its
    // device code.
    const auto it = _engines.constFind(engine);
    if (it == _engines.constEnd())
        return {};
    return QJsonObject{{u"installed"_s, it->installed},
                       {u"installing"_s, it->installing},
                       {u"loggedIn"_s, it->installed && it->signed_in},
                       {u"signingIn"_s, it->signing_in},
                       {u"code"_s, it->code}};
}

void HomeStub::set_engine(const QString& engine, bool installed, bool signed_in)
{
    if (!_engines.contains(engine))
        return;
    Engine& e = _engines[engine];
    // Timers of an install or sign-in still under way hold the old run and so cannot overwrite the
    // state set here. No event is sent.
    ++e.run;
    e.installed = installed;
    e.installing = false;
    e.signed_in = installed && signed_in;
    e.signing_in = false;
    e.code_sent = false;
    e.code.clear();
}

bool HomeStub::finish_engine(const QString& engine)
{
    if (!_engines.contains(engine))
        return false;
    Engine& e = _engines[engine];
    if (e.installing) {
        // Passes the current run, so the guard in _engine_installed() lets it through. That call
        // raises the run, and a timer still pending for the same install comes to nothing.
        _engine_installed(engine, e.run);
        return true;
    }
    // A sign-in can be finished once it has a device code or a pasted code was sent. One still
    // waiting for its code gives false and stays open.
    if (e.signing_in && (!e.code.isEmpty() || e.code_sent)) {
        _engine_signed_in(engine, e.run);
        return true;
    }
    return false;
}

bool HomeStub::expire_sign_in(const QString& engine)
{
    if (!_engines.contains(engine))
        return false;
    Engine& e = _engines[engine];
    if (!e.signing_in)
        return false;
    // `signed_in` is left alone: an engine that was signed in before stays so when a repeated
    // sign-in runs out.
    e.signing_in = false;
    e.code_sent = false;
    e.code.clear();
    ++e.run;
    _broadcast(QJsonObject{{u"event"_s, QString(engine + u".login"_s)}, {u"ok"_s, false}});
    return true;
}
