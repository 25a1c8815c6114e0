// Benchmarks of loading, ranking and printing, each measured against a floor taken in
// the same run, so that the ratios hold on a busy machine. A table of the figures, their
// ratios and goals follows the benchmark output.

#include "TABLICA.h"
#include "charts.h"
#include "classdata.h"
#include "detailview.h"
#include "generator.h"
#include "jezPol.h"
#include "lapstats.h"
#include "livefile.h"
#include "platform.h"
#include "qtcanvas.h"
#include "quietplatform.h"
#include "ranking.h"
#include "record.h"
#include "recordingcanvas.h"
#include "recordlayout.h"
#include "reports.h"
#include "resultsfile.h"
#include "site.h"
#include "sitewriter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace qbx;

constexpr qint64 resultsFileBytes = layout::fileSize;
constexpr int pdfDpi = 1200; // that of makePdfPrinter

// Files the benchmarks read and write; set up once in main.
struct Workspace {
    QTemporaryDir dir;
    std::map<int, QString> classFiles; // work mode -> a complete class of that mode
    QString pdfPath() const { return dir.filePath(QStringLiteral("bench.pdf")); }
};
Workspace *workspace = nullptr;

bool writeClassFiles(QString &error) {
    for (const WorkMode mode : {ModeV, ModeO, ModeH}) {
        gen::SimulationOptions options;
        options.qualifyingGroups = 6; // mode H always has one
        options.complete = true;
        const QByteArray bytes = gen::encodeResultsFile(gen::simulateClass(mode, 3600, options));
        if (bytes.size() != resultsFileBytes) {
            error = QStringLiteral("the generated file has %1 bytes").arg(bytes.size());
            return false;
        }
        const QString path = workspace->dir.filePath(gen::sampleFileName(mode));
        if (!gen::writeFile(path, bytes, &error))
            return false;
        workspace->classFiles[mode] = path;
    }
    return true;
}

// The sample class of a mode, as the reports print it.
std::shared_ptr<const ClassData> loadSample(int mode) {
    return loadClass(workspace->classFiles.at(mode)).data;
}

// ---- Loading ----

// A whole class as the open command builds it: read, normalised, named, in a fresh value.
void loadWholeClass(benchmark::State &state) {
    const QString path = workspace->classFiles.at(ModeV);
    for (auto _ : state) {
        LoadResult loaded = loadClass(path);
        if (!loaded.data)
            state.SkipWithError("the class was not loaded");
        benchmark::DoNotOptimize(loaded);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * resultsFileBytes);
}

void plainRead(benchmark::State &state) {
    const QString path = workspace->classFiles.at(ModeV);
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open the results file");
            break;
        }
        QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * resultsFileBytes);
}

// ---- Live results ----

// A main window after its start-up sequence, showing the complete class of mode V on its
// list, with heat 1 of group 1 on the results board; and a second version of that file.
struct ShownClass {
    QuietPlatform platform{workspace->dir.path()};
    Session session;
    TForm1 form{session, platform};
    QString path = workspace->dir.filePath(QStringLiteral("live.daV"));
    std::array<QByteArray, 2> versions;

    ShownClass() {
        form.ZegarWys->stop();
        for (int i = 0; i < 15; ++i)
            form.ZegarWysTimer();
        for (int seed : {0, 1}) {
            gen::SimulationOptions options;
            options.qualifyingGroups = 6;
            options.complete = true;
            options.className = QStringLiteral("QBX-LIVE");
            versions[std::size_t(seed)] =
                gen::encodeResultsFile(gen::simulateClass(ModeV, 4000 + seed, options));
        }
        gen::writeFile(path, versions[0]);
        form.openResultsPath(path);
        form.WyswietlWyniki(1, 0, true);
    }
};

// One reload as the main window takes it: the file read into a fresh class, then the list,
// the heat panels and the results board drawn again from it; without `redraw` the read alone,
// of the same alternating versions, as its floor.
void reloadShown(benchmark::State &state, bool redraw) {
    ShownClass shown;
    shown.form.setLiveUpdates(false); // the benchmark reads, not the watch
    int next = 1;
    for (auto _ : state) {
        state.PauseTiming();
        gen::writeFile(shown.path, shown.versions[std::size_t(next)]);
        next ^= 1;
        state.ResumeTiming();
        LoadResult read = loadClass(shown.path);
        if (!read.data) {
            state.SkipWithError("the class was not loaded");
            break;
        }
        if (redraw)
            shown.form.applyReloadedClass(std::move(read.data));
        benchmark::DoNotOptimize(read);
    }
}

