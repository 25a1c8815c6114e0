/*
 * Builds the main window of a results viewer and drives it: a timed startup, the opening of a
 * results file, the list of competitors, the results board, languages and live reloads. Nearly all
 * views are drawn from session_.loadedClass, which is replaced whole by an open, a reload or a
 * mode switch, after which the grids, heat panels and board are drawn again. The tab handlers
 * double as drawing code, so code that moves a tab silences them through suppressTabHandlers_ and
 * draws by itself. The detail and print windows are attached from outside, and while one is open
 * some work waits in pendingOpen_ or pendingReload_.
 */
#include "TABLICA.h"

#include "analysistexts.h"
#include "filename.h"
#include "heatstates.h"
#include "jpegimage.h"
#include "listboard.h"
#include "look.h"
#include "ranking.h"
#include "record.h"
#include "resultboard.h"
#include "resultsfile.h"
#include "texts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QMimeData>
#include <QPalette>
#include <QPixmap>
#include <QShortcut>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qbx {

namespace {

// buildListGrid lays each column over the last two pixels of the one before, so a change of one
// width moves all the columns to its right.
constexpr int listColumnWidths[6] = {62, 195, 195, 137, 122, 156};
constexpr Qt::Alignment listAlignments[6] = {Qt::AlignCenter, Qt::AlignLeft, Qt::AlignLeft,
                                             Qt::AlignLeft,   Qt::AlignLeft, Qt::AlignRight};

// Colours hold blue in the high byte and red in the low one: 0x00800000 is navy and 0x0000FFFF
// yellow.
constexpr std::uint32_t formColour = 6316128;
constexpr std::uint32_t mainPanelColour = 0x00D8D8D8;
constexpr std::uint32_t navy = 0x00800000;
constexpr std::uint32_t yellow = 0x0000FFFF;
constexpr QSize formSize(943, 735);

QString modeCaption(int mode, Language language) {
    return textIn(language, u"Tryb pracy ") + workModeLetter(mode);
}

} // namespace

QString startupCaption(const QString &programDirectory, Language language) {
    return textIn(language, u"PROGRAM DO PRZEGLĄDANIA WYNIKÓW ZAWODÓW QBX-VHO     ") +
           programDirectory;
}

QString openedFileCaption(const QString &fileName, Language language) {
    return textIn(language, u"Program do przeglądania wyników zawodów QBX-VHO     ") + fileName;
}

QString screenTooSmallText(Language language) {
    return textIn(language,
                  u"                            Zbyt mała rozdzielczość ekranu        \r\n\r\n"
                  u"należy zwiększyć rozdzielczość ekranu i ponownie uruchomić program");
}

// The height may fit exactly but the width must exceed its limit. At scale 1 a panel of 929 by 718
// needs a screen at least 768 high and 980 wide. openingScale inverts this test, so the two must
// change together.
bool screenHoldsPanel(QSize screen, QSize panel, double scale) {
    return screen.height() >= scaledLength(panel.height(), scale) + 50 &&
           screen.width() > scaledLength(panel.width(), scale) + 50;
}

// Solves screenHoldsPanel for the scale. On a screen of 800 by 600 with a panel of 929 by 718 the
// height gives 550 / 718 = 0.766 and the width 749 / 929 = 0.806, so the smaller, 0.766, is taken
// unless the legible limit is higher. The width loses 51 and not 50 because its test is a strict
// one.
double openingScale(QSize screen, QSize panel) {
    if (screenHoldsPanel(screen, panel, 1.0))
        return 1.0;
    // The largest that passes the test above, never below the legible limit.
    const double s = std::min(double(screen.height() - 50) / panel.height(),
                              double(screen.width() - 51) / panel.width());
    // On a screen too small even for the limit this returns the limit, not a scale that fits;
    // FormCreate tests for that case separately.
    return std::clamp(s, minimumLegibleScale, 1.0);
}

QString dataDirFailureText(const QString &dir, Language language) {
    return textIn(language, u"   BŁĄD W UTWORZENIU KATALOGU   ") +
           QStringLiteral("\r\n\r\n   \"   ") + dir + QStringLiteral("   \"");
}

QString closeQuestionText(Language language) {
    return textIn(language,
                  u"       Zamykanie programu         \r\n\r\n Czy napwewno chcesz kontynuować ?");
}

QString alreadyRunningText(Language language) {
    return textIn(language, u"Program od przeglądania wyników zawodów QBX jest już uruchomiony");
}

// Entries are parted by ";;", as Qt's file dialogs expect; the first takes in all three
// extensions, the others one each.
QString openDialogFilter(Language language) {
    return textIn(language, u"Pliki wyników (*.daV *.daO *.daH)") + QStringLiteral(";;") +
           textIn(language, u"Pliki danych zawodników (*.daV)") + QStringLiteral(";;") +
           textIn(language, u"Pliki danych zawodników (*.daH)") + QStringLiteral(";;") +
           textIn(language, u"Pliki danych zawodników (*.daO)");
}

// Takes the first local file whose extension names a work mode and ignores the rest of the drop;
// empty when there is none. The drag handlers and the drop share it, so a drag is accepted exactly
// when its drop would open something.
QString droppedResultsFile(const QList<QUrl> &urls) {
    for (const QUrl &url : urls)
        if (url.isLocalFile() && workModeForExtension(localFileName(url)))
            return localFileName(url);
    return {};
}

// The widgets are built before FormCreate runs, since that step already fills grids, moves tabs
// and presses a mode button.
TForm1::TForm1(Session &session, AppPlatform &platform, QWidget *parent)
    : QWidget(parent), session_(session), platform_(platform),
      chosenLanguage_(platform.rememberedLanguage()) {
    // The dialogs before the language step already speak the remembered language.
    platform_.setLanguage(chosenLanguage_);
    installFontSubstitutes();
    buildWindow();
    FormCreate();
}

// Covers a window destroyed without a close; after a close shutDown has already run and returns at
// once.
TForm1::~TForm1() {
    shutDown();
}

// Positions are pixels of the unscaled 943 by 735 design. Panel6 with all the tabs and Panel4 with
// the splash picture both start hidden and are shown by the steps of ZegarWysTimer.
void TForm1::buildWindow() {
    resize(formSize);
    fillBackground(this, formColour);

    Panel6 = makePanel(this, {8, 8, 929, 718}, mainPanelColour);
    Panel6->hide();

    PageControl1 = new QTabWidget(Panel6);
    PageControl1->setGeometry(4, 8, 921, 706);
    PageControl1->setFont(pixelFont(QStringLiteral("Arial"), 15, true));
    // Tabs drawn as buttons.
    PageControl1->setStyleSheet(QStringLiteral(
        "QTabBar::tab { background: #d0d0d0; border: 2px outset #f4f4f4; padding: 5px 14px; "
        "margin-right: 6px; min-height: 20px; }"
        "QTabBar::tab:selected { background: #b8b8b8; border: 2px inset #808080; }"
        "QTabWidget::pane { border: 1px solid #909090; top: -1px; }"));
    TabSheet3 = new QWidget;
    TabSheet4 = new QWidget;
    TabSheet6 = new QWidget;
    for (QWidget *sheet : {TabSheet3, TabSheet4, TabSheet6})
        PageControl1->addTab(sheet, QString());
    // The tag of a tab is not its index: results 2, list 3, settings 0. Code elsewhere names tabs
    // by tag, so setActiveMainTab(3) selects the second tab.
    PageControl1->tabBar()->setTabData(0, 2);
    PageControl1->tabBar()->setTabData(1, 3);
    PageControl1->tabBar()->setTabData(2, 0);
    // Connected after the tabs are added, because adding the first one changes the current index
    // and would run the handler before the list grid exists.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!suppressTabHandlers_)
            PageControl1Change();
    });

    Panel29 = makePanel(Panel6, {775, 9, 140, 32}, yellow);
    Panel29->setFont(pixelFont(QStringLiteral("Arial"), 19, true));
    Panel29->setBevels(true);
    Panel29->raise();
    liveStatus = new QLabel(Panel6);
    liveStatus->setGeometry(380, 9, 385, 32);
    liveStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    liveStatus->setFont(pixelFont(QStringLiteral("Arial"), 14));

    buildResultsTab();
    buildListTab();
    buildSettingsTab();

    Panel4 = makePanel(this, {92, 50, 760, 369}, navy);
    Image5a = new QLabel(Panel4);
    Image5a->setGeometry(8, 8, 744, 353);
    Image5a->setScaledContents(true);
    const QImage splash = loadJpegFile(QStringLiteral(":/assets/splash.jpg"));
    // Without a readable picture the label stays empty and startup goes on.
    if (!splash.isNull())
        Image5a->setPixmap(QPixmap::fromImage(splash));
    Panel4->hide();

    ZegarWys = new QTimer(this);
    ZegarWys->setSingleShot(false);
    connect(ZegarWys, &QTimer::timeout, this, &TForm1::ZegarWysTimer);

    buildKeys();
    showKeyboardFocus(this);
    setAcceptDrops(true);
    // Writes to widgets of all three tabs, so it must follow their build functions. formCreated_
    // is still false here, which makes it stop before the parts that need a loaded class.
    showFixedTexts();
    // Resized or maximised, the layout scales as a whole.
    scaler_ = new WindowScaler(this, formSize, minimumLegibleScale);
}

