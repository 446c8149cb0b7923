/*
 * Sends requests through PopupBoxManager and then reads the views it has opened, pressing their
 * buttons to move on. A request fills a box when that box is free and otherwise waits in the box's
 * queue; the box and the root above it are active or inactive separately, so a filled box can
 * still be out of sight. Views are made on demand, which is why the null checks on them carry
 * meaning. Tips follow a timer instead of a button, so their test counts frames.
 */
#include "engine/audio/AudioDevice.h"
#include "game/frame/GameConfig.h"
#include "game/player/LanguageManager.h"
#include "game/player/PlayerInfo.h"
#include "game/root/GameAnswers.h"
#include "game/screens/LoadSceneUI.h"
#include "game/services/SoundManager.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/format/TableResources.h"
#include "game/ui/popup/PopupBoxManager.h"
#include "game/ui/popup/RewardBox.h"
#include "tests/game/ui/view/ViewFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace umbra::test {
namespace {

class PopupBoxTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        CopyShippedViews();
    }
    /// The run's view manager; each test's engine starts a new one, so it is looked up, never kept.
    static UIManager& Views() { return UIManager::getInstance(); }

    // The event copies the text but keeps only a pointer to the journal, so the journal must
    // outlive every press. Without a journal the event stays empty, and pressing the button must
    // still close the box.
    static PopupBoxData Request(std::string info, double num = 0, std::vector<std::string>* journal = nullptr) {
        PopupBoxData data;
        data.title = "Reward";
        data.info = info;
        data.num = num;
        data.iconName = GameConfig::GoldImage;
        data.btnYesText = "OK";
        if (journal) data.btnYesEvent = [journal, info] { journal->push_back("yes:" + info); };
        return data;
    }
    static bool Shown(const Component* c) { return c->GetGameObject()->ActiveInHierarchy(); }
    // Reads the root's own flag, whereas Shown also needs every ancestor to be active. The root is
    // used without a null check, so call this only after a Show, ShowTip or Close has loaded it.
    bool RootOpen() const { return Views().GetView<PopupBoxRoot>()->GetGameObject()->ActiveSelf(); }
    PopupBoxYesUI* Box() const { return Views().GetView<PopupBoxYesUI>(); }
};

TEST_F(PopupBoxTest, TheConfirmBoxShowsTheRequestAndItsAmountOnlyWhenPositive) {
    // Amounts are written without trailing zeros: 2.5 gives X2.5 and 100 gives X100. The empty
    // caption for 0 is never compared, since the label is hidden then.
    const std::pair<double, const char*> amounts[] = {{0, ""}, {2.5, "X2.5"}, {100, "X100"}};
    for (const auto& [num, caption] : amounts) {
        SCOPED_TRACE(num);
        PopupBoxManager::Show(Request("You earned gold", num));
        PopupBoxYesUI* box = Box();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(Shown(box));
        EXPECT_EQ(box->lblInfo->text, "You earned gold");
        EXPECT_EQ(box->lblTitle->text, "Reward");
        EXPECT_EQ(box->lblBtnYesText->text, "OK");
        EXPECT_EQ(Shown(box->lblNum.Get()), num > 0);
        if (num > 0) {
            EXPECT_EQ(box->lblNum->text, caption);
        }
        // Frees the box for the next amount; otherwise the next request would wait in the queue
        // and the labels would still show this one.
        box->btnYes->Press();
    }
}

TEST_F(PopupBoxTest, TheIconComesFromTheRequestOrByNameFromTheInterfacePictures) {
    PopupBoxManager::Show(Request("named"));
    PopupBoxYesUI* box = Box();
    ASSERT_TRUE(box->picIcon->sprite);
    EXPECT_EQ(box->picIcon->sprite->resourcePath, std::string("Texture/UI/") + GameConfig::GoldImage);
    EXPECT_TRUE(Shown(box->picIcon.Get()));
    EXPECT_FALSE(Shown(box->picRawIcon.Get()));
    box->btnYes->Press();

    PopupBoxData raw = Request("raw");
    raw.isRawIcon = true;
    // Borrows the texture of the icon just loaded, so the raw picture is a real one and can be
    // compared by identity.
    raw.rawIcon = box->picIcon->sprite->texture;
    PopupBoxManager::Show(raw);
    EXPECT_FALSE(Shown(box->picIcon.Get()));
    EXPECT_TRUE(Shown(box->picRawIcon.Get()));
    EXPECT_EQ(box->picRawIcon->texture, raw.rawIcon);
}