// From the end of a write to the new version on screen, less the quiet period the viewer
// waits for on purpose.
void liveLatency(benchmark::State &state) {
    ShownClass shown;
    LiveFile &live = shown.form.liveFile();
    int next = 1;
    for (auto _ : state) {
        QEventLoop loop;
        const auto shownNow = shown.session.loadedClass;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (shown.session.loadedClass != shownNow)
                loop.quit();
        });
        check.start(1);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        gen::writeFile(shown.path, shown.versions[std::size_t(next)]);
        next ^= 1;
        QElapsedTimer clock;
        clock.start();
        loop.exec();
        if (shown.session.loadedClass == shownNow) {
            state.SkipWithError("the new version was not shown");
            break;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9 - live.quietPeriod() / 1e3);
    }
}

// ---- Ranking ----

// A complete class of the mode as one value, the way the viewer now loads it, with every
// competitor slot of its groups taken: modes V and O rank 90 competitors in six groups of
// 15, mode H eight in group 1 and eight in the final group. The slots the generator left
// empty get copies of the group's competitors.
std::shared_ptr<const ClassData> fullClassOfMode(int mode) {
    const LoadResult loaded = qbx::loadClass(workspace->classFiles.at(mode));
    if (!loaded.data)
        return nullptr;
    auto full = std::make_shared<ClassData>(*loaded.data);
    const int competitorSlots = mode == ModeH ? 8 : 15;
    for (int g = 0; g <= 6; ++g) {
        Group &group = full->groups[std::size_t(g)];
        std::vector<std::size_t> present;
        for (std::size_t s = 1; s <= std::size_t(competitorSlots); ++s)
            if (group[s].isPresent())
                present.push_back(s);
        if (present.empty())
            continue;
        for (std::size_t s = 1, next = 0; s <= std::size_t(competitorSlots); ++s)
            if (!group[s].isPresent()) {
                group[s] = group[present[next++ % present.size()]];
                group[s].startNo = std::int32_t(s);
            }
    }
    return full;
}

