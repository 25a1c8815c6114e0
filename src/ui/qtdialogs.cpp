#include "qtdialogs.h"

#include "front.h"
#include "texts.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSettings>

namespace qbx {

namespace {

// QMessageBox maps Escape and the close button to a button of its own choosing (OK, or
// No in a Yes/No question); here both leave the box without a choice.
class MessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent *event) override {
        if (event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    // Past QMessageBox's own, which would pick a button.
    void closeEvent(QCloseEvent *event) override {
        QDialog::closeEvent(event); // NOLINT(bugprone-parent-virtual-call)
    }
};

QMessageBox::Icon iconFor(DialogKind kind) {
    switch (kind) {
    case DialogKind::Warning:
        return QMessageBox::Warning;
    case DialogKind::Error:
        return QMessageBox::Critical;
    case DialogKind::Information:
        return QMessageBox::Information;
    case DialogKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QString titleFor(DialogKind kind, Language language) {
    switch (kind) {
    case DialogKind::Warning:
        return textIn(language, u"Ostrzeżenie");
    case DialogKind::Error:
        return textIn(language, u"Błąd");
    case DialogKind::Information:
        return textIn(language, u"Informacja");
    case DialogKind::Confirmation:
        return textIn(language, u"Potwierdzenie");
    }
    return {};
}

QMessageBox::StandardButtons buttonsFor(DialogButtons buttons) {
    switch (buttons) {
    case DialogButtons::Ok:
        return QMessageBox::Ok;
    case DialogButtons::Yes:
        return QMessageBox::Yes;
    case DialogButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    }
    return QMessageBox::Ok;
}

} // namespace

DialogAnswer QtMessageDialogs::show(const MessageRequest &request) {
    MessageBox box(request.owner ? nullptr : parent_);
    keepInFront(&box, request.owner ? qobject_cast<QWidget *>(request.owner) : parent_);
    box.setIcon(iconFor(request.kind));
    box.setWindowTitle(request.title.isEmpty() ? titleFor(request.kind, language_) : request.title);
    // The texts are laid out with blanks; plain text keeps every one of them.
    box.setTextFormat(Qt::PlainText);
    QString text = request.text;
    box.setText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    box.setStandardButtons(buttonsFor(request.buttons));
    // The buttons speak the language of the texts, whichever translation Qt has loaded.
    if (QAbstractButton *yes = box.button(QMessageBox::Yes)) {
        yes->setText(textIn(language_, u"Tak"));
    }
    if (QAbstractButton *no = box.button(QMessageBox::No)) {
        no->setText(textIn(language_, u"Nie"));
    }
    if (request.position) {
        box.move(*request.position); // a moved dialog is not centred again when shown
    }
    box.exec();

    QAbstractButton *clicked = box.clickedButton();
    if (clicked == nullptr) {
        return DialogAnswer::Dismissed;
    }
    switch (box.standardButton(clicked)) {
    case QMessageBox::Ok:
        return DialogAnswer::Ok;
    case QMessageBox::Yes:
        return DialogAnswer::Yes;
    case QMessageBox::No:
        return DialogAnswer::No;
    default:
        return DialogAnswer::Dismissed;
    }
}

std::optional<QString> QtMessageDialogs::chooseFolder(const FolderRequest &request) {
    QFileDialog dialog;
    keepInFront(&dialog, request.owner ? qobject_cast<QWidget *>(request.owner) : parent_);
    dialog.setWindowTitle(request.title);
    // Qt's own dialog: the desktop's native one may need services that are not there.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setDirectory(request.start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void writeNoQtSettings() {
    // Nothing can be created below a device file, not even by root.
    const QString nowhere = QStringLiteral("/dev/null");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

} // namespace qbx
