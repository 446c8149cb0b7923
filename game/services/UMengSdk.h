#pragma once
// The bridge to the UMeng analytics service, which the game's Android activity reaches for us. It lives
// on its own scene object, made on first use and kept across scene loads.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <string>

class UMengSdk : public umbra::Behaviour {
public:
    static inline umbra::Ref<UMengSdk> instance;

    /// The instance, made with its object "UMengSdk" when there is none.
    static UMengSdk* GetInstance();
    /// Sends one event through the activity's "UMengLogEvent"; an empty value sends the key alone. A
    /// failing call is logged as an error.
    void UMLogEvent(const std::string& key, const std::string& value);
};
