#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The one way the app opens a web address for the user. Only "https://" and "http://" addresses are
// opened; everything else (a file link, a mail address, a script) is ignored. Rich texts never open
// their links themselves: their one link handler sends web links here.
class WebLink {
public:
    // Whether `url`, trimmed, begins with "https://" or "http://" (case-sensitive) and parses as an
    // address with a host: the only addresses the app opens.
    [[nodiscard]] static bool is_web(const QString& url);

    // Trims the address and opens it when it is a web address (is_web). With the environment variable
    // OFFICE_NO_SHELL_OPEN set (not empty) it prints `words`, a blank and the address on standard output
    // instead.
    static void open(const QString& url, const char* words = "[link] open");

    // Whether OFFICE_NO_SHELL_OPEN is set (not empty), so that addresses are printed, not opened.
    [[nodiscard]] static bool prints();

    // The path of a "file:" link target from peer text: the rest after "file:", or empty when the target
    // is no file link, names nothing, or leaves the folder it is relative to (an absolute path, a drive
    // letter, or a ".." segment).
    [[nodiscard]] static QString file_path(const QString& target);

    // The one link handler of every rich text: a target beginning with "file:" goes, without that prefix
    // and without any decoding, to `file_open` (nothing when it is empty, or when file_path refuses the
    // path); every other target to open, which opens only web addresses.
    static void follow(const QString& target, const std::function<void(const QString&)>& file_open);

    // Hands an accepted address to the platform; by default the operating system's browser. Tests put a
    // recorder here.
    static std::function<void(const QUrl&)> opener;
};
