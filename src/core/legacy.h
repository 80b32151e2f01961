#pragma once

#include <QCoreApplication>
#include <QJsonObject>
#include <QString>

// Older home-PC servers describe some things in Korean free text where newer ones send a code in a
// field of its own. Readers ask here instead of looking at the raw text fields: the newer field decides
// alone whenever it is present, even when it is empty.
class Legacy {
    Q_DECLARE_TR_FUNCTIONS(Legacy)

public:
    // Why a handoff card was closed: closed, replaced, reset, redo or empty.
    [[nodiscard]] static QString card_why(const QJsonObject& h);
    // Whether the card's addressee has left the company.
    [[nodiscard]] static bool card_to_gone(const QJsonObject& h);
    // Why an employee is offline: no_session, ai_exited, login or empty.
    [[nodiscard]] static QString offline_code(const QJsonObject& e);
    // Whether the approval an employee waits for is irreversible or risky.
    [[nodiscard]] static bool approval_risky(const QJsonObject& e);
    // Why safe mode is off: boss, next or empty.
    [[nodiscard]] static QString isolation_off(const QJsonObject& iso);
    // Whether a failed answer shows that the server does not know the request.
    [[nodiscard]] static bool unsupported(const QJsonObject& res);
    // The person's name, or empty when it is a placeholder ("임원", "손님", "사장").
    [[nodiscard]] static QString real_name(const QJsonObject& person);
    // "임원" alone, or "임원 <name>", translated.
    [[nodiscard]] static QString exec_label(const QJsonObject& person);

    // The first clause of the old-server text, so an answer already rewritten is recognised again.
    static constexpr const char* OLD_SERVER_PREFIX = "집 PC의 quorvel가 옛 버전이라";
};
