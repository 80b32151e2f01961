// The stand-in's work board: the works its employees really carry out, from the instruction that starts
// one through the step records that hand it on along the team's pipeline, to the reply that ends it.
#include "home/home_stub.h"
#include "home/home_stub_checks.h"

#include <QDateTime>
#include <QTimer>

using namespace Qt::StringLiterals;
using home_checks::refused;

namespace {
// Follows each work by two maps, who holds it and which handoff belongs to it, and works out its
// column only when a snapshot is asked for. `_board_started` opens a work and `_board_handed`
// moves the receiver onto the work that the handoff carries. `_board_step` attaches a new handoff,
// `_board_touched` reacts to a decided one and may split it into branches, and `_board_ended` lets
// go. These hooks just name the changed team in a `board` event; clients fetch the rest through
// `board.get`. Until `_install_board_handlers` has made the board, the hooks return at once.
const QString PENDING = u"pending"_s;
// This word, "queued" and "done" serve both as handoff status and as board column; "pending" and
// "delivered" are statuses only and are mapped to a column in the snapshot.
const QString BOSS = u"boss"_s;
const QString QUEUED = u"queued"_s;
const QString DELIVERED = u"delivered"_s;
const QString DONE = u"done"_s;

// UTC with the date in front, so the first ten characters can be compared as a day.
QString now_iso() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

// An empty id matches nothing, even a stage that has no id itself. Callers take an empty object as
// "no such stage".
QJsonObject stage_named(const QJsonArray& stages, const QString& id)
{
    for (const QJsonValue& v : stages)
        if (v.toObject().value(u"id"_s).toString() == id && !id.isEmpty())
            return v.toObject();
    return {};
}

// Keeps the first line only, and the ellipsis counts towards `n`: with `n` = 40 a line of 50
// becomes 39 characters and the mark.
QString cut(const QString& text, int n)
{
    const QString line = text.section(u'\n', 0, 0).trimmed();
    return line.size() > n ? line.left(n - 1) + u'…' : line;
}
} // namespace

struct HomeStub::Board {
    // A work has no stored state beyond `closed`; `column` and `since` only remember what the last
    // snapshot found, so that a change can be noticed.
    struct Work {
        QString id;
        QString team;
        QString title;
        QJsonValue by; // the instructor record, or null for a work that began from a report
        QString first;
        QString started_at;
        QString last_at;
        QString stage;       // where its holder stands in the pipeline
        QString last_who;    // who held it last
        QStringList steps;   // its handoff records, oldest first
        QStringList forks;   // the records that started its parallel branches, while they run
        bool closed = false; // ended: done for the day
        QJsonValue closed_why = QJsonValue::Null;
        QString closed_at;
        // Set for demo records without a stage; `work.close` refuses these.
        bool legacy = false;
        QString column; // the column last told, and since when
        QString since;
    };
    // In order of creation. Finished works stay in the list and are merely left out of snapshots
    // from the next day on; the one removal is in `_board_handed`.
    QList<Work> works;
    // The last number given out, raised before use, so the first work is `w1`. Numbers of removed
    // works do not come back.
    int next = 0;
    QHash<QString, QString> holding; // employee → the work it is on
    QHash<QString, QString> of_step; // handoff id → its work
    QSet<QString> changed;           // teams whose `board` event waits for the end of this turn
};

