/*
 * Checks the conversion of Markdown text to BBCode, row by row, against exact expected strings,
 * and then the shared monospace font. Rows pair an input and a switch for file-path links with the
 * BBCode it must give; Qt Test runs the check once per row and reports the row's name on failure.
 * Small builders in the unnamed namespace spell out the markup of links, code spans and table
 * cells, so a change of colour or padding there is made in one place. Whole strings are compared,
 * so an extra blank or line feed in the output fails the row.
 */
#include "work/laptop_viewer.h"
#include "work/viewer/markdown.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// Puts target and label in exactly as given, so a caller has to pass them in their final form: the
// target percent-encoded where needed, an opening bracket in the label already written as [lb].
QString web(const QString& target, const QString& label) {
    return u"[url="_s + target + u"][color=#7cc4ff]"_s + label + u"[/color][/url]"_s;
}
// The path serves as both target and label, so a leading "./" has to survive in both places.
QString file(const QString& path) { return u"[url=file:"_s + path + u"][color=#9be39b]"_s + path + u"[/color][/url]"_s; }
// This is the look of a span inside a line; fenced blocks use the darker #1b1e26 and are written
// out in their rows.
QString code(const QString& text) { return u"[bgcolor=#2a2f3a][code]"_s + text + u"[/code][/bgcolor]"_s; }
// An empty text still gives a complete cell, which is how the rows below express the padding of
// short table rows.
QString cell(const char* bg, const QString& text) {
    return u"[cell padding=4,3,8,3 bg="_s + QLatin1String(bg) + u']' + text + u"[/cell]"_s;
}
QString head(const QString& text) { return cell("#262c3a", u"[b][color=#ffd966]"_s + text + u"[/color][/b]"_s); }
// Body rows alternate, starting with this fill directly under the head; the head itself is not
// counted.
QString odd(const QString& text) { return cell("#20263a", text); }
QString even(const QString& text) { return cell("#1a1f2a", text); }
const QString RULE = u"[color=#4a5266]────────────────────[/color]"_s;
const QString LONG40 = QString(40, u'a');
} // namespace

class TestMarkdown : public QObject {
    Q_OBJECT

private slots:
    // The values of a row must follow the order and the types of these columns, because Qt Test
    // checks both while the table is being filled.
    void bbcode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("files");
        QTest::addColumn<QString>("bb");

        // Lines and blanks
        QTest::newRow("empty") << QString() << false << QString();
        // Line feeds are kept one for one, even at the end of the text: two go in and two come
        // out.
        QTest::newRow("only line feeds") << u"\n\n"_s << false << u"\n\n"_s;
        QTest::newRow("blanks kept") << u"   "_s << false << u"   "_s;
        QTest::newRow("two lines stay two") << u"one\ntwo"_s << false << u"one\ntwo"_s;
        // Only the line feed separates lines; the carriage return remains as the last character of
        // the first line.
        QTest::newRow("carriage return stays") << u"one\r\ntwo"_s << false << u"one\r\ntwo"_s;
        // An opening bracket could start a BBCode tag, so it becomes [lb]. A closing one without
        // it is harmless to the markup and stays, as do the characters that only HTML treats
        // specially.
        QTest::newRow("bracket escaped, nothing else") << u"a [b] <i> & c"_s << false << u"a [lb]b] <i> & c"_s;

