#include "work/chat/rich_text.h"

#include "work/viewer/markdown.h"

#include <QBrush>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QPalette>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <array>
#include <optional>
#include <unordered_map>

namespace {

using namespace Qt::StringLiterals;

const QString LEFT_BRACKET = u"["_s;
const QString RIGHT_BRACKET = u"]"_s;

enum class Kind { Text, Break, Open, Close };
enum class Tag { None, B, I, S, Code, Color, BgColor, FontSize, Url, Table, Cell };

struct Token {
    Kind kind = Kind::Text;
    Tag tag = Tag::None;
    QStringView source; // the text as it came; what a literal token shows
    QStringView target; // of a link
    QColor colour;      // of a colour, a background or a cell
    int number = 0;     // the pixel size of a font size, the columns of a table
    std::array<int, 4> padding{-1, -1, -1, -1}; // of a cell, left, top, right, bottom; -1 for none
};

// A table's cells: the token ranges inside each [cell]…[/cell], with the cell's opening token.
struct Cell {
    qsizetype open = 0;
    qsizetype from = 0;
    qsizetype to = 0;
};

// What one container (the whole text, or a cell) is made of: single tokens and whole tables.
struct Unit {
    qsizetype token = -1; // a single token, or -1 for a table
    qsizetype table = -1; // the table's opening token
    QList<Cell> cells;
    bool literal = false; // a tag shown as text
    qsizetype partner = -1; // an opening tag's closing unit
};

// The most tags open at once; the markdown renderer's deepest text has about ten.
constexpr qsizetype MAX_DEPTH = 32;

bool hex_colour(QStringView v) {
    if (!v.startsWith(u'#') || (v.size() != 4 && v.size() != 7))
        return false;
    for (const QChar c : v.mid(1))
        if (!c.isDigit() && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F'))
            return false;
    return true;
}

int bounded_int(QStringView v, int low, int high) {
    bool ok = false;
    const int n = v.toInt(&ok);
    for (const QChar c : v)
        if (!c.isDigit())
            return -1; // no sign, no blanks
    return ok && n >= low && n <= high ? n : -1;
}

// The families of code text: the monospace font's, then the font configuration's own alias.
const QStringList& code_families() {
    static const QStringList families = Markdown::mono_font().families() << u"monospace"_s;
    return families;
}

// "[cell padding=l,t,r,b bg=#…]" as its token; none for an option we do not know.
std::optional<Token> cell_token(QStringView options) {
    Token cell{Kind::Open, Tag::Cell};
    for (const QStringView option : options.split(u' ', Qt::SkipEmptyParts)) {
        if (option.startsWith(u"bg=") && hex_colour(option.mid(3))) {
            cell.colour = QColor::fromString(option.mid(3));
            continue;
        }
        if (option.startsWith(u"padding=")) {
            const QList<QStringView> sides = option.mid(8).split(u',');
            if (sides.size() != 4)
                return std::nullopt;
            for (int s = 0; s < 4; ++s) {
                cell.padding[s] = bounded_int(sides.at(s), 0, 100);
                if (cell.padding[s] < 0)
                    return std::nullopt;
            }
            continue;
        }
        return std::nullopt;
    }
    return cell;
}

// One tag's content (between "[" and "]") as a token; none when it is no tag of ours.
std::optional<Token> tag_token(QStringView c) {
    auto open = [](Tag tag) { return Token{Kind::Open, tag}; };
    if (c == u"lb")
        return Token{Kind::Text, Tag::None, LEFT_BRACKET};
    if (c == u"rb")
        return Token{Kind::Text, Tag::None, RIGHT_BRACKET};
    if (c == u"b")
        return open(Tag::B);
    if (c == u"i")
        return open(Tag::I);
    if (c == u"s")
        return open(Tag::S);
    if (c == u"code")
        return open(Tag::Code);
    if (c.startsWith(u"color=") && hex_colour(c.mid(6))) {
        Token t = open(Tag::Color);
        t.colour = QColor::fromString(c.mid(6));
        return t;
    }
    if (c.startsWith(u"bgcolor=") && hex_colour(c.mid(8))) {
        Token t = open(Tag::BgColor);
        t.colour = QColor::fromString(c.mid(8));
        return t;
    }
    if (c.startsWith(u"font_size=")) {
        const int px = bounded_int(c.mid(10), 1, 400);
        if (px < 0)
            return std::nullopt;
        Token t = open(Tag::FontSize);
        t.number = px;
        return t;
    }
    if (c.startsWith(u"url=") && c.size() > 4) {
        Token t = open(Tag::Url);
        t.target = c.mid(4);
        return t;
    }
    if (c.startsWith(u"table=")) {
        const int columns = bounded_int(c.mid(6), 1, 100);
        if (columns < 0)
            return std::nullopt;
        Token t = open(Tag::Table);
        t.number = columns;
        return t;
    }
    if (c == u"cell" || c.startsWith(u"cell "))
        return cell_token(c.mid(4));
    static const struct {
        const char16_t* name;
        Tag tag;
    } CLOSERS[] = {{u"/b", Tag::B},         {u"/i", Tag::I},           {u"/s", Tag::S},
                   {u"/code", Tag::Code},   {u"/color", Tag::Color},   {u"/bgcolor", Tag::BgColor},
                   {u"/font_size", Tag::FontSize}, {u"/url", Tag::Url}, {u"/table", Tag::Table},
                   {u"/cell", Tag::Cell}};
    for (const auto& closer : CLOSERS)
        if (c == QStringView(closer.name))
            return Token{Kind::Close, closer.tag};
    return std::nullopt;
}

QList<Token> tokens_of(const QString& text) {
    QList<Token> tokens;
    const qsizetype n = text.size();
    qsizetype text_from = 0;
    auto flush = [&](qsizetype to) {
        if (to > text_from)
            tokens.append({Kind::Text, Tag::None, QStringView(text).mid(text_from, to - text_from)});
    };
    qsizetype next_close = -1; // the first "]" at or after the current "[", kept while it lies ahead
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = text.at(i);
        if (ch == u'\n') {
            flush(i);
            tokens.append({Kind::Break, Tag::None, QStringView(text).mid(i, 1)});
            text_from = ++i;
            continue;
        }
        if (ch != u'[') {
            ++i;
            continue;
        }
        if (next_close <= i)
            next_close = text.indexOf(u']', i + 1);
        if (next_close < 0)
            break; // no "]" ahead: the rest is text
        const QStringView content = QStringView(text).mid(i + 1, next_close - i - 1);
        // Only a link target may hold a "["; elsewhere the first "[" is text and the next one may open
        // the tag.
        if (!content.startsWith(u"url=") && content.contains(u'[')) {
            ++i;
            continue;
        }
        std::optional<Token> token = tag_token(content);
        if (!token) {
            ++i;
            continue;
        }
        flush(i);
        if (token->kind != Kind::Text) // [lb] and [rb] show their bracket, not their own text
            token->source = QStringView(text).mid(i, next_close - i + 1);
        tokens.append(std::move(*token));
        i = next_close + 1;
        text_from = i;
    }
    flush(n);
    return tokens;
}

bool blank(const Token& t) {
    return t.kind == Kind::Break || (t.kind == Kind::Text && t.source.trimmed().isEmpty());
}

bool is(const Token& t, Kind kind, Tag tag) { return t.kind == kind && t.tag == tag; }

// The table opened at `at`, when it holds nothing but cells (blanks between them allowed) up to its
// "[/table]"; `end` is set one past that.
std::optional<QList<Cell>> table_cells(const QList<Token>& tokens, qsizetype at, qsizetype to, qsizetype& end) {
    QList<Cell> cells;
    qsizetype m = at + 1;
    while (m < to) {
        const Token& t = tokens.at(m);
        if (blank(t)) {
            ++m;
        } else if (is(t, Kind::Close, Tag::Table)) {
            end = m + 1;
            return cells;
        } else if (is(t, Kind::Open, Tag::Cell)) {
            qsizetype p = m + 1;
            while (p < to && !is(tokens.at(p), Kind::Close, Tag::Cell)) {
                const Tag tag = tokens.at(p).tag;
                if (tag == Tag::Table || tag == Tag::Cell)
                    return std::nullopt;
                ++p;
            }
            if (p >= to)
                return std::nullopt;
            cells.append({m, m + 1, p});
            m = p + 1;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// True when ASCII text of this font shows the same without the shaper: the font is of fixed pitch over
// ASCII, and every pair of the characters that fonts kern or join (punctuation, the letters of the usual
// kerning pairs, digits) and a few runs that fonts with programming ligatures join come out as the same
// glyphs at the same places either way. Asked once per font for the life of the app.
bool ascii_needs_no_shaping(const QFont& font) {
    static QHash<QString, bool> known;
    const QString key = font.key() + u'|' + font.families().join(u',');
    if (const auto it = known.constFind(key); it != known.cend())
        return *it;
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(u' ');
    for (char16_t c = 0x21; c < 0x7f; ++c) {
        if (metrics.horizontalAdvance(QChar(c)) != advance) {
            known.insert(key, false); // not of fixed pitch over ASCII: may kern any pair
            return false;
        }
    }
    static const QString chars = u"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ 01AFLPTVWYafijlrtvwxy"_s;
    QString probe;
    for (const QChar a : chars)
        for (const QChar b : chars) {
            probe += a;
            probe += b;
        }
    probe += u" www ... === !== <=> >>= <<= /// ::: ||| &&& ~~~ --- +++ *** ### ffi ffl 0x0 "_s;
    const auto glyphs = [&probe](const QFont& f) {
        QTextLayout layout(probe, f);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        return layout.glyphRuns();
    };
    QFont plain = font;
    plain.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    const QList<QGlyphRun> shaped = glyphs(font);
    const QList<QGlyphRun> unshaped = glyphs(plain);
    bool same = shaped.size() == unshaped.size();
    for (qsizetype r = 0; same && r < shaped.size(); ++r)
        same = shaped.at(r).glyphIndexes() == unshaped.at(r).glyphIndexes() &&
               shaped.at(r).positions() == unshaped.at(r).positions();
    known.insert(key, same);
    return same;
}

// Printable ASCII, tabs and line breaks: nothing a shaper has to join, reorder or place on another.
bool plain_ascii(QStringView text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 || u > 0x7e) && u != u'\t' && u != QChar::LineSeparator)
            return false;
    }
    return true;
}

// Writes text runs through one cursor, each run in the look of the tags open over it.
class Writer {
public:
    Writer(QTextDocument& doc, const RichText::Style& style) : _cursor(&doc), _style(style) {
        _link = style.link.isValid() ? QBrush(style.link) : QGuiApplication::palette().link();
        _default_font = doc.defaultFont();
        _looks.append(&*_known.emplace(QString(), Look{}).first);
    }

