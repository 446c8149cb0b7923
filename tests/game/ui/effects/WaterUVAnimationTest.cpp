/*
 * Scrolls the texture of a water surface frame by frame and reads the offset back from the
 * renderers' materials. Both renderers start on one shared material, so an offset written to that
 * material would show on the neighbour as well. The second case runs the component on an object
 * with no renderer.
 */
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/ui/effects/WaterUVAnimation.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <memory>

namespace umbra::test {
namespace {

class WaterUVAnimationTest : public GameFixture {
protected:
    std::shared_ptr<Material> shared = std::make_shared<Material>();
    MeshRenderer* MakeRenderer(const char* name) {
        auto* renderer = GameObject::Create(name)->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(shared);
        return renderer;
    }
};

TEST_F(WaterUVAnimationTest, OffsetRunsFromZeroToOneAndStartsOverOnlyOnItsOwnMaterial) {
    MeshRenderer* water = MakeRenderer("water");
    MeshRenderer* neighbour = MakeRenderer("neighbour");
    auto* scroll = water->GetGameObject()->AddComponent<WaterUVAnimation>();
    scroll->isMove = true;
    // Each 0.25 s frame moves x by 0.25. The full offset of 1 gets a frame of its own, and the
    // next frame restarts at exactly 0 instead of carrying on to 0.25.
    for (float expected : {0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.25f}) {
        Frames(1, 0.25f);
        EXPECT_FLOAT_EQ(water->SharedMaterial()->GetTextureOffset(Material::MainTexture).x, expected);
        EXPECT_EQ(water->SharedMaterial()->GetTextureOffset(Material::MainTexture).y, 0);
    }
    EXPECT_NE(water->SharedMaterial(), shared);
    EXPECT_EQ(neighbour->SharedMaterial()->GetTextureOffset(Material::MainTexture), Vector2(0, 0));

    scroll->isMove = false;
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(water->SharedMaterial()->GetTextureOffset(Material::MainTexture).x, 0.25f);
}

TEST_F(WaterUVAnimationTest, WithoutAMeshRendererItSaysSoAndDoesNothing) {
    ExpectLoggedError expected("WaterUVAnimation on 'puddle' has no mesh renderer");
    log::Capture capture;
    auto* scroll = GameObject::Create("puddle")->AddComponent<WaterUVAnimation>();
    scroll->isMove = true;
    Frames(3);
    // Three frames pass with the component switched on, yet one message is counted, so it is not
    // repeated per frame.
    EXPECT_EQ(capture.Count("WaterUVAnimation on 'puddle' has no mesh renderer"), 1);
    EXPECT_EQ(scroll->uvOff, 0);
}

} // namespace
} // namespace umbra::test
