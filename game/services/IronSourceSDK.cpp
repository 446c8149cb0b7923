/*
 * Connects the game to the advert SDK: it starts the SDK once with a checked key, passes on
 * application pauses, and forwards requests for videos, interstitials and the banner. At most one
 * rewarded-video request is held at a time, in adsEntity, which is also the listener the SDK calls
 * back. The SDK is given a raw pointer to it, so a request must be unregistered before it is
 * replaced or destroyed.
 */
#include "game/services/IronSourceSDK.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/services/SDKManager.h"

#include <algorithm>
#include <cctype>

UMBRA_COMPONENT(IronSourceSDK) {
    r.Base<umbra::Behaviour>().Field("isDontDestroy", &IronSourceSDK::isDontDestroy);
}

namespace {

// Init and OnDestroy both build their handler here, so the one removed names the same object and
// method as the one added.
EventManager::GameEvent PauseHandler(IronSourceSDK* sdk) {
    return {sdk, &IronSourceSDK::APPLICATION_PAUSE};
}

} // namespace

void IronSourceSDK::Init() {
    if (initialised_) {
        umbra::log::Warning("IronSourceSDK.Init was called again; the SDK is started once");
        return;
    }
    // Set before the key is checked, so a start with a bad key counts too: a second Init neither
    // adds the pause handler again nor retries the key.
    initialised_ = true;
    EventManager::Add(EventNames::APPLICATION_PAUSE, PauseHandler(this));
    YOUR_APP_KEY = umbra::Settings::GetString(kAppKeySetting);
    if (!IsValidAppKey(YOUR_APP_KEY)) {
        // The key itself stays out of the log, even when it is wrong.
        umbra::log::Error(std::string("The advert app key (setting ") + kAppKeySetting +
                          ") is missing or not 8 hexadecimal digits; adverts stay off");
        return;
    }
    umbra::AdvertSdk::Current().Init(YOUR_APP_KEY);
}

void IronSourceSDK::ShowReward(const std::string& aDTrigger, std::function<void()> CallBack) {
    umbra::AdvertSdk& sdk = umbra::AdvertSdk::Current();
    // The old request leaves the SDK's listeners before the assignment below destroys it;
    // otherwise the SDK would keep a pointer to a dead object.
    if (adsEntity) sdk.RemoveRewardedVideoListener(adsEntity.get());
    adsEntity = std::make_unique<AdsEntity>(aDTrigger, std::move(CallBack));
    sdk.AddRewardedVideoListener(adsEntity.get());
    // With no video available the new request stays registered, but no _Show event is logged and
    // no video is started.
    if (!sdk.IsRewardedVideoAvailable()) return;
    SDKManager::LogEvent(aDTrigger + "_Show", "");
    sdk.ShowRewardedVideo(aDTrigger);
}

bool IronSourceSDK::IsRewardedVideoAvailable() const {
    return umbra::AdvertSdk::Current().IsRewardedVideoAvailable();
}

bool IronSourceSDK::IsInterstitialReady() const {
    return umbra::AdvertSdk::Current().IsInterstitialReady();
}

void IronSourceSDK::LoadInterstitialVideo() {
    umbra::AdvertSdk::Current().LoadInterstitial();
}

void IronSourceSDK::ShowInsertVideo() {
    if (IsInterstitialReady()) umbra::AdvertSdk::Current().ShowInterstitial();
}

void IronSourceSDK::ShowBanner(bool isShow) {
    umbra::AdvertSdk& sdk = umbra::AdvertSdk::Current();
    if (isShow)
        sdk.LoadBanner(umbra::BannerSize::Standard(), umbra::BannerPosition::Bottom);
    else
        sdk.HideBanner();
}

void IronSourceSDK::APPLICATION_PAUSE(const EventData& o) {
    umbra::AdvertSdk::Current().OnApplicationPause(o.As<bool>());
}

void IronSourceSDK::OnDestroy() {
    EventManager::Remove(EventNames::APPLICATION_PAUSE, PauseHandler(this));
    // The request is destroyed along with this component, so the SDK has to drop its pointer
    // first.
    if (adsEntity) umbra::AdvertSdk::Current().RemoveRewardedVideoListener(adsEntity.get());
}

// Letters pass in either case. The lambda takes unsigned char because std::isxdigit is undefined
// for negative values, which a plain char can hold.
bool IronSourceSDK::IsValidAppKey(const std::string& key) {
    return key.size() == 8 &&
           std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isxdigit(c); });
}
