#pragma once
// The advert SDK where there is none: a "video" that plays for a set time and can be closed at any
// moment, rewarding only when it ran to its end. It raises the rewarded-video callbacks in the order the
// mediation SDK does: opened and started when the video appears, ended and rewarded when it has run, and
// closed when the player closes it (so a watched video is rewarded before it is closed). Availability and
// lengths are settings ("advert.videoAvailable", "advert.videoSeconds", "advert.interstitialAvailable",
// "advert.interstitialSeconds"), read when asked, so a run can try "no video available".
// While an advert is on screen the running engine is in the background (Engine::EnterBackground), as a
// phone's game is under the SDK's own screen: focus lost and paused just before opened, so the game's
// time stands still through the video and a reward arrives before any countdown of the game runs out;
// paused false and focus gained just before closed, the SDK's word that its screen has gone.
// This class is the logic alone, advanced by whoever owns the clock; AdvertSimulatorOverlay drives and
// draws it in a running engine.
#include "engine/sdk/AdvertSdk.h"

#include <optional>
#include <string>

namespace umbra {

enum class AdvertKind { Rewarded, Interstitial };

/// The advert on screen.
struct AdvertPlayback {
    AdvertKind kind = AdvertKind::Rewarded;
    std::string placement;
    double lengthSeconds = 0;
    double elapsedSeconds = 0;
    /// False until the first advance after the show request, when the video appears.
    bool opened = false;

    bool Finished() const { return elapsedSeconds >= lengthSeconds; }
    double RemainingSeconds() const { return Finished() ? 0 : lengthSeconds - elapsedSeconds; }
};

/// The banner on screen.
struct BannerState {
    BannerSize size;
    BannerPosition position = BannerPosition::Bottom;
};

class AdvertSimulator final : public AdvertSdk {
public:
    ~AdvertSimulator() override;

    void Init(const std::string& appKey) override;
    /// True once initialised while the availability setting allows it and no advert is on screen.
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(const std::string& placement) override;
    bool IsInterstitialReady() const override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void HideBanner() override;
    /// The video stands still while the application is in the background, except for the background
    /// the advert itself puts the game in.
    void OnApplicationPause(bool paused) override;

    /// Lets time pass for the advert on screen: it appears on the first advance after the request.
    void Advance(double seconds);
    /// The player closes the advert on screen.
    void Close();
    /// The player taps the video itself.
    void Click();

    bool Initialised() const { return initialised_; }
    bool Paused() const { return paused_; }
    const std::optional<AdvertPlayback>& Playback() const { return playback_; }
    const std::optional<BannerState>& Banner() const { return banner_; }

private:
    bool SdkReady(const char* operation) const;
    void Play(AdvertKind kind, const std::string& placement, double lengthSeconds);
    void EnsureDriven();
    void PutGameInBackground(bool background);

    bool initialised_ = false;
    bool paused_ = false;
    bool gameInBackground_ = false;
    bool sendingOwnMoment_ = false;
    bool interstitialLoaded_ = false;
    std::optional<std::string> pendingFailure_;
    std::optional<AdvertPlayback> playback_;
    std::optional<BannerState> banner_;
};

} // namespace umbra
