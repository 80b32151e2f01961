/*
 * Turns Markdown-like text into short pieces to be spoken. sentences() goes line by line, skips
 * code and other unspoken lines, and passes the rest through without_markers(), clean(), split()
 * and chop() in that order; speakable() then decides piece by piece what is kept. A long code span
 * leaves DROP_MARK in the cleaned line, which silences just the piece it ends up in. cut_line()
 * stands apart from this path and shortens a single line for display.
 */
#include "world/speech_text.h"

#include "core/peer_text.h"

#include <QList>
#include <QRegularExpression>
#include <algorithm>

namespace {
// A chop at a comma or a blank must leave a first piece of at least this many characters.
constexpr int MIN_CHOP_AT = 40;

// With this option \s and \w cover Unicode blanks and letters, so a star touching a Hangul
// syllable counts as touching a word.
QRegularExpression unicode_re(const QString& pattern) {
    return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption);
}

bool is_fence(const QString& t) {
    return t.startsWith(QLatin1String("```")) || t.startsWith(QLatin1String("~~~"));
}

// Tables, headings, rules, shell commands and indented code say nothing aloud.
bool is_unspoken(const QString& raw, const QString& t) {
    // Matches three or more marks with or without blanks between them, such as "---" or "* * *".
    // The indent tests below need `raw`, because trimming has already taken the indent off `t`.
    static const QRegularExpression rule = unicode_re(QStringLiteral("^(?:[-*_]\\s*){3,}$"));
    return t.startsWith(u'|') || t.startsWith(u'#') || rule.match(t).hasMatch() ||
           t.startsWith(QLatin1String("$ ")) || raw.startsWith(QLatin1String("    ")) ||
           raw.startsWith(u'\t');
}

// Quote marks, then one list marker, then one task box.
QString without_markers(QString t) {
    // Each pattern is tied to the start of the text, so the order matters: "> - [x] done" loses
    // the quote mark, then the dash, and only then does the box stand first and go, leaving
    // "done".
    static const QRegularExpression quotes = unicode_re(QStringLiteral("^(?:>\\s*)+"));
    static const QRegularExpression list = unicode_re(QStringLiteral("^(?:[-*+]|[0-9]+[.)])\\s+"));
    static const QRegularExpression task = unicode_re(QStringLiteral("^\\[[ xX]\\]\\s+"));
    t.remove(quotes);
    t.remove(list);
    t.remove(task);
    return t;
}

QString code_span(const QString& content) {
    const QString c = content.trimmed();
    // A span with a blank and more than 20 characters is taken as a command or code, not a name,
    // and silences its piece. "npm run" is short enough to stay.
    if (c.contains(u' ') && c.size() > 20)
        return QString(SpeechText::DROP_MARK);
    if (c.contains(u'/')) {
        QString path = c;
        // Trailing slashes go first, or the last part would be empty: "src/world/" gives "world".
        // A span of slashes alone gives an empty string.
        while (path.endsWith(u'/'))
            path.chop(1);
        return path.mid(path.lastIndexOf(u'/') + 1);
    }
    return c;
}

bool is_ender(QChar c) {
    return c == u'.' || c == u'!' || c == u'?' || c == u'\u2026' || c == u'\u3002';
}

bool is_closer(QChar c) {
    return c == u')' || c == u'"' || c == u'\'' || c == u'\u201D' || c == u'\u2019';
}

// Two Hangul syllables, ASCII letters or digits make a piece worth saying.
bool speakable(const QString& piece) {
    if (piece.contains(SpeechText::DROP_MARK))
        return false;
    // "OK" passes, while a leftover such as "3." has one countable character and is dropped.
    int count = 0;
    for (const QChar c : piece) {
        const char16_t u = c.unicode();
        if ((u >= 0xAC00 && u <= 0xD7A3) || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
            (u >= u'0' && u <= u'9')) {
            if (++count >= 2)
                return true;
        }
    }
    return false;
}
} // namespace

QStringList SpeechText::sentences(const QString& text) {
    QStringList out;
    bool in_code = false;
    // The length limit comes before the split, so it bounds the work for the whole text, skipped
    // lines included.
    for (const QString& raw : text.left(MAX_TEXT).remove(u'\r').split(u'\n')) {
        const QString t = raw.trimmed();
        if (is_fence(t)) {
            // The state carries over from line to line, so a fence that is never closed silences
            // everything after it.
            in_code = !in_code;
            continue;
        }
        if (in_code || t.isEmpty() || is_unspoken(raw, t))
            continue;
        for (const QString& sentence : split(clean(without_markers(t)))) {
            for (const QString& piece : chop(sentence)) {
                if (speakable(piece))
                    out.append(piece);
            }
        }
    }
    return out;
}

