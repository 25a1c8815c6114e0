#pragma once

#include "classdata.h"
#include "language.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace qbx {

// Colours are 24-bit values with blue in the high byte ($00BBGGRR).
constexpr std::uint32_t colourLime = 0x0000FF00;
constexpr std::uint32_t colourYellow = 0x0000FFFF;
constexpr std::uint32_t colourRed = 0x000000FF;

enum class HeatState { Hidden, Waiting, Finished, Closed };

// What one heat panel shows; a hidden panel keeps its colour and caption.
struct HeatPanelView {
    bool visible = false;
    std::optional<std::uint32_t> colour;
    std::optional<QString> caption;
};

// The four heat panels (heats 1..4) and the wide panel of the final results.
struct HeatPanels {
    std::array<HeatState, 4> states{};
    std::array<HeatPanelView, 4> heats{};
    HeatPanelView finalPanel;
};

HeatState heatStateFor(int progress, int heat); // heat 0..3
QString heatCaption(HeatState state, int heat, bool finalNames,
                    Language language = Language::Polish);
std::uint32_t heatColour(HeatState state);

// The heat panels of a group, from its heat progress and who started.
HeatPanels heatPanelsFor(const ClassData &c, int group, Language language = Language::Polish);

} // namespace qbx
