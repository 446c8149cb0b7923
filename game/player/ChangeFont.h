#pragma once
// A marker that view templates put on labels whose font follows the language; it carries no behaviour
// of its own, so templates that hold it keep their shape.
#include "game/frame/MonoBase.h"

class ChangeFont : public MonoBase {};
