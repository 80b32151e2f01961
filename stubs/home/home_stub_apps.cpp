// HomeStub: the office apps. Small web apps the employees of an app's team build; the home PC keeps each
// app's published versions and serves the one in use (or a member's unpublished work, as a preview) over
// HTTP on the bridge port. A page is served only for a ticket that `app.open` made for a caller allowed
// to see it, so a guest sees an app only while the owner lets it. The demo floor starts with two apps that
// have versions and nobody on their teams yet, and one guest asking to use the first.
#include "home/home_stub.h"
#include "home/home_stub_checks.h"
#include "home/home_stub_http.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrlQuery>
#include <QWebSocket>

using namespace Qt::StringLiterals;
using home_checks::refused;

namespace {

// Shared by app.open, which builds ticket paths from it, and _serve_app, which cuts it off again
// to find the app id, so both must keep the same prefix.
const QString APPS_PATH = u"/apps/"_s;
constexpr int MAX_NAME = 30;
constexpr int MAX_ID = 31;
// The closed set app.create accepts. The comparison is on the exact string, so an upper-case
// spelling of the same colour is refused.
const QStringList COLORS{u"#4a90d9"_s, u"#33a06f"_s, u"#e0913a"_s, u"#d0574f"_s, u"#8a63d2"_s, u"#2fa3a3"_s};

// UTC in ISO form, so the first ten characters are the day as yyyy-MM-dd. app.backup relies on
// that to name its folder.
QString now_iso() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate); }

// Names, headings and topics are free text. Escaping makes a "<" in them show as a character
// instead of starting a tag.
QByteArray html_escaped(const QString& s) { return s.toHtmlEscaped().toUtf8(); }

} // namespace

// An app id: lower-case latin letters, digits and "-", at most 31 characters, not starting with "-".
bool HomeStub::is_app_id(const QString& id)
{
    // One first character plus up to 30 more gives the limit of 31. The \A and \z anchors cover
    // the whole string, so even a trailing newline is refused. The id becomes a URL segment and a
    // backup folder name, and this pattern keeps "/" and "." out of both.
    static const QRegularExpression re(u"\\A[a-z0-9][a-z0-9-]{0,30}\\z"_s);
    return re.match(id).hasMatch();
}

// One app with its whole published history. The app's id is also the team id of its employees:
// _set_team writes it into their records, and the manager checks look for it in a session's
// "teams".
struct HomeStub::OfficeApp {
    struct Version {
        // Numbers start at 1 and grow by one with each publish, so 0 can stand for "nothing
        // published" in the app's own version field.
        int n = 0;
        QString at;
        QByteArray page;
    };

    // access is "execs" or "owner", the two values app.update accepts. published_at stays empty
    // until the first publish and then follows the version in use, so a rollback moves it back
    // too.
    QString id, name, color, description, access = u"execs"_s, published_at;
    // The number of the version in use, matched against Version::n; it is not an index into the
    // list. 0 means nothing is published yet.
    int version = 0;
    QList<Version> versions;           // oldest first
    // app.create and team.assign take an employee off the other apps before adding him here, so he
    // is on one app's team at a time.
    QStringList members;               // employee names of the app's team
    // A member without an entry counts as 0. _app_work_done raises the count by one for each
    // finished piece of work, and publishing sets it back to 0.
    QHash<QString, int> ahead;         // member → changes not yet published
    QJsonArray guests;                 // {account, name, status}
    QJsonObject server;                // empty: no server program
};

// The state the app handlers and _serve_app share: a handler writes a ticket or a version here and
// a later HTTP request reads it.
struct HomeStub::OfficeApps {
    struct Ticket {
        // A ticket opens this app alone; _serve_app compares it with the id in the URL.
        QString app;
        QString preview; // a member's name for a preview
        QString account; // a guest's account, so that taking the permission back ends the ticket
    };
    QList<OfficeApp> apps; // in list order
    QHash<QString, Ticket> tickets;
    QJsonObject backup; // {at, root} of the last backup
    // Goes up with each _apps_changed and is sent with app.list, so two lists with the same number
    // show the same state of changes.
    qint64 serial = 0;

