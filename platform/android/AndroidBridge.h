// The engine's bridge to Android platform objects: class handles, new objects, static fields,
// static calls and calls, all synchronous on the calling thread. Values cross as JavaValue.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace lf {

// A handle to an Android object (opaque; compared by identity).
struct JavaObject {
  std::shared_ptr<void> handle;
  std::string className;  // as far as the bridge knows it
  explicit operator bool() const { return handle != nullptr; }
};

using JavaValue = std::variant<std::monostate, bool, int, std::string, JavaObject>;

class AndroidBridge {
 public:
  // The engine's player activity class, whose static field "currentActivity" is the game's
  // running activity.
  static constexpr const char* kPlayerClass = "com.linefall.engine.PlayerActivity";

  virtual ~AndroidBridge() = default;
  virtual JavaObject NewObject(const std::string& className,
                               const std::vector<JavaValue>& args) = 0;
  virtual JavaValue GetStatic(const std::string& className, const std::string& field) = 0;
  virtual JavaValue CallStatic(const std::string& className, const std::string& method,
                               const std::vector<JavaValue>& args) = 0;
  virtual JavaValue Call(const JavaObject& object, const std::string& method,
                         const std::vector<JavaValue>& args) = 0;

  JavaObject CurrentActivity() {
    JavaValue v = GetStatic(kPlayerClass, "currentActivity");
    auto* o = std::get_if<JavaObject>(&v);
    return o ? *o : JavaObject{};
  }
};

}  // namespace lf
