/*
 * Shows the printing dialogs built on Qt: printer setup, PDF file choice, preview and the notice
 * after saving. The setup, file and preview dialogs run with exec and return the user's answer,
 * while the notice is only shown and the call returns at once. Each goes through keepInFront with
 * the window that asked before it opens, and gets its title in language_. The answers are left to
 * the caller to act on, and the preview calls back the caller's paint function to draw its page.
 */
#include "printplatform.h"

#include "front.h"
#include "texts.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qbx {

namespace {

// How long the notice after saving stays, unless closed before.
constexpr int noticeMs = 8000;

QString previewTitle(Language language) {
    return textIn(language, u"Podgląd wydruku");
}

QString savedNoticeText(const QString &path, Language language) {
    return textIn(language, u"Wydruk zapisano w pliku\n") + QDir::toNativeSeparators(path);
}

// Qt's preview of the page with the three ways out of it.
class PreviewDialog : public QDialog {
public:
    PreviewDialog(QPrinter &printer, const std::function<void(QPrinter &)> &paint,
                  Language language) {
        setObjectName(QStringLiteral("printPreview"));
        setWindowTitle(previewTitle(language));
        const auto t = [language](const char16_t *polish) { return textIn(language, polish); };
        auto *preview = new QPrintPreviewWidget(&printer, this);
        preview->setObjectName(QStringLiteral("previewWidget"));
        // paint is held by reference, so the function passed in must outlive the dialog;
        // runPreview sees to this by running the dialog to its end. The preview asks for the page
        // whenever it needs it, so paint may run more than once.
        connect(preview, &QPrintPreviewWidget::paintRequested, this,
                [&paint](QPrinter *p) { paint(*p); });
        auto button = [this](const QString &name, const QString &text) {
            auto *b = new QPushButton(text, this);
            b->setObjectName(name);
            // Buttons in a dialog are auto-default otherwise and would take Enter when focused;
            // this way Enter stays with print, the default set below.
            b->setAutoDefault(false);
            return b;
        };
        QPushButton *zoomIn = button(QStringLiteral("zoomIn"), t(u"Powiększ"));
        QPushButton *zoomOut = button(QStringLiteral("zoomOut"), t(u"Pomniejsz"));
        QPushButton *fit = button(QStringLiteral("fitPage"), t(u"Cała strona"));
        QPushButton *print = button(QStringLiteral("print"), t(u"Drukuj"));
        QPushButton *save = button(QStringLiteral("savePdf"), t(u"Zapisz jako PDF"));
        QPushButton *close = button(QStringLiteral("close"), t(u"Zamknij"));
        connect(zoomIn, &QPushButton::clicked, preview, [preview] { preview->zoomIn(); });
        connect(zoomOut, &QPushButton::clicked, preview, [preview] { preview->zoomOut(); });
        connect(fit, &QPushButton::clicked, preview, &QPrintPreviewWidget::fitInView);
        connect(print, &QPushButton::clicked, this, [this] { finish(PreviewChoice::Print); });
        connect(save, &QPushButton::clicked, this, [this] { finish(PreviewChoice::SavePdf); });
        // This button, Escape and the window's own close button all end in reject, which
        // runPreview returns as PreviewChoice::Close.
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        print->setDefault(true);

        auto *buttons = new QHBoxLayout;
        for (QPushButton *b : {zoomIn, zoomOut, fit})
            buttons->addWidget(b);
        buttons->addStretch();
        for (QPushButton *b : {print, save, close})
            buttons->addWidget(b);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(preview, 1);
        layout->addLayout(buttons);
        resize(760, 900);
        preview->fitInView();
    }

    PreviewChoice choice() const { return choice_; }

private:
    void finish(PreviewChoice choice) {
        // Stored before accept ends exec, because runPreview reads it right afterwards.
        choice_ = choice;
        accept();
    }

    PreviewChoice choice_ = PreviewChoice::Close;
};

} // namespace

bool SystemPrinterPlatform::printerInstalled() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool SystemPrinterPlatform::runPrinterSetup(QPrinter &printer, QWidget *parent) {
    // The dialog works on the caller's printer itself, so the accepted settings are there when
    // exec returns.
    QPrintDialog dialog(&printer);
    keepInFront(&dialog, parent);
    dialog.setWindowTitle(textIn(language_, u"Właściwości drukowania"));
    // Only the printer and its settings are chosen here; every report is one page.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> SystemPrinterPlatform::choosePdfFile(QWidget *parent,
                                                            const QString &suggested) {
    QFileDialog dialog;
    keepInFront(&dialog, parent);
    dialog.setWindowTitle(textIn(language_, u"Zapisz wydruk jako PDF"));
    // Qt's own dialog: the desktop's native one may need services that are not there.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The print window asks its own question before a file is replaced.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(textIn(language_, u"Pliki PDF (*.pdf)"));
    // A name typed without an ending gets one: wyniki becomes wyniki.pdf.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Set after construction: the dialog would otherwise start where it was last browsed.
    const QFileInfo start(suggested);
    // The suggestion goes in as two parts: for a path such as out/a.pdf the folder is made
    // absolute and opened first, then a.pdf is filled in as the name.
    dialog.setDirectory(start.absolutePath());
    dialog.selectFile(start.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

PreviewChoice SystemPrinterPlatform::runPreview(QPrinter &printer, QWidget *parent,
                                                const std::function<void(QPrinter &)> &paint) {
    PreviewDialog dialog(printer, paint, language_);
    keepInFront(&dialog, parent);
    if (dialog.exec() != QDialog::Accepted)
        return PreviewChoice::Close;
    return dialog.choice();
}

void SystemPrinterPlatform::notifySaved(QWidget *parent, const QString &path) {
    // On the heap because show returns at once; WA_DeleteOnClose frees the box when it closes,
    // whether by the user or by the timer.
    auto *box = new QMessageBox(QMessageBox::Information, textIn(language_, u"Zapisano wydruk"),
                                savedNoticeText(path, language_), QMessageBox::Ok);
    box->setObjectName(QStringLiteral("savedNotice"));
    keepInFront(box, parent);
    // Comes after keepInFront so that this setting of the modality is the last.
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    // The box is the timer's context object: if it was closed early, it is deleted and the call is
    // dropped.
    QTimer::singleShot(noticeMs, box, &QWidget::close);
}

} // namespace qbx
