#pragma once

// Whether a text of the English or German outputs still holds Polish: a Polish letter or a
// word of the Polish texts.

#include <QRegularExpression>
#include <QString>

namespace qbxtest {

inline bool looksPolish(const QString &text) {
    static const QRegularExpression letters(QString::fromUtf8("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"));
    static const QRegularExpression words(
        QString::fromUtf8("\\b(grupa|grupy|bieg|biegu|wyniki|nazwisko|imi|czas|okr|okrąż|karne|"
                          "miej|miejsce|drukuj|plik|pliku|zawodnik|zawodnika|fina|lista|"
                          "startowa|dyskwal|dyskw|punkty|punktów|ilość|jazdy|numer|licencji|"
                          "podgląd|wydruk|wydruku|tryb|pracy|odczyt|aktualizacja|zestawienie|"
                          "okrazenia|dojazdów|puktów|sędziego|podpis|błąd|brak|lub|nie|tak|"
                          "zamknij|zapisz|otwórz|startu|najl|lp|klasa|wynik)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return letters.match(text).hasMatch() || words.match(text).hasMatch();
}

} // namespace qbxtest
