#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>

// Log fields keep the order in which they were given (a QJsonObject would sort them).
using LogFields = QList<std::pair<QString, QVariant>>;

// One key=value line per noteworthy event on standard output:
//   time=2026-01-02T03:04:05.678+09:00 level=WARN tag=bridge req=3fa9c0-2 op=info msg="요청 실패"
// No state, no file, no configuration; every write is one complete line.
class AppLog {
public:
    static void info(const QString& tag, const QString& msg, const LogFields& fields = {});
    static void warn(const QString& tag, const QString& msg, const LogFields& fields = {});

    // Builds one line without writing it and without reading the clock.
    [[nodiscard]] static QString format_line(const QString& level, const QString& tag, const QString& msg,
                                             const LogFields& fields, const QString& time);

    // The time item: local date and time with milliseconds and the zone offset (+09:00, -01:30).
    [[nodiscard]] static QString time_text(const QDateTime& t);
    [[nodiscard]] static QString time_text(qint64 unix_ms, int offset_minutes);

    // A value as it appears after `key=`: bare, or quoted and escaped when it would break the line.
    [[nodiscard]] static QString quote(const QString& value);

    // Six lower-case hex digits of a random number below 2^24.
    [[nodiscard]] static QString new_trace_id();

    // Tests capture lines instead of printing them; an empty sink restores standard output.
    using Sink = std::function<void(const QString& line)>;
    static void set_sink(Sink sink);

private:
    static void _write(const QString& level, const QString& tag, const QString& msg, const LogFields& fields);
};
