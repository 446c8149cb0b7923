/*
 * Calls Java methods by name from C++ through JNI and takes messages from Java back. Create
 * resolves the reflection handles, the activity's class loader and the message entry before it
 * hands out a bridge. Call opens a frame for local references, Invoke turns target and arguments
 * into JNI values, Find picks an overload by reflection and caches it, and Answer makes the call
 * and converts the result. Java exceptions become error text through TakeException. Classes,
 * methods and returned objects stay alive as global references in the bridge's maps until the
 * destructor, or Release for an object, frees them.
 */
#include "engine/platform/jni/JniBridge.h"

#include "engine/core/Log.h"
#include "engine/platform/jni/Utf16.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace umbra {
namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;
// Written with slashes; LoadClass changes them to dots for the class loader. Bind's error text
// spells the class out again, so a rename has to touch both.
constexpr const char* kMessageClass = "com/umbra/NativeMessages";
constexpr jint kStaticModifier = 0x0008; // java.lang.reflect.Modifier.STATIC
// Room for a call's strings and the few references its lookup makes; JNI grows a frame past it anyway.
constexpr jint kFrameCapacity = 16;

// Pops the local references a piece of work made, however it ends.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == 0) {}
    ~LocalFrame() {
        // Popping after a failed push would drop the caller's frame and the references in it. The
        // null argument means that no reference is carried out, so whatever must outlive the frame
        // has to be made global first.
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool Pushed() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

// JNI wants every call that may throw checked before the next one. Reflection throws only when the VM is
// out of memory, so a lookup runs its calls through this and gives up at the end if one threw.
class Checked {
public:
    explicit Checked(JNIEnv* env) : env_(env) {}
    bool Failed() const { return failed_; }

    template <typename... Args> jobject Object(jobject target, jmethodID method, Args... args) {
        return After(failed_ ? nullptr : env_->CallObjectMethod(target, method, args...));
    }
    template <typename... Args> bool Bool(jobject target, jmethodID method, Args... args) {
        return After(!failed_ && env_->CallBooleanMethod(target, method, args...));
    }
    template <typename... Args> jint Int(jobject target, jmethodID method, Args... args) {
        return After(failed_ ? 0 : env_->CallIntMethod(target, method, args...));
    }
    jobject Element(jobjectArray array, jsize index) {
        return After(failed_ ? nullptr : env_->GetObjectArrayElement(array, index));
    }

private:
    // The failure sticks: after the first exception the wrappers return null, false or zero
    // without calling JNI. Those values look like ordinary answers, so a caller must ask Failed
    // before it acts on them.
    template <typename T> T After(T value) {
        failed_ = failed_ || env_->ExceptionCheck();
        return value;
    }

    JNIEnv* env_;
    bool failed_ = false;
};

// Goes through UTF-16 because JNI's own UTF-8 functions use a modified encoding that differs for
// the zero character and for those beyond 16 bits. The result is a local reference, or null with a
// Java exception pending when memory runs out.
jstring NewJavaString(JNIEnv* env, std::string_view text) {
    const std::u16string units = Utf16FromUtf8(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// The text must not be null. GetStringRegion copies into our buffer, so there is nothing to
// release afterwards. The length counts UTF-16 units, not characters: one emoji outside the basic
// plane counts as two.
std::string FromJavaString(JNIEnv* env, jstring text) {
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return Utf8FromUtf16(units);
}

// The only way in from Java: it queues, so no Java thread ever runs game code, and a name the game did
// not register finds no receiver when the queue is delivered.
void JNICALL SendFromJava(JNIEnv* env, jclass, jstring objectName, jstring method, jstring argument) {
    if (!objectName || !method) {
        log::Error("A message from Java named no object or no method; dropped");
        return;
    }
    // Both the conversions and the queueing sit inside the try, since each can allocate. A null
    // argument is passed on as an empty string.
    try {
        AndroidBridge::SendMessage(FromJavaString(env, objectName), FromJavaString(env, method),
                                   argument ? FromJavaString(env, argument) : std::string());
    } catch (const std::exception& e) {
        // A C++ exception must not unwind through the Java frames that called in.
        log::Error(std::string("A message from Java was lost: ") + e.what());
    }
}

/// How a Java type is passed or returned through JNI.
enum class JavaKind { Void, Boolean, Int, Long, Double, Reference, OtherPrimitive };

// These names appear in error messages and also form Find's cache key, so two types must not share
// one name, or calls with different argument types would share cached methods.
const char* JavaName(BridgeType type) {
    switch (type) {
    case BridgeType::Void:
        return "void";
    case BridgeType::Bool:
        return "boolean";
    case BridgeType::Int:
        return "int";
    case BridgeType::Long:
        return "long";
    case BridgeType::Double:
        return "double";
    case BridgeType::String:
        return "String";
    case BridgeType::Object:
        return "Object";
    }
    return "?";
}

// Nothing is widened: a method returning int does not fit a wanted long. A caller that wants
// nothing accepts every kind the bridge can call and discards the answer. For String any reference
// fits here, and Answer checks the object itself.
bool ReturnFits(JavaKind actual, BridgeType wanted) {
    switch (wanted) {
    case BridgeType::Void:
        return actual != JavaKind::OtherPrimitive;
    case BridgeType::Bool:
        return actual == JavaKind::Boolean;
    case BridgeType::Int:
        return actual == JavaKind::Int;
    case BridgeType::Long:
        return actual == JavaKind::Long;
    case BridgeType::Double:
        return actual == JavaKind::Double;
    case BridgeType::String:
    case BridgeType::Object:
        return actual == JavaKind::Reference;
    }
    return false;
}

} // namespace

// The reflection the lookup runs on, resolved once.
struct JniBridge::Reflection {
    // A global reference, since it is used long after Bind's frame is gone. The method IDs below
    // are not references and need no freeing.
    jclass stringClass = nullptr;
    jmethodID getMethods = nullptr, className = nullptr, isPrimitive = nullptr, isAssignableFrom = nullptr;
    jmethodID methodName = nullptr, modifiers = nullptr, parameterTypes = nullptr, returnType = nullptr;
    jmethodID toString = nullptr, getClassLoader = nullptr, loadClass = nullptr;
};

// One argument as the lookup sees it: its type and, for an object, the object an overload must accept
// (none: a null, which any reference type takes).
struct JniBridge::Argument {
    // The defaults describe a null argument, so Invoke leaves them as they are for one. The
    // instance is borrowed, either from the call's frame or from the held objects.
    BridgeType type = BridgeType::Object;
    jobject instance = nullptr;
};

// A method found once, for the class it was looked for in; the parameter classes let a later call with
// other objects check that they still fit.
struct JniBridge::Method {
    // The owner and the parameter classes are global references freed by the bridge's destructor.
    // The one on the owner also keeps the class loaded, without which the method ID would become
    // invalid.
    jclass owner = nullptr;
    jmethodID id = nullptr;
    bool isStatic = false;
    JavaKind returns = JavaKind::Void;
    std::vector<jclass> params;
};

// The calling thread must already be attached to the VM, as GetEnv does not attach it; later calls
// go through Env, which does. When Bind fails, the half-built bridge is destroyed here and its
// destructor frees what was already taken.
std::unique_ptr<JniBridge> JniBridge::Create(JavaVM* vm, jobject activity, std::string& error) {
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) != JNI_OK) {
        error = "the calling thread is not attached to a Java VM";
        return nullptr;
    }
    if (!activity) {
        error = "there is no activity";
        return nullptr;
    }
    std::unique_ptr<JniBridge> bridge(new JniBridge(vm, env, activity));
    if (!bridge->Bind(env, error)) return nullptr;
    return bridge;
}

