#pragma once
// Plain lazily created singleton for managers that have no scene presence. Main thread only, no lock.
// The instance belongs to one run of the game: it is dropped when an engine starts or ends and made again
// on the next use, so every run starts from a freshly constructed manager.
#include "engine/core/ProcessState.h"
#include "engine/core/TypeName.h"

#include <memory>

template <class T>
class SingleBase {
public:
    static T& getInstance() {
        [[maybe_unused]] static const bool registered =
            umbra::ProcessState::Register("the " + umbra::TypeNameOf<T>() + " singleton",
                                          umbra::ResetAt::StartAndEnd, [] { instance.reset(); });
        if (!instance) instance = std::make_unique<T>();
        return *instance;
    }

protected:
    SingleBase() = default;

private:
    static inline std::unique_ptr<T> instance;
};
