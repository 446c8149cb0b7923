/*
 * Builds the navigation mesh for a parsed map and its merged obstacles, then asks for a path from
 * the start to each named point. The checker owns the engine whose navigation world it builds, and
 * a failed build ends the run before a path is asked for. Problems gather in one list, so one run
 * can report several unreachable points.
 */
#include "tools/levelc/LevelCheck.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationWorld.h"

namespace levelc {
namespace {

struct NamedPoint {
    std::string what;
    Cell cell;
};

// Labels count from 1, so the spawn at index 0 is reported under its map digit, 1.
std::vector<NamedPoint> PointsToReach(const LevelMap& map) {
    std::vector<NamedPoint> points;
    for (size_t i = 0; i < map.spawns.size(); ++i)
        points.push_back({"spawn point " + std::to_string(i + 1), map.spawns[i]});
    if (map.tutorial)
        for (size_t i = 0; i < map.tutorial->waypoints.size(); ++i)
            points.push_back({"tutorial waypoint " + std::to_string(i + 1), map.tutorial->waypoints[i]});
    return points;
}

class Checker {
public:
    Checker(const LevelMap& map, const std::string& file) : map_(map), file_(file) {}

    std::vector<Problem> Run(const std::vector<Obstacle>& obstacles) {
        umbra::log::Capture build; // the build's own reason goes into the problem, with the file
        auto& world = engine_.Service<umbra::NavigationWorld>();
        if (!world.Build(NavigationInput(map_, obstacles), LevelNavigationSettings())) {
            Fail(map_.firstRowLine, "the navigation mesh cannot be built: " + FirstLine(build));
            return problems_;
        }
        for (const NamedPoint& point : PointsToReach(map_))
            Reachable(point);
        return problems_;
    }

private:
    static std::string FirstLine(const umbra::log::Capture& capture) {
        return capture.Lines().empty() ? "no reason given" : capture.Lines().front().text;
    }
    // Columns are stored from 0 but reported from 1, as the parser does for unknown characters.
    std::string Where(const NamedPoint& point) const {
        return point.what + " (column " + std::to_string(point.cell.column + 1) + ")";
    }
    int LineOf(Cell cell) const { return map_.firstRowLine + cell.row; }
    void Fail(int line, std::string what) { problems_.push_back({file_, line, std::move(what)}); }

    void Reachable(const NamedPoint& point) {
        umbra::NavMeshPath path;
        umbra::NavMesh::CalculatePath(map_.Centre(map_.start), map_.Centre(point.cell), path);
        // A path that gets only part of the way counts as unreachable too.
        if (path.status != umbra::NavMeshPathStatus::PathComplete)
            Fail(LineOf(point.cell), Where(point) + " cannot be reached from the start point");
    }

    const LevelMap& map_;
    std::string file_;
    umbra::Engine engine_;
    std::vector<Problem> problems_;
};

} // namespace

std::vector<Problem> CheckLevel(const LevelMap& map, const std::vector<Obstacle>& obstacles,
                                const std::string& file) {
    return Checker(map, file).Run(obstacles);
}

} // namespace levelc
