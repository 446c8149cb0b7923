// Scenes: any text as a scene file, loaded as the game loads a build scene and then run for a second of
// frames, so every component it names wakes, starts and updates with the fields it was given.
#include "engine/core/Engine.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr const char* kResource = "FuzzScene";
constexpr int kFrames = 60;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    umbra::fuzz::PrepareProcess();
    umbra::fuzz::UseScratchPackagedTree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    umbra::fuzz::WriteScratchResource(kResource, umbra::fuzz::AsText(data, size));
    umbra::Engine engine;
    // The game's own build scenes come first, so a scene that loads another by index finds it.
    engine.SetBuildScenes({"Scenes/Loading", "Scenes/Main", kResource});
    if (!engine.LoadScene(2)) return 0;
    for (int frame = 0; frame < kFrames; ++frame)
        engine.Tick(1.0f / 60);
    return 0;
}
