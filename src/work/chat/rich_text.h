#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QTextDocument;

// The rich-text labels' BBCode-style markup (what Markdown::markdown_to_bbcode writes, and the notes and
// cards of the work views) as the content of a QTextDocument, built straight with a text cursor: no
// HTML is written or read, so nothing of the input can ever become markup of another kind.
namespace RichText {

// How tags look beyond what their own arguments say; the defaults leave it to the document.
struct Style {
    QStringList bold_families; // of [b] text; empty: the surrounding families
    int code_px = 0;           // the pixel size of [code] text; 0: the surrounding size
    QColor link;               // of [url] text; invalid: the application palette's link colour
};

// Replaces the document's content with the markup (undo and redo are left out of it). Tags:
//   [b] [i] [s]                    bold, italic, strike
//   [code]                         the monospace font's families (Markdown::mono_font) and "monospace"
//   [color=#rgb|#rrggbb] [bgcolor=…]  text and background colour
//   [font_size=N]                  N pixels (1 to 400)
//   [url=target]                   a link (anchor and href, underlined, in the link colour); nothing
//                                  opens it by itself: the widget's link handler calls WebLink::follow
//   [table=N] [cell padding=l,t,r,b bg=#…] … [/cell] [/table]
//                                  a table of N columns (1 to 100), its cells in reading order, on lines
//                                  of its own; a table holds nothing but cells
//   [lb] [rb]                      a literal "[" or "]"
// and line feeds, which become line breaks inside one paragraph (blanks are kept as written). Tags
// nest: an inner tag's look wins over an outer one's. A tag that is unknown, has a bad argument or is
// never closed in its cell or text, and a closing tag without its opening one, stay as literal text,
// and so do tags opened while 32 are open already. A closing tag that meets other tags still open
// inside its own leaves them open, so crossed emphasis still shows. Linear in the length of the
// markup, whatever its shape.
void fill(QTextDocument& doc, const QString& bb, const Style& style = {});

} // namespace RichText
