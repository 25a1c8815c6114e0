#pragma once

#include "config.h"
#include "dialogs.h"
#include "jezPol.h"
#include "panel.h"
#include "printplatform.h"
#include "reports.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QPrinter;

namespace qbx {

// The print window: offers the reports that suit a group, keeps the comment lines and
// the print size, and prints one page per report button.
class Tdruk : public QWidget, public PrintSizeTarget, public CaptionHolder {
    Q_OBJECT

public:
    Tdruk(MessageDialogs &dialogs, PrinterPlatform &printers, QWidget *parent = nullptr);
    ~Tdruk() override;

    void FormCreate();
    void CoWyswietlacDruk(int group);
    void SpeedButton0Click();
    void SpeedButton1Click(int heat);
    void SpeedButton10Click();
    void SpeedButton15Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    // The lap-time sheet of the detail window's competitor, heat 1..4.
    void printLapSheet(int group, int slot, int heat);
    void Button1Click();
    void Button4Click();
    void RadioButton1Click(QObject *sender = nullptr);
    void RadioButton2Click(QObject *sender = nullptr);

    void selectSmallPrintSize(QObject *sender) override { RadioButton2Click(sender); }
    void selectNormalPrintSize(QObject *sender) override { RadioButton1Click(sender); }
    void applyCaption(const CaptionEntry &entry) override;

    PrintSize printSize() const { return printSize_; }
    PrintSettings settings() const;
    QPrinter &printer() { return *printer_; }

    Panel *Panel1 = nullptr;
    std::array<QPushButton *, 4> heatButtons{}; // SpeedButton1 .. SpeedButton4, Tag 0..3
    QPushButton *SpeedButton0 = nullptr;
    QPushButton *SpeedButton5 = nullptr;
    QPushButton *SpeedButton6 = nullptr;
    QPushButton *SpeedButton10 = nullptr;
    QPushButton *SpeedButton15 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    std::array<QLineEdit *, 5> edits{}; // Edit1 .. Edit5, Tag 501..505
    QPushButton *Button4 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QPushButton *Button1 = nullptr;

signals:
    // The window was closed: the opener takes input again.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Report = std::function<bool(PageCanvas &, const PrintSettings &)>;
    // Prints on the chosen printer (or a PDF when none is installed); reports a failure.
    void printPage(const Report &report);
    // Hides the window, prints one page with `report`, closes.
    void dispatch(const Report &report);
    bool readyToPrint();
    void setRadioColours();
    // The radio buttons' common work: the size, its colours, the comment box and the config.
    void choosePrintSize(PrintSize size);

    MessageDialogs &dialogs_;
    PrinterPlatform &printers_;
    std::unique_ptr<QPrinter> printer_;
    PrintSize printSize_ = PrintSize::Normal;
};

QString noPrinterText();
QString printFailureText(const QString &reason);

} // namespace qbx
