/*
 * Builds small scenes in an offscreen engine, renders a frame and judges it by the pixels read
 * back or by the counts of draw calls and triangles. The helpers make the objects; a test places
 * them, calls Frame() and then probes with AtWorld(), which looks where the camera projects a
 * world point, or At(), which takes a pixel position. Objects, camera and clear colour carry over
 * from frame to frame, so a loop of cases has to undo its changes before the next case.
 */
#include "tests/engine/render/OffscreenFixture.h"

#include "engine/core/Random.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace umbra {
namespace {

using test::Near;
using test::OffscreenFixture;

constexpr Color Red{1, 0, 0, 1};
constexpr Color Green{0, 1, 0, 1};
constexpr Color Blue{0, 0, 1, 1};

class RenderWorldTest : public OffscreenFixture {
protected:
    // Colour goes into the tint of a solid picture, so tests need no picture per colour. A flat
    // sprite is pitched 90 degrees about X to lie on the ground, facing a camera that looks
    // straight down; otherwise it stands in the XY plane.
    SpriteRenderer* AddSprite(const Vector3& position, Color tint, int order = 0, bool flat = true) {
        GameObject* object = GameObject::Create("Sprite");
        object->GetTransform()->SetPosition(position);
        if (flat) object->GetTransform()->SetEulerAngles({90, 0, 0});
        auto* sprite = object->AddComponent<SpriteRenderer>();
        sprite->SetSprite(SolidSprite());
        sprite->SetColor(tint);
        sprite->sortingOrder = order;
        return sprite;
    }

    // The mesh is moved into a shared pointer of its own, while the material stays shared with the
    // caller, who can go on changing it after the renderer has it.
    MeshRenderer* AddMesh(Mesh mesh, std::shared_ptr<Material> material,
                          const Vector3& position = {0, 0, 0}) {
        GameObject* object = GameObject::Create("Mesh");
        object->GetTransform()->SetPosition(position);
        object->AddComponent<MeshFilter>()->SetSharedMesh(std::make_shared<Mesh>(std::move(mesh)));
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(std::move(material));
        return renderer;
    }

    static std::shared_ptr<Material> Plain(Color color, std::shared_ptr<Texture> texture = nullptr) {
        auto material = std::make_shared<Material>();
        material->color = color;
        material->mainTexture = std::move(texture);
        return material;
    }

