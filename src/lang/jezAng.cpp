/*
 * Supplies the English captions for windows and grids and the English texts for printouts, as two
 * separate tables. Captions are written as compact rows, which captionsFrom turns into entries;
 * print texts are stored ready for use under a number. A caption row names its place in one of two
 * ways: by control name with index -1 for the print window, or by a null name and a column or row
 * index for the grids and the detail labels. Both tables are built on the first request and then
 * shared by reference for the rest of the run.
 */
#include "jezPol.h"

namespace qbx {

namespace {

// clang-format off
const std::vector<CaptionRow> rows = {
    {CaptionTarget::PrintWindow, "SpeedButton1", -1, u"Print heat 1 results"},
    {CaptionTarget::PrintWindow, "SpeedButton2", -1, u"Print heat 2 results"},
    {CaptionTarget::PrintWindow, "SpeedButton3", -1, u"Print heat 3 results"},
    {CaptionTarget::PrintWindow, "SpeedButton4", -1, u"Print heat 4 results"},
    {CaptionTarget::PrintWindow, "SpeedButton5", -1, u"Print heat summary"},
    {CaptionTarget::PrintWindow, "SpeedButton0", -1, u"Print start list"},
    {CaptionTarget::PrintWindow, "SpeedButton10", -1, u"Print FINAL results"},
    {CaptionTarget::PrintWindow, "SpeedButton15", -1, u"Exit without printing"},
    {CaptionTarget::PrintWindow, "Button4", -1, u"Clear text"},
    {CaptionTarget::PrintWindow, "GroupBox1", -1, u" Comment on the printout "},
    {CaptionTarget::PrintWindow, "GroupBox2", -1, u" Print size "},
    {CaptionTarget::PrintWindow, "RadioButton1", -1, u"Normal   "},
    {CaptionTarget::PrintWindow, "RadioButton2", -1, u"  Small     "},
    {CaptionTarget::ResultGridHeader, nullptr, 0, u"Place"},
    {CaptionTarget::ResultGridHeader, nullptr, 1, u"Start no."},
    {CaptionTarget::ResultGridHeader, nullptr, 2, u"Surname"},
    {CaptionTarget::ResultGridHeader, nullptr, 3, u"First name"},
    {CaptionTarget::ResultGridHeader, nullptr, 5, u"Penalty"},
    {CaptionTarget::ResultGridHeader, nullptr, 6, u"Ride time"},
    {CaptionTarget::ListGridHeader, nullptr, 0, u"Start no."},
    {CaptionTarget::ListGridHeader, nullptr, 1, u"Surname"},
    {CaptionTarget::ListGridHeader, nullptr, 2, u"First name"},
    {CaptionTarget::ListGridHeader, nullptr, 3, u"Licence no."},
    {CaptionTarget::ListGridHeader, nullptr, 4, u"Frequency"},
    {CaptionTarget::ListGridHeader, nullptr, 5, u"Transponder"},
    {CaptionTarget::DetailLabels, nullptr, 0, u" Start number"},
    {CaptionTarget::DetailLabels, nullptr, 1, u" Surname "},
    {CaptionTarget::DetailLabels, nullptr, 2, u" First name "},
    {CaptionTarget::DetailLabels, nullptr, 3, u" Licence no."},
    {CaptionTarget::DetailLabels, nullptr, 4, u" Frequency in use"},
    {CaptionTarget::DetailLabels, nullptr, 5, u" Frequency 1"},
    {CaptionTarget::DetailLabels, nullptr, 6, u" Frequency 2"},
    {CaptionTarget::DetailLabels, nullptr, 7, u" Frequency 3"},
    {CaptionTarget::DetailLabels, nullptr, 8, u" Frequency 4"},
    {CaptionTarget::DetailLabels, nullptr, 9, u" Transponder in use"},
    {CaptionTarget::DetailLabels, nullptr, 10, u" Transponder 1"},
    {CaptionTarget::DetailLabels, nullptr, 11, u" Transponder 2"},
    {CaptionTarget::DetailLabels, nullptr, 12, u" Transponder 3"},
    {CaptionTarget::DetailLabels, nullptr, 14, u" Place"},
    {CaptionTarget::DetailLabels, nullptr, 15, u" Laps"},
    {CaptionTarget::DetailLabels, nullptr, 16, u" Penalty laps"},
    {CaptionTarget::DetailLabels, nullptr, 17, u" Run-in time"},
    {CaptionTarget::DetailLabels, nullptr, 18, u" Ride time"},
    {CaptionTarget::DetailLabels, nullptr, 19, u" Best lap"},
};
// clang-format on

} // namespace

// The numbers are keys, not positions: they have gaps, so an entry belongs to its number wherever
// it stands in the vector. Column titles are laid out with blanks alone and span several entries,
// as in 1005 to 1007, where "Ride" stands over "time" and over "m   s  ms". Changing a word there
// means adding or removing blanks so that the words after it keep their columns. Blanks at the
// ends, as in " heat ", belong to the text too. The limits for the right-aligned words are tight:
// 1070 now uses 12 characters and 1071 uses 8.
const std::vector<PrintTextEntry> &englishPrintTexts() {
    // Each column-title line keeps the length and the word columns of the Polish one; the
    // words printed right-aligned in a row (1070, 1071) are no longer than the Polish ones.
    // clang-format off
    static const std::vector<PrintTextEntry> table = {
        {16, u"Date and time of the heat start    :     ?"},
        {17, u"Date and time of the heat start    : "},
        {30, u"   lap times"},
        {1001, u" Start  Surname            First name             Licence         Frequency              Transponder "},
        {1002, u"no.                                              number                                              "},
        {1005, u"Pl.                                              Licence     Start   Laps    Pen.      Ride       Run-in  "},
        {1006, u"       Surname            First name            number       no.             laps      time       time    "},
        {1007, u"                                                                                      m   s  ms   m  s  ms"},
        {1010, u"Pl.                                              Licence     Start   Points                    "},
        {1011, u"       Surname            First name            number       no.                               "},
        {1012, u"                                                                                               "},
        {1013, u"Pl.                                              Licence     Start  Points  Laps/      Ride      Best lap  "},
        {1014, u"       Surname            First name            number       no.            penalty    time      time      "},
        {1015, u"                                                                                      m   s  ms   m  s  ms "},
        {1020, u"              Competitor                                      Heat 1              Heat 2              Heat 3              Heat 4              Result       "},
        {1021, u"                                        Licence   Start  Points     Ride     Points     Ride     Points     Ride     Points     Ride          Points       "},
        {1022, u"           Surname, first name         number      no.              time                time                time                time                       "},
        {1023, u"                                                                  m   s  ms           m   s  ms           m   s  ms           m   s  ms                    "},
        {1024, u"                                        Licence   Start  Laps       Ride     Laps       Ride     Laps       Ride     Laps       Ride     Laps       Ride   "},
        {1025, u"           Surname, first name         number      no.              time                time                time                time                time   "},
        {1026, u"                                                                  m   s  ms           m   s  ms           m   s  ms           m   s  ms           m   s  ms"},
        {1030, u"      Place                                   Licence   Group   Best       Points      Best lap       "},
        {1031, u" No.        Surname         First name        number            heat                   time           "},
        {1032, u"                                                                                       m   s  ms      "},
        {1033, u"     Place                                    Licence   Group   Best   Laps   Penalty  Ride       Run-in   "},
        {1034, u" No.        Surname         First name        number            heat          laps     time       time     "},
        {1035, u"                                                                                     m   s  ms   m   s  ms "},
        {1040, u"   Lap         Time          Lap            Lap         Time         Lap             Lap         Time          Lap       "},
        {1041, u" number      from start      time         number      from start     time          number      from start      time      "},
        {1060, u"Referee's signature"},
        {1061, u"   group "},
        {1062, u" final group"},
        {1063, u" heat "},
        {1065, u"   FINAL  results"},
        {1066, u"   FINAL     start list"},
        {1067, u"   start list"},
        {1068, u"  results"},
        {1070, u"disqualified"},
        {1071, u"disqual."},
    };
    // clang-format on
    return table;
}

// The entries are converted from `rows` once, on the first call, and later calls return the same
// vector. Since `rows` is itself filled during program start, that first call must not come from
// the initialiser of a global in another file, which could run earlier. The detail labels leave
// out indices 13 and 20 on purpose of the layout: TZawodnikEdycja::prepareViewLayout writes those
// two from the view, and an entry here would compete with it. An index must match the row or
// column it labels, as TZawodnikEdycja::applyCaption uses it directly to pick the cell.
const std::vector<CaptionEntry> &englishCaptionSet() {
    static const std::vector<CaptionEntry> set = captionsFrom(rows);
    return set;
}

} // namespace qbx
