#pragma once

#include <QString>
#include <QtGlobal>

// The one stable hash of a text: FNV-1a, 32 bits, over the text's UTF-8 bytes. It is a fixed function
// of the characters, so whatever is derived from it (a team's colour, a question draft's key, an
// employee's default look) stays the same across runs and devices. qHash is seeded per process and
// must never be used for this.
class TextHash {
public:
    [[nodiscard]] static quint32 fnv1a(const QString& text);

    static constexpr quint32 OFFSET_BASIS = 0x811c9dc5u;
    static constexpr quint32 PRIME = 0x01000193u;
};
