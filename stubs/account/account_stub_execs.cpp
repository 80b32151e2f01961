// AccountStub: this company's invite codes, its executives and the people it blocked from knocking.
#include "account/account_stub.h"
#include "account/account_stub_shared.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;
using account_shared::error_body;
using account_shared::index_with;
using account_shared::past;
using account_shared::to_json;

// Answers the owner's calls on invite codes, executives and blocked accounts. _route_execs picks a
// handler from the path and method, the handler checks its input before it changes _invites,
// _members, _blocks or _block_records, and a successful change to existing records is answered
// with the list that is left. Floor teams and permissions pass the same two checks whether they
// come with a new invite or with a change to an executive. The order of PERMS matters too, since
// _patch_member stores permissions in it.
const QStringList AccountStub::PERMS = {u"hire"_s, u"terminal"_s};

namespace {

// The default team: the owner's own, never given to an executive.
const QString RESERVED_TEAM = u"hq"_s;
// Letters that cannot be mistaken for one another when a code is read out.
const QString CODE_LETTERS = u"ABCDEFGHJKLMNPQRSTUVWXYZ23456789"_s;

} // namespace

// Sets *routed to tell the caller whether the path belongs here. When it is false the returned
// Answer is only the default one, status 200 with an empty body, and must not be sent. A known
// path with a wrong method still counts as routed and gives 405.
AccountStub::Answer AccountStub::_route_execs(const Request& req, const QStringList& seg, const QJsonObject& body,
                                              bool* routed)
{
    *routed = true;
    const QByteArray& m = req.method;
    const qsizetype n = seg.size();
    const QString head = n > 0 ? seg.at(0) : QString();
    const Answer not_allowed{405, error_body(u"method_not_allowed"_s)};
    if (head == u"invites"_s && n == 1) {
        if (m == "GET")
            return _open_invites();
        if (m == "POST")
            return _create_invite(body);
        return not_allowed;
    }
    // "accept" must not be taken for an invite id: /invites/accept falls through to the end,
    // unrouted, so that the caller can handle it.
    if (head == u"invites"_s && n == 2 && seg.at(1) != u"accept"_s)
        return m == "DELETE" ? _cancel_invite(seg.at(1)) : not_allowed;
    if (head == u"members"_s && n == 1)
        return m == "GET" ? _members_answer() : not_allowed;
    if (head == u"members"_s && n == 2) {
        if (m == "PATCH")
            return _patch_member(seg.at(1), body);
        if (m == "DELETE")
            return _dismiss_member(seg.at(1));
        return not_allowed;
    }
    if (head == u"blocks"_s && n == 1)
        return m == "GET" ? _blocks_answer() : not_allowed;
    if (head == u"blocks"_s && n == 2)
        return m == "DELETE" ? _unblock(seg.at(1)) : not_allowed;
    *routed = false;
    return {};
}

// Returns the code of the first problem found, or an empty string. A missing value is undefined,
// not an object, so it fails like an empty one. Each floor listed must exist and name at least one
// team; a floor without teams is left out, not given an empty list.
QString AccountStub::_check_floor_teams(const QJsonValue& v) const
{
    static const QRegularExpression team_shape(u"^[a-z0-9][a-z0-9-]{0,39}$"_s);
    if (!v.isObject() || v.toObject().isEmpty())
        return u"bad_floor_teams"_s;
    const QJsonObject floor_teams = v.toObject();
    for (auto it = floor_teams.begin(); it != floor_teams.end(); ++it) {
        if (index_with(_floors, "id", it.key()) < 0)
            return u"no_such_floor"_s;
        if (!it.value().isArray() || it.value().toArray().isEmpty())
            return u"bad_floor_teams"_s;
        for (const QJsonValue& t : it.value().toArray()) {
            // Compared without regard to case and before the shape check, so "HQ" is answered with
            // reserved_team and not with bad_team.
            if (t.toString().compare(RESERVED_TEAM, Qt::CaseInsensitive) == 0)
                return u"reserved_team"_s;
            // A team name has 1 to 40 characters: lower-case letters, digits and hyphens, not
            // starting with a hyphen.
            if (!t.isString() || !team_shape.match(t.toString()).hasMatch())
                return u"bad_team"_s;
        }
    }
    return {};
}