void ranking(benchmark::State &state, int mode, int selector) {
    const std::shared_ptr<const ClassData> loaded = fullClassOfMode(mode);
    if (!loaded) {
        state.SkipWithError("cannot load the class");
        return;
    }
    for (auto _ : state) {
        Ranking r = rank(*loaded, selector);
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
}

// What any ranking must do at least: sort one (key, index) pair per competitor it ranks. The
// keys are the totals the ranking gives, in the order it reads the competitors (group by
// group, slot by slot: the order of the records in the table).
struct KeyIndex {
    std::int32_t key;
    int index;
};

void keySort(benchmark::State &state, int mode, int selector) {
    const std::shared_ptr<const ClassData> loaded = fullClassOfMode(mode);
    if (!loaded) {
        state.SkipWithError("cannot load the class");
        return;
    }
    std::vector<RankEntry> ranked = rank(*loaded, selector).entries();
    std::sort(ranked.begin(), ranked.end(), [](const RankEntry &a, const RankEntry &b) {
        return std::less<>()(a.record, b.record);
    });
    std::vector<KeyIndex> scanned;
    scanned.reserve(ranked.size());
    for (const RankEntry &e : ranked)
        scanned.push_back({e.status[0], int(scanned.size())});
    std::vector<KeyIndex> pairs(scanned.size());
    for (auto _ : state) {
        std::copy(scanned.begin(), scanned.end(), pairs.begin());
        std::sort(pairs.begin(), pairs.end(), [](const KeyIndex &a, const KeyIndex &b) {
            return a.key != b.key ? a.key > b.key : a.index < b.index;
        });
        benchmark::DoNotOptimize(pairs.data());
        benchmark::ClobberMemory();
    }
    state.counters["pairs"] = double(pairs.size());
}

// ---- Race analysis ----

// The statistics of every competitor of a complete class in every heat of its mode.
void statsOfClass(benchmark::State &state, int mode) {
    const std::shared_ptr<const ClassData> loaded = fullClassOfMode(mode);
    if (!loaded) {
        state.SkipWithError("cannot load the class");
        return;
    }
    int laps = 0;
    for (auto _ : state) {
        laps = 0;
        for (int g = 0; g < loadedGroups; ++g)
            for (int s = 1; s < slotCount; ++s)
                for (int k = 0; k < 4; ++k) {
                    const LapStats st = lapStatsOf(loaded->groups[g][s], mode, k);
                    laps += st.laps;
                    benchmark::DoNotOptimize(st);
                }
    }
    state.counters["laps"] = laps;
}

// What any statistics must do at least: read each listed lap's crossing time once and add
// up the lap times.
void lapTimesOfClass(benchmark::State &state, int mode) {
    const std::shared_ptr<const ClassData> loaded = fullClassOfMode(mode);
    if (!loaded) {
        state.SkipWithError("cannot load the class");
        return;
    }
    for (auto _ : state) {
        double sum = 0;
        for (int g = 0; g < loadedGroups; ++g)
            for (int s = 1; s < slotCount; ++s)
                for (int k = 0; k < 4; ++k) {
                    const CompetitorRecord &r = loaded->groups[g][s];
                    const LapListRange range = lapListRange(r, mode, k);
                    double previous = range.startLine ? r.lapTime[range.base] : 0.0;
                    for (int i = 1; i <= range.count; ++i) {
                        const double t = r.lapTime[range.base + i];
                        sum += t - previous;
                        previous = t;
                    }
                }
        benchmark::DoNotOptimize(sum);
    }
}

// A heat's lap chart worked out and drawn, positions and gaps, on the recording canvas, as
// the analysis page draws them.
void lapChartRecording(benchmark::State &state) {
    const auto data = loadSample(ModeV);
    if (!data) {
        state.SkipWithError("cannot load the class");
        return;
    }
    RecordingCanvas canvas(pdfDpi);
    const double dotsPerMm = pdfDpi / 25.4;
    const ChartBox left{int(12 * dotsPerMm), int(35 * dotsPerMm), int(137 * dotsPerMm),
                        int(77 * dotsPerMm), dotsPerMm};
    ChartBox right = left;
    right.x = int(151 * dotsPerMm);
    for (auto _ : state) {
        canvas.clear();
        const LapChart chart = lapChart(*data, 1, 0);
        drawPositionChart(canvas, left, chart);
        drawGapChart(canvas, right, chart);
        benchmark::DoNotOptimize(canvas.ops().data());
    }
    state.counters["ops"] = double(canvas.ops().size());
}

// ---- Reports ----

struct Report {
    const char *name;
    int mode;
    std::function<bool(PageCanvas &, const ClassData &)> print;
};

std::vector<Report> reports() {
    const PrintSettings settings;
    using C = const ClassData &;
    return {
        {"start-list", ModeV,
         [=](PageCanvas &p, C c) { return DrukujRaport0(p, c, 1, QStringList(), settings); }},
        {"heat", ModeV, [=](PageCanvas &p, C c) { return printHeatResults(p, c, 1, 0, settings); }},
        {"heat-H", ModeH,
         [=](PageCanvas &p, C c) { return printHeatResults(p, c, 1, 0, settings); }},
        {"summary", ModeV, [=](PageCanvas &p, C c) { return printHeatSummary(p, c, 1, settings); }},
        {"laps", ModeV, [=](PageCanvas &p, C c) { return DrukujRaport5(p, c, 1, 1, 1, settings); }},
        {"before-final", ModeV,
         [=](PageCanvas &p, C c) { return printBeforeFinal(p, c, settings); }},
    };
}

void reportPdf(benchmark::State &state, const Report &report) {
    const auto data = loadSample(report.mode);
    if (!data) {
        state.SkipWithError("cannot load the class");
        return;
    }
    for (auto _ : state) {
        auto printer = makePdfPrinter(workspace->pdfPath());
        QtPrinterCanvas canvas(*printer);
        if (!report.print(canvas, *data)) {
            state.SkipWithError("the report was not printed");
            break;
        }
    }
}

void reportRecording(benchmark::State &state, const Report &report) {
    const auto data = loadSample(report.mode);
    if (!data) {
        state.SkipWithError("cannot load the class");
        return;
    }
    for (auto _ : state) {
        RecordingCanvas canvas(pdfDpi);
        if (!report.print(canvas, *data)) {
            state.SkipWithError("the report was not printed");
            break;
        }
        benchmark::DoNotOptimize(canvas.ops().data());
    }
}

// What the report draws, ready for QPainter: each text as the glyph run that puts its
// characters in their cells, with its baseline, worked out once.
struct FloorOp {
    CanvasOp::Kind kind;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QLine line;
    QPointF baseline;
    QGlyphRun run;
    QPen pen;
};

struct FloorScript {
    std::vector<FloorOp> ops;
};

FloorScript floorScript(const std::vector<CanvasOp> &recorded) {
    FloorScript script;
    auto printer = makePdfPrinter(workspace->pdfPath());
    struct Face {
        QRawFont raw;
        int ascent = 0;
        qreal cell = 0;
    };
    std::map<std::tuple<QString, int, bool>, Face> faces;
    for (const CanvasOp &op : recorded) {
        FloorOp f;
        f.kind = op.kind;
        switch (op.kind) {
        case CanvasOp::Orientation:
            f.orientation = op.orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait;
            break;
        case CanvasOp::Line:
            f.line = QLine(op.x1, op.y1, op.x2, op.y2);
            f.pen = QPen(canvasColour(op.penColour), std::max(op.penWidth, 0), Qt::SolidLine,
                         Qt::SquareCap);
            break;
        case CanvasOp::Text: {
            const QString family =
                op.fontName.isEmpty() ? QStringLiteral("Courier New") : op.fontName;
            const int points = std::clamp(op.points == 0 ? 10 : op.points, 1, 500);
            const auto key = std::make_tuple(family, points, op.bold);
            auto found = faces.find(key);
            if (found == faces.end()) {
                QFont font(family);
                font.setStyleHint(QFont::TypeWriter);
                font.setFixedPitch(true);
                font.setPointSize(points);
                font.setBold(op.bold);
                Face face;
                const qreal pixels = qreal(points) * pdfDpi / 72;
                face.raw = QRawFont::fromFont(font);
                face.raw.setPixelSize(pixels);
                face.ascent = QFontMetrics(font, printer.get()).ascent();
                face.cell = 0.6 * pixels;
                found = faces.emplace(key, face).first;
            }
            const Face &face = found->second;
            f.baseline = QPointF(op.x1, op.y1 + face.ascent);
            const QList<quint32> glyphs = face.raw.glyphIndexesForString(op.text);
            QList<QPointF> positions;
            for (qsizetype i = 0; i < glyphs.size(); ++i)
                positions.append(QPointF(qreal(i) * face.cell, 0));
            f.run.setRawFont(face.raw);
            f.run.setGlyphIndexes(glyphs);
            f.run.setPositions(positions);
            f.pen = QPen(canvasColour(op.penColour));
            break;
        }
        case CanvasOp::Begin:
        case CanvasOp::End:
        case CanvasOp::NewPage:
        // Only charts draw these, and no floored report has a chart.
        case CanvasOp::Polyline:
        case CanvasOp::Polygon:
        case CanvasOp::Ellipse:
            break;
        }
        script.ops.push_back(f);
    }
    return script;
}

// Draws the script on a PDF page: the least any page surface has to do for the report.
bool drawFloor(const FloorScript &script, QPrinter &printer) {
    QPainter painter;
    for (const FloorOp &op : script.ops) {
        switch (op.kind) {
        case CanvasOp::Orientation:
            printer.setPageOrientation(op.orientation);
            break;
        case CanvasOp::Begin:
            if (!painter.begin(&printer))
                return false;
            break;
        case CanvasOp::End:
            if (!painter.end())
                return false;
            break;
        case CanvasOp::NewPage:
            if (!printer.newPage())
                return false;
            break;
        case CanvasOp::Line:
            if (painter.pen() != op.pen)
                painter.setPen(op.pen);
            painter.drawLine(op.line);
            break;
        case CanvasOp::Text:
            if (painter.pen() != op.pen)
                painter.setPen(op.pen);
            painter.drawGlyphRun(op.baseline, op.run);
            break;
        case CanvasOp::Polyline:
        case CanvasOp::Polygon:
        case CanvasOp::Ellipse:
            break;
        }
    }
    return !painter.isActive();
}

void reportFloor(benchmark::State &state, const Report &report) {
    const auto data = loadSample(report.mode);
    if (!data) {
        state.SkipWithError("cannot load the class");
        return;
    }
    RecordingCanvas recording(pdfDpi);
    if (!report.print(recording, *data)) {
        state.SkipWithError("the report was not recorded");
        return;
    }
    const FloorScript script = floorScript(recording.ops());
    for (auto _ : state) {
        auto printer = makePdfPrinter(workspace->pdfPath());
        if (!drawFloor(script, *printer)) {
            state.SkipWithError("the floor page was not drawn");
            break;
        }
    }
}

// ---- The results site ----

// The whole site of a complete mode V class, built and written as a watch rewrites it: into a
// folder that holds the site of the round before.
void wholeSite(benchmark::State &state) {
    const auto data = loadSample(ModeV);
    const QString folder = workspace->dir.filePath(QStringLiteral("site"));
    if (!data || !writeClassSite(*data, {}, folder, {data->path}).ok) {
        state.SkipWithError("the site was not written");
        return;
    }
    for (auto _ : state) {
        const SiteWriteResult written = writeClassSite(*data, {}, folder, {data->path});
        if (!written.ok) {
            state.SkipWithError("the site was not written");
            break;
        }
        benchmark::DoNotOptimize(written);
    }
}

// The pages alone, built in memory: what the site costs before it reaches the disk.
void siteBuilt(benchmark::State &state) {
    const auto data = loadSample(ModeV);
    if (!data) {
        state.SkipWithError("cannot load the class");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(buildSite(*data, {}));
}

// The same bytes, each page written over its file with QFile: the least a writer does.
void plainSiteWrites(benchmark::State &state) {
    const auto data = loadSample(ModeV);
    if (!data) {
        state.SkipWithError("cannot load the class");
        return;
    }
    const std::vector<SitePage> pages = buildSite(*data, {});
    const QDir folder(workspace->dir.filePath(QStringLiteral("plain-site")));
    if (!folder.mkpath(QStringLiteral("."))) {
        state.SkipWithError("cannot make the folder");
        return;
    }
    for (auto _ : state) {
        for (const SitePage &page : pages) {
            QFile file(folder.filePath(page.fileName));
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(page.content) != page.content.size()) {
                state.SkipWithError("cannot write a page");
                return;
            }
        }
    }
}

// ---- The command line program ----

void qbxreportProcess(benchmark::State &state, const QStringList &arguments) {
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/qbxreport");
    for (auto _ : state) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            state.SkipWithError("qbxreport failed");
            break;
        }
        process.readAllStandardOutput();
    }
}

