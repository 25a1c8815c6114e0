/*
 * Tests the building and writing of the site in this process, without the command. TestSitePages
 * simulates a class, loads or decodes it, builds its pages, and compares what html5lib reads from
 * them with what the print functions draw on a recording canvas and with the lap lists and
 * statistics computed from the same class. TestSiteWriter hands ready page sets to writeSite and
 * checks the folder before and after, for writes that succeed and writes that must fail. Tests
 * work in temporary folders of their own and share just the transponder names, which are read
 * once.
 */
#include "classdata.h"
#include "codepage.h"
#include "config.h"
#include "detailview.h"
#include "fixtures.h"
#include "generator.h"
#include "lapstats.h"
#include "listboard.h"
#include "offered.h"
#include "ranking.h"
#include "recordingcanvas.h"
#include "reports.h"
#include "site.h"
#include "siteread.h"
#include "sitewriter.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <functional>
#include <map>

#include <sys/resource.h>
#include <unistd.h>

using namespace qbx;
using qbxtest::readPages;
using qbxtest::renderInChromium;
using qbxtest::sitePages;

namespace {

// With a multiple of 12 here rowCharDots comes out whole: a 10-point Courier character is 6 points
// wide, and 600 * 6 / 72 gives exactly 50 dots. A rounded width would shift words further the
// later they stand in a text.
constexpr int recordingDpi = 600;
constexpr int rowCharDots = recordingDpi * 6 / 72; // a 10-point Courier character

// The rows a report prints: per line of the table, its words from left to right, as the page
// shows them (every text drawn in the bold 10-point row font, cut at its blanks).
std::vector<QStringList> printedRows(const std::function<bool(PageCanvas &)> &print) {
    // Nothing is printed; the canvas keeps a list of drawing operations, and the rows are put
    // together from the texts and positions in it.
    RecordingCanvas canvas(recordingDpi);
    std::vector<QStringList> rows;
    // A print function that returns false yields no rows, so the comparison fails for any table
    // that has some.
    if (!print(canvas))
        return rows;
    // The map sorts by page and then by height, so walking it gives the lines in reading order,
    // whatever order the report drew them in. Without the page in the key, lines at the same
    // height on two pages would merge.
    std::map<std::pair<int, int>, std::vector<std::pair<int, QString>>> lines; // (page, y)
    int page = 0;
    for (const CanvasOp &op : canvas.ops()) {
        if (op.kind == CanvasOp::NewPage)
            ++page;
        if (op.kind != CanvasOp::Text || op.points != 10 || !op.bold)
            continue;
        static const QRegularExpression word(QStringLiteral("\\S+"));
        // Gives each word its own position, so texts drawn in separate calls can be merged on one
        // line. In a text at x 1000 that reads "Jan  Kot", the second word starts at character 5
        // and so lies at 1000 + 5 * 50 = 1250.
        for (const QRegularExpressionMatch &m : word.globalMatch(op.text))
            lines[{page, op.y1}].emplace_back(op.x1 + int(m.capturedStart()) * rowCharDots,
                                              m.captured());
    }
    // Cells may be drawn in any order, so the words are put from left to right here. The stable
    // sort keeps the drawing order of words at the same position.
    for (auto &[where, words] : lines) {
        std::stable_sort(words.begin(), words.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        QStringList row;
        for (const auto &[x, w] : words)
            row << w;
        rows.push_back(row);
    }
    return rows;
}

// Flattens a table row to the form printedRows gives, so the two can be compared without regard to
// column borders: the cells "Kot Jan", "" and "PL-1" become Kot, Jan, PL-1. An empty cell leaves
// no trace, which is why compare counts the cells separately.
QStringList words(const QJsonArray &cells) {
    QStringList all;
    for (const QJsonValue cell : cells)
        all << cell.toString().split(u' ', Qt::SkipEmptyParts);
    return all;
}

// Lays out one row a line, so the message of a failed comparison shows both tables in readable
// form.
QString dump(const std::vector<QStringList> &rows) {
    QStringList lines;
    for (const QStringList &r : rows)
        lines << r.join(u' ');
    return lines.join(u'\n');
}

// Sends the simulated class through a real file, so the tests get it from loadClass, with a path
// they can hand on to the site writer. The result is null when the file cannot be written, so
// callers check it before use.
std::shared_ptr<const ClassData> loadedClass(const QString &folder, WorkMode mode,
                                             std::uint32_t seed, int groups, bool complete) {
    gen::SimulationOptions options;
    options.qualifyingGroups = groups;
    options.complete = complete;
    const QString path = QDir(folder).filePath(QStringLiteral("class") + gen::sampleFileName(mode));
    if (!gen::writeFile(path, gen::encodeResultsFile(gen::simulateClass(mode, seed, options))))
        return nullptr;
    return loadClass(path).data;
}

// The transponder names of the sample configuration, as the viewer reads them.
QStringList transponders() {
    // The lambda runs on the first call and its result serves the rest of the process. The names
    // are held in memory, so the temporary folder may go when the lambda returns. A failed write
    // leaves the list empty for all later callers too.
    static const QStringList names = [] {
        QTemporaryDir dir;
        const QString path = dir.filePath(configFileName());
        if (!gen::writeFile(path, gen::encodeConfig(gen::sampleConfig())))
            return QStringList();
        return readConfigurationFile(path).configuration.transponders;
    }();
    return names;
}

// The folder must be the same string that was given to sitePages, since the full path is the key.
// A page that is not there gives an empty array instead of an error, and a loop over it checks
// nothing, so callers compare the collected names with an expected list afterwards.
QJsonArray tablesOf(const QJsonObject &pages, const QString &folder, const QString &name) {
    return pages.value(QDir(folder).filePath(name)).toObject().value("tables").toArray();
}

// Hidden names are listed as well, so the manifest .qbxsite and leftover temporary files count as
// content of the folder.
QStringList namesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A file that cannot be opened and an empty file both give empty bytes. Where the difference
// matters, the name has to be checked as well, as snapshot does by keeping names as keys.
QByteArray contents(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The shared rows of the tests that compare a site with its class. They vary the mode, the number
// of groups and whether the class is complete, because these decide which pages, heats and final
// tables exist. The H rows ask for no qualifying groups.
void addClasses() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("groups");
    QTest::addColumn<bool>("complete");
    QTest::newRow("V, 6 groups, running") << int(ModeV) << 1 << 6 << false;
    QTest::newRow("V, 3 groups, complete") << int(ModeV) << 5 << 3 << true;
    QTest::newRow("V, 1 group, complete") << int(ModeV) << 9 << 1 << true;
    QTest::newRow("O, 4 groups, running") << int(ModeO) << 2 << 4 << false;
    QTest::newRow("O, 6 groups, complete") << int(ModeO) << 6 << 6 << true;
    QTest::newRow("H, running") << int(ModeH) << 3 << 0 << false;
    QTest::newRow("H, complete") << int(ModeH) << 7 << 0 << true;
}

} // namespace

// The pages as others read them: strict HTML5, the reports' rows in fixed tables.
class TestSitePages : public QObject {
    Q_OBJECT

private slots:
    void tablesMatchTheReports_data() { addClasses(); }
    // Works out from the class which pages and tables must exist, then compares the site with that
    // in both directions: a missing page fails and so does an extra one. The contents are held
    // against the print functions, so a change to a report that is not made on the site shows up
    // here.
    void tablesMatchTheReports() {
        QFETCH(int, mode);
        QFETCH(int, seed);
        QFETCH(int, groups);
        QFETCH(bool, complete);
        QTemporaryDir dir;
        const auto c =
            loadedClass(dir.path(), WorkMode(mode), std::uint32_t(seed), groups, complete);
        QVERIFY(c);
        // The class file lies beside this folder, not in it, so a listing of the site holds just
        // what the writer put there.
        const QString site = dir.filePath("site");
        SiteOptions options;
        // The same names go to the printed start list and the detail view below; with a different
        // list the transponder columns would not match.
        options.transponders = transponders();
        const SiteWriteResult written = writeClassSite(*c, options, site, {c->path});
        QVERIFY2(written.ok, qPrintable(written.error));
        QString error;
        const QJsonObject pages = readPages(sitePages(site), true, &error);
        // The loops below would pass without checking anything if no page were read, so an empty
        // result fails here with what readsite.py wrote to standard error.
        QVERIFY2(!pages.isEmpty(), qPrintable(error));

        // Every page: strict HTML5 in Polish for phones, only the site's own files, no script.
        const QStringList files = namesIn(site);
        for (auto it = pages.begin(); it != pages.end(); ++it) {
            const QJsonObject p = it.value().toObject();
            // isNull is true for a null that is really there; a missing key gives an undefined
            // value, for which it is false. The reader therefore has to report error, and refresh
            // below, as an explicit null.
            QVERIFY2(p.value("error").isNull(),
                     qPrintable(it.key() + ": " + p.value("error").toString()));
            QCOMPARE(p.value("lang").toString(), "pl");
            QVERIFY(p.value("viewport").toBool() && p.value("charset").toBool());
            QCOMPARE(p.value("scripts").toInt(), 0);
            QVERIFY(p.value("refresh").isNull());
            QCOMPARE(p.value("stylesheets").toArray(), QJsonArray{"style.css"});
            // The link text must equal a name in the folder, so an outside address, a path or a
            // link to a page that was not written fails.
            for (const QJsonValue href : p.value("links").toArray())
                QVERIFY2(files.contains(href.toString()), qPrintable(href.toString()));
        }

        const PrintSettings settings;
        // Compares one table of the site with the printed rows, then checks that the link in a row
        // leads to the competitor the row is about. QCOMPARE and QVERIFY return from this lambda
        // alone, so the calling loop has to ask whether the test has failed.
        const auto compare = [&](const QJsonObject &table, const std::vector<QStringList> &printed,
                                 const QString &what) {
            const QJsonArray rows = table.value("rows").toArray();
            const qsizetype columns = table.value("head").toArray().at(0).toArray().size();
            std::vector<QStringList> shown;
            for (const QJsonValue row : rows) {
                // The flattened words cannot show a missing or extra cell, so each row must have
                // as many cells as the heading.
                QCOMPARE(row.toArray().size(), columns);
                shown.push_back(words(row.toArray()));
            }
            QVERIFY2(shown == printed,
                     qPrintable(what + "\nsite:\n" + dump(shown) + "\nprinted:\n" + dump(printed)));
            // The columns hold what their titles say: the start number is the slot that the
            // name's link leads to.
            const QStringList head =
                QVariant(table.value("head").toArray().at(0).toArray().toVariantList())
                    .toStringList();
            // indexOf gives -1 for a table without this column. Then the form of the link is still
            // checked, but there is no number to compare it with. The names column has to be there
            // in every table compared.
            const qsizetype startColumn = head.indexOf(QStringLiteral("Nr start."));
            const qsizetype namesColumn = head.indexOf(QStringLiteral("Nazwisko i imię"));
            QVERIFY2(namesColumn >= 0, qPrintable(what));
            const QJsonArray hrefs = table.value("hrefs").toArray();
            static const QRegularExpression page(
                QStringLiteral("^competitor-(\\d)-(\\d+)\\.html$"));
            // hrefs runs parallel to rows, one entry a cell. A name linked to competitor-1-12.html
            // must stand in a row whose start number reads 12.
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const QString href = hrefs.at(i).toArray().at(namesColumn).toString();
                const QRegularExpressionMatch m = page.match(href);
                QVERIFY2(m.hasMatch(), qPrintable(what + ": " + href));
                if (startColumn >= 0)
                    QCOMPARE(rows.at(i).toArray().at(startColumn).toString(), m.captured(2));
            }
        };
        int groupPages = 0;
        for (int g : offeredGroups(c->workMode)) {
            const QString name = QStringLiteral("group-%1.html").arg(g);
            // A group has a page exactly when it has starters, so this catches a missing page as
            // well as one written for an empty group.
            QCOMPARE(files.contains(name), countStarters(*c, g) > 0);
            if (!files.contains(name))
                continue;
            ++groupPages;
            const OfferedReports o = offeredReports(*c, g);
            // The order counts: found is filled in page order and compared as a list, so tables in
            // the wrong order fail even if each one is right.
            QStringList expected; // the tables the print window offers, in its order
            if (o.startList)
                expected << "start-list";
            for (int h = 1; h <= o.heats; ++h)
                expected << QStringLiteral("heat %1").arg(h);
            // The results of the final are a table of class heat with number 1, so they are
            // expected under the same name as a first heat.
            if (o.finalResults)
                expected << "heat 1";
            if (o.summary)
                expected << "summary";
            QStringList found;
            for (const QJsonValue v : tablesOf(pages, site, name)) {
                const QJsonObject t = v.toObject();
                const QString cls = t.value("class").toString();
                // A table of a class not handled below is compared with no report, but it still
                // enters found and so makes the list differ from expected.
                found << (cls == "heat" ? "heat " + t.value("heat").toString() : cls);
                const QString what = name + " " + found.last();
                if (cls == "start-list")
                    compare(t, printedRows([&](PageCanvas &p) {
                                return DrukujRaport0(p, *c, g, options.transponders, settings);
                            }),
                            what);
                else if (cls == "heat")
                    compare(t, printedRows([&](PageCanvas &p) {
                                // The heat number on the page counts from 1, the argument of
                                // printHeatResults from 0: "heat 2" is printed with 1.
                                return printHeatResults(
                                    p, *c, g, t.value("heat").toString().toInt() - 1, settings);
                            }),
                            what);
                else if (cls == "summary")
                    compare(t, printedRows([&](PageCanvas &p) {
                                return printHeatSummary(p, *c, g, settings);
                            }),
                            what);
                // A failed check inside compare ended the lambda and not this test. Leaving here
                // keeps the first failure from being followed by many others.
                if (QTest::currentTestFailed())
                    return;
            }
            QCOMPARE(found, expected);
        }
        // Without this a class that offered no group page at all would pass, as the loop skips
        // groups without one.
        QVERIFY(groupPages > 0);

