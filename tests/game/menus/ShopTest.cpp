/*
 * Drives the shop screen in a running game and checks its tiles against the store, the catalogues
 * and the chosen items. The `Shop` fixture seeds the store, starts a session in the opening scene
 * and loads the shop; the tests then press tiles directly or by script and let game time run.
 * `StateOf` reduces a tile's controls and face to one value, so a half-updated tile matches no
 * expected state. Purchases and selections are followed into the stored values and, in the last
 * test, into the ball and frame of a level.
 */
#include "game/menus/ShopUIManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/audio/SoundManager.h"
#include "game/core/Constance.h"
#include "game/gameplay/BallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/level_objects/Setborder.h"
#include "game/services/SceneHandler.h"
#include "game/services/ShopDataManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/store/Store.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;
using Stored = std::vector<std::pair<std::string, int>>;

// `Mixed` stands for every combination that fits none of the other three; no test expects it, so
// meeting it fails the comparison.
enum class State { Locked, Owned, Chosen, Mixed };

// How often the sound effect was asked for since launch.
std::size_t Sounds(const std::string& effect) {
  // The count covers the whole run, so a test takes it before the action and expects a difference,
  // not an absolute number.
  const auto& asked = lf::test::Run().sounds;
  return static_cast<std::size_t>(std::count(asked.begin(), asked.end(), effect));
}

// A tile's state as the player sees it: exactly one control and the face that goes with it.
State StateOf(const ShopButton& t) {
  const bool buy = t.buyObj->ActiveSelf(), select = t.selectObj->ActiveSelf(),
             chosen = t.selectedObj->ActiveSelf();
  const bool lock = t.lockFadeObj->ActiveSelf(), flash = t.selectedFlashEffect->ActiveSelf();
  const lf::Sprite* face = t.bg->sprite;
  // Locked and Owned share the `unlockBg` face and are told apart by the control on show and the
  // lock fade; only Chosen has the flash and the `selectedBg` face.
  if (buy && !select && !chosen && lock && !flash && face == t.unlockBg) return State::Locked;
  if (!buy && select && !chosen && !lock && !flash && face == t.unlockBg) return State::Owned;
  if (!buy && !select && chosen && !lock && flash && face == t.selectedBg) return State::Chosen;
  return State::Mixed;
}

// The whole game with the shop opened from `opener`, the given values stored first. Adverts load
// in 0.2 s and pay after 1 s.
class Shop {
 public:
  explicit Shop(Stored stored = {}, const std::string& opener = "Home")
      : game(opener, {}, [stored](lf::Engine& engine) {
          for (const auto& [key, value] : stored) engine.store().SetInt(key, value);
          engine.settings().Set("ads.loadSeconds", 0.2);
          engine.settings().Set("ads.rewardedSeconds", 1.0);
        }) {
    // The opener runs a frame before the shop is loaded over it, so that it is the scene the back
    // button has to return to.
    game.Frames(1);
    Open();
  }
  // Also used to reopen the shop within a test, which shows what the tiles read back from the
  // store. The load switches scenes at the end of the first frame; the second is the shop's own.
  void Open() {
    lf::test::Service<SceneHandler>().LoadScene(SceneName::Shop, false);
    game.Frames(2);
  }
  ShopUIManager& ui() { return lf::test::Service<ShopUIManager>(); }
  // Searches the skins, then the backgrounds, in the lists of the current `ShopUIManager`, so a
  // call after reopening finds the new tile. A reference kept from before a scene change must not
  // be used. An unknown name throws, since there is no tile to refer to.
  ShopButton& tile(const std::string& name) {
    for (const auto* list : {&ui().skinList, &ui().backgroundList}) {
      for (const auto& t : *list) {
        if (t->name == name) return *t;
      }
    }
    throw std::runtime_error("no tile for " + name);
  }
  State state(const std::string& name) { return StateOf(tile(name)); }
  std::string price(const std::string& name) { return tile(name).coinText->text; }
  std::string scene() { return game.engine().scenes().ActiveName(); }
  GameSession game;
};

