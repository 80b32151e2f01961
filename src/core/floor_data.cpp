/*
 * Maps the current home PC's name to a folder of its own under `floors` and builds paths inside
 * it. set_key stores the cleaned name in one process-wide state, and dir and path derive the
 * folder from it at each call, so a path obtained before a switch still points to the former
 * floor.
 */
#include "core/floor_data.h"

#include "core/app_log.h"
#include "core/app_paths.h"
#include "core/config_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
struct State {
    QString key;
    int generation = 0;
};

// Built at the first call, so its use does not depend on the order in which static objects are set
// up.
State& state() {
    static State s;
    return s;
}

const QString FLOORS = QStringLiteral("floors");

bool unsafe_in_file_name(QChar c) {
    static const QString forbidden = QStringLiteral(":/\\?*\"|%<>");
    return forbidden.contains(c) || c.category() == QChar::Other_Control;
}
} // namespace

// For example, " Attic:80 " becomes "attic_80".
QString FloorData::clean(const QString& k) {
    QString out = k.trimmed().toLower();
    for (QChar& c : out) {
        if (unsafe_in_file_name(c))
            c = u'_';
    }
    if (out == QLatin1String(".") || out == QLatin1String(".."))
        out = QStringLiteral("_");
    return out;
}

bool FloorData::set_key(const QString& k) {
    const QString cleaned = clean(k);
    // Comes before the comparison, because an unchanged key, even the empty one, must still settle
    // where the older entries go.
    _migrate(cleaned);
    State& s = state();
    // "Attic" followed by "attic " cleans to the same key, so `generation` stays and no holder
    // reloads.
    if (cleaned == s.key)
        return false;
    s.key = cleaned;
    ++s.generation;
    return true;
}

void FloorData::init_from_settings() {
    const QString file = AppPaths::settings_file();
    const QString mode = ConfigFile::read(file, QStringLiteral("bridge"), QStringLiteral("mode")).toString();
    const bool link = mode.isEmpty() || mode == QLatin1String("link");
    const QString k =
        ConfigFile::read(file, QStringLiteral("bridge"), link ? QStringLiteral("link_host") : QStringLiteral("host"))
            .toString();
    // set_key with an empty text could move the older entries into the default folder before a
    // real host is known.
    if (!k.isEmpty())
        set_key(k);
}

QString FloorData::key() { return state().key; }

int FloorData::generation() { return state().generation; }

QString FloorData::_folder_of(const QString& key) {
    const QString name = key.isEmpty() ? QString::fromLatin1(DEFAULT_KEY) : key;
    return QDir(AppPaths::user_dir()).filePath(FLOORS + u'/' + name);
}

QString FloorData::dir() { return _folder_of(state().key); }

QString FloorData::path(const QString& name) {
    // Must precede mkpath, which creates `floors` and would make the migration look done with the
    // old entries left behind.
    _migrate(state().key);
    const QString folder = dir();
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

void FloorData::reset() {
    State& s = state();
    s.key.clear();
    ++s.generation;
}

// Moves the entries of the older single-floor layout (directly in the data folder) into the first
// floor's folder. Creating `floors` is what marks the migration as done, so it happens once per install.
void FloorData::_migrate(const QString& first_key) {
    const QDir user(AppPaths::user_dir());
    if (QFileInfo::exists(user.filePath(FLOORS)))
        return;
    // Built from the argument, not from state(), because set_key calls this before it stores the
    // new key.
    const QString to = _folder_of(first_key);
    QDir().mkpath(to);
    for (const QString& item : {QStringLiteral("seats.cfg"), QStringLiteral("drafts.json"), QStringLiteral("history")}) {
        const QString from = user.filePath(item);
        if (!QFileInfo::exists(from))
            continue;
        QFile entry(from);
        const bool moved = entry.rename(QDir(to).filePath(item));
        AppLog::info(QStringLiteral("floor"), QStringLiteral("층 자료 옮김"),
                     {{QStringLiteral("item"), item},
                      {QStringLiteral("to"), to},
                      {QStringLiteral("result"), moved ? QStringLiteral("OK") : entry.errorString()}});
    }
}