JniBridge::JniBridge(JavaVM* vm, JNIEnv* env, jobject activity)
    : vm_(vm), activity_(env->NewGlobalRef(activity)), reflection_(std::make_unique<Reflection>()) {}

// Also runs after a Bind that stopped early, when some of these references are still null;
// deleting a null reference does nothing. Without an environment for this thread no reference can
// be deleted.
JniBridge::~JniBridge() {
    JNIEnv* env = Env();
    if (!env) return;
    for (auto& [key, methods] : methods_)
        for (auto& method : methods) {
            env->DeleteGlobalRef(method->owner);
            for (jclass param : method->params)
                env->DeleteGlobalRef(param);
        }
    for (auto& [name, cls] : classes_)
        env->DeleteGlobalRef(cls);
    for (auto& [id, object] : objects_)
        env->DeleteGlobalRef(object);
    env->DeleteGlobalRef(reflection_->stringClass);
    env->DeleteGlobalRef(loader_);
    env->DeleteGlobalRef(activity_);
}

JNIEnv* JniBridge::Env() const {
    JNIEnv* env = nullptr;
    const jint got = vm_->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (got == JNI_OK) return env;
    // Only a detached thread can be helped by attaching it; other errors, such as an unsupported
    // version, give null.
    if (got != JNI_EDETACHED) return nullptr;
#if defined(__ANDROID__)
    // Android's jni.h declares the parameter of AttachCurrentThread as JNIEnv**, the desktop JDK's
    // as void**.
    JNIEnv** attached = &env;
#else
    void** attached = reinterpret_cast<void**>(&env);
#endif
    return vm_->AttachCurrentThread(attached, nullptr) == JNI_OK ? env : nullptr;
}

