#include "game/services/AdsEntity.h"

#include "game/frame/DebugTools.h"
#include "game/services/SDKManager.h"

AdsEntity::AdsEntity(std::string placement, std::function<void()> reward)
    : adTrigger(std::move(placement)), callBack(std::move(reward)) {}

void AdsEntity::OnRewardedVideoAdRewarded(const std::string& /*placement*/) {
    SDKManager::LogEvent(adTrigger + "_Complete", "");
    // The reward may start a new request, which replaces and destroys this one: run a copy, touch
    // nothing afterwards.
    if (std::function<void()> reward = callBack) reward();
}

void AdsEntity::OnRewardedVideoAdClosed() {
    SDKManager::LogEvent(adTrigger + "_Fail", "");
}

void AdsEntity::OnRewardedVideoAdShowFailed(const std::string& error) {
    DebugTools::Log("Rewarded video " + adTrigger + " failed to show: " + error, DebugType::Warning);
    SDKManager::LogEvent(adTrigger + "_Fail", "");
}