TEST(Shop, EveryCatalogueItemHasATileInOrderShowingItsArt) {
  Shop shop;
  const ShopDataManager& data = lf::test::Service<ShopDataManager>();
  const auto& skins = data.skinData->GetSkinList();
  const auto& backgrounds = data.backgroundData->GetBackgroundList();
  ASSERT_EQ(shop.ui().skinList.size(), skins.size());
  ASSERT_EQ(shop.ui().backgroundList.size(), backgrounds.size());
  for (std::size_t i = 0; i < skins.size(); ++i) {
    const ShopButton& t = *shop.ui().skinList[i];
    // The tile must point at the catalogue's own entry, and a skin's tile leaves `background`
    // null: that is how the two kinds are told apart.
    EXPECT_EQ(t.skin, &skins[i]);
    EXPECT_EQ(t.background, nullptr);
    EXPECT_EQ(t.theme->sprite, skins[i].skin);
    EXPECT_EQ(t.totalCoin, skins[i].price);
    EXPECT_EQ(t.byAds, skins[i].isAd);
    // The two icons exclude each other: an item is paid for either with adverts or with coins.
    EXPECT_EQ(t.adIconObj->ActiveSelf(), t.byAds);
    EXPECT_EQ(t.coinIconObj->ActiveSelf(), !t.byAds);
  }
  for (std::size_t i = 0; i < backgrounds.size(); ++i) {
    const ShopButton& t = *shop.ui().backgroundList[i];
    EXPECT_EQ(t.background, &backgrounds[i]);
    EXPECT_EQ(t.theme->sprite, backgrounds[i].background);
  }
}

