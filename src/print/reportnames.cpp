/*
 * Builds each suggested name as the class part, an underscore, the words for the report and
 * ".pdf". The public name functions differ only in the words they hand to pdf(), which adds the
 * class. Only the class name is filtered through fileNamePart, so the translated words must
 * themselves suit a file name.
 */
#include "reportnames.h"

#include "pageframe.h"
#include "record.h"
#include "texts.h"

namespace qbx {

namespace {

// A class name with nothing usable, such as blanks or "/", comes back empty from fileNamePart; the
// fixed word keeps the file name from starting with the joining underscore.
QString classPart(const ClassData &c, int group) {
    const QString name = fileNamePart(classNameOf(c, group));
    return name.isEmpty() ? QStringLiteral("QBX") : name;
}

QString groupPart(int group, Language language) {
    return group == 0 ? textIn(language, u"final")
                      : textIn(language, u"grupa") + QString::number(group);
}

QString pdf(const ClassData &c, int group, const QString &rest) {
    return classPart(c, group) + u'_' + rest + QStringLiteral(".pdf");
}

} // namespace

QString fileNamePart(const QString &text) {
    QString part;
    const QString trimmed = text.trimmed();
    // A run of unsafe characters gives one underscore: "A / B" becomes "A_B".
    for (const QChar c : trimmed) {
        const bool unsafe = c.isSpace() || c.category() == QChar::Other_Control ||
                            QStringLiteral("/\\:*?\"<>|").contains(c);
        if (!unsafe)
            part += c;
        else if (!part.endsWith(u'_'))
            part += u'_';
    }
    // Both characters are tested in one loop because removing one can uncover the other: "._.a"
    // becomes "a".
    while (part.startsWith(u'.') || part.startsWith(u'_'))
        part.remove(0, 1);
    // Keeps the underscore added by pdf() from doubling.
    while (part.endsWith(u'_'))
        part.chop(1);
    return part;
}

QString startListFileName(const ClassData &c, int group, Language language) {
    return pdf(c, group, textIn(language, u"lista_startowa_") + groupPart(group, language));
}

QString heatResultsFileName(const ClassData &c, int group, int heat, Language language) {
    return pdf(c, group,
               groupPart(group, language) + textIn(language, u"_bieg") + QString::number(heat + 1));
}

QString finalResultsFileName(const ClassData &c, Language language) {
    return pdf(c, 0, textIn(language, u"final"));
}

QString summaryFileName(const ClassData &c, int group, Language language) {
    return pdf(c, group, textIn(language, u"zestawienie_") + groupPart(group, language));
}

QString beforeFinalFileName(const ClassData &c, Language language) {
    return pdf(c, 0, textIn(language, u"lista_przed_finalem"));
}

QString analysisFileName(const ClassData &c, int group, int heat, Language language) {
    return pdf(c, group,
               textIn(language, u"analiza_") + groupPart(group, language) +
                   textIn(language, u"_bieg") + QString::number(heat + 1));
}

QString lapSheetFileName(const ClassData &c, int group, int slot, int heat, Language language) {
    // Both indexes are checked before the record is read; an invalid group or slot gives start
    // number 0 in the name. Unlike in the two functions with a 0-based heat, the heat is printed
    // as given.
    const int startNo = validGroup(group) && validSlot(slot) ? c.groups[group][slot].startNo : 0;
    return pdf(c, group,
               textIn(language, u"okrazenia_") + groupPart(group, language) +
                   textIn(language, u"_nr") + QString::number(startNo) +
                   textIn(language, u"_bieg") + QString::number(heat));
}

} // namespace qbx
