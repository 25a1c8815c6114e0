/*
 * Holds the Polish wording and the selection by language for window captions and report texts. A
 * caption goes from a CaptionRow through captionsFrom into a CaptionEntry, in a set that is built
 * once for its language and handed out by captionSet. A report text stays a literal in a table;
 * printTexts picks the table and printText searches it by number and returns a QString. The two
 * paths treat Language::None differently: captions fall back to Polish, while report texts have an
 * empty table, which ends in the error text.
 */
#include "jezPol.h"

namespace qbx {

namespace {

// clang-format off
const std::vector<CaptionRow> polishRows = {
    {CaptionTarget::PrintWindow, "SpeedButton1", -1, u"Drukuj wyniki biegu 1"},
    {CaptionTarget::PrintWindow, "SpeedButton2", -1, u"Drukuj wyniki biegu 2"},
    {CaptionTarget::PrintWindow, "SpeedButton3", -1, u"Drukuj wyniki biegu 3"},
    {CaptionTarget::PrintWindow, "SpeedButton4", -1, u"Drukuj wyniki biegu 4"},
    {CaptionTarget::PrintWindow, "SpeedButton5", -1, u"Drukuj zestawienie biegów"},
    {CaptionTarget::PrintWindow, "SpeedButton0", -1, u"Drukuj liste startową"},
    {CaptionTarget::PrintWindow, "SpeedButton10", -1, u"Drukuj wyniki FINAŁU"},
    {CaptionTarget::PrintWindow, "SpeedButton15", -1, u"Wyjście bez drukowania"},
    {CaptionTarget::PrintWindow, "Button4", -1, u"Czyść text"},
    {CaptionTarget::PrintWindow, "GroupBox1", -1, u" Komentarz do wydruku "},
    {CaptionTarget::PrintWindow, "GroupBox2", -1, u" Wielkość wydruku "},
    {CaptionTarget::PrintWindow, "RadioButton1", -1, u"Normalny   "},
    {CaptionTarget::PrintWindow, "RadioButton2", -1, u"  Mały     "},
    {CaptionTarget::ResultGridHeader, nullptr, 0, u"Miejsce"},
    {CaptionTarget::ResultGridHeader, nullptr, 1, u"Nr startowy"},
    {CaptionTarget::ResultGridHeader, nullptr, 2, u"Nazwisko"},
    {CaptionTarget::ResultGridHeader, nullptr, 3, u"Imię"},
    {CaptionTarget::ResultGridHeader, nullptr, 5, u"Karne"},
    {CaptionTarget::ResultGridHeader, nullptr, 6, u"Czas jazdy"},
    {CaptionTarget::ListGridHeader, nullptr, 0, u"Nr start."},
    {CaptionTarget::ListGridHeader, nullptr, 1, u"Nazwisko"},
    {CaptionTarget::ListGridHeader, nullptr, 2, u"Imię"},
    {CaptionTarget::ListGridHeader, nullptr, 3, u"Nr licencji"},
    {CaptionTarget::ListGridHeader, nullptr, 4, u"Częstotliwość"},
    {CaptionTarget::ListGridHeader, nullptr, 5, u"Transponder"},
    {CaptionTarget::DetailLabels, nullptr, 0, u" Nr startowy"},
    {CaptionTarget::DetailLabels, nullptr, 1, u" Nazwisko "},
    {CaptionTarget::DetailLabels, nullptr, 2, u" Imię "},
    {CaptionTarget::DetailLabels, nullptr, 3, u" Nr.licencji"},
    {CaptionTarget::DetailLabels, nullptr, 4, u" Używana częstotliwość"},
    {CaptionTarget::DetailLabels, nullptr, 5, u" Częstotliwość 1"},
    {CaptionTarget::DetailLabels, nullptr, 6, u" Częstotliwość 2"},
    {CaptionTarget::DetailLabels, nullptr, 7, u" Częstotliwość 3"},
    {CaptionTarget::DetailLabels, nullptr, 8, u" Częstotliwość 4"},
    {CaptionTarget::DetailLabels, nullptr, 9, u" Używany transponder"},
    {CaptionTarget::DetailLabels, nullptr, 10, u" Transponder 1"},
    {CaptionTarget::DetailLabels, nullptr, 11, u" Transponder 2"},
    {CaptionTarget::DetailLabels, nullptr, 12, u" Transponder 3"},
    {CaptionTarget::DetailLabels, nullptr, 14, u" Miejsce"},
    {CaptionTarget::DetailLabels, nullptr, 15, u" Liczba okrążeń"},
    {CaptionTarget::DetailLabels, nullptr, 16, u" Liczba karnych"},
    {CaptionTarget::DetailLabels, nullptr, 17, u" Czas dojazdu"},
    {CaptionTarget::DetailLabels, nullptr, 18, u" Czas jazdy"},
    {CaptionTarget::DetailLabels, nullptr, 19, u" Czas najl.okrąż."},
};
// clang-format on

} // namespace

// Shared by the language files, which keep their captions as plain literals and convert them here.
// One entry is made for each row, in the same order, without checking for duplicates or for a
// component that does not suit the target. The result owns its strings, so it does not depend on
// the rows afterwards.
std::vector<CaptionEntry> captionsFrom(const std::vector<CaptionRow> &rows) {
    std::vector<CaptionEntry> set;
    // The final size is known, so the vector allocates once; the Polish rows, for example, make 44
    // entries.
    set.reserve(rows.size());
    // Grid and label rows carry a null component, which becomes an empty QString; their index says
    // where the text goes. Named components do the reverse and carry index -1. So the row for
    // column 5 of the results header becomes an entry with no component, index 5 and the text
    // "Karne". Component names are converted as Latin-1, while the texts are UTF-16 because
    // letters such as "ż" and "ę" do not exist in Latin-1. Both must end in a zero, since no
    // length is passed.
    for (const CaptionRow &row : rows)
        set.push_back({row.target, row.component ? QString::fromLatin1(row.component) : QString(),
                       row.index, QString::fromUtf16(row.text)});
    return set;
}

// This table sets the measure for the translations: a title line changed here has to be changed in
// the other languages too. Positions are counted in char16_t units, so an accented letter must be
// typed as one composed character; a letter followed by a combining accent would count twice and
// shift the words after it. The row texts set upper limits as well: 1070 has 15 characters and
// 1071 has 8.
const std::vector<PrintTextEntry> &polishPrintTexts() {
    // Lengths and word columns are part of the texts: the reports print them in a
    // fixed-pitch font above their columns, so each stays one literal on one line.
    // clang-format off
    static const std::vector<PrintTextEntry> table = {
        {16, u"Data i godzina rozpoczęcia wyścigu :     ?"},
        {17, u"Data i godzina rozpoczęcia wyścigu : "},
        {30, u"   czasy okrążeń"},
        {1001, u" Nr     Nazwisko           Imię                   Numer           Częstotliwość          Transponder "},
        {1002, u"start.                                           licencji                                            "},
        {1005, u"Miej.                                            Numer        Nr     Ilość   Karne     Czas        Czas   "},
        {1006, u"       Nazwisko           Imię                  licencji     start. okrążeń            jazdy      dojazdów"},
        {1007, u"                                                                                      m   s  ms   m  s  ms"},
        {1010, u"Miej.                                            Numer        Nr     Ilość                     "},
        {1011, u"       Nazwisko           Imię                  licencji     start.  puktów                    "},
        {1012, u"                                                                                               "},
        {1013, u"Miej.                                            Numer        Nr    Ilość   ok./ka.    Czas      Czas najl."},
        {1014, u"       Nazwisko           Imię                  licencji     start. puktów             jazdy     okrążenia "},
        {1015, u"                                                                                      m   s  ms   m  s  ms "},
        {1020, u"              Zawodnik                                        Bieg 1              Bieg 2              Bieg 3              Bieg 4              Wynik        "},
        {1021, u"                                        Numer      Nr    Ilość      Czas     Ilość      Czas     Ilość      Czas     Ilość      Czas          Ilość        "},
        {1022, u"           Nazwisko I Imię             licencji   start.punktów     jazdy   punktów     jazdy   punktów     jazdy   punktów     jazdy        punktów       "},
        {1023, u"                                                                  m   s  ms           m   s  ms           m   s  ms           m   s  ms                    "},
        {1024, u"                                        Numer      Nr    Ilość      Czas     Ilość      Czas     Ilość      Czas     Ilość      Czas     Ilość      Czas   "},
        {1025, u"           Nazwisko i Imię             licencji   start.okrążeń     jazdy   okrążeń     jazdy   okrążeń     jazdy   okrążeń     jazdy   okrążeń     jazdy  "},
        {1026, u"                                                                  m   s  ms           m   s  ms           m   s  ms           m   s  ms           m   s  ms"},
        {1030, u"      Miej.                                   Numer     Grupa   Najl.      Ilość       Czas najl.     "},
        {1031, u" lp.        Nazwisko        Imię              licencji          bieg       punktów     okrążenia      "},
        {1032, u"                                                                                       m   s  ms      "},
        {1033, u"     Miej.                                    Numer     Grupa   Najl.  Ilość  Karne    Czas       Czas     "},
        {1034, u" lp.        Nazwisko        Imię              licencji          bieg   okrąż.          jazdy    dojazdów   "},
        {1035, u"                                                                                     m   s  ms   m   s  ms "},
        {1040, u"   Numer       Czas          Czas           Numer       Czas         Czas            Numer       Czas          Czas      "},
        {1041, u" okrążenia   od startu     okrążenia      okrążenia   od startu     okrążenia      okrążenia   od startu     okrążenia   "},
        {1060, u"Podpis sędziego głównego"},
        {1061, u"   grupa "},
        {1062, u" grupa finałowa"},
        {1063, u" bieg "},
        {1065, u"   FINAŁ  wyniki"},
        {1066, u"   FINAŁ     lista startowa"},
        {1067, u"   lista startowa"},
        {1068, u"  wyniki"},
        {1070, u"dyskwalifikacja"},
        {1071, u"dyskwal."},
    };
    // clang-format on
    return table;
}

const std::vector<PrintTextEntry> &printTexts(Language language) {
    // Gives None a real object to refer to, so callers can loop over the result without a special
    // case.
    static const std::vector<PrintTextEntry> none;
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a language is added.
    switch (language) {
    case Language::Polish:
        return polishPrintTexts();
    case Language::English:
        return englishPrintTexts();
    case Language::German:
        return germanPrintTexts();
    case Language::None:
        break;
    }
    return none;
}

QString printText(int id, Language language) {
    // A plain search from the top: the ids need not be sorted, but with a duplicate id only the
    // first entry is ever found. The text is converted anew for each call, so the caller gets a
    // string of its own.
    for (const PrintTextEntry &e : printTexts(language))
        if (e.id == id)
            return QString::fromUtf16(e.text);
    // Reached when no entry matches, as for 1064 in Polish, and at once for None, whose table is
    // empty. The text is Polish in every language and is not empty, so a caller cannot detect a
    // missing number with isEmpty; the word simply appears where the text would have stood.
    return QStringLiteral(" błąd ");
}

const std::vector<CaptionEntry> &polishCaptionSet() {
    // Converted on the first call and then shared; like the German set it reads a namespace-scope
    // vector, so it must not be called while globals of other files are still being initialised.
    static const std::vector<CaptionEntry> set = captionsFrom(polishRows);
    return set;
}

// Always returns a complete set for one language and never mixes two, so each translation has to
// cover all the Polish entries itself.
const std::vector<CaptionEntry> &captionSet(Language language) {
    switch (language) {
    case Language::English:
        return englishCaptionSet();
    case Language::German:
        return germanCaptionSet();
    case Language::None:
    case Language::Polish:
        break;
    }
    return polishCaptionSet();
}

} // namespace qbx
