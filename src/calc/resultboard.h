#pragma once

#include "classdata.h"
#include "language.h"

#include <QString>

#include <array>

namespace qbx {

constexpr int resultColumns = 8;
constexpr int resultRows = 16; // row 0 holds the column titles

// What the results board shows for one heat of one group.
struct ResultBoard {
    // Rows 1..15; row 0 is left to the column titles.
    std::array<std::array<QString, resultColumns>, resultRows> cells;
    QString title;
    bool resultColumnsHidden = false; // columns 5, 6 and 7
    bool foundResult = false;
};

// The slot of group g (0..6) whose place in heat h has position r in its low byte; the
// highest such slot wins. 0 when no slot has it.
int slotAtPosition(const ClassData &c, int g, int h, int r);

// Fills the board for group g (0..6, 8 = none) and heat (0..3, 4 = the final of mode H);
// force is true when a heat was chosen. classCaption is the class-name panel's caption.
ResultBoard buildResultBoard(const ClassData &c, int g, int heat, bool force,
                             const QString &classCaption, Language language = Language::Polish);

} // namespace qbx