    // The pointer goes into the apps list itself, so edits through it take effect at once. Adding
    // or removing an app can move the elements, so don't use the pointer after that.
    OfficeApp* find(const QString& id)
    {
        for (OfficeApp& a : apps)
            if (a.id == id)
                return &a;
        return nullptr;
    }
};

QByteArray HomeStub::_app_page(const QString& name, const QString& heading, const QString& body)
{
    return "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>" + html_escaped(name) +
           "</title></head>\n<body><h1>" + html_escaped(heading) + "</h1>\n<p>" + html_escaped(body) +
           "</p></body></html>\n";
}

// Builds what one session may see of an app, in layers: the basics for all, only their own
// standing for guests, access for staff, then members, versions and server for managers, and
// guests and the last backup for the owner. A new field must go below the return that hides it
// from the roles that should not get it.
QJsonObject HomeStub::_app_record(const OfficeApp& a, const Session& session) const
{
    const QString role = _role_of(session);
    QJsonObject r{{u"id"_s, a.id}, {u"name"_s, a.name}, {u"color"_s, a.color}, {u"version"_s, a.version},
                  {u"description"_s, a.description}};
    if (!a.published_at.isEmpty())
        r.insert(u"publishedAt"_s, a.published_at);
    if (role == u"guest"_s) {
        const QString account = session.me.value(u"account"_s).toString();
        // A guest who never asked gets no "guest" key at all, which tells him apart from one who
        // is waiting ("asked") or let in ("ok").
        for (const QJsonValue& g : a.guests)
            if (g.toObject().value(u"account"_s).toString() == account)
                r.insert(u"guest"_s, g.toObject().value(u"status"_s).toString() == u"asked"_s ? u"asked"_s : u"ok"_s);
        return r;
    }
    const bool manage = role == u"owner"_s || session.me.value(u"teams"_s).toArray().contains(a.id);
    r.insert(u"manage"_s, manage);
    r.insert(u"access"_s, a.access);
    if (!manage)
        return r;
    QJsonArray members;
    for (const QString& m : a.members) {
        // An employee who can't be looked up still appears, under his plain name instead of a
        // shown label.
        const QJsonObject e = employee(m);
        members.append(QJsonObject{{u"name"_s, m}, {u"label"_s, e.isEmpty() ? m : shown_name(e)},
                                   {u"ahead"_s, a.ahead.value(m)}, {u"dirty"_s, false}});
    }
    r.insert(u"members"_s, members);
    QJsonArray versions;
    for (const auto& v : a.versions)
        versions.append(QJsonObject{{u"n"_s, v.n}, {u"at"_s, v.at}});
    r.insert(u"versions"_s, versions);
    if (!a.server.isEmpty())
        r.insert(u"server"_s, a.server);
    if (role == u"owner"_s) {
        r.insert(u"guests"_s, a.guests);
        if (!_office->backup.isEmpty())
            r.insert(u"backup"_s, _office->backup);
    }
    return r;
}

// Call this after the state has changed. The event goes to all clients but carries no app data,
// because records differ by role; app.list builds them for each session.
void HomeStub::_apps_changed()
{
    ++_office->serial;
    _broadcast(QJsonObject{{u"event"_s, u"apps"_s}}, nullptr, [](const Client&) { return true; });
}

