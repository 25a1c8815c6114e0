#pragma once

// The lines a running `qbxreport --watch` prints, one per round.

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <algorithm>

namespace qbxtest {

// The next line of a running watch, without its time; "<no line>" when none came in time.
inline QString nextWatchLine(QProcess &watch, int timeoutMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!watch.canReadLine() && clock.elapsed() < timeoutMs)
        watch.waitForReadyRead(int(std::max<qint64>(1, timeoutMs - clock.elapsed())));
    if (!watch.canReadLine())
        return QStringLiteral("<no line>");
    const QString line = QString::fromUtf8(watch.readLine()).chopped(1);
    static const QRegularExpression timed(QStringLiteral(R"(^\d\d:\d\d:\d\d (.*)$)"));
    const QRegularExpressionMatch m = timed.match(line);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<untimed> ") + line;
}

} // namespace qbxtest
