#pragma once

#include <initializer_list>
#include <utility>

#include "classdata.h"
#include "language.h"
#include "pagecanvas.h"
#include "record.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace qbx {

// Which title naglowekA builds.
enum class TitleKind { HeatResults = 0, StartList = 1, HeatSummary = 3, BeforeFinal = 6 };

// Round half to even and truncation toward zero, saturated to the int32 range (a canvas
// may report any resolution; NaN gives 0).
std::int32_t roundHalfEven(double v);
std::int32_t truncToward0(double v);

// The groups a results file supplies, 0 (final) .. 6; the reports print no other.
inline bool printableGroup(int group) {
    return group >= 0 && group < loadedGroups;
}

// What a report fixes before its page begins.
struct JobParameters {
    PageOrientation orientation = PageOrientation::Portrait;
    double leftMarginMm = 12;
    bool roundedMargin = false; // Round instead of Trunc for leftMargin
    bool compact = false;       // vertical layout millimetres of 0.7 mm
    std::int32_t startLineY = 25;
};

// The state of one print job: scales, the next line and the left margin, in device dots
// and layout millimetres. Nothing of it outlives the job.
class PageFrame {
public:
    // The job prints `data` with the texts of `language`.
    PageFrame(PageCanvas &canvas, int dpi, const JobParameters &parameters, const ClassData &data,
              Language language);

    PageCanvas &canvas;
    const ClassData &data;
    Language language;
    double dotsPerMm = 0;
    double printScaleX = 0;
    double printScaleY = 0;
    std::int32_t printLineY = 0;
    std::int32_t leftMargin = 0;

    // Print text `id` in the job's language.
    QString text(int id) const;
    // Clear white brush, black pen 2 dots wide.
    void setupPrintCanvas();
    // The current line's y in dots; then advances by dy layout millimetres.
    std::int32_t nextLine(std::int32_t dy);
    // x in millimetres, y in layout millimetres (the lap sheet's rules lie between them).
    void drawRule(int x1, int x2, double y1, double y2);
    // The trimmed text padded in front so that it ends in character column `width`.
    void printRight(int x, int y, int width, const QString &text);
    // Dots of a horizontal position in millimetres, rounded.
    std::int32_t xDots(double mm) const;

    void naglowekA(int group, int heat, int number, int x, int dy, TitleKind kind);
    // A title line as naglowekA prints it, of any text.
    void printTitle(const QString &title, int x, int dy);
    void naglowekC(int group, int heat, int x, int dy);
    // Always five lines, empty ones included, so the signature lands in one place.
    void drukujkoment(int x, const std::array<QString, 5> &comments);
    // Text 1060 at xMm, six layout millimetres below the current line.
    void printSignature(int xMm);
};

// The tables' column rules run from each row's bottom up to rulesBottom; the frame's sides
// end at frameBottom.
constexpr int rulesBottom = 53;
constexpr int frameBottom = 55;

// Frame top and sides from three layout millimetres above the start line.
void drawFrame(PageFrame &f, int xL, int xR);

// The job frame: the report's orientation, the scales from the canvas's resolution, begin,
// draw, end; the canvas's previous orientation is restored whatever happened. False when
// the document could not begin (nothing is drawn then) or failed at its end.
bool runPrintJob(PageCanvas &canvas, const JobParameters &parameters, const ClassData &data,
                 Language language, const std::function<void(PageFrame &)> &draw);

// The class name kept in the group's header record, trimmed.
QString classNameOf(const ClassData &c, int group);

QString titleText(const ClassData &c, int group, int heat, int number, TitleKind kind,
                  Language language);
// Text 16, or text 17 and the start date and time of the heat from the group's header.
QString heatStartText(const ClassData &c, int group, int heat, Language language);
// A TDateTime (days since 1899-12-30) as short date and long time; the time is left out at
// exactly midnight. Empty for values no date can have.
QString dateTimeText(double t);

// The column headings (print text, line advance) and the 10-point bold row font.
void headings(PageFrame &f, std::initializer_list<std::pair<int, int>> textsAndAdvances);
void rowFont(PageFrame &f);

struct ReportRow;
// The texts of a report row on the line at y dots.
void drawRowTexts(PageFrame &f, int y, const ReportRow &row);

} // namespace qbx
