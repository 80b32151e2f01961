#include "work/viewer/markdown.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

// Links are parked in the line as PARK_OPEN, their number, PARK_CLOSE while later steps search the rest
// of the line, and their targets stay parked the same way until emphasis is done, so nothing of ours
// ever formats inside a link target. Both characters are removed from the input first.
constexpr QChar PARK_OPEN = QChar(0x01);
constexpr QChar PARK_CLOSE = QChar(0x02);

const QString FENCE = u"```"_s;
const QString LB = u"[lb]"_s;
const int HEADING_SIZES[] = {24, 21, 18, 16, 15, 15};

struct Link {
    QString label;
    QString target;
    bool file = false;
};

QString without_park(const QString& text) {
    if (!text.contains(PARK_OPEN) && !text.contains(PARK_CLOSE))
        return text;
    QString out = text;
    out.remove(PARK_OPEN);
    out.remove(PARK_CLOSE);
    return out;
}

QString escape_lb(QString text) { return text.replace(u'[', LB); }

QString park(qsizetype n) { return PARK_OPEN + QString::number(n) + PARK_CLOSE; }

// One replacement inside a match: `length` characters from the match's start become `text`; a
// replacement with a negative length leaves the match as it is.
struct Swap {
    qsizetype length = -1;
    QString text;
};

// Every match of `re` in `line` offered to `swap`, the replacements made at the matches' positions (so
// a match that is the start of a later, longer one never touches it).
QString swap_matches(const QString& line, const QRegularExpression& re,
                     const std::function<Swap(const QRegularExpressionMatch&)>& swap) {
    QString out;
    qsizetype done = 0;
    QRegularExpressionMatchIterator it = re.globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const Swap s = swap(m);
        if (s.length < 0)
            continue;
        out += QStringView(line).mid(done, m.capturedStart() - done);
        out += s.text;
        done = m.capturedStart() + s.length;
    }
    if (done == 0)
        return line;
    out += QStringView(line).mid(done);
    return out;
}

// Markdown links "[label](target)": a label of characters other than "]", a target of characters other
// than ")". Scanned by hand, since a regular expression tries every "[" to the end of the line and a
// line of brackets would cost its length squared.
struct MdLink {
    qsizetype start = 0;
    qsizetype end = 0; // one past the ")"
    QString label;
    QString target;
};

std::optional<MdLink> next_md_link(const QString& line, qsizetype from) {
    qsizetype open = line.indexOf(u'[', from);
    while (open >= 0) {
        const qsizetype close = line.indexOf(u']', open + 1);
        if (close < 0)
            return std::nullopt; // no "]" from here on: no later "[" can make a link either
        if (close > open + 1 && close + 1 < line.size() && line.at(close + 1) == u'(') {
            const qsizetype paren = line.indexOf(u')', close + 2);
            if (paren < 0)
                return std::nullopt;
            if (paren > close + 2)
                return MdLink{open, paren + 1, line.mid(open + 1, close - open - 1),
                              line.mid(close + 2, paren - close - 2)};
        }
        // The label ran into the first "]" after this "[": the next try starts at a later "[".
        open = line.indexOf(u'[', open + 1);
    }
    return std::nullopt;
}

QString park_md_links(const QString& line, QList<Link>& links) {
    QString out;
    qsizetype done = 0;
    qsizetype from = 0;
    while (const std::optional<MdLink> m = next_md_link(line, from)) {
        from = m->end;
        const QString target = m->target.trimmed();
        if (!Markdown::_web_url(target))
            continue; // a relative target or an anchor stays text
        out += QStringView(line).mid(done, m->start - done);
        out += park(links.size());
        links.append({m->label, target, false});
        done = m->end;
    }
    if (done == 0)
        return line;
    out += QStringView(line).mid(done);
    return out;
}

QString strip_scheme(const QString& address) {
    if (address.startsWith(u"https://"_s))
        return address.mid(8);
    if (address.startsWith(u"http://"_s))
        return address.mid(7);
    return address;
}

QString address_label(const QString& address) {
    QString label = strip_scheme(QUrl::fromPercentEncoding(address.toUtf8()));
    if (label.startsWith(u"www."_s))
        label.remove(0, 4);
    // A decoded control character (a parked mark, a line break) has no place in one line's label.
    label.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    if (label.size() > Markdown::LABEL_MAX) {
        qsizetype cut = Markdown::LABEL_CUT;
        if (label.at(cut - 1).isHighSurrogate())
            --cut; // never half a character
        label = label.left(cut) + u'…';
    }
    return label;
}