// Reading also writes: it closes works that have run out, drops finished forks and stamps column
// changes. The first rule that fits decides the column: closed, running branches, a card waiting
// for the boss, a busy holder, a queued handoff, a delivered one, and otherwise ended.
QJsonObject HomeStub::board_snapshot(const QString& team)
{
    Board& b = *_board;
    // Looks the handoff up afresh, since a work stores ids only; status changes made elsewhere
    // thus show without telling the board. An unknown id gives an empty object.
    const auto record = [this](const QString& id) {
        const int at = _handoff_at(id);
        return at < 0 ? QJsonObject() : _handoffs.at(at).toObject();
    };
    QJsonObject team_record;
    for (const QJsonValue& v : std::as_const(_teams))
        if (v.toObject().value(u"name"_s).toString() == team)
            team_record = v.toObject();
    const QJsonArray stages = HomeStub::stages_of(team_record);
    const QString now = now_iso();
    const QString today = now.left(10);

    QJsonArray works;
    QSet<QString> busy_on_work;
    for (Board::Work& w : b.works) {
        if (w.team != team)
            continue;
        QJsonArray steps;
        QJsonObject waiting; // the newest record that waits for the boss
        QJsonObject queued;
        QJsonObject delivered;
        // The ids run oldest first and later ones overwrite earlier ones, so each of the three
        // variables ends with the newest record of its status.
        for (const QString& id : std::as_const(w.steps)) {
            const QJsonObject h = record(id);
            if (h.isEmpty())
                continue;
            const QString status = h.value(u"status"_s).toString();
            if (status == PENDING || status == BOSS)
                waiting = h;
            else if (status == QUEUED)
                queued = h;
            else if (status == DELIVERED)
                delivered = h;
            steps.append(QJsonObject{{u"id"_s, id},
                                     {u"kind"_s, h.value(u"kind"_s)},
                                     {u"from"_s, h.value(u"from"_s)},
                                     {u"to"_s, h.value(u"to"_s)},
                                     {u"status"_s, status},
                                     {u"at"_s, h.value(u"createdAt"_s)},
                                     {u"decidedAt"_s, h.value(u"decidedAt"_s)},
                                     {u"done"_s, h.value(u"done"_s).toString()},
                                     {u"stage"_s, h.value(u"stage"_s).toString()},
                                     {u"toStage"_s, h.value(u"toStage"_s).toString()}});
        }
        QString holder;
        // Holding a work is not enough, the employee must also be busy. While branches run several
        // may qualify and hash order picks one, but the lanes then decide the column.
        for (auto it = b.holding.cbegin(); it != b.holding.cend(); ++it)
            if (it.value() == w.id && _work.value(it.key()).busy)
                holder = it.key();

        // The parallel branches while they run: one lane per branch, in the column its owner is in.
        QJsonArray lanes;
        bool any_open = false;
        for (const QString& fid : std::as_const(w.forks)) {
            const QJsonObject f = record(fid);
            const QString who = f.value(u"to"_s).toString();
            // A branch counts as finished unless one of the tests below finds it open: its owner
            // is busy on this work, its handoff is still queued, or its owner has a card out.
            QString col = DONE;
            QString note = _say(u"갈래를 마쳤어요"_s, u"Branch finished"_s);
            if (b.holding.value(who) == w.id && _work.value(who).busy) {
                // The owner is still busy while he waits for an approval, so his state tells the
                // two columns apart.
                col = employee(who).value(u"state"_s).toString() == u"needs_approval"_s ? BOSS : u"doing"_s;
                note = employee(who).value(u"detail"_s).toString();
            } else if (f.value(u"status"_s).toString() == QUEUED) {
                col = QUEUED;
                note = _say(u"앞 일이 끝나면 받아요"_s, u"Takes it once the current work is done"_s);
            } else {
                for (const QString& id : std::as_const(w.steps)) {
                    const QJsonObject h = record(id);
                    const QString status = h.value(u"status"_s).toString();
                    // Searches all steps of the work, not the forks, because the card is a new
                    // record that the branch owner sent on.
                    if (h.value(u"from"_s).toString() == who && (status == PENDING || status == BOSS)) {
                        col = BOSS;
                        note = _say(u"결정 카드를 올렸어요"_s, u"Sent a decision card"_s);
                    }
                }
            }
            any_open = any_open || col != DONE;
            // The lane's time starts at the decision; a record that has no decision time yet falls
            // back to its creation.
            lanes.append(QJsonObject{{u"who"_s, who},
                                     {u"column"_s, col},
                                     {u"stage"_s, f.value(u"toStage"_s).toString()},
                                     {u"note"_s, note},
                                     {u"since"_s, f.value(u"decidedAt"_s).toString(f.value(u"createdAt"_s).toString())}});
        }
        // With no branch open the work is followed as a single one again by the rules below.
        // Emptying `forks` also matters to `_board_touched`, which splits a work only while that
        // list is empty.
        if (!any_open) {
            lanes = QJsonArray();
            w.forks.clear();
        }

        QString column;
        QString who = w.last_who;
        QString stage = w.stage;
        QString note;
        QJsonValue boss_kind = QJsonValue::Null;
        QJsonValue card = QJsonValue::Null;
        if (w.closed) {
            column = DONE;
        } else if (!lanes.isEmpty()) {
            // The most urgent lane gives the column of the whole work: boss before doing before
            // queued. With one lane doing and one queued the work stands in "doing". Lanes are
            // kept only if one is open, so some column is found.
            for (const QString& c : {BOSS, u"doing"_s, QUEUED})
                for (const QJsonValue& l : std::as_const(lanes))
                    if (column.isEmpty() && l.toObject().value(u"column"_s).toString() == c)
                        column = c;
            // A lane reaches the boss either through a handoff card or through an employee's
            // approval request. When both are open the card is the one named.
            if (column == BOSS && !waiting.isEmpty()) {
                boss_kind = u"card"_s;
                card = waiting.value(u"id"_s);
            } else if (column == BOSS) {
                boss_kind = u"approval"_s;
            }
            note = _say(u"갈래가 동시에 진행 중이에요"_s, u"The branches run at the same time"_s);
        } else if (!waiting.isEmpty()) {
            column = BOSS;
            boss_kind = u"card"_s;
            card = waiting.value(u"id"_s);
            who = waiting.value(u"from"_s).toString();
            stage = waiting.value(u"stage"_s).toString();
            note = waiting.value(u"decide"_s).toString();
            // A card without a question shows the start of what was done instead.
            if (note.isEmpty())
                note = cut(waiting.value(u"done"_s).toString(), 60);
        } else if (!holder.isEmpty()) {
            const QJsonObject e = employee(holder);
            const bool asks = e.value(u"state"_s).toString() == u"needs_approval"_s;
            column = asks ? BOSS : u"doing"_s;
            if (asks)
                boss_kind = u"approval"_s;
            who = holder;
            note = e.value(u"detail"_s).toString();
        } else if (!queued.isEmpty()) {
            column = QUEUED;
            who = queued.value(u"to"_s).toString();
            stage = queued.value(u"toStage"_s).toString();
            note = _say(u"받을 직원이 하던 일을 마치면 전달돼요"_s, u"Goes on once the receiver is free"_s);
        } else if (!delivered.isEmpty()) {
            column = u"doing"_s;
            who = delivered.value(u"to"_s).toString();
            stage = delivered.value(u"toStage"_s).toString();
        } else {
            // Nobody holds it and nothing of it is open: it ended with its last reply.
            w.closed = true;
            w.closed_at = now;
            column = DONE;
        }
        // `since` moves only with the column, so repeated reads do not reset it. A new work has an
        // empty column and gets its first time here.
        if (column != w.column) {
            w.column = column;
            w.since = now;
            w.last_at = now;
        }
        if (column == DONE) {
            note = _say(u"보고까지 마쳤어요"_s, u"Finished and reported"_s);
            // Both dates are UTC, so finished works leave the board at midnight UTC.
            if (w.closed_at.left(10) != today)
                continue; // the board keeps today's finished works only
        }
        if (!holder.isEmpty())
            busy_on_work.insert(holder);
        // A stage that the team's pipeline no longer knows is sent as an empty string, so a client
        // is not pointed at a missing stage.
        QJsonObject out{{u"id"_s, w.id},
                        {u"title"_s, w.title},
                        {u"column"_s, column},
                        {u"who"_s, who},
                        {u"since"_s, w.since},
                        {u"stage"_s, stage_named(stages, stage).isEmpty() ? QString() : stage},
                        {u"note"_s, note},
                        {u"bossKind"_s, boss_kind},
                        {u"card"_s, card},
                        {u"closedWhy"_s, column == DONE ? w.closed_why : QJsonValue(QJsonValue::Null)},
                        {u"legacy"_s, w.legacy},
                        {u"by"_s, w.by},
                        {u"first"_s, w.first},
                        {u"startedAt"_s, w.started_at},
                        {u"lastAt"_s, w.last_at},
                        {u"steps"_s, steps}};
        if (!lanes.isEmpty())
            out.insert(u"lanes"_s, lanes);
        works.append(out);
    }

    // Members at work on something the board does not follow (yet).
    QJsonArray others;
    for (const QJsonValue& m : team_record.value(u"members"_s).toArray()) {
        const QJsonObject e = employee(m.toString());
        // Whoever holds a work is left out even when he was not the one picked as `holder` above,
        // as happens with parallel branches, or when that work is closed already.
        if (e.value(u"state"_s).toString() != u"working"_s || busy_on_work.contains(m.toString()) ||
            b.holding.contains(m.toString()))
            continue;
        others.append(QJsonObject{{u"name"_s, m.toString()},
                                  {u"state"_s, e.value(u"state"_s)},
                                  {u"detail"_s, e.value(u"detail"_s).toString()}});
    }
    return QJsonObject{{u"team"_s, team}, {u"works"_s, works}, {u"others"_s, others}, {u"now"_s, now}};
}

