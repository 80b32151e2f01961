#pragma once

#include <QString>

// Where the app keeps its files: the per-user data folder and the well-known files in it.
class AppPaths {
public:
    // The per-user data folder (created on demand). Tests point it at a temporary folder.
    [[nodiscard]] static QString user_dir();
    static void set_user_dir(const QString& dir);

    // A file directly in the user folder, such as "settings.cfg".
    [[nodiscard]] static QString user_file(const QString& name);
    [[nodiscard]] static QString settings_file() { return user_file(QStringLiteral("settings.cfg")); }
};
