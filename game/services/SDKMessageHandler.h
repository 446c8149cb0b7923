#pragma once
// Marks the scene object that platform SDKs address; its behaviour has no operations of its own.
#include "engine/core/Behaviour.h"

class SDKMessageHandler : public umbra::Behaviour {};
