#include "platform/kernel/ProfileBatch.h"

#include "platform/kernel/PathLookup.h"

#include <algorithm>
#include <vector>

namespace plt::kernel {
namespace {

// The open batches of this thread, innermost last.
thread_local std::vector<ProfileBatch*> openBatches;

} // namespace

ProfileBatch::ProfileBatch(std::string_view fileName) : name_(absolutePath(fileName))
{
    const auto enclosing = std::find_if(openBatches.rbegin(), openBatches.rend(),
        [&](const ProfileBatch* batch) { return batch->name_ == name_; });
    enclosing_ = enclosing == openBatches.rend() ? nullptr : *enclosing;
    document_ = enclosing_ ? enclosing_->document_ : ProfileDocument::load(fileName);
    openBatches.push_back(this);
}

ProfileBatch::~ProfileBatch()
{
    // A batch that outlives this one (they were not closed innermost first) brings the one
    // around both up to date instead.
    for (ProfileBatch* batch : openBatches)
        if (batch->enclosing_ == this)
            batch->enclosing_ = enclosing_;
    openBatches.erase(std::find(openBatches.begin(), openBatches.end(), this));
}

bool ProfileBatch::commit()
{
    if (!document_.save())
        return false;
    if (enclosing_)
        enclosing_->document_ = document_;
    return true;
}

ProfileDocument* ProfileBatch::documentFor(std::string_view fileName)
{
    if (openBatches.empty())
        return nullptr;
    const std::filesystem::path name = absolutePath(fileName);
    const auto batch = std::find_if(openBatches.rbegin(), openBatches.rend(),
        [&](const ProfileBatch* open) { return open->name_ == name; });
    return batch == openBatches.rend() ? nullptr : &(*batch)->document_;
}

} // namespace plt::kernel
