#pragma once

#include <QCoreApplication>
#include <QJsonObject>
#include <QString>
#include <span>

// One row of an error-code table: the service's code and the Korean source text shown for it.
struct FailureRow {
    const char* code;
    const char* text;
};

// The one shape of every failed operation and the one wording of every failure.
// A failure answer is {ok: false, error: <user text>} with the optional keys `timeout`,
// `old_server` and `code`. Failures are values: nothing in the app throws.
class Failure {
    Q_DECLARE_TR_FUNCTIONS(Failure)

public:
    static constexpr const char* UNKNOWN = QT_TRANSLATE_NOOP("Failure", "알 수 없는 오류");
    static constexpr const char* NOT_CONNECTED = QT_TRANSLATE_NOOP("Failure", "집 PC에 연결되어 있지 않아요");
    static constexpr const char* NO_ANSWER = QT_TRANSLATE_NOOP("Failure", "응답이 없습니다 (네트워크를 확인하세요)");
    static constexpr const char* OLD_SERVER = QT_TRANSLATE_NOOP(
        "Failure", "집 PC의 quorvel가 옛 버전이라 이 기능이 없어요. 집 PC의 quorvel를 업데이트해 주세요");

    // The account service's error codes, in the service's order.
    static const std::span<const FailureRow> ACCOUNT;
    // Overrides consulted before ACCOUNT by the knocking and joining screens.
    static const std::span<const FailureRow> WHEN_VISITING;
    static const std::span<const FailureRow> WHEN_JOINING;

    // ok false and `error` reason_text, merged with `extra`; `extra` never replaces ok or error.
    [[nodiscard]] static QJsonObject answer(const QString& reason_text, const QJsonObject& extra = {});
    // res.error when it is a non-empty text, else the fallback (the translated UNKNOWN when none is given).
    [[nodiscard]] static QString reason(const QJsonObject& res, const QString& fallback = QString());
    // "<what>: <reason>", the usual status line; `what` comes already translated.
    [[nodiscard]] static QString of(const QJsonObject& res, const QString& what);
    // Whether a failed answer shows that the server does not know the request.
    [[nodiscard]] static bool from_old_server(const QJsonObject& res);
    // The user text of an account-service error code: the override, else ACCOUNT, else "<what> (<code>)".
    [[nodiscard]] static QString account(const QString& err, const QString& what,
                                         std::span<const FailureRow> here = {});
    // "<what>: <ACCOUNT text>", or "<what>: <code>" when the code has no row.
    [[nodiscard]] static QString account_of(const QString& err, const QString& what);

    // The translated text of `code` in `table`, or a null string when the table has no such row.
    [[nodiscard]] static QString lookup(std::span<const FailureRow> table, const QString& code);
};
