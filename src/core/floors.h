#pragma once

#include "core/bridge_client.h"
#include "core/clock.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

// The app's one client of the account service, which keeps the boss's account, company, floors (the
// home PCs) and memberships in other companies. It holds the last known company, floor list and
// memberships, refreshes them every 30 s, carries out renames and gives every other account-service call
// of the app one transport, call_api. It also keeps the floors of the current visit, and one queue
// watcher per other online floor the boss can reach: an extra bridge connection that learns who waits
// for the boss there, and passes every event of that floor on.
//
// The account token is a secret: it goes only into the Authorization header of calls to account_url(),
// never into a log line, and never follows a redirect.
class Floors : public QObject {
    Q_OBJECT

public:
    // (ok, data, err, code): data is the answer's JSON object (empty when the body is not one); err is
    // empty on success, else the service's `error` code, the HTTP status as text, or the codes this
    // client gives by itself: "not_logged_in" (no token) and "network" (no answer); code is the HTTP
    // status, 0 when there was none.
    using ApiCallback = std::function<void(bool ok, const QJsonObject& data, const QString& err, int code)>;
    // (ok, message): message is the user text of a failure, empty on success.
    using DoneCallback = std::function<void(bool ok, const QString& message)>;

    static constexpr const char* DEFAULT_ACCOUNT_URL = "https://account.quorvel.app/account";
    static constexpr int CALL_TIMEOUT_MS = 15000;
    static constexpr int CHANNEL_TIMEOUT_MS = 10000;
    static constexpr qint64 REFRESH_EVERY_MS = 30000;
    static constexpr int DEFAULT_FLOOR_PORT = 7780;
    // A watcher whose floor the link cannot reach yet asks again after this long; one that was opened
    // and is not open (still connecting, or lost) is opened anew after the longer wait.
    static constexpr qint64 WATCH_PORT_RETRY_MS = 1000;
    static constexpr qint64 WATCH_OPEN_RETRY_MS = 10000;

    explicit Floors(QObject* parent = nullptr);
    ~Floors() override;

    // --- what the service last told ------------------------------------------------------------------
    QString company;
    QString company_id;
    bool company_named = true; // false lets the names dialog ask for a company name
    QString company_address;   // three English words joined by hyphens; other bosses knock with it
    QString boss_name;
    bool names_supported = false; // the floors document carries `boss_name`
    int max_floors = 10;
    QJsonArray list;        // own floor records in the service's order; position + 1 is the floor number
    QJsonArray memberships; // companies in which the boss is an executive
    QJsonObject visit;      // the boss's current visit inside another company (set_visit), empty when none
    QString current;        // lower-cased node of the floor the shell is connected to (set_current)
    bool paused = false;    // the app is in the background: no refreshes, no watchers (set_paused)

    // --- set by the owner right after creation --------------------------------------------------------
    // The account access token; empty means not logged in.
    std::function<QString()> token_fn;
    // A local port through which the floor (node, server port) is reached now; 0 or less: not yet.
    std::function<int(const QString& node, int port)> open_floor_fn;

    // The service's base address: OFFICE_ACCOUNT_URL without one trailing "/" when it is an https
    // address, or an http address on a loopback host; else (with a WARN line) the built-in address.
    [[nodiscard]] static QString account_url();

    // token_fn exists and gives a non-empty token.
    [[nodiscard]] bool enabled() const;

    // One call on a request object of its own; any number may run at once. `path` is appended to
    // account_url() and must carry its ids URI-encoded (encode_id). `cb` is called exactly once, at once
    // without a token, else from the event loop; it may outlive its caller's objects, so guard them.
    void call_api(const QByteArray& method, const QString& path, const std::optional<QJsonObject>& body,
                  ApiCallback cb);

    // Renews the floors document (single-flight channel) and the memberships.
    void refresh();
    // Renews the memberships only; one call at a time.
    void refresh_memberships();

    // Floor changes on the single-flight channel; each answer is a floors document. A change asked while
    // the channel is busy waits for it, in order, so two moves of a swap both go out. A failed change is
    // reported by `failed` with the account-service text of its error code.
    void rename_floor(const QString& id, const QString& name);
    // order: the floor's new 1-based place. With `done`, the outcome goes to it (after `changed` on
    // success) in place of `failed`, so that a caller can send a second move only after the first.
    void move_floor(const QString& id, int order, DoneCallback done = {});
    void remove_floor(const QString& id);

    // PATCH /company {name} and PATCH /me {boss_name}. `done` follows `changed` with (true, "") or gets
    // (false, text); without `done` a failure is emitted as `failed` with that text.
    void rename_company(const QString& name, DoneCallback done = {});
    void set_boss_name(const QString& name, DoneCallback done = {});

    // Replaces the membership with the same id, or appends it; an empty record is ignored.
    void add_membership(const QJsonObject& m);
    // Stores the visit; emits `changed` unless only fields other than id, floor and floors differ.
    void set_visit(const QJsonObject& v);

    // --- look-ups (node names compared without regard to case) ----------------------------------------
    // Copies of the visit's floors, then of every membership's floors, each with `member` added.
    [[nodiscard]] QJsonArray member_floors() const;
    // Own floors first, then member floors; empty when none has the node.
    [[nodiscard]] QJsonObject floor_of(const QString& node) const;
    // The membership through which a member floor is reached; empty for own or unknown nodes.
    [[nodiscard]] QJsonObject member_of(const QString& node) const;
    // The floor's name; for an unknown node the node without its "quorvel-home-" prefix.
    [[nodiscard]] QString name_of(const QString& node) const;
    // The node's 1-based place among the own floors, 0 when it is not one.
    [[nodiscard]] int number_of(const QString& node) const;
    // A floors document arrived since the last loss of the token.
    [[nodiscard]] bool is_loaded() const { return _loaded; }

