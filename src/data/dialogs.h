#pragma once

#include <QPoint>
#include <QString>

class QObject;

#include <optional>

namespace qbx {

// The message dialogs every layer reports through; the windows supply the real
// dialogs, tests and the command line their own.
enum class DialogKind { Warning, Error, Information, Confirmation };
enum class DialogButtons { Ok, Yes, YesNo };
enum class DialogAnswer { Ok, Yes, No, Dismissed };

struct MessageRequest {
    DialogKind kind = DialogKind::Information;
    QString text;
    DialogButtons buttons = DialogButtons::Ok;
    std::optional<QPoint> position; // screen position of the dialog, else centred
    QString title;                  // only for the titled message box
    // The window that asks: the dialog is modal and in front of it; null for the default.
    QObject *owner = nullptr;
};

class MessageDialogs {
public:
    virtual ~MessageDialogs() = default;
    virtual DialogAnswer show(const MessageRequest &request) = 0;
};

} // namespace qbx
