/*
 * Checks how pictures, materials, meshes and prefab templates are loaded, shared and copied. The
 * fixture-based tests write small asset files, load them through the texture cache or the template
 * reader, and look at the components that come out. Identity matters as much as value here:
 * comparing shared pointers shows that one path gives one texture, and that a renderer's own
 * material is separate from the shared one. The material, mesh and raster width tests at the end
 * are plain calculations, so they run without the engine fixture.
 */
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateIO.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

namespace umbra {
namespace {

// The sides differ (20 by 10) so that a swapped width and height would show in the size checks.
constexpr const char* RedSquareSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10" fill="red"/></svg>)";

class RenderAssetsTest : public test::EngineFixture {};

// Covers both outcomes of a lookup: a found picture is kept and handed out again, and a missing
// path is remembered well enough that asking twice logs one error.
TEST_F(RenderAssetsTest, PicturesLoadOncePerPathAndMissingOnesAreReportedOnce) {
    WriteAsset("Texture/Flag.svg", RedSquareSvg);
    TextureCache& cache = TextureCache::Current();
    // The path is given without its extension, and PathOf gives it back in the same form.
    std::shared_ptr<Texture> flag = cache.LoadTexture("Texture/Flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->Width(), 20);
    EXPECT_EQ(flag->Height(), 10);
    EXPECT_EQ(cache.LoadTexture("Texture/Flag"), flag);
    // The sprite must wrap the very texture loaded above, not a second rasterised copy of the same
    // file.
    EXPECT_EQ(cache.LoadSprite("Texture/Flag")->texture, flag);
    EXPECT_EQ(cache.PathOf(flag.get()), "Texture/Flag");

    test::ExpectLoggedError expected("Picture 'Texture/Missing' not found");
    log::Capture capture;
    SpriteRenderer* renderer = GameObject::Create("Body")->AddComponent<SpriteRenderer>();
    renderer->SetSprite("Texture/Flag");
    // A good sprite is set first, so the null result below proves that a missing picture clears
    // the old sprite instead of leaving it in place.
    renderer->SetSprite("Texture/Missing");
    renderer->SetSprite("Texture/Missing");
    EXPECT_EQ(renderer->GetSprite(), nullptr);
    EXPECT_EQ(capture.Count("Picture 'Texture/Missing' not found"), 1);
}

// The file exists but its contents cannot be decoded, which is a different error from a missing
// path. The result is a null sprite, so callers must be ready for one.
TEST_F(RenderAssetsTest, DamagedPictureIsReportedAndGivesNothing) {
    WriteAsset("Texture/Broken.png", "not a png at all");
    test::ExpectLoggedError expected("Cannot read the picture");
    EXPECT_EQ(TextureCache::Current().LoadSprite("Texture/Broken"), nullptr);
}

// Takes one template through reading, cloning, writing and reading again. The checks are made on
// the clone, so a field that is read but not copied by Instantiate fails here just as one that is
// never read.
TEST_F(RenderAssetsTest, TemplateFieldsReadCloneAndWriteBack) {
    WriteAsset("Texture/Flag.svg", RedSquareSvg);
    WriteAsset("Prefab/Obstacle.json", R"({
        "name": "Obstacle",
        "components": [
            {"type": "MeshFilter", "mesh": {"box": [2, 1, 3]}},
            {"type": "MeshRenderer", "sortingOrder": 2,
             "material": {"color": [1, 0.5, 0, 1], "texture": "Texture/Flag", "textureOffset": [0.25, 0],
                          "floats": {"_Size": 0.7}}}
        ],
        "children": [
            {"name": "Body", "components": [
                {"type": "SpriteRenderer", "sprite": "Texture/Flag", "color": [0, 1, 0, 0.5], "flipX": true}]},
            {"name": "Spark", "components": [
                {"type": "ParticleSystem", "count": 12, "lifetime": 0.5,
                 "sprite": {"texture": "Texture/Flag", "rect": [0, 0, 10, 10], "pivot": [0, 0], "pixelsPerUnit": 10}}]}
        ]})");
    GameObject* original = Resources::LoadTemplate("Prefab/Obstacle");
    ASSERT_NE(original, nullptr);
    GameObject* clone = engine->Instantiate(original);

    auto* filter = clone->GetComponent<MeshFilter>();
    ASSERT_NE(filter->mesh, nullptr);
    // The clone's mesh is a box built from the template's three side lengths, compared within a
    // tolerance because its bounds are computed from float vertices.
    EXPECT_TRUE(math::Approximately(filter->mesh->BoundsSize(), {2, 1, 3}));
    auto* meshRenderer = clone->GetComponent<MeshRenderer>();
    EXPECT_EQ(meshRenderer->sortingOrder, 2);
    const Material& material = *meshRenderer->SharedMaterial();
    EXPECT_EQ(material.mainTexture, TextureCache::Current().LoadTexture("Texture/Flag"));
    EXPECT_EQ(material.mainTextureOffset, Vector2(0.25f, 0));
    // The template sets this value by its property name, "_Size", while the code reads it through
    // the Brightness constant. Changing either alone breaks existing templates.
    EXPECT_FLOAT_EQ(material.GetFloat(Material::Brightness), 0.7f);

    auto* body = clone->GetTransform()->Find("Body")->GetGameObject()->GetComponent<SpriteRenderer>();
    // Compares pointers: a sprite named by a plain path is the cache's own, so the clone and a
    // fresh lookup share it.
    EXPECT_EQ(body->GetSprite(), TextureCache::Current().LoadSprite("Texture/Flag"));
    EXPECT_TRUE(body->flipX);
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between macro arguments.
    EXPECT_EQ(body->GetColor(), (Color{0, 1, 0, 0.5f}));
    auto* spark = clone->GetTransform()->Find("Spark")->GetGameObject()->GetComponent<ParticleSystem>();
    EXPECT_EQ(spark->count, 12);
    ASSERT_NE(spark->sprite, nullptr);
    EXPECT_EQ(spark->sprite->rect, (Rect{0, 0, 10, 10}));
    // The rect is 10 by 10 pixels at 10 pixels per unit, so 10 / 10 gives one world unit each way.
    // The whole picture, 20 pixels wide, would give 2 across.
    EXPECT_EQ(spark->sprite->WorldSize(), Vector2(1, 1));

    // Written back and read again, the tree carries the same values.
    nlohmann::json written = templates::Write(clone);
    // Reads from the JSON value in memory, so what is compared is the writer's output and not the
    // original asset file.
    GameObject* again = templates::Read(written, engine->ActiveScene(), "rewritten");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(
        again->GetTransform()->Find("Body")->GetGameObject()->GetComponent<SpriteRenderer>()->GetSprite(),
        body->GetSprite());
    // This sprite was described by an object with its own rect, pivot and scale, so the writer has
    // to keep those fields; the picture's path alone would lose them.
    auto* rewrittenSpark =
        again->GetTransform()->Find("Spark")->GetGameObject()->GetComponent<ParticleSystem>();
    EXPECT_EQ(rewrittenSpark->sprite->pivot, Vector2(0, 0));
    EXPECT_EQ(rewrittenSpark->sprite->pixelsPerUnit, 10);
    const Material& reread = *again->GetComponent<MeshRenderer>()->SharedMaterial();
    EXPECT_EQ(reread.mainTexture, material.mainTexture);
    EXPECT_EQ(reread.color, material.color);
    // The flag is set for a box when it is built, and it has to survive being written and read
    // back.
    EXPECT_TRUE(again->GetComponent<MeshFilter>()->mesh->closed);
}

// With three vertices the valid indices are 0 to 2, so the 3 in the list is out of range. The
// refusal is limited to the mesh: the object and its MeshFilter still load, with a null mesh that
// users of the filter must expect.
TEST_F(RenderAssetsTest, MeshWithIndicesBeyondItsVerticesIsRefused) {
    WriteAsset("Prefab/Bad.json", R"({"name": "Bad", "components": [
        {"type": "MeshFilter", "mesh": {"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 1, 3]}}]})");
    test::ExpectLoggedError expected("indices or attributes that do not match");
    GameObject* bad = Resources::LoadTemplate("Prefab/Bad");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->GetComponent<MeshFilter>()->mesh, nullptr);
}

// Two renderers start on one material. GetMaterial gives the first a private copy on the first
// call, and from then on that renderer's SharedMaterial returns the copy too, while the second
// keeps the original pointer.
TEST_F(RenderAssetsTest, OwnMaterialIsCopiedOnceAndLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>();
    shared->color = {1, 0, 0, 1};
    auto* first = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* second = GameObject::Create("B")->AddComponent<MeshRenderer>();
    first->SetSharedMaterial(shared);
    second->SetSharedMaterial(shared);

    Material& own = first->GetMaterial();
    own.color = {0, 0, 1, 1};
    own.SetTextureOffset(Material::MainTexture, {0.5f, 0});
    // Addresses are compared, since a second copy would hold equal values but leave the earlier
    // reference pointing at a material no longer in use.
    EXPECT_EQ(&first->GetMaterial(), &own) << "copied only the first time";
    EXPECT_EQ(shared->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(second->SharedMaterial(), shared);
    EXPECT_EQ(first->SharedMaterial()->GetTextureOffset(Material::MainTexture), Vector2(0.5f, 0));

    log::Capture capture;
    // An unknown property name is reported in the log rather than being silently accepted.
    own.SetTextureOffset("_BumpMap", {1, 1});
    EXPECT_TRUE(capture.Contains("no texture property '_BumpMap'"));
}

TEST(MaterialTest, BrightnessParameterScalesColourAroundOneHalf) {
    struct Case {
        float size;
        Color expected;
    };
    const Color base{0.8f, 0.5f, 0.2f, 0.6f};
    for (const Case& c :
         {Case{0.5f, base}, Case{0.3f, {0.64f, 0.4f, 0.16f, 0.6f}}, Case{0.7f, {0.96f, 0.6f, 0.24f, 0.6f}},
          Case{1.0f, {1.0f, 0.75f, 0.3f, 0.6f}}, Case{-1.0f, {0, 0, 0, 0.6f}}}) {
        Material material;
        material.color = base;
        material.SetFloat(Material::Brightness, c.size);
        Color got = material.EffectiveColor();
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << c.size;
        EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << c.size;
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << c.size;
        EXPECT_EQ(got.a, c.expected.a) << "alpha is left alone";
    }
    // A material whose brightness was never set must return its colour exactly, the same as the
    // neutral value 0.5.
    Material untouched;
    untouched.color = base;
    EXPECT_EQ(untouched.EffectiveColor(), base);
}

TEST(MeshTest, BoxFacesAreShadedByDirectionAndWindOutwards) {
    // Four different values, so that a face given another direction's shade cannot pass.
    BoxShading shading{1.0f, 0.6f, 0.8f, 0.4f};
    Mesh box = Mesh::Box({2, 4, 6}, shading);
    ASSERT_TRUE(box.IsValid());
    EXPECT_TRUE(box.closed);
    // Each of the six faces has four vertices of its own, because neighbouring faces differ in
    // colour: 6 * 4 = 24. Two triangles a face make 6 * 2 * 3 = 36 indices.
    EXPECT_EQ(box.vertices.size(), 24u);
    EXPECT_EQ(box.triangles.size(), 36u);
    EXPECT_TRUE(math::Approximately(box.BoundsSize(), {2, 4, 6}));
    for (size_t t = 0; t < box.triangles.size(); t += 3) {
        const Vector3& a = box.vertices[box.triangles[t]];
        const Vector3& b = box.vertices[box.triangles[t + 1]];
        const Vector3& c = box.vertices[box.triangles[t + 2]];
        // X right, Y up, Z forward is a left-handed frame: a face that winds counter-clockwise seen
        // from outside has the cross product of its edges pointing inwards.
        Vector3 normal = -glm::normalize(glm::cross(b - a, c - a));
        Vector3 centre = (a + b + c) / 3.0f;
        // The box is centred on the origin, so the vector to a triangle's centre points out of its
        // face. On the top face of this box the product is 2, half the height.
        EXPECT_GT(glm::dot(normal, centre), 0) << "counter-clockwise seen from outside, triangle " << t / 3;
        float expected = normal.y > 0.5f             ? shading.top
                         : normal.y < -0.5f          ? shading.bottom
                         : std::abs(normal.x) > 0.5f ? shading.sideX
                                                     : shading.sideZ;
        EXPECT_FLOAT_EQ(box.colors[box.triangles[t]].r, expected) << "triangle " << t / 3;
    }
}

TEST(MeshTest, PlaneLiesOnTheGroundWithItsTextureRepeated) {
    Mesh plane = Mesh::Plane({4, 6}, {2, 3});
    ASSERT_TRUE(plane.IsValid());
    EXPECT_TRUE(math::Approximately(plane.BoundsSize(), {4, 0, 6}));
    // Starting at zero, this finds the largest coordinate on each axis; going past 1 is what
    // repeats the texture, here 2 times by 3.
    Vector2 highest(0);
    for (const Vector2& uv : plane.uv)
        highest = glm::max(highest, uv);
    EXPECT_EQ(highest, Vector2(2, 3));
    const Vector3& a = plane.vertices[plane.triangles[0]];
    const Vector3& b = plane.vertices[plane.triangles[1]];
    const Vector3& c = plane.vertices[plane.triangles[2]];
    EXPECT_LT(glm::cross(b - a, c - a).y, 0) << "counter-clockwise seen from above (left-handed axes)";
}

// Widths round up to the next power of two, from 16 up to 4096: 17 becomes 32 and 100 becomes 128,
// while an exact power such as 16 stays. Zero still gives 16, and anything larger than the limit
// is held at 4096.
TEST(TextureTest, VectorRasterWidthGrowsInPowersOfTwoWithinLimits) {
    struct Case {
        int drawn, raster;
    };
    for (const Case& c : {Case{0, 16}, Case{1, 16}, Case{16, 16}, Case{17, 32}, Case{100, 128},
                          Case{4096, 4096}, Case{100000, 4096}})
        EXPECT_EQ(VectorRasterWidth(c.drawn), c.raster) << c.drawn;
}

} // namespace
} // namespace umbra
