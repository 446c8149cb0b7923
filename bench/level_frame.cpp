// Frames of the real game in a level with as many guards as the benchmark's argument: the packaged main
// scene and screens, started as the application starts them, with the built-in player walking the assassin
// by touches, so the guards' behaviour and sight, their vision fans, the crowd on the navigation mesh, the
// assassin's scan and route, physics, tweens and the interface all run as in play. The level is
// bench/levels/ThirtyGuards.txt, compiled by the game's level compiler, with 21 spawn points added to its
// nine; every level row of the table points at it with a third of the guards of each kind (guards beyond
// the thirtieth share spawn points, as the game gives them out). The runs at 30, 120 and 480 guards show
// how a frame's cost grows with the guards. One run steps the simulation alone (no render target),
// the other draws each frame at 720 × 1280 offscreen and waits for its pixels. Both count the heap
// allocations of the main thread per frame of play (operator new is replaced below): frames that begin
// and end in play, so the assassin's death, the restart screen and the level loaded after it are timed
// but not counted, while everything of play, kills and alarms included, is. A third draws each frame
// and then replays the very geometry calls it made by bare SDL_RenderGeometry calls, in turn.
#include "bench/support/GeometryRecording.h"
#include "bench/support/InTurn.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/core/ServiceRanks.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/AppHost.h"
#include "engine/platform/DesktopBridge.h"
#include "engine/render/RenderWorld.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/store/Prefs.h"
#include "engine/ui/CanvasSystem.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/frame/PlayerPrefsKey.h"
#include "game/frame/PlayerPrefsTools.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelItem.h"
#include "game/gameplay/MapControl.h"
#include "game/player/PlayerInfo.h"
#include "game/services/DesktopActivity.h"
#include "game/tables/format/Level_Item.h"
#include "game/tables/format/RowWriter.h"
#include "game/tables/format/TableResources.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<long> mainThreadAllocations{0};
const std::thread::id mainThread = std::this_thread::get_id();

void* Allocate(std::size_t size) {
    if (std::this_thread::get_id() == mainThread)
        mainThreadAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace umbra;
namespace fs = std::filesystem;

constexpr int Width = 720;
constexpr int Height = 1280;
constexpr float FrameTime = 1.0f / 60;
constexpr const char* LevelName = "ThirtyGuards";

// Floor cells of the map (column, row from the top) for the spawn points beyond its nine digits.
constexpr int ExtraSpawns[][2] = {{2, 2},   {10, 2},  {17, 2},  {5, 6},  {11, 6},  {2, 12},  {9, 13},
                                  {17, 11}, {6, 18},  {14, 17}, {3, 22}, {12, 23}, {17, 24}, {7, 26},
                                  {4, 28},  {11, 28}, {15, 31}, {8, 33}, {2, 35},  {13, 35}, {17, 36}};

// The packaged tree seen through links, so the compiled benchmark level sits among the shipped ones.
void LinkPackagedTree(const fs::path& packaged, const fs::path& to) {
    auto linkAll = [](const fs::path& from, const fs::path& into, const std::string& deeper) {
        fs::create_directories(into);
        for (const auto& entry : fs::directory_iterator(from))
            if (entry.path().filename() != deeper)
                fs::create_symlink(entry.path(), into / entry.path().filename());
    };
    linkAll(packaged, to, "Prefab");
    linkAll(packaged / "Prefab", to / "Prefab", "Game");
    linkAll(packaged / "Prefab" / "Game", to / "Prefab" / "Game", "Level");
    linkAll(packaged / "Prefab" / "Game" / "Level", to / "Prefab" / "Game" / "Level", "");
}

// The map's rows between its "map" and "end" lines.
std::vector<std::string> ReadMapRows(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> rows;
    bool inMap = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "map" || line == "end") {
            inMap = line == "map";
            continue;
        }
        if (inMap) rows.push_back(line);
    }
    return rows;
}

// The map's inside laid side × side times over one floor within one wall: the lower left copy keeps
// the start point and the digits, the others are floor there, so a side of one is the map itself.
std::string TiledMap(const std::vector<std::string>& rows, int side) {
    const size_t width = rows.front().size() - 2, height = rows.size() - 2;
    const std::string wall(width * side + 2, '#');
    std::string text = "map\n" + wall + "\n";
    for (int tileRow = 0; tileRow < side; ++tileRow)
        for (size_t row = 1; row <= height; ++row) {
            text += '#';
            for (int tileColumn = 0; tileColumn < side; ++tileColumn) {
                std::string part = rows[row].substr(1, width);
                if (tileColumn != 0 || tileRow != side - 1)
                    for (char& c : part)
                        if (c == 'P' || std::isdigit(static_cast<unsigned char>(c))) c = '.';
                text += part;
            }
            text += "#\n";
        }
    return text + wall + "\nend\n";
}

