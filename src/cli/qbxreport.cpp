#include "codepage.h"
#include "reportcli.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qbxreport"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!qbx::codePageAvailable()) {
        err << "qbxreport: " << qbx::codePageFailureText() << Qt::endl;
        return qbx::exitFailure;
    }
    return qbx::runReportCommand(QCoreApplication::arguments(),
                                 QCoreApplication::applicationDirPath(), out, err);
}
