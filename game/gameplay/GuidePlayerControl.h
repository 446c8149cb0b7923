#pragma once
// The tutorial's stand-in for the assassin: not steered by touch, it walks to the waypoint it is given
// along a marked navigation route, at a quarter of the assassin's attribute speed, and reports arrival.
#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/render/LineRenderer.h"
#include "game/frame/MonoBase.h"

#include <functional>
#include <string>
#include <vector>

class GuidePlayerControl : public MonoBase {
public:
    umbra::Ref<umbra::LineRenderer> AgentLine;
    umbra::Ref<umbra::Animator> Animator;
    umbra::NavMeshPath navPath;
    std::function<void()> callback;
    bool isMove = false;
    umbra::Vector3 point{0, 0, 0};
    umbra::Ref<umbra::Transform> EndArrow;
    std::vector<umbra::Ref<umbra::GameObject>> arrowList;
    umbra::Ref<umbra::GameObject> lineParent;

    umbra::Vector3 GetPosition() const;

    void Init(umbra::Vector3 startPoint);
    void Move(umbra::Vector3 target, std::function<void()> arrived);
    void PlayAnimation(const std::string& name);

    void Update() override;

private:
    void WalkStep();
    void MoveCallBack();
    void SetAgentLine();
    void OnDestroy() override;
};
