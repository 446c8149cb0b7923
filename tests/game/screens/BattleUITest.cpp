/*
 * Reads a view from a JSON template and instantiates it, then checks that the copy has the right
 * component, setting and child index.
 */
#include "engine/core/TemplateIO.h"
#include "game/screens/BattleUI.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace umbra::test {
namespace {

class BattleUITest : public GameFixture {};

TEST_F(BattleUITest, ATemplateMakesItAViewThatIndexesItsChildren) {
    nlohmann::json description = R"({"name": "BattleUI", "components": [{"type": "BattleUI", "isMaxLayer": true}],
                                      "children": [{"name": "lblKills"}]})"_json;
    GameObject* original = templates::Read(description, engine->TemplateScene(), "battle view");
    ASSERT_NE(original, nullptr);
    GameObject* object = engine->Instantiate(original);
    // Fetched by its base type and then cast, so the lookup through UIBase is tested too.
    UIBase* view = object->GetComponent<UIBase>();
    ASSERT_NE(dynamic_cast<BattleUI*>(view), nullptr);
    EXPECT_TRUE(view->isMaxLayer);
    EXPECT_NE(view->GetChildElement<Transform>("lblKills"), nullptr);
}

} // namespace
} // namespace umbra::test
