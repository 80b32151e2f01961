// HomeStub: the home PC's folders, its open terminal windows and the earlier conversations of a folder,
// for choosing where a new employee works. The stand-in's home folder is a real folder in its data
// folder (clients see it as HOME_DIR), seeded from places.json; nothing outside it is ever listed.
#include "home/home_stub.h"

#include "common/stub_common.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString PLACES_FILE = u"places.json"_s;
constexpr int MAX_PATH = 4096;

bool refuse(QString* error, QString* code, const QString& message, const QString& c = u"bad_request"_s)
{
    *error = message;
    *code = c;
    return false;
}

// A text of the request for an error line, cut short.
QString quoted(const QString& text) { return text.size() > 80 ? text.left(80) + u"…"_s : text; }

} // namespace

struct HomeStub::Places {
    QStringList folders;                  // relative to the home folder
    QJsonArray projects;                  // the project folders, full paths under HOME_DIR
    QJsonArray tmux;                      // {name, cwd, attached, claude}
    QHash<QString, QJsonArray> sessions;  // folder → {id, mtime?, first}, newest first
};

const HomeStub::Places& HomeStub::_places() const
{
    if (_places_data)
        return *_places_data;
    _places_data = std::make_shared<Places>();
    Places& p = *_places_data;
    const QString dir = _options.fixtures_dir.isEmpty() ? QStringLiteral(QUORVEL_FIXTURES_DIR "/home") : _options.fixtures_dir;
    if (!QFileInfo::exists(dir + u'/' + PLACES_FILE))
        return p; // a floor without places: an empty home folder
    QString error;
    const QJsonObject root = StubCommon::read_fixture(dir, &error, PLACES_FILE);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const QJsonValue& v : root.value(u"folders"_s).toArray()) {
        const QString f = v.toString();
        QStringList parts;
        if (!f.isEmpty() && folder_parts(f, &parts))
            p.folders.append(parts.join(u'/'));
    }
    for (const QJsonValue& v : root.value(u"projects"_s).toArray()) {
        if (v.isString())
            p.projects.append(v);
    }
    for (const QJsonValue& v : root.value(u"tmux"_s).toArray()) {
        if (v.isObject())
            p.tmux.append(v);
    }
    const QJsonObject sessions = root.value(u"sessions"_s).toObject();
    for (auto it = sessions.begin(); it != sessions.end(); ++it) {
        QJsonArray list;
        for (const QJsonValue& v : it.value().toArray()) {
            QJsonObject s = v.toObject();
            // `ago` seconds before the stand-in started; without it the conversation has no time.
            if (s.contains(u"ago"_s))
                s.insert(u"mtime"_s, double(now - qint64(s.value(u"ago"_s).toDouble() * 1000)));
            s.remove(u"ago"_s);
            list.append(s);
        }
        p.sessions.insert(it.key(), list);
    }
    return p;
}

QString HomeStub::home_folder() const
{
    const QString root = data_folder() + u"/home"_s;
    if (!QFileInfo::exists(root)) {
        QDir().mkpath(root);
        for (const QString& f : _places().folders)
            QDir().mkpath(root + u'/' + f);
    }
    return root;
}

QString HomeStub::home_dir_of(const QJsonValue& dir, QString* error, QString* code) const
{
    if (!dir.isString() || dir.toString().isEmpty()) {
        refuse(error, code, u"`dir` must be a folder's path"_s);
        return {};
    }
    const QString asked = dir.toString();
    if (asked.size() > MAX_PATH || !asked.startsWith(u'/') || asked.contains(u'\\') || asked.contains(QChar(0))) {
        refuse(error, code, u"`dir` must be an absolute path with \"/\": %1"_s.arg(quoted(asked)));
        return {};
    }
    const QStringList parts = asked.split(u'/', Qt::SkipEmptyParts);
    if (parts.contains(u".."_s)) {
        refuse(error, code, u"`dir` may not contain \"..\": %1"_s.arg(quoted(asked)), u"forbidden"_s);
        return {};
    }
    QStringList kept;
    for (const QString& part : parts) {
        if (part != u"."_s)
            kept.append(part);
    }
    const QString shown = u'/' + kept.join(u'/');
    if (shown != HOME_DIR && !shown.startsWith(HOME_DIR + u'/')) {
        refuse(error, code, u"%1 is outside the home folder %2"_s.arg(quoted(shown), HOME_DIR), u"forbidden"_s);
        return {};
    }
    const QString home = home_folder();
    const QString root = QFileInfo(home).canonicalFilePath();
    const QFileInfo info(home + shown.mid(HOME_DIR.size()));
    if (!info.isDir()) {
        refuse(error, code, u"no such folder: %1"_s.arg(quoted(shown)), u"not_found"_s);
        return {};
    }
    // A symbolic link on the way may lead anywhere: what counts is where the folder really is.
    const QString real = info.canonicalFilePath();
    if (root.isEmpty() || (real != root && !real.startsWith(root + u'/'))) {
        refuse(error, code, u"%1 leads outside the home folder %2"_s.arg(quoted(shown), HOME_DIR), u"forbidden"_s);
        return {};
    }
    return HOME_DIR + real.mid(root.size());
}

