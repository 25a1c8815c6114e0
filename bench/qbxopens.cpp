// Opens results files again and again through the main window's open command, as a user
// would: in Qt's file dialog of the viewer, the print and detail windows beside it as in the
// viewer. Prints the resident memory: "start KB" after the start-up sequence, "opened N KB"
// after N opens.
#include "TABLICA.h"
#include "drukowanie.h"
#include "printplatform.h"
#include "quietplatform.h"
#include "systemplatform.h"
#include "zawodnikEDIT.h"

#include <QApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int settleMs = 30;

long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The viewer's own open dialog, answered with the next file as soon as it shows.
class DialogPlatform : public qbx::QuietPlatform {
public:
    using QuietPlatform::QuietPlatform;
    std::optional<QString> chooseOpenFile(const QString &dir, const QString &filter,
                                          const QString &name) override {
        const std::optional<QString> file = QuietPlatform::chooseOpenFile(dir, filter, name);
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                dialog->selectFile(file.value_or(QString()));
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        answer.start(5);
        return system_.chooseOpenFile(dir, filter, name);
    }

private:
    qbx::SystemPlatform system_{
        nullptr, {QStringLiteral("qbxopens"), QDBusConnection(QStringLiteral("qbxopens-no-bus"))}};
};

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool ok = false;
    const int opens = args.value(1).toInt(&ok);
    if (!ok || opens < 1 || args.size() < 3) {
        std::fputs("usage: qbxopens OPENS FILE...\n", stderr);
        return 2;
    }
    DialogPlatform platform(QCoreApplication::applicationDirPath());
    platform.chosen = args.mid(2);
    qbx::SystemPrinterPlatform printers;
    qbx::Session session;
    qbx::TForm1 form(session, platform);
    qbx::Tdruk printWindow(session, platform, printers);
    form.attachPrintWindow(&printWindow);
    form.attachDetailWindow(new qbx::TZawodnikEdycja(session, &form));
    form.ZegarWys->stop();
    for (int i = 0; i < 15; ++i)
        form.ZegarWysTimer();
    form.show();
    QCoreApplication::processEvents();
    std::printf("start %ld KB\n", residentKb());
    for (int i = 1; i <= opens; ++i) {
        form.SpeedButton51->click();
        // The follower of the opened file settles and reads as it does between a user's clicks.
        QEventLoop wait;
        QTimer::singleShot(settleMs, &wait, &QEventLoop::quit);
        wait.exec();
        if (session.loadedClass == nullptr) {
            std::fprintf(stderr, "qbxopens: open %d showed no class\n", i);
            return 1;
        }
        if (i == 1 || i == 10 || i % 50 == 0 || i == opens)
            std::printf("opened %d %ld KB\n", i, residentKb());
    }
    std::fflush(stdout);
    return 0;
}