void HomeStub::_install_app_handlers()
{
    _office = std::make_shared<OfficeApps>();
    // The demo floor's apps.
    {
        OfficeApp a;
        a.id = u"vacation"_s;
        a.name = _say(u"휴가 신청"_s, u"Leave requests"_s);
        a.color = u"#33a06f"_s;
        a.description = _say(u"쉬는 날을 신청하고 사장님이 허락해요."_s, u"Ask for days off; the boss approves."_s);
        // Version 1 gets a time two days ago (1 - 3 = -2) and version 2 one day ago, which keeps
        // the list oldest first.
        for (int n = 1; n <= 2; ++n)
            a.versions.append({n, QDateTime::currentDateTimeUtc().addDays(n - 3).toString(Qt::ISODate),
                               _app_page(a.name, a.name, u"version %1"_s.arg(n))});
        a.version = 2;
        a.published_at = a.versions.last().at;
        a.guests.append(QJsonObject{{u"account"_s, u"hill-boss"_s}, {u"name"_s, _say(u"언덕 사장"_s, u"Hill boss"_s)},
                                    {u"status"_s, u"asked"_s}});
        _office->apps.append(a);
        OfficeApp b;
        b.id = u"supplies"_s;
        b.name = _say(u"비품 대여"_s, u"Supplies"_s);
        b.color = u"#e0913a"_s;
        b.versions.append({1, QDateTime::currentDateTimeUtc().addDays(-1).toString(Qt::ISODate),
                           _app_page(b.name, b.name, u"version 1"_s)});
        b.version = 1;
        b.published_at = b.versions.last().at;
        // The program isn't running, but the object has keys and so isn't empty; _app_record
        // therefore sends "server" to this app's managers.
        b.server = QJsonObject{{u"running"_s, false}, {u"error"_s, QString()}, {u"domains"_s, QJsonArray()}};
        _office->apps.append(b);
    }

    // The right side runs only for someone who is not the owner. refused fills in the error and
    // gives false, so one expression both tests and reports.
    const auto owner_only = [this](const Session& s, QString* error, QString* code) {
        return _role_of(s) == u"owner"_s || refused(error, code, _say(u"사무실 앱은 사장님만 관리해요"_s, u"only the owner manages the office apps"_s), u"forbidden"_s);
    };
    // The app the request names: it must be listed.
    const auto named = [this](const QJsonObject& req, QString* error, QString* code) -> OfficeApp* {
        const QString id = req.value(u"app"_s).toString();
        OfficeApp* a = _office->find(id);
        if (!a)
            refused(error, code, _say(u"\"%1\" 사무실 앱이 없어요"_s.arg(id), u"no office app \"%1\""_s.arg(id)), u"not_found"_s);
        return a;
    };
    // The app a manager's request names: the owner, or an executive of the app's team.
    const auto managed = [this, named](const QJsonObject& req, const Session& s, QString* error, QString* code) -> OfficeApp* {
        OfficeApp* a = named(req, error, code);
        if (!a)
            return nullptr;
        const QString role = _role_of(s);
        if (role == u"owner"_s || (role == u"exec"_s && s.me.value(u"teams"_s).toArray().contains(a->id)))
            return a;
        refused(error, code, _say(u"\"%1\" 앱을 맡고 있지 않아요"_s.arg(a->id), u"you do not manage \"%1\""_s.arg(a->id)), u"forbidden"_s);
        return nullptr;
    };

    // Office apps came with API level 4, and their use by guests with level 5.
    const auto too_old = [this](const Session& s, QString* error, QString* code) {
        const int needed = _role_of(s) == u"guest"_s ? 5 : 4;
        return _options.api < needed &&
               !refused(error, code, u"office apps need API level %1"_s.arg(needed), u"unsupported"_s);
    };
    set_handler(u"app.list"_s, [this](const QJsonObject&, Session& s, QString*, QString*) {
        QJsonArray list;
        for (const auto& a : std::as_const(_office->apps))
            list.append(_app_record(a, s));
        return QJsonObject{{u"apps"_s, list}, {u"serial"_s, _office->serial}};
    });

    // Checks the caller's right to the app, then that there is something to show, and only then
    // makes a ticket. The page itself is picked when the ticket is used, so a publish or rollback
    // in between changes what it shows.
    set_handler(u"app.open"_s, [this, named](const QJsonObject& req, Session& s, QString* error, QString* code) -> QJsonObject {
        const QJsonObject& args = req;
        OfficeApp* a = named(args, error, code);
        if (!a)
            return {};
        const QString role = _role_of(s);
        const QString account = s.me.value(u"account"_s).toString();
        const QString preview = args.value(u"preview"_s).toString();
        if (role == u"guest"_s) {
            bool allowed = false;
            // Being on the guest list is not enough, since a waiting guest is on it too; the
            // status must have moved on from "asked".
            for (const QJsonValue& g : a->guests)
                allowed = allowed || (g.toObject().value(u"account"_s).toString() == account &&
                                      g.toObject().value(u"status"_s).toString() != u"asked"_s);
            // A guest is refused a preview even when he may use the app, because previews show
            // work that isn't published.
            if (!allowed || !preview.isEmpty())
                return refused(error, code, _say(u"사장님이 아직 \"%1\" 앱 사용을 허락하지 않았어요"_s.arg(a->id), u"the owner has not let you use \"%1\""_s.arg(a->id)), u"forbidden"_s), QJsonObject();
        } else if (role == u"exec"_s && a->access != u"execs"_s && !s.me.value(u"teams"_s).toArray().contains(a->id)) {
            return refused(error, code, _say(u"\"%1\" 앱은 사장님만 써요"_s.arg(a->id), u"\"%1\" is for the owner only"_s.arg(a->id)), u"forbidden"_s), QJsonObject();
        }
        if (!preview.isEmpty() && !a->members.contains(preview))
            return refused(error, code, u"%1 is not on \"%2\""_s.arg(preview, a->id), u"not_found"_s), QJsonObject();
        // A preview needs no published version, so a team can look at its work before the first
        // publish.
        if (preview.isEmpty() && a->version == 0)
            return refused(error, code, _say(u"\"%1\" 앱은 아직 올린 버전이 없어요"_s.arg(a->id), u"\"%1\" has no published version"_s.arg(a->id)), u"not_published"_s), QJsonObject();
        // Two random 64-bit numbers in hex make up to 32 digits. They are not padded with zeros,
        // so don't count on a fixed length.
        const QString ticket = QString::number(QRandomGenerator::global()->generate64(), 16) +
                               QString::number(QRandomGenerator::global()->generate64(), 16);
        // The account is kept for guests only. Tickets of the owner and executives have it empty,
        // so taking back a guest's permission leaves theirs alone.
        _office->tickets.insert(ticket, {a->id, preview, role == u"guest"_s ? account : QString()});
        // For the app "vacation" the path is /apps/vacation/?ticket=… and is relative to the
        // server, so the client adds the host and port.
        return {{u"path"_s, QString(APPS_PATH + a->id + u"/?ticket="_s + ticket)}};
    });

    set_handler(u"app.request"_s, [this, named](const QJsonObject& req, Session& s, QString* error, QString* code) -> QJsonObject {
        OfficeApp* a = named(req, error, code);
        if (!a)
            return {};
        if (_role_of(s) != u"guest"_s)
            return refused(error, code, u"only a guest asks to use an app"_s, u"forbidden"_s), QJsonObject();
        const QString account = s.me.value(u"account"_s).toString();
        const QString name = s.me.value(u"name"_s).toString();
        // Asking again returns the present status and neither adds a second entry nor tells the
        // owner twice. This keeps one entry per account, which app.guest counts on when it changes
        // or removes just one.
        for (const QJsonValue& g : a->guests)
            if (g.toObject().value(u"account"_s).toString() == account)
                return {{u"status"_s, g.toObject().value(u"status"_s).toString() == u"asked"_s ? u"asked"_s : u"ok"_s}};
        a->guests.append(QJsonObject{{u"account"_s, account}, {u"name"_s, name}, {u"status"_s, u"asked"_s}});
        const QJsonObject ev{{u"event"_s, u"app.request"_s}, {u"app"_s, a->id}, {u"appName"_s, a->name},
                             {u"guest"_s, name}, {u"account"_s, account}};
        // The owner alone hears who is asking; the general event after it tells the others only
        // that the apps changed.
        _broadcast(ev, nullptr, [this](const Client& c) { return _role_of(c.session) == u"owner"_s; });
        _apps_changed();
        return {{u"status"_s, u"asked"_s}};
    });

    set_handler(u"app.guest"_s, [this, owner_only, named](const QJsonObject& req, Session& s, QString* error, QString* code) -> QJsonObject {
        const QJsonObject& args = req;
        if (!owner_only(s, error, code))
            return {};
        OfficeApp* a = named(args, error, code);
        if (!a)
            return {};
        const QString account = args.value(u"account"_s).toString();
        // A missing value would read as false and take the guest off the list, so it is refused
        // instead of being guessed.
        if (!args.value(u"allow"_s).isBool())
            return refused(error, code, u"`allow` must be true or false"_s), QJsonObject();
        const bool allow = args.value(u"allow"_s).toBool();
        int at = -1;
        for (int i = 0; i < a->guests.size(); ++i)
            if (a->guests.at(i).toObject().value(u"account"_s).toString() == account)
                at = i;
        if (at < 0)
            return refused(error, code, u"no guest \"%1\" on \"%2\""_s.arg(account, a->id), u"not_found"_s), QJsonObject();
        if (allow) {
            QJsonObject g = a->guests.at(at).toObject();
            g.insert(u"status"_s, u"ok"_s);
            a->guests.replace(at, g);
        } else {
            // Saying no removes the entry altogether, so the guest may ask again later. It serves
            // both for turning down a request and for ending a permission given before.
            a->guests.removeAt(at);
            // Without this, a page address the guest already has would keep working. Only his
            // tickets for this app go. erase returns the next position, so the loop must not step
            // forward itself after erasing.
            for (auto it = _office->tickets.begin(); it != _office->tickets.end();)
                it = it->app == a->id && it->account == account ? _office->tickets.erase(it) : std::next(it);
        }
        _apps_changed();
        return {};
    });

    set_handler(u"app.create"_s, [this, owner_only](const QJsonObject& req, Session& s, QString* error, QString* code) -> QJsonObject {
        const QJsonObject& args = req;
        if (!owner_only(s, error, code))
            return {};
        const QString id = args.value(u"app"_s).toString();
        const QString name = args.value(u"name"_s).toString().trimmed();
        const QString color = args.value(u"color"_s).toString();
        if (!is_app_id(id))
            return refused(error, code, _say(u"앱 영문 이름은 영문 소문자, 숫자, \"-\"로 31자까지이고 \"-\"로 시작할 수 없어요"_s, u"an app id is lower-case letters, digits and \"-\", at most 31, not starting with \"-\""_s)), QJsonObject();
        if (name.isEmpty() || name.size() > MAX_NAME)
            return refused(error, code, u"an app name is 1 to 30 characters"_s), QJsonObject();
        if (!COLORS.contains(color))
            return refused(error, code, u"unknown colour \"%1\""_s.arg(color)), QJsonObject();
        // The id must be unique, since find returns the first match and tickets, teams and backup
        // folders go by the id alone.
        if (_office->find(id))
            return refused(error, code, _say(u"\"%1\" 앱이 벌써 있어요"_s.arg(id), u"there is an app \"%1\" already"_s.arg(id)), u"exists"_s), QJsonObject();
        OfficeApp a;
        a.id = id;
        a.name = name;
        a.color = color;
        QJsonArray skipped;
        // Unknown and fired employees are passed over silently. Those at work are left where they
        // are and returned in "skipped", so the caller can tell who did not move.
        for (const QJsonValue& v : args.value(u"members"_s).toArray()) {
            const QString m = v.toString();
            const int i = _index_of(m);
            if (i < 0 || _employees.at(i).toObject().value(u"fired"_s).toBool())
                continue;
            if (_employees.at(i).toObject().value(u"state"_s).toString() == u"working"_s) {
                skipped.append(m);
                continue;
            }
            for (auto& other : _office->apps)
                other.members.removeAll(m);
            // Sets the employee's own record to match the member list below; the two must change
            // together. It also sends an employees event for each person moved.
            _set_team(m, id);
            a.members.append(m);
        }
        _office->apps.append(a);
        _apps_changed();
        return {{u"skipped"_s, skipped}};
    });

    set_handler(u"app.publish"_s, [this, managed](const QJsonObject& req, Session& s, QString* error, QString* code) -> QJsonObject {
        const QJsonObject& args = req;
        OfficeApp* a = managed(args, s, error, code);
        if (!a)
            return {};
        const QString m = args.value(u"employee"_s).toString();
        if (!a->members.contains(m))
            return refused(error, code, u"%1 is not on \"%2\""_s.arg(m, a->id), u"not_found"_s), QJsonObject();
        // The first publish is allowed with no changes counted, so a new app can get its version
        // 1. After that a member needs at least one change.
        if (a->version > 0 && a->ahead.value(m) == 0)
            return refused(error, code, _say(u"%1에게 올릴 새 고친 것이 없어요"_s.arg(m), u"%1 has nothing new to publish"_s.arg(m)), u"nothing_ahead"_s), QJsonObject();
        // Counts on from the newest version, not the one in use. With versions 1 and 2 and a
        // rollback to 1, the next publish is 3, so no number is used twice.
        const int n = a->versions.isEmpty() ? 1 : a->versions.last().n + 1;
        // The page's bytes are copied into the version, so later work in the member's folder
        // doesn't change what was published.
        a->versions.append({n, now_iso(), _member_page(*a, m, n)});
        a->version = n;
        a->published_at = a->versions.last().at;
        a->ahead.insert(m, 0);
        _apps_changed();
        return {{u"version"_s, n}};
    });

    set_handler(u"app.rollback"_s, [this, managed](const QJsonObject& req, Session& s, QString* error, QString* code) -> QJsonObject {
        const QJsonObject& args = req;
        OfficeApp* a = managed(args, s, error, code);
        if (!a)
            return {};
        // A missing or non-numeric version becomes -1, which matches nothing because numbers start
        // at 1, and ends in the not_found below.
        const int n = args.value(u"version"_s).toInt(-1);
        for (const auto& v : std::as_const(a->versions)) {
            if (v.n == n) {
                // Only the version in use changes. Newer versions stay in the list, so the same
                // request can also go forward again.
                a->version = n;
                a->published_at = v.at;
                _apps_changed();
                return {};
            }
        }
        return refused(error, code, u"\"%1\" has no version %2"_s.arg(a->id).arg(n), u"not_found"_s), QJsonObject();
    });

    set_handler(u"app.update"_s, [this, owner_only, named](const QJsonObject& req, Session& s, QString* error, QString* code) -> QJsonObject {
        const QJsonObject& args = req;
        if (!owner_only(s, error, code))
            return {};
        OfficeApp* a = named(args, error, code);
        if (!a)
            return {};
        const QString access = args.value(u"access"_s).toString();
        if (access != u"execs"_s && access != u"owner"_s)
            return refused(error, code, u"`access` is \"execs\" or \"owner\""_s), QJsonObject();
        a->access = access;
        _apps_changed();
        return {};
    });

    set_handler(u"app.remove"_s, [this, owner_only, named](const QJsonObject& req, Session& s, QString* error, QString* code) -> QJsonObject {
        const QJsonObject& args = req;
        if (!owner_only(s, error, code))
            return {};
        OfficeApp* a = named(args, error, code);
        if (!a)
            return {};
        if (!a->members.isEmpty())
            return refused(error, code, _say(u"\"%1\" 앱을 맡은 직원이 아직 있어요"_s.arg(a->id), u"\"%1\" still has employees on it"_s.arg(a->id)), u"has_members"_s), QJsonObject();
        // Copied first, because a points into the list and is no longer valid once the app is
        // removed, while the ticket loop still needs the id.
        const QString id = a->id;
        _office->apps.removeIf([&id](const OfficeApp& x) { return x.id == id; });
        for (auto it = _office->tickets.begin(); it != _office->tickets.end();)
            it = it->app == id ? _office->tickets.erase(it) : std::next(it);
        _apps_changed();
        return {};
    });

    set_handler(u"app.backup"_s, [this, owner_only](const QJsonObject&, Session& s, QString* error, QString* code) -> QJsonObject {
        if (!owner_only(s, error, code))
            return {};
        const QString at = now_iso();
        // The folder is named by the UTC day, so a second backup on the same day writes over files
        // of the same name.
        const QString root = data_folder() + u"/backup/"_s + at.left(10);
        for (const auto& a : std::as_const(_office->apps)) {
            const QString dir = root + u'/' + a.id;
            if (!QDir().mkpath(dir))
                return refused(error, code, u"cannot make %1"_s.arg(dir), u"io"_s), QJsonObject();
            for (const auto& v : a.versions) {
                // QSaveFile writes to a temporary file and puts it in place on commit, so a failed
                // write doesn't leave a half-written page under the final name.
                QSaveFile f(dir + u"/v%1.html"_s.arg(v.n));
                if (!f.open(QIODevice::WriteOnly) || f.write(v.page) != v.page.size() || !f.commit())
                    return refused(error, code, u"cannot write %1"_s.arg(f.fileName()), u"io"_s), QJsonObject();
            }
        }
        // Set only after every file is written. A failure returns earlier, and the owner keeps
        // seeing the last backup that was completed.
        _office->backup = QJsonObject{{u"at"_s, at}, {u"root"_s, root}};
        _apps_changed();
        return {};
    });

    // Moving an employee onto an office app's team is the apps' business; onto any other team (or out
    // of every team) it is the team requests', and it also takes him off the app he was on.
    const Handler team_assign = _handlers.value(u"team.assign"_s);
    set_handler(u"team.assign"_s, [this, owner_only, team_assign](const QJsonObject& req, Session& s, QString* error,
                                                                 QString* code) -> QJsonObject {
        const QJsonObject& args = req;
        const QString name = args.value(u"name"_s).toString();
        const QString team = args.value(u"team"_s).toString();
        // A team that isn't an app goes to the earlier handler, which does its own checks. If no
        // such handler was registered, the code below handles those teams too.
        if (team_assign && !_office->find(team)) {
            const QJsonObject result = team_assign(req, s, error, code);
            // The earlier handler reports failure through these strings, so the employee leaves
            // his app only if both stayed empty, that is, if the move really happened.
            if (error->isEmpty() && code->isEmpty()) {
                bool left = false;
                for (auto& a : _office->apps)
                    left = a.members.removeAll(name) > 0 || left;
                if (left)
                    _apps_changed();
            }
            return result;
        }
        if (!owner_only(s, error, code))
            return {};
        const int i = _index_of(name);
        if (i < 0 || _employees.at(i).toObject().value(u"fired"_s).toBool())
            return refused(error, code, u"no employee \"%1\""_s.arg(name), u"not_found"_s), QJsonObject();
        if (_employees.at(i).toObject().value(u"state"_s).toString() == u"working"_s)
            return refused(error, code, _say(u"%1은(는) 일하는 중이에요"_s.arg(name), u"%1 is working"_s.arg(name)), u"busy"_s), QJsonObject();
        for (auto& a : _office->apps)
            a.members.removeAll(name);
        if (OfficeApp* a = _office->find(team))
            a->members.append(name);
        _set_team(name, team);
        _apps_changed();
        return {};
    });

    for (const QString& type : {u"app.list"_s, u"app.open"_s, u"app.request"_s, u"app.guest"_s, u"app.create"_s,
                                u"app.publish"_s, u"app.rollback"_s, u"app.update"_s, u"app.remove"_s, u"app.backup"_s}) {
        // The handler is copied out before its entry is replaced, so the new one calls the old one
        // and not itself. An app request added above must be added to this list too, or it will
        // skip the level check.
        const Handler inner = _handlers.value(type);
        _handlers.insert(type, [too_old, inner](const QJsonObject& req, Session& s, QString* error, QString* code) {
            return too_old(s, error, code) ? QJsonObject() : inner(req, s, error, code);
        });
    }
}

