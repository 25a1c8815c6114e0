/*
 * Builds the results board from panels at fixed positions, fills it, and repeats it in a window
 * that covers a screen. buildResultsBoard hands back the panel pointers that showResultBoard and
 * copyBoard work through, so a board must be built before either is called. FullScreenBoard builds
 * a second set of panels and does not fill it itself; its contents have to be copied in.
 */
#include "resultsboard.h"

#include "look.h"
#include "scaler.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace qbx {

namespace {

constexpr int resultColumnWidths[resultColumns] = {55, 70, 186, 186, 93, 85, 120, 100};
constexpr Qt::Alignment resultAlignments[resultColumns] = {
    Qt::AlignCenter, Qt::AlignCenter, Qt::AlignLeft,  Qt::AlignLeft,
    Qt::AlignCenter, Qt::AlignCenter, Qt::AlignRight, Qt::AlignRight};
constexpr std::uint32_t boardColour = 7706600;
constexpr std::uint32_t topBarColour = 2908636;
constexpr QSize boardSize(902, 656);

// The overlap makes neighbours share a border: column 1 starts at 10 + 55 - 2 = 63, column 2 at 63
// + 70 - 2 = 131. The last column ends at 891, just inside the top bar's right edge at 892, so a
// changed width shifts all columns after it.
void buildResultGrid(BoardPanels &board) {
    for (int r = 0; r < resultRows; ++r) {
        int left = 10;
        for (int k = 0; k < resultColumns; ++k) {
            if (k > 0)
                left += resultColumnWidths[k - 1] - 2; // neighbours overlap by 2 pixels
            Panel *cell =
                makePanel(board.background, {left, 150 + 30 * r, resultColumnWidths[k], 30},
                          resultCellColour);
            styleGridCell(cell, r, resultAlignments[k]);
            cell->tag = r;
            board.grid[r][k] = cell;
        }
    }
}

} // namespace

BoardPanels buildResultsBoard(QWidget *parent, QPoint topLeft) {
    BoardPanels b;
    b.background = makePanel(parent, {topLeft, boardSize}, boardColour);
    b.topBar = makePanel(b.background, {10, 10, 882, 53}, topBarColour);
    b.topBar->setBevels(true);
    b.caption = makePanel(b.background, {10, 75, 220, 34}, resultCellColour,
                          QStringLiteral("Nazwa wyścigu"));
    b.caption->setFont(pixelFont(QStringLiteral("Arial"), 16));
    b.caption->setBevels(true);
    b.title = makePanel(b.background, {228, 75, 664, 34}, resultCellColour);
    b.title->setFont(pixelFont(QStringLiteral("Courier New"), 19, true));
    b.title->setBevels(true);
    buildResultGrid(b);
    return b;
}

// Row 0 holds the column titles, so its captions are left alone, but it is hidden and shown
// together with the cells below it in columns 5 and up.
void showResultBoard(const BoardPanels &panels, const ResultBoard &board) {
    for (int r = 0; r < resultRows; ++r)
        for (int k = 5; k < resultColumns; ++k)
            panels.grid[r][k]->setVisible(!board.resultColumnsHidden);
    for (int r = 1; r < resultRows; ++r)
        for (int k = 0; k < resultColumns; ++k)
            panels.grid[r][k]->setCaption(board.cells[r][k]);
    panels.title->setCaption(board.title);
}

void copyBoard(const BoardPanels &from, const BoardPanels &to) {
    for (int r = 0; r < resultRows; ++r) {
        for (int k = 0; k < resultColumns; ++k) {
            to.grid[r][k]->setCaption(from.grid[r][k]->caption());
            // isHidden() tells whether the cell itself was hidden. isVisible() would also be false
            // while the source board's tab or window is not showing, and would blank the copy.
            to.grid[r][k]->setVisible(!from.grid[r][k]->isHidden());
        }
    }
    to.caption->setCaption(from.caption->caption());
    to.title->setCaption(from.title->caption());
}

FullScreenBoard::FullScreenBoard(QWidget *parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Wyniki"));
    setAttribute(Qt::WA_QuitOnClose, false); // the main window's closing ends the program
    fillBackground(this, boardColour);       // the margins beside the board blend with it
    panels = buildResultsBoard(this, {0, 0});
    resize(boardSize);
    scaler_ = new WindowScaler(this, boardSize, 0.0);
}

void FullScreenBoard::showOn(QScreen *screen) {
    if (screen) {
        setScreen(screen);
        // Without a window manager nothing would make it fill the screen.
        setGeometry(screen->geometry());
    }
    showFullScreen();
    raise();
    activateWindow();
}

void FullScreenBoard::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_F11 || event->key() == Qt::Key_Escape) &&
        event->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(event);
}

// Hiding comes before the signal, so a directly connected slot already finds the window gone from
// the screen.
void FullScreenBoard::closeEvent(QCloseEvent *event) {
    event->accept();
    hide();
    emit closed();
}

// The first screen other than the main window's; with a single screen, that one.
QScreen *audienceScreen(const QWidget *mainWindow) {
    QScreen *own = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
    for (QScreen *s : QGuiApplication::screens())
        if (s != own)
            return s;
    return own;
}

} // namespace qbx
