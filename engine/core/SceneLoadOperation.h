#pragma once
// Loads a scene over several frames: read and parse the file, build its root objects outside the live
// world for as long as the engine's time budget allows each frame, then swap it in for the active scene.
// Progress reflects that real work.
#include "engine/core/FieldCodec.h"
#include "engine/routine/AsyncOperation.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace umbra {

class Engine;
class Scene;

class SceneLoadOperation : public AsyncOperation {
public:
    SceneLoadOperation(Engine& engine, int buildIndex, std::string resourcePath);
    ~SceneLoadOperation() override;

    bool IsDone() const override { return stage_ == Stage::Done; }
    float Progress() const override { return progress_; }
    /// False when the scene file was missing or malformed (the old scene then stays).
    bool Succeeded() const override { return succeeded_; }
    int BuildIndex() const { return buildIndex_; }
    /// Does the next piece of work; the engine calls it once per frame.
    void Advance();

private:
    enum class Stage { Read, Build, Activate, Done };
    void ReadFile();
    void BuildRoots();
    void Activate();
    void Fail(const std::string& why);

    Engine& engine_;
    int buildIndex_;
    std::string path_;
    Stage stage_ = Stage::Read;
    float progress_ = 0;
    bool succeeded_ = false;
    nlohmann::json roots_;
    size_t nextRoot_ = 0;
    std::unique_ptr<Scene> scene_;
    TemplateReadContext context_;
};

} // namespace umbra
