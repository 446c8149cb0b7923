#include "game/gameplay/LevelCheck.h"

#include "engine/core/Log.h"
#include "engine/nav/NavigationWorld.h"

#include <algorithm>

namespace levelmap {
namespace {

struct NamedPoint {
    std::string what;
    Cell cell;
};

std::vector<NamedPoint> PointsToReach(const LevelMap& map) {
    std::vector<NamedPoint> points;
    for (size_t i = 0; i < map.spawns.size(); ++i)
        points.push_back({"spawn point " + std::to_string(i + 1), map.spawns[i]});
    if (map.tutorial)
        for (size_t i = 0; i < map.tutorial->waypoints.size(); ++i)
            points.push_back({"tutorial waypoint " + std::to_string(i + 1), map.tutorial->waypoints[i]});
    return points;
}

// The mesh is built in a world of its own, so checking a level never touches the mesh of the level
// being played, and the tool needs no engine.
class Checker {
public:
    Checker(const LevelMap& map, const std::string& file) : map_(map), file_(file) {}

    std::vector<Problem> Run(const std::vector<Obstacle>& obstacles) {
        umbra::log::Capture build; // the build's own reason goes into the problem, with the file
        if (!world_.Build(NavigationInput(map_, obstacles), LevelNavigationSettings())) {
            Fail(map_.firstRowLine, "the navigation mesh cannot be built: " + FirstLine(build));
            return problems_;
        }
        for (const NamedPoint& point : PointsToReach(map_))
            if (!Reachable(point.cell))
                Fail(LineOf(point.cell), Where(point) + " cannot be reached from the start point");
        for (const TriggerBox& box : map_.triggers)
            ReachedByAGuard(box);
        return problems_;
    }

private:
    static std::string FirstLine(const umbra::log::Capture& capture) {
        return capture.Lines().empty() ? "no reason given" : capture.Lines().front().text;
    }
    std::string Where(const NamedPoint& point) const {
        return point.what + " (column " + std::to_string(point.cell.column + 1) + ")";
    }
    int LineOf(Cell cell) const { return map_.firstRowLine + cell.row; }
    void Fail(int line, std::string what) { problems_.push_back({file_, line, std::move(what)}); }

    bool Reachable(Cell cell) const {
        umbra::NavMeshPath path;
        world_.CalculatePath(map_.Centre(map_.start), map_.Centre(cell), path);
        return path.status == umbra::NavMeshPathStatus::PathComplete;
    }

    // Spawn points are reachable from the start point (checked above), so a box the start point reaches
    // is one a guard can walk into, as long as there is a guard.
    void ReachedByAGuard(const TriggerBox& box) {
        std::string name = "trigger box '" + std::string(1, box.mark) + "'";
        if (map_.spawns.empty()) {
            Fail(box.line, name + " can be reached by no guard: the map has no spawn point");
            return;
        }
        for (int row = box.cells.first.row; row <= box.cells.last.row; ++row)
            for (int column = box.cells.first.column; column <= box.cells.last.column; ++column)
                if (Reachable({column, row})) return;
        Fail(box.line, name + " cannot be reached by a guard");
    }

    const LevelMap& map_;
    std::string file_;
    umbra::NavigationWorld world_;
    std::vector<Problem> problems_;
};

std::string Count(int64_t n, const std::string& what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

} // namespace

std::vector<Problem> CheckLevel(const LevelMap& map, const std::vector<Obstacle>& obstacles,
                                const std::string& file) {
    return Checker(map, file).Run(obstacles);
}

RowNeeds NeedsOf(const LevelDataItem& row) {
    RowNeeds needs{row.DataTemp().ID, 0, {}};
    for (const auto& [type, count] : row.DicEnemy()) {
        if (count <= 0) continue;
        needs.guards += count;
        for (int32_t i = 0; i < count && needs.spawnTypes.size() < RowNeeds::MaxKnownTypes; ++i)
            needs.spawnTypes.push_back(type);
    }
    return needs;
}

std::vector<Problem> CheckAgainstRow(const LevelMap& map, const RowNeeds& row, const std::string& file) {
    std::vector<Problem> problems;
    std::string level = "level " + std::to_string(row.id);
    bool tutorialLevel = row.id == 1;
    if (tutorialLevel && !map.tutorial)
        problems.push_back({file, 0, level + " is the tutorial, but the map has no tutorial lines"});
    if (!tutorialLevel && map.tutorial)
        problems.push_back({file, map.tutorial->line, "only level 1 carries the tutorial, not " + level});
    // A map written before spawn lines existed has nine points at most; the guards beyond them take
    // random ones, so nine are enough.
    auto spawns = static_cast<int64_t>(map.spawns.size());
    int64_t needed = std::min<int64_t>(row.guards, SpawnDigits);
    if (!tutorialLevel && spawns < needed)
        problems.push_back({file, map.firstRowLine,
                            level + " has " + Count(row.guards, "guard") + " but the map has " +
                                Count(spawns, "spawn point") + "; it needs " + std::to_string(needed)});
    return problems;
}

} // namespace levelmap
