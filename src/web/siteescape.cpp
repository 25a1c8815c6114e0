/*
 * Turns UTF-16 text into UTF-8 bytes appended to a page, as it stands or with markup characters
 * replaced. Both ways size their ByteTail for the longest output before writing.
 */
#include "siteescape.h"

#include "bytetail.h"
#include "svgcanvas.h"

namespace qbx {

void appendText(QByteArray &out, QStringView text) {
    qsizetype i = 0;
    {
        // A unit outside the surrogates takes at most 3 bytes in UTF-8, as "–" does. The inner
        // scope ends `tail` before `out` is appended to directly.
        ByteTail tail(out, 3 * text.size());
        for (; i < text.size() && !text[i].isSurrogate(); ++i)
            tail.utf8(text[i].unicode());
    }
    if (i < text.size()) // a pair, or one alone: as Qt writes them
        out += text.sliced(i).toUtf8();
}

void putEscaped(ByteTail &tail, QStringView text) {
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        switch (u) {
        case u'<':
            tail << "&lt;";
            break;
        case u'>':
            tail << "&gt;";
            break;
        case u'&':
            tail << "&amp;";
            break;
        case u'"':
            tail << "&quot;";
            break;
        case u'\'':
            tail << "&#39;";
            break;
        default:
            // Units are taken singly, so a surrogate pair becomes two U+FFFD.
            tail.utf8(unfitForMarkup(ch) ? char16_t(0xFFFD) : u);
        }
    }
}

void appendEscaped(QByteArray &out, QStringView text) {
    ByteTail tail(out, escapedSize * text.size());
    putEscaped(tail, text);
}

} // namespace qbx
