/*
 * Converts between Windows-1250 bytes and UTF-16 through a table built once from Qt's decoder.
 * Both directions share that table, created on first use and only read afterwards. Without the
 * code page it stays empty, and the conversions fall back to replacement characters instead of
 * failing.
 */
#include "codepage.h"

#include <QHash>
#include <QStringDecoder>

#include <array>

namespace qbx {

namespace {

constexpr const char *codePageName = "windows-1250";

struct CodePage {
    bool valid = false;
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;

    CodePage() {
        QStringDecoder probe(codePageName);
        if (!probe.isValid())
            return;
        valid = true;
        // The table is filled byte by byte through the decoder so that every byte
        // keeps exactly one character; bytes without a letter decode to C1 controls.
        for (int b = 0; b < 256; ++b) {
            // A fresh decoder for each byte, so no state carries over from the one before.
            QStringDecoder decoder(codePageName);
            const char c = static_cast<char>(b);
            const QString s = decoder(QByteArrayView(&c, 1));
            // Anything but exactly one UTF-16 unit is stored as U+FFFD.
            const char16_t u = s.size() == 1 ? s.at(0).unicode() : char16_t(0xFFFD);
            toUnicode[b] = u;
            fromUnicode.insert(u, c);
        }
    }
};

const CodePage &codePage() {
    static const CodePage table;
    return table;
}

} // namespace

bool codePageAvailable() {
    return codePage().valid;
}

QString codePageFailureText() {
    return QStringLiteral("The Windows-1250 code page is not available in this Qt build "
                          "(Qt must be built with ICU); names cannot be shown.");
}

QString decodeCp1250(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    decodeCp1250(bytes, reinterpret_cast<char16_t *>(out.data()));
    return out;
}

// The view points into the caller's buffer and is valid only as long as that is; no terminator is
// written.
QStringView decodeCp1250(QByteArrayView bytes, char16_t *into) {
    const CodePage &cp = codePage();
    // Through the buffer: every field of every record is decoded.
    const char *const data = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        // Without the table ASCII still reads correctly, and bytes from 0x80 up become '?'.
        into[i] = cp.valid ? cp.toUnicode[b] : char16_t(b < 0x80 ? b : u'?');
    }
    return {into, bytes.size()};
}

QByteArray encodeCp1250(const QString &text) {
    const CodePage &cp = codePage();
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = cp.fromUnicode.value(text.at(i).unicode(), '?');
    return out;
}

} // namespace qbx
