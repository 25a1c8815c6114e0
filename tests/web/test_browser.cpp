/*
 * Tests the results site from outside, by running qbxreport and reading back the pages it writes.
 * Both test classes follow one path: a simulated class is encoded to bytes, written into a
 * temporary folder, given to the command, and the pages are parsed by readsite.py. One class dumps
 * pages from headless Chromium and compares the parsed DOM with the parsed file. The other runs
 * the command with arguments it must refuse, then as a watching process whose reported lines pace
 * the test: the site is read after a line has arrived.
 */
#include "classdata.h"
#include "config.h"
#include "generator.h"
#include "qbxreportrun.h"
#include "siteread.h"
#include "testmain.h"
#include "watchline.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace qbx;
using qbxtest::nextWatchLine;
using qbxtest::qbxreport;
using qbxtest::readPages;
using qbxtest::renderInChromium;
using qbxtest::Run;
using qbxtest::sitePages;

namespace {

// Returns the encoded file as bytes, so a test can write it under the name it needs or keep two
// versions side by side. Unless complete is passed as true, the simulated class is asked for as
// not complete.
QByteArray classBytes(WorkMode mode, std::uint32_t seed, int groups, bool complete = false) {
    gen::SimulationOptions options;
    options.qualifyingGroups = groups;
    options.complete = complete;
    return gen::encodeResultsFile(gen::simulateClass(mode, seed, options));
}

// Hidden entries are included so that .qbxsite and any leftover dot file show up, and the order is
// by name, so two listings can be compared directly. It sees names alone: a file whose content
// changed looks the same here.
QStringList namesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The tables of every page of a site by file name: what a reader of the site gets.
std::map<QString, QJsonArray> tablesOfSite(const QString &folder) {
    // readPages keys its answer by full path. Cutting the keys to file names lets two sites in
    // different folders compare equal with ==. If readsite.py gives no usable JSON the map is
    // empty, which a caller must rule out before comparing two maps.
    std::map<QString, QJsonArray> tables;
    const QJsonObject pages = readPages(sitePages(folder), true);
    for (auto it = pages.begin(); it != pages.end(); ++it)
        tables[QFileInfo(it.key()).fileName()] = it.value().toObject().value("tables").toArray();
    return tables;
}

} // namespace

// The pages in a real browser: they load without errors and show the tables they hold.
class TestSiteBrowser : public QObject {
    Q_OBJECT

private slots:
    void pagesRender_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("pages");
        // The names must be pages that the class simulated in pagesRender really has, with seed
        // 21, three groups and complete set, because the test fails on a page that does not exist.
        QTest::newRow("V") << int(ModeV)
                           << QStringList{"index.html", "group-1.html", "before-final.html",
                                          "competitor-1-1.html"};
        QTest::newRow("H") << int(ModeH)
                           << QStringList{"group-0.html", "group-1.html", "competitor-1-2.html"};
    }
    // Parses each page twice, as the file written and as the DOM that Chromium dumps after loading
    // it, and wants the same tables, links and title from both. Markup that the browser repairs or
    // moves would make the two differ.
    void pagesRender() {
        QFETCH(int, mode);
        QFETCH(QStringList, pages);
        QTemporaryDir dir;
        const QString file = dir.filePath(gen::sampleFileName(WorkMode(mode)));
        QVERIFY(gen::writeFile(file, classBytes(WorkMode(mode), 21, 3, true)));
        const QString site = dir.filePath("site");
        // The temporary folder holds no none.da0, so this run gets no settings from the
        // configuration it is pointed to.
        const Run run = qbxreport({file, "--html", site, "--config", dir.filePath("none.da0")});
        QCOMPARE(run.exitCode, 0);
        for (const QString &name : pages) {
            const QString page = QDir(site).filePath(name);
            QVERIFY2(QFile::exists(page), qPrintable(name));
            const qbxtest::Rendered r = renderInChromium(page, dir.filePath(name + ".dom"));
            // ok covers the browser process alone: it finished in time with exit code 0. A page
            // with console messages or failed resources can still be ok, so errors is checked
            // separately.
            QVERIFY2(r.ok, qPrintable(name + ": " + r.errors));
            QVERIFY2(r.errors.isEmpty(), qPrintable(name + ": " + r.errors));
            const QJsonObject dom = readPages({r.dom}, false).value(r.dom).toObject();
            const QJsonObject written = readPages({page}, true).value(page).toObject();
            // Two empty table lists would compare equal below, so a page without tables has to
            // fail here; index.html is the one page allowed to have none.
            QVERIFY(!dom.value("tables").toArray().isEmpty() || name == "index.html");
            QCOMPARE(dom.value("tables").toArray(), written.value("tables").toArray());
            QCOMPARE(dom.value("links").toArray(), written.value("links").toArray());
            QCOMPARE(dom.value("title").toString(), written.value("title").toString());
        }
    }
};