        const bool beforeFinal = offeredReports(*c, 0).beforeFinal;
        QCOMPARE(files.contains("before-final.html"), beforeFinal);
        if (beforeFinal) {
            const QJsonArray tables = tablesOf(pages, site, "before-final.html");
            QCOMPARE(tables.size(), 1);
            compare(tables.at(0).toObject(),
                    printedRows([&](PageCanvas &p) { return printBeforeFinal(p, *c, settings); }),
                    "before-final");
        }

        // A page per present competitor of a group with a page, its lap lists as the detail
        // window lists them.
        int competitors = 0;
        for (int g : offeredGroups(c->workMode)) {
            // Slots of competitors start at 1. Slot 0 of a group holds data of another kind, such
            // as the heat progress that namesAreText sets.
            for (int s = 1; s < slotCount; ++s) {
                const QString name = QStringLiteral("competitor-%1-%2.html").arg(g).arg(s);
                // The status alone is not enough: a competitor gets a page when the group has
                // starters as well, the same condition that decides on the group page.
                const bool present =
                    countStarters(*c, g) > 0 && c->groups[g][s].status[0] > statusEmpty;
                QCOMPARE(files.contains(name), present);
                if (!present)
                    continue;
                ++competitors;
                // The number joins group and slot: slot 3 of group 1 is 103, slot 12 of group 0 is
                // 12.
                const DetailView view = buildDetailView(*c, g * 100 + s, g, options.transponders);
                QStringList heats;
                for (const QJsonValue v : tablesOf(pages, site, name)) {
                    const QJsonObject t = v.toObject();
                    // The page has tables of other classes too, such as the lap statistics; those
                    // are checked in analysisOnThePages.
                    if (t.value("class") != "laps")
                        continue;
                    const int k = t.value("heat").toString().toInt() - 1;
                    heats << QString::number(k + 1);
                    const QStringList lines = lapListLines(*c, g, s, k);
                    const QJsonArray rows = t.value("rows").toArray();
                    QCOMPARE(rows.size(), lines.size());
                    for (qsizetype i = 0; i < lines.size(); ++i)
                        QCOMPARE(words(rows.at(i).toArray()),
                                 lines[i].split(u' ', Qt::SkipEmptyParts));
                }
                // Built from the class and not from the page, so a lap list that the page leaves
                // out is noticed. Group 0 has one heat to look at, the groups of mode V two and
                // those of the other modes four, and heats without laps are passed over. No list
                // is expected when the detail view hides its toggle.
                QStringList withLaps;
                const int offered = g == 0 ? 1 : c->workMode == ModeV ? 2 : 4;
                for (int k = 0; view.toggleVisible && k < offered; ++k)
                    if (!lapListLines(*c, g, s, k).isEmpty())
                        withLaps << QString::number(k + 1);
                QCOMPARE(heats, withLaps);
            }
        }
        QVERIFY(competitors > 0);
        // The index links to the other pages, so it has to be written after them.
        QCOMPARE(written.written.last(), "index.html");
    }

