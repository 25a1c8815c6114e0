#pragma once

#include "classdata.h"
#include "language.h"
#include "pagecanvas.h"
#include "reports.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qbx {

// "Analiza biegu" of heat index `heat` (0..3) of a group (0..6): one landscape page with the
// lap chart and the gaps to the leader side by side, and the lap statistics of every
// competitor with laps in the heat. False, with nothing printed, for a heat or group no
// report has.
bool printHeatAnalysis(PageCanvas &canvas, const ClassData &c, int group, int heat,
                       const PrintSettings &settings);

// The class, the group and the heat, as the heat results name them, and what the page is.
QString analysisTitle(const ClassData &c, int group, int heat, Language language);

// The statistics table: its headings, then one row a competitor with laps in the heat, by
// start number (start number, surname, first name, laps, best lap, its number, mean,
// median, deviation, consistency, marked laps).
std::vector<QStringList> analysisTableRows(const ClassData &c, int group, int heat,
                                           Language language);

// The statistics table's lines as the page prints them: the heading, then one line a
// competitor (start number, names, laps, best lap and its number, mean, median, deviation,
// consistency, marked laps), each cut or padded to its column.
QStringList analysisTableLines(const ClassData &c, int group, int heat, Language language);

} // namespace qbx
