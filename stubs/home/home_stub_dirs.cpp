// HomeStub: the home PC's folders, its open terminal windows and the earlier conversations of a folder,
// for choosing where a new employee works. The stand-in's home folder is a real folder in its data
// folder (clients see it as HOME_DIR), seeded from places.json; nothing outside it is ever listed.
#include "home/home_stub.h"
#include "home/home_stub_checks.h"

#include "common/stub_common.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using home_checks::refused;

namespace {

const QString PLACES_FILE = u"places.json"_s;
// Compared with QString::size(), so it counts UTF-16 units, not bytes on disk.
constexpr int MAX_PATH = 4096;

using StubCommon::quoted;

} // namespace

// Returns an empty text on success, otherwise a message naming the file and the entry at fault.
// Everything is collected in a local Places and moved over at the end, so a bad entry leaves the
// places empty and not half filled.
QString HomeStub::_read_places_fixture(const QString& dir)
{
    // Cleared before anything can return, so nothing from an earlier read survives a missing or
    // faulty file.
    _places = Places();
    if (!QFileInfo::exists(dir + u'/' + PLACES_FILE))
        return {}; // a floor without places: an empty home folder
    QString error;
    const QJsonObject root = StubCommon::read_fixture(dir, &error, PLACES_FILE);
    if (!error.isEmpty())
        return error;
    const QString fixture = dir + u'/' + PLACES_FILE;
    // Each part may be left out; one that is there must be a list (`sessions`: an object).
    const auto list_of = [&root](const QString& key, QJsonArray* out) {
        // A missing key counts as an empty list. A null is not the same as missing: it is neither
        // undefined nor an array, so it is reported as an error.
        const QJsonValue v = root.value(key);
        *out = v.toArray();
        return v.isUndefined() || v.isArray();
    };
    const auto text_of = [](const QJsonObject& o, const QString& key) {
        return o.value(key).isString() && !o.value(key).toString().isEmpty();
    };
    // `ago` seconds before the stand-in started; without it the conversation has no time.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    Places p;

    QJsonArray list;
    if (!list_of(u"folders"_s, &list))
        return u"%1: `folders` must be a list"_s.arg(fixture);
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Folders are given relative to the home folder. A path that splits into no parts would
        // mean the home folder itself, which needs no entry, so it is refused along with paths
        // folder_parts() rejects.
        QStringList parts;
        if (list.at(i).toString().isEmpty() || !folder_parts(list.at(i).toString(), &parts) || parts.isEmpty())
            return u"%1: `folders[%2]` must be a folder path inside the home folder"_s.arg(fixture, QString::number(i));
        p.folders.append(parts.join(u'/'));
    }
    if (!list_of(u"projects"_s, &list))
        return u"%1: `projects` must be a list"_s.arg(fixture);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString f = list.at(i).toString();
        // Unlike `folders`, projects are full paths as clients see them. The slash in the
        // comparison matters: without it a neighbour whose name merely begins like the home folder
        // would pass.
        if (f != HOME_DIR && !f.startsWith(HOME_DIR + u'/'))
            return u"%1: `projects[%2]` must be a full path under %3"_s.arg(fixture, QString::number(i), HOME_DIR);
        p.projects.append(f);
    }
    if (!list_of(u"tmux"_s, &list))
        return u"%1: `tmux` must be a list"_s.arg(fixture);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject w = list.at(i).toObject();
        // Only the name and the folder are required to be texts. The whole object is kept, other
        // fields included, and whether `cwd` lies in the home folder is checked when someone is
        // hired into the window.
        if (!text_of(w, u"name"_s) || !text_of(w, u"cwd"_s))
            return u"%1: `tmux[%2]` must be {name, cwd, attached, claude}"_s.arg(fixture, QString::number(i));
        p.tmux.append(w);
    }
    const QJsonValue sessions = root.value(u"sessions"_s);
    if (!sessions.isUndefined() && !sessions.isObject())
        return u"%1: `sessions` must map folders to their conversations"_s.arg(fixture);
    const QJsonObject by_folder = sessions.toObject();
    // The keys are later looked up with the path that home_dir_of() returns, so they must be
    // written the same way: the full path under HOME_DIR, without a closing slash.
    for (auto it = by_folder.begin(); it != by_folder.end(); ++it) {
        if (!it.value().isArray())
            return u"%1: `sessions` must map folders to their conversations"_s.arg(fixture);
        QJsonArray kept;
        const QJsonArray given = it.value().toArray();
        for (qsizetype i = 0; i < given.size(); ++i) {
            QJsonObject s = given.at(i).toObject();
            const QJsonValue ago = s.value(u"ago"_s);
            // `ago` may be left out, but if present it must be a number of zero or more, so no
            // conversation lies in the future.
            if (!text_of(s, u"id"_s) || (!ago.isUndefined() && (!ago.isDouble() || ago.toDouble() < 0)))
                return u"%1: `sessions` of %2, entry %3, must be {id, ago?, first}"_s.arg(fixture, quoted(it.key()), QString::number(i));
            // Seconds become milliseconds before the subtraction: an `ago` of 90 gives a time
            // 90000 ms before `now`, and 0.5 gives 500 ms. All entries share one `now`, so their
            // order follows `ago` exactly.
            if (!ago.isUndefined())
                s.insert(u"mtime"_s, double(now - qint64(ago.toDouble() * 1000)));
            // Clients get the computed `mtime`, not the fixture's own field.
            s.remove(u"ago"_s);
            kept.append(s);
        }
        p.sessions.insert(it.key(), kept);
    }
    _places = std::move(p);
    return {};
}