QString SpeechText::clean(const QString& line) {
    static const QRegularExpression image(QStringLiteral("!\\[[^\\]]*\\]\\([^)]*\\)"));
    static const QRegularExpression link(QStringLiteral("\\[([^\\]]+)\\]\\([^)]*\\)"));
    static const QRegularExpression code(QStringLiteral("`([^`]+)`"));
    static const QRegularExpression web = unicode_re(QStringLiteral("https?://\\S*"));
    static const QRegularExpression path(QStringLiteral(
        "(?:~|\\.\\.|\\.)?/?(?:[A-Za-z0-9_.@-]+/)+([A-Za-z0-9_.@-]*[A-Za-z][A-Za-z0-9_.@-]*)"));
    static const QRegularExpression emphasis =
        unicode_re(QStringLiteral("(?<![\\w*])\\*([^\\s*](?:[^*]*[^\\s*])?)\\*(?![\\w*])"));
    static const QRegularExpression spaces = unicode_re(QStringLiteral("\\s{2,}"));

    QString s = line;
    // Images go before links, because the link pattern also fits the part after the "!" and would
    // leave the alternative text behind. Links go before bare addresses, because the address
    // pattern runs to the next blank and would swallow the link's closing bracket.
    s.remove(image);
    s.replace(link, QStringLiteral("\\1"));

    QString spans;
    qsizetype from = 0;
    // The spans are rebuilt by hand since code_span() computes each replacement; `from` marks the
    // end of the text copied so far.
    for (auto it = code.globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        spans += QStringView(s).mid(from, m.capturedStart() - from);
        spans += code_span(m.captured(1));
        from = m.capturedEnd();
    }
    spans += QStringView(s).mid(from);
    s = spans;

    s.remove(web);
    // Keeps the last part of a path: "src/world/a.cpp" becomes "a.cpp". That part must hold a
    // letter, so "24/7" stays. Addresses have to be gone by now, or their tails would be kept as
    // file names.
    s.replace(path, QStringLiteral("\\1"));
    s.remove(QLatin1String("**"));
    s.remove(QLatin1String("__"));
    s.remove(QLatin1String("~~"));
    // The double stars are gone, so only single ones are left to pair up: "*now*" becomes "now",
    // while "2 * 3 * 4" keeps its stars because of the blanks inside.
    s.replace(emphasis, QStringLiteral("\\1"));
    // Runs last, as the removals above can leave two blanks side by side.
    s.replace(spaces, QStringLiteral(" "));
    return s.trimmed();
}

QStringList SpeechText::split(const QString& line) {
    QStringList out;
    const auto add = [&out](const QString& sentence) {
        const QString t = sentence.trimmed();
        if (!t.isEmpty())
            out.append(t);
    };
    const qsizetype n = line.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        if (!is_ender(line[i])) {
            ++i;
            continue;
        }
        // A run such as "?!" or "..." counts as one end, and closing quotes or brackets after it
        // stay with the sentence: "(Yes.) Go" gives "(Yes.)" and "Go".
        qsizetype j = i;
        while (j < n && is_ender(line[j]))
            ++j;
        qsizetype k = j;
        while (k < n && is_closer(line[k]))
            ++k;
        if (k < n && !line[k].isSpace()) {
            i = j; // 1.5, e.g.x: an ender inside a word ends nothing
            continue;
        }
        while (k < n && line[k].isSpace())
            ++k;
        add(line.mid(start, k - start));
        start = i = k;
    }
    // Text after the last end is a sentence too; add() drops it when nothing is left.
    add(line.mid(start));
    return out;
}

QStringList SpeechText::chop(const QString& sentence) {
    // Positions count characters (code points), so a cut never splits a surrogate pair. The rest
    // after each cut is the text from `start` on: the sentence's end is trimmed already, and the
    // white space at the rest's start is stepped over.
    QStringList out;
    const QList<uint> ucs = sentence.trimmed().toUcs4();
    const auto* u = reinterpret_cast<const char32_t*>(ucs.constData());
    const qsizetype n = ucs.size();
    qsizetype start = 0;
    while (n - start > MAX_SENTENCE_LENGTH) {
        const char32_t* s = u + start;
        qsizetype cut = -1;
        // `p` stops two short of the end so that s[p + 1] stays inside the text. Searching
        // backwards finds the last fitting comma, which makes the piece as long as possible.
        for (qsizetype p = std::min<qsizetype>(MAX_SENTENCE_LENGTH, n - start - 2); p >= MIN_CHOP_AT; --p) {
            if (s[p] == U',' && s[p + 1] == U' ') {
                cut = p;
                break;
            }
        }
        // Tried only when no comma fits; the loop ends at the first blank it meets from the right.
        for (qsizetype p = MAX_SENTENCE_LENGTH; cut < 0 && p >= MIN_CHOP_AT; --p) {
            if (s[p] == U' ')
                cut = p;
        }
        // With neither comma nor blank, the text is cut in mid-word.
        if (cut < 0)
            cut = MAX_SENTENCE_LENGTH;
        const QString piece = QString::fromUcs4(s, cut + 1).trimmed();
        if (!piece.isEmpty())
            out.append(piece);
        // `cut` is the index of the last character taken, so a comma at 50 gives a piece of 51
        // characters and the rest starts at 51. `start` grows on each round, which ends the loop.
        start += cut + 1;
        while (start < n && QChar::isSpace(u[start]))
            ++start;
    }
    if (start < n)
        out.append(QString::fromUcs4(u + start, n - start));
    return out;
}

QString SpeechText::cut_line(const QString& line, int max) {
    const QString cut = PeerText::cut(line, max);
    if (cut == line)
        return line;
    QString kept = cut.chopped(1); // the ellipsis
    // Goes back to the last blank so that no word is left half cut: with 50 characters kept and a
    // blank at 45, 45 remain. With no blank from MIN_CHOP_AT on, the cut stays where it was.
    for (qsizetype i = kept.size() - 1; i >= MIN_CHOP_AT; --i) {
        if (kept.at(i).isSpace()) {
            kept.truncate(i);
            break;
        }
    }
    // Keeps the ellipsis from following a comma or a blank.
    while (!kept.isEmpty() && (kept.back().isSpace() || kept.back() == u','))
        kept.chop(1);
    return kept + QChar(PeerText::MORE);
}
