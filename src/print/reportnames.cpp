#include "reportnames.h"

#include "pageframe.h"
#include "record.h"

namespace qbx {

namespace {

QString classPart(int group) {
    const QString name = fileNamePart(classNameOf(group));
    return name.isEmpty() ? QStringLiteral("QBX") : name;
}

QString groupPart(int group) {
    return group == 0 ? QStringLiteral("final") : QStringLiteral("grupa%1").arg(group);
}

QString pdf(int group, const QString &rest) {
    return classPart(group) + u'_' + rest + QStringLiteral(".pdf");
}

} // namespace

QString fileNamePart(const QString &text) {
    QString part;
    for (const QChar c : text.trimmed()) {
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

QString startListFileName(int group) {
    return pdf(group, QStringLiteral("lista_startowa_") + groupPart(group));
}

QString heatResultsFileName(int group, int heat) {
    return pdf(group, groupPart(group) + QStringLiteral("_bieg%1").arg(heat + 1));
}

QString finalResultsFileName() {
    return pdf(0, QStringLiteral("final"));
}

QString summaryFileName(int group) {
    return pdf(group, QStringLiteral("zestawienie_") + groupPart(group));
}

QString beforeFinalFileName() {
    return pdf(0, QStringLiteral("lista_przed_finalem"));
}

QString lapSheetFileName(int group, int slot, int heat) {
    const int startNo = validGroup(group) && validSlot(slot) ? groups[group][slot].startNo : 0;
    return pdf(
        group,
        QStringLiteral("okrazenia_%1_nr%2_bieg%3").arg(groupPart(group)).arg(startNo).arg(heat));
}

} // namespace qbx
