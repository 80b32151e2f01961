// HomeStub: the boss's decisions on handoff records (`handoff.approve`, `.reject`, `.revise`, `.rewind`,
// `.close`, `.bossdir`, `.files`), the work they hand to the employees, and the approvals and questions
// with which the employees stop for the boss now and then.
#include "home/home_stub.h"
#include "home/home_stub_checks.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;
using home_checks::refused;

namespace {

// A record starts at `pending`. Approval moves it to `queued`, `_start_handed` to `delivered`, and
// `_handed_done` to `done`. `boss` is a stop in between while the boss does his own task; with
// nobody to receive the work, approval goes straight to `done`.
const QString PENDING = u"pending"_s;
const QString BOSS = u"boss"_s;
const QString QUEUED = u"queued"_s;
const QString DELIVERED = u"delivered"_s;
const QString DONE = u"done"_s;
const QString REJECTED = u"rejected"_s;
// Where the boss's files for a record go, inside the receiver's work folder.
const QString BOSS_FILES_DIR = u"from-boss"_s;

QString now_text()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// The record's receiver: `to` when it names somebody, else empty.
QString receiver_of(const QJsonObject& h)
{
    // A null or absent `to` is not a string, so `toString` gives an empty text, which the callers
    // read as nobody.
    return h.value(u"to"_s).toString();
}

// A text argument trimmed; false when it is missing, not a text or blank.
bool filled_text(const QJsonObject& req, const QString& key, QString* out)
{
    // `out` is written even when the answer is false: a missing key or a number leaves it empty,
    // so callers must look at the result first.
    const QJsonValue v = req.value(key);
    *out = v.toString().trimmed();
    return v.isString() && !out->isEmpty();
}

// An optional flag; false when it is there and not true or false.
bool flag_arg(const QJsonObject& req, const QString& key, bool* out)
{
    // An absent flag passes and reads as false, but an explicit null is refused, since it is
    // neither undefined nor a bool.
    const QJsonValue v = req.value(key);
    *out = v.toBool();
    return v.isUndefined() || v.isBool();
}

// A folder name made of the record's id, safe for any id.
QString folder_of(const QString& id)
{
    // Anything outside the listed characters becomes `_`, separators included, and a leading dot
    // gets a `_` in front. So `a/b:1` gives `a_b_1` and `..` gives `_..`, which cannot climb out
    // of the parent folder.
    static const QRegularExpression unsafe(u"[^A-Za-z0-9._-]"_s);
    QString name = id;
    name.replace(unsafe, u"_"_s);
    return name.startsWith(u'.') ? u'_' + name : name;
}

} // namespace

// A linear search that answers the first match, or -1. The index holds only as long as `_handoffs`
// keeps its order, so callers look it up again by id after other calls.
int HomeStub::_handoff_at(const QString& id) const
{
    for (qsizetype i = 0; i < _handoffs.size(); ++i) {
        if (_handoffs.at(i).toObject().value(u"id"_s).toString() == id)
            return int(i);
    }
    return -1;
}

// Checks the role before the id, so somebody who is not the owner is not told whether a record
// exists. Answers the record's index, or -1 with `error` and `code` filled in.
int HomeStub::_owned_handoff(const QJsonObject& req, const Session& session, QString* error, QString* code) const
{
    if (_role_of(session) != u"owner"_s) {
        refused(error, code, _say(u"카드는 사장님만 정할 수 있어요"_s, u"only the owner decides handoff records"_s), u"forbidden"_s);
        return -1;
    }
    const QJsonValue id = req.value(u"handoff"_s);
    if (!id.isString() || id.toString().isEmpty()) {
        refused(error, code, u"`handoff` must be a record's id"_s);
        return -1;
    }
    const int at = _handoff_at(id.toString());
    // The id comes from the request, so no more than its first 40 characters are echoed in the
    // message.
    if (at < 0)
        refused(error, code, _say(u"\"%1\" 카드가 없어요"_s.arg(id.toString().left(40)), u"no handoff record \"%1\""_s.arg(id.toString().left(40))), u"not_found"_s);
    return at;
}

// Stores a changed record and tells the listeners. A `QJsonObject` taken out of `_handoffs` is a
// copy, so edits to it stay local until they come through here. A record whose id is no longer in
// the list is dropped without a push.
void HomeStub::_put_handoff(const QJsonObject& h)
{
    const int at = _handoff_at(h.value(u"id"_s).toString());
    if (at < 0)
        return;
    _handoffs.replace(at, h);
    _broadcast(QJsonObject{{u"event"_s, u"handoff"_s}, {u"handoff"_s, h}});
    _board_touched(h.value(u"id"_s).toString());
}