// ---- Results ----

// The console output as usual, and the fastest time per iteration of every benchmark kept:
// CPU time of the benchmark's thread, or real time where it was asked for (a child
// process's work is not on the thread's clock).
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    explicit CollectingReporter(OutputOptions options) : ConsoleReporter(options) {}
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.iterations <= 0)
                continue;
            // A single run stands for itself when repetitions are turned off.
            const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            if (!fastest && !(run.run_type == Run::RT_Iteration && run.repetitions <= 1))
                continue;
            const double perIteration = realTime_.count(run.run_name.function_name)
                                            ? run.GetAdjustedRealTime()
                                            : run.GetAdjustedCPUTime();
            // Keyed by the registered name, without "/real_time" and the like.
            seconds_[run.run_name.function_name] =
                perIteration / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    void useRealTime(const std::string &name) { realTime_.insert(name); }
    std::optional<double> seconds(const std::string &name) const {
        const auto found = seconds_.find(name);
        if (found == seconds_.end())
            return std::nullopt;
        return found->second;
    }

private:
    std::map<std::string, double> seconds_;
    std::set<std::string> realTime_;
};

std::string formatTime(std::optional<double> seconds) {
    if (!seconds)
        return "-";
    char text[32];
    if (*seconds >= 1.0)
        std::snprintf(text, sizeof text, "%.2f s", *seconds);
    else if (*seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.2f ms", *seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.2f us", *seconds * 1e6);
    return text;
}

