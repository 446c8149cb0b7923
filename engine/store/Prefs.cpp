#include "engine/store/Prefs.h"

#include "engine/core/ProcessState.h"

namespace umbra {

namespace {

// The host opens the store before it starts an engine; the next host opens its own.
[[maybe_unused]] const bool closedWhenTheEngineEnds =
    ProcessState::Register("the player's store", ResetAt::End, [] { Prefs::Close(); });

} // namespace

KeyValueStore& Prefs::Store() {
    static KeyValueStore store;
    return store;
}

bool Prefs::Open(const std::filesystem::path& dataDir, DamagedFile onDamage) {
    return Store().Open(dataDir / kFileName, onDamage);
}

void Prefs::OpenInMemory() { Store().OpenInMemory(); }

void Prefs::Close() { Store().Close(); }

} // namespace umbra