// The first team named in a turn starts the timer and the later ones join the set. Changes to web,
// data and web again make one event with data and web.
void HomeStub::_board_changed(const QString& team)
{
    if (!_board)
        return; // still setting up
    if (team.isEmpty())
        return;
    const bool first = _board->changed.isEmpty();
    _board->changed.insert(team);
    if (!first)
        return;
    // One event per turn of the event loop, naming every team that changed in it.
    QTimer::singleShot(0, this, [this] {
        // Copied and emptied before the broadcast: a change reported while it goes out then finds
        // an empty set and starts a timer of its own, where clearing afterwards would lose it.
        QStringList teams(_board->changed.cbegin(), _board->changed.cend());
        _board->changed.clear();
        teams.sort();
        _broadcast(QJsonObject{{u"event"_s, u"board"_s}, {u"teams"_s, QJsonArray::fromStringList(teams)}});
    });
}

// Opens a work for an employee who begins on an instruction or a report. When he begins on a
// handoff, `_board_handed` has to follow, which swaps this new work for the one carried on.
void HomeStub::_board_started(const QString& name, const QString& topic, const QJsonObject& by)
{
    if (!_board)
        return; // still setting up
    const QString team = employee(name).value(u"team"_s).toString();
    if (team.isEmpty())
        return; // the board follows teams only
    Board& b = *_board;
    Board::Work w;
    w.id = u"w%1"_s.arg(++b.next);
    w.team = team;
    w.title = topic;
    w.by = by.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(by);
    w.first = name;
    w.last_who = name;
    w.started_at = now_iso();
    w.last_at = w.started_at;
    for (const QJsonValue& tv : std::as_const(_teams)) {
        if (tv.toObject().value(u"name"_s).toString() != team)
            continue;
        // An employee may own several stages; the empty test keeps the first in pipeline order.
        // One who owns none leaves the stage empty.
        for (const QJsonValue& sv : HomeStub::stages_of(tv.toObject()))
            if (sv.toObject().value(u"owner"_s).toString() == name && w.stage.isEmpty())
                w.stage = sv.toObject().value(u"id"_s).toString();
    }
    b.works.append(w);
    // Replaces what the employee held before. That earlier work then has no holder through him and
    // is judged by its records at the next snapshot.
    b.holding.insert(name, w.id);
    _board_changed(team);
}

