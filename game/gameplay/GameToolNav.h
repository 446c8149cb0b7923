#pragma once
// The arrival watcher of the game's tool namespace: calls back once an agent stands on its destination.
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/routine/Routine.h"

#include <functional>

namespace GameTool {

/// Starts YieldCheckNavCallBack as a task of the task runner; its first check comes in the next frame.
/// Without a callBack there is nothing to wait for, and no task is started.
void SetCallBack(umbra::NavMeshAgent* nav, umbra::Transform* trans, std::function<void()> callBack);

/// Checks once a frame whether `trans` stands within 0.05, on the ground plane, of the destination
/// `nav` has at that moment (so a newer destination replaces the one it had when the watch began),
/// and then calls `callBack` (when given) and ends. It ends without calling back once the agent or
/// the transform is destroyed (or its destruction is pending), the agent is disabled or its object
/// deactivated (dead and pooled guards), even if the agent is enabled again before the next check.
umbra::Routine YieldCheckNavCallBack(umbra::NavMeshAgent* nav, umbra::Transform* trans,
                                     std::function<void()> callBack);

} // namespace GameTool
