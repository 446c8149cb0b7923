#include "game/services/VibrateManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"

#include <cstdint>
#include <string>
#include <variant>

UMBRA_COMPONENT(VibrateManager) {
    r.Base<umbra::Behaviour>();
}

namespace {

// The bridge names Java classes the way JNI does, with slashes.
constexpr const char* kVibrationTool = "com/tool/VibrationTool";
// SDL's activity hands out the running activity, which the helper needs to reach the vibrator.
constexpr const char* kSdlActivity = "org/libsdl/app/SDLActivity";
// Enough to feel like a jolt on a portrait view about ten world units across, without losing the scene.
constexpr float kShakeAmplitude = 0.15f;

void ShakeScreen(int64_t t) {
    umbra::log::Info("Vibrate " + std::to_string(t) + " ms (shown as a screen shake)");
    if (umbra::Camera* camera = umbra::Camera::Main())
        umbra::CameraShake::Shake(*camera, static_cast<float>(t) / 1000.0f, kShakeAmplitude);
}

// The helper is called on every platform: on desktop the bridge records the call, so the exact request a
// phone would get can be checked without one.
void CallVibrationTool(int64_t t) {
    umbra::AndroidBridge& bridge = umbra::AndroidBridge::Current();
    umbra::BridgeResult activity =
        bridge.CallStatic(kSdlActivity, "getContext", {}, umbra::BridgeType::Object);
    if (!activity.ok) {
        umbra::log::Error("VibrateManager: no current activity to vibrate with (" + activity.error + ")");
        return;
    }
    const auto* object = std::get_if<umbra::BridgeObject>(&activity.value);
    const umbra::BridgeObject current = object ? *object : umbra::BridgeObject{};
    umbra::BridgeResult result =
        bridge.CallStatic(kVibrationTool, "Vibrate", {current, t});
    if (!current.IsNull()) bridge.Release(current);
    if (!result.ok) umbra::log::Error("VibrateManager: the vibration call failed (" + result.error + ")");
}

} // namespace

void VibrateManager::Vibrate(int64_t t) {
#if !defined(__ANDROID__)
    ShakeScreen(t);
#endif
    CallVibrationTool(t);
}
