// Starts as the viewer does before its window, on the instance name given first: with a FILE
// it hands it over (and ends with the viewer's exit code) or takes the guard; without one it
// takes the guard or reports "refused" and ends with 1. Holding the guard it reports "held",
// then "opened <path, percent-encoded>" for every path handed over, until stdin closes.
#include "filename.h"
#include "systemplatform.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

void report(const QByteArray &line) {
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = qbx::argumentsFromArgv(argc, argv); // as the viewer takes them
    if (args.size() < 2 || args.size() > 3)
        return 2;
    qbx::SystemPlatform platform(nullptr,
                                 {args[1], QDBusConnection(QStringLiteral("qbxtest-no-bus"))});
    if (args.size() == 3) {
        if (const std::optional<int> exitCode = platform.handOver(qbx::commandLineFile(args[2])))
            return *exitCode;
    } else if (!platform.acquireInstanceLock()) {
        report("refused");
        return 1;
    }
    platform.setHandOverReceiver([](const QString &path) {
        report("opened " + qbx::fileNameBytes(path).toPercentEncoding());
    });
    report("held");

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0)
            QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}
