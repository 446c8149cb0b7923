#include "engine/core/ProcessState.h"

#include "engine/core/Log.h"

#include <exception>
#include <vector>

namespace umbra {
namespace {

struct Piece {
    std::string name;
    ResetAt when;
    std::function<void()> reset;
};

// Function-local, so it is ready whenever a static registration in any file runs.
std::vector<Piece>& Pieces() {
    static std::vector<Piece> pieces;
    return pieces;
}

// A reset may register a piece it touches for the first time, which grows the list: the walk goes by
// index, newest first, and calls a copy, so the new piece (already as good as new) moves nothing under it.
// A failing reset is logged and the others still run.
void ResetNewestFirst(bool includeHostState) {
    for (size_t i = Pieces().size(); i-- > 0;) {
        if (!includeHostState && Pieces()[i].when == ResetAt::End) continue;
        const std::string name = Pieces()[i].name;
        const std::function<void()> reset = Pieces()[i].reset;
        try {
            reset();
        } catch (const std::exception& failure) {
            log::Exception("Resetting " + name + " failed: " + failure.what());
        }
    }
}

} // namespace

bool ProcessState::Register(std::string name, ResetAt when, std::function<void()> reset) {
    Pieces().push_back({std::move(name), when, std::move(reset)});
    return true;
}

void ProcessState::OnEngineStart() {
    ResetNewestFirst(false);
}

void ProcessState::OnEngineEnd() {
    ResetNewestFirst(true);
}

} // namespace umbra
