#pragma once

#include "core/clock.h"
#include "core/floors.h"
#include "work/handoff/handoff_requests.h"
#include "work/handoff/step_card.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

class BridgeClient;

// Carries an ask that an employee wrote for a colleague on another floor across to that floor and the
// answer back. The home PCs never talk to each other: this object is their only link, through the
// current floor's bridge and the watcher connections that Floors keeps to the other floors.
//
// It searches the other online floors for employees whose name matches the ask's addressee (an ask
// match: {node, number, floor, name, label}), and once the boss picks one it registers the relay on the
// asking floor, puts the question to the employee on the other floor, waits for the answer by event and
// by polling, and hands the answer or the failure back to the asking floor exactly once. Questions still
// waiting, and answers that could not reach their floor yet, are kept on disk per asking floor, so a
// restart picks them up again.
class AskRelay : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 FIND_TTL_MS = 60000;
    static constexpr double POLL_SEC = 10.0;
    static constexpr qint64 GIVE_UP_MS = 14 * 60 * 1000;

    static constexpr const char* FLOOR_LABEL = QT_TRANSLATE_NOOP("AskRelay", "%1층 %2");
    static constexpr const char* NOT_SENT = QT_TRANSLATE_NOOP("AskRelay", "보내지 못했어요");

    // Reads back the relays kept in the user folder and starts the poll timer.
    explicit AskRelay(QObject* parent = nullptr);
    ~AskRelay() override;

    // The current floor's bridge; set by the shell before it starts using the relay.
    QPointer<BridgeClient> bridge;
    // Connects Floors::floor_event to _on_floor_event.
    void set_floors(Floors* floors);
    [[nodiscard]] Floors* floors() const { return _floors; }
    void set_clock(const Clock* clock) { _clock = clock ? clock : &Clock::system(); }

    // Null while a search for that ask text runs, else the matches (possibly empty). A search that needs no
    // answer finishes inside the call and emits found_changed before it returns.
    [[nodiscard]] std::optional<QJsonArray> matches(const QString& ask_text);

    // (record, failure): the updated handoff record and "" once the asking floor took the relay; else the
    // record given and the failure's text. Called exactly once.
    using Done = std::function<void(const QJsonObject& record, const QString& failure)>;
    void start(const QJsonObject& record, const QJsonObject& match, Done done);

    // How a card shows the record `h`: for a pending ask without a receiver, the record with what the
    // search of the other floors found so far (`remote_matches`, null while it runs) and `host.relay`
    // set to carry the boss's pick across through `relay`; any other record unchanged. Every screen
    // that draws ask cards (the work window, the messenger) goes through here. A search that finishes
    // later is told by found_changed, on which the screen draws its cards again.
    static QJsonObject offer(AskRelay* relay, const Handoff& h, StepCard::Host& host);

    // Every event of the other floors' watcher connections, and the current floor's "ask.remote" events:
    // the answer to a question this relay waits for, from the floor it was put to, is delivered.
    void _on_floor_event(const QString& node, const QJsonObject& ev);
    // One poll step (the 10 s timer calls it; tests call it): questions past 14 minutes are given up and
    // reported, the others asked after, and answers not yet delivered to their floor sent again.
    void poll();

    // Notes that the question `id` on `node` waits for its answer, which goes to the card `handoff` on the
    // current floor.
    void wait_for(const QString& node, const QString& id, const QString& handoff);
    [[nodiscard]] bool is_waiting(const QString& node, const QString& id) const;

    // The folder in the user folder that keeps the pending relays, one file per asking floor.
    [[nodiscard]] static QString store_dir();

signals:
    // A search for a colleague on the other floors has finished (with or without matches).
    void found_changed();

private:
    struct Found {
        qint64 at = 0; // mono ms the entry was made or its search finished
        QJsonArray matches;
        bool running = false;
        int left = 0; // floors still to answer
        int want_floor = 0;
        QString want;
    };
    // A question put to another floor.
    struct Waiting {
        QString node;        // the answering floor (lower case)
        QString id;          // the question's id there
        QString home;        // the asking floor (lower case)
        QString handoff;     // the ask record there
        qint64 put_at = 0;   // wall ms since the epoch
        bool asking = false; // an ask.remote.get is on its way
    };
    // An answer or failure on its way to the asking floor.
    struct Unsent {
        int serial = 0;
        QString home;
        HandoffRequests::Request req;
        bool sending = false;
    };

    using Reply = std::function<void(const QJsonObject& res)>;
    // A request to a floor: the current one (or an empty node) through `bridge`, any other through its
    // watcher; without an open connection the reply is at once a failure with code "floor_offline".
    void _req(const QString& node, const QString& type, const QJsonObject& args, Reply reply);
    [[nodiscard]] bool _is_current(const QString& node) const;
    void _search(const QString& ask_text);
    void _take_list(const QString& ask_text, const QString& node, const QJsonObject& res);
    void _finish(const QString& ask_text);
    // A floor's label, "%1층 %2" in `lang` or its name alone without a number.
    [[nodiscard]] QString _floor_label(const QString& node, const QString& lang) const;
    void _ask(const QJsonObject& record, const QJsonObject& match, const QString& home);
    static QString _key(const QString& node, const QString& id);
    // Hands the outcome to the asking floor, once; a failure goes with `code` (no_answer when empty).
    void _deliver(const QString& key, bool ok, const QString& text, const QString& error,
                  const QString& code = QString());
    void _send_home(const QString& home, const HandoffRequests::Request& req);
    void _send_unsent(int serial);

    void _load();
    void _load_file(const QString& path);
    void _save(const QString& home) const;
    [[nodiscard]] static QString _file_of(const QString& home);

    QPointer<Floors> _floors;
    const Clock* _clock = &Clock::system();
    QTimer _timer;
    QHash<QString, Found> _found;     // by ask text as written
    QHash<QString, Waiting> _waiting; // by _key(node, id)
    QList<Unsent> _unsent;
    int _next_serial = 0;
};
