// libFuzzer target: the results site of a class, built in memory, and one of its pages read
// back by a strict reader: the markup is only the site's own elements with quoted attributes,
// every "&" starts a character reference, no control character but HTML's white space is
// left, and so no text of the file (names, licences, the class name) reaches the page as
// markup.
//
// Input: byte 0 the work mode (mod 3 + 1), byte 1 the page (mod the number of pages), byte 2
// the options (bit 0: the site is kept current; bit 1: transponder names configured); the
// rest is a base class and patches over it (fuzzinput.h).

#include "classdata.h"
#include "language.h"
#include "site.h"
#include "svgcanvas.h"

#include "fuzzinput.h"
#include "fuzzprocess.h"

#include <QStringList>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

using namespace qbx;
using qbxfuzz::check;

namespace {

qbxfuzz::PatchedClass patched;

// The reader scans the page's bytes: every character it looks at is ASCII, and the rest
// only has to be well-formed UTF-8, which strictPageUtf8 checks first. Its helpers are all
// named strictPage* so that the fuzz build does not trace them either.

// The longest name of an element the site writes ("polyline"), and a name of at most that
// many bytes as one number, its first byte the lowest: names are compared as numbers, not
// by memcmp, whose libFuzzer hook would weigh every element of every page.
constexpr qsizetype strictPageLongest = 8;
constexpr std::uint64_t strictPageNameWord(std::string_view name) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
        word |= std::uint64_t(static_cast<unsigned char>(name[i])) << (8 * i);
    return word;
}

// Whether a name (of `size` bytes, `word` as strictPageNameWord makes it of the first
// strictPageLongest) is one of the pages' own elements or of the charts' inline SVG.
bool strictPageElement(std::uint64_t word, qsizetype size) {
    if (size > strictPageLongest)
        return false;
    switch (word) {
    case strictPageNameWord("text"):
    case strictPageNameWord("path"):
    case strictPageNameWord("g"):
    case strictPageNameWord("ellipse"):
    case strictPageNameWord("polygon"):
    case strictPageNameWord("polyline"):
    case strictPageNameWord("td"):
    case strictPageNameWord("tr"):
    case strictPageNameWord("th"):
    case strictPageNameWord("a"):
    case strictPageNameWord("svg"):
    case strictPageNameWord("title"):
    case strictPageNameWord("div"):
    case strictPageNameWord("p"):
    case strictPageNameWord("li"):
    case strictPageNameWord("table"):
    case strictPageNameWord("thead"):
    case strictPageNameWord("tbody"):
    case strictPageNameWord("h2"):
    case strictPageNameWord("section"):
    case strictPageNameWord("line"):
    case strictPageNameWord("rect"):
    case strictPageNameWord("circle"):
    case strictPageNameWord("tspan"):
    case strictPageNameWord("desc"):
    case strictPageNameWord("defs"):
    case strictPageNameWord("image"):
    case strictPageNameWord("html"):
    case strictPageNameWord("head"):
    case strictPageNameWord("meta"):
    case strictPageNameWord("link"):
    case strictPageNameWord("body"):
    case strictPageNameWord("header"):
    case strictPageNameWord("nav"):
    case strictPageNameWord("main"):
    case strictPageNameWord("footer"):
    case strictPageNameWord("h1"):
    case strictPageNameWord("ul"):
        return true;
    default:
        return false;
    }
}

// The control characters HTML takes as white space; any other is a fault of the page.
bool strictPageSpace(char c) {
    return c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool strictPageNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}
// Attribute names of SVG also have capitals ("viewBox") and a prefix ("xml:space").
bool strictPageAttributeChar(char c) {
    return strictPageNameChar(c) || (c >= 'A' && c <= 'Z') || c == ':' || c == '_';
}

