#pragma once

#include <QString>

// A home PC's path as the boss reads it: a leading "/Users/<name>" or "/home/<name>" becomes "~"
// ("/home/boss/work" reads "~/work", "/home/boss" reads "~"). For showing only; requests keep the
// full path.
[[nodiscard]] inline QString short_home_path(const QString& path) {
    for (const QLatin1String root : {QLatin1String("/Users/"), QLatin1String("/home/")}) {
        if (!path.startsWith(root))
            continue;
        const qsizetype end = path.indexOf(QLatin1Char('/'), root.size());
        if (end < 0)
            return QStringLiteral("~");
        return QStringLiteral("~") + path.mid(end);
    }
    return path;
}
