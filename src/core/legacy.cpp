/*
 * Turns home-PC records into short codes, flags and names, so that callers need not match Korean
 * text themselves. Where a coded field exists it is tried first; otherwise known phrases are
 * matched exactly, by prefix, by suffix or by a contained word. Text that matches nothing gives an
 * empty code or false. No state is kept, so calls may come in any order.
 */
#include "core/legacy.h"

#include "core/json_text.h"

QString Legacy::card_why(const QJsonObject& h) {
    const QJsonValue why = h.value(QStringLiteral("why"));
    // An empty string counts as an answer and ends the search; null, a number or a missing field
    // falls through to the feedback text.
    if (why.isString())
        return why.toString();
    const QString fb = json_text(h, "feedback");
    if (fb == QStringLiteral("사장님이 카드를 닫음"))
        return QStringLiteral("closed");
    if (fb == QStringLiteral("새 보고로 대체됨"))
        return QStringLiteral("replaced");
    if (fb.contains(QStringLiteral("초기화")))
        return QStringLiteral("reset");
    if (fb == QStringLiteral("앞 단계부터 다시 진행"))
        return QStringLiteral("redo");
    return QString();
}

bool Legacy::card_to_gone(const QJsonObject& h) {
    // Presence alone decides here: a `toGone` of null reads as false, and the text is not
    // consulted.
    if (h.contains(QStringLiteral("toGone")))
        return h.value(QStringLiteral("toGone")).toBool();
    return json_text(h, "toText").endsWith(QStringLiteral("(퇴사)"));
}

QString Legacy::offline_code(const QJsonObject& e) {
    const QJsonValue code = e.value(QStringLiteral("detailCode"));
    if (code.isString())
        return code.toString();
    const QString detail = json_text(e, "detail");
    // The first hit wins: a detail holding both "종료" and "로그인" gives ai_exited.
    if (detail.contains(QStringLiteral("tmux 세션 없음")))
        return QStringLiteral("no_session");
    if (detail.contains(QStringLiteral("종료")))
        return QStringLiteral("ai_exited");
    if (detail.contains(QStringLiteral("로그인")))
        return QStringLiteral("login");
    return QString();
}

bool Legacy::approval_risky(const QJsonObject& e) {
    const QJsonValue code = e.value(QStringLiteral("detailCode"));
    // Any code other than "risky" means false, even when the detail text starts with "[위험]".
    if (code.isString())
        return code.toString() == QStringLiteral("risky");
    const QString detail = json_text(e, "detail");
    return detail.startsWith(QStringLiteral("되돌릴 수 없는")) || detail.startsWith(QStringLiteral("[위험]"));
}

QString Legacy::isolation_off(const QJsonObject& iso) {
    const QJsonValue off = iso.value(QStringLiteral("off"));
    if (off.isString())
        return off.toString();
    const QString reason = json_text(iso, "reason");
    if (reason.startsWith(QStringLiteral("사장이 격리를 껐습니다")) || reason.startsWith(QStringLiteral("안전 모드 꺼짐")))
        return QStringLiteral("boss");
    if (reason == QStringLiteral("다시 띄우면 격리됩니다") || reason == QStringLiteral("다음에 다시 출근하면 안전 모드가 켜져요"))
        return QStringLiteral("next");
    return QString();
}

bool Legacy::unsupported(const QJsonObject& res) {
    // A successful answer ends here, whatever its code or error text says.
    if (res.value(QStringLiteral("ok")).toBool())
        return false;
    if (json_text(res, "code") == QStringLiteral("unsupported"))
        return true;
    const QString err = json_text(res, "error");
    return err.startsWith(QStringLiteral("unknown type")) || err.startsWith(QString::fromUtf8(OLD_SERVER_PREFIX));
}

QString Legacy::real_name(const QJsonObject& person) {
    const QString name = json_text(person, "name");
    // The whole name is compared: "임원" gives empty, while "임원 김" is kept as a name.
    if (name == QStringLiteral("임원") || name == QStringLiteral("손님") || name == QStringLiteral("사장"))
        return QString();
    return name;
}

QString Legacy::exec_label(const QJsonObject& person) {
    const QString name = real_name(person);
    if (name.isEmpty())
        return tr("임원");
    return tr("임원 %1").arg(name);
}
