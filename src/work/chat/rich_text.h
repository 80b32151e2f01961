#pragma once

#include <QString>

// The rich-text labels' BBCode-style markup (what Markdown::markdown_to_bbcode writes, and the notes and
// cards of the work views) as Qt rich text for a QTextDocument.
namespace RichText {

// HTML for QTextDocument::setHtml. All text is escaped (& < > ") before any markup of ours is added, so
// nothing of the input ever becomes HTML. Tags:
//   [b] [i] [s]                    bold, italic, strike
//   [code]                         <code> in the monospace font's families (Markdown::mono_font); its
//                                  size is the document's: a default style sheet rule "code {
//                                  font-size: Npx }" sets it
//   [color=#rgb|#rrggbb] [bgcolor=…]  text and background colour
//   [font_size=N]                  N pixels (1 to 400)
//   [url=target]                   a link, <a href="target">; nothing opens it by itself: the widget's
//                                  link handler calls WebLink::follow
//   [table=N] [cell padding=l,t,r,b bg=#…] … [/cell] [/table]
//                                  a table of N columns (1 to 100), its cells in reading order; a table
//                                  holds nothing but cells
//   [lb] [rb]                      a literal "[" or "]"
// and line feeds, which become line breaks (blanks are kept as written). A tag that is unknown, has a
// bad argument or is never closed in its cell or text, and a closing tag without its opening one, stay
// as literal text, and so do tags opened while 32 are open already. A closing tag that meets other tags
// still open inside its own closes them and opens them again after itself, so crossed emphasis still
// shows. Linear in the length of the markup, whatever its shape.
[[nodiscard]] QString to_html(const QString& bb);

} // namespace RichText