TEST_F(PopupBoxTest, RequestsMadeBackToBackAreShownOneAfterAnother) {
    std::vector<std::string> journal;
    PopupBoxManager::Show(Request("first", 0, &journal));
    PopupBoxManager::Show(Request("second", 0, &journal));
    PopupBoxYesUI* box = Box();
    EXPECT_EQ(box->lblInfo->text, "first");
    // The request on display is not counted in the queue, so two calls leave one waiting.
    EXPECT_EQ(box->listQueue.size(), 1u);
    EXPECT_GT(Views().GetView<PopupBoxRoot>()->Canvas->sortingOrder, 0);

    box->btnYes->Press();
    EXPECT_EQ(journal, std::vector<std::string>{"yes:first"});
    // The box takes up the waiting request at once, but the root closes with the box, so the request
    // waits out of sight until the next notice opens the root again.
    EXPECT_EQ(box->lblInfo->text, "second");
    EXPECT_TRUE(box->isShowing);
    EXPECT_TRUE(box->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(RootOpen());
    PopupBoxManager::Show(Request("third", 0, &journal));
    EXPECT_TRUE(RootOpen());
    EXPECT_EQ(box->lblInfo->text, "second");
    // This press answers the second request, which the third call brought back into sight. The
    // third then leaves the queue and fills the box.
    box->btnYes->Press();
    EXPECT_EQ(journal, (std::vector<std::string>{"yes:first", "yes:second"}));
    EXPECT_EQ(box->lblInfo->text, "third");
    EXPECT_TRUE(box->listQueue.empty());
}

TEST_F(PopupBoxTest, TheRootIsOrderedAboveTheOpenViewsOnEveryShow) {
    PopupBoxManager::Show(Request("one"));
    Box()->btnYes->Press();
    // Opened after the root got its first order, so that order is out of date; the next Show has
    // to work it out again to end one step above the max layer.
    Views().Open<LoadSceneUI>(); // a max-layer view
    PopupBoxManager::Show(Request("two"));
    EXPECT_EQ(Views().GetView<PopupBoxRoot>()->Canvas->sortingOrder,
              UIManager::MaxLayerOrder + UIManager::OrderStep);
}

TEST_F(PopupBoxTest, TheChoiceBoxClosesBeforeItsSecondEventAndFollowsTheLatestRequest) {
    std::vector<std::string> journal;
    auto choice = [&](const std::string& tag) {
        PopupBoxData data = Request(tag, 0, &journal);
        data.PopupBoxType = PopupBoxType::YesOrNo;
        data.btnNoText = "No " + tag;
        // Notes the root's state at the moment the event runs, which is how the journal proves
        // that closing comes first.
        data.btnNoEvent = [&journal, this, tag] {
            journal.push_back("no:" + tag + (RootOpen() ? " (root open)" : " (root closed)"));
        };
        return data;
    };
    PopupBoxManager::Show(choice("a"));
    PopupBoxManager::Show(choice("b"));
    PopupBoxYesOrNoUI* box = Views().GetView<PopupBoxYesOrNoUI>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Box(), nullptr) << "the confirm box is made only when a confirm request comes";
    // The text of the second request waits its turn, while its button caption and event take
    // effect at once. Pressing No therefore runs the event of b while the text still reads a, and
    // only then does the text move on to b.
    EXPECT_EQ(box->lblInfo->text, "a");
    EXPECT_EQ(box->lblBtnNoText->text, "No b");
    box->btnNo->Press();
    EXPECT_EQ(journal, std::vector<std::string>{"no:b (root closed)"});
    EXPECT_EQ(box->lblInfo->text, "b");
}

