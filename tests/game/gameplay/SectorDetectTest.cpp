/*
 * Checks the fan-shaped mesh that shows a guard's field of view: its vertices and triangles, what
 * cuts it short, how it follows the guard, its colours and its clean-up. SetUp stores a pooled
 * template and places the guard, and Sector() then spawns a fan from that template, sets it up
 * with an angle and a distance, and runs one frame before a test reads the mesh. Walls are placed
 * with Ahead(), in bearings from the guard's forward axis, so they must stand before Sector() is
 * called.
 */
#include "game/gameplay/SectorDetect.h"

#include "game/frame/GameConfig.h"
#include "game/frame/PoolManager.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace umbra::test {
namespace {

constexpr float Tolerance = 1e-4f;
// These two must stay equal to searchColor and normalColor in the template that SetUp writes,
// since the colour test compares against them.
const Color SearchColor{1, 0, 0, 0.5f};
const Color NormalColor{1, 1, 0, 0.4f};

EnemyDataItem Row(float visualAngle, float visualDistance) {
    auto row = std::make_shared<LocalModels::Bean::Enemy_Item>();
    row->VisualAngle = visualAngle;
    row->VisualDistance = visualDistance;
    return EnemyDataItem(row);
}

// Degrees of a rim vertex around the fan's own forward axis.
float BearingOf(const Vector3& local) {
    // With x as the first argument, zero lies along +z and positive angles turn towards +x: a
    // vertex at (1, 0, 1) has a bearing of 45.
    return glm::degrees(std::atan2(local.x, local.z));
}

// A guard facing east at (2, 0, 3) with a sector from the stored template.
class SectorDetectTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The sector's own material, with its alpha of 0.6, differs from the renderer's, so a test
        // can tell which of the two is shown.
        WriteAsset("Prefab/Game/Enemy/SectorDetect.json", R"({"name": "SectorDetect", "components": [
            {"type": "MeshFilter"},
            {"type": "MeshRenderer", "material": {"color": [1, 1, 1, 1]}},
            {"type": "SectorDetect", "searchColor": [1, 0, 0, 0.5], "normalColor": [1, 1, 0, 0.4],
             "material": {"color": [1, 1, 1, 0.6]}}]})");
        guard = Placed("Guard", guardAt, 90, "Enemy")->GetTransform();
    }
    SectorDetect* Sector(float visualAngle, float visualDistance) {
        auto* sector = PoolManager::Spawn<SectorDetect>("SectorDetect", GameConfig::EnemyPath, {});
        sector->Init(Row(visualAngle, visualDistance), guard);
        Frames(1);
        return sector;
    }
    // A world point ahead of the guard, `bearing` degrees to its right, `reach` away.
    Vector3 Ahead(float bearing, float reach) const {
        // The guard's yaw of 90 is added to get a world angle: bearing 0 at reach 2 gives (4, 0,
        // 3), and bearing -30 gives about (3.73, 0, 4).
        float b = glm::radians(90 + bearing);
        return guardAt + Vector3{std::sin(b), 0, std::cos(b)} * reach;
    }
    const Mesh& Shown(SectorDetect* sector) const {
        const auto& mesh = sector->GetGameObject()->GetComponent<MeshFilter>()->SharedMesh();
        EXPECT_NE(mesh, nullptr);
        return *mesh;
    }

    Vector3 guardAt{2, 0, 3};
    Transform* guard = nullptr;
};

