#include "reportnames.h"

#include "pageframe.h"
#include "record.h"

namespace qbx {

namespace {

QString classPart(const ClassData &c, int group) {
    const QString name = fileNamePart(classNameOf(c, group));
    return name.isEmpty() ? QStringLiteral("QBX") : name;
}

QString groupPart(int group) {
    return group == 0 ? QStringLiteral("final") : QStringLiteral("grupa%1").arg(group);
}

QString pdf(const ClassData &c, int group, const QString &rest) {
    return classPart(c, group) + u'_' + rest + QStringLiteral(".pdf");
}

} // namespace

QString fileNamePart(const QString &text) {
    QString part;
    const QString trimmed = text.trimmed();
    for (const QChar c : trimmed) {
        const bool unsafe = c.isSpace() || c.category() == QChar::Other_Control ||
                            QStringLiteral("/\\:*?\"<>|").contains(c);
        if (!unsafe)
            part += c;
        else if (!part.endsWith(u'_'))
            part += u'_';
    }
    while (part.startsWith(u'.') || part.startsWith(u'_'))
        part.remove(0, 1);
    while (part.endsWith(u'_'))
        part.chop(1);
    return part;
}

QString startListFileName(const ClassData &c, int group) {
    return pdf(c, group, QStringLiteral("lista_startowa_") + groupPart(group));
}

QString heatResultsFileName(const ClassData &c, int group, int heat) {
    return pdf(c, group, groupPart(group) + QStringLiteral("_bieg%1").arg(heat + 1));
}

QString finalResultsFileName(const ClassData &c) {
    return pdf(c, 0, QStringLiteral("final"));
}

QString summaryFileName(const ClassData &c, int group) {
    return pdf(c, group, QStringLiteral("zestawienie_") + groupPart(group));
}

QString beforeFinalFileName(const ClassData &c) {
    return pdf(c, 0, QStringLiteral("lista_przed_finalem"));
}

QString analysisFileName(const ClassData &c, int group, int heat) {
    return pdf(c, group,
               QStringLiteral("analiza_") + groupPart(group) +
                   QStringLiteral("_bieg%1").arg(heat + 1));
}

QString lapSheetFileName(const ClassData &c, int group, int slot, int heat) {
    const int startNo = validGroup(group) && validSlot(slot) ? c.groups[group][slot].startNo : 0;
    return pdf(
        c, group,
        QStringLiteral("okrazenia_%1_nr%2_bieg%3").arg(groupPart(group)).arg(startNo).arg(heat));
}

} // namespace qbx