    // A flat fan on the ground around the origin, as a vision sector is built.
    static Mesh Fan(float radius, float degrees, int segments) {
        // The apex is vertex 0, followed by segments + 1 arc points, one more than there are
        // triangles because neighbours share an edge. Segments must be at least 1, as the angle is
        // divided by it.
        Mesh mesh;
        mesh.vertices.push_back({0, 0, 0});
        for (int i = 0; i <= segments; ++i) {
            // Angles are measured from +Z towards +X. For 60 degrees in 60 segments, i = 0 gives
            // -30, i = 30 gives 0 and i = 60 gives +30, so the fan opens along +Z.
            float b =
                glm::radians(-degrees / 2 + degrees * static_cast<float>(i) / static_cast<float>(segments));
            mesh.vertices.push_back({radius * std::sin(b), 0, radius * std::cos(b)});
        }
        for (int i = 1; i <= segments; ++i)
            mesh.triangles.insert(mesh.triangles.end(), {0, i, i + 1});
        return mesh;
    }
};

TEST_F(RenderWorldTest, SpriteLandsWhereTheCameraProjectsIt) {
    struct Case {
        Vector3 position;
        bool flat;
    };
    // The third case lifts the sprite to height 2, where perspective moves it away from the spot
    // its x and z would have on the ground.
    for (const Case& c : {Case{{2, 0, 1}, true}, Case{{-3, 0, -2.5f}, true}, Case{{1, 2, -4}, true},
                          Case{{0, 0, 3}, false}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.position.x << ", " << c.position.y << ", "
                                        << c.position.z << (c.flat ? " flat" : " upright"));
        SpriteRenderer* sprite = AddSprite(c.position, Red, 0, c.flat);
        if (!c.flat)
            camera_->GetTransform()->SetEulerAngles({60, 0, 0}); // an upright sprite is seen from aside
        Frame();
        EXPECT_TRUE(Near(AtWorld(c.position), 255, 0, 0)) << AtWorld(c.position);
        EXPECT_TRUE(Near(AtWorld(c.position + Vector3(1.5f, 0, 0)), 0, 0, 0)) << "only one unit wide";
        EXPECT_TRUE(Near(At(0, 0), 0, 0, 0));
        // Sprite and camera tilt are both undone here, or the next case would be judged with a
        // leftover sprite or from the wrong angle.
        Engine::Current().Destroy(sprite->GetGameObject());
        camera_->GetTransform()->SetEulerAngles({90, 0, 0});
    }
}

TEST_F(RenderWorldTest, LaterSortingOrderDrawsOnTopAndThenNearerOverFarther) {
    struct Case {
        const char* name;
        int firstOrder;
        float firstHeight;
        int secondOrder;
        float secondHeight;
        bool firstOnTop;
    };
    // Both sprites share x = z = 0, so they overlap at the middle pixel and the one drawn last
    // decides its colour. Seen from above, the higher one is nearer. In the third row red lies on
    // the ground with order 2, below blue at height 3 with order 1, and still wins, because order
    // counts before depth.
    const Case cases[] = {
        {"higher order made first", 1, 0, 0, 0, true},
        {"higher order made later", 0, 0, 1, 0, false},
        {"higher order even when farther", 2, 0, 1, 3, true},
        {"same order, nearer on top", 0, 3, 0, 0, true},
        {"same order, nearer made first still on top", 0, 0, 0, 3, false},
        {"same order and depth, later made on top", 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer* first = AddSprite({0, c.firstHeight, 0}, Red, c.firstOrder);
        SpriteRenderer* second = AddSprite({0, c.secondHeight, 0}, Blue, c.secondOrder);
        Frame();
        test::Pixel centre = At(Width / 2, Height / 2);
        if (c.firstOnTop)
            EXPECT_TRUE(Near(centre, 255, 0, 0)) << centre;
        else
            EXPECT_TRUE(Near(centre, 0, 0, 255)) << centre;
        Engine::Current().Destroy(first->GetGameObject());
        Engine::Current().Destroy(second->GetGameObject());
    }
}

TEST_F(RenderWorldTest, HalfTransparentFanBlendsOverWhatIsBehind) {
    world().SetClear(true, Blue);
    // The probe at (3, 0, 1) is about 3.2 from the apex, within the radius of 4, but some 72
    // degrees off the axis, so it is the half angle of 30 degrees that leaves it out.
    MeshRenderer* fan = AddMesh(Fan(4, 60, 60), Plain({1, 0, 0, 0.5f}));
    Frame();
    test::Pixel inside = AtWorld({0, 0, 2});
    // Alpha 0.5 takes half of the red and half of the blue behind it, 127.5 in each channel; the
    // tolerance of 8 leaves room for rounding.
    EXPECT_TRUE(Near(inside, 128, 0, 128, 8)) << inside;
    EXPECT_TRUE(Near(AtWorld({0, 0, -2}), 0, 0, 255)) << "behind the apex stays clear";
    EXPECT_TRUE(Near(AtWorld({3, 0, 1}), 0, 0, 255)) << "outside the 60 degree cone";

    // Over a sprite of a lower order, the fan tints the sprite instead.
    AddSprite({0, 0, 2}, Green, 0);
    // With a higher order than the sprite's 0, the fan is drawn after it, so the other half of the
    // blend comes from the opaque green and no blue is left.
    fan->sortingOrder = 1;
    Frame();
    EXPECT_TRUE(Near(AtWorld({0, 0, 2}), 128, 128, 0, 8)) << AtWorld({0, 0, 2});
}

TEST_F(RenderWorldTest, BoxShowsItsTopBrighterThanItsSides) {
    camera_->GetTransform()->SetPosition({0, 8, -6});
    camera_->GetTransform()->LookAt({0, 0, 0});
    // A box of side 2 centred at height 1 has its top at y = 2 and the face towards the camera at
    // z = -1, the two points probed below.
    AddMesh(Mesh::Box({2, 2, 2}), Plain({1, 1, 1, 1}), {0, 1, 0});
    Frame();
    test::Pixel top = AtWorld({0, 2, 0});
    test::Pixel front = AtWorld({0, 1, -1});
    EXPECT_TRUE(Near(top, 255, 255, 255)) << top;
    EXPECT_TRUE(Near(front, 217, 217, 217)) << front; // sides along Z shaded 0.85
}

TEST_F(RenderWorldTest, TextureOffsetScrollsARepeatingTexture) {
    // Left half red, right half green; the plane spans x from -4 to 4 with the texture once across.
    auto material = Plain({1, 1, 1, 1}, SolidTexture({Red, Green}, 16, 4));
    AddMesh(Mesh::Plane({8, 8}), material);
    struct Case {
        float offset;
        bool leftRed;
    };
    // A point samples u = (x + 4) / 8 + offset, wrapped into 0 to 1, with red below 0.5. At x = -2
    // offset 0 gives 0.25, red; offset 1.5 gives 1.75, wrapped to 0.75, green; offset -0.5 gives
    // -0.25, which also wraps to 0.75. Whole offsets change nothing.
    for (const Case& c :
         {Case{0, true}, Case{0.5f, false}, Case{1.5f, false}, Case{-0.5f, false}, Case{2, true}}) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset);
        material->SetTextureOffset(Material::MainTexture, {c.offset, 0});
        Frame();
        test::Pixel left = AtWorld({-2, 0, 0}), right = AtWorld({2, 0, 0});
        EXPECT_TRUE(Near(left, c.leftRed ? 255 : 0, c.leftRed ? 0 : 255, 0)) << left;
        EXPECT_TRUE(Near(right, c.leftRed ? 0 : 255, c.leftRed ? 255 : 0, 0)) << right;
    }
}

