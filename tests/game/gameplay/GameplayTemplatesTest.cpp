// The shipped character, guard and effect templates: they load without a logged problem and carry the
// parts the gameplay code finds by name, the animation states the tables name, and a guard body that the
// sight and strike rays meet.
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/frame/AutoDeSpawn.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/GuidePlayerControl.h"
#include "game/gameplay/SectorDetect.h"
#include "game/tables/format/LocalModelManager.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace umbra {
namespace {

class GameplayTemplatesTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Templates and tables are looked up under separate roots, so both are pointed at the
        // packaged tree.
        Resources::SetRoot(UMBRA_ASSET_DIR);
        LocalModels::SetResourceRoot(UMBRA_ASSET_DIR);
        engine->NewScene("Templates");
    }

    /// Places a template in the live scene, failing the test on any warning or error it logs.
    GameObject* Place(const std::string& path, const Vector3& at = {0, 0, 0}) {
        // Opened before the load and kept until the return, so it covers loading, instantiating
        // and the first frame. What a template logs in later frames is not checked here.
        log::Capture log;
        const GameObject* original = Resources::LoadTemplate(path);
        // A template that did not load is not instantiated; the null goes on to the check below
        // and then to the caller.
        GameObject* placed = original ? engine->Instantiate(original, at, Quaternion(1, 0, 0, 0)) : nullptr;
        Frames(1);
        for (const log::Line& line : log.Lines())
            EXPECT_EQ(line.level, log::Level::Info) << path << ": " << line.text;
        // An ASSERT cannot be used in a function that returns a value, so a missing template is
        // recorded as a failure and null is still returned. Callers have to test the result before
        // using it.
        EXPECT_NE(placed, nullptr) << path;
        return placed;
    }

    // Gives null when nothing lies at the path, which leaves it to the caller to decide whether
    // that is a failure.
    static GameObject* Child(const GameObject* root, const std::string& path) {
        Transform* found = root->GetTransform()->Find(path);
        return found ? found->GetGameObject() : nullptr;
    }

    /// The named states exist, and every picture of every state is in the packaged tree.
    static void ExpectStates(const GameObject* root, const std::vector<std::string>& names) {
        auto* animator = root->GetComponent<Animator>();
        // Ends only this helper: the calling test records the failure and carries on with its next
        // statement.
        ASSERT_NE(animator, nullptr) << root->Name();
        for (const std::string& name : names)
            EXPECT_TRUE(animator->HasState(name)) << root->Name() << " " << name;
        // Goes through the animator's own states, not the given names, so a missing picture also
        // fails in a state that no table row mentions.
        for (const AnimationState& state : animator->states)
            for (const std::string& frame : state.frames)
                EXPECT_TRUE(Resources::Resolve(frame)) << root->Name() << " " << state.name << ": " << frame;
    }

    LocalModels::LocalModelManager tables;
};

TEST_F(GameplayTemplatesTest, EveryCharacterHasItsBodyAndTheStatesOfItsRow) {
    const auto& rows = tables.GetActor_ItemModelInstance().GetAllElements();
    // Without this an empty table would pass, since the loop below would have nothing to check.
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        GameObject* actor = Place("Prefab/Game/Actor/" + row->Prefab);
        // Place has already recorded the failure, so the remaining rows still get their turn.
        if (!actor) continue;
        GameObject* body = Child(actor, "assassin1");
        ASSERT_NE(body, nullptr) << row->Prefab;
        auto* sprite = body->GetComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr) << row->Prefab;
        EXPECT_NE(sprite->GetSprite(), nullptr) << row->Prefab;
        // The names come from the row, so renaming a state in either the table or the template
        // alone fails here.
        ExpectStates(actor, {row->IdleAni, row->MoveAni});
    }
}

TEST_F(GameplayTemplatesTest, GuardsCarryTheirStatesIconsAndEffects) {
    const auto& rows = tables.GetEnemy_ItemModelInstance().GetAllElements();
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        // The template is chosen by the row's type, not its ID: a row of type 2 loads Enemy2. Rows
        // that share a type are each checked against that one template with their own animation
        // names.
        const std::string name = "Enemy" + std::to_string(row->Type);
        GameObject* guard = Place("Prefab/Game/Enemy/" + name);
        if (!guard) continue;
        EXPECT_TRUE(guard->CompareTag("Enemy")) << name;
        EXPECT_NE(guard->GetComponent<NavMeshAgent>(), nullptr) << name;
        ExpectStates(guard, {row->IdleAni, row->MoveAni, row->AttackAni});
        // Shown only by the guard's state, and restarted by hiding and showing.
        for (const char* hidden : {"Exclamatory", "Question", "AttackEffect"}) {
            GameObject* child = Child(guard, hidden);
            ASSERT_NE(child, nullptr) << name << " " << hidden;
            // Reads the child's own flag, so a child that is merely under a hidden parent would
            // not pass.
            EXPECT_FALSE(child->ActiveSelf()) << name << " " << hidden;
        }
        GameObject* flash = Child(guard, "SheildShan");
        // Not among the hidden children above: it has an animator of its own, whose state bears
        // the same name as the object.
        ASSERT_NE(flash, nullptr) << name;
        ExpectStates(flash, {"SheildShan"});
    }
}

