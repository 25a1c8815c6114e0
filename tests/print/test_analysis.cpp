#include "analysis.h"
#include "analysistexts.h"
#include "bytetail.h"
#include "charts.h"
#include "fixtures.h"
#include "jezPol.h"
#include "lapstats.h"
#include "pdftext.h"
#include "printfixtures.h"
#include "qtcanvas.h"
#include "recordingcanvas.h"
#include "svgcanvas.h"
#include "testmain.h"
#include "timefixtures.h"

#include <QFontMetrics>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <charconv>
#include <cmath>
#include <limits>
#include <set>

using namespace qbx;
using qbxtest::seconds;

namespace {

// Competitor `slot` (start number = slot) of group 1 with its crossings of heat 1 in mode V.
void rider(ClassData &c, int slot, const QString &surname, const QList<double> &crossings) {
    CompetitorRecord &r = qbxtest::entrant(c.groups, 1, slot, surname);
    for (int i = 0; i < crossings.size(); ++i)
        r.lapTime[1 + i] = std::isfinite(crossings[i]) ? seconds(crossings[i]) : crossings[i];
    r.laps[0] = int(crossings.size());
}

// The class of the sample set of a work mode, as the generator makes it.
std::shared_ptr<ClassData> sampleClass(WorkMode mode) {
    auto c = decodeClass(gen::encodeResultsFile(gen::simulateClass(mode, 2026)), mode);
    normaliseGroups(c->groups);
    c->className = takeClassName(c->groups);
    return c;
}

struct SvgShapes {
    std::vector<std::vector<QPointF>> polylines; // of the series, in the order drawn
    int ellipses = 0;
    QStringList texts;
};

SvgShapes readSvg(const QByteArray &svg, QString *error) {
    SvgShapes shapes;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"polyline") {
            std::vector<QPointF> points;
            for (const QString &pair : xml.attributes()
                                           .value(QStringLiteral("points"))
                                           .toString()
                                           .split(u' ', Qt::SkipEmptyParts)) {
                const QStringList xy = pair.split(u',');
                if (xy.size() == 2)
                    points.emplace_back(xy[0].toDouble(), xy[1].toDouble());
            }
            // Qt writes every line as a polyline of two points; a series here has more.
            if (points.size() > 2)
                shapes.polylines.push_back(points);
        } else if (xml.name() == u"ellipse" || xml.name() == u"circle") {
            ++shapes.ellipses;
        } else if (xml.name() == u"text") {
            shapes.texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return shapes;
}

} // namespace

