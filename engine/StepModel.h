// How many frame steps an effect routine makes: for each effect, a function of grain,
// subgrain and target size giving the number of FrameStep calls its routine makes when it is
// not stopped, and which of grain and subgrain set that number. The engine knows the effects
// only through its tables, so the programs put the models in at start-up with the routines.
//
// A transition asked to last a time uses the model twice: to choose the grains whose steps
// come closest to one step per display frame, and to know when each step is due.
#pragma once

#include <cstdint>

namespace engine {

// The steps of the routine for grain, subgrain and a cx x cy target.
using StepCountFunction = std::int64_t (*)(int nGrain, int nSubGrain, int cx, int cy);

// Which settings make the steps finer or coarser.
enum class StepKnobs {
    None,            // the count is the effect's own (a fixed number, the target's pixels, ...)
    Grain,           // the grain
    GrainAndSubGrain // both
};

struct StepModel {
    StepCountFunction steps = nullptr;
    StepKnobs knobs = StepKnobs::None;
    // The largest grain and subgrain the routine takes (larger ones count as these); 0: the
    // target's longer side.
    int grainLimit = 0;
    int subGrainLimit = 0;
    // The count is drawn at random: steps() gives its expected value.
    bool expected = false;
    // With knobs None, or a count that follows the knobs only a little: why.
    const char* fixedBecause = nullptr;
    // The grains set the size of the shapes the effect draws, one or a few a step (cells,
    // drops, pieces): they are changed only for more steps (smaller shapes) where the steps are
    // too few, never for fewer, so the effect keeps its look and its many steps are drawn
    // together.
    bool keepsShapes = false;
    // The smallest subgrain the routine takes as such (0 for a growth that may be none).
    int subGrainFloor = 1;
};

// The model of an effect number (any number from 0 on; one without a model has steps nullptr).
StepModel GetStepModel(int nEffect);
// Setting returns the model that was there.
StepModel SetStepModel(int nEffect, const StepModel& model);

} // namespace engine
