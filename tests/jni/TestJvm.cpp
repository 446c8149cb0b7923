#include "tests/jni/TestJvm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace umbra::test {
namespace {

JavaVM* StartJvm() {
    std::vector<std::string> options = {
        std::string("-Djava.class.path=") + UMBRA_JAVA_CLASS_PATH,
        // Fatal on a JNI call made wrongly, and a warning on one made with an exception pending.
        "-Xcheck:jni",
        // The process is a test, not a server: no signal handlers for quitting or dumping threads.
        "-Xrs",
        "-Xmx64m",
        // One collector thread and a collection that System.gc() makes complete.
        "-XX:+UseSerialGC",
    };
    std::vector<JavaVMOption> vmOptions;
    for (std::string& option : options)
        vmOptions.push_back({option.data(), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        ADD_FAILURE() << "the Java VM did not start";
        std::abort();
    }
    return vm;
}

} // namespace

JavaVM* TestJvm() {
    static JavaVM* vm = StartJvm();
    return vm;
}

JNIEnv* TestJni() {
    JNIEnv* env = nullptr;
    TestJvm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    return env;
}

jobject NewJavaObject(const char* className) {
    JNIEnv* env = TestJni();
    jclass cls = env->FindClass(className);
    if (!cls) {
        env->ExceptionDescribe();
        return nullptr;
    }
    jobject local = env->NewObject(cls, env->GetMethodID(cls, "<init>", "()V"));
    jobject global = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    env->DeleteLocalRef(cls);
    return global;
}

} // namespace umbra::test
