/*
 * Prints a group's start list and the results of one heat as ruled tables. Each report refuses bad
 * group or heat numbers first, then hands runPrintJob a callback that draws the frame, titles,
 * headings, rows and closing in that order. The order matters because every step works from the
 * frame's printLineY, which the earlier ones have moved. The row texts come from reportrows, while
 * the grid columns and heading texts are chosen here, so a layout change has to be made in both
 * places.
 */
#include "reports.h"

#include "bestlap.h"
#include "formatting.h"
#include "jezPol.h"
#include "pageframe.h"
#include "ranking.h"
#include "record.h"
#include "reportrows.h"
#include "resultboard.h"

#include <algorithm>
#include <initializer_list>

namespace qbx {

namespace {

constexpr int rowHeight = 9;

// Heats count from 0 here, so the fourth heat is 3; DrukujRaport5 takes 1..4 instead.
bool printableHeat(int heat) {
    return heat >= 0 && heat <= 3;
}

// Column rules from y - 2 up to the table top, and the underline at the current line.
void drawGrid(PageFrame &f, int y, std::initializer_list<int> columns, int underlineTo) {
    // y and printLineY differ only in the call made after the headings: y is then still the
    // table's first line, while the underline already belongs below the headings.
    for (int x : columns)
        f.drawRule(x, x, y - 2, rulesBottom);
    // The underline starts at the leftmost column, so the list must not be empty and its smallest
    // x must come first.
    const int first = *columns.begin();
    f.drawRule(first, underlineTo, f.printLineY - 2, f.printLineY - 2);
}

void drawStartListGrid(PageFrame &f, int y) {
    drawGrid(f, y, {13, 25, 94, 118, 158, 190}, 190);
}

void drawHeatGrid(PageFrame &f, int y) {
    drawGrid(f, y, {11, 21, 90, 113, 125, 140, 152, 175, 193}, 193);
}

// The narrow grid ends its columns and underline at 145 and keeps only the outer rule at 193,
// leaving the space between them without column rules.
void drawHeatGridH(PageFrame &f, int y, bool narrow) {
    if (narrow)
        drawGrid(f, y, {11, 21, 90, 113, 125, 145, 193}, 145);
    else
        drawGrid(f, y, {11, 21, 90, 113, 125, 140, 152, 175, 193}, 193);
}

void closing(PageFrame &f, const PrintSettings &settings) {
    // The small size leaves the comment lines out but still gets the signature.
    if (settings.size == PrintSize::Normal)
        f.drukujkoment(f.leftMargin, settings.comments);
    f.printSignature(120);
}

JobParameters heatJob(const PrintSettings &settings) {
    const bool small = settings.size == PrintSize::Small;
    return {PageOrientation::Portrait, 12, false, small, small ? 25 : 27};
}

void heatPageTop(PageFrame &f, int group, int heat) {
    drawFrame(f, 11, 193);
    f.naglowekA(group, heat, group, f.leftMargin, 12, TitleKind::HeatResults);
    f.naglowekC(group, heat, f.leftMargin, 14);
}

} // namespace

bool DrukujRaport0(PageCanvas &canvas, const ClassData &c, int group,
                   const QStringList &transponders, const PrintSettings &settings) {
    if (!printableGroup(group))
        return false;
    const bool small = settings.size == PrintSize::Small;
    const JobParameters job{PageOrientation::Portrait, 14, true, small, small ? 26 : 28};
    return runPrintJob(canvas, job, c, settings.language, [&](PageFrame &f) {
        drawFrame(f, 13, 190);
        f.naglowekA(group, 0, group, roundHalfEven(f.leftMargin + f.printScaleX), small ? 16 : 21,
                    TitleKind::StartList);
        // Kept before the headings move printLineY on, since the top rule and the first grid both
        // start from it.
        const int yT = f.printLineY;
        f.drawRule(13, 190, yT - 2, yT - 2);
        headings(f, {{1001, 4}, {1002, 9}});
        rowFont(f);
        drawStartListGrid(f, yT);
        for (const ReportRow &row : startListRows(c, group, transponders, RowCells::Skipped)) {
            drawRowTexts(f, f.nextLine(rowHeight), row);
            // Each row draws its rules from its own line back to the table top, so the grid grows
            // with the list and an empty list still has ruled headings.
            drawStartListGrid(f, f.printLineY);
        }
        closing(f, settings);
    });
}

bool DrukujRaport1(PageCanvas &canvas, const ClassData &c, int group, int heat,
                   const PrintSettings &settings) {
    if (!printableGroup(group) || !printableHeat(heat))
        return false;
    return runPrintJob(canvas, heatJob(settings), c, settings.language, [&](PageFrame &f) {
        heatPageTop(f, group, heat);
        const int yT = f.printLineY;
        f.drawRule(11, 193, yT - 2, yT - 2);
        headings(f, {{1005, 4}, {1006, 4}, {1007, 9}});
        rowFont(f);
        drawHeatGrid(f, yT);
        for (const ReportRow &row :
             heatResultRows(c, group, heat, settings.language, RowCells::Skipped)) {
            drawRowTexts(f, f.nextLine(rowHeight), row);
            drawHeatGrid(f, f.printLineY);
        }
        closing(f, settings);
    });
}

bool DrukujRaport1H(PageCanvas &canvas, const ClassData &c, int group, int heat,
                    const PrintSettings &settings) {
    if (!printableGroup(group) || !printableHeat(heat))
        return false;
    // The final of a class that ran in one group is shown in points only.
    const bool narrow = group == 0 && singleGroupClass(c);
    return runPrintJob(canvas, heatJob(settings), c, settings.language, [&](PageFrame &f) {
        heatPageTop(f, group, heat);
        const int yT = f.printLineY;
        f.drawRule(11, 193, yT - 2, yT - 2);
        if (narrow)
            headings(f, {{1010, 4}, {1011, 4}, {1012, 9}});
        else
            headings(f, {{1013, 4}, {1014, 4}, {1015, 9}});
        rowFont(f);
        drawHeatGridH(f, yT, narrow);
        for (const ReportRow &row :
             heatResultRows(c, group, heat, settings.language, RowCells::Skipped)) {
            drawRowTexts(f, f.nextLine(rowHeight), row);
            drawHeatGridH(f, f.printLineY, narrow);
        }
        // Narrow underlines stop at 145, so this rule closes the table across to 193; in the wide
        // layout it repeats the last underline.
        f.drawRule(11, 193, f.printLineY - 2, f.printLineY - 2);
        closing(f, settings);
    });
}

bool printHeatResults(PageCanvas &canvas, const ClassData &c, int group, int heat,
                      const PrintSettings &settings) {
    // DrukujRaport1H does not check the work mode itself, whereas heatResultRows lays out its rows
    // by that mode, so callers should choose the layout through here.
    return c.workMode == ModeH ? DrukujRaport1H(canvas, c, group, heat, settings)
                               : DrukujRaport1(canvas, c, group, heat, settings);
}

} // namespace qbx
