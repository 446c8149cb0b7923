/*
 * Passes a guard that enters the volume to that guard's own EnemyBase::OnTriggerBox, together with
 * the box and its settings. The box itself changes nothing on the guard.
 */
#include "game/gameplay/TriggerBoxBase.h"

#include "engine/core/ComponentRegistry.h"
#include "game/gameplay/ColliderTags.h"
#include "game/gameplay/EnemyBase.h"

UMBRA_COMPONENT(TriggerBoxBase) {
    r.Base<umbra::Behaviour>()
        .Field("TriggerBoxType", &TriggerBoxBase::TriggerBoxType)
        .Field("EnemyState", &TriggerBoxBase::EnemyState)
        .Field("EnemyBehavior", &TriggerBoxBase::EnemyBehavior)
        .Field("IdleDurationMin", &TriggerBoxBase::IdleDurationMin)
        .Field("IdleDurationMax", &TriggerBoxBase::IdleDurationMax)
        .Field("RotationDir", &TriggerBoxBase::RotationDir);
}

void TriggerBoxBase::OnTriggerEnter(umbra::Collider* other) {
    if (!other || !other->CompareTag(ColliderTags::Enemy)) return;
    // A collider tagged as an enemy whose object has no EnemyBase is passed over silently.
    if (auto* guard = other->GetGameObject()->GetComponent<EnemyBase>()) guard->OnTriggerBox(this);
}