        // Fences
        QTest::newRow("fence with language")
            << u"```cpp\nint a = *p;\n```"_s << false << u"[bgcolor=#1b1e26][code]int a = *p;[/code][/bgcolor]"_s;
        // Without a closing fence the rest of the text becomes code, but without the background
        // that a closed block gets. The fence line itself is not shown.
        QTest::newRow("fence never closed")
            << u"text\n```\n# x\n**y**"_s << false << u"text\n[code]# x\n**y**[/code]"_s;
        QTest::newRow("fence opened and closed at once")
            << u"```\n```"_s << false << u"[bgcolor=#1b1e26][code][/code][/bgcolor]"_s;
        // File links are switched on here to prove that a path in a fenced block stays text too.
        // Escaping is the one change still made, since a raw [b] would act as a tag.
        QTest::newRow("inside code nothing formats")
            << u"```\n# h\n*a* https://x.com [b] src/a.md\n```"_s << true
            << u"[bgcolor=#1b1e26][code]# h\n*a* https://x.com [lb]b] src/a.md[/code][/bgcolor]"_s;
        // A block closes only on a fence at least as long as the one that opened it.
        QTest::newRow("four backticks close on four")
            << u"````\nx\n````"_s << false << u"[bgcolor=#1b1e26][code]x[/code][/bgcolor]"_s;
        // A closing fence may be longer than the opening one and indented, here by two blanks. The
        // word after the opening fence is dropped.
        QTest::newRow("four backticks close on five")
            << u"````md\nx\n  `````"_s << false << u"[bgcolor=#1b1e26][code]x[/code][/bgcolor]"_s;
        QTest::newRow("three backticks inside four stay code")
            << u"````\n```cpp\n*a* [b]\n```\n````\nafter"_s << false
            << u"[bgcolor=#1b1e26][code]```cpp\n*a* [lb]b]\n```[/code][/bgcolor]\nafter"_s;
        // The three backticks are too few to close the block, so they count as content and keep
        // their two blanks of indentation.
        QTest::newRow("four backticks never closed by three")
            << u"````\nx\n  ```"_s << false << u"[code]x\n  ```[/code]"_s;
        // The bold line proves that normal formatting resumes right after the closing fence.
        QTest::newRow("three backticks close on four")
            << u"```\nx\n````\n**y**"_s << false << u"[bgcolor=#1b1e26][code]x[/code][/bgcolor]\n[b]y[/b]"_s;
        // The length of the first fence must not carry over: after a block of four backticks,
        // three are enough to open and close the next.
        QTest::newRow("a closed block then a new fence")
            << u"````\na\n````\n```\nb\n```"_s << false
            << u"[bgcolor=#1b1e26][code]a[/code][/bgcolor]\n[bgcolor=#1b1e26][code]b[/code][/bgcolor]"_s;
        // Indentation inside the block is kept, and one line feed on either side still joins the
        // block to its neighbours.
        QTest::newRow("text around a block")
            << u"a\n```\n  b\n```\nc"_s << false << u"a\n[bgcolor=#1b1e26][code]  b[/code][/bgcolor]\nc"_s;

        // Tables
        QTest::newRow("one-row table") << u"| a | b |\n---"_s << false
                                       << u"[table=2]"_s + head(u"a"_s) + head(u"b"_s) + u"[/table]"_s;
        // A line with pipes is a table head only if a separator line follows. Otherwise it goes
        // through as ordinary text, with its bracket escaped.
        QTest::newRow("pipe line without separator")
            << u"| [a] | b |\nplain"_s << false << u"| [lb]a] | b |\nplain"_s;
        // The widest row sets the column count: 2, 3 and 1 cells give table=3, so the head gains
        // one empty cell and the last row two. BBCode fills cells in sequence, and a missing one
        // would pull the next row's cells up. The alignment colons are accepted but leave no trace
        // in the output.
        QTest::newRow("rows of 2, 3 and 1 cells")
            << u"| a | b |\n|---|:---:|\n| 1 | 2 | 3 |\n| x |\nafter"_s << false
            << u"[table=3]"_s + head(u"a"_s) + head(u"b"_s) + head(QString()) + odd(u"1"_s) + odd(u"2"_s) +
                   odd(u"3"_s) + even(u"x"_s) + even(QString()) + even(QString()) + u"[/table]\nafter"_s;
        // After the blank line "|c|" is a fresh start, and with no separator below it, it is plain
        // text.
        QTest::newRow("blank line ends a table")
            << u"|a|\n|--|\n|b|\n\n|c|"_s << false
            << u"[table=1]"_s + head(u"a"_s) + odd(u"b"_s) + u"[/table]\n\n|c|"_s;
        QTest::newRow("one cell table")
            << u"|only|\n| -- |"_s << false << u"[table=1]"_s + head(u"only"_s) + u"[/table]"_s;
        // Cells are split before code spans are read, so the span is torn apart and each half
        // keeps a lone backtick as text.
        QTest::newRow("pipe in a code span splits")
            << u"| `a|b` |\n|--|--|"_s << false << u"[table=2]"_s + head(u"`a"_s) + head(u"b`"_s) + u"[/table]"_s;
        QTest::newRow("cells inline, with files")
            << u"| file | note |\n|---|---|\n| src/a.md | **ok** |"_s << true
            << u"[table=2]"_s + head(u"file"_s) + head(u"note"_s) + odd(file(u"src/a.md"_s)) + odd(u"[b]ok[/b]"_s) +
                   u"[/table]"_s;

