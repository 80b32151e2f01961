#include "core/flow_util.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace {
QString id_of(const QJsonObject& stage) { return stage.value(QStringLiteral("id")).toString(); }

// The stage ids in `next`; entries that are not texts name no stage and are left out.
QStringList next_of(const QJsonObject& stage) {
    QStringList ids;
    for (const QJsonValue& v : stage.value(QStringLiteral("next")).toArray()) {
        if (v.isString())
            ids.append(v.toString());
    }
    return ids;
}

// Stage by id; a later stage with the same id replaces an earlier one.
QHash<QString, QJsonObject> index_of(const QJsonArray& stages) {
    QHash<QString, QJsonObject> by_id;
    for (const QJsonValue& v : stages) {
        const QJsonObject stage = v.toObject();
        by_id.insert(id_of(stage), stage);
    }
    return by_id;
}

// Every id reachable from `start` along `next`, the start included. The fork's own id may enter the set
// but is not followed, so a branch that leads back to the fork ends there.
QSet<QString> reach(const QHash<QString, QJsonObject>& by_id, const QString& start, const QString& fork_id) {
    QSet<QString> seen;
    QStringList todo{start};
    while (!todo.isEmpty()) {
        const QString id = todo.takeLast();
        if (seen.contains(id))
            continue;
        seen.insert(id);
        if (id == fork_id)
            continue;
        const auto it = by_id.constFind(id);
        if (it != by_id.cend())
            todo.append(next_of(it.value()));
    }
    return seen;
}
} // namespace

bool FlowUtil::is_parallel(const QJsonObject& stage) {
    return stage.value(QStringLiteral("parallel")).toBool() && next_of(stage).size() >= 2;
}

QString FlowUtil::join_of(const QJsonArray& stages, const QString& fork_id) {
    const QHash<QString, QJsonObject> by_id = index_of(stages);
    const auto fork = by_id.constFind(fork_id);
    if (fork == by_id.cend() || !is_parallel(fork.value()))
        return QString();
    QList<QSet<QString>> branches;
    for (const QString& start : next_of(fork.value()))
        branches.append(reach(by_id, start, fork_id));
    for (const QJsonValue& v : stages) {
        const QJsonObject stage = v.toObject();
        const QString id = id_of(stage);
        if (id == fork_id)
            continue;
        const bool everywhere =
            std::all_of(branches.cbegin(), branches.cend(), [&](const QSet<QString>& b) { return b.contains(id); });
        if (!everywhere)
            continue;
        if (stage.value(QStringLiteral("owner")).toString() == QLatin1String("boss"))
            return QString();
        return id;
    }
    return QString();
}

bool FlowUtil::is_join(const QJsonArray& stages, const QString& stage_id) {
    if (stage_id.isEmpty())
        return false;
    for (const QJsonValue& v : stages) {
        const QJsonObject stage = v.toObject();
        if (is_parallel(stage) && join_of(stages, id_of(stage)) == stage_id)
            return true;
    }
    return false;
}
