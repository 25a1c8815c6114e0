#pragma once

#include "language.h"

#include <QString>

namespace qbx {

// Every text of the race analysis (lap statistics, the charts, their windows and report).
enum class AnalysisText {
    ReportName,        // what the print window and the analysis window call it
    TitleSuffix,       // after the heat in the report's title line
    PrintToggle,       // the print window's analysis button
    PrintToggleHint,   //
    BoardButton,       // the results board's button that opens the lap chart
    BoardButtonHint,   //
    WindowTitle,       // the heat analysis window
    PrintButton,       //
    PreviewButton,     //
    CloseButton,       //
    PrintButtonHint,   //
    PreviewButtonHint, //
    CloseButtonHint,   //
    LapAxis,           // x axis of every chart
    LapTimeAxis,       // y axis of the lap-time chart
    PositionAxis,      // y axis of the lap chart
    GapAxis,           // y axis of the gap chart
    PositionTitle,     // heading of the lap chart
    GapTitle,          // heading of the gap chart
    LapTimeTitle,      // heading of the lap-time chart
    HeatLegend,        // "bieg " and the heat number
    BestLapLegend,     //
    MarkedLapLegend,   //
    MeanLegend,        //
    NoLaps,            // a chart or statistics without a lap
    StatLaps,          // the statistics' rows in the detail window
    StatBest,          //
    StatMean,          //
    StatMedian,        //
    StatDeviation,     //
    StatConsistency,   //
    StatMarked,        //
    ColumnStartNo,     // the statistics table's column headings
    ColumnSurname,     //
    ColumnFirstName,   //
    ColumnLaps,        //
    ColumnBest,        //
    ColumnBestNo,      //
    ColumnMean,        //
    ColumnMedian,      //
    ColumnDeviation,   //
    ColumnConsistency, //
    ColumnMarked,      //
    StatsHeading,      // above the statistics in the detail window: and the heat number
    Count
};

// The text in `language`; the Polish one for a language without its own.
QString analysisText(AnalysisText id, Language language = Language::Polish);

} // namespace qbx
