// What the engine installs for a desktop player, and the harness steps that reach it.
#include "app/desktop/DesktopServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/desktop/DesktopAdSdk.h"
#include "app/desktop/DesktopCloudServices.h"
#include "app/desktop/DesktopPermissions.h"
#include "platform/log/Log.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

// A provider of another type than the SystemConnectivity the engine installs, used to show that
// the network step reports failure when it meets one.
class FixedConnectivity final : public Connectivity {
 public:
  bool IsConnected() override { return true; }
};

TEST(DesktopServicesTest, TheEngineInstallsTheDesktopProviders) {
  test::TestEngine engine;
  PlatformServices& services = engine.engine().services();
  // dynamic_cast on a pointer gives null for another type as well as for an empty slot, so each
  // line checks both that a provider is present and that it is the desktop one.
  EXPECT_NE(dynamic_cast<CurlHttpClient*>(services.http.get()), nullptr);
  EXPECT_NE(dynamic_cast<DesktopAdSdk*>(services.ads.get()), nullptr);
  EXPECT_NE(dynamic_cast<DesktopCloudServices*>(services.cloud.get()), nullptr);
  EXPECT_NE(dynamic_cast<DesktopPermissions*>(services.permissions.get()), nullptr);
  EXPECT_NE(dynamic_cast<SystemConnectivity*>(services.connectivity.get()), nullptr);
  EXPECT_FALSE(services.connectivity->BlocksPlayWhileOffline()) << "the desktop plays on offline";
  EXPECT_EQ(services.playsOnOfflineNote, "Internet checking is only supported on Android.");
}

TEST(DesktopServicesTest, AHeadlessRunHasNoClipboard) {
  test::TestEngine engine;
  EXPECT_FALSE(engine.engine().services().SetClipboardText("https://example.com"));
}

TEST(DesktopServicesTest, TheNetworkStepOverridesTheSystemsAnswer) {
  test::TestEngine engine;
  const AutomationHooks hooks = linefall::MakeAutomationHooks(engine.engine());
  Connectivity& connectivity = *engine.engine().services().connectivity;
  std::string why;
  ASSERT_TRUE(hooks.network(false, why)) << why;
  EXPECT_FALSE(connectivity.IsConnected());
  ASSERT_TRUE(hooks.network(true, why)) << why;
  EXPECT_TRUE(connectivity.IsConnected());

  // The assignment destroys the provider that the connectivity reference above is bound to, so
  // that reference must not be used from here on.
  engine.engine().services().connectivity = std::make_unique<FixedConnectivity>();
  EXPECT_FALSE(hooks.network(false, why));
  EXPECT_FALSE(why.empty());
}

TEST(DesktopServicesTest, TheMessageStepDeliversDuringTheNextFrame) {
  test::TestEngine engine;
  const AutomationHooks hooks = linefall::MakeAutomationHooks(engine.engine());
  std::vector<std::string> heard;
  engine.engine().services().cloud->OnMessageReceived(
      [&](const PushMessage& m) { heard.push_back(m.from + " " + m.messageId); });
  std::string why;
  ASSERT_TRUE(hooks.message("news", "m-1", why)) << why;
  // The step only queues the message. The handler hears it while the next frame runs, so a script
  // has to let a frame pass before it looks for the effect.
  EXPECT_TRUE(heard.empty());
  engine.Frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{"news m-1"});

  // Without a cloud provider the step must return false and give a reason, rather than call
  // through the null pointer.
  engine.engine().services().cloud = nullptr;
  EXPECT_FALSE(hooks.message("news", "m-2", why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace lf