bool HomeStub::_hire_place(const QJsonObject& req, const QString& engine, bool exec, QString* dir, QString* error,
                           QString* code) const
{
    const auto given = [&req](const QString& key) {
        const QJsonValue v = req.value(key);
        return !v.isUndefined() && !v.isNull();
    };
    const bool tmux = given(u"tmux"_s);
    const bool folder = given(u"dir"_s);
    const bool resume = given(u"resume"_s);
    dir->clear();
    if (!tmux && !folder && !resume)
        return true;
    if (exec)
        return refuse(error, code, u"an executive hires only into the team's own workspace"_s, u"forbidden"_s);
    if (tmux && folder)
        return refuse(error, code, u"give `tmux` or `dir`, not both"_s);
    if (resume && !tmux && !folder)
        return refuse(error, code, u"`resume` needs `tmux` or `dir`"_s);
    if (tmux) {
        const QJsonValue name = req.value(u"tmux"_s);
        if (!name.isString())
            return refuse(error, code, u"`tmux` must be a text"_s);
        if (engine != u"claude"_s)
            return refuse(error, code, u"only a Claude employee works in an open terminal window"_s, u"unsupported"_s);
        QJsonValue cwd;
        bool found = false;
        for (const QJsonValue& v : _places().tmux) {
            if (v.toObject().value(u"name"_s) == name) {
                cwd = v.toObject().value(u"cwd"_s);
                found = true;
            }
        }
        if (!found)
            return refuse(error, code, u"no open terminal window named %1"_s.arg(quoted(name.toString())), u"not_found"_s);
        *dir = home_dir_of(cwd, error, code);
    } else {
        *dir = home_dir_of(req.value(u"dir"_s), error, code);
    }
    if (dir->isEmpty())
        return false;
    if (!resume)
        return true;
    const QJsonValue id = req.value(u"resume"_s);
    if (!id.isString())
        return refuse(error, code, u"`resume` must be a text"_s);
    if (engine != u"claude"_s)
        return refuse(error, code, u"only a Claude employee continues an earlier conversation"_s, u"unsupported"_s);
    for (const QJsonValue& v : _places().sessions.value(*dir)) {
        if (v.toObject().value(u"id"_s) == id)
            return true;
    }
    return refuse(error, code, u"no conversation %1 in %2"_s.arg(quoted(id.toString()), *dir), u"not_found"_s);
}

void HomeStub::_install_dirs_handlers()
{
    // Only the owner chooses where a new employee works.
    const auto owner_only = [this](const Session& session, QString* error, QString* code) {
        if (_role_of(session) == u"owner"_s)
            return true;
        return refuse(error, code, u"only the owner browses the home PC's folders"_s, u"forbidden"_s);
    };

    _handlers.insert(u"dirs.list"_s, [this, owner_only](const QJsonObject& req, Session& session, QString* error,
                                                        QString* code) {
        if (!owner_only(session, error, code))
            return QJsonObject();
        const QJsonValue asked = req.value(u"dir"_s);
        const bool start = asked.isUndefined() || asked.isNull() || (asked.isString() && asked.toString().isEmpty());
        const QString dir = start ? HOME_DIR : home_dir_of(asked, error, code);
        if (dir.isEmpty())
            return QJsonObject();
        const QString real = home_folder() + dir.mid(HOME_DIR.size());
        const QString root = QFileInfo(home_folder()).canonicalFilePath();
        QJsonArray dirs;
        bool more = false;
        const QFileInfoList entries =
            QDir(real).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& entry : entries) {
            // A link that leads out of the home folder is not offered.
            const QString target = entry.canonicalFilePath();
            if (target != root && !target.startsWith(root + u'/'))
                continue;
            if (dirs.size() >= MAX_DIRS) {
                more = true;
                break;
            }
            dirs.append(QJsonObject{{u"name"_s, entry.fileName()}, {u"path"_s, QString(dir + u'/' + entry.fileName())}});
        }
        const bool home = dir == HOME_DIR;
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
        for (const QJsonValue& v : _places().projects) {
            const QString dir = v.toString();
            projects.append(QJsonObject{{u"dir"_s, dir}, {u"sessions"_s, int(_places().sessions.value(dir).size())}});
        }
        return QJsonObject{{u"projects"_s, projects}};
    });

    _handlers.insert(u"tmux.sessions"_s, [this, owner_only](const QJsonObject&, Session& session, QString* error,
                                                            QString* code) {
        if (!owner_only(session, error, code))
            return QJsonObject();
        return QJsonObject{{u"sessions"_s, _places().tmux}};
    });

    _handlers.insert(u"sessions.list"_s, [this, owner_only](const QJsonObject& req, Session& session, QString* error,
                                                            QString* code) {
        if (!owner_only(session, error, code))
            return QJsonObject();
        const QString dir = home_dir_of(req.value(u"dir"_s), error, code);
        if (dir.isEmpty())
            return QJsonObject();
        return QJsonObject{{u"sessions"_s, _places().sessions.value(dir)}};
    });
}
