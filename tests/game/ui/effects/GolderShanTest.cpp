/*
 * Drives the shimmer of a coin frame by frame and reads the brightness from its material. The
 * tests cover a golden coin, one that is not golden and an object without a renderer. They also
 * check that the material shared with other objects is never written to.
 */
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/ui/effects/GolderShan.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <memory>

namespace umbra::test {
namespace {

class GolderShanTest : public GameFixture {
protected:
    /// A shimmer as a template makes it: its settings are in place before the object wakes.
    GolderShan* MakeShimmer(bool golden, float min = 0.3f, float max = 0.7f) {
        GameObject* object = GameObject::Create("coin");
        // Inactive while it is put together, so that the component wakes with its final settings
        // when the object is switched on.
        object->SetActive(false);
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
        auto* shan = object->AddComponent<GolderShan>();
        shan->isGolden = golden;
        shan->shanValueMin = min;
        shan->shanValueMax = max;
        object->SetActive(true);
        return shan;
    }
    std::shared_ptr<Material> shared = std::make_shared<Material>();
};

TEST_F(GolderShanTest, TheBrightnessSweepsBetweenTheBoundsOnTheRenderersOwnMaterial) {
    GolderShan* shan = MakeShimmer(true, 0.25f, 0.75f);
    // A step past a bound is held there for that frame and turns the sweep round.
    const float expected[] = {0.375f, 0.5f, 0.625f, 0.75f, 0.75f, 0.625f, 0.5f, 0.375f, 0.25f, 0.25f, 0.375f};
    // The steps of 0.125 are exact in binary. The fourth frame reaches 0.75; the fifth would pass
    // it, is held at 0.75 and turns the direction, so each bound appears twice.
    for (float value : expected) {
        Frames(1, 0.125f);
        EXPECT_FLOAT_EQ(shan->shanValue, value);
        EXPECT_FLOAT_EQ(shan->mesh->GetMaterial().GetFloat(Material::Brightness), value);
    }
    EXPECT_FALSE(shared->HasFloat(Material::Brightness)) << "the template's material is left as it is";

    shan->IsGolden(false);
    // Stays at 0.375, the last value of the sweep above, though three more frames pass.
    Frames(3, 0.125f);
    EXPECT_FLOAT_EQ(shan->mesh->GetMaterial().GetFloat(Material::Brightness), 0.375f)
        << "stopped where it was";
}

TEST_F(GolderShanTest, ACoinThatIsNotGoldenKeepsItsSharedMaterialUntouched) {
    GolderShan* shan = MakeShimmer(false);
    Frames(10);
    // The renderer still points to the shared material, so no copy was made for a coin that does
    // not shimmer.
    EXPECT_EQ(shan->mesh->SharedMaterial(), shared);
    EXPECT_TRUE(shared->Floats().empty());
    EXPECT_FLOAT_EQ(shan->shanValue, 0.3f);
}

TEST_F(GolderShanTest, WithoutARendererItSaysSoAndDoesNothing) {
    ExpectLoggedError expected("GolderShan on 'bare' has no mesh renderer");
    auto* shan = GameObject::Create("bare")->AddComponent<GolderShan>();
    shan->isGolden = true;
    Frames(3);
    // The value stays at its start, even with isGolden set.
    EXPECT_FLOAT_EQ(shan->shanValue, 0.3f);
}

} // namespace
} // namespace umbra::test