bool strictPageHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Well-formed UTF-8 as Qt's decoder takes it: no overlong form, no surrogate, nothing past
// U+10FFFF, no sequence cut short.
bool strictPageUtf8(const unsigned char *s, qsizetype n) {
    for (qsizetype i = 0; i < n;) {
        // Eight ASCII bytes at a time: most of a page is markup.
        if (std::uint64_t word = 0; n - i >= 8) {
            std::memcpy(&word, s + i, 8);
            if ((word & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1, code = b & 0x1F, least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2, code = b & 0x0F, least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3, code = b & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (n - i <= more)
            return false;
        for (int k = 1; k <= more; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

// Eight bytes at a time, as a word: whether one of them is `b`, or one is below `below`
// (at most 0x80).
constexpr std::uint64_t strictPageOnes = 0x0101010101010101u;
constexpr std::uint64_t strictPageHighs = 0x8080808080808080u;
constexpr std::uint64_t strictPageHasByte(std::uint64_t word, unsigned char b) {
    const std::uint64_t x = word ^ (strictPageOnes * b);
    return (x - strictPageOnes) & ~x & strictPageHighs;
}
constexpr std::uint64_t strictPageHasBelow(std::uint64_t word, unsigned char below) {
    return (word - strictPageOnes * below) & ~word & strictPageHighs;
}
std::uint64_t strictPageWord(const char *s) {
    std::uint64_t word = 0;
    std::memcpy(&word, s, 8);
    return word;
}

// The first of eight bytes that a word's mask (of strictPageHasByte and strictPageHasBelow,
// or'ed) marks: those tricks may mark bytes behind a marked one too, never one before it.
qsizetype strictPageFirstMarked(std::uint64_t mask) {
    return std::countr_zero(mask) / 8;
}

// The bytes of a word within [lo, hi] (both below 0x80), each marked by its high bit: every
// byte is compared alone, so no mark runs over into the next.
constexpr std::uint64_t strictPageInRange(std::uint64_t word, unsigned char lo, unsigned char hi) {
    const std::uint64_t low = word | strictPageHighs; // a byte's low seven bits, over 0x80
    return (low - strictPageOnes * lo) & ~(low - strictPageOnes * (hi + 1u)) & ~word &
           strictPageHighs;
}
// The bytes of a word that cannot be in an element's name, or in an attribute's.
constexpr std::uint64_t strictPageNotName(std::uint64_t word) {
    return ~(strictPageInRange(word, 'a', 'z') | strictPageInRange(word, '0', '9') |
             strictPageInRange(word, '-', '-')) &
           strictPageHighs;
}
constexpr std::uint64_t strictPageNotAttribute(std::uint64_t word) {
    return ~(strictPageInRange(word, 'a', 'z') | strictPageInRange(word, 'A', 'Z') |
             strictPageInRange(word, '0', ':') | strictPageInRange(word, '-', '-') |
             strictPageInRange(word, '_', '_')) &
           strictPageHighs;
}

// The runs of names, texts and values, inlined always: the reader goes through one for every
// element, attribute and text of a page.
// The end of an element's name from `j` on, and its first strictPageLongest bytes as
// strictPageNameWord makes them: eight bytes at a time while there are eight, as every
// element of a page has a name.
[[gnu::always_inline]] inline qsizetype strictPageName(const char *s, qsizetype n, qsizetype j,
                                                       std::uint64_t &word) {
    const qsizetype name = j;
    word = 0;
    if (n - j >= 8) {
        const std::uint64_t w = strictPageWord(s + j);
        if (const std::uint64_t mask = strictPageNotName(w)) {
            const qsizetype size = strictPageFirstMarked(mask);
            word = size == 0 ? 0 : w & (~std::uint64_t(0) >> (64 - 8 * size));
            return j + size;
        }
        word = w;
        j += 8;
    }
    for (; j < n && strictPageNameChar(s[j]); ++j)
        if (j - name < strictPageLongest)
            word |= std::uint64_t(static_cast<unsigned char>(s[j])) << (8 * (j - name));
    return j;
}

// The end of an attribute's name from `j` on, eight bytes at a time while there are eight.
[[gnu::always_inline]] inline qsizetype strictPageAttributeName(const char *s, qsizetype n,
                                                                qsizetype j) {
    for (; n - j >= 8; j += 8)
        if (const std::uint64_t mask = strictPageNotAttribute(strictPageWord(s + j)))
            return j + strictPageFirstMarked(mask);
    while (j < n && strictPageAttributeChar(s[j]))
        ++j;
    return j;
}

// From `i` on, the first byte that may be more than a character of a text: markup, a
// reference, a control character (white space included) or the lead byte of C1 controls;
// or, within the last eight bytes, the first byte not looked at. The bytes before it are
// looked at eight at a time: most of a text is letters.
[[gnu::always_inline]] inline qsizetype strictPageTextRun(const char *s, qsizetype n, qsizetype i) {
    for (; n - i >= 8; i += 8) {
        const std::uint64_t w = strictPageWord(s + i);
        if (const std::uint64_t mask = strictPageHasBelow(w, 0x20) | strictPageHasByte(w, '<') |
                                       strictPageHasByte(w, '>') | strictPageHasByte(w, '&') |
                                       strictPageHasByte(w, 0x7F) | strictPageHasByte(w, 0xC2))
            return i + strictPageFirstMarked(mask);
    }
    return i;
}

// The same in an attribute's value: its end, markup or a reference.
[[gnu::always_inline]] inline qsizetype strictPageValueRun(const char *s, qsizetype n,
                                                           qsizetype i) {
    for (; n - i >= 8; i += 8) {
        const std::uint64_t w = strictPageWord(s + i);
        if (const std::uint64_t mask = strictPageHasByte(w, '"') | strictPageHasByte(w, '<') |
                                       strictPageHasByte(w, '>') | strictPageHasByte(w, '&'))
            return i + strictPageFirstMarked(mask);
    }
    return i;
}

// A character reference at `at` ("&" already there): named, decimal or hexadecimal.
qsizetype reference(const char *s, qsizetype n, qsizetype at) {
    qsizetype i = at + 1;
    if (i < n && s[i] == '#') {
        ++i;
        const bool hex = i < n && (s[i] == 'x' || s[i] == 'X');
        i += hex;
        const qsizetype digits = i;
        while (i < n && ((s[i] >= '0' && s[i] <= '9') || (hex && strictPageHexDigit(s[i]))))
            ++i;
        if (i == digits)
            return -1;
    } else {
        const qsizetype letters = i;
        while (i < n && ((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z')))
            ++i;
        if (i == letters)
            return -1;
    }
    return i < n && s[i] == ';' ? i + 1 : -1;
}

// Whether a page holds the site's markup only; `why` tells the first fault, `where` its byte.
bool strictPage(QByteArrayView bytes, const char *&why, qsizetype &where) {
    const char *const s = bytes.data();
    const qsizetype n = bytes.size();
    if (!strictPageUtf8(reinterpret_cast<const unsigned char *>(s), n))
        return why = "not UTF-8", false;
    const QByteArrayView doctype("<!DOCTYPE html>");
    if (!bytes.startsWith(doctype))
        return why = "no doctype", false;
    for (qsizetype i = doctype.size(); i < n; where = i) {
        const char c = s[i];
        if (c == '<') {
            qsizetype j = i + 1;
            const bool closing = j < n && s[j] == '/';
            j += closing;
            const qsizetype name = j;
            std::uint64_t word = 0;
            j = strictPageName(s, n, j, word);
            if (!strictPageElement(word, j - name))
                return why = "an element the site does not write", false;
            // Attributes, each after white space (SVG puts some on lines of their own): a
            // name, then optionally ="value" with no quote or "<" in the value.
            while (!closing && j < n && (strictPageSpace(s[j]) || s[j] == ' ')) {
                while (j < n && (strictPageSpace(s[j]) || s[j] == ' '))
                    ++j;
                if (j < n && (s[j] == '/' || s[j] == '>'))
                    break; // the element ends, or closes itself
                const qsizetype attribute = j;
                j = strictPageAttributeName(s, n, j);
                if (j == attribute)
                    return why = "an attribute without a name", false;
                if (j < n && s[j] == '=') {
                    if (++j >= n || s[j] != '"')
                        return why = "an attribute value without quotes", false;
                    for (j = strictPageValueRun(s, n, j + 1); j < n && s[j] != '"';
                         j = strictPageValueRun(s, n, j + 1)) {
                        if (s[j] == '<' || s[j] == '>')
                            return why = "markup in an attribute", false;
                        if (s[j] == '&') {
                            const qsizetype end = reference(s, n, j);
                            if (end < 0)
                                return why = "a bare & in an attribute", false;
                            j = end - 1;
                        }
                    }
                    if (j >= n)
                        return why = "an attribute value that does not end", false;
                    ++j;
                }
            }
            if (!closing && j < n && s[j] == '/')
                ++j;
            if (j >= n || s[j] != '>')
                return why = "an element that does not end", false;
            i = j + 1;
        } else if (c == '>') {
            return why = "a bare > in a text", false;
        } else if (c == '&') {
            const qsizetype end = reference(s, n, i);
            if (end < 0)
                return why = "a bare & in a text", false;
            i = end;
        } else if ((c >= 0 && c < 0x20 && !strictPageSpace(c)) || c == 0x7F ||
                   (c == '\xC2' && i + 1 < n && static_cast<unsigned char>(s[i + 1]) <= 0x9F)) {
            return why = "a control character", false; // C0 but white space, DEL, or C1
        } else {
            i = strictPageTextRun(s, n, i + 1);
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    qbxfuzz::Input in(data, size);
    const std::int32_t mode = in.mode();
    const int page = in.choose(256);
    const int flags = in.choose(256);
    const Language language = in.language();
    const ClassData &c = patched.build(in, mode);

    // What no input changes is made once: the configured names, and the charts' font
    // metrics (measured anew, they would cost every input the same font look-ups).
    static const QStringList transponders = [] {
        QStringList names{QString(12, u' ')};
        for (int entry = 1; entry <= 40; ++entry)
            names << QStringLiteral("A%1 <%2>&").arg(entry).arg(entry * 11);
        return names;
    }();
    static FontAscents ascents;
    SiteOptions options;
    options.language = language;
    options.refresh = flags & 1;
    if (flags & 2)
        options.transponders = transponders;
    options.ascents = &ascents;
    // One page per input: the whole site draws every chart of the class.
    const QStringList names = sitePageNames(c, options);
    check(!names.isEmpty(), "a site has pages");
    for (const QString &name : names)
        check(isSiteFileName(name), "a page named as the site names them");
    // The page in one buffer kept for the process: a fresh one per input would be allocated and
    // its pages touched anew every time.
    static QByteArray content;
    const QString &chosen = names.at(qsizetype(page) % names.size());
    check(buildSitePage(c, options, chosen, content), "every named page can be built");
    if (chosen.endsWith(QLatin1String(".css")))
        return 0;
    const char *why = nullptr;
    qsizetype where = 0;
    if (!strictPage(content, why, where)) {
        std::fprintf(stderr, "%s: %s at byte %lld (0x%02X): %s\n", qPrintable(chosen), why,
                     static_cast<long long>(where),
                     where < content.size() ? unsigned(static_cast<unsigned char>(content[where]))
                                            : 0u,
                     content.mid(std::max<qsizetype>(0, where - 80), 160).constData());
        qbxfuzz::fail("a page the strict reader refuses");
    }
    return 0;
}
