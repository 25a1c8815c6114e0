#pragma once

#include "pagecanvas.h"

#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;

namespace qbx {

class PrintFonts;

// Draws one report into the PDF file `target` without ever losing an earlier file or
// claiming a false success: `printer` (PdfFormat) writes a SafeOutputFile's temporary, the
// result must be a complete PDF, then it is renamed into place. The printer's output file
// name is restored afterwards. False with `error` (the system's reason) on any failure.
// `fonts`, when given, are the calling thread's, kept from one report to the next.
bool printToPdfFile(QPrinter &printer, const QString &target, const QStringList &inputs,
                    const std::function<bool(PageCanvas &)> &draw, QString &error,
                    PrintFonts *fonts = nullptr);

} // namespace qbx
