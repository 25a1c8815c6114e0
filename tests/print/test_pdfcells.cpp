// Every character of a printed text takes a cell of exactly 0.6 x its size in points, the
// width the report layouts count in: a word in the PDF ends where the layout puts the end of
// its last cell, far or near the left margin, at every size.

#include "analysis.h"
#include "classdata.h"
#include "config.h"
#include "generator.h"
#include "language.h"
#include "qtcanvas.h"
#include "record.h"
#include "recordingcanvas.h"
#include "reports.h"
#include "testmain.h"

#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

using namespace qbx;

namespace {

constexpr int pdfDpi = 1200;       // that of makePdfPrinter
constexpr double tolerance = 0.05; // pt

// A word in points: of a PDF as pdftotext reads it, or of a recorded text's cells.
struct Word {
    QString text;
    double xMin = 0, xMax = 0, yMin = 0;
    double points = 0; // recorded words: the font size
    bool matched = false;
};
using Page = std::vector<Word>;

QString unescaped(QString text) {
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// The pages of `pdf` with their words, from pdftotext -bbox; nullopt when it cannot be read.
std::optional<std::vector<Page>> pdfWords(const QString &pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression tag(
        QStringLiteral(R"re(<page |<word xMin="([-\d.]+)" yMin="([-\d.]+)" )re"
                       R"re(xMax="([-\d.]+)" yMax="[-\d.]+">([^<]*)</word>)re"));
    std::vector<Page> pages;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            pages.emplace_back();
        } else if (!pages.empty()) {
            Word w;
            w.text = unescaped(m.captured(4));
            w.xMin = m.captured(1).toDouble();
            w.yMin = m.captured(2).toDouble();
            w.xMax = m.captured(3).toDouble();
            pages.back().push_back(w);
        }
    }
    return pages;
}

// The words of the recorded texts: each run of non-blanks of a text at x dots in size s from
// character i to j covers [x + i c, x + (j + 1) c] with c = 0.6 s dpi / 72 dots.
std::vector<Page> recordedWords(const RecordingCanvas &canvas) {
    std::vector<Page> pages(1);
    for (const CanvasOp &op : canvas.ops()) {
        if (op.kind == CanvasOp::NewPage)
            pages.emplace_back();
        if (op.kind != CanvasOp::Text)
            continue;
        const double cell = 0.6 * op.points * pdfDpi / 72;
        const auto pt = [](double dots) { return dots * 72 / pdfDpi; };
        const int n = int(op.text.size());
        for (int i = 0; i < n;) {
            if (op.text.at(i).isSpace()) {
                ++i;
                continue;
            }
            int j = i;
            while (j + 1 < n && !op.text.at(j + 1).isSpace())
                ++j;
            Word w;
            w.text = op.text.mid(i, j - i + 1);
            w.xMin = pt(op.x1 + i * cell);
            w.xMax = pt(op.x1 + (j + 1) * cell);
            w.yMin = pt(op.y1);
            w.points = op.points;
            pages.back().push_back(w);
            i = j + 1;
        }
    }
    return pages;
}

// The report that qbxreport --all wrote under `name`, as that command prints it from `c`.
std::function<bool(PageCanvas &)> reportNamed(const QString &name, const ClassData &c,
                                              const QStringList &transponders,
                                              const PrintSettings &s) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(?:start-list-g(\d)|heat-g(\d)-h(\d)|final-g\d|summary-g(\d)|(before-final)|)"
        R"(analysis-g(\d)-h(\d)|(analysis-final)-g0)\.pdf$)"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch())
        return {};
    if (m.capturedLength(6))
        return [g = m.captured(6).toInt(), h = m.captured(7).toInt() - 1, &c,
                s](PageCanvas &canvas) { return printHeatAnalysis(canvas, c, g, h, s); };
    if (m.capturedLength(8))
        return [&c, s](PageCanvas &canvas) { return printHeatAnalysis(canvas, c, 0, 0, s); };
    if (m.capturedLength(1))
        return [g = m.captured(1).toInt(), &c, transponders, s](PageCanvas &canvas) {
            return DrukujRaport0(canvas, c, g, transponders, s);
        };
    if (m.capturedLength(2))
        return [g = m.captured(2).toInt(), h = m.captured(3).toInt() - 1, &c,
                s](PageCanvas &canvas) { return printHeatResults(canvas, c, g, h, s); };
    if (m.capturedLength(4))
        return [g = m.captured(4).toInt(), &c, s](PageCanvas &canvas) {
            return printHeatSummary(canvas, c, g, s);
        };
    if (m.capturedLength(5))
        return [&c, s](PageCanvas &canvas) { return printBeforeFinal(canvas, c, s); };
    // the final
    return [&c, s](PageCanvas &canvas) { return printHeatResults(canvas, c, 0, 0, s); };
}

} // namespace