TEST_F(RenderWorldTest, GroundSeenAtASlantKeepsItsTextureInPlace) {
    // Far half red, near half green: the border must lie on the world line z = 0, which perspective
    // pulls well away from the middle of the quad on the screen.
    camera_->GetTransform()->SetPosition({0, 3, -7});
    camera_->GetTransform()->LookAt({0, 0, 0});
    AddMesh(Mesh::Plane({8, 16}), Plain({1, 1, 1, 1}, SolidTexture({Red, Green}, 4, 32, true)));
    Frame();
    // Interpolating the texture linearly on the screen would shift the border, and differently in
    // each triangle of the quad, hence probes on both sides of it at three places.
    for (float x : {-1.0f, 0.0f, 1.0f}) {
        EXPECT_TRUE(Near(AtWorld({x, 0, 0.6f}), 255, 0, 0)) << AtWorld({x, 0, 0.6f});
        EXPECT_TRUE(Near(AtWorld({x, 0, -0.6f}), 0, 255, 0)) << AtWorld({x, 0, -0.6f});
    }
}

TEST_F(RenderWorldTest, LineRendererDrawsAStripOfItsWidth) {
    GameObject* object = GameObject::Create("Route");
    auto* line = object->AddComponent<LineRenderer>();
    line->SetPositions({{-3, 0, -2}, {0, 0, 1}, {3, 0, 1}});
    line->width = 0.5f;
    line->color = Green;
    Frame();
    // Width 0.5 reaches 0.25 to each side of the line. The second probe is 0.15 off the leg along
    // z = 1 and is covered; the third is 0.6 off and is not. The last sits in a corner of the
    // route's bounding box, far from the strip itself.
    EXPECT_TRUE(Near(AtWorld({-1.5f, 0, -0.5f}), 0, 255, 0));
    EXPECT_TRUE(Near(AtWorld({2, 0, 1.15f}), 0, 255, 0)) << "within half the width";
    EXPECT_TRUE(Near(AtWorld({2, 0, 1.6f}), 0, 0, 0)) << "beyond half the width";
    EXPECT_TRUE(Near(AtWorld({-3, 0, 1}), 0, 0, 0));
}