// Example: `w7` was just started for an employee and `h3` belongs to `w2`. `w7` is removed, the
// employee holds `w2`, and `w2` takes over the stage that `h3` leads to.
void HomeStub::_board_handed(const QString& name, const QString& id)
{
    if (!_board)
        return; // still setting up
    Board& b = *_board;
    // Read before `holding` is overwritten below, since it names the work that may have to go.
    const QString made = b.holding.value(name);
    const QString carried = id.isEmpty() ? QString() : b.of_step.value(id);
    if (carried.isEmpty())
        return; // a record the board does not follow: the work just started stands on its own
    // The handed record carries a work on: the one started for it goes again.
    for (qsizetype i = 0; i < b.works.size(); ++i) {
        // Only a work without steps is removed; one that has handed something on has a history and
        // stays. The loop stops after the removal because the later indexes have shifted.
        if (b.works.at(i).id == made && made != carried && b.works.at(i).steps.isEmpty()) {
            b.works.removeAt(i);
            break;
        }
    }
    b.holding.insert(name, carried);
    for (Board::Work& w : b.works) {
        if (w.id != carried)
            continue;
        w.last_who = name;
        const int at = _handoff_at(id);
        const QString to_stage = at < 0 ? QString() : _handoffs.at(at).toObject().value(u"toStage"_s).toString();
        // A handoff without a target stage leaves the work where it stood.
        if (!to_stage.isEmpty())
            w.stage = to_stage;
        _board_changed(w.team);
    }
}

// The sender must still hold the work, so this has to run before `_board_ended` for him. Otherwise
// the handoff joins no work, and later decisions on it are ignored here as well.
void HomeStub::_board_step(const QJsonObject& h)
{
    if (!_board)
        return; // still setting up
    Board& b = *_board;
    const QString from = h.value(u"from"_s).toString();
    const QString carried = b.holding.value(from);
    if (carried.isEmpty())
        return;
    const QString id = h.value(u"id"_s).toString();
    for (Board::Work& w : b.works) {
        if (w.id != carried)
            continue;
        w.steps.append(id);
        b.of_step.insert(id, w.id);
        _board_changed(w.team);
    }
}

