#include "render/FramePipeline.h"


namespace render {

namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;

} // namespace

FramePipeline::~FramePipeline()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool FramePipeline::open(int width, int height)
{
    width_ = width;
    height_ = height;
    bytes_ = std::size_t(width) * std::size_t(height) * 4;
    // Small frames keep to cache lines; large ones start each on a large page.
    const std::size_t align = bytes_ >= kLargePage ? kLargePage : 64;
    const std::size_t slotBytes = (bytes_ + align - 1) / align * align;
    ring_ = plt::kernel::allocateLargeStore(slotBytes * kSlots);
    if (!ring_)
        return false;
    for (std::size_t i = 0; i < kSlots; ++i)
        buffers_[i] = reinterpret_cast<std::uint8_t*>(ring_.get()) + i * slotBytes;
    thread_ = std::thread([this] { run(); });
    return true;
}

FrameImage FramePipeline::image(std::size_t slot) const
{
    return FrameImage{width_, height_, {buffers_[slot], bytes_}};
}

std::span<std::uint8_t> FramePipeline::next()
{
    std::unique_lock lock(mutex_);
    // The slot of job handedOn_ was last used by job handedOn_ - kSlots.
    changed_.wait(lock, [&] { return taken_ + kSlots > handedOn_; });
    return {buffers_[handedOn_ % kSlots], bytes_};
}

std::span<const std::uint8_t> FramePipeline::last() const
{
    if (handedOn_ == 0)
        return {};
    return {buffers_[(handedOn_ - 1) % kSlots], bytes_};
}

void FramePipeline::handOn(const Job& job)
{
    {
        std::lock_guard lock(mutex_);
        jobs_[handedOn_ % kSlots] = job;
        ++handedOn_;
    }
    changed_.notify_all();
}

void FramePipeline::waitUntilTaken()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return taken_ == handedOn_; });
}

bool FramePipeline::begin()
{
    handOn(Job{Call::Begin, {}, 0});
    waitUntilTaken();
    return !failed();
}

void FramePipeline::frame(const FrameStep& step) { handOn(Job{Call::Frame, step, 0}); }

bool FramePipeline::end(long totalMs)
{
    handOn(Job{Call::End, {}, totalMs});
    waitUntilTaken();
    return !failed();
}

void FramePipeline::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || taken_ < handedOn_; });
        if (stopping_)
            return;
        const std::size_t slot = taken_ % kSlots;
        const Job job = jobs_[slot];
        lock.unlock();
        if (!failed()) {
            const FrameImage frame = image(slot);
            bool ok = false;
            switch (job.call) {
            case Call::Begin: ok = sink_.begin(frame); break;
            case Call::Frame: ok = sink_.frame(frame, job.step); break;
            case Call::End: ok = sink_.end(frame, job.totalMs); break;
            }
            if (!ok)
                failed_.store(true, std::memory_order_release);
        }
        lock.lock();
        ++taken_;
        changed_.notify_all();
    }
}

} // namespace render
