// The stand-in for the Android Java runtime behind AndroidJavaObject and AndroidJavaClass: it knows
// the system classes the game calls, answers like the device would (including Java exceptions) and
// records every call, release and started activity so tests can read them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AndroidIntent.h"
#include "engine/platform/JavaClassDefinition.h"
#include "engine/platform/JavaValue.h"

namespace engine {

struct AndroidCall {
    enum class Kind { FindClass, New, GetStatic, CallStatic, Call, Release };
    AndroidCall(Kind k, std::string cls, std::string memberName = {}, std::vector<JavaValue> arguments = {})
        : kind(k), className(std::move(cls)), member(std::move(memberName)), args(std::move(arguments)) {}

    Kind kind;
    std::string className;
    std::string member;  // method or field; empty for FindClass, New and Release
    std::vector<JavaValue> args;
    int objectId = 0;   // the instance called or released, 0 for a class
    std::string error;  // the Java exception's text when the call failed

    bool failed() const { return !error.empty(); }
    // "Call android.content.Intent#3.setFlags(268435456)", "Release android.net.Uri#2", ...
    std::string Describe() const;
};

class AndroidBridge {
  public:
    // The engine's Android player class and its activity; the player holds "currentActivity".
    static constexpr const char* PLAYER_CLASS = "org.ringline.engine.Player";
    static constexpr const char* ACTIVITY_CLASS = "org.ringline.engine.PlayerActivity";

    // Only an Android build has a Java runtime; elsewhere creating a bridge object throws.
    static bool Available();

    // Adds or replaces a class (kept until Reset).
    static void DefineClass(JavaClassDefinition definition);
    static bool HasClass(std::string_view className);

    static const std::vector<AndroidCall>& Calls();
    static std::vector<std::string> CallLines();
    static const std::vector<AndroidIntent>& StartedActivities();
    // Bridge objects created and not yet released.
    static int LiveReferences();
    // Built-in classes only, a new current activity, empty logs.
    static void Reset();

    // Runtime operations used by AndroidJavaObject, AndroidJavaClass and class definitions.
    static void FindClass(const std::string& className);
    static JavaValue::Object Construct(const std::string& className, std::span<const JavaValue> args);
    static JavaValue Invoke(const JavaValue::Object& self, std::string_view method,
                            std::span<const JavaValue> args);
    static JavaValue InvokeStatic(const std::string& className, std::string_view method,
                                  std::span<const JavaValue> args);
    static JavaValue GetStatic(const std::string& className, std::string_view field);
    // A bare instance, as a method body returns one; not recorded.
    static JavaValue::Object NewInstance(std::string className);
    static void RecordStartedActivity(AndroidIntent intent);
    static bool IsInstanceOf(const JavaInstance& instance, std::string_view className);

    // Reference counting of bridge objects; a reference taken before a Reset is ignored after it.
    static int AcquireReference();
    static void ReleaseReference(int generation, const std::string& className, int objectId);
    static void RecordFailure(AndroidCall::Kind kind, std::string className, std::string member,
                              std::string error);
};

}  // namespace engine
