// The usage texts of the host contract: the size of usage totals, token amounts and model names.
#include "laptop/boss_laptop.h"

#include "core/lang.h"

#include <QLocale>

#include <cmath>

namespace {
// A whole number with a comma before every group of three digits.
QString grouped(double whole) {
    if (whole == 0)
        whole = 0; // no "-0"
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(whole, 'f', 0);
}

QString one_place(double v) { return QString::number(v, 'f', 1); }
} // namespace

double BossLaptop::_usage_sum(const QJsonObject& t) {
    double sum = 0;
    for (const char* key : {"input", "output", "cacheWrite", "cacheRead"})
        sum += t.value(QLatin1String(key)).toDouble();
    return sum;
}

QString BossLaptop::_fmt_tok(double n) {
    if (Lang::current() == QLatin1String("ko")) {
        if (n >= 1e8)
            return one_place(n / 1e8) + QStringLiteral("억");
        // From ten million on, whole ten-thousands read better than one decimal of them.
        if (n >= 1e7)
            return grouped(std::round(n / 1e4)) + QStringLiteral("만");
        if (n >= 1e4)
            return one_place(n / 1e4) + QStringLiteral("만");
    } else {
        if (n >= 1e9)
            return one_place(n / 1e9) + QLatin1Char('B');
        if (n >= 1e6)
            return one_place(n / 1e6) + QLatin1Char('M');
        if (n >= 1e4)
            return one_place(n / 1e3) + QLatin1Char('K');
    }
    return grouped(std::trunc(n));
}

QString BossLaptop::_model_name(const QString& id) {
    const QString rest = id.startsWith(QLatin1String("claude-")) ? id.mid(7) : id;
    QStringList parts = rest.split(QLatin1Char('-'));
    QString family = parts.takeFirst();
    if (!family.isEmpty())
        family[0] = family[0].toUpper();
    if (parts.isEmpty())
        return family.trimmed();
    return QString(family + QLatin1Char(' ') + parts.join(QLatin1Char('.'))).trimmed();
}
