// Floors: the queue watchers, one extra bridge connection to every other online floor the boss can
// reach. Each learns that floor's request queue (queue.list after connecting, then its `queue` events),
// passes every event of the floor on as floor_event, and is reopened by the 1 s timer when it is not
// open: every second while the link has no port for the floor, else 10 s after the last open.
#include "core/floors.h"
#include "core/json_text.h"

#include <QPointer>
#include <QSet>

namespace {
const QString LOOPBACK = QStringLiteral("127.0.0.1");

// A floor record's server port; the default when it is missing or no port at all.
int floor_port(const QJsonObject& f) {
    const QJsonValue v = f.value(QStringLiteral("port"));
    if (!v.isDouble())
        return Floors::DEFAULT_FLOOR_PORT;
    const double p = v.toDouble();
    if (p < 1 || p > 65535 || p != double(int(p)))
        return Floors::DEFAULT_FLOOR_PORT;
    return int(p);
}

} // namespace

std::vector<Floors::Watched> Floors::_watched_floors() const {
    std::vector<Watched> out;
    if (paused || !enabled())
        return out;
    const QJsonArray members = member_floors();
    // The floors of the current visit are entered as a guest, never watched.
    QSet<QString> visit_nodes;
    for (const QJsonValue& v : members) {
        const QJsonObject f = v.toObject();
        if (f.value(QStringLiteral("member")).toObject().value(QStringLiteral("visit")).toBool())
            visit_nodes.insert(f.value(QStringLiteral("node")).toString().toLower());
    }
    const QString here = current.toLower();
    QSet<QString> seen;
    for (const QJsonArray& floors : {list, members}) {
        for (const QJsonValue& v : floors) {
            const QJsonObject f = v.toObject();
            const QString node = f.value(QStringLiteral("node")).toString();
            const QString key = node.toLower();
            if (key.isEmpty() || key == here || !f.value(QStringLiteral("online")).toBool() ||
                visit_nodes.contains(key) || seen.contains(key))
                continue;
            seen.insert(key);
            out.push_back({key, node, floor_port(f)});
        }
    }
    return out;
}

Floors::Watcher* Floors::_watcher(const QString& key) const {
    for (const auto& w : _watchers) {
        if (w->key == key)
            return w.get();
    }
    return nullptr;
}

void Floors::_sync_watchers() {
    const std::vector<Watched> wanted = _watched_floors();
    QSet<QString> keys;
    for (const Watched& f : wanted)
        keys.insert(f.key);

    // Take the unwatched ones out first, so that a callback answered by a close meets a consistent list.
    std::vector<std::unique_ptr<Watcher>> gone;
    for (auto it = _watchers.begin(); it != _watchers.end();) {
        if (keys.contains((*it)->key)) {
            ++it;
        } else {
            gone.push_back(std::move(*it));
            it = _watchers.erase(it);
        }
    }
    for (const auto& w : gone) {
        BridgeClient* bridge = w->bridge;
        bridge->disconnect(); // its signals reach nobody any more
        bridge->close();      // waiting requests get the close text
        bridge->deleteLater(); // not at once: this may run inside one of its own signals
    }

    for (const Watched& f : wanted) {
        if (Watcher* w = _watcher(f.key)) {
            w->node = f.node;
            w->port = f.port;
        } else {
            _add_watcher(f);
        }
    }
    emit queues_changed();
}

