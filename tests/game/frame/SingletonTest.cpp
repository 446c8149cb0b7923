/*
 * Exercises two singleton bases, one for components that live on scene objects and can die, one
 * for plain objects, and then the switchable game log. Two probe components split the component
 * cases: one keeps the base's Awake and is stored as it wakes, the other overrides it with an
 * empty body, so Instance has to search the scene. Captured log lines tell which path a call took:
 * an object created, one found, or one already held.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/frame/SingleBase.h"
#include "game/frame/SingletonMono.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

class SingletonProbe : public SingletonMono<SingletonProbe> {};
// Registration lets a scene file name this type, which the duplicate test needs for its Dup scene.
// The other probe is added from code alone and has no such entry.
UMBRA_COMPONENT(SingletonProbe) { r.Base<umbra::Behaviour>().Field("isDontDestroy", &SingletonProbe::isDontDestroy); }

// Skips the singleton's creation hook, so two copies can be live before anything was stored.
class UnhookedProbe : public SingletonMono<UnhookedProbe> {
public:
    void Awake() override {}
};

// The counter is static and is not reset, so it covers the whole process rather than one test.
struct Counted : SingleBase<Counted> {
    static inline int constructed = 0;
    Counted() { ++constructed; }
};

namespace umbra::test {
namespace {

class SingletonTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A run starts with the game's log off, so it is switched on after the base set-up.
        // Without this the message checks below would find no lines.
        DebugTools::IsOpenLog = true;
    }
};

TEST_F(SingletonTest, CreatesOneKeptObjectWhenNoneExists) {
    log::Capture capture;
    SingletonProbe* first = SingletonProbe::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject()->Name(), "(singleton) SingletonProbe");
    EXPECT_EQ(first->GetGameObject()->GetScene(), engine->KeepAliveScene());
    EXPECT_TRUE(capture.Contains("[Singleton] An instance of SingletonProbe is needed in the scene, so "
                                 "'(singleton) SingletonProbe' was created"));
    // Drops the creation message, so the emptiness check below speaks for the second read alone.
    capture.Clear();
    EXPECT_EQ(SingletonProbe::Instance(), first);
    EXPECT_TRUE(capture.Lines().empty()) << "a second read neither searches nor logs";
    // An empty scene brings no probe of its own, so the same pointer after the load means the
    // object in the keep-alive scene outlived the change.
    WriteAsset("Scenes/Other.json", R"({"objects": []})");
    engine->SetBuildScenes({"Scenes/Other"});
    ASSERT_TRUE(engine->LoadScene(0));
    EXPECT_EQ(SingletonProbe::Instance(), first);
}

TEST_F(SingletonTest, ADuplicateInALoadedSceneDestroysItself) {
    SingletonProbe* first = SingletonProbe::Instance();
    WriteAsset("Scenes/Dup.json", R"({"objects": [{"name": "dup", "components": [{"type": "SingletonProbe"}]}]})");
    engine->SetBuildScenes({"Scenes/Dup"});
    ASSERT_TRUE(engine->LoadScene(0));
    auto roots = engine->ActiveScene()->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 1u);
    // Held as a Ref because the object dies during this test: the Ref turns false once it is gone,
    // where a raw pointer would dangle.
    Ref<GameObject> dup = roots[0];
    // Destruction takes two steps: the object is marked while the scene loads, and is gone after
    // the next frame.
    EXPECT_TRUE(dup->IsDestroying()) << "it destroyed itself when it woke";
    Frames(1);
    EXPECT_FALSE(dup);
    EXPECT_EQ(SingletonProbe::Instance(), first);
}

TEST_F(SingletonTest, AfterTheHeldObjectDiesANewOneIsFoundOrMade) {
    Ref<SingletonProbe> first = SingletonProbe::Instance();
    // The holding object is destroyed, not just the component, and a frame has to pass before the
    // Ref reads false.
    engine->Destroy(first->GetGameObject());
    Frames(1);
    EXPECT_FALSE(first);
    GameObject* placed = GameObject::Create("placed");
    // Adding it wakes it, and its creation hook stores it.
    SingletonProbe* second = placed->AddComponent<SingletonProbe>();
    EXPECT_EQ(SingletonProbe::Instance(), second);
    // With the placed object gone as well nothing is left to find, so the next Instance call has
    // to create one, recognisable by its "(singleton)" name.
    engine->Destroy(placed);
    Frames(1);
    SingletonProbe* made = SingletonProbe::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject()->Name(), "(singleton) SingletonProbe");
}

TEST_F(SingletonTest, FindsTheOnePlacedInTheScene) {
    // This probe's Awake stores nothing, so the placed object is known only to the scene until
    // Instance searches for it.
    GameObject::Create("placed")->AddComponent<UnhookedProbe>();
    log::Capture capture;
    UnhookedProbe* found = UnhookedProbe::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(capture.Contains("[Singleton] Using instance already created: placed"));
}

TEST_F(SingletonTest, TwoLiveCopiesAreReportedAndOneIsReturned) {
    UnhookedProbe* a = GameObject::Create("a")->AddComponent<UnhookedProbe>();
    UnhookedProbe* b = GameObject::Create("b")->AddComponent<UnhookedProbe>();
    log::Capture capture;
    UnhookedProbe* found = UnhookedProbe::Instance();
    // Which of the two copies comes back is left open; callers may rely only on getting one of
    // them.
    EXPECT_TRUE(found == a || found == b);
    EXPECT_TRUE(capture.Contains("[Singleton] Something went really wrong  - there should never be more than 1 "
                                 "singleton! Reopening the scene might fix it."));
}

TEST_F(SingletonTest, MessagesAreSilentWhileTheLogIsOff) {
    DebugTools::IsOpenLog = false;
    log::Capture capture;
    SingletonProbe::Instance();
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(SingleBaseTest, ConstructsOnceAndReturnsTheSameObject) {
    Counted& first = Counted::getInstance();
    // Compares addresses, since a returned copy could look equal and still be another object.
    EXPECT_EQ(&Counted::getInstance(), &first);
    EXPECT_EQ(Counted::constructed, 1);
}

using DebugToolsTest = EngineFixture;

TEST_F(DebugToolsTest, WritesOnlyWhenSwitchedOnAndExceptionsAsRecords) {
    log::Capture capture;
    ASSERT_FALSE(DebugTools::IsOpenLog) << "a run starts with the game's log off";
    for (DebugType type : {DebugType::Normal, DebugType::Error, DebugType::Warning, DebugType::Exception})
        DebugTools::Log("quiet", type);
    EXPECT_TRUE(capture.Lines().empty());
    DebugTools::IsOpenLog = true;
    ExpectLoggedError record("it broke");
    DebugTools::Log("it broke", DebugType::Exception);
    // A number is accepted as well as text and is recorded as "42".
    DebugTools::Log(42, DebugType::Warning);
    // The value 9 is none of the four types used above. It leaves no line, which is why three
    // calls give two records.
    DebugTools::Log("ignored", static_cast<DebugType>(9));
    // ASSERT, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].level, log::Level::Exception);
    EXPECT_EQ(capture.Lines()[0].text, "it broke");
    EXPECT_EQ(capture.Lines()[1].level, log::Level::Warning);
    EXPECT_EQ(capture.Lines()[1].text, "42");
}

} // namespace
} // namespace umbra::test
