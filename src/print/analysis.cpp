/*
 * Builds the analysis page of one heat: a title, two charts side by side and a table of lap
 * statistics. The table is made in steps, first as fields by analysisTableRows, then as
 * fixed-width lines by analysisTableLines, which the page draws in a fixed-pitch font.
 * printHeatAnalysis runs the drawing as a callback of runPrintJob, and the PageFrame given to it
 * carries the current line position from one step to the next. Valid groups and heats are checked
 * before the records are read.
 */
#include "analysis.h"

#include "analysistexts.h"
#include "charts.h"
#include "formatting.h"
#include "jezPol.h"
#include "lapstats.h"
#include "pageframe.h"
#include "shortstring.h"

#include <algorithm>

namespace qbx {

namespace {

// Columns of the statistics table in characters of the 10-point row font: width and whether
// the field is right-aligned.
struct Column {
    int width;
    bool right;
};
constexpr Column columns[] = {{3, true}, {20, false}, {15, false}, {4, true}, {9, true}, {3, true},
                              {9, true}, {9, true},   {9, true},   {7, true}, {4, true}};
constexpr int columnCount = int(std::size(columns));

QString tableLine(const QStringList &fields) {
    QString line;
    for (int i = 0; i < columnCount; ++i) {
        // A row with too few fields gets blanks, so the columns after it keep their place.
        const QString f = i < fields.size() ? fields[i] : QString();
        if (i > 0)
            line += u' ';
        line += columns[i].right ? rightAligned(f.trimmed(), columns[i].width)
                                 : leftAligned(f, columns[i].width);
    }
    return line;
}

// Layout of the page in millimetres (landscape A4, never compact).
constexpr int frameLeft = 12;
constexpr int frameRight = 285;
constexpr int startLineY = 16;
constexpr int chartTop = 35;
constexpr int chartBottom = 112;
constexpr int chartSplit = 150;
constexpr int tableTop = 117;
constexpr int rowAdvance = 5;
// From 117 mm, a heading advance of 6 and fifteen rows of 5 come to 198 mm, within the 210 mm
// height of landscape A4.
constexpr int rowsOnPage = 15;

} // namespace

// Group 0 is the final group and has a text without a number. The heat index counts from 0 but is
// shown from 1, so index 2 reads as heat 3.
QString analysisTitle(const ClassData &c, int group, int heat, Language language) {
    const QString where =
        group == 0 ? printText(1062, language) : printText(1061, language) + QString::number(group);
    return classNameOf(c, group) + where + printText(1063, language) + QString::number(heat + 1) +
           analysisText(AnalysisText::TitleSuffix, language);
}

std::vector<QStringList> analysisTableRows(const ClassData &c, int group, int heat,
                                           Language language) {
    const auto t = [language](AnalysisText id) { return analysisText(id, language); };
    std::vector<QStringList> rows{
        {t(AnalysisText::ColumnStartNo), t(AnalysisText::ColumnSurname),
         t(AnalysisText::ColumnFirstName), t(AnalysisText::ColumnLaps), t(AnalysisText::ColumnBest),
         t(AnalysisText::ColumnBestNo), t(AnalysisText::ColumnMean), t(AnalysisText::ColumnMedian),
         t(AnalysisText::ColumnDeviation), t(AnalysisText::ColumnConsistency),
         t(AnalysisText::ColumnMarked)}};
    // The headings are returned even for an invalid heat or group, so the line list always has a
    // first element. The check must stay ahead of the loop, which indexes the groups.
    if (!printableGroup(group) || heat < 0 || heat > 3)
        return rows;
    for (int s : competitorsWithLaps(c, group, heat)) {
        const CompetitorRecord &r = c.groups[group][s];
        const LapStats st = lapStatsOf(r, c.workMode, heat);
        rows.push_back(
            {QString::number(r.startNo), trimmedText(r.surname.text()),
             trimmedText(r.firstName.text()), QString::number(st.laps), lapTimeText(st.bestMs),
             st.bestLap > 0 ? QString::number(st.bestLap) : QString(), lapTimeText(st.meanMs),
             lapTimeText(st.medianMs), lapTimeText(st.deviationMs), consistencyText(st.consistency),
             QString::number(st.markedLaps)});
    }
    return rows;
}

QStringList analysisTableLines(const ClassData &c, int group, int heat, Language language) {
    QStringList lines;
    for (const QStringList &row : analysisTableRows(c, group, heat, language))
        lines << tableLine(row);
    return lines;
}

bool printHeatAnalysis(PageCanvas &canvas, const ClassData &c, int group, int heat,
                       const PrintSettings &settings) {
    if (!printableGroup(group) || heat < 0 || heat > 3)
        return false;
    const JobParameters job{PageOrientation::Landscape, 14, false, false, startLineY};
    return runPrintJob(canvas, job, c, settings.language, [&](PageFrame &f) {
        f.drawRule(frameLeft, frameRight, startLineY - 3, startLineY - 3);
        f.printTitle(analysisTitle(c, group, heat, settings.language), f.leftMargin, 9);
        f.naglowekC(group, heat, f.leftMargin, 8);
        f.drawRule(frameLeft, frameRight, f.printLineY - 1, f.printLineY - 1);

        const LapChart chart = lapChart(c, group, heat);
        // Turns millimetres into a box in dots. Width and height are differences of converted
        // edges, not converted lengths, so both charts share exactly the same top and bottom.
        const auto box = [&f](int left, int right) {
            const int x = f.xDots(left);
            const int y = roundHalfEven(chartTop * f.printScaleY);
            return ChartBox{x, y, f.xDots(right) - x,
                            roundHalfEven(chartBottom * f.printScaleY) - y, f.dotsPerMm};
        };
        drawPositionChart(canvas, box(frameLeft, chartSplit - 1), chart, settings.language);
        drawGapChart(canvas, box(chartSplit + 1, frameRight), chart, settings.language);
        f.setupPrintCanvas(); // the charts leave their own pens and brushes

        const QStringList lines = analysisTableLines(c, group, heat, settings.language);
        // Places the table at a fixed height, whatever the title and header above have used.
        f.printLineY = tableTop;
        f.drawRule(frameLeft, frameRight, tableTop - 1, tableTop - 1);
        canvas.setFontName(QStringLiteral("Courier new"));
        canvas.setFontSize(10);
        canvas.setFontBold(true);
        canvas.drawText(f.leftMargin, f.nextLine(rowAdvance + 1), lines.first());
        f.drawRule(frameLeft, frameRight, f.printLineY - 1, f.printLineY - 1);
        canvas.setFontBold(false);
        // The first line is the heading and is not counted: 13 lines give 12 rows, 18 lines give
        // 15.
        const int rows = std::min<int>(int(lines.size()) - 1, rowsOnPage);
        for (int i = 1; i <= rows; ++i) {
            canvas.drawText(f.leftMargin, f.nextLine(rowAdvance), lines[i]);
            f.drawRule(frameLeft, frameRight, f.printLineY - 1, f.printLineY - 1);
        }
        // The side rules come last because their lower end is known only after the final row.
        f.drawRule(frameLeft, frameLeft, tableTop - 1, f.printLineY - 1);
        f.drawRule(frameRight, frameRight, tableTop - 1, f.printLineY - 1);
        f.printSignature(220);
    });
}

} // namespace qbx
