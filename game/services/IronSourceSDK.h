#pragma once
// The game's side of the advert-mediation SDK: it starts the SDK with the app key, keeps the one
// current rewarded-video request, and passes interstitial, banner and pause calls through.
#include "game/frame/EventData.h"
#include "game/frame/SingletonMono.h"
#include "game/services/AdsEntity.h"

#include <functional>
#include <memory>
#include <string>

class IronSourceSDK : public SingletonMono<IronSourceSDK> {
public:
    /// Setting that holds the app key, 8 hexadecimal digits.
    static constexpr const char* kAppKeySetting = "advert.appKey";

    /// The SDK's app key, read from the settings at Init. A secret: never logged.
    std::string YOUR_APP_KEY;
    /// The current rewarded-video request; each new request replaces it.
    std::unique_ptr<AdsEntity> adsEntity;

    /// Hears the application's pause moments, then starts the SDK with the app key (once).
    void Init();
    /// Makes a new request current for the placement and shows its video when one is available.
    void ShowReward(const std::string& aDTrigger, std::function<void()> CallBack);
    bool IsRewardedVideoAvailable() const;
    bool IsInterstitialReady() const;
    void LoadInterstitialVideo();
    /// Shows the loaded interstitial; nothing when none is ready.
    void ShowInsertVideo();
    /// True loads a standard banner at the bottom of the screen; false hides it.
    void ShowBanner(bool isShow);
    /// Passes the pause state the event carries (true: to the background) to the SDK.
    void APPLICATION_PAUSE(const EventData& o);

    void OnDestroy() override;

    /// Whether a key is 8 hexadecimal digits.
    static bool IsValidAppKey(const std::string& key);

private:
    bool initialised_ = false;
};
