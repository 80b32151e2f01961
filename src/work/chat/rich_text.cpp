#include "work/chat/rich_text.h"

namespace RichText {
QString to_html(const QString& bb) {
    QString out = bb.toHtmlEscaped();
    out.replace(QStringLiteral("[lb]"), QStringLiteral("["));
    out.replace(u'\n', QStringLiteral("<br>"));
    return out;
}
} // namespace RichText
