/*
 * Describes each Java call by its target, class, name, parameter types and return type.
 */
#include "game/services/JavaMethods.h"

std::vector<umbra::BridgeMethod> GameJavaMethods() {
    using umbra::BridgeTarget;
    using T = umbra::BridgeType;
    // An activity method needs no class name, and it returns nothing unless a type is given.
    const auto activity = [](const char* method, std::vector<T> params, T returns = T::Void) {
        return umbra::BridgeMethod{BridgeTarget::Activity, {}, method, std::move(params), returns};
    };
    // A name stands here once per overload, because the parameter types are what tell them apart.
    return {
        activity("UMengLogEvent", {T::String}),
        activity("UMengLogEvent", {T::String, T::String}),
        activity("nativeShowAd", {T::String, T::String, T::String}),
        activity("nativeIsEnabledAd", {T::String}, T::Bool),
        activity("nativeLogEvent", {T::String, T::String}),
        activity("nativeLogEventMap", {}, T::Object),
        activity("nativeLogEvent", {T::String, T::Object}),
        {BridgeTarget::StaticMethod, "org/libsdl/app/SDLActivity", "getContext", {}, T::Object},
        {BridgeTarget::StaticMethod, "com/tool/VibrationTool", "Vibrate", {T::Object, T::Long}, T::Void},
    };
}
