// Random numbers deal the same sequence on every platform: the draw from the generator is the engine's
// own, and on libstdc++ it matches what the standard distribution deals there, so the desktop's recorded
// runs and saves keep their numbers.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

namespace umbra {
namespace {

TEST(RandomTest, IntegerRangesDealWhatLibstdcxxDealsFromTheSameGenerator) {
#if !defined(__GLIBCXX__)
    GTEST_SKIP() << "the comparison is with libstdc++'s distribution";
#else
    const std::pair<int, int> ranges[] = {
        {0, 2}, {0, 3}, {-5, 5}, {0, 1 << 24}, {-1000000007, 1000000007}, {INT_MIN, INT_MAX}, {7, 8},
    };
    for (const auto& [min, max] : ranges) {
        SCOPED_TRACE(std::to_string(min) + ".." + std::to_string(max));
        Random::InitState(2027);
        std::mt19937 generator(2027);
        std::uniform_int_distribution<int> standard(min, max - 1);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(Random::Range(min, max), standard(generator)) << "draw " << i;
    }
#endif
}

TEST(RandomTest, FloatRangesReachBothEndsOnTheSameStepsAsLibstdcxx) {
#if !defined(__GLIBCXX__)
    GTEST_SKIP() << "the comparison is with libstdc++'s distribution";
#else
    Random::InitState(11);
    std::mt19937 generator(11);
    std::uniform_int_distribution<uint32_t> steps(0, 1u << 24);
    for (int i = 0; i < 2000; ++i) {
        const float expected =
            -2.0f + 4.0f * (static_cast<float>(steps(generator)) / static_cast<float>(1u << 24));
        ASSERT_EQ(Random::Range(-2.0f, 2.0f), expected) << "draw " << i;
    }
#endif
}

// A level's attempt and each guard in it deal from streams named by keys: the same keys must deal the
// same numbers, another key list other numbers, and a stream of its own must leave the shared one alone.
TEST(RandomTest, StreamsNamedByKeysAreRepeatableDistinctAndApart) {
    auto draws = [](RandomStream& stream) {
        std::vector<int> out;
        for (int i = 0; i < 64; ++i)
            out.push_back(stream.Range(0, 1 << 30));
        return out;
    };
    RandomStream a({1, 28, 0}), again({1, 28, 0}), otherAttempt({1, 28, 1}), otherLevel({1, 29, 0});
    const std::vector<int> first = draws(a);
    EXPECT_EQ(draws(again), first);
    EXPECT_NE(draws(otherAttempt), first);
    EXPECT_NE(draws(otherLevel), first);

    Random::InitState({1, 28, 0});
    const int shared = Random::Range(0, 1 << 30);
    EXPECT_EQ(shared, first[0]) << "the shared stream restarted from keys deals as a stream of them";
    Random::InitState({1, 28, 0});
    RandomStream own({5});
    draws(own);
    EXPECT_EQ(Random::Range(0, 1 << 30), shared) << "an owner's draws do not move the shared stream";
}

} // namespace
} // namespace umbra
