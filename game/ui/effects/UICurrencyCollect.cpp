#include "game/ui/effects/UICurrencyCollect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/GameConfig.h"
#include "game/frame/PoolManager.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

using umbra::Ref;
using umbra::Routine;
using umbra::Transform;
using umbra::Vector3;
using umbra::Wait;

UMBRA_COMPONENT(UICurrencyCollect) {
    r.Base<umbra::Behaviour>()
        .Field("maxIcon", &UICurrencyCollect::maxIcon)
        .Field("minIcon", &UICurrencyCollect::minIcon)
        .Field("maxCurrency", &UICurrencyCollect::maxCurrency)
        .Field("range", &UICurrencyCollect::range)
        .Field("timeToBoom", &UICurrencyCollect::timeToBoom)
        .Field("timeToStop", &UICurrencyCollect::timeToStop)
        .Field("timeToCollect", &UICurrencyCollect::timeToCollect)
        .Field("prefab", &UICurrencyCollect::prefab);
}

namespace {

void ResetLocal(Transform* transform) {
    transform->SetLocalPosition({0, 0, 0});
    transform->SetLocalRotation(umbra::Quaternion(1, 0, 0, 0));
    transform->SetLocalScale({1, 1, 1});
}

} // namespace

UICurrencyCollect* UICurrencyCollect::Get(int gold, const Vector3& from, const Vector3& to,
                                          Transform* parent) {
    // Kept, so a gold guard's fall does not spell the name out anew each time.
    static const std::string name = "UICurrencyCollect";
    static const std::string path = GameConfig::EffectPath;
    UICurrencyCollect* effect = nullptr;
    try {
        effect = PoolManager::Spawn<UICurrencyCollect>(name, path, {0, 0, 0}, parent);
    } catch (const std::runtime_error& error) {
        umbra::log::Error(std::string("No coins for ") + std::to_string(gold) + " gold: " + error.what());
        return nullptr;
    }
    ResetLocal(effect->GetTransform());
    effect->BoombToCollectCurrency(gold, from, to);
    return effect;
}

void UICurrencyCollect::BoombToCollectCurrency(int count, const Vector3& from, const Vector3& to) {
    if (ani) return;
    if (!prefab) {
        umbra::log::Error("UICurrencyCollect on '" + GetGameObject()->Name() +
                          "' has no icon template; no coins");
        return;
    }
    startPos(from);
    parentOfCurrency = ShowHolder();
    ani = StartRoutine(PlayEffect(IconCount(count), to));
}

int UICurrencyCollect::IconCount(int count) const {
    // Widened, so that a large amount cannot wrap round to a small burst.
    int64_t steps = maxCurrency == 0 ? 0 : count / maxCurrency;
    int64_t n = std::min<int64_t>(std::max<int64_t>(steps * maxIcon, minIcon), maxIcon);
    return static_cast<int>(n);
}

void UICurrencyCollect::StopAni() {
    if (!ani) return;
    StopAllRoutines();
    ani.reset();
    HideHolder();
}

// Returned to the pool (or deactivated) mid-run, the engine ends the routine; without this the effect
// would keep its run marked as going on and refuse every later request.
void UICurrencyCollect::OnDisable() {
    if (!ani) return;
    ani.reset();
    HideHolder();
}

std::shared_ptr<umbra::Sprite> UICurrencyCollect::sprite() const {
    return prefab ? prefab->sprite : nullptr;
}

void UICurrencyCollect::sprite(std::shared_ptr<umbra::Sprite> picture) {
    if (!prefab) return;
    prefab->sprite = picture;
    // The icons kept from earlier runs were copied from the template before the change.
    for (const Ref<Transform>& icon : icons_)
        if (auto* image = icon ? icon->GetGameObject()->GetComponent<umbra::Image>() : nullptr)
            image->sprite = picture;
}

// The holder and its icons stay with the pooled effect between runs, hidden, so a gold guard's coins do
// not build and tear down objects each time.
Transform* UICurrencyCollect::ShowHolder() {
    auto* rect = dynamic_cast<umbra::RectTransform*>(parentOfCurrency.Get());
    if (rect) {
        rect->GetGameObject()->SetActive(true);
    } else {
        umbra::GameObject* holder = umbra::GameObject::Create("parentOfCurrency", GetTransform());
        // A rectangle of no size, so the icons' anchors meet at the burst origin.
        rect = holder->AddComponent<umbra::RectTransform>();
        icons_.clear();
    }
    rect->SetSizeDelta({0, 0});
    ResetLocal(rect);
    rect->SetLocalPosition(_startPos);
    return rect;
}

// Hidden at once, so nothing of the run is drawn again.
void UICurrencyCollect::HideHolder() {
    if (Transform* holder = parentOfCurrency.Get()) holder->GetGameObject()->SetActive(false);
}

// The first n icons of the holder are the run's: waiting ones are shown again, missing ones made, and
// any beyond n (left from a larger run) hidden.
void UICurrencyCollect::ShowIcons(int n) {
    std::erase_if(icons_, [](const Ref<Transform>& icon) { return !icon; });
    const size_t count = static_cast<size_t>(std::max(n, 0));
    while (icons_.size() < count)
        icons_.emplace_back(umbra::Engine::Current()
                                .Instantiate(prefab->GetGameObject(), parentOfCurrency.Get())
                                ->GetTransform());
    for (size_t i = 0; i < icons_.size(); ++i) {
        icons_[i]->GetGameObject()->SetActive(i < count);
        ResetLocal(icons_[i].Get());
    }
    marks_.resize(count);
}

Routine UICurrencyCollect::PlayEffect(int n, Vector3 to) {
    ShowIcons(n);
    for (Routine burst = Burst(); burst.Step();)
        co_yield burst.Current();
    co_yield Wait::Seconds(timeToStop);
    for (Routine flight = Flight(to); flight.Step();)
        co_yield flight.Current();
    HideHolder();
    ani.reset();
}

// The run's icons are the first marks_.size() of icons_; marks_ holds where each bursts to, then where
// each flies from.
//
// Each frame covers the growing fraction t / timeToBoom of what is left, so the icons shoot out fast and
// settle on their targets.
Routine UICurrencyCollect::Burst() {
    for (size_t i = 0; i < marks_.size(); ++i) {
        umbra::Vector2 point = umbra::Random::InsideUnitCircle() * range;
        marks_[i] = Vector3(point, 0) + icons_[i]->LocalPosition();
    }
    for (float t = 0; t < timeToBoom;) {
        t += umbra::Time::DeltaTime();
        float fraction = std::min(t / timeToBoom, 1.0f);
        for (size_t i = 0; i < marks_.size(); ++i)
            if (Transform* icon = icons_[i].Get())
                icon->SetLocalPosition(glm::mix(icon->LocalPosition(), marks_[i], fraction));
        co_yield Wait::Frame();
    }
}

Routine UICurrencyCollect::Flight(Vector3 to) {
    for (size_t i = 0; i < marks_.size(); ++i)
        marks_[i] = icons_[i] ? icons_[i]->LocalPosition() : to;
    for (float t = 0; t < timeToCollect;) {
        t += umbra::Time::DeltaTime();
        float fraction = std::min(t / timeToCollect, 1.0f);
        for (size_t i = 0; i < marks_.size(); ++i)
            if (Transform* icon = icons_[i].Get()) icon->SetLocalPosition(glm::mix(marks_[i], to, fraction));
        co_yield Wait::Frame();
    }
}
