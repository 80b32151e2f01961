/*
 * Checks how BBCode markup turns into a QTextDocument, by reading back the plain text, character
 * formats, tables and painted pixels. Most tests pass markup through document(), either written by
 * hand or produced from Markdown by LaptopViewer::markdown_to_bbcode, so a failure in the latter
 * can come from either stage. One test goes through ChatText instead, where fonts, text size and
 * link colour depend on a Look. The helpers find a piece of text by its content rather than by
 * position. No state passes from one test to the next, since each builds its own documents.
 */
#include "work/chat/chat_text.h"
#include "work/chat/rich_text.h"
#include "work/laptop_viewer.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// The document a bubble would show for this markup.
std::unique_ptr<QTextDocument> document(const QString& bb) {
    // The caller owns the document. Tables, frames and blocks taken from it belong to it, so tests
    // keep the pointer in a local for as long as they look at such parts.
    auto doc = std::make_unique<QTextDocument>();
    RichText::fill(*doc, bb);
    return doc;
}

// The character format of the first fragment holding `text`.
QTextCharFormat format_of(const QTextDocument& doc, const QString& text) {
    // A fragment is a run of characters with one format, so the text sought must lie wholly inside
    // one run: a search across a format change finds nothing. The first match in document order
    // wins, which is why tests pick text that doesn't occur earlier. No match gives an empty
    // format, which reads as not bold, no link and no background.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
    return {};
}

// Looks at the direct children of the root frame, so a table nested in another table's cell isn't
// found by itself. The document owns the result, and null means no table, which callers check
// before using it.
QTextTable* first_table(const QTextDocument& doc) {
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            return table;
    return nullptr;
}

// Qt stores an inline image as a character whose format is an image format, so looking through the
// character formats is enough to find one.
bool has_image(const QTextDocument& doc) {
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return true;
    return false;
}
} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test: it fills
// the table of rows for the slot of the same name without that ending, which then runs once per
// row.
class TestRichText : public QObject {
    Q_OBJECT

private slots:
    // What the reader sees: every character of the input that is not a tag of ours, as written.
    void shown_text_data() {
        QTest::addColumn<QString>("bb");
        QTest::addColumn<QString>("shown");
        QTest::newRow("markup of ours") << u"[b]a[/b] [i]b[/i] [s]c[/s] [color=#ff8a8a]d[/color]"_s << u"a b c d"_s;
        QTest::newRow("html stays text") << u"<img src=x> <b>&amp; \"q\""_s << u"<img src=x> <b>&amp; \"q\""_s;
        QTest::newRow("bracket escapes") << u"[lb]b] [rb]"_s << u"[b] ]"_s;
        QTest::newRow("unknown tag") << u"[foo]x[/foo]"_s << u"[foo]x[/foo]"_s;
        QTest::newRow("never closed") << u"[b]open"_s << u"[b]open"_s;
        QTest::newRow("closed but never opened") << u"close[/b]"_s << u"close[/b]"_s;
        QTest::newRow("colour by name") << u"[color=red]x[/color]"_s << u"[color=red]x[/color]"_s;
        QTest::newRow("colour with more after it") << u"[color=#fff\" x]y[/color]"_s << u"[color=#fff\" x]y[/color]"_s;
        QTest::newRow("size out of range") << u"[font_size=0]x[/font_size]"_s << u"[font_size=0]x[/font_size]"_s;
        QTest::newRow("link without target") << u"[url=]x[/url]"_s << u"[url=]x[/url]"_s;
        // The first bracket starts no tag and stays, while the [b] right after it still counts. A
        // parser that gave up on both at the first bracket would show the whole input.
        QTest::newRow("bracket before a tag") << u"[[b]x[/b]"_s << u"[x"_s;
        QTest::newRow("no closing bracket") << u"a [b"_s << u"a [b"_s;
        QTest::newRow("cell outside a table") << u"[cell]x[/cell]"_s << u"[cell]x[/cell]"_s;
        QTest::newRow("table holding text") << u"[table=2]x[/table]"_s << u"[table=2]x[/table]"_s;
        // The newlines come from the table: toPlainText gives one where a cell starts and one
        // where the table ends. The [b] is not closed before its cell is, so it stays text, yet
        // the cell and table around it still work.
        QTest::newRow("open tag left in a cell")
            << u"[table=1][cell][b]x[/cell][/table]"_s << u"\n[b]x\n"_s;
        // Of 40 opening tags 32 are taken as markup, which leaves 40 - 32 = 8 as text. Their 8
        // closing tags must stay text too, or the outer tags would be closed too early.
        QTest::newRow("tags deeper than 32 stay text")
            << u"[b]"_s.repeated(40) + u"x"_s + u"[/b]"_s.repeated(40) << u"[b]"_s.repeated(8) + u"x"_s + u"[/b]"_s.repeated(8);
        QTest::newRow("blanks and lines kept") << u"  a   b\n\n c\n"_s << u"  a   b\n\n c\n"_s;
        // The newlines written around the table add no empty lines. The two that are shown are the
        // table's own, one at the start of its cell and one at its end.
        QTest::newRow("a table on its own line")
            << u"x\n[table=1][cell]t[/cell][/table]\ny"_s << u"x\nt\ny"_s;
    }
    void shown_text() {
        QFETCH(QString, bb);
        QFETCH(QString, shown);
        QCOMPARE(document(bb)->toPlainText(), shown);
    }

