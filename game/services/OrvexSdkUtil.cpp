/*
 * Keeps one scene object that passes advert and event calls to the Android activity and routes the
 * activity's string answers back to C++ callbacks. CreateAd files a callback under its position
 * and tells the native side which object and message to answer; OnAdCallback later looks that
 * position up and turns the result into a bool. Calls that the bridge reports as failed are
 * logged, not thrown.
 */
#include "game/services/OrvexSdkUtil.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AndroidBridge.h"

UMBRA_COMPONENT(OrvexSdkUtil) {
    r.Base<umbra::Behaviour>();
}

namespace {

void LogFailure(const char* operation, const umbra::BridgeResult& result) {
    if (!result.ok) umbra::log::Error(std::string(operation) + ": " + result.error);
}

} // namespace

// The return value comes from instance, not from AddComponent, so this relies on Awake having set
// instance by the time AddComponent returns.
OrvexSdkUtil* OrvexSdkUtil::GetInstance() {
    if (!instance) umbra::GameObject::Create(CALLBACK_OBJ)->AddComponent<OrvexSdkUtil>();
    return instance.Get();
}

void OrvexSdkUtil::Awake() {
    instance = this;
    umbra::Engine::Current().DontDestroyOnLoad(GetGameObject());
    // This name must match the message name CreateAd sends to the activity, or answers find no
    // handler.
    RegisterMessage("OnAdCallback", [this](const std::string& message) { OnAdCallback(message); });
    umbra::AndroidBridge::DeliverEveryFrame();
}

void OrvexSdkUtil::OnDestroy() {
    // A newer component may have taken over instance in its own Awake; destroying the older one
    // must not clear it.
    if (instance.Get() == this) instance = nullptr;
}

void OrvexSdkUtil::CreateAd(const std::string& adPostionName, std::function<void(bool)> callback) {
    // Stored before the native call, so that an answer finds its callback however early it comes.
    // A failed call leaves the entry in place and does not run it.
    callbackMap[adPostionName] = std::move(callback);
    LogFailure("CreateAd",
               umbra::AndroidBridge::Current().CallActivity(
                   "nativeShowAd", {adPostionName, std::string(CALLBACK_OBJ), std::string("OnAdCallback")}));
}

void OrvexSdkUtil::OnAdCallback(const std::string& positionAdResult) {
    const size_t bar = positionAdResult.find('|');
    const std::string position = positionAdResult.substr(0, bar);
    std::string result = "0";
    if (bar != std::string::npos) {
        const size_t next = positionAdResult.find('|', bar + 1);
        // For "Home|0|x" the bars are at 4 and 6, so this takes one character from 5, "0";
        // anything after the second bar is ignored.
        result =
            positionAdResult.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
    }
    auto found = callbackMap.find(position);
    // Answers for unknown positions are dropped, and so are empty callbacks, since calling an
    // empty std::function throws.
    if (found == callbackMap.end() || !found->second) return;
    // The callback may ask for the next advert and so replace itself in the map while it runs.
    const std::function<void(bool)> callback = found->second;
    callback(result == "0");
}

bool OrvexSdkUtil::IsEnabledAd(const std::string& adPostionName) {
    const umbra::BridgeResult result = umbra::AndroidBridge::Current().CallActivity(
        "nativeIsEnabledAd", {adPostionName}, umbra::BridgeType::Bool);
    LogFailure("IsEnabledAd", result);
    return result.ok && umbra::BridgeBool(result.value);
}

void OrvexSdkUtil::LogEvent(const std::string& key, const std::string& value) {
    LogFailure("LogEvent", umbra::AndroidBridge::Current().CallActivity("nativeLogEvent", {key, value}));
}

void OrvexSdkUtil::LogEvent(const std::string& key,
                            const std::vector<std::pair<std::string, std::string>>& dic) {
    umbra::AndroidBridge& bridge = umbra::AndroidBridge::Current();
    const umbra::BridgeResult made = bridge.CallActivity("nativeLogEventMap", {}, umbra::BridgeType::Object);
    const auto* map = std::get_if<umbra::BridgeObject>(&made.value);
    if (!made.ok || !map || map->IsNull()) {
        umbra::log::Error("LogEvent: " +
                          (made.ok ? std::string("nativeLogEventMap gave no map") : made.error));
        return;
    }
    bool filled = true;
    for (const auto& [k, v] : dic) {
        const umbra::BridgeResult put = bridge.CallObject(*map, "put", {k, v}, umbra::BridgeType::Object);
        LogFailure("LogEvent", put);
        if (!(filled = put.ok)) break;
    }
    // A half-filled map would report a different event than the one asked for.
    if (filled) LogFailure("LogEvent", bridge.CallActivity("nativeLogEvent", {key, *map}));
    // Reached whether or not the filling succeeded, so the map obtained above is released on both
    // paths.
    bridge.Release(*map);
}