class TestAnalysis : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        installPrintFontSubstitutes();
    }

    // Ticks on round numbers that cover the data, never too many.
    void scales_data() {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<double>("minStep");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<double>("step");
        QTest::newRow("lap times") << 21.66 << 33.04 << 5 << 0.0 << 20.0 << 35.0 << 5.0;
        QTest::newRow("laps 1 to 14") << 1.0 << 14.0 << 10 << 1.0 << 0.0 << 14.0 << 2.0;
        QTest::newRow("three laps, whole steps") << 1.0 << 3.0 << 10 << 1.0 << 1.0 << 3.0 << 1.0;
        QTest::newRow("fractions") << 0.0 << 1.0 << 5 << 0.0 << 0.0 << 1.0 << 0.2;
        QTest::newRow("one value") << 30.5 << 30.5 << 5 << 0.0 << 30.0 << 35.0 << 5.0;
        QTest::newRow("no value") << noTime << noTime << 5 << 0.0 << 0.0 << 1.0 << 0.2;
        QTest::newRow("a day of gaps") << 0.0 << 86399.0 << 6 << 0.0 << 0.0 << 100000.0 << 20000.0;
    }
    void scales() {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, ticks);
        QFETCH(double, minStep);
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(double, step);
        const AxisScale s = niceScale(min, max, ticks, minStep);
        QCOMPARE(s.lo, lo);
        QCOMPARE(s.hi, hi);
        QVERIFY2(std::abs(s.step - step) < 1e-12, qPrintable(QString::number(s.step)));
        const std::vector<double> t = axisTicks(s);
        QVERIFY(int(t.size()) <= 2 * ticks + 2);
        QVERIFY(std::abs(t.front() - lo) < 1e-9 && std::abs(t.back() - hi) < 1e-9);
    }

    // Fifteen lines apart by their line style and marker alone.
    void seriesStylesPartWithoutColour() {
        std::set<std::pair<int, int>> seen;
        for (int i = 0; i < 15; ++i) {
            const SeriesStyle s = seriesStyle(i);
            seen.insert({int(s.line), int(s.marker)});
        }
        QCOMPARE(int(seen.size()), 15);
    }

    // The lap chart as SVG: one polyline a competitor through the laps it completed, broken
    // where a damaged time leaves no point, the leader on top, every line labelled.
    void lapChartSvg() {
        auto c = qbxtest::freshClass(ModeV);
        rider(*c, 1, QStringLiteral("Alfa"), {30, 62, 93});
        rider(*c, 2, QStringLiteral("Beta"), {31, noTime, 91});
        rider(*c, 3, QStringLiteral("Gamma"), {35, 61, 95, 130});
        const LapChart chart = lapChart(*c, 1, 0);
        QCOMPARE(chart.laps, 4);
        const QByteArray svg = chartSvg(150, 90, QStringLiteral("lap chart"),
                                        [&](PageCanvas &canvas, const ChartBox &box) {
                                            drawPositionChart(canvas, box, chart);
                                        });
        QString error;
        const SvgShapes shapes = readSvg(svg, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Alfa 3 points, Beta none joined (laps 1 and 3 alone), Gamma 4 points.
        QCOMPARE(int(shapes.polylines.size()), 2);
        QCOMPARE(int(shapes.polylines[0].size()), 3);
        QCOMPARE(int(shapes.polylines[1].size()), 4);
        // After lap 2 Gamma leads (61 s): its point is above Alfa's; after lap 1 below it.
        QVERIFY(shapes.polylines[1][1].y() < shapes.polylines[0][1].y());
        QVERIFY(shapes.polylines[1][0].y() > shapes.polylines[0][0].y());
        // Each lap to the right of the one before.
        for (const auto &line : shapes.polylines)
            for (std::size_t i = 1; i < line.size(); ++i)
                QVERIFY(line[i].x() > line[i - 1].x());
        // A marker on every completed lap (the first marker shape is a circle), and one
        // before the label: Alfa's 3 and 1.
        QCOMPARE(shapes.ellipses, 4);
        for (const char *label : {"1 Alfa", "2 Beta", "3 Gamma"})
            QVERIFY2(shapes.texts.contains(QString::fromLatin1(label)),
                     qPrintable(shapes.texts.join(u'|')));
        QVERIFY(shapes.texts.contains(analysisText(AnalysisText::PositionTitle)));
    }

    // The SVG canvas: what is drawn in a row with one pen and font shares a group and its
    // lines one path; dashes scale with the pen; text is filled with the pen's colour, sits
    // by its font's ascent and holds any name as text.
    void svgCanvas() {
        FontAscents ascents;
        SvgCanvas canvas(QSize(200, 100), 96, QStringLiteral("a <b> & c"), ascents);
        canvas.setPen(0x0000FF, 2); // red
        canvas.setLineStyle(LineStyle::Dash);
        canvas.drawLine(0, 0, 10, 0);
        canvas.drawLine(0, 5, 10, 5);
        canvas.setLineStyle(LineStyle::Solid);
        canvas.drawPolyline({{0, 0}, {5, 5}, {10, 0}});
        canvas.setBrush(0x00FF00, false);
        canvas.drawEllipse(50, 50, 3, 4);
        canvas.setFontSize(8);
        canvas.setFontBold(true);
        canvas.drawText(20, 30, QStringLiteral("<script>\x1b]0;x\x07&amp;"));
        const QByteArray svg = canvas.document();

        QXmlStreamReader xml(svg);
        QStringList elements;
        QString text;
        QString title;
        QXmlStreamAttributes textAttributes;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            QString name = xml.name().toString();
            const QXmlStreamAttributes a = xml.attributes();
            if (name == u"g" && a.hasAttribute(QStringLiteral("stroke-dasharray")))
                name += u'[' + a.value(QStringLiteral("stroke-dasharray")).toString() + u']';
            if (xml.name() == u"g" && a.hasAttribute(QStringLiteral("font-size")))
                name += u'[' + a.value(QStringLiteral("font-size")).toString() + u' ' +
                        a.value(QStringLiteral("font-weight")).toString() + u']';
            if (name == u"path")
                name += u'[' + a.value(QStringLiteral("d")).toString() + u']';
            if (name == u"ellipse")
                name += u'[' + a.value(QStringLiteral("fill")).toString() + u']';
            elements << name;
            if (xml.name() == u"title")
                title = xml.readElementText();
            if (xml.name() == u"text") {
                QCOMPARE(a.value(QStringLiteral("stroke")), QStringLiteral("none"));
                textAttributes = a;
                text = xml.readElementText();
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(elements,
                 QStringList({"svg", "title", "g", "g[8 4][13 400]", "path[M0 0L10 0 M0 5L10 5]",
                              "g[13 400]", "polyline", "ellipse[#00ff00]", "g[10 700]", "text"}));
        QCOMPARE(title, QStringLiteral("a <b> & c"));
        QCOMPARE(text, QStringLiteral("<script>\uFFFD]0;x\uFFFD&amp;"));
        QFont font(QStringLiteral("Courier New"));
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        font.setPixelSize(10);
        font.setBold(true);
        QCOMPARE(textAttributes.value(QStringLiteral("y")).toInt(),
                 30 + QFontMetrics(font).ascent());
    }

    // A fill as #rrggbb from $00BBGGRR, whatever the digits and the byte above them.
    void svgColour_data() {
        QTest::addColumn<uint>("bgr");
        QTest::addColumn<QString>("fill");
        QTest::newRow("black") << 0x000000u << "#000000";
        QTest::newRow("white") << 0xFFFFFFu << "#ffffff";
        QTest::newRow("every nibble") << 0x0A0B0Cu << "#0c0b0a";
        QTest::newRow("digits and letters") << 0x9F5A31u << "#315a9f";
        QTest::newRow("a byte above") << 0xFF123456u << "#563412";
    }
    void svgColour() {
        QFETCH(uint, bgr);
        QFETCH(QString, fill);
        FontAscents ascents;
        SvgCanvas canvas(QSize(20, 20), 96, QString(), ascents);
        canvas.setBrush(bgr, false);
        canvas.drawEllipse(5, 5, 2, 2);
        const QByteArray svg = canvas.document();
        const QByteArray ellipse = svg.mid(svg.indexOf("<ellipse"));
        QVERIFY2(ellipse.startsWith("<ellipse fill=\"" + fill.toLatin1() + "\" cx=\"5\""),
                 svg.constData());
    }

    // A tail's numbers are std::to_chars's at every change of the count of digits and its
    // pieces of every length the bytes given, with nothing of its room left behind.
    void byteTail_data() {
        QTest::addColumn<qint64>("value");
        for (const qint64 v :
             {qint64(0), qint64(7), qint64(10), qint64(99), qint64(100), qint64(305), qint64(999),
              qint64(1000), qint64(9999), qint64(10000), qint64(123456), qint64(-1), qint64(-9999),
              std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()})
            QTest::addRow("%lld", static_cast<long long>(v)) << v;
    }
    void byteTail() {
        QFETCH(qint64, value);
        char digits[24];
        const char *const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        const std::string_view piece = "<polyline class=chart points=12,3 ";
        for (std::size_t n = 0; n <= piece.size(); ++n) {
            QByteArray out("x");
            {
                ByteTail tail(out, 64);
                tail << piece.substr(0, n) << std::int64_t(value) << ' ';
            }
            QCOMPARE(out, "x" + QByteArray(piece.data(), qsizetype(n)) +
                              QByteArray(digits, end - digits) + ' ');
        }
    }

    // The lap-time chart: a filled marker a timed lap, a hollow one a marked lap, a ring on
    // the best lap and the mean as a dash-dot line at its height; nothing for a damaged lap.
    void lapTimeChart_data() {
        QTest::addColumn<QList<double>>("crossings");
        QTest::addColumn<int>("filled");
        QTest::addColumn<int>("hollow");
        QTest::addColumn<int>("rings");
        QTest::newRow("plain laps") << QList<double>{30, 61, 90} << 3 << 0 << 1;
        QTest::newRow("a marked lap") << QList<double>{30, 36000 + 61, 90} << 2 << 1 << 1;
        QTest::newRow("a damaged lap") << QList<double>{30, noTime, 90, 120} << 2 << 0 << 1;
        QTest::newRow("one lap") << QList<double>{30} << 1 << 0 << 1;
        QTest::newRow("no lap") << QList<double>{} << 0 << 0 << 0;
    }
    void lapTimeChart() {
        QFETCH(QList<double>, crossings);
        QFETCH(int, filled);
        QFETCH(int, hollow);
        QFETCH(int, rings);
        auto c = qbxtest::freshClass(ModeV);
        rider(*c, 1, QStringLiteral("Alfa"), crossings);
        const auto heats = competitorSeries(c->groups[1][1], ModeV);
        RecordingCanvas canvas(1200);
        drawLapTimeChart(canvas, {0, 0, 6000, 4000, 1200 / 25.4}, heats, 1);
        int f = 0, h = 0, r = 0;
        for (const CanvasOp &op : canvas.opsOf(CanvasOp::Ellipse)) {
            if (op.brushClear)
                ++r;
            else if (op.brushColour == 0xFFFFFF)
                ++h;
            else
                ++f;
        }
        // The legend adds one of each when there is a lap to show.
        const int legend = heats.empty() ? 0 : 1;
        QCOMPARE(f, filled + legend);
        QCOMPARE(h, hollow + legend);
        QCOMPARE(r, rings + legend);
        QCOMPARE(canvas.lines().empty(), false);
        if (heats.empty()) {
            QVERIFY(canvas.findText(analysisText(AnalysisText::NoLaps)));
            return;
        }
        int means = 0;
        for (const CanvasOp &op : canvas.lines())
            if (op.lineStyle == LineStyle::DashDot && op.y1 == op.y2 && op.x2 - op.x1 > 3000)
                ++means;
        QCOMPARE(means, 1);
        // What is drawn after the chart is solid again.
        canvas.drawLine(0, 0, 10, 0);
        QCOMPARE(canvas.lines().back().lineStyle, LineStyle::Solid);
    }

    // The page: landscape while it prints, the printer's orientation back afterwards; the
    // title, the table of every competitor with laps and the signature; nothing for a heat
    // or group no report has.
    void analysisPage() {
        const auto c = sampleClass(ModeO);
        PrintSettings settings;
        RecordingCanvas canvas(600);
        QVERIFY(printHeatAnalysis(canvas, *c, 2, 1, settings));
        QCOMPARE(canvas.orientation(), PageOrientation::Portrait);
        const auto orientations = canvas.opsOf(CanvasOp::Orientation);
        QCOMPARE(orientations.front().orientation, PageOrientation::Landscape);
        QVERIFY(canvas.findText(analysisTitle(*c, 2, 1, Language::Polish)));
        QVERIFY(analysisTitle(*c, 2, 1, Language::Polish).endsWith(u"bieg 2  analiza biegu"));
        QVERIFY(canvas.findText(printText(1060, Language::Polish)));
        const QStringList lines = analysisTableLines(*c, 2, 1, Language::Polish);
        const int riders = int(competitorsWithLaps(*c, 2, 1).size());
        QVERIFY(riders > 3);
        QCOMPARE(int(lines.size()), riders + 1);
        for (const QString &line : lines)
            QVERIFY2(canvas.findText(line), qPrintable(line));
        canvas.clear();
        QVERIFY(!printHeatAnalysis(canvas, *c, 2, 4, settings));
        QVERIFY(!printHeatAnalysis(canvas, *c, 7, 0, settings));
        QVERIFY(canvas.ops().empty());
    }

    // The PDF read back: the texts of the page and every competitor's figures where
    // pdftotext finds them.
    void analysisPdf() {
        const auto c = sampleClass(ModeV);
        const QString pdf = dir.filePath(QStringLiteral("analysis.pdf"));
        {
            const auto printer = makePdfPrinter(pdf);
            QtPrinterCanvas canvas(*printer);
            QVERIFY(printHeatAnalysis(canvas, *c, 1, 0, PrintSettings{}));
        }
        // pdftotext lays the page out with blanks of its own.
        const QString text = qbxtest::pdfText(pdf).simplified();
        for (const QString &part :
             {analysisTitle(*c, 1, 0, Language::Polish), analysisText(AnalysisText::PositionTitle),
              analysisText(AnalysisText::GapTitle), printText(1060, Language::Polish)})
            QVERIFY2(text.contains(part.simplified()), qPrintable(part + u'\n' + text));
        for (int s : competitorsWithLaps(*c, 1, 0)) {
            const CompetitorRecord &r = c->groups[1][s];
            const LapStats st = lapStatsOf(r, ModeV, 0);
            const QString row = QStringLiteral("%1 %2")
                                    .arg(r.startNo, 3)
                                    .arg(trimmedText(r.surname.text()).leftJustified(20));
            QVERIFY2(text.contains(row.simplified()), qPrintable(row));
            QVERIFY2(text.contains(lapTimeText(st.bestMs)), qPrintable(lapTimeText(st.bestMs)));
            QVERIFY2(text.contains(consistencyText(st.consistency)),
                     qPrintable(consistencyText(st.consistency)));
        }
    }
};

QBX_TEST_CLASS(TestAnalysis)
#include "test_analysis.moc"