        // Rules and headings
        QTest::newRow("rule") << u"---"_s << false << RULE;
        QTest::newRow("spaced asterisks rule") << u" * * * "_s << false << RULE;
        // The line also begins like a bullet, a hyphen and a blank, so the rule has to be
        // recognised before the list item.
        QTest::newRow("spaced hyphens rule") << u"- - -"_s << false << RULE;
        QTest::newRow("underscores rule") << u"_____"_s << false << RULE;
        // A rule takes at least three marks, and the next row shows that they must all be the
        // same.
        QTest::newRow("two hyphens no rule") << u"--"_s << false << u"--"_s;
        QTest::newRow("mixed marks no rule") << u"-*-"_s << false << u"-*-"_s;
        QTest::newRow("heading 1") << u"# Title"_s << false << u"[font_size=24][b]Title[/b][/font_size]"_s;
        // Headings of one, two and three marks get sizes 24, 21 and 18. Steps of 3 would bring six
        // marks down to 9, yet 15 is expected, so the size stops shrinking on the way.
        QTest::newRow("heading 6") << u"###### six"_s << false << u"[font_size=15][b]six[/b][/font_size]"_s;
        QTest::newRow("seven marks plain") << u"####### seven"_s << false << u"####### seven"_s;
        // Marks at the end of a heading are part of its text and are not stripped.
        QTest::newRow("closing marks stay")
            << u"## a ##"_s << false << u"[font_size=21][b]a ##[/b][/font_size]"_s;
        QTest::newRow("heading needs a blank") << u"#tag"_s << false << u"#tag"_s;
        QTest::newRow("indented heading plain") << u" # x"_s << false << u" # x"_s;
        // Inline formatting runs inside the heading's own bold, so two [b] tags nest here.
        QTest::newRow("heading inline")
            << u"### **b** `c`"_s << false << u"[font_size=18][b][b]b[/b] "_s + code(u"c"_s) + u"[/b][/font_size]"_s;

