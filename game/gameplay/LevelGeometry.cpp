/*
 * Turns a parsed map's grid of cells into merged boxes, and those into navigation build input.
 * MergeObstacles scans the grid and lets each solid cell not yet claimed grow into a box;
 * NavigationInput then converts the boxes to footprints with a height range. The merge is greedy,
 * so the scan order decides which boxes come out.
 */
#include "game/gameplay/LevelGeometry.h"

namespace levelmap {

ObstacleHeight HeightOf(Tile tile) {
    return tile == Tile::Crate ? ObstacleHeight{-0.1f, 0.9f} : ObstacleHeight{-0.1f, 1.5f};
}

namespace {

bool Solid(Tile tile) {
    return tile != Tile::Floor;
}

// Keeps a reference to the map, which must outlive it. A cell flagged in taken_ already belongs to
// a box, which keeps boxes from overlapping.
class Merger {
public:
    explicit Merger(const LevelMap& map)
        : map_(map), taken_(static_cast<size_t>(map.Width() * map.Depth()), false) {}

    std::vector<Obstacle> Run() {
        std::vector<Obstacle> obstacles;
        // Scanning by row and then by column makes the first free cell met the first corner of its
        // box, so Grow only has to look along the row and down.
        for (int row = 0; row < map_.Depth(); ++row)
            for (int column = 0; column < map_.Width(); ++column)
                if (Free({column, row}, map_.TileAt({column, row}))) obstacles.push_back(Grow({column, row}));
        return obstacles;
    }

private:
    bool Free(Cell cell, Tile tile) const {
        return Solid(tile) && map_.TileAt(cell) == tile && !taken_[Index(cell)];
    }
    size_t Index(Cell cell) const { return static_cast<size_t>(cell.row * map_.Width() + cell.column); }

    // The widest run along the row, then as many rows below as repeat it.
    Obstacle Grow(Cell first) {
        Tile tile = map_.TileAt(first);
        int last = first.column;
        while (last + 1 < map_.Width() && Free({last + 1, first.row}, tile))
            ++last;
        int bottom = first.row;
        // With walls in columns 2 to 4 of row 1 and 2 to 5 of row 2, the box covers columns 2 to 4
        // of both rows; column 5 of row 2 is left for a box of its own.
        while (bottom + 1 < map_.Depth() && RunFree(first.column, last, bottom + 1, tile))
            ++bottom;
        for (int row = first.row; row <= bottom; ++row)
            for (int column = first.column; column <= last; ++column)
                taken_[Index({column, row})] = true;
        return {tile, {first, {last, bottom}}};
    }
    bool RunFree(int from, int to, int row, Tile tile) const {
        for (int column = from; column <= to; ++column)
            if (!Free({column, row}, tile)) return false;
        return true;
    }

    const LevelMap& map_;
    std::vector<bool> taken_;
};

} // namespace

std::vector<Obstacle> MergeObstacles(const LevelMap& map) {
    return Merger(map).Run();
}

umbra::NavMeshBuildInput NavigationInput(const LevelMap& map, const std::vector<Obstacle>& obstacles) {
    umbra::NavMeshBuildInput input;
    input.grounds.push_back({{0, 0}, {static_cast<float>(map.Width()), static_cast<float>(map.Depth())}});
    for (const Obstacle& obstacle : obstacles) {
        umbra::Vector2 low = map.Min(obstacle.cells), high = map.Max(obstacle.cells);
        ObstacleHeight height = HeightOf(obstacle.tile);
        // A centre and half sizes: low 2 and high 5 on one axis give 3.5 and 1.5.
        input.boxes.push_back({(low + high) * 0.5f, (high - low) * 0.5f, 0, {height.bottom, height.top}});
    }
    return input;
}

umbra::NavMeshBuildSettings LevelNavigationSettings() {
    umbra::NavMeshBuildSettings settings;
    settings.agentRadius = 0.4f;
    settings.cellSize = 0.1f;
    // Level obstacles are axis-aligned boxes, whose outlines a coarse contour still follows exactly;
    // the fine default would keep every voxel step of the crowd's rounded edges and cost five times
    // as much to triangulate.
    settings.edgeMaxError = 0.13f;
    return settings;
}

} // namespace levelmap