// Gives the real path on disk and makes the folder on first use. The fixture's folders are created
// only together with the root, so a home folder that already exists keeps its content and gains
// nothing when places.json changes.
QString HomeStub::home_folder() const
{
    const QString root = data_folder() + u"/home"_s;
    if (!QFileInfo::exists(root)) {
        QDir().mkpath(root);
        for (const QString& f : _places.folders)
            QDir().mkpath(root + u'/' + f);
    }
    return root;
}

// Turns a client's path into the folder's true place, again in the client's form, or returns an
// empty text with `error` and `code` set. The text is checked first and the disk second, so a path
// outside the home folder is refused without looking whether it exists.
QString HomeStub::home_dir_of(const QJsonValue& dir, QString* error, QString* code) const
{
    if (!dir.isString() || dir.toString().isEmpty()) {
        refused(error, code, u"`dir` must be a folder's path"_s);
        return {};
    }
    const QString asked = dir.toString();
    if (asked.size() > MAX_PATH || !asked.startsWith(u'/')) {
        refused(error, code, u"`dir` must be an absolute path with \"/\": %1"_s.arg(quoted(asked)));
        return {};
    }
    // folder_parts() takes a relative path, so all leading slashes are dropped; a doubled one at
    // the start makes no difference.
    qsizetype from = 0;
    while (from < asked.size() && asked.at(from) == u'/')
        ++from;
    QStringList parts;
    if (!folder_parts(asked.mid(from), &parts)) {
        refused(error, code, u"`dir` may not contain \"..\", a backslash or NUL: %1"_s.arg(quoted(asked)),
               u"forbidden"_s);
        return {};
    }
    // Built anew from the parts, so the comparison below and the later messages work on one
    // uniform spelling.
    const QString shown = u'/' + parts.join(u'/');
    if (shown != HOME_DIR && !shown.startsWith(HOME_DIR + u'/')) {
        refused(error, code, _say(u"%1은(는) 홈 폴더 %2 밖이에요"_s.arg(quoted(shown), HOME_DIR), u"%1 is outside the home folder %2"_s.arg(quoted(shown), HOME_DIR)), u"forbidden"_s);
        return {};
    }
    // Must come before canonicalFilePath(), which returns an empty text for a path that does not
    // exist: home_folder() creates the folder if need be.
    const QString home = home_folder();
    const QString root = QFileInfo(home).canonicalFilePath();
    // Cutting off HOME_DIR leaves either nothing, for the home folder itself, or a rest that
    // starts with a slash, so the two can simply be joined.
    const QFileInfo info(home + shown.mid(HOME_DIR.size()));
    if (!info.isDir()) {
        refused(error, code, _say(u"그런 폴더가 없어요: %1"_s.arg(quoted(shown)), u"no such folder: %1"_s.arg(quoted(shown))), u"not_found"_s);
        return {};
    }
    // A symbolic link on the way may lead anywhere: what counts is where the folder really is.
    const QString real = info.canonicalFilePath();
    // The test for an empty `root` is needed: with an empty one the prefix would be a bare slash,
    // and every absolute path would count as inside.
    if (root.isEmpty() || (real != root && !real.startsWith(root + u'/'))) {
        refused(error, code, _say(u"%1은(는) 홈 폴더 %2 밖으로 이어져요"_s.arg(quoted(shown), HOME_DIR), u"%1 leads outside the home folder %2"_s.arg(quoted(shown), HOME_DIR)), u"forbidden"_s);
        return {};
    }
    // The answer names the link's target, not the link. If HOME_DIR/a is a link to HOME_DIR/b,
    // asking for the first returns the second, so lookups by folder agree whichever way was taken.
    return HOME_DIR + real.mid(root.size());
}

