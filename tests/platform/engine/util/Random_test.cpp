/*
 * Checks the random helpers against the standard library's own generator and distributions. Most
 * cases seed the shared generator, draw through the helpers and compare with a reference engine
 * given the same seed. Since that generator is shared state, each case that depends on its
 * sequence seeds it first. The last case swaps in another source and must remove it again, or
 * later draws would still go to it.
 */
#include "engine/util/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

namespace rnd = engine::random;

TEST(Random, SharedGeneratorIsThe32BitMersenneTwister) {
    // The C++ standard pins mt19937: from the default seed 5489, the 10000th value is 4123659995.
    rnd::seed(5489u);
    rnd::generator().discard(9999);
    EXPECT_EQ(rnd::generator()(), 4123659995u);
    EXPECT_EQ(&rnd::generator(), &rnd::generator()) << "one shared generator";
}

TEST(Random, SeedReplaysTheSameDraws) {
    // Draws both kinds of number, so a replay has to match for integers and reals alike; a double
    // holds the small integers exactly.
    auto draw = [] {
        std::vector<double> out;
        for (int i = 0; i < 50; ++i) out.push_back(rnd::uniformInt(1, 6));
        for (int i = 0; i < 50; ++i) out.push_back(rnd::uniformReal(-1.f, 1.f));
        return out;
    };
    rnd::seed(42);
    auto first = draw();
    rnd::seed(42);
    EXPECT_EQ(draw(), first);
    rnd::seed(43);
    EXPECT_NE(draw(), first);
}

TEST(Random, UniformIntUsesTheStandardDistributionOnTheSharedGenerator) {
    struct Range {
        int min, max;
    };
    // The last range covers every int, where max - min does not fit in an int.
    for (Range r : {Range{0, 9}, Range{1, 99}, Range{-5, 5}, Range{-1000000, 1000000}, Range{INT_MIN, INT_MAX}}) {
        rnd::seed(2024);
        std::mt19937 reference(2024);
        std::uniform_int_distribution<int> dist(r.min, r.max);
        // Both engines advance in step, so a helper that consumed a different number of outputs
        // per draw would soon disagree with the reference.
        for (int i = 0; i < 200; ++i) ASSERT_EQ(rnd::uniformInt(r.min, r.max), dist(reference)) << r.min << ".." << r.max;
    }
}

TEST(Random, UniformIntIncludesBothEnds) {
    rnd::seed(1);
    std::set<int> seen;
    // With 2000 draws over five values, missing one is practically impossible, and the fixed seed
    // makes the outcome repeatable.
    for (int i = 0; i < 2000; ++i) {
        int v = rnd::uniformInt(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(rnd::uniformInt(7, 7), 7);
}

TEST(Random, UniformRealIsMinPlusSpanTimesOneDrawOver2To32) {
    struct Range {
        float min, max;
    };
    for (Range r : {Range{0.f, 1.f}, Range{-10.f, 10.f}, Range{100.f, 100.5f}, Range{3.f, 3.f}}) {
        rnd::seed(77);
        std::mt19937 reference(77);
        for (int i = 0; i < 200; ++i) {
            // Dividing a 32-bit output by 2^32 gives a fraction from 0 up to but not including 1.
            // The arithmetic stays in double until the final cast.
            float expected = static_cast<float>(r.min + (static_cast<double>(r.max) - r.min) * (reference() / 4294967296.0));
            float got = rnd::uniformReal(r.min, r.max);
            ASSERT_FLOAT_EQ(got, expected);
            // An empty range such as 3..3 can only return min, so the strict upper bound is
            // checked for real spans only.
            if (r.max > r.min) {
                ASSERT_GE(got, r.min);
                ASSERT_LT(got, r.max);
            }
        }
    }
}

TEST(Random, UniformRealIncludesMinAndExcludesMax) {
    struct Case {
        float min, max;
        uint32_t draw;
        float expected;
    };
    // The draws are exact binary fractions, so results can be compared exactly: 0x40000000 is a
    // quarter, and -4 + 8 * 0.25 = -2.
    const std::vector<Case> cases = {
        {0.f, 1.f, 0u, 0.f},
        {-4.f, 4.f, 0u, -4.f},
        {0.f, 1.f, 0x80000000u, 0.5f},
        {-4.f, 4.f, 0x40000000u, -2.f},
        {10.f, 20.f, 0xC0000000u, 17.5f},
    };
    for (const auto& c : cases) EXPECT_EQ(rnd::uniformRealFromDraw(c.min, c.max, c.draw), c.expected) << c.draw;

    // The largest draw is just under one; float rounding must not turn it into max.
    for (auto [min, max] : {std::pair{0.f, 1.f}, std::pair{10.f, 20.f}, std::pair{-1.f, 0.f}}) {
        float top = rnd::uniformRealFromDraw(min, max, 0xFFFFFFFFu);
        EXPECT_LT(top, max);
        // The result must also stay within a thousandth of the span below max, so keeping under
        // max may not cost more than that.
        EXPECT_GT(top, max - (max - min) * 0.001f);
    }
}

TEST(Random, SystemRandIsTheCLibraryGenerator) {
    rnd::seedSystemRand(12345u);
    std::vector<int> ours;
    for (int i = 0; i < 20; ++i) ours.push_back(rnd::systemRand());
    // Both sequences come from the same C library state, so the first has to be drawn completely
    // before this reseeds it.
    std::srand(12345u);
    std::vector<int> libc;
    for (int i = 0; i < 20; ++i) libc.push_back(std::rand());
    EXPECT_EQ(ours, libc);
}

TEST(Random, PluggedSourceTakesEveryDrawUntilUnplugged) {
    struct Fixed : rnd::Source {
        int uniformInt(int min, int max) override {
            asked.push_back(min);
            asked.push_back(max);
            return 4;
        }
        float uniformReal(float min, float max) override { return min + 0.5f; }
        std::vector<int> asked;
    };
    // The test keeps its own pointer to read what the source was asked after the draws.
    auto source = std::make_shared<Fixed>();
    rnd::setSource(source);
    EXPECT_EQ(rnd::uniformInt(9, 2), 4);
    EXPECT_FLOAT_EQ(rnd::uniformReal(1.f, 3.f), 1.5f);
    // The source gets the range the right way round.
    EXPECT_EQ(source->asked, (std::vector<int>{2, 9}));
    // A null source puts the built-in generator back; the same seed then gives the same value
    // through either route.
    rnd::setSource(nullptr);
    rnd::seed(11);
    const int drawn = rnd::uniformInt(0, 1'000'000);
    rnd::seed(11);
    EXPECT_EQ(rnd::generatorSource().uniformInt(0, 1'000'000), drawn);
}

}  // namespace
