#include "reports.h"

#include "bestlap.h"
#include "detailview.h"
#include "formatting.h"
#include "jezPol.h"
#include "pageframe.h"
#include "ranking.h"
#include "record.h"
#include "reportrows.h"
#include "texts.h"

#include <algorithm>
#include <initializer_list>

namespace qbx {

namespace {

// Joins as the fixed-capacity strings of the timing program do: the result is cut to `cap`.
QString joined(const QString &a, const QString &b, int cap) {
    return (a + b).left(cap);
}

// Heat summary ------------------------------------------------------------------------------

// Column rules from y - 2 up to the table top; below the heading lines also the rules that
// split each result column into its count and time parts, kept out of the heat titles.
void drawSummaryGrid(PageFrame &f, int y) {
    for (int x : {12, 26, 81, 101, 111, 145, 179, 213, 247, 281})
        f.drawRule(x, x, y - 2, rulesBottom);
    if (y > 50) {
        for (int x : {125, 159, 193, 227})
            f.drawRule(x, x, y - 2, y - 27);
        if (f.data.workMode != ModeH)
            f.drawRule(261, 261, y - 2, y - 27);
    }
    f.drawRule(12, 281, y - 2, y - 2);
}

// List before the final ---------------------------------------------------------------------

constexpr int listLineHeight = 7;
constexpr int listStartLineY = 25;
// The list is compact: a layout millimetre is 0.7 mm on paper. A line may end no lower than
// layout millimetre 400 (280 mm on A4 portrait); the signature 6 below the last line then
// still ends above about 288 mm, inside what printers print of a 297 mm sheet.
constexpr int listPageBottom = 400;

void listPageTop(PageFrame &f) {
    f.naglowekA(0, 0, 0, f.leftMargin, 18, TitleKind::BeforeFinal);
    if (f.data.workMode == ModeH)
        headings(f, {{1030, 4}, {1031, 4}, {1032, 9}});
    else
        headings(f, {{1033, 4}, {1034, 4}, {1035, 9}});
    rowFont(f);
}

// Lap-time sheet ----------------------------------------------------------------------------

constexpr double lapTableTop = 41.8;
constexpr int lapTableHead = 36; // the rule under the lap headings
constexpr int lapTableFirstLine = 38;
constexpr int lapsPerColumn = 60;
constexpr int lapColumns = 3;

struct LapColumn {
    double textMm; // x of the lines, cut to dots
    int left;      // rule borders in mm
    int right;
};
constexpr LapColumn lapColumn[lapColumns] = {{16, 11, 71}, {76, 73, 131}, {137, 133, 193}};

} // namespace

bool DrukujRaport4(PageCanvas &canvas, const ClassData &data, int group, const Ranking &ranking,
                   const PrintSettings &settings) {
    if (!printableGroup(group))
        return false;
    const JobParameters job{PageOrientation::Landscape, 17, false, true, 25};
    return runPrintJob(canvas, job, data, settings.language, [&](PageFrame &f) {
        drawFrame(f, 12, 281);
        f.naglowekA(group, 0, group, f.leftMargin, 18, TitleKind::HeatSummary);
        const int yT = f.printLineY;
        f.drawRule(12, 281, yT - 2, yT - 2);
        if (data.workMode == ModeH)
            headings(f, {{1020, 9}, {1021, 4}, {1022, 4}, {1023, 9}});
        else
            headings(f, {{1020, 9}, {1024, 4}, {1025, 4}, {1026, 9}});
        canvas.drawText(f.xDots(13), roundHalfEven((f.printLineY - 9) * f.printScaleY),
                        textIn(settings.language, u"Miejsce"));
        rowFont(f);
        f.drawRule(111, 281, f.printLineY - 18, f.printLineY - 18);
        f.drawRule(12, 281, f.printLineY - 2, f.printLineY - 2);
        drawSummaryGrid(f, yT);
        for (const ReportRow &row :
             summaryRows(data, group, ranking, settings.language, RowCells::Skipped)) {
            drawRowTexts(f, f.nextLine(9), row);
            drawSummaryGrid(f, f.printLineY);
        }
        f.printSignature(220);
    });
}

bool DrukujRaport6(PageCanvas &canvas, const ClassData &data, const Ranking &ranking,
                   const PrintSettings &settings) {
    const JobParameters job{PageOrientation::Portrait, 17, false, true, listStartLineY};
    return runPrintJob(canvas, job, data, settings.language, [&](PageFrame &f) {
        listPageTop(f);
        for (const ReportRow &row :
             beforeFinalRows(data, ranking, settings.language, RowCells::Skipped)) {
            if (f.printLineY + listLineHeight > listPageBottom) {
                if (!canvas.newPage())
                    return;
                f.printLineY = listStartLineY;
                listPageTop(f);
            }
            drawRowTexts(f, f.nextLine(listLineHeight), row);
        }
        f.printSignature(120);
    });
}

bool printHeatSummary(PageCanvas &canvas, const ClassData &data, int group,
                      const PrintSettings &settings) {
    // The final group of mode H is ranked on its own points, not as a qualifying group.
    const int selector = group == 0 && data.workMode == ModeH ? rankFinalGroup : group;
    return DrukujRaport4(canvas, data, group, rank(data, selector), settings);
}

bool printBeforeFinal(PageCanvas &canvas, const ClassData &data, const PrintSettings &settings) {
    return DrukujRaport6(canvas, data, rank(data, rankAllQualifying), settings);
}

bool DrukujRaport5(PageCanvas &canvas, const ClassData &data, int group, int slot, int heat,
                   const PrintSettings &settings) {
    if (!printableGroup(group) || slot < 1 || slot >= slotCount || heat < 1 || heat > 4)
        return false;
    const int h = heat - 1;
    const CompetitorRecord &r = data.groups[group][slot];
    const JobParameters job{PageOrientation::Portrait, 12, false, false, 12};
    return runPrintJob(canvas, job, data, settings.language, [&](PageFrame &f) {
        f.drawRule(11, 193, f.printLineY - 2, f.printLineY - 2);
        f.drawRule(11, 11, 10, lapTableHead);
        f.drawRule(72, 72, 28, lapTableHead);
        f.drawRule(132, 132, 28, lapTableHead);
        f.drawRule(193, 193, 10, lapTableHead);

        canvas.setFontName(QStringLiteral("Courier new"));
        canvas.setFontSize(12);
        canvas.setFontBold(true);
        const int x = roundHalfEven(2 * f.dotsPerMm + f.leftMargin);
        const QString who =
            joined(joined(r.surname.text(), QStringLiteral(" "), 33), r.firstName.text(), 65);
        canvas.drawText(x, f.nextLine(6),
                        trimmedText(who) + QStringLiteral("     ") + classNameOf(data, 0));
        f.drawRule(11, 193, f.printLineY, f.printLineY);
        canvas.setFontBold(false);
        canvas.drawText(x, f.nextLine(5),
                        f.text(1061) + QString::number(group) + f.text(1063) +
                            QString::number(heat) + f.text(30));
        f.naglowekC(group, h, x, 6);
        f.drawRule(11, 193, f.printLineY - 1, f.printLineY - 1);
        canvas.setFontSize(7);
        canvas.drawText(f.leftMargin, f.nextLine(3), f.text(1040));
        canvas.drawText(f.leftMargin, f.nextLine(6), f.text(1041));
        f.drawRule(11, 193, f.printLineY - 2, f.printLineY - 2);

        canvas.setFontSize(10);
        // The lines as the detail window lists them; in modes O and H the start time first.
        const QStringList lapLines = lapListLines(data, group, slot, h);
        if (lapLines.isEmpty())
            return;
        const bool modeV = data.workMode == ModeV;
        const int startLines = modeV ? 0 : 1;
        const int n = int(lapLines.size()) - startLines;
        f.printLineY = lapTableFirstLine;
        if (!modeV) {
            canvas.drawText(truncToward0(16 * f.dotsPerMm), f.nextLine(4), lapLines[0]);
            f.drawRule(11, 71, lapTableTop, lapTableTop);
            f.drawRule(11, 11, lapTableTop, lapTableHead);
            f.drawRule(71, 71, lapTableTop, lapTableHead);
        }
        int lines[lapColumns] = {0, 0, 0};
        for (int c = 0; c < lapColumns; ++c) {
            const int first = c * lapsPerColumn + 1;
            if (n < first)
                break;
            if (c > 0) // every column starts at the top; the first goes on below the start
                f.printLineY = lapTableFirstLine;
            const int lastLap = std::min<int>(n, first + lapsPerColumn - 1);
            const int textX = truncToward0(lapColumn[c].textMm * f.dotsPerMm);
            for (int i = first; i <= lastLap; ++i) {
                canvas.drawText(textX, f.nextLine(4), lapLines[startLines + i - 1]);
                ++lines[c];
            }
        }
        for (int c = 0; c < lapColumns; ++c) {
            int m = lines[c];
            const int a = lapColumn[c].left;
            const int b = lapColumn[c].right;
            for (int i = 1; i <= m; ++i) {
                const double y = lapTableTop + 4 * (modeV ? i - 1 : i);
                f.drawRule(a, b, y, y);
            }
            if (m >= 1) {
                if (modeV)
                    --m;
                f.drawRule(a, b, lapTableTop, lapTableTop);
                f.drawRule(a, a, lapTableTop + 4 * m, lapTableHead);
                f.drawRule(b, b, lapTableTop + 4 * m, lapTableHead);
            }
        }
    });
}

} // namespace qbx