// An empty array passes and means no permissions. An element that is not a string reads as an
// empty string, which PERMS does not hold, so it is refused.
QString AccountStub::_check_perms(const QJsonValue& v)
{
    if (!v.isArray())
        return u"bad_perm"_s;
    for (const QJsonValue& p : v.toArray()) {
        if (!PERMS.contains(p.toString()))
            return u"bad_perm"_s;
    }
    return {};
}

// _invites also holds codes that open other companies, so the list is filtered by company id.
QJsonArray AccountStub::own_invites() const
{
    QJsonArray out;
    const QString own = _company.value(u"id"_s).toString();
    for (const QJsonValue& v : _invites) {
        if (v.toObject().value(u"company"_s).toString() == own)
            out.append(v);
    }
    return out;
}

bool AccountStub::set_invite_expiry(const QString& code, const QDateTime& at)
{
    const int idx = index_with(_invites, "code", code);
    if (idx < 0)
        return false;
    QJsonObject invite = _invites.at(idx).toObject();
    invite.insert(u"expires_at"_s, at.toUTC().toString(Qt::ISODate));
    // at() hands out a copy, so the changed invite has to be put back.
    _invites.replace(idx, invite);
    return true;
}

AccountStub::Answer AccountStub::_open_invites()
{
    // What the owner sees of a code: never the company it opens or whether it was used.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonArray open;
    for (const QJsonValue& v : own_invites()) {
        const QJsonObject invite = v.toObject();
        if (invite.value(u"used"_s).toBool() || invite.value(u"cancelled"_s).toBool() || past(invite, now))
            continue;
        QJsonObject shown = invite;
        for (const QString& key : {u"company"_s, u"used"_s, u"cancelled"_s, u"expired"_s})
            shown.remove(key);
        open.append(shown);
    }
    return {200, to_json({{u"invites"_s, open}})};
}

AccountStub::Answer AccountStub::_create_invite(const QJsonObject& body)
{
    if (const QString err = _check_floor_teams(body.value(u"floor_teams"_s)); !err.isEmpty())
        return {400, error_body(err)};
    // Permissions may be left out, which counts as none; floor_teams may not.
    const QJsonValue perms = body.value(u"perms"_s).isUndefined() ? QJsonValue(QJsonArray()) : body.value(u"perms"_s);
    if (const QString err = _check_perms(perms); !err.isEmpty())
        return {400, error_body(err)};
    const Answer open = _open_invites();
    // Used, withdrawn and outdated codes are not in this list, so they take no place under the
    // limit. With ten open codes the eleventh is refused.
    if (QJsonDocument::fromJson(open.body).object().value(u"invites"_s).toArray().size() >= MAX_OPEN_INVITES)
        return {409, error_body(u"too_many_invites"_s)};

    // Two groups of four letters, unique among every code the service knows.
    QString code;
    do {
        code.clear();
        for (int i = 0; i < 8; ++i) {
            if (i == 4)
                code += u'-';
            code += CODE_LETTERS.at(QRandomGenerator::global()->bounded(int(CODE_LETTERS.size())));
        }
    } while (index_with(_invites, "code", code) >= 0);
    // There is no "used" or "cancelled" key yet; a missing key reads as false, so the code counts
    // as open.
    const QJsonObject invite{
        {u"id"_s, u"inv-%1"_s.arg(_next_id++)},
        {u"code"_s, code},
        {u"url"_s, u"https://quorvel.app/join/%1"_s.arg(code)},
        {u"expires_at"_s, QDateTime::currentDateTimeUtc().addSecs(_options.invite_life_s).toString(Qt::ISODate)},
        {u"floor_teams"_s, body.value(u"floor_teams"_s)},
        {u"perms"_s, perms},
        {u"company"_s, _company.value(u"id"_s).toString()},
    };
    _invites.append(invite);
    QJsonObject shown = invite;
    shown.remove(u"company"_s);
    return {200, to_json(shown)};
}

