#pragma once
// Plain lazily created singleton for managers that have no scene presence. Main thread only, no lock.
#include <memory>

template <class T>
class SingleBase {
public:
    static T& getInstance() {
        if (!instance) instance = std::make_unique<T>();
        return *instance;
    }

protected:
    SingleBase() = default;

private:
    static inline std::unique_ptr<T> instance;
};
