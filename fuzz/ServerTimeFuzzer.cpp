// The time service's answer: any body taken as a successful answer, and what the game then does with
// the time it gives: the version's first-start time stored, the clock read from it hours later.
#include "engine/store/Prefs.h"
#include "fuzz/FuzzSupport.h"
#include "game/root/GameApp.h"
#include "game/root/GameToolTime.h"
#include "game/root/ServerTimeReply.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    umbra::fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto milliseconds = ServerTimeReply::ParseMilliseconds(umbra::fuzz::AsText(data, size));
    if (!milliseconds) return 0;
    umbra::fuzz::Require(std::isfinite(*milliseconds), "an answer reads as a finite number of milliseconds");
    const auto time = ServerTimeReply::ServerTimeFromMilliseconds(*milliseconds);
    if (!time) return 0;
    umbra::Prefs::OpenInMemory();
    GameApp::DicVersionTime.clear();
    GameApp::SetVersionTime(*time);
    GameTool::ServerTime = *time;
    GameTool::IsServerTimeDownload = true;
    GameTool::GameTimerScend = 0;
    GameApp::GameTime = 10 * 3600;
    GameTool::GetTime();
    return 0;
}
