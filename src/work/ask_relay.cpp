/*
 * Carries a question from the asker's floor (home) to an employee on another floor and brings the
 * outcome back. matches() looks for candidates, offer() puts them on a card, and start() marks the
 * handoff at home before _ask() puts the question to the other floor. From then on the question
 * sits in _waiting until an event, a poll or the time limit ends it through _deliver(). The
 * outcome then moves to _unsent, where it stays until the home floor has replied. Both lists are
 * written to one file per home floor and read back in the constructor.
 */
#include "work/ask_relay.h"

#include "core/app_log.h"
#include "core/app_paths.h"
#include "core/bridge_client.h"
#include "core/failure.h"
#include "core/markers.h"
#include "work/handoff/handoff.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QUrl>

namespace {

const QString LOG_TAG = QStringLiteral("relay");
const QString FLOOR_OFFLINE = QStringLiteral("floor_offline");
const QString ASK_FAILED = QStringLiteral("ask_failed");
const QString NO_ANSWER = QStringLiteral("no_answer");
const QString ASK_REMOTE = QStringLiteral("ask.remote");
// The two requests that a kept file may send again; anything else in one is not ours.
const QStringList UNSENT_TYPES = {QStringLiteral("handoff.relay.answer"),
                                  QStringLiteral("handoff.relay.fail")};

// A missing key and a value that is not a string both give an empty string, so callers need just
// an isEmpty() test.
QString text_of(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toString();
}

// A reply without "ok" counts as failed, which includes an empty object.
bool failed(const QJsonObject& res) {
    return !res.value(QStringLiteral("ok")).toBool();
}

// The answer of a request that could not go out: no open connection to that floor. Marked, so that it
// is told from a floor that answered with a refusal, whatever that refusal's code.
QJsonObject offline() {
    return Failure::answer(QString(), {{QStringLiteral("code"), FLOOR_OFFLINE}, {QStringLiteral("unreachable"), true}});
}

// The two users of this draw opposite conclusions: poll() ends the wait for an answer, while
// _send_unsent() keeps its entry and tries again.
bool unreachable(const QJsonObject& res) {
    return failed(res) && res.value(QStringLiteral("unreachable")).toBool();
}

} // namespace

AskRelay::AskRelay(QObject* parent) : QObject(parent) {
    // Loaded before the timer starts, so the first poll already covers what an earlier run left
    // behind.
    _load();
    _timer.setInterval(int(POLL_SEC * 1000));
    connect(&_timer, &QTimer::timeout, this, &AskRelay::poll);
    _timer.start();
}

AskRelay::~AskRelay() = default;

void AskRelay::set_floors(Floors* floors) {
    // Without this, setting the same object twice would leave two connections and handle each
    // event twice. Null is allowed: requests to a named floor are then answered with offline().
    if (_floors)
        disconnect(_floors, nullptr, this, nullptr);
    _floors = floors;
    if (_floors)
        connect(_floors, &Floors::floor_event, this, &AskRelay::_on_floor_event);
    if (!_timer.isActive())
        _timer.start();
}

// --- sending --------------------------------------------------------------------------------------------

bool AskRelay::_is_current(const QString& node) const {
    // An empty node stands for the current floor, whichever that is, and is the one value that
    // matches while no floors are set.
    return node.isEmpty() || (_floors && node.compare(_floors->current, Qt::CaseInsensitive) == 0);
}

// Sends over the bridge for the current floor and through _floors for another one. When nothing
// can be sent, reply runs before this method returns, so callers must have their state in place
// first and must not rely on references or iterators afterwards.
void AskRelay::_req(const QString& node, const QString& type, const QJsonObject& args, Reply reply) {
    if (_is_current(node)) {
        if (bridge && bridge->is_open())
            bridge->request(type, args, std::move(reply));
        else
            reply(offline());
        return;
    }
    // reply is handed over without std::move because it is still needed here when request_on
    // returns false.
    if (!_floors || !_floors->request_on(node.toLower(), type, args, reply))
        reply(offline());
}

