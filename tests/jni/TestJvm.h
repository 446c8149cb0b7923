#pragma once
// The Java VM of a test process, started at its first use with the stand-in classes on its class path
// and JNI's own checks on, and kept to the process's end: a VM cannot be started again in a process that
// destroyed one.
#include <jni.h>

namespace umbra::test {

JavaVM* TestJvm();
/// The main thread's environment; the main thread started the VM, so it is attached.
JNIEnv* TestJni();
/// A new object of the class (slash-separated name) made with its constructor without arguments; a
/// global reference, for the caller to delete.
jobject NewJavaObject(const char* className);

} // namespace umbra::test
