#pragma once

class QCoreApplication;
class QEvent;
class QString;
class QWidget;

namespace qbx {

// Makes `dialog` a modal dialog of `owner`'s window, in front of it and of every window of
// the program that stays on top of the others. A null owner leaves the dialog a top-level
// window.
void keepInFront(QWidget *dialog, QWidget *owner);

// Undoes a minimise of `window` reported by `event` (a window manager may offer one even
// without the button): a window that keeps another disabled must stay in reach.
void keepFromMinimising(QWidget *window, const QEvent *event);

// Loads Qt's own translations of `language` ("pl") so that its dialogs speak it; false
// when the system has none. The same as useQtTranslations.
bool installQtTranslations(QCoreApplication &app, const QString &language);

// Replaces the Qt translations this function loaded before by those of `language` ("pl",
// "de"; "en" needs none: Qt's own texts are English). False when the system has none.
bool useQtTranslations(QCoreApplication &app, const QString &language);

} // namespace qbx