QString park_addresses(const QString& line, QList<Link>& links) {
    static const QRegularExpression re(u"https?://[^\\s\\[\\]<>()\"'`\\x{1}\\x{2}]+"_s);
    return swap_matches(line, re, [&links](const QRegularExpressionMatch& m) {
        QString address = m.captured();
        while (!address.isEmpty() && u".,;:!?"_s.contains(address.back()))
            address.chop(1);
        if (strip_scheme(address).isEmpty())
            return Swap{}; // nothing but the scheme is left
        const Swap s{address.size(), park(links.size())};
        links.append({address_label(address), address, false});
        return s;
    });
}

QString park_paths(const QString& line, QList<Link>& links) {
    // Not inside a word, an address, an absolute or a home path; ASCII folders each ending in "/"; a
    // file name ending in an extension of 1 to 6 letters or digits; not followed by more of a name.
    static const QRegularExpression re(
        u"(?<![A-Za-z0-9_./:~-])(?:[A-Za-z0-9_.-]+/)+[^\\s/`'\"()\\[\\]<>,:;\\x{1}\\x{2}]*\\.[A-Za-z0-9]{1,6}"
        u"(?![A-Za-z0-9/])"_s);
    return swap_matches(line, re, [&links](const QRegularExpressionMatch& m) {
        const QString path = m.captured();
        if (path.startsWith(u"../"_s) || path.contains(u"/../"_s))
            return Swap{};
        const Swap s{path.size(), park(links.size())};
        links.append({path, u"file:"_s + path, true});
        return s;
    });
}

QString encode_target(QString target) { return target.replace(u']', u"%5D"_s).replace(u' ', u"%20"_s); }

// Every parked number of the line replaced by what `text` makes of it.
QString unpark(const QString& line, const std::function<QString(qsizetype)>& text) {
    QString out;
    out.reserve(line.size() + 64);
    qsizetype i = 0;
    while (i < line.size()) {
        const qsizetype open = line.indexOf(PARK_OPEN, i);
        if (open < 0)
            break;
        const qsizetype close = line.indexOf(PARK_CLOSE, open + 1);
        out += QStringView(line).mid(i, open - i);
        out += text(QStringView(line).mid(open + 1, close - open - 1).toLongLong());
        i = close + 1;
    }
    out += QStringView(line).mid(i);
    return out;
}

// Each parked link as markup whose target stays parked (under the same number) until emphasis is done.
QString unpark_links(const QString& line, const QList<Link>& links) {
    return unpark(line, [&links](qsizetype n) -> QString {
        const Link& link = links.at(n);
        return u"[url="_s + park(n) + u"][color="_s +
               QLatin1String(link.file ? Markdown::FILE_LINK_COLOR : Markdown::WEB_LINK_COLOR) + u']' +
               escape_lb(link.label) + u"[/color][/url]"_s;
    });
}

QString unpark_targets(const QString& line, const QList<Link>& links) {
    return unpark(line, [&links](qsizetype n) -> QString { return encode_target(links.at(n).target); });
}

// Each run of backticks, one or more other characters and a backtick, left to right, as inline code.
// A pair with nothing between them is no span; its second backtick may open the next one.
QString code_spans(const QString& line) {
    QString out;
    qsizetype done = 0;
    qsizetype open = line.indexOf(u'`');
    while (open >= 0) {
        const qsizetype close = line.indexOf(u'`', open + 1);
        if (close < 0)
            break;
        if (close > open + 1) {
            if (out.isEmpty())
                out.reserve(line.size() + 64);
            out += QStringView(line).mid(done, open - done);
            out += u"[bgcolor=#2a2f3a][code]"_s;
            out += QStringView(line).mid(open + 1, close - open - 1);
            out += u"[/code][/bgcolor]"_s;
            done = close + 1;
            open = line.indexOf(u'`', done);
        } else {
            open = close;
        }
    }
    if (done == 0)
        return line;
    out += QStringView(line).mid(done);
    return out;
}

// The indent of a list item: its leading white space halved (rounded down), in units of four blanks.
QString list_indent(qsizetype leading) { return QString((leading / 2) * 4, u' '); }

