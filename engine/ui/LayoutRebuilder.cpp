/*
 * Lays out trees of rectangles, skipping those whose inputs have not changed. A controller's call
 * passes through IsLayoutRoot to RebuildIfChanged, which compares the tree with the Snapshot taken
 * after its last layout and runs ForceRebuildLayoutImmediate on a difference. The snapshots, the
 * roots handled this frame and the running count live in the shared rebuilds state. Calling
 * ForceRebuildLayoutImmediate directly bypasses that state, so it always does the full work.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBehaviour.h"

#include <algorithm>
#include <unordered_map>

namespace umbra::LayoutRebuilder {
namespace {

// Keeps the order of the object's components, so several controllers on one object run in that
// order. The pointers are borrowed from the object.
template <class T> std::vector<T*> RunningComponents(const RectTransform& rect) {
    std::vector<T*> found;
    for (const auto& component : rect.GetGameObject()->Components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get());
            behaviour && behaviour->IsActiveAndEnabled())
            if (T* t = dynamic_cast<T*>(behaviour)) found.push_back(t);
    return found;
}

/// Everything a tree was laid out from, as it was right after the layout: comparing it with the tree
/// each frame is a walk over a flat list, far cheaper than measuring labels and placing children again.
class Snapshot {
public:
    void Take(RectTransform& root) {
        nodes_.clear();
        inputs_.clear();
        Add(root);
    }
    bool Matches() const {
        // Structure is compared first, and the inputs, which need hashing, only when all nodes
        // match.
        return std::all_of(nodes_.begin(), nodes_.end(), [](const Node& n) { return n.Matches(); }) &&
               std::all_of(inputs_.begin(), inputs_.end(), [](const Input& i) { return i.Matches(); });
    }
    // Add stores a rectangle before its children, so node 0 is the root. An empty snapshot counts
    // as not alive.
    bool RootAlive() const { return !nodes_.empty() && Object::Resolve(nodes_[0].id) == nodes_[0].rect; }

private:
    struct Node {
        ObjectId id;
        RectTransform* rect;
        Transform* parent;
        size_t index, children;
        bool active;
        Vector2 size;
        bool Matches() const {
            // The stored pointer may outlive its object, so it is used only once the id still
            // resolves to it. Likewise parent is followed below only after it proved to be the
            // current parent.
            if (Object::Resolve(id) != rect || rect->Parent() != parent ||
                rect->Children().size() != children || rect->GetGameObject()->ActiveSelf() != active)
                return false;
            // Swapping two siblings changes neither parent nor child count; the index is what
            // reveals it.
            if (parent && (index >= parent->Children().size() || parent->Children()[index] != rect))
                return false;
            Rect r = rect->GetRect();
            return Vector2(r.width, r.height) == size;
        }
    };
    struct Input {
        ObjectId id;
        UIBehaviour* element;
        bool running;
        size_t hash;
        bool Matches() const {
            // The same order matters here: resolve the id first, then call the element.
            return Object::Resolve(id) == element && element->IsActiveAndEnabled() == running &&
                   element->LayoutInputHash() == hash;
        }
    };
    // Filters out behaviours that have no part in layout, so their changes are not watched.
    static bool TakesPart(const UIBehaviour* element) {
        return dynamic_cast<const Text*>(element) || dynamic_cast<const ILayoutElement*>(element) ||
               dynamic_cast<const ILayoutController*>(element) ||
               dynamic_cast<const ILayoutIgnorer*>(element);
    }
    // An inactive object is kept with its flag, not its contents: waking it changes the flag.
    void Add(RectTransform& rect) {
        Transform* parent = rect.Parent();
        size_t index = parent ? static_cast<size_t>(rect.GetSiblingIndex()) : 0;
        Rect r = rect.GetRect();
        GameObject* object = rect.GetGameObject();
        nodes_.push_back({rect.Id(),
                          &rect,
                          parent,
                          index,
                          rect.Children().size(),
                          object->ActiveSelf(),
                          {r.width, r.height}});
        // The node is already stored, so activating the object shows up as a changed flag, while
        // nothing beneath it is watched until then.
        if (!object->ActiveInHierarchy()) return;
        for (const auto& component : object->Components())
            if (auto* element = dynamic_cast<UIBehaviour*>(component.get()); element && TakesPart(element))
                inputs_.push_back(
                    {element->Id(), element, element->IsActiveAndEnabled(), element->LayoutInputHash()});
        for (Transform* child : rect.Children())
            if (auto* childRect = dynamic_cast<RectTransform*>(child)) Add(*childRect);
    }

    std::vector<Node> nodes_;
    std::vector<Input> inputs_;
};

/// The trees laid out in the current frame of the current engine, and what each root was laid out from.
struct Rebuilds {
    const Engine* engine = nullptr;
    int64_t frame = -1;
    // Roots already handled in this frame, whether or not they needed a layout.
    std::vector<ObjectId> roots;
    std::unordered_map<uint64_t, Snapshot> snapshots;
    // Table size at which the next new root triggers a pruning.
    size_t pruneAt = 16;
    int64_t count = 0;
};
Rebuilds rebuilds;
[[maybe_unused]] const bool snapshotsForgottenBetweenRuns =
    ProcessState::Register("the layouts' snapshots", ResetAt::StartAndEnd, [] {
        // The count is carried over the reset because RebuildCount reports for the whole process.
        int64_t count = rebuilds.count;
        rebuilds = {};
        rebuilds.count = count;
    });

uint64_t Key(ObjectId id) {
    // The generation fills the upper half, so an object that reuses an index gets its own entry:
    // generation 2 with index 5 gives 0x200000005.
    return (static_cast<uint64_t>(id.generation) << 32) | id.index;
}

// Roots come and go with their views; forgetting the gone ones whenever the table doubles keeps it near
// the live count.
void PruneGoneRoots() {
    if (rebuilds.snapshots.size() < rebuilds.pruneAt) return;
    std::erase_if(rebuilds.snapshots, [](const auto& entry) { return !entry.second.RootAlive(); });
    // With 20 live roots left the next pruning waits for 40 entries; with 6 left it waits for the
    // floor of 16.
    rebuilds.pruneAt = std::max<size_t>(16, rebuilds.snapshots.size() * 2);
}

void CalculateInputs(RectTransform& rect, int axis) {
    if (!rect.GetGameObject()->ActiveInHierarchy()) return;
    // Children go first because a group's sizes are computed from theirs.
    for (Transform* child : rect.Children())
        if (auto* childRect = dynamic_cast<RectTransform*>(child)) CalculateInputs(*childRect, axis);
    for (ILayoutElement* element : RunningComponents<ILayoutElement>(rect))
        element->CalculateLayoutInput(axis);
}

void SetLayouts(RectTransform& rect, int axis) {
    if (!rect.GetGameObject()->ActiveInHierarchy()) return;
    // A self controller may resize this rectangle, and the groups below divide up its size, so it
    // must come first. The children follow last, once their own rectangles have been set.
    for (ILayoutSelfController* self : RunningComponents<ILayoutSelfController>(rect))
        self->SetLayout(axis);
    for (ILayoutGroup* group : RunningComponents<ILayoutGroup>(rect))
        group->SetLayout(axis);
    for (Transform* child : rect.Children())
        if (auto* childRect = dynamic_cast<RectTransform*>(child)) SetLayouts(*childRect, axis);
}

} // namespace

void ForceRebuildLayoutImmediate(RectTransform& rect) {
    // The horizontal axis is finished for the entire tree before any vertical size is asked for,
    // since a wrapped label's height depends on its final width.
    for (int axis : {0, 1}) {
        CalculateInputs(rect, axis);
        SetLayouts(rect, axis);
    }
}

bool IsLayoutRoot(const RectTransform& rect) {
    RectTransform* parent = rect.ParentRectTransform();
    // A parent whose layout groups are all disabled does not count, so the child then runs its own
    // layout.
    return !parent || RunningComponents<ILayoutGroup>(*parent).empty();
}

void RebuildIfChanged(RectTransform& rect) {
    const Engine* engine = &Engine::Current();
    // Snapshots and frame numbers belong to one engine. The frame of -1 makes the test below start
    // a fresh list of roots.
    if (rebuilds.engine != engine) {
        rebuilds.engine = engine;
        rebuilds.frame = -1;
        rebuilds.snapshots.clear();
    }
    if (rebuilds.frame != engine->FrameCount()) {
        rebuilds.frame = engine->FrameCount();
        rebuilds.roots.clear();
    }
    if (std::find(rebuilds.roots.begin(), rebuilds.roots.end(), rect.Id()) != rebuilds.roots.end()) return;
    // Listed before the comparison, so further controllers on the same root return above without
    // walking the tree again.
    rebuilds.roots.push_back(rect.Id());
    auto found = rebuilds.snapshots.find(Key(rect.Id()));
    if (found != rebuilds.snapshots.end() && found->second.Matches()) return;
    if (found == rebuilds.snapshots.end()) {
        // Pruning comes before the insertion, because the new snapshot is still empty and would be
        // removed as a gone root.
        PruneGoneRoots();
        found = rebuilds.snapshots.emplace(Key(rect.Id()), Snapshot()).first;
    }
    ForceRebuildLayoutImmediate(rect);
    ++rebuilds.count;
    // Taken after the layout, so the sizes it has just set become the baseline; an earlier
    // snapshot would differ from them and cause another layout next frame.
    found->second.Take(rect);
}

void RebuildFromController(const Behaviour& controller) {
    // A controller on a plain Transform, or on a rectangle laid out by its parent's group, does
    // nothing here.
    auto* rect = dynamic_cast<RectTransform*>(controller.GetTransform());
    if (rect && IsLayoutRoot(*rect)) RebuildIfChanged(*rect);
}

int64_t RebuildCount() {
    return rebuilds.count;
}

} // namespace umbra::LayoutRebuilder
