#include "sitewriter.h"

#include "regularfile.h"
#include "safeoutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>

#include <cstdio> // renameat2
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qbx {

const QString siteManifestName = QStringLiteral(".qbxsite");

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("qbx", text);
}

QByteArray native(const QString &path) {
    return QFile::encodeName(path);
}

// Writes all of `content` to a new file; 0 or the system's error.
int writeNew(const QString &path, const QByteArray &content) {
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int error = writeAll(fd, content);
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    return error;
}

// The names an earlier run listed; only names the site itself makes count.
QStringList readManifest(const QDir &dir) {
    QStringList names;
    QFile file(dir.filePath(siteManifestName));
    if (!file.open(QIODevice::ReadOnly))
        return names;
    const QByteArray bytes = file.read(qint64(64) * 1024);
    for (const QByteArray &line : bytes.split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (isSiteFileName(name) && !names.contains(name))
            names << name;
    }
    return names;
}

QByteArray manifestContent(const QStringList &names) {
    return names.join(u'\n').toUtf8() + '\n';
}

// The temporary files of one run, removed unless they were put in place.
class Temporaries {
public:
    explicit Temporaries(const QDir &dir) : dir_(dir) {
        stem_ = QStringLiteral(".qbxsite-%1-%2-")
                    .arg(::getpid())
                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    }
    ~Temporaries() {
        for (const QString &path : pending_)
            ::unlink(native(path).constData());
    }
    Temporaries(const Temporaries &) = delete;
    Temporaries &operator=(const Temporaries &) = delete;

    // 0, or the system's error; `path` is the temporary's path.
    int write(const QByteArray &content, QString &path) {
        path = dir_.filePath(stem_ + QString::number(pending_.size()));
        pending_ << path;
        return writeNew(path, content);
    }
    // 0, or the system's error.
    int rename(const QString &temporary, const QString &name) {
        const QByteArray from = native(temporary);
        const QByteArray to = native(dir_.filePath(name));
        // An existing page is exchanged with the new one and then removed: as atomic for a
        // reader as a rename over it, without the flush of the new page that ext4 makes
        // before it lets a file be renamed over another.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) ==
            0) {
            ::unlink(from.constData()); // now the earlier page
            pending_.removeOne(temporary);
            return 0;
        }
        if (errno != ENOENT && errno != EINVAL && errno != ENOSYS)
            return errno;
        if (::rename(from.constData(), to.constData()) != 0)
            return errno;
        pending_.removeOne(temporary);
        return 0;
    }

private:
    QDir dir_;
    QString stem_;
    QStringList pending_;
};

} // namespace

SiteWriteResult writeSite(const QString &folder, const std::vector<SitePage> &pages,
                          const QStringList &inputs) {
    SiteWriteResult result;
    const auto fail = [&](const QString &why) {
        result.error = why;
        return result;
    };
    if (folder.isEmpty())
        return fail(tr("No folder is named for the site."));
    const QString conflict = outputInputConflict(folder, inputs);
    if (!conflict.isEmpty())
        return fail(conflict);
    struct stat st {};
    if (::stat(native(folder).constData(), &st) == 0) {
        if (!S_ISDIR(st.st_mode))
            return fail(tr("%1 is not a folder.").arg(folder));
    } else if (errno != ENOENT) {
        return fail(tr("Cannot use the folder %1: %2.").arg(folder, systemErrorText(errno)));
    } else if (!QDir().mkpath(folder)) {
        return fail(tr("Cannot create the folder %1.").arg(folder));
    }
    if (::access(native(folder).constData(), W_OK | X_OK) != 0)
        return fail(tr("Cannot write into the folder %1: %2.").arg(folder, systemErrorText(errno)));
    const QDir dir(QFileInfo(folder).absoluteFilePath());

    QStringList names;
    for (const SitePage &page : pages) {
        if (!isSiteFileName(page.fileName) || names.contains(page.fileName))
            return fail(tr("%1 is no page of the site.").arg(page.fileName));
        names << page.fileName;
    }
    const QStringList earlier = readManifest(dir);
    // A file of one of the site's names that no earlier run wrote is somebody else's; a
    // folder of such a name would stop the renames half way.
    for (const QString &name : names) {
        struct stat existing {};
        if (::lstat(native(dir.filePath(name)).constData(), &existing) != 0)
            continue;
        if (S_ISDIR(existing.st_mode))
            return fail(tr("%1 is a folder: the site is not written.").arg(dir.filePath(name)));
        if (!earlier.contains(name))
            return fail(tr("%1 was not written by qbxview and stays as it is: the site is not "
                           "written.")
                            .arg(dir.filePath(name)));
    }
    QStringList stale;
    for (const QString &name : earlier)
        if (!names.contains(name))
            stale << name;

    // Everything is written before anything is put in place: a page that cannot be written
    // whole leaves the folder as it was.
    Temporaries temporaries(dir);
    const auto writeError = [&](const QString &name, int error) {
        return tr("Cannot write %1: %2.").arg(dir.filePath(name), systemErrorText(error));
    };
    // While the pages go in, the manifest names both sites: a run cut short leaves nothing
    // behind that a later run would not know as its own.
    QString bothManifest;
    if (const int e = temporaries.write(manifestContent(earlier + names), bothManifest))
        return fail(writeError(siteManifestName, e));
    QString newManifest;
    if (const int e = temporaries.write(manifestContent(names), newManifest))
        return fail(writeError(siteManifestName, e));
    std::vector<QString> temporaryOf;
    temporaryOf.reserve(pages.size());
    for (const SitePage &page : pages) {
        QString path;
        if (const int e = temporaries.write(page.content, path))
            return fail(writeError(page.fileName, e));
        temporaryOf.push_back(path);
    }

    if (const int e = temporaries.rename(bothManifest, siteManifestName))
        return fail(writeError(siteManifestName, e));
    // index.html last, so that a reader who follows its links finds the pages of this run.
    std::vector<std::size_t> order(pages.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_partition(order.begin(), order.end(), [&](std::size_t i) {
        return pages[i].fileName != QLatin1String("index.html");
    });
    for (std::size_t i : order) {
        if (const int e = temporaries.rename(temporaryOf[i], pages[i].fileName))
            return fail(writeError(pages[i].fileName, e));
        result.written << pages[i].fileName;
    }
    for (const QString &name : stale) {
        const QString path = dir.filePath(name);
        struct stat old {};
        // A name the manifest lists but that is now a folder is somebody else's.
        if (::lstat(native(path).constData(), &old) == 0 && !S_ISDIR(old.st_mode) &&
            ::unlink(native(path).constData()) == 0)
            result.removed << name;
    }
    if (const int e = temporaries.rename(newManifest, siteManifestName))
        return fail(writeError(siteManifestName, e));
    result.ok = true;
    return result;
}

SiteWriteResult writeClassSite(const ClassData &c, const SiteOptions &options,
                               const QString &folder, const QStringList &inputs) {
    return writeSite(folder, buildSite(c, options), inputs);
}

} // namespace qbx
