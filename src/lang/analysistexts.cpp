/*
 * Holds the texts of the race analysis in Polish, English and German and hands out one of them by
 * its id. The table is indexed directly with the enum value, without a search, so its rows must
 * stand in the order of AnalysisText. A check at compile time enforces this. A new text therefore
 * needs an enumerator before Count and a row at the same place in the table.
 */
#include "analysistexts.h"

#include "texts.h"

#include <array>

namespace qbx {

namespace {

// The strings are used as they stand, blanks included: "heat " and "Heat statistics " end in one
// because a number follows, and the title suffix begins with two to set it off from the text
// before it.
struct Entry {
    AnalysisText id;
    const char16_t *polish;
    const char16_t *english;
    const char16_t *german;
};

// One row per text, in the order of AnalysisText: Polish, English, German.
// clang-format off
constexpr std::array<Entry, std::size_t(AnalysisText::Count)> texts{{
    {AnalysisText::ReportName, u"Analiza biegu", u"Heat analysis", u"Laufanalyse"},
    {AnalysisText::TitleSuffix, u"  analiza biegu", u"  heat analysis", u"  Laufanalyse"},
    {AnalysisText::PrintToggle, u"Analiza", u"Analysis", u"Analyse"},
    {AnalysisText::PrintToggleHint, u"Przyciski wyników biegów drukują analizę biegu: wykres okrążeń i statystykę", u"The heat result buttons print the heat analysis: the lap chart and the statistics", u"Die Knöpfe der Laufergebnisse drucken die Laufanalyse: Rundendiagramm und Statistik"},
    {AnalysisText::BoardButton, u"Wykres okrążeń", u"Lap chart", u"Rundendiagramm"},
    {AnalysisText::BoardButtonHint, u"Wykres okrążeń pokazanego biegu (Ctrl+L)", u"Lap chart of the heat shown (Ctrl+L)", u"Rundendiagramm des gezeigten Laufs (Strg+L)"},
    {AnalysisText::WindowTitle, u"Analiza biegu", u"Heat analysis", u"Laufanalyse"},
    {AnalysisText::PrintButton, u"Drukuj", u"Print", u"Drucken"},
    {AnalysisText::PreviewButton, u"Podgląd", u"Preview", u"Vorschau"},
    {AnalysisText::CloseButton, u"Zamknij", u"Close", u"Schließen"},
    {AnalysisText::PrintButtonHint, u"Drukuje analizę biegu: wykres okrążeń i statystykę", u"Prints the heat analysis: the lap chart and the statistics", u"Druckt die Laufanalyse: Rundendiagramm und Statistik"},
    {AnalysisText::PreviewButtonHint, u"Pokazuje wydruk analizy biegu w podglądzie", u"Shows the printout of the heat analysis in a preview", u"Zeigt den Ausdruck der Laufanalyse in der Vorschau"},
    {AnalysisText::CloseButtonHint, u"Zamyka okno analizy (Esc)", u"Closes the analysis window (Esc)", u"Schließt das Analysefenster (Esc)"},
    {AnalysisText::LapAxis, u"okrążenie", u"lap", u"Runde"},
    {AnalysisText::LapTimeAxis, u"czas okrążenia [s]", u"lap time [s]", u"Rundenzeit [s]"},
    {AnalysisText::PositionAxis, u"pozycja", u"position", u"Position"},
    {AnalysisText::GapAxis, u"strata [s]", u"gap [s]", u"Rückstand [s]"},
    {AnalysisText::PositionTitle, u"Pozycje po okrążeniach", u"Positions lap by lap", u"Positionen nach Runden"},
    {AnalysisText::GapTitle, u"Strata do prowadzącego", u"Gap to the leader", u"Rückstand zum Führenden"},
    {AnalysisText::LapTimeTitle, u"Czasy okrążeń", u"Lap times", u"Rundenzeiten"},
    {AnalysisText::HeatLegend, u"bieg ", u"heat ", u"Lauf "},
    {AnalysisText::BestLapLegend, u"najlepsze", u"best", u"beste"},
    {AnalysisText::MarkedLapLegend, u"oznaczone k", u"marked k", u"markiert k"},
    {AnalysisText::MeanLegend, u"średnia", u"mean", u"Mittel"},
    {AnalysisText::NoLaps, u"brak okrążeń", u"no laps", u"keine Runden"},
    {AnalysisText::StatLaps, u"Okrążenia", u"Laps", u"Runden"},
    {AnalysisText::StatBest, u"Najlepsze", u"Best", u"Beste"},
    {AnalysisText::StatMean, u"Średnia", u"Mean", u"Mittelwert"},
    {AnalysisText::StatMedian, u"Mediana", u"Median", u"Median"},
    {AnalysisText::StatDeviation, u"Odchylenie std.", u"Std. deviation", u"Standardabw."},
    {AnalysisText::StatConsistency, u"Regularność", u"Consistency", u"Gleichmäßigkeit"},
    {AnalysisText::StatMarked, u"Oznaczone", u"Marked", u"Markiert"},
    {AnalysisText::ColumnStartNo, u"Nr", u"No", u"Nr"},
    {AnalysisText::ColumnSurname, u"Nazwisko", u"Surname", u"Name"},
    {AnalysisText::ColumnFirstName, u"Imię", u"First name", u"Vorname"},
    {AnalysisText::ColumnLaps, u"Okr.", u"Laps", u"Rd."},
    {AnalysisText::ColumnBest, u"Najlepsze", u"Best", u"Beste"},
    {AnalysisText::ColumnBestNo, u"nr", u"no", u"Nr"},
    {AnalysisText::ColumnMean, u"Średnia", u"Mean", u"Mittel"},
    {AnalysisText::ColumnMedian, u"Mediana", u"Median", u"Median"},
    {AnalysisText::ColumnDeviation, u"Odch.std.", u"Std.dev.", u"Std.abw."},
    {AnalysisText::ColumnConsistency, u"Regul.%", u"Cons.%", u"Konst.%"},
    {AnalysisText::ColumnMarked, u"Ozn.", u"Mkd.", u"Mark"},
    {AnalysisText::StatsHeading, u"Statystyka biegu ", u"Heat statistics ", u"Laufstatistik "},
}};
// clang-format on

constexpr bool inOrder() {
    // Compares each row's id with its position. A swapped or repeated row fails, and so does a
    // forgotten one: the array has Count elements, so those without a row are zero-filled, and
    // their id 0 cannot match a position at the end of the table.
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (std::size_t(texts[i].id) != i)
            return false;
    return true;
}
// Without this a misplaced row would still compile, and analysisText would return the text of a
// neighbouring id.
static_assert(inOrder(), "one row per text, in the order of AnalysisText");

} // namespace

// Gives textOfRow all three versions of the row and leaves the choice by language to it.
QString analysisText(AnalysisText id, Language language) {
    const auto i = std::size_t(id);
    // Catches Count itself, which has no row, as well as values cast from outside the enum; a
    // negative one turns into a huge unsigned number. The caller gets a null QString.
    if (i >= texts.size())
        return {};
    return textOfRow(language, texts[i].polish, texts[i].english, texts[i].german);
}

} // namespace qbx