        // Lists and quotes
        QTest::newRow("bullets") << u"- a\n* b\n+ c"_s << false << u"  • a\n  • b\n  • c"_s;
        QTest::newRow("ticked box") << u"- [x] done"_s << false << u"  ☑ done"_s;
        QTest::newRow("ticked capital") << u"* [X] done"_s << false << u"  ☑ done"_s;
        QTest::newRow("empty box") << u"- [ ] todo"_s << false << u"  ☐ todo"_s;
        // A box is only read behind a bullet; alone it is text and its bracket is escaped.
        QTest::newRow("box without bullet") << u"[x] no"_s << false << u"[lb]x] no"_s;
        QTest::newRow("box needs a blank after") << u"- [x]done"_s << false << u"  • [lb]x]done"_s;
        // Every full pair of leading characters indents by four blanks, on top of a base of two: 4
        // characters are 2 pairs, so 2 * 4 + 2 = 10 blanks before the bullet.
        QTest::newRow("four blanks indent eight") << u"    - four"_s << false << u"          • four"_s;
        // An odd character is ignored: 3 make one pair, so 4 + 2 = 6 blanks.
        QTest::newRow("three blanks indent four") << u"   - three"_s << false << u"      • three"_s;
        // Counted as one character, a tab makes no full pair, and only the base of two blanks
        // remains.
        QTest::newRow("a tab is one character") << u"\t- tab"_s << false << u"  • tab"_s;
        QTest::newRow("bullet needs a blank") << u"-x"_s << false << u"-x"_s;
        QTest::newRow("numbered") << u"1. one"_s << false << u"  1. one"_s;
        // The parenthesis is accepted as a mark but shown as a full stop.
        QTest::newRow("numbered with parenthesis") << u"2) two"_s << false << u"  2. two"_s;
        // The digits are copied as text; read as a number they would lose their zeros.
        QTest::newRow("number as written") << u"007. x"_s << false << u"  007. x"_s;
        QTest::newRow("indented number") << u"  3. *x*"_s << false << u"      3. [i]x[/i]"_s;
        // Three digits are still a list number, four are not, so a line that starts with a year
        // stays as it is.
        QTest::newRow("four digits plain") << u"1234. x"_s << false << u"1234. x"_s;
        // The quoted text is trimmed at both ends, and its own emphasis nests inside the italics
        // of the quote.
        QTest::newRow("quote") << u">  said *so* "_s << false << u"[color=#aab3c5][i]said [i]so[/i][/i][/color]"_s;
        // Only one level is taken off; the second mark is shown as text.
        QTest::newRow("two quote marks") << u">> nested"_s << false << u"[color=#aab3c5][i]> nested[/i][/color]"_s;
        QTest::newRow("blank before quote mark") << u" > not"_s << false << u" > not"_s;

