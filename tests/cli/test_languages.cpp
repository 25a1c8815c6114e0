/*
 * Checks that the command-line program follows its --lang option in the PDF reports, the listing
 * and ranking, the HTML site and the error messages. The tests run the program on the sample
 * results files with a configuration written once at the start, and keep their output in one
 * temporary folder that the test object owns. For the PDFs the Polish run is the reference: data
 * rows of another language must show the same words at the same positions. Other output is
 * searched for words that look Polish but do not occur in the results file, since names stay as
 * they are in any language.
 */
#include "analysistexts.h"
#include "classdata.h"
#include "fixtures.h"
#include "jezPol.h"
#include "polishwords.h"
#include "qbxreportrun.h"
#include "testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace qbx;
using qbxtest::looksPolish;
using qbxtest::qbxreport;
using qbxtest::Run;

namespace {

// One word with its horizontal extent. The edges stay as text so that two reports compare exactly,
// with no rounding; they are turned into numbers only for sorting.
struct Word {
    QString text;
    QString x;     // xMin as pdftotext writes it
    QString right; // xMax
};

// The words of each line of a PDF by page and top edge, as `pdftotext -bbox` finds them.
using Lines = QMap<QString, QList<Word>>;

// Runs pdftotext and collects its words under keys of page and yMin, so words printed at the same
// height form one line. If the tool cannot start or prints nothing, the result is empty, which the
// caller has to check.
Lines pdfLines(const QString &pdf) {
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    p.waitForFinished(30000);
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    // Two alternatives in one pattern keep page starts and words in document order, so a running
    // counter is enough to tell which page a word is on.
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\"[^>]*>"
                       "([^<]*)</word>"));
    Lines lines;
    int page = 0;
    for (const QRegularExpressionMatch &m : tag.globalMatch(xml)) {
        // The page alternative has no groups, so an empty xMin marks a new page. The counter
        // starts at 0 and the first page becomes 1.
        if (m.captured(1).isEmpty()) {
            ++page;
            continue;
        }
        QString text = m.captured(4);
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
        // &amp; has to come last: "&amp;lt;" stands for the literal text "&lt;", and decoding the
        // ampersand first would turn it into "<".
        text.replace("&apos;", "'").replace("&amp;", "&");
        // A word with yMin 71.25 on page 2 goes under "2/71.25". The key is compared as text, so a
        // line that moves by the smallest printed step counts as another line.
        lines[QStringLiteral("%1/%2").arg(page).arg(m.captured(2))]
            << Word{text, m.captured(1), m.captured(3)};
    }
    // From left to right, whatever order the page drew them in.
    for (QList<Word> &line : lines)
        std::sort(line.begin(), line.end(),
                  [](const Word &a, const Word &b) { return a.x.toDouble() < b.x.toDouble(); });
    return lines;
}

// The words of the Polish headings, titles, captions and chart texts the reports print: a
// line with one of them is not a data row. Numbers of "Bieg 1" and the like belong to the rows as
// well.
QSet<QString> polishHeadingWords() {
    QSet<QString> words{QString::fromUtf8("Miejsce")};
    for (const PrintTextEntry &e : polishPrintTexts())
        for (const QString &w : QString::fromUtf16(e.text).split(u' ', Qt::SkipEmptyParts))
            if (w.contains(QRegularExpression(QStringLiteral("[^0-9]"))) && e.id != 1070 &&
                e.id != 1071)
                words << w;
    // The analysis page's titles, axes, legends and table headings.
    for (int id = 0; id < int(AnalysisText::Count); ++id)
        for (const QString &w : analysisText(AnalysisText(id), Language::Polish)
                                    .split(QRegularExpression("[ :]"), Qt::SkipEmptyParts))
            if (w.contains(QRegularExpression(QStringLiteral("[^0-9]"))))
                words << w;
    return words;
}

