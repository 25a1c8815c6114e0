#pragma once

#include "panel.h"
#include "resultboard.h"

#include <QWidget>

#include <array>

class QScreen;

namespace qbx {

class WindowScaler;

constexpr std::uint32_t resultCellColour = 11591920;

// The panels of a results board: background, top bar, caption, title and the grid.
struct BoardPanels {
    Panel *background = nullptr; // Panel18
    Panel *topBar = nullptr;     // Panel15
    Panel *caption = nullptr;    // Panel3
    Panel *title = nullptr;      // Panel25
    std::array<std::array<Panel *, resultColumns>, resultRows> grid{};
};

// Builds a results board on `parent`, its background at `topLeft`.
BoardPanels buildResultsBoard(QWidget *parent, QPoint topLeft);
// Shows `board` on the panels: the competitors' rows, the title and the result columns.
void showResultBoard(const BoardPanels &panels, const ResultBoard &board);
// Makes `to` show what `from` shows, column titles included.
void copyBoard(const BoardPanels &from, const BoardPanels &to);

// The results board alone, full screen, for the audience: on a screen other than the main
// window's when there is one. Its opener keeps it showing what its own board shows.
// F11 or Escape closes it.
class FullScreenBoard : public QWidget {
    Q_OBJECT

public:
    explicit FullScreenBoard(QWidget *parent = nullptr);

    // Full screen on `screen`.
    void showOn(QScreen *screen);
    WindowScaler *scaler() const { return scaler_; }

    BoardPanels panels;

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    WindowScaler *scaler_ = nullptr;
};

// The screen for the full-screen board: the first that does not show `mainWindow`, else
// the main window's own.
QScreen *audienceScreen(const QWidget *mainWindow);

} // namespace qbx
