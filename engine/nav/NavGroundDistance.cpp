#include "engine/nav/NavGroundDistance.h"

#include <recastnavigation/Recast.h>
#include <recastnavigation/RecastAlloc.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace umbra {
namespace {

constexpr int Directions = 4;
constexpr int NoSpan = -1;

// The field by cell: its span (or NoSpan) and a bit for each direction its span is joined in.
struct CellGrid {
    int width = 0;
    std::vector<int> span;
    std::vector<unsigned char> links;

    int Cells() const { return static_cast<int>(span.size()); }
    bool Joined(int cell, int dir) const { return (links[cell] >> dir) & 1; }
    int Step(int cell, int dir) const { return cell + rcGetDirOffsetX(dir) + rcGetDirOffsetY(dir) * width; }
};

CellGrid ReadCells(const rcCompactHeightfield& chf) {
    CellGrid grid;
    grid.width = chf.width;
    const size_t cells = static_cast<size_t>(chf.width) * static_cast<size_t>(chf.height);
    grid.span.assign(cells, NoSpan);
    grid.links.assign(cells, 0);
    for (size_t i = 0; i < cells; ++i) {
        if (chf.cells[i].count == 0) continue;
        const int index = static_cast<int>(chf.cells[i].index);
        grid.span[i] = index;
        for (int dir = 0; dir < Directions; ++dir)
            if (rcGetCon(chf.spans[index], dir) != RC_NOT_CONNECTED) grid.links[i] |= 1 << dir;
    }
    return grid;
}

// Cells whose span has fewer than four joined neighbours that pass `counts` start at 0, the rest far.
template <class D, class Counts>
std::vector<D> Seeds(const CellGrid& grid, Counts counts) {
    std::vector<D> dist(grid.span.size(), std::numeric_limits<D>::max());
    for (int cell = 0; cell < grid.Cells(); ++cell) {
        if (grid.span[cell] == NoSpan) continue;
        int joined = 0;
        for (int dir = 0; dir < Directions; ++dir)
            if (grid.Joined(cell, dir) && counts(cell, grid.Step(cell, dir))) ++joined;
        if (joined != Directions) dist[cell] = 0;
    }
    return dist;
}

// Two sweeps of chamfer distances, 2 a straight step and 3 a diagonal one (taken through a joined
// straight neighbour), in Recast's order so that every distance comes out the same.
template <class D>
void Chamfer(const CellGrid& grid, std::vector<D>& dist) {
    constexpr int Far = std::numeric_limits<D>::max();
    auto relax = [&](int cell, int from, int cost) {
        const int d = std::min(dist[from] + cost, Far);
        if (d < dist[cell]) dist[cell] = static_cast<D>(d);
    };
    auto reach = [&](int cell, int straight, int turn) {
        if (!grid.Joined(cell, straight)) return;
        const int next = grid.Step(cell, straight);
        relax(cell, next, 2);
        if (grid.Joined(next, turn)) relax(cell, grid.Step(next, turn), 3);
    };
    // Directions 0 to 3 are -x, +z, +x, -z.
    for (int cell = 0; cell < grid.Cells(); ++cell) {
        reach(cell, 0, 3);
        reach(cell, 3, 2);
    }
    for (int cell = grid.Cells() - 1; cell >= 0; --cell) {
        reach(cell, 2, 1);
        reach(cell, 1, 0);
    }
}

// Distances beyond the threshold become the mean over the cell and its eight neighbours; a missing
// neighbour counts as the cell itself.
std::vector<unsigned short> Blur(const CellGrid& grid, const std::vector<unsigned short>& src) {
    constexpr int Threshold = 2;
    std::vector<unsigned short> dst(src);
    for (int cell = 0; cell < grid.Cells(); ++cell) {
        const int own = src[cell];
        if (grid.span[cell] == NoSpan || own <= Threshold) continue;
        int sum = own;
        for (int dir = 0; dir < Directions; ++dir) {
            if (!grid.Joined(cell, dir)) {
                sum += own * 2;
                continue;
            }
            const int next = grid.Step(cell, dir);
            const int turn = (dir + 1) % Directions;
            sum += src[next] + (grid.Joined(next, turn) ? src[grid.Step(next, turn)] : own);
        }
        dst[cell] = static_cast<unsigned short>((sum + 5) / 9);
    }
    return dst;
}

} // namespace

void ErodeFlatGround(int radiusCells, rcCompactHeightfield& chf) {
    const CellGrid grid = ReadCells(chf);
    auto walkable = [&](int cell) { return chf.areas[grid.span[cell]] != RC_NULL_AREA; };
    auto dist = Seeds<unsigned char>(grid, [&](int, int next) { return walkable(next); });
    for (int cell = 0; cell < grid.Cells(); ++cell)
        if (grid.span[cell] != NoSpan && !walkable(cell)) dist[cell] = 0;
    Chamfer(grid, dist);
    const int clearance = radiusCells * 2;
    for (int cell = 0; cell < grid.Cells(); ++cell)
        if (grid.span[cell] != NoSpan && dist[cell] < clearance) chf.areas[grid.span[cell]] = RC_NULL_AREA;
}

bool BuildFlatDistanceField(rcCompactHeightfield& chf) {
    const CellGrid grid = ReadCells(chf);
    auto dist = Seeds<unsigned short>(
        grid, [&](int cell, int next) { return chf.areas[grid.span[cell]] == chf.areas[grid.span[next]]; });
    Chamfer(grid, dist);
    const std::vector<unsigned short> blurred = Blur(grid, dist);

    rcFree(chf.dist);
    chf.dist = static_cast<unsigned short*>(rcAlloc(sizeof(unsigned short) * chf.spanCount, RC_ALLOC_PERM));
    if (!chf.dist) return false;
    chf.maxDistance = 0;
    for (int cell = 0; cell < grid.Cells(); ++cell) {
        if (grid.span[cell] == NoSpan) continue;
        chf.dist[grid.span[cell]] = blurred[cell];
        chf.maxDistance = std::max(chf.maxDistance, dist[cell]);
    }
    return true;
}

} // namespace umbra
