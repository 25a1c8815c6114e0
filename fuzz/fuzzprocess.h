#pragma once

// What every fuzz target sets up once per process. Each target includes this header in its
// one source file, which so holds libFuzzer's start.

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#ifdef QBXFUZZ_GUI
#include <QGuiApplication>
#endif

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace qbxfuzz {

// The application object, kept to the end of the process: Qt's own globals are gone when
// ours are destroyed. Targets that draw charts (QBXFUZZ_GUI) need fonts, so a GUI
// application without a screen.
inline void startProcess(char **argv) {
    // The system's zone, named: with TZ unset the C library looks at /etc/localtime again for
    // every local time, and a target may ask for several per input.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    static int appArgc = 1;
    static char *appArgv[] = {argv[0], nullptr};
#ifdef QBXFUZZ_GUI
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(appArgc, appArgv);
#else
    new QCoreApplication(appArgc, appArgv);
#endif
}

inline QTemporaryDir &validFolder(QTemporaryDir *dir) {
    if (!dir->isValid())
        std::abort();
    return *dir;
}

// A scratch folder for the files a target writes, kept to the end of the process too.
inline QTemporaryDir &scratch() {
    static QTemporaryDir &dir = validFolder(new QTemporaryDir);
    return dir;
}

// The same on a memory file system where there is one, for a target that writes a file for
// every input: ext4 sends a file cut to nothing and written again to the disk when it is
// closed, which costs more than everything else such a target does.
// A memory file system keeps what is left in it until the machine stops, so the folder goes
// when the process ends.
inline QTemporaryDir &memoryScratch() {
    static QTemporaryDir &dir = []() -> QTemporaryDir & {
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        return validFolder(
            shm.isDir() && shm.isWritable()
                ? new QTemporaryDir(shm.filePath() + QStringLiteral("/qbxfuzz-XXXXXX"))
                : new QTemporaryDir);
    }();
    static const std::string path = QFile::encodeName(dir.path()).toStdString();
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          std::filesystem::remove_all(path, ignored);
                                      }) == 0;
    (void)removedAtExit;
    return dir;
}

} // namespace qbxfuzz

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    (void)argc;
    qbxfuzz::startProcess(*argv);
    return 0;
}