// --- searching ------------------------------------------------------------------------------------------

std::optional<QJsonArray> AskRelay::matches(const QString& ask_text) {
    const auto it = _found.constFind(ask_text);
    // A running search is not started again, however old it is; a finished one is repeated once
    // its result is older than FIND_TTL_MS. As a text has one search at a time, the count of
    // outstanding replies belongs to that search alone.
    if (it == _found.constEnd() || (!it->running && _clock->mono_ms() - it->at > FIND_TTL_MS))
        _search(ask_text);
    // Looked up afresh, since _search may have inserted the entry and made the iterator stale. The
    // search may even be over by now, if no other floor was online.
    const Found& f = _found[ask_text];
    if (f.running)
        return std::nullopt;
    return f.matches;
}

void AskRelay::_search(const QString& ask_text) {
    const Markers::FloorName want = Markers::floor_and_name(ask_text);
    Found& entry = _found[ask_text];
    // Replaces an expired result as a whole, so old matches are gone as soon as the new search
    // starts.
    entry = Found{_clock->mono_ms(), {}, true, 1, want.floor, want.name};

    QStringList nodes;
    if (_floors) {
        for (const QJsonValue& v : std::as_const(_floors->list)) {
            const QJsonObject f = v.toObject();
            const QString node = text_of(f, "node");
            // The current floor is left out, as are floors that are not online, so neither adds to
            // the count.
            if (!node.isEmpty() && !_is_current(node) && f.value(QStringLiteral("online")).toBool())
                nodes.append(node);
        }
    }
    // One count for the loop itself, so that answers coming back at once cannot finish it early.
    entry.left += int(nodes.size());
    const QPointer<AskRelay> guard(this);
    for (const QString& node : std::as_const(nodes)) {
        const bool sent = _floors->request_on(node.toLower(), QStringLiteral("list"), {},
                                              [guard, ask_text, node](const QJsonObject& res) {
                                                  if (guard)
                                                      guard->_take_list(ask_text, node, res);
                                              });
        // No callback will come for this floor, so it is counted off by hand; otherwise left would
        // never reach zero and matches() would go on returning nullopt.
        if (!sent)
            _take_list(ask_text, node, offline());
    }
    // Takes away the loop's own count, and the failed reply adds no matches. With two floors
    // asked, left starts at 3 and reaches 0 after two lists and this call. With none asked, it
    // finishes the search right here, so found_changed can be emitted while matches() is still
    // running.
    _take_list(ask_text, QString(), offline());
}

void AskRelay::_take_list(const QString& ask_text, const QString& node, const QJsonObject& res) {
    const auto it = _found.find(ask_text);
    if (it == _found.end() || !it->running)
        return;
    // A floor that failed adds no matches but is still counted off below, so one bad floor does
    // not hold up the others.
    if (!failed(res) && !it->want.isEmpty()) {
        const int number = _floors ? _floors->number_of(node) : 0;
        const QString floor = _floor_label(node, QString());
        const QJsonArray employees =
            res.value(QStringLiteral("result")).toObject().value(QStringLiteral("employees")).toArray();
        for (const QJsonValue& v : employees) {
            const QJsonObject e = v.toObject();
            const QString name = text_of(e, "name");
            const QString shown = text_of(e, "displayName");
            if (name.isEmpty() || e.value(QStringLiteral("fired")).toBool())
                continue;
            const QString low_shown = shown.toLower();
            // The internal name must match in full, while the display name may also be just a part
            // of the wanted text. So "mina kim" finds a displayed "Mina", but "min" does not. The
            // empty check matters because any string contains the empty one, and employees without
            // a display name would all match.
            const bool hit =
                it->want == name.toLower() ||
                (!low_shown.isEmpty() && (it->want == low_shown || it->want.contains(low_shown)));
            if (!hit)
                continue;
            it->matches.append(QJsonObject{{QStringLiteral("node"), node},
                                           {QStringLiteral("number"), number},
                                           {QStringLiteral("floor"), floor},
                                           {QStringLiteral("name"), name},
                                           {QStringLiteral("label"), shown.isEmpty() ? name : shown}});
        }
    }
    if (--it->left <= 0)
        _finish(ask_text);
}

