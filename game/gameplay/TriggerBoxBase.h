#pragma once
// A trigger volume of a level: a guard walking into it changes state, or turns, or idles, as set on the
// level template.
#include "engine/physics/Collider.h"
#include "game/frame/MonoBase.h"
#include "game/gameplay/EnemyBehavior.h"
#include "game/gameplay/EnemyState.h"
#include "game/gameplay/RotationDir.h"
#include "game/gameplay/TriggerBoxType.h"

class TriggerBoxBase : public MonoBase {
public:
    ::TriggerBoxType TriggerBoxType = ::TriggerBoxType::ChangeBehavior;
    ::EnemyState EnemyState = ::EnemyState::Normal;
    ::EnemyBehavior EnemyBehavior = ::EnemyBehavior::Idle;
    float IdleDurationMin = 0;
    float IdleDurationMax = 0;
    ::RotationDir RotationDir = ::RotationDir::NotSpecified;

    void OnTriggerEnter(umbra::Collider* other) override;
};
