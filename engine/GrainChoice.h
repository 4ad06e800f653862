// The grains of a transition asked to last a time: for the target's size, the grain (and the
// subgrain, where it sets the step count) whose steps come closest to the number wanted (one
// per display frame over the time) without exceeding it, so that every step is on the screen
// for a display frame at least. Where no setting makes so few steps, the coarsest is taken:
// its steps are spread over the time and drawn together where they fall into one display
// frame.
#pragma once

#include <cstdint>

namespace engine {

struct GRAINCHOICE {
    std::int16_t nGrain;
    std::int16_t nSubGrain;
    std::int64_t steps; // the model's count for them; 0 when the effect has no model
};

// Grain and subgrain are chosen only where `chooseGrain`, `chooseSubGrain` say so and the
// effect's model lets them set the count; otherwise the given ones are kept. A model that
// keeps its shapes gets no fewer steps than the given grains make. Among settings of
// the same count, the one nearest the given grains wins (the catalogue's, when the caller
// left them to it), so the effect keeps the look it was made with as far as it can.
GRAINCHOICE ChooseGrains(int nEffect, int cx, int cy, std::int64_t wantedSteps, int nGrain, int nSubGrain,
    bool chooseGrain, bool chooseSubGrain);

} // namespace engine
