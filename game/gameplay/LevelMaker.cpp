#include "game/gameplay/LevelMaker.h"

#include "engine/core/Log.h"
#include "game/gameplay/LevelCompile.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <vector>

namespace levelmap {
namespace {

// A cell kept for a turn row while the crates and spawn points are placed.
constexpr char TurnRow = '~';
constexpr int MiddleDoorWidth = 6;
constexpr int SideDoorWidth = 5;
// The mark of the spawn points past the nine digits; the turn rows take the other marks.
constexpr char SpawnMark = 'z';
// A guard's own point for each of up to this many guards; a row of more is a damaged one, whose extra
// guards take random points as on any map.
constexpr int MaxMadeSpawns = 24;
// Spawn points stand at least this many rows ahead of the start point and this many cells apart.
constexpr int SpawnLead = 6;
constexpr int SpawnGap = 4;
// The shield bearers stand within this many rows of the start point.
constexpr int ShieldReach = 14;

// SplitMix64: small, fast, and the same sequence from the same seed everywhere, which the standard
// library's distributions do not promise.
class MapRandom {
public:
    MapRandom(int32_t number, int variant)
        : state_(static_cast<uint64_t>(static_cast<uint32_t>(number)) * 0x9E3779B97F4A7C15ull ^
                 (static_cast<uint64_t>(variant) + 1) * 0xD1B54A32D192ED03ull) {}

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// An integer in [low, high].
    int Between(int low, int high) {
        return low + static_cast<int>(Next() % static_cast<uint64_t>(high - low + 1));
    }
    bool OneIn(int n) { return Between(1, n) == 1; }

private:
    uint64_t state_;
};

// Past level 40 the level grows a step every ten levels, for six steps: a row deeper each step and a
// column wider every other one.
constexpr int GrowthSteps = 6;
int GrowthOf(int32_t number) {
    return number <= 41 ? 0 : std::min<int32_t>((number - 41) / 10, GrowthSteps);
}

struct Room {
    int top;    // first floor row
    int bottom; // last floor row
};

class Maker {
public:
    Maker(int32_t number, const RowNeeds& needs, int variant)
        : number_(number), row_(needs), variant_(variant), random_(number, variant) {
        int growth = GrowthOf(number);
        width_ = 20 + growth / 2;
        depth_ = 42 + growth;
        rows_.assign(static_cast<size_t>(depth_), std::string(static_cast<size_t>(width_), '.'));
        for (int column = 0; column < width_; ++column)
            Set({column, 0}, '#'), Set({column, depth_ - 1}, '#');
        for (int row = 0; row < depth_; ++row)
            Set({0, row}, '#'), Set({width_ - 1, row}, '#');
    }

    std::string Run() {
        // The tutorial's walk is laid out in one room.
        bool plain = variant_ >= MadeVariants || row_.id == 1;
        if (!plain) Divide();
        rooms_.push_back({roomTop_, depth_ - 2});
        start_ = {width_ / 2, depth_ - 3};
        Set(start_, 'P');
        if (row_.id == 1) return Text(TutorialLines());
        if (!plain) {
            ReserveTurnRows();
            for (const Room& room : rooms_)
                AddCover(room);
        }
        PlaceSpawns();
        std::vector<std::string> lines;
        if (!plain) lines = Boxes();
        if (spawnsPlaced_ > SpawnDigits) lines.push_back(std::string("spawn ") + SpawnMark);
        return Text(lines);
    }

private:
    char At(Cell cell) const { return rows_[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)]; }
    void Set(Cell cell, char c) { rows_[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)] = c; }

