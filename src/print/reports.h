#pragma once

#include "pagecanvas.h"

#include <QString>

#include <array>

namespace qbx {

enum class PrintSize { Normal, Small };

// What the print window holds for a job: the print size and the five comment lines.
struct PrintSettings {
    PrintSize size = PrintSize::Normal;
    std::array<QString, 5> comments;
};

// One page each. False when the job failed (the canvas tells why); the canvas's
// orientation is restored in every case.
bool DrukujRaport0(PageCanvas &canvas, int group, const PrintSettings &settings);
bool DrukujRaport1(PageCanvas &canvas, int group, int heat, const PrintSettings &settings);
bool DrukujRaport1H(PageCanvas &canvas, int group, int heat, const PrintSettings &settings);

} // namespace qbx
