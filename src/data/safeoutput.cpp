/*
 * Writes an output file by way of a temporary and refuses a target that is also an input. The
 * order is prepare, write to temporaryPath, commit: prepare creates the temporary and settles how
 * it will reach the target, commit syncs and checks it and then renames it over finalPath_.
 * Targets such as devices and FIFOs get a copy instead, chosen by copyIntoTarget_. Failures leave
 * their text in error_, and an uncommitted temporary goes with the object. writeFileSafely runs
 * the whole sequence for content held in memory.
 */
#include "safeoutput.h"

#include "regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace qbx {

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("qbx", text);
}

QString cannotWrite(const QString &target, const QString &reason) {
    return tr("Cannot write %1: %2.").arg(target, reason);
}

QString cannotWrite(const QString &target, int error) {
    return cannotWrite(target, systemErrorText(error));
}

QByteArray native(const QString &path) {
    return QFile::encodeName(path);
}

QString absoluteClean(const QString &path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The file `path` stands for once its symbolic links are followed, also when the last link
// dangles: a file that does not exist yet is its folder's canonical path and its name.
QString resolvedPath(const QString &path) {
    QString p = absoluteClean(path);
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(p);
        if (!info.isSymbolicLink())
            break;
        const QString next = info.symLinkTarget();
        if (next.isEmpty())
            break;
        p = next;
    }
    const QFileInfo info(p);
    QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // canonicalFilePath() is empty for a missing file, so the folder is resolved alone and the
    // name put back; if the folder is missing too, p is the answer.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? p : QDir(folder).filePath(info.fileName());
}

