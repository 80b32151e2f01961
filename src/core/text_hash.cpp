/*
 * Folds a text's bytes one by one into a 32-bit number.
 */
#include "core/text_hash.h"

#include <QByteArray>

quint32 TextHash::fnv1a(const QString& text) {
    quint32 h = OFFSET_BASIS;
    const QByteArray bytes = text.toUtf8();
    for (const char c : bytes) {
        // The cast keeps bytes above 127 from being sign-extended into the upper bits.
        h ^= static_cast<quint8>(c);
        h *= PRIME;
    }
    return h;
}
