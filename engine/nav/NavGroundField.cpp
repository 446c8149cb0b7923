#include "engine/nav/NavGroundField.h"

#include <recastnavigation/Recast.h>
#include <recastnavigation/RecastAlloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace umbra {
namespace {

// Recast keeps the open height above a span in a byte; with nothing above the ground it is full.
constexpr int OpenSpanHeight = 0xff;
constexpr int Directions = 4;

// Cells under the rectangle, each pulled in by a hundredth of a cell so that an edge lying exactly on a
// cell boundary does not claim the next row of cells.
void Cover(const NavGroundRect& ground, const NavGrid& grid, std::vector<unsigned char>& covered) {
    const float inset = grid.cellSize * 0.01f;
    auto cell = [&](float value, int axis, int cells) {
        int i = static_cast<int>(std::floor((value - grid.bmin[axis]) / grid.cellSize));
        return std::clamp(i, 0, cells - 1);
    };
    const int x0 = cell(ground.min.x + inset, 0, grid.width);
    const int x1 = cell(ground.max.x - inset, 0, grid.width);
    const int z0 = cell(ground.min.y + inset, 2, grid.height);
    const int z1 = cell(ground.max.y - inset, 2, grid.height);
    for (int z = z0; z <= z1; ++z)
        std::fill_n(covered.begin() + z * grid.width + x0, x1 - x0 + 1, 1);
}

template <class T>
T* Allocate(size_t count) {
    void* memory = rcAlloc(sizeof(T) * count, RC_ALLOC_PERM);
    if (memory) std::memset(memory, 0, sizeof(T) * count);
    return static_cast<T*>(memory);
}

void Join(const std::vector<unsigned char>& covered, const NavGrid& grid, bool roomy,
          rcCompactHeightfield& chf) {
    for (int z = 0; z < grid.height; ++z)
        for (int x = 0; x < grid.width; ++x) {
            const rcCompactCell& c = chf.cells[x + z * grid.width];
            if (c.count == 0) continue;
            rcCompactSpan& span = chf.spans[c.index];
            for (int dir = 0; dir < Directions; ++dir) {
                const int nx = x + rcGetDirOffsetX(dir), nz = z + rcGetDirOffsetY(dir);
                const bool inside = nx >= 0 && nz >= 0 && nx < grid.width && nz < grid.height;
                // A neighbour's one span is the first of its column.
                rcSetCon(span, dir, roomy && inside && covered[nx + nz * grid.width] ? 0 : RC_NOT_CONNECTED);
            }
        }
}

} // namespace

bool LayFlatGround(const std::vector<NavGroundRect>& grounds, const NavGrid& grid, int heightCells,
                   int climbCells, rcCompactHeightfield& chf) {
    std::vector<unsigned char> covered(static_cast<size_t>(grid.width) * static_cast<size_t>(grid.height), 0);
    for (const NavGroundRect& ground : grounds)
        Cover(ground, grid, covered);
    const int spanCount = static_cast<int>(std::count(covered.begin(), covered.end(), 1));

    chf.width = grid.width;
    chf.height = grid.height;
    chf.spanCount = spanCount;
    chf.walkableHeight = heightCells;
    chf.walkableClimb = climbCells;
    rcVcopy(chf.bmin, grid.bmin);
    rcVcopy(chf.bmax, grid.bmax);
    chf.bmax[1] += static_cast<float>(heightCells) * grid.cellHeight;
    chf.cs = grid.cellSize;
    chf.ch = grid.cellHeight;
    chf.cells = Allocate<rcCompactCell>(covered.size());
    chf.spans = Allocate<rcCompactSpan>(static_cast<size_t>(spanCount));
    chf.areas = Allocate<unsigned char>(static_cast<size_t>(spanCount));
    if (!chf.cells || !chf.spans || !chf.areas) return false;

    // The open space starts on top of the voxel that holds y = 0.
    const auto floor = static_cast<unsigned short>(std::floor(-grid.bmin[1] / grid.cellHeight) + 1);
    unsigned int next = 0;
    for (size_t i = 0; i < covered.size(); ++i) {
        if (!covered[i]) continue;
        chf.cells[i].index = next;
        chf.cells[i].count = 1;
        chf.spans[next].y = floor;
        chf.spans[next].h = OpenSpanHeight;
        chf.areas[next] = RC_WALKABLE_AREA;
        ++next;
    }
    Join(covered, grid, heightCells <= OpenSpanHeight, chf);
    return true;
}

} // namespace umbra
