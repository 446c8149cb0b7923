#include "app/Application.h"

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/platform/AppHost.h"
#include "engine/platform/DesktopBridge.h"
#include "engine/platform/Lifecycle.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/store/Prefs.h"
#include "engine/store/PrefsCheckpoint.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/frame/DebugTools.h"
#include "game/frame/SceneType.h"
#include "game/gameplay/GameStateHash.h"
#include "game/gameplay/LevelCompile.h"
#include "game/gameplay/MapControl.h"
#include "game/player/LanguageManager.h"
#include "game/services/DesktopActivity.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// A folder that cannot be made costs the saves and the log file, not the run: the store says so and plays
// on in memory.
void PrepareDataDir(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        log::Error("The data folder '" + dir.string() + "' cannot be created: " + error.message() +
                   "; the game plays on without saving and without a log file");
        return;
    }
    log::OpenFile((dir / "umbra.log").string());
}

HostConfig HostConfigFrom(const Options& options, const std::optional<InputScript>& script,
                          const std::filesystem::path& dataDir) {
    HostConfig config;
    config.window.headless = options.headless;
    // A headless picture has the size it was asked for, whatever a window was left at.
    if (!options.headless) config.placementFile = dataDir / "window.json";
    if (options.width) {
        config.window.width = *options.width;
        config.window.height = *options.height;
        config.window.sizeIsDefault = false;
    }
    config.fixedDeltaTime = options.fixedDt;
    // A recorded run's script names the frame it ended on, so its replay stops there too.
    config.frames = options.frames ? options.frames : script ? script->EndFrame() : std::nullopt;
    config.screenshot = options.screenshot;
    config.render = !options.noRender;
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

EngineConfig EngineConfigFrom(const Options& options) {
    EngineConfig config;
    if (options.seed) config.seed = *options.seed;
    // A run on a fixed time step is meant to repeat frame for frame; a load that builds for a span of
    // wall time would take more frames on a busier machine, so such runs build one root a frame.
    if (options.headless || options.fixedDt) config.sceneLoadBudget = 0;
    return config;
}

// Written beside the target and renamed over it, so a run that dies while writing leaves either the old
// script or the whole new one.
bool WriteRecording(const std::filesystem::path& file, const InputScript& script) {
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << script.Text();
        if (!out.flush()) {
            log::Error("The recording '" + file.string() + "' cannot be written");
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(part, file, error);
    if (!error) return true;
    log::Error("The recording '" + file.string() + "' cannot be written: " + error.message());
    std::filesystem::remove(part, error);
    return false;
}

// A recording that could not be written at the end would cost the whole run, so its folder is tried
// before play: the same temporary file the end writes is made and removed again.
bool RecordingCanBeWritten(const std::filesystem::path& file) {
    std::filesystem::path part = file;
    part += ".part";
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        log::Error("The recording '" + file.string() + "' cannot be written: it is a folder");
        return false;
    }
    const bool made = std::ofstream(part, std::ios::binary | std::ios::trunc).good();
    std::filesystem::remove(part, error);
    if (made) return true;
    log::Error("The recording '" + file.string() + "' cannot be written: " + std::strerror(errno));
    return false;
}

// What a finished run leaves for comparing it with another: its touches as a script, and its state.
// The built-in player's lines go out as it finishes each attempt, so a long run shows its progress.
void PrintLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The player ends the run once it is over; the host then finishes the frame under way.
const game::AutoPlayer* StartAutoPlayer(Engine& engine, AppHost& host, const Options& options) {
    if (!options.autoplay) return nullptr;
    auto& player = engine.Service<game::AutoPlayer>();
    player.Start({*options.autoplay, PrintLine, [&host] {
                      if (Lifecycle* lifecycle = host.GetLifecycle()) lifecycle->RequestQuit();
                  }});
    return &player;
}

bool ReportRun(const Engine& engine, const Options& options) {
    bool written =
        options.recordFile.empty() ||
        WriteRecording(options.recordFile, InputScript(Input::Get().Recorded(), engine.FrameCount()));
    std::printf("%s\n", game::StateLine(game::GameStateHash()).c_str());
    return written;
}

} // namespace

// A map given with --level is checked as the level compiler checks it before anything starts, and its
// problems are printed as the compiler prints them; the check against its row comes with each load.
bool LevelFileIsSound(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in || std::filesystem::is_directory(file)) {
        std::fprintf(stderr, "%s: cannot be read\n", file.string().c_str());
        return false;
    }
    levelmap::CompiledLevel level = levelmap::CompileLevel(in, file.string(), file.stem().string(), std::nullopt);
    for (const levelmap::Problem& problem : level.problems)
        std::fprintf(stderr, "%s\n", problem.Text().c_str());
    return level.Ok();
}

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
    PrepareDataDir(dataDir);
    std::optional<InputScript> script;
    if (!options->inputFile.empty() && !(script = InputScript::Load(options->inputFile))) return 1;
    if (!options->recordFile.empty() && !RecordingCanBeWritten(options->recordFile)) return 1;
    if (!options->levelFile.empty() && !LevelFileIsSound(options->levelFile)) return 1;
    MapControl::SetLevelFile(options->levelFile);
    Resources::SetRoot(options->assetsDir.empty() ? DefaultAssetsDir()
                                                  : std::filesystem::path(options->assetsDir));
    // The build's own settings (the advert app key) come first, so a file given by hand can override them.
    if (std::filesystem::exists(Resources::Root() / kBuildSettings))
        Settings::LoadFile(Resources::Root() / kBuildSettings);
    if (!options->settingsFile.empty() && !Settings::LoadFile(options->settingsFile)) return 1;
    if (!options->language.empty()) Settings::Set(LanguageManager::LanguageSetting, options->language);
    DebugTools::IsOpenLog = options->log;
    Prefs::Open(dataDir);
    // Without Android the activity's analytics and native-advert methods are answered here.
    DesktopActivity::Install(DesktopBridge::InstallNew());
    AnalyticsLog::Open(dataDir);

    int exitCode = 1;
    AppHost host;
    if (host.Open(HostConfigFrom(*options, script, dataDir))) {
        Engine engine(EngineConfigFrom(*options));
        engine.Service<PrefsCheckpoint>();
        host.Attach(engine);
        if (script) Input::Get().Play(std::move(*script));
        if (!options->recordFile.empty()) Input::Get().Record();
        const game::AutoPlayer* player = StartAutoPlayer(engine, host, *options);
        bool ran = LoadFirstScene(engine, *options);
        bool shot = ran && host.Run();
        host.Detach();
        bool played = !player || player->Succeeded();
        if (!played)
            log::Error("The run ended with " + std::to_string(player->LevelsWon()) + " of " +
                       std::to_string(*options->autoplay) + " levels won by the built-in player");
        if (ran) exitCode = ReportRun(engine, *options) && shot && played ? 0 : 1;
    }
    host.Close();
    AnalyticsLog::Close();
    Prefs::Close();
    log::OpenFile("");
    return exitCode;
}

} // namespace umbra::app
