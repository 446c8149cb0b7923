// Templates and scenes of the wrong shape: each is refused with its file, the object's path and the fault,
// and leaves nothing half-built behind. The files of fuzz/seeds/ that once crashed the game are read here
// as they stand.
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace umbra::test {
namespace {

// Returns the file byte for byte, hence the binary mode. A missing file yields empty text and a
// failed check, but the test goes on, since the fatal ASSERT macros cannot be used in a function
// that returns a value.
std::string Seed(const std::string& name) {
    std::ifstream in(std::string(UMBRA_SOURCE_DIR) + "/fuzz/seeds/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << "missing seed " << name;
    return text.str();
}

// Objects nested `levels` deep, each the only child of the one above.
std::string Nested(int levels) {
    std::string text;
    // For 2 levels this gives {"name": "n", "children": [{"name": "n", "children": []}]}: the
    // innermost object has an empty list. Each level of objects adds two levels of JSON nesting,
    // the object and its list.
    for (int i = 0; i < levels; ++i)
        text += R"({"name": "n", "children": [)";
    for (int i = 0; i < levels; ++i)
        text += "]}";
    return text;
}

struct RefusedTemplate {
    const char* name;
    std::string text;
    // For some rows this is only a piece from the middle of the message, where the text before it
    // is not spelled out.
    std::string logged; // after "<resource>: "
};

class TemplateReadTest : public EngineFixture {
protected:
    // Templates are kept in a scene of their own, so a root count that grows over a refused load
    // betrays a half-built object there.
    size_t TemplateRoots() const { return engine->TemplateScene()->GetRootGameObjects().size(); }
};

TEST_F(TemplateReadTest, TemplatesOfTheWrongShapeAreRefusedWithTheObjectPath) {
    // Paths name an object by its own name once that is known, otherwise by its place counted from
    // 0, so the second child of A is A/children[1], and a nameless top object is (root). Two depth
    // limits are told apart: Nested(60) is 120 levels of JSON, under the 128 allowed for text, so
    // it is the limit of 48 objects that refuses it. A shallower text limit, or a count much above
    // 60, would make that row test the wrong rule.
    const RefusedTemplate cases[] = {
        {"name a number", Seed("template/name-is-a-number.json"),
         "(root): 'name' must be a string, not number"},
        {"children not a list", Seed("template/children-not-a-list.json"),
         "Crate: 'children' must be a list, not number"},
        {"wrong kinds", Seed("template/fields-of-wrong-types.json"),
         "Crate: 'active' must be true or false, not string"},
        {"position not three numbers", R"({"name": "A", "position": [0, "up", 0]})",
         "A: 'position' must be a list of three numbers, not array"},
        {"a child's name a number", R"({"name": "A", "children": [{"name": "B"}, {"name": 7}]})",
         "A/children[1]: 'name' must be a string, not number"},
        {"a child not an object", R"({"name": "A", "children": [{"name": "B", "children": [7]}]})",
         "A/B/children[0]: an object description must be a JSON object, not number"},
        {"a malformed field deep down",
         R"({"name": "A", "children": [{"name": "Eye", "components": [{"type": "HookRecorder", "label": 5}]}]})",
         "A/Eye: field 'label' of HookRecorder is malformed"},
        {"a component not an object", R"({"name": "A", "components": [7]})",
         "A: a component must be a JSON object, not number"},
        {"a component without its type", R"({"name": "A", "components": [{"label": "x"}]})",
         "A: a component needs its \"type\" as a string"},
        {"a template name not a string", R"({"name": "A", "children": [{"template": 3}]})",
         "A/children[0]: 'template' must be a string, not number"},
        {"objects nested too deep", Nested(60), "objects nest deeper than 48 levels"},
        {"text nested too deep", Seed("template/nested-3000-deep.json"),
         "levels deep, more than the 128 allowed"},
        {"not JSON", "{ not json", "cannot be read: it is not valid JSON"},
    };
    int number = 0;
    for (const RefusedTemplate& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh name for every row, so no load can be answered with the result of an earlier
        // one.
        const std::string resource = "Prefab/Case" + std::to_string(++number);
        WriteAsset(resource + ".json", c.text);
        // Counted just before the load, so whatever other templates the scene already holds do not
        // matter.
        const size_t before = TemplateRoots();
        ExpectLoggedError refused(resource);
        log::Capture capture;
        EXPECT_EQ(Resources::LoadTemplate(resource), nullptr);
        // Must stop the test when it fails, because the checks below read the first line.
        ASSERT_FALSE(capture.Lines().empty());
        // A fragment such as "levels deep, more than the 128 allowed" does not directly follow the
        // resource name, so the text may also match without that prefix. The next check then still
        // requires the file to be named.
        EXPECT_TRUE(capture.Contains(resource + ": " + c.logged) || capture.Contains(c.logged))
            << capture.Lines()[0].text;
        EXPECT_NE(capture.Lines()[0].text.find(resource), std::string::npos) << "the file is named";
        EXPECT_EQ(TemplateRoots(), before) << "nothing is left behind";
    }
}

// A template placing itself, directly or through others, would be read until the stack ran out.
TEST_F(TemplateReadTest, TemplatesThatIncludeEachOtherAreRefusedNamingTheCycle) {
    WriteAsset("FuzzTemplate.json", Seed("template/includes-itself.json"));
    WriteAsset("Prefab/A.json", R"({"name": "A", "children": [{"template": "Prefab/B"}]})");
    // The object that closes the cycle has a name of its own, C, so that the message can point to
    // it as B/C.
    WriteAsset("Prefab/B.json", R"({"name": "B", "children": [{"name": "C", "template": "Prefab/A"}]})");
    // Two different lines are due for one cycle: the chain of templates, and the object dropped
    // because of it. Both expectations last to the end of the test and so cover both loads.
    ExpectLoggedError cycles("includes itself");
    ExpectLoggedError leftOut("could not be loaded; the object is left out");
    log::Capture capture;
    EXPECT_EQ(Resources::LoadTemplate("FuzzTemplate"), nullptr) << "its only object is the cycle";
    EXPECT_EQ(capture.Count("Template 'FuzzTemplate' includes itself: FuzzTemplate -> FuzzTemplate"), 1);

    // Loading A places B, and B's child C asks for A, which is still being read. Only C is
    // dropped, so B completes without children and A completes with B.
    const GameObject* a = Resources::LoadTemplate("Prefab/A");
    EXPECT_EQ(capture.Count("Template 'Prefab/A' includes itself: Prefab/A -> Prefab/B -> Prefab/A"), 1);
    // The line names the file that holds the fault and the path inside it, Prefab/B and B/C, not
    // the template the load began with.
    EXPECT_TRUE(
        capture.Contains("Prefab/B: B/C: template 'Prefab/A' could not be loaded; the object is left out"));
    ASSERT_NE(a, nullptr) << "the rest of the tree stands";
    // Checked fatally, because the next line takes child 0.
    ASSERT_EQ(a->GetTransform()->ChildCount(), 1);
    EXPECT_EQ(a->GetTransform()->GetChild(0)->ChildCount(), 0) << "the object closing the cycle is left out";
}

struct RefusedScene {
    const char* name;
    std::string text;
    // Matched anywhere in the log, without the scene's name in front; the closing line with the
    // name is checked on its own.
    std::string logged;
};

TEST_F(TemplateReadTest, ScenesOfTheWrongShapeFailAndKeepTheCurrentScene) {
    const RefusedScene cases[] = {
        {"objects not a list", Seed("scene/objects-not-a-list.json"), "'objects' must be a list, not number"},
        {"name a number", Seed("scene/name-is-a-number.json"), "'name' must be a string, not number"},
        {"an object's name a number", Seed("scene/object-name-is-a-number.json"),
         "(root): 'name' must be a string, not number"},
        {"a placed object's name a number", Seed("scene/placed-object-name-is-a-number.json"),
         "(root): 'name' must be a string, not number"},
        {"a malformed object after sound ones",
         R"({"objects": [{"name": "a"}, {"name": "b", "children": [{"name": "c", "active": 1}]}]})",
         "b/c: 'active' must be true or false, not number"},
        {"nested too deep", Seed("scene/nested-3000-deep.json"), "more than the 128 allowed"},
    };
    int number = 0;
    for (const RefusedScene& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string scene = "Scenes/Case" + std::to_string(++number);
        WriteAsset(scene + ".json", c.text);
        // The list holds just this scene, so index 0 below is always the row's own file.
        engine->SetBuildScenes({scene});
        // Stands for the content of the running scene. A load that cleared the scene before it had
        // read the whole new file would lose this object.
        Ref<GameObject> old = GameObject::Create("old");
        ExpectLoggedError refused(scene);
        log::Capture capture;
        EXPECT_FALSE(engine->LoadScene(0));
        EXPECT_TRUE(old) << "the current scene stays";
        // In the row with sound objects first, "a" is read without fault before "b/c" fails.
        // Finding it would mean objects go live one by one instead of after the whole file is
        // accepted.
        EXPECT_EQ(engine->Find("a"), nullptr) << "no object of a failed scene goes live";
        EXPECT_TRUE(capture.Contains(c.logged)) << (capture.Lines().empty() ? "" : capture.Lines()[0].text);
        EXPECT_TRUE(capture.Contains("Scene '" + scene + "' could not be loaded"));
        engine->Destroy(old.Get());
        // Destruction takes effect at the end of a frame, so one frame must pass before "old" is
        // gone and the next row can make its own.
        Frames(1);
    }
}

} // namespace
} // namespace umbra::test