TEST_F(RenderWorldTest, ParticleBurstFadesOverItsLifeAndEnds) {
    Random::InitState(7);
    GameObject* object = GameObject::Create("Burst");
    auto* burst = object->AddComponent<ParticleSystem>();
    burst->count = 1;
    burst->lifetime = 1;
    burst->startSpeed = 0;
    burst->startSize = burst->endSize = 1;
    burst->startColor = Red;
    burst->endColor = Blue;
    // Drops anything emitted before the settings above were made, so the picture holds one
    // particle that starts at age 0.
    burst->Clear();
    burst->Play();
    // Two steps of 0.25 bring the particle to half of its one second, midway from red to blue:
    // 128, 0, 128. The two steps of 0.3 further down take it to 1.1, past its end.
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_TRUE(Near(AtWorld({0, 0, 0}), 128, 0, 128, 10)) << AtWorld({0, 0, 0});
    Frame(0.3f);
    Frame(0.3f);
    EXPECT_FALSE(burst->IsAlive());
    EXPECT_TRUE(Near(AtWorld({0, 0, 0}), 0, 0, 0));
}

TEST_F(RenderWorldTest, ParticlesFlyOutAtTheirSpeedAndRepeatWithTheSeed) {
    GameObject* object = GameObject::Create("Burst");
    object->GetTransform()->SetPosition({1, 0, 1});
    // Inactive while the component is added and set up, so no burst starts before run() has seeded
    // the generator.
    object->SetActive(false);
    auto* burst = object->AddComponent<ParticleSystem>();
    burst->count = 20;
    burst->lifetime = 2;
    burst->startSpeed = 3;
    // The seed has to be set before the object is activated, since that starts the burst.
    // Deactivating at the end lets the next call enable it again for a fresh one.
    auto run = [&] {
        Random::InitState(42);
        burst->Clear();
        object->SetActive(true); // plays on enable
        for (int i = 0; i < 5; ++i)
            engine_.Tick(0.1f);
        std::vector<Vector3> positions;
        for (const auto& p : burst->Particles())
            positions.push_back(p.position);
        object->SetActive(false);
        return positions;
    };
    std::vector<Vector3> first = run();
    ASSERT_EQ(first.size(), 20u);
    // Five ticks of 0.1 s at speed 3 carry a particle 1.5 from the emitter at (1, 0, 1), whatever
    // its direction.
    for (const Vector3& p : first)
        EXPECT_NEAR(glm::length(p - Vector3(1, 0, 1)), 1.5f, 1e-4f);
    EXPECT_EQ(run(), first);
}

TEST_F(RenderWorldTest, TrianglesOfOneTextureGoInOneCallUntilTheOrderMixesTextures) {
    auto red = SolidSprite(Red), blue = SolidSprite(Blue);
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 6; ++i) {
        sprites.push_back(AddSprite({i - 3.0f, 0, 0}, {1, 1, 1, 1}, 0));
        // Replaces the helper's sprite so that all six share one texture; at equal order they
        // merge into one call of 6 * 2 = 12 triangles.
        sprites.back()->SetSprite(red);
    }
    Frame();
    EXPECT_EQ(world().LastDrawCalls(), 1);
    EXPECT_EQ(world().LastTriangles(), 12);

    // Alternate textures across sorting orders: red 0, blue 1, red 2, ...
    for (int i = 0; i < 6; ++i) {
        // Neighbours in drawing order now differ in texture. Merging the three reds would draw
        // them out of order, so each sprite needs a call of its own.
        sprites[i]->SetSprite(i % 2 ? blue : red);
        sprites[i]->sortingOrder = i;
    }
    Frame();
    EXPECT_EQ(world().LastDrawCalls(), 6);
}

