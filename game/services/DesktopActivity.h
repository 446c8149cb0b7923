#pragma once
// What the game's Android activity answers, on platforms without Android: its analytics methods write
// to the analytics file, and the native advert SDK's methods answer from the advert settings, the
// advert's result arriving as a string message on the next frame as the native side's would.
#include "engine/platform/DesktopBridge.h"

class DesktopActivity {
public:
    /// Answers the activity methods the game calls on this bridge.
    static void Install(umbra::DesktopBridge& bridge);
};
