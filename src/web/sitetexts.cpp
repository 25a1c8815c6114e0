/*
 * Supplies the site's words in the chosen language. One constant table holds a row per SiteText
 * value, and siteText uses that value as the index, so a lookup needs no search; a compile-time
 * check keeps rows and values in step. columnTitle builds on siteText: it maps a report column to
 * one text, or joins several around a heat number. Nothing here changes at run time, so the
 * functions may be called in any order.
 */
#include "sitetexts.h"

#include "record.h"
#include "texts.h"

#include <array>

namespace qbx {

namespace {

// One row of the table. Some texts are pieces that callers join to a number or to another text, so
// their leading colon and leading or trailing space belong to them: "Heat " + "2" + ": laps" gives
// "Heat 2: laps". Trimming them would run the words together.
struct SiteTextEntry {
    SiteText id;
    const char16_t *polish;
    const char16_t *english;
    const char16_t *german;
};

// The one table of the site's own texts: Polish, English, German. A new language is a new
// column here.
// clang-format off
constexpr std::array<SiteTextEntry, std::size_t(SiteText::Count_)> siteTexts{{
    {SiteText::TitleSeparator, u" – ", u" – ", u" – "},
    {SiteText::ModeLabel, u"Tryb pracy: ", u"Work mode: ", u"Modus: "},
    {SiteText::ReadAtLabel, u"Odczyt pliku wyników: ", u"Results file read: ", u"Ergebnisdatei gelesen: "},
    {SiteText::GroupsHeading, u"Grupy", u"Groups", u"Gruppen"},
    {SiteText::FinalGroup, u"Grupa finałowa", u"Final group", u"Finalgruppe"},
    {SiteText::Group, u"Grupa ", u"Group ", u"Gruppe "},
    {SiteText::StartList, u"Lista startowa", u"Start list", u"Startliste"},
    {SiteText::HeatResults, u"Wyniki biegu ", u"Results of heat ", u"Ergebnisse von Lauf "},
    {SiteText::FinalResults, u"Wyniki finału", u"Results of the final", u"Ergebnisse des Finales"},
    {SiteText::Summary, u"Zestawienie biegów", u"Heat summary", u"Laufübersicht"},
    {SiteText::BeforeFinal, u"Lista przed finałem", u"List before the final", u"Liste vor dem Finale"},
    {SiteText::HeatStart, u"Start biegu: ", u"Heat start: ", u"Laufstart: "},
    {SiteText::NoHeatStart, u"Start biegu: brak danych", u"Heat start: not known", u"Laufstart: unbekannt"},
    {SiteText::BackToIndex, u"Strona główna", u"Main page", u"Startseite"},
    {SiteText::BackToGroup, u"Powrót do grupy: ", u"Back to the group: ", u"Zurück zur Gruppe: "},
    {SiteText::Competitor, u"Zawodnik", u"Competitor", u"Teilnehmer"},
    {SiteText::Laps, u"Czasy okrążeń, bieg ", u"Lap times, heat ", u"Rundenzeiten, Lauf "},
    {SiteText::NoRows, u"Brak wyników.", u"No results.", u"Keine Ergebnisse."},
    {SiteText::LiveNote, u"Strona odświeża się co 30 s.", u"The page refreshes every 30 s.", u"Die Seite wird alle 30 s aktualisiert."},
    {SiteText::ColOrdinal, u"Lp.", u"No.", u"Nr."},
    {SiteText::ColPlace, u"Miejsce", u"Place", u"Platz"},
    {SiteText::ColStartNumber, u"Nr start.", u"Start no.", u"Startnr."},
    {SiteText::ColNames, u"Nazwisko i imię", u"Surname and first name", u"Name und Vorname"},
    {SiteText::ColLicence, u"Numer licencji", u"Licence number", u"Lizenznummer"},
    {SiteText::ColFrequency, u"Częstotliwość", u"Frequency", u"Frequenz"},
    {SiteText::ColTransponder, u"Transponder", u"Transponder", u"Transponder"},
    {SiteText::ColStartNo, u"Nr start.", u"Start no.", u"Startnr."},
    {SiteText::ColLaps, u"Okrążenia", u"Laps", u"Runden"},
    {SiteText::ColPenalties, u"Karne", u"Penalty laps", u"Strafrunden"},
    {SiteText::ColRideTime, u"Czas jazdy", u"Ride time", u"Fahrzeit"},
    {SiteText::ColRunInTime, u"Czas dojazdu", u"Run-in time", u"Einfahrzeit"},
    {SiteText::ColPoints, u"Punkty", u"Points", u"Punkte"},
    {SiteText::ColLapsPenalties, u"Okrążenia / karne", u"Laps / penalty laps", u"Runden / Strafrunden"},
    {SiteText::ColBestLap, u"Najlepsze okrążenie", u"Best lap", u"Beste Runde"},
    {SiteText::ColGroup, u"Grupa", u"Group", u"Gruppe"},
    {SiteText::ColCountedHeats, u"Najlepsze biegi", u"Best heats", u"Beste Läufe"},
    {SiteText::ColHeat, u"Bieg ", u"Heat ", u"Lauf "},
    {SiteText::ColCount, u": okrążenia", u": laps", u": Runden"},
    {SiteText::ColCountPoints, u": punkty", u": points", u": Punkte"},
    {SiteText::ColTime, u": czas jazdy", u": ride time", u": Fahrzeit"},
    {SiteText::ColTotal, u"Wynik", u"Result", u"Ergebnis"},
    {SiteText::ColLapNo, u"Okrążenie", u"Lap", u"Runde"},
    {SiteText::ColLapMark, u"Znacznik", u"Mark", u"Markierung"},
    {SiteText::ColCrossing, u"Czas od startu", u"Time from start", u"Zeit ab Start"},
    {SiteText::ColLapTime, u"Czas okrążenia", u"Lap time", u"Rundenzeit"},
    {SiteText::DetStartNo, u"Nr startowy", u"Start number", u"Startnummer"},
    {SiteText::DetSurname, u"Nazwisko", u"Surname", u"Name"},
    {SiteText::DetFirstName, u"Imię", u"First name", u"Vorname"},
    {SiteText::DetLicence, u"Nr licencji", u"Licence no.", u"Lizenznr."},
    {SiteText::DetUsedFrequency, u"Używana częstotliwość", u"Frequency in use", u"Benutzte Frequenz"},
    {SiteText::DetFrequency, u"Częstotliwość ", u"Frequency ", u"Frequenz "},
    {SiteText::DetUsedTransponder, u"Używany transponder", u"Transponder in use", u"Benutzter Transponder"},
    {SiteText::DetTransponder, u"Transponder ", u"Transponder ", u"Transponder "},
    {SiteText::DetHeat, u"Bieg", u"Heat", u"Lauf"},
    {SiteText::DetPlace, u"Miejsce", u"Place", u"Platz"},
    {SiteText::DetLaps, u"Liczba okrążeń", u"Laps", u"Runden"},
    {SiteText::DetPenalties, u"Liczba karnych", u"Penalty laps", u"Strafrunden"},
    {SiteText::DetRunIn, u"Czas dojazdu", u"Run-in time", u"Einfahrzeit"},
    {SiteText::DetRide, u"Czas jazdy", u"Ride time", u"Fahrzeit"},
    {SiteText::DetBestLap, u"Czas najl. okrążenia", u"Best lap time", u"Beste Rundenzeit"},
    {SiteText::DetPoints, u"Punkty", u"Points", u"Punkte"},
}};
// clang-format on

// Every text is in the table, at the place of its number.
constexpr bool tableInOrder() {
    // Compares each row's id with its index. With the first two rows exchanged, row 0 would hold
    // the id 1 and the check would fail. A forgotten row is caught too: the array's size is fixed
    // by Count_, so the last element would be zero-filled and its id 0 would differ from its
    // index.
    for (std::size_t i = 0; i < siteTexts.size(); ++i)
        if (std::size_t(siteTexts[i].id) != i)
            return false;
    return true;
}
// siteText relies on this order and does not compare ids itself. Without the check, a row out of
// place would show a wrong word on the page with no error. A new SiteText value therefore needs
// its row at the same position.
static_assert(tableInOrder(), "the site's texts follow the order of SiteText");

} // namespace

// Gives the text of `id` in `language`, or an empty string when the number lies outside the table,
// as Count_ does.
QString siteText(SiteText id, Language language) {
    const auto i = std::size_t(id);
    // Must come before the indexing below, since operator[] of std::array is not bound to check
    // its index. A negative value is covered too: as std::size_t it becomes a huge number.
    if (i >= siteTexts.size())
        return {};
    const SiteTextEntry &e = siteTexts[i];
    // The three texts have the same pointer type, so the compiler would not notice two of them
    // exchanged; keep them in the order textOfRow takes. A further language needs a field in
    // SiteTextEntry and a change to this call as well as its column.
    return textOfRow(language, e.polish, e.english, e.german);
}

QString siteLanguageCode(Language language) {
    return languageCode(language);
}

// Builds a column's heading. `column.heat` is read just for the two per-heat kinds, and `workMode`
// matters just for the two count kinds; elsewhere their values have no effect.
QString columnTitle(const ColumnId &column, std::int32_t workMode, Language language) {
    const auto t = [language](SiteText id) { return siteText(id, language); };
    // ModeH is the one mode whose count columns are headed as points; every other value, even an
    // unknown one, gives laps.
    const bool modeH = workMode == ModeH;
    // There is no default case, so a compiler that checks switches over enumerations can warn when
    // a new column kind has no heading here.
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
        // In English, heat 3 gives "Heat 3: points" in ModeH and "Heat 3: laps" otherwise. The
        // heat number is printed as it is, with no offset added.
        return t(SiteText::ColHeat) + QString::number(column.heat) +
               t(modeH ? SiteText::ColCountPoints : SiteText::ColCount);
    case ReportColumn::HeatTime:
        return t(SiteText::ColHeat) + QString::number(column.heat) + t(SiteText::ColTime);
    case ReportColumn::TotalCount:
        // The same endings as for a single heat, after the word for the result: "Result: points"
        // or "Result: laps". Changing an ending in the table changes both headings.
        return t(SiteText::ColTotal) + t(modeH ? SiteText::ColCountPoints : SiteText::ColCount);
    case ReportColumn::TotalTime:
        return t(SiteText::ColTotal) + t(SiteText::ColTime);
    }
    // Reached for a kind that matches no case; the heading is then empty.
    return {};
}

} // namespace qbx
