#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

// Markdown as the agents write it, turned into the rich-text labels' BBCode-style markup; and the
// monospace font of every code display.
//
// The conversion is line-oriented and stateless: every source line becomes one output line (lines are
// never joined into paragraphs), except that a fenced code block and a whole table each become one
// piece. Every literal "[" of the source that reaches the output is written "[lb]", except inside a link
// target, where only "]" ("%5D") and blanks ("%20") are encoded; nothing else is escaped (RichText::fill
// reads no other markup, so the rest shows as written).
//
// The laptop viewer offers markdown_to_bbcode and mono_font as its own static operations; the rest is
// reachable here for tests and the debug hooks.
class Markdown {
public:
    // The system families tried, in this order, for the monospace font.
    static inline const QStringList MONO_FONTS = {
        QStringLiteral("Menlo"),
        QStringLiteral("Consolas"),
        QStringLiteral("D2Coding"),
        QStringLiteral("Noto Sans Mono CJK KR"),
        QStringLiteral("Droid Sans Mono"),
        QStringLiteral("monospace"),
    };
    // The app's own copy of the monospace font, when it is shipped with the assets.
    static inline const QString MONO_FONT_FILE = QStringLiteral(":/assets/fonts/D2Coding.ttf");
    // The same font as the Debian package fonts-naver-d2coding installs it.
    static inline const QString MONO_FONT_SYSTEM_DIR = QStringLiteral("/usr/share/fonts/truetype/naver-d2coding");
    static inline const QString MONO_FAMILY = QStringLiteral("D2Coding");

    static constexpr const char* FILE_LINK_COLOR = "#9be39b";
    static constexpr const char* WEB_LINK_COLOR = "#7cc4ff";
    static constexpr const char* HEAD_CELL_BG = "#262c3a";
    static constexpr const char* ODD_ROW_BG = "#20263a";
    static constexpr const char* EVEN_ROW_BG = "#1a1f2a";
    // Addresses shown as their own label are cut to LABEL_CUT characters and "…" past LABEL_MAX.
    static constexpr int LABEL_MAX = 48;
    static constexpr int LABEL_CUT = 46;

    // The block pass: the whole Markdown text to markup. With `files`, relative file paths become file
    // links ("file:" and the path as written).
    [[nodiscard]] static QString markdown_to_bbcode(const QString& text, bool files = false);
    // The inline pass over one line or table cell that is not code: links, addresses, file paths, code
    // spans, bold, italic and strike.
    [[nodiscard]] static QString _md_inline(const QString& line, bool files = false);
    // One table line's cell texts, trimmed (a "|" inside a code span splits too).
    [[nodiscard]] static QStringList _md_cells(const QString& line);
    // Rows of cells (the head first) as one table piece, as wide as the widest row.
    [[nodiscard]] static QString _md_table(const QList<QStringList>& rows, bool files);
    // True when the text begins with "https://" or "http://" (case-sensitive).
    [[nodiscard]] static bool _web_url(const QString& text);

    // The monospace font of code spans, code blocks, the folder list, the terminal capture and the work
    // labels: D2Coding with the first other family of MONO_FONTS the system has as its fallback, or
    // that system family alone without D2Coding. Made on the first call and kept for the life of the
    // app; needs a QGuiApplication. Its size is left to the caller.
    [[nodiscard]] static const QFont& mono_font();
};