TEST(Shop, TilesStartInTheStateTheStoreGivesThem) {
  // A purchase flag counts only when it is exactly 1, so the 2 stored for SunnySkin leaves it
  // locked. Adverts watched are kept under "Ad" and the item's name: 2 under AdMelonSkin gives the
  // label "2/3". The 1234 coins would cover TennisSkin's 400, yet a balance alone unlocks nothing.
  Shop shop({{"Points", 1234},
             {"OceanSkin", 1},
             {"SunnySkin", 2},
             {"AdMelonSkin", 2},
             {"NightBackground", 1}});
  struct Case {
    std::string item;
    State state;
    std::string label;  // the buy control's label, for locked items
  };
  const std::vector<Case> cases = {
      {"DefaultSkin", State::Chosen, ""},        {"OceanSkin", State::Owned, ""},
      {"SunnySkin", State::Locked, "100"},       {"TennisSkin", State::Locked, "400"},
      {"PlanetSkin", State::Locked, "0/2"},      {"MelonSkin", State::Locked, "2/3"},
      {"DefaultBackground", State::Chosen, ""},  {"NightBackground", State::Owned, ""},
      {"CandyBackground", State::Locked, "0/4"}, {"SkyBackground", State::Locked, "200"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(shop.state(c.item), c.state);
    if (c.state == State::Locked) {
      EXPECT_EQ(shop.price(c.item), c.label);
    }
  }
  EXPECT_EQ(shop.ui().coinText->text, "1234");
  EXPECT_EQ(shop.ui().selectedSkinButton.get(), &shop.tile("DefaultSkin"));
  EXPECT_EQ(shop.ui().selectedBackgroundButton.get(), &shop.tile("DefaultBackground"));
}

TEST(Shop, AFreeItemThatIsNotChosenIsOwnedWithoutAPurchase) {
  Shop shop({{"OceanSkin", 1}});
  shop.tile("OceanSkin").OnSelectButtonClick();
  // Reopening makes the tiles work out their states afresh, so DefaultSkin's Owned state cannot be
  // left over from the selection above.
  shop.Open();
  EXPECT_EQ(shop.state("DefaultSkin"), State::Owned);
  EXPECT_FALSE(Constance::IsBuy("DefaultSkin"));
  EXPECT_EQ(shop.state("OceanSkin"), State::Chosen);
}

// A purchase is celebrated, a chime and the tile popping, and the bought item is put on.
TEST(Shop, BuyingWithExactlyEnoughCoinsCelebratesPutsTheItemOnAndEmptiesTheBalance) {
  Shop shop({{"Points", 100}});
  const std::size_t chimes = Sounds("StarCollect");
  // The dump 0.1 s after the press keeps the script running that long, which leaves the tile in
  // the middle of its pop for the scale check below.
  ASSERT_EQ(shop.game.Play("at 0.3 press ShopButton.OnCoinBuyButtonClick 0\nafter 0.1 dump "
                           "/dev/null\n"),
            "");
  EXPECT_EQ(Constance::Points(), 0);
  EXPECT_EQ(shop.ui().coinText->text, "0") << "the balance label follows at once";
  EXPECT_TRUE(Constance::IsBuy("SunnySkin"));
  EXPECT_EQ(shop.state("SunnySkin"), State::Chosen) << "bought and put on";
  EXPECT_EQ(shop.state("DefaultSkin"), State::Owned);
  EXPECT_EQ(lf::test::Service<ShopDataManager>().CurrentSkin()->name, "SunnySkin");
  EXPECT_EQ(shop.ui().selectedSkinButton.get(), &shop.tile("SunnySkin"));
  EXPECT_FALSE(shop.tile("SunnySkin").NoticeShowing());
  EXPECT_EQ(Sounds("StarCollect"), chimes + 1);
  lf::Transform& tile = shop.tile("SunnySkin").transform();
  EXPECT_GT(tile.LocalScale().x, 1.05f) << "the tile pops";
  shop.game.Run(0.4);
  EXPECT_FLOAT_EQ(tile.LocalScale().x, 1.0f) << "and settles";

  // Both halves of the purchase are in the file already.
  lf::Store file(shop.game.engine().store().File());
  EXPECT_EQ(file.GetInt("Points", -1), 0);
  EXPECT_EQ(file.GetInt("SunnySkin"), 1);
}

TEST(Shop, RepeatedPressesWithTooFewCoinsShowOneNoticeThatHidesTwoSecondsAfterTheFirst) {
  // One coin short of SunnySkin's price of 100.
  Shop shop({{"Points", 99}});
  ShopButton& sunny = shop.tile("SunnySkin");
  sunny.OnCoinBuyButtonClick();
  EXPECT_TRUE(sunny.NoticeShowing());
  // The repeated presses fall at 0.4, 0.8, 1.2 and 1.6 s. Were the two seconds restarted by each
  // of them, the notice would stay until 3.6 s; it must be gone at 2.05 s.
  for (int press = 1; press < 5; ++press) {
    shop.game.Run(0.4);
    sunny.OnCoinBuyButtonClick();
    EXPECT_TRUE(sunny.NoticeShowing());
  }
  shop.game.Run(0.35);  // 1.95 s after the first press
  EXPECT_TRUE(sunny.NoticeShowing());
  shop.game.Run(0.1);
  EXPECT_FALSE(sunny.NoticeShowing()) << "one notice, timed from the first press";
  EXPECT_FALSE(sunny.noticeSequence.Running());
  EXPECT_EQ(Constance::Points(), 99) << "nothing is stored";
  EXPECT_FALSE(Constance::IsBuy("SunnySkin"));
  EXPECT_EQ(shop.state("SunnySkin"), State::Locked);

  sunny.OnCoinBuyButtonClick();
  EXPECT_TRUE(sunny.NoticeShowing()) << "a later press shows it again";
}

TEST(Shop, AdvertsWatchedCountTowardsTheItemAcrossVisitsUntilItIsOwned) {
  Shop shop;
  shop.game.Run(0.5);  // the first rewarded advert is ready
  EXPECT_EQ(shop.price("PlanetSkin"), "0/2");
  shop.tile("PlanetSkin").OnCoinBuyButtonClick();
  // Half a second is less than the one second the advert takes to pay; the further 0.7 s below
  // brings the total to 1.2 s and past it.
  shop.game.Run(0.5);
  EXPECT_EQ(shop.price("PlanetSkin"), "0/2") << "counts only once the advert pays";
  shop.game.Run(0.7);
  EXPECT_EQ(shop.price("PlanetSkin"), "1/2");
  EXPECT_EQ(Constance::GetAdValue("PlanetSkin"), 1);
  EXPECT_EQ(shop.state("PlanetSkin"), State::Locked);

  lf::test::Service<SceneHandler>().LoadScene(SceneName::Home, false);
  shop.game.Frames(2);
  shop.Open();
  EXPECT_EQ(shop.price("PlanetSkin"), "1/2") << "the count survives leaving the shop";

  // Longer than the 0.2 s an advert takes to load, so one is ready for the second press.
  shop.game.Run(0.3);
  shop.tile("PlanetSkin").OnCoinBuyButtonClick();
  shop.game.Run(1.2);
  EXPECT_EQ(Constance::GetAdValue("PlanetSkin"), 2);
  EXPECT_TRUE(Constance::IsBuy("PlanetSkin"));
  EXPECT_EQ(shop.state("PlanetSkin"), State::Chosen) << "the last advert puts it on";
  EXPECT_EQ(lf::test::Service<ShopDataManager>().CurrentSkin()->name, "PlanetSkin");
  EXPECT_EQ(shop.state("MelonSkin"), State::Locked) << "other advert items are untouched";
  EXPECT_EQ(shop.price("MelonSkin"), "0/3");
}

TEST(Shop, SelectingMovesTheChosenStateWithinItsKindOnly) {
  Shop shop({{"SunnySkin", 1}, {"OceanSkin", 1}, {"SkyBackground", 1}});
  shop.tile("SunnySkin").OnSelectButtonClick();
  EXPECT_EQ(shop.state("SunnySkin"), State::Chosen);
  EXPECT_EQ(shop.state("DefaultSkin"), State::Owned);
  EXPECT_EQ(shop.state("DefaultBackground"), State::Chosen) << "backgrounds untouched";
  EXPECT_EQ(shop.state("SkyBackground"), State::Owned);
  EXPECT_EQ(lf::test::Service<ShopDataManager>().CurrentSkin(), shop.tile("SunnySkin").skin);

  // This press goes through the script, unlike the direct calls around it. SunnySkin, being
  // chosen, hides its select control at this point, and index 1 reaches OceanSkin.
  ASSERT_EQ(shop.game.Play("at 0 press ShopButton.OnSelectButtonClick 1\n"), "");
  EXPECT_EQ(shop.state("OceanSkin"), State::Chosen);
  EXPECT_EQ(shop.state("SunnySkin"), State::Owned);
  EXPECT_EQ(shop.ui().selectedSkinButton.get(), &shop.tile("OceanSkin"));

  shop.tile("SkyBackground").OnSelectButtonClick();
  EXPECT_EQ(shop.state("SkyBackground"), State::Chosen);
  EXPECT_EQ(shop.state("DefaultBackground"), State::Owned);
  EXPECT_EQ(shop.state("OceanSkin"), State::Chosen);
  EXPECT_EQ(lf::test::Service<ShopDataManager>().CurrentBackground()->name, "SkyBackground");
}

TEST(Shop, BackAndTheBackKeyReturnToTheScreenThatOpenedTheShop) {
  for (const std::string opener : {"Home", "LevelSelection", "GamePlay"}) {
    for (const std::string step : {"press ShopUIManager.BackButtonClick", "key back"}) {
      SCOPED_TRACE(opener + ", " + step);
      // Each of the six pairs of opener and way back gets a session of its own, so no `lastScene`
      // carries over from the pair before.
      Shop shop({}, opener);
      ASSERT_EQ(shop.game.Play("at 0.1 " + step + "\n"), "");
      shop.game.Frames(2);
      EXPECT_EQ(shop.scene(), opener);
      EXPECT_EQ(lf::test::Service<SceneHandler>().lastScene, "Shop");
    }
  }
}

TEST(Shop, TheBackKeyFirstTakesAwayANoticeThenLeaves) {
  Shop shop({{"Points", 0}});
  shop.tile("SunnySkin").OnCoinBuyButtonClick();
  // At 0.2 s the notice is far from its two-second end, so its disappearance is the key's doing
  // and not the timer's.
  ASSERT_EQ(shop.game.Play("at 0.2 key back\n"), "");
  shop.game.Frames(2);
  EXPECT_FALSE(shop.tile("SunnySkin").NoticeShowing());
  EXPECT_EQ(shop.scene(), "Shop");
  ASSERT_EQ(shop.game.Play("at 0.1 key back\n"), "");
  shop.game.Frames(2);
  EXPECT_EQ(shop.scene(), "Home");
}

TEST(Shop, TheNextLevelShowsTheChosenSkinAndBackground) {
  Shop shop({{"MintSkin", 1}, {"SunsetBackground", 1}});
  shop.tile("MintSkin").OnSelectButtonClick();
  shop.tile("SunsetBackground").OnSelectButtonClick();
  // These refer to catalogue entries, not to the tiles, so they can still be compared with once
  // the shop scene has been left.
  const Skin& skin = *shop.tile("MintSkin").skin;
  const Background& background = *shop.tile("SunsetBackground").background;

  lf::test::Service<SceneHandler>().LoadScene(SceneName::GamePlay, false);
  shop.game.Frames(3);
  ASSERT_EQ(shop.scene(), "GamePlay");
  EXPECT_EQ(lf::test::Service<BallScript>().GetComponent<lf::SpriteRenderer>()->sprite, skin.skin);
  EXPECT_EQ(lf::test::Service<BallScript>().GetComponent<lf::TrailRenderer>()->startColor,
            skin.trailColor);
  EXPECT_EQ(lf::test::Service<GamePlayUIManager>().backgroundImage->sprite, background.background);
  const Setborder* frame = shop.game.world().FindObjectOfType<Setborder>();
  ASSERT_NE(frame, nullptr);
  // The rails' pieces are children of the frame's sides; without at least one on each, the
  // `GetChild(0)` calls below would have nothing to read.
  ASSERT_GT(frame->left->ChildCount(), 0u);
  ASSERT_GT(frame->up->ChildCount(), 0u);
  // The left side stands for the vertical rails and the upper side for the horizontal ones, each
  // with its own sprite from the background.
  EXPECT_EQ(frame->left->GetChild(0).GetComponent<lf::SpriteRenderer>()->sprite,
            background.verticalLine);
  EXPECT_EQ(frame->up->GetChild(0).GetComponent<lf::SpriteRenderer>()->sprite,
            background.horizontalLine);
}

}  // namespace
}  // namespace linefall