    QTextCursor& cursor() { return _cursor; }

    void text(QStringView text) { _run += text; }
    void line_break() { _run += QChar::LineSeparator; }

    // The look of the text from here on: the container's own, then each open tag's, outermost first.
    // Each look is kept under the text of the tags it is made of (in this text, with this style, those
    // tags make that look and no other), so a look met again costs no format work, and one look is one
    // format whose hash is made once.
    void set_look(const QList<Token>& tokens, const QList<qsizetype>& active) {
        qsizetype same = 0;
        while (same < active.size() && same < _applied.size() && active.at(same) == _applied.at(same))
            ++same;
        if (same == active.size() && same == _applied.size())
            return;
        flush();
        _applied.resize(same);
        _looks.resize(same + 1);
        for (qsizetype k = same; k < active.size(); ++k) {
            const Token& t = tokens.at(active.at(k));
            QString key = _looks.back()->first + t.source;
            auto it = _known.find(key);
            if (it == _known.end()) {
                Look look = _looks.back()->second;
                look.ascii = {};
                look.ascii_known = false;
                look.unshaped = false;
                apply(t, look);
                it = _known.emplace(std::move(key), std::move(look)).first;
            }
            _applied.append(active.at(k));
            _looks.append(&*it);
        }
    }
    void flush() {
        if (_run.isEmpty())
            return;
        Look& look = _looks.back()->second;
        if (!look.code) {
            _cursor.insertText(_run, look.format);
            _run.clear();
            return;
        }
        // Code: its lines of plain ASCII go without the shaper when that shows them the same, which
        // spares the layout most of its work on code blocks.
        if (!look.ascii_known) {
            look.ascii_known = true;
            if (ascii_needs_no_shaping(look.format.font().resolve(_default_font))) {
                look.ascii = look.format;
                look.ascii.setFontStyleStrategy(QFont::PreferNoShaping);
                look.unshaped = true;
            }
        }
        if (!look.unshaped) {
            _cursor.insertText(_run, look.format);
            _run.clear();
            return;
        }
        const QStringView run(_run);
        qsizetype from = 0;
        qsizetype at = 0;
        bool plain = true;
        while (at < run.size()) {
            qsizetype end = run.indexOf(QChar::LineSeparator, at);
            end = end < 0 ? run.size() : end + 1;
            const bool line_plain = plain_ascii(run.mid(at, end - at));
            if (at > from && line_plain != plain) {
                _cursor.insertText(run.mid(from, at - from).toString(), plain ? look.ascii : look.format);
                from = at;
            }
            plain = line_plain;
            at = end;
        }
        _cursor.insertText(from == 0 ? _run : run.mid(from).toString(), plain ? look.ascii : look.format);
        _run.clear();
    }

private:
    struct Look {
        QTextCharFormat format;
        QTextCharFormat ascii; // of code lines of plain ASCII, when `unshaped`
        bool ascii_known = false;
        bool unshaped = false;
        bool code = false;
    };

