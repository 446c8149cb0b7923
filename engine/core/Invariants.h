#pragma once
// What must hold between any two frames, whatever the game did in them: the scene tree's links and
// active flags, each service's own bookkeeping (physics bodies in step with their transforms, agents on
// the navigation mesh) and that of the game's registered checks (its object pools). A validating run
// (UMBRA_VALIDATE=1 in the environment) checks them after every frame; tests may check them at any
// moment. Each broken one is logged as an error naming the object, so a test whose run breaks one fails.
#include <functional>
#include <string_view>

namespace umbra {

class Engine;

/// Counts and logs the broken invariants of one check.
class InvariantReport {
public:
    /// Logs "Invariant broken: <what>".
    void Broken(std::string_view what);
    int BrokenCount() const { return broken_; }

private:
    int broken_ = 0;
};

namespace invariants {

/// A check of state the engine does not own (the game's object pools).
using Check = std::function<void(InvariantReport&)>;
/// Registers a check for the life of the process, run after the engine's own; returns true, so that a
/// file can register its check with a static constant.
bool Register(Check check);
/// Checks the scene tree, every service and every registered check; the number of broken invariants.
int CheckAll(const Engine& engine);
/// Whether the process runs validating: the environment variable UMBRA_VALIDATE is set to 1.
bool CheckedEveryFrame();

} // namespace invariants
} // namespace umbra
