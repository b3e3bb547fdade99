/*
 * Drives the phone's vibrator through JNI, on Android builds only. Each call builds a Service,
 * which fetches the system service object, looks a Java method up by name and signature, and calls
 * it. Service::Check has to follow the Java calls, because a pending exception would break the JNI
 * calls after it. Only Vibrate passes the failure reason on; the others return false or stay
 * silent.
 */
#ifdef __ANDROID__
#include "engine/platform/AndroidVibrator.h"

#include <SDL.h>
#include <jni.h>

#include <vector>

namespace engine {

namespace {

// The service is looked up on every call, as the platform may hand out a new object after the
// activity is recreated; a failure anywhere leaves a pending Java exception that is cleared and
// turned into a message.
struct Service {
  JNIEnv* env = nullptr;
  jobject vibrator = nullptr;
  // Holds the first failure; later ones do not overwrite it.
  std::string error;

  Service() {
    env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    jobject activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!env || !activity) {
      error = "no Android activity";
      return;
    }
    jclass cls = env->GetObjectClass(activity);
    jmethodID get = env->GetMethodID(cls, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;");
    jstring name = env->NewStringUTF("vibrator");
    if (get && name) vibrator = env->CallObjectMethod(activity, get, name);
    if (name) env->DeleteLocalRef(name);
    env->DeleteLocalRef(cls);
    // SDL returns the activity as a local reference that the caller must release.
    env->DeleteLocalRef(activity);
    Check();
    if (!vibrator && error.empty()) error = "no vibrator service";
  }
  ~Service() {
    if (env && vibrator) env->DeleteLocalRef(vibrator);
  }
  // Returns true when no exception was pending; otherwise clears it and returns false.
  bool Check() {
    if (!env || !env->ExceptionCheck()) return true;
    env->ExceptionClear();
    if (error.empty()) error = "the vibrator service threw an exception";
    return false;
  }
  // Null when there is no service or the method does not exist. A failed lookup raises a Java
  // exception, which Check clears.
  jmethodID Method(const char* name, const char* sig) {
    if (!vibrator) return nullptr;
    jclass cls = env->GetObjectClass(vibrator);
    jmethodID m = env->GetMethodID(cls, name, sig);
    env->DeleteLocalRef(cls);
    Check();
    return m;
  }
};

}  // namespace

bool AndroidVibrator::HasVibrator() {
  Service s;
  jmethodID has = s.Method("hasVibrator", "()Z");
  if (!has) return false;
  const bool yes = s.env->CallBooleanMethod(s.vibrator, has);
  // Check comes first because the returned value means nothing if the call threw.
  return s.Check() && yes;
}

bool AndroidVibrator::Vibrate(std::span<const int64_t> patternMs, std::string& error) {
  Service s;
  jmethodID vibrate = s.Method("vibrate", "([JI)V");
  if (!vibrate) {
    error = s.error.empty() ? "no vibrate(long[], int)" : s.error;
    return false;
  }
  std::vector<jlong> pattern(patternMs.begin(), patternMs.end());
  jlongArray array = s.env->NewLongArray(static_cast<jsize>(pattern.size()));
  if (!array) {
    // A failed allocation leaves an exception pending; it is cleared before returning to the
    // caller.
    s.Check();
    error = "out of memory";
    return false;
  }
  s.env->SetLongArrayRegion(array, 0, static_cast<jsize>(pattern.size()), pattern.data());
  // The -1 is the repeat index: the pattern plays once.
  s.env->CallVoidMethod(s.vibrator, vibrate, array, static_cast<jint>(-1));
  s.env->DeleteLocalRef(array);
  if (!s.Check()) {
    error = s.error;
    return false;
  }
  return true;
}

void AndroidVibrator::VibrateDefault() {
  Service s;
  if (jmethodID vibrate = s.Method("vibrate", "(J)V")) {
    // One pulse of 400 milliseconds; a failure is cleared and dropped.
    s.env->CallVoidMethod(s.vibrator, vibrate, static_cast<jlong>(400));
    s.Check();
  }
}

void AndroidVibrator::Cancel() {
  Service s;
  if (jmethodID cancel = s.Method("cancel", "()V")) {
    s.env->CallVoidMethod(s.vibrator, cancel);
    s.Check();
  }
}

}  // namespace engine
#endif
