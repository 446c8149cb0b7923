#pragma once
// Something that completes over several frames (a scene load, a network request). Routines wait on it;
// the main thread polls it once per frame, so implementations must make IsDone() cheap and thread-safe.
#include <memory>

namespace umbra {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    /// Tells whether the operation has finished, successfully or not.
    virtual bool IsDone() const = 0;
    /// Progress from 0 to 1; 1 once done.
    virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
    /// Once done: whether it did what it was for (a scene load that found no sound scene did not).
    virtual bool Succeeded() const { return true; }
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

} // namespace umbra
