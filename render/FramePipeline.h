// The frames of a rendering handed from the drawing thread to the sink, which runs on a
// thread of its own: while one frame is encoded or written, the engine draws the next ones.
// The engine and every drawing call stay on the drawing thread; every call of the sink is
// made on the sink's thread, in the order the frames were handed on.
//
// The frames travel in kSlots buffers, allocated once, in large pages where the system has
// them (a 1080p set in 4 KiB pages costs eight thousand page faults, more than the copying
// into them): the drawing thread fills the buffer next() gives, then hands it on; it waits
// only when every buffer is with the sink. next() gives the buffer freed last, so a sink
// that keeps up gets the same two again and again and the pages of the others are never
// touched. The buffer handed on last is never the one next() gives, so it can be compared
// with the screen just read.
//
// A sink that reads no pixels is called on the drawing thread as each job is handed on: its
// calls cost less than waking a thread for them.
#pragma once

#include "platform/kernel/LargeStore.h"
#include "render/FrameSink.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

namespace render {

class FramePipeline {
public:
    static constexpr std::size_t kSlots = 4;

    explicit FramePipeline(FrameSink& sink) : sink_(sink) {}
    // Frames not yet taken by the sink are dropped.
    ~FramePipeline();
    FramePipeline(const FramePipeline&) = delete;
    FramePipeline& operator=(const FramePipeline&) = delete;

    // Allocates the ring for frames of width x height and starts the sink's thread (for a
    // sink that reads pixels); false when the memory cannot be had.
    bool open(int width, int height);

    // The buffer the next frame goes into, once the sink is done with what it held.
    std::span<std::uint8_t> next();
    // The frame handed on last; empty before the first.
    std::span<const std::uint8_t> last() const;

    // next() as the sink's begin(); waits for it, so that an output that cannot be made is
    // known before any drawing. False when it fails.
    bool begin();
    // next() as a frame at `step`.
    void frame(const FrameStep& step);
    // next() as the screen at the end; waits until the sink has taken every frame and ended.
    bool end(long totalMs);

    // Set once a call of the sink fails; error() then says why.
    bool failed() const { return failed_.load(std::memory_order_acquire); }
    const std::string& error() const { return sink_.error(); }

private:
    enum class Call { Begin, Frame, End };
    struct Job {
        Call call = Call::Frame;
        FrameStep step;
        long totalMs = 0;
        std::size_t slot = 0;
    };
    static constexpr std::size_t kNone = kSlots;

    void handOn(const Job& job);
    void waitUntilTaken();
    void run();
    // Makes the sink's call for the oldest job not yet taken, then frees its slot.
    void take();
    FrameImage image(std::size_t slot) const;

    FrameSink& sink_;
    int width_ = 0;
    int height_ = 0;
    std::size_t bytes_ = 0;
    plt::kernel::LargeStore ring_;
    std::array<std::uint8_t*, kSlots> buffers_{};
    std::array<Job, kSlots> jobs_; // job n is jobs_[n % kSlots]; each job holds its own slot

    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t handedOn_ = 0; // jobs given to the sink's thread
    std::uint64_t taken_ = 0;    // jobs the sink's thread has finished
    // Slots neither being filled, nor with the sink, nor handed on last; freed last on top.
    std::array<std::size_t, kSlots> free_{};
    std::size_t freeCount_ = 0;
    std::array<bool, kSlots> withSink_{};
    std::size_t filling_ = kNone;  // the slot next() gave, until it is handed on
    std::size_t lastSlot_ = kNone; // the slot handed on last
    bool stopping_ = false;
    std::atomic<bool> failed_ = false;
    std::thread thread_;
};

} // namespace render
