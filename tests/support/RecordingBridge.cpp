/*
 * Writes each bridge call down as text and looks its answer up in tables keyed by class and
 * member. The constructor fills those tables through the same setters a test uses, so a test can
 * replace any default by setting it again. Each bridge call appends its line before it answers,
 * and NewObject answers with a freshly labelled object instead of a table entry. Labels are looked
 * up by the address of an object's handle, so copies of an object share one label.
 */
#include "support/RecordingBridge.h"

#include <cctype>

namespace lf::test {
namespace {

constexpr const char* kIntent = "android.content.Intent";

// Only quotes and backslashes are escaped: say "hi" becomes "say \"hi\"", while a line break stays
// as it is.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string LowerCamel(const std::string& className) {
  // Without a dot, rfind gives npos and npos + 1 wraps to 0, so the whole name is kept.
  // "android.net.Uri" gives "uri".
  std::string name = className.substr(className.rfind('.') + 1);
  if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  return name;
}

}  // namespace

RecordingBridge::RecordingBridge() {
  // MakeObject neither records a line nor counts in made_, so the first Intent created through
  // NewObject is still "intent", not "intent2".
  activity_ = MakeObject(kPlayerClass, "activity");
  connectivityManager_ = MakeObject("android.net.ConnectivityManager", "connectivityManager");
  networkInfo_ = MakeObject("android.net.NetworkInfo", "networkInfo");

  SetStatic(kPlayerClass, "currentActivity", activity_);
  SetStatic(kIntent, "ACTION_SEND", std::string("android.intent.action.SEND"));
  SetStatic(kIntent, "EXTRA_STREAM", std::string("android.intent.extra.STREAM"));
  SetStatic(kIntent, "EXTRA_TEXT", std::string("android.intent.extra.TEXT"));
  SetStatic("android.content.Context", "CONNECTIVITY_SERVICE", std::string("connectivity"));
  SetCallResult(kPlayerClass, "getSystemService", connectivityManager_);
  SetNetwork(true);
  SetStaticCallResult("android.net.Uri", "parse", MakeObject("android.net.Uri", "uri"));
  SetStaticCallResult(kIntent, "createChooser", MakeObject(kIntent, "chooser"));
}

JavaObject RecordingBridge::MakeObject(const std::string& className, const std::string& label) {
  // The int only provides a unique address to serve as the object's identity; its value is not
  // read.
  JavaObject object{std::make_shared<int>(0), className};
  labels_[object.handle.get()] = label;
  objects_.push_back(object);
  return object;
}

void RecordingBridge::SetStatic(const std::string& className, const std::string& field,
                                JavaValue value) {
  statics_[{className, field}] = std::move(value);
}

void RecordingBridge::SetStaticCallResult(const std::string& className, const std::string& method,
                                          JavaValue value) {
  staticCalls_[{className, method}] = std::move(value);
}

void RecordingBridge::SetCallResult(const std::string& className, const std::string& method,
                                    JavaValue value) {
  callResults_[{className, method}] = std::move(value);
}

void RecordingBridge::SetNetwork(std::optional<bool> connected) {
  SetCallResult("android.net.ConnectivityManager", "getActiveNetworkInfo",
                connected ? JavaValue(networkInfo_) : JavaValue());
  // With false there is still a network info object, which answers that it is not connected; with
  // none, getActiveNetworkInfo itself answers nothing.
  SetCallResult("android.net.NetworkInfo", "isConnected", connected.value_or(false));
}

std::string RecordingBridge::Text(const JavaValue& value) const {
  if (std::holds_alternative<std::monostate>(value)) return "null";
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const auto* s = std::get_if<std::string>(&value)) return Quoted(*s);
  // Whatever is left must be a JavaObject. Another alternative in JavaValue would need its own
  // branch above, or std::get throws.
  const auto& object = std::get<JavaObject>(value);
  if (!object) return "null";
  auto found = labels_.find(object.handle.get());
  return found != labels_.end() ? found->second : "<" + object.className + ">";
}

std::string RecordingBridge::Arguments(const std::vector<JavaValue>& args) const {
  std::string text = "(";
  for (std::size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + Text(args[i]);
  return text + ")";
}

// Looks up without inserting, so asking for something unscripted leaves the table as it was and
// gives a default JavaValue.
JavaValue RecordingBridge::Answer(const std::map<Key, JavaValue>& script, const Key& key) {
  auto found = script.find(key);
  return found == script.end() ? JavaValue{} : found->second;
}

JavaObject RecordingBridge::NewObject(const std::string& className,
                                      const std::vector<JavaValue>& args) {
  calls_.push_back("new " + className + Arguments(args));
  const std::string base = LowerCamel(className);
  // Counted by short name, so classes from different packages that share one also share the count:
  // a.Item and b.Item become "item" and "item2".
  const int count = ++made_[base];
  return MakeObject(className, count == 1 ? base : base + std::to_string(count));
}

JavaValue RecordingBridge::GetStatic(const std::string& className, const std::string& field) {
  calls_.push_back("static " + className + "." + field);
  return Answer(statics_, {className, field});
}

JavaValue RecordingBridge::CallStatic(const std::string& className, const std::string& method,
                                      const std::vector<JavaValue>& args) {
  calls_.push_back("static " + className + "." + method + Arguments(args));
  return Answer(staticCalls_, {className, method});
}

JavaValue RecordingBridge::Call(const JavaObject& object, const std::string& method,
                                const std::vector<JavaValue>& args) {
  calls_.push_back("call " + Text(object) + "." + method + Arguments(args));
  // The key is the exact class name the object was made with, so a base class's script does not
  // apply. Arguments are not part of the key: the same method gives the same answer whatever it is
  // passed.
  return Answer(callResults_, {object.className, method});
}

}  // namespace lf::test
