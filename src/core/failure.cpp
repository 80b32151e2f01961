/*
 * Turns error codes and failed answers into the text a user sees. The tables pair codes with
 * untranslated Korean literals, and lookup scans them and translates the row it finds. account
 * tries the caller's override table before ACCOUNT and falls back to the raw code, while
 * account_of knows ACCOUNT only. answer builds the failure object whose `error` reason and of read
 * back.
 */
#include "core/failure.h"

#include "core/legacy.h"

namespace {
// QT_TRANSLATE_NOOP marks a literal for translation but leaves it as it is, so the rows can be
// constexpr. The context "Failure" must match the one lookup passes to translate, or the
// translation is not found.
constexpr FailureRow ACCOUNT_ROWS[] = {
    {"not_logged_in", QT_TRANSLATE_NOOP("Failure", "quorvel 계정(구글·애플)으로 로그인해야 쓸 수 있습니다.")},
    {"network", QT_TRANSLATE_NOOP("Failure", "계정 서비스에 연결하지 못했습니다. 잠시 뒤 다시 해 주세요.")},
    {"too_many_requests", QT_TRANSLATE_NOOP("Failure", "너무 자주 요청했어요. 잠시 뒤 다시 해 주세요.")},
    {"name_taken", QT_TRANSLATE_NOOP("Failure", "이미 다른 사장님이 쓰고 있는 이름이에요. 다른 이름을 골라 주세요.")},
    {"reserved_name", QT_TRANSLATE_NOOP("Failure", "쓸 수 없는 이름이에요. 다른 이름을 골라 주세요.")},
    {"bad_name", QT_TRANSLATE_NOOP("Failure", "이름은 2~20자(회사는 30자)로, 기호 < > @ [ ] 없이 적어 주세요.")},
    {"bad_floor_teams", QT_TRANSLATE_NOOP("Failure", "맡길 층과 팀이 올바르지 않습니다.")},
    {"no_such_floor", QT_TRANSLATE_NOOP("Failure", "없는 층이 들어 있습니다. 엘리베이터에서 층 목록을 새로 고쳐 주세요.")},
    {"bad_team", QT_TRANSLATE_NOOP("Failure", "팀 이름이 올바르지 않습니다 (영문·숫자·- 로 된 팀 이름).")},
    {"reserved_team", QT_TRANSLATE_NOOP("Failure", "기본 팀(hq)은 사장님 전용이라 맡길 수 없습니다.")},
    {"bad_perm", QT_TRANSLATE_NOOP("Failure", "알 수 없는 권한입니다.")},
    {"too_many_invites", QT_TRANSLATE_NOOP("Failure", "아직 쓰지 않은 초대가 너무 많습니다. 안 쓸 초대를 취소해 주세요.")},
    {"no_such_member", QT_TRANSLATE_NOOP("Failure", "이미 해임된 임원입니다.")},
    {"no_such_invite", QT_TRANSLATE_NOOP("Failure", "그런 초대 코드가 없습니다. 코드를 다시 확인해 주세요.")},
    {"invite_used", QT_TRANSLATE_NOOP("Failure", "이미 쓰인 초대 코드입니다. 사장님께 새 코드를 받아 주세요.")},
    {"invite_expired", QT_TRANSLATE_NOOP("Failure", "기한이 지난 초대 코드입니다. 사장님께 새 코드를 받아 주세요.")},
    {"already_member", QT_TRANSLATE_NOOP("Failure", "이미 이 회사의 임원입니다. 1층 출입문에서 [건드리기] 하면 그 회사 층으로 갈 수 있어요.")},
    {"company_full", QT_TRANSLATE_NOOP("Failure", "이 회사는 임원 자리가 다 찼습니다. 사장님께 알려 주세요.")},
    {"no_such_address", QT_TRANSLATE_NOOP("Failure", "그런 주소의 회사가 없어요. 주소(영어 단어 세 개)를 다시 확인해 주세요.")},
    {"host_closed", QT_TRANSLATE_NOOP("Failure", "그 회사 1층 PC가 꺼져 있어서 문이 닫혀 있어요.")},
    {"host_busy", QT_TRANSLATE_NOOP("Failure", "그 회사 앞에 노크한 사람이 너무 많아요. 잠시 뒤 다시 해 주세요.")},
    {"bad_address", QT_TRANSLATE_NOOP("Failure", "주소를 적어 주세요 (예: apple-banana-orange).")},
    {"knock_gone", QT_TRANSLATE_NOOP("Failure", "그 노크는 이미 끝났어요 (손님이 그만뒀거나 시간이 지났어요).")},
    {"too_many_guests", QT_TRANSLATE_NOOP("Failure", "손님이 너무 많아요. 누군가 나간 뒤에 들여보내 주세요.")},
};

// `too_many_requests` also has a row in ACCOUNT_ROWS; handing this table to account makes the
// knocking text win. `own_company` has no row there, so without an override table account shows
// the raw code.
constexpr FailureRow WHEN_VISITING_ROWS[] = {
    {"own_company", QT_TRANSLATE_NOOP("Failure", "우리 회사 주소예요.")},
    {"too_many_requests", QT_TRANSLATE_NOOP("Failure", "노크를 너무 자주 했어요. 잠시 뒤 다시 해 주세요.")},
};

constexpr FailureRow WHEN_JOINING_ROWS[] = {
    {"own_company", QT_TRANSLATE_NOOP("Failure", "내 회사의 초대 코드입니다. 임원이 될 다른 사람의 quorvel 계정으로 넣어야 합니다.")},
};
} // namespace