// Another company's code, a used one and one already withdrawn all get the same 404 as an unknown
// id. The record stays in _invites, so _create_invite cannot hand out its code again.
AccountStub::Answer AccountStub::_cancel_invite(const QString& id)
{
    const int idx = index_with(_invites, "id", id);
    const QJsonObject invite = idx >= 0 ? _invites.at(idx).toObject() : QJsonObject();
    if (idx < 0 || invite.value(u"company"_s).toString() != _company.value(u"id"_s).toString() ||
        invite.value(u"used"_s).toBool() || invite.value(u"cancelled"_s).toBool())
        return {404, error_body(u"no_such_invite"_s)};
    QJsonObject withdrawn = invite;
    withdrawn.insert(u"cancelled"_s, true);
    // A withdrawn code opens nothing any more.
    withdrawn.insert(u"used"_s, true);
    _invites.replace(idx, withdrawn);
    return _open_invites();
}

AccountStub::Answer AccountStub::_members_answer() const
{
    return {200, to_json({{u"members"_s, _members}})};
}

AccountStub::Answer AccountStub::_patch_member(const QString& id, const QJsonObject& body)
{
    const int idx = index_with(_members, "id", id);
    if (idx < 0)
        return {404, error_body(u"no_such_member"_s)};
    const QJsonValue floor_teams = body.value(u"floor_teams"_s);
    const QJsonValue perms = body.value(u"perms"_s);
    // Exactly one of the two fields must be present: both or neither is a bad_request. A JSON null
    // counts as present and then fails its check.
    if (floor_teams.isUndefined() == perms.isUndefined())
        return {400, error_body(u"bad_request"_s)};
    QJsonObject member = _members.at(idx).toObject();
    if (!floor_teams.isUndefined()) {
        if (const QString err = _check_floor_teams(floor_teams); !err.isEmpty())
            return {400, error_body(err)};
        member.insert(u"floor_teams"_s, floor_teams);
    } else {
        if (const QString err = _check_perms(perms); !err.isEmpty())
            return {400, error_body(err)};
        // Each permission once, in the service's order.
        QJsonArray held;
        // Walking PERMS instead of the input drops repeats: ["terminal", "hire", "hire"] is stored
        // as ["hire", "terminal"]. An empty array takes all permissions away.
        for (const QString& p : PERMS) {
            if (perms.toArray().contains(p))
                held.append(p);
        }
        member.insert(u"perms"_s, held);
    }
    _members.replace(idx, member);
    return _members_answer();
}

// The record is removed outright, so a second dismissal of the same id gives 404.
AccountStub::Answer AccountStub::_dismiss_member(const QString& id)
{
    const int idx = index_with(_members, "id", id);
    if (idx < 0)
        return {404, error_body(u"no_such_member"_s)};
    _members.removeAt(idx);
    return _members_answer();
}

// An empty account is ignored. Blocking an account again keeps its place in _blocks but overwrites
// the stored name and company.
void AccountStub::_add_block(const QString& account, const QString& name, const QString& company)
{
    if (account.isEmpty())
        return;
    if (!_blocks.contains(account))
        _blocks.append(account);
    _block_records.insert(account, {{u"account"_s, account}, {u"name"_s, name}, {u"company"_s, company}});
}

AccountStub::Answer AccountStub::_blocks_answer() const
{
    QJsonArray out;
    // _blocks decides who is listed and in what order, as a QHash has none. An account without a
    // record is still shown, with empty name and company.
    for (const QString& account : _blocks)
        out.append(_block_records.value(account, {{u"account"_s, account}, {u"name"_s, QString()}, {u"company"_s, QString()}}));
    return {200, to_json({{u"blocks"_s, out}})};
}

AccountStub::Answer AccountStub::_unblock(const QString& account)
{
    if (!_blocks.removeOne(account))
        return {404, error_body(u"no_such_block"_s)};
    // The list and the records are kept in step, so no old name stays behind for an unblocked
    // account.
    _block_records.remove(account);
    return _blocks_answer();
}
