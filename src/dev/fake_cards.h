#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// Fixture handoff records for the debug hooks: each covers a kind, status or optional key of the
// record so that every form of the step, ask and plan cards can be shown without a home PC that makes
// it. All are built over one base; the sample team has a writer (the receiver), an editor (the sender)
// and a designer (the previous stage's owner).
class FakeCards {
public:
    static inline const QString WRITER = QStringLiteral("dave");
    static inline const QString EDITOR = QStringLiteral("erin");

    // The base of every fixture, the decision part and the server-made send buttons.
    [[nodiscard]] static QJsonObject base();
    [[nodiscard]] static QJsonObject opts();
    [[nodiscard]] static QJsonArray sends();

    // The fixture names in their order (23).
    [[nodiscard]] static QStringList names();
    // The parts of one fixture, merged in order over the base; empty for an unknown name.
    [[nodiscard]] static QList<QJsonObject> parts(const QString& name);
    // The record of fixture `name` as the n-th card of a run: the base with the parts merged over it
    // (a later part's key replaces an earlier one) and the id "fake-<n>-<name>"; nullopt for a name
    // that is not a fixture.
    [[nodiscard]] static std::optional<QJsonObject> build(const QString& name, int n);

    // The sample question record of the work window (the question card).
    [[nodiscard]] static QJsonObject question();
    // A "done" messenger entry; `short_text` for the unread-count check's shorter report.
    [[nodiscard]] static QJsonObject done_entry(bool short_text);
    // The current time in UTC as 2027-01-01T12:00:00Z.
    [[nodiscard]] static QString now_ts();
};