// qbxreport --html: the site, its errors and its live rewriting.
class TestSiteCommand : public QObject {
    Q_OBJECT

private slots:
    // Refused arguments end with exit code 2, a folder that cannot be used with 1. The temporary
    // folder does not exist yet when these rows are built, so @dir stands for its path until
    // failures replaces it.
    void failures_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("folder is a file")
            << QStringList{"--html", "@dir/afile"} << 1 << "is not a folder";
        QTest::newRow("two actions")
            << QStringList{"--html", "@dir/s", "--all", "@dir/p"} << 2
            << "one of --list, --ranking, --stats, --report, --all, --html";
        QTest::newRow("no folder") << QStringList{"--html"} << 2 << "Missing value after '--html'";
        // The parent of the wanted folder is a plain file, so the folder cannot be made.
        QTest::newRow("cannot create")
            << QStringList{"--html", "@dir/afile/site"} << 1 << "Cannot use the folder";
    }
    void failures() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString file = dir.filePath("c.daV");
        QVERIFY(gen::writeFile(file, classBytes(ModeV, 3, 2)));
        QVERIFY(gen::writeFile(dir.filePath("afile"), "keep"));
        for (QString &a : arguments)
            a.replace("@dir", dir.path());
        // Taken after the setup and just before the run, so a folder or partial file left by the
        // refused command shows as a difference.
        const QStringList before = namesIn(dir.path());
        const Run run = qbxreport(QStringList{file} + arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(namesIn(dir.path()), before);
        // The list of names would not notice that afile had been overwritten, so its bytes are
        // checked too.
        QFile kept(dir.filePath("afile"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep"));
    }

    // A watch rewrites the site after every change of the file; the pages reload themselves.
    void watchKeepsTheSiteCurrent() {
        QTemporaryDir dir;
        const QDir d(dir.path());
        const QString file = d.filePath("class.daV"), site = d.filePath("site");
        const QString a = d.filePath("a.daV"), b = d.filePath("b.daV");
        // Five groups against two: going from a to b has to remove pages such as group-5.html as
        // well as rewrite others.
        QVERIFY(gen::writeFile(a, classBytes(ModeV, 41, 5)) &&
                gen::writeFile(b, classBytes(ModeV, 42, 2)));
        // What single runs write from each version.
        const auto single = [&](const QString &from, const QString &to) {
            // A failed run gives an empty map, which the check after both runs rejects, so it
            // cannot pass as a site without tables.
            return qbxreport({from, "--html", to}).exitCode == 0 ? tablesOfSite(to)
                                                                 : std::map<QString, QJsonArray>{};
        };
        const auto fromA = single(a, d.filePath("single-a"));
        const auto fromB = single(b, d.filePath("single-b"));
        QVERIFY(!fromA.empty() && !fromB.empty() && fromA != fromB);
        QVERIFY(fromA.count("group-5.html") && !fromB.count("group-5.html"));

        QVERIFY(QFile::copy(a, file));
        QProcess watch;
        watch.start(QStringLiteral(QBXREPORT),
                    {"--watch", file, "--html", site, "--watch-quiet-ms", "50"});
        QVERIFY(watch.waitForStarted());
        QVERIFY2(nextWatchLine(watch).startsWith("wrote "), "the first round");
        QVERIFY(tablesOfSite(site) == fromA);
        // QFile::copy does not overwrite an existing file, so the old version has to go before b
        // can take its place. The gap is also a case of its own: the site must stay as it was
        // while the class file is missing.
        QVERIFY(QFile::remove(file));
        QVERIFY(nextWatchLine(watch).endsWith("is missing; the outputs stay as they are"));
        QVERIFY(tablesOfSite(site) == fromA);
        QVERIFY(QFile::copy(b, file));
        const QString line = nextWatchLine(watch);
        QVERIFY2(line.contains("removed") && line.contains(site), qPrintable(line));
        QVERIFY(tablesOfSite(site) == fromB);
        // The comparisons with the single runs look at tables alone, so the reload interval of the
        // live pages needs this separate check.
        const QJsonObject pages = readPages(sitePages(site), true);
        for (const QJsonValue p : pages)
            QCOMPARE(p.toObject().value("refresh").toString(), "30");
        ::kill(pid_t(watch.processId()), SIGTERM);
        // SIGTERM has to end the watch in an orderly way: the process leaves by itself with exit
        // code 0 and has written nothing to standard error.
        QVERIFY(watch.waitForFinished(30000));
        QCOMPARE(watch.exitCode(), 0);
        QVERIFY(watch.readAllStandardError().isEmpty());
        // Nothing but the site's pages, its style sheet and its manifest.
        for (const QString &name : namesIn(site))
            QVERIFY2(name == ".qbxsite" || name.endsWith(".html") || name == "style.css",
                     qPrintable(name));
    }
};

QBX_TEST_CLASS(TestSiteBrowser)
QBX_TEST_CLASS(TestSiteCommand)

#include "test_browser.moc"
