/*
 * Turns a team record's flow into an editable array of stages, changes that array in place and
 * builds the list to send from it. Stages refer to one another by id through `next`, not by
 * position, so a move alone leaves the links as they were. Adding and filling draw ids from a
 * counter the caller owns; nothing is kept here between calls. A title may stay empty while
 * editing, since only the final step, payload, insists on one.
 */
#include "apps/teams/flow_edit.h"

#include "core/json_text.h"

#include <QSet>

namespace {
QString id_of(const QJsonArray& stages, int i) { return json_text(stages.at(i).toObject(), "id"); }

// QJsonArray hands out copies of its values, so the changed object has to be put back with
// replace; editing the copy alone would leave `stages` as it was.
void set_next(QJsonArray& stages, int i, const QJsonArray& next) {
    QJsonObject s = stages.at(i).toObject();
    s.insert(QStringLiteral("next"), next);
    stages.replace(i, s);
}
} // namespace

FlowEdit::Chain FlowEdit::chain_of(const QJsonArray& stages) {
    const int n = int(stages.size());
    if (n < 2)
        return Chain::None;
    for (int i = 0; i + 1 < n; ++i) {
        const QJsonArray next = stages.at(i).toObject().value(QStringLiteral("next")).toArray();
        if (next.size() != 1 || next.at(0).toString() != id_of(stages, i + 1))
            return Chain::None;
    }
    // Every earlier stage hands on to its neighbour by now, so the last one decides: s1→s2→s3 is
    // Open, and with s3→s1 it is a Ring.
    const QJsonArray last = stages.at(n - 1).toObject().value(QStringLiteral("next")).toArray();
    if (last.isEmpty())
        return Chain::Open;
    if (last.size() == 1 && last.at(0).toString() == id_of(stages, 0))
        return Chain::Ring;
    return Chain::None;
}

QJsonArray FlowEdit::load(const QJsonObject& team) {
    QJsonArray out;
    const QJsonValue flow = team.value(QStringLiteral("pipeline"));
    if (!flow.isObject())
        return out;
    for (const QJsonValue& v : flow.toObject().value(QStringLiteral("stages")).toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject s = v.toObject();
        QJsonArray next;
        for (const QJsonValue& id : s.value(QStringLiteral("next")).toArray())
            if (id.isString())
                next.append(id);
        out.append(QJsonObject{{QStringLiteral("id"), json_text(s, "id")},
                               {QStringLiteral("owner"), json_text(s, "owner")},
                               {QStringLiteral("title"), json_text(s, "title")},
                               {QStringLiteral("deliverable"), json_text(s, "deliverable")},
                               {QStringLiteral("next"), next},
                               {QStringLiteral("parallel"), s.value(QStringLiteral("parallel")).toBool()}});
    }
    return out;
}

int FlowEdit::index_of(const QJsonArray& stages, const QString& id) {
    for (int i = 0; i < stages.size(); ++i)
        if (id_of(stages, i) == id)
            return i;
    return -1;
}

// The counter rises before each try, so *seq ends at the number used: with *seq at 0 and s1 taken,
// the result is s2 and *seq is 2. Passing the same counter on keeps the id of a removed stage from
// coming back.
QString FlowEdit::new_id(const QJsonArray& stages, int* seq) {
    for (;;) {
        const QString id = QStringLiteral("s%1").arg(++*seq);
        if (index_of(stages, id) < 0)
            return id;
    }
}

bool FlowEdit::reorder(QJsonArray& stages, int from, int to) {
    const int n = int(stages.size());
    if (from == to || from < 0 || to < 0 || from >= n || to >= n)
        return false;
    // Read before the move, because afterwards the links still describe the old order and would no
    // longer look like a chain.
    const Chain chain = chain_of(stages);
    const QJsonValue moved = stages.at(from);
    stages.removeAt(from);
    // `to` counts places with the moved stage already taken out, which is what drop_target gives:
    // card 0 of 3 dropped after the last has place 3 and lands at 2.
    stages.insert(to, moved);
    if (chain == Chain::None)
        return true;
    for (int i = 0; i + 1 < n; ++i)
        set_next(stages, i, QJsonArray{id_of(stages, i + 1)});
    set_next(stages, n - 1, chain == Chain::Ring ? QJsonArray{id_of(stages, 0)} : QJsonArray());
    return true;
}

