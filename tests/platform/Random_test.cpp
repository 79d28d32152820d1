#include "platform/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace platform {
namespace {

TEST(Random, SeedFortyTwoReplaysThePinnedSequence) {
    // Pinned so that any change of the generator or of the range mappings is noticed: the same
    // seed must give the same game everywhere.
    Random raw(42);
    EXPECT_EQ(raw.NextU64(), 0x15780b2e0c2ec716ull);
    EXPECT_EQ(raw.NextU64(), 0x6104d9866d113a7eull);
    EXPECT_EQ(raw.NextU64(), 0xae17533239e499a1ull);
    EXPECT_EQ(raw.NextU64(), 0xecb8ad4703b360a1ull);

    Random ints(42);
    const std::vector<int> expected = {42, 2, 9, 93, 76};
    for (int want : expected) EXPECT_EQ(ints.Range(0, 100), want);

    Random units(42);
    EXPECT_FLOAT_EQ(units.Value(), 0.08386296778917313f);
    EXPECT_FLOAT_EQ(units.Value(), 0.37898024916648865f);
    EXPECT_FLOAT_EQ(units.Value(), 0.6800434589385986f);
}

TEST(Random, SameSeedSameSequenceAndSeedRestarts) {
    Random a(7), b(7), c(8);
    std::vector<uint64_t> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(a.NextU64());
        EXPECT_EQ(first.back(), b.NextU64());
    }
    EXPECT_NE(first.front(), c.NextU64());
    a.Seed(7);
    for (uint64_t value : first) EXPECT_EQ(a.NextU64(), value);
}

TEST(Random, IntegerRangeNeverDrawsTheUpperBound) {
    Random random(3);
    std::array<int, 3> seen{};
    for (int i = 0; i < 3000; ++i) {
        const int value = random.Range(-1, 2);
        ASSERT_GE(value, -1);
        ASSERT_LT(value, 2);
        ++seen[static_cast<size_t>(value + 1)];
    }
    for (int count : seen) EXPECT_GT(count, 0);
}

TEST(Random, IntegerRangeEdges) {
    Random random(5);
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(9, 2), 9);
    EXPECT_EQ(random.Range(6, 7), 6);
    for (int i = 0; i < 1000; ++i) {
        const int wide = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
}

TEST(Random, IntegerRangeIsUniform) {
    // Chi-square over ten buckets (9 degrees of freedom); 27.88 is the 0.1 % critical value, and the
    // seed is fixed, so this is a check of the mapping, not a flaky statistical test.
    Random random(2024);
    constexpr int kBuckets = 10, kDraws = 100000;
    std::array<int, kBuckets> counts{};
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<size_t>(random.Range(0, kBuckets))];
    const double expected = double(kDraws) / kBuckets;
    double chiSquare = 0;
    for (int count : counts) chiSquare += (count - expected) * (count - expected) / expected;
    EXPECT_LT(chiSquare, 27.88);
}

TEST(Random, FloatRangeStaysInsideTheClosedRange) {
    Random random(11);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const float value = random.Range(-2.5f, 4.0f);
        ASSERT_GE(value, -2.5f);
        ASSERT_LE(value, 4.0f);
        const float swapped = random.Range(4.0f, -2.5f);
        ASSERT_GE(swapped, -2.5f);
        ASSERT_LE(swapped, 4.0f);
        sum += value;
    }
    EXPECT_NEAR(sum / 10000, 0.75, 0.1);
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, FloatRangeReachesBothEnds) {
    // These seeds were searched for: their first draw is the lowest, respectively the highest,
    // of the 2^24 steps of the unit range, so the ends are reached exactly, not just approached.
    constexpr uint64_t kSeedOfZero = 15115159, kSeedOfOne = 8280086;
    EXPECT_EQ(Random(kSeedOfZero).Value(), 0.0f);
    EXPECT_EQ(Random(kSeedOfOne).Value(), 1.0f);
    EXPECT_EQ(Random(kSeedOfZero).Range(2.5f, 7.1f), 2.5f);
    EXPECT_EQ(Random(kSeedOfOne).Range(2.5f, 7.1f), 7.1f);
    EXPECT_EQ(Random(kSeedOfOne).Range(-0.3f, 1e-7f), 1e-7f);
}

}  // namespace
}  // namespace platform
