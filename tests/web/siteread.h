#pragma once

// Reading the results site back: html5lib's strict parser through readsite.py, and Chromium's
// rendered DOM.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace qbxtest {

// What readsite.py makes of `files`, by path; `strict` for the pages as written, else for
// DOMs Chromium dumped.
inline QJsonObject readPages(const QStringList &files, bool strict, QString *error = nullptr) {
    QProcess p;
    p.start(QStringLiteral(QBX_PYTHON),
            QStringList{QStringLiteral(QBX_READSITE),
                        strict ? QStringLiteral("strict") : QStringLiteral("dom")} +
                files);
    p.waitForFinished(120000);
    const QByteArray out = p.readAllStandardOutput();
    if (error && (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0))
        *error = QString::fromUtf8(p.readAllStandardError());
    return QJsonDocument::fromJson(out).object();
}

inline QStringList sitePages(const QString &folder) {
    QStringList pages;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files))
        pages << QDir(folder).filePath(name);
    return pages;
}

struct Rendered {
    QString dom;    // the file the DOM went to
    QString errors; // what Chromium said of the page's loading and console
    bool ok = false;
};

// The page as headless Chromium renders it, its DOM dumped into `domFile`.
inline Rendered renderInChromium(const QString &page, const QString &domFile) {
    QProcess p;
    p.setProgram(QStringLiteral(QBX_CHROMIUM));
    p.setArguments({QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                    QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                    QStringLiteral("--disable-extensions"),
                    QStringLiteral("--enable-logging=stderr"), QStringLiteral("--v=0"),
                    QStringLiteral("--user-data-dir=") + domFile + QStringLiteral(".profile"),
                    QStringLiteral("--dump-dom"),
                    QStringLiteral("file://") + QDir(page).absolutePath()});
    p.start();
    Rendered r;
    r.dom = domFile;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.errors = QStringLiteral("chromium did not finish");
        return r;
    }
    QFile out(domFile);
    if (out.open(QIODevice::WriteOnly))
        out.write(p.readAllStandardOutput());
    out.close();
    // The page's own failures: a resource that does not load, a console message, a script.
    QStringList problems;
    for (const QString &line : QString::fromUtf8(p.readAllStandardError()).split(u'\n'))
        if (line.contains(QLatin1String("CONSOLE")) || line.contains(QLatin1String("Uncaught")) ||
            line.contains(QLatin1String("Failed to load")) ||
            line.contains(QLatin1String("net::ERR_")))
            problems << line;
    r.errors = problems.join(u'\n');
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    QDir(domFile + QStringLiteral(".profile")).removeRecursively();
    return r;
}

} // namespace qbxtest
