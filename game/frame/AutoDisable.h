#pragma once
// Deactivates its object a set time after it became active (without returning it to a pool).
#include "game/frame/MonoBase.h"

class AutoDisable : public MonoBase {
public:
    float time = 0;
    bool isActive = false;
    float duration = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