// The names, licences and class name of a results file, one a line: data, whatever language
// they are in. A word of an output found in them is data (also when cut to its column).
QString dataWords(const QString &file) {
    QString words;
    const LoadResult loaded = loadClass(file);
    // Without loaded data the result is empty, and then no word of the output is excused as data.
    if (!loaded.data)
        return words;
    // The prefix is joined to the class name because the outputs print them as one word. The line
    // breaks keep a search from matching across two neighbouring names.
    words = QStringLiteral("QBX-") + loaded.data->className + '\n';
    for (const auto &group : loaded.data->groups)
        for (const CompetitorRecord &r : group)
            words +=
                r.surname.text() + '\n' + r.firstName.text() + '\n' + r.licenceNo.text() + '\n';
    return words;
}

// The macro must expand to a string literal, as it is joined with the folder name at compile time.
const QString samples = QStringLiteral(QBX_BIN_DIR "/DANE");

} // namespace

class TestLanguages : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString config;

    // Every report of `sample` in `language`: the offered ones and a lap-time sheet.
    QStringList reports(const QString &sample, const QString &language) {
        const QString out = dir.filePath(QFileInfo(sample).fileName() + "-" + language);
        Run run = qbxreport({sample, "--all", out, "--config", config, "--lang", language});
        // The error text takes the place of the file list, so the comparison in the test fails
        // with the reason in its message.
        if (run.exitCode != 0)
            return {run.err};
        QStringList files = run.out.split('\n', Qt::SkipEmptyParts);
        const QString laps = out + "/laps.pdf";
        run = qbxreport({sample, "--report", "laps", "--group", "1", "--slot", "2", "--heat", "1",
                         "-o", laps, "--config", config, "--lang", language});
        // A sample may have no such heat; the sheet is then left out. If only one language can
        // print it, the lists differ and the test fails.
        if (run.exitCode == 0)
            files << laps;
        for (QString &f : files)
            f = QFileInfo(f).fileName();
        files.sort();
        return files;
    }