    // The race analysis on the pages: a group page has the lap chart and the gaps of each
    // heat it shows with laps, as inline SVG with a line per competitor; a competitor page
    // the statistics of each heat it lists laps of, and the lap-time chart.
    void analysisOnThePages_data() { addClasses(); }
    // Computes the charts and statistics from the class and looks for them on the pages. Charts
    // are recognised by their labels in the page source, statistics by the cells of the lap-stats
    // tables.
    void analysisOnThePages() {
        QFETCH(int, mode);
        QFETCH(int, seed);
        QFETCH(int, groups);
        QFETCH(bool, complete);
        QTemporaryDir dir;
        const auto c =
            loadedClass(dir.path(), WorkMode(mode), std::uint32_t(seed), groups, complete);
        QVERIFY(c);
        const QString site = dir.filePath("site");
        const SiteWriteResult written = writeClassSite(*c, SiteOptions{}, site, {c->path});
        QVERIFY2(written.ok, qPrintable(written.error));
        QString error;
        const QJsonObject pages = readPages(sitePages(site), true, &error);
        QVERIFY2(!pages.isEmpty(), qPrintable(error));
        int charts = 0;
        for (int g : offeredGroups(c->workMode)) {
            const QString name = QStringLiteral("group-%1.html").arg(g);
            if (!QFile::exists(QDir(site).filePath(name)))
                continue;
            const OfferedReports o = offeredReports(*c, g);
            // The results of the final are taken from group 0, heat 0, whatever group is being
            // looked at, so the pairs carry their own group number.
            std::vector<std::pair<int, int>> heats; // (group, heat) of each results table
            heats.reserve(std::size_t(o.heats) + 1);
            for (int h = 0; h < o.heats; ++h)
                heats.emplace_back(g, h);
            if (o.finalResults)
                heats.emplace_back(0, 0);
            QStringList expected;
            // A heat with laps adds two entries, the number of lines in its lap chart and then
            // "gaps": five competitors with laps give "5", "gaps". A heat without laps adds
            // nothing, and so the page must have no chart for it.
            for (const auto &[group, heat] : heats) {
                const LapChart chart = lapChart(*c, group, heat);
                if (chart.laps > 0)
                    expected << QString::number(chart.lines.size()) << "gaps";
            }
            // The charts in page order: the lap chart by its labels, start number and surname
            // of each competitor with laps, then the gaps.
            const QString page = QString::fromUtf8(contents(QDir(site).filePath(name)));
            QStringList found;
            qsizetype at = 0;
            // Each round cuts out one chart and goes on from its closing tag, so no chart is found
            // twice and the loop ends when indexOf gives -1.
            while ((at = page.indexOf(QStringLiteral("<svg class=\"chart\""), at)) >= 0) {
                const qsizetype end = page.indexOf(QStringLiteral("</svg>"), at);
                QVERIFY(end > at);
                const QString svg = page.mid(at, end - at);
                // The text marks a gaps chart; any other is taken as a lap chart and its
                // competitor labels are counted. The pattern wants digits, a blank and then
                // something other than a digit, so "12 Kot" counts while an axis label "12" does
                // not.
                if (svg.contains(QStringLiteral("Strata do prowadz")))
                    found << "gaps";
                else
                    found << QString::number(svg.count(QRegularExpression(
                        QStringLiteral("<text[^>]*>\\s*\\d+ [^<\\d][^<]*</text>"))));
                at = end;
            }
            QCOMPARE(found, expected);
            charts += int(found.size());
        }
        // The number of charts can rightly be zero when group 1 has no starters or no heat to
        // show, so it is demanded only where both are there.
        if (countStarters(*c, 1) > 0 && offeredReports(*c, 1).heats > 0)
            QVERIFY(charts > 0);
        // Every competitor page: one statistics row a heat with laps in its lists.
        for (int g : offeredGroups(c->workMode))
            for (int s = 1; s < slotCount; ++s) {
                const QString name = QStringLiteral("competitor-%1-%2.html").arg(g).arg(s);
                if (!QFile::exists(QDir(site).filePath(name)))
                    continue;
                const CompetitorRecord &r = c->groups[g][s];
                QStringList expected;
                const int offered = g == 0 ? 1 : c->workMode == ModeV ? 2 : 4;
                // Only toggleVisible is read from this view, so it is built without transponder
                // names.
                const DetailView view = buildDetailView(*c, g * 100 + s, g, {});
                // Goes through the same heats as the check of the lap lists, but counts one when
                // its statistics have laps. Each expected text holds the heat from 1, the laps,
                // the best time and the consistency, in the form the page prints them.
                for (int k = 0; view.toggleVisible && k < offered; ++k) {
                    const LapStats st = lapStatsOf(r, c->workMode, k);
                    if (st.laps > 0)
                        expected << QStringLiteral("%1 %2 %3 %4")
                                        .arg(k + 1)
                                        .arg(st.laps)
                                        .arg(lapTimeText(st.bestMs),
                                             consistencyText(st.consistency));
                }
                QStringList found;
                for (const auto &v : tablesOf(pages, site, name)) {
                    const QJsonObject t = v.toObject();
                    if (t.value("class") != "lap-stats")
                        continue;
                    for (const auto &row : t.value("rows").toArray()) {
                        const QJsonArray cells = row.toArray();
                        // Cells 0, 1, 2 and 7 are the heat, the laps, the best lap and the
                        // consistency. The columns between them are not compared here, so a new
                        // column before the last of these shifts the indexes.
                        found << QStringLiteral("%1 %2 %3 %4")
                                     .arg(cells.at(0).toString(), cells.at(1).toString(),
                                          cells.at(2).toString(), cells.at(7).toString());
                    }
                }
                QCOMPARE(found, expected);
                const QString page = QString::fromUtf8(contents(QDir(site).filePath(name)));
                // One chart serves all heats of the competitor, so two rows of statistics still
                // mean one chart, and no rows mean none.
                QCOMPARE(page.count(QStringLiteral("<svg class=\"chart\"")),
                         expected.isEmpty() ? 0 : 1);
            }
    }