        // Links and addresses
        QTest::newRow("web link") << u"[site](https://example.com)"_s << false
                                  << web(u"https://example.com"_s, u"site"_s);
        // A closing bracket in the target would end the [url=...] tag too early, so it is encoded
        // as %5D, and inner blanks as %20. The outer blanks are cut first and do not turn into
        // %20.
        QTest::newRow("web link target trimmed, blanks and bracket encoded")
            << u"[a]( https://x.com/a b]c )"_s << false << web(u"https://x.com/a%20b%5Dc"_s, u"a"_s);
        QTest::newRow("link label with a bracket")
            << u"[[x](https://x.com)"_s << false << web(u"https://x.com"_s, u"[lb]x"_s);
        // A target that is no web address makes no link, and the source is shown as written apart
        // from the escaped bracket.
        QTest::newRow("relative target no link")
            << u"[guide](docs/guide.md)"_s << false << u"[lb]guide](docs/guide.md)"_s;
        // With file links on, the path is found as ordinary text between the parentheses; the
        // label "guide" has no part in the link.
        QTest::newRow("relative target, its path a file link")
            << u"[guide](docs/guide.md)"_s << true << u"[lb]guide]("_s + file(u"docs/guide.md"_s) + u')';
        QTest::newRow("anchor target no link") << u"[top](#top)"_s << false << u"[lb]top](#top)"_s;
        QTest::newRow("address before a full stop")
            << u"See https://example.com/docs."_s << false
            << u"See "_s + web(u"https://example.com/docs"_s, u"example.com/docs"_s) + u'.';
        // The whole run of marks after the address stays outside the link but is still shown.
        QTest::newRow("trailing punctuation dropped")
            << u"(https://x.com/a?!), next"_s << false << u"("_s + web(u"https://x.com/a"_s, u"x.com/a"_s) + u"?!), next"_s;
        // Once the full stop is taken off, nothing is left behind the scheme to link to.
        QTest::newRow("scheme alone no link") << u"http://."_s << false << u"http://."_s;
        QTest::newRow("www dropped from the label")
            << u"http://www.example.com"_s << false << web(u"http://www.example.com"_s, u"example.com"_s);
        // "example.com/" has 12 characters, and 36 more make 48, the longest label shown whole.
        QTest::newRow("label of 48 kept")
            << u"https://example.com/"_s + QString(36, u'a') << false
            << web(u"https://example.com/"_s + QString(36, u'a'), u"example.com/"_s + QString(36, u'a'));
        // One character more, 49, and the label keeps its first 46 (12 + 34) followed by an
        // ellipsis. The target is never shortened, or the link would lead elsewhere.
        QTest::newRow("label of 49 cut to 46")
            << u"https://example.com/"_s + QString(37, u'a') << false
            << web(u"https://example.com/"_s + QString(37, u'a'), u"example.com/"_s + QString(34, u'a') + u'…');
        // Decoding is for the reader only; the target keeps its percent codes.
        QTest::newRow("label percent-decoded")
            << u"https://ko.wikipedia.org/wiki/%EC%84%9C%EC%9A%B8"_s << false
            << web(u"https://ko.wikipedia.org/wiki/%EC%84%9C%EC%9A%B8"_s, u"ko.wikipedia.org/wiki/서울"_s);
        // The label is decoded first and escaped afterwards. In the other order the bracket from
        // %5B would reach the output raw; the line feed from %0A is dropped so that it cannot
        // break the line.
        QTest::newRow("decoded bracket escaped, control dropped")
            << u"https://x.com/%5Bq%0A"_s << false << web(u"https://x.com/%5Bq%0A"_s, u"x.com/[lb]q"_s);
        QTest::newRow("same address twice")
            << u"https://a.com and https://a.com"_s << false
            << web(u"https://a.com"_s, u"a.com"_s) + u" and "_s + web(u"https://a.com"_s, u"a.com"_s);
        // Unlike a fenced block, a code span still gets its links.
        QTest::newRow("address in backticks")
            << u"`https://x.com`"_s << false << code(web(u"https://x.com"_s, u"x.com"_s));
        QTest::newRow("upper-case scheme is text") << u"HTTPS://X.COM"_s << false << u"HTTPS://X.COM"_s;

        // Where one link is the start of another
        QTest::newRow("address that starts a longer one")
            << u"https://a.com then https://a.com/x"_s << false
            << web(u"https://a.com"_s, u"a.com"_s) + u" then "_s + web(u"https://a.com/x"_s, u"a.com/x"_s);
        // The short address is also the beginning of the long one, so both orders are tried:
        // neither link may be cut short by, or put inside, the other.
        QTest::newRow("longer address first")
            << u"https://a.com/x then https://a.com"_s << false
            << web(u"https://a.com/x"_s, u"a.com/x"_s) + u" then "_s + web(u"https://a.com"_s, u"a.com"_s);
        QTest::newRow("markdown link then a longer bare address")
            << u"[a](https://a.com) https://a.com/x"_s << false
            << web(u"https://a.com"_s, u"a"_s) + u' ' + web(u"https://a.com/x"_s, u"a.com/x"_s);
        QTest::newRow("bare address then its markdown link")
            << u"https://a.com [a](https://a.com)"_s << false
            << web(u"https://a.com"_s, u"a.com"_s) + u' ' + web(u"https://a.com"_s, u"a"_s);
        // The first path is also the tail of the second, which has to become a single link with
        // its folder "lib".
        QTest::newRow("path that ends a longer one")
            << u"src/a.md lib/src/a.md"_s << true << file(u"src/a.md"_s) + u' ' + file(u"lib/src/a.md"_s);
        // The second path must be taken up to its last extension and not stop at ".md".
        QTest::newRow("path that starts a longer one")
            << u"src/a.md and src/a.md.bak"_s << true << file(u"src/a.md"_s) + u" and "_s + file(u"src/a.md.bak"_s);

