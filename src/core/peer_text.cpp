#include "core/peer_text.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {
// The code-unit offset after the first `max` user-visible characters of `text`, or -1 when it has no
// more than `max` of them.
qsizetype cut_point(const QString& text, int max) {
    if (text.size() <= max)
        return -1; // no character is shorter than one code unit
    // Looking at a bounded start keeps the cost independent of the text's length.
    const qsizetype scan = std::min<qsizetype>(text.size(), qsizetype(max) * PeerText::CLUSTER_UNITS + 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData(), scan);
    qsizetype end = 0;
    for (int count = 0; count < max; ++count) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        // The end of a scanned start that is not the text's end may fall inside a character.
        if (next == scan && scan < text.size())
            break;
        end = next;
    }
    if (end >= text.size())
        return -1;
    if (end == 0) {
        // One character longer than the whole scan (a letter under thousands of marks): cut between code
        // points.
        end = std::min<qsizetype>(max, text.size());
        if (end > 0 && text.at(end - 1).isHighSurrogate())
            --end;
    }
    return end;
}
} // namespace

QString PeerText::cut(const QString& text, int max) {
    if (max <= 0)
        return {};
    const qsizetype end = cut_point(text, max);
    if (end < 0)
        return text;
    return text.left(end) + QChar(MORE);
}
