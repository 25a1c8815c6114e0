#include "systemplatform.h"

#include "front.h"
#include "texts.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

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

// A start that finds the name taken but nobody listening meets an instance that is just
// binding or just ending; it tries again a few times before it gives up.
constexpr int guardAttempts = 10;
constexpr int guardRetryMs = 20;
constexpr int connectTimeoutMs = 1000;
// The running instance answers from its event loop; a modal dialog does not hold it up.
constexpr int ackTimeoutMs = 3000;
// A sender that connects and says nothing is dropped after this.
constexpr int receiveTimeoutMs = 5000;
constexpr qint64 maxLineBytes = qint64(64) * 1024;
const QByteArray ack = QByteArrayLiteral("ok\n");

// One line per path: file names may hold '\n', so it and the escape character go as %XX.
QByteArray encodeLine(const QString &path) {
    QByteArray line = path.toUtf8();
    line.replace('%', "%25").replace('\n', "%0A");
    return line + '\n';
}

QString decodeLine(QByteArray line) {
    line.chop(1);
    return QString::fromUtf8(QByteArray::fromPercentEncoding(line));
}

// Any user may bind or connect to an abstract name; only our own processes count.
bool sameUser(const QLocalSocket &socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) ==
               0 &&
           peer.uid == ::geteuid();
}

void say(const QString &text) {
    std::fprintf(stderr, "qbxview: %s\n", qPrintable(text));
}

} // namespace

QString commandLineFile(const QString &argument) {
    return QFileInfo(argument).absoluteFilePath();
}

void initAssets() {
    static const bool registered = (registerAssets(), true);
    Q_UNUSED(registered);
}

SystemPlatform::SystemPlatform(QWidget *dialogParent) : SystemPlatform(dialogParent, Options{}) {}

SystemPlatform::SystemPlatform(QWidget *dialogParent, const Options &options)
    : dialogParent_(dialogParent), dialogs_(dialogParent),
      languageChoice_(LanguageChoiceFile::defaultPath()),
      instanceName_(options.instanceName.isEmpty() ? defaultInstanceName() : options.instanceName),
      bus_(options.bus ? options.bus : sessionBusIfAny()) {
    initAssets();
}

SystemPlatform::~SystemPlatform() {
    releaseScreenSaver();
    releaseInstanceLock();
}

QString SystemPlatform::defaultInstanceName() {
    // Abstract: no folder whose place depends on the environment, and the kernel frees the
    // name when the process dies however it ends.
    return QStringLiteral("qbxview-%1").arg(::geteuid());
}

DialogAnswer SystemPlatform::show(const MessageRequest &request) {
    return dialogs_.show(request);
}

Language SystemPlatform::rememberedLanguage() {
    return languageChoice_.load();
}

void SystemPlatform::rememberLanguage(Language language) {
    // A folder that cannot be written costs only the choice at the next start.
    languageChoice_.save(language);
}

void SystemPlatform::setLanguage(Language language) {
    language_ = language;
    dialogs_.setLanguage(language);
    if (QCoreApplication *app = QCoreApplication::instance())
        useQtTranslations(*app, languageCode(language));
}

std::optional<QString> SystemPlatform::chooseFolder(const FolderRequest &request) {
    return dialogs_.chooseFolder(request);
}

std::optional<QString> SystemPlatform::chooseOpenFile(const QString &initialDir,
                                                      const QString &filter,
                                                      const QString &fileName) {
    // Qt's own dialog: the desktop's native one may need services that are not there
    // (a portal, a plain X server) and then fails to open.
    QFileDialog dialog(dialogParent_, textIn(language_, u"Otwórz plik wyników"));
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
    return dialog.selectedFiles().constFirst();
}

QSize SystemPlatform::screenSize() {
    QScreen *screen = nullptr;
    if (dialogParent_ != nullptr) {
        screen = dialogParent_->window()->screen();
    }
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    // Without the desktop's panels and docks: the room a window can take.
    return screen != nullptr ? screen->availableGeometry().size() : QSize();
}

QString SystemPlatform::executableDir() {
    return QCoreApplication::applicationDirPath();
}

