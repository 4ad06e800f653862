#include "engine/StepModel.h"

#include <utility>
#include <vector>

namespace engine {

namespace {

// By effect number; grows with the highest number set, so effects beyond the catalogue have
// models too.
std::vector<StepModel>& models()
{
    static std::vector<StepModel> table;
    return table;
}

} // namespace

StepModel GetStepModel(int nEffect)
{
    const auto& table = models();
    return nEffect >= 0 && std::size_t(nEffect) < table.size() ? table[std::size_t(nEffect)] : StepModel{};
}

StepModel SetStepModel(int nEffect, const StepModel& model)
{
    if (nEffect < 0)
        return {};
    auto& table = models();
    if (std::size_t(nEffect) >= table.size())
        table.resize(std::size_t(nEffect) + 1);
    return std::exchange(table[std::size_t(nEffect)], model);
}

} // namespace engine