        // Emphasis stays out of link targets
        QTest::newRow("asterisks in an address")
            << u"https://x.com/*a*"_s << false << u"[url=https://x.com/*a*][color=#7cc4ff]x.com/[i]a[/i][/color][/url]"_s;
        QTest::newRow("italic closing inside an address")
            << u"*see https://x.com/a*"_s << false
            << u"[i]see [url=https://x.com/a*][color=#7cc4ff]x.com/a[/i][/color][/url]"_s;
        // The tildes in the target stay literal while the same marks in the text after it still
        // format.
        QTest::newRow("tildes in a markdown target")
            << u"[t](https://x.com/~~a~~) ~~b~~"_s << false << web(u"https://x.com/~~a~~"_s, u"t"_s) + u" [s]b[/s]"_s;
        // The asterisks inside the target must not close the bold; that is left to the pair after
        // the parenthesis.
        QTest::newRow("bold around a link") << u"**[t](https://x.com/**)**"_s << false
                                            << u"[b]"_s + web(u"https://x.com/**"_s, u"t"_s) + u"[/b]"_s;

        // Placeholder characters of the input
        QTest::newRow("placeholder characters removed")
            << u"a\u0001b\u0002c"_s << false << u"abc"_s;
        // The digit lies between the two control characters on purpose. With both removed it is a
        // plain 0, and only the real address becomes a link.
        QTest::newRow("forged placeholder is no link")
            << u"\u00010\u0002 https://x.com"_s << false << u"0 "_s + web(u"https://x.com"_s, u"x.com"_s);

        // File paths
        QTest::newRow("path with folders") << u"see src/main.cpp now"_s << true
                                           << u"see "_s + file(u"src/main.cpp"_s) + u" now"_s;
        QTest::newRow("path from dot slash") << u"./src/a.md"_s << true << file(u"./src/a.md"_s);
        // At least one folder is needed, otherwise any word with a dot in it could turn into a
        // link.
        QTest::newRow("bare file name") << u"main.cpp"_s << true << u"main.cpp"_s;
        // Absolute, home and parent paths, here and in the next three rows, get no link, and no
        // part of them may be linked either, such as "etc/app/a.conf" without its slash.
        QTest::newRow("absolute path") << u"/etc/app/a.conf"_s << true << u"/etc/app/a.conf"_s;
        QTest::newRow("home path") << u"~/notes/a.md"_s << true << u"~/notes/a.md"_s;
        QTest::newRow("parent path") << u"../a.md"_s << true << u"../a.md"_s;
        QTest::newRow("parent inside") << u"src/../a.md"_s << true << u"src/../a.md"_s;
        // The line number stays outside the link, so the target is a plain path.
        QTest::newRow("path and line number") << u"src/main.cpp:42"_s << true << file(u"src/main.cpp"_s) + u":42"_s;
        QTest::newRow("path before a full stop") << u"docs/a.tar.gz."_s << true << file(u"docs/a.tar.gz"_s) + u'.';
        // The tail of the address looks like a path, but it already belongs to a web link and must
        // not get a second one inside it.
        QTest::newRow("path inside an address")
            << u"https://x.com/src/a.md"_s << true << web(u"https://x.com/src/a.md"_s, u"x.com/src/a.md"_s);
        QTest::newRow("after a colon") << u"key:src/a.md"_s << true << u"key:src/a.md"_s;
        QTest::newRow("extension too long") << u"src/a.longext"_s << true << u"src/a.longext"_s;
        // The slash after the extension shows that "a.md" is a folder here, so no shorter path is
        // linked in its place.
        QTest::newRow("followed by a folder") << u"src/a.md/b"_s << true << u"src/a.md/b"_s;
        QTest::newRow("Korean file name") << u"docs/보고서.md 참고"_s << true << file(u"docs/보고서.md"_s) + u" 참고"_s;
        // Korean letters are accepted in the file name, as the row above shows, but not in a
        // folder.
        QTest::newRow("Korean folder") << u"문서/a.md"_s << true << u"문서/a.md"_s;
        QTest::newRow("files off") << u"see src/main.cpp now"_s << false << u"see src/main.cpp now"_s;
        QTest::newRow("path in a code span") << u"`src/a.md`"_s << true << code(file(u"src/a.md"_s));
        QTest::newRow("path in a bullet") << u"- docs/plan.md"_s << true << u"  • "_s + file(u"docs/plan.md"_s);