// Queues work for an employee and starts it at once if he is idle. An empty `id` means work that
// belongs to no record, such as an answer or a revision request. The start happens inside this
// call, so a record may already be `delivered` when it returns, and the caller's copy of it is
// then out of date.
void HomeStub::_hand_to(const QString& name, const QString& id, const QString& text)
{
    if (!id.isEmpty())
        _receivers.insert(id, name);
    // The work joins the queue even when it can start now, so older entries keep their turn.
    _handed[name].append(Handed{id, text});
    const QJsonObject e = employee(name);
    if (e.value(u"state"_s).toString() == u"idle"_s && !_work.value(name).busy)
        _start_handed(name);
}

// Starts the oldest queued work of one employee: the text is added to his talk as a message from
// the owner, the work begins, and its record moves on. False means nothing was waiting.
bool HomeStub::_start_handed(const QString& name)
{
    const auto it = _handed.find(name);
    if (it == _handed.end() || it->isEmpty())
        return false;
    // The entry is taken out by value first, so nothing below depends on the iterator into
    // `_handed`.
    const Handed next = it->takeFirst();
    const QJsonObject by{{u"role"_s, u"owner"_s}, {u"account"_s, QString()}, {u"name"_s, QString()}};
    _add_message(name, QJsonObject{{u"role"_s, u"user"_s}, {u"text"_s, next.text}, {u"by"_s, by}});
    // The topic is the first line of the text, at most 30 characters: a line of 31 is cut to 29
    // plus the ellipsis.
    QString topic = next.text.section(u'\n', 0, 0).trimmed();
    if (topic.size() > 30)
        topic = topic.left(29) + u'…';
    _say(topic, english_of(next.text).section(u'\n', 0, 0).trimmed().left(30));
    _start_work(name, WorkKind::Instruction, topic, by);
    // Ties the running work to its record, which is how `_handed_done` finds the record when the
    // work ends.
    _work[name].handoff = next.id;
    _board_handed(name, next.id);
    const int at = _handoff_at(next.id);
    // Only a queued record moves on here. That is why callers must store `queued` before they call
    // `_hand_to`.
    if (at >= 0 && _handoffs.at(at).toObject().value(u"status"_s).toString() == QUEUED) {
        QJsonObject h = _handoffs.at(at).toObject();
        h.insert(u"status"_s, DELIVERED);
        _put_handoff(h);
    }
    return true;
}

// Ends the record behind an employee's finished work and, for an ask, sends the reply back to the
// asker. An empty `reply` still ends the record but stores and sends no answer.
void HomeStub::_handed_done(const QString& name, const QString& reply)
{
    Work& w = _work[name];
    // Taking the id out of the work clears it, so a second call for the same work does not close
    // the record again.
    const QString id = std::exchange(w.handoff, QString());
    const int at = _handoff_at(id);
    if (at < 0)
        return;
    QJsonObject h = _handoffs.at(at).toObject();
    if (h.value(u"status"_s).toString() != DELIVERED)
        return;
    h.insert(u"status"_s, DONE);
    const bool answered = h.value(u"kind"_s).toString() == u"ask"_s && !reply.isEmpty();
    if (answered)
        h.insert(u"result"_s, reply);
    _put_handoff(h);
    // An answered ask goes back to whoever asked; stopped work answers nothing.
    if (answered) {
        const QString who = h.value(u"toLabel"_s).toString();
        // The answer travels without a record id. Otherwise the asker's next work would be tied to
        // this ask, and its end would be taken for the ask's.
        _hand_to(h.value(u"from"_s).toString(), QString(),
                 _say(u"%1님의 답:\n%2"_s.arg(who, reply), u"%1's answer:\n%2"_s.arg(english_of(who), english_of(reply))));
    }
}

