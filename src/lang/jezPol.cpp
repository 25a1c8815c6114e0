#include "jezPol.h"

namespace qbx {

namespace {

std::vector<CaptionEntry> buildPolish() {
    std::vector<CaptionEntry> set;
    const std::pair<const char *, const char *> printWindow[] = {
        {"SpeedButton1", "Drukuj wyniki biegu 1"},
        {"SpeedButton2", "Drukuj wyniki biegu 2"},
        {"SpeedButton3", "Drukuj wyniki biegu 3"},
        {"SpeedButton4", "Drukuj wyniki biegu 4"},
        {"SpeedButton5", "Drukuj zestawienie biegów"},
        {"SpeedButton0", "Drukuj liste startową"},
        {"SpeedButton10", "Drukuj wyniki FINAŁU"},
        {"SpeedButton15", "Wyjście bez drukowania"},
        {"Button4", "Czyść text"},
        {"GroupBox1", " Komentarz do wydruku "},
        {"GroupBox2", " Wielkość wydruku "},
        {"RadioButton1", "Normalny   "},
        {"RadioButton2", "  Mały     "},
    };
    for (const auto &[component, text] : printWindow)
        set.push_back({CaptionTarget::PrintWindow, QString::fromLatin1(component), -1,
                       QString::fromUtf8(text)});

    const std::pair<int, const char *> resultHeader[] = {
        {0, "Miejsce"}, {1, "Nr startowy"}, {2, "Nazwisko"},
        {3, "Imię"},    {5, "Karne"},       {6, "Czas jazdy"},
    };
    for (const auto &[column, text] : resultHeader)
        set.push_back({CaptionTarget::ResultGridHeader, {}, column, QString::fromUtf8(text)});

    const char *listHeader[] = {"Nr start.",   "Nazwisko",      "Imię",
                                "Nr licencji", "Częstotliwość", "Transponder"};
    for (int column = 0; column < 6; ++column)
        set.push_back(
            {CaptionTarget::ListGridHeader, {}, column, QString::fromUtf8(listHeader[column])});

    const std::pair<int, const char *> detailLabels[] = {
        {0, " Nr startowy"},
        {1, " Nazwisko "},
        {2, " Imię "},
        {3, " Nr.licencji"},
        {4, " Używana częstotliwość"},
        {5, " Częstotliwość 1"},
        {6, " Częstotliwość 2"},
        {7, " Częstotliwość 3"},
        {8, " Częstotliwość 4"},
        {9, " Używany transponder"},
        {10, " Transponder 1"},
        {11, " Transponder 2"},
        {12, " Transponder 3"},
        {14, " Miejsce"},
        {15, " Liczba okrążeń"},
        {16, " Liczba karnych"},
        {17, " Czas dojazdu"},
        {18, " Czas jazdy"},
        {19, " Czas najl.okrąż."},
    };
    for (const auto &[row, text] : detailLabels)
        set.push_back({CaptionTarget::DetailLabels, {}, row, QString::fromUtf8(text)});
    return set;
}

} // namespace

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

QString printText(int id, Language language) {
    if (language == Language::Polish)
        for (const PrintTextEntry &e : polishPrintTexts())
            if (e.id == id)
                return QString::fromUtf16(e.text);
    return QStringLiteral(" błąd ");
}

const std::vector<CaptionEntry> &polishCaptionSet() {
    static const std::vector<CaptionEntry> set = buildPolish();
    return set;
}

} // namespace qbx