    // Names from the file are text, whatever they hold.
    void namesAreText_data() {
        // The rows try characters with a meaning in HTML in all three text fields: tags, quotes,
        // an entity already written out and a comment. "&amp;" must show as those five characters
        // and not as a single ampersand.
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("licence");
        QTest::newRow("script") << "<script>alert(1)</script>"
                                << "Jan"
                                << "PL-1";
        QTest::newRow("ampersand and quotes") << "Kot & \"Pies\""
                                              << "O'Neil"
                                              << "A&B";
        QTest::newRow("markup and entity") << "<b>Nowak</b>"
                                           << "&amp;"
                                           << "<!--x-->";
        // The literals are split because a hex escape takes all the hex digits that follow:
        // written in one piece, \x01 followed by cd would be read as a single escape.
        QTest::newRow("control characters") << QString("Ab\x01"
                                                       "cd")
                                            << QString("x\x1f"
                                                       "y")
                                            << "L\x7f";
    }
    // Puts one entrant with the given names into an otherwise empty class and follows the text to
    // the start list, heat, summary, page title and browser. The table is decoded straight from
    // bytes, so no class file is needed.
    void namesAreText() {
        QFETCH(QString, surname);
        QFETCH(QString, firstName);
        QFETCH(QString, licence);
        gen::GroupTable table = qbxtest::emptyTable();
        CompetitorRecord &r = qbxtest::entrant(table, 1, 3, surname, firstName);
        // The record holds bytes in code page 1250, so the licence is encoded before it is stored.
        r.licenceNo.assign(encodeCp1250(licence));
        // Twelve laps, first place and a ride time of 300000 ms, which is five minutes, give heat
        // 1 a result, so that its table has a row to look at.
        r.laps[0] = 12;
        r.place[0] = 1;
        r.rideTime[0] = gen::timeFromMs(300000);
        table[0][0].firstName.assign("QBX-T1");
        table[1][0].heatProgress = 8; // heat 1 finished
        auto c = decodeClass(gen::encodeResultsFile(table), ModeV);
        QVERIFY(c);
        QTemporaryDir dir;
        const SiteWriteResult written = writeClassSite(*c, {}, dir.path(), {});
        QVERIFY2(written.ok, qPrintable(written.error));
        const QJsonObject pages = readPages(sitePages(dir.path()), true);
        QCOMPARE(pages.size(), 4); // index, group 1, the competitor, the list before the final
        // The control characters a page may not hold stand as U+FFFD.
        const auto shown = [](QString text) {
            for (QChar &ch : text)
                if (ch.unicode() < 0x20 || (ch.unicode() >= 0x7f && ch.unicode() <= 0x9f))
                    ch = QChar(0xFFFD);
            return text;
        };
        // With the surname "<script>alert(1)</script>" a count of zero scripts shows that the name
        // reached the page as text and did not become an element.
        for (auto it = pages.begin(); it != pages.end(); ++it) {
            const QJsonObject p = it.value().toObject();
            QVERIFY2(p.value("error").isNull(), qPrintable(p.value("error").toString()));
            QCOMPARE(p.value("scripts").toInt(), 0);
        }
        const QJsonArray tables = tablesOf(pages, dir.path(), "group-1.html");
        QCOMPARE(tables.size(), 3); // start list, heat 1, summary
        for (const QJsonValue t : tables) {
            const QJsonArray row = t.toObject().value("rows").toArray().at(0).toArray();
            // Names are cut for the tables, so the start is compared to 15 characters: the script
            // surname has 25, and "<script>alert(1" is what must be there.
            QVERIFY2(row.at(1).toString().startsWith(shown(surname).left(15)),
                     qPrintable(row.at(1).toString()));
            // The summary prints 30 characters of names: a long surname leaves no first name.
            if (t.toObject().value("class") != "summary")
                QVERIFY2(row.at(1).toString().endsWith(shown(firstName).left(15)),
                         qPrintable(row.at(1).toString()));
            QCOMPARE(row.at(2).toString(), shown(licence).left(10));
        }
        // The title carries the surname in full, unlike the tables, so nothing is cut from it
        // here.
        const QJsonObject competitor = pages.value(dir.filePath("competitor-1-3.html")).toObject();
        QVERIFY(competitor.value("title").toString().contains(shown(surname)));
        // Chromium shows the same text and runs nothing.
        const qbxtest::Rendered page =
            renderInChromium(dir.filePath("group-1.html"), dir.filePath("dom.html"));
        QVERIFY2(page.ok && page.errors.isEmpty(), qPrintable(page.errors));
        const QJsonObject dom = readPages({page.dom}, false).value(page.dom).toObject();
        QCOMPARE(dom.value("scripts").toInt(), 0);
        // The browser must arrive at the tables html5lib read from the file; text that one of them
        // took for markup would make them differ.
        QCOMPARE(dom.value("tables").toArray(), tables);
    }

