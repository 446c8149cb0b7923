/*
 * Turns ground rectangles and obstacle footprints into one Detour tile. Build checks the input,
 * sizes a voxel grid, lays the ground in a compact heightfield and marks blocking obstacles
 * unwalkable there. That same heightfield is then eroded and split into regions, whose outlines
 * become contours, then polygons, then the packed tile. The order matters: erosion must follow the
 * cutting so that clearance is kept round obstacles too, and regions need the distance field. A
 * step that fails logs its reason and ends the build with nullptr, while smart pointers release
 * the Recast objects made so far.
 */
#include "engine/nav/NavMeshBuilder.h"

#include "engine/core/Log.h"
#include "engine/nav/NavGroundDistance.h"
#include "engine/nav/NavGroundField.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace umbra {
namespace {

// The ground is the plane y = 0; the voxel column only needs room for its one layer of spans.
constexpr float ColumnBottom = -1.0f;
constexpr float ColumnTop = 1.0f;
constexpr float CellHeight = 0.1f;
// Detour polygon ids and Recast vertex coordinates are 16-bit; stay well inside.
constexpr int MaxCellsPerSide = 8000;
// Recast indexes a compact heightfield's spans in 24 bits of its cells; past that the index wraps and
// erosion writes beyond its buffers.
constexpr long long MaxCells = 1LL << 24;
// Regions below one square world unit merge into a neighbour, which keeps the polygon count low.
constexpr float MergeRegionArea = 1.0f;
constexpr unsigned short WalkFlag = 1;

// Recast's own messages (too many vertices, out of memory) go to the engine log.
class RecastLog : public rcContext {
public:
    RecastLog() : rcContext(true) {}

protected:
    // The length is passed on, so the text does not depend on a terminator. Progress messages
    // match neither category and are dropped.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        std::string text = "Navigation mesh build: " + std::string(message, static_cast<size_t>(length));
        if (category == RC_LOG_ERROR)
            log::Error(text);
        else if (category == RC_LOG_WARNING)
            log::Warning(text);
    }
};

// Recast objects must go back through their own rcFree functions, not delete. Taking the function
// as a template argument leaves the deleter without state.
template <class T, void (*Release)(T*)>
struct RecastFree {
    void operator()(T* p) const { Release(p); }
};
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;

// Always false, so a bool check can log and return in one statement; functions that return a
// pointer call it and then return nullptr themselves.
bool Fail(const std::string& reason) {
    log::Error("Navigation mesh build failed: " + reason);
    return false;
}

bool Validate(const NavMeshBuildInput& input, const NavMeshBuildSettings& s) {
    if (input.grounds.empty()) return Fail("there is no ground");
    // The comparisons here and below are negated so that a NaN, which fails every comparison, is
    // rejected too.
    for (const NavGroundRect& g : input.grounds)
        if (!(g.max.x > g.min.x && g.max.y > g.min.y)) return Fail("a ground rectangle has no area");
    if (!(s.cellSize > 0)) return Fail("the cell size must be positive");
    if (!(s.agentRadius >= 0) || !(s.agentHeight > 0) || !(s.maxClimb >= 0))
        return Fail("the agent radius, height and climb must not be negative");
    // Recast keeps erosion distances in a byte, counted in half cells.
    if (std::ceil(s.agentRadius / s.cellSize) > 127)
        return Fail("the agent radius is more than 127 cells; use larger cells");
    return true;
}