void AskRelay::_finish(const QString& ask_text) {
    Found& f = _found[ask_text];
    f.running = false;
    // The lifetime of the result runs from the end of the search, so time spent waiting for slow
    // floors does not use it up.
    f.at = _clock->mono_ms();
    // A floor number in the text is a preference, not a condition. With want_floor 3 and matches
    // on floors 2 and 3, just those on 3 remain; if all are on floor 2, they are kept.
    if (f.want_floor > 0) {
        QJsonArray on_floor;
        for (const QJsonValue& m : std::as_const(f.matches)) {
            if (m.toObject().value(QStringLiteral("number")).toInt() == f.want_floor)
                on_floor.append(m);
        }
        if (!on_floor.isEmpty())
            f.matches = on_floor;
    }
    // Emitted last, because a slot may call matches() straight away and must find the search
    // closed. That call can also change _found, so f must not be used after it.
    emit found_changed();
}

QString AskRelay::_floor_label(const QString& node, const QString& lang) const {
    const int number = _floors ? _floors->number_of(node) : 0;
    const QString name = _floors ? _floors->name_of(node) : node;
    // A floor without a positive number goes by its bare name, or by its node when no floors are
    // set.
    if (number <= 0)
        return name;
    // An empty lang gives the label in the language of the interface; otherwise it is worded in
    // the given language, for text that will be read on a floor.
    const QString form =
        lang.isEmpty() ? tr(FLOOR_LABEL)
                       : Markers::work_in(lang, QString::fromUtf8(FLOOR_LABEL), QStringLiteral("AskRelay"));
    return form.arg(number).arg(name);
}

// --- relaying -------------------------------------------------------------------------------------------

QJsonObject AskRelay::offer(AskRelay* relay, const Handoff& h, StepCard::Host& host) {
    QJsonObject record = h.record();
    // Just a pending ask without a receiver can be relayed. For anything else the record comes
    // back unchanged and host.relay is left as it was.
    if (!relay || !h.is_ask() || !h.is_pending() || h.has_receiver())
        return record;
    const std::optional<QJsonArray> found = relay->matches(h.to_text());
    // Null means the search is still running, while an empty array means it ended and found
    // nobody; the reader of the record can tell the two apart.
    record.insert(QStringLiteral("remote_matches"), found ? QJsonValue(*found) : QJsonValue());
    // Takes h.record() afresh, so the remote_matches added above stay out of what start()
    // receives. The callback can outlive the relay, in which case done gets the unchanged record
    // and an error text.
    host.relay = [guard = QPointer<AskRelay>(relay), rec = h.record()](const QJsonObject& match,
                                                                     const StepCard::Done& done) {
        if (guard)
            guard->start(rec, match, done);
        else if (done)
            done(rec, HandoffRequests::tr(HandoffRequests::NOT_DONE));
    };
    return record;
}

void AskRelay::start(const QJsonObject& record, const QJsonObject& match, Done done) {
    // Fixed now and carried through the callbacks, because the current floor may change before the
    // replies arrive and the outcome must still go to the floor that asked.
    const QString home = _floors ? _floors->current : QString();
    const QString node = text_of(match, "node");
    const QString to =
        QStringLiteral("%1 (%2)").arg(text_of(match, "label"), _floor_label(node, Markers::work_lang));
    const HandoffRequests::Request req = HandoffRequests::relay(Handoff(record), to);
    const QPointer<AskRelay> guard(this);
    // The home floor has to accept the relay first. If it refuses, the other floor is never asked
    // and the card gets the reason.
    _req(home, req.type, req.args, [guard, record, match, home, done](const QJsonObject& res) {
        if (failed(res)) {
            if (done)
                done(record, Failure::reason(res, tr(NOT_SENT)));
            return;
        }
        const QJsonValue updated =
            res.value(QStringLiteral("result")).toObject().value(QStringLiteral("handoff"));
        // Reports that the relay was accepted, not that an answer came; later failures reach the
        // home floor through relay_fail. Without a handoff object in the reply, the old record is
        // passed on.
        if (done)
            done(updated.isObject() ? updated.toObject() : record, QString());
        // Tested after done, which is the caller's code and may have destroyed the relay.
        if (guard)
            guard->_ask(record, match, home);
    });
}

