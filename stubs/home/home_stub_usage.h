// The usage records of the stand-in home server, shared by `usage.report` and `usage.byInstructor`.
#pragma once

#include "home/home_stub.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <cmath>

// The amounts of one employee's engine for one model on one day, `ago` days before today, and who gave
// that day's work (an executive's role record, or empty for the boss).
struct UsageRecord {
    QString name;
    QString model;
    int ago = 0;
    double tokens[4] = {0, 0, 0, 0}; // in the order of UsageTotals::TOKEN_KINDS
    double responses = 0;
    double cost = 0; // dollars
    QString by_role; // "exec" or empty
    QString by_name;
};

struct HomeStub::Usage {
    QList<UsageRecord> records;
    QString price_note;
};

// Usage totals as the reports carry them.
struct UsageTotals {
    // The token kinds of a usage record, as the wire names them.
    static inline const QStringList TOKEN_KINDS = {QStringLiteral("input"), QStringLiteral("output"),
                                                   QStringLiteral("cacheWrite"), QStringLiteral("cacheRead")};
    // Only the conversation logs of this engine are counted.
    static inline const QString COUNTED_ENGINE = QStringLiteral("claude");

    double tokens[4] = {0, 0, 0, 0};
    double responses = 0;
    double cost = 0;

    void add(const UsageRecord& r)
    {
        for (int k = 0; k < 4; ++k)
            tokens[k] += r.tokens[k];
        responses += r.responses;
        cost += r.cost;
    }
    [[nodiscard]] QJsonObject json() const
    {
        QJsonObject out;
        for (int k = 0; k < 4; ++k)
            out.insert(TOKEN_KINDS.at(k), tokens[k]);
        out.insert(QStringLiteral("responses"), responses);
        out.insert(QStringLiteral("cost"), std::round(cost * 10000) / 10000);
        return out;
    }
};
