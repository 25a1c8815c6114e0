#pragma once

// What every fuzz target sets up once per process. Each target includes this header in its
// one source file, which so holds libFuzzer's start.

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#ifdef QBXFUZZ_GUI
#include <QGuiApplication>
#endif

#include <cstdlib>

namespace qbxfuzz {

// The application object, kept to the end of the process: Qt's own globals are gone when
// ours are destroyed. Targets that draw charts (QBXFUZZ_GUI) need fonts, so a GUI
// application without a screen.
inline void startProcess(char **argv) {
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
inline QTemporaryDir &memoryScratch() {
    static QTemporaryDir &dir = []() -> QTemporaryDir & {
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        return validFolder(
            shm.isDir() && shm.isWritable()
                ? new QTemporaryDir(shm.filePath() + QStringLiteral("/qbxfuzz-XXXXXX"))
                : new QTemporaryDir);
    }();
    return dir;
}

} // namespace qbxfuzz

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    (void)argc;
    qbxfuzz::startProcess(*argv);
    return 0;
}