// Meant for a handoff whose status has changed. Besides announcing the team it makes the branches:
// if `h5` leaves a parallel stage with next a, b and c and was sent to a, it keeps a, while b and
// c get copies `h6` and `h7` when those numbers are next.
void HomeStub::_board_touched(const QString& handoff_id)
{
    if (!_board)
        return; // still setting up
    Board& b = *_board;
    const QString carried = b.of_step.value(handoff_id);
    if (carried.isEmpty())
        return;
    for (qsizetype i = 0; i < b.works.size(); ++i) {
        if (b.works.at(i).id != carried)
            continue;
        _board_changed(b.works.at(i).team);
        // A step from a stage that forks to run at once goes to every branch: the record the boss
        // decided takes the first, a copy of it each further one.
        const int at = _handoff_at(handoff_id);
        // A work with running branches is not split again. This also stops the copies made below
        // from splitting in turn when they are touched.
        if (at < 0 || !b.works.at(i).forks.isEmpty())
            return;
        const QJsonObject h = _handoffs.at(at).toObject();
        // Queued or delivered means the handoff has been let through; while it waits for the boss
        // there is nothing to share out.
        if (h.value(u"status"_s).toString() != QUEUED && h.value(u"status"_s).toString() != DELIVERED)
            return;
        QJsonObject team;
        for (const QJsonValue& tv : std::as_const(_teams))
            if (tv.toObject().value(u"name"_s).toString() == b.works.at(i).team)
                team = tv.toObject();
        const QJsonArray stages = HomeStub::stages_of(team);
        const QJsonObject fork = stage_named(stages, h.value(u"stage"_s).toString());
        const QJsonArray next = fork.value(u"next"_s).toArray();
        // With a single next stage the handoff itself is enough, parallel or not.
        if (!fork.value(u"parallel"_s).toBool() || next.size() < 2)
            return;
        // The decided record is the first branch, and it is listed before any copy is handed over
        // so that the test above already holds by then.
        b.works[i].forks.append(handoff_id);
        for (const QJsonValue& n : next) {
            const QJsonObject branch = stage_named(stages, n.toString());
            const QString owner = branch.value(u"owner"_s).toString();
            // Leaves out ids that the pipeline does not know, the branch that the decided record
            // takes itself, and stages whose owner is not an employee.
            if (branch.isEmpty() || n.toString() == h.value(u"toStage"_s).toString() || _index_of(owner) < 0)
                continue;
            // Sender, text, source stage and times stay those of the decided record; only the id,
            // the receiver, the target stage and the status are its own.
            QJsonObject copy = h;
            const QString id = u"h%1"_s.arg(++_next_handoff);
            copy.insert(u"id"_s, id);
            copy.insert(u"to"_s, owner);
            copy.insert(u"toLabel"_s, HomeStub::shown_name(employee(owner)));
            copy.insert(u"toStage"_s, n.toString());
            // Starts as queued even if the decided record has been delivered already, since this
            // receiver has not got it yet.
            copy.insert(u"status"_s, QUEUED);
            _handoffs.append(copy);
            _broadcast(QJsonObject{{u"event"_s, u"handoff"_s}, {u"handoff"_s, copy}});
            b.works[i].steps.append(id);
            b.works[i].forks.append(id);
            // Must be there before `_hand_to`: `_board_handed` looks the id up in this map and
            // ignores a handoff it does not find.
            b.of_step.insert(id, carried);
            _hand_to(owner, id, copy.value(u"text"_s).toString());
        }
        return;
    }
}

void HomeStub::_board_ended(const QString& name)
{
    if (!_board)
        return; // still setting up
    // Takes the entry out and returns it. An employee who held nothing gives an empty id, which
    // matches no work. The work itself is not closed here, as a handoff of it may still be open.
    const QString carried = _board->holding.take(name);
    for (const Board::Work& w : std::as_const(_board->works))
        if (w.id == carried)
            _board_changed(w.team);
}

void HomeStub::_board_state(const QString& name)
{
    if (!_board)
        return; // still setting up
    const QString carried = _board->holding.value(name);
    const QString team = employee(name).value(u"team"_s).toString();
    // A member's state shows on the board both for the work it holds and among the others.
    if (!carried.isEmpty() || !team.isEmpty())
        _board_changed(team);
}