// Links are dropped, not bridged: taking s2 out of s1→s2→s3 leaves s1 with an empty `next`, and
// chain_of then gives None.
void FlowEdit::remove_stage(QJsonArray& stages, int i) {
    if (i < 0 || i >= stages.size())
        return;
    const QString gone = id_of(stages, i);
    stages.removeAt(i);
    for (int j = 0; j < stages.size(); ++j) {
        QJsonArray next = stages.at(j).toObject().value(QStringLiteral("next")).toArray();
        // Runs backwards so that removeAt does not shift entries still to be checked; repeated ids
        // all go.
        for (qsizetype k = next.size() - 1; k >= 0; --k)
            if (next.at(k).toString() == gone)
                next.removeAt(k);
        set_next(stages, j, next);
    }
}

int FlowEdit::add_stage(QJsonArray& stages, const QString& owner, int* seq) {
    const QString id = new_id(stages, seq);
    if (!stages.isEmpty()) {
        const int last = int(stages.size()) - 1;
        // The last stage of a ring already has a `next`, so it keeps it and nothing leads to the
        // new stage yet.
        if (stages.at(last).toObject().value(QStringLiteral("next")).toArray().isEmpty())
            set_next(stages, last, QJsonArray{id});
    }
    stages.append(QJsonObject{{QStringLiteral("id"), id},
                              {QStringLiteral("owner"), owner},
                              {QStringLiteral("title"), QString()},
                              {QStringLiteral("deliverable"), QString()},
                              {QStringLiteral("next"), QJsonArray()}});
    return int(stages.size()) - 1;
}

QJsonArray FlowEdit::fill(const QList<Member>& members, int* seq) {
    QJsonArray out;
    for (const Member& m : members)
        out.append(QJsonObject{{QStringLiteral("id"), new_id(out, seq)},
                               {QStringLiteral("owner"), m.name},
                               {QStringLiteral("title"), m.role},
                               {QStringLiteral("deliverable"), m.deliverable.left(80)},
                               {QStringLiteral("next"), QJsonArray()}});
    const int n = int(out.size());
    // A second pass, since a stage can only point at ids that exist. Three members starting from
    // *seq 0 give s1→s2, s2→s3, s3→s1; a single member stays unlinked instead of pointing at
    // itself.
    if (n >= 2)
        for (int i = 0; i < n; ++i)
            set_next(out, i, QJsonArray{id_of(out, (i + 1) % n)});
    return out;
}

// An empty result has two meanings, told apart by *missing: -1 when there were no stages,
// otherwise the index of the stage that stopped it.
QJsonArray FlowEdit::payload(const QJsonArray& stages, int* missing) {
    *missing = -1;
    QJsonArray out;
    for (int i = 0; i < stages.size(); ++i) {
        const QJsonObject s = stages.at(i).toObject();
        // Trimming serves the check only, so a title of mere spaces counts as missing while others
        // go out with their spaces.
        if (json_text(s, "title").trimmed().isEmpty()) {
            *missing = i;
            return {};
        }
        const QJsonArray next = s.value(QStringLiteral("next")).toArray();
        out.append(QJsonObject{{QStringLiteral("id"), json_text(s, "id")},
                               {QStringLiteral("owner"), json_text(s, "owner")},
                               {QStringLiteral("title"), json_text(s, "title")},
                               {QStringLiteral("deliverable"), json_text(s, "deliverable")},
                               {QStringLiteral("next"), next},
                               {QStringLiteral("parallel"),
                                s.value(QStringLiteral("parallel")).toBool() && next.size() >= 2}});
    }
    return out;
}
