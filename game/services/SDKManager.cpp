/*
 * Turns the game's advert and analytics requests into calls on two SDK wrappers: adverts go to
 * IronSourceSDK, events to UMengSdk. It keeps no state; both LogEvent forms end in the same
 * single-text call, and a trigger's name serves as advert placement and as the stem of its click
 * event.
 */
#include "game/services/SDKManager.h"

#include "game/services/IronSourceSDK.h"
#include "game/services/UMengSdk.h"

void SDKManager::ShowVideo(ADTrigger aDTrigger, std::function<void()> VideoCallBack) {
    const std::string name = GetTriggerName(aDTrigger);
    // The click is logged before the video is requested, so it counts requests, not videos shown;
    // GameResult logs "GameResult_Click".
    LogEvent(name + "_Click", "");
    IronSourceSDK::Instance()->ShowReward(name, [VideoCallBack = std::move(VideoCallBack)] {
        if (VideoCallBack) VideoCallBack();
    });
}

void SDKManager::LogEvent(const std::string& pointName, const std::string& value) {
    UMengSdk::GetInstance()->UMLogEvent(pointName, value);
}

void SDKManager::LogEvent(const std::string& pointName, const std::vector<LogEventParams>& value) {
    LogEvent(pointName, FlattenParams(value));
}

std::string SDKManager::GetTriggerName(ADTrigger aDTrigger) {
    switch (aDTrigger) {
    case ADTrigger::InsertVideo:
        return "InsertVideo";
    case ADTrigger::GameResult:
        return "GameResult";
    case ADTrigger::ReStartGame:
        return "ReStartGame";
    case ADTrigger::Task:
        return "Task";
    case ADTrigger::SkinGetGold:
        return "SkinGetGold";
    case ADTrigger::OffLine:
        return "OffLine";
    }
    // Reached only by a number cast to ADTrigger that matches no case above.
    return std::to_string(static_cast<int32_t>(aDTrigger));
}

// The pairs (a, 1) and (b, 2) give "Param-1: Key = a,Value = 1Param-2: Key = b,Value = 2". An
// empty list gives empty text.
std::string SDKManager::FlattenParams(const std::vector<LogEventParams>& value) {
    std::string text;
    for (size_t i = 0; i < value.size(); ++i)
        text +=
            "Param-" + std::to_string(i + 1) + ": Key = " + value[i].Key() + ",Value = " + value[i].Value();
    return text;
}

void SDKManager::LoadInsertVideo() {
    IronSourceSDK::Instance()->LoadInterstitialVideo();
}

void SDKManager::ShowInsertVideo() {
    IronSourceSDK::Instance()->ShowInsertVideo();
}

void SDKManager::ShowBanner(bool isShow) {
    IronSourceSDK::Instance()->ShowBanner(isShow);
}

bool SDKManager::IsEnabledAd(ADTrigger /*aDTrigger*/) {
    return true;
}

bool SDKManager::IsRewardedVideo() {
    return IronSourceSDK::Instance()->IsRewardedVideoAvailable();
}
