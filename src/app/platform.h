#pragma once

#include "dialogs.h"
#include "language.h"

#include <QSize>
#include <QString>

#include <optional>

namespace qbx {

// Everything the main window asks of the desktop and the operating system, so that
// tests can answer in its place.
class AppPlatform : public MessageDialogs {
public:
    // The file-open dialog: initial folder, filter in "description (pattern)" entries
    // separated by ";;", the proposed file name. nullopt when the user cancels.
    virtual std::optional<QString> chooseOpenFile(const QString &initialDir, const QString &filter,
                                                  const QString &fileName) = 0;

    // Size of the monitor that shows the window, in pixels, less the desktop's panels.
    virtual QSize screenSize() = 0;

    // The program's folder (the executable's directory).
    virtual QString executableDir() = 0;

    // Single instance: true when this process now holds the user's instance guard, false
    // when another running instance of the user holds it. Kept until release or exit.
    virtual bool acquireInstanceLock() = 0;
    virtual void releaseInstanceLock() = 0;

    // Keeps the screen saver from starting while the program runs; quiet where the
    // desktop offers no such service.
    virtual void inhibitScreenSaver() = 0;
    virtual void releaseScreenSaver() = 0;

    virtual void sleepMs(int ms) = 0;

    // The language chosen at the last run (Polish at the first), and keeping a new choice.
    virtual Language rememberedLanguage() = 0;
    virtual void rememberLanguage(Language language) = 0;
    // The platform's own texts (its dialogs' titles and buttons) follow the chosen language.
    virtual void setLanguage(Language) {}
};

} // namespace qbx