    // A site kept current tells the browser to load it again every 30 seconds.
    void liveSiteRefreshes() {
        QTemporaryDir dir;
        const auto c = loadedClass(dir.path(), ModeO, 4, 2, false);
        QVERIFY(c);
        SiteOptions options;
        options.refresh = true;
        const SiteWriteResult written = writeClassSite(*c, options, dir.filePath("site"), {});
        QVERIFY(written.ok);
        const QJsonObject pages = readPages(sitePages(dir.filePath("site")), true);
        // An empty result would let the loop below pass without looking at a page.
        QVERIFY(!pages.isEmpty());
        for (const QJsonValue p : pages)
            QCOMPARE(p.toObject().value("refresh").toString(), "30");
    }

    // The site built side by side is the site built one page at a time, in the same order.
    void onePageIsAPageOfTheSite_data() { addClasses(); }
    // Builds the whole site, then asks for each page by name, both as a new object and into a
    // buffer that is used again. All ways must give the same bytes, and sitePageNames must list
    // the names in the order buildSite returns the pages.
    void onePageIsAPageOfTheSite() {
        QFETCH(int, mode);
        QFETCH(int, seed);
        QFETCH(int, groups);
        QFETCH(bool, complete);
        QTemporaryDir dir;
        const auto c =
            loadedClass(dir.path(), WorkMode(mode), std::uint32_t(seed), groups, complete);
        QVERIFY(c);
        SiteOptions options;
        options.transponders = transponders();
        const std::vector<SitePage> site = buildSite(*c, options);
        const QStringList names = sitePageNames(*c, options);
        // The sizes are compared first because the loop uses one index for both lists.
        QCOMPARE(names.size(), qsizetype(site.size()));
        // One buffer for every page, from the last to the first: a page left from a longer
        // one shows in its bytes.
        QByteArray into;
        // The index is unsigned, so it is tested and then lowered: with three pages the loop runs
        // over 2, 1 and 0 and stops without going below zero.
        for (std::size_t i = site.size(); i-- > 0;) {
            QCOMPARE(names.at(qsizetype(i)), site[i].fileName);
            const std::optional<SitePage> page = buildSitePage(*c, options, site[i].fileName);
            QVERIFY(page);
            QVERIFY2(page->content == site[i].content, qPrintable(site[i].fileName));
            QVERIFY(buildSitePage(*c, options, site[i].fileName, into));
            QVERIFY2(into == site[i].content, qPrintable(site[i].fileName));
        }
        // No class in the rows has a group 7. An unknown name gives an empty optional in one form
        // and false in the other.
        QVERIFY(!buildSitePage(*c, options, QStringLiteral("group-7.html")));
        QVERIFY(!buildSitePage(*c, options, QStringLiteral("group-7.html"), into));
        // The loop ended with page 0, so the buffer still holds the first page if the refused call
        // left it alone.
        QCOMPARE(into, site.front().content); // as it was
    }
};

