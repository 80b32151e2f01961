#pragma once

#include <QString>

// The per-floor data folder. Each home PC is one floor and keeps what the app remembers about it
// (seats.cfg, boss.cfg, drafts.json, the conversation cache under history) in a folder of its own,
// <user dir>/floors/<key>, so that two home PCs never share such files.
//
// The key is the cleaned host name of the current home PC; `generation` counts its changes, so a holder
// of per-floor state compares it with the value it saw last to notice a floor switch.
// Process-wide state, main thread only.
class FloorData {
public:
    // The folder name that stands for the key while it is empty.
    static constexpr const char* DEFAULT_KEY = "default";

    // Trimmed and lower-cased, with every character that a file name may not hold (: / \ ? * " | % < >
    // and control characters) replaced by "_". A key of "." or ".." becomes "_", so that no host name
    // can make the floors folder itself, or the data folder above it, a floor's folder.
    [[nodiscard]] static QString clean(const QString& k);

    // Cleans `k`, runs the one-time migration (the cleaned key being the first floor) and, when the
    // cleaned key differs from the current one, makes it current, raises `generation` and returns true.
    static bool set_key(const QString& k);
    // At start-up: the key from settings.cfg [bridge]: `link_host` in link mode (also when `mode` is
    // missing), `host` otherwise; an empty value sets nothing.
    static void init_from_settings();

    [[nodiscard]] static QString key();
    [[nodiscard]] static int generation();

    // The current floor's folder (not created).
    [[nodiscard]] static QString dir();
    // An entry of the current floor's folder. Runs the migration and creates the folder first, so the
    // caller may write at once.
    [[nodiscard]] static QString path(const QString& name);

    // Forgets the key (as after a change of the data folder, e.g. between test cases) and raises
    // `generation`, so every holder of per-floor state reloads.
    static void reset();

private:
    static void _migrate(const QString& first_key);
    static QString _folder_of(const QString& key);
};
