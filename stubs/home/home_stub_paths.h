#pragma once

#include <QString>
#include <QStringList>

// How the stand-in keeps every path of a request inside the employee's work folder.
namespace StubPaths {

// The folder's parts below the work folder, or false when it could leave it: no "..", no absolute
// path, no drive, no backslash. "" and "." are the work folder itself; "./a" is "a".
[[nodiscard]] bool folder_parts(const QString& dir, QStringList* parts);

} // namespace StubPaths