    // An agent's reply that holds HTML shows it as text, through the renderer and the converter.
    void reply_html_is_text() {
        const QString reply = u"Try <img src=x> or <a href=\"javascript:alert(1)\">this</a> & <b>[b]bold</b>"_s;
        auto doc = document(LaptopViewer::markdown_to_bbcode(reply, true));
        // Comparing with the whole reply covers two kinds of markup at once: the HTML must stay as
        // typed, and the agent's own [b] must come through as characters instead of switching on
        // bold.
        QCOMPARE(doc->toPlainText(), reply);
        QVERIFY(!has_image(*doc));
        QVERIFY(format_of(*doc, u"this"_s).anchorHref().isEmpty());
        QVERIFY(!format_of(*doc, u"this"_s).isAnchor());
        QVERIFY(!format_of(*doc, u"bold"_s).font().bold());
        QCOMPARE(doc->rootFrame()->childFrames().size(), 0);
    }

    void link_targets_kept_as_written() {
        auto doc = document(LaptopViewer::markdown_to_bbcode(
            u"docs/a plan.md and src/main.cpp:3 at [home](https://x.com/?a=1&b=\"2\")"_s, true));
        // The line number after the colon is not part of the target: src/main.cpp:3 links to
        // file:src/main.cpp.
        QCOMPARE(format_of(*doc, u"main.cpp"_s).anchorHref(), u"file:src/main.cpp"_s);
        QCOMPARE(format_of(*doc, u"main.cpp"_s).foreground().color(), QColor(u"#9be39b"_s));
        // The & and the quotes must arrive as typed. An escaped form such as &amp; left in the
        // target would open a different address.
        QCOMPARE(format_of(*doc, u"home"_s).anchorHref(), u"https://x.com/?a=1&b=\"2\""_s);
        QCOMPARE(format_of(*doc, u"home"_s).foreground().color(), QColor(u"#7cc4ff"_s));
        // A target that tries to leave its attribute stays one target.
        auto forged = document(u"[url=\"><img src=x>]a[/url]"_s);
        // The target runs up to the closing bracket, so the quote and the angle brackets are plain
        // characters of it.
        QCOMPARE(format_of(*forged, u"a"_s).anchorHref(), u"\"><img src=x>"_s);
        QVERIFY(!has_image(*forged));
    }

    void crossed_tags_still_show() {
        // [/b] closes the outer tag while [i] is still open. So a is bold, b is bold and italic,
        // and c stays italic until its own closing tag.
        auto doc = document(u"[b]a[i]b[/b]c[/i]"_s);
        QCOMPARE(doc->toPlainText(), u"abc"_s);
        QVERIFY(format_of(*doc, u"b"_s).font().bold() && format_of(*doc, u"b"_s).font().italic());
        QVERIFY(!format_of(*doc, u"c"_s).font().bold() && format_of(*doc, u"c"_s).font().italic());
        // Emphasis closing inside a link's label: the label's rest keeps the link, without the emphasis.
        auto link = document(LaptopViewer::markdown_to_bbcode(u"*see https://x.com/a*.b now"_s));
        // The label drops the scheme and the star that ends the emphasis, but the target keeps
        // that star. The label is therefore two fragments, x.com/a in italics and .b without, both
        // with the same target.
        QCOMPARE(link->toPlainText(), u"see x.com/a.b now"_s);
        QCOMPARE(format_of(*link, u"x.com/a"_s).anchorHref(), u"https://x.com/a*.b"_s);
        QVERIFY(format_of(*link, u"x.com/a"_s).font().italic());
        QCOMPARE(format_of(*link, u".b"_s).anchorHref(), u"https://x.com/a*.b"_s);
        QVERIFY(!format_of(*link, u".b"_s).font().italic());
        QVERIFY(format_of(*link, u" now"_s).anchorHref().isEmpty());
    }

