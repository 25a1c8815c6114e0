#include "front.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <algorithm>

namespace qbx {

namespace {

// The window a dialog asked for by `owner` belongs to: owner's window when it is shown and
// takes input, else null (a disabled window would disable its dialogs too).
QWidget *dialogOwner(QObject *owner) {
    auto *widget = qobject_cast<QWidget *>(owner);
    if (widget == nullptr)
        return nullptr;
    QWidget *window = widget->window();
    return window->isVisible() && window->isEnabled() ? window : nullptr;
}

// A modal dialog blocks every window of the program, so it must not hide behind one that
// stays on top of the others (the detail and print windows do).
bool anotherWindowStaysOnTop(const QWidget *dialog) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [dialog](const QWidget *w) {
        return w != dialog && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
}

} // namespace

void keepInFront(QWidget *dialog, QWidget *owner) {
    QWidget *window = dialogOwner(owner);
    if (window != nullptr)
        dialog->setParent(window, dialog->windowFlags() | Qt::Dialog);
    // A window manager keeps a stay-on-top window above ordinary ones, its dialogs too
    // only when they share the hint.
    if (anotherWindowStaysOnTop(dialog))
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    dialog->setWindowModality(Qt::ApplicationModal);
}

void keepFromMinimising(QWidget *window, const QEvent *event) {
    if (event->type() != QEvent::WindowStateChange || !window->isMinimized())
        return;
    // After the state change has been handled, not inside it.
    QTimer::singleShot(0, window, [window] {
        if (window->isVisible())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    });
}

bool useQtTranslations(QCoreApplication &app, const QString &language) {
    static QPointer<QTranslator> loaded;
    if (loaded) {
        QCoreApplication::removeTranslator(loaded);
        delete loaded;
    }
    if (language == u"en")
        return true;
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_") + language,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    loaded = translator;
    return true;
}

bool installQtTranslations(QCoreApplication &app, const QString &language) {
    return useQtTranslations(app, language);
}

} // namespace qbx
