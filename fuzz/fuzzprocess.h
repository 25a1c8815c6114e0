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

// A scratch folder for the files a target writes, kept to the end of the process too: in
// memory (/dev/shm) where there is such a folder, since a disk's file system flushes a file
// renamed over another or cut short, which would make the file I/O, not the code, the cost.
inline QTemporaryDir &scratch() {
    static auto *const dir = [] {
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        if (shm.isDir() && shm.isWritable()) {
            auto *inMemory = new QTemporaryDir(QStringLiteral("/dev/shm/qbxfuzz-XXXXXX"));
            if (inMemory->isValid())
                return inMemory;
            delete inMemory;
        }
        return new QTemporaryDir;
    }();
    if (!dir->isValid())
        std::abort();
    return *dir;
}

} // namespace qbxfuzz

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    (void)argc;
    qbxfuzz::startProcess(*argv);
    return 0;
}
