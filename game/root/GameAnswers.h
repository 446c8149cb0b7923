#pragma once
// The game's answers to what the play code and the profile ask of the layers above them: the screens
// open and close, the main screen flies gold and flashes hits, a popup announces a reward, and the
// assassin of the loaded level is re-tinted and shown again. GameApp installs them at start-up.
#include "game/gameplay/PlayRequests.h"

class GameAnswers final : public PlayRequests {
public:
    void OpenMainUI() override;
    void CloseAll() override;
    void OpenResult(LevelItem& levelItem) override;
    void OpenReStart() override;
    void ShowGoldAnimation(double gold, const umbra::Vector3& fromWorld,
                           const umbra::Vector3& toWorld) override;
    void ShowHitEffect() override;

    void ShowRewardBox(ItemType type, double value) override;
    void RetintActor() override;
    void ShowRevivedActor() override;
};
