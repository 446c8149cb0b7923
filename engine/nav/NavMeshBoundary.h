#pragma once
// The border of a navigation mesh (every polygon edge without a neighbour) filed in a grid of square
// cells, so the edge nearest to a point is found among the few cells round it, not the whole border.
#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <vector>

class dtNavMesh;

namespace umbra {

class NavMeshBoundary {
public:
    struct Nearest {
        Vector2 point{0, 0};
        Vector2 normal{0, 0}; // unit, into the walkable side
        float distance = 0;
    };

    /// Reads the border off a built mesh.
    explicit NavMeshBoundary(const dtNavMesh& mesh);

    /// The border point nearest to q and the normal there: the direction from the border to q, or for a
    /// point on the border its edge's normal (the bisector at a corner). Empty for a mesh without border.
    std::optional<Nearest> FindNearest(Vector2 q) const;

private:
    struct Edge {
        Vector2 a, b;
        Vector2 inward;
    };
    struct Search;

    void File(uint32_t edge);
    int Column(float x) const;
    int Row(float z) const;

    std::vector<Edge> edges_;
    Vector2 origin_{0, 0};
    int columns_ = 0, rows_ = 0;
    std::vector<std::vector<uint32_t>> cells_;
    // An edge filed in several cells is offered once per query: the stamp says which query saw it last.
    mutable std::vector<uint32_t> seenBy_;
    mutable uint32_t query_ = 0;
};

} // namespace umbra
