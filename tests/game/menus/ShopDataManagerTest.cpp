/*
 * Checks how the chosen skin and background pass between the store, which keeps only their names,
 * and the catalogues, which hold the entries themselves. The manager writes its defaults on the
 * first frame, so a test that needs another stored value sets it before running a frame. The last
 * test adds a second set of services and expects the first instance to stay in charge.
 */
#include "game/menus/ShopDataManager.h"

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
  ShopDataManager& shop = *ShopDataManager::Instance;
  ASSERT_NE(shop.CurrentSkin(), nullptr);
  EXPECT_EQ(shop.CurrentSkin()->name, "DefaultSkin");
  EXPECT_EQ(shop.CurrentBackground()->name, "DefaultBackground");
  EXPECT_EQ(lf::Store::Main().GetString("CurrentSkin"), "DefaultSkin");
  EXPECT_EQ(lf::Store::Main().GetString("CurrentBackground"), "DefaultBackground");
}

TEST(ShopDataManager, ASelectionReadsBackAsTheSameCatalogueEntry) {
  GameSession game("Home");
  game.Frames(1);
  ShopDataManager& shop = *ShopDataManager::Instance;
  const Skin& ocean = shop.skinData->GetSkinList()[2];
  shop.CurrentSkin(ocean);
  // Compares addresses, so a copy with the same name would not pass.
  EXPECT_EQ(shop.CurrentSkin(), &ocean);
  const Background& night = *shop.backgroundData->GetBackground("NightBackground");
  shop.CurrentBackground(night);
  EXPECT_EQ(shop.CurrentBackground(), &night);
}

TEST(ShopDataManager, ANameNoCatalogueHoldsReadsAsNoChoice) {
  GameSession game("Home");
  // Set before the first frame, so the manager finds a name already stored and has no reason to
  // write its default over it.
  lf::Store::Main().SetString("CurrentSkin", "RetiredSkin");
  game.Frames(1);
  // An unknown name gives a null pointer and not the default skin, so callers have to be ready for
  // null.
  EXPECT_EQ(ShopDataManager::Instance->CurrentSkin(), nullptr);
  EXPECT_EQ(lf::Store::Main().GetString("CurrentSkin"), "RetiredSkin") << "nothing written for it";
  bool logged = false;
  for (const auto& line : lf::Log::Lines())
    logged |= line.find("'RetiredSkin' is in no catalogue") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST(KeptServices, ASceneHoldingDuplicatesLeavesTheFirstServing) {
  GameSession game;
  game.Frames(1);
  auto* first = ShopDataManager::Instance.get();
  // A second copy of every service, as a later scene that held them would bring.
  std::string why;
  const auto* services = game.engine().assets().Get<lf::Template>("Services", &why);
  ASSERT_NE(services, nullptr) << why;
  game.world().Instantiate(services->Root());
  // Gives the new copies a frame to start, find the first instance and remove themselves before
  // the count below.
  game.Frames(1);
  EXPECT_EQ(ShopDataManager::Instance.get(), first);
  int copies = 0;
  for (auto* m : game.world().FindObjectsOfType<ShopDataManager>()) copies += m != nullptr;
  EXPECT_EQ(copies, 1) << "the newcomer removed its own object";
  EXPECT_NE(ShopDataManager::Instance->CurrentSkin(), nullptr) << "and the first keeps serving";
}

}  // namespace
}  // namespace linefall
