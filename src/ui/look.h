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

} // namespace qbx