void AskRelay::_ask(const QJsonObject& record, const QJsonObject& match, const QString& home) {
    const QString node = text_of(match, "node");
    const QString handoff = text_of(record, "id");
    const QPointer<AskRelay> guard(this);
    // The info request serves just to learn the language of the answering floor. If it fails, the
    // language falls back to "ko" and the question is still sent.
    _req(node, QStringLiteral("info"), {},
         [guard, record, match, home, node, handoff](const QJsonObject& info) {
             if (!guard)
                 return;
             const QString lang = failed(info)
                                      ? QStringLiteral("ko")
                                      : Markers::lang_of(info.value(QStringLiteral("result")).toObject());
             const QString asker = text_of(record, "fromLabel").isEmpty() ? text_of(record, "from")
                                                                          : text_of(record, "fromLabel");
             const QJsonObject args{{QStringLiteral("name"), text_of(match, "name")},
                                    {QStringLiteral("question"), text_of(record, "text")},
                                    {QStringLiteral("from"),
                                     QStringLiteral("%1 (%2)").arg(asker, guard->_floor_label(home, lang))}};
             guard->_req(node, ASK_REMOTE, args, [guard, node, home, handoff](const QJsonObject& res) {
                 if (!guard)
                     return;
                 const QString id =
                     res.value(QStringLiteral("result")).toObject().value(QStringLiteral("id")).toString();
                 // A successful reply without an id is a failure too, since neither an event nor a
                 // poll could be matched to it. The offline code is kept when the reply carries
                 // it, and anything else becomes ASK_FAILED.
                 if (failed(res) || id.isEmpty()) {
                     const QString code =
                         failed(res) && text_of(res, "code") == FLOOR_OFFLINE ? FLOOR_OFFLINE : ASK_FAILED;
                     guard->_send_home(home,
                                       HandoffRequests::relay_fail(handoff, text_of(res, "error"), code));
                     return;
                 }
                 // The time comes from the wall clock and not from mono_ms(), because it is saved
                 // and compared again after a restart.
                 guard->_waiting.insert(_key(node, id), Waiting{node.toLower(), id, home.toLower(), handoff,
                                                                guard->_clock->now().toMSecsSinceEpoch()});
                 guard->_save(home);
             });
         });
}

void AskRelay::wait_for(const QString& node, const QString& id, const QString& handoff) {
    // For a question that has already been put and has its id; without one there is nothing to
    // poll for.
    if (id.isEmpty())
        return;
    const QString home = _floors ? _floors->current : QString();
    _waiting.insert(_key(node, id),
                    Waiting{node.toLower(), id, home, handoff, _clock->now().toMSecsSinceEpoch()});
    _save(home);
}

bool AskRelay::is_waiting(const QString& node, const QString& id) const {
    return _waiting.contains(_key(node, id));
}

QString AskRelay::_key(const QString& node, const QString& id) {
    // The separator keeps pairs apart that would otherwise join to the same text, such as "a" with
    // "bc" and "ab" with "c". The node is lower-cased, the id is compared exactly.
    return node.toLower() + QChar(0x1f) + id;
}