// A writer that stopped early leaves no reason behind; one more write at the end of its file
// meets the same limit (a full disk, a quota, the file size limit) and tells which. 0 when
// the write goes through.
int probeWriteError(const QString &path) {
    // Appends up to 64 KiB of zeros and leaves them there, so only a temporary about to be removed
    // may be passed.
    const int fd = ::open(native(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return errno;
    static const char block[4096] = {};
    int error = 0;
    for (int i = 0; i < 16 && error == 0; ++i) {
        if (::write(fd, block, sizeof block) < 0 && errno != EINTR)
            error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    return error;
}

// Writes `content` into an existing device, FIFO or the like, every write checked. Returns
// the system's error, 0 on success.
int copyInto(const QString &target, const QByteArray &content) {
    const int fd = ::open(native(target).constData(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = writeAll(fd, content);
    // Pipes and terminals cannot be synced; that is no failure of the copy.
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
        error = errno;
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    return error;
}

// Makes the rename itself durable; a file system that cannot sync a folder loses nothing
// that the rename has not already put in place.
void syncFolder(const QString &folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// A write may take only part: of 10,000 bytes it may accept 4,096, and the next call then starts
// at byte 4,096 with 5,904 left. Returns 0 or the errno value; empty content makes no call at all.
int writeAll(int fd, const QByteArray &content) {
    const char *data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        left -= n;
    }
    return 0;
}

// Gives an empty string when there is no conflict. The three tests go from the spelled path over
// resolved links to device and inode, each catching what the one before cannot; hard links are
// separate names that resolving a path never brings together.
QString outputInputConflict(const QString &output, const QStringList &inputs) {
    if (output.isEmpty())
        return {};
    const QString outputPath = absoluteClean(output);
    const QString outputFile = resolvedPath(output);
    struct stat outputStat {};
    const bool outputExists = ::stat(native(output).constData(), &outputStat) == 0;
    for (const QString &input : inputs) {
        if (input.isEmpty())
            continue;
        if (absoluteClean(input) == outputPath)
            return tr("%1 is an input of this run and is not written.").arg(output);
        if (resolvedPath(input) == outputFile)
            return tr("%1 leads through a symbolic link to %2, an input of this run, and is not "
                      "written.")
                .arg(output, input);
        struct stat inputStat {};
        if (outputExists && ::stat(native(input).constData(), &inputStat) == 0 &&
            inputStat.st_dev == outputStat.st_dev && inputStat.st_ino == outputStat.st_ino)
            return tr("%1 is a hard link to %2, an input of this run, and is not written.")
                .arg(output, input);
    }
    return {};
}

SafeOutputFile::SafeOutputFile(QString target, QStringList inputs)
    : target_(std::move(target)), inputs_(std::move(inputs)) {}

SafeOutputFile::~SafeOutputFile() {
    if (!committed_)
        removeTemporary();
}

bool SafeOutputFile::fail(const QString &reason) {
    error_ = reason;
    return false;
}

// Forgetting the name makes a second call harmless, so the failure paths and the destructor may
// both call it.
void SafeOutputFile::removeTemporary() {
    if (!temporary_.isEmpty())
        ::unlink(native(temporary_).constData());
    temporary_.clear();
}

// May be called again: an earlier temporary is removed and the state starts afresh. Afterwards
// either temporary_ names an empty, closed file or error_ tells why not.
bool SafeOutputFile::prepare() {
    removeTemporary();
    committed_ = false;
    copyIntoTarget_ = false;
    finalPath_.clear();
    error_.clear();
    if (target_.isEmpty())
        return fail(tr("No output file is named."));
    const QString conflict = outputInputConflict(target_, inputs_);
    if (!conflict.isEmpty())
        return fail(conflict);

    struct stat st {};
    bool existing = false;
    if (::stat(native(target_).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(tr("%1 is a folder, not a file.").arg(target_));
        if (S_ISREG(st.st_mode)) {
            // A rename needs rights on the folder, not on the file, so without this test a
            // write-protected file would be replaced.
            if (::access(native(target_).constData(), W_OK) != 0)
                return fail(cannotWrite(target_, errno));
            existing = true;
            // The canonical path makes the rename replace the file a link leads to, not the link.
            finalPath_ = QFileInfo(target_).canonicalFilePath();
        }
        // Nothing can be renamed over a device or a FIFO (nor over a file known only by an
        // open descriptor): the content is copied into it at the commit.
        copyIntoTarget_ = finalPath_.isEmpty();
    } else if (errno == ENOENT) {
        // A dangling link also ends here, and its destination becomes the new file.
        finalPath_ = resolvedPath(target_);
    } else {
        return fail(cannotWrite(target_, errno));
    }

    // rename() works only within one file system, so the temporary lies beside the final file; a
    // copy has no such need.
    const QString folder =
        copyIntoTarget_ ? QDir::tempPath() : QFileInfo(finalPath_).absolutePath();
    const QString stem = QFileInfo(copyIntoTarget_ ? target_ : finalPath_).fileName();
    // A new file gets 0666 less the umask, as any other program's would; a replaced one keeps
    // its mode. A copy's temporary is nobody else's business.
    const mode_t createMode = copyIntoTarget_ ? 0600 : 0666;
    for (int attempt = 0; attempt < 64; ++attempt) {
        // For report.pdf and the number 42 the name is .report.pdf.0000002a. O_EXCL makes the open
        // fail if the name is taken, and another number is tried.
        const QString candidate = QDir(folder).filePath(QStringLiteral(".%1.%2").arg(stem).arg(
            QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        const int fd = ::open(native(candidate).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                              createMode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fail(cannotWrite(target_, errno));
        }
        temporary_ = candidate;
        int error = 0;
        // The umask cuts the mode given to open, so the old file's mode is set afterwards.
        if (existing && !copyIntoTarget_ && ::fchmod(fd, st.st_mode & 07777) != 0)
            error = errno;
        if (::close(fd) != 0 && error == 0)
            error = errno;
        if (error != 0) {
            removeTemporary();
            return fail(cannotWrite(target_, error));
        }
        return true;
    }
    return fail(cannotWrite(target_, EEXIST));
}

QString SafeOutputFile::temporaryPath() const {
    return temporary_;
}

QString SafeOutputFile::error() const {
    return error_;
}

QString SafeOutputFile::target() const {
    return target_;
}

// check is given the whole content and returns an empty string for good, otherwise the reason for
// refusing it. After a success a second call returns true and does nothing.
bool SafeOutputFile::commit(const std::function<QString(const QByteArray &content)> &check) {
    if (committed_)
        return true;
    if (temporary_.isEmpty())
        return fail(tr("%1 was not prepared for writing.").arg(target_));

    // Late errors (NFS, a full disk behind a cache) show at the sync and the close.
    QByteArray content;
    int error = 0;
    const int fd = ::open(native(temporary_).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
    } else {
        if (check || copyIntoTarget_) {
            char buffer[65536];
            for (;;) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    error = errno;
                if (n <= 0)
                    break;
                content.append(buffer, qsizetype(n));
            }
        }
        // Synced before the rename; otherwise a crash could leave the target's name on data that
        // never reached the disk.
        if (error == 0 && ::fsync(fd) != 0)
            error = errno;
        if (::close(fd) != 0 && error == 0 && errno != EINTR)
            error = errno;
    }
    if (error != 0) {
        removeTemporary();
        return fail(cannotWrite(target_, error));
    }

    if (check) {
        const QString problem = check(content);
        if (!problem.isEmpty()) {
            // The probe opens the temporary by name, so it comes before the removal. A full disk
            // is then told as such rather than as the check's complaint about a cut-off file.
            const int writeError = probeWriteError(temporary_);
            removeTemporary();
            return fail(writeError != 0 ? cannotWrite(target_, writeError)
                                        : tr("%1 was not written: %2.").arg(target_, problem));
        }
    }

    if (copyIntoTarget_) {
        error = copyInto(target_, content);
        removeTemporary();
        if (error != 0)
            return fail(cannotWrite(target_, error));
    } else {
        // The target changes in one step: a reader opening it gets the old file or the new one.
        if (::rename(native(temporary_).constData(), native(finalPath_).constData()) != 0) {
            error = errno;
            removeTemporary();
            return fail(cannotWrite(target_, error));
        }
        temporary_.clear();
        syncFolder(QFileInfo(finalPath_).absolutePath());
    }
    committed_ = true;
    return true;
}

// On each failure error is filled and the destructor of file removes the temporary.
bool writeFileSafely(const QString &target, const QByteArray &content, const QStringList &inputs,
                     QString &error) {
    SafeOutputFile file(target, inputs);
    if (!file.prepare()) {
        error = file.error();
        return false;
    }
    QFile out(file.temporaryPath());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        out.write(content) != content.size()) {
        error = cannotWrite(target, out.errorString());
        return false;
    }
    out.close();
    // close() returns nothing, so a late failure shows only in error().
    if (out.error() != QFileDevice::NoError) {
        error = cannotWrite(target, out.errorString());
        return false;
    }
    if (!file.commit()) {
        error = file.error();
        return false;
    }
    return true;
}

// Fits as the check of commit: an empty result means no problem was found, and the reason is
// worded to complete its message. Only the two ends and the cross-reference position are looked
// at, not the objects between.
QString pdfCompletenessProblem(const QByteArray &content) {
    if (content.isEmpty())
        return tr("it is empty");
    if (!content.startsWith("%PDF-"))
        return tr("it does not begin with %PDF-");
    qsizetype end = content.size();
    while (end > 0 && (content[end - 1] == '\n' || content[end - 1] == '\r' ||
                       content[end - 1] == ' ' || content[end - 1] == '\t'))
        --end;
    const QByteArray body = content.left(end);
    if (!body.endsWith("%%EOF"))
        return tr("it does not end with %%EOF");
    // The trailer's offset must lead to the cross-reference section: a write lost in the
    // middle shifts it.
    const qsizetype startxref = body.lastIndexOf("startxref");
    bool ok = false;
    // With startxref at byte 1000 followed by a line break, 873, a line break and %%EOF, end is
    // 1019, the 5 bytes from 1009 are cut out and trimmed, and offset is 873. The last startxref
    // counts, as an updated PDF may hold several.
    const qint64 offset =
        startxref < 0
            ? -1
            : body.mid(startxref + 9, end - 5 - (startxref + 9)).trimmed().toLongLong(&ok);
    if (!ok || offset < 0 || offset >= startxref)
        return tr("its trailer has no valid startxref");
    // offset lies below startxref, so the section has at least one byte and at(0) is valid.
    const QByteArray section = body.mid(offset, std::min<qint64>(32, startxref - offset));
    // A cross-reference stream begins with an object header such as 12 0 obj in place of the word
    // xref.
    const bool objectHeader =
        section.at(0) >= '0' && section.at(0) <= '9' && section.contains(" obj");
    if (!section.startsWith("xref") && !objectHeader)
        return tr("its startxref does not lead to the cross-reference section");
    return {};
}

} // namespace qbx
