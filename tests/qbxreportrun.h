#pragma once

// One run of qbxreport (the QBXREPORT of the test's build) and what it said.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace qbxtest {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

inline Run qbxreport(const QStringList &arguments) {
    QProcess p;
    p.start(QStringLiteral(QBXREPORT), arguments);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace qbxtest
