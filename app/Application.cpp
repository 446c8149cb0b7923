#include "app/Application.h"

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/platform/AppHost.h"
#include "engine/platform/DesktopBridge.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/store/Prefs.h"
#include "engine/store/PrefsCheckpoint.h"
#include "game/frame/DebugTools.h"
#include "game/frame/SceneType.h"
#include "game/services/DesktopActivity.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace umbra::app {
namespace {

constexpr const char* kBuildSettings = "Settings/build.json";

std::filesystem::path DefaultAssetsDir() {
    char* base = SDL_GetBasePath();
    std::filesystem::path dir =
        base ? std::filesystem::path(base) / "assets" : std::filesystem::path("assets");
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

HostConfig HostConfigFrom(const Options& options) {
    HostConfig config;
    config.window.headless = options.headless;
    if (options.width) {
        config.window.width = *options.width;
        config.window.height = *options.height;
        config.window.sizeIsDefault = false;
    }
    config.fixedDeltaTime = options.fixedDt;
    config.frames = options.frames;
    config.screenshot = options.screenshot;
    return config;
}

// A developer's scene is named by a file (as a shell completes it) or by a resource path of the
// packaged tree; a file wins, so a scene being edited in the source tree opens as it stands.
std::optional<std::string> SceneResourcePath(const std::string& scene) {
    std::error_code error;
    if (std::filesystem::is_regular_file(scene, error))
        return std::filesystem::absolute(scene, error).string();
    if (Resources::Resolve(scene)) return scene;
    log::Error("The scene '" + scene + "' is neither a file nor a resource below '" +
               Resources::Root().string() + "'");
    return std::nullopt;
}

// The start-up scene, or the one given with --scene (after the build scenes, so the game's indices keep
// their meaning).
bool LoadFirstScene(Engine& engine, const Options& options) {
    std::vector<std::string> scenes{"Scenes/Loading", "Scenes/Main"};
    int first = static_cast<int>(SceneType::Loading);
    if (!options.scene.empty()) {
        auto path = SceneResourcePath(options.scene);
        if (!path) return false;
        first = static_cast<int>(scenes.size());
        scenes.push_back(*path);
    }
    engine.SetBuildScenes(scenes);
    if (engine.LoadScene(first)) return true;
    log::Error("The first scene '" + scenes[first] + "' could not be loaded from '" +
               Resources::Root().string() + "'");
    return false;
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
    std::filesystem::path dataDir =
        options->dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options->dataDir);
    if (!PrepareDataDir(dataDir)) return 1;
    std::optional<InputScript> script;
    if (!options->inputFile.empty() && !(script = InputScript::Load(options->inputFile))) return 1;
    Resources::SetRoot(options->assetsDir.empty() ? DefaultAssetsDir()
                                                  : std::filesystem::path(options->assetsDir));
    // The build's own settings (the advert app key) come first, so a file given by hand can override them.
    if (std::filesystem::exists(Resources::Root() / kBuildSettings))
        Settings::LoadFile(Resources::Root() / kBuildSettings);
    if (!options->settingsFile.empty() && !Settings::LoadFile(options->settingsFile)) return 1;
    DebugTools::IsOpenLog = options->log;
    Prefs::Open(dataDir);
    // Without Android the activity's analytics and native-advert methods are answered here.
    DesktopActivity::Install(DesktopBridge::InstallNew());
    AnalyticsLog::Open(dataDir);

    int exitCode = 1;
    AppHost host;
    if (host.Open(HostConfigFrom(*options))) {
        EngineConfig config;
        if (options->seed) config.seed = *options->seed;
        Engine engine(config);
        engine.Service<PrefsCheckpoint>();
        host.Attach(engine);
        if (script) Input::Get().Play(std::move(*script));
        if (LoadFirstScene(engine, *options)) exitCode = host.Run() ? 0 : 1;
        host.Detach();
    }
    host.Close();
    AnalyticsLog::Close();
    Prefs::Close();
    log::OpenFile("");
    return exitCode;
}

} // namespace umbra::app
