/*
 * Gathers the CSV text in memory while the pictures go straight into the staged folder; end writes
 * the text beside them and commits the folder, which begin must have created.
 */
#include "render/FolderSink.h"

#include <cstdio>
#include <fstream>

namespace render {

FolderSink::FolderSink(std::filesystem::path folder, bool writePngs)
    : folder_(std::move(folder)), writePngs_(writePngs)
{
}

bool FolderSink::writePng(const FrameImage& image, long index)
{
    // Four digits are a minimum: index 7 gives 0007.png and 12345 gives 12345.png.
    char name[32];
    std::snprintf(name, sizeof name, "%04ld.png", index);
    if (!encoder_.writeFile(image, staged_->temporary() / name))
        return fail("cannot write " + (staged_->target() / name).string());
    return true;
}

bool FolderSink::begin(const FrameImage& screen)
{
    std::string error;
    staged_ = StagedOutput::create(folder_, StagedOutput::Kind::Folder, error);
    if (!staged_)
        return fail(error);
    return !writePngs_ || writePng(screen, 0);
}

bool FolderSink::frame(const FrameImage& image, const FrameStep& step)
{
    csv_ += std::to_string(step.index) + ',' + std::to_string(step.delayMs) + ',' + std::to_string(step.timeMs) + ','
        + std::to_string(step.effect) + '\n';
    return !writePngs_ || writePng(image, step.index);
}

bool FolderSink::end(const FrameImage&, long)
{
    const std::filesystem::path csvPath = staged_->temporary() / "frames.csv";
    std::ofstream csv(csvPath, std::ios::binary);
    csv << csv_;
    // Closing flushes what is still buffered, so a failed open, write or flush shows in the one
    // test below, before the commit.
    csv.close();
    if (!csv)
        return fail("cannot write " + (staged_->target() / "frames.csv").string());
    std::string error;
    return staged_->commit(error) || fail(error);
}

} // namespace render
