#include "analysistexts.h"

#include <array>

namespace qbx {

namespace {

struct Entry {
    AnalysisText id;
    const char16_t *polish;
};

// One row per text, in the order of AnalysisText.
constexpr std::array<Entry, std::size_t(AnalysisText::Count)> texts{{
    {AnalysisText::ReportName, u"Analiza biegu"},
    {AnalysisText::TitleSuffix, u"  analiza biegu"},
    {AnalysisText::PrintToggle, u"Analiza"},
    {AnalysisText::PrintToggleHint,
     u"Przyciski wyników biegów drukują analizę biegu: wykres okrążeń i statystykę"},
    {AnalysisText::BoardButton, u"Wykres okrążeń"},
    {AnalysisText::BoardButtonHint, u"Wykres okrążeń pokazanego biegu (Ctrl+L)"},
    {AnalysisText::WindowTitle, u"Analiza biegu"},
    {AnalysisText::PrintButton, u"Drukuj"},
    {AnalysisText::PreviewButton, u"Podgląd"},
    {AnalysisText::CloseButton, u"Zamknij"},
    {AnalysisText::PrintButtonHint, u"Drukuje analizę biegu: wykres okrążeń i statystykę"},
    {AnalysisText::PreviewButtonHint, u"Pokazuje wydruk analizy biegu w podglądzie"},
    {AnalysisText::CloseButtonHint, u"Zamyka okno analizy (Esc)"},
    {AnalysisText::LapAxis, u"okrążenie"},
    {AnalysisText::LapTimeAxis, u"czas okrążenia [s]"},
    {AnalysisText::PositionAxis, u"pozycja"},
    {AnalysisText::GapAxis, u"strata [s]"},
    {AnalysisText::PositionTitle, u"Pozycje po okrążeniach"},
    {AnalysisText::GapTitle, u"Strata do prowadzącego"},
    {AnalysisText::LapTimeTitle, u"Czasy okrążeń"},
    {AnalysisText::HeatLegend, u"bieg "},
    {AnalysisText::BestLapLegend, u"najlepsze"},
    {AnalysisText::MarkedLapLegend, u"oznaczone k"},
    {AnalysisText::MeanLegend, u"średnia"},
    {AnalysisText::NoLaps, u"brak okrążeń"},
    {AnalysisText::StatLaps, u"Okrążenia"},
    {AnalysisText::StatBest, u"Najlepsze"},
    {AnalysisText::StatMean, u"Średnia"},
    {AnalysisText::StatMedian, u"Mediana"},
    {AnalysisText::StatDeviation, u"Odchylenie std."},
    {AnalysisText::StatConsistency, u"Regularność"},
    {AnalysisText::StatMarked, u"Oznaczone"},
    {AnalysisText::ColumnStartNo, u"Nr"},
    {AnalysisText::ColumnSurname, u"Nazwisko"},
    {AnalysisText::ColumnFirstName, u"Imię"},
    {AnalysisText::ColumnLaps, u"Okr."},
    {AnalysisText::ColumnBest, u"Najlepsze"},
    {AnalysisText::ColumnBestNo, u"nr"},
    {AnalysisText::ColumnMean, u"Średnia"},
    {AnalysisText::ColumnMedian, u"Mediana"},
    {AnalysisText::ColumnDeviation, u"Odch.std."},
    {AnalysisText::ColumnConsistency, u"Regul.%"},
    {AnalysisText::ColumnMarked, u"Ozn."},
    {AnalysisText::StatsHeading, u"Statystyka biegu "},
}};

constexpr bool inOrder() {
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (std::size_t(texts[i].id) != i)
            return false;
    return true;
}
static_assert(inOrder(), "one row per text, in the order of AnalysisText");

} // namespace

QString analysisText(AnalysisText id, Language) {
    const auto i = std::size_t(id);
    if (i >= texts.size())
        return {};
    return QString::fromUtf16(texts[i].polish);
}

} // namespace qbx
