#pragma once

// What a printed PDF says, as pdftotext lays it out, for tests that check the page text.

#include <QProcess>
#include <QString>

namespace qbxtest {

inline QString pdfText(const QString &pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace qbxtest
