#pragma once

#include <QString>
#include <QStringList>

// Turns an agent's reply (Markdown, as the agents write it) into short speakable sentences for the
// speech bubbles: code blocks, tables, headings, rules, shell commands and indented code are skipped;
// list and quote markers, images, links, web addresses and emphasis go; a code span or a path keeps
// only its last part; each line is split into sentences and a sentence that is too long is chopped.
// A piece is kept only when it holds something to read (two Hangul syllables, letters or digits).
class SpeechText {
public:
    // The speakable sentences of `text`, in order; empty when nothing in it is speakable.
    [[nodiscard]] static QStringList sentences(const QString& text);

    // A sentence longer than this is chopped (a hard cut keeps one character more; see `chop`).
    static constexpr int MAX_SENTENCE_LENGTH = 120;
    // Stands in for a fragment (a long code span with blanks) whose whole sentence is dropped.
    static constexpr char16_t DROP_MARK = u'\uE000';
    // A bubble types 25 characters a second, so a reply is read only this far: a far longer one would
    // only cost time to clean (the path rule is slow on long runs of slashes) without ever being shown.
    static constexpr qsizetype MAX_TEXT = 4000;

    // One line of the reply cleaned of its Markdown: images removed, links to their text, code spans
    // to their trimmed content (or its last path part, or the drop mark), web addresses removed, paths
    // to their last part, bold, strike and single-asterisk emphasis marks removed, white space runs
    // made one blank, the edges trimmed. The line's leading markers must be gone already.
    [[nodiscard]] static QString clean(const QString& line);
    // A cleaned line split after each run of sentence enders (with the closers after it) that white
    // space or the line's end follows; every sentence trimmed, empty ones left out.
    [[nodiscard]] static QStringList split(const QString& line);
    // A sentence cut into pieces of at most MAX_SENTENCE_LENGTH + 1 characters: after the last ", "
    // or else at the last blank within the limit (when that lies at position 40 or later), else hard
    // after position MAX_SENTENCE_LENGTH. Pieces are trimmed; empty ones are left out.
    [[nodiscard]] static QStringList chop(const QString& sentence);
    // A line of peer text (a chat line) as one bubble line: whole when it has at most `max` user-visible
    // characters, else cut and ended with "…". Like `chop`, the cut goes back to the last blank within
    // the limit when that lies at position 40 or later (blanks and commas before it dropped); else it
    // falls after the `max`-th character.
    [[nodiscard]] static QString cut_line(const QString& line, int max);
};
