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

const std::vector<CaptionEntry> &polishCaptionSet() {
    static const std::vector<CaptionEntry> set = buildPolish();
    return set;
}

} // namespace qbx