// Changes the employee's record only; the callers keep the apps' member lists in step. An unknown
// name does nothing and sends no event.
void HomeStub::_set_team(const QString& name, const QString& team)
{
    const int i = _index_of(name);
    if (i < 0)
        return;
    // JSON values are copies, so the changed object has to be put back into the array with
    // replace.
    QJsonObject e = _employees.at(i).toObject();
    e.insert(u"team"_s, team);
    _employees.replace(i, e);
    _broadcast(QJsonObject{{u"event"_s, u"employees"_s}, {u"employees"_s, _employees}, {u"teams"_s, _teams}});
}

// Used for both publishing and previews. A version of 0 means a preview and only affects the
// wording of the page made up when there is no usable file.
QByteArray HomeStub::_member_page(const OfficeApp& a, const QString& member, int version) const
{
    // The member's work folder may hold the app's page itself; else a page that says whose work it is.
    QFile f(work_folder(member) + u"/index.html"_s);
    // The file must be smaller than 1 MiB: 1048575 bytes are served, 1048576 fall through to the
    // made-up page, as does a file that can't be opened.
    if (f.open(QIODevice::ReadOnly) && f.size() < 1024 * 1024)
        return f.readAll();
    const QString what = version > 0 ? u"version %1"_s.arg(version) : u"preview of %1's work"_s.arg(member);
    return _app_page(a.name, a.name, what);
}