// The folder: written whole, renamed into place, only the site's own files touched.
class TestSiteWriter : public QObject {
    Q_OBJECT

    std::vector<SitePage> siteOf(std::uint32_t seed, int groups) {
        // Builds the pages of a mode V class in memory. The seed varies the results and the number
        // of groups varies the set of pages, so a test can ask for a site that is larger, smaller
        // or just different.
        gen::SimulationOptions options;
        options.qualifyingGroups = groups;
        auto c =
            decodeClass(gen::encodeResultsFile(gen::simulateClass(ModeV, seed, options)), ModeV);
        c->className = QStringLiteral("V3.5");
        return buildSite(*c, {});
    }
    // Sorted, because pages are built in an order of their own while a folder is listed by name.
    static QStringList names(const std::vector<SitePage> &pages) {
        QStringList n;
        for (const SitePage &p : pages)
            n << p.fileName;
        n.sort();
        return n;
    }
    // Looks one level deep. A folder appears under its name with empty bytes, so what lies inside
    // it needs a snapshot of its own.
    static std::map<QString, QByteArray> snapshot(const QString &folder) {
        std::map<QString, QByteArray> files;
        for (const QString &name : namesIn(folder))
            files[name] = contents(QDir(folder).filePath(name));
        return files;
    }

private slots:
    // Foreign files stay; a smaller class removes the pages it no longer has, and only those.
    void onlyTheSitesOwnFilesChange() {
        QTemporaryDir dir;
        const QDir d(dir.path());
        // The names come close to those of real pages without being among them: a group and a
        // start number beyond the range, and another case. Index.html and index.html are two files
        // only where the file system tells case apart.
        const std::map<QString, QByteArray> foreign{{"notes.txt", "club notes"},
                                                    {"group-7.html", "not ours"},
                                                    {"Index.html", "case differs"},
                                                    {"competitor-1-16.html", "beyond 15"}};
        for (const auto &[name, bytes] : foreign)
            QVERIFY(gen::writeFile(d.filePath(name), bytes));
        QVERIFY(d.mkdir("img"));
        const auto big = siteOf(11, 6);
        SiteWriteResult r = writeSite(dir.path(), big, {});
        QVERIFY2(r.ok, qPrintable(r.error));
        // The folder has no manifest before the first write, so there is nothing the writer may
        // remove.
        QVERIFY(r.removed.isEmpty());
        QStringList expected = names(big);
        for (const auto &[name, bytes] : foreign)
            expected << name;
        expected << ".qbxsite"
                 << "img";
        // The foreign names were added at the end, so the list is sorted to match the order of
        // namesIn.
        expected.sort();
        QCOMPARE(namesIn(dir.path()), expected);

        const auto small = siteOf(12, 2);
        r = writeSite(dir.path(), small, {});
        QVERIFY2(r.ok, qPrintable(r.error));
        // Works out what the smaller site no longer has. The check for group-6.html makes sure
        // that this list is not empty, since an empty one would prove nothing about removal.
        QStringList gone;
        for (const QString &name : names(big))
            if (!names(small).contains(name))
                gone << name;
        QVERIFY(gone.contains("group-6.html"));
        QStringList removed = r.removed;
        removed.sort();
        QCOMPARE(removed, gone);
        for (const auto &[name, bytes] : foreign)
            QCOMPARE(contents(d.filePath(name)), bytes);
        QVERIFY(QFileInfo(d.filePath("img")).isDir());
        for (const SitePage &page : small)
            QCOMPARE(contents(d.filePath(page.fileName)), page.content);
        // The manifest has one name a line. After the second write it must name exactly the
        // smaller site's pages: a page left out could not be recognised as the site's own next
        // time, and one too many would be a page that is gone.
        QStringList listed =
            QString::fromUtf8(contents(d.filePath(".qbxsite"))).split(u'\n', Qt::SkipEmptyParts);
        listed.sort();
        QCOMPARE(listed, names(small));
    }

