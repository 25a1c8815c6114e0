/*
 * Reads the start of a regular file through one descriptor and reports which version of the file
 * the bytes belong to. The version is taken after the open and again after the last read, and
 * bytes that were read count as good only when both agree. A problem is reported in the returned
 * struct together with a text for the user.
 */
#include "regularfile.h"

#include "filename.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qbx {

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

FileVersion versionOf(const struct stat &st) {
    FileVersion v;
    v.exists = true;
    v.device = quint64(st.st_dev);
    v.inode = quint64(st.st_ino);
    v.size = qint64(st.st_size);
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
    v.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    v.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return v;
}

} // namespace

FileVersion fileVersionOf(const QString &path) {
    struct stat st {};
    // A failed lookup gives the default version, so two files that are both missing compare as
    // equal.
    if (::stat(fileNameBytes(path).constData(), &st) != 0)
        return {};
    return versionOf(st);
}

FileVersion descriptorVersion(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    return versionOf(st);
}

QString systemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

RegularFileRead readRegularFile(const QString &path, qint64 maxBytes) {
    return readRegularFile(path, maxBytes, {});
}

RegularFileRead readRegularFile(const QString &path, qint64 maxBytes, const ReadRoom &room,
                                qint64 minBytes) {
    RegularFileRead read;
    // Size, time and version stay as far as they were filled before the failure; only the bytes
    // are dropped.
    const auto fail = [&read](RegularFileRead::Problem problem, const QString &reason) {
        read.problem = problem;
        read.reason = reason;
        read.bytes.clear();
        return read;
    };
    Descriptor file;
    // Without blocking: opening a pipe would otherwise wait for a writer for good.
    file.fd = ::open(fileNameBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file.fd < 0)
        return fail(RegularFileRead::CannotOpen, systemErrorText(errno));
    struct stat st {};
    if (::fstat(file.fd, &st) != 0)
        return fail(RegularFileRead::CannotOpen, systemErrorText(errno));
    if (!S_ISREG(st.st_mode))
        return fail(RegularFileRead::NotRegularFile,
                    S_ISDIR(st.st_mode)
                        ? QCoreApplication::translate("qbx", "it is a folder")
                        : QCoreApplication::translate("qbx", "it is not a regular file"));
    read.version = versionOf(st);
    read.size = st.st_size;
    read.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 +
                                                   st.st_mtim.tv_nsec / 1000000);
    // problem stays None here, so the caller has to compare size with its minimum to notice that
    // nothing was read.
    if (st.st_size < minBytes)
        return read;
    // A limit of 100 on a 40-byte file gives 40, and a negative limit gives 0.
    const auto count = qsizetype(std::max<qint64>(0, std::min<qint64>(maxBytes, st.st_size)));
    char *into = room ? room(count) : nullptr;
    // read.bytes stays empty when the caller's memory is used.
    if (!into) {
        read.bytes.resize(count);
        into = read.bytes.data();
    }
    qsizetype got = 0;
    while (got < count) {
        const ssize_t n = ::read(file.fd, into + got, size_t(count - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(RegularFileRead::CannotOpen, systemErrorText(errno));
        if (n == 0)
            break; // shorter than it said: it shrank meanwhile
        got += n;
    }
    // Only a read that failed needs the text.
    const auto changed = [] {
        return QCoreApplication::translate("qbx", "the file changed while it was read");
    };
    if (got < count)
        return fail(RegularFileRead::Changed, changed());
    struct stat after {};
    if (::fstat(file.fd, &after) != 0)
        return fail(RegularFileRead::CannotOpen, systemErrorText(errno));
    // The status change time is part of the comparison, so a mode change during the read also ends
    // as Changed, even with the same content.
    if (!(versionOf(after) == read.version))
        return fail(RegularFileRead::Changed, changed());
    return read;
}

} // namespace qbx