// The grid spans the bounding box of all the rectangles, so the gaps between distant ones count
// towards the cell limits as well.
bool MakeGrid(const NavMeshBuildInput& input, const NavMeshBuildSettings& s, NavGrid& grid) {
    Vector2 lo = input.grounds.front().min, hi = input.grounds.front().max;
    for (const NavGroundRect& g : input.grounds) {
        lo = glm::min(lo, g.min);
        hi = glm::max(hi, g.max);
    }
    grid.bmin[0] = lo.x, grid.bmin[1] = ColumnBottom, grid.bmin[2] = lo.y;
    grid.bmax[0] = hi.x, grid.bmax[1] = ColumnTop, grid.bmax[2] = hi.y;
    grid.cellSize = s.cellSize;
    grid.cellHeight = CellHeight;
    rcCalcGridSize(grid.bmin, grid.bmax, s.cellSize, &grid.width, &grid.height);
    if (grid.width > MaxCellsPerSide || grid.height > MaxCellsPerSide)
        return Fail("the ground is " + std::to_string(grid.width) + " by " + std::to_string(grid.height) +
                    " cells, more than " + std::to_string(MaxCellsPerSide) + " a side; use larger cells");
    // Both sides can pass the check above and still be too many together: 5000 by 5000 is
    // 25,000,000 cells against a limit of 16,777,216.
    if (static_cast<long long>(grid.width) * grid.height > MaxCells)
        return Fail("the ground is " + std::to_string(grid.width) + " by " + std::to_string(grid.height) +
                    " cells, more than " + std::to_string(MaxCells) + " in all; use larger cells");
    return true;
}

// The agent's height is rounded up and its climb down, so voxel rounding never lets it through
// lower gaps or up higher steps than the settings allow: a height of 1.95 gives 20 cells, a climb
// of 0.45 gives 4.
int CellsUp(float value) { return static_cast<int>(std::ceil(value / CellHeight)); }
int CellsDown(float value) { return static_cast<int>(std::floor(value / CellHeight)); }

// Both limits are exclusive. With the default settings a top at exactly 0.4 is stepped over and a
// bottom at exactly 2.0 is walked under.
bool Blocks(const NavHeightRange& h, const NavMeshBuildSettings& s) {
    return h.top > s.maxClimb && h.bottom < s.agentHeight;
}

void CutObstacles(rcContext& ctx, const NavMeshBuildInput& input, const NavMeshBuildSettings& s,
                  rcCompactHeightfield& chf) {
    for (const NavObstacleBox& box : input.boxes) {
        if (!Blocks(box.height, s)) continue;
        float yaw = glm::radians(box.yaw);
        // Yaw b turns the local x axis into (cos b, -sin b) and the local z axis into (sin b, cos b).
        Vector2 ax = Vector2{std::cos(yaw), -std::sin(yaw)} * box.halfSize.x;
        Vector2 az = Vector2{std::sin(yaw), std::cos(yaw)} * box.halfSize.y;
        float verts[12];
        int i = 0;
        // The corners must follow one another round the outline, or the polygon would cross
        // itself. With yaw 90, half size (2, 1) and the centre at the origin they are (-1, 2),
        // (-1, -2), (1, -2) and (1, 2), so the box measures 2 along x and 4 along z.
        for (Vector2 c : {box.center - ax - az, box.center + ax - az, box.center + ax + az, box.center - ax + az}) {
            verts[i++] = c.x;
            verts[i++] = 0;
            verts[i++] = c.y;
        }
        // The mark covers the whole voxel column, not the box's own height range, which has
        // already done its part in Blocks.
        rcMarkConvexPolyArea(&ctx, verts, 4, ColumnBottom, ColumnTop, RC_NULL_AREA, chf);
    }
    for (const NavObstacleCircle& circle : input.circles) {
        if (!Blocks(circle.height, s) || !(circle.radius > 0)) continue;
        const float pos[3] = {circle.center.x, ColumnBottom, circle.center.y};
        rcMarkCylinderArea(&ctx, pos, circle.radius, ColumnTop - ColumnBottom, RC_NULL_AREA, chf);
    }
}

