#pragma once

// What both fuzz targets set up once per process.

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdlib>

namespace qbxfuzz {

// The application object and a scratch folder, both kept to the end of the process: Qt's
// own globals are gone when ours are destroyed.
inline QTemporaryDir &startProcess(char **argv) {
    static int appArgc = 1;
    static char *appArgv[] = {argv[0], nullptr};
    new QCoreApplication(appArgc, appArgv);
    static auto *dir = new QTemporaryDir;
    if (!dir->isValid())
        std::abort();
    return *dir;
}

} // namespace qbxfuzz
