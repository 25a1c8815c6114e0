#pragma once

#include "platform.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace qbx {

// The main window's questions answered without a desktop: no dialog, no second instance;
// the open dialog chooses the files of `chosen` in turn, over and over.
class QuietPlatform : public AppPlatform {
public:
    explicit QuietPlatform(QString programDir) : programDir_(std::move(programDir)) {}
    QStringList chosen;

    DialogAnswer show(const MessageRequest &request) override {
        return request.buttons == DialogButtons::Ok ? DialogAnswer::Ok : DialogAnswer::Yes;
    }
    std::optional<QString> chooseOpenFile(const QString &, const QString &,
                                          const QString &) override {
        if (chosen.isEmpty())
            return std::nullopt;
        return chosen.at(next_++ % chosen.size());
    }
    QSize screenSize() override { return {1280, 1024}; }
    QString executableDir() override { return programDir_; }
    bool acquireInstanceLock() override { return true; }
    void releaseInstanceLock() override {}
    void inhibitScreenSaver() override {}
    void releaseScreenSaver() override {}
    void sleepMs(int) override {}
    Language rememberedLanguage() override { return Language::Polish; }
    void rememberLanguage(Language) override {}

private:
    QString programDir_;
    qsizetype next_ = 0;
};

} // namespace qbx
