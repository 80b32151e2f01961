#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// The one helper through which every INI-style file of the app is read and written.
// Every write loads the whole file, changes only what it names and saves the whole file atomically,
// so writers of different sections never clobber each other. A missing or unreadable file reads as empty.
class ConfigFile {
public:
    [[nodiscard]] static QVariant read(const QString& path, const QString& section, const QString& key,
                                       const QVariant& fallback = {});
    [[nodiscard]] static QVariantMap section(const QString& path, const QString& section);
    [[nodiscard]] static QStringList sections(const QString& path);

    // Returns false when the file could not be written (the old file is then left as it was).
    static bool write(const QString& path, const QString& section, const QString& key, const QVariant& value);
    static bool write_many(const QString& path, const QString& section, const QVariantMap& values);
    // Replaces one whole section; other sections stay.
    static bool replace_section(const QString& path, const QString& section, const QVariantMap& values);
    static bool remove_key(const QString& path, const QString& section, const QString& key);

    // Free text (team names, host names) as a key that survives any characters, and back.
    [[nodiscard]] static QString encode_key(const QString& text);
    [[nodiscard]] static QString decode_key(const QString& key);
};