TEST_F(SectorDetectTest, OpenFanHasOneRimVertexPerWholeDegreeAndADegenerateLastTriangle) {
    // The segment count is the angle rounded to a whole number, while rays start at minus half the
    // angle and go up in steps of one degree. At 2.5 degrees the rays lie at -1.25, -0.25 and
    // 0.75, but only two segments exist, so the third ray is cast and not stored.
    const struct {
        float angle;
        int segments;
        float firstBearing;
        float lastStoredBearing;
        float lastCastBearing; // the `distance` field shows this ray was cast
    } cases[] = {
        {60, 60, -30, 29, 30},                // 61 rays, the last one dropped
        {45.5f, 46, -22.75f, 22.25f, 22.25f}, // 46 rays, all kept
        {2.5f, 2, -1.25f, -0.25f, 0.75f},     // halves round to the even neighbour
        {3.5f, 4, -1.75f, 1.25f, 1.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        // A sliver of wall only the last cast ray meets.
        BoxCollider* sliver =
            Wall("Sliver", Ahead(c.lastCastBearing, 3), {0.01f, 1, 0.01f}, "Obs", 90 + c.lastCastBearing);
        SectorDetect* sector = Sector(c.angle, 5);
        EXPECT_EQ(sector->segments, c.segments);
        // The sliver is 0.01 deep and centred 3 away, so its near face is met at 2.995.
        EXPECT_NEAR(sector->distance, 3 - 0.005f, 1e-3f);
        const Mesh& mesh = Shown(sector);
        ASSERT_EQ(mesh.vertices.size(), static_cast<size_t>(c.segments) + 1);
        ASSERT_EQ(mesh.triangles.size(), static_cast<size_t>(c.segments) * 3);
        EXPECT_TRUE(mesh.IsValid());
        // Triangle t joins the centre to rim vertices t + 1 and t + 2. With 60 segments the last
        // real one is (0, 59, 60), number 58, which leaves one triple without a second rim vertex.
        for (int t = 0; t + 1 < c.segments; ++t) {
            EXPECT_EQ(mesh.triangles[3 * t], 0);
            EXPECT_EQ(mesh.triangles[3 * t + 1], t + 1);
            EXPECT_EQ(mesh.triangles[3 * t + 2], t + 2);
        }
        // That leftover triple holds three zeros, so it draws nothing yet keeps the index count at
        // three per segment.
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(mesh.triangles[mesh.triangles.size() - k], 0);
        EXPECT_NEAR(BearingOf(mesh.vertices[1]), c.firstBearing, Tolerance);
        EXPECT_NEAR(BearingOf(mesh.vertices.back()), c.lastStoredBearing, Tolerance);
        const Transform* placed = sector->GetTransform();
        // Mesh vertices are local to the fan, so they are taken to world space here; the centre
        // sits 0.1 above the guard's position.
        EXPECT_TRUE(
            math::Approximately(placed->TransformPoint(mesh.vertices[0]), guardAt + Vector3{0, 0.1f, 0}));
        for (size_t v = 1; v < mesh.vertices.size(); ++v) {
            // Only the 45.5 and 3.5 degree cases store the ray that hits the sliver. In the other
            // two no vertex matches, and the whole rim must lie at the full 5.
            bool cut = std::abs(BearingOf(mesh.vertices[v]) - c.lastCastBearing) < 0.01f;
            EXPECT_NEAR(glm::length(mesh.vertices[v] - mesh.vertices[0]), cut ? 2.995f : 5, 1e-3f);
            EXPECT_NEAR(placed->TransformPoint(mesh.vertices[v]).y, 0.1f, Tolerance);
        }
        EXPECT_EQ(sector->GetGameObject()->GetComponent<MeshRenderer>()->SortingOrder(), 1);
        // The sliver and the fan are both put away, so the next case starts with only its own wall
        // in the scene.
        sliver->GetGameObject()->SetActive(false);
        PoolManager::Despawn(sector->GetGameObject());
    }
}

TEST_F(SectorDetectTest, OnlyObstaclesCutTheFan) {
    Wall("Crate", Ahead(0, 2.5f), {1, 1, 1}, "Obs", 90);
    // This guard stands between the fan's origin and the crate on the same bearing, so a reach of
    // 2 straight ahead shows that it did not stop the ray.
    auto* other = Placed("OtherGuard", Ahead(0, 1), 0, "Enemy")->AddComponent<CapsuleCollider>();
    other->center = {0, 1, 0};
    Placed("Assassin", Ahead(-20, 1.5f), 0, "Player")->AddComponent<SphereCollider>()->radius = 0.4f;
    const Mesh& mesh = Shown(Sector(60, 5));
    // Rim vertices start at index 1 with bearing -30, hence the offset of 31: bearing 0 is vertex
    // 31 and bearing 29 is vertex 60, the last one.
    auto reachAt = [&](float bearing) {
        return glm::length(mesh.vertices[static_cast<size_t>(bearing + 31)] - mesh.vertices[0]);
    };
    EXPECT_NEAR(reachAt(0), 2, Tolerance);
    // The crate's near face is flat and 2 away, so a slanted ray travels further before meeting
    // it, about 2.03 at 10 degrees.
    EXPECT_NEAR(reachAt(10), 2 / std::cos(glm::radians(10.0f)), Tolerance);
    EXPECT_NEAR(reachAt(-20), 5, Tolerance);
    EXPECT_NEAR(reachAt(29), 5, Tolerance);
}

TEST_F(SectorDetectTest, DegenerateConesBuildNoArea) {
    Wall("Crate", Ahead(0, 2.5f), {1, 1, 1}, "Obs", 90);
    // A negative distance is stored as a range of 0, which puts the whole rim on the centre even
    // with a crate ahead.
    SectorDetect* backwards = Sector(60, -3);
    EXPECT_EQ(backwards->range, 0);
    for (const Vector3& v : Shown(backwards).vertices)
        EXPECT_TRUE(math::Approximately(v, Shown(backwards).vertices[0]));

    // 0.4 rounds to no segments, so the mesh is left with its centre vertex alone.
    SectorDetect* thin = Sector(0.4f, 5);
    EXPECT_EQ(thin->segments, 0);
    EXPECT_EQ(Shown(thin).vertices.size(), 1u);
    EXPECT_TRUE(Shown(thin).triangles.empty());
    EXPECT_NEAR(thin->distance, 2, Tolerance) << "its one ray is still cast";
}

TEST_F(SectorDetectTest, FanFollowsItsGuardAndReusesItsMesh) {
    SectorDetect* sector = Sector(60, 5);
    // The address is kept to show later that moving the guard does not swap in another Mesh
    // object.
    const Mesh* first = &Shown(sector);
    guard->SetPosition({-4, 0, 1});
    guard->SetEulerAngles({0, 0, 0});
    Frames(1);
    EXPECT_TRUE(math::Approximately(sector->GetTransform()->Position(), {-4, 0.1f, 1}));
    EXPECT_TRUE(math::Approximately(sector->lastPos, {-4, 0.1f, 1}));
    EXPECT_NEAR(sector->lastAngle.y, 0, Tolerance);
    EXPECT_EQ(&Shown(sector), first);
}

TEST_F(SectorDetectTest, ColourFollowsAlertnessOnTheRenderersOwnMaterial) {
    SectorDetect* sector = Sector(60, 5);
    auto* renderer = sector->GetGameObject()->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->SharedMaterial(), sector->material);
    // Search comes up a second time after Normal to show that the colour can change back, and
    // Vigilance shares the normal colour.
    const struct {
        EnemyState state;
        Color color;
    } cases[] = {{EnemyState::Search, SearchColor},
                 {EnemyState::Normal, NormalColor},
                 {EnemyState::Search, SearchColor},
                 {EnemyState::Vigilance, NormalColor}};
    for (const auto& c : cases) {
        sector->SetColor(c.state);
        EXPECT_EQ(renderer->GetMaterial().color, c.color);
    }
    EXPECT_EQ(sector->material->color, Color(1, 1, 1, 0.6f)) << "the template's material is shared";
}

TEST_F(SectorDetectTest, DisablingClearsTheShownMeshAndDespawningDropsTheFan) {
    SectorDetect* sector = Sector(60, 5);
    auto* filter = sector->GetGameObject()->GetComponent<MeshFilter>();
    // Despawning through the pool empties the filter but leaves isInit set, unlike the direct
    // OnDespan call further down.
    PoolManager::Despawn(sector->GetGameObject());
    EXPECT_EQ(filter->SharedMesh(), nullptr);
    EXPECT_TRUE(sector->isInit) << "the next set-up sets it again";

    // The pool hands back the same object, which must build a fresh fan: 46 rim vertices and the
    // centre make 47.
    SectorDetect* again = Sector(45.5f, 5);
    ASSERT_EQ(again, sector);
    EXPECT_EQ(Shown(again).vertices.size(), 47u);
    again->OnDespan();
    EXPECT_FALSE(again->isInit);
    EXPECT_EQ(again->mesh, nullptr);
    EXPECT_TRUE(again->vertexs.empty());
    EXPECT_TRUE(again->triangles.empty());
    EXPECT_FALSE(again->GetGameObject()->ActiveSelf());
    EXPECT_EQ(filter->SharedMesh(), nullptr);
}

} // namespace
} // namespace umbra::test
