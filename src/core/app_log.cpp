/*
 * Turns an event into one line of key=value text and sends it to the installed sink, or to
 * standard output when there is none. info() and warn() differ only in the level they pass to
 * _write(), which takes the time from the system clock and lets format_line() assemble the text.
 * Values and the message go through quote(), while level, tag and field keys are inserted as they
 * are, so callers must choose plain ones. The sink is the one piece of shared state.
 */
#include "core/app_log.h"

#include "core/clock.h"

#include <QRandomGenerator>
#include <cstdio>
#include <functional>

namespace {
AppLog::Sink& sink() {
    static AppLog::Sink s;
    return s;
}

QString value_text(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString();
}

bool is_control(QChar c) {
    const ushort u = c.unicode();
    return u < 0x20 || u == 0x7f || u == 0x2028 || u == 0x2029;
}
} // namespace

QString AppLog::quote(const QString& value) {
    bool needs = false;
    for (QChar c : value) {
        // A backslash alone does not call for quotes: a\b stays bare, while the same text with a
        // space in it is quoted and its backslash doubled.
        if (c == u' ' || c == u'"' || c == u'=' || is_control(c)) {
            needs = true;
            break;
        }
    }
    if (!needs)
        return value;
    QString out;
    out.reserve(value.size() + 8);
    out += u'"';
    for (QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '"': out += QStringLiteral("\\\""); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        // A tab makes the value quoted but stays a real tab inside the quotes.
        case '\t': out += c; break;
        default:
            // Other control characters could forge or hide parts of a line.
            if (is_control(c))
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

QString AppLog::format_line(const QString& level, const QString& tag, const QString& msg,
                            const LogFields& fields, const QString& time) {
    QString line = QStringLiteral("time=") + time + QStringLiteral(" level=") + level +
                   QStringLiteral(" tag=") + tag;
    for (const auto& [key, value] : fields) {
        // Fields with empty text are left out, so callers can pass optional values without
        // checking them first. The message is written even when empty.
        const QString text = value_text(value);
        if (text.isEmpty())
            continue;
        line += u' ' + key + u'=' + quote(text);
    }
    line += QStringLiteral(" msg=") + quote(msg);
    return line;
}

QString AppLog::time_text(qint64 unix_ms, int offset_minutes) {
    // Rounds down for times before 1970 too, which keeps millis within 0 to 999: -1 ms gives secs
    // = -1 and millis = 999.
    const qint64 secs = unix_ms >= 0 ? unix_ms / 1000 : -((-unix_ms + 999) / 1000);
    const int millis = int(unix_ms - secs * 1000);
    // The offset is added to the seconds and the result formatted as UTC, so the machine's own
    // time zone has no part in it.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(secs + qint64(offset_minutes) * 60, Qt::UTC);
    const int a = offset_minutes < 0 ? -offset_minutes : offset_minutes;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           QStringLiteral(".%1").arg(millis, 3, 10, QLatin1Char('0')) +
           (offset_minutes >= 0 ? u'+' : u'-') +
           QStringLiteral("%1:%2").arg(a / 60, 2, 10, QLatin1Char('0')).arg(a % 60, 2, 10, QLatin1Char('0'));
}

QString AppLog::time_text(const QDateTime& t) {
    return time_text(t.toMSecsSinceEpoch(), t.offsetFromUtc() / 60);
}

QString AppLog::new_trace_id() {
    // The bound is exactly six hex digits, and smaller numbers are padded: 255 becomes 0000ff.
    const quint32 n = QRandomGenerator::global()->bounded(1u << 24);
    return QStringLiteral("%1").arg(n, 6, 16, QLatin1Char('0'));
}

void AppLog::set_sink(Sink s) { sink() = std::move(s); }

void AppLog::_write(const QString& level, const QString& tag, const QString& msg, const LogFields& fields) {
    const QString line = format_line(level, tag, msg, fields, time_text(Clock::system().now()));
    if (sink()) {
        sink()(line);
        return;
    }
    // The newline joins the same buffer, so line and ending go out in one fwrite; the flush keeps
    // lines from waiting in the stdout buffer.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void AppLog::info(const QString& tag, const QString& msg, const LogFields& fields) {
    _write(QStringLiteral("INFO"), tag, msg, fields);
}

void AppLog::warn(const QString& tag, const QString& msg, const LogFields& fields) {
    _write(QStringLiteral("WARN"), tag, msg, fields);
}
