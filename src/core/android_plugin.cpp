/*
 * Decides which plugin object the process talks to, and implements the recording double that tests
 * put in its place. shared() looks in a replaceable slot first and falls back to a desktop object
 * built on first need. In the double, each operation goes through _record(), which logs the call
 * and looks up a prepared answer under the operation's name. Operations without a result drop that
 * answer.
 */
#include "core/android_plugin.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {
// QPointer turns null when the plugin it watches is destroyed, so shared() then returns to the
// desktop object instead of following a dead pointer.
QPointer<AndroidPlugin>& replacement() {
    static QPointer<AndroidPlugin> plugin;
    return plugin;
}
} // namespace

AndroidPlugin& AndroidPlugin::shared() {
    if (AndroidPlugin* plugin = replacement())
        return *plugin;
    // This build has no Android shell; a build for it puts the shell's plugin here.
    static DesktopAndroidPlugin desktop;
    return desktop;
}

void AndroidPlugin::set_shared(AndroidPlugin* plugin) {
    replacement() = plugin;
}

// --- fake ---------------------------------------------------------------------------------------------

void FakeAndroidPlugin::set_answer(const QString& op, const QString& text) {
    // The key must equal the name the operation passes to _record(), such as "imageToJpeg".
    // Setting it again replaces the earlier answer.
    _answers.insert(op, text);
}

QStringList FakeAndroidPlugin::ops() const {
    QStringList names;
    for (const Call& call : _calls)
        names.append(call.op);
    return names;
}

QString FakeAndroidPlugin::_record(const QString& op, const QVariantList& args) {
    // Logged before the lookup, so a call without a prepared answer is recorded too. clear()
    // empties this list but leaves the answers.
    _calls.append(Call{op, args});
    return _answers.value(op);
}

QString FakeAndroidPlugin::displayName(const QString& content_address) {
    return _record(u"displayName"_s, {content_address});
}

void FakeAndroidPlugin::openWeb(const QString& address) {
    _record(u"openWeb"_s, {address});
}

QString FakeAndroidPlugin::installApk(const QString& path) {
    return _record(u"installApk"_s, {path});
}

QString FakeAndroidPlugin::copyToCache(const QString& content_address) {
    return _record(u"copyToCache"_s, {content_address});
}

QString FakeAndroidPlugin::imageToJpeg(const QString& path, int max_side) {
    return _record(u"imageToJpeg"_s, {path, max_side});
}

void FakeAndroidPlugin::playVideo(const QString& address, const QString& file_name) {
    _record(u"playVideo"_s, {address, file_name});
}

void FakeAndroidPlugin::openEmbedded(const QString& address, int x, int y, int w, int h) {
    _record(u"openEmbedded"_s, {address, x, y, w, h});
}

void FakeAndroidPlugin::setEmbeddedRect(int x, int y, int w, int h) {
    _record(u"setEmbeddedRect"_s, {x, y, w, h});
}

void FakeAndroidPlugin::closeEmbedded() {
    _record(u"closeEmbedded"_s, {});
}

void FakeAndroidPlugin::openOAuth(const QString& address, int port) {
    _record(u"openOAuth"_s, {address, port});
}

void FakeAndroidPlugin::stopOAuth() {
    _record(u"stopOAuth"_s, {});
}

void FakeAndroidPlugin::debugTab(const QString& address, int ms, bool keep) {
    _record(u"debugTab"_s, {address, ms, keep});
}
