#include "heatstates.h"

#include "ranking.h"
#include "record.h"

namespace qbx {

HeatState heatStateFor(int progress, int heat) {
    if (progress < 0 || progress > 40 || heat < 0 || heat > 3)
        return HeatState::Hidden;
    const int closed = progress / 8;
    const int phase = progress % 8;
    if (heat < closed)
        return HeatState::Closed;
    if (heat > closed || phase == 0)
        return HeatState::Hidden;
    return phase <= 3 ? HeatState::Waiting : HeatState::Finished;
}

QString heatCaption(HeatState state, int heat, bool finalNames) {
    const QString name = finalNames ? QStringLiteral("Bieg FINAŁ")
                                    : QStringLiteral("Bieg nr ") + QString::number(heat + 1);
    switch (state) {
    case HeatState::Waiting:
        return name + QStringLiteral(" do startu");
    case HeatState::Finished:
        return name + QStringLiteral(" zakończony");
    case HeatState::Closed:
        return name + QStringLiteral(" zamknięty");
    case HeatState::Hidden:
        break;
    }
    return {};
}

std::uint32_t heatColour(HeatState state) {
    switch (state) {
    case HeatState::Waiting:
        return colourLime;
    case HeatState::Finished:
        return colourYellow;
    default:
        return colourRed;
    }
}

HeatPanels heatPanelsFor(const ClassData &c, int group) {
    HeatPanels panels;
    if (!validGroup(group) || countStarters(c, group) == 0)
        return panels;
    const int p = c.groups[group][0].heatProgress;
    if (group == 0 && singleGroupClass(c) && p > 0) {
        panels.finalPanel.visible = true;
        panels.finalPanel.caption = QStringLiteral("Bieg FINAŁ WYNIKI ");
        return panels;
    }
    const bool finalNames = group == 0 && c.workMode != ModeH;
    for (int h = 0; h < 4; ++h) {
        const HeatState state = heatStateFor(p, h);
        panels.states[h] = state;
        if (state == HeatState::Hidden)
            continue;
        panels.heats[h] = {true, heatColour(state), heatCaption(state, h, finalNames)};
    }
    return panels;
}

} // namespace qbx