struct Row {
    std::string figure;
    std::string measured;
    std::string against; // the floor's name
    std::string floor;
    std::string ratio;
    std::string goal;
    std::string verdict;
};

// A figure against a floor and its goals: at most maxRatio times the floor and under
// limitSeconds; 0 = no such goal. Met when every goal it has is met.
Row goalRow(const CollectingReporter &r, const std::string &figure, const std::string &name,
            const std::string &against, const std::string &floorName, double maxRatio,
            double limitSeconds = 0) {
    const auto t = r.seconds(name);
    const auto f = r.seconds(floorName);
    Row row{figure, formatTime(t), against, formatTime(f), "-", "-", "-"};
    char text[32];
    std::vector<std::string> goals;
    if (limitSeconds > 0)
        goals.push_back("< " + formatTime(limitSeconds));
    if (maxRatio > 0) {
        std::snprintf(text, sizeof text, "<= %.1fx", maxRatio);
        goals.emplace_back(text);
    }
    if (!goals.empty()) {
        row.goal = goals.front();
        for (std::size_t i = 1; i < goals.size(); ++i)
            row.goal += ", " + goals[i];
        row.verdict = "not measured";
    }
    std::optional<double> ratio;
    if (t && f && *f > 0) {
        ratio = *t / *f;
        std::snprintf(text, sizeof text, "%.3gx", *ratio);
        row.ratio = text;
    }
    const bool ratioKnown = maxRatio <= 0 || ratio;
    if (!goals.empty() && t && ratioKnown) {
        const bool met =
            (limitSeconds <= 0 || *t < limitSeconds) && (maxRatio <= 0 || *ratio <= maxRatio);
        row.verdict = met ? "met" : "MISSED";
    }
    return row;
}

