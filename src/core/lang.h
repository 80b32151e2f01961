#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

// The screen language: Korean or English. Every visible text is a Korean source text that passes
// through the translation lookup; Lang decides which language that lookup shows, keeps the user's choice
// in settings.cfg ([lang] screen) and tells interested screens when it changed.
class Lang {
public:
    static inline const QStringList SUPPORTED = {QStringLiteral("ko"), QStringLiteral("en")};

    // Once at start, before any screen is built: applies the wanted language.
    static void setup();
    // "ko" when the active language is Korean, else "en".
    [[nodiscard]] static QString current();
    // The saved choice ("ko", "en"), or empty when none (or nothing valid) is saved.
    [[nodiscard]] static QString chosen();
    // Saves `code` (an unsupported code is saved as empty), applies the wanted language and, when the
    // shown language changed, calls every live change callback in registration order.
    static void choose(const QString& code);
    // Registers `cb`, owned by `owner`, once: registering the same owner again moves it to the end.
    // A callback whose owner has been freed is skipped and dropped.
    static void on_changed(QObject* owner, std::function<void()> cb);
    // The translation of a Korean source text in the context `place`; the source text when none exists.
    [[nodiscard]] static QString t(const QString& text, const QString& place = QString());

    // The wanted language: the saved choice, else QUORVEL_LANG ("ko"/"en"), else the device language.
    [[nodiscard]] static QString wanted();
    // The device language ("ko_KR", "ja_JP"); tests may replace it. Empty restores the system locale.
    static void set_device_language(const QString& name);

    // Whether `text` holds a Hangul syllable: a failure text a program wrote for the person, as opposed
    // to a bare error code.
    [[nodiscard]] static bool has_hangul(const QString& text);

private:
    static void _apply(const QString& code);
};
