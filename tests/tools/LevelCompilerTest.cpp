// Runs the built umbra-levelc on level maps: a map that is not sound fails with FILE:LINE: problem and
// writes nothing; a sound one becomes a template with the level's objects where the map put them.
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace umbra::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// GoogleTest builds a new fixture for each test, so each has its own folder. Maps go at its top
// and the tool's output into "out" below it, which no code here creates: if "out" or a file in it
// exists, the tool wrote it.
class LevelCompilerTest : public ::testing::Test {
protected:
    // The stream is a temporary that closes before the path is returned, so the caller can hand
    // the file to the tool at once. A second call with the same name replaces the text.
    fs::path Write(const std::string& name, const std::string& text) {
        fs::path file = folder / name;
        std::ofstream(file) << text;
        return file;
    }
    // The map is named Level7.txt on each call, and both the output file and the level's own name
    // follow from that. A failed run is reported with EXPECT because ASSERT cannot be used in a
    // function that returns a value; the caller still gets a result and has to check it.
    json Compile(const std::string& text) {
        fs::path map = Write("Level7.txt", text);
        ToolRun run = RunTool("umbra-levelc", {"--out", (folder / "out").string(), map.string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // With exceptions turned off, text that is not JSON gives a discarded value instead of a
        // throw. Callers therefore assert is_object() before they index into the level.
        return json::parse(ReadFileBytes(folder / "out" / "Level7.json"), nullptr, false);
    }
    // Finds the first direct child of that name and does not search deeper. The pointer leads into
    // the given object, so the parsed level must outlive it. Null means there is no "children"
    // list or no such name; a test that dereferences the result directly relies on the child being
    // there.
    static const json* Child(const json& object, const std::string& name) {
        auto children = object.find("children");
        if (children == object.end()) return nullptr;
        for (const json& child : *children)
            if (child.value("name", "") == name) return &child;
        return nullptr;
    }

    TempFolder folder;
};

// A room of 8 by 6: walls round it, a crate pair, two spawn points, a trigger box two cells wide.
const char* SoundMap = "# a room\n"
                       "map\n"
                       "########\n"
                       "#.2....#\n"
                       "#...CC.#\n"
                       "#.aa...#\n"
                       "#1..P..#\n"
                       "########\n"
                       "end\n"
                       "trigger a ChangeBehavior Idle 1 2.5\n";

// The row is P and 256 dots, 257 characters, just one over the limit. The table of cases keeps
// only the pointer from c_str(), so this string has to live for the whole run and must not change.
const std::string WideMap = "map\nP" + std::string(256, '.') + "\nend\n";

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The problem begins with a line number, as in "3: the map has no line", or with a space where no
// line is to blame: " no map" is looked for as "FILE: no map".
struct BadMap {
    const char* name;
    const char* text;
    const char* problem; // expected after "FILE:"
};

// The parameter comes from WithParamInterface, not TestWithParam, because the latter would bring
// in a second ::testing::Test base beside the one the fixture already has.
class LevelCompilerProblemTest : public LevelCompilerTest, public ::testing::WithParamInterface<BadMap> {};

TEST_P(LevelCompilerProblemTest, NamesTheFileLineAndProblemAndWritesNothing) {
    fs::path map = Write("Bad.txt", GetParam().text);
    ToolRun run = RunTool("umbra-levelc", {"--out", (folder / "out").string(), map.string()});
    EXPECT_EQ(run.exitCode, 1);
    // The text is searched for, not compared whole, so the tool may report other problems of the
    // same map as well.
    EXPECT_NE(run.err.find(map.string() + ":" + GetParam().problem), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder / "out" / "Bad.json"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCompilerProblemTest,
    ::testing::Values(
        BadMap{"NoMap", "# nothing\n", " no map"},
        BadMap{"UnknownLine", "map\n####\n#P.#\n####\nend\nwalls 3\n", "6: unknown line \"walls\""},
        BadMap{"RaggedRow", "map\n####\n#P.##\n####\nend\n", "3: map row of 5 characters, the first has 4"},
        BadMap{"UnknownCharacter", "map\n####\n#P?#\n####\nend\n",
               "3: unknown map character '?' in column 3"},
        BadMap{"NoEnd", "map\n####\n#P.#\n", "3: the map has no line \"end\""},
        BadMap{"TwoStarts", "map\n#####\n#P.P#\n#####\nend\n",
               "2: the map needs one start point 'P', it has 2"},
        BadMap{"SpawnGap", "map\n######\n#P.2.#\n######\nend\n", "3: spawn points are the digits 1, 2, 3"},
        BadMap{"SpawnTwice", "map\n######\n#P1.1#\n######\nend\n", "3: spawn points are the digits 1, 2, 3"},
        BadMap{"SpawnLineWithoutMark", "map\n####\n#P1#\n####\nend\nspawn\n", "6: a spawn line names one lower-case mark"},
        BadMap{"SpawnLineOfTwoMarks", "map\n#####\n#Pst#\n#####\nend\nspawn s t\n",
               "6: a spawn line names one lower-case mark"},
        BadMap{"SpawnMarkNotOnMap", "map\n####\n#P1#\n####\nend\nspawn s\n", "6: spawn mark 's' is not on the map"},
        BadMap{"SpawnMarkAlsoATrigger", "map\n####\n#Ps#\n####\nend\ntrigger s ChangeState Search\nspawn s\n",
               "6: mark 's' is named twice"},
        BadMap{"UnnamedMark", "map\n#####\n#P.q#\n#####\nend\n", "3: mark 'q' is not named"},
        BadMap{"TriggerNotOnMap", "map\n####\n#P.#\n####\nend\ntrigger a ChangeState Search\n",
               "6: trigger mark 'a' is not on the map"},
        BadMap{"TriggerNotARectangle", "map\n#####\n#Pa.#\n#.aa#\n#####\nend\ntrigger a ChangeState Search\n",
               "7: the cells of trigger 'a' do not fill a rectangle"},
        BadMap{"UnknownTriggerType", "map\n####\n#Pa#\n####\nend\ntrigger a Explode\n",
               "6: unknown trigger type \"Explode\""},
        BadMap{"UnknownState", "map\n####\n#Pa#\n####\nend\ntrigger a ChangeState Asleep\n",
               "6: a ChangeState trigger needs a state"},
        BadMap{"IdleBackwards", "map\n####\n#Pa#\n####\nend\ntrigger a ChangeBehavior Idle 3 1\n",
               "6: an Idle trigger needs its shortest and longest idle"},
        BadMap{"IdleNotANumber", "map\n####\n#Pa#\n####\nend\ntrigger a ChangeBehavior Idle 1 inf\n",
               "6: an Idle trigger needs its shortest and longest idle"},
        BadMap{"MoveBox", "map\n####\n#Pa#\n####\nend\ntrigger a ChangeBehavior Move\n",
               "6: a ChangeBehavior trigger starts Idle or Rotaiton"},
        BadMap{"TutorialShortOfWaypoints", "map\n######\n#Pxy.#\n######\nend\ntutorial waypoints x y\n",
               "6: tutorial waypoints takes 3 marks"},
        BadMap{"SpawnWalledOff", "map\n#######\n#.P.#.#\n#...#1#\n#######\nend\n",
               "4: spawn point 1 (column 6) cannot be reached from the start point"},
        BadMap{"TriggerWalledOff",
               "map\n#######\n#.P.#a#\n#1..#.#\n#######\nend\ntrigger a ChangeState Search\n",
               "7: trigger box 'a' cannot be reached by a guard"},
        BadMap{"TriggerWithoutGuards", "map\n######\n#.P.a#\n######\nend\ntrigger a ChangeState Search\n",
               "6: trigger box 'a' can be reached by no guard: the map has no spawn point"},
        // The navigation mesh indexes its cells in 24 bits: a map of about 410 a side would wrap it.
        BadMap{"TooWide", WideMap.c_str(), "2: a map row of 257 characters, more than 256"}),
    [](const ::testing::TestParamInfo<BadMap>& param) { return std::string(param.param.name); });

TEST_F(LevelCompilerTest, SoundMapBecomesTheLevelTemplate) {
    json level = Compile(SoundMap);
    ASSERT_TRUE(level.is_object());
    EXPECT_EQ(level["name"], "Level7");
    // The tests take components and children by index, so the order in which the tool writes them
    // is part of what is checked.
    const json& item = level["components"][0];
    EXPECT_EQ(item["type"], "LevelItem");
    EXPECT_EQ(item["listEnemyBirthPoint"],
              json::parse(R"([{"ref":"EnemyBirthPoint/1"},{"ref":"EnemyBirthPoint/2"}])"));
    // The size counts the walls too: 8 characters a row and 6 rows. JSON numbers compare by value,
    // so 8 and 8.0 are equal here.
    EXPECT_EQ(item["mapSize"], json::parse("[8, 6]"));

    // One character is one unit; the map's lower-left corner is the origin, its top line the far side.
    const json* spawns = Child(level, "EnemyBirthPoint");
    ASSERT_NE(spawns, nullptr);
    // A cell's centre is its column and its row from the bottom, both counted from 0, plus a half.
    // The '1' is in column 1 of row 1, giving 1.5 and 1.5; the '2' is in column 2 of row 4, giving
    // 2.5 and 4.5.
    EXPECT_EQ((*spawns)["children"][0]["position"], json::parse("[1.5, 0, 1.5]"));
    EXPECT_EQ((*spawns)["children"][1]["position"], json::parse("[2.5, 0, 4.5]"));
    EXPECT_EQ((*Child(level, "PlayerBirthPoint"))["position"], json::parse("[4.5, 0, 1.5]"));
    // The play area is the floor's extent, inside the walls.
    EXPECT_EQ((*Child(level, "LeftBottom"))["position"], json::parse("[1, 0, 1]"));
    // The map is 8 by 6; one wall cell off the far sides leaves 7 and 5.
    EXPECT_EQ((*Child(level, "RightTop"))["position"], json::parse("[7, 0, 5]"));

    const json& box = (*Child(level, "TriggerBox"))["children"][0];
    // The two cells of 'a' are columns 2 and 3 of row 2. They cover x from 2 to 4 and z from 2 to
    // 3, so the centre is 3 and 2.5 and the size 2 by 1.
    EXPECT_EQ(box["position"], json::parse("[3.0, 0, 2.5]"));
    EXPECT_EQ(box["components"][0]["isTrigger"], true);
    EXPECT_EQ(box["components"][0]["size"], json::parse("[2.0, 2, 1.0]"));
    // The last number of the trigger line "Idle 1 2.5" is the longest idle.
    EXPECT_EQ(box["components"][1]["IdleDurationMax"], 2.5);
    EXPECT_EQ(box["components"][1]["EnemyBehavior"], 2);
}

// Past the nine digits, the cells of a spawn line's mark are further points in reading order.
TEST_F(LevelCompilerTest, ASpawnLinesCellsFollowTheDigitsInReadingOrder) {
    json level = Compile("map\n"
                         "#############\n"
                         "#.s......s..#\n"
                         "#123456789..#\n"
                         "#s....P.....#\n"
                         "#############\n"
                         "end\n"
                         "spawn s\n");
    ASSERT_TRUE(level.is_object());
    const json* spawns = Child(level, "EnemyBirthPoint");
    ASSERT_NE(spawns, nullptr);
    // Nine digits and three cells marked 's'.
    ASSERT_EQ((*spawns)["children"].size(), 12u);
    // The digit 9 keeps the ninth place although two 's' cells stand on the row above it. The 's'
    // cells then go from the top row down and left to right within a row: z is 3.5 for columns 2
    // and 9, then 1.5 for column 1.
    EXPECT_EQ((*spawns)["children"][8]["position"], json::parse("[9.5, 0, 2.5]"));
    EXPECT_EQ((*spawns)["children"][9]["position"], json::parse("[2.5, 0, 3.5]"));
    EXPECT_EQ((*spawns)["children"][10]["position"], json::parse("[9.5, 0, 3.5]"));
    EXPECT_EQ((*spawns)["children"][11]["position"], json::parse("[1.5, 0, 1.5]"));
}

TEST_F(LevelCompilerTest, ObstaclesAreMergedTaggedAndSpanEveryRayHeight) {
    json level = Compile(SoundMap);
    const json& obstacles = (*Child(level, "Obstacles"))["children"];
    // Top and bottom walls, the two side walls between them, and the crate pair.
    ASSERT_EQ(obstacles.size(), 5u);
    for (const json& obstacle : obstacles) {
        EXPECT_EQ(obstacle["tag"], "Obs");
        const json& collider = obstacle["components"][0];
        // The height range is relative to the obstacle's position, so y is added to both ends
        // before they are compared with a ray's height.
        float y = obstacle["position"][1], bottom = collider["heightRange"][0],
              top = collider["heightRange"][1];
        // The comparisons are strict: an obstacle that starts exactly at height 0 fails, because a
        // ray along the ground must still pass through its inside and not along its edge.
        for (float rayHeight : {0.0f, 0.1f, 0.5f}) {
            EXPECT_LT(y + bottom, rayHeight) << obstacle["name"];
            EXPECT_GT(y + top, rayHeight) << obstacle["name"];
        }
    }
    EXPECT_FALSE((*Child(level, "Plane")).contains("tag")) << "the ground is no obstacle";
}

TEST_F(LevelCompilerTest, TutorialRouteIsWrittenAsStepsWithTheirEnds) {
    json level =
        Compile("map\n#########\n#.z..g..#\n#...e...#\n#.y.....#\n#..x.f..#\n#...P...#\n#########\nend\n"
                "tutorial waypoints x y z\ntutorial figures f g\ntutorial enemy-end e\n");
    const json* point = Child(level, "Point");
    ASSERT_NE(point, nullptr);
    const json& steps = (*Child(*point, "PlayerPath"))["children"];
    // The steps follow the order of the marks on the waypoints line, not their place on the map: x
    // is the lowest of the three and comes first, z the highest and comes last.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0]["position"], json::parse("[3.5, 0, 2.5]"));
    EXPECT_EQ(steps[2]["position"], json::parse("[2.5, 0, 5.5]"));
    EXPECT_EQ(steps[0]["children"][0]["name"], "end");
    const json& figures = (*Child(level, "EnemyParent"))["children"];
    // Two figure marks give four children, so an index in this list is not the index of a mark:
    // the first child stands at f, while the last is already a part named for the second figure.
    ASSERT_EQ(figures.size(), 4u);
    EXPECT_EQ(figures[0]["position"], json::parse("[5.5, 0, 2.5]"));
    EXPECT_EQ(figures[3]["name"], "Enemy2SectorDetect");
    EXPECT_EQ((*Child(level, "PlayerBirthPoint"))["children"][0]["name"], "GuidePlayer");
}

// A file of junk: thousands of problems, control bytes and bytes that are no text.
TEST_F(LevelCompilerTest, AReportOfJunkStopsAfterAFewDozenProblemsAndEscapesItsBytes) {
    // The first row repeats X, byte 1 and byte 255, so those bytes first appear in columns 2 and
    // 3. That makes 9000 characters in a single row.
    std::string junk = "map\n";
    for (int i = 0; i < 3000; ++i)
        junk += "X\x01\xff";
    // The second row begins with the escape byte of a terminal colour sequence, which would
    // recolour the terminal if it were printed as it is.
    junk += "\n\x1b[31m\n";
    fs::path map = Write("Junk.txt", junk);
    ToolRun run = RunTool("umbra-levelc", {"--check", map.string()});
    EXPECT_EQ(run.exitCode, 1);
    // One problem takes one line, so the count of line ends bounds the report. The remaining
    // problems are summed up in one line of the form "FILE: and N more problems".
    EXPECT_LE(std::count(run.err.begin(), run.err.end(), '\n'), 50) << run.err;
    EXPECT_NE(run.err.find("unknown map character '\\x01' in column 2"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("unknown map character '\\xff' in column 3"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(map.string() + ": and "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" more problems"), std::string::npos) << run.err;
    // Only line ends and printable ASCII may pass. The test holds for either kind of char: byte
    // 255 is negative where char is signed and fails the lower bound, and is above 0x7f where it
    // is unsigned. The map's path is part of the report, so it has to be plain ASCII too.
    for (char c : run.err)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << "raw byte " << int(static_cast<unsigned char>(c));
}

// The table fixture: a tutorial row, a row whose three guards need three spawn points, a row of none.
const char* TableCsv = "ID,Prefab,RewardGold,Enemy,IsRewardLevel,RewardMultiple\n"
                       "1,Tutorial,100,\"1,2\",0,1\n"
                       "2,Yard,150,\"1,2;2,1\",0,1\n"
                       "3,Empty,150,\"1,0\",0,1\n"
                       "4,Crowd,150,\"1,6;2,6\",0,1\n";
const char* TutorialMap = "map\n#######\n#.x.f.#\n#.y.e.#\n#.zPg.#\n#######\nend\n"
                               "tutorial waypoints x y z\ntutorial figures f g\ntutorial enemy-end e\n";
// Enough for row 2, whose guard list "1,2;2,1" is two guards of type 1 and one of type 2. It also
// serves row 3, where the count is 0: spawn points that no guard needs are no problem.
const char* ThreeSpawns = "map\n#######\n#1.2.3#\n#..P..#\n#######\nend\n";

struct TableCase {
    const char* name;
    // The order matters in a sound set: only the last map's output is looked for.
    std::vector<std::pair<const char*, const char*>> maps; // file name, text
    bool everyRow;
    // It begins with the name of the file to blame, because the test puts the fixture's folder in
    // front of it.
    const char* problem; // empty for a sound set
};

class LevelCompilerTableTest : public LevelCompilerTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(LevelCompilerTableTest, ChecksEachMapAgainstItsRow) {
    fs::path table = Write("Level_Item.csv", TableCsv);
    std::vector<std::string> args = {"--out", (folder / "out").string(), "--table", table.string()};
    if (GetParam().everyRow) args.push_back("--every-row");
    // The maps are written here, while the arguments are put together, so they are all on disk
    // before the tool runs.
    for (const auto& [name, text] : GetParam().maps)
        args.push_back(Write(name, text).string());
    ToolRun run = RunTool("umbra-levelc", args);
    std::string problem = GetParam().problem;
    if (problem.empty()) {
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // Yard.txt becomes Yard.json in the output folder.
        EXPECT_TRUE(fs::exists(folder / "out" / fs::path(GetParam().maps.back().first).replace_extension(".json")));
        return;
    }
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find((folder / problem).string()), std::string::npos) << run.err;
    // The whole folder must be missing, not just one file: in ARowWithoutItsMap both given maps
    // are sound, and still neither may be written.
    EXPECT_FALSE(fs::exists(folder / "out")) << "nothing is written when a map or row fails";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCompilerTableTest,
    ::testing::Values(
        TableCase{"EveryRowHasItsMap",
                  {{"Tutorial.txt", TutorialMap},
                   {"Yard.txt", ThreeSpawns},
                   {"Empty.txt", ThreeSpawns},
                   {"Crowd.txt", "map\n###########\n#123456789#\n#....P....#\n###########\nend\n"}},
                  true,
                  ""},
        TableCase{"ARowWithoutItsMap",
                  {{"Tutorial.txt", TutorialMap}, {"Yard.txt", ThreeSpawns}},
                  true,
                  "Level_Item.csv:4: row 3 names the level Empty, which has no map (Empty.txt)"},
        // Without --every-row only the maps given are held to their rows: one level builds on its own.
        TableCase{"OneMapAgainstItsRow", {{"Yard.txt", ThreeSpawns}}, false, ""},
        // Twelve guards, but the digits give at most nine spawn points.
        TableCase{"NineSpawnPointsForTwelveGuards",
                  {{"Crowd.txt", "map\n###########\n#123456789#\n#....P....#\n###########\nend\n"}},
                  false,
                  ""},
        TableCase{"FewerSpawnPointsThanGuards",
                  {{"Yard.txt", "map\n######\n#1..2#\n#.P..#\n######\nend\n"}},
                  false,
                  "Yard.txt:2: level 2 has 3 guards but the map has 2 spawn points; it needs 3"},
        TableCase{"NoSpawnPointWhileTheRowHasGuards",
                  {{"Yard.txt", "map\n#####\n#.P.#\n#####\nend\n"}},
                  false,
                  "Yard.txt:2: level 2 has 3 guards but the map has 0 spawn points"},
        TableCase{"TutorialLinesOnAnotherLevel",
                  {{"Yard.txt", TutorialMap}},
                  false,
                  "Yard.txt:8: only level 1 carries the tutorial, not level 2"},
        TableCase{"TutorialLevelWithoutItsLines",
                  {{"Tutorial.txt", ThreeSpawns}},
                  false,
                  "Tutorial.txt: level 1 is the tutorial, but the map has no tutorial lines"}),
    [](const ::testing::TestParamInfo<TableCase>& param) { return std::string(param.param.name); });

TEST_F(LevelCompilerTest, HelpIsUsageOnStandardOutput) {
    ToolRun run = RunTool("umbra-levelc", {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("usage: umbra-levelc --out DIR [--table Level_Item.csv [--every-row]] MAP.txt..."),
              std::string::npos);
    // A wrong command line gives 2, apart from the 1 of a map with problems.
    EXPECT_EQ(RunTool("umbra-levelc", {"--frobnicate"}).exitCode, 2);
}

} // namespace
} // namespace umbra::test