// Has two ways to stop for the boss: a returned object with `questions`, or an empty object with
// `detail` filled in for an approval. An empty object with `detail` untouched means the work
// raises nothing.
QJsonObject HomeStub::_raise(const QString& name, Work& w, QString* detail, QString* detail_code)
{
    Q_UNUSED(name);
    // The test for zero comes first, so a switched-off option neither counts the work nor divides
    // by zero. With `raise_every` at 3, the third, sixth and ninth finished works raise something.
    if (_options.raise_every <= 0 || ++w.finished % _options.raise_every != 0)
        return {};
    const auto option = [this](const QString& ko, const QString& en, const QString& ko_about, const QString& en_about) {
        return QJsonObject{{u"label"_s, _say(ko, en)}, {u"description"_s, _say(ko_about, en_about)}};
    };
    // The counter is kept per `Work` and read before it grows, so the first raise takes case 0 and
    // the fifth takes it again. The divisor must match the number of cases.
    switch (w.raised++ % 4) {
    case 0:
        *detail = _say(u"명령을 실행하려고 해요\nnpm test -- --runInBand"_s, u"I'd like to run a command\nnpm test -- --runInBand"_s);
        return {};
    case 1:
        return QJsonObject{
            {u"questions"_s,
             QJsonArray{QJsonObject{
                 {u"header"_s, _say(u"글꼴"_s, u"Font"_s)},
                 {u"question"_s, _say(u"제목 글꼴은 어느 쪽이 좋을까요?"_s, u"Which font should the titles use?"_s)},
                 {u"multiSelect"_s, false},
                 {u"options"_s, QJsonArray{option(u"고딕"_s, u"Sans"_s, u"깔끔하고 읽기 쉬워요"_s, u"Clean and easy to read"_s),
                                           option(u"명조"_s, u"Serif"_s, u"차분하고 격식 있어요"_s, u"Calm and formal"_s)}}}}}};
    case 2:
        *detail = _say(u"[위험] 되돌릴 수 없는 삭제를 하려고 해요\nrm -rf dist/\ngit push --force"_s,
                       u"[Risky] I'd like to delete something for good\nrm -rf dist/\ngit push --force"_s);
        *detail_code = u"risky"_s;
        return {};
    default:
        // The first question leaves out `header` and `multiSelect`, and the options have empty
        // descriptions, so a client meets the sparse form as well as the full one in case 1.
        return QJsonObject{
            {u"questions"_s,
             QJsonArray{
                 QJsonObject{{u"question"_s, _say(u"먼저 낼 곳은 어디인가요?"_s, u"Where should it go out first?"_s)},
                             {u"options"_s, QJsonArray{option(u"웹"_s, u"Web"_s, QString(), QString()),
                                                       option(u"앱"_s, u"App"_s, QString(), QString())}}},
                 QJsonObject{{u"header"_s, _say(u"언어"_s, u"Languages"_s)},
                             {u"question"_s, _say(u"어떤 언어로 낼까요?"_s, u"Which languages should it ship in?"_s)},
                             {u"multiSelect"_s, true},
                             {u"options"_s, QJsonArray{option(u"한국어"_s, u"Korean"_s, QString(), QString()),
                                                       option(u"영어"_s, u"English"_s, QString(), QString()),
                                                       option(u"일본어"_s, u"Japanese"_s, QString(), QString())}}}}}};
    }
}

