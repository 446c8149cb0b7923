#pragma once
// A running game for the meta screens: the shipped view, list-entry and effect templates and interface
// pictures, character, mission and text tables built per test, the profile started on them, and the
// advert simulator and bridge recorder of the services tests (videos last one second).
#include "game/frame/EventManager.h"
#include "game/player/LanguageManager.h"
#include "game/player/PlayerInfo.h"
#include "game/tables/ActorDataModule.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/LanguageDataModule.h"
#include "game/tables/TaskDataModule.h"
#include "game/ui/view/UIManager.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/game/tables/TableFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace umbra::test {

class ScreenFixture : public ServicesFixture {
protected:
    static constexpr int kSkinPictures = 9;

    void SetUp() override {
        ServicesFixture::SetUp();
        IronSourceSDK::Instance()->Init();
        UIManager::getInstance().SetUIRoot(engine->CreateGameObject("UIRoot")->GetTransform());
        CopyPackaged({"Prefab/UI", "Prefab/Effect", "Texture/UI", "Sound"});
        // The character rows built per test name their pictures "skin<id>".
        for (int id = 1; id <= kSkinPictures; ++id)
            std::filesystem::copy_file(assets / "Texture/UI/U_P_skin01.svg",
                                       assets / ("Texture/UI/skin" + std::to_string(id) + ".svg"));
        LanguageManager::SetNormalLanguage();
        tables.Put("Language_Config", LanguageConfig());
        tables.Put("Language_Item", TextTable(TextRows()));
    }

    /// The profile's texts and those the screens ask for.
    static std::vector<TextRow> TextRows() {
        std::vector<TextRow> rows = ProfileTextRows();
        rows.insert(rows.end(), {{1050, "All unlocked"},
                                 {2001, "Kill 3 guards"},
                                 {2002, "Win 2 levels"},
                                 {2003, "Watch a video"},
                                 {2004, "Watch 2 videos"},
                                 {2005, "Win a level"}});
        return rows;
    }

    /// Builds the modules from the tables and the store as they are now and starts the profile on them,
    /// as start-up does.
    PlayerInfo& Start() {
        RegisterProfileModules();
        PlayerInfo& player = PlayerInfo::getInstance();
        player.Init();
        return player;
    }

    static void SetGold(double gold) { PlayerInfo::Cost(ItemType::Gold, gold, true); }
    static double Gold() { return PlayerInfo::GetItemType(ItemType::Gold, 0); }
    static bool Shown(const Component* c) { return c && c->GetGameObject()->ActiveInHierarchy(); }
    static bool Shown(const GameObject* o) { return o && o->ActiveInHierarchy(); }
    /// The interface picture an image shows, by its name; empty for none.
    static std::string PictureOf(const Image* image) {
        if (!image || !image->sprite) return "";
        return std::filesystem::path(image->sprite->resourcePath).filename().string();
    }

    ScopedTableFiles tables;
};

} // namespace umbra::test
