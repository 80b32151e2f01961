/*
 * Builds the type and arguments of each handoff request and sends nothing itself; callers must
 * test empty() on the result before sending. Requests about one record pass through on(), which
 * adds the id. Several boss actions share the type `handoff.approve` and differ just in their
 * arguments, so the presence of a key matters as much as its value.
 */
#include "work/handoff/handoff_requests.h"

#include "core/failure.h"

#include <QJsonArray>

namespace {

using Request = HandoffRequests::Request;

const QString HANDOFF = QStringLiteral("handoff");

// The id is inserted last, so it replaces a `handoff` entry already in `args`.
Request on(const QString& type, const QString& id, QJsonObject args = {}) {
    args.insert(HANDOFF, id);
    return Request{type, args};
}

QJsonArray texts(const QStringList& list) {
    return QJsonArray::fromStringList(list);
}

} // namespace

Request HandoffRequests::list() {
    return Request{QStringLiteral("handoff.list"), {}};
}

Request HandoffRequests::approve(const Handoff& h) {
    return on(QStringLiteral("handoff.approve"), h.id());
}

Request HandoffRequests::decide(const Handoff& h, int picked, const QStringList& answers) {
    const qsizetype count = h.options().size();
    const bool has_pick = picked >= 0 && picked < count;
    // -1 is refused only for a record with options; a step without any goes on with no pick.
    if (count > 0 && !has_pick)
        return {};
    QJsonArray trimmed;
    // Runs over the questions, not the answers, so positions match: three questions with answers "
    // a " and "b" give "a", "b" and "". Surplus answers are dropped.
    for (qsizetype i = 0; i < h.questions().size(); ++i)
        trimmed.append(i < answers.size() ? answers.at(i).trimmed() : QString());
    QJsonObject args{{QStringLiteral("answers"), trimmed}};
    if (h.has_sends()) {
        // May be missing even for a valid pick, when the record has fewer plans than options; then
        // nothing is sent rather than a guessed `start` and `back`.
        const std::optional<Handoff::SendPlan> plan = h.send_plan(picked);
        if (!plan)
            return {};
        args.insert(QStringLiteral("start"), plan->start);
        args.insert(QStringLiteral("back"), plan->back);
    } else {
        args.insert(QStringLiteral("start"), h.starts_boss_task(has_pick ? picked : -1));
    }
    // A stray index for a record without options is left out, not sent as a choice.
    if (has_pick)
        args.insert(QStringLiteral("choice"), picked);
    return on(QStringLiteral("handoff.approve"), h.id(), args);
}

// The `note` is all that sets this apart from approve(), so a blank one makes no request.
Request HandoffRequests::own_answer(const Handoff& h, const QString& note) {
    const QString t = note.trimmed();
    if (t.isEmpty())
        return {};
    return on(QStringLiteral("handoff.approve"), h.id(), {{QStringLiteral("note"), t}});
}

// Unlike own_answer(), an empty note or file list is still sent, with both keys present.
Request HandoffRequests::finish_boss_task(const Handoff& h, const QStringList& files, const QString& note) {
    return on(QStringLiteral("handoff.approve"), h.id(),
              {{QStringLiteral("files"), texts(files)}, {QStringLiteral("note"), note.trimmed()}});
}

Request HandoffRequests::reject(const Handoff& h) {
    return on(QStringLiteral("handoff.reject"), h.id());
}

Request HandoffRequests::revise(const Handoff& h, const QString& feedback) {
    const QString t = feedback.trimmed();
    if (t.isEmpty())
        return {};
    return on(QStringLiteral("handoff.revise"), h.id(), {{QStringLiteral("feedback"), t}});
}

Request HandoffRequests::rewind(const Handoff& h, int target, const QString& note) {
    const QList<Handoff::RewindTarget> targets = h.rewind_targets();
    const QString t = note.trimmed();
    if (targets.isEmpty() || t.isEmpty())
        return {};
    // Index 0 exists because an empty list has returned above. With two targets, 5 or -1 picks the
    // first; `to` refers into the local list, which must outlive it.
    const Handoff::RewindTarget& to = targets.at(target >= 0 && target < targets.size() ? target : 0);
    return on(QStringLiteral("handoff.rewind"), h.id(),
              {{QStringLiteral("to"), to.name}, {QStringLiteral("note"), t}});
}

Request HandoffRequests::close(const Handoff& h) {
    return on(QStringLiteral("handoff.close"), h.id());
}

Request HandoffRequests::boss_dir(const Handoff& h) {
    return on(QStringLiteral("handoff.bossdir"), h.id());
}

Request HandoffRequests::more_files(const Handoff& h, const QStringList& files) {
    return on(QStringLiteral("handoff.files"), h.id(), {{QStringLiteral("files"), texts(files)}});
}

Request HandoffRequests::relay(const Handoff& h, const QString& to) {
    return on(QStringLiteral("handoff.relay"), h.id(), {{QStringLiteral("to"), to}});
}

Request HandoffRequests::relay_answer(const QString& handoff_id, const QString& text) {
    return on(QStringLiteral("handoff.relay.answer"), handoff_id, {{QStringLiteral("text"), text}});
}

Request HandoffRequests::relay_fail(const QString& handoff_id, const QString& error, const QString& code) {
    return on(QStringLiteral("handoff.relay.fail"), handoff_id,
              {{QStringLiteral("error"), error}, {QStringLiteral("code"), code}});
}

QString HandoffRequests::failure_text(const QJsonObject& res) {
    return Failure::reason(res, tr(NOT_DONE));
}
