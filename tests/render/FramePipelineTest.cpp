// The buffers between the drawing thread and the sink's: every frame reaches the sink as it
// was drawn, in order, whether the sink keeps up or lags, and a sink that keeps up is served
// from two buffers, so the pages of the others are never touched. A sink that reads no pixels
// is called on the drawing thread.
#include "render/FramePipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using render::FrameImage;
using render::FramePipeline;
using render::FrameStep;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Every pixel of frame n holds n.
void draw(std::span<std::uint8_t> buffer, std::uint32_t n)
{
    for (std::size_t i = 0; i + 4 <= buffer.size(); i += 4)
        std::memcpy(buffer.data() + i, &n, 4);
}

bool holds(const FrameImage& image, std::uint32_t n)
{
    for (std::size_t i = 0; i + 4 <= image.pixels.size(); i += 4) {
        std::uint32_t v;
        std::memcpy(&v, image.pixels.data() + i, 4);
        if (v != n)
            return false;
    }
    return true;
}

// Checks each frame's pixels against its index; may hold each frame until released.
class CheckingSink : public render::FrameSink {
public:
    bool begin(const FrameImage& screen) override { return take(screen, 0); }
    bool frame(const FrameImage& image, const FrameStep& step) override { return take(image, std::uint32_t(step.index)); }
    bool end(const FrameImage& screen, long totalMs) override { return take(screen, std::uint32_t(totalMs)); }

    void holdFrames(bool hold)
    {
        std::lock_guard lock(mutex_);
        holding_ = hold;
        released_.notify_all();
    }

    std::atomic<int> taken{0};
    std::atomic<int> wrong{0};
    std::set<const std::uint8_t*> buffers; // touched on the sink's thread only
    std::set<std::thread::id> threads;     // the same

private:
    bool take(const FrameImage& image, std::uint32_t n)
    {
        {
            std::unique_lock lock(mutex_);
            released_.wait(lock, [&] { return !holding_; });
        }
        buffers.insert(image.pixels.data());
        threads.insert(std::this_thread::get_id());
        if (!holds(image, n))
            ++wrong;
        ++taken;
        return true;
    }
    std::mutex mutex_;
    std::condition_variable released_;
    bool holding_ = false;
};

void waitForTaken(const CheckingSink& sink, int count)
{
    while (sink.taken.load() < count)
        std::this_thread::yield();
}

// A pipeline into a checking sink, begun with frame 0.
class FramePipelineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pipeline.open(kWidth, kHeight));
        draw(pipeline.next(), 0);
        ASSERT_TRUE(pipeline.begin());
    }
    CheckingSink sink;
    FramePipeline pipeline{sink};
};

TEST_F(FramePipelineTest, ASinkThatKeepsUpIsServedFromTwoBuffers)
{
    for (std::uint32_t n = 1; n <= 20; ++n) {
        const std::span<std::uint8_t> buffer = pipeline.next();
        EXPECT_NE(buffer.data(), pipeline.last().data()) << "the frame handed on last stays as it was";
        draw(buffer, n);
        pipeline.frame(FrameStep{long(n), 10, 10 * long(n), 1});
        waitForTaken(sink, int(n) + 1);
    }
    draw(pipeline.next(), 999);
    ASSERT_TRUE(pipeline.end(999));
    EXPECT_EQ(sink.taken.load(), 22);
    EXPECT_EQ(sink.wrong.load(), 0);
    EXPECT_EQ(sink.buffers.size(), 2u);
}

TEST_F(FramePipelineTest, ALaggingSinkGetsEveryFrameAsItWasDrawn)
{
    // The sink holds its frames while the drawing thread runs ahead until every buffer is
    // taken; a helper lets the sink go after a while, in bursts.
    std::atomic<bool> done{false};
    std::thread releaser([&] {
        while (!done.load()) {
            sink.holdFrames(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            sink.holdFrames(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (std::uint32_t n = 1; n <= 200; ++n) {
        draw(pipeline.next(), n);
        pipeline.frame(FrameStep{long(n), 10, 10 * long(n), 1});
    }
    draw(pipeline.next(), 5000);
    done = true;
    releaser.join();
    sink.holdFrames(false);
    ASSERT_TRUE(pipeline.end(5000));
    EXPECT_EQ(sink.taken.load(), 202);
    EXPECT_EQ(sink.wrong.load(), 0) << "a buffer was drawn into while the sink still had it";
    EXPECT_LE(sink.buffers.size(), FramePipeline::kSlots);
}

// A list of frame times needs no thread of its own: each call is made as its job is handed on.
TEST(FramePipelineWithoutPixels, TheSinkIsCalledOnTheDrawingThreadInOrder)
{
    class TimesSink : public CheckingSink {
    public:
        bool readsPixels() const override { return false; }
    } sink;
    FramePipeline pipeline{sink};
    ASSERT_TRUE(pipeline.open(kWidth, kHeight));
    draw(pipeline.next(), 0);
    ASSERT_TRUE(pipeline.begin());
    for (std::uint32_t n = 1; n <= 20; ++n) {
        draw(pipeline.next(), n);
        pipeline.frame(FrameStep{long(n), 10, 10 * long(n), 1});
        EXPECT_EQ(sink.taken.load(), int(n) + 1) << "frame " << n << " was not handed over at once";
    }
    draw(pipeline.next(), 999);
    ASSERT_TRUE(pipeline.end(999));
    EXPECT_EQ(sink.taken.load(), 22);
    EXPECT_EQ(sink.wrong.load(), 0);
    EXPECT_EQ(sink.threads, std::set<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(sink.buffers.size(), 2u);
}

} // namespace