    void code_block() {
        auto doc = document(LaptopViewer::markdown_to_bbcode(u"```\nint a[2];\n  **b**\n```\nafter"_s));
        // The fence lines vanish and the stars stay, since Markdown isn't read inside code. A
        // single newline parts the block from the text after it.
        QCOMPARE(doc->toPlainText(), u"int a[2];\n  **b**\nafter"_s);
        const QTextCharFormat code = format_of(*doc, u"int a[2];"_s);
        QCOMPARE(code.background().color(), QColor(u"#1b1e26"_s));
        // The expected list is the families of the mono font in their order, then the generic
        // monospace as the last fallback.
        QStringList families = LaptopViewer::mono_font().families();
        families << u"monospace"_s;
        QCOMPARE(code.fontFamilies().toStringList(), families);
        QCOMPARE(format_of(*doc, u"after"_s).background().style(), Qt::NoBrush);
    }

    void code_lines_of_plain_ascii_skip_the_shaper_and_look_the_same() {
        // Lines of plain ASCII in code go without the shaper (most of a code block's layout time); lines
        // with anything a shaper joins or places (Hangul, a combining accent, an emoji sequence) keep it.
        // Either way the picture is the one of the same document shaped throughout.
        const QString bb = u"[code]int a = 1;\n// \uD55C\uAE00 \uc8fc\uc11d\ncafe\u0301 -> ok\n"
                           u"\U0001F468\u200D\U0001F469\u200D\U0001F467\nreturn a != b;[/code] and [b][code]x=>y[/code][/b]"_s;
        // Margin and default font are fixed here and repeated for the second document below. The
        // pictures are compared pixel by pixel, so any other difference in setup would show up as
        // a difference in shaping.
        QTextDocument doc;
        doc.setDocumentMargin(0);
        QFont normal = QApplication::font();
        normal.setPixelSize(15);
        doc.setDefaultFont(normal);
        RichText::fill(doc, bb);
        QCOMPARE(doc.toPlainText().replace(QChar::LineSeparator, u'\n'),
                 u"int a = 1;\n// \uD55C\uAE00 \uc8fc\uc11d\ncafe\u0301 -> ok\n"
                 u"\U0001F468\u200D\U0001F469\u200D\U0001F467\nreturn a != b; and x=>y"_s);
        // The style strategy is a set of flags, so the bit is tested with a mask: other flags may
        // be set beside it.
        const auto unshaped = [](const QTextCharFormat& f) {
            return f.hasProperty(QTextFormat::FontStyleStrategy) && (f.fontStyleStrategy() & QFont::PreferNoShaping);
        };
        // " and " is plain ASCII too, but it stands outside the code tags and so keeps the shaper.
        for (const QString& shaped : {u"\uD55C\uAE00"_s, u"cafe\u0301"_s, u"\U0001F468"_s, u" and "_s})
            QVERIFY2(!unshaped(format_of(doc, shaped)), qPrintable(shaped));
        // Where D2Coding isn't installed these checks are skipped, but the picture comparison
        // below still runs with whatever font is used instead.
        if (QFontDatabase::hasFamily(u"D2Coding"_s)) {
            for (const QString& plain : {u"int a = 1;"_s, u"return a != b;"_s, u"x=>y"_s})
                QVERIFY2(unshaped(format_of(doc, plain)), qPrintable(plain));
        }

        QTextDocument shaped_throughout;
        shaped_throughout.setDocumentMargin(0);
        shaped_throughout.setDefaultFont(normal);
        RichText::fill(shaped_throughout, bb);
        // The fragments are gathered before any format changes, because setCharFormat can split
        // and join the very fragments the iterator walks over.
        QList<QTextFragment> fragments;
        for (QTextBlock block = shaped_throughout.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                fragments << it.fragment();
        for (const QTextFragment& fragment : fragments) {
            // setCharFormat replaces the whole format, so it gets a copy of the old one with a
            // single property removed. Colours, families and sizes stay the same in both
            // documents.
            QTextCharFormat f = fragment.charFormat();
            f.clearProperty(QTextFormat::FontStyleStrategy);
            QTextCursor c(&shaped_throughout);
            c.setPosition(fragment.position());
            c.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(f);
        }
        const auto picture = [](QTextDocument& d) {
            // The width comes first because the height depends on where lines wrap. The cast cuts
            // off a fraction, so one pixel is added: a height of 90.4 gives 91 rows. The fill is
            // needed because a new QImage starts with undefined pixels.
            d.setTextWidth(400);
            QImage image(400, int(d.size().height()) + 1, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            d.drawContents(&p);
            return image;
        };
        QCOMPARE(picture(doc), picture(shaped_throughout));
    }

    void table() {
        // Cells in reading order, the last row filled with empty cells; a cell's own background and
        // padding, or none.
        auto cells = document(u"[table=2][cell padding=4,3,8,3 bg=#262c3a]a[/cell][cell]b[/cell]"
                              u"[cell bg=#1a1f2a]c[/cell][/table]"_s);
        QTextTable* grid = first_table(*cells);
        QVERIFY(grid);
        // Three cells in two columns need two rows, which leaves the cell at (1, 1) to be filled
        // in empty.
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(grid->columns(), 2);
        // A new QTextTableFormat has a border and spacing of its own, so these zeros show that
        // they were switched off.
        QCOMPARE(grid->format().border(), 0.0);
        QCOMPARE(grid->format().cellSpacing(), 0.0);
        QCOMPARE(grid->format().cellPadding(), 0.0);
        const QTextTableCellFormat first = grid->cellAt(0, 0).format().toTableCellFormat();
        QCOMPARE(first.background().color(), QColor(u"#262c3a"_s));
        // The four padding values are read as left, top, right, bottom: 4,3,8,3 gives 4 on the
        // left and 8 on the right.
        QCOMPARE(QList<qreal>({first.leftPadding(), first.topPadding(), first.rightPadding(), first.bottomPadding()}),
                 QList<qreal>({4, 3, 8, 3}));
        QCOMPARE(grid->cellAt(0, 1).format().background().style(), Qt::NoBrush);
        QCOMPARE(grid->cellAt(1, 0).format().background().color(), QColor(u"#1a1f2a"_s));
        QCOMPARE(grid->cellAt(1, 0).firstCursorPosition().block().text(), u"c"_s);
        QCOMPARE(grid->cellAt(1, 1).firstCursorPosition().block().text(), QString());
        // Four cells give a newline each before their text and the table's end gives a fifth. The
        // empty last cell is why two stand together at the end.
        QCOMPARE(cells->toPlainText(), u"\na\nb\nc\n\n"_s);

        auto doc = document(LaptopViewer::markdown_to_bbcode(u"| Name | Size |\n|---|--:|\n| 보고서 | 3 |\n| x |"_s));
        QTextTable* table = first_table(*doc);
        QVERIFY(table);
        // The header and two body rows make three; the line of dashes makes none. The row "| x |"
        // has one cell too few, yet its second cell exists and carries a background like the
        // others. The two body rows have different fills.
        QCOMPARE(table->rows(), 3);
        QCOMPARE(table->columns(), 2);
        const QTextTableCellFormat head = table->cellAt(0, 0).format().toTableCellFormat();
        QCOMPARE(head.background().color(), QColor(u"#262c3a"_s));
        QCOMPARE(head.leftPadding(), 4.0);
        QCOMPARE(head.rightPadding(), 8.0);
        QCOMPARE(table->cellAt(1, 0).format().background().color(), QColor(u"#20263a"_s));
        QCOMPARE(table->cellAt(2, 1).format().background().color(), QColor(u"#1a1f2a"_s));
        const QTextCharFormat name = format_of(*doc, u"Name"_s);
        QVERIFY(name.font().bold());
        QCOMPARE(name.foreground().color(), QColor(u"#ffd966"_s));
        QCOMPARE(table->cellAt(1, 0).firstCursorPosition().block().text(), u"보고서"_s);
    }

    // Code keeps every blank, tab and empty line as written, all of it in the monospace font.
    void code_block_keeps_whitespace() {
        const QString code = u"\tif (a)  {\n    b;   \n\n  }  "_s;
        auto doc = document(LaptopViewer::markdown_to_bbcode(u"```cpp\n"_s + code + u"\n```"_s, true));
        QCOMPARE(doc->toPlainText(), code);
        QStringList families = LaptopViewer::mono_font().families();
        families << u"monospace"_s;
        // Each fragment is checked, not just the first, because blanks or tabs that ended up in a
        // run of their own could have lost the font or the background.
        for (auto it = doc->begin().begin(); !it.atEnd(); ++it) {
            QCOMPARE(it.fragment().charFormat().fontFamilies().toStringList(), families);
            QCOMPARE(it.fragment().charFormat().background().color(), QColor(u"#1b1e26"_s));
        }
    }

    void nested_lists_keep_their_indent() {
        auto doc = document(LaptopViewer::markdown_to_bbcode(u"- a\n  - **b**\n    1. c\n- [x] d"_s));
        // Each level moves in by four blanks, so the markers stand after 2, 6 and 10. The task's
        // box takes the place of the bullet.
        QCOMPARE(doc->toPlainText(), u"  • a\n      • b\n          1. c\n  ☑ d"_s);
        QVERIFY(format_of(*doc, u"b"_s).font().bold());
        // The indent and bullet are a run of their own before the bold item, so the item's
        // emphasis must not spread back over them.
        QVERIFY(!format_of(*doc, u"      • "_s).font().bold());
    }

    // A bubble's own look: bold in its bold font, code two pixels under its text size, links in a
    // colour that reads on its fill; peer text that looks like HTML stays text.
    void a_label_gives_the_tags_its_look_data() {
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("link");
        // The link colour follows the ink: light ink gets the pale blue, dark ink the deep one.
        QTest::newRow("light ink") << QColor(Qt::white) << QColor(u"#9cc9ff"_s);
        QTest::newRow("dark ink") << QColor(Qt::black) << QColor(u"#1747a6"_s);
    }
    void a_label_gives_the_tags_its_look() {
        QFETCH(QColor, ink);
        QFETCH(QColor, link);
        ChatText::Look look;
        look.ink = ink;
        look.size = 17;
        // Normal and mono are the same font here, so code is told apart by its size: 17 - 2 = 15.
        // The name of the bold font needn't belong to an installed font, since the test reads the
        // family stored in the format.
        look.normal = look.mono = QApplication::font();
        look.bold = QFont(u"Bold Face"_s);
        ChatText label(look);
        label.set_markup(u"<b>peer</b> [b]bee[/b] [code]sea[/code] [url=https://x.com/]ell[/url] "
                         u"[url=https://y.com/][color=#7cc4ff]emm[/color][/url]"_s);
        // The document is reached through the label, so the label has to outlive this reference.
        const QTextDocument& doc = *label.document();
        QCOMPARE(doc.toPlainText(), u"<b>peer</b> bee sea ell emm"_s);
        QVERIFY(!format_of(doc, u"peer"_s).font().bold());
        QCOMPARE(format_of(doc, u"bee"_s).fontWeight(), int(QFont::Bold));
        QCOMPARE(format_of(doc, u"bee"_s).fontFamilies().toStringList(), QStringList{u"Bold Face"_s});
        QCOMPARE(format_of(doc, u"sea"_s).intProperty(QTextFormat::FontPixelSize), 15);
        const QTextCharFormat l = format_of(doc, u"ell"_s);
        QCOMPARE(l.anchorHref(), u"https://x.com/"_s);
        QCOMPARE(l.foreground().color(), link);
        QVERIFY(l.fontUnderline());
        // The renderer's own colour inside the link wins.
        QCOMPARE(format_of(doc, u"emm"_s).foreground().color(), QColor(u"#7cc4ff"_s));
        QCOMPARE(format_of(doc, u"emm"_s).anchorHref(), u"https://y.com/"_s);
    }

    void heading_size() {
        auto doc = document(LaptopViewer::markdown_to_bbcode(u"# 제목\nbody"_s));
        // The test sets no text size of its own, so the 24 comes with the heading. Text and size
        // are looked up through the same fragment, so the heading must be one run.
        QCOMPARE(format_of(*doc, u"제목"_s).font().pixelSize(), 24);
        QVERIFY(format_of(*doc, u"제목"_s).font().bold());
        QVERIFY(!format_of(*doc, u"body"_s).font().bold());
    }
};

// Supplies main and the application object, which must exist before fonts and text layout are
// used. The .moc file is included below because the Q_OBJECT class is defined in this source file,
// not in a header.
QTEST_MAIN(TestRichText)
#include "tst_rich_text.moc"
