/*
 * Settles whether the screen is Korean or English and installs or removes the English catalogue to
 * match. Start-up and a new choice both end in `_apply(wanted())`, so the sources are ranked in
 * one place. Lookups use the application's installed translators and so follow the last `_apply`.
 */
#include "core/lang.h"

#include "core/app_paths.h"
#include "core/config_file.h"

#include <QCoreApplication>
#include <algorithm>
#include <QLocale>
#include <QTranslator>

namespace {
struct Registered {
    QPointer<QObject> owner;
    std::function<void()> cb;
};

struct State {
    QString active = QStringLiteral("ko");
    QString device;
    QTranslator* translator = nullptr;
    QList<Registered> callbacks;
};

State& state() {
    static State s;
    return s;
}

QString device_language() {
    const QString d = state().device;
    return d.isEmpty() ? QLocale::system().name() : d;
}
} // namespace

QString Lang::chosen() {
    const QString v =
        ConfigFile::read(AppPaths::settings_file(), QStringLiteral("lang"), QStringLiteral("screen")).toString();
    return SUPPORTED.contains(v) ? v : QString();
}

QString Lang::wanted() {
    const QString saved = chosen();
    if (!saved.isEmpty())
        return saved;
    const QString env = qEnvironmentVariable("QUORVEL_LANG");
    if (SUPPORTED.contains(env))
        return env;
    // Only the start of the name counts: "ko_KR" gives "ko", "ja_JP" gives "en".
    return device_language().startsWith(QStringLiteral("ko"), Qt::CaseInsensitive) ? QStringLiteral("ko")
                                                                                     : QStringLiteral("en");
}

void Lang::_apply(const QString& code) {
    State& s = state();
    if (!s.translator) {
        // Owned by the application object so it dies with it; the lookup never outlives the catalogue.
        s.translator = new QTranslator(QCoreApplication::instance());
    }
    // Taken out before the load below changes its contents; for Korean it stays out, and lookups
    // fall back to the source text.
    QCoreApplication::removeTranslator(s.translator);
    s.active = code;
    // Korean is the source language: it needs no catalogue.
    if (code == QStringLiteral("en") && s.translator->load(QStringLiteral(":/i18n/quorvel_en.qm")))
        QCoreApplication::installTranslator(s.translator);
}

void Lang::setup() { _apply(wanted()); }

QString Lang::current() {
    return state().active.startsWith(QStringLiteral("ko"), Qt::CaseInsensitive) ? QStringLiteral("ko")
                                                                                : QStringLiteral("en");
}

void Lang::choose(const QString& code) {
    const QString before = current();
    ConfigFile::write(AppPaths::settings_file(), QStringLiteral("lang"), QStringLiteral("screen"),
                      SUPPORTED.contains(code) ? code : QString());
    // Not `code` itself: an unsupported "fr" was just saved as empty, so on a Korean device
    // without QUORVEL_LANG it ends as "ko".
    _apply(wanted());
    if (current() == before)
        return;
    // A callback may call on_changed(), which replaces the list, so the loop walks a copy. The
    // owner is tested at each turn because an earlier callback may have destroyed it.
    const QList<Registered> copy = state().callbacks;
    for (const Registered& r : copy) {
        if (r.owner)
            r.cb();
    }
}

void Lang::on_changed(QObject* owner, std::function<void()> cb) {
    QList<Registered> kept;
    for (const Registered& r : std::as_const(state().callbacks)) {
        if (r.owner && r.owner != owner)
            kept.append(r);
    }
    // A null owner registers nothing, though the pass above has still dropped dead entries. With A
    // and B registered, A again gives B, A.
    if (owner)
        kept.append({owner, std::move(cb)});
    state().callbacks = kept;
}

QString Lang::t(const QString& text, const QString& place) {
    return QCoreApplication::translate(place.toUtf8().constData(), text.toUtf8().constData());
}

void Lang::set_device_language(const QString& name) { state().device = name; }

bool Lang::has_hangul(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'가' && c <= u'힣'; });
}
