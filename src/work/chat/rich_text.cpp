#include "work/chat/rich_text.h"

#include "work/viewer/markdown.h"

#include <QList>

#include <optional>

namespace {

using namespace Qt::StringLiterals;

const QString LEFT_BRACKET = u"["_s;
const QString RIGHT_BRACKET = u"]"_s;

enum class Kind { Text, Break, Open, Close };
enum class Tag { None, B, I, S, Code, Color, BgColor, FontSize, Url, Table, Cell };

struct Token {
    Kind kind = Kind::Text;
    Tag tag = Tag::None;
    QStringView source; // the text as it came (escaped); what a literal token shows
    QString html;       // the opening HTML of an Open token
    int columns = 0;    // of a table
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

// The monospace font's families for a <font face>, as a list Qt's HTML reader splits at its commas.
QString code_families() {
    QStringList families;
    for (const QString& family : Markdown::mono_font().families())
        if (!family.contains(u',') && !family.contains(u'"'))
            families << family;
    families << u"monospace"_s;
    return families.join(u',');
}

// "[cell padding=l,t,r,b bg=#…]" as its <td>; an empty text for an option we do not know.
QString cell_html(QStringView options) {
    QString bg;
    QString style;
    for (const QStringView option : options.split(u' ', Qt::SkipEmptyParts)) {
        if (option.startsWith(u"bg=") && hex_colour(option.mid(3))) {
            bg = u" bgcolor=\""_s + option.mid(3) + u'"';
            continue;
        }
        if (option.startsWith(u"padding=")) {
            const QList<QStringView> sides = option.mid(8).split(u',');
            if (sides.size() != 4)
                return {};
            static const char* const NAMES[] = {"left", "top", "right", "bottom"};
            for (int s = 0; s < 4; ++s) {
                const int px = bounded_int(sides.at(s), 0, 100);
                if (px < 0)
                    return {};
                style += u"padding-"_s + QLatin1String(NAMES[s]) + u':' + QString::number(px) + u"px;"_s;
            }
            continue;
        }
        return {};
    }
    return u"<td"_s + bg + (style.isEmpty() ? QString() : u" style=\""_s + style + u'"') + u'>';
}

// One tag's content (between "[" and "]") as a token; none when it is no tag of ours.
std::optional<Token> tag_token(QStringView c) {
    // Attributes rather than style rules where Qt's reader has them: they cost a fraction to read.
    static const QString CODE_OPEN = u"<code><font face=\""_s + code_families() + u"\">"_s;
    auto open = [](Tag tag, QString html) { return Token{Kind::Open, tag, {}, std::move(html), 0}; };
    auto close = [](Tag tag) { return Token{Kind::Close, tag, {}, {}, 0}; };
    if (c == u"lb")
        return Token{Kind::Text, Tag::None, LEFT_BRACKET, {}, 0};
    if (c == u"rb")
        return Token{Kind::Text, Tag::None, RIGHT_BRACKET, {}, 0};
    if (c == u"b")
        return open(Tag::B, u"<b>"_s);
    if (c == u"i")
        return open(Tag::I, u"<i>"_s);
    if (c == u"s")
        return open(Tag::S, u"<s>"_s);
    if (c == u"code")
        return open(Tag::Code, CODE_OPEN);
    if (c.startsWith(u"color=") && hex_colour(c.mid(6)))
        return open(Tag::Color, u"<font color=\""_s + c.mid(6) + u"\">"_s);
    if (c.startsWith(u"bgcolor=") && hex_colour(c.mid(8)))
        return open(Tag::BgColor, u"<span style=\"background-color:"_s + c.mid(8) + u"\">"_s);
    if (c.startsWith(u"font_size=")) {
        const int px = bounded_int(c.mid(10), 1, 400);
        if (px > 0)
            return open(Tag::FontSize, u"<span style=\"font-size:"_s + QString::number(px) + u"px\">"_s);
        return std::nullopt;
    }
    if (c.startsWith(u"url=") && c.size() > 4)
        return open(Tag::Url, u"<a href=\""_s + c.mid(4) + u"\">"_s); // escaped with the rest of the text
    if (c.startsWith(u"table=")) {
        const int columns = bounded_int(c.mid(6), 1, 100);
        if (columns > 0)
            return Token{Kind::Open, Tag::Table, {}, {}, columns};
        return std::nullopt;
    }
    if (c == u"cell" || c.startsWith(u"cell ")) {
        QString td = cell_html(c.mid(4));
        if (td.isEmpty())
            return std::nullopt;
        return open(Tag::Cell, std::move(td));
    }
    static const struct {
        const char16_t* name;
        Tag tag;
    } CLOSERS[] = {{u"/b", Tag::B},         {u"/i", Tag::I},           {u"/s", Tag::S},
                   {u"/code", Tag::Code},   {u"/color", Tag::Color},   {u"/bgcolor", Tag::BgColor},
                   {u"/font_size", Tag::FontSize}, {u"/url", Tag::Url}, {u"/table", Tag::Table},
                   {u"/cell", Tag::Cell}};
    for (const auto& closer : CLOSERS)
        if (c == QStringView(closer.name))
            return close(closer.tag);
    return std::nullopt;
}

QList<Token> tokens_of(const QString& text) {
    QList<Token> tokens;
    const qsizetype n = text.size();
    qsizetype text_from = 0;
    auto flush = [&](qsizetype to) {
        if (to > text_from)
            tokens.append({Kind::Text, Tag::None, QStringView(text).mid(text_from, to - text_from), {}, 0});
    };
    qsizetype next_close = -1; // the first "]" at or after the current "[", kept while it lies ahead
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = text.at(i);
        if (ch == u'\n') {
            flush(i);
            tokens.append({Kind::Break, Tag::None, QStringView(text).mid(i, 1), {}, 0});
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

QString closing_html(Tag tag) {
    switch (tag) {
    case Tag::B:
        return u"</b>"_s;
    case Tag::I:
        return u"</i>"_s;
    case Tag::S:
        return u"</s>"_s;
    case Tag::Code:
        return u"</font></code>"_s;
    case Tag::Color:
        return u"</font>"_s;
    case Tag::Url:
        return u"</a>"_s;
    default:
        return u"</span>"_s;
    }
}

void emit_range(const QList<Token>& tokens, qsizetype from, qsizetype to, QString& out);

void emit_table(const QList<Token>& tokens, const Unit& unit, QString& out) {
    const int columns = tokens.at(unit.table).columns;
    if (unit.cells.isEmpty())
        return;
    out += u"<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\">"_s;
    qsizetype k = 0;
    for (const Cell& cell : unit.cells) {
        if (k % columns == 0)
            out += u"<tr>"_s;
        out += tokens.at(cell.open).html;
        emit_range(tokens, cell.from, cell.to, out);
        out += u"</td>"_s;
        if (++k % columns == 0)
            out += u"</tr>"_s;
    }
    if (k % columns != 0) {
        for (; k % columns != 0; ++k)
            out += u"<td></td>"_s;
        out += u"</tr>"_s;
    }
    out += u"</table>"_s;
}

// One container: its tables found, its inline tags paired, then written out.
void emit_range(const QList<Token>& tokens, qsizetype from, qsizetype to, QString& out) {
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

    QList<qsizetype> active; // the open tags being written, outermost first (token indices)
    auto close_all = [&](qsizetype keep) {
        for (qsizetype s = active.size() - 1; s >= keep; --s)
            out += closing_html(tokens.at(active.at(s)).tag);
    };
    auto reopen = [&](qsizetype from_slot) {
        for (qsizetype s = from_slot; s < active.size(); ++s)
            out += tokens.at(active.at(s)).html;
    };
    for (qsizetype u = 0; u < units.size(); ++u) {
        const Unit& unit = units.at(u);
        if (unit.token < 0) {
            // A table is a block of its own: the open tags pause around it.
            close_all(0);
            emit_table(tokens, unit, out);
            reopen(0);
            continue;
        }
        const Token& t = tokens.at(unit.token);
        if (unit.literal || t.kind == Kind::Text) {
            out += t.source;
        } else if (t.kind == Kind::Break) {
            // The line feeds that set a table on its own line; the table's block already does that.
            if (!is_table(u - 1) && !is_table(u + 1))
                out += u"<br>"_s;
        } else if (t.kind == Kind::Open) {
            if (active.size() >= MAX_DEPTH) {
                // Deeper than any text of ours goes: shown as written, so crossing tags cost at most
                // MAX_DEPTH to reopen.
                out += t.source;
                units[unit.partner].literal = true;
                continue;
            }
            out += t.html;
            active.append(unit.token);
        } else {
            qsizetype s = active.size() - 1;
            while (tokens.at(active.at(s)).tag != t.tag)
                --s;
            close_all(s);
            active.remove(s);
            reopen(s);
        }
    }
    close_all(0);
}

} // namespace

QString RichText::to_html(const QString& bb) {
    const QString text = bb.toHtmlEscaped();
    const QList<Token> tokens = tokens_of(text);
    QString out;
    out.reserve(text.size() + text.size() / 2 + 64);
    out += u"<body style=\"white-space:pre-wrap\">"_s;
    emit_range(tokens, 0, tokens.size(), out);
    out += u"</body>"_s;
    return out;
}

