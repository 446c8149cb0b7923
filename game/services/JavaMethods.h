#pragma once
// Every Java method the game's services call through the Android bridge, in one list that a bridge over
// a real VM checks when it starts, so an activity built without one of them is reported at once.
#include "engine/platform/AndroidBridge.h"

#include <vector>

std::vector<umbra::BridgeMethod> GameJavaMethods();
