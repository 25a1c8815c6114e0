#pragma once

#include "classdata.h"
#include "language.h"
#include "pagecanvas.h"

#include <QString>
#include <QStringList>

#include <array>

namespace qbx {

enum class PrintSize { Normal, Small };

// What the print window holds for a job: the print size and the five comment lines.
struct PrintSettings {
    PrintSize size = PrintSize::Normal;
    std::array<QString, 5> comments;
    Language language = Language::Polish; // of the fixed texts
};

// One page each. False when the job failed (the canvas tells why); the canvas's
// orientation is restored in every case.
// The start list names transponders 1..99 by the configured texts.
bool DrukujRaport0(PageCanvas &canvas, const ClassData &c, int group,
                   const QStringList &transponders, const PrintSettings &settings);
bool DrukujRaport1(PageCanvas &canvas, const ClassData &c, int group, int heat,
                   const PrintSettings &settings);
bool DrukujRaport1H(PageCanvas &canvas, const ClassData &c, int group, int heat,
                    const PrintSettings &settings);

class Ranking;

// Heat summary of a group on one landscape page, from a ranking of the group (of
// rankFinalGroup for the final group in mode H); at most its first 15 positions.
bool DrukujRaport4(PageCanvas &canvas, const ClassData &c, int group, const Ranking &ranking,
                   const PrintSettings &settings);
// The ranking of all qualifying groups (rankAllQualifying) before the final; a list longer
// than a page goes on over further pages.
bool DrukujRaport6(PageCanvas &canvas, const ClassData &c, const Ranking &ranking,
                   const PrintSettings &settings);
// Lap times of one competitor (group 0..6, slot 1..15) in heat 1..4. False, with nothing
// printed, for a heat outside 1..4 (no heat chosen in the detail window).
bool DrukujRaport5(PageCanvas &canvas, const ClassData &c, int group, int slot, int heat,
                   const PrintSettings &settings);

// The reports as the print window and the command line print them: the heat results in the
// layout of the work mode, and the summaries after the ranking they are printed from.
bool printHeatResults(PageCanvas &canvas, const ClassData &c, int group, int heat,
                      const PrintSettings &settings);
bool printHeatSummary(PageCanvas &canvas, const ClassData &c, int group,
                      const PrintSettings &settings);
bool printBeforeFinal(PageCanvas &canvas, const ClassData &c, const PrintSettings &settings);

} // namespace qbx