        // Emphasis
        QTest::newRow("underscores never format") << u"snake_case_name and _x_"_s << false
                                                  << u"snake_case_name and _x_"_s;
        // An asterisk between digits is a product and opens no italics.
        QTest::newRow("product of digits") << u"2*3*4"_s << false << u"2*3*4"_s;
        QTest::newRow("italic word") << u"an *important* word"_s << false << u"an [i]important[/i] word"_s;
        // Korean endings follow a word without a blank, so the closing asterisk may be followed
        // directly by a letter.
        QTest::newRow("italic before Korean ending") << u"*중요*합니다"_s << false << u"[i]중요[/i]합니다"_s;
        QTest::newRow("italic needs no blank inside") << u"a * b * c"_s << false << u"a * b * c"_s;
        QTest::newRow("bold") << u"**bold** text"_s << false << u"[b]bold[/b] text"_s;
        QTest::newRow("bold inside italic") << u"***both***"_s << false << u"[i][b]both[/b][/i]"_s;
        QTest::newRow("strike") << u"~~gone~~ ~kept~"_s << false << u"[s]gone[/s] ~kept~"_s;
        // Emphasis and escaping still work inside a code span, in contrast to a fenced block.
        QTest::newRow("code span then bold inside")
            << u"`a **b**` [c]"_s << false << code(u"a [b]b[/b]"_s) + u" [lb]c]"_s;
        // An empty pair makes no span: its first backtick is shown and its second opens the span
        // around b. The last backtick has no partner and stays text.
        QTest::newRow("empty backtick pair, then a span and an unclosed backtick")
            << u"a ``b` c `d` `e"_s << false << u"a `"_s + code(u"b"_s) + u" c "_s + code(u"d"_s) + u" `e"_s;
    }
    // Runs once per row; a mismatch ends only that row, and the rest are still tried.
    void bbcode() {
        QFETCH(QString, text);
        QFETCH(bool, files);
        QFETCH(QString, bb);
        QCOMPARE(LaptopViewer::markdown_to_bbcode(text, files), bb);
    }

    // The font of every code display: D2Coding (installed by tools/bootstrap) with another monospace
    // family behind it.
    void mono_font() {
        // Held by reference because the last check compares addresses: two calls must give the
        // same object and not merely equal fonts.
        const QFont& font = LaptopViewer::mono_font();
        const QStringList families = font.families();
        QVERIFY(!families.isEmpty());
        QCOMPARE(families.first(), Markdown::MONO_FAMILY);
        // The family list only says what was asked for, while QFontInfo tells which font is really
        // used. This check therefore fails on a machine where the first family is not installed.
        QCOMPARE(QFontInfo(font).family(), Markdown::MONO_FAMILY);
        QCOMPARE(families.size(), 2);
        QVERIFY(families.at(1) != Markdown::MONO_FAMILY);
        // The second family has to come from the known list and be installed as well, so that it
        // can stand in for the first.
        QVERIFY(Markdown::MONO_FONTS.contains(families.at(1)));
        QVERIFY(QFontDatabase::hasFamily(families.at(1)));
        QCOMPARE(&LaptopViewer::mono_font(), &font);
    }
};

// Creates the application object before the tests run; fonts cannot be queried without it.
QTEST_MAIN(TestMarkdown)
#include "tst_markdown.moc"
