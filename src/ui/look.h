#pragma once

#include "panel.h"

#include <QRect>
#include <QString>

#include <cstdint>

namespace qbx {

// Fills a window's background with a colour ($00BBGGRR).
void fillBackground(QWidget *window, std::uint32_t bgr);

// A button with the glyph ":/assets/<glyph>.png" of the program's assets; no icon when
// glyph is null.
SpeedButton *glyphButton(QWidget *parent, const QRect &geometry, const char *glyph,
                         const QString &hint);

// Draws a clear frame around whichever widget of `window` has the keyboard focus, while
// the window is active: the style's own focus marks are too faint to follow the keys by.
void showKeyboardFocus(QWidget *window);

} // namespace qbx
