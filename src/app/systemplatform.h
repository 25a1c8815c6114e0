#pragma once

#include "languagechoice.h"
#include "platform.h"
#include "qtdialogs.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QWidget;

namespace qbx {

// Registers the bundled pictures (":/assets/..."); needed once when they are linked from
// a static library, harmless again.
void initAssets();

// The file a start names on its command line, taken relative to the current folder of the
// process that was started.
QString commandLineFile(const QString &argument);

// AppPlatform on the Linux desktop: Qt dialogs, one local socket per user in the abstract
// namespace as the single-instance guard and as the channel through which a later start
// hands over its file, and org.freedesktop.ScreenSaver on the session bus.
class SystemPlatform : public AppPlatform {
public:
    struct Options {
        QString instanceName;               // empty: defaultInstanceName()
        std::optional<QDBusConnection> bus; // nullopt: the session bus, when there is one
    };

    explicit SystemPlatform(QWidget *dialogParent = nullptr);
    SystemPlatform(QWidget *dialogParent, const Options &options);
    ~SystemPlatform() override;

    SystemPlatform(const SystemPlatform &) = delete;
    SystemPlatform &operator=(const SystemPlatform &) = delete;

    // The socket's name: the same for every start of the user, whatever the environment.
    static QString defaultInstanceName();

    DialogAnswer show(const MessageRequest &request) override;
    std::optional<QString> chooseFolder(const FolderRequest &request) override;
    std::optional<QString> chooseOpenFile(const QString &initialDir, const QString &filter,
                                          const QString &fileName) override;
    QSize screenSize() override;
    QString executableDir() override;
    bool acquireInstanceLock() override;
    void releaseInstanceLock() override;
    void inhibitScreenSaver() override;
    void releaseScreenSaver() override;
    void sleepMs(int ms) override;
    // Kept in LanguageChoiceFile::defaultPath() unless a test points elsewhere.
    Language rememberedLanguage() override;
    void setSettingsPath(const QString &path) { languageChoice_ = LanguageChoiceFile(path); }
    void rememberLanguage(Language language) override;
    // Also loads Qt's own translations of the language, for its file and printer dialogs.
    void setLanguage(Language language) override;

    // A start with a file, before any window: hands the absolute path to the running
    // instance and returns the exit code to end with, 0 once it took the file, 1 (said on
    // stderr) when it does not answer. nullopt when no instance runs: this process then
    // holds the guard and opens the file itself.
    std::optional<int> handOver(const QString &path);
    // Called from the event loop with each path a later start hands over; those that came
    // before there was a receiver are passed to it at once.
    void setHandOverReceiver(std::function<void(const QString &)> receiver);

private:
    enum class Guard { Held, Holder, Unanswered, Foreign, Unavailable };
    // Takes the guard, or connects `holder` to the process that holds it.
    Guard takeGuardOrConnect(QLocalSocket &holder);
    void acceptHandOver(QLocalSocket *sender);
    void deliver(const QString &path);

    QWidget *dialogParent_;
    QtMessageDialogs dialogs_;
    LanguageChoiceFile languageChoice_;
    Language language_ = Language::Polish;
    QString instanceName_;
    std::unique_ptr<QLocalServer> server_; // set while this process holds the guard
    std::function<void(const QString &)> receiver_;
    QStringList undelivered_;
    std::optional<QDBusConnection> bus_;
    std::optional<uint> inhibitCookie_;
    QString inhibitPath_; // the object path that granted the cookie
};

} // namespace qbx
