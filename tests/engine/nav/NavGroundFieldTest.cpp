#include "engine/nav/NavGroundDistance.h"
#include "engine/nav/NavGroundField.h"

#include <recastnavigation/Recast.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace umbra {
namespace {

constexpr float CellHeight = 0.1f;
constexpr int HeightCells = 20;
constexpr int ClimbCells = 4;

struct FreeCompact {
    void operator()(rcCompactHeightfield* chf) const { rcFreeCompactHeightfield(chf); }
};
using Compact = std::unique_ptr<rcCompactHeightfield, FreeCompact>;

NavGrid GridOver(const std::vector<NavGroundRect>& grounds, float cellSize) {
    NavGrid grid;
    Vector2 lo = grounds.front().min, hi = grounds.front().max;
    for (const NavGroundRect& g : grounds)
        lo = glm::min(lo, g.min), hi = glm::max(hi, g.max);
    grid.bmin[0] = lo.x, grid.bmin[1] = -1, grid.bmin[2] = lo.y;
    grid.bmax[0] = hi.x, grid.bmax[1] = 1, grid.bmax[2] = hi.y;
    grid.cellSize = cellSize;
    grid.cellHeight = CellHeight;
    rcCalcGridSize(grid.bmin, grid.bmax, cellSize, &grid.width, &grid.height);
    return grid;
}

// What Recast's own voxeliser and compactor make of the rectangles: two triangles each, pulled in by a
// hundredth of a cell as the ground is.
Compact Voxelised(const std::vector<NavGroundRect>& grounds, const NavGrid& grid) {
    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, void (*)(rcHeightfield*)> hf(rcAllocHeightfield(), rcFreeHeightField);
    rcCreateHeightfield(&ctx, *hf, grid.width, grid.height, grid.bmin, grid.bmax, grid.cellSize,
                        grid.cellHeight);
    const Vector2 inset{grid.cellSize * 0.01f, grid.cellSize * 0.01f};
    for (const NavGroundRect& ground : grounds) {
        const Vector2 lo = ground.min + inset, hi = ground.max - inset;
        const float verts[] = {lo.x, 0, lo.y, lo.x, 0, hi.y, hi.x, 0, hi.y, hi.x, 0, lo.y};
        const int tris[] = {0, 1, 2, 0, 2, 3};
        const unsigned char areas[] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
        rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *hf, ClimbCells);
    }
    Compact chf(rcAllocCompactHeightfield());
    rcBuildCompactHeightfield(&ctx, HeightCells, ClimbCells, *hf, *chf);
    return chf;
}

// An obstacle's footprint: a quad's four corners (x, z), or a circle when radius is positive.
struct Footprint {
    std::vector<Vector2> corners;
    Vector2 center{0, 0};
    float radius = 0;
};

struct GroundCase {
    std::string name;
    std::vector<NavGroundRect> grounds;
    float cellSize;
    std::vector<Footprint> obstacles;
    int radiusCells;
};

void PrintTo(const GroundCase& layout, std::ostream* out) {
    *out << layout.name;
}

class NavGroundFieldTest : public ::testing::TestWithParam<GroundCase> {};

// Regions, erosion and contours read every one of these fields, so any difference would change the mesh.
TEST_P(NavGroundFieldTest, LaysTheFieldRecastsVoxeliserMakes) {
    const GroundCase& c = GetParam();
    const NavGrid grid = GridOver(c.grounds, c.cellSize);
    Compact expected = Voxelised(c.grounds, grid);
    Compact laid(rcAllocCompactHeightfield());
    ASSERT_TRUE(LayFlatGround(c.grounds, grid, HeightCells, ClimbCells, *laid));

    ASSERT_EQ(laid->width, expected->width);
    ASSERT_EQ(laid->height, expected->height);
    ASSERT_EQ(laid->spanCount, expected->spanCount);
    EXPECT_EQ(laid->walkableHeight, expected->walkableHeight);
    EXPECT_EQ(laid->walkableClimb, expected->walkableClimb);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_FLOAT_EQ(laid->bmin[axis], expected->bmin[axis]);
        EXPECT_FLOAT_EQ(laid->bmax[axis], expected->bmax[axis]);
    }
    for (int i = 0; i < laid->width * laid->height; ++i) {
        ASSERT_EQ(laid->cells[i].count, expected->cells[i].count) << "cell " << i;
        ASSERT_EQ(laid->cells[i].index, expected->cells[i].index) << "cell " << i;
    }
    for (int i = 0; i < laid->spanCount; ++i) {
        ASSERT_EQ(laid->spans[i].y, expected->spans[i].y) << "span " << i;
        ASSERT_EQ(laid->spans[i].h, expected->spans[i].h) << "span " << i;
        ASSERT_EQ(laid->spans[i].con, expected->spans[i].con) << "span " << i;
        ASSERT_EQ(laid->areas[i], expected->areas[i]) << "span " << i;
    }
}

