// Input scripts: any text as a replay script; one that parses holds only touches that can be played,
// and is played through a real engine over the interface of the visual test scene, whose widgets take
// the touches (buttons, a scroll view, a scrollbar).
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>

namespace {

// Enough frames for a few seconds of touches; a script that reaches further is cut there.
constexpr int kMaxFrames = 240;

void RequirePlayable(const umbra::InputScript& script) {
    for (const umbra::ScriptedTouch& touch : script.Touches()) {
        umbra::fuzz::Require(std::isfinite(touch.position.x) && std::isfinite(touch.position.y),
                             "a parsed touch has a finite position");
        umbra::fuzz::Require(touch.frame > 0 || (std::isfinite(touch.seconds) && touch.seconds >= 0),
                             "a parsed touch has a frame or a time from the start");
        umbra::fuzz::Require(touch.finger >= 0, "a parsed touch has a finger number");
    }
}

void Play(umbra::InputScript script) {
    umbra::Engine engine;
    engine.SetBuildScenes({"Scenes/VisualTest"});
    if (!engine.LoadScene(0)) return;
    umbra::Input::Get().SetScreenSize(720, 1280);
    umbra::Input::Get().Play(std::move(script));
    for (int frame = 0; frame < kMaxFrames && umbra::Input::Get().ScriptPlaying(); ++frame)
        engine.Tick(1.0f / 60);
    engine.Tick(1.0f / 60);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    umbra::fuzz::PrepareProcess();
    umbra::Resources::SetRoot(umbra::fuzz::PackagedTree());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto script = umbra::InputScript::Parse(umbra::fuzz::AsText(data, size), "fuzz.input");
    if (!script) return 0;
    RequirePlayable(*script);
    Play(std::move(*script));
    return 0;
}
