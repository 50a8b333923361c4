// A player's walk through every screen, from the splash and back again, with the buttons and the
// back key only: each step is a harness step, and the state after it is read from the game as
// the dump reads it.
#include <gtest/gtest.h>

#include "game/gameplay/GamePlayUIManager.h"
#include "game/services/AdManager.h"
#include "game/services/InternetChecking.h"
#include "game/services/ServiceTesting.h"
#include "platform/object/World.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;

// Whether the object at `path` is up (active in the hierarchy).
bool Up(lf::World& world, const std::string& path) {
  lf::GameObject* o = world.Find(path);
  return o && o->ActiveInHierarchy();
}

TEST(ScreenWalk, EveryScreenIsReachedAndLeftWithTheButtonsAndTheBackKey) {
  struct Step {
    const char* script;  // harness steps, times from now
    const char* scene;   // the scene after them
    const char* up;      // an object that must be up after them, or null
  };
  const Step walk[] = {
      {"after 4 dump /dev/null", "Home", nullptr},
      {"at 0 press HomeSceneUIManager.OnSettingButtonClick\nafter 1 dump /dev/null", "Home",
       "Canvas/SettingPanel"},
      {"at 0 key back\nafter 0.6 dump /dev/null", "Home", nullptr},
      {"at 0 press HomeSceneUIManager.OnLevelSelectionButtonClick\nafter 1 dump /dev/null",
       "LevelSelection", nullptr},
      {"at 0 press LevelSelectionUIHandler.OnShopButtonClick\nafter 0.5 dump /dev/null", "Shop",
       nullptr},
      {"at 0 key back\nafter 0.5 dump /dev/null", "LevelSelection", nullptr},
      {"at 0 key back\nafter 0.5 dump /dev/null", "Home", nullptr},
      {"at 0 press HomeSceneUIManager.OnShopButtonClick\nafter 0.5 dump /dev/null", "Shop",
       nullptr},
      {"at 0 press ShopUIManager.BackButtonClick\nafter 0.5 dump /dev/null", "Home", nullptr},
      {"at 0 press HomeSceneUIManager.OnLevelSelectionButtonClick\nafter 1.5 press "
       "LevelHandler.OnLevelButtonClick\nafter 0.5 dump /dev/null",
       "GamePlay", nullptr},
      {"at 0 key back\nafter 0.6 dump /dev/null", "GamePlay", "Canvas/PausePanel"},
      {"at 0 key back\nafter 0.6 dump /dev/null", "GamePlay", nullptr},
      {"at 0 press GamePlayUIManager.OnPauseButtonClick\nafter 0.6 press "
       "GamePlayUIManager.OnHomeButtonClick\nafter 0.5 dump /dev/null",
       "Home", nullptr},
      {"at 0 press HomeSceneUIManager.OnPlayButtonClick\nafter 0.5 dump /dev/null", "GamePlay",
       nullptr},
      {"at 0 key back\nafter 0.6 press GamePlayUIManager.OnHomeButtonClick\nafter 0.5 dump "
       "/dev/null",
       "Home", nullptr},
      {"at 0 key back\nafter 0.6 dump /dev/null", "Home", "Canvas/ExitPanel"},
      {"at 0 press HomeSceneUIManager.OnExitPanelNoButtonClick\nafter 0.6 dump /dev/null", "Home",
       nullptr},
  };
  GameSession game;
  for (const Step& step : walk) {
    SCOPED_TRACE(step.script);
    ASSERT_EQ(game.Play(std::string(step.script) + "\n"), "");
    ASSERT_EQ(game.engine().scenes().ActiveName(), step.scene);
    if (step.up) {
      EXPECT_TRUE(Up(game.world(), step.up)) << step.up << " is not up";
    }
  }
  EXPECT_FALSE(Up(game.world(), "Canvas/ExitPanel"));
}

// The no-connection pop-up (on a phone) and a full-screen advert stand above every screen: the
// back key leaves the screen below them as it was.
TEST(ScreenWalk, TheBackKeyIsHeldByTheServicesPopUpsOnEveryScreen) {
  const char* const scenes[] = {"Home", "LevelSelection", "Shop", "GamePlay"};
  for (const char* scene : scenes) {
    SCOPED_TRACE(scene);
    test::Phone phone;
    GameSession game(scene, {}, test::OnPhone(phone));
    game.Run(0.6);
    phone.connectivity->connected = false;
    for (int guard = 0; guard < 600 && !lf::test::Service<InternetChecking>().PopUp(); ++guard) {
      game.Frames(1);
    }
    ASSERT_TRUE(lf::test::Service<InternetChecking>().PopUp()) << "no check within 10 s";
    game.Run(0.6);
    ASSERT_EQ(game.Play("at 0 key back\nafter 0.6 dump /dev/null\n"), "");
    EXPECT_EQ(game.engine().scenes().ActiveName(), scene);
    EXPECT_TRUE(lf::test::Service<InternetChecking>().PopUp());
    EXPECT_FALSE(Up(game.world(), "Canvas/ExitPanel"));
    if (lf::Engine::Current().world().Service<GamePlayUIManager>()) {
      EXPECT_FALSE(lf::test::Service<GamePlayUIManager>().Pause());
    }
  }
}

TEST(ScreenWalk, AFullScreenAdvertHoldsTheBackKey) {
  GameSession game("LevelSelection", {}, [](lf::Engine& engine) {
    engine.settings().Set("ads.interstitialFirstWin", 1.0);
  });
  game.Run(2.0);  // the adverts are loaded
  AdManager& ads = lf::test::Service<AdManager>();
  ads.ShowInterstitial();
  ads.NaturalBreak();
  ASSERT_TRUE(ads.FullScreenUp());
  ASSERT_EQ(game.Play("at 0 key back\nafter 0.3 dump /dev/null\n"), "");
  EXPECT_EQ(game.engine().scenes().ActiveName(), "LevelSelection");
  game.Run(4.0);  // a headless run closes the advert once its time has run
  EXPECT_FALSE(ads.FullScreenUp());
  ASSERT_EQ(game.Play("at 0 key back\nafter 0.5 dump /dev/null\n"), "");
  EXPECT_EQ(game.engine().scenes().ActiveName(), "Home");
}

}  // namespace
}  // namespace linefall
