#pragma once
// The advert-mediation SDK as the game sees it: initialised with an app key, rewarded videos per
// placement, interstitials, banners and the application-pause notification. Rewarded-video callbacks go
// to subscribed listeners on the main thread. Android installs the real SDK's binding; elsewhere an
// AdvertSimulator stands in.
#include <memory>
#include <string>
#include <vector>

namespace umbra {

/// Hears a rewarded video's moments; every default does nothing.
class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void OnRewardedVideoAdOpened() {}
    virtual void OnRewardedVideoAdClosed() {}
    virtual void OnRewardedVideoAdStarted() {}
    virtual void OnRewardedVideoAdEnded() {}
    virtual void OnRewardedVideoAdRewarded(const std::string& /*placement*/) {}
    virtual void OnRewardedVideoAdShowFailed(const std::string& /*error*/) {}
    virtual void OnRewardedVideoAdClicked(const std::string& /*placement*/) {}
};

/// A banner's size in density-independent points.
struct BannerSize {
    int width = 320;
    int height = 50;
    /// The SDK's standard banner, 320 by 50.
    static constexpr BannerSize Standard() { return {320, 50}; }
};

enum class BannerPosition { Top, Bottom };

class AdvertSdk {
public:
    virtual ~AdvertSdk() = default;

    /// The process's SDK: the one installed last, else a simulator made on first use.
    static AdvertSdk& Current();
    /// Makes this the process's SDK (the Android glue installs the real one, tests a fresh simulator).
    static void Install(std::unique_ptr<AdvertSdk> sdk);

    /// Starts the SDK with the app's key; the key is a secret and never written to the log.
    virtual void Init(const std::string& appKey) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    /// Shows a rewarded video for the placement; the outcome arrives through the listeners.
    virtual void ShowRewardedVideo(const std::string& placement) = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void LoadInterstitial() = 0;
    /// Shows the loaded interstitial; nothing when none is ready.
    virtual void ShowInterstitial() = 0;
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void HideBanner() = 0;
    /// Tells the SDK the application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) = 0;

    /// Subscribes a listener to the rewarded-video callbacks; subscribing twice has no further effect.
    void AddRewardedVideoListener(RewardedVideoListener* listener);
    /// Unsubscribes a listener; from then on, even within a callback in progress, it hears nothing.
    void RemoveRewardedVideoListener(RewardedVideoListener* listener);
    size_t RewardedVideoListenerCount() const { return listeners_.size(); }

protected:
    /// Calls one callback on every listener subscribed now, skipping those that leave meanwhile.
    template <class Fn> void Raise(Fn&& callback);

private:
    bool IsSubscribed(const RewardedVideoListener* listener) const;
    std::vector<RewardedVideoListener*> listeners_;
};

template <class Fn> void AdvertSdk::Raise(Fn&& callback) {
    const std::vector<RewardedVideoListener*> subscribed = listeners_;
    for (RewardedVideoListener* listener : subscribed)
        if (IsSubscribed(listener)) callback(*listener);
}

} // namespace umbra
