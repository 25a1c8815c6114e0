#include "printplatform.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace qbx {

bool SystemPrinterPlatform::printerInstalled() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool SystemPrinterPlatform::runPrinterSetup(QPrinter &printer, QWidget *parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Właściwości drukowania"));
    // Only the printer and its settings are chosen here; every report is one page.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> SystemPrinterPlatform::choosePdfFile(QWidget *parent) {
    const QString file = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Zapisz wydruk jako PDF"), QDir::homePath(),
        QStringLiteral("Pliki PDF (*.pdf)"), nullptr, QFileDialog::DontUseNativeDialog);
    if (file.isEmpty())
        return std::nullopt;
    return file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
               ? file
               : file + QStringLiteral(".pdf");
}

} // namespace qbx
