#pragma once

// What the work window's source files share; not for other users of the window.

#include <QColor>
#include <QJsonDocument>
#include <QString>

namespace work_window_p {

inline const QColor ERROR_NOTE(0xff, 0x8a, 0x8a);
inline const QColor HINT_NOTE(0xff, 0xd9, 0x66);

// Peer text as the labels' markup: literal, its "[" written "[lb]".
QString literal_bb(const QString& text);
// What the markup reads as, without its tags.
QString plain_of_bb(const QString& bb);
// A note line of the conversation in one colour, its text literal.
QString colour_note(const QColor& colour, const QString& text);

// Writes the file whole (its folder made first) or leaves it as it was; a file that cannot be opened is
// skipped without a word: the caches it serves are rebuilt from the next answer.
void write_cache(const QString& path, const QJsonDocument& doc);

} // namespace work_window_p
