#include "engine/platform/AndroidBridge.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/RunGuarded.h"
#include "engine/platform/DesktopBridge.h"

#include <mutex>

namespace umbra {
namespace {

std::unique_ptr<AndroidBridge>& InstalledBridge() {
    static std::unique_ptr<AndroidBridge> bridge;
    return bridge;
}

// Java threads send while the main thread may install another bridge, so the queue and its lock live
// apart from every bridge, for the whole process.
struct MessageQueue {
    std::mutex mutex;
    std::vector<BridgeMessage> messages;

    std::vector<BridgeMessage> TakeAll() {
        std::vector<BridgeMessage> batch;
        std::lock_guard lock(mutex);
        batch.swap(messages);
        return batch;
    }
};

MessageQueue& Queue() {
    static MessageQueue queue;
    return queue;
}

// A message for a run that has ended has no receiver left.
[[maybe_unused]] const bool queueEmptiedWhenTheEngineEnds =
    ProcessState::Register("the bridge's message queue", ResetAt::End, [] { Queue().TakeAll(); });
[[maybe_unused]] const bool uninstalledWhenTheEngineEnds =
    ProcessState::Register("the installed bridge", ResetAt::End, [] { InstalledBridge().reset(); });

// Messages arrive between frames from Java threads; handing them over in the input phase keeps every
// receiver on the main thread, at the moment a frame expects outside events.
class BridgeMessagePump final : public EngineService {
public:
    static constexpr ServiceRanks Ranks{.input = rank::PlatformMessages};
    void OnInput() override { AndroidBridge::DeliverMessages(); }
};

int DeliverTo(GameObject& object, const BridgeMessage& message) {
    int received = 0;
    for (Behaviour* behaviour : object.GetComponents<Behaviour>()) {
        // A receiver that threw still took the message.
        bool taken = true;
        RunGuarded([&] { taken = behaviour->ReceiveMessage(message.method, message.argument); },
                   [&] { return "Bridge message " + message.objectName + "." + message.method; });
        if (taken) ++received;
    }
    return received;
}

} // namespace

AndroidBridge& AndroidBridge::Current() {
    auto& bridge = InstalledBridge();
    if (!bridge) bridge = std::make_unique<DesktopBridge>();
    return *bridge;
}

void AndroidBridge::Install(std::unique_ptr<AndroidBridge> bridge) {
    InstalledBridge() = std::move(bridge);
}

BridgeResult AndroidBridge::CallActivity(std::string method, std::vector<BridgeValue> args,
                                         BridgeType returns) {
    return Call({BridgeTarget::Activity, {}, {}, std::move(method), std::move(args), returns});
}

BridgeResult AndroidBridge::CallStatic(std::string className, std::string method,
                                       std::vector<BridgeValue> args, BridgeType returns) {
    return Call(
        {BridgeTarget::StaticMethod, std::move(className), {}, std::move(method), std::move(args), returns});
}

BridgeResult AndroidBridge::CallObject(BridgeObject object, std::string method, std::vector<BridgeValue> args,
                                       BridgeType returns) {
    return Call({BridgeTarget::Object, {}, object, std::move(method), std::move(args), returns});
}

void AndroidBridge::SendMessage(std::string objectName, std::string method, std::string argument) {
    MessageQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    queue.messages.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

void AndroidBridge::DeliverMessages() {
    // A receiver may answer with a new message; it waits for the next frame instead of looping here.
    std::vector<BridgeMessage> batch = Queue().TakeAll();
    if (batch.empty() || !Engine::Exists()) return;
    for (const BridgeMessage& message : batch) {
        GameObject* object = Engine::Current().Find(message.objectName);
        if (!object || DeliverTo(*object, message) == 0)
            log::Error("Bridge message for " + message.objectName + "." + message.method +
                       " has no receiver; dropped");
    }
}

void AndroidBridge::DeliverEveryFrame() {
    Engine::Current().Service<BridgeMessagePump>();
}

std::string BridgeString(const BridgeValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

bool BridgeBool(const BridgeValue& value) {
    const auto* flag = std::get_if<bool>(&value);
    return flag && *flag;
}

std::string DescribeBridgeValue(const BridgeValue& value) {
    struct Describe {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return std::to_string(d); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(BridgeObject o) const {
            return o.IsNull() ? "null" : "object#" + std::to_string(o.id);
        }
    };
    return std::visit(Describe{}, value);
}

} // namespace umbra