QString code_block(const QStringList& lines, bool closed) {
    const QString body = escape_lb(lines.join(u'\n'));
    return closed ? u"[bgcolor=#1b1e26][code]"_s + body + u"[/code][/bgcolor]"_s : u"[code]"_s + body + u"[/code]"_s;
}

// The run of backticks a fence line begins with.
qsizetype fence_length(QStringView trimmed) {
    qsizetype n = 0;
    while (n < trimmed.size() && trimmed.at(n) == u'`')
        ++n;
    return n;
}

bool separator_line(const QString& line) {
    static const QRegularExpression re(
        u"^\\s*\\|?(?:\\s*:?-{2,}:?\\s*)(?:\\|\\s*:?-{2,}:?\\s*)*\\|?\\s*$"_s);
    return re.match(line).hasMatch();
}

// One line that is neither code nor part of a table: a rule, a heading, a list item, a quote or plain
// text, first match wins.
QString block_line(const QString& line, bool files) {
    qsizetype lead = 0;
    while (lead < line.size() && line.at(lead).isSpace())
        ++lead;
    const QChar first = lead < line.size() ? line.at(lead) : QChar();

    if (first == u'-' || first == u'*' || first == u'_') {
        static const QRegularExpression rule(u"^\\s*([-*_])(?:\\s*\\1){2,}\\s*$"_s);
        if (rule.match(line).hasMatch())
            return u"[color=#4a5266]────────────────────[/color]"_s;
    }
    if (line.startsWith(u'#')) {
        static const QRegularExpression heading(u"^(#{1,6})\\s+(.*)$"_s);
        const QRegularExpressionMatch m = heading.match(line);
        if (m.hasMatch())
            return u"[font_size=%1][b]"_s.arg(HEADING_SIZES[m.capturedLength(1) - 1]) +
                   Markdown::_md_inline(m.captured(2), files) + u"[/b][/font_size]"_s;
    }
    if (first == u'-' || first == u'*' || first == u'+') {
        static const QRegularExpression bullet(u"^(\\s*)[-*+]\\s+(.*)$"_s);
        const QRegularExpressionMatch m = bullet.match(line);
        if (m.hasMatch()) {
            static const QRegularExpression task(u"^\\[([ xX])\\]\\s+(.*)$"_s);
            QString mark = u"•"_s;
            QString item = m.captured(2);
            const QRegularExpressionMatch t = task.match(item);
            if (t.hasMatch()) {
                mark = t.captured(1) == u" "_s ? u"☐"_s : u"☑"_s;
                item = t.captured(2);
            }
            return list_indent(m.capturedLength(1)) + u"  "_s + mark + u' ' + Markdown::_md_inline(item, files);
        }
    }
    if (first.isDigit()) {
        static const QRegularExpression numbered(u"^(\\s*)(\\d{1,3})[.)]\\s+(.*)$"_s);
        const QRegularExpressionMatch m = numbered.match(line);
        if (m.hasMatch())
            return list_indent(m.capturedLength(1)) + u"  "_s + m.captured(2) + u". "_s +
                   Markdown::_md_inline(m.captured(3), files);
    }
    if (line.startsWith(u'>'))
        return u"[color=#aab3c5][i]"_s + Markdown::_md_inline(line.mid(1).trimmed(), files) + u"[/i][/color]"_s;
    return Markdown::_md_inline(line, files);
}

QFont make_mono_font() {
    QString own;
    if (QFile::exists(Markdown::MONO_FONT_FILE)) {
        const QStringList families =
            QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(Markdown::MONO_FONT_FILE));
        if (!families.isEmpty())
            own = families.first();
    }
    if (own.isEmpty() && QFontDatabase::hasFamily(Markdown::MONO_FAMILY))
        own = Markdown::MONO_FAMILY; // installed with the system (fonts-naver-d2coding)
    if (own.isEmpty()) {
        // Installed but not known to the font configuration: load the package's file ourselves.
        const QFileInfoList files = QDir(Markdown::MONO_FONT_SYSTEM_DIR)
                                        .entryInfoList({u"*.ttf"_s, u"*.ttc"_s}, QDir::Files, QDir::Name);
        for (const QFileInfo& file : files) {
            const QStringList families =
                QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(file.filePath()));
            if (!families.isEmpty()) {
                own = families.first();
                break;
            }
        }
    }
    QStringList families;
    if (!own.isEmpty())
        families << own;
    for (const QString& family : Markdown::MONO_FONTS) {
        if (family.compare(own, Qt::CaseInsensitive) != 0 && QFontDatabase::hasFamily(family)) {
            families << family;
            break;
        }
    }
    if (families.isEmpty())
        families << Markdown::MONO_FONTS.back(); // the font configuration's own monospace alias
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

} // namespace