    // Walls across the level every twelve to fifteen rows, so the camera scrolls from room to room, each
    // with a wide doorway in the middle or one by each side wall: a narrow one is where two guards pin the
    // assassin between them.
    void Divide() {
        int last = 1;
        for (int wall = 1 + random_.Between(12, 15); wall < depth_ - 14; wall += random_.Between(12, 15)) {
            for (int column = 1; column < width_ - 1; ++column)
                Set({column, wall}, '#');
            if (random_.OneIn(2)) {
                OpenDoor(wall, 2, SideDoorWidth);
                OpenDoor(wall, width_ - 2 - SideDoorWidth, SideDoorWidth);
            } else {
                OpenDoor(wall, (width_ - MiddleDoorWidth) / 2, MiddleDoorWidth);
            }
            rooms_.push_back({last, wall - 1});
            last = wall + 1;
        }
        roomTop_ = last;
    }
    void OpenDoor(int wall, int column, int width) {
        for (int c = column; c < column + width; ++c)
            Set({c, wall}, '.');
    }

    // Every other row of a room is a box that turns a guard walking into it back the way it came, so
    // patrols stay short and a chase along the level breaks off at the next row: with twelve guards drawn
    // to every body, that is what leaves a person a way through. The rows round the start point stay
    // open, for the first steps. The rooms nearest the start come first, should the marks run out.
    void ReserveTurnRows() {
        for (auto room = rooms_.rbegin(); room != rooms_.rend(); ++room)
            for (int row = std::min(room->bottom, start_.row - 2) - 1; row > room->top; row -= 2) {
                for (int column = 1; column < width_ - 1; ++column)
                    Set({column, row}, TurnRow);
                turnRows_.push_back(row);
            }
    }

    // Crates as cover on the rows between the turn rows, in a slalom: a pair a quarter of the way in from
    // each side on one row, a block in the middle on the next, so a guard's look along a row or across
    // the room is cut short and the assassin always has a crate to come round. They keep clear of the side
    // walls, where a chasing shield bearer would pin the assassin.
    void AddCover(const Room& room) {
        int quarter = width_ / 4 + random_.Between(0, 1);
        bool pair = random_.OneIn(2);
        for (int row = room.top; row <= room.bottom; ++row) {
            if (At({1, row}) != '.' || row >= start_.row - 1 || row == room.top) continue;
            if (random_.OneIn(2)) {
                if (pair) {
                    PlaceCrate({quarter, row}, {quarter, row});
                    PlaceCrate({width_ - 1 - quarter, row}, {width_ - 1 - quarter, row});
                } else {
                    PlaceCrate({width_ / 2 - 1, row}, {width_ / 2, row});
                }
            }
            pair = !pair;
        }
    }
    void PlaceCrate(Cell first, Cell last) {
        for (int column = first.column; column <= last.column; ++column)
            Set({column, first.row}, 'C');
    }

    // A point for every guard (up to a bound a damaged row cannot push), a few cells apart and well ahead
    // of the start point; where goes by the guard's type. The shield bearers stand by the side walls in
    // the near half, facing away from the start as every guard starts, so the assassin reaches their
    // backs along the wall before an alarm turns them: a bearer that has seen the assassin can only be
    // struck from behind and is what loses attempts. The others spread over the far part of the level,
    // the gold carriers farthest, behind the guards.
    void PlaceSpawns() {
        std::vector<Cell> placed;
        for (size_t guard = 0; guard < static_cast<size_t>(SpawnCount()); ++guard) {
            std::optional<Cell> cell = FreeCell(PlaceOf(TypeOf(guard)), placed);
            if (!cell) cell = FreeCell(Anywhere(), placed);
            if (!cell) break;
            placed.push_back(*cell);
            Set(*cell, guard < SpawnDigits ? static_cast<char>('1' + guard) : SpawnMark);
        }
        spawnsPlaced_ = static_cast<int>(placed.size());
    }
    int SpawnCount() const { return static_cast<int>(std::min<int64_t>(row_.guards, MaxMadeSpawns)); }
    int32_t TypeOf(size_t guard) const {
        return guard < row_.spawnTypes.size() ? row_.spawnTypes[guard] : 0;
    }

