#pragma once

#include "classdata.h"
#include "config.h"
#include "drukowanie.h"
#include "heatanalysis.h"
#include "jezPol.h"
#include "livefile.h"
#include "panel.h"
#include "platform.h"
#include "resultsboard.h"
#include "scaler.h"
#include "session.h"
#include "zawodnikEDIT.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

namespace qbx {

// The main window: competitor list, results board and settings.
class TForm1 : public QWidget, public CaptionHolder {
    Q_OBJECT

public:
    TForm1(Session &session, AppPlatform &platform, QWidget *parent = nullptr);
    ~TForm1() override;

    // Set by the program entry once the windows exist.
    Tdruk *printWindow = nullptr;
    TZawodnikEdycja *detailWindow = nullptr;

    // The program entry hands over the detail window once it exists.
    void attachDetailWindow(TZawodnikEdycja *window);
    void detailWindowClosed();
    void attachPrintWindow(Tdruk *window);
    void printWindowClosed();
    void connectLapSheet();
    // The lap chart of the heat on the results board in the analysis window (Ctrl+L).
    void openHeatAnalysis();
    // The analysis window, once it was opened.
    HeatAnalysisWindow *analysisWindow() const { return analysisWindow_; }

    bool terminateRequested() const { return terminateRequested_; }
    int startupStep() const { return startupStep_; }

    // Handlers.
    void FormCreate();
    void ZegarWysTimer();
    void PageControl1Change();
    void PageControl3Change();
    void Panel40Click(Panel *sender);
    void Panel2Click(Panel *sender);
    void SpeedButton51Click();
    void SpeedButton59Click();
    void SpeedButton60Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton27Click();
    void SpeedButton26Click();
    void SpeedButton28Click();
    // The button of `language` as the start-up sequence presses it; Polish for None.
    void pressLanguageButton(Language language);
    SpeedButton *languageButton(Language language) const;

    // The keys: Up/Down move the selection as clicks on the rows do; Enter, Ctrl+O and
    // Ctrl+P press the detail, open and print buttons; 1-4, F and 0 the heat panels;
    // Escape closes the detail window. Each acts only where its button or panel can be
    // clicked.
    void moveSelection(int step);
    void pressHeatPanel(Panel *panel);
    void closeAuxiliaryWindow();
    // F11: the results board alone, full screen, following what the board shows.
    void toggleFullScreenBoard();
    FullScreenBoard *fullScreenBoard() const { return fullBoard_.get(); }
    WindowScaler *scaler() const { return scaler_; }

    void WyswietlWyniki(int group, int heat, bool force);
    void openResultsFile();
    // Opens a results file as the open command does once its dialog has chosen it.
    void openResultsPath(const QString &path);
    // A file given on the command line or handed over by a second start: the window comes
    // to the front and opens it; while the print or detail window is open, when it closes.
    void openFromOutside(const QString &path);

    // Live results: the open file is followed while the timing program rewrites it.
    LiveFile &liveFile() { return live_; }
    void setLiveUpdates(bool on);
    bool liveUpdates() const { return liveUpdates_; }
    // The results site: kept current in the session's site folder on every open and reload;
    // switching it on asks for the folder when the session has none yet.
    void setSiteKeptCurrent(bool on);
    bool siteKeptCurrent() const { return session_.keepSiteCurrent; }
    // F5: reads the open file again at once.
    void readAgain();
    // A new whole version of the open file: shown on the same tab, selection and heat; a
    // file of another class is shown as by an open. Waits while the print window is open.
    void applyReloadedClass(std::shared_ptr<const ClassData> data);
    QString liveStatusText() const { return liveStatus->text(); }
    void updateButtons(int activeButton);
    void czysc();
    void applyModeLayout();
    // The caption set of the pressed language button, into every window that holds it.
    void applyCaptionSet();
    void applyCaption(const CaptionEntry &entry) override;
    void clearRowMark(int group, int row);
    void markSelectedRow(int group, int row);
    void showHeatStates(int group);

    // Makes a page active without running its change handler.
    void setActiveMainTab(int tag);
    void setActiveGroupTab(int tag);
    int activeMainTabTag() const;
    int activeGroupTabTag() const;

    // Components.
    Panel *Panel6 = nullptr; // main panel
    Panel *Panel4 = nullptr; // splash
    QLabel *Image5a = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet3 = nullptr;
    QWidget *TabSheet4 = nullptr;
    QWidget *TabSheet6 = nullptr;
    Panel *Panel29 = nullptr; // work mode
    QTimer *ZegarWys = nullptr;

    // Results tab.
    Panel *Panel18 = nullptr;
    Panel *Panel15 = nullptr;
    Panel *Panel3 = nullptr;
    Panel *Panel25 = nullptr;
    std::array<std::array<Panel *, 8>, 16> resultGrid{};
    SpeedButton *analysisButton = nullptr; // on the top bar: the heat's lap chart