bool Markdown::_web_url(const QString& text) {
    return text.startsWith(u"https://"_s) || text.startsWith(u"http://"_s);
}

QString Markdown::_md_inline(const QString& source, bool files) {
    QString line = without_park(source);
    QList<Link> links;
    if (line.contains(u"]("_s))
        line = park_md_links(line, links);
    if (line.contains(u"://"_s))
        line = park_addresses(line, links);
    if (files && line.contains(u'/'))
        line = park_paths(line, links);
    if (line.contains(u'['))
        line.replace(u'[', LB);
    if (!links.isEmpty())
        line = unpark_links(line, links);

    if (line.contains(u'`'))
        line = code_spans(line);
    if (line.contains(u'*')) {
        static const QRegularExpression bold(u"\\*\\*([^*]+)\\*\\*"_s);
        static const QRegularExpression italic(u"(?<![*\\w])\\*([^*\\s][^*]*)\\*(?![*\\w])"_s);
        line.replace(bold, u"[b]\\1[/b]"_s);
        line.replace(italic, u"[i]\\1[/i]"_s);
    }
    if (line.contains(u"~~"_s)) {
        static const QRegularExpression strike(u"~~([^~]+)~~"_s);
        line.replace(strike, u"[s]\\1[/s]"_s);
    }
    if (!links.isEmpty())
        line = unpark_targets(line, links);
    return line;
}

QStringList Markdown::_md_cells(const QString& line) {
    QStringView t = QStringView(line).trimmed();
    if (t.startsWith(u'|'))
        t = t.mid(1);
    if (t.endsWith(u'|'))
        t.chop(1);
    QStringList cells;
    for (const QStringView cell : t.split(u'|'))
        cells << cell.trimmed().toString();
    return cells;
}

QString Markdown::_md_table(const QList<QStringList>& rows, bool files) {
    qsizetype columns = 1;
    for (const QStringList& row : rows)
        columns = std::max(columns, row.size());
    QString out = u"[table=%1]"_s.arg(columns);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const char* bg = r == 0 ? HEAD_CELL_BG : (r % 2 == 1 ? ODD_ROW_BG : EVEN_ROW_BG);
        for (qsizetype c = 0; c < columns; ++c) {
            QString cell = _md_inline(c < rows.at(r).size() ? rows.at(r).at(c) : QString(), files);
            if (r == 0)
                cell = u"[b][color=#ffd966]"_s + cell + u"[/color][/b]"_s;
            out += u"[cell padding=4,3,8,3 bg="_s + QLatin1String(bg) + u']' + cell + u"[/cell]"_s;
        }
    }
    return out + u"[/table]"_s;
}

QString Markdown::markdown_to_bbcode(const QString& text, bool files) {
    const QStringList lines = without_park(text).split(u'\n');
    QStringList out;
    out.reserve(lines.size());
    // The length of the fence that opened the code block, 0 outside one: a block closes only on a fence
    // at least as long, so a shorter run of backticks inside it stays code.
    qsizetype fence = 0;
    QStringList code;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const QStringView trimmed = QStringView(line).trimmed();
        if (trimmed.startsWith(FENCE)) {
            const qsizetype length = fence_length(trimmed);
            if (fence == 0) {
                fence = length;
                continue;
            }
            if (length >= fence) {
                out << code_block(code, true);
                code.clear();
                fence = 0;
                continue;
            }
        }
        if (fence > 0) {
            code << line;
            continue;
        }
        if (trimmed.startsWith(u'|') && i + 1 < lines.size() && separator_line(lines.at(i + 1))) {
            QList<QStringList> rows{_md_cells(line)};
            qsizetype next = i + 2;
            while (next < lines.size() && QStringView(lines.at(next)).trimmed().startsWith(u'|'))
                rows << _md_cells(lines.at(next++));
            out << _md_table(rows, files);
            i = next - 1;
            continue;
        }
        out << block_line(line, files);
    }
    if (fence > 0)
        out << code_block(code, false);
    return out.join(u'\n');
}

const QFont& Markdown::mono_font() {
    static const QFont font = make_mono_font();
    return font;
}
