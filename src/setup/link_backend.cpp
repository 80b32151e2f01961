/*
 * Decides which link implementation the connect screen gets and holds the parts the
 * implementations share. choose() gathers facts about the build and the machine, pick() turns them
 * into a choice without touching the system, and choose() then builds the object. has() answers
 * from the fixed name lists and the object's own optional_methods(). FloorPorts reads a link's
 * text table of opened floors and limits how often a missing floor is asked for.
 */
#include "setup/link_backend.h"
#include "setup/ios_link.h"

#include "setup/desktop_link.h"
#include "setup/fake_link.h"

using namespace Qt::StringLiterals;

const int LinkBackend::LOCAL_PORT = LinkBackend::local_port_from(qgetenv("OFFICE_LOCAL_PORT"));

const QStringList LinkBackend::ANDROID_LINK_METHODS = {
    u"start"_s,       u"setTarget"_s,    u"peers"_s,       u"reset"_s,       u"openLogin"_s,    u"openWeb"_s,
    u"openOAuth"_s,   u"displayName"_s,  u"copyToCache"_s, u"imageToJpeg"_s, u"installApk"_s,   u"playVideo"_s,
    u"stopOAuth"_s,   u"bringToFront"_s, u"debugTab"_s,    u"stop"_s,        u"status"_s,       u"authUrl"_s,
    u"accessToken"_s, u"refreshToken"_s, u"openFloor"_s,   u"closeFloor"_s,  u"lastError"_s,    u"log"_s,
    u"setLang"_s,     u"lastErrorCode"_s,
};

const QStringList LinkBackend::REQUIRED_METHODS = {
    u"start"_s,        u"stop"_s,        u"status"_s,    u"authUrl"_s, u"openLogin"_s,
    u"bringToFront"_s, u"accessToken"_s, u"setTarget"_s, u"reset"_s,   u"lastError"_s,
};

// For Android the list alone decides, so even a required name would be refused if it were not in
// that list.
bool LinkBackend::has(const QString& name) const {
    if (kind() == Kind::Android)
        return ANDROID_LINK_METHODS.contains(name);
    return REQUIRED_METHODS.contains(name) || optional_methods().contains(name);
}

// The prefix is matched in any case but the rest keeps its own: "Quorvel-Home-Lab" gives "Lab".
QString LinkBackend::display_name(const QString& node) {
    if (node.startsWith(HOME_PREFIX, Qt::CaseInsensitive))
        return node.mid(HOME_PREFIX.size());
    return node;
}

// " 18000 " gives 18000; "0", "70000", "abc" and an unset variable give 17780.
int LinkBackend::local_port_from(const QByteArray& env_value) {
    bool ok = false;
    const int port = env_value.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return BASE_LOCAL_PORT;
    return port;
}

// The order matters: a carried link wins so that a rebuilt screen keeps its connection, and a
// debug scenario wins over a desktop program that is also present.
LinkBackend::Choice LinkBackend::pick(const ChoiceInputs& in) {
    if (in.carried)
        return Choice::Carried;
    if (in.android_plugin)
        return Choice::Android;
    if (in.debug_build && !in.fake_scenario.isEmpty())
        return Choice::Fake;
    if (in.desktop_program && in.desktop_os)
        return Choice::Desktop;
    if (in.ios_link)
        return Choice::Ios;
    return Choice::None;
}

std::unique_ptr<LinkBackend> LinkBackend::choose(std::unique_ptr<LinkBackend> carried) {
    ChoiceInputs in;
    in.carried = carried != nullptr;
    // The Android plugin exists only in the Android shell, whose link this build does not drive; the
    // iOS link is there when the iOS shell wrote its control token.
    in.android_plugin = false;
    in.ios_link = !in.carried && IosLink::available();
#ifdef QUORVEL_DEBUG_BUILD
    in.debug_build = true;
    in.fake_scenario = qEnvironmentVariable("OFFICE_FAKE_LINK");
#endif
#if defined(Q_OS_MACOS) || defined(Q_OS_WIN) || defined(Q_OS_LINUX)
    in.desktop_os = true;
#endif
    // Looking for the program costs a few file checks; only do it when the answer matters.
    if (!in.carried && !(in.debug_build && !in.fake_scenario.isEmpty()))
        in.desktop_program = DesktopLink::available();

    // Ownership of a carried link passes through to the caller. pick() can answer Fake just when
    // debug_build was set above, so a build without QUORVEL_DEBUG_BUILD doesn't reach the empty
    // return in that case.
    switch (pick(in)) {
    case Choice::Carried:
        return carried;
    case Choice::Fake:
#ifdef QUORVEL_DEBUG_BUILD
        return std::make_unique<FakeLink>(in.fake_scenario);
#else
        return {};
#endif
    case Choice::Desktop:
        return std::make_unique<DesktopLink>();
    case Choice::Ios:
        return std::make_unique<IosLink>();
    case Choice::Android:
    case Choice::None:
        break;
    }
    return {};
}

// --- floor ports ------------------------------------------------------------------------------------------

QHash<QString, int> FloorPorts::parse(const QString& table) {
    QHash<QString, int> out;
    const QStringList lines = table.split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // Splitting at the last colon lets the node itself hold colons: "fd00::1:17790" gives node
        // "fd00::1" and port 17790. A line with no colon, or with nothing before it, is dropped.
        const qsizetype colon = line.lastIndexOf(u':');
        if (colon <= 0)
            continue;
        bool ok = false;
        const int port = line.mid(colon + 1).trimmed().toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            continue;
        out.insert(line.left(colon).trimmed().toLower(), port);
    }
    return out;
}

int FloorPorts::lookup(const QString& table, const QString& node) {
    return parse(table).value(node.trimmed().toLower(), 0);
}

// A port in the table is returned without asking. Otherwise the result is 0 and the caller repeats
// the call, which is why asks are paced per node: after an ask at 0 ms, calls at 1000 and 1500 ms
// stay silent and one at 1501 ms asks again.
int FloorPorts::open(const QString& node, int port, const QString& table,
                     const std::function<void(const QString& node, int port)>& ask) {
    const QString key = node.trimmed().toLower();
    if (key.isEmpty())
        return 0;
    const int found = lookup(table, key);
    if (found > 0)
        return found;
    const qint64 now = _clock->mono_ms();
    const auto it = _asked.constFind(key);
    if (it == _asked.cend() || now - it.value() > ASK_INTERVAL_MS) {
        // The time is noted before ask() runs, so a call to open() for the same node from inside
        // ask() doesn't ask twice.
        _asked.insert(key, now);
        if (ask)
            ask(key, port);
    }
    return 0;
}
