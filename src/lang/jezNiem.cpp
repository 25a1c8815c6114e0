/*
 * Supplies the German wording for the windows and the printed reports. Window captions are written
 * as rows that name a target plus a component or an index, and captionsFrom turns them into
 * entries when the set is first asked for. Report texts stay zero-terminated UTF-16 literals found
 * by number. captionSet and printTexts pick these tables for Language::German, and printText
 * searches the report table in turn. Both tables mirror the Polish ones entry for entry, and
 * nothing falls back to Polish for a single entry, so a row added there needs its counterpart
 * here.
 */
#include "jezPol.h"

namespace qbx {

namespace {

// clang-format off
const std::vector<CaptionRow> rows = {
    {CaptionTarget::PrintWindow, "SpeedButton1", -1, u"Ergebnisse Lauf 1 drucken"},
    {CaptionTarget::PrintWindow, "SpeedButton2", -1, u"Ergebnisse Lauf 2 drucken"},
    {CaptionTarget::PrintWindow, "SpeedButton3", -1, u"Ergebnisse Lauf 3 drucken"},
    {CaptionTarget::PrintWindow, "SpeedButton4", -1, u"Ergebnisse Lauf 4 drucken"},
    {CaptionTarget::PrintWindow, "SpeedButton5", -1, u"Laufübersicht drucken"},
    {CaptionTarget::PrintWindow, "SpeedButton0", -1, u"Startliste drucken"},
    {CaptionTarget::PrintWindow, "SpeedButton10", -1, u"Ergebnisse FINALE drucken"},
    {CaptionTarget::PrintWindow, "SpeedButton15", -1, u"Schließen ohne Drucken"},
    {CaptionTarget::PrintWindow, "Button4", -1, u"Text löschen"},
    {CaptionTarget::PrintWindow, "GroupBox1", -1, u" Kommentar zum Ausdruck "},
    {CaptionTarget::PrintWindow, "GroupBox2", -1, u" Druckgröße "},
    {CaptionTarget::PrintWindow, "RadioButton1", -1, u"Normal   "},
    {CaptionTarget::PrintWindow, "RadioButton2", -1, u"  Klein     "},
    {CaptionTarget::ResultGridHeader, nullptr, 0, u"Platz"},
    {CaptionTarget::ResultGridHeader, nullptr, 1, u"Startnr."},
    {CaptionTarget::ResultGridHeader, nullptr, 2, u"Name"},
    {CaptionTarget::ResultGridHeader, nullptr, 3, u"Vorname"},
    {CaptionTarget::ResultGridHeader, nullptr, 5, u"Strafrunden"},
    {CaptionTarget::ResultGridHeader, nullptr, 6, u"Fahrzeit"},
    {CaptionTarget::ListGridHeader, nullptr, 0, u"Startnr."},
    {CaptionTarget::ListGridHeader, nullptr, 1, u"Name"},
    {CaptionTarget::ListGridHeader, nullptr, 2, u"Vorname"},
    {CaptionTarget::ListGridHeader, nullptr, 3, u"Lizenznr."},
    {CaptionTarget::ListGridHeader, nullptr, 4, u"Frequenz"},
    {CaptionTarget::ListGridHeader, nullptr, 5, u"Transponder"},
    {CaptionTarget::DetailLabels, nullptr, 0, u" Startnummer"},
    {CaptionTarget::DetailLabels, nullptr, 1, u" Name "},
    {CaptionTarget::DetailLabels, nullptr, 2, u" Vorname "},
    {CaptionTarget::DetailLabels, nullptr, 3, u" Lizenznr."},
    {CaptionTarget::DetailLabels, nullptr, 4, u" Benutzte Frequenz"},
    {CaptionTarget::DetailLabels, nullptr, 5, u" Frequenz 1"},
    {CaptionTarget::DetailLabels, nullptr, 6, u" Frequenz 2"},
    {CaptionTarget::DetailLabels, nullptr, 7, u" Frequenz 3"},
    {CaptionTarget::DetailLabels, nullptr, 8, u" Frequenz 4"},
    {CaptionTarget::DetailLabels, nullptr, 9, u" Benutzter Transponder"},
    {CaptionTarget::DetailLabels, nullptr, 10, u" Transponder 1"},
    {CaptionTarget::DetailLabels, nullptr, 11, u" Transponder 2"},
    {CaptionTarget::DetailLabels, nullptr, 12, u" Transponder 3"},
    {CaptionTarget::DetailLabels, nullptr, 14, u" Platz"},
    {CaptionTarget::DetailLabels, nullptr, 15, u" Runden"},
    {CaptionTarget::DetailLabels, nullptr, 16, u" Strafrunden"},
    {CaptionTarget::DetailLabels, nullptr, 17, u" Einfahrzeit"},
    {CaptionTarget::DetailLabels, nullptr, 18, u" Fahrzeit"},
    {CaptionTarget::DetailLabels, nullptr, 19, u" Beste Runde"},
};
// clang-format on

} // namespace

// The ids must match the Polish table exactly: an id absent here makes printText return its error
// text, not the Polish wording. Blanks inside the literals carry meaning. In 16 and 17 three of
// them hold the colon behind 35 characters, where the Polish line has it. 1061 ends in a blank
// because analysisTitle appends the group number directly, while 1062 ends without one because
// 1063 opens with it: heat index 0 gives "   Gruppe 2 Lauf 1" for group 2 and " Finalgruppe Lauf
// 1" for group 0.
const std::vector<PrintTextEntry> &germanPrintTexts() {
    // Each column-title line keeps the length and the word columns of the Polish one; the
    // words printed right-aligned in a row (1070, 1071) are no longer than the Polish ones.
    // clang-format off
    static const std::vector<PrintTextEntry> table = {
        {16, u"Datum und Uhrzeit des Laufstarts   :     ?"},
        {17, u"Datum und Uhrzeit des Laufstarts   : "},
        {30, u"   Rundenzeiten"},
        {1001, u" Start  Name               Vorname                Lizenz-         Frequenz               Transponder "},
        {1002, u"Nr.                                              nummer                                              "},
        {1005, u"Platz                                            Lizenz-     Start   Runden  Straf-    Fahr-      Einfahr-"},
        {1006, u"       Name               Vorname               nummer       Nr.             runden    zeit       zeit    "},
        {1007, u"                                                                                      m   s  ms   m  s  ms"},
        {1010, u"Platz                                            Lizenz-     Start   Punkte                    "},
        {1011, u"       Name               Vorname               nummer       Nr.                               "},
        {1012, u"                                                                                               "},
        {1013, u"Platz                                            Lizenz-     Start  Punkte  Runden/    Fahr-     Beste     "},
        {1014, u"       Name               Vorname               nummer       Nr.            Strafr.    zeit      Runde     "},
        {1015, u"                                                                                      m   s  ms   m  s  ms "},
        {1020, u"              Teilnehmer                                      Lauf 1              Lauf 2              Lauf 3              Lauf 4              Ergebnis     "},
        {1021, u"                                        Lizenz-   Start  Punkte     Fahr-    Punkte     Fahr-    Punkte     Fahr-    Punkte     Fahr-         Punkte       "},
        {1022, u"           Name, Vorname               nummer      Nr.              zeit                zeit                zeit                zeit                       "},
        {1023, u"                                                                  m   s  ms           m   s  ms           m   s  ms           m   s  ms                    "},
        {1024, u"                                        Lizenz-   Start  Runden     Fahr-    Runden     Fahr-    Runden     Fahr-    Runden     Fahr-    Runden     Fahr-  "},
        {1025, u"           Name, Vorname               nummer      Nr.              zeit                zeit                zeit                zeit                zeit   "},
        {1026, u"                                                                  m   s  ms           m   s  ms           m   s  ms           m   s  ms           m   s  ms"},
        {1030, u"      Platz                                   Lizenz-   Gruppe  Bester     Punkte      Beste          "},
        {1031, u" Nr.        Name            Vorname           nummer            Lauf                   Rundenzeit     "},
        {1032, u"                                                                                       m   s  ms      "},
        {1033, u"     Platz                                    Lizenz-   Gruppe  Bester Runden Straf-   Fahr-      Einfahr- "},
        {1034, u" Nr.        Name            Vorname           nummer            Lauf          runden   zeit       zeit     "},
        {1035, u"                                                                                     m   s  ms   m   s  ms "},
        {1040, u"   Runden-     Zeit          Runden-        Runden-     Zeit         Runden-         Runden-     Zeit          Runden-   "},
        {1041, u" nummer      ab Start        zeit         nummer      ab Start       zeit          nummer      ab Start        zeit      "},
        {1060, u"Unterschrift des Schiedsrichters"},
        {1061, u"   Gruppe "},
        {1062, u" Finalgruppe"},
        {1063, u" Lauf "},
        {1065, u"   FINALE  Ergebnisse"},
        {1066, u"   FINALE     Startliste"},
        {1067, u"   Startliste"},
        {1068, u"  Ergebnisse"},
        {1070, u"disqualifiziert"},
        {1071, u"disqual."},
    };
    // clang-format on
    return table;
}

// The entries come out in the order of the rows above, with the same targets, components and
// indices as the Polish set. Both sets leave out column 4 of the results header and row 13 of the
// detail labels, so a change of language addresses the same cells. Component names are plain
// strings that the compiler cannot check, so a misspelt one still builds; copy them from the
// Polish rows. An index belongs to its target: 5 is "Strafrunden" in the results header but
// "Transponder" in the competitor list.
const std::vector<CaptionEntry> &germanCaptionSet() {
    // Built on the first call and kept, so the conversion to QString happens once; the language
    // guarantees that concurrent first calls still build it only once. The rows are a
    // namespace-scope vector filled during static initialisation, whose order between source files
    // is not fixed. Call this therefore only once that phase is over, not from the initialiser of
    // a global in another file. The print text table has no such condition, since it is a static
    // inside its own function.
    static const std::vector<CaptionEntry> set = captionsFrom(rows);
    // The reference stays valid until the statics are destroyed at program exit, so a caller may
    // keep it without copying the set. The set is const and is not rebuilt: a changed caption has
    // to be made in the rows.
    return set;
}

} // namespace qbx
