/*
 * Every call is first recorded, then routed by target: activity and static calls look up a
 * registered handler, object calls go to CallMap, which works on the maps NewMap created. The
 * recorded calls, handlers and maps belong to this instance, so installing a fresh bridge starts
 * with none of them.
 */
#include "engine/platform/DesktopBridge.h"

#include <algorithm>

namespace umbra {

DesktopBridge& DesktopBridge::InstallNew() {
    auto bridge = std::make_unique<DesktopBridge>();
    // The reference is taken before ownership moves into Install; it dangles once another bridge
    // replaces this one.
    DesktopBridge& raw = *bridge;
    Install(std::move(bridge));
    return raw;
}

BridgeResult DesktopBridge::Call(const BridgeCall& call) {
    // Recording comes before dispatch, so calls that fail or have no handler are listed too.
    calls_.push_back(call);
    switch (call.target) {
    case BridgeTarget::Activity: {
        auto it = activity_.find(call.method);
        return it == activity_.end() ? BridgeResult::Value() : it->second(call.args);
    }
    case BridgeTarget::StaticMethod: {
        auto it = statics_.find({call.className, call.method});
        return it == statics_.end() ? BridgeResult::Value() : it->second(call.args);
    }
    case BridgeTarget::Object:
        return CallMap(call);
    }
    return BridgeResult::Failure("unknown call target");
}

void DesktopBridge::Release(BridgeObject object) {
    maps_.erase(object.id);
}

void DesktopBridge::OnActivity(std::string method, Handler handler) {
    // Registering the same method again replaces its earlier handler, including one set by
    // FailActivity.
    activity_[std::move(method)] = std::move(handler);
}

void DesktopBridge::OnStatic(std::string className, std::string method, Handler handler) {
    statics_[{std::move(className), std::move(method)}] = std::move(handler);
}

void DesktopBridge::FailActivity(std::string method, std::string error) {
    OnActivity(std::move(method), [error = std::move(error)](std::span<const BridgeValue>) {
        return BridgeResult::Failure(error);
    });
}

BridgeObject DesktopBridge::NewMap() {
    // Ids start at 1 because 0 means Java's null, and a released id is not handed out again before
    // the counter wraps.
    BridgeObject object{nextObject_++};
    // Indexing creates the empty entry; without it the new object would be unknown to CallMap.
    maps_[object.id];
    return object;
}

std::vector<std::pair<std::string, std::string>> DesktopBridge::MapPairs(BridgeObject object) const {
    auto it = maps_.find(object.id);
    return it == maps_.end() ? std::vector<std::pair<std::string, std::string>>{} : it->second;
}

std::vector<BridgeCall> DesktopBridge::ActivityCalls(std::string_view method) const {
    std::vector<BridgeCall> found;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(found), [&](const BridgeCall& call) {
        return call.target == BridgeTarget::Activity && call.method == method;
    });
    return found;
}

BridgeResult DesktopBridge::CallMap(const BridgeCall& call) {
    auto it = maps_.find(call.object.id);
    if (it == maps_.end())
        return BridgeResult::Failure("java.lang.NullPointerException: no object " +
                                     DescribeBridgeValue(call.object));
    auto& pairs = it->second;
    // This is also true for an empty argument list, so the branches below check the count before
    // indexing.
    const bool stringArgs = std::all_of(call.args.begin(), call.args.end(), [](const BridgeValue& v) {
        return std::holds_alternative<std::string>(v);
    });
    if (call.method == "put" && call.args.size() == 2 && stringArgs) {
        const std::string key = BridgeString(call.args[0]);
        auto pair = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == key; });
        // Stays empty for a new key. Putting "a" as "1" and then as "2" returns "1" the second
        // time, and the pair keeps its place in the order.
        BridgeValue previous;
        if (pair == pairs.end()) {
            pairs.emplace_back(key, BridgeString(call.args[1]));
        } else {
            previous = pair->second;
            pair->second = BridgeString(call.args[1]);
        }
        return BridgeResult::Value(previous);
    }
    if (call.method == "get" && call.args.size() == 1 && stringArgs) {
        const std::string key = BridgeString(call.args[0]);
        auto pair = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == key; });
        // An absent key is a success with no value, not a failure.
        return BridgeResult::Value(pair == pairs.end() ? BridgeValue{} : BridgeValue{pair->second});
    }
    // A put or get with the wrong number or type of arguments ends here as well.
    return BridgeResult::Failure("java.lang.NoSuchMethodError: " + call.method + " on a map");
}

} // namespace umbra
