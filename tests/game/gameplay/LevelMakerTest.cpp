// Levels made from their number: the same number is the same map on every machine, and every variant
// the maker writes passes the checks an authored map passes, a spawn point for each guard included.
#include "game/gameplay/LevelCompile.h"
#include "game/gameplay/LevelMaker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace levelmap {
namespace {

// The guard lists of the rows past the table: an ordinary level's and a reward level's.
const std::vector<int32_t> OrdinaryGuards{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2};
const std::vector<int32_t> RewardGuards{1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3};

RowNeeds Row(int32_t number, const std::vector<int32_t>& guards) {
    return {number, static_cast<int64_t>(guards.size()), guards};
}

// FNV-1a: a fingerprint of the text, so a change of the map any machine makes shows as a number.
uint64_t Fingerprint(const std::string& text) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text)
        hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

ParsedLevel Parse(const std::string& text) {
    std::istringstream in(text);
    return ParseLevel(in, "made", "Made");
}

// A player at level 57 on a phone and on a desktop plays one map, and again after an update that does
// not mean to change it: these numbers change only when the maker is changed on purpose.
TEST(LevelMakerTest, ANumberGivesTheSameMapEveryTime) {
    struct Case {
        int32_t number;
        uint64_t fingerprint;
    };
    for (const Case& c : {Case{41, 10328787155326062924ull}, Case{57, 2698856552188006197ull}, Case{1000, 1042241845847642622ull}}) {
        SCOPED_TRACE(c.number);
        std::string map = MakeLevelMap(c.number, Row(c.number, OrdinaryGuards), 0);
        EXPECT_EQ(map, MakeLevelMap(c.number, Row(c.number, OrdinaryGuards), 0));
        EXPECT_EQ(Fingerprint(map), c.fingerprint) << map;
    }
    EXPECT_NE(MakeLevelMap(57, Row(57, OrdinaryGuards), 0), MakeLevelMap(58, Row(58, OrdinaryGuards), 0));
    EXPECT_NE(MakeLevelMap(57, Row(57, OrdinaryGuards), 0), MakeLevelMap(57, Row(57, OrdinaryGuards), 1));
}

// Every variant of a spread of numbers, ordinary and reward rows, a row of more guards than the maker
// gives points to, and one of none: each is a sound level for its row, and each guard up to the bound
// has a spawn point of its own.
TEST(LevelMakerTest, EveryVariantPassesTheChecksWithAPointForEachGuard) {
    std::vector<int32_t> crowd(40, 1);
    struct Case {
        int32_t number;
        std::vector<int32_t> guards;
        size_t points;
    };
    for (const Case& c : {Case{41, OrdinaryGuards, 12}, Case{45, RewardGuards, 12}, Case{57, OrdinaryGuards, 12},
                          Case{101, OrdinaryGuards, 12}, Case{1000, RewardGuards, 12},
                          Case{2147483647, OrdinaryGuards, 12}, Case{77, crowd, 24}, Case{43, {}, 0}})
        for (int variant = 0; variant <= MadeVariants; ++variant) {
            SCOPED_TRACE(std::to_string(c.number) + " variant " + std::to_string(variant));
            std::string text = MakeLevelMap(c.number, Row(c.number, c.guards), variant);
            EXPECT_EQ(Parse(text).map.spawns.size(), c.points) << text;
            std::istringstream in(text);
            CompiledLevel level = CompileLevel(in, "made", "Made", Row(c.number, c.guards));
            EXPECT_TRUE(level.Ok()) << (level.Ok() ? "" : level.problems.front().Text()) << "\n" << text;
        }
}

// The shield bearers stand nearer the start than the guards they protect, so the assassin meets their
// backs first; the gold carriers stand beyond the guards.
TEST(LevelMakerTest, ShieldBearersStandNearestTheStartAndGoldFarthest) {
    for (int32_t number : {45, 50, 1000}) {
        SCOPED_TRACE(number);
        LevelMap map = Parse(MakeLevelMap(number, Row(number, RewardGuards), 0)).map;
        ASSERT_EQ(map.spawns.size(), RewardGuards.size());
        auto farthest = [&map](size_t first, size_t last) {
            int row = map.Depth();
            for (size_t i = first; i < last; ++i)
                row = std::min(row, map.spawns[i].row);
            return row;
        };
        auto nearest = [&map](size_t first, size_t last) {
            int row = 0;
            for (size_t i = first; i < last; ++i)
                row = std::max(row, map.spawns[i].row);
            return row;
        };
        // Rows count from the far side; the start point is on the near one.
        EXPECT_GT(farthest(3, 6), nearest(6, 12)) << "the bearers are nearer than every gold carrier";
        EXPECT_GT(nearest(3, 6), nearest(0, 3)) << "a bearer is the first guard met";
    }
}

} // namespace
} // namespace levelmap
