#include "sitetexts.h"

#include "record.h"

#include <array>

namespace qbx {

namespace {

struct SiteTextEntry {
    SiteText id;
    const char16_t *polish;
};

// The one table of the site's own texts. A new language is a new column here.
constexpr std::array<SiteTextEntry, std::size_t(SiteText::Count_)> siteTexts{{
    {SiteText::TitleSeparator, u" – "},
    {SiteText::ModeLabel, u"Tryb pracy: "},
    {SiteText::ReadAtLabel, u"Odczyt pliku wyników: "},
    {SiteText::GroupsHeading, u"Grupy"},
    {SiteText::FinalGroup, u"Grupa finałowa"},
    {SiteText::Group, u"Grupa "},
    {SiteText::StartList, u"Lista startowa"},
    {SiteText::HeatResults, u"Wyniki biegu "},
    {SiteText::FinalResults, u"Wyniki finału"},
    {SiteText::Summary, u"Zestawienie biegów"},
    {SiteText::BeforeFinal, u"Lista przed finałem"},
    {SiteText::HeatStart, u"Start biegu: "},
    {SiteText::NoHeatStart, u"Start biegu: brak danych"},
    {SiteText::BackToIndex, u"Strona główna"},
    {SiteText::BackToGroup, u"Powrót do grupy: "},
    {SiteText::Competitor, u"Zawodnik"},
    {SiteText::Laps, u"Czasy okrążeń, bieg "},
    {SiteText::NoRows, u"Brak wyników."},
    {SiteText::LiveNote, u"Strona odświeża się co 30 s."},
    {SiteText::ColOrdinal, u"Lp."},
    {SiteText::ColPlace, u"Miejsce"},
    {SiteText::ColStartNumber, u"Nr start."},
    {SiteText::ColNames, u"Nazwisko i imię"},
    {SiteText::ColLicence, u"Numer licencji"},
    {SiteText::ColFrequency, u"Częstotliwość"},
    {SiteText::ColTransponder, u"Transponder"},
    {SiteText::ColStartNo, u"Nr start."},
    {SiteText::ColLaps, u"Okrążenia"},
    {SiteText::ColPenalties, u"Karne"},
    {SiteText::ColRideTime, u"Czas jazdy"},
    {SiteText::ColRunInTime, u"Czas dojazdu"},
    {SiteText::ColPoints, u"Punkty"},
    {SiteText::ColLapsPenalties, u"Okrążenia / karne"},
    {SiteText::ColBestLap, u"Najlepsze okrążenie"},
    {SiteText::ColGroup, u"Grupa"},
    {SiteText::ColCountedHeats, u"Najlepsze biegi"},
    {SiteText::ColHeat, u"Bieg "},
    {SiteText::ColCount, u": okrążenia"},
    {SiteText::ColCountPoints, u": punkty"},
    {SiteText::ColTime, u": czas jazdy"},
    {SiteText::ColTotal, u"Wynik"},
    {SiteText::ColLapNo, u"Okrążenie"},
    {SiteText::ColLapMark, u"Znacznik"},
    {SiteText::ColCrossing, u"Czas od startu"},
    {SiteText::ColLapTime, u"Czas okrążenia"},
    {SiteText::DetStartNo, u"Nr startowy"},
    {SiteText::DetSurname, u"Nazwisko"},
    {SiteText::DetFirstName, u"Imię"},
    {SiteText::DetLicence, u"Nr licencji"},
    {SiteText::DetUsedFrequency, u"Używana częstotliwość"},
    {SiteText::DetFrequency, u"Częstotliwość "},
    {SiteText::DetUsedTransponder, u"Używany transponder"},
    {SiteText::DetTransponder, u"Transponder "},
    {SiteText::DetHeat, u"Bieg"},
    {SiteText::DetPlace, u"Miejsce"},
    {SiteText::DetLaps, u"Liczba okrążeń"},
    {SiteText::DetPenalties, u"Liczba karnych"},
    {SiteText::DetRunIn, u"Czas dojazdu"},
    {SiteText::DetRide, u"Czas jazdy"},
    {SiteText::DetBestLap, u"Czas najl. okrążenia"},
    {SiteText::DetPoints, u"Punkty"},
}};

// Every text is in the table, at the place of its number.
constexpr bool tableInOrder() {
    for (std::size_t i = 0; i < siteTexts.size(); ++i)
        if (std::size_t(siteTexts[i].id) != i)
            return false;
    return true;
}
static_assert(tableInOrder(), "the site's texts follow the order of SiteText");

} // namespace

QString siteText(SiteText id, Language) {
    const auto i = std::size_t(id);
    if (i >= siteTexts.size())
        return {};
    return QString::fromUtf16(siteTexts[i].polish);
}

QString siteLanguageCode(Language) {
    return QStringLiteral("pl");
}

QString columnTitle(const ColumnId &column, std::int32_t workMode, Language language) {
    const auto t = [language](SiteText id) { return siteText(id, language); };
    const bool modeH = workMode == ModeH;
    switch (column.kind) {
    case ReportColumn::Ordinal:
        return t(SiteText::ColOrdinal);
    case ReportColumn::Place:
        return t(SiteText::ColPlace);
    case ReportColumn::StartNumber:
        return t(SiteText::ColStartNumber);
    case ReportColumn::Names:
        return t(SiteText::ColNames);
    case ReportColumn::Licence:
        return t(SiteText::ColLicence);
    case ReportColumn::Frequency:
        return t(SiteText::ColFrequency);
    case ReportColumn::Transponder:
        return t(SiteText::ColTransponder);
    case ReportColumn::StartNo:
        return t(SiteText::ColStartNo);
    case ReportColumn::Laps:
        return t(SiteText::ColLaps);
    case ReportColumn::Penalties:
        return t(SiteText::ColPenalties);
    case ReportColumn::RideTime:
        return t(SiteText::ColRideTime);
    case ReportColumn::RunInTime:
        return t(SiteText::ColRunInTime);
    case ReportColumn::Points:
        return t(SiteText::ColPoints);
    case ReportColumn::LapsPenalties:
        return t(SiteText::ColLapsPenalties);
    case ReportColumn::BestLap:
        return t(SiteText::ColBestLap);
    case ReportColumn::Group:
        return t(SiteText::ColGroup);
    case ReportColumn::CountedHeats:
        return t(SiteText::ColCountedHeats);
    case ReportColumn::HeatCount:
        return t(SiteText::ColHeat) + QString::number(column.heat) +
               t(modeH ? SiteText::ColCountPoints : SiteText::ColCount);
    case ReportColumn::HeatTime:
        return t(SiteText::ColHeat) + QString::number(column.heat) + t(SiteText::ColTime);
    case ReportColumn::TotalCount:
        return t(SiteText::ColTotal) + t(modeH ? SiteText::ColCountPoints : SiteText::ColCount);
    case ReportColumn::TotalTime:
        return t(SiteText::ColTotal) + t(SiteText::ColTime);
    }
    return {};
}

} // namespace qbx
