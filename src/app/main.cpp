#include "TABLICA.h"
#include "codepage.h"
#include "drukowanie.h"
#include "filename.h"
#include "front.h"
#include "printplatform.h"
#include "qtdialogs.h"
#include "systemplatform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QQueue>
#include <QTimer>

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

// Files from the command line and from later starts, opened one at a time as the open
// command does, once the start-up sequence shows the main panel and no dialog waits.
class OpenWhenReady {
public:
    explicit OpenWhenReady(qbx::TForm1 &form) : form_(form) {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { openNext(); });
    }

    void open(const QString &path) {
        pending_.enqueue(path);
        timer_.start();
    }

private:
    void openNext() {
        if (!form_.Panel6->isVisible() || QApplication::activeModalWidget() != nullptr)
            return;
        const QString path = pending_.dequeue();
        if (pending_.isEmpty())
            timer_.stop();
        form_.openFromOutside(path); // may show a dialog, during which the next one waits
    }

    qbx::TForm1 &form_;
    QQueue<QString> pending_;
    QTimer timer_;
};

} // namespace

int main(int argc, char *argv[]) {
    if (!displayAvailable()) {
        std::fputs("qbxview: no display found (DISPLAY is not set).\n"
                   "Start it on a desktop, or without one under a virtual X server:\n"
                   "  xvfb-run -s \"-screen 0 1280x1024x24\" qbxview\n",
                   stderr);
        return 1;
    }
    qbx::writeNoQtSettings(); // before anything of Qt's reads its settings
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qbxview"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Views and prints the results of QBX races. A second start hands its "
                       "FILE to the viewer that runs."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Results file to open (.daV, .daO, .daH)."),
                                 QStringLiteral("[FILE]"));
    // The arguments as passed: Qt's own list loses the bytes of names that are not UTF-8.
    parser.process(qbx::argumentsFromArgv(argc, argv));
    if (parser.positionalArguments().size() > 1) {
        std::fputs("qbxview: one results file at most\n", stderr);
        return 1;
    }
    // Qt's own dialogs (files, printer, preview) in the language of the program.
    qbx::installQtTranslations(app, QStringLiteral("pl"));
    if (!qbx::codePageAvailable()) {
        QMessageBox::critical(nullptr, QStringLiteral("qbxview"), qbx::codePageFailureText());
        return 1;
    }
    qbx::SystemPlatform platform;
    QString file;
    if (!parser.positionalArguments().isEmpty()) {
        file = qbx::commandLineFile(parser.positionalArguments().constFirst());
        if (const std::optional<int> exitCode = platform.handOver(file))
            return *exitCode;
    }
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
    OpenWhenReady opener(form);
    platform.setHandOverReceiver([&opener](const QString &path) { opener.open(path); });
    if (!file.isEmpty())
        opener.open(file);
    form.show();
    return app.exec();
}
