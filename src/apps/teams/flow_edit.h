#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// The flow editor's rules over its working copy, a list of stages {id, owner, title, deliverable, next,
// parallel?} in flow order. Plain functions, so the page code only draws and calls them.
class FlowEdit {
public:
    // One member of the open team as the editor offers it.
    struct Member {
        QString name;
        QString label; // "<display name> · <role>"
        QString role;
        QString deliverable; // the role card's deliverable, at most 80 characters
    };

    // How the stages are linked: each but the last handing on to the one right after it, the last to
    // nothing (open) or to the first (ring); anything else is no chain.
    enum class Chain { None, Open, Ring };
    [[nodiscard]] static Chain chain_of(const QJsonArray& stages);

    // The working copy of a team record's flow: every stage with its keys as texts, `next` as a list and
    // `parallel` as a truth value; an entry that is no record is left out. A record without a {stages}
    // flow gives an empty copy.
    [[nodiscard]] static QJsonArray load(const QJsonObject& team);
    // The position of the stage with this id, -1 when none.
    [[nodiscard]] static int index_of(const QJsonArray& stages, const QString& id);
    // "s<n>" for the next n after *seq that no stage uses; *seq counts on.
    [[nodiscard]] static QString new_id(const QJsonArray& stages, int* seq);
    // Moves the stage at `from` to `to`; a chain or a ring is linked again in its new order, other links
    // stay. False (nothing changed) for equal or outside places.
    static bool reorder(QJsonArray& stages, int from, int to);
    // Removes the stage at i and its id from every other stage's `next`.
    static void remove_stage(QJsonArray& stages, int i);
    // Appends a new stage for `owner`; a last stage without `next` hands on to it. Its index.
    static int add_stage(QJsonArray& stages, const QString& owner, int* seq);
    // One stage per member, in order, linked as a ring when there are two or more.
    [[nodiscard]] static QJsonArray fill(const QList<Member>& members, int* seq);
    // The list `team.pipeline` sends, with every key and `parallel` only where two or more `next`
    // follow; empty with *missing set to the index of the first stage without a title (else -1).
    [[nodiscard]] static QJsonArray payload(const QJsonArray& stages, int* missing);
    // Where a card dragged from `drag` lands when dropped before the card at `place` (the number of
    // cards: after the last).
    [[nodiscard]] static int drop_target(int drag, int place) { return place > drag ? place - 1 : place; }
    // Whether dropping there would move nothing (its own place or the one right after it).
    [[nodiscard]] static bool stays(int drag, int place) { return place == drag || place == drag + 1; }
};
