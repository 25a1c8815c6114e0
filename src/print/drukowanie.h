#pragma once

#include "config.h"
#include "dialogs.h"
#include "jezPol.h"
#include "panel.h"
#include "printplatform.h"
#include "reports.h"
#include "session.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QPrinter;

namespace qbx {
class WindowScaler;
}

namespace qbx {

// The print window: offers the reports that suit a group, keeps the comment lines and
// the print size, and prints one page per report button.
class Tdruk : public QWidget, public CaptionHolder {
    Q_OBJECT

public:
    Tdruk(Session &session, MessageDialogs &dialogs, PrinterPlatform &printers,
          QWidget *parent = nullptr);
    ~Tdruk() override;

    void FormCreate();
    void CoWyswietlacDruk(int group);
    void SpeedButton0Click();
    void SpeedButton1Click(int heat);
    void SpeedButton10Click();
    void SpeedButton15Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    // The lap-time sheet of the detail window's competitor, heat 1..4, printed or previewed
    // for `asker`, the window whose button asked (its dialogs open in front of it).
    void printLapSheet(int group, int slot, int heat, QWidget *asker = nullptr);
    void previewLapSheet(int group, int slot, int heat, QWidget *asker = nullptr);
    // The analysis of heat index 0..3 of a group, printed or previewed for `asker`.
    void printAnalysis(int group, int heat, QWidget *asker = nullptr);
    void previewAnalysis(int group, int heat, QWidget *asker = nullptr);
    // The results file that is open: never written, and where reports are first saved.
    void setResultsFile(const QString &path);
    // The window that opens this one: it shows what the print jobs report after closing.
    void setOpener(QWidget *opener) { opener_ = opener; }
    void Button1Click();
    void Button4Click();
    // "Strona WWW": the results site of the open class into the session's site folder,
    // chosen first when the session has none yet.
    void siteButtonClick();
    void RadioButton1Click(QObject *sender = nullptr);
    void RadioButton2Click(QObject *sender = nullptr);

    // The size the configuration asks for, through the size buttons' handlers.
    void applyConfiguredPrintSize(ConfiguredPrintSize size);
    void applyCaption(const CaptionEntry &entry) override;
    // The opener tells of a language button pressed: the texts outside the caption set follow.
    void followLanguage();
    void showFixedTexts();

    PrintSize printSize() const { return printSize_; }
    PrintSettings settings() const;
    QPrinter &printer() { return *printer_; }
    WindowScaler *scaler() const { return scaler_; }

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
    // While it is down the report buttons show their page in the preview instead.
    QPushButton *previewButton = nullptr;
    // While it is down the heat result buttons print the analysis of their heat instead.
    QPushButton *analysisButton = nullptr;
    QPushButton *siteButton = nullptr;

signals:
    // The window was closed: the opener takes input again.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Report = std::function<bool(PageCanvas &, const PrintSettings &)>;
    // One report: how it is drawn and the file name it is saved under.
    struct Job {
        Report draw;
        QString fileName;
    };
    enum class Destination { Printer, Pdf };
    // Prints `job` on the chosen printer, or saves it as PDF when the printer dialog chose a
    // file, when no printer is installed (after asking) or when `destination` says so.
    // Asked from this window it hides while printing and closes afterwards.
    void printJob(const Job &job, QWidget *asker, Destination destination);
    // Shows `job` in the preview; from there it is printed or saved.
    void previewJob(const Job &job, QWidget *asker);
    // A report button: the preview while previewButton is down, else printing.
    void dispatch(const Job &job);
    // The PDF file for `fileName`, from the save dialog; asks before replacing a file and
    // refuses the inputs. nullopt when the user gives up.
    std::optional<QString> choosePdfTarget(const QString &fileName, QWidget *asker);
    Job lapSheetJob(int group, int slot, int heat) const;
    Job analysisJob(int group, int heat) const;
    // The printer dialog chose a PDF file as the printer.
    bool pdfChosenAsPrinter() const;
    QString saveFolder() const;
    QStringList inputFiles() const;
    DialogAnswer ask(DialogKind kind, const QString &text, DialogButtons buttons, QWidget *owner);
    void setRadioColours();
    // The radio buttons' common work: the size, its colours, the comment box and the config.
    void choosePrintSize(PrintSize size);
    // Panel1: the class and group the window was opened for.
    void showGroupTitle();

    Session &session_;
    MessageDialogs &dialogs_;
    PrinterPlatform &printers_;
    std::unique_ptr<QPrinter> printer_;
    PrintSize printSize_ = PrintSize::Normal;
    QWidget *opener_ = nullptr;
    QString resultsFile_;
    QString lastSaveFolder_;
    int shownGroup_ = 1;
    Language fixedTextsLanguage_ = Language::Polish;
    WindowScaler *scaler_ = nullptr;
    bool shownBefore_ = false;
};

// The folder of the results site, asked of `dialogs` in front of `owner` when `session` has
// none yet; empty when the user gives up.
QString siteFolderFor(Session &session, MessageDialogs &dialogs, QObject *owner,
                      Language language = Language::Polish);
// Writes the site of the session's class into its site folder; empty, or why it was not
// written. The results file and the configuration are never written.
QString writeSessionSite(const Session &session);
QString siteWrittenText(const QString &folder, Language language = Language::Polish);
QString siteFailureText(const QString &reason, Language language = Language::Polish);

QString noPrinterText(Language language = Language::Polish);
QString printFailureText(const QString &reason, Language language = Language::Polish);
QString overwriteQuestionText(const QString &path, Language language = Language::Polish);
QString protectedFileText(const QString &path, Language language = Language::Polish);

} // namespace qbx