// Shortcuts go through the same buttons and panels as the mouse and only while these are visible
// and enabled, so a key can't start what a click could not. Each shortcut made here also joins the
// list that the focus handler at the end switches on and off.
void TForm1::buildKeys() {
    QList<QShortcut *> keys;
    const auto key = [this, &keys](const QKeySequence &sequence, auto action) {
        keys << new QShortcut(sequence, this);
        connect(keys.last(), &QShortcut::activated, this, action);
    };
    key(QKeySequence(Qt::Key_Up), [this] { moveSelection(-1); });
    key(QKeySequence(Qt::Key_Down), [this] { moveSelection(1); });
    const auto press = [](SpeedButton *button) {
        if (button->isVisible() && button->isEnabled())
            button->click();
    };
    // Return and the keypad's Enter are different keys to Qt, so both are bound.
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
        key(QKeySequence(enter), [this, press] { press(SpeedButton59); });
    key(QKeySequence(Qt::CTRL | Qt::Key_O), [this, press] { press(SpeedButton51); });
    key(QKeySequence(Qt::CTRL | Qt::Key_P), [this, press] { press(SpeedButton60); });
    // The digit key codes follow one another, so h = 2 binds key 3 to heatPanels()[2], which is
    // Panel21. h is captured by value, as the loop is over when the key is pressed.
    for (int h = 0; h < 4; ++h)
        key(QKeySequence(Qt::Key_1 + h), [this, h] { pressHeatPanel(heatPanels()[h]); });
    for (Qt::Key finalKey : {Qt::Key_F, Qt::Key_0})
        key(QKeySequence(finalKey), [this] { pressHeatPanel(Panel36); });
    key(QKeySequence(Qt::Key_Escape), &TForm1::closeAuxiliaryWindow);
    key(QKeySequence(Qt::CTRL | Qt::Key_L), [this, press] { press(analysisButton); });
    key(QKeySequence(Qt::Key_F11), &TForm1::toggleFullScreenBoard);
    // Qt keeps a window's shortcuts on while a tool window of it is active; the detail
    // window's list and keys are its own.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this, keys](QWindow *focus) {
        // With no focused window in the application the keys stay on; with another of its windows
        // focused they go off. F5 is not in this list, since buildLiveControls makes it for the
        // whole application.
        for (QShortcut *k : keys)
            k->setEnabled(!focus || focus == windowHandle());
    });
}

// A selection is one number, 100 * group + row: 205 is row 5 of group 2. When the selection lies
// in the group shown, the move starts from its row; otherwise it starts outside the list, at 0
// going down so that row 1 is tried first, or at 16 going up so that row 15 is.
void TForm1::moveSelection(int step) {
    const int s = session_.selectedCompetitor;
    int row = s != noCompetitor && s / 100 == session_.currentGroup ? s % 100 : step > 0 ? 0 : 16;
    // The next row in that direction that takes a click, past empty ones.
    for (row += step; row >= 1 && row <= 15; row += step) {
        Panel *cell = listGrid[row][0];
        // Cells are invisible when another main tab is shown or when the group has fewer rows;
        // either ends the move.
        if (!cell->isVisible() || !cell->isEnabled())
            return;
        Panel40Click(cell);
        // Panel40Click leaves the selection alone on a row it refuses, so an unchanged number
        // means the row was empty and the next one is tried. There is no wrapping: past the last
        // row the old selection stays.
        if (session_.selectedCompetitor != s)
            return;
    }
}

// Panels on a hidden tab count as invisible, so the digit keys act only while the list is shown.
void TForm1::pressHeatPanel(Panel *panel) {
    if (panel->isVisible() && panel->isEnabled())
        Panel2Click(panel);
}

void TForm1::closeAuxiliaryWindow() {
    if (detailWindow && detailWindow->isVisible())
        detailWindow->close();
}

