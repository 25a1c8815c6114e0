#pragma once

#include <QStringList>
#include <QTextStream>

namespace qbx {

// Exit codes of qbxreport.
constexpr int exitOk = 0;
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

// Runs qbxreport with its arguments (arguments[0] is the program); `programDirectory`
// is where the configuration is looked for by default.
int runReportCommand(const QStringList &arguments, const QString &programDirectory,
                     QTextStream &out, QTextStream &err);

} // namespace qbx
