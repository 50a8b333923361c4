// The recording bridge writes down a share and a connectivity check as the lines a test of the
// game's share and connectivity code will compare with.
#include "support/RecordingBridge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lf {
namespace {

TEST(RecordingBridgeTest, RecordsAShareCallByCall) {
  test::RecordingBridge bridge;
  // Calls go through the interface, as game code would make them; the concrete type is needed only
  // to read the record.
  AndroidBridge& android = bridge;
  const std::string intentClass = "android.content.Intent";
  JavaObject intent = android.NewObject(intentClass, {});
  // The argument is looked up before the call it belongs to, so its "static" line comes first in
  // the record.
  android.Call(intent, "setAction", {android.GetStatic(intentClass, "ACTION_SEND")});
  JavaValue uri =
      android.CallStatic("android.net.Uri", "parse", {std::string("file:///d/Linefall")});
  // The uri was parsed earlier, so only the lookup of EXTRA_STREAM is recorded between the parse
  // and this call.
  android.Call(intent, "putExtra", {android.GetStatic(intentClass, "EXTRA_STREAM"), uri});
  android.Call(intent, "setType", {std::string("image/png")});
  // The quotes inside the text are there to check that the record escapes them.
  android.Call(intent, "putExtra",
               {android.GetStatic(intentClass, "EXTRA_TEXT"), std::string("say \"hi\"")});
  JavaObject activity = android.CurrentActivity();
  // An empty string is recorded as \"\", unlike the empty JavaValue below, which becomes null.
  JavaValue chooser = android.CallStatic(intentClass, "createChooser", {intent, std::string()});
  android.Call(activity, "startActivity", {chooser});
  // The object is not used; this checks how a number, a bool and null are written.
  android.NewObject(intentClass, {1, true, JavaValue{}});

  // The whole list is compared, so an extra, lost or reordered call fails. Strings appear in
  // quotes, while objects appear under a bare name such as uri or chooser.
  EXPECT_EQ(bridge.Calls(),
            (std::vector<std::string>{
                "new android.content.Intent()",
                "static android.content.Intent.ACTION_SEND",
                "call intent.setAction(\"android.intent.action.SEND\")",
                "static android.net.Uri.parse(\"file:///d/Linefall\")",
                "static android.content.Intent.EXTRA_STREAM",
                "call intent.putExtra(\"android.intent.extra.STREAM\", uri)",
                "call intent.setType(\"image/png\")",
                "static android.content.Intent.EXTRA_TEXT",
                "call intent.putExtra(\"android.intent.extra.TEXT\", \"say \\\"hi\\\"\")",
                "static com.linefall.engine.PlayerActivity.currentActivity",
                "static android.content.Intent.createChooser(intent, \"\")",
                "call activity.startActivity(chooser)",
                "new android.content.Intent(1, true, null)",
            }));
}

TEST(RecordingBridgeTest, AnswersAConnectivityCheckAsScripted) {
  struct Case {
    const char* name;
    // Three states: connected, not connected, and nullopt for no active network at all.
    std::optional<bool> network;
    bool connected;
    std::vector<std::string> calls;
  };
  const std::vector<std::string> lookUp = {
      "static com.linefall.engine.PlayerActivity.currentActivity",
      "call activity.getSystemService(\"connectivity\")"};
  for (const Case& c : std::vector<Case>{
           {"connected",
            true,
            true,
            {"call connectivityManager.getActiveNetworkInfo()", "call networkInfo.isConnected()"}},
           {"not connected",
            false,
            false,
            {"call connectivityManager.getActiveNetworkInfo()", "call networkInfo.isConnected()"}},
           {"no active network",
            std::nullopt,
            false,
            {"call connectivityManager.getActiveNetworkInfo()"}}}) {
    SCOPED_TRACE(c.name);
    test::RecordingBridge bridge;
    bridge.SetNetwork(c.network);
    AndroidBridge& android = bridge;
    JavaValue manager =
        android.Call(android.CurrentActivity(), "getSystemService", {std::string("connectivity")});
    // Stops here if no object came back, since std::get below would throw on another type.
    ASSERT_TRUE(std::holds_alternative<JavaObject>(manager));
    EXPECT_EQ(bridge.Calls(), lookUp);
    // The lookup is the same in each case and has just been checked, so it is cleared and each
    // case lists only the calls that follow.
    bridge.ClearCalls();
    JavaValue info = android.Call(std::get<JavaObject>(manager), "getActiveNetworkInfo", {});
    bool connected = false;
    // The answer may be no object at all or an empty one. Either way isConnected is not called,
    // which is why the case without a network expects a single line.
    if (const auto* object = std::get_if<JavaObject>(&info); object && *object) {
      connected = std::get<bool>(android.Call(*object, "isConnected", {}));
    }
    EXPECT_EQ(connected, c.connected);
    EXPECT_EQ(bridge.Calls(), c.calls);
  }
}

}  // namespace
}  // namespace lf
