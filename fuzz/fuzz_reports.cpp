// libFuzzer target: one printed report per input, in one of the print sizes, on the
// recording canvas, as the print window and the detail window print it.
//
// Input: byte 0 the work mode (mod 3 + 1), byte 1 the report (start list, heat results,
// heat summary, list before the final, lap sheet, heat analysis), byte 2 the language, byte
// 3 the group (-1..7), byte 4 the slot (-1..16), byte 5 the heat (-1..5), byte 6 the printer
// (bits 0-1 its resolution, bit 2 the orientation it starts in, bits 3-4 whether it fails,
// bit 5 the small print size); the rest is a base class and patches over it (fuzzinput.h).

#include "analysis.h"
#include "classdata.h"
#include "language.h"
#include "recordingcanvas.h"
#include "reports.h"

#include "fuzzinput.h"
#include "fuzzprocess.h"

#include <QStringList>

#include <iterator>

using namespace qbx;
using qbxfuzz::check;

namespace {

qbxfuzz::PatchedClass patched;

enum Report { StartList, HeatResults, Summary, BeforeFinal, LapSheet, HeatAnalysis, reportCount };

const QStringList noTransponders;

bool print(PageCanvas &canvas, Report report, const ClassData &c, int g, int s, int heat,
           const PrintSettings &settings) {
    switch (report) {
    case StartList:
        return DrukujRaport0(canvas, c, g, noTransponders, settings);
    case HeatResults:
        return printHeatResults(canvas, c, g, heat, settings);
    case Summary:
        return printHeatSummary(canvas, c, g, settings);
    case BeforeFinal:
        return printBeforeFinal(canvas, c, settings);
    case LapSheet:
        return DrukujRaport5(canvas, c, g, s, heat, settings);
    default:
        return printHeatAnalysis(canvas, c, g, heat, settings);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    qbxfuzz::Input in(data, size);
    const std::int32_t mode = in.mode();
    const auto report = Report(in.choose(reportCount));
    const Language language = in.language();
    const int g = in.choose(groupCount + 1) - 1;
    const int s = in.choose(slotCount + 2) - 1;
    const int heat = in.choose(heatEntries + 2) - 1;
    const int printer = in.choose(256);
    const ClassData &c = patched.build(in, mode);

    const int dpi = (printer & 3) == 0 ? 300 : (printer & 3) == 1 ? 600 : 1200;
    const PageOrientation start =
        printer & 4 ? PageOrientation::Landscape : PageOrientation::Portrait;
    PrintSettings settings;
    settings.size = printer & 0x20 ? PrintSize::Small : PrintSize::Normal;
    settings.language = language;
    settings.comments[0] = QStringLiteral("QBX-") + c.className;
    // One canvas for the process: a new one grows its list of operations for every report.
    static RecordingCanvas canvas;
    canvas.restart(dpi);
    canvas.setOrientation(start);
    canvas.setFailBegin((printer & 0x18) == 0x08);
    canvas.setFailEnd((printer & 0x18) == 0x10);
    const bool printed = print(canvas, report, c, g, s, heat, settings);
    check(canvas.orientation() == start, "the printer's orientation is restored");
    int begins = 0, ends = 0;
    for (const CanvasOp &op : canvas.ops()) {
        begins += op.kind == CanvasOp::Begin;
        ends += op.kind == CanvasOp::End;
        if (op.kind == CanvasOp::Text || op.kind == CanvasOp::Line || op.kind == CanvasOp::NewPage)
            check(begins == 1 && ends == 0, "drawn inside the document");
    }
    check(begins == ends, "a begun document is ended");
    if (printed)
        check(begins == 1, "one document per report");
    return 0;
}