// Puts a page about the finished topic into the employee's work folder, where _member_page finds
// it for a preview or the next publish. Someone on no app's team changes nothing.
void HomeStub::_app_work_done(const QString& name, const QString& topic)
{
    for (OfficeApp& a : _office->apps) {
        if (!a.members.contains(name))
            continue;
        QSaveFile page(work_folder(name) + u"/index.html"_s);
        if (page.open(QIODevice::WriteOnly)) {
            page.write(_app_page(a.name, a.name, topic));
            page.commit();
        }
        a.ahead.insert(name, a.ahead.value(name) + 1);
        _apps_changed();
    }
}

// Sets the count directly, without any work being done. An unknown app is ignored and no event
// goes out.
void HomeStub::set_app_ahead(const QString& app, const QString& member, int ahead)
{
    if (OfficeApp* a = _office->find(app)) {
        a->ahead.insert(member, ahead);
        _apps_changed();
    }
}

// Turns a ticket from app.open into a page. The ticket is not used up, so reloading works until
// the app is removed or the guest's permission is taken back.
StubHttpReply HomeStub::_serve_app(const StubHttpRequest& request)
{
    if (request.method != "GET")
        return StubHttpReply::error(405, u"an app page takes GET"_s);
    // Assumes the path starts with the prefix, so the caller must send only such requests here.
    // "/apps/vacation/" leaves "vacation/", whose first section is the id.
    const QString rest = request.url.path().mid(APPS_PATH.size());
    const QString id = rest.section(u'/', 0, 0);
    const QString ticket = QUrlQuery(request.url).queryItemValue(u"ticket"_s);
    const auto it = _office->tickets.constFind(ticket);
    OfficeApp* a = _office->find(id);
    // The end check must come before it->app is read. All these cases give the same 403, so the
    // answer doesn't tell a wrong ticket from an app that isn't there.
    if (ticket.isEmpty() || it == _office->tickets.cend() || it->app != id || !a)
        return StubHttpReply::error(403, u"no page for this address"_s);
    StubHttpReply reply;
    reply.type = QByteArrayLiteral("text/html; charset=utf-8");
    if (!it->preview.isEmpty()) {
        // Read from the work folder at each request, so reloading a preview shows the member's
        // latest page.
        reply.body = _member_page(*a, it->preview, 0);
        return reply;
    }
    for (const auto& v : std::as_const(a->versions))
        if (v.n == a->version)
            reply.body = v.page;
    // An empty body means no version matched the number in use, as with version 0, or that the
    // stored page is itself empty.
    if (reply.body.isEmpty())
        return StubHttpReply::error(404, u"\"%1\" has no published version"_s.arg(id));
    return reply;
}
