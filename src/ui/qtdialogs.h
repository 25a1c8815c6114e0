#pragma once

#include "dialogs.h"

class QWidget;

namespace qbx {

// The message dialogs of the windows: a modal QMessageBox per request.
class QtMessageDialogs : public MessageDialogs {
public:
    explicit QtMessageDialogs(QWidget *parent = nullptr) : parent_(parent) {}

    // Escape and the window's close button answer Dismissed, whatever the buttons.
    DialogAnswer show(const MessageRequest &request) override;

private:
    QWidget *parent_;
};

} // namespace qbx
