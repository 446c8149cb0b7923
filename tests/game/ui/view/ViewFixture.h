#pragma once
// A running game with an interface root handed to the view manager, and helpers that write small view
// templates into the packaged tree.
#include "game/ui/view/UIManager.h"
#include "tests/support/GameFixture.h"

#include <filesystem>
#include <string>

namespace umbra::test {

class ViewFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        uiRoot = engine->CreateGameObject("UIRoot")->GetTransform();
        UIManager::getInstance().SetUIRoot(uiRoot);
    }

    /// Writes the template of a view class: a root canvas (unless withCanvas is false) carrying the view
    /// behaviour, with the given JSON children.
    void WriteView(const std::string& viewClass, const std::string& children = "[]", bool withCanvas = true,
                   const std::string& objectName = "", bool maxLayer = false) {
        std::string canvas = withCanvas ? R"({"type": "Canvas"},)" : "";
        WriteAsset("Prefab/UI/View/" + viewClass + ".json",
                   R"({"name": ")" + (objectName.empty() ? viewClass : objectName) + R"(", "components": [
                       {"type": "RectTransform"},)" + canvas + R"({"type": ")" + viewClass +
                       R"(", "isMaxLayer": )" + (maxLayer ? "true" : "false") + R"(}],
                       "children": )" + children + "}");
    }

    /// Copies the shipped view templates, interface pictures and the sounds their buttons play into the
    /// test's packaged tree.
    void CopyShippedViews() { CopyPackaged({"Prefab/UI/View", "Texture/UI", "Sound"}); }

    Transform* uiRoot = nullptr;
};

} // namespace umbra::test
