#include "app/Application.h"

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/store/Prefs.h"
#include "game/frame/DebugTools.h"
#include "game/frame/SceneType.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace umbra::app {
namespace {

std::atomic<bool> quitRequested{false};

void RequestQuit(int) { quitRequested = true; }

std::filesystem::path DefaultAssetsDir() {
    char* base = SDL_GetBasePath();
    std::filesystem::path dir = base ? std::filesystem::path(base) / "assets" : std::filesystem::path("assets");
    SDL_free(base);
    return dir;
}

std::filesystem::path DefaultDataDir() {
    char* pref = SDL_GetPrefPath("Umbra", "umbra");
    std::filesystem::path dir = pref ? std::filesystem::path(pref) : std::filesystem::path("umbra-data");
    SDL_free(pref);
    return dir;
}

bool PrepareDataDir(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        log::Error("The data folder '" + dir.string() + "' cannot be created: " + error.message());
        return false;
    }
    log::OpenFile((dir / "umbra.log").string());
    return true;
}

void RunFrames(Engine& engine, const Options& options) {
    long frame = 0;
    while (!quitRequested && (!options.frames || frame < *options.frames)) {
        engine.Tick(options.fixedDt);
        ++frame;
    }
}

} // namespace

int Run(int argc, char** argv) {
    std::string error;
    auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "umbra: %s\n%s", error.c_str(), Usage());
        return 2;
    }
    if (options->help) {
        std::printf("%s", Usage());
        return 0;
    }
    std::filesystem::path dataDir = options->dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options->dataDir);
    if (!PrepareDataDir(dataDir)) return 1;
    if (!options->settingsFile.empty() && !Settings::LoadFile(options->settingsFile)) return 1;
    std::optional<InputScript> script;
    if (!options->inputFile.empty() && !(script = InputScript::Load(options->inputFile))) return 1;
    Resources::SetRoot(options->assetsDir.empty() ? DefaultAssetsDir() : std::filesystem::path(options->assetsDir));
    DebugTools::IsOpenLog = options->log;
    Prefs::Open(dataDir);

    std::signal(SIGINT, RequestQuit);
    std::signal(SIGTERM, RequestQuit);

    int exitCode = 0;
    {
        EngineConfig config;
        if (options->seed) config.seed = *options->seed;
        Engine engine(config);
        engine.SetBuildScenes({"Scenes/Loading", "Scenes/Main"});
        if (script) Input::Get().Play(std::move(*script));
        if (!engine.LoadScene(static_cast<int>(SceneType::Loading))) {
            log::Error("The first scene could not be loaded from '" + Resources::Root().string() + "'");
            exitCode = 1;
        } else {
            RunFrames(engine, *options);
            engine.SendApplicationQuit();
        }
    }
    Prefs::Close();
    log::OpenFile("");
    return exitCode;
}

} // namespace umbra::app
