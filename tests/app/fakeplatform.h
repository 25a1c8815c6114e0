/*
 * Replaces the desktop in window tests: dialogs get scripted replies and calls leave a trace that
 * a test can compare. Replies wait in queues filled before the action and are taken from the
 * front, so their order must match the order of the questions. Once a queue is empty, messages are
 * confirmed and the open dialog counts as cancelled, so no test blocks on input.
 */
#pragma once

#include "folderanswers.h"
#include "languagechoice.h"
#include "platform.h"

#include <QList>
#include <QStringList>

#include <deque>

// Answers the main window's questions the way a test scripts them.
class FakePlatform : public qbx::AppPlatform {
public:
    QList<qbx::MessageRequest> messages;
    std::deque<qbx::DialogAnswer> answers; // default: Ok / Yes
    std::deque<QString> files;             // an empty name cancels the dialog
    qbxtest::FolderAnswers folders;
    QStringList openDialogDirs;
    QSize screen{1280, 1024};
    QString exeDir;
    bool otherInstanceRunning = false;
    // Acquire adds one and release takes one away, so a balanced run ends at 0 and a release
    // without a granted lock would show as -1.
    int lockHeld = 0;
    int inhibited = 0;
    int sleeps = 0;
    // The remembered language: in this file when it is set, else here.
    QString settingsPath;
    qbx::Language remembered = qbx::Language::Polish;
    QList<qbx::Language> languagesSet;

    qbx::DialogAnswer show(const qbx::MessageRequest &request) override {
        messages << request;
        if (!answers.empty()) {
            const qbx::DialogAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        // A request whose only button is Yes also ends here with Yes, since just the Ok set is
        // told apart.
        return request.buttons == qbx::DialogButtons::Ok ? qbx::DialogAnswer::Ok
                                                         : qbx::DialogAnswer::Yes;
    }
    std::optional<QString> chooseOpenFile(const QString &dir, const QString &,
                                          const QString &) override {
        // Noted before the queue is consulted, so a cancelled dialog still counts as asked.
        openDialogDirs << dir;
        if (files.empty())
            return std::nullopt;
        const QString f = files.front();
        files.pop_front();
        if (f.isEmpty())
            return std::nullopt;
        return f;
    }
    std::optional<QString> chooseFolder(const qbx::FolderRequest &request) override {
        return folders.answer(request);
    }
    QSize screenSize() override { return screen; }
    QString executableDir() override { return exeDir; }
    bool acquireInstanceLock() override {
        if (otherInstanceRunning)
            return false;
        ++lockHeld;
        return true;
    }
    void releaseInstanceLock() override { --lockHeld; }
    void inhibitScreenSaver() override { ++inhibited; }
    void releaseScreenSaver() override { --inhibited; }
    void sleepMs(int) override { ++sleeps; }
    qbx::Language rememberedLanguage() override {
        // The file is read anew on each call, so a second FakePlatform on the same path sees what
        // the first one saved.
        return settingsPath.isEmpty() ? remembered : qbx::LanguageChoiceFile(settingsPath).load();
    }
    void rememberLanguage(qbx::Language language) override {
        if (settingsPath.isEmpty())
            remembered = language;
        else
            qbx::LanguageChoiceFile(settingsPath).save(language);
    }
    void setLanguage(qbx::Language language) override { languagesSet << language; }

    QStringList texts() const {
        QStringList t;
        for (const auto &m : messages)
            t << m.text;
        return t;
    }
};
