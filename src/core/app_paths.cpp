/*
 * Looks up the data folder anew on each call, a set override before the platform's location, and
 * asks for its creation before any file path is built on it.
 */
#include "core/app_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString& override_dir() {
    static QString dir;
    return dir;
}
} // namespace

QString AppPaths::user_dir() {
    QString dir = override_dir();
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return dir;
}

void AppPaths::set_user_dir(const QString& dir) { override_dir() = dir; }

QString AppPaths::user_file(const QString& name) { return QDir(user_dir()).filePath(name); }