// The tutorial's character is driven through its own fields, and its figures must never act as guards.
TEST_F(GameplayTemplatesTest, TheTutorialsCharacterAndFiguresCarryWhatTheTutorialUses) {
    if (GameObject* guide = Place("Prefab/Game/Actor/GuidePlayer")) {
        auto* control = guide->GetComponent<GuidePlayerControl>();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Animator.Get(), guide->GetComponent<Animator>());
        ASSERT_TRUE(control->AgentLine);
        // Compared with the child found by name in the placed copy, so a reference that leads to
        // some other object fails even though it is set.
        EXPECT_EQ(control->AgentLine->GetGameObject(), Child(guide, "AgentLine"));
        ExpectStates(guide, {"Player", "Idle"});
        EXPECT_NE(Child(guide, "assassin1"), nullptr) << "the assassin's look";
    }
    if (GameObject* figure = Place("Prefab/Game/Enemy/GuideEnemy")) {
        ExpectStates(figure, {"Idle"});
        // Searches the children as well, because a collider on any part would be enough for a ray
        // to hit; the two checks after it look at the root alone.
        EXPECT_EQ(figure->GetComponentInChildren<Collider>(), nullptr) << "nothing to pick, strike or see";
        EXPECT_EQ(figure->GetComponent<NavMeshAgent>(), nullptr);
        EXPECT_EQ(figure->GetComponent<EnemyBase>(), nullptr);
    }
}

// Sight and strikes cast level rays at the floor, just above it and at body height; a guard standing in
// their way must stop each of them, from every side.
TEST_F(GameplayTemplatesTest, RaysAtEveryCastHeightMeetAGuard) {
    for (int type = 1; type <= 3; ++type) {
        // Guards stand at x 4, 8 and 12. A ray for the one at 8 runs at most from 9.5 to 6.5,
        // which stays clear of its neighbours' bodies.
        const Vector3 at(4.0f * static_cast<float>(type), 0, 0);
        if (!Place("Prefab/Game/Enemy/Enemy" + std::to_string(type), at)) continue;
        // Hands the new positions to physics before the first cast, so that the rays meet the
        // guard where it was just placed.
        Physics::SyncTransforms();
        for (float height : {0.0f, 0.1f, 0.5f})
            for (const Vector3& side : {Vector3(0, 0, -1), Vector3(1, 0, 0), Vector3(0, 0, 1)}) {
                RaycastHit hit;
                // Starts 1.5 from the guard's centre line and is cast back through it for 3, so it
                // would come out 1.5 beyond on the far side.
                Vector3 origin = at + side * 1.5f + Vector3(0, height, 0);
                ASSERT_TRUE(Physics::Raycast(origin, -side, 3, hit)) << type << " at " << height;
                EXPECT_TRUE(hit.collider->CompareTag("Enemy")) << type << " at " << height;
                // A hit at 1.1 from a start at 1.5 puts the surface 0.4 from the centre line. For
                // the guard at x 4 the ray from 5.5 must stop at 4.4. The same distance at all
                // three heights means the body must not narrow towards the floor.
                EXPECT_NEAR(hit.distance, 1.1f, 0.01f) << type << " at " << height;
            }
    }
}

TEST_F(GameplayTemplatesTest, EffectsAndTheVisionSectorLoadWithTheirParts) {
    for (const char* marker : {"Prefab/Effect/EndArrow", "Prefab/Effect/AgentSprite"}) {
        GameObject* placed = Place(marker);
        // Ends the whole test, unlike the two blocks below, which are skipped when their template
        // is missing.
        ASSERT_NE(placed, nullptr) << marker;
        EXPECT_NE(placed->GetComponentInChildren<SpriteRenderer>(), nullptr) << marker;
    }
    if (GameObject* burst = Place("Prefab/Effect/EnemyDie_01")) {
        auto* particles = burst->GetComponent<ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        EXPECT_TRUE(particles->IsAlive()) << "bursts as it appears";
        auto* despawn = burst->GetComponent<AutoDeSpawn>();
        ASSERT_NE(despawn, nullptr);
        // Were the time shorter than the lifetime, the object would go back to the pool with
        // particles still showing.
        EXPECT_GE(despawn->time, particles->lifetime) << "returns to the pool only once the burst is over";
    }
    if (GameObject* sector = Place("Prefab/Game/Enemy/SectorDetect")) {
        EXPECT_NE(sector->GetComponent<MeshFilter>(), nullptr);
        auto* renderer = sector->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->sharedMaterial, nullptr);
        // The alpha has to lie strictly between 0.2 and 0.8: at 0 the fan would be invisible, at 1
        // it would cover the floor.
        const Color tint = renderer->sharedMaterial->color;
        EXPECT_GT(tint.a, 0.2f) << "the fan shows";
        EXPECT_LT(tint.a, 0.8f) << "the floor shows through the fan";
        auto* fan = sector->GetComponent<SectorDetect>();
        ASSERT_NE(fan, nullptr);
        ASSERT_NE(fan->material, nullptr) << "given to the renderer at set-up";
        EXPECT_NE(fan->searchColor, fan->normalColor) << "a guard that has seen the assassin reads apart";
    }
}

} // namespace
} // namespace umbra
