#pragma once
// The phone's vibration, through the game's small Android helper class. Where there is no phone to
// shake, the main camera shakes instead and the log says so.
#include "game/frame/MonoBase.h"

class VibrateManager : public MonoBase {
public:
    /// Vibrates for t milliseconds.
    static void Vibrate(long t);
    static void Init() {}
    static void End() {}
};
