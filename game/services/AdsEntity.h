#pragma once
// One rewarded-video request: the placement it was made for and the caller's reward action. While it
// is the current request it hears the advert SDK's callbacks and turns them into analytics events and,
// on the rewarded callback alone, the reward.
#include "engine/sdk/AdvertSdk.h"

#include <functional>
#include <string>

class AdsEntity final : public umbra::RewardedVideoListener {
public:
    AdsEntity(std::string placement, std::function<void()> reward);

    const std::string& AdTrigger() const { return adTrigger; }

    void OnRewardedVideoAdRewarded(const std::string& placement) override;
    void OnRewardedVideoAdClosed() override;
    void OnRewardedVideoAdShowFailed(const std::string& error) override;

    std::string adTrigger;
    /// May be empty.
    std::function<void()> callBack;
};
