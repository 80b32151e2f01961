#pragma once

#include <QString>

// Text from a peer (a home PC, an account service, a visiting boss) is cut to what a screen can show
// before anything lays it out or measures it: a name of a megabyte must cost no more than a short one.
// Cuts fall between user-visible characters (grapheme clusters), so a Korean syllable, an emoji with its
// modifiers or a letter with its accents is never split.
class PeerText {
public:
    // One line over the office floor or in a bar: a name tag, a team sign, the queue bar, a button.
    static constexpr int LINE = 200;
    // A wrapped notice: a toast, the alert bar's text, a tooltip.
    static constexpr int BLOCK = 400;
    // Put after a text that was cut.
    static constexpr char16_t MORE = u'\u2026';

    // `text` whole when it has at most `max` user-visible characters, else its first `max` of them
    // followed by MORE. Only a bounded start of the text is ever looked at; a single character built of
    // more than CLUSTER_UNITS code units is cut inside (between code points).
    [[nodiscard]] static QString cut(const QString& text, int max = LINE);

    // The most code units looked at for one user-visible character.
    static constexpr int CLUSTER_UNITS = 8;
};
