/*
 * Decides whether a link target may be opened and sends it to whoever opens it. follow separates
 * file targets from the rest: a path that file_path accepts goes to the caller's handler, and
 * other targets go to open, which drops what is_web refuses. An accepted address is then printed,
 * handed to the Android or iOS shell, or given to opener, whichever applies first.
 */
#include "core/web_link.h"

#include "core/android_plugin.h"
#include "core/ios_ui.h"

#include <QDesktopServices>

#include <cstdio>

using namespace Qt::StringLiterals;

std::function<void(const QUrl&)> WebLink::opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };

QString WebLink::file_path(const QString& target) {
    if (!target.startsWith(u"file:"_s))
        return {};
    const QString path = target.mid(5);
    if (path.isEmpty() || path.startsWith(u'/') || path.startsWith(u'\\'))
        return {};
    if (path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter())
        return {};
    // Both kinds of slash become one, so that "a\..\b" is split and refused too. Whole segments
    // are compared, so "a..b" passes.
    const QString slashed = QString(path).replace(u'\\', u'/');
    for (QStringView segment : QStringView(slashed).split(u'/'))
        if (segment == u".."_s)
            return {};
    return path;
}

bool WebLink::is_web(const QString& url) {
    const QString address = url.trimmed();
    if (!address.startsWith(u"https://"_s) && !address.startsWith(u"http://"_s))
        return false;
    const QUrl parsed(address, QUrl::TolerantMode);
    return parsed.isValid() && !parsed.host().isEmpty();
}

bool WebLink::prints() { return !qEnvironmentVariableIsEmpty("OFFICE_NO_SHELL_OPEN"); }

void WebLink::open(const QString& url, const char* words) {
    if (!is_web(url))
        return;
    const QString address = url.trimmed();
    // Comes before the platform checks, so in this mode neither a phone shell nor opener is
    // called.
    if (prints()) {
        std::printf("%s %s\n", words, address.toUtf8().constData());
        std::fflush(stdout);
        return;
    }
    // The phone shells open pages inside the app.
    if (AndroidPlugin::shared().present()) {
        AndroidPlugin::shared().openWeb(address);
        return;
    }
    if (IosUI::available()) {
        IosUI::shared().open_web(address);
        return;
    }
    if (opener)
        opener(QUrl(address, QUrl::TolerantMode));
}

void WebLink::follow(const QString& target, const std::function<void(const QString&)>& file_open) {
    if (target.startsWith(QLatin1String("file:"))) {
        if (const QString path = file_path(target); file_open && !path.isEmpty())
            file_open(path);
        // A refused path ends here as well, instead of going on to open.
        return;
    }
    open(target);
}
