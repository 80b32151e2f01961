#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Structural questions about a team's pipeline (an ordered list of stages with `id`, `owner`,
// `next` and `parallel`). A stage with several `next` ids is a choice for the boss, or, with
// `parallel` true, a fork whose branches all run at once.
class FlowUtil {
public:
    // `parallel` is true and `next` holds at least two ids.
    [[nodiscard]] static bool is_parallel(const QJsonObject& stage);
    // The id of the stage where the branches of the fork `fork_id` meet again, or empty: the first
    // stage in list order, other than the fork, that every branch reaches; a stage of the boss is never
    // a join (then there is none). Where ids repeat, the last stage with the id counts.
    [[nodiscard]] static QString join_of(const QJsonArray& stages, const QString& fork_id);
    // Whether some fork of the list has `stage_id` as its join.
    [[nodiscard]] static bool is_join(const QJsonArray& stages, const QString& stage_id);
};
