#pragma once
// The clock functions of the game's tool namespace: the current time, fetched once from the time
// service and then carried forward by the game clock.
#include "engine/core/DateTime.h"
#include "engine/routine/Routine.h"

#include <cstdint>

namespace GameTool {

/// Time derived from the time service at the moment of its answer.
inline umbra::DateTime ServerTime = umbra::DateTime::MinValue();
/// The game clock's reading when ServerTime was set.
inline double GameTimerScend = 0;
/// True once ServerTime holds a parsed answer.
inline bool IsServerTimeDownload = false;
/// Time requests finished this run, answered or failed; a caller waits for it to pass its count.
inline int TimeRequestsDone = 0;

/// Whole seconds since 1970-01-01 00:00 UTC on the service's clock, or on the device's when it never
/// answered; never through the device's time zone, so changing zones moves neither clock.
int64_t GetTime();
/// Starts the time request as a task.
void GetServetTime();
/// The routine that asks the time service once.
umbra::Routine GetSeverTime();

} // namespace GameTool
