/*
 * Plays a burst of currency icons that scatter around a start point, rest for a moment and then
 * fly to a target. Get spawns a pooled effect and BoombToCollectCurrency starts the run, which
 * PlayEffect carries through its phases as one routine. The member ani marks a run in progress,
 * and the icons of a run live under a holder made for it. The normal end, StopAni and OnDisable
 * all clear ani and remove the holder, so the object can be used again.
 */
#include "game/ui/UICurrencyCollect.h"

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

// Returns nullptr when spawning throws a runtime_error. A non-null result does not prove that
// coins are flying, because BoombToCollectCurrency may still turn the request down.
UICurrencyCollect* UICurrencyCollect::Get(int gold, const Vector3& from, const Vector3& to,
                                          Transform* parent) {
    UICurrencyCollect* effect = nullptr;
    try {
        effect = PoolManager::Spawn<UICurrencyCollect>("UICurrencyCollect", GameConfig::EffectPath, {0, 0, 0},
                                                       parent);
    } catch (const std::runtime_error& error) {
        umbra::log::Error(std::string("No coins for ") + std::to_string(gold) + " gold: " + error.what());
        return nullptr;
    }
    // Done before the run starts, since the holder and icons sit below this transform and would
    // inherit a leftover offset or scale.
    ResetLocal(effect->GetTransform());
    effect->BoombToCollectCurrency(gold, from, to);
    return effect;
}

void UICurrencyCollect::BoombToCollectCurrency(int count, const Vector3& from, const Vector3& to) {
    // A request during a run is dropped, not queued; a second run would overwrite parentOfCurrency
    // and lose the first holder.
    if (ani) return;
    if (!prefab) {
        umbra::log::Error("UICurrencyCollect on '" + GetGameObject()->Name() +
                          "' has no icon template; no coins");
        return;
    }
    startPos(from);
    // Must exist before the routine starts, as CreateIcons puts its copies under it.
    parentOfCurrency = CreateHolder();
    ani = StartRoutine(PlayEffect(IconCount(count), to));
}

int UICurrencyCollect::IconCount(int count) const {
    // Widened, so that a large amount cannot wrap round to a small burst.
    int64_t steps = maxCurrency == 0 ? 0 : count / maxCurrency;
    // With maxCurrency 100, maxIcon 10 and minIcon 3, a count of 50 makes 0 steps and 3 icons, 100
    // makes 1 step and 10 icons, and 250 makes 20, cut to 10. The cap comes last, so maxIcon wins
    // over a larger minIcon.
    int64_t n = std::min<int64_t>(std::max<int64_t>(steps * maxIcon, minIcon), maxIcon);
    return static_cast<int>(n);
}

// Cuts a run short, with the icons vanishing wherever they are; does nothing when no run is on.
void UICurrencyCollect::StopAni() {
    if (!ani) return;
    StopAllRoutines();
    ani.reset();
    RemoveHolder();
}

// Returned to the pool (or deactivated) mid-run, the engine ends the routine; without this the effect
// would keep its run marked as going on and refuse every later request.
void UICurrencyCollect::OnDisable() {
    if (!ani) return;
    ani.reset();
    RemoveHolder();
}

std::shared_ptr<umbra::Sprite> UICurrencyCollect::sprite() const {
    return prefab ? prefab->sprite : nullptr;
}

// Changes the template, so it affects icons copied later, not those already flying.
void UICurrencyCollect::sprite(std::shared_ptr<umbra::Sprite> picture) {
    if (prefab) prefab->sprite = std::move(picture);
}

Transform* UICurrencyCollect::CreateHolder() {
    umbra::GameObject* holder = umbra::GameObject::Create("parentOfCurrency", GetTransform());
    // A rectangle of no size, so the icons' anchors meet at the burst origin.
    auto* rect = holder->AddComponent<umbra::RectTransform>();
    rect->SetSizeDelta({0, 0});
    ResetLocal(rect);
    // Has to follow ResetLocal, which would put the holder back at zero.
    rect->SetLocalPosition(_startPos);
    return rect;
}

// Hidden at once, so nothing of the run is drawn again, and freed at the end of the frame.
void UICurrencyCollect::RemoveHolder() {
    if (Transform* holder = parentOfCurrency.Get()) {
        holder->GetGameObject()->SetActive(false);
        umbra::Engine::Current().Destroy(holder->GetGameObject());
    }
    parentOfCurrency = nullptr;
}

std::vector<Ref<Transform>> UICurrencyCollect::CreateIcons(int n) {
    std::vector<Ref<Transform>> icons;
    for (int i = 0; i < n; ++i) {
        umbra::GameObject* icon =
            umbra::Engine::Current().Instantiate(prefab->GetGameObject(), parentOfCurrency.Get());
        icon->SetActive(true);
        ResetLocal(icon->GetTransform());
        icons.emplace_back(icon->GetTransform());
    }
    return icons;
}

// The phases are stepped by hand and their yields passed on, so ending this one routine ends
// whichever phase is under way.
Routine UICurrencyCollect::PlayEffect(int n, Vector3 to) {
    std::vector<Ref<Transform>> icons = CreateIcons(n);
    for (Routine burst = Burst(icons); burst.Step();)
        co_yield burst.Current();
    co_yield Wait::Seconds(timeToStop);
    for (Routine flight = Flight(icons, to); flight.Step();)
        co_yield flight.Current();
    RemoveHolder();
    ani.reset();
}

// Each frame covers the growing fraction t / timeToBoom of what is left, so the icons shoot out fast and
// settle on their targets.
Routine UICurrencyCollect::Burst(std::vector<Ref<Transform>> icons) {
    std::vector<Vector3> targets;
    for (const Ref<Transform>& icon : icons) {
        // Picks a point in a disc of radius range around the icon's own position.
        umbra::Vector2 point = umbra::Random::InsideUnitCircle() * range;
        targets.push_back(Vector3(point, 0) + icon->LocalPosition());
    }
    for (float t = 0; t < timeToBoom;) {
        t += umbra::Time::DeltaTime();
        // With timeToBoom 0.4 and frames of 0.1 s the fractions are about 0.25, 0.5, 0.75 and 1,
        // leaving 0.75, 0.375, 0.094 and 0 of the way. The cap keeps a long last frame from
        // overshooting.
        float fraction = std::min(t / timeToBoom, 1.0f);
        for (size_t i = 0; i < icons.size(); ++i)
            if (Transform* icon = icons[i].Get())
                icon->SetLocalPosition(glm::mix(icon->LocalPosition(), targets[i], fraction));
        co_yield Wait::Frame();
    }
}

// Blends from fixed starts, unlike Burst, so the icons move at an even speed. The target is
// applied as a local position under the holder, without conversion.
Routine UICurrencyCollect::Flight(std::vector<Ref<Transform>> icons, Vector3 to) {
    // An icon that is already gone still gets an entry, which keeps starts[i] matched to icons[i].
    std::vector<Vector3> starts;
    for (const Ref<Transform>& icon : icons)
        starts.push_back(icon ? icon->LocalPosition() : to);
    for (float t = 0; t < timeToCollect;) {
        t += umbra::Time::DeltaTime();
        float fraction = std::min(t / timeToCollect, 1.0f);
        for (size_t i = 0; i < icons.size(); ++i)
            if (Transform* icon = icons[i].Get()) icon->SetLocalPosition(glm::mix(starts[i], to, fraction));
        co_yield Wait::Frame();
    }
}