// Both fields laid, with the obstacles cut out of each the way the builder cuts them.
std::pair<Compact, Compact> TwoCutFields(const GroundCase& c) {
    const NavGrid grid = GridOver(c.grounds, c.cellSize);
    std::pair<Compact, Compact> fields{rcAllocCompactHeightfield(), rcAllocCompactHeightfield()};
    rcContext ctx(false);
    for (rcCompactHeightfield* chf : {fields.first.get(), fields.second.get()}) {
        EXPECT_TRUE(LayFlatGround(c.grounds, grid, HeightCells, ClimbCells, *chf));
        for (const Footprint& o : c.obstacles) {
            if (o.radius > 0) {
                const float pos[3] = {o.center.x, -1, o.center.y};
                rcMarkCylinderArea(&ctx, pos, o.radius, 2, RC_NULL_AREA, *chf);
                continue;
            }
            std::vector<float> verts;
            for (Vector2 p : o.corners) verts.insert(verts.end(), {p.x, 0, p.y});
            rcMarkConvexPolyArea(&ctx, verts.data(), 4, -1, 1, RC_NULL_AREA, *chf);
        }
    }
    return fields;
}

// The watershed regions grow from this field, so a single distance off would move region borders.
TEST_P(NavGroundFieldTest, ErodesAndMeasuresDistancesAsRecastDoes) {
    const GroundCase& c = GetParam();
    auto [ours, recasts] = TwoCutFields(c);
    rcContext ctx(false);
    ErodeFlatGround(c.radiusCells, *ours);
    ASSERT_TRUE(rcErodeWalkableArea(&ctx, c.radiusCells, *recasts));
    int walkable = 0;
    for (int i = 0; i < ours->spanCount; ++i) {
        ASSERT_EQ(ours->areas[i], recasts->areas[i]) << "span " << i;
        walkable += ours->areas[i] == RC_WALKABLE_AREA;
    }
    EXPECT_GT(walkable, 0);
    EXPECT_LT(walkable, ours->spanCount);

    ASSERT_TRUE(BuildFlatDistanceField(*ours));
    ASSERT_TRUE(rcBuildDistanceField(&ctx, *recasts));
    EXPECT_EQ(ours->maxDistance, recasts->maxDistance);
    for (int i = 0; i < ours->spanCount; ++i)
        ASSERT_EQ(ours->dist[i], recasts->dist[i]) << "span " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, NavGroundFieldTest,
    ::testing::Values(
        // A level's ground, its edges on cell boundaries, with a box, a turned box and circles (one
        // over the corner).
        GroundCase{"Level",
                   {{{-10, -20}, {10, 20}}},
                   0.1f,
                   {{{{-7.3f, -17.5f}, {-6.2f, -17.5f}, {-6.2f, -14.5f}, {-7.3f, -14.5f}}},
                    {{{-2.9f, -9.6f}, {-1.5f, -9.9f}, {-0.6f, -6.6f}, {-2.0f, -6.3f}}},
                    {{}, {4.4f, 3.2f}, 0.4f},
                    {{}, {9.6f, 19.8f}, 0.9f}},
                   5},
        // Overlapping rectangles and one meeting another exactly on a cell boundary: one field, joined
        // across both.
        GroundCase{"JoinedPieces",
                   {{{0, 0}, {6, 4}}, {{4, 2}, {9, 7}}, {{-3, 0}, {0, 2.5f}}},
                   0.1f,
                   {{{{3, 1}, {5, 1}, {5, 3}, {3, 3}}}},
                   3},
        // Edges between cell boundaries and a gap the spans on either side must not be joined across.
        GroundCase{"OffGridWithGap",
                   {{{0.123f, 7.77f}, {9.41f, 13.2f}}, {{9.6f, 7.9f}, {12.05f, 9.33f}}},
                   0.07f,
                   {{{}, {3, 10}, 1.3f}},
                   1}),
    [](const ::testing::TestParamInfo<GroundCase>& layout) { return layout.param.name; });

} // namespace
} // namespace umbra
