// The held-mission map keeps insertion order and hands freed places to the next new ids.
#include "game/player/TaskIdMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Entries = std::vector<TaskIdMap::value_type>;

// Copies the entries in iteration order, so the comparisons below check places as well as values.
Entries EntriesOf(const TaskIdMap& map) {
    return {map.begin(), map.end()};
}

TEST(TaskIdMapTest, FreedPlacesAreReusedLatestFirst) {
    TaskIdMap map;
    for (int id : {10, 20, 30, 40})
        map.Set(id, id / 10);
    map.Set(20, 7);
    EXPECT_EQ(EntriesOf(map), (Entries{{10, 1}, {20, 7}, {30, 3}, {40, 4}})) << "a known id keeps its place";

    EXPECT_TRUE(map.Erase(20));
    EXPECT_TRUE(map.Erase(40));
    EXPECT_FALSE(map.Erase(40));
    EXPECT_EQ(map.size(), 2u);
    EXPECT_FALSE(map.Find(20));
    EXPECT_EQ(EntriesOf(map), (Entries{{10, 1}, {30, 3}}));

    // Erasing freed the second place and then the fourth. 50 takes the fourth, freed last, 60
    // takes the second, and 70 finds none free and goes to the end.
    map.Set(50, 0);
    map.Set(60, 0);
    map.Set(70, 0);
    EXPECT_EQ(EntriesOf(map), (Entries{{10, 1}, {60, 0}, {30, 3}, {50, 0}, {70, 0}}));
    EXPECT_EQ(map.Find(30), 3);

    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.begin(), map.end());
    map.Set(1, 1);
    EXPECT_EQ(EntriesOf(map), (Entries{{1, 1}}));
}

} // namespace
