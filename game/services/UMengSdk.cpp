/*
 * Forwards analytics events to the Android activity through a single component, created on the
 * first GetInstance call and kept across scene loads so that later calls reuse it.
 */
#include "game/services/UMengSdk.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AndroidBridge.h"

UMBRA_COMPONENT(UMengSdk) {
    r.Base<umbra::Behaviour>();
}

UMengSdk* UMengSdk::GetInstance() {
    if (!instance) {
        umbra::GameObject* object = umbra::GameObject::Create("UMengSdk");
        instance = object->AddComponent<UMengSdk>();
        umbra::Engine::Current().DontDestroyOnLoad(object);
    }
    return instance.Get();
}

void UMengSdk::UMLogEvent(const std::string& key, const std::string& value) {
    std::vector<umbra::BridgeValue> args{key};
    // The argument list has one entry for an empty value and two otherwise, so the native method
    // must accept both forms.
    if (!value.empty()) args.emplace_back(value);
    const umbra::BridgeResult result =
        umbra::AndroidBridge::Current().CallActivity("UMengLogEvent", std::move(args));
    if (!result.ok) umbra::log::Error("UMLogEvent: " + result.error);
}
