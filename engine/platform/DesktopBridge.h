#pragma once
// The Android bridge on platforms without Java: it records every call in order, answers from handlers
// that stand in for the activity's and classes' methods, and keeps string-keyed maps as its objects so a
// handler can return a map that later calls fill ("put") and read. A call nobody handles succeeds with no
// value, as a void Java method would.
#include "engine/platform/AndroidBridge.h"

#include <functional>
#include <map>
#include <span>
#include <unordered_map>
#include <utility>

namespace umbra {

class DesktopBridge final : public AndroidBridge {
public:
    using Handler = std::function<BridgeResult(std::span<const BridgeValue> args)>;

    /// Installs a fresh recorder as the process's bridge and returns it.
    static DesktopBridge& InstallNew();

    /// Records the call and answers it from its handler.
    BridgeResult Call(const BridgeCall& call) override;
    /// Forgets a map object; later calls on it fail like calls on a collected Java object.
    void Release(BridgeObject object) override;

    /// Answers calls of an activity method.
    void OnActivity(std::string method, Handler handler);
    /// Answers calls of a static method of a class.
    void OnStatic(std::string className, std::string method, Handler handler);
    /// Makes every call of this activity method fail with the error (a missing method, a Java exception).
    void FailActivity(std::string method, std::string error);

    /// A new empty map object; "put" with two strings stores a pair, "get" with a string reads one.
    BridgeObject NewMap();
    /// The pairs of a map object in insertion order; empty for an unknown object.
    std::vector<std::pair<std::string, std::string>> MapPairs(BridgeObject object) const;

    /// Every call so far, in order.
    const std::vector<BridgeCall>& Calls() const { return calls_; }
    /// The calls of one activity method, in order.
    std::vector<BridgeCall> ActivityCalls(std::string_view method) const;
    void ClearCalls() { calls_.clear(); }

private:
    BridgeResult CallMap(const BridgeCall& call);

    std::vector<BridgeCall> calls_;
    std::unordered_map<std::string, Handler> activity_;
    std::map<std::pair<std::string, std::string>, Handler> statics_;
    std::unordered_map<uint32_t, std::vector<std::pair<std::string, std::string>>> maps_;
    uint32_t nextObject_ = 1;
};

} // namespace umbra
