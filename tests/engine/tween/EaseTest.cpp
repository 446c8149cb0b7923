/*
 * Checks the easing functions and keyed curves that shape a tween's progress, together with the
 * way both are read from and written to JSON templates. General properties are tested over the
 * whole range of eases, and exact values for a chosen few. The curve tests cover evaluation
 * between and outside the keys, then the tangents worked out for keys that give none. Bad template
 * input is expected to log an error and leave a defined fallback, not the earlier value.
 */
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

#include "engine/core/Log.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

namespace umbra {
namespace {

// Walks the numeric values from the first ease to the last, so it relies on the enumerators being
// contiguous. An ease added after InOutBounce would be left out of the tests that use this list.
std::vector<Ease> AllEases() {
    std::vector<Ease> all;
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e)
        all.push_back(static_cast<Ease>(e));
    return all;
}

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndKeepsItsName) {
    for (Ease e : AllEases()) {
        SCOPED_TRACE(std::string(ease::Name(e)));
        EXPECT_NEAR(ease::Evaluate(e, 0), 0, 1e-3f);
        EXPECT_NEAR(ease::Evaluate(e, 1), 1, 1e-3f);
        EXPECT_EQ(ease::FromName(ease::Name(e)), e);
    }
    EXPECT_EQ(ease::FromName("OutQuadratic"), std::nullopt);
}

TEST(EaseTest, InOutEasesAreHalfwayAtHalfTime) {
    for (Ease e : AllEases())
        if (ease::Name(e).starts_with("InOut")) {
            EXPECT_NEAR(ease::Evaluate(e, 0.5f), 0.5f, 1e-4f) << ease::Name(e);
        }
}

struct EaseValue {
    Ease ease;
    float t, expected;
};

TEST(EaseTest, KnownValues) {
    // The values follow from the usual formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and
    // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125.
    const EaseValue cases[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},  {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},   {Ease::InQuint, 0.5f, 0.03125f}, {Ease::InSine, 0.5f, 0.29289f},
        {Ease::OutSine, 0.5f, 0.70711f},  {Ease::InExpo, 0.5f, 0.03125f}, {Ease::OutCirc, 0.5f, 0.86603f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutElastic, 0.1f, 1.25f},
    };
    for (const EaseValue& c : cases)
        EXPECT_NEAR(ease::Evaluate(c.ease, c.t), c.expected, 1e-4f) << ease::Name(c.ease) << " at " << c.t;
}

TEST(EaseTest, BackAndElasticOvershootOutsideTheRange) {
    float lowest = 0, highest = 0;
    for (int i = 0; i <= 100; ++i) {
        lowest = std::min(lowest, ease::Evaluate(Ease::InBack, i / 100.0f));
        highest = std::max(highest, ease::Evaluate(Ease::OutElastic, i / 100.0f));
    }
    EXPECT_LT(lowest, -0.09f);
    EXPECT_GT(highest, 1.2f);
}

TEST(EaseTest, TemplatesNameEasesOrGiveTheirNumber) {
    TemplateReadContext context;
    context.source = "test";
    Ease e = Ease::Linear;
    FieldCodec<Ease>::Read("InOutSine", e, context);
    EXPECT_EQ(e, Ease::InOutSine);
    FieldCodec<Ease>::Read(6, e, context);
    EXPECT_EQ(e, Ease::OutQuad);
    EXPECT_EQ(FieldCodec<Ease>::Write(Ease::OutBounce, {}), "OutBounce");

    test::ExpectLoggedError expected("unknown ease");
    log::Capture capture;
    for (const nlohmann::json& bad : {nlohmann::json("Wobbly"), nlohmann::json(0), nlohmann::json(99)}) {
        // Reset for each input, so that the fallback from one bad value cannot pass for the result
        // of the next.
        e = Ease::Linear;
        FieldCodec<Ease>::Read(bad, e, context);
        EXPECT_EQ(e, kDefaultEase) << bad.dump();
    }
    EXPECT_EQ(capture.Count("unknown ease"), 3);
}

TEST(AnimationCurveTest, HermiteBetweenKeysAndFlatOutside) {
    // Zero tangents give the smooth step; matching slopes give a straight line.
    AnimationCurve smooth({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // The smooth step is 3t² - 2t³, which at 0.25 gives 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-5f);
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-5f);
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    for (float t : {0.0f, 0.3f, 1.0f, 1.7f, 2.0f}) EXPECT_NEAR(line.Evaluate(t), 2 * t, 1e-5f) << t;
    // Outside its keys a curve holds the nearest end value, and without keys it is 0.
    EXPECT_EQ(line.Evaluate(-1), 0);
    EXPECT_EQ(line.Evaluate(5), 4);
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
    // Keys given out of order are sorted; the span scales the tangents (slope 2 over a span of 2).
    AnimationCurve unordered({{2, 4, 2, 2}, {0, 0, 2, 2}});
    EXPECT_NEAR(unordered.Evaluate(0.5f), 1, 1e-5f);
}

TEST(AnimationCurveTest, TemplateKeysWithoutTangentsFollowStraightLines) {
    TemplateReadContext context;
    AnimationCurve curve;
    FieldCodec<AnimationCurve>::Read(nlohmann::json::parse("[[0, 0], [1, 2], {\"time\": 2, \"value\": 2}]"), curve,
                                     context);
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_NEAR(curve.Evaluate(0.5f), 1, 1e-5f);
    // A missing tangent is the slope to the neighbouring key: (2 - 0) / (1 - 0) = 2 coming in, (2
    // - 2) / (2 - 1) = 0 going out.
    EXPECT_EQ(curve.Keys()[1].inTangent, 2);
    EXPECT_EQ(curve.Keys()[1].outTangent, 0);

    AnimationCurve again;
    FieldCodec<AnimationCurve>::Read(FieldCodec<AnimationCurve>::Write(curve, {}), again, context);
    EXPECT_EQ(again, curve);

    test::ExpectLoggedError expected("bad animation curve key");
    // The curve still holds three keys here, so the empty result shows that a bad key clears it.
    FieldCodec<AnimationCurve>::Read(nlohmann::json::parse("[[0]]"), again, context);
    EXPECT_TRUE(again.Keys().empty());
}

} // namespace
} // namespace umbra