// Registers the `handoff.*` requests. The helper lambdas are locals, so the handlers capture them
// by value in order to outlive this call.
void HomeStub::_install_decision_handlers()
{
    // Every decision names its record; only the owner decides.
    using Decide = std::function<QJsonObject(QJsonObject& h, const QJsonObject& req, QString* error, QString* code)>;
    // Wraps a decision with the lookup and the answer. A decision that leaves `error` empty and
    // returns an empty object has succeeded, and the current record is answered. A filled object
    // is answered as it is. `error` must be empty on entry, since its content is what marks a
    // refusal.
    const auto install = [this](const QString& type, Decide decide) {
        _handlers.insert(type, [this, decide](const QJsonObject& req, Session& session, QString* error, QString* code) {
            const int at = _owned_handoff(req, session, error, code);
            if (at < 0)
                return QJsonObject();
            // `h` is a working copy, so a decision that refuses before `_put_handoff` leaves the
            // stored record as it was.
            QJsonObject h = _handoffs.at(at).toObject();
            const QJsonObject result = decide(h, req, error, code);
            if (!error->isEmpty() || !result.isEmpty())
                return result;
            // The record is read again rather than answered from `h`, because `_hand_to` may have
            // started the work and stored `delivered` in the meantime.
            return QJsonObject{{u"handoff"_s, _handoffs.at(_handoff_at(h.value(u"id"_s).toString()))}};
        });
    };
    const auto not_deciding = [this](const QJsonObject& h, QString* error, QString* code) {
        return refused<QJsonObject>(error, code, _say(u"카드가 %1 상태라서 정할 것이 없어요"_s.arg(h.value(u"status"_s).toString()), u"the record is %1, not waiting for a decision"_s.arg(h.value(u"status"_s).toString())),
                      u"not_pending"_s);
    };
    // The record decided now: its status and decision time, kept and pushed.
    const auto decided = [this](QJsonObject& h, const QString& status) {
        // Other fields the caller has put into `h` are saved by the same call, so they must be set
        // beforehand. A record that passes through `boss` is stamped twice and keeps the later
        // time.
        h.insert(u"status"_s, status);
        h.insert(u"decidedAt"_s, now_text());
        _put_handoff(h);
    };
    // What the employee who takes a step over is told.
    const auto step_text = [this](const QJsonObject& h) {
        // Both languages are built line by line in parallel. Stored texts go through `english_of`,
        // while the boss's own answers and memo are the same in both. Parts the record lacks add
        // no line.
        const QString from = h.value(u"fromLabel"_s).toString();
        QStringList ko{u"%1님이 넘긴 일: %2"_s.arg(from, h.value(u"text"_s).toString())};
        QStringList en{u"Handed on by %1: %2"_s.arg(english_of(from), english_of(h.value(u"text"_s).toString()))};
        const QString choice = h.value(u"choice"_s).toString();
        if (!choice.isEmpty()) {
            ko.append(u"사장님 결정: %1"_s.arg(choice));
            en.append(u"The boss's decision: %1"_s.arg(english_of(choice)));
        }
        const QJsonArray questions = h.value(u"questions"_s).toArray();
        const QJsonArray answers = h.value(u"answers"_s).toArray();
        // Stops at the shorter list and skips blank answers, which approval lets through, so an
        // unanswered question is not passed on with an empty arrow.
        for (qsizetype q = 0; q < questions.size() && q < answers.size(); ++q) {
            if (answers.at(q).toString().isEmpty())
                continue;
            ko.append(u"%1 → %2"_s.arg(questions.at(q).toString(), answers.at(q).toString()));
            en.append(u"%1 → %2"_s.arg(english_of(questions.at(q).toString()), answers.at(q).toString()));
        }
        const QString note = h.value(u"bossNote"_s).toString();
        if (!note.isEmpty()) {
            ko.append(u"사장님 메모: %1"_s.arg(note));
            en.append(u"The boss's memo: %1"_s.arg(note));
        }
        const QStringList files = h.value(u"bossFiles"_s).toVariant().toStringList();
        if (!files.isEmpty()) {
            ko.append(u"사장님이 보낸 파일: %1"_s.arg(files.join(u", "_s)));
            en.append(u"Files from the boss: %1"_s.arg(files.join(u", "_s)));
        }
        return _say(ko.join(u'\n'), en.join(u'\n'));
    };
    // The work goes to `to` (the record queued, then delivered), or, with nobody to take it, ends.
    const auto hand_on = [this, decided, step_text](QJsonObject& h, const QString& to) {
        if (to.isEmpty()) {
            decided(h, DONE);
            return;
        }
        // The order matters: an idle employee starts inside `_hand_to`, and only a stored `queued`
        // becomes `delivered`. The other way round, the record would be set to `queued` after the
        // work began, and `_handed_done` would then not end it.
        decided(h, QUEUED);
        _hand_to(to, h.value(u"id"_s).toString(), step_text(h));
    };
    // Who receives the boss's files for the record: whoever gets (or got) its work, else the sender.
    const auto files_owner = [this](const QJsonObject& h) {
        const QString id = h.value(u"id"_s).toString();
        // `to` alone is not enough, since an option or `back` can send the work elsewhere. The
        // receiver kept while the boss works comes first, then the one the work was really handed
        // to, then `to`. An entry kept as nobody is empty and falls through to the sender.
        QString name = _after_boss.value(id, _receivers.value(id, receiver_of(h)));
        return name.isEmpty() ? h.value(u"from"_s).toString() : name;
    };
    // The `files` argument as paths of files in that work folder, normalised.
    const auto files_arg = [this](const QJsonObject& req, const QString& owner, QStringList* files, QString* error,
                                  QString* code) {
        // An absent list is refused but an empty one passes, so a caller that needs a file must
        // check that itself. Paths are added to what `files` already holds, without duplicates.
        // After a refusal the list may be partly filled and must not be stored.
        const QJsonValue v = req.value(u"files"_s);
        if (!v.isArray()) {
            refused(error, code, u"`files` must be a list of paths"_s);
            return false;
        }
        for (const QJsonValue& f : v.toArray()) {
            QString rel;
            QString why;
            QString why_code;
            if (_work_file(owner, f, &rel, &why, &why_code).isEmpty()) {
                refused(error, code, u"`files`: %1 (in %2's work folder)"_s.arg(why, owner), why_code);
                return false;
            }
            if (!files->contains(rel))
                files->append(rel);
        }
        return true;
    };

    install(u"handoff.approve"_s, [=, this](QJsonObject& h, const QJsonObject& req, QString* error, QString* code) {
        const QString id = h.value(u"id"_s).toString();
        const QString status = h.value(u"status"_s).toString();
        const QString kind = h.value(u"kind"_s).toString();
        const QString from = h.value(u"from"_s).toString();
        if (status == BOSS) {
            // The boss has done his own task: his files and memo go on with the work.
            QStringList files;
            // The files are checked against the receiver still kept in `_after_boss`, so this must
            // come before the `take` below. A boss who has no files to send passes an empty list.
            if (!files_arg(req, files_owner(h), &files, error, code))
                return QJsonObject();
            const QJsonValue note = req.value(u"note"_s);
            if (!note.isUndefined() && !note.isString() && !note.isNull())
                return refused<QJsonObject>(error, code, u"`note` must be a text"_s);
            h.insert(u"bossFiles"_s, QJsonArray::fromStringList(files));
            h.insert(u"bossNote"_s, note.toString().trimmed());
            // `take` gives the receiver chosen when the boss started and forgets it. From then on
            // `files_owner` finds him through `_receivers`; an empty name ends the record as
            // `done`.
            hand_on(h, _after_boss.take(id));
            return QJsonObject();
        }
        if (status != PENDING)
            return not_deciding(h, error, code);
        if (req.contains(u"files"_s))
            return refused<QJsonObject>(error, code, u"files come with a record whose boss task has started"_s);

        if (kind == u"ask"_s) {
            // The presence of `note` decides, not its content: a blank note is refused instead of
            // sending the question on by mistake.
            if (req.contains(u"note"_s)) {
                // The boss answers himself; the answer goes straight back to the asker.
                QString note;
                if (!filled_text(req, u"note"_s, &note))
                    return refused<QJsonObject>(error, code, u"`note` must be the boss's answer, not blank"_s);
                h.insert(u"bossAnswer"_s, note);
                decided(h, DONE);
                _hand_to(from, QString(), _say(u"사장님 답: %1"_s.arg(note), u"The boss's answer: %1"_s.arg(note)));
                return QJsonObject();
            }
            const QString to = receiver_of(h);
            // An empty `to` fails here as well. Unlike other kinds, an ask cannot simply end when
            // there is nobody to take it.
            if (_index_of(to) < 0)
                return refused<QJsonObject>(error, code, _say(u"물어볼 사람이 없어요"_s, u"the ask has nobody to go to"_s), u"no_receiver"_s);
            decided(h, QUEUED);
            const QString who = h.value(u"fromLabel"_s).toString();
            _hand_to(to, id,
                     _say(u"%1님의 질문: %2"_s.arg(who, h.value(u"text"_s).toString()),
                          u"A question from %1: %2"_s.arg(english_of(who), english_of(h.value(u"text"_s).toString()))));
            return QJsonObject();
        }

        if (kind == u"plan"_s) {
            const QJsonArray tasks = h.value(u"tasks"_s).toArray();
            // Each member is looked up before anything changes, so a plan is handed out whole or
            // not at all.
            for (const QJsonValue& t : tasks) {
                if (_index_of(t.toObject().value(u"to"_s).toString()) < 0)
                    return refused<QJsonObject>(error, code, _say(u"계획에 든 사람을 팀에서 찾지 못했어요"_s, u"a member of the plan was not found in the team"_s), u"no_receiver"_s);
            }
            // The plan's record is finished at once. Its tasks go out without the record's id, so
            // their progress does not come back to it.
            decided(h, DONE);
            const QString lead = h.value(u"fromLabel"_s).toString();
            for (const QJsonValue& t : tasks) {
                const QJsonObject task = t.toObject();
                const QString text = task.value(u"text"_s).toString();
                _hand_to(task.value(u"to"_s).toString(), QString(),
                         _say(u"%1님이 나눠 준 일: %2"_s.arg(lead, text), u"Your part from %1: %2"_s.arg(english_of(lead), english_of(text))));
            }
            return QJsonObject();
        }

        if (kind != u"step"_s) {
            // A plain collaboration request: approved, it goes to its receiver.
            const QString to = receiver_of(h);
            if (!to.isEmpty() && _index_of(to) < 0)
                return refused<QJsonObject>(error, code, _say(u"일을 넘길 직원 \"%1\"이(가) 없어요"_s.arg(to), u"no employee \"%1\" to hand the work to"_s.arg(to)), u"not_found"_s);
            hand_on(h, to);
            return QJsonObject();
        }

        // A step: the answers, the picked option, and where the work goes.
        const QJsonArray questions = h.value(u"questions"_s).toArray();
        const QJsonArray options = h.value(u"options"_s).toArray();
        const QJsonValue answers = req.value(u"answers"_s);
        // Leaving `answers` out is fine only when the record asks nothing. With two questions,
        // `["a", ""]` passes with a blank answer, while `["a"]` and `["a", 3]` are refused.
        bool answers_ok = answers.isArray() ? answers.toArray().size() == questions.size()
                                            : answers.isUndefined() && questions.isEmpty();
        QJsonArray trimmed;
        for (const QJsonValue& a : answers.toArray()) {
            answers_ok = answers_ok && a.isString();
            trimmed.append(a.toString().trimmed());
        }
        if (!answers_ok)
            return refused<QJsonObject>(error, code, u"`answers` must be a list of texts, one per question (%1)"_s.arg(questions.size()));
        bool start = false;
        bool back = false;
        if (!flag_arg(req, u"start"_s, &start) || !flag_arg(req, u"back"_s, &back))
            return refused<QJsonObject>(error, code, u"`start` and `back` must be true or false"_s);
        const QJsonValue choice_value = req.value(u"choice"_s);
        int choice = -1;
        // A record with options needs a choice, and one without must not get any. JSON numbers are
        // doubles, so the value must also be whole: with three options 0, 1 and 2 pass, while 1.5,
        // 3 and a missing value are refused.
        if (!options.isEmpty() || !choice_value.isUndefined()) {
            const double d = choice_value.toDouble(-1);
            if (!choice_value.isDouble() || d != std::floor(d) || d < 0 || d >= double(options.size())) {
                return refused<QJsonObject>(error, code,
                              options.isEmpty() ? u"the record has no options to pick"_s
                                                : u"`choice` must pick one of the options (0 to %1)"_s.arg(options.size() - 1));
            }
            choice = int(d);
        }
        if (start && h.value(u"bossTask"_s).toString().trimmed().isEmpty())
            return refused<QJsonObject>(error, code, _say(u"이 카드에는 사장님이 시작할 일이 없어요"_s, u"the record has no task of the boss's to start"_s));

        QString to;
        if (choice >= 0) {
            // The picked option's own receiver wins over `back`, with `@back` standing for the
            // sender. With `optionTo` of `["", "@back"]`, choice 0 falls through to the rule below
            // and choice 1 goes to the sender. A list shorter than `options` also falls through,
            // as `at` past the end gives an undefined value.
            const QString own = h.value(u"optionTo"_s).toArray().at(choice).toString();
            to = own == u"@back"_s ? from : own;
        }
        if (to.isEmpty())
            to = back ? from : receiver_of(h);
        if (!to.isEmpty() && _index_of(to) < 0)
            return refused<QJsonObject>(error, code, _say(u"일을 넘길 직원 \"%1\"이(가) 없어요"_s.arg(to), u"no employee \"%1\" to hand the work to"_s.arg(to)), u"not_found"_s);

        // The record changes only from here on, after the last refusal.
        h.insert(u"answers"_s, trimmed);
        if (choice >= 0)
            h.insert(u"choice"_s, options.at(choice).toString());
        if (start) {
            // The boss takes up his own task first; the work goes on when he finishes it.
            _after_boss.insert(id, to);
            decided(h, BOSS);
            return QJsonObject();
        }
        hand_on(h, to);
        return QJsonObject();
    });

    install(u"handoff.reject"_s, [=, this](QJsonObject& h, const QJsonObject&, QString* error, QString* code) {
        if (h.value(u"status"_s).toString() != PENDING)
            return not_deciding(h, error, code);
        // Only an ask tells its sender about the refusal; for other kinds the record's status is
        // the whole answer.
        decided(h, REJECTED);
        // An ask that is not sent on: the asker goes on with what it knows.
        if (h.value(u"kind"_s).toString() == u"ask"_s) {
            _hand_to(h.value(u"from"_s).toString(), QString(),
                     _say(u"질문은 보내지 않을게요. 지금 아는 대로 진행해 주세요."_s,
                          u"The question is not sent on. Go on with what you know now."_s));
        }
        return QJsonObject();
    });

    install(u"handoff.revise"_s, [=, this](QJsonObject& h, const QJsonObject& req, QString* error, QString* code) {
        if (h.value(u"status"_s).toString() != PENDING)
            return not_deciding(h, error, code);
        QString feedback;
        if (!filled_text(req, u"feedback"_s, &feedback))
            return refused<QJsonObject>(error, code, u"`feedback` must be the boss's revision request, not blank"_s);
        // The feedback is set before `decided`, which saves it. The record ends here, and the
        // changes go to the sender as fresh work with no record behind it.
        h.insert(u"feedback"_s, feedback);
        decided(h, REJECTED);
        _hand_to(h.value(u"from"_s).toString(), QString(),
                 _say(u"사장님 수정 요청: %1"_s.arg(feedback), u"The boss asks for changes: %1"_s.arg(feedback)));
        return QJsonObject();
    });

    install(u"handoff.rewind"_s, [=, this](QJsonObject& h, const QJsonObject& req, QString* error, QString* code) {
        if (h.value(u"status"_s).toString() != PENDING)
            return not_deciding(h, error, code);
        QString note;
        if (!filled_text(req, u"note"_s, &note))
            return refused<QJsonObject>(error, code, u"`note` must say why the work goes back, not blank"_s);
        const QString to = req.value(u"to"_s).toString();
        QJsonObject target;
        for (const QJsonValue& t : h.value(u"rewindTargets"_s).toArray()) {
            if (!to.isEmpty() && t.toObject().value(u"name"_s).toString() == to)
                target = t.toObject();
        }
        // Being on the record's list is not enough: the employee must also be found in the team
        // now. An empty `to` matches no target.
        if (target.isEmpty() || _index_of(to) < 0)
            return refused<QJsonObject>(error, code, u"`to` must name one of the record's rewind targets"_s);
        h.insert(u"rewind"_s, true);
        // The target replaces `to` in the record and the work carries its id, so the same record
        // is delivered and finished again with the new receiver.
        h.insert(u"to"_s, to);
        h.insert(u"toLabel"_s, target.value(u"label"_s).toString());
        decided(h, QUEUED);
        const QString from = h.value(u"fromLabel"_s).toString();
        _hand_to(to, h.value(u"id"_s).toString(),
                 _say(u"사장님이 %1님의 결과물과 함께 되돌려 보냈어요: %2"_s.arg(from, note),
                      u"The boss sent the work back with %1's results: %2"_s.arg(english_of(from), note)));
        return QJsonObject();
    });

    install(u"handoff.close"_s, [=, this](QJsonObject& h, const QJsonObject&, QString* error, QString* code) {
        const QString status = h.value(u"status"_s).toString();
        if (status != PENDING && status != BOSS)
            return not_deciding(h, error, code);
        // A record closed during the boss's task still has a receiver waiting in `_after_boss`,
        // which would otherwise stay behind. Nobody is handed any work.
        _after_boss.remove(h.value(u"id"_s).toString());
        h.insert(u"why"_s, u"closed"_s);
        decided(h, REJECTED);
        return QJsonObject();
    });

    // The boss's files go to a record whose task he does now, or that has been handed on to somebody.
    const auto takes_files = [](const QJsonObject& h) {
        const QString status = h.value(u"status"_s).toString();
        return status == BOSS
               || ((status == QUEUED || status == DELIVERED || status == DONE) && h.value(u"to"_s).isString());
    };

    install(u"handoff.bossdir"_s, [=, this](QJsonObject& h, const QJsonObject&, QString* error, QString* code) {
        if (!takes_files(h))
            return refused<QJsonObject>(error, code, _say(u"이 카드는 지금 파일을 받지 않아요"_s, u"the record takes no files now"_s), u"not_pending"_s);
        const QString name = files_owner(h);
        const QString dir = BOSS_FILES_DIR + u'/' + folder_of(h.value(u"id"_s).toString());
        const QString root = work_folder(name);
        // An empty root must be caught first, because `QDir` would take it as the current
        // directory. `mkpath` also succeeds when the folder is already there, so asking again is
        // harmless.
        if (root.isEmpty() || !QDir(root).mkpath(dir))
            return refused<QJsonObject>(error, code, u"cannot make the folder for the boss's files"_s, u"io"_s);
        // The answer is not empty, so the wrapper sends it in place of the record. `dir` is
        // relative to that employee's work folder: an id of `h:7` gives `from-boss/h_7`.
        return QJsonObject{{u"name"_s, name}, {u"dir"_s, dir}};
    });

    install(u"handoff.files"_s, [=, this](QJsonObject& h, const QJsonObject& req, QString* error, QString* code) {
        // While the boss is still on his task, files come with the approval that ends it, so that
        // state is turned away here.
        if (!takes_files(h) || h.value(u"status"_s).toString() == BOSS)
            return refused<QJsonObject>(error, code, _say(u"파일을 더 보내려면 먼저 카드를 넘겨야 해요"_s, u"more files go only with a record that has been handed on"_s), u"not_pending"_s);
        QStringList files = h.value(u"bossFiles"_s).toVariant().toStringList();
        // Marks where the new files begin. With `a, b` on the record and `b, c` sent, the list
        // becomes `a, b, c` and the message names `c`.
        const qsizetype before = files.size();
        if (!files_arg(req, files_owner(h), &files, error, code))
            return QJsonObject();
        if (req.value(u"files"_s).toArray().isEmpty())
            return refused<QJsonObject>(error, code, u"`files` must name at least one file"_s);
        h.insert(u"bossFiles"_s, QJsonArray::fromStringList(files));
        // Stored without `decided`, since sending files is no decision: the status and `decidedAt`
        // stay as they are.
        _put_handoff(h);
        if (files.size() > before) {
            _add_message(files_owner(h),
                         QJsonObject{{u"role"_s, u"user"_s},
                                     {u"text"_s, _say(u"사장님이 파일을 더 보냈어요: %1"_s.arg(files.mid(before).join(u", "_s)),
                                                      u"The boss sent more files: %1"_s.arg(files.mid(before).join(u", "_s)))}});
        }
        return QJsonObject();
    });
}

