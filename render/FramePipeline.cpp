/*
 * Passes the slots of one ring from the drawing thread to the sink through a queue of jobs: next
 * picks a slot, handOn queues it, and take makes the sink's call and releases it. mutex_ guards
 * the slot lists and counters, while pixels are filled and read outside it by the side that holds
 * the slot. open must succeed before any frame.
 */
#include "render/FramePipeline.h"

namespace render {

namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;

} // namespace

FramePipeline::~FramePipeline()
{
    {
        // Set under the lock, so that run cannot miss it between testing its condition and going
        // to sleep.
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
    // Rounded up to a multiple of align, so that every slot keeps the ring's alignment: 100 bytes
    // at 64 take 128.
    const std::size_t slotBytes = (bytes_ + align - 1) / align * align;
    ring_ = plt::kernel::allocateLargeStore(slotBytes * kSlots);
    if (!ring_)
        return false;
    for (std::size_t i = 0; i < kSlots; ++i) {
        buffers_[i] = reinterpret_cast<std::uint8_t*>(ring_.get()) + i * slotBytes;
        free_[i] = kSlots - 1 - i; // slot 0 on top
    }
    freeCount_ = kSlots;
    if (sink_.readsPixels())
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
    // Repeated calls give the same slot until handOn takes it, so a picture can be drawn, compared
    // and handed on in separate steps.
    if (filling_ == kNone) {
        // With one slot handed on last, the sink frees the others in time.
        changed_.wait(lock, [&] { return freeCount_ > 0; });
        filling_ = free_[--freeCount_];
    }
    return {buffers_[filling_], bytes_};
}

std::span<const std::uint8_t> FramePipeline::last() const
{
    if (lastSlot_ == kNone)
        return {};
    return {buffers_[lastSlot_], bytes_};
}

void FramePipeline::handOn(const Job& job)
{
    (void)next(); // the slot being filled, taken now if nothing was drawn into one
    {
        std::lock_guard lock(mutex_);
        // The slot handed on before is no longer last; it is free once the sink is done with it.
        if (lastSlot_ != kNone && !withSink_[lastSlot_])
            free_[freeCount_++] = lastSlot_;
        lastSlot_ = filling_;
        filling_ = kNone;
        withSink_[lastSlot_] = true;
        // This entry is no longer waiting: each waiting job holds a slot of its own, so at most
        // three are left when the fourth slot is handed on. Job 5 goes over job 1.
        Job& queued = jobs_[handedOn_ % kSlots];
        queued = job;
        queued.slot = lastSlot_;
        ++handedOn_;
    }
    if (thread_.joinable())
        changed_.notify_all();
    else
        take();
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
        // take locks mutex_ itself, and the drawing thread must be able to hand on frames during
        // the sink's call.
        lock.unlock();
        take();
        lock.lock();
    }
}

void FramePipeline::take()
{
    Job job;
    {
        std::lock_guard lock(mutex_);
        job = jobs_[taken_ % kSlots];
    }
    // After a failure jobs are still taken, without the sink's call, so that their slots come free
    // and no waiting thread blocks for good.
    if (!failed()) {
        const FrameImage frame = image(job.slot);
        bool ok = false;
        switch (job.call) {
        case Call::Begin: ok = sink_.begin(frame); break;
        case Call::Frame: ok = sink_.frame(frame, job.step); break;
        case Call::End: ok = sink_.end(frame, job.totalMs); break;
        }
        if (!ok)
            failed_.store(true, std::memory_order_release);
    }
    {
        std::lock_guard lock(mutex_);
        withSink_[job.slot] = false;
        // The slot handed on last stays off the list because last() still reads it; handOn frees
        // it when another takes its place.
        if (job.slot != lastSlot_)
            free_[freeCount_++] = job.slot;
        ++taken_;
    }
    changed_.notify_all();
}

} // namespace render
