#pragma once

#include "panel.h"

#include <QRect>
#include <QString>

#include <cstdint>

namespace qbx {

// Fills a window's background with a colour ($00BBGGRR).
void fillBackground(QWidget *window, std::uint32_t bgr);

// A panel placed in its parent, with a caption.
Panel *makePanel(QWidget *parent, const QRect &geometry, std::uint32_t colour,
                 const QString &caption = {});

// A cell of the two boards' grids: bevelled, the header row small and centred, the others
// in bold Courier New aligned as their column.
void styleGridCell(Panel *cell, int row, Qt::Alignment bodyAlignment);

// A button with the glyph ":/assets/<glyph>.png" of the program's assets; no icon when
// glyph is null.
SpeedButton *glyphButton(QWidget *parent, const QRect &geometry, const char *glyph,
                         const QString &hint);

// Draws a clear frame around whichever widget of `window` has the keyboard focus, while
// the window is active: the style's own focus marks are too faint to follow the keys by.
void showKeyboardFocus(QWidget *window);

} // namespace qbx
