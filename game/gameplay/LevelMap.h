#pragma once
// A level as its author writes it: a character map of walls, crates and floor, the marks placed on it
// (start point, guard spawn points, trigger boxes, the tutorial's points) and the lines that say what
// the marks mean. The format is described in docs/levels.md.
#include "engine/core/Math.h"
#include "game/gameplay/EnemyBehavior.h"
#include "game/gameplay/EnemyState.h"
#include "game/gameplay/RotationDir.h"
#include "game/gameplay/TriggerBoxType.h"

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levelmap {

/// Something wrong with a level file, with where it is.
struct Problem {
    std::string file;
    int line = 0; // 0 when the problem is the file as a whole
    std::string what;
    std::string Text() const;
};

/// Text found in a level file as a report may quote it: bytes outside printable ASCII as \xNN, and
/// cut short after a few dozen characters.
std::string Quoted(std::string_view text);

/// The problems of one file, up to a few dozen; the rest are only counted, so a file of junk gets a
/// report a person can read instead of one line per byte.
class ProblemList {
public:
    static constexpr size_t MaxKept = 40;
    void Add(Problem problem);
    /// The kept problems, and a last one saying how many more there were.
    std::vector<Problem> Take(const std::string& file) &&;

private:
    std::vector<Problem> kept_;
    size_t dropped_ = 0;
};

/// The widest and deepest a map may be. The navigation mesh's cells (ten a unit a side) are indexed in
/// 24 bits, which a map of about 400 a side would overflow; a level wider than a few screens would not
/// be played anyway.
constexpr int MaxMapSide = 256;

/// The digits 1 to 9 give the first spawn points; a `spawn` line's mark gives the rest.
constexpr int SpawnDigits = 9;

/// A cell of the map: column from the left, row from the top line of the map.
struct Cell {
    int column = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
};

/// Cells from `first` to `last` inclusive (first is the upper-left one).
struct CellBox {
    Cell first;
    Cell last;
};

struct TriggerBox {
    char mark = 0;
    int line = 0;
    CellBox cells;
    TriggerBoxType type = TriggerBoxType::ChangeBehavior;
    EnemyState enemyState = EnemyState::Normal;
    EnemyBehavior enemyBehavior = EnemyBehavior::Idle;
    float idleDurationMin = 0;
    float idleDurationMax = 0;
    RotationDir rotationDir = RotationDir::NotSpecified;
};

/// The scripted first level's route and figures, each a marked cell.
struct Tutorial {
    int line = 0;
    std::vector<Cell> waypoints; // in walking order
    std::vector<Cell> figures;   // the two guard figures
    Cell enemyEnd;
};

enum class Tile { Floor, Wall, Crate };

struct LevelMap {
    std::string name;
    std::vector<std::string> rows; // as written, all the same width
    int firstRowLine = 0;
    Cell start;
    std::vector<Cell> spawns; // in the order of their digits
    std::vector<TriggerBox> triggers;
    std::optional<Tutorial> tutorial;

    int Width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
    int Depth() const { return static_cast<int>(rows.size()); }
    Tile TileAt(Cell cell) const;
    /// Centre of a cell on the ground: one map character is one world unit, the map's lower-left
    /// corner at the origin, the top line of the map farthest along z.
    umbra::Vector3 Centre(Cell cell) const;
    /// World-space bounds (x, z) of a box of cells.
    umbra::Vector2 Min(const CellBox& box) const;
    umbra::Vector2 Max(const CellBox& box) const;
};

struct ParsedLevel {
    LevelMap map;
    std::vector<Problem> problems;
    bool Ok() const { return problems.empty(); }
};

/// Reads a level file; `file` names it in problems.
ParsedLevel ParseLevel(std::istream& in, const std::string& file, const std::string& name);

} // namespace levelmap
