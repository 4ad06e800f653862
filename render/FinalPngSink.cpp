/*
 * Reserves the output at begin, then encodes the last screen into the temporary file and commits
 * it at end, which uses staged_ and so needs a begin that succeeded.
 */
#include "render/FinalPngSink.h"

namespace render {

FinalPngSink::FinalPngSink(std::filesystem::path file) : file_(std::move(file)) {}

bool FinalPngSink::begin(const FrameImage&)
{
    std::string error;
    staged_ = StagedOutput::create(file_, StagedOutput::Kind::File, error);
    return staged_ || fail(error);
}

bool FinalPngSink::end(const FrameImage& screen, long)
{
    if (!encoder_.writeFile(screen, staged_->temporary()))
        return fail("cannot write " + staged_->target().string());
    std::string error;
    return staged_->commit(error) || fail(error);
}

} // namespace render
