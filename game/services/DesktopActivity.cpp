/*
 * Stands in for the Android activity by registering one handler per method name on the desktop
 * bridge. A handler checks the number and kinds of its arguments before it acts, and answers a
 * mismatch with a failure worded like Java's, so a wrong call shows up on the desktop too.
 * Analytics calls end in AnalyticsLog, and advert calls take their outcome from a single setting.
 */
#include "game/services/DesktopActivity.h"

#include "engine/core/Settings.h"
#include "engine/sdk/AnalyticsLog.h"

#include <algorithm>

namespace {

using umbra::BridgeResult;
using umbra::BridgeValue;
using Args = std::span<const BridgeValue>;

// True for an empty list as well, so callers check the number of arguments separately.
bool AllStrings(Args args) {
    return std::all_of(args.begin(), args.end(),
                       [](const BridgeValue& v) { return std::holds_alternative<std::string>(v); });
}

// What Java says when no method has the signature the caller used.
BridgeResult NoSuchMethod(const char* method, Args args) {
    std::string shape;
    for (const BridgeValue& arg : args)
        shape += (shape.empty() ? "" : ", ") + umbra::DescribeBridgeValue(arg);
    return BridgeResult::Failure(std::string("java.lang.NoSuchMethodError: ") + method + "(" + shape + ")");
}

// Asked anew on each call, and the default of true offers videos when the setting is absent.
bool VideoOffered() {
    return umbra::Settings::GetBool("advert.videoAvailable", true);
}

} // namespace

void DesktopActivity::Install(umbra::DesktopBridge& bridge) {
    bridge.OnActivity("UMengLogEvent", [](Args args) {
        // Takes a name with or without a text; without one, an empty string is logged as the
        // value.
        if (args.empty() || args.size() > 2 || !AllStrings(args)) return NoSuchMethod("UMengLogEvent", args);
        umbra::AnalyticsLog::Append("umeng", umbra::BridgeString(args[0]),
                                    args.size() == 2 ? umbra::BridgeString(args[1]) : std::string());
        return BridgeResult::Value();
    });
    bridge.OnActivity("nativeLogEventMap", [&bridge](Args args) {
        return args.empty() ? BridgeResult::Value(bridge.NewMap()) : NoSuchMethod("nativeLogEventMap", args);
    });
    bridge.OnActivity("nativeLogEvent", [&bridge](Args args) {
        if (args.size() != 2 || !std::holds_alternative<std::string>(args[0]))
            return NoSuchMethod("nativeLogEvent", args);
        nlohmann::json value;
        if (const auto* map = std::get_if<umbra::BridgeObject>(&args[1])) {
            // Starting from an object makes an empty map log as {}; a default json value would log
            // as null.
            value = nlohmann::json::object();
            for (const auto& [k, v] : bridge.MapPairs(*map))
                value[k] = v;
        } else if (const auto* text = std::get_if<std::string>(&args[1])) {
            value = *text;
        } else {
            return NoSuchMethod("nativeLogEvent", args);
        }
        umbra::AnalyticsLog::Append("native", umbra::BridgeString(args[0]), value);
        return BridgeResult::Value();
    });
    bridge.OnActivity("nativeIsEnabledAd", [](Args args) {
        if (args.size() != 1 || !AllStrings(args)) return NoSuchMethod("nativeIsEnabledAd", args);
        return BridgeResult::Value(VideoOffered());
    });
    bridge.OnActivity("nativeShowAd", [](Args args) {
        if (args.size() != 3 || !AllStrings(args)) return NoSuchMethod("nativeShowAd", args);
        const std::string position = umbra::BridgeString(args[0]);
        // The second and third arguments say where the answer goes, and the first comes back in
        // the message with the outcome: position "Task" yields "Task|0" when a video is offered
        // and "Task|1" when not.
        umbra::AndroidBridge::SendMessage(umbra::BridgeString(args[1]), umbra::BridgeString(args[2]),
                                          position + (VideoOffered() ? "|0" : "|1"));
        return BridgeResult::Value();
    });
}