void AskRelay::_on_floor_event(const QString& node, const QJsonObject& ev) {
    if (text_of(ev, "event") != ASK_REMOTE)
        return;
    const QJsonValue id = ev.value(QStringLiteral("id"));
    // Passes over events for questions that are not waited for here, including one whose outcome a
    // poll has already delivered.
    if (!id.isString() || !is_waiting(node, id.toString()))
        return;
    _deliver(_key(node, id.toString()), ev.value(QStringLiteral("ok")).toBool(), text_of(ev, "text"),
             text_of(ev, "error"));
}

void AskRelay::poll() {
    const qint64 now = _clock->now().toMSecsSinceEpoch();
    // Works on a copy of the keys and finds each one again, because _deliver() and replies that
    // come at once remove entries during the loop.
    const QStringList keys = _waiting.keys();
    for (const QString& key : keys) {
        const auto it = _waiting.find(key);
        if (it == _waiting.end())
            continue;
        // Counted from put_at, which is saved, so time while the program was closed counts as
        // well. The empty error and code make _deliver() report NO_ANSWER.
        if (now - it->put_at > GIVE_UP_MS) {
            _deliver(key, false, QString(), QString());
            continue;
        }
        if (it->asking)
            continue;
        // Set before the request, as the reply may come before _req returns. While it is set,
        // later polls do not ask about this question again, but the time limit above still
        // applies.
        it->asking = true;
        const QPointer<AskRelay> guard(this);
        _req(it->node, QStringLiteral("ask.remote.get"), {{QStringLiteral("ask"), it->id}},
             [guard, key](const QJsonObject& res) {
                 if (!guard)
                     return;
                 const auto w = guard->_waiting.find(key);
                 // An event or the time limit may have settled the question while this request was
                 // under way.
                 if (w == guard->_waiting.end())
                     return;
                 w->asking = false;
                 if (unreachable(res)) {
                     // The answering floor went off: the question cannot be answered now, and the asker
                     // is told so rather than left waiting.
                     guard->_deliver(key, false, QString(), QString(), FLOOR_OFFLINE);
                     return;
                 }
                 if (failed(res)) {
                     guard->_deliver(key, false, QString(), text_of(res, "error"));
                     return;
                 }
                 const QJsonObject r = res.value(QStringLiteral("result")).toObject();
                 const QString status = text_of(r, "status");
                 // With any other status the entry stays in _waiting and the next poll asks again.
                 if (status == QLatin1String("done"))
                     guard->_deliver(key, true, text_of(r, "text"), QString());
                 else if (status == QLatin1String("error"))
                     guard->_deliver(key, false, QString(), text_of(r, "error"));
             });
    }
    // Serials are collected first because sending can change _unsent. They stay valid when a
    // removal shifts the indexes.
    QList<int> again;
    for (const Unsent& u : std::as_const(_unsent)) {
        if (!u.sending)
            again.append(u.serial);
    }
    for (int serial : std::as_const(again))
        _send_unsent(serial);
}

void AskRelay::_deliver(const QString& key, bool ok, const QString& text, const QString& error, const QString& code) {
    // Taking the entry out first gives each question one outcome, whether the event or the poll
    // comes first; callers must make sure the key is present. The removal reaches the disk in
    // _send_home(), in the same write that adds the unsent outcome, so a crash in between leaves
    // the old entry to be asked about again.
    const Waiting w = _waiting.take(key);
    // A blank answer is no answer: ok with "  " goes home as relay_fail with an empty error and
    // NO_ANSWER.
    if (ok && !text.trimmed().isEmpty())
        _send_home(w.home, HandoffRequests::relay_answer(w.handoff, text));
    else
        _send_home(w.home, HandoffRequests::relay_fail(w.handoff, ok ? QString() : error,
                                                       code.isEmpty() ? NO_ANSWER : code));
}

void AskRelay::_send_home(const QString& home, const HandoffRequests::Request& req) {
    // Kept (and on disk) before it goes, so that neither a lost connection nor a quit loses it.
    const int serial = ++_next_serial;
    _unsent.append(Unsent{serial, home.toLower(), req, false});
    _save(home);
    _send_unsent(serial);
}