private slots:
    // Qt Test calls this before the other tests and runs none of them if it fails, so they can
    // rely on the folder and the configuration.
    void initTestCase() {
        QVERIFY(dir.isValid());
        config = dir.filePath("konfig.da0");
        QVERIFY(gen::writeFile(config, gen::encodeConfig(gen::sampleConfig())));
    }

    void dataRowsSitWhereThePolishOnesDo_data() {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("language");
        for (const QString &name : QDir(samples).entryList(QDir::Files))
            for (const char *language : {"en", "de"})
                QTest::addRow("%s %s", qPrintable(name), language)
                    << samples + "/" + name << QString(language);
    }
    // Takes each line of the Polish PDF, skips headings, swaps in the translated row words and
    // expects the same line under the same key in the other PDF. Then it looks for Polish left
    // over in the translated one.
    void dataRowsSitWhereThePolishOnesDo() {
        QFETCH(QString, sample);
        QFETCH(QString, language);
        const QStringList polish = reports(sample, "pl");
        QCOMPARE(reports(sample, language), polish);
        // Also catches the case where both runs fail with the same error text: the lists match
        // then, but hold a single entry.
        QVERIFY2(polish.size() > 5, qPrintable(polish.join(' ')));
        const QSet<QString> headings = polishHeadingWords();
        // Dereferenced without a check, so the data rows may only use codes the program knows.
        const Language other = *languageFromCode(language);
        // The words of the rows that differ by language on purpose.
        const QMap<QString, QString> printedWords{
            {printText(1070, Language::Polish), printText(1070, other)},
            {printText(1071, Language::Polish), printText(1071, other)}};
        const QString data = dataWords(sample);
        int rows = 0;
        for (const QString &report : polish) {
            const QString name = QFileInfo(sample).fileName();
            const Lines pl = pdfLines(dir.filePath(name + "-pl/" + report));
            const Lines translated = pdfLines(dir.filePath(name + "-" + language + "/" + report));
            QVERIFY2(!pl.isEmpty() && !translated.isEmpty(), qPrintable(report));
            for (auto line = pl.cbegin(); line != pl.cend(); ++line) {
                QList<Word> expected = line.value();
                bool heading = false;
                for (Word &w : expected) {
                    // The lookup must come before the replacement in the next line, since the set
                    // holds Polish words.
                    heading = heading || headings.contains(w.text);
                    w.text = printedWords.value(w.text, w.text);
                }
                if (heading)
                    continue;
                ++rows;
                // A translated word of a row is right-aligned: its right edge stays.
                const auto show = [&printedWords](const QList<Word> &words) {
                    QStringList parts;
                    for (const Word &w : words)
                        parts << w.text + '@' +
                                     (printedWords.values().contains(w.text) ? w.right : w.x);
                    return parts.join(' ');
                };
                // A line missing from the translated PDF gives an empty list, which shows as empty
                // text and fails the comparison.
                const QList<Word> got = translated.value(line.key());
                QVERIFY2(show(got) == show(expected),
                         qPrintable(report + ' ' + line.key() + ": " + show(got) + " instead of " +
                                    show(expected)));
            }
            // The headings are the language's own: nothing Polish but the data.
            for (const QList<Word> &line : translated)
                for (const Word &w : line)
                    QVERIFY2(data.contains(w.text) || !looksPolish(w.text),
                             qPrintable(report + ": " + w.text));
        }
        // Guards against a heading filter that skips too much: with 8 reports, at least 25 rows
        // must have been compared.
        QVERIFY2(rows > 3 * polish.size(), qPrintable(QString::number(rows)));
    }

    void textOutputsSpeakTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("listStart");
        QTest::addColumn<QString>("csvStart");
        // The Polish and English rows expect the same starts; only German has its own listing
        // label and column names.
        QTest::newRow("pl") << "pl"
                            << "class: QBX-"
                            << "position,place,group,start_no,";
        QTest::newRow("en") << "en"
                            << "class: QBX-"
                            << "position,place,group,start_no,";
        QTest::newRow("de") << "de"
                            << "Klasse: QBX-"
                            << "Position,Platz,Gruppe,Startnummer,";
    }
    void textOutputsSpeakTheLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, listStart);
        QFETCH(QString, csvStart);
        for (const QString &name : QDir(samples).entryList(QDir::Files)) {
            const QString sample = samples + "/" + name;
            const QString data = dataWords(sample);
            const Run list = qbxreport({"--list", sample, "--config", config, "--lang", language});
            QCOMPARE(list.exitCode, 0);
            QVERIFY2(list.out.startsWith(listStart), qPrintable(list.out.left(40)));
            const Run csv =
                qbxreport({"--ranking", "1", sample, "--config", config, "--lang", language});
            QCOMPARE(csv.exitCode, 0);
            QVERIFY2(csv.out.startsWith(csvStart), qPrintable(csv.out.left(80)));
            // Polish output may contain Polish words, so the search below is for the other
            // languages.
            if (language == "pl")
                continue;
            for (const QString &w :
                 (list.out + ' ' + csv.out)
                     .split(QRegularExpression("[ |,\"\r\n]"), Qt::SkipEmptyParts))
                QVERIFY2(data.contains(w) || !looksPolish(w), qPrintable(w));
        }
    }

    // The results site: its pages' lang attribute and their own texts follow --lang.
    void siteSpeaksTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("heading"); // of the index page
        QTest::newRow("pl") << "pl"
                            << "Grupy";
        QTest::newRow("en") << "en"
                            << "Groups";
        QTest::newRow("de") << "de"
                            << "Gruppen";
    }
    void siteSpeaksTheLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, heading);
        for (const QString &name : QDir(samples).entryList(QDir::Files)) {
            const QString sample = samples + "/" + name;
            // A folder for each language and sample, so pages of an earlier run cannot satisfy the
            // checks.
            const QString out = dir.filePath("site-" + language + "-" + name);
            const Run run =
                qbxreport({"--html", out, sample, "--config", config, "--lang", language});
            QCOMPARE(run.exitCode, 0);
            const QString data = dataWords(sample);
            const QStringList pages = QDir(out).entryList({"*.html"}, QDir::Files);
            QVERIFY(pages.size() > 5);
            for (const QString &page : pages) {
                QFile f(QDir(out).filePath(page));
                QVERIFY(f.open(QIODevice::ReadOnly));
                const QString html = QString::fromUtf8(f.readAll());
                QVERIFY2(html.contains("<html lang=\"" + language + "\""), qPrintable(page));
                // The angle brackets demand that the heading is the whole text between two tags,
                // not part of a longer one.
                if (page == "index.html")
                    QVERIFY2(html.contains(">" + heading + "<"), qPrintable(html.left(2000)));
                if (language == "pl")
                    continue;
                // Only text between tags is examined; attribute values are not.
                static const QRegularExpression text(QStringLiteral(">([^<]+)<"));
                for (const QRegularExpressionMatch &m : text.globalMatch(html))
                    for (const QString &w :
                         m.captured(1).split(QRegularExpression("[ ,:()]"), Qt::SkipEmptyParts))
                        QVERIFY2(data.contains(w) || !looksPolish(w),
                                 qPrintable(page + ": " + m.captured(1)));
            }
        }
    }

    void messagesSpeakTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("missingConfig");
        QTest::addColumn<QString>("wrongExtension");
        QTest::newRow("pl") << "pl"
                            << "BRAK ZBIORU KONFIGURACYJNEGO"
                            << QString::fromUtf8("Błęd rozszeżenia pliku");
        QTest::newRow("en") << "en"
                            << "CONFIGURATION FILE MISSING"
                            << "Wrong file extension";
        QTest::newRow("de") << "de"
                            << "KONFIGURATIONSDATEI FEHLT"
                            << "Falsche Dateiendung";
    }
    // A missing configuration is reported but the listing still succeeds with exit code 0, while a
    // results file with the wrong extension ends the run with 1. The texts are matched letter by
    // letter, so they must change together with the program's own.
    void messagesSpeakTheLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, missingConfig);
        QFETCH(QString, wrongExtension);
        // first() needs a non-empty list, so the folder must hold at least one sample.
        const QString sample = samples + "/" + QDir(samples).entryList(QDir::Files).first();
        Run run = qbxreport(
            {"--list", sample, "--config", dir.filePath("missing.da0"), "--lang", language});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(missingConfig), qPrintable(run.err));
        // The configuration file itself serves as the results file: it exists, but has another
        // extension.
        run = qbxreport({"--list", config, "--config", config, "--lang", language});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(wrongExtension), qPrintable(run.err));
    }

    // Codes are case-sensitive. A refused value gives exit code 1, an option without its value
    // gives 2.
    void badLanguage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown") << QStringList{"--lang", "fr"} << 1
                                 << "the language is pl, en or de, not fr";
        QTest::newRow("upper case")
            << QStringList{"--lang", "EN"} << 1 << "the language is pl, en or de, not EN";
        QTest::newRow("empty") << QStringList{"--lang", ""} << 1
                               << "the language is pl, en or de, not ";
        QTest::newRow("no value") << QStringList{"--lang"} << 2 << "Missing value after '--lang'";
    }
    void badLanguage() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString out = dir.filePath("bad");
        const QString sample = samples + "/" + QDir(samples).entryList(QDir::Files).first();
        const Run run =
            qbxreport(QStringList{sample, "--all", out, "--config", config} + arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        // All rows share this path, so a run that created it would also fail the rows after it.
        QVERIFY(!QFileInfo::exists(out)); // nothing written
    }
};

QBX_TEST_CLASS(TestLanguages)
#include "test_languages.moc"