TEST_F(RenderWorldTest, WhatLiesOffThePictureIsNeitherSentNorBreaksABatch) {
    auto red = SolidSprite(Red), blue = SolidSprite(Blue);
    // The red one sorts between the two blue ones, far off to the side.
    SpriteRenderer* left = AddSprite({-1, 0, 0}, {1, 1, 1, 1}, 0);
    // If this sprite still stood in the sorted list when batches are formed, the textures would
    // run blue, red, blue and take three calls. Left out beforehand, it lets the two blue ones
    // join in one call of 2 * 2 = 4 triangles.
    SpriteRenderer* away = AddSprite({40, 0, 0}, {1, 1, 1, 1}, 1);
    SpriteRenderer* right = AddSprite({1, 0, 0}, {1, 1, 1, 1}, 2);
    left->SetSprite(blue);
    away->SetSprite(red);
    right->SetSprite(blue);
    Frame();
    EXPECT_EQ(world().LastDrawCalls(), 1);
    EXPECT_EQ(world().LastTriangles(), 4);
    EXPECT_TRUE(Near(AtWorld({-1, 0, 0}), 0, 0, 255)) << AtWorld({-1, 0, 0});
    EXPECT_TRUE(Near(AtWorld({1, 0, 0}), 0, 0, 255)) << AtWorld({1, 0, 0});
}

TEST_F(RenderWorldTest, TiledFloorReachingFarPastThePictureSendsOnlyWhatShows) {
    // Tiles of two units, each with its far half red and its near half green, seen at a slant.
    camera_->GetTransform()->SetPosition({0, 6, -6});
    camera_->GetTransform()->LookAt({0, 0, 0});
    // 200 tiles over 400 units make a tile 2 units deep, and one begins at z = 0: green covers z
    // from 0 to 1 and red from 1 to 2, which gives the colours expected at 0.5 and 1.5.
    AddMesh(Mesh::Plane({400, 400}, {200, 200}),
            Plain({1, 1, 1, 1}, SolidTexture({Red, Green}, 4, 32, true)));
    Frame();
    EXPECT_LT(world().LastTriangles(), 1000); // a few hundred show; the whole floor cut up is millions
    struct Case {
        float z;
        bool red;
    };
    for (const Case& c : {Case{1.5f, true}, Case{0.5f, false}, Case{-0.5f, true}, Case{-1.5f, false}})
        for (float x : {-1.0f, 0.0f, 1.0f}) {
            test::Pixel p = AtWorld({x, 0, c.z});
            EXPECT_TRUE(Near(p, c.red ? 255 : 0, c.red ? 0 : 255, 0))
                << "at " << x << ", " << c.z << ": " << p;
        }
}

TEST_F(RenderWorldTest, DisabledAndInactiveRenderersAreNotDrawn) {
    SpriteRenderer* sprite = AddSprite({0, 0, 0}, Red);
    struct Step {
        bool enabled, active;
        bool drawn;
    };
    // Either switch alone hides the sprite. The step with both on comes last, so it also shows
    // that a hidden sprite returns.
    for (const Step& s : {Step{false, true, false}, Step{true, false, false}, Step{true, true, true}}) {
        sprite->SetEnabled(s.enabled);
        sprite->GetGameObject()->SetActive(s.active);
        Frame();
        EXPECT_EQ(world().RendererCount(), s.drawn ? 1u : 0u);
        EXPECT_EQ(Near(AtWorld({0, 0, 0}), 255, 0, 0), s.drawn);
    }
    Engine::Current().Destroy(sprite->GetGameObject());
    Frame();
    EXPECT_EQ(world().RendererCount(), 0u);
}

