#pragma once

#include "work/handoff/handoff.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The bridge requests that decide or change a handoff record, built from the record and what the boss
// entered; the cards and the relay send them. `handoff` is always the record's id. A request that the
// boss's input cannot make (a blank text where one is needed, a record with options and none picked)
// comes out empty, so nothing half-made is sent.
class HandoffRequests {
    Q_DECLARE_TR_FUNCTIONS(HandoffRequests)

public:
    struct Request {
        QString type; // empty: nothing to send
        QJsonObject args;

        [[nodiscard]] bool empty() const { return type.isEmpty(); }
    };

    // Every handoff record of the floor.
    [[nodiscard]] static Request list();
    // A collaboration request approved, an ask forwarded to its receiver, a plan approved whole.
    [[nodiscard]] static Request approve(const Handoff& h);
    // A step's main button: the answers trimmed (one per question, unanswered ones empty) and, when an
    // option is picked, `choice`; `start` and `back` from the send plan of that pick, or, for a record
    // without send plans, `start` as the step card works it out. `picked` is the option's index, -1
    // for none.
    [[nodiscard]] static Request decide(const Handoff& h, int picked, const QStringList& answers);
    // The boss answers an ask himself.
    [[nodiscard]] static Request own_answer(const Handoff& h, const QString& note);
    // The boss has finished his own task, with the uploaded paths (may be none) and his memo (may be
    // empty).
    [[nodiscard]] static Request finish_boss_task(const Handoff& h, const QStringList& files,
                                                  const QString& note);
    [[nodiscard]] static Request reject(const Handoff& h);
    // A plan sent back with the boss's revision request.
    [[nodiscard]] static Request revise(const Handoff& h, const QString& feedback);
    // The work sent back to rewind target `target` (the first one when the index is out of range).
    [[nodiscard]] static Request rewind(const Handoff& h, int target, const QString& note);
    [[nodiscard]] static Request close(const Handoff& h);
    // Where the boss's files for this record are to be uploaded.
    [[nodiscard]] static Request boss_dir(const Handoff& h);
    // More files sent with a step that has been handed on.
    [[nodiscard]] static Request more_files(const Handoff& h, const QStringList& files);
    // The ask relayed to a colleague on another floor.
    [[nodiscard]] static Request relay(const Handoff& h, const QString& to);
    // The other floor's answer, or its failure, for the ask `handoff_id` on this floor.
    [[nodiscard]] static Request relay_answer(const QString& handoff_id, const QString& text);
    [[nodiscard]] static Request relay_fail(const QString& handoff_id, const QString& error,
                                            const QString& code);

    // What a card or its host shows for a failed handoff request: its error, or a stand-in when empty.
    [[nodiscard]] static QString failure_text(const QJsonObject& res);

    static constexpr const char* NOT_DONE = QT_TRANSLATE_NOOP("HandoffRequests", "처리하지 못했습니다");
};