void Floors::_add_watcher(const Watched& floor) {
    auto w = std::make_unique<Watcher>();
    w->key = floor.key;
    w->node = floor.node;
    w->port = floor.port;
    auto* bridge = new BridgeClient(this);
    bridge->set_clock(_clock);
    w->bridge = bridge;
    const QString key = floor.key;
    const QPointer<BridgeClient> guard(bridge);

    connect(bridge, &BridgeClient::connected, this, [this, key, guard] {
        if (!guard)
            return;
        guard->request(QStringLiteral("queue.list"), {}, [this, key, guard](const QJsonObject& res) {
            const Watcher* w = _watcher(key);
            // A failed list leaves the items as they were; an answer for a client that was replaced
            // meanwhile says nothing about the floor's watcher now.
            if (!w || !guard || w->bridge != guard || !res.value(QStringLiteral("ok")).toBool())
                return;
            _take_queue(key, res.value(QStringLiteral("result")).toObject().value(QStringLiteral("items")));
        });
    });
    connect(bridge, &BridgeClient::event_received, this, [this, key, guard](const QJsonObject& ev) {
        emit floor_event(key, ev);
        // A handler of floor_event may have re-synced the watchers: only the same client's watcher counts.
        const Watcher* w = _watcher(key);
        if (!w || !guard || w->bridge != guard)
            return;
        if (ev.value(QStringLiteral("event")).toString() == QLatin1String("queue"))
            _take_queue(key, ev.value(QStringLiteral("items")));
    });
    connect(bridge, &BridgeClient::disconnected, this, [this, key, guard](const QString&) {
        Watcher* w = _watcher(key);
        if (!w || !guard || w->bridge != guard || w->items.isEmpty())
            return;
        // A floor that cannot be reached shows nobody waiting.
        w->items = QJsonArray();
        emit queues_changed();
    });
    _watchers.push_back(std::move(w));
}

void Floors::_take_queue(const QString& node, const QJsonValue& items) {
    Watcher* w = _watcher(node);
    if (!w)
        return;
    w->items = json_records(items);
    emit queues_changed();
}

void Floors::_tick_watchers() {
    // A change this object was not told of (a field written directly, the token gained or lost).
    const std::vector<Watched> wanted = _watched_floors();
    bool same = wanted.size() == _watchers.size();
    if (same) {
        QSet<QString> keys;
        for (const Watched& f : wanted)
            keys.insert(f.key);
        for (const auto& w : _watchers)
            same = same && keys.contains(w->key);
    }
    if (!same)
        _sync_watchers();

    const qint64 now = _clock->mono_ms();
    QStringList keys;
    for (const auto& w : _watchers)
        keys.append(w->key);
    for (const QString& key : keys) {
        Watcher* w = _watcher(key);
        if (!w || w->bridge->is_open() || now < w->retry_at)
            continue;
        const QString node = w->node;
        const int asked_port = w->port;
        const int port = open_floor_fn ? open_floor_fn(node, asked_port) : 0;
        w = _watcher(key); // the link's answer may have come with a re-sync
        if (!w)
            continue;
        if (port <= 0) {
            w->retry_at = now + WATCH_PORT_RETRY_MS;
            continue;
        }
        w->retry_at = now + WATCH_OPEN_RETRY_MS;
        // A port the link should never give is refused by open(); the next try comes after the wait.
        (void)w->bridge->open(LOOPBACK, port, _token());
    }
}

void Floors::set_current(const QString& node) {
    if (node.compare(current, Qt::CaseInsensitive) == 0)
        return;
    current = node.toLower();
    _sync_watchers();
    emit current_changed();
}

void Floors::set_paused(bool p) {
    paused = p;
    _sync_watchers();
}

bool Floors::request_on(const QString& node, const QString& type, const QJsonObject& args,
                        BridgeClient::Callback cb) {
    const Watcher* w = _watcher(node.toLower());
    if (!w || !w->bridge->is_open())
        return false;
    w->bridge->request(type, args, std::move(cb));
    return true;
}

QJsonArray Floors::other_queues() const {
    QJsonArray out;
    for (const auto& w : _watchers)
        out.append(QJsonObject{{QStringLiteral("floor"), w->key}, {QStringLiteral("items"), w->items}});
    return out;
}

int Floors::other_count(const QString& node) const {
    const Watcher* w = _watcher(node);
    if (!w)
        return 0;
    int n = 0;
    for (const QJsonValue& item : w->items) {
        if (!item.toObject().value(QStringLiteral("stale")).toBool())
            ++n;
    }
    return n;
}

QStringList Floors::watched() const {
    QStringList out;
    for (const auto& w : _watchers)
        out.append(w->key);
    return out;
}

BridgeClient* Floors::watcher_client(const QString& node) const {
    const Watcher* w = _watcher(node);
    return w ? w->bridge : nullptr;
}
