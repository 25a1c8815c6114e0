/*
 * Prints one report into a temporary file by pointing the caller's printer at it, and gives the
 * file its real name only after drawing and the completeness check succeed.
 */
#include "pdfoutput.h"

#include "qtcanvas.h"
#include "safeoutput.h"

#include <QCoreApplication>
#include <QPrinter>

namespace qbx {

bool printToPdfFile(QPrinter &printer, const QString &target, const QStringList &inputs,
                    const std::function<bool(PageCanvas &)> &draw, QString &error,
                    PrintFonts *fonts) {
    SafeOutputFile file(target, inputs);
    if (!file.prepare()) {
        error = file.error();
        return false;
    }
    const QString previousName = printer.outputFileName();
    printer.setOutputFileName(file.writerPath());
    bool drawn = false;
    {
        // The canvas lives only in this block: its destructor ends a painter that is still active,
        // so the printer is done with the temporary file before commit checks it.
        QtPrinterCanvas canvas(printer, fonts);
        drawn = draw(canvas);
        if (!drawn) {
            // The canvas knows the file only as the temporary; the user knows the target.
            error = canvas.errorText()
                        .replace(file.writerPath(), target)
                        .replace(file.temporaryPath(), target);
            if (error.isEmpty())
                error = QCoreApplication::translate("qbx", "The page for %1 was not drawn.")
                            .arg(target);
        }
    }
    printer.setOutputFileName(previousName);
    if (!drawn)
        return false;
    if (!file.commit(pdfCompletenessProblem)) {
        error = file.error();
        return false;
    }
    return true;
}

} // namespace qbx
