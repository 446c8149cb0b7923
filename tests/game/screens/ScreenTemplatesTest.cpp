// A screen whose template lacks its named children says which ones in the log and still opens, shows and
// closes without them.
#include "engine/core/Log.h"
#include "game/screens/GameResultUI.h"
#include "game/screens/OffLineUI.h"
#include "game/screens/ReStartUI.h"
#include "game/screens/SkinUI.h"
#include "game/screens/TaskUI.h"
#include "tests/game/ui/view/ViewFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace umbra::test {
namespace {

// One case of the test: the view name the bare template is written under, the call that opens that
// view, and the children whose absence has to be logged.
struct Screen {
    const char* viewClass;
    std::function<UIBase*()> open;
    std::vector<const char*> children;
};

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens = {
        {"GameResultUI",
         [] {
             GameResultUI* view = UIManager::getInstance().Open<GameResultUI>();
             // Show gets no level here and logs this error, so it is expected just for the
             // lambda's own scope. The outer "no usable child" expectation would not cover it.
             ExpectLoggedError noLevel("there is no won level to show");
             if (view) view->Show(nullptr);
             return view;
         },
         {"lblLevel", "lblGold", "btnVideo", "btnCollect", "lblMupile", "PicDouble"}},
        {"ReStartUI",
         [] { return UIManager::getInstance().Open<ReStartUI>(); },
         {"btnVideo", "btnQuit", "picSliderValue"}},
        {"OffLineUI",
         [] { return UIManager::getInstance().Open<OffLineUI>(); },
         {"lblOffLineValue", "btnCollect", "btnVideo", "lblMultiple"}},
        {"SkinUI",
         [] { return UIManager::getInstance().Open<SkinUI>(); },
         {"Content", "btnRandom", "btnGetGold", "btnBack", "lblCost", "lblAddGold"}},
        {"TaskUI", [] { return UIManager::getInstance().Open<TaskUI>(); }, {"Content", "btnBack"}},
    };
    return screens;
}

using ScreenTemplatesTest = ViewFixture;

TEST_F(ScreenTemplatesTest, AChildMissingFromATemplateIsNamedInTheLogAndTheScreenStillWorks) {
    for (const Screen& screen : Screens()) {
        SCOPED_TRACE(screen.viewClass);
        // The bare template has to be written before open() runs, because opening is what reads
        // it.
        WriteView(screen.viewClass);
        ExpectLoggedError missing("no usable child");
        // Capturing starts before open(), so that what the screen logs while it looks up its
        // children is included.
        log::Capture log;
        UIBase* view = screen.open();
        ASSERT_NE(view, nullptr);
        // The closing quote is part of the searched text, so a longer child name that merely
        // starts the same does not count as a match.
        for (const char* child : screen.children)
            EXPECT_TRUE(log.Contains(std::string("no usable child '") + child + "'")) << child;
        Frames(2);
        view->Show(false);
        EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
    }
}

} // namespace
} // namespace umbra::test
