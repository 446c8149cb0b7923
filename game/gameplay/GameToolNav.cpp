#include "game/gameplay/GameToolNav.h"

#include "game/frame/TaskManager.h"
#include "game/gameplay/GroundArrival.h"

namespace GameTool {
namespace {

bool Gone(const umbra::Component* component) {
    return !component || component->IsDestroying() || component->GetGameObject()->IsDestroying();
}

// The agent's activation is read when the watch is set, not at the routine's first step a frame
// later: a guard returned to the pool and given out again in between must not inherit the watch.
bool AgentStillOn(const umbra::NavMeshAgent* nav, std::uint32_t activation) {
    return !Gone(nav) && nav->IsActiveAndEnabled() && nav->Activation() == activation;
}

bool Arrived(const umbra::NavMeshAgent& nav, const umbra::Transform& trans) {
    return ArrivedOnGround(nav.Destination(), trans.Position());
}

// Every guard sent somewhere keeps a watcher, and each kill sends them all, so a crowded level holds
// thousands: a check looks the agent and the transform up once.
umbra::Routine Watch(umbra::Ref<umbra::NavMeshAgent> nav, umbra::Ref<umbra::Transform> trans,
                     std::uint32_t activation, std::function<void()> callBack) {
    while (true) {
        const umbra::NavMeshAgent* agent = nav.Get();
        const umbra::Transform* at = trans.Get();
        if (!AgentStillOn(agent, activation) || Gone(at)) co_return;
        if (Arrived(*agent, *at)) {
            if (callBack) callBack();
            co_return;
        }
        co_yield umbra::Wait::Frame();
    }
}

} // namespace

// A chasing guard renews its destination every frame and waits for no arrival: watchers without a call
// would only pile up until it reached the assassin, each polling every frame for nothing.
void SetCallBack(umbra::NavMeshAgent* nav, umbra::Transform* trans, std::function<void()> callBack) {
    if (!callBack) return;
    TaskManager::CreateTask(YieldCheckNavCallBack(nav, trans, std::move(callBack)), true);
}

umbra::Routine YieldCheckNavCallBack(umbra::NavMeshAgent* nav, umbra::Transform* trans,
                                     std::function<void()> callBack) {
    std::uint32_t activation = nav ? nav->Activation() : 0;
    return Watch(nav, trans, activation, std::move(callBack));
}

} // namespace GameTool