    // --- the other floors' queue watchers ----------------------------------------------------------
    // The floor the shell is connected to; when it differs without regard to case, `current` takes it
    // in lower case, the watchers follow (the current floor loses its watcher) and current_changed is
    // emitted.
    void set_current(const QString& node);
    // Pausing closes every watcher; resuming opens them again.
    void set_paused(bool p);
    // Sends a request to another floor through its watcher (no deadline). False, without calling `cb`,
    // when that floor has no watcher or its connection is not open.
    bool request_on(const QString& node, const QString& type, const QJsonObject& args,
                    BridgeClient::Callback cb);
    // One {floor: lower-cased node, items: queue items} per watcher, in the order they were created.
    [[nodiscard]] QJsonArray other_queues() const;
    // How many of the floor's queue items are not stale; 0 unless a watcher has exactly this (lower-case)
    // node.
    [[nodiscard]] int other_count(const QString& node) const;
    // The watched floors (lower-cased nodes) in creation order, and a watcher's connection (null when
    // none): for the screens' and tests' eyes.
    [[nodiscard]] QStringList watched() const;
    [[nodiscard]] BridgeClient* watcher_client(const QString& node) const;
    // A watcher's new queue items (non-records dropped), then `queues_changed`; nothing for a floor
    // without a watcher. The watchers' handlers call it; screens' tests fill a queue with it.
    void _take_queue(const QString& node, const QJsonValue& items);

    // An id as a path segment.
    [[nodiscard]] static QString encode_id(const QString& id);

    // One step of the 1 s timer: a refresh when a token is at hand, not paused, and the last refresh is
    // more than 30 s old; then the watchers: re-synced when the floors to watch no longer match them
    // (`current` or `paused` written directly, a token gained or lost), and each one not open (re)opened
    // once its wait is over. Runs by itself; tests with a FakeClock call it directly.
    void tick();
    void set_clock(const Clock* clock) { _clock = clock ? clock : &Clock::system(); }
    // Tests shorten the time-outs of call_api and of the single-flight channel.
    void set_timeouts_ms(int call_ms, int channel_ms);

signals:
    void changed();
    void failed(const QString& text);
    // Some watched floor's items changed, or the set of watchers was re-synced.
    void queues_changed();
    // An event arrived on a watcher's connection; node in lower case.
    void floor_event(const QString& node, const QJsonObject& ev);
    // set_current moved to another floor (or to none): what was bound to the old floor's employees
    // no longer applies.
    void current_changed();

private:
    struct ChannelCall {
        QByteArray method;
        QString path;
        std::optional<QJsonObject> body;
        bool change = false; // a floor change (queued when busy) rather than the list refresh (dropped)
        DoneCallback done;   // a change's own outcome, when its caller asked for it
    };
    struct Outcome {
        bool completed = false; // an HTTP answer arrived
        int status = 0;
        QJsonObject data;
        bool body_is_object = false;
    };

    [[nodiscard]] QString _token() const;
    QNetworkReply* _send(const QByteArray& method, const QString& path, const std::optional<QJsonObject>& body,
                         const QString& token, int timeout_ms);
    [[nodiscard]] static Outcome _outcome(QNetworkReply* reply);
    // The err value of call_api for a failed outcome.
    [[nodiscard]] static QString _error_code(const Outcome& o);

    void _channel(ChannelCall call);
    void _channel_start(ChannelCall call);
    void _channel_done(QNetworkReply* reply, bool change, const DoneCallback& done);
    void _apply_document(const QJsonObject& doc);
    void _report(const QString& err, const DoneCallback& done);
    // One queue watcher: its own connection to another floor and that floor's queue as last received.
    struct Watcher {
        QString key;  // the floor's node in lower case
        QString node; // the node as the floor record gives it (asked of the link)
        int port = DEFAULT_FLOOR_PORT;
        BridgeClient* bridge = nullptr; // a child of Floors
        QJsonArray items;
        qint64 retry_at = 0; // monotonic ms before which no (re)open is tried
    };
    // A floor to watch, from the floor records.
    struct Watched {
        QString key;
        QString node;
        int port = DEFAULT_FLOOR_PORT;
    };

    // The floors to watch now, own floors first, each node once.
    [[nodiscard]] std::vector<Watched> _watched_floors() const;
    [[nodiscard]] Watcher* _watcher(const QString& key) const;
    // Brings the watcher connections in line with the floors, memberships, visit, current and paused.
    void _sync_watchers();
    void _add_watcher(const Watched& floor);
    void _tick_watchers();

    QNetworkAccessManager* _nam = nullptr;
    QNetworkReply* _channel_reply = nullptr; // the channel is busy while set
    std::deque<ChannelCall> _channel_queue;
    bool _loaded = false;
    bool _memberships_busy = false;
    qint64 _last_refresh_ms = 0;
    int _call_timeout_ms = CALL_TIMEOUT_MS;
    int _channel_timeout_ms = CHANNEL_TIMEOUT_MS;
    const Clock* _clock = &Clock::system();
    QTimer _timer;
    std::vector<std::unique_ptr<Watcher>> _watchers; // in creation order
};
