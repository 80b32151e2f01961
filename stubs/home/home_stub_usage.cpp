// HomeStub: `usage.report`, what the Claude employees' engines consumed over the last 1, 7 or 30 days,
// by employee, by day and by model, with reference costs. The records are made when the stand-in starts
// from usage.json (optional): each listed employee's usual day per model, varied from day to day, for
// the days up to and including today. A record keeps how many days back it lies, so that the report,
// dated from the day it is asked for, is never empty whenever the demo runs, past midnight too.
#include "home/home_stub.h"
#include "home/home_stub_usage.h"

#include "common/stub_common.h"

#include <QDate>
#include <QFileInfo>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString USAGE_FILE = u"usage.json"_s;
constexpr int MAX_FIXTURE_DAYS = 120;
const QStringList& TOKEN_KINDS = UsageTotals::TOKEN_KINDS;

// A number from [0, 1) fixed by three small counters, the same on every start.
double spread(int a, int b, int c)
{
    quint32 x = quint32(a) * 73856093u ^ quint32(b) * 19349663u ^ quint32(c) * 83492791u ^ 0x9e3779b9u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return double(x % 100000u) / 100000.0;
}

bool whole_at_least_zero(const QJsonValue& v)
{
    return v.isDouble() && v.toDouble() >= 0 && v.toDouble() == std::floor(v.toDouble());
}

} // namespace

namespace {

// Reads the fixture into records of the days back from `today`; an error text when it is malformed.
QString read_usage(const QJsonObject& root, const QString& fixture, const std::function<bool(const QString&)>& known,
                   const QDate& today, QList<UsageRecord>* records, QString* price_note)
{
    const double days = root.value(u"days"_s).toDouble();
    if (days != std::floor(days) || days < 1 || days > MAX_FIXTURE_DAYS)
        return u"%1: `days` must be a whole number from 1 to %2"_s.arg(fixture).arg(MAX_FIXTURE_DAYS);
    const QJsonValue note = root.value(u"priceNote"_s);
    if (!note.isUndefined() && !note.isString())
        return u"%1: `priceNote` must be a text"_s.arg(fixture);
    *price_note = note.toString();

    // Dollars per million tokens of each kind, by model.
    QHash<QString, QList<double>> prices;
    const QJsonObject price_table = root.value(u"prices"_s).toObject();
    for (auto it = price_table.begin(); it != price_table.end(); ++it) {
        const QJsonObject p = it.value().toObject();
        QList<double> per_kind;
        for (const QString& kind : TOKEN_KINDS) {
            if (!p.value(kind).isDouble() || p.value(kind).toDouble() < 0)
                return u"%1: `prices.%2` needs a price of at least 0 for each of %3"_s.arg(fixture, it.key(),
                                                                                         TOKEN_KINDS.join(u", "_s));
            per_kind.append(p.value(kind).toDouble());
        }
        prices.insert(it.key(), per_kind);
    }

    const QJsonValue daily_value = root.value(u"daily"_s);
    if (!daily_value.isObject())
        return u"%1: `daily` must map employee names to their usual day per model"_s.arg(fixture);
    const QJsonObject daily = daily_value.toObject();
    int who = 0;
    for (auto e = daily.begin(); e != daily.end(); ++e, ++who) {
        if (!known(e.key()))
            return u"%1: `daily` names no employee \"%2\""_s.arg(fixture, e.key());
        const QJsonObject models = e.value().toObject();
        if (!e.value().isObject() || models.isEmpty())
            return u"%1: `daily.%2` must map model ids to amounts"_s.arg(fixture, e.key());
        int which = 0;
        for (auto m = models.begin(); m != models.end(); ++m, ++which) {
            if (!prices.contains(m.key()))
                return u"%1: `daily.%2` uses the model \"%3\", which `prices` lacks"_s.arg(fixture, e.key(), m.key());
            const QJsonObject usual = m.value().toObject();
            for (const QString& kind : TOKEN_KINDS + QStringList{u"responses"_s}) {
                if (!whole_at_least_zero(usual.value(kind)))
                    return u"%1: `daily.%2.%3.%4` must be a whole number of at least 0"_s.arg(fixture, e.key(), m.key(),
                                                                                            kind);
            }
            const QList<double> price = prices.value(m.key());
            for (int ago = 0; ago < int(days); ++ago) {
                const QDate day = today.addDays(-ago);
                // Now and then a day without this model, never today; weekends are quiet.
                if (ago > 0 && spread(who, which, ago) < 0.12)
                    continue;
                double factor = 0.4 + 1.2 * spread(who + 7, which + 3, ago);
                if (day.dayOfWeek() >= 6)
                    factor *= 0.25;
                if (ago == 0)
                    factor *= 0.6; // the day is not over yet
                UsageRecord r{e.key(), m.key(), ago};
                for (int k = 0; k < 4; ++k) {
                    r.tokens[k] = std::round(usual.value(TOKEN_KINDS.at(k)).toDouble() * factor);
                    r.cost += r.tokens[k] * price.at(k) / 1e6;
                }
                r.responses = std::max(1.0, std::round(usual.value(u"responses"_s).toDouble() * factor));
                records->append(r);
            }
        }
    }
    return {};
}

} // namespace