void TForm1::dragEnterEvent(QDragEnterEvent *event) {
    if (!droppedResultsFile(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
}

// Decides anew on each move and refuses explicitly, so the cursor shows whether a drop would be
// taken.
void TForm1::dragMoveEvent(QDragMoveEvent *event) {
    if (!droppedResultsFile(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm1::dropEvent(QDropEvent *event) {
    // Nothing is kept from the drag; the path is taken again from the dropped data.
    const QString path = droppedResultsFile(event->mimeData()->urls());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    openFromOutside(path);
}

void TForm1::buildResultsTab() {
    boardPanels_ = buildResultsBoard(TabSheet3, {4, 2});
    // These members point at the same panels as boardPanels_. A caption written through them
    // changes the window's board only; the full screen board follows at the next mirrorBoard.
    Panel18 = boardPanels_.background;
    Panel15 = boardPanels_.topBar;
    Panel3 = boardPanels_.caption;
    Panel25 = boardPanels_.title;
    resultGrid = boardPanels_.grid;
    analysisButton =
        glyphButton(Panel15, {4, 4, 200, 45}, nullptr, analysisText(AnalysisText::BoardButtonHint));
    analysisButton->setCheckable(false);
    analysisButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    analysisButton->setFont(pixelFont(QStringLiteral("Arial"), 15, true));
    // Off until WyswietlWyniki draws a heat that was chosen on its panel.
    analysisButton->setEnabled(false);
    connect(analysisButton, &QToolButton::clicked, this, &TForm1::openHeatAnalysis);
}

// The board is created on first use and kept after closing, so the next press shows the same
// window again.
void TForm1::toggleFullScreenBoard() {
    if (fullBoard_ && fullBoard_->isVisible()) {
        fullBoard_->close();
        return;
    }
    if (!fullBoard_)
        fullBoard_ = std::make_unique<FullScreenBoard>();
    fullBoard_->setWindowTitle(textIn(textLanguage(), u"Wyniki"));
    // Filled before it is shown, because changes made before the board existed were not copied to
    // it.
    mirrorBoard();
    fullBoard_->showOn(audienceScreen(this));
}

// Copies one way, from the window to the full screen board, and does nothing before that board
// exists. Code that changes a caption of the board must call it afterwards.
void TForm1::mirrorBoard() {
    if (fullBoard_)
        copyBoard(boardPanels_, fullBoard_->panels);
}

void TForm1::buildListTab() {
    Panel14 = makePanel(TabSheet4, {4, 2, 902, 656}, 15651466);
    Panel9 = makePanel(Panel14, {10, 10, 882, 53}, 14329903);
    Panel9->setBevels(true);
    SpeedButton51 = glyphButton(Panel9, {4, 4, 45, 45}, "open", QString());
    SpeedButton60 = glyphButton(Panel9, {139, 4, 45, 45}, "print", QString());
    SpeedButton59 = glyphButton(Panel9, {367, 4, 45, 45}, "details", QString());
    connect(SpeedButton51, &QToolButton::clicked, this, &TForm1::SpeedButton51Click);
    connect(SpeedButton60, &QToolButton::clicked, this, &TForm1::SpeedButton60Click);
    connect(SpeedButton59, &QToolButton::clicked, this, &TForm1::SpeedButton59Click);

    Panel27 = makePanel(Panel14, {10, 71, 220, 39}, listRowColour);
    Panel27->setFont(pixelFont(QStringLiteral("Arial"), 19));
    Panel27->setBevels(true);
    Panel26 = makePanel(Panel14, {228, 71, 664, 39}, listRowColour);
    Panel26->setFont(pixelFont(QStringLiteral("Courier New"), 19, true));
    Panel26->setBevels(true);

    PageControl3Frame = new QWidget(Panel14);
    PageControl3Frame->setGeometry(10, 115, 882, 530);
    PageControl3 = new QTabBar(PageControl3Frame);
    PageControl3->setFont(pixelFont(QStringLiteral("Arial"), 19));
    PageControl3->setDrawBase(true);
    PageControl3->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
    PageControl3->setExpanding(false);
    // Here tag and index are equal: tab 0 is the final group, 1 to 6 the ordinary groups.
    // setActiveGroupTab relies on this and passes a tag as an index.
    for (int tag = 0; tag < 7; ++tag) {
        PageControl3->addTab(QString());
        PageControl3->setTabData(tag, tag);
    }
    PageControl3->setGeometry(0, 0, 882, 34);
    // An empty frame drawn as the page under the tabs. The tabs have no pages of their own: one
    // grid laid over the frame serves all groups and is refilled by PageControl3Change.
    auto *page = new QFrame(PageControl3Frame);
    page->setFrameShape(QFrame::StyledPanel);
    page->setGeometry(0, 32, 882, 498);
    // Connected once the tabs are there, for the first added tab becomes current and would call
    // the handler before buildListGrid has run.
    connect(PageControl3, &QTabBar::currentChanged, this, [this] {
        if (!suppressTabHandlers_)
            PageControl3Change();
    });
    // Made before the heat panels, so that those lie on top where they meet: row 15 reaches down
    // to 584 while Panel36 starts at 563.
    buildListGrid();

    // Each left edge is the one before plus the width 214, so the four panels join without gaps
    // from 23 to 879, the span of Panel36.
    const std::pair<Panel **, int> heats[] = {
        {&Panel2, 23}, {&Panel10, 237}, {&Panel21, 451}, {&Panel22, 665}};
    int tag = 1;
    for (const auto &[panel, left] : heats) {
        *panel = makePanel(Panel14, {left, 596, 214, 33}, 0x00C0C0C0,
                           textIn(textLanguage(), u"Bieg ") + QString::number(tag));
        (*panel)->tag = tag++;
    }
    Panel36 = makePanel(Panel14, {23, 563, 856, 33}, 0x00C0C0C0,
                        textIn(textLanguage(), u"Bieg ") + QString::number(1));
    // Tags 1 to 4 are the heats and 5 the final; Panel2Click takes one off, which makes the final
    // heat 4.
    Panel36->tag = 5;
    for (Panel *p : {Panel2, Panel10, Panel21, Panel22, Panel36}) {
        p->setFont(pixelFont(QStringLiteral("Arial"), 17, true));
        p->setBevels(true);
        p->setCursor(Qt::PointingHandCursor);
        p->hide();
        connect(p, &Panel::clicked, this, &TForm1::Panel2Click);
    }
}

// Row 0 is the header: it stays visible and takes no clicks. Rows 1 to 15 start hidden, and
// showRows reveals as many as the group has.
void TForm1::buildListGrid() {
    for (int r = 0; r < 16; ++r) {
        int left = 22;
        for (int k = 0; k < 6; ++k) {
            // The two pixels of overlap let neighbours share a border. The columns start at 22,
            // 82, 275, 468, 603 and 723, and the last ends at 879, level with the heat panels.
            if (k > 0)
                left += listColumnWidths[k - 1] - 2;
            Panel *cell =
                makePanel(Panel14, {left, 168 + 26 * r, listColumnWidths[k], 26}, listRowColour);
            styleGridCell(cell, r, listAlignments[k]);
            // All six cells carry the row as their tag, so a click in any column selects the same
            // row.
            cell->tag = r;
            if (r > 0) {
                connect(cell, &Panel::clicked, this, &TForm1::Panel40Click);
                cell->hide();
            }
            cell->raise();
            listGrid[r][k] = cell;
        }
    }
}

void TForm1::buildSettingsTab() {
    Panel30 = makePanel(TabSheet6, {4, 2, 902, 656}, 11206596);
    Panel31 = makePanel(Panel30, {10, 10, 882, 53}, 7012247);
    Panel31->setBevels(true);
    PageControl2 = new QTabWidget(Panel30);
    PageControl2->setGeometry(10, 72, 882, 420);
    auto *page = new QWidget;
    PageControl2->addTab(page, QString());
    PageControl2->setFont(pixelFont(QStringLiteral("Arial"), 15));

    GroupBox1 = new QGroupBox(page);
    GroupBox1->setGeometry(20, 20, 260, 90);
    GroupBox1->hide(); // the mode follows the opened file
    // The buttons still work inside the hidden box: openResultsPath calls their handlers directly,
    // and setWorkMode keeps their down state in step.
    const std::pair<SpeedButton **, const char *> modes[] = {
        {&SpeedButton2, "V"}, {&SpeedButton4, "H"}, {&SpeedButton3, "O"}};
    int left = 15;
    for (const auto &[button, letter] : modes) {
        *button = new SpeedButton(GroupBox1);
        (*button)->setGeometry(left, 30, 65, 45);
        (*button)->setText(QLatin1String(letter));
        (*button)->setToolButtonStyle(Qt::ToolButtonTextOnly);
        (*button)->setFont(pixelFont(QStringLiteral("Arial"), 32, true));
        left += 80;
    }
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm1::SpeedButton4Click);

    GroupBox2 = new QGroupBox(page);
    GroupBox2->setGeometry(200, 40, 480, 130);
    // Each button's label is its language's own name.
    const std::tuple<SpeedButton **, const char *, const char *> languages[] = {
        {&SpeedButton27, "flag_pl", "Polski"},
        {&SpeedButton28, "flag_de", "Deutsch"},
        {&SpeedButton26, "flag_en", "English"}};
    left = 30;
    // languageButtonsChanged looks at all three buttons, so none may be toggled until this loop
    // has made them all.
    for (const auto &[button, flag, label] : languages) {
        *button = glyphButton(GroupBox2, {left, 35, 130, 70}, flag, QString());
        (*button)->setText(QLatin1String(label));
        (*button)->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // The print texts follow the buttons' states: the language of the one down.
        connect(*button, &QToolButton::toggled, this, &TForm1::languageButtonsChanged);
        left += 145;
    }
    connect(SpeedButton27, &QToolButton::clicked, this, &TForm1::SpeedButton27Click);
    connect(SpeedButton26, &QToolButton::clicked, this, &TForm1::SpeedButton26Click);
    connect(SpeedButton28, &QToolButton::clicked, this, &TForm1::SpeedButton28Click);
    // It told that the other languages were missing; all three work now.
    Label1 = new QLabel(page);
    Label1->setGeometry(200, 178, 480, 24);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->hide();
    buildLiveControls(page);

    GroupBox3 = new QGroupBox(Panel30);
    GroupBox3->setGeometry(222, 504, 667, 140);
    GroupBox3->setFont(pixelFont(QStringLiteral("Arial"), 15));
    Label49 = new QLabel(GroupBox3);
    Label49->setGeometry(20, 40, 620, 40);
    Label49->setFont(pixelFont(QStringLiteral("Arial"), 22, true));
    aboutText = new QLabel(GroupBox3);
    aboutText->setGeometry(20, 85, 620, 30);
    Image5 = new QLabel(Panel30);
    Image5->setGeometry(16, 561, 139, 59);
    Image5->setPixmap(QPixmap(QStringLiteral(":/assets/about.png")));
}

// Runs once, from the constructor, in a fixed order: the instance lock first, so that a second
// copy touches nothing else, then the screen, the folders, an empty class in mode V and the start
// of the timer that does the rest. On a failed lock it returns early and formCreated_ stays false.
void TForm1::FormCreate() {
    // 1. One instance per machine.
    if (!platform_.acquireInstanceLock()) {
        platform_.show({DialogKind::Information, alreadyRunningText(textLanguage()),
                        DialogButtons::Ok, std::nullopt, textIn(textLanguage(), u"Informacja")});
        terminateRequested_ = true;
        // Queued because quit has no effect before the event loop runs, and this may run before
        // it.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }
    instanceLocked_ = true;
    // 2.
    platform_.inhibitScreenSaver();
    // 3. The screen must hold the main panel with a margin, at the smallest scale that
    // stays legible; the window opens at the largest scale up to 1 that the screen holds.
    const QSize screen = platform_.screenSize();
    // The design size is needed, not the present one, as screenHoldsPanel applies the scale
    // itself.
    const QSize panel = scaler_->designGeometry(Panel6).size();
    if (!screenHoldsPanel(screen, panel, minimumLegibleScale)) {
        platform_.show({DialogKind::Warning,
                        screenTooSmallText(textLanguage()),
                        DialogButtons::Ok,
                        std::nullopt,
                        {}});
        // Also queued, so the steps below still run and the close meets a window whose state is
        // set.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    scaler_->setScale(openingScale(screen, panel));
    // 4.
    move(0, 0);
    // Centres the splash in the design width: (943 - 760) / 2 = 91.5, which the default rounding
    // to even turns into 92.
    scaler_->setDesignGeometry(Panel4,
                               {int(std::nearbyint((formSize.width() - 760) / 2.0)), 50, 760, 369});
    // 5.
    session_.programDir = QDir::cleanPath(platform_.executableDir());
    // Beside the program as described; in the user's data folder when that one is read-only.
    session_.dataDir = defaultDataDir(session_.programDir);
    // An empty titleFile_ means that no file was opened; showFixedTexts then writes the startup
    // title.
    titleFile_.clear();
    setWindowTitle(startupCaption(session_.programDir, textLanguage()));
    // 6.
    if (!QFileInfo(session_.dataDir).isDir() && !QDir().mkpath(session_.dataDir)) {
        platform_.show({DialogKind::Error,
                        dataDirFailureText(session_.dataDir, textLanguage()),
                        DialogButtons::Ok,
                        std::nullopt,
                        {}});
        // A folder that can't be made is not fatal: the open dialog then starts in the program's
        // own folder.
        session_.dataDir = session_.programDir;
    }
    // 7. The grids exist since the window was built.
    session_.loadedClass = emptyClass(shown().workMode);
    // 8.
    session_.currentGroup = 1;
    session_.selectedCompetitor = noCompetitor;
    // 9.
    setActiveMainTab(3);
    setActiveGroupTab(1);
    PageControl3Change();
    // 10.
    startupStep_ = 0;
    // Starts in mode V. This also empties the views, drops the selection and returns the group tab
    // to 1.
    SpeedButton2Click();
    // 11.
    update();
    // Only the first tick comes after 10 ms; ZegarWysTimer sets 100 ms for the rest.
    ZegarWys->setInterval(10);
    ZegarWys->start();
    // 12.
    showVersion();
    // Set last: from now on showFixedTexts also redraws title, headers, heats, board and status.
    formCreated_ = true;
}

// Does one startup step per tick: splash at 1, configuration at 3, language at 4, splash hidden at
// 10, main panel shown at 12. With 10 ms before the first tick and 100 ms between the others, the
// main panel appears after about 1.1 seconds, longer if a dialog opens on the way. From step 15 on
// the timer only idles once a second.
void TForm1::ZegarWysTimer() {
    // Stopped while a step runs, because step 3 can open a dialog whose event loop would otherwise
    // deliver the next tick inside this one.
    ZegarWys->stop();
    if (startupStep_ >= 15) {
        ZegarWys->setInterval(1000);
        ZegarWys->start();
        return;
    }
    ++startupStep_;
    switch (startupStep_) {
    case 1:
        Panel4->show();
        Panel4->raise();
        break;
    case 3:
        readConfigurationStep();
        break;
    case 4:
        // Goes through the button's own handler, so startup writes the texts by the same path as a
        // click.
        pressLanguageButton(chosenLanguage_);
        break;
    case 10:
        Panel4->hide();
        break;
    case 12:
        Panel6->show();
        break;
    default:
        break;
    }
    ZegarWys->start();
    ZegarWys->setInterval(100);
}

// Asks before closing, except while startupStep_ is 1, when the window closes without a question.
void TForm1::closeEvent(QCloseEvent *event) {
    if (startupStep_ != 1) {
        const DialogAnswer answer = platform_.show({DialogKind::Warning,
                                                    closeQuestionText(textLanguage()),
                                                    DialogButtons::YesNo,
                                                    std::nullopt,
                                                    {}});
        if (answer == DialogAnswer::No) {
            event->ignore();
            // After No the startup sequence continues from step 2: the configuration is read and
            // the language applied again and Panel6 shown, but the splash is not, since step 1 is
            // passed over.
            startupStep_ = 1;
            ZegarWys->start();
            return;
        }
        // Yes, and a question closed without an answer, both end the program cleanly.
    }
    shutDown();
    event->accept();
}

// Called from closeEvent and from the destructor; shutDown_ lets only the first call through.
void TForm1::shutDown() {
    if (shutDown_)
        return;
    shutDown_ = true;
    // The board was made without a parent, so closing this window would not close it.
    if (fullBoard_)
        fullBoard_->close(); // the audience's board goes with the program
    if (ZegarWys)
        ZegarWys->stop();
    // The screen saver is inhibited only after the lock is held, so a copy that never got the lock
    // has neither to release. The lock goes last.
    if (instanceLocked_) {
        platform_.sleepMs(100);
        platform_.releaseScreenSaver();
        platform_.releaseInstanceLock();
    }
    instanceLocked_ = false;
}

// Finds the tab by its tag and selects it without running PageControl1Change, so the caller must
// draw what the tab shows. The old flag is put back rather than cleared, which keeps handlers
// silent when the caller had already silenced them.
void TForm1::setActiveMainTab(int tag) {
    const bool old = suppressTabHandlers_;
    suppressTabHandlers_ = true;
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->tabBar()->tabData(i).toInt() == tag)
            PageControl1->setCurrentIndex(i);
    suppressTabHandlers_ = old;
}

// Selects without drawing and without changing session_.currentGroup; PageControl3Change does both
// and is called afterwards where the list must follow.
void TForm1::setActiveGroupTab(int tag) {
    const bool old = suppressTabHandlers_;
    suppressTabHandlers_ = true;
    PageControl3->setCurrentIndex(tag);
    suppressTabHandlers_ = old;
}

int TForm1::activeMainTabTag() const {
    return PageControl1->tabBar()->tabData(PageControl1->currentIndex()).toInt();
}

int TForm1::activeGroupTabTag() const {
    return PageControl3->tabData(PageControl3->currentIndex()).toInt();
}

// Runs when the user picks a tab. The results tab opened this way has no chosen heat, hence force
// is false and the analysis button goes off. The settings tab needs no drawing.
void TForm1::PageControl1Change() {
    switch (activeMainTabTag()) {
    case 2:
        WyswietlWyniki(8, 0, false);
        break;
    case 3:
        PageControl3Change();
        break;
    default:
        break;
    }
}

void TForm1::showRows() {
    const int rows = listRowCount(shown().workMode, session_.currentGroup);
    for (int r = 1; r < 16; ++r)
        for (Panel *cell : listGrid[r])
            cell->setVisible(r <= rows);
}

// Redraws the whole list for the tab now selected, so the tab must be set first. It also serves as
// the refresh after an open or a reload, when the tab has not changed.
void TForm1::PageControl3Change() {
    session_.currentGroup = activeGroupTabTag();
    const int s = session_.selectedCompetitor;
    // All groups share one grid, so the mark must follow the group. With 205 selected, a change to
    // group 3 clears row 5, and a return to group 2 marks it again; the selection itself is kept.
    if (s / 100 != session_.currentGroup)
        clearRowMark(s / 100, s % 100);
    else
        markSelectedRow(s / 100, s % 100);
    showRows();
    for (int r = 1; r < 16; ++r) {
        const ListRowCells cells =
            listRowCells(shown(), session_.currentGroup, r, session_.configuration.transponders);
        for (int k = 0; k < 6; ++k)
            listGrid[r][k]->setCaption(cells[k]);
    }
    // Comes last because it reads the row colours set above to see whether a row is marked.
    updateButtons(0);
}

// Clears the row whichever group is shown, as the grid is shared. The limits also drop selection
// numbers that name no row, so callers may pass the parts of any stored selection.
void TForm1::clearRowMark(int group, int row) {
    if (group > 10 || row < 1 || row > 15)
        return;
    for (Panel *cell : listGrid[row])
        cell->setColour(listRowColour);
}

// Unlike clearing, marking requires the group to be the one shown; otherwise a stranger's row
// would be coloured.
void TForm1::markSelectedRow(int group, int row) {
    if (group != session_.currentGroup || row < 1 || row > 15)
        return;
    for (Panel *cell : listGrid[row])
        cell->setColour(selectedRowColour);
}

void TForm1::Panel40Click(Panel *sender) {
    const int code = sender->tag + 100 * session_.currentGroup;
    // Group and row are checked before they index the class. A row whose first status lies below
    // statusComputedZero is refused and the selection left as it was, which moveSelection relies
    // on.
    if (!validGroup(session_.currentGroup) || !validSlot(sender->tag) ||
        shown().groups[session_.currentGroup][sender->tag].status[0] < statusComputedZero)
        return;
    // The old mark is cleared while selectedCompetitor still holds the old row; after the
    // assignment its place would be lost.
    clearRowMark(session_.selectedCompetitor / 100, session_.selectedCompetitor % 100);
    session_.selectedCompetitor = code;
    markSelectedRow(code / 100, code % 100);
    updateButtons(0);
}

// With 0 the window is idle and the buttons follow the data; with 51, 59 or 60 that button's task
// is under way and only it stays enabled. A task that ends or is given up must call this with 0,
// or the other buttons stay off.
void TForm1::updateButtons(int activeButton) {
    if (activeButton == 0) {
        SpeedButton51->setEnabled(true);
        for (SpeedButton *b : {SpeedButton51, SpeedButton59, SpeedButton60})
            b->setDown(false);
        PageControl3->setEnabled(true);
        const int n = countStarters(shown(), session_.currentGroup);
        // The mark is read back from the colour of column 2, not from selectedCompetitor, so a
        // competitor selected in another group does not enable the details button. Marks must
        // therefore be set before this call.
        bool marked = false;
        for (int r = 1; r < 16; ++r)
            marked = marked || listGrid[r][2]->colour() == selectedRowColour;
        SpeedButton59->setEnabled(n > 0 && marked);
        SpeedButton60->setEnabled(n > 0);
    } else {
        SpeedButton51->setEnabled(activeButton == 51);
        SpeedButton59->setEnabled(activeButton == 59);
        SpeedButton60->setEnabled(activeButton == 60);
    }
    showHeatStates(session_.currentGroup);
}

std::array<Panel *, 4> TForm1::heatPanels() const {
    return {Panel2, Panel10, Panel21, Panel22};
}

// Writes colour and caption only where the view gives one; otherwise the panel keeps what it had.
// Visibility is written every time.
void TForm1::showHeatStates(int group) {
    const HeatPanels view = heatPanelsFor(shown(), group, textLanguage());
    auto apply = [](Panel *panel, const HeatPanelView &v) {
        if (v.colour)
            panel->setColour(*v.colour);
        if (v.caption)
            panel->setCaption(*v.caption);
        panel->setVisible(v.visible);
    };
    const auto panels = heatPanels();
    for (int h = 0; h < 4; ++h)
        apply(panels[h], view.heats[h]);
    apply(Panel36, view.finalPanel);
}

void TForm1::Panel2Click(Panel *sender) {
    if (sender->colour() == colourLime)
        return; // a heat waiting for its start has no results
    // Drawn before the tab is switched. setActiveMainTab silences PageControl1Change, which would
    // otherwise replace this heat with the board for no chosen heat.
    WyswietlWyniki(session_.currentGroup, sender->tag - 1, true);
    setActiveMainTab(2);
}

// The single way to draw the results board. Its arguments are kept in board_ so that a reload or a
// change of language can repeat the same view.
void TForm1::WyswietlWyniki(int group, int heat, bool force) {
    board_ = {group, heat, force}; // drawn again when the file is read again
    // The class name is taken from Panel26, so that caption must be up to date before this call.
    showResultBoard(boardPanels_, buildResultBoard(shown(), group, heat, force, Panel26->caption(),
                                                   textLanguage()));
    mirrorBoard();
    // Only a heat chosen on its panel has a lap chart.
    analysisButton->setEnabled(force && group >= 0 && group <= 6 && heat >= 0 && heat <= 4);
}

void TForm1::openHeatAnalysis() {
    if (!analysisButton->isEnabled())
        return;
    // Created on first use and kept. The print links are made only here, so the print window must
    // be attached before the first analysis is opened. Its role as context of the connections ends
    // them when it is destroyed.
    if (!analysisWindow_) {
        analysisWindow_ = new HeatAnalysisWindow(this);
        if (printWindow) {
            connect(analysisWindow_, &HeatAnalysisWindow::printRequested, printWindow,
                    [this](int group, int heat) {
                        printWindow->printAnalysis(group, heat, analysisWindow_);
                    });
            connect(analysisWindow_, &HeatAnalysisWindow::previewRequested, printWindow,
                    [this](int group, int heat) {
                        printWindow->previewAnalysis(group, heat, analysisWindow_);
                    });
        }
    }
    // The final view of mode H is heat 1 of the final group.
    const int heat = board_.heat == 4 ? 0 : board_.heat;
    analysisWindow_->showHeat(session_.loadedClass, board_.group, heat, session_.language);
}

void TForm1::readConfigurationStep() {
    const ConfigurationRead read = readConfigurationFile(defaultConfigPath(session_.programDir));
    // Taken over even when the file was not loaded; the report of a missing file comes after the
    // values are in place.
    session_.configuration = read.configuration;
    // The print window takes the stored size through its own size buttons.
    if (printWindow && read.configuration.printSize)
        printWindow->applyConfiguredPrintSize(*read.configuration.printSize);
    if (!read.loaded)
        reportMissingConfiguration(platform_, textLanguage());
}

void TForm1::SpeedButton51Click() {
    updateButtons(51);
    openResultsFile();
}

void TForm1::openResultsFile() {
    // Draws the button states at once, before the dialog takes over.
    repaint();
    const std::optional<QString> chosen = platform_.chooseOpenFile(
        session_.dataDir, openDialogFilter(textLanguage()), QStringLiteral(" "));
    if (!chosen) {
        updateButtons(0);
        return;
    }
    openResultsPath(*chosen);
}

// Opens a file that came from a drop or another outside source, as if by the open button. The
// print window disables this whole window and the detail window only PageControl1, so both are
// tested.
void TForm1::openFromOutside(const QString &path) {
    // A file handed over while the print or detail window is open waits until it closes.
    if (!isEnabled() || !PageControl1->isEnabled()) {
        // Only one file waits; a later one replaces it.
        pendingOpen_ = path;
        return;
    }
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // On the list, where the open command is, so no board of the last class stays shown.
    setActiveMainTab(3);
    updateButtons(51);
    openResultsPath(path);
}

void TForm1::openPendingFile() {
    if (pendingOpen_.isEmpty())
        return;
    // Emptied before the open, because openFromOutside may store the path again if another window
    // still blocks it.
    const QString path = std::exchange(pendingOpen_, QString());
    openFromOutside(path);
}

// Opens in stages: the extension chooses the mode, the mode switch empties the window, then the
// file is read and shown. A file with an unknown extension leaves the class on display; one that
// can't be read leaves an empty class under the new title.
void TForm1::openResultsPath(const QString &fileName) {
    session_.dataDir = QFileInfo(fileName).absolutePath(); // the next open starts in this folder
    if (printWindow)
        printWindow->setResultsFile(fileName);
    const std::optional<WorkMode> mode = workModeForExtension(fileName);
    if (!mode) {
        platform_.show({DialogKind::Error,
                        extensionErrorMessage(fileName, textLanguage()),
                        DialogButtons::Yes,
                        std::nullopt,
                        {}});
        updateButtons(0);
        return;
    }
    // Run even when the mode stays the same, because the handler also stops the follower and
    // clears the views and the selection.
    switch (*mode) {
    case ModeO:
        SpeedButton3Click();
        break;
    case ModeH:
        SpeedButton4Click();
        break;
    default:
        SpeedButton2Click();
        break;
    }
    // Shows the emptied window before the read, which may wait for the file to settle.
    repaint();
    titleFile_ = fileName;
    setWindowTitle(openedFileCaption(fileName, textLanguage()));
    // A file the timing program is just writing is read once it stands still.
    const LoadResult loaded = loadSettledClass(fileName);
    if (!loaded.data) {
        platform_.show({DialogKind::Error,
                        readErrorMessage(fileName, textLanguage()),
                        DialogButtons::Yes,
                        std::nullopt,
                        {}});
        updateButtons(0);
        return;
    }
    // The class is complete before the views see it, and replaces the shown one whole.
    session_.loadedClass = loaded.data;
    // The mode switch stopped the follower. It starts again with the very class shown, so that it
    // can tell later versions from this one.
    if (liveUpdates_)
        live_.follow(fileName, loaded.data);
    showLiveStatus();
    // The mode switch above already cleared the selection and chose group 1.
    setActiveGroupTab(1);
    // Called by hand, since setActiveGroupTab keeps the handler silent.
    PageControl3Change();
    Panel26->setCaption(QStringLiteral("QBX-") + session_.loadedClass->className);
    updateButtons(0);
    // After showLiveStatus, which would wipe the message of a failed site write.
    writeKeptSite();
}

// Either window may be attached first, as connectLapSheet waits until both are there. Attach each
// only once: another call would repeat the connections, and one request would then print twice.
void TForm1::attachDetailWindow(TZawodnikEdycja *window) {
    detailWindow = window;
    connect(window, &TZawodnikEdycja::closed, this, &TForm1::detailWindowClosed);
    connectLapSheet();
}

void TForm1::SpeedButton59Click() {
    if (!detailWindow) {
        updateButtons(0);
        return;
    }
    // Disables only the tabs, not the window; openFromOutside and applyReloadedClass take this
    // state as the sign that the detail window is open.
    PageControl1->setEnabled(false);
    updateButtons(59);
    detailWindow->OtworzDoObejrzenia();
}

void TForm1::detailWindowClosed() {
    // Must come before openPendingFile, which would otherwise find the tabs disabled and put the
    // file back to wait.
    PageControl1->setEnabled(true);
    updateButtons(0);
    openPendingFile();
}

void TForm1::attachPrintWindow(Tdruk *window) {
    printWindow = window;
    connect(window, &Tdruk::closed, this, &TForm1::printWindowClosed);
    window->setOpener(this);
    connectLapSheet();
}

void TForm1::connectLapSheet() {
    if (!detailWindow || !printWindow)
        return;
    // The detail window prints and previews its lap-time sheet on the print window's
    // printer; the dialogs of those jobs open in front of the detail window.
    connect(detailWindow, &TZawodnikEdycja::lapSheetRequested, printWindow, [this](int heat) {
        printWindow->printLapSheet(session_.selectedCompetitor / 100,
                                   session_.selectedCompetitor % 100, heat, detailWindow);
    });
    connect(detailWindow, &TZawodnikEdycja::lapSheetPreviewRequested, printWindow,
            [this](int heat) {
                printWindow->previewLapSheet(session_.selectedCompetitor / 100,
                                             session_.selectedCompetitor % 100, heat, detailWindow);
            });
}

void TForm1::SpeedButton60Click() {
    if (!printWindow) {
        updateButtons(0);
        return;
    }
    updateButtons(60);
    // Disables the whole window for as long as the print window is open; printWindowClosed enables
    // it again.
    setEnabled(false);
    printWindow->CoWyswietlacDruk(session_.currentGroup);
}

void TForm1::printWindowClosed() {
    // Enabled first, because a waiting file is opened only in an enabled window. The waiting
    // reload comes next, and the waiting file last: opening it clears pendingReload_, so in the
    // other order the reload would be dropped.
    setEnabled(true);
    updateButtons(0);
    if (pendingReload_)
        applyReloadedClass(std::exchange(pendingReload_, nullptr));
    openPendingFile();
}

void TForm1::czysc() {
    clearShown(shown().workMode);
}

// Replaces the class with an empty one in the given mode and blanks the views. selectedCompetitor
// keeps its value, since its row is needed for clearing the mark; applyModeLayout resets it
// afterwards.
void TForm1::clearShown(std::int32_t mode) {
    // Stopped before the class is replaced, and the waiting reload dropped with it, or a late
    // version of the old file could come back into the cleared window.
    live_.stop();
    pendingReload_.reset();
    session_.loadedClass = emptyClass(mode);
    session_.currentGroup = 1;
    for (int r = 1; r < 16; ++r)
        for (Panel *cell : listGrid[r])
            cell->setCaption(QString());
    for (Panel *p : heatPanels())
        p->hide();
    Panel25->setCaption(QString());
    mirrorBoard();
    Panel26->setCaption(QString());
    analysisButton->setEnabled(false); // the board's heat is gone with its class
    if (analysisWindow_)
        analysisWindow_->close();
    showLiveStatus();
    updateButtons(0);
    clearRowMark(session_.selectedCompetitor / 100, session_.selectedCompetitor % 100);
}

// The mode is stored in the empty class that clearShown creates, and applyModeLayout reads it from
// there, so these two calls can't change places.
void TForm1::setWorkMode(int mode, SpeedButton *down) {
    for (SpeedButton *b : {SpeedButton2, SpeedButton3, SpeedButton4})
        b->setDown(b == down);
    Panel29->setCaption(modeCaption(mode, textLanguage()));
    clearShown(mode);
    applyModeLayout();
}

void TForm1::SpeedButton2Click() {
    setWorkMode(ModeV, SpeedButton2);
}

void TForm1::SpeedButton3Click() {
    setWorkMode(ModeO, SpeedButton3);
}

void TForm1::SpeedButton4Click() {
    setWorkMode(ModeH, SpeedButton4);
}

// Writes the headers that depend on the mode. Column 5 is written on a mode switch and left alone
// by showFixedTexts, which passes false.
void TForm1::showModeTitles(bool column5) {
    const bool h = shown().workMode == ModeH;
    const auto t = [this](const char16_t *polish) { return textIn(textLanguage(), polish); };
    resultGrid[0][4]->setCaption(h ? t(u"Punkty") : t(u"Ilość okrążeń"));
    if (column5)
        resultGrid[0][5]->setCaption(h ? t(u"Okr./Kar.") : t(u"Karne"));
    resultGrid[0][7]->setCaption(h ? t(u"Czas najl.okrąż.") : t(u"Czas dojazdów"));
}

void TForm1::applyModeLayout() {
    showModeTitles(true);
    const bool h = shown().workMode == ModeH;
    mirrorBoard();
    // Reset before tabs are hidden: hiding the current tab can make the bar move to another one
    // and run PageControl3Change, which would look at the old selection.
    session_.selectedCompetitor = noCompetitor;
    // Mode H leaves only the final group and group 1; the other modes show all seven tabs.
    for (int tag = 2; tag <= 6; ++tag)
        PageControl3->setTabVisible(tag, !h);
    setActiveGroupTab(1);
}

void TForm1::SpeedButton27Click() {
    chooseLanguage(Language::Polish);
}

void TForm1::SpeedButton26Click() {
    chooseLanguage(Language::English);
}

void TForm1::SpeedButton28Click() {
    chooseLanguage(Language::German);
}

// Any value other than English or German, None included, presses the Polish button.
void TForm1::pressLanguageButton(Language language) {
    switch (language) {
    case Language::English:
        SpeedButton26Click();
        break;
    case Language::German:
        SpeedButton28Click();
        break;
    default:
        SpeedButton27Click();
        break;
    }
}

// Null for Language::None, so callers that use the result directly must pass one of the three
// languages.
SpeedButton *TForm1::languageButton(Language language) const {
    switch (language) {
    case Language::English:
        return SpeedButton26;
    case Language::German:
        return SpeedButton28;
    case Language::Polish:
        return SpeedButton27;
    case Language::None:
        break;
    }
    return nullptr;
}

// Can run in the middle of a switch. From German to Polish, Polish goes down first and both are
// down, so the later in the list, German, wins; once German goes up the result is Polish. With
// none down it is None for that moment.
void TForm1::languageButtonsChanged() {
    Language down = Language::None;
    for (Language l : {Language::Polish, Language::English, Language::German})
        if (languageButton(l)->isDown())
            down = l;
    session_.language = down;
}

// The buttons come first, since their change sets session_.language, which applyCaptionSet reads.
void TForm1::chooseLanguage(Language language) {
    // One radio group: the pressed button down, the others up.
    for (Language l : {Language::Polish, Language::English, Language::German})
        languageButton(l)->setDown(l == language);
    // The choice is stored only when it differs, so pressing the current language's button, as
    // startup does, writes nothing.
    if (language != chosenLanguage_) {
        chosenLanguage_ = language;
        platform_.rememberLanguage(language);
    }
    platform_.setLanguage(language);
    // The texts outside the caption set, where they were written in another language; each
    // window knows its own. Polish over Polish leaves them as they are.
    if (language != fixedTextsLanguage_)
        showFixedTexts();
    if (printWindow)
        printWindow->followLanguage();
    if (detailWindow)
        detailWindow->followLanguage();
    if (analysisWindow_ && analysisWindow_->isVisible())
        analysisWindow_->setLanguage(language);
    // Last, so that where the caption set names a header that showFixedTexts has also written, the
    // set's text stays.
    applyCaptionSet();
}

// Called while the window is built, and from chooseLanguage when the language differs from that of
// the texts on display.
void TForm1::showFixedTexts() {
    const Language language = textLanguage();
    // Remembered so that chooseLanguage can tell whether the texts need writing again.
    fixedTextsLanguage_ = language;
    const auto t = [language](const char16_t *polish) { return textIn(language, polish); };
    const char16_t *mainTabs[] = {u" Wyniki ", u" ZAWODNICY ", u" Ustawienia "};
    for (int i = 0; i < 3; ++i)
        PageControl1->setTabText(i, t(mainTabs[i]));
    Panel29->setCaption(modeCaption(shown().workMode, language));
    Panel3->setCaption(t(u"Nazwa wyścigu"));
    analysisButton->setText(analysisText(AnalysisText::BoardButton, language));
    analysisButton->setToolTip(analysisText(AnalysisText::BoardButtonHint, language));
    Panel27->setCaption(t(u"Nazwa klasy "));
    SpeedButton51->setToolTip(t(u"Otwórz liste zawodników danej klasy"));
    SpeedButton60->setToolTip(t(u"wydruki"));
    SpeedButton59->setToolTip(t(u"Pokaż wszystkie dane wskazanego zawodnika"));
    PageControl3->setTabText(0, t(u" Grupa finałowa "));
    for (int tag = 1; tag < 7; ++tag)
        PageControl3->setTabText(tag, t(u" Grupa ") + QString::number(tag) + u' ');
    PageControl2->setTabText(0, t(u" Ustawienia programu "));
    GroupBox1->setTitle(t(u" Wybór trybu pracy "));
    for (SpeedButton *b : {SpeedButton2, SpeedButton4, SpeedButton3})
        b->setToolTip(t(u"Tryb pracy"));
    GroupBox2->setTitle(t(u" Wybór języka "));
    SpeedButton27->setToolTip(t(u"Opis w języku polskim"));
    SpeedButton28->setToolTip(t(u"Opis w języku niemieckim"));
    SpeedButton26->setToolTip(t(u"Opis w języku angielskim"));
    GroupBox3->setTitle(t(u"    O programie     "));
    aboutText->setText(t(u"Przeglądanie i drukowanie wyników zawodów QBX"));
    liveToggle->setText(t(u"Aktualizacja wyników na żywo"));
    siteToggle->setText(t(u"Strona WWW aktualna przy każdym odczycie"));
    siteToggle->setToolTip(t(u"Zapisuje stronę WWW z wynikami w wybranym folderze po każdym "
                             u"odczycie pliku"));
    liveToggle->setToolTip(t(
        u"Pokazuje nowe wyniki, gdy program pomiaru czasu zapisze plik (F5: odczyt natychmiast)"));
    if (!formCreated_)
        return; // the window is being built: its views come with FormCreate
    setWindowTitle(titleFile_.isEmpty() ? startupCaption(session_.programDir, language)
                                        : openedFileCaption(titleFile_, language));
    showVersion();
    if (fullBoard_)
        fullBoard_->setWindowTitle(t(u"Wyniki"));
    showModeTitles(false);
    showHeatStates(session_.currentGroup);
    WyswietlWyniki(board_.group, board_.heat, board_.force);
    // Passes the current problem back in, for a call without an argument would clear it.
    showLiveStatus(liveProblem_);
}

// Swaps the four leading characters "wer." for their translation and keeps the rest; a version
// text without them is shown unchanged.
void TForm1::showVersion() {
    // "wer." is the Polish short form of "version".
    QString version = versionText;
    if (version.startsWith(u"wer."))
        version = textIn(textLanguage(), u"wer.") + version.mid(4);
    Label49->setText(QStringLiteral("Lunvik    ") + version);
}

// Sends each entry to the window that owns its target. The main window is the default, and entries
// for a print or detail window that was not attached are skipped.
void TForm1::applyCaptionSet() {
    for (const CaptionEntry &e : captionSet(session_.language)) {
        CaptionHolder *holder = this;
        if (e.target == CaptionTarget::PrintWindow)
            holder = printWindow;
        else if (e.target == CaptionTarget::DetailLabels)
            holder = detailWindow;
        if (holder)
            holder->applyCaption(e);
    }
}

void TForm1::applyCaption(const CaptionEntry &e) {
    // Eight columns on the board and six in the list; entries with other targets or indexes are
    // ignored.
    if (e.target == CaptionTarget::ResultGridHeader && e.index >= 0 && e.index < 8) {
        resultGrid[0][e.index]->setCaption(e.text);
        mirrorBoard();
    } else if (e.target == CaptionTarget::ListGridHeader && e.index >= 0 && e.index < 6)
        listGrid[0][e.index]->setCaption(e.text);
}

} // namespace qbx

namespace qbx {

void TForm1::buildLiveControls(QWidget *settingsPage) {
    liveToggle = new QCheckBox(settingsPage);
    liveToggle->setGeometry(200, 225, 480, 30);
    // Set before the connection, so that the initial state does not call setLiveUpdates while the
    // window is being built.
    liveToggle->setChecked(liveUpdates_);
    connect(liveToggle, &QCheckBox::toggled, this, &TForm1::setLiveUpdates);
    siteToggle = new QCheckBox(settingsPage);
    siteToggle->setGeometry(200, 260, 480, 30);
    connect(siteToggle, &QCheckBox::toggled, this, &TForm1::setSiteKeptCurrent);
    // Also from the detail window, which stays open beside the results.
    auto *f5 =
        new QShortcut(QKeySequence(Qt::Key_F5), this, nullptr, nullptr, Qt::ApplicationShortcut);
    connect(f5, &QShortcut::activated, this, &TForm1::readAgain);
    connect(&live_, &LiveFile::loaded, this, &TForm1::applyReloadedClass);
    connect(&live_, &LiveFile::missing, this, [this] { showLiveStatus(u"Brak pliku"); });
    connect(&live_, &LiveFile::readFailed, this, [this](LoadError error, const QString &) {
        // TooShort and Changed tell of a file that was not whole or did not stand still, so they
        // get their own message; other errors are shown as a failed read.
        const bool incomplete = error == LoadError::TooShort || error == LoadError::Changed;
        showLiveStatus(incomplete ? u"Plik niekompletny" : u"Błąd odczytu pliku");
    });
}

// Reached from the box and from code. Setting the box calls this function once more with the same
// value; the box then agrees, so it goes no deeper. A follower that already runs is not started
// twice.
void TForm1::setLiveUpdates(bool on) {
    liveUpdates_ = on;
    if (liveToggle && liveToggle->isChecked() != on)
        liveToggle->setChecked(on);
    if (!on)
        live_.stop();
    else if (!live_.following() && !shown().path.isEmpty())
        live_.follow(shown().path, session_.loadedClass); // reads it if it changed meanwhile
    showLiveStatus();
}

// Turning it on needs a folder; without one the wish is dropped and the box unticked again.
void TForm1::setSiteKeptCurrent(bool on) {
    if (on && siteFolderFor(session_, platform_, this, textLanguage()).isEmpty())
        on = false; // no folder chosen
    session_.keepSiteCurrent = on;
    if (siteToggle && siteToggle->isChecked() != on) {
        // Signals are held back, or unticking the box would call this function again.
        const QSignalBlocker quiet(siteToggle);
        siteToggle->setChecked(on);
    }
    // Writes the site at once for the class already shown, without waiting for the next read.
    writeKeptSite();
}

// Called after each class that is shown; does nothing while the option is off or no file is
// loaded. A failure appears only in the status line, without a dialog, as it may come from a
// reload nobody asked for.
void TForm1::writeKeptSite() {
    if (!session_.keepSiteCurrent || shown().path.isEmpty())
        return;
    const QString problem = writeSessionSite(session_);
    if (!problem.isEmpty())
        showLiveStatus(u"Strona WWW nie zapisana");
}

void TForm1::readAgain() {
    if (shown().path.isEmpty())
        return;
    // A running follower does the read itself and answers through its signals, so that it knows
    // which version is on display. Without one the file is read here and handed to the same
    // function.
    if (live_.following()) {
        live_.readNow();
        return;
    }
    LoadResult read = loadSettledClass(shown().path);
    if (read.data)
        applyReloadedClass(std::move(read.data));
    else
        showLiveStatus(u"Błąd odczytu pliku");
}

// Puts a newer version of the file in place of the shown one. With the same class name and mode
// the user's group, selection and board are kept and only redrawn; otherwise the view starts
// afresh, as after an open.
void TForm1::applyReloadedClass(std::shared_ptr<const ClassData> data) {
    if (!data)
        return;
    // A print job and the window's offer belong to one version; the new one waits.
    if (printWindow && printWindow->isVisible()) {
        // A newer version replaces one still waiting, so only the latest is shown when the print
        // window closes.
        pendingReload_ = std::move(data);
        return;
    }
    // Compared before the assignment below, after which shown() is already the new class and data
    // is empty.
    const bool sameClass =
        data->className == shown().className && data->workMode == shown().workMode;
    session_.loadedClass = std::move(data);
    if (sameClass) {
        PageControl3Change(); // the rows of the group tab shown, the selection, the heats
        if (!PageControl1->isEnabled())
            updateButtons(59); // the detail window is still open
        // Draws the remembered heat again, even while another tab is in front.
        WyswietlWyniki(board_.group, board_.heat, board_.force);
        if (detailWindow)
            detailWindow->refreshShown();
        if (analysisWindow_)
            analysisWindow_->refresh(session_.loadedClass);
    } else {
        // Another class in the file: shown as by an open.
        if (detailWindow && detailWindow->isVisible())
            detailWindow->close();
        if (analysisWindow_)
            analysisWindow_->close(); // its heat belongs to the class that went
        // Clears the mark while the old row is still known, then drops the selection.
        clearRowMark(session_.selectedCompetitor / 100, session_.selectedCompetitor % 100);
        session_.selectedCompetitor = noCompetitor;
        setActiveGroupTab(1);
        PageControl3Change();
        // Before the board is drawn, which takes the class name from this caption.
        Panel26->setCaption(QStringLiteral("QBX-") + shown().className);
        WyswietlWyniki(8, 0, false);
        updateButtons(0);
    }
    showLiveStatus();
    // Follows showLiveStatus, so a message about a failed write stays visible.
    writeKeptSite();
}

// Without a problem it tells when the data was read and whether live updates are on; with one it
// turns red. The window's data stays as it is in both cases.
void TForm1::showLiveStatus(const char16_t *problem) {
    // Only the pointer is kept, for a later redraw in another language, so callers must pass a
    // string literal. It is the Polish text, translated anew at each drawing.
    liveProblem_ = problem;
    if (!liveStatus)
        return;
    if (shown().path.isEmpty()) {
        liveStatus->clear();
        return;
    }
    const QString time = shown().readAt.toString(QStringLiteral("HH:mm:ss"));
    // Every reload says its time here; the palette changes only with a problem.
    const QColor colour = problem ? Qt::red : Qt::black;
    if (liveStatus->palette().color(QPalette::WindowText) != colour) {
        QPalette palette = liveStatus->palette();
        palette.setColor(QPalette::WindowText, colour);
        liveStatus->setPalette(palette);
    }
    const auto t = [this](const char16_t *polish) { return textIn(textLanguage(), polish); };
    // The time belongs to the data still on display, not to the failed attempt, so the reader sees
    // how old the results are.
    if (problem) {
        liveStatus->setText(t(problem) + t(u" – dane z odczytu ") + time);
        return;
    }
    liveStatus->setText(
        t(u"Odczyt ") + time +
        (liveUpdates_ ? t(u", aktualizacja na żywo") : t(u", aktualizacja wyłączona")));
}

} // namespace qbx
