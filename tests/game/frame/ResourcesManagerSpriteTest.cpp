/*
 * Checks picture lookup by short name through the shared resource cache: which folder answers,
 * what a repeated request returns, and what happens when another kind of resource holds the name.
 * SetUp writes three small pictures and one template, and the single test queries them in a fixed
 * order, because earlier lookups fill the cache that later ones meet.
 */
#include "game/frame/ResourcesManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <string>

namespace umbra::test {
namespace {

class ResourcesManagerSpriteTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        WritePicture("Texture/UI/Coin");
        WritePicture("Texture/Hero");
        // Shares its short name with the picture above, so the returned path tells which of the
        // two folders answered.
        WritePicture("Texture/UI/Hero");
        WriteAsset("Prefab/Effect/Spark.json", R"({"name": "Spark"})");
    }
    void WritePicture(const std::string& resourcePath) {
        WriteAsset(resourcePath + ".svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4">)"
                                          R"(<rect width="8" height="4" fill="#F2B33D"/></svg>)");
    }
    static std::string PathOf(const std::shared_ptr<Sprite>& sprite) {
        return sprite ? sprite->resourcePath : "none";
    }
};

TEST_F(ResourcesManagerSpriteTest, PicturesComeFromTheirFolderOnceByNameAndNeverAsAnotherKind) {
    struct Case {
        const char* name;
        bool isUI;
        const char* expected;
    };
    // Row order matters: were the two Hero rows swapped, the interface picture would be cached
    // first and both would give Texture/UI/Hero.
    const Case cases[] = {
        {"Coin", true, "Texture/UI/Coin"},  {"Hero", false, "Texture/Hero"},
        {"Hero", true, "Texture/Hero"}, // the name is cached, whatever the folder now asked
        {"Coin", false, "Texture/UI/Coin"}, {"Spark", true, "none"}, // a template's name
        {"Missing", true, "none"},
    };
    // Puts the name Spark in the cache as a template before the table asks for it as a picture.
    ASSERT_NE(ResourcesManager::Load<GameObject>("Spark", GameConfig::EffectPath), nullptr);
    ExpectLoggedError missing("Picture 'Texture/UI/Missing' not found");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.isUI ? " (interface)" : ""));
        EXPECT_EQ(PathOf(ResourcesManager::GetSprite(c.name, c.isUI)), c.expected);
    }
    EXPECT_EQ(ResourcesManager::GetSprite("Coin", true), ResourcesManager::GetSprite("Coin", true))
        << "one picture shared by every image that shows it";
    EXPECT_EQ(ResourcesManager::Load<GameObject>("Coin", GameConfig::EffectPath), nullptr)
        << "a picture is not a template";
    EXPECT_EQ(ResourcesManager::GetSprite("Coin", true)->rect.width, 8);
}

} // namespace
} // namespace umbra::test
