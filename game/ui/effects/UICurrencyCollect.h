#pragma once
// Coins that burst out of a point of the interface, hang for a moment and fly to a target point, where
// they vanish. A pooled effect placed inside a view; the settings come from its template. Its holder and
// icons are kept, hidden, from one run to the next.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "game/frame/MonoBase.h"

#include <memory>
#include <optional>
#include <vector>

class UICurrencyCollect : public MonoBase {
public:
    int maxIcon = 0;
    int minIcon = 0;
    /// The amount one step of maxIcon icons stands for.
    int maxCurrency = 0;
    /// Radius of the burst, in the effect's local units.
    float range = 0;
    float timeToBoom = 0;
    float timeToStop = 0;
    float timeToCollect = 0;
    /// The icon template: an inactive child of the effect, copied for each icon.
    umbra::Ref<umbra::Image> prefab;

    std::optional<umbra::RoutineHandle> ani;
    umbra::Ref<umbra::Transform> parentOfCurrency;

    /// Plays one effect from the pool inside parent; from and to are local points of parent.
    static UICurrencyCollect* Get(int gold, const umbra::Vector3& from, const umbra::Vector3& to,
                                  umbra::Transform* parent);

    /// Starts a run of icons for an amount; ignored while a run is going on. to is measured from from.
    void BoombToCollectCurrency(int count, const umbra::Vector3& from, const umbra::Vector3& to);
    /// Cuts a running run short; its icons leave the screen at once.
    void StopAni();

    bool isPlaying() const { return ani.has_value(); }
    const umbra::Vector3& startPos() const { return _startPos; }
    void startPos(const umbra::Vector3& position) { _startPos = position; }
    std::shared_ptr<umbra::Sprite> sprite() const;
    void sprite(std::shared_ptr<umbra::Sprite> picture);

    /// Icons of a burst for an amount: whole steps of maxCurrency times maxIcon, within [minIcon, maxIcon].
    int IconCount(int count) const;

    void OnDisable() override;

private:
    umbra::Routine PlayEffect(int n, umbra::Vector3 to);
    umbra::Routine Burst();
    umbra::Routine Flight(umbra::Vector3 to);
    void ShowIcons(int n);
    umbra::Transform* ShowHolder();
    void HideHolder();

    umbra::Vector3 _startPos{0, 0, 0};
    /// The holder's icons, shown for the run or waiting for a larger one, and a point for each of the run's.
    std::vector<umbra::Ref<umbra::Transform>> icons_;
    std::vector<umbra::Vector3> marks_;
};
