// The small argument checks the stand-in home server's requests share: a refusal that sets the error
// text and code a request answers with, and reading one text argument.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace home_checks {

// Sets the error text and code and answers a default `Result`: false for a check, an empty record for
// a request that answers one.
template <typename Result = bool>
Result refused(QString* error, QString* code, const QString& message,
               const QString& c = QStringLiteral("bad_request"))
{
    *error = message;
    *code = c;
    return Result{};
}

// What `text_of` makes of an argument that is absent.
enum class Absent {
    Refused, // "missing `key`" (and a null "must be a text")
    Empty,   // absent or null reads as an empty text
};

// A text argument of at most `max` characters.
inline bool text_of(const QJsonObject& args, const QString& key, int max, QString* out, QString* error,
                    QString* code, Absent absent)
{
    using namespace Qt::StringLiterals;
    const QJsonValue v = args.value(key);
    if (absent == Absent::Empty && (v.isUndefined() || v.isNull())) {
        out->clear();
        return true;
    }
    if (!v.isString())
        return refused(error, code, v.isUndefined() ? u"missing `%1`"_s.arg(key) : u"`%1` must be a text"_s.arg(key));
    if (v.toString().size() > max)
        return refused(error, code, u"`%1` is longer than %2 characters"_s.arg(key).arg(max));
    *out = v.toString();
    return true;
}

} // namespace home_checks