bool JniBridge::Bind(JNIEnv* env, std::string& error) {
    LocalFrame frame(env, kFrameCapacity);
    Reflection& r = *reflection_;
    // FindClass is enough for these because they are core classes, visible from whatever thread
    // calls. The application's own classes go through the activity's loader, which is fetched
    // further down.
    jclass classClass = env->FindClass("java/lang/Class");
    jclass methodClass = env->FindClass("java/lang/reflect/Method");
    jclass objectClass = env->FindClass("java/lang/Object");
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jclass stringClass = env->FindClass("java/lang/String");
    if (env->ExceptionCheck()) {
        error = "the Java VM lacks its own reflection (" + TakeException(env) + ")";
        return false;
    }
    // TakeException needs toString, which is resolved near the end of this list; for a failure
    // before that it returns its fixed text.
    r.stringClass = static_cast<jclass>(env->NewGlobalRef(stringClass));
    r.getMethods = env->GetMethodID(classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
    r.className = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
    r.isPrimitive = env->GetMethodID(classClass, "isPrimitive", "()Z");
    r.isAssignableFrom = env->GetMethodID(classClass, "isAssignableFrom", "(Ljava/lang/Class;)Z");
    r.getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    r.methodName = env->GetMethodID(methodClass, "getName", "()Ljava/lang/String;");
    r.modifiers = env->GetMethodID(methodClass, "getModifiers", "()I");
    r.parameterTypes = env->GetMethodID(methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
    r.returnType = env->GetMethodID(methodClass, "getReturnType", "()Ljava/lang/Class;");
    r.toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
    r.loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (env->ExceptionCheck()) {
        error = "the Java VM lacks its own reflection (" + TakeException(env) + ")";
        return false;
    }
    // On a thread attached from native code FindClass sees only the system's classes, so the
    // loader is kept for LoadClass. It may be null, which is how Java reports the bootstrap
    // loader.
    jobject loader = env->CallObjectMethod(env->GetObjectClass(activity_), r.getClassLoader);
    if (env->ExceptionCheck()) {
        error = "the activity's class loader cannot be had (" + TakeException(env) + ")";
        return false;
    }
    loader_ = env->NewGlobalRef(loader);

    std::string missing;
    jclass messages = LoadClass(env, kMessageClass, missing);
    const JNINativeMethod entry{
        const_cast<char*>("send"),
        const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
        reinterpret_cast<void*>(&SendFromJava)};
    // The two failures report differently: LoadClass has already cleared its exception and filled
    // the text, while RegisterNatives leaves one pending, for example when the class has no
    // matching native method. Taking it here keeps Bind from returning with an exception pending.
    if (!messages || env->RegisterNatives(messages, &entry, 1) != JNI_OK) {
        if (env->ExceptionCheck()) missing = TakeException(env);
        error = "the message entry com.umbra.NativeMessages.send(String, String, String) is missing (" +
                missing + ")";
        return false;
    }
    return true;
}

BridgeResult JniBridge::Call(const BridgeCall& call) {
    JNIEnv* env = Env();
    if (!env) return BridgeResult::Failure("this thread cannot reach the Java VM");
    // Someone else's exception would make every JNI function below undefined.
    if (env->ExceptionCheck())
        log::Error("A Java exception was left pending before a bridge call: " + TakeException(env));
    // Every string argument makes one local reference, so a call with three arguments asks for 19
    // places. The frame must stay open until Invoke returns, since the argument strings and the
    // returned object live in it.
    LocalFrame frame(env, kFrameCapacity + static_cast<jint>(call.args.size()));
    if (!frame.Pushed()) return BridgeResult::Failure(TakeException(env));
    return Invoke(env, call);
}

// Resolves the class and receiver, then the arguments, then the method; the first step that fails
// ends the call before any Java method of the target has run.
BridgeResult JniBridge::Invoke(JNIEnv* env, const BridgeCall& call) {
    jclass owner = nullptr;
    jobject receiver = nullptr;
    std::string error;
    switch (call.target) {
    case BridgeTarget::Activity:
        receiver = activity_;
        owner = env->GetObjectClass(activity_);
        break;
    case BridgeTarget::StaticMethod:
        owner = LoadClass(env, call.className, error);
        if (!owner) return BridgeResult::Failure(error);
        break;
    case BridgeTarget::Object:
        // Java would throw for a call on null, so an object that is null or already released is
        // reported in the same form, without entering Java.
        receiver = Held(call.object);
        if (!receiver)
            return BridgeResult::Failure("java.lang.NullPointerException: " + call.method + " on " +
                                         DescribeBridgeValue(call.object) + ", which is not held");
        owner = env->GetObjectClass(receiver);
        break;
    }

    std::vector<Argument> args;
    // Runs parallel to args: Find chooses by args, Answer passes these. A jvalue is a union, so
    // the member written must match the parameter's type; Find guarantees that by accepting only
    // the identical primitive type.
    std::vector<jvalue> values(call.args.size());
    for (size_t i = 0; i < call.args.size(); ++i) {
        const BridgeValue& value = call.args[i];
        Argument arg;
        jvalue& v = values[i];
        if (const auto* b = std::get_if<bool>(&value)) {
            arg.type = BridgeType::Bool, v.z = *b ? JNI_TRUE : JNI_FALSE;
        } else if (const auto* n = std::get_if<int32_t>(&value)) {
            arg.type = BridgeType::Int, v.i = *n;
        } else if (const auto* l = std::get_if<int64_t>(&value)) {
            arg.type = BridgeType::Long, v.j = *l;
        } else if (const auto* d = std::get_if<double>(&value)) {
            arg.type = BridgeType::Double, v.d = *d;
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            // The new string serves twice, as the value to pass and as the instance that a cached
            // method's parameter class is tested against.
            arg.type = BridgeType::String, v.l = arg.instance = NewJavaString(env, *s);
            if (!v.l) return BridgeResult::Failure(TakeException(env));
        } else if (const auto* o = std::get_if<BridgeObject>(&value); o && !o->IsNull()) {
            v.l = arg.instance = Held(*o);
            if (!v.l)
                return BridgeResult::Failure(
                    "java.lang.IllegalArgumentException: " + DescribeBridgeValue(*o) + " is not held");
        } else {
            v.l = nullptr;
        }
        args.push_back(arg);
    }

    const bool isStatic = call.target == BridgeTarget::StaticMethod;
    const Method* method = Find(env, owner, isStatic, call.method, args, call.returns, error);
    if (!method) return BridgeResult::Failure(error);
    return Answer(env, *method, call.returns, receiver, values);
}

// Two types are at work: method.returns, the declared Java type, selects the JNI function, while
// the caller's wish decides what comes back. A boolean method called for Void still goes through
// the Boolean function and its answer is then dropped.
BridgeResult JniBridge::Answer(JNIEnv* env, const Method& method, BridgeType returns, jobject receiver,
                               const std::vector<jvalue>& values) {
    const jvalue* v = values.data();
    const bool s = method.isStatic;
    jclass c = method.owner;
    jmethodID id = method.id;
    BridgeValue value;
    jobject object = nullptr;
    switch (method.returns) {
    case JavaKind::Void:
        s ? env->CallStaticVoidMethodA(c, id, v) : env->CallVoidMethodA(receiver, id, v);
        break;
    case JavaKind::Boolean:
        value = (s ? env->CallStaticBooleanMethodA(c, id, v) : env->CallBooleanMethodA(receiver, id, v)) !=
                JNI_FALSE;
        break;
    case JavaKind::Int:
        value = int32_t{s ? env->CallStaticIntMethodA(c, id, v) : env->CallIntMethodA(receiver, id, v)};
        break;
    case JavaKind::Long:
        value = int64_t{s ? env->CallStaticLongMethodA(c, id, v) : env->CallLongMethodA(receiver, id, v)};
        break;
    case JavaKind::Double:
        value = double{s ? env->CallStaticDoubleMethodA(c, id, v) : env->CallDoubleMethodA(receiver, id, v)};
        break;
    case JavaKind::Reference:
        object = s ? env->CallStaticObjectMethodA(c, id, v) : env->CallObjectMethodA(receiver, id, v);
        break;
    case JavaKind::OtherPrimitive:
        return BridgeResult::Failure("a return type the bridge does not carry");
    }
    // Must come before the result is looked at, because a call that threw leaves its return value
    // undefined.
    if (env->ExceptionCheck()) return BridgeResult::Failure(TakeException(env));
    switch (returns) {
    case BridgeType::Void:
        return BridgeResult::Value();
    case BridgeType::String:
        if (!object) return BridgeResult::Value();
        // Find accepts any reference return for a wanted String, so a method declared to return
        // Object is fine as long as the object is a String at run time. A null was already
        // answered with an empty value above.
        if (!env->IsInstanceOf(object, reflection_->stringClass))
            return BridgeResult::Failure("java.lang.ClassCastException: the answer is not a String");
        return BridgeResult::Value(FromJavaString(env, static_cast<jstring>(object)));
    case BridgeType::Object:
        return BridgeResult::Value(Hold(env, object));
    default:
        return BridgeResult::Value(value);
    }
}

// Looks in the cache first and searches the class's public methods, inherited ones included, only
// when nothing there fits. The pointer returned belongs to the bridge; on null, error is filled
// and no Java exception is left pending.
const JniBridge::Method* JniBridge::Find(JNIEnv* env, jclass owner, bool isStatic, const std::string& name,
                                         std::span<const Argument> args, BridgeType returns,
                                         std::string& error) {
    // For show with a String and an Int, returning nothing, the key is "show(String,int,)void", or
    // "show static(String,int,)void" for a static method. The class is not part of it, so one
    // entry may hold methods of several classes and fits compares the owner.
    std::string signature = name + (isStatic ? " static(" : "(");
    for (const Argument& arg : args)
        signature += JavaName(arg.type) + std::string(",");
    signature += std::string(")") + JavaName(returns);
    auto& known = methods_[signature];
    const auto fits = [&](const Method& method) {
        if (!env->IsSameObject(method.owner, owner)) return false;
        // Equal keys mean equal argument counts, so the index is valid in params too. Only objects
        // need a test, as primitive types are fixed by the key; a null fits whatever parameter is
        // there.
        for (size_t i = 0; i < args.size(); ++i)
            if (args[i].instance && !env->IsInstanceOf(args[i].instance, method.params[i])) return false;
        return true;
    };
    for (const auto& method : known)
        if (fits(*method)) return method.get();

    const Reflection& r = *reflection_;
    Checked checked(env);
    const auto text = [&](jobject string) {
        return string && !checked.Failed() ? FromJavaString(env, static_cast<jstring>(string))
                                           : std::string();
    };
    // Reflection describes int and void by Class objects too, told apart only by name. Types such
    // as byte or float come out as OtherPrimitive, which no argument or return type matches. After
    // a failure the answer is Reference, which the Failed checks later discard.
    const auto kindOf = [&](jobject type) {
        if (!checked.Bool(type, r.isPrimitive)) return JavaKind::Reference;
        const std::string primitive = text(checked.Object(type, r.className));
        if (primitive == "void") return JavaKind::Void;
        if (primitive == "boolean") return JavaKind::Boolean;
        if (primitive == "int") return JavaKind::Int;
        if (primitive == "long") return JavaKind::Long;
        if (primitive == "double") return JavaKind::Double;
        return JavaKind::OtherPrimitive;
    };
    // The cost of passing the argument as the parameter, as Java's overload choice ranks it: an exact
    // type beats a wider one; nothing when it cannot be passed.
    const auto cost = [&](jobject param, const Argument& arg) -> std::optional<int> {
        const JavaKind kind = kindOf(param);
        switch (arg.type) {
        case BridgeType::Bool:
            return kind == JavaKind::Boolean ? std::optional(0) : std::nullopt;
        case BridgeType::Int:
            return kind == JavaKind::Int ? std::optional(0) : std::nullopt;
        case BridgeType::Long:
            return kind == JavaKind::Long ? std::optional(0) : std::nullopt;
        case BridgeType::Double:
            return kind == JavaKind::Double ? std::optional(0) : std::nullopt;
        // A String parameter costs 0, a wider one such as Object or CharSequence 1. With f(Object)
        // and f(String) on offer, a string argument therefore picks f(String).
        case BridgeType::String:
            if (kind != JavaKind::Reference || !checked.Bool(param, r.isAssignableFrom, r.stringClass))
                return std::nullopt;
            return env->IsSameObject(param, r.stringClass) ? 0 : 1;
        // Objects cost 1 wherever they are accepted, so they do not rank one overload above
        // another. A null is accepted by every reference type.
        default:
            if (kind != JavaKind::Reference) return std::nullopt;
            return !arg.instance || env->IsInstanceOf(arg.instance, static_cast<jclass>(param))
                       ? std::optional(1)
                       : std::nullopt;
        }
    };

    LocalFrame frame(env, kFrameCapacity);
    auto all = static_cast<jobjectArray>(checked.Object(owner, r.getMethods));
    const jsize count = all ? env->GetArrayLength(all) : 0;
    jsize best = -1;
    int bestCost = INT_MAX;
    for (jsize i = 0; i < count && !checked.Failed(); ++i) {
        // A class can have hundreds of public methods, and each pass makes several local
        // references. Freeing them per candidate keeps the count level; it also means only the
        // index of the best one survives the loop, and the method is fetched again afterwards.
        LocalFrame each(env, kFrameCapacity);
        jobject candidate = checked.Element(all, i);
        const bool candidateStatic = (checked.Int(candidate, r.modifiers) & kStaticModifier) != 0;
        if (candidateStatic != isStatic || text(checked.Object(candidate, r.methodName)) != name) continue;
        auto params = static_cast<jobjectArray>(checked.Object(candidate, r.parameterTypes));
        if (!params || env->GetArrayLength(params) != static_cast<jsize>(args.size())) continue;
        if (!ReturnFits(kindOf(checked.Object(candidate, r.returnType)), returns)) continue;
        int total = 0;
        // INT_MAX marks a candidate that cannot take some argument. The loop stops there, so
        // nothing is added to it and it cannot overflow, and it never beats bestCost. A method
        // without parameters totals 0.
        for (size_t p = 0; p < args.size() && total != INT_MAX; ++p) {
            const auto one = cost(checked.Element(params, static_cast<jsize>(p)), args[p]);
            total = one ? total + *one : INT_MAX;
        }
        // Being strictly smaller, the first of several equally cheap candidates is kept.
        if (total < bestCost) bestCost = total, best = i;
    }
    std::unique_ptr<Method> method;
    if (best >= 0 && !checked.Failed()) {
        jobject chosen = checked.Element(all, best);
        method = std::make_unique<Method>();
        method->id = env->FromReflectedMethod(chosen);
        method->isStatic = isStatic;
        method->returns = kindOf(checked.Object(chosen, r.returnType));
        auto params = static_cast<jobjectArray>(checked.Object(chosen, r.parameterTypes));
        // The classes are made global one by one, so an exception midway leaves some of them
        // behind for the failure branch below to delete.
        for (size_t p = 0; p < args.size() && !checked.Failed(); ++p)
            method->params.push_back(
                static_cast<jclass>(env->NewGlobalRef(checked.Element(params, static_cast<jsize>(p)))));
    }
    if (checked.Failed()) {
        error = TakeException(env);
        if (method)
            for (jclass param : method->params)
                env->DeleteGlobalRef(param);
        return nullptr;
    }
    if (!method) {
        std::string described = name + "(";
        for (size_t i = 0; i < args.size(); ++i)
            described += (i ? ", " : "") + std::string(JavaName(args[i].type));
        const std::string ownerName = text(checked.Object(owner, r.className));
        // Asking for the class name is only for the message; if that throws, the name stays empty
        // and the exception is cleared so that it cannot disturb the next JNI call.
        if (checked.Failed()) env->ExceptionClear();
        error = "java.lang.NoSuchMethodError: no public " + std::string(isStatic ? "static " : "") +
                "method " + described + ") returning " + JavaName(returns) + " in " + ownerName;
        return nullptr;
    }
    // Done last, so the failure paths above have only parameter classes to free. The method is
    // held by pointer, which keeps its address when the vector grows.
    method->owner = static_cast<jclass>(env->NewGlobalRef(owner));
    known.push_back(std::move(method));
    return known.back().get();
}

// Returns a global reference owned by classes_, which the caller must not delete. Only successes
// are remembered, so a class that failed to load is tried again next time. The key is the name as
// given: the slashed and the dotted spelling make two entries.
jclass JniBridge::LoadClass(JNIEnv* env, const std::string& className, std::string& error) {
    if (auto found = classes_.find(className); found != classes_.end()) return found->second;
    std::string dotted = className;
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    LocalFrame frame(env, kFrameCapacity);
    // loadClass wants the name with dots, FindClass with slashes, hence the dotted copy for the
    // one and the original for the other.
    jobject loaded = loader_
                         ? env->CallObjectMethod(loader_, reflection_->loadClass, NewJavaString(env, dotted))
                         : env->FindClass(className.c_str());
    if (env->ExceptionCheck() || !loaded) {
        error = env->ExceptionCheck() ? TakeException(env) : "java.lang.ClassNotFoundException: " + dotted;
        return nullptr;
    }
    auto cls = static_cast<jclass>(env->NewGlobalRef(loaded));
    classes_.emplace(className, cls);
    return cls;
}

// Runs the same lookup as a real call without calling the wanted methods. What it finds stays in
// the caches, so a first call that fits can skip the reflection. An empty result means all were
// found.
std::vector<std::string> JniBridge::Missing(std::span<const BridgeMethod> methods) {
    std::vector<std::string> missing;
    JNIEnv* env = Env();
    if (!env) return {"this thread cannot reach the Java VM"};
    for (const BridgeMethod& wanted : methods) {
        LocalFrame frame(env, kFrameCapacity);
        std::string error;
        jclass owner = nullptr;
        if (wanted.target == BridgeTarget::Activity) {
            owner = env->GetObjectClass(activity_);
        } else if (wanted.target == BridgeTarget::StaticMethod) {
            owner = LoadClass(env, wanted.className, error);
        } else {
            error = "an object's method " + wanted.method +
                    " cannot be looked for before a call returns the object";
        }
        std::vector<Argument> args;
        // There are no objects yet, so the instances are null: an Object parameter is satisfied by
        // any reference type, while strings and primitives are checked by type as usual.
        for (BridgeType type : wanted.params)
            args.push_back({type, nullptr});
        if (owner)
            Find(env, owner, wanted.target == BridgeTarget::StaticMethod, wanted.method, args, wanted.returns,
                 error);
        if (!error.empty()) missing.push_back(std::move(error));
    }
    return missing;
}

// An id that is unknown, null or already released is ignored, so releasing twice does no harm.
void JniBridge::Release(BridgeObject object) {
    auto found = objects_.find(object.id);
    if (found == objects_.end()) return;
    if (JNIEnv* env = Env()) env->DeleteGlobalRef(found->second);
    objects_.erase(found);
}

// Clears the exception before calling toString, since JNI allows hardly any call while one is
// pending. toString may throw as well; that second exception is dropped and the fixed text stands.
std::string JniBridge::TakeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return "a Java call failed without an exception";
    env->ExceptionClear();
    std::string text = "a Java exception that cannot describe itself";
    if (!reflection_->toString) return text;
    auto described = static_cast<jstring>(env->CallObjectMethod(thrown, reflection_->toString));
    if (env->ExceptionCheck())
        env->ExceptionClear();
    else if (described)
        text = FromJavaString(env, described);
    // Freed by hand because Call may come here before it has opened its frame, where the
    // references would otherwise stay until the thread returns to Java or detaches.
    env->DeleteLocalRef(described);
    env->DeleteLocalRef(thrown);
    return text;
}

// The reference stays owned by objects_ and is good only until the object is released; null tells
// callers the id is not held.
jobject JniBridge::Held(BridgeObject object) const {
    auto found = objects_.find(object.id);
    return found == objects_.end() ? nullptr : found->second;
}

// Turns a reference that dies with the call's frame into one that lasts until Release or the
// destructor. Each non-null answer gets a new id, even for an object held already, so each id has
// to be released separately. A null takes no id and no entry.
BridgeObject JniBridge::Hold(JNIEnv* env, jobject local) {
    if (!local) return {};
    const BridgeObject object{nextObject_++};
    objects_.emplace(object.id, env->NewGlobalRef(local));
    return object;
}

} // namespace umbra
