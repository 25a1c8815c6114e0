/*
 * Turns the program's fixed Polish texts into the language chosen, and languages into short codes
 * and back. The calling code asks with the Polish text itself, so there are no numeric ids: textIn
 * looks that text up in an index over the table and passes the row found to textOfRow, which picks
 * one of its three columns. A caller that already holds the three forms can use textOfRow
 * directly. Table and index are built on first use, shared by later calls and not changed
 * afterwards. Where no translation applies, the Polish text is the answer.
 */
#include "texts.h"

#include <QHash>
#include <QStringView>

#include <string>

namespace qbx {

// None shares the code of Polish, so the mapping does not reverse exactly: None gives "pl", and
// languageFromCode turns "pl" into Polish, not back into None. A language that passes through its
// code therefore comes back as a real one.
QString languageCode(Language language) {
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when Language grows. A value without a return of its own leaves the switch and gets the
    // Polish code below.
    switch (language) {
    case Language::English:
        return QStringLiteral("en");
    case Language::German:
        return QStringLiteral("de");
    case Language::None:
    case Language::Polish:
        break;
    }
    return QStringLiteral("pl");
}

// Compares with what languageCode returns, so the codes are spelled in one place and the two
// directions cannot drift apart. The match is exact and case-sensitive: "de" gives German, while
// "DE", "de-DE" or an empty text gives no value.
std::optional<Language> languageFromCode(QStringView code) {
    // None is left out because its code is "pl" too: listed ahead of Polish it would win the
    // comparison. A new language has to be added to this list as well as to languageCode,
    // otherwise its code can be produced but is not recognised here.
    for (Language l : {Language::Polish, Language::English, Language::German})
        if (code == languageCode(l))
            return l;
    // An unknown code yields no value rather than Polish, so the caller can tell it from a real
    // "pl" and choose its own fallback.
    return std::nullopt;
}

// The Polish column is the lookup key, compared character by character, with its blanks, line
// breaks and spelling. " Wyniki " and "Wyniki" are therefore two rows, and changing a Polish text
// here without changing it where the code asks for it makes textIn miss the row. The columns
// follow the member order of TextEntry: Polish, English, German. Many rows are fragments that get
// joined to a number or a name, such as "Bieg nr ", so a blank lost at an end in one language runs
// two words together there. The static table keeps its address, and textIn stores pointers to its
// rows.
const std::vector<TextEntry> &fixedTexts() {
    // Reviewed line by line: one text, its English, its German. Cells keep the length class
    // of the Polish text where their room is small.
    // clang-format off
    static const std::vector<TextEntry> table = {
        // Main window
        {u"PROGRAM DO PRZEGLĄDANIA WYNIKÓW ZAWODÓW QBX-VHO     ", u"QBX-VHO RACE RESULTS VIEWER     ", u"QBX-VHO BETRACHTER FÜR RENNERGEBNISSE     "},
        {u"Program do przeglądania wyników zawodów QBX-VHO     ", u"QBX-VHO race results viewer     ", u"QBX-VHO Betrachter für Rennergebnisse     "},
        {u"                            Zbyt mała rozdzielczość ekranu        \r\n\r\nnależy zwiększyć rozdzielczość ekranu i ponownie uruchomić program",
         u"                            Screen resolution too low        \r\n\r\nincrease the screen resolution and start the program again",
         u"                            Bildschirmauflösung zu niedrig        \r\n\r\nerhöhen Sie die Bildschirmauflösung und starten Sie das Programm neu"},
        {u"   BŁĄD W UTWORZENIU KATALOGU   ", u"   CANNOT CREATE THE FOLDER   ", u"   ORDNER KANN NICHT ANGELEGT WERDEN   "},
        {u"       Zamykanie programu         \r\n\r\n Czy napwewno chcesz kontynuować ?",
         u"       Closing the program         \r\n\r\n Do you really want to continue ?",
         u"       Programm beenden         \r\n\r\n Wirklich fortfahren ?"},
        {u"Program od przeglądania wyników zawodów QBX jest już uruchomiony", u"The QBX race results viewer is already running", u"Der Betrachter für QBX-Rennergebnisse läuft bereits"},
        {u"Informacja", u"Information", u"Information"},
        {u"Pliki wyników (*.daV *.daO *.daH)", u"Results files (*.daV *.daO *.daH)", u"Ergebnisdateien (*.daV *.daO *.daH)"},
        {u"Pliki danych zawodników (*.daV)", u"Competitor data files (*.daV)", u"Teilnehmerdateien (*.daV)"},
        {u"Pliki danych zawodników (*.daH)", u"Competitor data files (*.daH)", u"Teilnehmerdateien (*.daH)"},
        {u"Pliki danych zawodników (*.daO)", u"Competitor data files (*.daO)", u"Teilnehmerdateien (*.daO)"},
        {u"Przeglądanie wyników zawodów", u"Viewing race results", u"Anzeige von Rennergebnissen"},
        {u"Otwórz plik wyników", u"Open a results file", u"Ergebnisdatei öffnen"},
        {u" Wyniki ", u" Results ", u" Ergebnisse "},
        {u"Wyniki", u"Results", u"Ergebnisse"},
        {u" ZAWODNICY ", u" COMPETITORS ", u" TEILNEHMER "},
        {u" Ustawienia ", u" Settings ", u" Einstellungen "},
        {u"Tryb pracy ", u"Work mode ", u"Modus "},
        {u"Tryb pracy", u"Work mode", u"Modus"},
        {u"Nazwa wyścigu", u"Race name", u"Rennen"},
        {u"Otwórz liste zawodników danej klasy", u"Open the competitor list of a class", u"Teilnehmerliste einer Klasse öffnen"},
        {u"wydruki", u"printouts", u"Ausdrucke"},
        {u"Pokaż wszystkie dane wskazanego zawodnika", u"Show all data of the selected competitor", u"Alle Daten des gewählten Teilnehmers zeigen"},
        {u"Nazwa klasy ", u"Class name ", u"Klasse "},
        {u" Grupa finałowa ", u" Final group ", u" Finalgruppe "},
        {u" Grupa ", u" Group ", u" Gruppe "},
        {u"Bieg ", u"Heat ", u"Lauf "},
        {u" Ustawienia programu ", u" Program settings ", u" Programmeinstellungen "},
        {u" Wybór trybu pracy ", u" Work mode ", u" Modus "},
        {u" Wybór języka ", u" Language ", u" Sprache "},
        {u"Opis w języku polskim", u"Texts in Polish", u"Texte auf Polnisch"},
        {u"Opis w języku niemieckim", u"Texts in German", u"Texte auf Deutsch"},
        {u"Opis w języku angielskim", u"Texts in English", u"Texte auf Englisch"},
        {u"    O programie     ", u"    About the program     ", u"    Über das Programm     "},
        {u"wer.", u"ver.", u"Vers."},
        {u"Przeglądanie i drukowanie wyników zawodów QBX", u"Viewing and printing the results of QBX races", u"Anzeigen und Drucken der Ergebnisse von QBX-Rennen"},
        {u"Punkty", u"Points", u"Punkte"},
        {u"Ilość okrążeń", u"Laps", u"Runden"},
        {u"Okr./Kar.", u"Laps/Pen.", u"Rd./Str."},
        {u"Karne", u"Penalty", u"Strafrunden"},
        {u"Czas najl.okrąż.", u"Best lap", u"Beste Runde"},
        {u"Czas dojazdów", u"Run-in time", u"Einfahrzeit"},
        {u"Aktualizacja wyników na żywo", u"Live results update", u"Ergebnisse live aktualisieren"},
        {u"Pokazuje nowe wyniki, gdy program pomiaru czasu zapisze plik (F5: odczyt natychmiast)",
         u"Shows new results when the timing program writes the file (F5: read at once)",
         u"Zeigt neue Ergebnisse, sobald das Zeitnahmeprogramm die Datei schreibt (F5: sofort lesen)"},
        {u"Brak pliku", u"File missing", u"Datei fehlt"},
        {u"Plik niekompletny", u"File incomplete", u"Datei unvollständig"},
        {u"Błąd odczytu pliku", u"File read error", u"Lesefehler"},
        {u" – dane z odczytu ", u" – data read at ", u" – Daten gelesen um "},
        {u"Odczyt ", u"Read at ", u"Gelesen um "},
        {u", aktualizacja na żywo", u", live update", u", live aktualisiert"},
        {u", aktualizacja wyłączona", u", live update off", u", Aktualisierung aus"},
        {u"Strona WWW aktualna przy każdym odczycie", u"Web page kept current at every read", u"Webseite bei jedem Lesen aktualisieren"},
        {u"Zapisuje stronę WWW z wynikami w wybranym folderze po każdym odczycie pliku",
         u"Writes the results web page into the chosen folder after every read of the file",
         u"Schreibt die Ergebnis-Webseite nach jedem Lesen der Datei in den gewählten Ordner"},
        {u"Strona WWW nie zapisana", u"Web page not written", u"Webseite nicht geschrieben"},
        // Heat panels and the results board
        {u"Bieg FINAŁ", u"FINAL", u"FINALE"},
        {u"Bieg nr ", u"Heat ", u"Lauf "},
        {u" do startu", u" waiting", u" wartet"},
        {u" zakończony", u" finished", u" beendet"},
        {u" zamknięty", u" closed", u" geschlossen"},
        {u"Bieg FINAŁ WYNIKI ", u"FINAL RESULTS ", u"FINALE ERGEBNISSE "},
        {u"dyskwal", u"disqual", u"disqual"},
        {u" finał ", u" final ", u" Finale "},
        {u" grupa ", u" group ", u" Gruppe "},
        {u"  bieg ", u"  heat ", u"  Lauf "},
        {u" grupa finałowa  bieg ", u" final group  heat ", u" Finalgruppe  Lauf "},
        {u" grupa finałowa  FINAŁ ", u" final group  FINAL ", u" Finalgruppe  FINALE "},
        // Detail window
        {u"Dane zawodnika", u"Competitor data", u"Teilnehmerdaten"},
        {u"nr okrazenia", u"lap no.", u"Runde Nr."},
        {u"Czas od startu", u"Time from start", u"Zeit ab Start"},
        {u"Czas okrązenia", u"Lap time", u"Rundenzeit"},
        {u"Rozwinięcie okna", u"Expand the window", u"Fenster erweitern"},
        {u"Zwinięcie okna", u"Collapse the window", u"Fenster verkleinern"},
        {u"Zamknij okno bez zapisu", u"Close the window without saving", u"Fenster schließen ohne Speichern"},
        {u"Wyswietl czasy biegu 1", u"Show the times of heat 1", u"Zeiten von Lauf 1 anzeigen"},
        {u"Wyswietl czasy biegu 2", u"Show the times of heat 2", u"Zeiten von Lauf 2 anzeigen"},
        {u"Wyświetl czasy biegu 3", u"Show the times of heat 3", u"Zeiten von Lauf 3 anzeigen"},
        {u"Wyświetl czasy biegu 4", u"Show the times of heat 4", u"Zeiten von Lauf 4 anzeigen"},
        {u"Drukuj czasy okrążeń wybranego biegu", u"Print the lap times of the chosen heat", u"Rundenzeiten des gewählten Laufs drucken"},
        {u"Podgląd wydruku", u"Print preview", u"Druckvorschau"},
        {u"dyskw", u"disq", u"disq"},
        {u" bieg ", u" heat ", u" Lauf "},
        {u" bieg finał", u" final", u" Finale"},
        {u" Punkty", u" Points", u" Punkte"},
        {u"   nr- ", u"   no. ", u"   Nr. "},
        {u"     grupa finałowa", u"     final group", u"     Finalgruppe"},
        {u"     grupa- ", u"     group ", u"     Gruppe "},
        // Print window
        {u"Drukowanie", u"Printing", u"Drucken"},
        {u"Drukuj zestawienie przed finałem", u"Print the list before the final", u"Liste vor dem Finale drucken"},
        {u"Właściwości drukowania...", u"Printer properties...", u"Druckereigenschaften..."},
        {u"Podgląd", u"Preview", u"Vorschau"},
        {u"Przyciski pokazują wydruk w podglądzie", u"The buttons show the printout in a preview", u"Die Knöpfe zeigen den Ausdruck in der Vorschau"},
        {u"Drukuje listę startową grupy", u"Prints the start list of the group", u"Druckt die Startliste der Gruppe"},
        {u"Drukuje wyniki biegu ", u"Prints the results of heat ", u"Druckt die Ergebnisse von Lauf "},
        {u"Drukuje wyniki biegu finałowego", u"Prints the results of the final", u"Druckt die Ergebnisse des Finales"},
        {u"Drukuje zestawienie wszystkich biegów grupy", u"Prints the summary of all heats of the group", u"Druckt die Übersicht aller Läufe der Gruppe"},
        {u"Drukuje zestawienie wyników przed finałem", u"Prints the list of results before the final", u"Druckt die Ergebnisliste vor dem Finale"},
        {u"Wybór drukarki i jej ustawień", u"Choose the printer and its settings", u"Drucker und seine Einstellungen wählen"},
        {u"Zamyka okno bez drukowania (Esc)", u"Closes the window without printing (Esc)", u"Schließt das Fenster ohne Drucken (Esc)"},
        {u"Czyści wszystkie wiersze komentarza", u"Clears all comment lines", u"Löscht alle Kommentarzeilen"},
        {u"Wydruk normalnej wielkości, z komentarzem", u"Printout of normal size, with the comment", u"Ausdruck in normaler Größe, mit Kommentar"},
        {u"Wydruk pomniejszony, bez komentarza", u"Reduced printout, without the comment", u"Verkleinerter Ausdruck, ohne Kommentar"},
        {u"   Brak zainstalowanej drukarki.   \r\n\r\n Czy zapisać wydruk do pliku PDF ? ",
         u"   No printer is installed.   \r\n\r\n Save the printout as a PDF file ? ",
         u"   Kein Drucker installiert.   \r\n\r\n Ausdruck als PDF-Datei speichern ? "},
        {u"   Błąd drukowania   \r\n\r\n ", u"   Printing failed   \r\n\r\n ", u"   Druckfehler   \r\n\r\n "},
        {u"   Plik już istnieje:   \r\n ", u"   The file already exists:   \r\n ", u"   Die Datei existiert bereits:   \r\n "},
        {u" \r\n\r\n Czy zastąpić go nowym wydrukiem ? ", u" \r\n\r\n Replace it with the new printout ? ", u" \r\n\r\n Durch den neuen Ausdruck ersetzen ? "},
        {u"   Tego pliku nie można zastąpić wydrukiem:   \r\n ", u"   This file cannot be replaced by a printout:   \r\n ", u"   Diese Datei kann nicht durch einen Ausdruck ersetzt werden:   \r\n "},
        {u" \r\n\r\n To plik wyników lub konfiguracji. Wybierz inną nazwę. ",
         u" \r\n\r\n It is the results or the configuration file. Choose another name. ",
         u" \r\n\r\n Das ist die Ergebnis- oder Konfigurationsdatei. Wählen Sie einen anderen Namen. "},
        {u"Powiększ", u"Zoom in", u"Vergrößern"},
        {u"Pomniejsz", u"Zoom out", u"Verkleinern"},
        {u"Drukuj", u"Print", u"Drucken"},
        {u"Zapisz jako PDF", u"Save as PDF", u"Als PDF speichern"},
        {u"Zamknij", u"Close", u"Schließen"},
        {u"Zapisz wydruk jako PDF", u"Save the printout as PDF", u"Ausdruck als PDF speichern"},
        {u"Pliki PDF (*.pdf)", u"PDF files (*.pdf)", u"PDF-Dateien (*.pdf)"},
        {u"Zapisano wydruk", u"Printout saved", u"Ausdruck gespeichert"},
        {u"Wydruk zapisano w pliku\n", u"The printout was saved in the file\n", u"Der Ausdruck wurde gespeichert in der Datei\n"},
        {u"Cała strona", u"Whole page", u"Ganze Seite"},
        {u"Właściwości drukowania", u"Printer properties", u"Druckereigenschaften"},
        {u"Strona WWW", u"Web page", u"Webseite"},
        {u"Zapisuje stronę WWW z wynikami klasy w wybranym folderze", u"Writes the web page of the class's results into the chosen folder", u"Schreibt die Ergebnis-Webseite der Klasse in den gewählten Ordner"},
        {u"Folder strony WWW", u"Folder of the web page", u"Ordner der Webseite"},
        {u"Strona WWW z wynikami zapisana w folderze\r\n", u"The results web page was written into the folder\r\n", u"Die Ergebnis-Webseite wurde geschrieben in den Ordner\r\n"},
        {u"Strona WWW nie została zapisana.\r\n", u"The web page was not written.\r\n", u"Die Webseite wurde nicht geschrieben.\r\n"},
        // Reports, beside the numbered print texts
        {u" grupa finałowa  ", u" final group  ", u" Finalgruppe  "},
        {u" lista przed finałem", u" list before the final", u" Liste vor dem Finale"},
        {u"Miejsce", u"Place", u"Platz"},
        // Names suggested for saved reports
        {u"final", u"final", u"Finale"},
        {u"grupa", u"group", u"Gruppe"},
        {u"lista_startowa_", u"start_list_", u"Startliste_"},
        {u"_bieg", u"_heat", u"_Lauf"},
        {u"zestawienie_", u"summary_", u"Uebersicht_"},
        {u"lista_przed_finalem", u"list_before_final", u"Liste_vor_Finale"},
        {u"okrazenia_", u"laps_", u"Runden_"},
        {u"analiza_", u"analysis_", u"Analyse_"},
        {u"_nr", u"_no", u"_Nr"},
        // Message dialogs
        {u"Ostrzeżenie", u"Warning", u"Warnung"},
        {u"Błąd", u"Error", u"Fehler"},
        {u"Potwierdzenie", u"Confirmation", u"Bestätigung"},
        {u"Tak", u"Yes", u"Ja"},
        {u"Nie", u"No", u"Nein"},
        // Files
        {u"  BRAK ZBIORU KONFIGURACYJNEGO ", u"  CONFIGURATION FILE MISSING ", u"  KONFIGURATIONSDATEI FEHLT "},
        {u"           lub błąd tego zbioru    ", u"           or the file is faulty    ", u"           oder die Datei ist fehlerhaft    "},
        {u"Blad odczytu ", u"Read error ", u"Lesefehler "},
        {u" Błęd rozszeżenia pliku ", u" Wrong file extension ", u" Falsche Dateiendung "},
        {u" Dane z pliku nie są wczytane. ", u" The data of the file were not read. ", u" Die Daten der Datei wurden nicht gelesen. "},
    };
    // clang-format on
    return table;
}

namespace {

// A text of the tables as it stands there, not copied: a page asks for hundreds.
QString tableText(const char16_t *text) {
    // The string refers to the characters of the literal and does not own them. That holds only
    // while the array outlives the string and its copies, which is true of literals but not of a
    // local buffer. Changing such a string later makes Qt copy the characters first, so the table
    // is never written to. The length is found by walking to the terminating zero, hence the
    // pointer must not be null and the text ends at its first zero character.
    return QString::fromRawData(reinterpret_cast<const QChar *>(text),
                                qsizetype(std::char_traits<char16_t>::length(text)));
}

} // namespace

// Picks a column without any lookup, so it works for a row of any table. The result borrows the
// characters through tableText; pass literals or other arrays that stay alive until the end, never
// text assembled at run time. For the row "Tak", "Yes", "Ja", German gives "Ja" and None gives
// "Tak".
QString textOfRow(Language language, const char16_t *polish, const char16_t *english,
                  const char16_t *german) {
    switch (language) {
    case Language::English:
        return tableText(english);
    case Language::German:
        return tableText(german);
    case Language::None:
    case Language::Polish:
        break;
    }
    // None, Polish and any value without a return above end here, matching the fallback of
    // languageCode.
    return tableText(polish);
}

// Looks the text up by content, not by address, so the same words written as a literal in another
// source file find the same row. For example, German with u"Zamknij" finds the row "Zamknij",
// "Close", "Schließen" and returns the last. The text must match a row as a whole: a fragment
// already joined to a number or a name is not found, so translate the pieces first and join them
// afterwards.
QString textIn(Language language, const char16_t *polish) {
    // Polish needs no lookup, so a Polish text without a row goes unnoticed in this branch and
    // shows up only once another language is chosen. The characters are copied here, unlike those
    // of a translated text, because the pointer comes from the caller and nothing says how long
    // its array lives.
    if (language == Language::None || language == Language::Polish)
        return QString::fromUtf16(polish);
    // Built once, on the first call that needs a translation; C++ guarantees that the
    // initialisation of a local static runs a single time even when threads arrive together. The
    // initialiser calls fixedTexts, so the table is complete before the index is, and is destroyed
    // after it.
    static const QHash<QStringView, const TextEntry *> index = [] {
        // Neither keys nor values own anything: the keys view the Polish literals and the values
        // point into the static table. Both stay valid because the vector is const and its rows do
        // not move.
        QHash<QStringView, const TextEntry *> h;
        // The loop variable has to be a reference: with a copy of the row, the address stored
        // below would be that of a temporary gone after each pass. Should two rows have the same
        // Polish text, the later one replaces the earlier, so one Polish text can have only one
        // translation.
        for (const TextEntry &e : fixedTexts())
            h.insert(QStringView(e.polish), &e);
        return h;
    }();
    // For a key that is not present, value() returns a default-constructed value, here a null
    // pointer, and adds nothing to the index.
    const TextEntry *e = index.value(QStringView(polish));
    // Stops a debug build at a text that has no row, so that a forgotten entry is noticed during
    // development. In a build with QT_NO_DEBUG the check vanishes, and the test below returns the
    // Polish text instead of following a null pointer.
    Q_ASSERT_X(e, "textIn", "a fixed text without its translations");
    if (!e)
        return QString::fromUtf16(polish);
    // Hands over the row's own Polish pointer rather than the caller's, since textOfRow may return
    // a string that refers to the array it is given.
    return textOfRow(language, e->polish, e->english, e->german);
}

} // namespace qbx