    struct Area {
        int firstRow, lastRow;
        bool byTheWalls;
    };
    Area Anywhere() const { return {1, start_.row - SpawnLead, false}; }
    Area PlaceOf(int32_t type) const {
        constexpr int32_t Shield = 2, Gold = 3;
        int lead = start_.row - SpawnLead;
        if (type == Shield) return {start_.row - ShieldReach, lead, true};
        if (type == Gold) return {1, depth_ / 3, false};
        return {1, start_.row - 3 * SpawnLead, false};
    }
    std::optional<Cell> FreeCell(const Area& area, const std::vector<Cell>& placed) {
        if (area.lastRow < area.firstRow) return std::nullopt;
        for (int tries = 0; tries < 64; ++tries) {
            int column = area.byTheWalls ? (random_.OneIn(2) ? 1 : width_ - 2) : random_.Between(1, width_ - 2);
            Cell cell{column, random_.Between(area.firstRow, area.lastRow)};
            if (At(cell) == '.' && ApartFrom(cell, placed)) return cell;
        }
        return std::nullopt;
    }
    static bool ApartFrom(Cell cell, const std::vector<Cell>& others) {
        for (Cell other : others)
            if (std::abs(cell.column - other.column) < SpawnGap && std::abs(cell.row - other.row) < SpawnGap)
                return false;
        return true;
    }

    // The turn rows as trigger boxes, as many as there are marks (the rest go back to floor). A box no
    // guard can walk into is refused by the checks, so a level without guards has none.
    std::vector<std::string> Boxes() {
        std::vector<std::string> lines;
        char mark = SpawnCount() > 0 ? 'a' : SpawnMark;
        for (int row : turnRows_) {
            char c = mark < SpawnMark ? mark : '.';
            for (int column = 1; column < width_ - 1; ++column)
                Set({column, row}, c);
            if (mark >= SpawnMark) continue;
            lines.push_back(std::string("trigger ") + mark++ + " ChangeBehavior Rotaiton Backword");
        }
        return lines;
    }

    // The first level's walk: three waypoints up the room, the two figures beside the last.
    std::vector<std::string> TutorialLines() {
        int column = start_.column;
        Set({column, start_.row - 4}, 'x');
        Set({column, start_.row - 8}, 'y');
        Set({column, start_.row - 12}, 'z');
        Set({column - 3, start_.row - 14}, 'f');
        Set({column + 3, start_.row - 14}, 'g');
        Set({column, start_.row - 16}, 'e');
        return {"tutorial waypoints x y z", "tutorial figures f g", "tutorial enemy-end e"};
    }

    std::string Text(const std::vector<std::string>& lines) const {
        std::string text = "# " + MadeLevelName(number_) + ", made: variant " + std::to_string(variant_) + "\nmap\n";
        for (const std::string& row : rows_)
            text += row + "\n";
        text += "end\n";
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }

    int32_t number_;
    RowNeeds row_;
    int variant_;
    MapRandom random_;
    int width_ = 0;
    int depth_ = 0;
    std::vector<std::string> rows_;
    std::vector<Room> rooms_;
    std::vector<int> turnRows_;
    int spawnsPlaced_ = 0;
    int roomTop_ = 1;
    Cell start_;
};

} // namespace

std::string MadeLevelName(int32_t number) {
    return "Level" + std::to_string(number);
}

std::string MakeLevelMap(int32_t number, const RowNeeds& row, int variant) {
    return Maker(number, row, variant).Run();
}

nlohmann::json MakeLevelTemplate(int32_t number, const RowNeeds& row) {
    std::string name = MadeLevelName(number);
    for (int variant = 0; variant <= MadeVariants; ++variant) {
        std::istringstream text(MakeLevelMap(number, row, variant));
        CompiledLevel level = CompileLevel(text, "made " + name + " variant " + std::to_string(variant), name, row);
        if (level.Ok()) return level.level;
        umbra::log::Warning("LevelMaker: " + level.problems.front().Text() + "; trying the next variant");
    }
    umbra::log::Error("LevelMaker: no variant of " + name + " passes its checks");
    return nullptr;
}

} // namespace levelmap
