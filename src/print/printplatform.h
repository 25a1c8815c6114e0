#pragma once

#include <QString>

#include <optional>

class QPrinter;
class QWidget;

namespace qbx {

// What the print window asks of the system's printing, so that tests can answer it.
class PrinterPlatform {
public:
    virtual ~PrinterPlatform() = default;
    // Whether any printer is installed.
    virtual bool printerInstalled() = 0;
    // The printer setup dialog on `printer`; true when the user accepted it.
    virtual bool runPrinterSetup(QPrinter &printer, QWidget *parent) = 0;
    // Where to save a page as PDF; nullopt when the user cancels.
    virtual std::optional<QString> choosePdfFile(QWidget *parent) = 0;
};

// Qt's printer dialog, the installed printers, Qt's save dialog.
class SystemPrinterPlatform : public PrinterPlatform {
public:
    bool printerInstalled() override;
    bool runPrinterSetup(QPrinter &printer, QWidget *parent) override;
    std::optional<QString> choosePdfFile(QWidget *parent) override;
};

} // namespace qbx
