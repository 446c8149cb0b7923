#pragma once
// The Android bridge over JNI, inside the Java VM the application runs in. Methods are found the way
// Java's compiler would pick an overload for the arguments' types (through reflection, since a bridge
// call carries values, not a JNI signature) and remembered; classes load through the activity's class
// loader, which sees the application's classes from any thread. Every call runs in a local reference
// frame of its own and clears a Java exception it raised into the call's failure. Java answers through
// the static native com.umbra.NativeMessages.send(objectName, method, argument), which only queues the
// message for the next frame. Main thread only, except that entry.
#include "engine/platform/AndroidBridge.h"

#include <jni.h>

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace umbra {

class JniBridge final : public AndroidBridge {
public:
    /// Binds to the VM and the running activity and opens the message entry; nothing, with the reason
    /// in error, when the activity is null or the entry class is missing.
    static std::unique_ptr<JniBridge> Create(JavaVM* vm, jobject activity, std::string& error);
    ~JniBridge() override;
    JniBridge(const JniBridge&) = delete;
    JniBridge& operator=(const JniBridge&) = delete;

    BridgeResult Call(const BridgeCall& call) override;
    void Release(BridgeObject object) override;

    /// One text for each method that the Java side lacks or cannot take the arguments of, naming the
    /// class and the method's arguments; empty when all are there.
    std::vector<std::string> Missing(std::span<const BridgeMethod> methods);
    /// The Java objects that calls returned and nobody has released yet.
    size_t HeldObjects() const { return objects_.size(); }

private:
    struct Reflection;
    struct Argument;
    struct Method;

    JniBridge(JavaVM* vm, JNIEnv* env, jobject activity);
    JNIEnv* Env() const;
    bool Bind(JNIEnv* env, std::string& error);

    BridgeResult Invoke(JNIEnv* env, const BridgeCall& call);
    const Method* Find(JNIEnv* env, jclass owner, bool isStatic, const std::string& name,
                       std::span<const Argument> args, BridgeType returns, std::string& error);
    jclass LoadClass(JNIEnv* env, const std::string& className, std::string& error);
    BridgeResult Answer(JNIEnv* env, const Method& method, BridgeType returns, jobject receiver,
                        const std::vector<jvalue>& values);
    std::string TakeException(JNIEnv* env);
    jobject Held(BridgeObject object) const;
    BridgeObject Hold(JNIEnv* env, jobject local);

    JavaVM* vm_;
    jobject activity_ = nullptr;
    jobject loader_ = nullptr;
    std::unique_ptr<Reflection> reflection_;
    std::unordered_map<std::string, jclass> classes_;
    std::unordered_map<std::string, std::vector<std::unique_ptr<Method>>> methods_;
    std::unordered_map<uint32_t, jobject> objects_;
    uint32_t nextObject_ = 1;
};

} // namespace umbra
