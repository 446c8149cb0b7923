#pragma once
// The one way the game asks for rewarded videos and records analytics events.
#include "game/services/ADTrigger.h"
#include "game/services/LogEventParams.h"

#include <functional>
#include <string>
#include <vector>

class SDKManager {
public:
    /// Asks for a rewarded video; VideoCallBack (may be empty) runs only when the reward is granted.
    static void ShowVideo(ADTrigger aDTrigger, std::function<void()> VideoCallBack);
    /// Sends an analytics event; an empty value sends the event alone.
    static void LogEvent(const std::string& pointName, const std::string& value);
    /// Sends one event whose value is every parameter written out in order.
    static void LogEvent(const std::string& pointName, const std::vector<LogEventParams>& value);
    /// The placement name of a trigger ("GameResult"); an unnamed value reads as its number.
    static std::string GetTriggerName(ADTrigger aDTrigger);
    /// The single text the parameters are flattened into.
    static std::string FlattenParams(const std::vector<LogEventParams>& value);
    static void LoadInsertVideo();
    /// Shows an interstitial when one is ready.
    static void ShowInsertVideo();
    /// True loads a standard banner at the bottom of the screen; false hides it.
    static void ShowBanner(bool isShow);
    /// Every placement is enabled.
    static bool IsEnabledAd(ADTrigger aDTrigger);
    /// Whether the advert SDK has a rewarded video to show.
    static bool IsRewardedVideo();
};