void AskRelay::_send_unsent(int serial) {
    const auto find = [this](int s) {
        for (qsizetype i = 0; i < _unsent.size(); ++i) {
            if (_unsent.at(i).serial == s)
                return i;
        }
        return qsizetype(-1);
    };
    const qsizetype at = find(serial);
    if (at < 0)
        return;
    Unsent& u = _unsent[at];
    // Keeps poll() from sending the same outcome a second time while this request is open.
    u.sending = true;
    const QPointer<AskRelay> guard(this);
    // find holds a bare this, so guard must be tested before find is called. The index is searched
    // again because other entries may have gone in the meantime.
    _req(u.home, u.req.type, u.req.args, [guard, serial, find](const QJsonObject& res) {
        if (!guard)
            return;
        const qsizetype i = find(serial);
        if (i < 0)
            return;
        Unsent& sent = guard->_unsent[i];
        sent.sending = false;
        if (unreachable(res))
            return; // tried again at the next poll
        // Any reply from the floor itself ends the entry, a refusal included. It is logged and
        // then dropped, not repeated at each poll.
        if (failed(res)) {
            AppLog::warn(
                LOG_TAG, QStringLiteral("the asking floor refused the relay's outcome"),
                {{QStringLiteral("op"), sent.req.type},
                 {QStringLiteral("floor"), sent.home},
                 {QStringLiteral("handoff"), sent.req.args.value(QStringLiteral("handoff")).toString()},
                 {QStringLiteral("err"), text_of(res, "error")}});
        }
        // Copied out because sent refers to the element that the next line removes.
        const QString home = sent.home;
        guard->_unsent.removeAt(i);
        guard->_save(home);
    });
}

// --- keeping on disk ------------------------------------------------------------------------------------

QString AskRelay::store_dir() {
    return QDir(AppPaths::user_dir()).filePath(QStringLiteral("ask_relay"));
}

QString AskRelay::_file_of(const QString& home) {
    // Percent-encoded with dots and tildes too, so that any node gives one plain file name of its own.
    const QByteArray safe = QUrl::toPercentEncoding(home.toLower(), QByteArray(), QByteArrayLiteral(".~"));
    // For example, "PC.one" becomes floor-pc%2Eone.json.
    return QDir(store_dir()).filePath(QStringLiteral("floor-%1.json").arg(QString::fromLatin1(safe)));
}

void AskRelay::_save(const QString& home) const {
    // Rewrites the whole file of this one floor from memory; entries whose home differs from the
    // lower-cased key are passed over.
    const QString key = home.toLower();
    QJsonArray waiting;
    for (const Waiting& w : _waiting) {
        if (w.home != key)
            continue;
        // The asking flag is not kept, since no request survives a restart. Milliseconds since
        // 1970 are far below 2^53, so the double holds them exactly.
        waiting.append(QJsonObject{{QStringLiteral("node"), w.node},
                                   {QStringLiteral("id"), w.id},
                                   {QStringLiteral("handoff"), w.handoff},
                                   {QStringLiteral("putAt"), double(w.put_at)}});
    }
    QJsonArray unsent;
    for (const Unsent& u : _unsent) {
        if (u.home == key)
            unsent.append(
                QJsonObject{{QStringLiteral("type"), u.req.type}, {QStringLiteral("args"), u.req.args}});
    }
    const QString path = _file_of(key);
    // A floor with nothing pending has no file, so _load() finds just those with work left.
    if (waiting.isEmpty() && unsent.isEmpty()) {
        if (QFile::exists(path) && !QFile::remove(path))
            AppLog::warn(LOG_TAG, QStringLiteral("could not remove a finished relay file"),
                         {{QStringLiteral("path"), path}});
        return;
    }
    // The data goes to a temporary file that takes the place of the old one at commit(). If a step
    // below fails, the previous file stays as it was and the entries remain in memory.
    QSaveFile file(path);
    const QByteArray bytes = QJsonDocument(QJsonObject{{QStringLiteral("floor"), key},
                                                       {QStringLiteral("waiting"), waiting},
                                                       {QStringLiteral("unsent"), unsent}})
                                 .toJson(QJsonDocument::Compact);
    if (!QDir().mkpath(store_dir()) || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        AppLog::warn(LOG_TAG, QStringLiteral("could not keep the pending relays"),
                     {{QStringLiteral("path"), path}, {QStringLiteral("err"), file.errorString()}});
    }
}