// True with an empty `dir` means no place was asked for; true with a `dir` is the checked folder;
// false means refused, with `error` and `code` set. Callers have to tell the first two apart by
// `dir`.
bool HomeStub::_hire_place(const QJsonObject& req, const QString& engine, bool exec, QString* dir, QString* error,
                           QString* code) const
{
    const auto given = [&req](const QString& key) {
        // A null counts as not given, so a client may send all three fields and leave the unused
        // ones null.
        const QJsonValue v = req.value(key);
        return !v.isUndefined() && !v.isNull();
    };
    const bool tmux = given(u"tmux"_s);
    const bool folder = given(u"dir"_s);
    const bool resume = given(u"resume"_s);
    dir->clear();
    if (!tmux && !folder && !resume)
        return true;
    // Comes after the early return above, so an executive can still be hired as long as no place
    // is named.
    if (exec)
        return refused(error, code, _say(u"임원은 팀의 작업 공간으로만 채용할 수 있어요"_s, u"an executive hires only into the team's own workspace"_s), u"forbidden"_s);
    if (tmux && folder)
        return refused(error, code, u"give `tmux` or `dir`, not both"_s);
    // A conversation is looked up by its folder, so an id alone does not say where to look.
    if (resume && !tmux && !folder)
        return refused(error, code, u"`resume` needs `tmux` or `dir`"_s);
    if (tmux) {
        const QJsonValue name = req.value(u"tmux"_s);
        if (!name.isString())
            return refused(error, code, u"`tmux` must be a text"_s);
        if (engine != u"claude"_s)
            return refused(error, code, _say(u"열어 둔 작업 창에서는 Claude 직원만 일할 수 있어요"_s, u"only a Claude employee works in an open terminal window"_s), u"unsupported"_s);
        QJsonValue cwd;
        bool found = false;
        for (const QJsonValue& v : _places.tmux) {
            // Both sides are JSON values, and `name` is known to be a string here, so a window
            // matches on the exact text.
            if (v.toObject().value(u"name"_s) == name) {
                cwd = v.toObject().value(u"cwd"_s);
                found = true;
            }
        }
        if (!found)
            return refused(error, code, _say(u"%1(이)라는 작업 창이 없어요"_s.arg(quoted(name.toString())), u"no open terminal window named %1"_s.arg(quoted(name.toString()))), u"not_found"_s);
        *dir = home_dir_of(cwd, error, code);
    } else {
        *dir = home_dir_of(req.value(u"dir"_s), error, code);
    }
    // home_dir_of() has already filled in the reason, for a window's folder as well as for one
    // given directly.
    if (dir->isEmpty())
        return false;
    if (!resume)
        return true;
    const QJsonValue id = req.value(u"resume"_s);
    if (!id.isString())
        return refused(error, code, u"`resume` must be a text"_s);
    if (engine != u"claude"_s)
        return refused(error, code, _say(u"예전 대화는 Claude 직원만 이어받을 수 있어요"_s, u"only a Claude employee continues an earlier conversation"_s), u"unsupported"_s);
    // A folder without conversations gives an empty list, the loop does not run, and the request
    // ends in "not_found" below.
    for (const QJsonValue& v : _places.sessions.value(*dir)) {
        if (v.toObject().value(u"id"_s) == id)
            return true;
    }
    // Both values go into one arg() call, so a "%2" inside the id is not taken for a placeholder.
    return refused(error, code, _say(u"%2에 대화 %1이(가) 없어요"_s.arg(quoted(id.toString()), *dir), u"no conversation %1 in %2"_s.arg(quoted(id.toString()), *dir)), u"not_found"_s);
}