// The cells (column, row from the top) of the map's thirty spawn points: its digits in order, then the
// further ones.
std::vector<std::array<int, 2>> SpawnCells(const std::vector<std::string>& rows) {
    std::vector<std::array<int, 2>> cells;
    for (char digit = '1'; digit <= '9'; ++digit)
        for (size_t row = 0; row < rows.size(); ++row)
            if (size_t column = rows[row].find(digit); column != std::string::npos)
                cells.push_back({static_cast<int>(column), static_cast<int>(row)});
    for (const auto& cell : ExtraSpawns)
        cells.push_back({cell[0], cell[1]});
    return cells;
}

// Compiles the map, laid side × side times, with the game's level compiler, and gives the template every
// copy's thirty spawn points: the first point of every copy, then the second of every copy and so on, so
// each kind of guard is spread over the whole level. With a side of one these are the map's digits and
// then the further points, in that order.
bool CompileLevel(const fs::path& levels, int side) {
    const std::vector<std::string> rows = ReadMapRows(UMBRA_BENCH_LEVEL);
    if (rows.size() < 3) return false;
    fs::path map = levels / (std::string(LevelName) + ".txt");
    std::ofstream(map) << TiledMap(rows, side);
    std::string command =
        std::string(UMBRA_LEVELC) + " --out '" + levels.string() + "' '" + map.string() + "'";
    if (std::system(command.c_str()) != 0) return false;
    fs::path compiled = levels / (std::string(LevelName) + ".json");
    nlohmann::json level = nlohmann::json::parse(std::ifstream(compiled));
    nlohmann::json* points = nullptr;
    for (nlohmann::json& child : level["children"])
        if (child["name"] == "EnemyBirthPoint") points = &child;
    nlohmann::json* item = nullptr;
    for (nlohmann::json& component : level["components"])
        if (component["type"] == "LevelItem") item = &component;
    if (!points || !item) return false;
    nlohmann::json& list = (*item)["listEnemyBirthPoint"];
    const size_t digits = list.size();
    const std::vector<std::array<int, 2>> cells = SpawnCells(rows);
    const int width = static_cast<int>(rows.front().size()) - 2, height = static_cast<int>(rows.size()) - 2;
    const int tiledRows = height * side + 2;
    nlohmann::json order = nlohmann::json::array();
    int named = static_cast<int>(digits);
    for (size_t point = 0; point < cells.size(); ++point)
        for (int tile = 0; tile < side * side; ++tile) {
            // The copy with the digits first, the lower left one; then the others row by row.
            const int tileColumn = tile % side, tileRow = (side - 1 + tile / side) % side;
            if (tile == 0 && point < digits) {
                order.push_back(list[point]);
                continue;
            }
            std::string name = std::to_string(++named);
            const int column = cells[point][0] + tileColumn * width, row = cells[point][1] + tileRow * height;
            float x = static_cast<float>(column) + 0.5f, z = static_cast<float>(tiledRows - 1 - row) + 0.5f;
            (*points)["children"].push_back({{"name", name}, {"position", {x, 0, z}}});
            order.push_back({{"ref", "EnemyBirthPoint/" + name}});
        }
    list = std::move(order);
    std::ofstream(compiled) << level.dump();
    return true;
}

// Every level row points at the benchmark level with a third of the guards of each of the three kinds.
std::vector<uint8_t> BenchmarkLevels(int guards) {
    const std::string third = std::to_string(guards / 3);
    std::vector<LocalModels::Bean::Level_Item> rows;
    for (int id = 1; id <= 40; ++id) {
        auto& row = rows.emplace_back();
        row.ID = id;
        row.Prefab = LevelName;
        row.RewardGold = "100";
        row.Enemy = "1," + third + ";2," + third + ";3," + third;
        row.RewardMultiple = 1;
    }
    return LocalModels::WriteRows(rows);
}

// Processor time of the calling thread, so the frames of play can be timed apart from the others.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Ranked before the world's drawing, so its render hook marks where a frame's drawing begins: the bare
// replay draws and does not play, so it is set against the frame's drawing alone.
class DrawingStart : public EngineService {
public:
    static constexpr ServiceRanks Ranks{.render = rank::WorldDrawing - 1};
    void OnRender() override { cpuMs = ThreadCpuMs(); }
    double cpuMs = 0;
};

