// libFuzzer target: the bytes of a results file, taken through everything the windows,
// the print window and the command line can reach after a load.
//
// Input: byte 0 chooses the work mode (mod 3 + 1), the rest is the file. The file is
// decoded from a buffer of exactly one table, padded with zeros or cut, as the loader
// does; now and then the same bytes also go through the loader on a real file.

#include "analysis.h"
#include "bestlap.h"
#include "charts.h"
#include "classdata.h"
#include "detailview.h"
#include "formatting.h"
#include "heatstates.h"
#include "jezPol.h"
#include "lapstats.h"
#include "listboard.h"
#include "offered.h"
#include "ranking.h"
#include "record.h"
#include "recordingcanvas.h"
#include "recordlayout.h"
#include "reports.h"
#include "resultboard.h"
#include "resultsfile.h"

#include "fuzzprocess.h"
#include <QByteArray>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace qbx;

namespace {

QByteArray table(layout::fileSize, '\0');
unsigned long runs = 0;

const QStringList noTransponders;

// The loader on a real file of the raw bytes: a file shorter than a table must be refused.
void loadFromFile(const std::uint8_t *bytes, std::size_t size) {
    const QString path = qbxfuzz::scratch().filePath(QStringLiteral("input.daV"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char *>(bytes), qint64(size));
    file.close();
    const LoadResult loaded = loadClass(path);
    if (bool(loaded.data) != (size >= std::size_t(layout::fileSize)))
        std::abort();
}

std::shared_ptr<ClassData> decodeInput(const std::uint8_t *bytes, std::size_t size,
                                       std::int32_t mode) {
    const std::size_t used = std::min(size, std::size_t(layout::fileSize));
    std::memcpy(table.data(), bytes, used);
    std::memset(table.data() + used, 0, std::size_t(layout::fileSize) - used);
    return decodeClass(table, mode);
}

PrintSettings nextSettings(const QString &classCaption) {
    PrintSettings settings;
    settings.size = (runs++ & 1) ? PrintSize::Small : PrintSize::Normal;
    settings.comments[0] = classCaption;
    return settings;
}

// Every report of every group and heat; the summaries and the list before the final are
// drawn from the ranking just built for them, as the print window does.
void printReports(const ClassData &c, const QString &classCaption, unsigned pick) {
    const bool modeH = c.workMode == ModeH;
    RecordingCanvas canvas;
    for (int g = 0; g < loadedGroups; ++g) {
        canvas.clear();
        DrukujRaport0(canvas, c, g, noTransponders, nextSettings(classCaption));
        for (int heat = 0; heat <= 4; ++heat) {
            canvas.clear();
            printHeatResults(canvas, c, g, heat, nextSettings(classCaption));
        }
        // One slot per heat, chosen by the input, keeps a run short.
        for (int heat = 0; heat <= 5; ++heat) {
            canvas.clear();
            const int slot = 1 + int((pick + unsigned(g * 7 + heat * 3)) % (slotCount - 1));
            DrukujRaport5(canvas, c, g, slot, heat, nextSettings(classCaption));
        }
        // The race analysis of every heat: statistics, lap chart, the page and the CSV.
        for (int heat = 0; heat <= 4; ++heat) {
            canvas.clear();
            printHeatAnalysis(canvas, c, g, heat, nextSettings(classCaption));
            heatStatsCsv(c, g, heat);
        }
        const int slot = 1 + int((pick + unsigned(g)) % (slotCount - 1));
        canvas.clear();
        drawLapTimeChart(canvas, {0, 0, 4000, 3000, 600 / 25.4},
                         competitorSeries(c.groups[g][slot], c.workMode), 1);
    }
    for (int selector : {rankAllQualifying, 1, 2, 3, 4, 5, 6, rankFinalGroup}) {
        const Ranking ranking = rank(c, selector);
        // One position past each end too: they must read as the cleared entry.
        for (int k = 0; k <= ranking.size() + 1; ++k) {
            const RankEntry &e = ranking[k];
            if ((k < 1 || k > ranking.size()) && &e != &clearedRankEntry())
                std::abort();
            bestLapRanked(e);
            for (int h = 0; h < 4; ++h)
                bestLapInHeatRanked(e, h);
        }
        canvas.clear();
        if (selector == rankAllQualifying) {
            DrukujRaport6(canvas, c, ranking, nextSettings(classCaption));
            if (!modeH) {
                canvas.clear();
                DrukujRaport4(canvas, c, 0, ranking, nextSettings(classCaption));
            }
        } else if (selector == rankFinalGroup) {
            if (modeH)
                DrukujRaport4(canvas, c, 0, ranking, nextSettings(classCaption));
        } else {
            DrukujRaport4(canvas, c, selector, ranking, nextSettings(classCaption));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::int32_t mode = data[0] % 3 + 1;
    const std::uint8_t *file = data + 1;
    const std::size_t fileSize = size - 1;
    const unsigned pick = fileSize > 0 ? file[fileSize / 2] : 0;

    if (runs % 512 == 0)
        loadFromFile(file, fileSize);
    const std::shared_ptr<const ClassData> loaded = decodeInput(file, fileSize, mode);
    const ClassData &c = *loaded;
    const QString classCaption = QStringLiteral("QBX-") + c.className;

    for (int g : offeredGroups(mode)) {
        const int rows = listRowCount(mode, g);
        for (int row = 0; row < rows; ++row)
            listRowCells(c, g, row, noTransponders);
        offeredReports(c, g);
    }
    for (int g = 0; g < loadedGroups; ++g) {
        heatPanelsFor(c, g);
        for (int heat = 0; heat <= 4; ++heat) {
            buildResultBoard(c, g, heat, true, classCaption);
            buildResultBoard(c, g, heat, false, classCaption);
        }
        for (int s = 0; s < slotCount; ++s) {
            buildDetailView(c, g * 100 + s, g, noTransponders);
            formatRadioColumns(c.groups[g][s], noTransponders);
            bestLap(c, g, s);
            for (int k = 0; k < 4; ++k) {
                lapListLines(c, g, s, k);
                bestLapInHeat(c, g, s, k);
            }
        }
    }
    buildResultBoard(c, 8, 0, false, classCaption);
    printReports(c, classCaption, pick);
    return 0;
}
