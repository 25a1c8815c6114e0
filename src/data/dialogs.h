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

// A folder for the user to choose: the dialog's title and the folder it opens in.
struct FolderRequest {
    QString title;
    QString start;
    QObject *owner = nullptr; // the window that asks, as for MessageRequest
};

class MessageDialogs {
public:
    virtual ~MessageDialogs() = default;
    virtual DialogAnswer show(const MessageRequest &request) = 0;
    // The folder chosen, or nullopt when the user cancels; where nobody can choose, none.
    virtual std::optional<QString> chooseFolder(const FolderRequest &) { return std::nullopt; }
};

} // namespace qbx