SystemPlatform::Guard SystemPlatform::takeGuardOrConnect(QLocalSocket &holder) {
    holder.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    for (int attempt = 0; attempt < guardAttempts; ++attempt) {
        if (attempt > 0)
            QThread::msleep(guardRetryMs);
        auto server = std::make_unique<QLocalServer>();
        server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
        if (server->listen(instanceName_)) {
            QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this] {
                while (QLocalSocket *sender = server_->nextPendingConnection())
                    acceptHandOver(sender);
            });
            server_ = std::move(server);
            return Guard::Held;
        }
        if (server->serverError() != QAbstractSocket::AddressInUseError) {
            say(QStringLiteral("cannot watch for a second start (%1)").arg(server->errorString()));
            return Guard::Unavailable;
        }
        holder.connectToServer(instanceName_);
        if (holder.waitForConnected(connectTimeoutMs))
            return sameUser(holder) ? Guard::Holder : Guard::Foreign;
        holder.abort();
    }
    return Guard::Unanswered;
}

bool SystemPlatform::acquireInstanceLock() {
    if (server_)
        return true;
    QLocalSocket holder;
    switch (takeGuardOrConnect(holder)) {
    case Guard::Held:
    case Guard::Unavailable: // said why; let the user work rather than refuse to start
        return true;
    case Guard::Foreign:
        say(QStringLiteral("the name %1 is taken by another user's process").arg(instanceName_));
        return false;
    case Guard::Holder:
    case Guard::Unanswered:
        break;
    }
    return false;
}

void SystemPlatform::releaseInstanceLock() {
    server_.reset(); // closes the server and the hand-overs still being read
}

std::optional<int> SystemPlatform::handOver(const QString &path) {
    if (server_)
        return std::nullopt;
    QLocalSocket holder;
    switch (takeGuardOrConnect(holder)) {
    case Guard::Held:
    case Guard::Unavailable:
        return std::nullopt;
    case Guard::Foreign:
        say(QStringLiteral("the name %1 is taken by another user's process; %2 was not opened")
                .arg(instanceName_, path));
        return 1;
    case Guard::Unanswered:
    case Guard::Holder:
        break;
    }
    QElapsedTimer waited;
    waited.start();
    const auto left = [&] { return int(std::max<qint64>(0, ackTimeoutMs - waited.elapsed())); };
    if (holder.state() == QLocalSocket::ConnectedState) {
        holder.write(encodeLine(path));
        while (holder.bytesToWrite() > 0 && holder.waitForBytesWritten(left())) {
        }
        while (!holder.canReadLine() && holder.waitForReadyRead(left())) {
        }
        if (holder.canReadLine() && holder.readLine() == ack)
            return 0;
    }
    say(QStringLiteral("the running viewer does not answer; %1 was not opened").arg(path));
    return 1;
}

void SystemPlatform::setHandOverReceiver(std::function<void(const QString &)> receiver) {
    receiver_ = std::move(receiver);
    for (const QString &path : std::exchange(undelivered_, {}))
        deliver(path);
}

void SystemPlatform::deliver(const QString &path) {
    if (receiver_)
        receiver_(path);
    else
        undelivered_ << path; // a dialog of the start-up ran the event loop before main set one
}

void SystemPlatform::acceptHandOver(QLocalSocket *sender) {
    QObject::connect(sender, &QLocalSocket::disconnected, sender, &QObject::deleteLater);
    if (!sameUser(*sender)) {
        sender->abort();
        sender->deleteLater();
        return;
    }
    QTimer::singleShot(receiveTimeoutMs, sender, [sender] { sender->abort(); });
    QObject::connect(sender, &QLocalSocket::readyRead, sender, [this, sender] {
        if (!sender->canReadLine()) {
            if (sender->bytesAvailable() > maxLineBytes)
                sender->abort();
            return;
        }
        const QString path = decodeLine(sender->readLine());
        // A start that gave up waiting has told its user the file is not open, and its end
        // of the socket is gone: the answer cannot be written, and the file stays closed.
        sender->write(ack);
        sender->flush();
        if (sender->state() != QLocalSocket::ConnectedState) {
            sender->abort();
            return;
        }
        sender->disconnectFromServer();
        // The file opens when the window can.
        QMetaObject::invokeMethod(
            server_.get(), [this, path] { deliver(path); }, Qt::QueuedConnection);
    });
}

void SystemPlatform::inhibitScreenSaver() {
    if (inhibitCookie_ || !bus_ || !bus_->isConnected()) {
        return;
    }
    for (const QString &path : screenSaverPaths) {
        const QDBusMessage reply = callScreenSaver(
            *bus_, path, QStringLiteral("Inhibit"),
            {QStringLiteral("qbxview"), textIn(language_, u"Przeglądanie wyników zawodów")});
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
