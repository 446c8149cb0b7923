/*
 * Forwards each time query to the engine that Engine::Current() returns and keeps no state of its
 * own.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace umbra {

double Time::Now() { return Engine::Current().Now(); }
float Time::DeltaTime() { return Engine::Current().DeltaTime(); }
float Time::FixedDeltaTime() { return Engine::Current().FixedDeltaTime(); }
int64_t Time::FrameCount() { return Engine::Current().FrameCount(); }

} // namespace umbra
