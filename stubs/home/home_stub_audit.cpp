// HomeStub: the floor's audit log (`audit.list`), the usage split by who gave the work
// (`usage.byInstructor`) and the team names (`teams.list`).
//
// The log keeps every instruction, decision and change that the boss and the executives make here, as
// they happen; the demo floor starts with a few hundred entries over the last days, made the same on
// every start. The demo's executives are those of the stand-in account service's demo company, each
// with the team he was given there; their share of the usage records is fixed when the stand-in starts.
#include "home/home_stub.h"
#include "home/home_stub_usage.h"

#include <QDateTime>
#include <QMap>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Splits part of the demo usage between boss and executives, fills the demo log once at install,
// and then answers three read requests from that state. After the fill, `_audit_note` is what adds
// to the log: it puts new entries in front, the fill appends from newest to oldest, and
// `audit.list` cuts pages by position, so all three rely on the same order. The role and name
// written into the usage records at install are what `usage.byInstructor` groups by later.
// Employees must be loaded before `_install_audit_handlers` runs, or there is nobody to split the
// usage or fill the log for.
constexpr int MAX_PAGE = 200;
constexpr int DEMO_DAYS = 6;
constexpr qsizetype MAX_LOG = 5000; // the oldest entries go first past this many

// The demo company's executives and the team each one was given.
struct DemoExec {
    const char16_t* team;
    const char16_t* name;
};
// One row per team, not per person: a name that looks after two teams stands here twice, and
// `exec_of` finds it by team.
constexpr DemoExec DEMO_EXECS[] = {{u"web", u"윤임원"}, {u"data", u"서임원"}, {u"infra", u"서임원"}};

// A number from [0, 1) fixed by two counters, the same on every start.
double mix(int a, int b)
{
    quint32 x = quint32(a) * 2654435761u ^ quint32(b) * 40503u ^ 0x85ebca6bu;
    x ^= x >> 15;
    x *= 0x2c1b3c6du;
    x ^= x >> 12;
    return double(x % 100000u) / 100000.0;
}

// The request types that the log keeps, and the kind each one is written as.
const QMap<QString, QString>& KINDS()
{
    static const QMap<QString, QString> kinds{
        {u"send"_s, u"send"_s},       {u"hire"_s, u"hire"_s},
        {u"rehire"_s, u"rehire"_s},   {u"fire"_s, u"fire"_s},
        {u"employee.remove"_s, u"remove"_s}, {u"files.upload"_s, u"upload"_s},
        {u"instructions.cancel"_s, u"cancel"_s}, {u"stop"_s, u"stop"_s},
        {u"approve"_s, u"approve"_s}, {u"question.answer"_s, u"answer"_s},
    };
    return kinds;
}

} // namespace

struct HomeStub::Audit {
    QJsonArray entries; // newest first
};