class Game {
public:
    /// The map is laid side × side times (see TiledMap).
    Game(bool render, int guards, int side = 1) : guards_(guards) {
        folder_ = fs::temp_directory_path() / ("umbra-level-frame-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        LinkPackagedTree(UMBRA_ASSET_DIR, folder_ / "assets");
        if (!CompileLevel(folder_ / "assets" / "Prefab" / "Game" / "Level", side)) return;
        Resources::SetRoot(folder_ / "assets");
        std::vector<uint8_t> levels = BenchmarkLevels(guards);
        LocalModels::SetResourceReader([root = folder_ / "assets", levels](
                                           const std::string& path) -> std::optional<std::vector<uint8_t>> {
            if (path == "Pack/ExcelData/Level_Item") return levels;
            std::ifstream in(root / path, std::ios::binary);
            if (!in) return std::nullopt;
            return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        });
        fs::create_directories(folder_ / "data");
        Prefs::Open(folder_ / "data");
        PlayerPrefsTools::SetData(PlayerPrefsKey::CurrLevel, 2);
        PlayerPrefsTools::SetData("NewUserGuide", false);
        DesktopActivity::Install(DesktopBridge::InstallNew());
        AnalyticsLog::Open(folder_ / "data");
        HostConfig config;
        config.window = {
            .title = "bench", .width = Width, .height = Height, .sizeIsDefault = false, .headless = true};
        config.fixedDeltaTime = FrameTime;
        config.render = render;
        if (!host_.Open(config)) return;
        EngineConfig engineConfig;
        engineConfig.seed = 1;
        engine_ = std::make_unique<Engine>(engineConfig);
        drawingStart_ = &engine_->Service<DrawingStart>();
        host_.Attach(*engine_);
        engine_->Service<game::AutoPlayer>().Start({1000, [](const std::string&) {}, [] {}});
        engine_->SetBuildScenes({"Scenes/Loading", "Scenes/Main"});
        ready_ = engine_->LoadScene(0) && ReachPlay();
    }
    ~Game() {
        if (engine_) host_.Detach();
        host_.Close();
        engine_.reset();
        AnalyticsLog::Close();
        Prefs::Close();
        LocalModels::SetResourceRoot(UMBRA_ASSET_DIR);
        fs::remove_all(folder_);
    }
    bool Ready() const { return ready_; }
    void Frame() { engine_->Tick(FrameTime); }
    /// The main thread's processor time when the last frame began to draw.
    double DrawingStartCpuMs() const { return drawingStart_->cpuMs; }
    /// Routines of every owner running after the frame, arrival watchers among them.
    long RoutinesRunning() const { return static_cast<long>(engine_->Routines().Count()); }
    SDL_Renderer* Renderer() { return host_.GetWindow().Renderer(); }
    /// Waits for the drawn pixels, so a drawn frame's time includes the drawing itself.
    void WaitForPixels() { bench::WaitForPixels(Renderer()); }
    /// The SDL_RenderGeometry calls of the last frame, the world's and the interface's.
    int DrawCalls() {
        return engine_->Service<RenderWorld>().LastDrawCalls() +
               engine_->Service<CanvasSystem>().LastDrawCalls();
    }
    static bool InPlay() {
        GameManager* manager = GameManager::Instance();
        return manager && manager->GameState() == ::GameState::Gameing && !PlayerInfo::getInstance().IsDie();
    }
    static int GuardsAlive() {
        LevelItem* level = MapControl::Instance() ? MapControl::Instance()->CurrLevelItem() : nullptr;
        if (!level) return 0;
        int alive = 0;
        for (const auto& guard : level->listEnemy)
            alive += guard ? 1 : 0;
        return alive;
    }

private:
    // Frames until the built-in player has pressed start and the level's guards are on the field.
    bool ReachPlay() {
        for (int frame = 0; frame < 60 * 60; ++frame) {
            Frame();
            GameManager* manager = GameManager::Instance();
            if (manager && manager->GameState() == ::GameState::Gameing && GuardsAlive() == guards_) {
                for (int settle = 0; settle < 30; ++settle)
                    Frame();
                return true;
            }
        }
        log::Error("The level with " + std::to_string(guards_) + " guards did not start");
        return false;
    }

    int guards_;
    fs::path folder_;
    AppHost host_;
    std::unique_ptr<Engine> engine_;
    DrawingStart* drawingStart_ = nullptr;
    bool ready_ = false;
};

benchmark::Counter PerFrame(long total) {
    return benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}

// Frames that begin in play go through this function of their own, so a profiler can count them apart
// from the restart screens and reloads: valgrind --tool=callgrind --toggle-collect='*FrameBegunInPlay*'.
[[gnu::noinline]] void FrameBegunInPlay(Game& game) {
    game.Frame();
}

void Measure(benchmark::State& state, bool render, int side = 1) {
    Game game(render, static_cast<int>(state.range(0)), side);
    if (!game.Ready()) {
        state.SkipWithError("the game did not reach a level in play");
        return;
    }
    long allocations = 0, framesWithout = 0, guards = 0, guardsInPlay = 0, playFrames = 0, routines = 0;
    double playCpuMs = 0;
    for (auto _ : state) {
        const bool playing = Game::InPlay();
        long before = mainThreadAllocations.load(std::memory_order_relaxed);
        const double started = ThreadCpuMs();
        if (playing)
            FrameBegunInPlay(game);
        else
            game.Frame();
        if (render) game.WaitForPixels();
        const double spent = ThreadCpuMs() - started;
        long made = mainThreadAllocations.load(std::memory_order_relaxed) - before;
        const int alive = Game::GuardsAlive();
        if (playing && Game::InPlay()) {
            ++playFrames;
            playCpuMs += spent;
            allocations += made;
            framesWithout += made == 0 ? 1 : 0;
            guardsInPlay += alive;
        }
        guards += alive;
        routines += game.RoutinesRunning();
    }
    auto perPlayFrame = [&](long total) {
        return playFrames ? static_cast<double>(total) / static_cast<double>(playFrames) : 0.0;
    };
    state.counters["allocsPerFrame"] = perPlayFrame(allocations);
    state.counters["framesWithoutAllocs"] = perPlayFrame(framesWithout);
    state.counters["framesOfPlay"] = PerFrame(playFrames);
    // The main thread's processor time of a frame of play, the restart screens and reloads left out.
    state.counters["playFrameCpuMs"] = playFrames ? playCpuMs / static_cast<double>(playFrames) : 0.0;
    // The guards a frame of play has to move: a level the assassin clears as it goes has fewer than it
    // started with, so costs are compared per guard alive too.
    state.counters["guardsAliveInPlay"] = perPlayFrame(guardsInPlay);
    state.counters["playFrameCpuUsPerGuard"] =
        guardsInPlay ? playCpuMs * 1e3 / static_cast<double>(guardsInPlay) : 0.0;
    state.counters["guardsAlive"] = PerFrame(guards);
    state.counters["routinesRunning"] = PerFrame(routines);
}

void BM_LevelFrameSimulation(benchmark::State& state) {
    Measure(state, false);
}
void BM_LevelFrameDrawn(benchmark::State& state) {
    Measure(state, true);
}

// Levels with more guards are larger: here the map is laid over a level that grows with the guards, thirty
// to a copy of its inside (2 × 2 copies for 120 guards, 4 × 4 for 480), so the guards stand as densely as
// they do at 30, and a frame's cost against the guards is not also its cost against their density.
void BM_LevelFrameSimulationSpread(benchmark::State& state) {
    int side = 1;
    while (side * side * 30 < state.range(0))
        side *= 2;
    Measure(state, false, side);
}

// Each frame's own calls are replayed, so the bare frames follow the level as it plays.
void BM_LevelFrameDrawnThenBare(benchmark::State& state) {
    Game game(true, static_cast<int>(state.range(0)));
    if (!game.Ready()) {
        state.SkipWithError("the game did not reach a level in play");
        return;
    }
    bench::GeometryRecording recording;
    bench::InTurn turns;
    long drawCalls = 0, bareDrawCalls = 0, triangles = 0;
    double drawingCpuMs = 0;
    for (auto _ : state) {
        turns.Ours([&] {
            recording.Start();
            game.Frame();
            recording.Stop();
            game.WaitForPixels();
            drawingCpuMs += ThreadCpuMs() - game.DrawingStartCpuMs();
        });
        turns.Bare([&] { recording.Replay(game.Renderer()); });
        drawCalls += game.DrawCalls();
        bareDrawCalls += recording.DrawCalls();
        triangles += recording.Triangles();
    }
    turns.Report(state);
    // The frame's drawing (world, interface, the pixels) against the bare calls: the fair ratio, since
    // the whole frame also plays the level, which the bare calls do not.
    const double bareCpuMs = state.counters["bareCpuMs"];
    state.counters["oursDrawCpuMs"] = drawingCpuMs / static_cast<double>(state.iterations());
    state.counters["drawCpuRatio"] = bareCpuMs > 0 ? state.counters["oursDrawCpuMs"] / bareCpuMs : 0.0;
    state.counters["drawCalls"] = PerFrame(drawCalls);
    state.counters["bareDrawCalls"] = PerFrame(bareDrawCalls);
    state.counters["triangles"] = PerFrame(triangles);
}

// A fixed number of frames, so every repetition plays the same stretch of the level.
BENCHMARK(BM_LevelFrameSimulation)->Unit(benchmark::kMillisecond)->Iterations(600)->Arg(30)->Arg(120)->Arg(480);
BENCHMARK(BM_LevelFrameSimulationSpread)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->Arg(30)
    ->Arg(120)
    ->Arg(480);
BENCHMARK(BM_LevelFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(300)->Arg(30)->Arg(120)->Arg(480);
BENCHMARK(BM_LevelFrameDrawnThenBare)->Unit(benchmark::kMillisecond)->Iterations(300)->Arg(30);

} // namespace

BENCHMARK_MAIN();
