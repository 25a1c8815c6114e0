#pragma once

#include "language.h"
#include "reportrows.h"

#include <QString>

namespace qbx {

// Every text the results site shows of its own (titles, headings, column titles, links).
enum class SiteText {
    TitleSeparator, // between the class and what a page shows of it
    ModeLabel,
    ReadAtLabel,
    GroupsHeading,
    FinalGroup,
    Group, // followed by the group number
    StartList,
    HeatResults, // followed by the heat number
    FinalResults,
    Summary,
    BeforeFinal,
    HeatStart,
    NoHeatStart,
    BackToIndex,
    BackToGroup,
    Competitor,
    Laps, // heading of a lap list, followed by the heat number
    NoRows,
    LiveNote,
    // Column titles.
    ColOrdinal,
    ColPlace,
    ColStartNumber,
    ColNames,
    ColLicence,
    ColFrequency,
    ColTransponder,
    ColStartNo,
    ColLaps,
    ColPenalties,
    ColRideTime,
    ColRunInTime,
    ColPoints,
    ColLapsPenalties,
    ColBestLap,
    ColGroup,
    ColCountedHeats,
    ColHeat,  // followed by the heat number
    ColCount, // after ColHeat: laps (modes V, O) or points (mode H)
    ColCountPoints,
    ColTime,
    ColTotal,
    ColLapNo,
    ColLapMark,
    ColCrossing,
    ColLapTime,
    // The competitor's data, as the detail window labels it.
    DetStartNo,
    DetSurname,
    DetFirstName,
    DetLicence,
    DetUsedFrequency,
    DetFrequency, // followed by its number
    DetUsedTransponder,
    DetTransponder, // followed by its number
    DetHeat,
    DetPlace,
    DetLaps,
    DetPenalties,
    DetRunIn,
    DetRide,
    DetBestLap,
    DetPoints,
    Count_
};

// The site's text in `language`; Polish for None.
QString siteText(SiteText id, Language language);
// The page's lang attribute for `language`.
QString siteLanguageCode(Language language);
// The title of a report column, in the work mode of `workMode`.
QString columnTitle(const ColumnId &column, std::int32_t workMode, Language language);

} // namespace qbx
