#include "engine/nav/NavMeshBoundary.h"

#include <recastnavigation/DetourNavMesh.h>

#include <algorithm>
#include <limits>

namespace umbra {
namespace {

// About one obstacle's side: a handful of edges per cell.
constexpr float CellSize = 1.0f;
// Distances this close count as equal, so edges meeting at the nearest point share it.
constexpr float EdgeTie = 1e-4f;

} // namespace

// Edges that meet at the closest point share it: their normals are summed, so a point sitting on a
// corner of the border gets the corner's bisector.
struct NavMeshBoundary::Search {
    Vector2 q;
    float distance = std::numeric_limits<float>::max();
    Vector2 point{0, 0};
    Vector2 normalSum{0, 0};

    void Offer(const Edge& edge) {
        Vector2 ab = edge.b - edge.a;
        float t = std::clamp(glm::dot(q - edge.a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        Vector2 c = edge.a + ab * t;
        float d = glm::length(q - c);
        if (d < distance - EdgeTie) {
            distance = d;
            point = c;
            normalSum = edge.inward;
        } else if (d <= distance + EdgeTie && glm::length(c - point) <= EdgeTie) {
            normalSum += edge.inward;
        }
    }
};

NavMeshBoundary::NavMeshBoundary(const dtNavMesh& mesh) {
    Vector2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            auto vertex = [&](int j) {
                const float* v = &tile->verts[poly.verts[j] * 3];
                return Vector2{v[0], v[2]};
            };
            // Polygons are convex, so their centre is on the walkable side of each of their edges.
            Vector2 centroid{0, 0};
            for (int j = 0; j < poly.vertCount; ++j) centroid += vertex(j);
            centroid /= static_cast<float>(poly.vertCount);
            for (int j = 0; j < poly.vertCount; ++j) {
                if (poly.neis[j] != 0) continue;
                Vector2 a = vertex(j), b = vertex((j + 1) % poly.vertCount);
                Vector2 ab = b - a;
                if (glm::dot(ab, ab) <= 0) continue;
                Vector2 n = glm::normalize(Vector2{-ab.y, ab.x});
                if (glm::dot(centroid - a, n) < 0) n = -n;
                edges_.push_back({a, b, n});
                low = glm::min(low, glm::min(a, b));
                high = glm::max(high, glm::max(a, b));
            }
        }
    }
    if (edges_.empty()) return;
    origin_ = low;
    columns_ = static_cast<int>((high.x - low.x) / CellSize) + 1;
    rows_ = static_cast<int>((high.y - low.y) / CellSize) + 1;
    cells_.resize(static_cast<size_t>(columns_) * static_cast<size_t>(rows_));
    seenBy_.assign(edges_.size(), 0);
    for (uint32_t e = 0; e < edges_.size(); ++e) File(e);
}

int NavMeshBoundary::Column(float x) const {
    return std::clamp(static_cast<int>((x - origin_.x) / CellSize), 0, std::max(columns_ - 1, 0));
}

int NavMeshBoundary::Row(float z) const {
    return std::clamp(static_cast<int>((z - origin_.y) / CellSize), 0, std::max(rows_ - 1, 0));
}

// Filed by its bounding box: a few cells too many for a slanted edge, never one too few.
void NavMeshBoundary::File(uint32_t edge) {
    const Edge& e = edges_[edge];
    int c0 = Column(std::min(e.a.x, e.b.x)), c1 = Column(std::max(e.a.x, e.b.x));
    int r0 = Row(std::min(e.a.y, e.b.y)), r1 = Row(std::max(e.a.y, e.b.y));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) cells_[static_cast<size_t>(r * columns_ + c)].push_back(edge);
}

std::optional<NavMeshBoundary::Nearest> NavMeshBoundary::FindNearest(Vector2 q) const {
    if (edges_.empty()) return std::nullopt;
    if (++query_ == 0) { // the stamps wrapped round: start them afresh
        std::fill(seenBy_.begin(), seenBy_.end(), 0);
        query_ = 1;
    }
    Search search{q};
    // Rings of cells round q's cell, outwards. Every edge not yet seen lies in cells beyond ring r, at
    // least r cells from q, so the search stops once the nearest edge so far is nearer than that.
    int cx = Column(q.x), cy = Row(q.y);
    int lastRing = std::max({cx, cy, columns_ - 1 - cx, rows_ - 1 - cy});
    for (int r = 0; r <= lastRing; ++r) {
        for (int y = cy - r; y <= cy + r; ++y) {
            if (y < 0 || y >= rows_) continue;
            bool edgeRow = y == cy - r || y == cy + r;
            for (int x = cx - r; x <= cx + r; x += edgeRow ? 1 : 2 * r) {
                if (x < 0 || x >= columns_) continue;
                for (uint32_t e : cells_[static_cast<size_t>(y * columns_ + x)]) {
                    if (seenBy_[e] == query_) continue;
                    seenBy_[e] = query_;
                    search.Offer(edges_[e]);
                }
            }
        }
        if (search.distance + EdgeTie < static_cast<float>(r) * CellSize) break;
    }
    Nearest nearest;
    nearest.point = search.point;
    nearest.distance = search.distance;
    nearest.normal =
        search.distance > EdgeTie ? (q - search.point) / search.distance : glm::normalize(search.normalSum);
    return nearest;
}

} // namespace umbra