    // A manifest names only what the site writes: other names in it are never removed.
    void aManifestCannotRemoveOtherFiles() {
        QTemporaryDir outer;
        const QDir o(outer.path());
        QVERIFY(o.mkdir("site"));
        const QString site = o.filePath("site");
        QVERIFY(gen::writeFile(o.filePath("outside.txt"), "outside"));
        QVERIFY(gen::writeFile(QDir(site).filePath("notes.txt"), "notes"));
        // The entries cover different ways to name a file that is not a page: a path leading up, a
        // plain name in the folder, an absolute path, and a page name with a slash before it.
        QVERIFY(gen::writeFile(QDir(site).filePath(".qbxsite"),
                               "../outside.txt\nnotes.txt\n" + o.filePath("outside.txt").toUtf8() +
                                   "\n/index.html\n"));
        // The new site is small, so nearly any name in the manifest would count as a page to
        // remove if it were not held against the names a site can have.
        const SiteWriteResult r = writeSite(site, siteOf(13, 1), {});
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.removed.isEmpty());
        QCOMPARE(contents(o.filePath("outside.txt")), QByteArray("outside"));
        QCOMPARE(contents(QDir(site).filePath("notes.txt")), QByteArray("notes"));
    }

    // What cannot be written leaves the folder exactly as it was.
    void refusedFolders_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a file") << "file";
        QTest::newRow("a foreign page of the site's name") << "foreign index";
        QTest::newRow("a folder where a page goes") << "folder page";
        QTest::newRow("a folder nothing can be made in") << "unwritable";
    }
    // Sets up one kind of folder that writeSite must refuse, takes a picture of it, and compares
    // after the attempt. The folder must be unchanged, nothing may be reported as written, and the
    // error must name the folder.
    void refusedFolders() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QDir d(dir.path());
        QString target = d.filePath("site");
        if (kind == "file") {
            QVERIFY(gen::writeFile(target, "a file"));
        } else if (kind == "unwritable") {
            // Root may write anywhere in a writable file system; /proc takes no files at all.
            if (::geteuid() == 0) {
                target = QStringLiteral("/proc/sys");
            } else {
                QVERIFY(d.mkdir("site"));
                // Reading and entering stay allowed so that the snapshot can still list the
                // folder; without the write permission no file can be made in it.
                QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner));
            }
        } else {
            // The two remaining kinds start from a site that was written properly and then spoil
            // one thing in it.
            QVERIFY(writeSite(target, siteOf(14, 2), {}).ok);
            if (kind == "foreign index") {
                // Without the manifest nothing marks the index.html in the folder as the site's
                // own, so it counts as foreign and must not be overwritten.
                QVERIFY(QFile::remove(QDir(target).filePath(".qbxsite")));
            } else {
                // A file cannot be renamed over a folder, so the page group-1.html has nowhere to
                // go. The other pages must not be changed either, although they could be.
                QVERIFY(QFile::remove(QDir(target).filePath("group-1.html")));
                QVERIFY(QDir(target).mkdir("group-1.html"));
            }
        }
        // Two pictures are needed because snapshot does not go into subfolders, and because
        // /proc/sys lies outside the temporary folder.
        const auto before = snapshot(dir.path());
        const auto beforeSite = snapshot(target);
        const SiteWriteResult r = writeSite(target, siteOf(15, 3), {});
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QDir::toNativeSeparators(target)) || r.error.contains(target),
                 qPrintable(r.error));
        QVERIFY(r.written.isEmpty());
        QVERIFY(before == snapshot(dir.path()));
        QVERIFY(beforeSite == snapshot(target));
        // Gives the owner the write permission back before the temporary folder is cleared away.
        if (kind == "unwritable" && ::geteuid() != 0)
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A page that cannot be written whole (the file size limit) changes nothing.
    void aFailedWriteKeepsTheEarlierSite() {
        QTemporaryDir dir;
        QVERIFY(writeSite(dir.path(), siteOf(16, 4), {}).ok);
        const auto before = snapshot(dir.path());
        const auto bigger = siteOf(17, 6);
        // The limit is set by the largest page, so smaller pages can still be written in full
        // before or after it. This makes the failure come in the midst of the work and not at the
        // first byte.
        const auto largest = std::max_element(bigger.begin(), bigger.end(), [](auto &a, auto &b) {
            return a.content.size() < b.content.size();
        });
        struct rlimit old {};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &old) == 0);
        // By default SIGXFSZ ends the process when a write goes past the limit. Ignored, it lets
        // the write fail with an error that writeSite can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = old;
        // One byte less than the largest page needs. Only the soft limit is lowered; the hard one
        // stays, so the old value can be set again without special rights.
        limited.rlim_cur = rlim_t(largest->content.size() - 1);
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &limited) == 0);
        const SiteWriteResult r = writeSite(dir.path(), bigger, {});
        ::setrlimit(RLIMIT_FSIZE, &old);
        // Limit and handler belong to the whole process, so both are put back before the first
        // check, which would leave the function on failure.
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(largest->fileName), qPrintable(r.error));
        QVERIFY(before == snapshot(dir.path())); // no page changed, no temporary left
    }

    // Each page is a new file renamed over the old one: a reader of the old one reads it
    // whole, index.html comes last.
    void pagesAreRenamedIntoPlace() {
        QTemporaryDir dir;
        const auto first = siteOf(18, 2);
        QVERIFY(writeSite(dir.path(), first, {}).ok);
        // Opened before the second write and read after it. An open file stays with its old
        // content when another is renamed over its name; had the page been rewritten in place,
        // this handle would read the new bytes or a mixture.
        QFile old(QDir(dir.path()).filePath("group-1.html"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        const auto second = siteOf(19, 2);
        const SiteWriteResult r = writeSite(dir.path(), second, {});
        QVERIFY(r.ok);
        QCOMPARE(r.written.last(), "index.html");
        QCOMPARE(r.written.size(), qsizetype(second.size()));
        const auto page = std::find_if(second.begin(), second.end(), [](const SitePage &p) {
            return p.fileName == "group-1.html";
        });
        QVERIFY(page != second.end());
        const QByteArray firstBytes =
            std::find_if(first.begin(), first.end(), [](const SitePage &p) {
                return p.fileName == "group-1.html";
            })->content;
        // The two seeds must give different pages, or the comparisons that follow could not tell
        // the old file from the new one.
        QVERIFY(firstBytes != page->content);
        QCOMPARE(old.readAll(), firstBytes);
        // The same name now leads to the new file, while the handle above still read the old one.
        QCOMPARE(contents(old.fileName()), page->content);
    }
};

QBX_TEST_CLASS(TestSitePages)
QBX_TEST_CLASS(TestSiteWriter)

#include "test_site.moc"