Row ratioRow(const CollectingReporter &r, const std::string &figure, const std::string &name,
             const std::string &against, const std::string &floorName, double maxRatio) {
    return goalRow(r, figure, name, against, floorName, maxRatio);
}

// ---- Memory ----

// A program of this build run once to its end: its standard output and its peak resident
// memory, as the kernel counted it; nullopt when it could not run or failed.
struct ChildRun {
    QByteArray out;
    long peakKb = 0;
};
std::optional<ChildRun> runMeasured(const QString &program, const QStringList &arguments) {
    const QString outPath = workspace->dir.filePath(QStringLiteral("child.out"));
    std::vector<QByteArray> args{QFile::encodeName(program)};
    args.reserve(std::size_t(arguments.size()) + 1);
    for (const QString &a : arguments)
        args.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    argv.reserve(args.size() + 1);
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray outName = QFile::encodeName(outPath);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outName.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR)
            return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    QFile out(outPath);
    if (!out.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ChildRun{out.readAll(), usage.ru_maxrss};
}

constexpr int viewerOpens = 200;

// The viewer's resident memory after `viewerOpens` opens of the complete classes of the three
// modes in turn, through its open command and file dialog (bench/qbxopens).
std::optional<double> viewerMegabytesAfterOpens() {
    QStringList arguments{QString::number(viewerOpens)};
    for (const auto &[mode, path] : workspace->classFiles)
        arguments << path;
    const auto run = runMeasured(
        QCoreApplication::applicationDirPath() + QStringLiteral("/qbxopens"), arguments);
    if (!run)
        return std::nullopt;
    const QByteArray prefix = "opened " + QByteArray::number(viewerOpens) + ' ';
    for (const QByteArray &line : run->out.split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).split(' ').value(0).toDouble() / 1024;
    return std::nullopt;
}

// The peak resident memory of qbxreport --all on the complete class of mode V.
std::optional<double> reportAllPeakMegabytes() {
    const auto run =
        runMeasured(QCoreApplication::applicationDirPath() + QStringLiteral("/qbxreport"),
                    {workspace->classFiles.at(ModeV), QStringLiteral("--all"),
                     workspace->dir.filePath(QStringLiteral("all-memory"))});
    if (!run)
        return std::nullopt;
    return double(run->peakKb) / 1024;
}

Row memoryRow(const std::string &figure, std::optional<double> megabytes, double limit) {
    char text[32];
    std::string measured = "-";
    if (megabytes) {
        std::snprintf(text, sizeof text, "%.1f MB", *megabytes);
        measured = text;
    }
    std::snprintf(text, sizeof text, "< %.0f MB", limit);
    const std::string verdict = !megabytes ? "not measured" : *megabytes < limit ? "met" : "MISSED";
    return Row{figure, measured, "-", "-", "-", text, verdict};
}

