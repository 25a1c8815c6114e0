#include "TABLICA.h"
#include "codepage.h"
#include "drukowanie.h"
#include "front.h"
#include "printplatform.h"
#include "systemplatform.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt would abort; tell the user how to start the viewer instead.
bool displayAvailable() {
    const auto set = [](const char *name) {
        const char *v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char *argv[]) {
    if (!displayAvailable()) {
        std::fputs("qbxview: no display found (DISPLAY is not set).\n"
                   "Start it on a desktop, or without one under a virtual X server:\n"
                   "  xvfb-run -s \"-screen 0 1280x1024x24\" qbxview\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qbxview"));
    // Qt's own dialogs (files, printer, preview) in the language of the program.
    qbx::installQtTranslations(app, QStringLiteral("pl"));
    if (!qbx::codePageAvailable()) {
        QMessageBox::critical(nullptr, QStringLiteral("qbxview"), qbx::codePageFailureText());
        return 1;
    }
    qbx::SystemPlatform platform;
    qbx::SystemPrinterPlatform printers;
    qbx::Session session;
    qbx::TForm1 form(session, platform);
    if (form.terminateRequested())
        return 0;
    // Its own window, so that disabling the main window leaves it usable.
    qbx::Tdruk printWindow(session, platform, printers);
    form.attachPrintWindow(&printWindow);
    // Created once, shown and hidden again for every competitor; kept above the main window.
    form.attachDetailWindow(new qbx::TZawodnikEdycja(session, &form));
    form.show();
    return app.exec();
}
