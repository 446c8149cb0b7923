#pragma once
// The way into the Java side of the Android application and back: calls on the current activity, on
// static methods of a named class and on objects such calls return; and string messages the Java side
// sends to a named scene object, queued from any thread and delivered on the main thread in the input
// phase of the next frame. Android installs a JniBridge (engine/platform/jni); elsewhere a DesktopBridge
// records the calls. A call never throws: failures come back in the result for the caller to log.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace umbra {

/// A Java object that an earlier call returned; id 0 is Java's null.
struct BridgeObject {
    uint32_t id = 0;
    bool IsNull() const { return id == 0; }
    friend bool operator==(BridgeObject, BridgeObject) = default;
};

/// One argument or answer: nothing (void or null), boolean, int, long, double, string or object.
using BridgeValue = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, BridgeObject>;

/// The Java return type a call asks for; JNI needs it to pick the method's signature.
enum class BridgeType { Void, Bool, Int, Long, Double, String, Object };

/// Where a call goes.
enum class BridgeTarget { Activity, StaticMethod, Object };

/// One call across the bridge: its target, method, arguments and the return type it expects.
struct BridgeCall {
    BridgeTarget target = BridgeTarget::Activity;
    /// The Java class of a static call, slash-separated ("com/example/Vibration").
    std::string className;
    /// The receiver of an object call.
    BridgeObject object;
    std::string method;
    std::vector<BridgeValue> args;
    BridgeType returns = BridgeType::Void;
};

/// A Java method the game calls, named ahead so that a bridge can look for it when it starts: a method
/// missing from the Java side is then one clear error at start-up instead of a failure at its first use.
/// Only activity and static methods: an object's class is known only once a call has returned it.
struct BridgeMethod {
    BridgeTarget target = BridgeTarget::Activity;
    std::string className;
    std::string method;
    /// The arguments' types; String and Object stand for any reference type that accepts them.
    std::vector<BridgeType> params;
    BridgeType returns = BridgeType::Void;
};

/// What a call came to: a value, or the failure's text (no activity, no such method, a Java exception).
struct BridgeResult {
    bool ok = true;
    BridgeValue value;
    std::string error;

    static BridgeResult Value(BridgeValue value = {}) { return {true, std::move(value), {}}; }
    static BridgeResult Failure(std::string error) { return {false, {}, std::move(error)}; }
};

/// A string message from the Java side to a method of a named scene object.
struct BridgeMessage {
    std::string objectName;
    std::string method;
    std::string argument;
};

class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;

    /// The process's bridge: the one installed last, else a desktop recorder made on first use. Main
    /// thread only, like Install.
    static AndroidBridge& Current();
    /// Makes this the process's bridge (the Android glue installs the JNI one, tests a fresh recorder).
    static void Install(std::unique_ptr<AndroidBridge> bridge);

    /// Makes one synchronous call from the main thread.
    virtual BridgeResult Call(const BridgeCall& call) = 0;
    /// Lets go of an object an earlier call returned.
    virtual void Release(BridgeObject object) = 0;

    /// Calls an instance method of the current activity.
    BridgeResult CallActivity(std::string method, std::vector<BridgeValue> args = {},
                              BridgeType returns = BridgeType::Void);
    /// Calls a static method of a named Java class.
    BridgeResult CallStatic(std::string className, std::string method, std::vector<BridgeValue> args = {},
                            BridgeType returns = BridgeType::Void);
    /// Calls an instance method of an object an earlier call returned.
    BridgeResult CallObject(BridgeObject object, std::string method, std::vector<BridgeValue> args = {},
                            BridgeType returns = BridgeType::Void);

    /// Queues a message for a method of a named scene object; safe from any thread, whichever bridge is
    /// installed meanwhile (the queue belongs to the process, not to a bridge).
    static void SendMessage(std::string objectName, std::string method, std::string argument);
    /// Delivers the queued messages in order to the named active objects' registered message methods;
    /// a message nobody receives is logged. Main thread only; the engine calls it once per frame.
    static void DeliverMessages();
    /// Makes sure the running engine delivers messages every frame (receivers call it when they wake).
    static void DeliverEveryFrame();
};

/// Reads a string answer; empty when the answer is not a string.
std::string BridgeString(const BridgeValue& value);
/// Reads a boolean answer; false when the answer is not a boolean.
bool BridgeBool(const BridgeValue& value);
/// Writes a value readably for logs and records ("\"text\"", "3", "true", "object#2", "null").
std::string DescribeBridgeValue(const BridgeValue& value);

} // namespace umbra