TEST_F(RenderWorldTest, ScreenshotSavesThePixelsAsAPngThatLoadsBack) {
    world().SetClear(true, Green);
    AddSprite({0, 0, 0}, Red);
    Frame();
    test::TempFolder folder;
    ASSERT_TRUE(SaveScreenshot(renderer_, folder / "shot.png"));

    std::unique_ptr<Texture> loaded = Texture::FromFile(folder / "shot.png");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Width(), Width);
    EXPECT_EQ(loaded->Height(), Height);

    // Drawn back as a sprite filling the camera's view, it shows the same picture.
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(loaded);
    sprite->rect = {0, 0, static_cast<float>(Width), static_cast<float>(Height)};
    Vector2 view = camera_->HalfExtentsAt(10) * 2.0f;
    // Picture height over view height is the scale at which the picture just fills the view: 200
    // pixels in a view 8 units high would need 25 pixels per unit.
    sprite->pixelsPerUnit = static_cast<float>(Height) / view.y;
    Engine::Current().Destroy(engine_.FindObjectOfType<SpriteRenderer>()->GetGameObject());
    AddSprite({0, 0, 0}, {1, 1, 1, 1})->SetSprite(sprite);
    // Neither colour of the saved picture, so green near the corner can come only from the sprite
    // and not from the background.
    world().SetClear(true, Blue);
    Frame();
    EXPECT_TRUE(Near(At(Width / 2, Height / 2), 255, 0, 0)) << At(Width / 2, Height / 2);
    EXPECT_TRUE(Near(At(10, 10), 0, 255, 0)) << At(10, 10);
}

TEST_F(RenderWorldTest, VectorPictureIsRasterisedAtTheSizeItIsDrawn) {
    test::TempFolder folder;
    {
        // The stream has a block of its own so that it is closed, and its text written out, before
        // the texture is loaded from the file.
        std::ofstream svg(folder / "dot.svg");
        svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
            << R"(<rect width="10" height="10" fill="#ff0000"/></svg>)";
    }
    std::shared_ptr<Texture> texture(Texture::FromFile(folder / "dot.svg"));
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->IsVector());
    EXPECT_EQ(texture->Width(), 10);
    auto sprite = Sprite::WholeTexture(texture, "");
    sprite->pixelsPerUnit = 10; // one unit wide, about 14 pixels on the screen
    SpriteRenderer* renderer = AddSprite({0, 0, 0}, {1, 1, 1, 1});
    renderer->SetSprite(sprite);
    Frame();
    EXPECT_TRUE(Near(AtWorld({0, 0, 0}), 255, 0, 0)) << AtWorld({0, 0, 0});
    EXPECT_EQ(texture->RasterCount(), 1u);

    renderer->GetTransform()->SetLocalScale({6, 6, 6}); // now about 83 pixels: a finer raster
    // Two frames at the new size may add only one raster: the picture is redone when its drawn
    // size changes and reused after that.
    Frame();
    Frame();
    EXPECT_EQ(texture->RasterCount(), 2u);
    EXPECT_TRUE(Near(AtWorld({2, 0, 2}), 255, 0, 0));
}

TEST(RenderWorldWithoutVideoTest, DrawsNothingWithoutARendererYetKeepsTrackOfRenderers) {
    Engine engine;
    GameObject* object = GameObject::Create("Sprite");
    object->AddComponent<SpriteRenderer>();
    // Fetched after the sprite was made, the service must still count it. The tick then has no
    // renderer to draw with and must end without a draw call.
    RenderWorld& world = engine.Service<RenderWorld>();
    engine.Tick(0.02f);
    EXPECT_EQ(world.RendererCount(), 1u);
    EXPECT_EQ(world.LastDrawCalls(), 0);
    object->SetActive(false);
    // Read without another tick: deactivating the object takes its renderer off the count at once.
    EXPECT_EQ(world.RendererCount(), 0u);
}

} // namespace
} // namespace umbra
