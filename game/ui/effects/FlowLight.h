#pragma once
// A light sweep across a panel: the light's rectangle crosses its parent from just outside the left edge
// to just outside the right edge, rests for a delay, and sweeps again.
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/MonoBase.h"

class FlowLight : public MonoBase {
public:
    /// Sweeps per second.
    float speed = 0;
    /// Seconds of rest between sweeps.
    float delay = 0;
    float startX = 0;
    float endX = 0;
    umbra::Ref<umbra::RectTransform> t;
    umbra::Ref<umbra::RectTransform> P;
    bool isMove = false;
    float nowTime = 0;
    float nowDelayTime = 0;

    void Start() override;
    void Update() override;

private:
    void PlaceAt(float x);
};
