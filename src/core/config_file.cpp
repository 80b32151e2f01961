/*
 * Reads and writes INI files through a QSettings object that lives for one call, so nothing is
 * cached here between calls. The writers end in finish, which forces the save and turns its
 * outcome into their return value; those that store values create the parent directory first. Keys
 * are passed on as given, so a caller with free text applies encode_key and decode_key itself.
 */
#include "core/config_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace {
bool finish(QSettings& s) {
    // Without this call the save would wait for the destructor, too late for status() to report a
    // failure.
    s.sync();
    return s.status() == QSettings::NoError;
}

void ensure_dir(const QString& path) { QDir().mkpath(QFileInfo(path).absolutePath()); }
} // namespace

QVariant ConfigFile::read(const QString& path, const QString& section, const QString& key,
                          const QVariant& fallback) {
    QSettings s(path, QSettings::IniFormat);
    s.beginGroup(section);
    return s.value(key, fallback);
}

QVariantMap ConfigFile::section(const QString& path, const QString& section) {
    QSettings s(path, QSettings::IniFormat);
    s.beginGroup(section);
    QVariantMap out;
    // childKeys lists only direct keys; one containing a slash belongs to a subgroup and is left
    // out.
    for (const QString& key : s.childKeys())
        out.insert(key, s.value(key));
    return out;
}

QStringList ConfigFile::sections(const QString& path) {
    QSettings s(path, QSettings::IniFormat);
    return s.childGroups();
}

bool ConfigFile::write(const QString& path, const QString& section, const QString& key, const QVariant& value) {
    return write_many(path, section, {{key, value}});
}

bool ConfigFile::write_many(const QString& path, const QString& section, const QVariantMap& values) {
    ensure_dir(path);
    QSettings s(path, QSettings::IniFormat);
    s.beginGroup(section);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        s.setValue(it.key(), it.value());
    s.endGroup();
    return finish(s);
}

bool ConfigFile::replace_section(const QString& path, const QString& section, const QVariantMap& values) {
    ensure_dir(path);
    QSettings s(path, QSettings::IniFormat);
    // This runs before beginGroup, so the name means the whole section. Old keys that are not in
    // values would otherwise survive.
    s.remove(section);
    s.beginGroup(section);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        s.setValue(it.key(), it.value());
    s.endGroup();
    return finish(s);
}

bool ConfigFile::remove_key(const QString& path, const QString& section, const QString& key) {
    QSettings s(path, QSettings::IniFormat);
    s.beginGroup(section);
    // The key must not be empty: QSettings takes an empty one to mean every key in the group.
    s.remove(key);
    s.endGroup();
    return finish(s);
}

// For example "a b/c" becomes "a%20b%2Fc"; left bare, the slash would split the key into a group
// and a key.
QString ConfigFile::encode_key(const QString& text) {
    // Percent-encoding leaves only letters, digits and "-._~", none of which QSettings treats specially.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString ConfigFile::decode_key(const QString& key) {
    return QUrl::fromPercentEncoding(key.toLatin1());
}