// Does nothing until `_install_audit_handlers` has made the log, and nothing for guests or for
// types outside `KINDS`. `result` is the answer to the request, so the call belongs after the
// request was carried out.
void HomeStub::_audit_note(const QString& type, const QJsonObject& req, const Session& session, const QJsonObject& result)
{
    const auto kind = KINDS().constFind(type);
    if (!_audit || kind == KINDS().constEnd())
        return;
    const QString role = _role_of(session);
    if (role == u"guest"_s)
        return;
    QString text;
    if (type == u"send"_s)
        text = req.value(u"text"_s).toString();
    else if (type == u"files.upload"_s)
        text = req.value(u"filename"_s).toString();
    QString employee = req.value(u"name"_s).toString();
    // A hire may come back with another name than the one asked for, so the answer's name wins;
    // the requested one stands in when the answer has none.
    if (type == u"hire"_s)
        employee = result.value(u"name"_s).toString(employee);
    // Goes in front to keep the newest-first order that paging counts on. The person's name is
    // filled for executives only, and `queued` becomes false when the result has no such field.
    _audit->entries.prepend(QJsonObject{
        {u"ts"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
        {u"role"_s, role},
        {u"name"_s, role == u"exec"_s ? session.me.value(u"name"_s).toString() : QString()},
        {u"kind"_s, *kind},
        {u"queued"_s, result.value(u"queued"_s).toBool()},
        {u"employee"_s, employee},
        {u"text"_s, text.left(2000)},
    });
    while (_audit->entries.size() > MAX_LOG)
        _audit->entries.removeLast();
}

void HomeStub::_install_audit_handlers()
{
    // Has to exist before the demo fill below appends to it. The handlers capture `this` and read
    // `_audit` when called, not a copy of the pointer.
    _audit = std::make_shared<Audit>();

    // Who works in which team, and which demo executive was given it.
    QHash<QString, QString> team_of;
    for (const QJsonValue& v : std::as_const(_employees))
        team_of.insert(v.toObject().value(u"name"_s).toString(), v.toObject().value(u"team"_s).toString());
    // The first row for the team wins; a team without a row gives an empty string, which both
    // users below read as "the boss gave it".
    const auto exec_of = [](const QString& team) {
        for (const DemoExec& e : DEMO_EXECS) {
            if (team == QString::fromUtf16(e.team))
                return QString::fromUtf16(e.name);
        }
        return QString();
    };

    // An executive gives about two days in five of his team's work.
    if (_usage) {
        for (UsageRecord& r : _usage->records) {
            const QString exec = exec_of(team_of.value(r.name));
            // Turns the name into a number that is the same on every start. The remainder keeps
            // `who` under 100003, so the next step reaches at most 100002 * 31 + 65535 = 3165597
            // and cannot overflow an int. For "ab" it gives 97 * 31 + 98 = 3105.
            int who = 0;
            for (const QChar c : r.name)
                who = (who * 31 + c.unicode()) % 100003;
            // The draw depends on employee and day only, so all records of one employee for one
            // day go to the same instructor, whatever their model. Records not picked keep their
            // role; an empty one is counted as the owner's later.
            if (!exec.isEmpty() && mix(who, r.ago) < 0.4) {
                r.by_role = u"exec"_s;
                r.by_name = exec;
            }
        }
    }

    // The demo log: the last days' work of the boss and of the executives, newest first.
    const QList<QPair<QString, QString>> asks = {
        {u"로그인 화면 버그 고쳐 줘"_s, u"Fix the login screen bug"_s},
        {u"이번 주 매출 표 정리해 줘"_s, u"Tidy up this week's sales table"_s},
        {u"테스트가 왜 깨지는지 봐 줘"_s, u"See why the tests break"_s},
        {u"README 에 설치 방법 더해 줘"_s, u"Add the install steps to the README"_s},
        {u"어제 올린 자료로 요약 만들어 줘"_s, u"Make a summary from yesterday's upload"_s},
        {u"배포 전에 한 번 더 확인해 줘"_s, u"Check once more before the release"_s},
    };
    QStringList names;
    for (const QJsonValue& v : std::as_const(_employees)) {
        if (!v.toObject().value(u"fired"_s).toBool())
            names.append(v.toObject().value(u"name"_s).toString());
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Without a working employee the log starts empty; the remainder by `names.size()` below would
    // otherwise divide by zero.
    if (!names.isEmpty()) {
        // Runs on across the days instead of starting again, so each entry has its own draws and
        // each upload its own file number.
        int n = 0;
        for (int day = 0; day < DEMO_DAYS; ++day) {
            // Gives 40 to 69 entries a day, so 240 to 414 in all, far below `MAX_LOG`.
            const int count = 40 + int(mix(day, 1) * 30);
            for (int i = 0; i < count; ++i, ++n) {
                // Back from now, a few minutes apart, newest first.
                const qint64 back = qint64(day) * 86400 + qint64(i) * 600 + qint64(mix(n, 2) * 500);
                const QString employee = names.at(int(mix(n, 3) * names.size()) % names.size());
                const QString exec = exec_of(team_of.value(employee));
                const bool by_exec = !exec.isEmpty() && mix(n, 4) < 0.55;
                const double k = mix(n, 5);
                // The limits add up: 78% send, 8% cancel, 7% stop and 7% upload. A `k` of 0.80
                // fails the first test and passes the second, so it becomes a cancel.
                const QString kind = k < 0.78 ? u"send"_s : k < 0.86 ? u"cancel"_s : k < 0.93 ? u"stop"_s : u"upload"_s;
                QString text;
                if (kind == u"send"_s) {
                    const auto& ask = asks.at(int(mix(n, 6) * asks.size()) % asks.size());
                    text = _say(ask.first, ask.second);
                } else if (kind == u"upload"_s) {
                    text = u"report-%1.pdf"_s.arg(n);
                }
                _audit->entries.append(QJsonObject{
                    {u"ts"_s, now.addSecs(-back).toString(Qt::ISODate)},
                    {u"role"_s, by_exec ? u"exec"_s : u"owner"_s},
                    {u"name"_s, by_exec ? exec : QString()},
                    {u"kind"_s, kind},
                    {u"queued"_s, kind == u"send"_s && mix(n, 7) < 0.2},
                    {u"employee"_s, employee},
                    {u"text"_s, text},
                });
            }
        }
    }

    // Fills `error` and `code` itself when it refuses, so a handler only has to return an empty
    // object. The handlers capture it by value because this local is gone once the method returns.
    const auto owner_only = [this](const Session& session, QString* error, QString* code) {
        if (_role_of(session) == u"owner"_s)
            return true;
        *error = u"only the owner reads this"_s;
        *code = u"forbidden"_s;
        return false;
    };

    _handlers.insert(u"audit.list"_s, [this, owner_only](const QJsonObject& req, Session& session, QString* error,
                                                          QString* code) {
        if (!owner_only(session, error, code))
            return QJsonObject();
        const QJsonValue offset_v = req.value(u"offset"_s);
        const QJsonValue limit_v = req.value(u"limit"_s);
        // Only a missing field takes the default. Null or text is present but no number, so the
        // type tests below refuse it rather than reading it as 0 or 50.
        const double offset = offset_v.isUndefined() ? 0 : offset_v.toDouble(-1);
        const double limit = limit_v.isUndefined() ? 50 : limit_v.toDouble(-1);
        if ((!offset_v.isUndefined() && !offset_v.isDouble()) || offset < 0 || offset != std::floor(offset) ||
            (!limit_v.isUndefined() && !limit_v.isDouble()) || limit < 1 || limit > MAX_PAGE || limit != std::floor(limit)) {
            *error = u"`offset` is a whole number from 0 and `limit` one from 1 to %1"_s.arg(MAX_PAGE);
            *code = u"bad_request"_s;
            return QJsonObject();
        }
        const qsizetype total = _audit->entries.size();
        // An offset past the end is pulled back to the total and gives an empty page, not an
        // error. With 300 entries, offset 280 and limit 50 the page runs from 280 to 300 and
        // `next` is null; from offset 0 it ends at 50 and `next` is 50.
        const qsizetype from = std::min<qsizetype>(qsizetype(offset), total);
        const qsizetype to = std::min<qsizetype>(from + qsizetype(limit), total);
        QJsonArray page;
        for (qsizetype i = from; i < to; ++i)
            page.append(_audit->entries.at(i));
        return QJsonObject{{u"entries"_s, page},
                           {u"next"_s, to < total ? QJsonValue(double(to)) : QJsonValue(QJsonValue::Null)},
                           {u"total"_s, double(total)}};
    });

    _handlers.insert(u"usage.byInstructor"_s, [this, owner_only](const QJsonObject& req, Session& session,
                                                                  QString* error, QString* code) {
        if (!owner_only(session, error, code))
            return QJsonObject();
        const QJsonValue days_value = req.value(u"days"_s);
        const double days = days_value.toDouble();
        // A missing or non-numeric `days` fails the type test, so there is no default span here.
        if (!days_value.isDouble() || (days != 1 && days != 7 && days != 30)) {
            *error = u"`days` must be 1, 7 or 30"_s;
            *code = u"bad_request"_s;
            return QJsonObject();
        }
        QHash<QString, QString> counted; // employee name -> display name, of the employees whose logs count
        for (const QJsonValue& v : std::as_const(_employees)) {
            const QJsonObject e = v.toObject();
            // An employee without an engine field falls back to the counted engine and is
            // therefore included.
            if (e.value(u"engine"_s).toString(UsageTotals::COUNTED_ENGINE) == UsageTotals::COUNTED_ENGINE)
                counted.insert(e.value(u"name"_s).toString(), e.value(u"displayName"_s).toString());
        }
        struct Instructor {
            QString role;
            QString name;
            UsageTotals total;
            QMap<QString, UsageTotals> by_employee;
            QMap<QString, UsageTotals> by_model;
        };
        QList<Instructor> out; // the boss first, then executives as met
        // Put in before the loop so the boss is listed first, and is listed with zero totals even
        // when no record is his.
        out.append({u"owner"_s, QString()});
        for (const UsageRecord& r : std::as_const(_usage->records)) {
            // `ago` counts days back from 0, so `days` = 7 keeps 0 to 6. Records of employees who
            // are no longer in the list drop out here as well.
            if (r.ago >= qint64(days) || !counted.contains(r.name))
                continue;
            const QString role = r.by_role.isEmpty() ? u"owner"_s : r.by_role;
            // Role and name together make the key, so two teams under one executive's name end up
            // in one row.
            auto it = std::find_if(out.begin(), out.end(),
                                   [&](const Instructor& i) { return i.role == role && i.name == r.by_name; });
            if (it == out.end()) {
                out.append({role, r.by_name});
                // Appending may move the list's storage and leave `it` dangling, so it is taken
                // again from the end.
                it = out.end() - 1;
            }
            // The same record goes into all three sums, so the employees' totals and the models'
            // totals each add up to `total`.
            it->total.add(r);
            it->by_employee[r.name].add(r);
            it->by_model[r.model].add(r);
        }
        QJsonArray instructors;
        for (const Instructor& i : std::as_const(out)) {
            QJsonObject employees;
            for (auto it = i.by_employee.cbegin(); it != i.by_employee.cend(); ++it)
                employees.insert(it.key(), it.value().json());
            QJsonObject models;
            for (auto it = i.by_model.cbegin(); it != i.by_model.cend(); ++it)
                models.insert(it.key(), it.value().json());
            instructors.append(QJsonObject{{u"role"_s, i.role}, {u"name"_s, i.name}, {u"total"_s, i.total.json()},
                                           {u"byEmployee"_s, employees}, {u"byModel"_s, models}});
        }
        return QJsonObject{{u"instructors"_s, instructors},
                           {u"priceNote"_s, _usage->price_note},
                           {u"unknownModels"_s, QJsonArray()}};
    });

    _handlers.insert(u"teams.list"_s, [this](const QJsonObject&, Session& session, QString* error, QString* code) {
        const QString role = _role_of(session);
        if (role == u"guest"_s) {
            *error = u"guests see no teams"_s;
            *code = u"forbidden"_s;
            return QJsonObject();
        }
        // An executive learns the names of his own teams only.
        const QJsonArray mine = session.me.value(u"teams"_s).toArray();
        QJsonArray teams;
        for (const QJsonValue& t : std::as_const(_teams)) {
            const QString name = t.toObject().value(u"name"_s).toString();
            // `mine` comes from the session, the names from the current team list, so a team that
            // exists only in the session is not sent.
            if (role == u"exec"_s && !mine.contains(name))
                continue;
            teams.append(QJsonObject{{u"name"_s, name}});
        }
        return QJsonObject{{u"teams"_s, teams}};
    });
}