std::unique_ptr<NavMeshData> MakeDetourMesh(const rcPolyMesh& pmesh, const NavMeshBuildSettings& s) {
    // Detour's default query filter accepts only polygons with at least one flag set, so without
    // this no query would find the mesh.
    for (int i = 0; i < pmesh.npolys; ++i)
        if (pmesh.areas[i] == RC_WALKABLE_AREA) pmesh.flags[i] = WalkFlag;

    dtNavMeshCreateParams params{};
    params.verts = pmesh.verts;
    params.vertCount = pmesh.nverts;
    params.polys = pmesh.polys;
    params.polyAreas = pmesh.areas;
    params.polyFlags = pmesh.flags;
    params.polyCount = pmesh.npolys;
    params.nvp = pmesh.nvp;
    // No detail mesh: the ground is flat, so Detour's own triangulation of each polygon carries the
    // height exactly, and sampling heights over every polygon took a tenth of the build.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, pmesh.bmin);
    rcVcopy(params.bmax, pmesh.bmax);
    // Polygon vertices are still whole voxel coordinates; Detour needs the cell sizes and bmin to
    // turn them into world positions.
    params.cs = pmesh.cs;
    params.ch = pmesh.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        Fail("Detour could not pack the polygons");
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA a successful init hands data to the mesh, which frees it along with
    // the tile, so it must not be freed here afterwards.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        Fail("Detour could not take the tile");
        return nullptr;
    }
    return std::make_unique<NavMeshData>(mesh, s, pmesh.npolys);
}

} // namespace

std::unique_ptr<NavMeshData> NavMeshBuilder::Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& s) {
    NavGrid grid;
    // Validate has to run first: MakeGrid reads the first ground rectangle and divides by the cell
    // size.
    if (!Validate(input, s) || !MakeGrid(input, s, grid)) return nullptr;
    RecastLog ctx;
    const int heightCells = CellsUp(s.agentHeight);
    const int climbCells = CellsDown(s.maxClimb);
    // Rounded up so clearance is not less than asked: a radius of 0.52 with cells of 0.05 is 10.4
    // cells and becomes 11. The small subtraction keeps a quotient such as 10.00001, which is only
    // float error, from costing an extra cell.
    const int radiusCells = static_cast<int>(std::ceil(s.agentRadius / s.cellSize - 1e-4f));
    const float cellArea = s.cellSize * s.cellSize;

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !LayFlatGround(input.grounds, grid, heightCells, climbCells, *chf)) {
        Fail("the ground could not be voxelised");
        return nullptr;
    }
    CutObstacles(ctx, input, s, *chf);
    if (radiusCells > 0) ErodeFlatGround(radiusCells, *chf);
    // Recast takes both areas in cells. At the default cell size one cell covers 0.0025, so
    // islands under about 20 cells are dropped and regions under about 400 are merged where they
    // can be.
    if (!BuildFlatDistanceField(*chf) ||
        !rcBuildRegions(&ctx, *chf, 0, static_cast<int>(s.minIslandArea / cellArea),
                        static_cast<int>(MergeRegionArea / cellArea))) {
        Fail("the walkable area could not be split into regions");
        return nullptr;
    }
    ContourSet cset(rcAllocContourSet());
    // The error is given in cells, 0.04 / 0.05 = 0.8 by default. The 0 after it sets no maximum
    // edge length, so long straight walls are not split.
    if (!cset || !rcBuildContours(&ctx, *chf, s.edgeMaxError / s.cellSize, 0, *cset, RC_CONTOUR_TESS_WALL_EDGES)) {
        Fail("the region outlines could not be traced");
        return nullptr;
    }
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, DT_VERTS_PER_POLYGON, *pmesh)) {
        Fail("the outlines could not be turned into polygons");
        return nullptr;
    }
    // An empty polygon mesh is not an error to Recast, but Detour cannot pack one; checking here
    // logs the real cause.
    if (pmesh->npolys == 0) {
        Fail("nothing is walkable once obstacles and clearance are taken away");
        return nullptr;
    }
    return MakeDetourMesh(*pmesh, s);
}

} // namespace umbra