class TestPdfCells : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        installPrintFontSubstitutes();
    }

    // Cells of a fractional number of dots too; a character the row font lacks comes from
    // another font in its own cell, and the rest of the text keeps its cells.
    void cellsAtAnyResolution_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("points");
        QTest::newRow("1200 dpi, 10 pt") << 1200 << 10;
        QTest::newRow("600 dpi, 8 pt") << 600 << 8;
        QTest::newRow("100 dpi, 7 pt: 5.83 dots") << 100 << 7;
        QTest::newRow("300 dpi, 14 pt bold") << 300 << 14;
    }
    void cellsAtAnyResolution() {
        QFETCH(int, dpi);
        QFETCH(int, points);
        const QChar lacking(0x2713); // a check mark
        QVERIFY(
            !QRawFont::fromFont(QFont(QStringLiteral("Courier New"))).supportsCharacter(lacking));
        const QString text = QStringLiteral("a%1b %2 d").arg(lacking).arg(QString(40, u'c'));
        const QString pdf = dir.filePath(QStringLiteral("cells%1.pdf").arg(dpi));
        {
            const auto printer = makePdfPrinter(pdf);
            printer->setResolution(dpi);
            QtPrinterCanvas canvas(*printer);
            QVERIFY(canvas.beginDocument());
            canvas.setFontName(QStringLiteral("Courier New"));
            canvas.setFontSize(points);
            canvas.setFontBold(points == 14);
            canvas.drawText(dpi, dpi, text); // an inch from the corner
            QVERIFY(canvas.endDocument());
        }
        const auto read = pdfWords(pdf);
        QVERIFY(read && read->size() == 1);
        // pdftotext ends a word where the font changes. The check mark's width is that of the
        // other font; everything else starts and ends on its cells.
        const std::vector<std::pair<int, int>> cells{{0, 1}, {1, 2}, {2, 3}, {4, 44}, {45, 46}};
        QStringList texts;
        for (const Word &w : read->front())
            texts << w.text;
        QStringList expected;
        for (const auto &[first, end] : cells)
            expected << text.mid(first, end - first);
        QCOMPARE(texts, expected);
        const double cell = 0.6 * points;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Word &w = read->front()[i];
            const double xMin = 72 + cells[i].first * cell;
            const double xMax = 72 + cells[i].second * cell;
            const bool ends = w.text != lacking;
            QVERIFY2(std::abs(w.xMin - xMin) <= tolerance &&
                         (!ends || std::abs(w.xMax - xMax) <= tolerance),
                     qPrintable(QStringLiteral("%1: %2..%3, its cells %4..%5")
                                    .arg(w.text)
                                    .arg(w.xMin)
                                    .arg(w.xMax)
                                    .arg(xMin)
                                    .arg(xMax)));
        }
    }

    void wordsEndOnTheirCells_data() {
        QTest::addColumn<QString>("sample");
        for (const WorkMode mode : {ModeV, ModeO, ModeH})
            QTest::newRow(qPrintable(workModeLetter(mode))) << gen::sampleFileName(mode);
    }
    void wordsEndOnTheirCells() {
        QFETCH(QString, sample);
        const QString file =
            QStringLiteral(QBX_BIN_DIR "/") + gen::sampleDataDirName() + QLatin1Char('/') + sample;
        const QString config = QStringLiteral(QBX_BIN_DIR "/") + configFileName();
        const QString out = dir.filePath(sample);
        QProcess p;
        p.start(QStringLiteral(QBXREPORT),
                {QStringLiteral("--all"), out, file, QStringLiteral("--config"), config});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QStringList written =
            QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(written.size() > 3);

        // The same class and configuration in this process, as qbxreport loads them.
        const LoadResult loaded = loadClass(file);
        QVERIFY2(loaded.data, qPrintable(loaded.reason));
        const ConfigurationRead read = readConfigurationFile(config);
        QVERIFY(read.loaded);
        PrintSettings settings;
        settings.language = Language::Polish;
        if (read.configuration.printSize == ConfiguredPrintSize::Small)
            settings.size = PrintSize::Small;

        QStringList problems;
        double worst = 0;
        for (const QString &pdf : written) {
            const QString name = QFileInfo(pdf).fileName();
            const auto report =
                reportNamed(name, *loaded.data, read.configuration.transponders, settings);
            QVERIFY2(report, qPrintable(name));
            RecordingCanvas canvas(pdfDpi);
            QVERIFY2(report(canvas), qPrintable(name));
            std::vector<Page> expected = recordedWords(canvas);
            const auto read = pdfWords(pdf);
            QVERIFY2(read, qPrintable(pdf));
            QCOMPARE(read->size(), expected.size());
            for (std::size_t page = 0; page < read->size(); ++page) {
                for (const Word &w : (*read)[page]) {
                    // The recorded word of the same text nearest to it, within half a cell
                    // across and half a line down.
                    Word *match = nullptr;
                    double distance = std::numeric_limits<double>::max();
                    for (Word &e : expected[page]) {
                        const double dx = std::abs(w.xMin - e.xMin);
                        if (e.matched || e.text != w.text || dx > 0.3 * e.points ||
                            std::abs(w.yMin - e.yMin) > 0.5 * e.points || dx >= distance)
                            continue;
                        match = &e;
                        distance = dx;
                    }
                    const QString where = QStringLiteral("%1 p%2 \"%3\" at %4")
                                              .arg(name)
                                              .arg(page + 1)
                                              .arg(w.text)
                                              .arg(w.xMin, 0, 'f', 3);
                    if (!match) {
                        problems << where + QStringLiteral(": not drawn there");
                        continue;
                    }
                    match->matched = true;
                    const double off =
                        std::max(std::abs(w.xMax - match->xMax), std::abs(w.xMin - match->xMin));
                    worst = std::max(worst, off);
                    if (off > tolerance)
                        problems << where + QStringLiteral(": ends at %1, its cells %2..%3")
                                                .arg(w.xMax, 0, 'f', 3)
                                                .arg(match->xMin, 0, 'f', 3)
                                                .arg(match->xMax, 0, 'f', 3);
                }
                for (const Word &e : expected[page])
                    if (!e.matched)
                        problems << QStringLiteral("%1 p%2 \"%3\" at %4: missing")
                                        .arg(name)
                                        .arg(page + 1)
                                        .arg(e.text)
                                        .arg(e.xMin, 0, 'f', 3);
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems, worst %2 pt:\n")
                                                    .arg(problems.size())
                                                    .arg(worst, 0, 'f', 3) +
                                                problems.mid(0, 12).join(u'\n')));
    }
};

QBX_TEST_CLASS(TestPdfCells)
#include "test_pdfcells.moc"