void HomeStub::_install_dirs_handlers()
{
    const QString places_error = _read_places_fixture(fixtures_folder());
    // An error found earlier is kept, so the first problem is the one reported.
    if (!places_error.isEmpty() && _fixture_error.isEmpty())
        _fixture_error = places_error; // listen() fails with it

    // Only the owner chooses where a new employee works.
    const auto owner_only = [this](const Session& session, QString* error, QString* code) {
        // The role is asked for on every request, not once when the handlers are installed.
        if (_role_of(session) == u"owner"_s)
            return true;
        return refused(error, code, _say(u"집 PC의 폴더는 사장님만 볼 수 있어요"_s, u"only the owner browses the home PC's folders"_s), u"forbidden"_s);
    };

    // `owner_only` is captured by value because it is a local of this function, while the handler
    // stays in the map after the function has returned.
    _handlers.insert(u"dirs.list"_s, [this, owner_only](const QJsonObject& req, Session& session, QString* error,
                                                        QString* code) {
        if (!owner_only(session, error, code))
            return QJsonObject();
        const QJsonValue asked = req.value(u"dir"_s);
        // A missing, null or empty `dir` opens the home folder. Any other value that is not a
        // string goes on to home_dir_of(), which refuses it.
        const bool start = asked.isUndefined() || asked.isNull() || (asked.isString() && asked.toString().isEmpty());
        const QString dir = start ? HOME_DIR : home_dir_of(asked, error, code);
        if (dir.isEmpty())
            return QJsonObject();
        const QString real = home_folder() + dir.mid(HOME_DIR.size());
        const QString root = QFileInfo(home_folder()).canonicalFilePath();
        QJsonArray dirs;
        bool more = false;
        // Without QDir::Hidden in the filter, hidden folders are left out. Names are sorted
        // without regard to case.
        const QFileInfoList entries =
            QDir(real).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& entry : entries) {
            // A link that leads out of the home folder is not offered.
            const QString target = entry.canonicalFilePath();
            if (target != root && !target.startsWith(root + u'/'))
                continue;
            // Checked when a further folder is about to be added, so `more` is true only if
            // something was really left out: exactly MAX_DIRS folders give false. Links skipped
            // above do not count.
            if (dirs.size() >= MAX_DIRS) {
                more = true;
                break;
            }
            // The path carries the entry's own name even if it is a link; it is resolved when the
            // client asks for that folder.
            dirs.append(QJsonObject{{u"name"_s, entry.fileName()}, {u"path"_s, QString(dir + u'/' + entry.fileName())}});
        }
        const bool home = dir == HOME_DIR;
        // section() drops the last part, so HOME_DIR/a/b has the parent HOME_DIR/a. The home
        // folder reports an empty parent, which marks the top.
        return QJsonObject{{u"dir"_s, dir},
                           {u"parent"_s, home ? QString() : dir.section(u'/', 0, -2)},
                           {u"dirs"_s, QJsonValue(dirs)},
                           {u"home"_s, home},
                           {u"more"_s, more}};
    });

    _handlers.insert(u"projects.list"_s, [this, owner_only](const QJsonObject&, Session& session, QString* error,
                                                            QString* code) {
        if (!owner_only(session, error, code))
            return QJsonObject();
        QJsonArray projects;
        for (const QJsonValue& v : _places.projects) {
            const QString dir = v.toString();
            // Counted by the exact text of the path, without looking at the disk. A project that
            // has no entry in `sessions` counts 0.
            projects.append(QJsonObject{{u"dir"_s, dir}, {u"sessions"_s, int(_places.sessions.value(dir).size())}});
        }
        return QJsonObject{{u"projects"_s, projects}};
    });

    _handlers.insert(u"tmux.sessions"_s, [this, owner_only](const QJsonObject&, Session& session, QString* error,
                                                            QString* code) {
        if (!owner_only(session, error, code))
            return QJsonObject();
        return QJsonObject{{u"sessions"_s, _places.tmux}};
    });

    _handlers.insert(u"sessions.list"_s, [this, owner_only](const QJsonObject& req, Session& session, QString* error,
                                                            QString* code) {
        if (!owner_only(session, error, code))
            return QJsonObject();
        // Here `dir` is required, with no default to the home folder, and it must exist on disk.
        // The resolved path is the key, and a folder without conversations gives an empty list,
        // not an error.
        const QString dir = home_dir_of(req.value(u"dir"_s), error, code);
        if (dir.isEmpty())
            return QJsonObject();
        return QJsonObject{{u"sessions"_s, _places.sessions.value(dir)}};
    });
}
