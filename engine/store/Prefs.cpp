#include "engine/store/Prefs.h"

namespace umbra {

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
