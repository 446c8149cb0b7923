// The per-frame cost of a scrolling list as the interface runs it: 40 rows (a picture, a label and a
// button each) in a column that sizes itself. Layout of the whole list (its labels measured by their
// fonts), the raycast that finds what a finger is on, a whole frame with a finger dragging the list, and
// whole frames of the list standing still and of one of its labels changing each frame.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace umbra;

constexpr int Rows = 40;

// Makes a named object with a RectTransform of the given size. A null parent leaves it without
// one, as the canvas needs.
RectTransform* Element(const std::string& name, Transform* parent, Vector2 size) {
    GameObject* object = GameObject::Create(name);
    auto* rect = object->AddComponent<RectTransform>();
    if (parent) rect->SetParent(parent, false);
    rect->SetSizeDelta(size);
    return rect;
}

// The scene that each benchmark here builds for itself. The content and label pointers are plain
// references into it and are not freed here, so they must not be used once the engine is gone.
struct List {
    std::unique_ptr<Engine> engine;
    RectTransform* content = nullptr;
    std::vector<Text*> labels;

    List() {
        Resources::SetRoot(UMBRA_ASSET_DIR);
        // Comes before the first GameObject is created. The benchmarks likewise build a List
        // before they ask for Input or EventSystem.
        engine = std::make_unique<Engine>();
        CanvasSystem::Current().SetScreenSize(720, 1280);
        RectTransform* canvas = Element("Canvas", nullptr, {720, 1280});
        canvas->GetGameObject()->AddComponent<Canvas>();
        RectTransform* view = Element("view", canvas, {600, 900});
        view->GetGameObject()->AddComponent<Image>();
        view->GetGameObject()->AddComponent<RectMask2D>();
        auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
        // The height starts at 0 and is left to the ContentSizeFitter below. With anchors and
        // pivot both at y 1, that edge stays on the same edge of the view however tall the content
        // becomes.
        content = Element("content", view, {600, 0});
        content->SetAnchorMin({0.5f, 1});
        content->SetAnchorMax({0.5f, 1});
        content->SetPivot({0.5f, 1});
        auto* column = content->GetGameObject()->AddComponent<VerticalLayoutGroup>();
        column->spacing = 8;
        column->childForceExpandHeight = false;
        content->GetGameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
            ContentSizeFitter::FitMode::PreferredSize;
        scroll->content = content;
        scroll->horizontal = false;
        // At the 120 they are created with, 40 rows and 39 gaps of 8 come to 5112, far more than
        // the view's 900, so there is something to scroll.
        for (int i = 0; i < Rows; ++i) {
            RectTransform* row = Element("row" + std::to_string(i), content, {600, 120});
            row->GetGameObject()->AddComponent<Image>();
            row->GetGameObject()->AddComponent<Button>();
            RectTransform* label = Element("lbl", row, {400, 60});
            // Kept in row order, so labels[5] belongs to row5.
            labels.push_back(label->GetGameObject()->AddComponent<Text>());
            labels.back()->text = "Mission " + std::to_string(i) + ": defeat the guards";
        }
        // One frame ahead of any timing, so the work of a first frame stays out of the measured
        // loops.
        engine->Tick(1.0f / 60);
    }
};

void BM_LayoutOfTheList(benchmark::State& state) {
    List list;
    for (auto _ : state)
        LayoutRebuilder::ForceRebuildLayoutImmediate(*list.content);
}
BENCHMARK(BM_LayoutOfTheList)->Unit(benchmark::kMicrosecond);

void BM_RaycastIntoTheList(benchmark::State& state) {
    List list;
    EventSystem& events = EventSystem::Get();
    // The point is the middle of the 720 by 1280 screen.
    for (auto _ : state)
        benchmark::DoNotOptimize(events.RaycastAll({360, 640}));
}
BENCHMARK(BM_RaycastIntoTheList)->Unit(benchmark::kMicrosecond);

void BM_FrameDraggingTheList(benchmark::State& state) {
    List list;
    Input& input = Input::Get();
    Vector2 finger{360, 300};
    // The finger goes down once and is never lifted, so every timed frame continues the same drag.
    // The moves repeat its device and finger number 0 to belong to it.
    input.Push({Input::kScriptDevice, 0, TouchPhase::Began, finger});
    float step = 4;
    for (auto _ : state) {
        finger.y += step;
        // The finger swings between the two limits. From 300 it reaches 1004 after 176 frames, and
        // that position is still pushed; the next is 1000, back within range, so the step does not
        // flip twice in a row. On the way down it turns at 296.
        if (finger.y > 1000 || finger.y < 300) step = -step;
        // Pushed ahead of the tick, so the frame has a new move to handle.
        input.Push({Input::kScriptDevice, 0, TouchPhase::Moved, finger});
        list.engine->Tick(1.0f / 60);
    }
}
BENCHMARK(BM_FrameDraggingTheList)->Unit(benchmark::kMicrosecond);

// Averages the rebuilds since before over the iterations: 300 more after 100 frames shows as 3.
void ReportRebuilds(benchmark::State& state, int64_t before) {
    state.counters["layoutsPerFrame"] = benchmark::Counter(
        static_cast<double>(LayoutRebuilder::RebuildCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_FrameOfTheUnchangedList(benchmark::State& state) {
    List list;
    // Read after the List is built, so the layouts of its set-up are not counted.
    int64_t before = LayoutRebuilder::RebuildCount();
    for (auto _ : state)
        list.engine->Tick(1.0f / 60);
    ReportRebuilds(state, before);
}
BENCHMARK(BM_FrameOfTheUnchangedList)->Unit(benchmark::kMicrosecond);

void BM_FrameWithAChangingLabelInTheList(benchmark::State& state) {
    List list;
    // Prepared ahead of the loop, so building strings is not part of a frame's time. The wording
    // matches the rows' own labels.
    std::vector<std::string> counts;
    for (int i = 0; i < 100; ++i)
        counts.push_back("Mission " + std::to_string(i) + ": defeat the guards");
    int64_t before = LayoutRebuilder::RebuildCount();
    size_t frame = 0;
    for (auto _ : state) {
        // Steps before it reads, so the first frame shows entry 1 and the hundredth wraps to entry
        // 0. Neighbouring entries differ, and so does entry 1 from the label's initial "Mission
        // 5", so the text really changes each frame.
        list.labels[5]->text = counts[++frame % counts.size()];
        list.engine->Tick(1.0f / 60);
    }
    ReportRebuilds(state, before);
}
BENCHMARK(BM_FrameWithAChangingLabelInTheList)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