// Fills a step with what the boss can decide on: a question, the people it can be sent back to
// and, for some steps, a task of his own. It does nothing when `raise_every` is switched off.
void HomeStub::_add_step_decisions(QJsonObject* step, int n)
{
    if (_options.raise_every <= 0)
        return;
    const QJsonObject e = employee(step->value(u"from"_s).toString());
    const QString to_label = step->value(u"toLabel"_s).toString();
    step->insert(u"questions"_s, QJsonArray{_say(u"언제 내보낼까요?"_s, u"When should it go out?"_s)});

    // The owners of the stages that lead to this one may get the work back.
    QJsonArray targets;
    for (const QJsonValue& tv : std::as_const(_teams)) {
        if (tv.toObject().value(u"name"_s) != e.value(u"team"_s))
            continue;
        for (const QJsonValue& sv : stages_of(tv.toObject())) {
            const QJsonObject s = sv.toObject();
            const QJsonObject owner = employee(s.value(u"owner"_s).toString());
            // A stage leads here when its `next` names this step's stage. Stages whose owner is no
            // employee are skipped, since `handoff.rewind` could not send work to them.
            if (owner.isEmpty() || !s.value(u"next"_s).toArray().contains(step->value(u"stage"_s)))
                continue;
            const QString label = owner.value(u"displayName"_s).toString(owner.value(u"name"_s).toString());
            targets.append(QJsonObject{{u"name"_s, owner.value(u"name"_s)},
                                       {u"label"_s, label},
                                       {u"role"_s, owner.value(u"role"_s).toString()},
                                       {u"stage"_s, s.value(u"title"_s).toString(s.value(u"id"_s).toString())}});
        }
    }
    step->insert(u"rewindTargets"_s, targets);

    // Integer division makes runs of three: `n` from 0 to 2 gets a boss task, 3 to 5 does not, 6
    // to 8 does again.
    if ((n / 3) % 2 != 0)
        return;
    step->insert(u"bossTask"_s, _say(u"완성된 화면을 직접 써 보고 스크린샷을 찍어 주세요"_s,
                                     u"Try the finished screen yourself and take a screenshot"_s));
    QJsonArray sends = step->value(u"sends"_s).toArray();
    // The first entry becomes the button that starts the boss's task. `sends` must hold at least
    // one entry, as `replace` needs an existing index. The objects are copies, so both levels are
    // written back.
    QJsonObject first = sends.at(0).toObject();
    first.insert(u"start"_s, true);
    first.insert(u"text"_s, to_label.isEmpty()
                                ? _say(u"✔ 시작하기 · 끝나면 알리기"_s, u"✔ Start · tell when done"_s)
                                : _say(u"✔ 시작하기 · 끝나면 파일 올려 %1님에게 넘기기"_s.arg(to_label),
                                       u"✔ Start · upload the files to %1 when done"_s.arg(english_of(to_label))));
    sends.replace(0, first);
    step->insert(u"sends"_s, sends);
}
