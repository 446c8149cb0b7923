/*
 * Compares redundant state kept in different places and counts each disagreement. CheckAll threads
 * one report through the live objects, then the services, then the registered checks, so its
 * result is the total over all three. A failure is logged and counted without stopping the run, so
 * one call can show several broken rules. Registered checks sit in a process-wide list that only
 * grows.
 */
#include "engine/core/Invariants.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace umbra {
namespace {

// Function-local, so it is ready whenever a static registration in any file runs.
std::vector<invariants::Check>& Checks() {
    static std::vector<invariants::Check> checks;
    return checks;
}

std::string Quoted(const GameObject& object) {
    return "'" + object.Name() + "'";
}

void CheckLinks(const GameObject& object, const Transform& transform, InvariantReport& report) {
    if (const Transform* parent = transform.Parent()) {
        const std::vector<Transform*>& siblings = parent->Children();
        // Counting, rather than finding, catches both faults: 0 means the parent has lost the
        // child, 2 that it lists it twice.
        if (std::count(siblings.begin(), siblings.end(), &transform) != 1)
            report.Broken(Quoted(object) + " is not once among the children of its parent " +
                          Quoted(*parent->GetGameObject()));
        if (parent->GetGameObject()->GetScene() != object.GetScene())
            report.Broken(Quoted(object) + " is in another scene than its parent " +
                          Quoted(*parent->GetGameObject()));
    }
    // The reverse direction finds stale entries: if A still lists C but C's parent is B, C's own
    // check looks only at B.
    for (const Transform* child : transform.Children())
        if (child->Parent() != &transform)
            report.Broken(Quoted(*child->GetGameObject()) + " is a child of " + Quoted(object) +
                          " whose parent is another");
}

void CheckActivity(const GameObject& object, const Transform& transform, InvariantReport& report) {
    const Transform* parent = transform.Parent();
    // Asking the direct parent is enough, as each live ancestor is compared with its own parent in
    // turn; a wrong flag is reported where it first departs.
    const bool active = object.ActiveSelf() && (!parent || parent->GetGameObject()->ActiveInHierarchy());
    if (object.ActiveInHierarchy() != active)
        report.Broken(Quoted(object) +
                      (active ? " is inactive in the hierarchy though it and its parents are active"
                              : " is active in the hierarchy though it or a parent is not"));
}

void CheckObject(const GameObject& object, InvariantReport& report) {
    const Transform* transform = object.GetTransform();
    if (!transform || transform->GetGameObject() != &object) {
        report.Broken(Quoted(object) + " is not the object of its own transform");
        // The checks below dereference the transform and compare its address, so they need this
        // one to hold.
        return;
    }
    CheckLinks(object, *transform, report);
    CheckActivity(object, *transform, report);
}

} // namespace

void InvariantReport::Broken(std::string_view what) {
    ++broken_;
    log::Error("Invariant broken: " + std::string(what));
}

namespace invariants {

bool Register(Check check) {
    Checks().push_back(std::move(check));
    return true;
}

bool CheckedEveryFrame() {
    const char* wanted = std::getenv("UMBRA_VALIDATE");
    // The null test must come first, as a string_view cannot be built from null. The match is
    // exact: "true" or "01" leaves validation off.
    return wanted && std::string_view(wanted) == "1";
}

int CheckAll(const Engine& engine) {
    InvariantReport report;
    engine.ForEachLiveObject([&report](const GameObject* object) { CheckObject(*object, report); });
    engine.ForEachService([&report](const EngineService& service) { service.CheckInvariants(report); });
    for (const Check& check : Checks())
        check(report);
    return report.BrokenCount();
}

} // namespace invariants
} // namespace umbra
