#pragma once

#include "language.h"

#include <QString>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace qbx {

// What the user chose in the print preview.
enum class PreviewChoice { Close, Print, SavePdf };

// What the print window asks of the system's printing, so that tests can answer it. Every
// dialog opens in front of `parent`, the window that asked, and is modal.
class PrinterPlatform {
public:
    virtual ~PrinterPlatform() = default;
    // Whether any printer is installed.
    virtual bool printerInstalled() = 0;
    // The printer setup dialog on `printer`; true when the user accepted it.
    virtual bool runPrinterSetup(QPrinter &printer, QWidget *parent) = 0;
    // Where to save a report as PDF, the dialog opened on `suggested` (a folder and a file
    // name); nullopt when the user cancels. The caller asks before overwriting.
    virtual std::optional<QString> choosePdfFile(QWidget *parent, const QString &suggested) = 0;
    // Shows the page that `paint` draws on `printer` in a preview.
    virtual PreviewChoice runPreview(QPrinter &printer, QWidget *parent,
                                     const std::function<void(QPrinter &)> &paint) = 0;
    // A short notice, not modal, that a report went to the file `path`.
    virtual void notifySaved(QWidget *parent, const QString &path) = 0;
    // The texts of these dialogs follow the chosen language.
    virtual void setLanguage(Language) {}
};

// Qt's printer dialog, the installed printers, Qt's save dialog and print preview.
class SystemPrinterPlatform : public PrinterPlatform {
public:
    bool printerInstalled() override;
    bool runPrinterSetup(QPrinter &printer, QWidget *parent) override;
    std::optional<QString> choosePdfFile(QWidget *parent, const QString &suggested) override;
    PreviewChoice runPreview(QPrinter &printer, QWidget *parent,
                             const std::function<void(QPrinter &)> &paint) override;
    void notifySaved(QWidget *parent, const QString &path) override;
    void setLanguage(Language language) override { language_ = language; }

private:
    Language language_ = Language::Polish;
};

} // namespace qbx
