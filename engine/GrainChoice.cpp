#include "engine/GrainChoice.h"

#include "engine/StepModel.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Every value from the floor up to 34, then values 6 % apart, up to the limit itself: fine
// where one more changes the count much, few where it changes it little. The given value is
// one of them.
std::vector<int> candidates(int floor, int limit, int given)
{
    std::vector<int> values;
    if (floor == 0)
        values.push_back(0);
    for (int v = 1; v <= limit;) {
        values.push_back(v);
        v = std::max(v + 1, int(v * 1.06));
    }
    if (values.empty() || values.back() != limit)
        values.push_back(std::max(limit, 1));
    if (given >= floor && given <= limit && !std::binary_search(values.begin(), values.end(), given))
        values.insert(std::upper_bound(values.begin(), values.end(), given), given);
    return values;
}

// How far a setting lies from the one the effect was given, as a ratio (1: the same).
double away(int value, int given)
{
    const double a = std::max(value, 1), b = std::max(given, 1);
    return a > b ? a / b : b / a;
}

} // namespace

GRAINCHOICE ChooseGrains(int nEffect, int cx, int cy, std::int64_t wantedSteps, int nGrain, int nSubGrain,
    bool chooseGrain, bool chooseSubGrain)
{
    const StepModel model = GetStepModel(nEffect);
    GRAINCHOICE kept{std::int16_t(nGrain), std::int16_t(nSubGrain), 0};
    if (!model.steps)
        return kept;
    kept.steps = model.steps(nGrain, nSubGrain, cx, cy);
    chooseGrain = chooseGrain && model.knobs != StepKnobs::None;
    chooseSubGrain = chooseSubGrain && model.knobs == StepKnobs::GrainAndSubGrain;
    if (!chooseGrain && !chooseSubGrain)
        return kept;

    const int side = std::max({cx, cy, 1});
    const std::vector<int> grains = chooseGrain
        ? candidates(1, model.grainLimit > 0 ? model.grainLimit : side, nGrain)
        : std::vector<int>{nGrain};
    const std::vector<int> subGrains = chooseSubGrain
        ? candidates(model.subGrainFloor, model.subGrainLimit > 0 ? model.subGrainLimit : side, nSubGrain)
        : std::vector<int>{nSubGrain};
    const std::int64_t ceiling = std::max<std::int64_t>(wantedSteps, 1);

    GRAINCHOICE best{};
    double bestAway = 0;
    bool found = false;
    bool bestFits = false;
    for (int g : grains) {
        for (int s : subGrains) {
            const std::int64_t steps = model.steps(g, s, cx, cy);
            if (model.keepsShapes && steps < kept.steps)
                continue; // larger shapes than the given ones
            const bool fits = steps <= ceiling;
            const double distance = away(g, nGrain) * away(s, nSubGrain);
            // Within the ceiling the most steps win; above it (no setting fits) the fewest.
            bool better = !found || (fits && !bestFits);
            if (found && fits == bestFits) {
                if (steps != best.steps)
                    better = fits ? steps > best.steps : steps < best.steps;
                else
                    better = distance < bestAway;
            }
            if (better) {
                best = GRAINCHOICE{std::int16_t(g), std::int16_t(s), steps};
                bestAway = distance;
                bestFits = fits;
                found = true;
            }
        }
    }
    return found ? best : kept;
}

} // namespace engine