TEST_F(PopupBoxTest, ATipHidesItselfAndTheRootTwoSecondsAfterTheLatestCall) {
    PopupBoxManager::ShowTip("first");
    Frames(75); // 1.5 s
    PopupBoxManager::ShowTip("second");
    PopupBoxTipUI* tip = Views().GetView<PopupBoxTipUI>();
    EXPECT_EQ(tip->lblText->text, "second");
    // At 0.02 s a frame this is 1.96 s after the second call and 3.46 s after the first, so a
    // timer left over from the first tip would already have hidden it. Four more frames make 2.04
    // s, just past the limit.
    Frames(98);
    EXPECT_TRUE(tip->GetGameObject()->ActiveSelf()) << "the first tip's time no longer counts";
    EXPECT_TRUE(RootOpen());
    Frames(4);
    EXPECT_FALSE(tip->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(RootOpen());
}

TEST_F(PopupBoxTest, ClosingABoxNeverMadeOnlyLoadsAndHidesTheRoot) {
    PopupBoxManager::Close(PopupBoxType::Yes);
    ASSERT_NE(Views().GetView<PopupBoxRoot>(), nullptr);
    EXPECT_FALSE(RootOpen());
    EXPECT_EQ(Box(), nullptr);
    // The one view is the root; no box was made merely to be closed.
    EXPECT_EQ(Views().listView.size(), 1u);
}

TEST_F(PopupBoxTest, ARequestOfAnUnknownTypeIsIgnored) {
    PopupBoxData data = Request("odd");
    data.PopupBoxType = static_cast<PopupBoxType>(7);
    PopupBoxManager::Show(data);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(Views().GetView<PopupBoxYesOrNoUI>(), nullptr);
}

TEST_F(PopupBoxTest, AShownGoldRewardAnnouncesItselfInTheConfirmBox) {
    LocalModels::SetResourceRoot(UMBRA_ASSET_DIR);
    LanguageManager::SetNormalLanguage();
    DataModuleManger::getInstance().RegisterDataModule();
    PlayerInfo& player = PlayerInfo::getInstance();
    player.Init();
    PlayRequests::Install(std::make_shared<GameAnswers>());
    // The last argument decides whether the reward is announced. The 250 opens the box, and the
    // 100 is sent while that box is still up, so an unwanted announcement would be found in its
    // queue.
    player.SendReward(ItemType::Gold, 250, true);
    player.SendReward(ItemType::Gold, 100, false);
    PopupBoxYesUI* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Shown(box));
    EXPECT_EQ(box->lblInfo->text, RewardBox::Data(ItemType::Gold, 250)->info);
    // Comparing with RewardBox alone would also pass if both texts lacked the amount. The amount
    // stands in the text, so the separate number label stays hidden.
    EXPECT_NE(box->lblInfo->text.find("250"), std::string::npos);
    EXPECT_FALSE(Shown(box->lblNum.Get()));
    EXPECT_EQ(box->picIcon->sprite->resourcePath, std::string("Texture/UI/") + GameConfig::GoldImage);
    EXPECT_TRUE(box->listQueue.empty()) << "a reward without its box queues nothing";
}

TEST_F(PopupBoxTest, EveryBoundButtonPlaysTheClickBeforeItsAction) {
    // SDL picks its audio driver when audio starts, so the hint must come before Open. The dummy
    // driver needs no sound hardware.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_TRUE(AudioDevice::Open());
    SoundManager::getInstance().Init();
    bool clickedFirst = false;
    PopupBoxData data = Request("sound");
    // Records whether a sound source already exists when the action runs, which shows the click
    // came first.
    data.btnYesEvent = [&] { clickedFirst = SoundManager::getInstance().GetSoundSource() != nullptr; };
    PopupBoxManager::Show(data);
    Box()->btnYes->Press();
    EXPECT_TRUE(clickedFirst);
}

} // namespace
} // namespace umbra::test
