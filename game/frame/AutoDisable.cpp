/*
 * Adds up frame time from each enabling and deactivates the object on the update after the sum
 * reaches the limit; a limit of zero does so on the first update.
 */
#include "game/frame/AutoDisable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"

UMBRA_COMPONENT(AutoDisable) { r.Base<umbra::Behaviour>().Field("time", &AutoDisable::time); }

void AutoDisable::OnEnable() {
    duration = 0;
    isActive = true;
}

void AutoDisable::OnDisable() { isActive = false; }

void AutoDisable::Update() {
    if (!isActive) return;
    if (duration >= time)
        GetGameObject()->SetActive(false);
    else
        duration += umbra::Time::DeltaTime();
}
