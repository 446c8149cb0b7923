// The tutorial steps of the level with id 1: a scripted walk over three waypoints past two inert guard
// figures, the first and the third arrival counting as kills.
#include "engine/core/Log.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayRequests.h"
#include "game/gameplay/GuidePlayerControl.h"
#include "game/gameplay/LevelItem.h"
#include "game/gameplay/SectorDetect.h"
#include "game/services/SoundManager.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/EnemyDataModule.h"

namespace {

constexpr int32_t TutorialGuardId = 1;

// Null when the enemy table is not there; InitGuideSectors tests for that, and PayFor turns it
// into a pay of 0.
std::shared_ptr<EnemyDataItem> TutorialGuardData() {
    auto enemies = DataModuleManger::GetDataModule<EnemyDataModule>();
    return enemies ? enemies->GetData(TutorialGuardId) : nullptr;
}

// Gives null at whichever link is missing, so FindGuideObjects can look everything up first and
// test the results once at its end.
template <class T> T* ComponentAt(umbra::Transform* root, std::string_view path) {
    umbra::Transform* found = root ? root->Find(path) : nullptr;
    return found ? found->GetGameObject()->GetComponent<T>() : nullptr;
}

} // namespace

void LevelItem::InitGuide() {
    // Has to come first, as the steps below use the found objects without testing them. Stopping
    // here adds no waypoints, so on a fresh level GuideMove refuses to walk and logs an error.
    if (!FindGuideObjects()) {
        umbra::log::Error("LevelItem: the tutorial level \"" + GetGameObject()->Name() +
                          "\" lacks its waypoints, figures, sectors or tutorial character");
        return;
    }
    // The order of the children is the order of the waypoints that GuideIndex selects. A child
    // without an "end" is skipped, which moves the later ones down by one index.
    for (umbra::Transform* step : playerPath->Children())
        if (umbra::Transform* end = step->Find("end")) listPlayerPath.push_back(end->Position());
    if (umbra::Transform* end = enemyPath->Find("end")) enemyEndPoint = end->Position();
    GuidePlayer->Init(PlayerBirthPoint->Position());
    InitGuideSectors();
    CameraFollow::Instance()->Init(GuidePlayer->GetTransform(), LeftBottom.Get(), RightTop.Get(),
                                   Plane.Get());
}

bool LevelItem::FindGuideObjects() {
    umbra::Transform* root = GetTransform();
    playerPath = root->Find("Point/PlayerPath");
    enemyPath = root->Find("Point/EnemyPath");
    GuidePlayer = ComponentAt<GuidePlayerControl>(PlayerBirthPoint.Get(), "GuidePlayer");
    // The figures are taken by position but the sectors by name under the same parent, so the
    // figures must be its first two children. With fewer than two children the array stays as it
    // was, which on a fresh level fails the test below.
    if (EnemyParent && EnemyParent->ChildCount() >= 2)
        GuideEnemyArray = {EnemyParent->GetChild(0), EnemyParent->GetChild(1)};
    sectorDetect = {ComponentAt<SectorDetect>(EnemyParent.Get(), "Enemy1SectorDetect"),
                    ComponentAt<SectorDetect>(EnemyParent.Get(), "Enemy2SectorDetect")};
    return playerPath && enemyPath && GuidePlayer && GuideEnemyArray[0] && GuideEnemyArray[1] &&
           sectorDetect[0] && sectorDetect[1];
}

void LevelItem::InitGuideSectors() {
    std::shared_ptr<EnemyDataItem> guard = TutorialGuardData();
    // Without the row the sectors stay uninitialised, but InitGuide still goes on to set up the
    // camera.
    if (!guard) {
        umbra::log::Error("LevelItem: no guard row with id 1 for the tutorial's vision sectors");
        return;
    }
    for (size_t i = 0; i < sectorDetect.size(); ++i) {
        sectorDetect[i]->Init(*guard, GuideEnemyArray[i].Get());
        sectorDetect[i]->SetColor(EnemyState::Normal);
    }
}

void LevelItem::GuideMove(std::function<void()> guideComplete) {
    GuideComplete = std::move(guideComplete);
    size_t index = static_cast<size_t>(GameManager::Instance()->GuideIndex);
    // The cast turns a negative GuideIndex into a huge number, so this one comparison catches both
    // ends of the range.
    if (!GuidePlayer || index >= listPlayerPath.size()) {
        umbra::log::Error("LevelItem::GuideMove: no tutorial waypoint " + std::to_string(index));
        return;
    }
    // The arrival callback runs later, so it captures a reference it can test instead of a bare
    // this.
    umbra::Ref<LevelItem> self = this;
    GuidePlayer->Move(listPlayerPath[index], [self] {
        if (self) self->MoveComplete();
    });
}

void LevelItem::MoveComplete() {
    // Index 1 falls to the default: that arrival kills nothing and only reports back through
    // GuideComplete.
    switch (GameManager::Instance()->GuideIndex) {
    case 0:
        HideGuideFigure(0);
        OnGuideEnemyDie();
        break;
    case 2:
        HideGuideFigure(1);
        OnGuideEnemyDie();
        isComplete = true;
        GameManager::Instance()->ChangeState(GameState::End);
        break;
    default:
        break;
    }
    // Called through a local copy, because the callback may start the next GuideMove, which
    // overwrites GuideComplete; replacing a std::function while it runs would destroy the code
    // being executed.
    if (std::function<void()> complete = GuideComplete) complete();
}

void LevelItem::HideGuideFigure(size_t index) {
    if (GuideEnemyArray[index]) GuideEnemyArray[index]->GetGameObject()->SetActive(false);
}

// Adds gold but leaves triggerCount and listEnemy alone, so the tutorial's win comes from
// MoveComplete and not from an emptied list.
void LevelItem::OnGuideEnemyDie() {
    std::shared_ptr<EnemyDataItem> guard = TutorialGuardData();
    double gold = PayFor(guard.get());
    rewardGold += gold;
    // Index 0 gives figure 0 and index 2 gives figure 1, the same pairing MoveComplete uses when
    // it hides the figures.
    size_t k = GameManager::Instance()->GuideIndex == 0 ? 0 : 1;
    if (sectorDetect[k]) sectorDetect[k]->GetGameObject()->SetActive(false);
    // The coins go to the character the player is watching walk the route; the real assassin waits
    // hidden at the start point.
    if (GuideEnemyArray[k] && GuidePlayer)
        PlayRequests::Get().ShowGoldAnimation(gold, GuideEnemyArray[k]->Position(),
                                     GuidePlayer->GetTransform()->Position());
    SoundManager& sound = SoundManager::getInstance();
    sound.PlaySound(SoundName::KillEnemy);
    sound.PlaySound(SoundName::Die);
    sound.Vibrate();
}
