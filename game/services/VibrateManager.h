#pragma once
// The phone's vibration, through the game's small Android helper class. Where there is no phone to
// shake, the main camera shakes instead and the log says so.
#include "game/frame/MonoBase.h"

#include <cstdint>

class VibrateManager : public MonoBase {
public:
    /// Vibrates for t milliseconds (a Java long on the Android side).
    static void Vibrate(int64_t t);
    static void Init() {}
    static void End() {}
};