void HomeStub::_install_usage_handlers()
{
    _usage = std::make_shared<Usage>();
    const QString dir = fixtures_folder();
    if (QFileInfo::exists(dir + u'/' + USAGE_FILE)) {
        QString error;
        const QJsonObject root = _take_tables(StubCommon::read_fixture(dir, &error, USAGE_FILE)).toObject();
        if (error.isEmpty())
            error = read_usage(root, dir + u'/' + USAGE_FILE, [this](const QString& n) { return _index_of(n) >= 0; },
                               QDate::currentDate(), &_usage->records, &_usage->price_note);
        if (!error.isEmpty()) {
            _usage->records.clear();
            if (_fixture_error.isEmpty())
                _fixture_error = error; // listen() fails with it
        }
    }

    _handlers.insert(u"usage.report"_s, [this](const QJsonObject& req, Session& session, QString* error, QString* code) {
        const QString role = _role_of(session);
        if (role == u"guest"_s) {
            *error = _say(u"손님은 사용량을 볼 수 없어요"_s, u"guests see no usage"_s);
            *code = u"forbidden"_s;
            return QJsonObject();
        }
        const QJsonValue days_value = req.value(u"days"_s);
        const double days = days_value.toDouble();
        if (!days_value.isDouble() || (days != 1 && days != 7 && days != 30)) {
            *error = _say(u"`days`는 1, 7, 30 중 하나여야 해요"_s, u"`days` must be 1, 7 or 30"_s);
            *code = u"bad_request"_s;
            return QJsonObject();
        }
        // The period ends today, on the home PC's own calendar.
        const QDate today = QDate::currentDate();
        // An executive whose record names teams sees those teams' employees only.
        const QJsonArray exec_teams = role == u"exec"_s ? session.me.value(u"teams"_s).toArray() : QJsonArray();
        QJsonArray employees;
        for (const QJsonValue& v : std::as_const(_employees)) {
            const QJsonObject e = v.toObject();
            if (e.value(u"engine"_s).toString(UsageTotals::COUNTED_ENGINE) != UsageTotals::COUNTED_ENGINE)
                continue;
            if (!exec_teams.isEmpty() && !exec_teams.contains(e.value(u"team"_s)))
                continue;
            const QString name = e.value(u"name"_s).toString();
            UsageTotals total;
            QMap<QString, UsageTotals> by_day;
            QMap<QString, UsageTotals> by_model;
            for (const UsageRecord& r : std::as_const(_usage->records)) {
                if (r.name != name || r.ago >= qint64(days))
                    continue;
                total.add(r);
                by_day[today.addDays(-r.ago).toString(u"yyyy-MM-dd"_s)].add(r);
                by_model[r.model].add(r);
            }
            QJsonObject days_out;
            for (auto it = by_day.cbegin(); it != by_day.cend(); ++it)
                days_out.insert(it.key(), it.value().json());
            QJsonObject models_out;
            for (auto it = by_model.cbegin(); it != by_model.cend(); ++it)
                models_out.insert(it.key(), it.value().json());
            employees.append(QJsonObject{{u"name"_s, name},
                                         {u"displayName"_s, e.value(u"displayName"_s).toString()},
                                         {u"total"_s, total.json()},
                                         {u"byDay"_s, days_out},
                                         {u"byModel"_s, models_out}});
        }
        return QJsonObject{{u"employees"_s, employees}, {u"priceNote"_s, _usage->price_note}};
    });
}
