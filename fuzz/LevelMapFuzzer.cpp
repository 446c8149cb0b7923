// Level maps: any text as a map file, read and checked as the level compiler and the game's --level read
// and check it. A report keeps to a few dozen lines of printable text, and a map that passes every check
// is one the game can place and walk: its template builds and its navigation mesh builds from it.
#include "engine/core/Engine.h"
#include "engine/core/TemplateIO.h"
#include "fuzz/FuzzSupport.h"
#include "game/gameplay/LevelCompile.h"
#include "game/gameplay/LevelNavMesh.h"

#include <sstream>
#include <string>

namespace {

bool Printable(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
    return true;
}

void Place(const nlohmann::json& level) {
    umbra::Engine engine;
    umbra::GameObject* original = umbra::templates::Read(level, engine.TemplateScene(), "FuzzLevel");
    umbra::fuzz::Require(original != nullptr, "a sound map's template reads");
    umbra::GameObject* placed = engine.Instantiate(original);
    auto* mesh = placed->GetComponent<LevelNavMesh>();
    umbra::fuzz::Require(mesh && mesh->HasMesh(), "a sound map's level builds its navigation mesh");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    umbra::fuzz::PrepareProcess();
    umbra::fuzz::UseScratchPackagedTree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream text{std::string(umbra::fuzz::AsText(data, size))};
    levelmap::CompiledLevel level = levelmap::CompileLevel(text, "FuzzLevel.txt", "FuzzLevel", std::nullopt);
    umbra::fuzz::Require(level.problems.size() <= levelmap::ProblemList::MaxKept + 1,
                         "a report stops after a few dozen problems");
    for (const levelmap::Problem& problem : level.problems)
        umbra::fuzz::Require(Printable(problem.what), "a report is printable text");
    if (level.Ok()) Place(level.level);
    return 0;
}
