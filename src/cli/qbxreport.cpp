#include "codepage.h"
#include "filename.h"
#include "reportcli.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

QtMessageHandler defaultHandler = nullptr;

// The GUI application looks for a runtime directory that a terminal tool never uses; its
// notice when a bare session has none would only clutter standard error.
void messageFilter(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtWarningMsg &&
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    if (defaultHandler)
        defaultHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char *argv[]) {
    // Painting a page needs a GUI application; without a display it runs off-screen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(messageFilter);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qbxreport"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!qbx::codePageAvailable()) {
        err << "qbxreport: " << qbx::codePageFailureText() << Qt::endl;
        return qbx::exitFailure;
    }
    // Not QCoreApplication::arguments(): it loses the bytes of names that are not UTF-8.
    return qbx::runReportCommand(qbx::argumentsFromArgv(argc, argv),
                                 QCoreApplication::applicationDirPath(), out, err);
}
