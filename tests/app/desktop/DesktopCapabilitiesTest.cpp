/*
 * Drives the engine's capabilities with the desktop providers in place, then with two of them
 * taken away, and last through the base class alone. A refused action must return false and leave
 * a reason in the caller's string.
 */
#include "app/desktop/DesktopCapabilities.h"

#include <gtest/gtest.h>

#include "platform/net/Connectivity.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

TEST(DesktopCapabilitiesTest, WorkWithTheDesktopProvidersAndSayWhyWithout) {
  test::TestEngine game;
  Capabilities& can = game.engine().capabilities();
  PlatformServices& services = game.engine().services();
  std::string why;

  ASSERT_TRUE(can.SwitchNetwork(false, why)) << why;
  EXPECT_FALSE(services.connectivity->IsConnected());
  ASSERT_TRUE(can.SwitchNetwork(true, why)) << why;
  EXPECT_TRUE(services.connectivity->IsConnected());
  EXPECT_TRUE(can.DeliverPushMessage("promo", "m-1", why)) << why;
  services.cloud->LogEvent("play_game");
  EXPECT_EQ(can.AnalyticsEvents(), std::vector<std::string>{"play_game"});

  // Doubles (here: none) in place of the desktop's providers.
  services.connectivity.reset();
  // The reference taken before the providers went must refuse now, so the capabilities have to
  // look at the services at call time.
  services.cloud.reset();
  EXPECT_FALSE(can.SwitchNetwork(false, why));
  EXPECT_NE(why.find("connectivity"), std::string::npos) << why;
  EXPECT_FALSE(can.DeliverPushMessage("promo", "m-2", why));
  EXPECT_NE(why.find("cloud"), std::string::npos) << why;
  // nullopt, not an empty list, means that there is no provider to ask.
  EXPECT_EQ(can.AnalyticsEvents(), std::nullopt);
}

TEST(CapabilitiesTest, APlatformThatOffersNoneSaysSo) {
  Capabilities none;
  std::string why;
  EXPECT_FALSE(none.SwitchNetwork(true, why));
  EXPECT_FALSE(why.empty());
  // Cleared so that the first refusal's reason cannot pass for the second's.
  why.clear();
  EXPECT_FALSE(none.DeliverPushMessage("a", "b", why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(none.AnalyticsEvents(), std::nullopt);
}

}  // namespace
}  // namespace lf
