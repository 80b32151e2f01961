#pragma once

#include <QString>

namespace RichText {
// The rich text (HTML) of a text in the labels' markup.
QString to_html(const QString& bb);
} // namespace RichText
