#pragma once

// Output files that never cost an earlier file or an input its content, and never pass
// for written when a write failed.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace qbx {

// Why `output` must not be written in a run that reads `inputs` (the results file, the
// configuration): it names one of them by path, through a symlink, or as a hard link
// (same device and inode). Empty when it may be written.
QString outputInputConflict(const QString &output, const QStringList &inputs);

// One output file written so that nothing is lost: the content goes to a temporary file in
// the target's folder, commit() checks it and renames it into place; without a successful
// commit the temporary is removed and an existing target stays exactly as it was.
class SafeOutputFile {
public:
    SafeOutputFile(QString target, QStringList inputs);
    ~SafeOutputFile(); // removes the temporary unless committed
    SafeOutputFile(const SafeOutputFile &) = delete;
    SafeOutputFile &operator=(const SafeOutputFile &) = delete;
    // Refuses a target that is an input or a folder, makes the temporary; false with error().
    bool prepare();
    // Where the writer puts the content (exists, empty, after prepare()).
    QString temporaryPath() const;
    // Flushes to disk and checks the temporary (every write and the close succeeded, and
    // `check`, when given, returns an empty text for its content), then puts it in place.
    bool commit(const std::function<QString(const QByteArray &content)> &check = {});
    QString error() const; // why prepare or commit failed, with the system's reason
    QString target() const;

private:
    bool fail(const QString &reason);
    void removeTemporary();

    QString target_;
    QStringList inputs_;
    QString finalPath_; // the regular file the rename replaces or creates
    QString temporary_;
    bool copyIntoTarget_ = false; // a device, FIFO or the like: copied into, not renamed over
    bool committed_ = false;
    QString error_;
};

// Writes all of `content` to the open descriptor `fd`, again after an interrupted write;
// 0, or the system's error.
int writeAll(int fd, const QByteArray &content);

// Writes `content` to `target` through a SafeOutputFile.
bool writeFileSafely(const QString &target, const QByteArray &content, const QStringList &inputs,
                     QString &error);

// Whether `content` ends as a complete PDF does (header %PDF-, a trailer %%EOF at the end);
// empty when it does, else why not.
QString pdfCompletenessProblem(const QByteArray &content);

} // namespace qbx
