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

#include "fuzzinput.h"
#include "fuzzprocess.h"

#include <QSet>
#include <QStringDecoder>
#include <QStringList>

#include <iterator>

using namespace qbx;
using qbxfuzz::check;

namespace {

qbxfuzz::PatchedClass patched;

const QSet<QString> &siteElements() {
    static const QSet<QString> names = [] {
        QSet<QString> n;
        // The pages' own elements, and those of the charts' inline SVG.
        for (const char *name :
             {"html", "head",   "meta",    "title", "link",  "body",     "header",  "nav",
              "main", "footer", "section", "h1",    "h2",    "p",        "a",       "ul",
              "li",   "div",    "table",   "thead", "tbody", "tr",       "th",      "td",
              "svg",  "desc",   "defs",    "g",     "path",  "polyline", "polygon", "line",
              "rect", "circle", "ellipse", "text",  "tspan", "image"})
            n.insert(QLatin1String(name));
        return n;
    }();
    return names;
}

// The control characters HTML takes as white space; any other is a fault of the page.
bool isHtmlSpace(char16_t u) {
    return u == u'\t' || u == u'\n' || u == u'\f' || u == u'\r';
}

bool isNameChar(QChar ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9') || ch == u'-';
}
// Attribute names of SVG also have capitals ("viewBox") and a prefix ("xml:space").
bool isAttributeChar(QChar ch) {
    return isNameChar(ch) || (ch >= u'A' && ch <= u'Z') || ch == u':' || ch == u'_';
}

// A character reference at `at` ("&" already there): named, decimal or hexadecimal.
qsizetype reference(const QString &s, qsizetype at) {
    qsizetype i = at + 1;
    if (i < s.size() && s[i] == u'#') {
        ++i;
        const bool hex = i < s.size() && (s[i] == u'x' || s[i] == u'X');
        i += hex;
        const qsizetype digits = i;
        while (i < s.size() &&
               (s[i].isDigit() || (hex && QStringLiteral("abcdefABCDEF").contains(s[i]))))
            ++i;
        if (i == digits)
            return -1;
    } else {
        const qsizetype letters = i;
        while (i < s.size() && s[i].isLetter() && s[i].unicode() < 0x80)
            ++i;
        if (i == letters)
            return -1;
    }
    return i < s.size() && s[i] == u';' ? i + 1 : -1;
}

// Whether a page holds the site's markup only; `why` tells the first fault.
bool strictPage(QByteArrayView bytes, const char *&why, qsizetype &where) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = utf8(bytes);
    if (utf8.hasError())
        return why = "not UTF-8", false;
    const QString doctype = QStringLiteral("<!DOCTYPE html>");
    if (!s.startsWith(doctype))
        return why = "no doctype", false;
    for (qsizetype i = doctype.size(); i < s.size(); where = i) {
        const QChar ch = s[i];
        const char16_t u = ch.unicode();
        if (u == u'<') {
            qsizetype j = i + 1;
            const bool closing = j < s.size() && s[j] == u'/';
            j += closing;
            const qsizetype name = j;
            while (j < s.size() && isNameChar(s[j]))
                ++j;
            // Looked up in place: a page has thousands of elements.
            if (!siteElements().contains(QString::fromRawData(s.constData() + name, j - name)))
                return why = "an element the site does not write", false;
            // Attributes: a name, then optionally ="value" with no quote or "<" in the value.
            // Attributes, each after white space (SVG puts some on lines of their own).
            while (!closing && j < s.size() && (isHtmlSpace(s[j].unicode()) || s[j] == u' ')) {
                while (j < s.size() && (isHtmlSpace(s[j].unicode()) || s[j] == u' '))
                    ++j;
                if (j < s.size() && (s[j] == u'/' || s[j] == u'>'))
                    break; // the element ends, or closes itself
                const qsizetype attribute = j;
                while (j < s.size() && isAttributeChar(s[j]))
                    ++j;
                if (j == attribute)
                    return why = "an attribute without a name", false;
                if (j < s.size() && s[j] == u'=') {
                    if (++j >= s.size() || s[j] != u'"')
                        return why = "an attribute value without quotes", false;
                    for (++j; j < s.size() && s[j] != u'"'; ++j) {
                        if (s[j] == u'<' || s[j] == u'>')
                            return why = "markup in an attribute", false;
                        if (s[j] == u'&') {
                            const qsizetype end = reference(s, j);
                            if (end < 0)
                                return why = "a bare & in an attribute", false;
                            j = end - 1;
                        }
                    }
                    if (j >= s.size())
                        return why = "an attribute value that does not end", false;
                    ++j;
                }
            }
            if (!closing && j < s.size() && s[j] == u'/')
                ++j;
            if (j >= s.size() || s[j] != u'>')
                return why = "an element that does not end", false;
            i = j + 1;
        } else if (u == u'>') {
            return why = "a bare > in a text", false;
        } else if (u == u'&') {
            const qsizetype end = reference(s, i);
            if (end < 0)
                return why = "a bare & in a text", false;
            i = end;
        } else if ((u < 0x20 && !isHtmlSpace(u)) || (u >= 0x7F && u <= 0x9F)) {
            return why = "a control character", false;
        } else {
            ++i;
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

    SiteOptions options;
    options.language = language;
    options.refresh = flags & 1;
    if (flags & 2) {
        options.transponders << QString(12, u' ');
        for (int entry = 1; entry <= 40; ++entry)
            options.transponders << QStringLiteral("A%1 <%2>&").arg(entry).arg(entry * 11);
    }
    // One page per input: the whole site draws every chart of the class.
    const QStringList names = sitePageNames(c, options);
    check(!names.isEmpty(), "a site has pages");
    for (const QString &name : names)
        check(isSiteFileName(name), "a page named as the site names them");
    const std::optional<SitePage> built =
        buildSitePage(c, options, names.at(qsizetype(page) % names.size()));
    check(built.has_value(), "every named page can be built");
    const SitePage &chosen = *built;
    if (chosen.fileName.endsWith(QLatin1String(".css")))
        return 0;
    const char *why = nullptr;
    qsizetype where = 0;
    if (!strictPage(chosen.content, why, where)) {
        const QString page = QString::fromUtf8(chosen.content);
        std::fprintf(stderr, "%s: %s at character %lld (U+%04X): %s\n", qPrintable(chosen.fileName),
                     why, static_cast<long long>(where),
                     where < page.size() ? unsigned(page[where].unicode()) : 0u,
                     qPrintable(page.mid(std::max<qsizetype>(0, where - 80), 160)));
        qbxfuzz::fail("a page the strict reader refuses");
    }
    return 0;
}