void printSummary(const CollectingReporter &r, const std::vector<Report> &printed,
                  const std::vector<Row> &memory) {
    std::vector<Row> rows;
    rows.push_back(ratioRow(r, "loadClass (404,096 B)", "load/loadClass", "QFile readAll",
                            "load/plainRead", 2.0));
    // A complete class in modes V and O ranks 90 competitors, in mode H a group of 8.
    const std::vector<std::tuple<std::string, std::string, std::string, double, double>> rankings{
        {"rank(0), mode V", "V/0", "sorting 90 pairs", 3.0, 5e-6},
        {"rank(0), mode O", "O/0", "sorting 90 pairs", 3.0, 5e-6},
        {"rank(1), mode H", "H/1", "sorting 8 pairs", 0, 2e-6},
        {"rank(10), mode H", "H/10", "sorting 8 pairs", 0, 2e-6}};
    for (const auto &[figure, name, against, maxRatio, limit] : rankings)
        rows.push_back(goalRow(r, figure, "ranking/" + name, against, "ranking/sort/" + name,
                               maxRatio, limit));
    for (const Report &report : printed) {
        const std::string name = report.name;
        rows.push_back(ratioRow(r, "report " + name + ", PDF", "report/pdf/" + name,
                                "QPainter floor", "report/floor/" + name, 1.5));
    }
    for (const Report &report : printed) {
        const std::string name = report.name;
        rows.push_back(ratioRow(r, "report " + name + ", recording", "report/recording/" + name,
                                "PDF report", "report/pdf/" + name, 0));
    }
    for (const char *mode : {"V", "O"})
        rows.push_back(goalRow(r, std::string("statistics of a complete class, mode ") + mode,
                               std::string("analysis/stats/") + mode, "adding its lap times",
                               std::string("analysis/lapTimes/") + mode, 0, 50e-6));
    rows.push_back(goalRow(r, "a heat's lap chart, recording", "analysis/lapChart",
                           "heat report, recording", "report/recording/heat", 0, 1e-3));
    rows.push_back(ratioRow(r, "qbxreport --all (complete class, mode V)", "process/qbxreport-all",
                            "qbxreport --help", "process/qbxreport-help", 6.0));
    rows.push_back(goalRow(r, "whole site, complete mode V class", "web/site", "plain QFile writes",
                           "web/plainWrites", 2.0, 0.020));
    rows.push_back(ratioRow(r, "site pages built in memory", "web/build", "plain QFile writes",
                            "web/plainWrites", 0));
    rows.push_back(ratioRow(r, "reload: read, list and board", "live/reload", "loadClass alone",
                            "live/reloadFloor", 3.0));
    rows.push_back(goalRow(r, "end of write to screen, past the quiet period", "live/latency", "-",
                           "-", 0, 0.1));
    rows.insert(rows.end(), memory.begin(), memory.end());

    const Row heading{"figure", "time", "against", "floor", "ratio", "goal", "result"};
    std::vector<std::size_t> widths(7, 0);
    const auto fields = [](const Row &row) {
        return std::vector<const std::string *>{&row.figure, &row.measured, &row.against,
                                                &row.floor,  &row.ratio,    &row.goal,
                                                &row.verdict};
    };
    for (const Row &row : rows)
        for (std::size_t i = 0; i < widths.size(); ++i)
            widths[i] = std::max({widths[i], fields(row)[i]->size(), fields(heading)[i]->size()});
    const auto print = [&](const Row &row) {
        std::string line = "|";
        const auto f = fields(row);
        for (std::size_t i = 0; i < f.size(); ++i)
            line += " " + *f[i] + std::string(widths[i] - f[i]->size(), ' ') + " |";
        std::printf("%s\n", line.c_str());
    };
    std::printf("\n");
    print(heading);
    std::string rule = "|";
    for (std::size_t w : widths)
        rule += std::string(w + 2, '-') + "|";
    std::printf("%s\n", rule.c_str());
    for (const Row &row : rows)
        print(row);
    std::printf("\nFigures are the fastest of interleaved repeated runs (medians above): CPU time "
                "per iteration, real time for the qbxreport processes and the site; all taken "
                "in this run. Memory is resident set size, measured once.\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    // The PDF pages need fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Medians of interleaved runs unless the command line says otherwise.
    std::vector<char *> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char repetitions[] = "--benchmark_repetitions=7";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    for (char *option : {interleave, repetitions, aggregates}) {
        const std::size_t nameLength = std::strchr(option, '=') - option;
        if (std::none_of(args.begin(), args.end(),
                         [&](const char *a) { return std::strncmp(a, option, nameLength) == 0; }))
            args.insert(args.begin() + 1, option);
    }
    int benchArgc = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&benchArgc, args.data());
    if (benchmark::ReportUnrecognizedArguments(benchArgc, args.data()))
        return 2;
    QApplication app(argc, argv); // the main window's reload is measured too
    installPrintFontSubstitutes();

    Workspace space;
    workspace = &space;
    QString error;
    if (!space.dir.isValid() || !writeClassFiles(error)) {
        std::fprintf(stderr, "qbxbench: cannot write the class files: %s\n",
                     qPrintable(error.isEmpty() ? space.dir.errorString() : error));
        return 1;
    }

    // Colours only on a terminal; the table is often kept in a file.
    CollectingReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                      : benchmark::ConsoleReporter::OO_Tabular);
    // Every figure is the fastest of several runs, and the runs of all benchmarks are
    // interleaved: on a shared machine the disturbances only ever add time, so the fastest
    // run is the steadiest measure, and a figure and its floor meet the same disturbances.
    const auto fastest = [](benchmark::internal::Benchmark *b) {
        return b->ComputeStatistics("min", [](const std::vector<double> &v) {
            return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
        });
    };
    const auto inProcess = [&](const std::string &name, auto &&...arguments) {
        return fastest(benchmark::RegisterBenchmark(name.c_str(), arguments...));
    };
    const auto asProcess = [&](const std::string &name, const QStringList &arguments) {
        reporter.useRealTime(name);
        return fastest(benchmark::RegisterBenchmark(name.c_str(), qbxreportProcess, arguments))
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    };

    inProcess("load/loadClass", loadWholeClass);
    inProcess("load/plainRead", plainRead);
    // Mode H has only the final group and one qualifying group, so it is ranked by
    // group 1 and by the final group instead of all qualifying groups.
    const std::vector<std::tuple<std::string, int, int>> rankings{{"V/0", ModeV, rankAllQualifying},
                                                                  {"O/0", ModeO, rankAllQualifying},
                                                                  {"H/1", ModeH, 1},
                                                                  {"H/10", ModeH, rankFinalGroup}};
    for (const auto &[name, mode, selector] : rankings) {
        inProcess("ranking/" + name, ranking, mode, selector);
        inProcess("ranking/sort/" + name, keySort, mode, selector);
    }
    const std::vector<Report> printed = reports();
    for (const Report &report : printed) {
        const std::string name = report.name;
        inProcess("report/pdf/" + name, reportPdf, report)->Unit(benchmark::kMillisecond);
        inProcess("report/floor/" + name, reportFloor, report)->Unit(benchmark::kMillisecond);
        inProcess("report/recording/" + name, reportRecording, report);
    }
    for (const auto &[name, mode] : {std::pair{"V", int(ModeV)}, std::pair{"O", int(ModeO)}}) {
        inProcess(std::string("analysis/stats/") + name, statsOfClass, mode);
        inProcess(std::string("analysis/lapTimes/") + name, lapTimesOfClass, mode);
    }
    inProcess("analysis/lapChart", lapChartRecording);
    // Every report of six groups and the final: the most a class offers.
    const QString allDir = space.dir.filePath(QStringLiteral("all"));
    asProcess("process/qbxreport-all",
              QStringList{space.classFiles.at(ModeV), QStringLiteral("--all"), allDir});
    asProcess("process/qbxreport-help", QStringList{QStringLiteral("--help")});
    // The site's pages are built on every core and both are mostly the file system's work:
    // what counts is how long the writer waits.
    for (const char *name : {"web/site", "web/build", "web/plainWrites"})
        reporter.useRealTime(name);
    inProcess("web/site", wholeSite)->Unit(benchmark::kMillisecond)->UseRealTime();
    inProcess("web/build", siteBuilt)->Unit(benchmark::kMillisecond)->UseRealTime();
    inProcess("web/plainWrites", plainSiteWrites)->Unit(benchmark::kMillisecond)->UseRealTime();
    inProcess("live/reload", reloadShown, true);
    inProcess("live/reloadFloor", reloadShown, false);
    reporter.useRealTime("live/latency");
    inProcess("live/latency", liveLatency)
        ->UseManualTime()
        ->Iterations(6)
        ->Unit(benchmark::kMillisecond);

    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Memory once, after the timings, so that the runs do not disturb each other.
    const std::vector<Row> memory{
        memoryRow("viewer resident memory after " + std::to_string(viewerOpens) + " opens",
                  viewerMegabytesAfterOpens(), 60),
        memoryRow("qbxreport --all (complete class, mode V), peak", reportAllPeakMegabytes(), 100)};
    printSummary(reporter, printed, memory);
    return 0;
}
