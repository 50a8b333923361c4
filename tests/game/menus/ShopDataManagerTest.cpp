/*
 * Checks how the chosen skin and background travel between the store, which holds only their
 * names, and the catalogues, which hold the entries. The first frame of a session matters here: it
 * writes the defaults when nothing is stored, so a test that wants other stored values sets them
 * before it. The last test adds a second set of services to the world and checks that the first
 * instance goes on serving.
 */
#include "game/services/ShopDataManager.h"

#include <gtest/gtest.h>

#include "platform/content/Template.h"
#include "platform/log/Log.h"
#include "platform/store/Store.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;

TEST(ShopDataManager, TheDefaultsOfAFreshInstallAreStoredOnItsFirstFrame) {
  GameSession game("Home");
  EXPECT_FALSE(lf::Store::Main().HasKey("CurrentSkin"));
  game.Frames(1);
  ShopDataManager& shop = lf::test::Service<ShopDataManager>();
  ASSERT_NE(shop.CurrentSkin(), nullptr);
  EXPECT_EQ(shop.CurrentSkin()->name, "DefaultSkin");
  EXPECT_EQ(shop.CurrentBackground()->name, "DefaultBackground");
  EXPECT_EQ(lf::Store::Main().GetString("CurrentSkin"), "DefaultSkin");
  EXPECT_EQ(lf::Store::Main().GetString("CurrentBackground"), "DefaultBackground");
}

TEST(ShopDataManager, ASelectionReadsBackAsTheSameCatalogueEntry) {
  GameSession game("Home");
  game.Frames(1);
  ShopDataManager& shop = lf::test::Service<ShopDataManager>();
  const Skin& ocean = shop.skinData->GetSkinList()[2];
  shop.CurrentSkin(ocean);
  // Comparing addresses, not names, shows that the read returns the catalogue's own entry and no
  // copy of it.
  EXPECT_EQ(shop.CurrentSkin(), &ocean);
  const Background& night = *shop.backgroundData->GetBackground("NightBackground");
  shop.CurrentBackground(night);
  EXPECT_EQ(shop.CurrentBackground(), &night);
}

// A stored name no catalogue holds (a damaged store, an item an update took away) shows the
// default, so that the ball and the frame's rails never go missing, and stays stored.
TEST(ShopDataManager, ANameNoCatalogueHoldsReadsAsTheDefault) {
  GameSession game("Home");
  // Both names go in before the first frame, the one that stores the defaults, so the manager
  // meets them as values already present.
  lf::Store::Main().SetString("CurrentSkin", "RetiredSkin");
  lf::Store::Main().SetString("CurrentBackground", "Night");
  game.Frames(1);
  ShopDataManager& shop = lf::test::Service<ShopDataManager>();
  ASSERT_NE(shop.CurrentSkin(), nullptr);
  EXPECT_EQ(shop.CurrentSkin()->name, "DefaultSkin");
  ASSERT_NE(shop.CurrentBackground(), nullptr);
  EXPECT_EQ(shop.CurrentBackground()->name, "DefaultBackground");
  EXPECT_EQ(lf::Store::Main().GetString("CurrentSkin"), "RetiredSkin") << "nothing written for it";
  EXPECT_EQ(lf::Store::Main().GetString("CurrentBackground"), "Night");
  int logged = 0;
  for (const auto& line : lf::Log::Lines()) {
    // Each matching line adds one to the count. Both selections are read twice above, so a message
    // on every read would take the total past 2.
    logged += line.find("'RetiredSkin' is in no catalogue") != std::string::npos;
    logged += line.find("'Night' is in no catalogue") != std::string::npos;
  }
  EXPECT_EQ(logged, 2);
}

TEST(KeptServices, ASceneHoldingDuplicatesLeavesTheFirstServing) {
  GameSession game;
  game.Frames(1);
  auto* first = &lf::test::Service<ShopDataManager>();
  // A second copy of every service, as a later scene that held them would bring.
  std::string why;
  const auto* services = game.engine().assets().Get<lf::Template>("Services", &why);
  ASSERT_NE(services, nullptr) << why;
  // The copy joins the running world beside the first set, and the frame after it gives the
  // newcomer time to remove itself.
  game.world().Instantiate(services->Root());
  game.Frames(1);
  EXPECT_EQ(&lf::test::Service<ShopDataManager>(), first);
  int copies = 0;
  for (auto* m : game.world().FindObjectsOfType<ShopDataManager>()) copies += m != nullptr;
  EXPECT_EQ(copies, 1) << "the newcomer removed its own object";
  EXPECT_NE(lf::test::Service<ShopDataManager>().CurrentSkin(), nullptr)
      << "and the first keeps serving";
}

}  // namespace
}  // namespace linefall