void HomeStub::_install_board_handlers()
{
    // From here on the hooks take effect. Handoffs, employees and teams must be loaded by now,
    // because the loop below reads a sender's team once and skips him if there is none.
    _board = std::make_shared<Board>();
    // The demo's own records that still wait or run are works of their senders' teams already.
    for (const QJsonValue& v : std::as_const(_handoffs)) {
        const QJsonObject h = v.toObject();
        const QString status = h.value(u"status"_s).toString();
        const QString from = h.value(u"from"_s).toString();
        const QString team = employee(from).value(u"team"_s).toString();
        // Only steps still open become works; decided or finished ones would show up as ended
        // today.
        if (team.isEmpty() || h.value(u"kind"_s).toString() != u"step"_s ||
            (status != PENDING && status != BOSS && status != QUEUED && status != DELIVERED))
            continue;
        // Each such record makes a work of its own. Nobody is entered in `holding`, so its column
        // comes from the record's status until an employee takes it up.
        Board::Work w;
        w.id = u"w%1"_s.arg(++_board->next);
        w.team = team;
        w.title = cut(h.value(u"text"_s).toString(), 40);
        w.by = QJsonObject{{u"role"_s, u"owner"_s}, {u"account"_s, QString()}, {u"name"_s, QString()}};
        w.first = from;
        w.last_who = from;
        w.started_at = h.value(u"createdAt"_s).toString();
        w.last_at = w.started_at;
        w.stage = h.value(u"stage"_s).toString();
        w.steps.append(h.value(u"id"_s).toString());
        // A record from the time before the board followed works cannot be marked done from it.
        w.legacy = h.value(u"stage"_s).toString().isEmpty();
        // Links the demo handoff to its work, so that `_board_touched` and `_board_handed` find it
        // like one made later.
        _board->of_step.insert(h.value(u"id"_s).toString(), w.id);
        _board->works.append(w);
    }

    _handlers.insert(u"board.get"_s, [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        if (_role_of(session) == u"guest"_s)
            return refused<QJsonObject>(error, code, u"guests do not see the work board"_s, u"forbidden"_s);
        const QJsonValue team = req.value(u"team"_s);
        if (!team.isString() || team.toString().isEmpty())
            return refused<QJsonObject>(error, code, u"`team` must be a team's name"_s);
        bool known = false;
        for (const QJsonValue& tv : std::as_const(_teams))
            known = known || tv.toObject().value(u"name"_s).toString() == team.toString();
        // Checked here because the snapshot itself would answer an unknown team with empty lists.
        // The name is cut to 40 characters before it goes into the message.
        if (!known)
            return refused<QJsonObject>(error, code, u"no team named %1"_s.arg(team.toString().left(40)), u"not_found"_s);
        return board_snapshot(team.toString());
    });

    _handlers.insert(u"work.close"_s, [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        const QString role = _role_of(session);
        if (role == u"guest"_s)
            return refused<QJsonObject>(error, code, u"guests do not close works"_s, u"forbidden"_s);
        const QJsonValue id = req.value(u"work"_s);
        if (!id.isString() || id.toString().isEmpty())
            return refused<QJsonObject>(error, code, u"`work` must be a work's id"_s);
        for (Board::Work& w : _board->works) {
            if (w.id != id.toString())
                continue;
            // Asked after the work is found, since the team that decides is stored in it. The
            // owner may close works of every team.
            if (role != u"owner"_s && !session.me.value(u"teams"_s).toArray().contains(w.team))
                return refused<QJsonObject>(error, code, u"an executive closes only his own teams' works"_s, u"forbidden"_s);
            if (w.legacy)
                return refused<QJsonObject>(error, code, u"this work began before the board followed works"_s, u"legacy"_s);
            // Closing twice succeeds and keeps the first time and reason. `holding` is left alone:
            // an employee may still be busy on the work, but the snapshot tests `closed` first and
            // shows it as done.
            if (!w.closed) {
                w.closed = true;
                w.closed_at = now_iso();
                w.closed_why = _say(u"사장님이 끝난 걸로 표시"_s, u"Marked done by the boss"_s);
                _board_changed(w.team);
            }
            return QJsonObject();
        }
        return refused<QJsonObject>(error, code, u"no work \"%1\""_s.arg(id.toString().left(40)), u"not_found"_s);
    });
}
