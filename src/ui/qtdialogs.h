#pragma once

#include "dialogs.h"
#include "language.h"

class QWidget;

namespace qbx {

// The message dialogs of the windows: a modal QMessageBox per request.
class QtMessageDialogs : public MessageDialogs {
public:
    explicit QtMessageDialogs(QWidget *parent = nullptr) : parent_(parent) {}

    // Escape and the window's close button answer Dismissed, whatever the buttons.
    DialogAnswer show(const MessageRequest &request) override;
    // The titles and the Yes and No buttons in `language`.
    void setLanguage(Language language) { language_ = language; }
    // Qt's own folder dialog, folders only.
    std::optional<QString> chooseFolder(const FolderRequest &request) override;

private:
    QWidget *parent_;
    Language language_ = Language::Polish;
};

// Qt's own file dialog keeps its folder history and view in QtProject.conf among the
// user's settings. The viewer keeps no choices from one run to the next, so Qt's user
// settings are pointed to a place where no file can be made. Call before any dialog opens.
void writeNoQtSettings();

} // namespace qbx
