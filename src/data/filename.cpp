/*
 * Converts file names between the system's bytes and QString, and does the few file operations
 * that must name a file by its bytes. fileNameFromBytes copies runs of valid UTF-8 and turns each
 * byte outside them into one code unit of its own, while fileNameBytes goes the other way. The
 * remaining functions use one of these two wherever a name comes from the system or goes to it.
 */
#include "filename.h"

#include <QDir>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace qbx {

namespace {

// Byte 0xE9 becomes U+DCE9. Bytes below 0x80 are valid UTF-8 by themselves and never need an
// escape.
constexpr char16_t escapeBase = 0xDC00; // + byte 0x80..0xFF

// The length of the valid UTF-8 sequence at `i`, 0 when there is none (a stray byte, an
// overlong form, an encoded surrogate, a code point above U+10FFFF, a cut sequence).
qsizetype validSequence(QByteArrayView bytes, qsizetype i) {
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80)
        return 1;
    qsizetype n = 0;
    char32_t min = 0;
    char32_t cp = 0;
    // 0xC0 and 0xC1 could only start overlong forms and are refused as leads here, as are stray
    // continuation bytes and those above 0xF4 further down.
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        min = 0x80;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        min = 0x800;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        min = 0x10000;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (i + n > bytes.size())
        return 0;
    for (qsizetype k = 1; k < n; ++k) {
        const unsigned char c = at(i + k);
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // E0 80 80 decodes to 0, below the minimum of 0x800 for three bytes, and ED A0 80 to 0xD800, a
    // surrogate; both are refused, so the caller escapes them byte by byte.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

bool isEscape(QChar c) {
    return c.unicode() >= escapeBase + 0x80 && c.unicode() <= escapeBase + 0xFF;
}

bool holdsEscapes(const QString &name) {
    for (const QChar c : name)
        if (isEscape(c))
            return true;
    return false;
}

// stat() follows links, so a link to a folder counts as one.
bool isFolder(const QByteArray &path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

QString fileNameFromBytes(QByteArrayView bytes) {
    QString name;
    name.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        qsizetype run = i;
        qsizetype n = 0;
        // Stops at the first byte that starts no valid sequence. That byte is then escaped alone,
        // so each round of the outer loop moves on: 61 E9 62 gives "a", U+DCE9, "b".
        while (run < bytes.size() && (n = validSequence(bytes, run)) > 0)
            run += n;
        name += QString::fromUtf8(bytes.sliced(i, run - i));
        if (run < bytes.size()) {
            name += QChar(char16_t(escapeBase + static_cast<unsigned char>(bytes[run])));
            ++run;
        }
        i = run;
    }
    return name;
}

QByteArray fileNameBytes(const QString &name) {
    // Most names escape no byte: one conversion then, without a copy of each run.
    if (!holdsEscapes(name))
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype i = 0;
    while (i < name.size()) {
        qsizetype run = i;
        while (run < name.size() && !isEscape(name.at(run)))
            ++run;
        bytes += QStringView(name).sliced(i, run - i).toUtf8();
        if (run < name.size()) {
            bytes += char(name.at(run).unicode() - escapeBase);
            ++run;
        }
        i = run;
    }
    return bytes;
}

QString absoluteFileName(const QString &name) {
    if (name.startsWith(u'/'))
        return QDir::cleanPath(name);
    QByteArray folder(4096, Qt::Uninitialized);
    while (::getcwd(folder.data(), size_t(folder.size())) == nullptr) {
        // Only ERANGE means that the buffer is too small. It doubles from 4096 up to 2 MiB; after
        // that, or on another error, Qt's idea of the current folder has to do.
        if (errno != ERANGE || folder.size() > (1 << 20))
            return QDir::cleanPath(QDir::currentPath() + u'/' + name);
        folder.resize(folder.size() * 2);
    }
    // getcwd() fills only the start of the buffer, and the rest is uninitialized.
    folder.truncate(qsizetype(std::strlen(folder.constData())));
    return QDir::cleanPath(fileNameFromBytes(folder) + u'/' + name);
}

QStringList argumentsFromArgv(int argc, const char *const *argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << fileNameFromBytes(QByteArrayView(argv[i]));
    return arguments;
}

QString localFileName(const QUrl &url) {
    if (!url.isLocalFile())
        return {};
    // toLocalFile() decodes the percent-encoded bytes as UTF-8 and loses the others.
    const QString name =
        fileNameFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    // A URL with a host gives the form //host/path.
    return url.host().isEmpty() ? name : QStringLiteral("//") + url.host() + name;
}

bool makeFolderPath(const QString &path) {
    const QString clean = QDir::cleanPath(path);
    if (clean.isEmpty())
        return false;
    if (isFolder(fileNameBytes(clean)))
        return true;
    const qsizetype slash = clean.lastIndexOf(u'/');
    // Makes the parents first, ending at the nearest folder that exists. A slash at 0 or none at
    // all means there is no parent to make. Parents already made stay when a later step fails.
    if (slash > 0 && !makeFolderPath(clean.left(slash)))
        return false;
    const QByteArray bytes = fileNameBytes(clean);
    // EEXIST with a folder there means another process made it since the look above, which is as
    // good; a file of that name still fails. errno is tested before isFolder(), whose stat() may
    // change it.
    return ::mkdir(bytes.constData(), 0777) == 0 || (errno == EEXIST && isFolder(bytes));
}

bool removeFile(const QString &path) {
    return ::unlink(fileNameBytes(path).constData()) == 0;
}

} // namespace qbx