    void apply(const Token& t, Look& look) {
        QTextCharFormat& format = look.format;
        switch (t.tag) {
        case Tag::B:
            format.setFontWeight(QFont::Bold);
            if (!_style.bold_families.isEmpty())
                format.setFontFamilies(_style.bold_families);
            break;
        case Tag::I:
            format.setFontItalic(true);
            break;
        case Tag::S:
            format.setFontStrikeOut(true);
            break;
        case Tag::Code:
            format.setFontFamilies(code_families());
            if (_style.code_px > 0)
                format.setProperty(QTextFormat::FontPixelSize, _style.code_px);
            look.code = true;
            break;
        case Tag::Color:
            format.setForeground(t.colour);
            break;
        case Tag::BgColor:
            format.setBackground(t.colour);
            break;
        case Tag::FontSize:
            format.setProperty(QTextFormat::FontPixelSize, t.number);
            break;
        case Tag::Url:
            format.setAnchor(true);
            format.setAnchorHref(t.target.toString());
            format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
            format.setForeground(_link);
            break;
        default:
            break;
        }
    }

    QTextCursor _cursor;
    const RichText::Style& _style;
    QBrush _link;
    QFont _default_font;
    struct Hash {
        size_t operator()(const QString& s) const { return qHash(s); }
    };
    std::unordered_map<QString, Look, Hash> _known; // by the text of the tags that make them
    QList<qsizetype> _applied; // the open tags (token indices) that _looks was made of
    QList<std::pair<const QString, Look>*> _looks; // the container's look, then one per open tag
    QString _run;
};

void write_range(const QList<Token>& tokens, qsizetype from, qsizetype to, Writer& out);

// A table on lines of its own: it is set where the text so far ends, and the text after it goes on in
// the paragraph after it.
void write_table(const QList<Token>& tokens, const Unit& unit, Writer& out) {
    if (unit.cells.isEmpty())
        return;
    const int columns = tokens.at(unit.table).number;
    const int rows = int((unit.cells.size() + columns - 1) / columns);
    out.flush();
    QTextTableFormat format;
    format.setBorder(0);
    format.setMargin(0);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    QTextCursor& cursor = out.cursor();
    QTextTable* table = cursor.insertTable(rows, columns, format);
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    for (int k = 0; k < rows * columns; ++k) {
        QTextTableCell cell = table->cellAt(k / columns, k % columns);
        cursor = cell.firstCursorPosition();
        cursor.setBlockFormat(left);
        if (k >= unit.cells.size())
            continue; // the empty cells that fill the last row
        const Token& open = tokens.at(unit.cells.at(k).open);
        if (open.colour.isValid() || open.padding[0] >= 0) {
            QTextTableCellFormat look = cell.format().toTableCellFormat();
            if (open.colour.isValid())
                look.setBackground(open.colour);
            if (open.padding[0] >= 0) {
                look.setLeftPadding(open.padding[0]);
                look.setTopPadding(open.padding[1]);
                look.setRightPadding(open.padding[2]);
                look.setBottomPadding(open.padding[3]);
            }
            cell.setFormat(look);
        }
        write_range(tokens, unit.cells.at(k).from, unit.cells.at(k).to, out);
        out.flush();
    }
    cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
}

// One container: its tables found, its inline tags paired, then written out.
void write_range(const QList<Token>& tokens, qsizetype from, qsizetype to, Writer& out) {
    QList<Unit> units;
    units.reserve(to - from);
    for (qsizetype k = from; k < to; ++k) {
        const Token& t = tokens.at(k);
        if (is(t, Kind::Open, Tag::Table)) {
            qsizetype end = k + 1;
            if (std::optional<QList<Cell>> cells = table_cells(tokens, k, to, end)) {
                units.append({-1, k, std::move(*cells), false});
                k = end - 1;
                continue;
            }
        }
        // A table or cell tag outside a whole table is text.
        const bool stray = (t.kind == Kind::Open || t.kind == Kind::Close) && (t.tag == Tag::Table || t.tag == Tag::Cell);
        units.append({k, -1, {}, stray});
    }

    // Pairing: a closing tag takes the innermost open tag of its kind; whatever is left open at the end
    // of the container, and every closing tag without its opening one, is text.
    QList<qsizetype> open[int(Tag::Cell) + 1];
    for (qsizetype u = 0; u < units.size(); ++u) {
        Unit& unit = units[u];
        if (unit.token < 0 || unit.literal)
            continue;
        const Token& t = tokens.at(unit.token);
        QList<qsizetype>& kind = open[int(t.tag)];
        if (t.kind == Kind::Open) {
            kind.append(u);
        } else if (t.kind == Kind::Close) {
            if (kind.isEmpty()) {
                unit.literal = true;
            } else {
                units[kind.back()].partner = u;
                kind.removeLast();
            }
        }
    }
    for (const QList<qsizetype>& kind : open)
        for (const qsizetype u : kind)
            units[u].literal = true;

    auto is_table = [&](qsizetype u) { return u >= 0 && u < units.size() && units.at(u).token < 0; };

    QList<qsizetype> active; // the open tags, outermost first (token indices)
    out.set_look(tokens, active);
    for (qsizetype u = 0; u < units.size(); ++u) {
        const Unit& unit = units.at(u);
        if (unit.token < 0) {
            // A table is a block of its own: its cells start from their own look, not from the tags
            // open around it.
            write_table(tokens, unit, out);
            out.set_look(tokens, active);
            continue;
        }
        const Token& t = tokens.at(unit.token);
        if (unit.literal || t.kind == Kind::Text) {
            out.text(t.source);
        } else if (t.kind == Kind::Break) {
            // The line feeds that set a table on its own line; the table's block already does that.
            if (!is_table(u - 1) && !is_table(u + 1))
                out.line_break();
        } else if (t.kind == Kind::Open) {
            if (active.size() >= MAX_DEPTH) {
                // Deeper than any text of ours goes: shown as written.
                out.text(t.source);
                units[unit.partner].literal = true;
                continue;
            }
            active.append(unit.token);
            out.set_look(tokens, active);
        } else {
            qsizetype s = active.size() - 1;
            while (tokens.at(active.at(s)).tag != t.tag)
                --s;
            active.remove(s);
            out.set_look(tokens, active);
        }
    }
    out.flush();
}

} // namespace

void RichText::fill(QTextDocument& doc, const QString& bb, const Style& style) {
    const QList<Token> tokens = tokens_of(bb);
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    {
        Writer out(doc, style);
        out.cursor().beginEditBlock();
        write_range(tokens, 0, tokens.size(), out);
        out.cursor().endEditBlock();
    }
    doc.setUndoRedoEnabled(undo);
}
