/*
 * Turns a group's heat progress number into what its heat panels show. heatPanelsFor reads the
 * number from slot 0, has heatStateFor derive a state for each of the four heats, and picks colour
 * and caption by that state. Nothing is kept between calls.
 */
#include "heatstates.h"

#include "ranking.h"
#include "record.h"
#include "texts.h"

namespace qbx {

HeatState heatStateFor(int progress, int heat) {
    // A negative progress must stop here: -1 would give closed 0 and phase -1, and heat 0 would
    // come out as Waiting.
    if (progress < 0 || progress > 40 || heat < 0 || heat > 3)
        return HeatState::Hidden;
    // Eight steps per heat: 21 gives closed 2 and phase 5, so heats 0 and 1 are Closed, heat 2
    // Finished, heat 3 Hidden.
    const int closed = progress / 8;
    const int phase = progress % 8;
    if (heat < closed)
        return HeatState::Closed;
    if (heat > closed || phase == 0)
        return HeatState::Hidden;
    return phase <= 3 ? HeatState::Waiting : HeatState::Finished;
}

QString heatCaption(HeatState state, int heat, bool finalNames, Language language) {
    const auto t = [language](const char16_t *polish) { return textIn(language, polish); };
    const QString name = finalNames ? t(u"Bieg FINAŁ") : t(u"Bieg nr ") + QString::number(heat + 1);
    switch (state) {
    case HeatState::Waiting:
        return name + t(u" do startu");
    case HeatState::Finished:
        return name + t(u" zakończony");
    case HeatState::Closed:
        return name + t(u" zamknięty");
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

HeatPanels heatPanelsFor(const ClassData &c, int group, Language language) {
    HeatPanels panels;
    if (!validGroup(group) || countStarters(c, group) == 0)
        return panels;
    const int p = c.groups[group][0].heatProgress;
    // Here the final panel stands alone: all four states stay Hidden, and its own colour stays
    // unset.
    if (group == 0 && singleGroupClass(c) && p > 0) {
        panels.finalPanel.visible = true;
        panels.finalPanel.caption = textIn(language, u"Bieg FINAŁ WYNIKI ");
        return panels;
    }
    const bool finalNames = group == 0 && c.workMode != ModeH;
    for (int h = 0; h < 4; ++h) {
        const HeatState state = heatStateFor(p, h);
        panels.states[h] = state;
        if (state == HeatState::Hidden)
            continue;
        panels.heats[h] = {true, heatColour(state), heatCaption(state, h, finalNames, language)};
    }
    return panels;
}

} // namespace qbx
