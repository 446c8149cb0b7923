/*
 * Plays a pretend advert as a small state machine. A show request only records a playback or a
 * pending failure and hooks the simulator to the overlay, whose frames then call Advance. The
 * first Advance opens the advert, later ones add time until it has run, and it then stays until
 * Close removes it. Listeners are called from Advance, Close and Click, not from within a show
 * request.
 */
#include "engine/sdk/AdvertSimulator.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/sdk/AdvertSimulatorOverlay.h"

namespace umbra {
namespace {

// A simulated advert runs for a moment at least and never holds the game for more than an hour.
double LengthSetting(const char* key, double fallback) {
    // The lower bound keeps the length above zero, since the overlay divides by it for the
    // progress bar.
    return Settings::GetDouble(key, fallback, 0.01, 3600);
}

} // namespace

AdvertSimulator::~AdvertSimulator() {
    if (!Engine::Exists()) return;
    PutGameInBackground(false);
    // An overlay that has since moved on to another simulator keeps that one; only a pointer to
    // this object has to go.
    if (auto* overlay = Engine::Current().FindService<AdvertSimulatorOverlay>();
        overlay && overlay->Driven() == this)
        overlay->Drive(nullptr);
}

void AdvertSimulator::Init(const std::string& appKey) {
    if (initialised_) {
        log::Warning("Advert SDK: already initialised; the second initialisation is ignored");
        return;
    }
    // The flag stays false here, so a later call with a key can still initialise the SDK.
    if (appKey.empty()) {
        log::Error("Advert SDK: no app key was given; adverts stay off");
        return;
    }
    initialised_ = true;
    log::Info("Advert SDK: simulator initialised");
    EnsureDriven();
}

bool AdvertSimulator::IsRewardedVideoAvailable() const {
    return initialised_ && !playback_ && Settings::GetBool("advert.videoAvailable", true);
}

void AdvertSimulator::ShowRewardedVideo(const std::string& placement) {
    if (!SdkReady("show a rewarded video")) return;
    if (!IsRewardedVideoAvailable()) {
        // The real SDK answers a show without a video through the show-failed callback, never at once.
        pendingFailure_ = playback_ ? "An advert is already showing" : "No ads to show";
        // Without a driver no Advance would come to deliver the failure. A second refused request
        // before that Advance replaces the text, so both end in one callback.
        EnsureDriven();
        return;
    }
    Play(AdvertKind::Rewarded, placement, LengthSetting("advert.videoSeconds", 5));
}

bool AdvertSimulator::IsInterstitialReady() const {
    return interstitialLoaded_ && !playback_;
}

void AdvertSimulator::LoadInterstitial() {
    if (!SdkReady("load an interstitial")) return;
    // The setting counts at load time: changing it later does not touch a loaded interstitial, but
    // loading again while it is off discards one.
    interstitialLoaded_ = Settings::GetBool("advert.interstitialAvailable", true);
}

void AdvertSimulator::ShowInterstitial() {
    if (!SdkReady("show an interstitial") || !IsInterstitialReady()) return;
    interstitialLoaded_ = false;
    Play(AdvertKind::Interstitial, "Interstitial", LengthSetting("advert.interstitialSeconds", 3));
}

void AdvertSimulator::LoadBanner(BannerSize size, BannerPosition position) {
    if (!SdkReady("load a banner")) return;
    banner_ = BannerState{size, position};
    EnsureDriven();
}

void AdvertSimulator::HideBanner() {
    banner_.reset();
}

void AdvertSimulator::OnApplicationPause(bool paused) {
    if (!sendingOwnMoment_) paused_ = paused;
}

void AdvertSimulator::Advance(double seconds) {
    if (pendingFailure_) {
        // Emptied before the callbacks, so a listener that asks again at once and is refused
        // leaves a new failure for the next Advance. This step stands before the pause check, so a
        // failure arrives even while paused.
        const std::string error = *std::exchange(pendingFailure_, std::nullopt);
        Raise([&](RewardedVideoListener& l) { l.OnRewardedVideoAdShowFailed(error); });
    }
    if (!playback_ || paused_) return;
    const bool rewarded = playback_->kind == AdvertKind::Rewarded;
    if (!playback_->opened) {
        playback_->opened = true;
        PutGameInBackground(true);
        if (rewarded) {
            Raise([](RewardedVideoListener& l) { l.OnRewardedVideoAdOpened(); });
            Raise([](RewardedVideoListener& l) { l.OnRewardedVideoAdStarted(); });
        }
        // The opening call adds no time: with a length of 5 and calls of 1 second, the first opens
        // the video and the sixth ends and rewards it.
        return;
    }
    // Stops a finished video from being rewarded again while it waits to be closed.
    if (playback_->Finished()) return;
    playback_->elapsedSeconds += std::max(0.0, seconds);
    if (!playback_->Finished() || !rewarded) return;
    // Copied because a listener may close the advert in the ended callback, which destroys the
    // playback.
    const std::string placement = playback_->placement;
    Raise([](RewardedVideoListener& l) { l.OnRewardedVideoAdEnded(); });
    Raise([&](RewardedVideoListener& l) { l.OnRewardedVideoAdRewarded(placement); });
}

void AdvertSimulator::Close() {
    if (!playback_ || !playback_->opened) return;
    const bool rewarded = playback_->kind == AdvertKind::Rewarded;
    // Cleared before the callbacks, so a listener can already show the next video when it hears of
    // the closing.
    playback_.reset();
    PutGameInBackground(false);
    if (rewarded) Raise([](RewardedVideoListener& l) { l.OnRewardedVideoAdClosed(); });
}

void AdvertSimulator::Click() {
    if (!playback_ || !playback_->opened || playback_->kind != AdvertKind::Rewarded) return;
    const std::string placement = playback_->placement;
    Raise([&](RewardedVideoListener& l) { l.OnRewardedVideoAdClicked(placement); });
}

bool AdvertSimulator::SdkReady(const char* operation) const {
    if (!initialised_)
        log::Error(std::string("Advert SDK: asked to ") + operation + " before initialisation");
    return initialised_;
}

void AdvertSimulator::Play(AdvertKind kind, const std::string& placement, double lengthSeconds) {
    playback_ = AdvertPlayback{kind, placement, lengthSeconds, 0, false};
    log::Info("Advert SDK: showing " +
              std::string(kind == AdvertKind::Rewarded ? "a rewarded video" : "an interstitial") + " for " +
              placement);
    EnsureDriven();
}

void AdvertSimulator::EnsureDriven() {
    // Without an engine the owner of the simulator has to call Advance itself.
    if (Engine::Exists()) Engine::Current().Service<AdvertSimulatorOverlay>().Drive(this);
}

void AdvertSimulator::PutGameInBackground(bool background) {
    // Only a change reaches the engine, so the destructor may ask for the foreground even when no
    // advert was open.
    if (!Engine::Exists() || gameInBackground_ == background) return;
    gameInBackground_ = background;
    // The game hands the pause it hears on to the SDK; this one must not stop the video that caused it.
    sendingOwnMoment_ = true;
    if (background)
        Engine::Current().EnterBackground();
    else
        Engine::Current().ReturnToForeground();
    sendingOwnMoment_ = false;
}

} // namespace umbra
