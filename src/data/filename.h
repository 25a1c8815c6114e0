#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace qbx {

// A file name is bytes to the system, and Qt turns bytes that are not UTF-8 into U+FFFD, so
// that such a file can no longer be named. Here every byte outside a valid UTF-8 sequence
// becomes the lone surrogate U+DC00 + byte and back: any name makes the way through a
// QString and to the system unchanged, and a UTF-8 name is the QString Qt would give.
QString fileNameFromBytes(QByteArrayView bytes);
QByteArray fileNameBytes(const QString &name);

// `name` as an absolute, clean path against the current folder, bytes kept (QFileInfo's
// absolute paths go through Qt's encoding).
QString absoluteFileName(const QString &name);

// The program's arguments as the system passed them, names kept byte for byte.
QStringList argumentsFromArgv(int argc, const char *const *argv);

// The local file a file: URL names (a dropped file), its percent-encoded bytes kept.
QString localFileName(const QUrl &url);

// Creates the folder and the missing ones above it; true when it exists as a folder.
bool makeFolderPath(const QString &path);
// Removes a file; true when it was removed.
bool removeFile(const QString &path);

} // namespace qbx