void AskRelay::_load() {
    const QDir dir(store_dir());
    // Files set aside as broken end in a timestamp and not in .json, so this pattern does not pick
    // them up again.
    const QStringList files = dir.entryList({QStringLiteral("floor-*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : files)
        _load_file(dir.filePath(name));
}

void AskRelay::_load_file(const QString& path) {
    QFile file(path);
    QJsonParseError parse{};
    const QJsonDocument doc =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &parse) : QJsonDocument();
    // Closed before the rename below, which Windows refuses for a file that is still open.
    file.close();
    const QJsonObject root = doc.object();
    const QJsonValue floor = root.value(QStringLiteral("floor"));
    // The floor named inside must lead back to this very path. Otherwise _save() would write to
    // another file, and this one would be loaded again at each start. A file that could not be
    // opened gives an empty document and fails here too.
    const bool sound = doc.isObject() && floor.isString() && _file_of(floor.toString()) == path &&
                       root.value(QStringLiteral("waiting")).isArray() &&
                       root.value(QStringLiteral("unsent")).isArray();
    if (!sound) {
        // Set aside under a name of its own, so that the next save cannot overwrite what it held.
        const QString aside =
            path + QStringLiteral(".broken-") + QString::number(QDateTime::currentMSecsSinceEpoch());
        const bool moved = QFile::rename(path, aside);
        AppLog::warn(LOG_TAG, QStringLiteral("a pending relay file could not be read and was set aside"),
                     {{QStringLiteral("path"), path},
                      {QStringLiteral("aside"), moved ? aside : QString()},
                      {QStringLiteral("err"), parse.error != QJsonParseError::NoError
                                                  ? parse.errorString()
                                                  : QStringLiteral("not a relay file")}});
        return;
    }
    const QString home = floor.toString();
    int dropped = 0;
    for (const QJsonValue& v : root.value(QStringLiteral("waiting")).toArray()) {
        const QJsonObject w = v.toObject();
        const QString node = text_of(w, "node");
        const QString id = text_of(w, "id");
        const QString handoff = text_of(w, "handoff");
        const QJsonValue put = w.value(QStringLiteral("putAt"));
        // A bad entry is skipped and counted while the rest are kept. It stays in the file until
        // the next save for this floor rewrites it.
        if (node.isEmpty() || id.isEmpty() || handoff.isEmpty() || !put.isDouble()) {
            ++dropped;
            continue;
        }
        _waiting.insert(_key(node, id), Waiting{node.toLower(), id, home, handoff, qint64(put.toDouble())});
    }
    for (const QJsonValue& v : root.value(QStringLiteral("unsent")).toArray()) {
        const QJsonObject u = v.toObject();
        const QString type = text_of(u, "type");
        const QJsonObject args = u.value(QStringLiteral("args")).toObject();
        // An outcome without a handoff id could not be assigned to a question at home.
        if (!UNSENT_TYPES.contains(type) || text_of(args, "handoff").isEmpty()) {
            ++dropped;
            continue;
        }
        // Serials are not saved, so each entry gets a new one. With sending false, the next poll
        // picks it up.
        _unsent.append(Unsent{++_next_serial, home, {type, args}, false});
    }
    if (dropped > 0)
        AppLog::warn(LOG_TAG, QStringLiteral("entries of a pending relay file could not be read"),
                     {{QStringLiteral("path"), path}, {QStringLiteral("dropped"), dropped}});
}