    // Competitor list tab.
    Panel *Panel14 = nullptr;
    Panel *Panel9 = nullptr;
    SpeedButton *SpeedButton51 = nullptr;
    SpeedButton *SpeedButton60 = nullptr;
    SpeedButton *SpeedButton59 = nullptr;
    Panel *Panel27 = nullptr;
    Panel *Panel26 = nullptr;
    QTabBar *PageControl3 = nullptr;
    QWidget *PageControl3Frame = nullptr;
    std::array<std::array<Panel *, 6>, 16> listGrid{};
    Panel *Panel2 = nullptr;
    Panel *Panel10 = nullptr;
    Panel *Panel21 = nullptr;
    Panel *Panel22 = nullptr;
    Panel *Panel36 = nullptr;

    // Settings tab.
    Panel *Panel30 = nullptr; // background
    Panel *Panel31 = nullptr; // top bar
    QTabWidget *PageControl2 = nullptr;
    QGroupBox *GroupBox1 = nullptr; // work mode, never shown
    SpeedButton *SpeedButton2 = nullptr;
    SpeedButton *SpeedButton4 = nullptr;
    SpeedButton *SpeedButton3 = nullptr;
    QGroupBox *GroupBox2 = nullptr; // language
    SpeedButton *SpeedButton27 = nullptr;
    SpeedButton *SpeedButton28 = nullptr;
    SpeedButton *SpeedButton26 = nullptr;
    QLabel *Label1 = nullptr;
    QGroupBox *GroupBox3 = nullptr; // about
    QLabel *Label49 = nullptr;
    QLabel *aboutText = nullptr;
    QLabel *Image5 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    // A dropped results file opens as by the open command; anything else is refused.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildWindow();
    void buildKeys();
    void buildResultsTab();
    void buildListTab();
    void buildSettingsTab();
    void buildListGrid();
    // The full-screen board shows what the board of the results tab shows.
    void mirrorBoard();
    void setWorkMode(int mode, SpeedButton *down);
    void shutDown();
    // Start-up step 3: konfig.da0, its transponders and print size.
    void readConfigurationStep();
    void showRows();
    std::array<Panel *, 4> heatPanels() const;
    // The class the views show: the loaded one, or an empty one of the chosen work mode.
    const ClassData &shown() const { return *session_.loadedClass; }
    void openPendingFile();
    // czysc for a work mode: no class, empty views.
    void clearShown(std::int32_t mode);
    // `problem` is the Polish text of the trouble, shown in the chosen language.
    void showLiveStatus(const char16_t *problem = nullptr);
    // The language of the texts: the pressed button's, before the first press the remembered.
    Language textLanguage() const {
        return session_.language == Language::None ? chosenLanguage_ : session_.language;
    }
    // A language button pressed: the radio group, the choice kept, every window's texts.
    void chooseLanguage(Language language);
    void languageButtonsChanged();
    // Every fixed text of this window outside the caption set, in textLanguage().
    void showFixedTexts();
    // The mode's titles of the results board; column 5 only with a change of mode.
    void showModeTitles(bool column5);
    // Label49: the program's name and version.
    void showVersion();
    void buildLiveControls(QWidget *settingsPage);
    // Writes the site when it is kept current; a failure shows in the status line.
    void writeKeptSite();

    Session &session_;
    AppPlatform &platform_;
    int startupStep_ = 0;
    bool terminateRequested_ = false;
    QString pendingOpen_; // handed over while an auxiliary window was open
    LiveFile live_;
    bool liveUpdates_ = true;
    std::shared_ptr<const ClassData> pendingReload_; // arrived while the print window was open
    struct BoardShown {
        int group = 8;
        int heat = 0;
        bool force = false;
    } board_;
    HeatAnalysisWindow *analysisWindow_ = nullptr;
    QLabel *liveStatus = nullptr;
    QCheckBox *liveToggle = nullptr;
    QCheckBox *siteToggle = nullptr;
    bool instanceLocked_ = false;
    bool shutDown_ = false;
    bool suppressTabHandlers_ = false;
    Language chosenLanguage_ = Language::Polish; // the last button pressed, kept for the next run
    Language fixedTextsLanguage_ = Language::Polish; // of the texts showFixedTexts wrote
    const char16_t *liveProblem_ = nullptr;          // shown in the live status
    QString titleFile_;                              // the open file named by the caption
    bool formCreated_ = false;
    BoardPanels boardPanels_{};
    std::unique_ptr<FullScreenBoard> fullBoard_;
    WindowScaler *scaler_ = nullptr;
};

// Colours of the competitor list rows.
constexpr std::uint32_t listRowColour = 15137510;
constexpr std::uint32_t selectedRowColour = 8519471;

QString startupCaption(const QString &programDirectory, Language language = Language::Polish);
QString openedFileCaption(const QString &fileName, Language language = Language::Polish);
QString screenTooSmallText(Language language = Language::Polish);
// Whether a screen of that (available) size holds the main panel at `scale` with the margin
// the start-up check asks for, and the scale the window opens at on it.
bool screenHoldsPanel(QSize screen, QSize panel, double scale);
double openingScale(QSize screen, QSize panel);
QString dataDirFailureText(const QString &dir, Language language = Language::Polish);
QString closeQuestionText(Language language = Language::Polish);
QString alreadyRunningText(Language language = Language::Polish);
QString openDialogFilter(Language language = Language::Polish);
// The first local results file among dropped URLs; empty when there is none.
QString droppedResultsFile(const QList<QUrl> &urls);

} // namespace qbx
