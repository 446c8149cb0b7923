/*
 * Moves a scrollbar to one of five evenly spaced stops. A release or a stop button sets
 * mTargetValue and raises mNeedMove; Update then eases the bar there frame by frame and lowers the
 * flag on arrival. A press lowers it too, so the glide doesn't pull against the finger.
 */
#include "game/ui/widgets/SliderControl.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

#include <cmath>

UMBRA_COMPONENT(SliderControl) {
    r.Base<umbra::Behaviour>()
        .Field("m_Scrollbar", &SliderControl::m_Scrollbar)
        .Field("m_ScrollRect", &SliderControl::m_ScrollRect)
        .Field("stopButtons", &SliderControl::stopButtons);
}

void SliderControl::OnEnable() {
    for (size_t i = 0; i < stopButtons.size(); ++i) {
        umbra::Button* button = stopButtons[i].Get();
        int stop = static_cast<int>(i) + 1;
        // A missing button stores 0 to keep stopListeners_ in step with stopButtons, since
        // OnDisable pairs them by index.
        stopListeners_.push_back(button ? button->onClick.AddListener([this, stop] { OnButtonClick(stop); }) : 0);
    }
}

// The listeners point at this component, so they leave with it.
void SliderControl::OnDisable() {
    for (size_t i = 0; i < stopListeners_.size() && i < stopButtons.size(); ++i)
        if (umbra::Button* button = stopButtons[i].Get()) button->onClick.RemoveListener(stopListeners_[i]);
    stopListeners_.clear();
}

void SliderControl::OnPointerDown() { mNeedMove = false; }

void SliderControl::OnPointerUp() {
    if (!m_Scrollbar) return;
    float v = m_Scrollbar->Value();
    // The limits lie midway between stops, and a value on a limit goes to the lower one: 0.375
    // gives 0.25, 0.4 gives 0.5.
    if (v <= 0.125f)
        mTargetValue = 0;
    else if (v <= 0.375f)
        mTargetValue = 0.25f;
    else if (v <= 0.625f)
        mTargetValue = 0.5f;
    else if (v <= 0.875f)
        mTargetValue = 0.75f;
    else
        mTargetValue = 1;
    mNeedMove = true;
    // Starts the glide from rest, without speed left over from one the press interrupted.
    mMoveSpeed = 0;
}

void SliderControl::OnButtonClick(int value) {
    if (value >= 1 && value <= 5)
        mTargetValue = static_cast<float>(value - 1) * 0.25f;
    else
        umbra::log::Error("!!!!!");
    mNeedMove = true;
}

void SliderControl::Update() {
    if (!mNeedMove || !m_Scrollbar) return;
    float value = m_Scrollbar->Value();
    // Smoothing only creeps up on its target, so the last hundredth is jumped: at 0.742 with
    // target 0.75 the bar is set to 0.75 exactly.
    if (std::abs(value - mTargetValue) < 0.01f) {
        m_Scrollbar->SetValue(mTargetValue);
        mNeedMove = false;
        return;
    }
    m_Scrollbar->SetValue(umbra::math::SmoothDamp(value, mTargetValue, mMoveSpeed, SMOOTH_TIME, umbra::Time::DeltaTime()));
}

void SliderControl::OnPointerDown(umbra::PointerEventData& /*eventData*/) { OnPointerDown(); }

void SliderControl::OnPointerUp(umbra::PointerEventData& /*eventData*/) { OnPointerUp(); }
