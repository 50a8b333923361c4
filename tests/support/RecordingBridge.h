// An Android bridge for tests: records every call as one line of text and answers with scripted
// values, so that a test can check the exact sequence a feature sends to Android.
//
// Lines: `new android.content.Intent()`, `static android.content.Intent.ACTION_SEND` (a static
// field), `static android.net.Uri.parse("file:///data/x")` (a static call),
// `call intent.setAction("android.intent.action.SEND")`. Arguments: strings quoted, objects by
// their label, nothing as null. A new object's label is its class's simple name in lower camel
// case ("intent"), with a count from the second one on ("intent2").
//
// Answers out of the box: the current activity ("activity"); Intent's ACTION_SEND, EXTRA_STREAM
// and EXTRA_TEXT and Context's CONNECTIVITY_SERVICE with Android's values; the activity's
// getSystemService gives "connectivityManager", whose getActiveNetworkInfo gives "networkInfo",
// whose isConnected answers true (see SetNetwork); Uri.parse gives "uri" and
// Intent.createChooser "chooser". Any other call answers nothing.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/android/AndroidBridge.h"

namespace lf::test {

class RecordingBridge final : public AndroidBridge {
 public:
  RecordingBridge();

  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  // An object of `className` that the lines name `label`.
  JavaObject MakeObject(const std::string& className, const std::string& label);

  void SetStatic(const std::string& className, const std::string& field, JavaValue value);
  void SetStaticCallResult(const std::string& className, const std::string& method,
                           JavaValue value);
  // For a call on any object of `className`.
  void SetCallResult(const std::string& className, const std::string& method, JavaValue value);

  // None: no active network (getActiveNetworkInfo answers nothing); else what isConnected
  // answers.
  void SetNetwork(std::optional<bool> connected);

  const JavaObject& activity() const { return activity_; }
  const JavaObject& connectivityManager() const { return connectivityManager_; }
  const JavaObject& networkInfo() const { return networkInfo_; }

  JavaObject NewObject(const std::string& className, const std::vector<JavaValue>& args) override;
  JavaValue GetStatic(const std::string& className, const std::string& field) override;
  JavaValue CallStatic(const std::string& className, const std::string& method,
                       const std::vector<JavaValue>& args) override;
  JavaValue Call(const JavaObject& object, const std::string& method,
                 const std::vector<JavaValue>& args) override;

 private:
  using Key = std::pair<std::string, std::string>;  // class, member

  std::string Text(const JavaValue& value) const;
  std::string Arguments(const std::vector<JavaValue>& args) const;
  static JavaValue Answer(const std::map<Key, JavaValue>& script, const Key& key);

  std::vector<std::string> calls_;
  std::map<const void*, std::string> labels_;
  std::vector<JavaObject> objects_;  // kept alive, so that no address is reused for another
  std::map<std::string, int> made_;  // new objects by label
  std::map<Key, JavaValue> statics_, staticCalls_, callResults_;
  JavaObject activity_, connectivityManager_, networkInfo_;
};

}  // namespace lf::test
