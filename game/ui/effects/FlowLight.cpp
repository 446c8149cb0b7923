#include "game/ui/effects/FlowLight.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

UMBRA_COMPONENT(FlowLight) {
    r.Base<umbra::Behaviour>().Field("speed", &FlowLight::speed).Field("delay", &FlowLight::delay);
}

void FlowLight::Start() {
    t = dynamic_cast<umbra::RectTransform*>(GetTransform());
    P = t ? t->ParentRectTransform() : nullptr;
    if (!t || !P) {
        umbra::log::Error("FlowLight on '" + GetGameObject()->Name() +
                          "' needs an interface rectangle inside a parent rectangle; the sweep is off");
        SetEnabled(false);
        return;
    }
    // The span is measured once, from where the light was laid out: centred in its parent, it starts
    // just outside the left edge and ends just outside the right edge.
    float x0 = t->AnchoredPosition().x;
    float halfSpan = t->GetRect().width / 2 + P->GetRect().width / 2;
    startX = x0 - halfSpan;
    endX = x0 + halfSpan;
    PlaceAt(startX);
    isMove = true;
}

void FlowLight::Update() {
    if (!t) return;
    if (!isMove) {
        nowDelayTime += umbra::Time::DeltaTime();
        if (nowDelayTime < delay) return;
        isMove = true;
        nowTime = 0;
        nowDelayTime = 0;
        return;
    }
    nowTime += speed * umbra::Time::DeltaTime();
    float progress = std::min(nowTime, 1.0f);
    // The end is written exactly, so the sweep is seen to have arrived.
    float x = progress >= 1 ? endX : startX + (endX - startX) * progress;
    PlaceAt(x);
    if (x >= endX) isMove = false;
}

void FlowLight::PlaceAt(float x) { t->SetAnchoredPosition({x, t->AnchoredPosition().y}); }
