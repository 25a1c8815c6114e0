#pragma once

#include "platform.h"
#include "qtdialogs.h"

#include <QDBusConnection>
#include <QString>

#include <optional>

class QWidget;

namespace qbx {

// Registers the bundled pictures (":/assets/..."); needed once when they are linked from
// a static library, harmless again.
void initAssets();

// AppPlatform on the Linux desktop: Qt dialogs, an flock()ed lock file for the single
// instance and org.freedesktop.ScreenSaver on the session bus.
class SystemPlatform : public AppPlatform {
public:
    struct Options {
        QString lockFilePath;               // empty: qbxview.lock in the runtime folder
        std::optional<QDBusConnection> bus; // nullopt: the session bus, when there is one
    };

    explicit SystemPlatform(QWidget *dialogParent = nullptr);
    SystemPlatform(QWidget *dialogParent, Options options);
    ~SystemPlatform() override;

    SystemPlatform(const SystemPlatform &) = delete;
    SystemPlatform &operator=(const SystemPlatform &) = delete;

    static QString defaultLockFilePath();

    DialogAnswer show(const MessageRequest &request) override;
    std::optional<QString> chooseOpenFile(const QString &initialDir, const QString &filter,
                                          const QString &fileName) override;
    QSize screenSize() override;
    QString executableDir() override;
    bool acquireInstanceLock() override;
    void releaseInstanceLock() override;
    void inhibitScreenSaver() override;
    void releaseScreenSaver() override;
    void sleepMs(int ms) override;

private:
    QWidget *dialogParent_;
    QtMessageDialogs dialogs_;
    QString lockFilePath_;
    int lockFd_ = -1;
    std::optional<QDBusConnection> bus_;
    std::optional<uint> inhibitCookie_;
    QString inhibitPath_; // the object path that granted the cookie
};

} // namespace qbx