// The spans own nothing: they view arrays of static storage, so a copy of a span stays valid for
// the whole run.
const std::span<const FailureRow> Failure::ACCOUNT{ACCOUNT_ROWS};
const std::span<const FailureRow> Failure::WHEN_VISITING{WHEN_VISITING_ROWS};
const std::span<const FailureRow> Failure::WHEN_JOINING{WHEN_JOINING_ROWS};

QJsonObject Failure::answer(const QString& reason_text, const QJsonObject& extra) {
    QJsonObject res = extra;
    // Written after `extra` is copied: with extra {ok: true, code: 5} the result has ok false and
    // still carries code 5.
    res[QStringLiteral("ok")] = false;
    res[QStringLiteral("error")] = reason_text;
    return res;
}

QString Failure::reason(const QJsonObject& res, const QString& fallback) {
    const QJsonValue err = res.value(QStringLiteral("error"));
    if (err.isString() && !err.toString().isEmpty())
        return err.toString();
    // Tests isNull, not isEmpty: a caller that passes "" gets "" back, and only a null QString
    // asks for UNKNOWN.
    return fallback.isNull() ? tr(UNKNOWN) : fallback;
}

QString Failure::of(const QJsonObject& res, const QString& what) {
    return what + QStringLiteral(": ") + reason(res);
}

bool Failure::from_old_server(const QJsonObject& res) { return Legacy::unsupported(res); }

QString Failure::lookup(std::span<const FailureRow> table, const QString& code) {
    for (const FailureRow& row : table) {
        if (code == QLatin1String(row.code))
            return QCoreApplication::translate("Failure", row.text);
    }
    // Null marks a miss, as the callers test isNull to go on to the next table or to the raw code.
    return QString();
}

QString Failure::account(const QString& err, const QString& what, std::span<const FailureRow> here) {
    QString text = lookup(here, err);
    if (text.isNull())
        text = lookup(ACCOUNT, err);
    // For a code in neither table, such as "502" with `what` "Save", the text is "Save (502)".
    // When a row was found, `what` is not used.
    if (text.isNull())
        text = what + QStringLiteral(" (") + err + u')';
    return text;
}

QString Failure::account_of(const QString& err, const QString& what) {
    const QString text = lookup(ACCOUNT, err);
    return what + QStringLiteral(": ") + (text.isNull() ? err : text);
}
