#include "systemplatform.h"

#include "front.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

static void registerAssets() {
    Q_INIT_RESOURCE(assets);
}

namespace qbx {

namespace {

const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");
// Desktops publish the interface under one of these paths.
const QString screenSaverPaths[] = {QStringLiteral("/org/freedesktop/ScreenSaver"),
                                    QStringLiteral("/ScreenSaver")};
// A screen saver answers at once; no service must not hold up the start.
constexpr int screenSaverTimeoutMs = 1000;

// Without an address libdbus would autolaunch a bus of its own through X11, which then
// outlives us; a desktop session always tells where its bus is.
std::optional<QDBusConnection> sessionBusIfAny() {
    const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
        (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || !QFileInfo::exists(runtimeBus))) {
        return std::nullopt;
    }
    return QDBusConnection::sessionBus();
}

QDBusMessage callScreenSaver(QDBusConnection &bus, const QString &path, const QString &method,
                             const QList<QVariant> &arguments) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(screenSaverService, path, screenSaverInterface, method);
    call.setArguments(arguments);
    // Only a screen saver that already runs needs holding off; none is started for it.
    call.setAutoStartService(false);
    return bus.call(call, QDBus::Block, screenSaverTimeoutMs);
}

} // namespace

void initAssets() {
    static const bool registered = (registerAssets(), true);
    Q_UNUSED(registered);
}

SystemPlatform::SystemPlatform(QWidget *dialogParent) : SystemPlatform(dialogParent, Options{}) {}

SystemPlatform::SystemPlatform(QWidget *dialogParent, Options options)
    : dialogParent_(dialogParent), dialogs_(dialogParent),
      lockFilePath_(options.lockFilePath.isEmpty() ? defaultLockFilePath() : options.lockFilePath),
      bus_(options.bus ? options.bus : sessionBusIfAny()) {
    initAssets();
}

SystemPlatform::~SystemPlatform() {
    releaseScreenSaver();
    releaseInstanceLock();
}

QString SystemPlatform::defaultLockFilePath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) {
        dir = QDir::tempPath();
    }
    return dir + QStringLiteral("/qbxview.lock");
}

DialogAnswer SystemPlatform::show(const MessageRequest &request) {
    return dialogs_.show(request);
}

std::optional<QString> SystemPlatform::chooseOpenFile(const QString &initialDir,
                                                      const QString &filter,
                                                      const QString &fileName) {
    // Qt's own dialog: the desktop's native one may need services that are not there
    // (a portal, a plain X server) and then fails to open.
    QFileDialog dialog(dialogParent_, QStringLiteral("Otwórz plik wyników"));
    keepInFront(&dialog, dialogParent_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    // Set after construction: built with a folder, the dialog would still start in the one
    // last browsed.
    dialog.setDirectory(initialDir);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName); // a name preselects it in the dialog
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

QSize SystemPlatform::screenSize() {
    QScreen *screen = nullptr;
    if (dialogParent_ != nullptr) {
        screen = dialogParent_->window()->screen();
    }
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->geometry().size() : QSize();
}

QString SystemPlatform::executableDir() {
    return QCoreApplication::applicationDirPath();
}

bool SystemPlatform::acquireInstanceLock() {
    if (lockFd_ >= 0) {
        return true;
    }
    const QByteArray path = QFile::encodeName(lockFilePath_);
    const int fd = ::open(path.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Without a lock file we cannot tell; let the user work rather than refuse to start.
        return true;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    return true;
}

void SystemPlatform::releaseInstanceLock() {
    if (lockFd_ < 0) {
        return;
    }
    // The file stays: removing it would let one instance lock the old file while the
    // next creates and locks a new one under the same name. Left behind unlocked, it
    // blocks nobody.
    ::flock(lockFd_, LOCK_UN);
    ::close(lockFd_);
    lockFd_ = -1;
}

void SystemPlatform::inhibitScreenSaver() {
    if (inhibitCookie_ || !bus_ || !bus_->isConnected()) {
        return;
    }
    for (const QString &path : screenSaverPaths) {
        const QDBusMessage reply = callScreenSaver(
            *bus_, path, QStringLiteral("Inhibit"),
            {QStringLiteral("qbxview"), QStringLiteral("Przeglądanie wyników zawodów")});
        if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
            reply.arguments().constFirst().canConvert<uint>()) {
            inhibitCookie_ = reply.arguments().constFirst().toUInt();
            inhibitPath_ = path;
            return;
        }
        // No such service at all: the other path will not help either.
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
            reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")) {
            return;
        }
    }
}

void SystemPlatform::releaseScreenSaver() {
    if (!inhibitCookie_) {
        return;
    }
    const uint cookie = *inhibitCookie_;
    inhibitCookie_.reset();
    if (bus_ && bus_->isConnected()) {
        callScreenSaver(*bus_, inhibitPath_, QStringLiteral("UnInhibit"), {cookie});
    }
}

void SystemPlatform::sleepMs(int ms) {
    QThread::msleep(static_cast<unsigned long>(ms < 0 ? 0 : ms));
}

} // namespace qbx
