// The engine's random services and the runtime generator under them.
#include "engine/Random.h"
#include "platform/kernel/CRand.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RandomOrder, VisitsEveryIndexOnceAtEveryRegisterWidth)
{
    // Apart from 1 and 100, the sizes come in pairs around a power of two, such as 127 and 128,
    // where the number of bits needed for n grows by one.
    for (std::uint32_t n : {1u, 100u, 127u, 128u, 2047u, 2048u, 32767u, 32768u, 131071u, 131072u, 1048575u, 1048576u}) {
        engine::BeginRandomOrder(n);
        // n draws that are all below n and never repeat must have visited every index, so no final
        // pass over the flags is needed.
        std::vector<bool> seen(n, false);
        for (std::uint32_t i = 0; i < n; ++i) {
            std::uint32_t r = engine::NextRandomIndex();
            ASSERT_LT(r, n) << "n " << n << " call " << i;
            ASSERT_FALSE(seen[r]) << "n " << n << " index " << r << " came twice";
            seen[r] = true;
        }
    }
}

TEST(RandomOrder, EmptyOrderAnswersNAndTheRegisterCanBeSwapped)
{
    engine::BeginRandomOrder(0);
    EXPECT_EQ(engine::NextRandomIndex(), 0u);
    EXPECT_EQ(engine::NextRandomIndex(), 0u);

    engine::BeginRandomOrder(50);
    // Read before the first draw; putting it back after two draws makes the next one equal to the
    // first again.
    const std::uint32_t saved = engine::GetRandomOrderRegister();
    const std::uint32_t first = engine::NextRandomIndex();
    engine::NextRandomIndex();
    engine::SetRandomOrderRegister(saved);
    EXPECT_EQ(engine::NextRandomIndex(), first) << "the same register replays the same sequence";
}

TEST(RuntimeRandom, TheRuntimeSequenceAndTheBoundedNumber)
{
    plt::crt::srand(1);
    // The first values of the runtime's generator seeded with 1.
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int e : expected)
        EXPECT_EQ(plt::crt::rand(), e);
    plt::crt::srand(7);
    for (int i = 0; i < 10000; ++i) {
        int r = engine::RandomBelow(10);
        // The accepted range includes both 0 and 10, so this loop doesn't promise a result
        // strictly below the argument.
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 10);
    }
    EXPECT_EQ(engine::Min3(5, -2, 7), -2);
}

} // namespace
