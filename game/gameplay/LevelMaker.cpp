#include "game/gameplay/LevelMaker.h"

#include "engine/core/Log.h"
#include "game/gameplay/LevelCompile.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace levelmap {
namespace {

// A cell kept for a turn row while the crates and spawn points are placed.
constexpr char TurnRow = '~';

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

// Past level 40 the level grows a step every ten levels, for six steps.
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
        width_ = 19 + growth;
        depth_ = 28 + 3 * growth;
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
            for (const Room& room : rooms_)
                ReserveTurnRows(room);
            for (const Room& room : rooms_)
                AddCover(room);
        }
        PlaceSpawns();
        std::vector<std::string> lines;
        if (!plain && SpawnCount() > 0) lines = TurnBoxes();
        return Text(lines);
    }

private:
    char At(Cell cell) const { return rows_[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)]; }
    void Set(Cell cell, char c) { rows_[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)] = c; }
    int SpawnCount() const { return static_cast<int>(std::min<int64_t>(row_.guards, MaxSpawnPoints)); }

    // Walls across the level every seven to nine rows, each with a doorway three wide (two on a wide
    // level), so the camera scrolls from room to room.
    void Divide() {
        int last = 1;
        for (int wall = 1 + random_.Between(7, 9); wall < depth_ - 9; wall += random_.Between(7, 9)) {
            for (int column = 1; column < width_ - 1; ++column)
                Set({column, wall}, '#');
            int door = random_.Between(2, width_ - 6);
            OpenDoor(wall, door);
            if (width_ >= 20 && random_.OneIn(2)) OpenDoor(wall, door < width_ / 2 ? width_ - 5 : 2);
            rooms_.push_back({last, wall - 1});
            last = wall + 1;
        }
        roomTop_ = last;
    }
    void OpenDoor(int wall, int column) {
        for (int c = column; c < column + 3; ++c)
            Set({c, wall}, '.');
    }

    // Every other row of a room is a box that turns a guard walking into it back the way it came, so
    // patrols stay short and a chase along the level breaks off at the next row: with twelve guards
    // drawn to every body, that is what leaves a person a way through.
    void ReserveTurnRows(const Room& room) {
        for (int row = room.top + 1; row < room.bottom; row += 2) {
            if (row == start_.row) continue;
            for (int column = 1; column < width_ - 1; ++column)
                Set({column, row}, TurnRow);
            turnRows_.push_back(row);
        }
    }

    // Crates as cover, one to four cells each, never touching a wall, a doorway's mouth or each other
    // (not even at a corner), so the floor stays one piece and every gap can be walked. They stand
    // between the turn rows.
    void AddCover(const Room& room) {
        int area = (room.bottom - room.top + 1) * (width_ - 2);
        int wanted = area / 16;
        for (int tries = 0; tries < wanted * 8 && wanted > 0; ++tries) {
            Cell first{random_.Between(2, width_ - 4), random_.Between(room.top + 1, room.bottom - 2)};
            Cell last{first.column + random_.Between(0, 1), first.row + random_.Between(0, 1)};
            if (!ClearAround(first, last, room)) continue;
            for (int row = first.row; row <= last.row; ++row)
                for (int column = first.column; column <= last.column; ++column)
                    Set({column, row}, 'C');
            --wanted;
        }
    }
    bool ClearAround(Cell first, Cell last, const Room& room) const {
        if (first.row - 1 < room.top || last.row + 1 > room.bottom || last.column + 1 > width_ - 2) return false;
        for (int row = first.row - 1; row <= last.row + 1; ++row)
            for (int column = first.column - 1; column <= last.column + 1; ++column) {
                char c = At({column, row});
                bool inside = row >= first.row && row <= last.row && column >= first.column && column <= last.column;
                if (c != '.' && (inside || c != TurnRow)) return false;
            }
        return true;
    }

    // The guards' points spread over the level, a few cells apart and well ahead of the start point.
    void PlaceSpawns() {
        std::vector<Cell> placed;
        int last = std::max(1, depth_ - 9);
        for (int tries = 0; tries < 256 && static_cast<int>(placed.size()) < SpawnCount(); ++tries) {
            Cell cell{random_.Between(1, width_ - 2), random_.Between(1, last)};
            if (At(cell) != '.' || !ApartFrom(cell, placed)) continue;
            Set(cell, static_cast<char>('1' + placed.size()));
            placed.push_back(cell);
        }
    }
    static bool ApartFrom(Cell cell, const std::vector<Cell>& others) {
        for (Cell other : others)
            if (std::abs(cell.column - other.column) < 4 && std::abs(cell.row - other.row) < 4) return false;
        return true;
    }

    // The turn rows as trigger boxes, as many as there are marks; the rest go back to floor.
    std::vector<std::string> TurnBoxes() {
        std::vector<std::string> lines;
        char mark = 'a';
        for (int row : turnRows_) {
            char c = mark <= 'z' ? mark : '.';
            for (int column = 1; column < width_ - 1; ++column)
                Set({column, row}, c);
            if (mark > 'z') continue;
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
