#pragma once
// What a trigger box placed in a level does to a guard walking into it.
#include <cstdint>

enum class TriggerBoxType : int32_t { ChangeBehavior = 0, ChangeState = 1 };

inline constexpr struct {
    const char* name;
    TriggerBoxType value;
} TriggerBoxTypeNames[] = {{"ChangeBehavior", TriggerBoxType::ChangeBehavior},
                           {"ChangeState", TriggerBoxType::ChangeState}};
