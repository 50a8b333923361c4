/*
 * Drives the home screen through scripted presses and back keys in a running game session, then
 * checks what the screen shows, which scene is up and what has been stored. The fixture starts
 * each of its tests in the Home scene, while the switch comparison opens a session of its own for
 * each scene. Panels grow and shrink over game time, so the waits between presses are part of what
 * is tested. Loading a scene replaces the screen, so tests look it up again after returning home.
 * Several tests open a second store on the same file to see what reached the disk.
 */
#include "game/menus/HomeSceneUIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/core/Constance.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/gameplay/LevelData.h"
#include "game/services/SceneHandler.h"
#include "game/services/ServiceTesting.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/GameSession.h"
#include "support/HttpTestServer.h"
#include "tests/platform/render/RenderTesting.h"

namespace linefall {
namespace {

using lf::test::GameSession;
using test::CountLines;
using test::LinesSince;

class HomeTest : public ::testing::Test {
 protected:
  void SetUp() override { game.Frames(2); }
  HomeSceneUIManager& home() { return game.Get<HomeSceneUIManager>("Canvas"); }
  // Plays a one-line script and expects the empty string that stands for success. A failed
  // assertion here returns only from this helper, so the calling test carries on with its next
  // line.
  void Press(const std::string& handler) {
    ASSERT_EQ(game.Play("at 0 press HomeSceneUIManager." + handler + "\n"), "");
  }
  void Back() { ASSERT_EQ(game.Play("at 0 key back\n"), ""); }
  // Loads Home afresh, so references taken from the earlier screen must not be used afterwards;
  // home() finds the new one.
  void ReturnHome() {
    lf::test::Service<SceneHandler>().LoadScene(SceneName::Home, false);
    game.Frames(2);
  }
  std::string Scene() { return game.engine().scenes().ActiveName(); }
  // Counts the log lines from index `since` onwards that begin with "The stored"; rfind with
  // position 0 matches only at the start of a line.
  std::size_t Errors(std::size_t since) {
    std::size_t n = 0;
    for (const auto& line : LinesSince(since)) n += line.rfind("The stored", 0) == 0;
    return n;
  }
  GameSession game{"Home"};
};

// Casts away const so that a test can edit in place the very catalogue that LevelData hands out,
// not a copy.
LevelData& Catalogue() { return const_cast<LevelData&>(*LevelData::Catalogue()); }

// Pretends every level has a layout: the catalogue's first one stands in for the missing ones.
void FillCatalogue() {
  auto& levels = Catalogue().levelObj;
  // New slots are filled with the first entry, while slots already there but null are left to the
  // loop below. The first entry itself must hold a layout.
  levels.resize(LevelData::TOTAL_LEVELS, levels.front());
  for (auto& level : levels) {
    if (!level) level = levels.front();
  }
}

TEST_F(HomeTest, PlayOpensTheFurthestUnlockedLevelAndTheLastOnceAllAreWon) {
  FillCatalogue();
  struct Case {
    int completed, opened;
  };
  // The number of levels completed is also the zero-based index of the next one: 59 completed
  // opens index 59, the last. With 60 completed there is no index 60, so the last opens again.
  for (Case c : {Case{0, 0}, Case{59, 59}, Case{60, 59}}) {
    SCOPED_TRACE(c.completed);
    Constance::LevelCompleted(c.completed);
    // Noted before the press, so that only what this press logs is counted.
    const std::size_t lines = lf::Log::Lines().size();
    Press("OnPlayButtonClick");
    game.Frames(1);
    EXPECT_EQ(lf::test::Run().level, c.opened);
    EXPECT_EQ(Scene(), "GamePlay");
    EXPECT_EQ(Errors(lines), 0u) << "every level won is no fault";
    ReturnHome();
  }
}

TEST_F(HomeTest, PlayNeverOpensALevelWithoutALayout) {
  // A catalogue of twelve, the other levels still to come.
  Catalogue().levelObj.resize(12);
  const int last = 11;
  struct Case {
    int completed, opened;
    std::size_t errors;
  };
  // With layouts for indexes 0 to 11, 12 completed falls back to 11, and so do 59 and 60, which
  // are valid counts and log nothing. 75 is more than there are levels: it also opens 11 but logs
  // one line.
  for (Case c : {Case{last, last, 0}, Case{last + 1, last, 0}, Case{59, last, 0}, Case{60, last, 0},
                 Case{75, last, 1}}) {
    SCOPED_TRACE(c.completed);
    Constance::LevelCompleted(c.completed);
    const std::size_t lines = lf::Log::Lines().size();
    Press("OnPlayButtonClick");
    game.Frames(1);
    EXPECT_EQ(lf::test::Run().level, c.opened);
    EXPECT_TRUE(LevelData::HasLayout(lf::test::Run().level));
    EXPECT_EQ(Errors(lines), c.errors) << "only a stored value out of range is a fault";
    ReturnHome();
  }
}

TEST_F(HomeTest, BackClosesTheShownPanelAndOpensTheExitConfirmationOnlyWhenNoneIsUp) {
  Press("OnSettingButtonClick");
  game.Run(0.3);
  Back();
  EXPECT_TRUE(home().SettingPanel()) << "still growing: the back key waits for it";
  EXPECT_FALSE(home().ExitPanel());
  // Brings the time since opening to 0.6 s, when the panel is fully grown and takes the back key.
  game.Run(0.3);
  Back();
  EXPECT_TRUE(home().SettingPanel()) << "shrinking";
  game.Run(0.3);
  EXPECT_FALSE(home().SettingPanel());
  EXPECT_FALSE(home().ExitPanel()) << "the press that closed the panel opened nothing";

  Back();
  EXPECT_TRUE(home().ExitPanel());
  game.Run(0.6);
  Back();
  game.Run(0.3);
  EXPECT_FALSE(home().ExitPanel()) << "back on the confirmation answers no";
  EXPECT_FALSE(game.engine().app().QuitRequested());

  // Opens the confirmation a second time, after the first was answered no without a quit, to try
  // the yes button.
  Back();
  game.Run(0.6);
  Press("OnExitPanelYesButtonClick");
  EXPECT_TRUE(game.engine().app().QuitRequested());
}

TEST_F(HomeTest, APanelOpenedAtOnceStaysUp) {
  Press("OnSettingButtonClick");
  game.Run(1);
  EXPECT_TRUE(home().SettingPanel()) << "no hide left over from the screen's start ends it";
}

TEST_F(HomeTest, HoldingBackOpensTheConfirmationOnce) {
  // Were the hold read as repeated presses, a later one would close the confirmation once it had
  // grown.
  ASSERT_EQ(game.Play("at 0 key back 2\n"), "");
  EXPECT_TRUE(home().ExitPanel()) << "a held key is one press, so the shown panel stays";
}

TEST_F(HomeTest, TheHeadingLoopsAtOnceOnTheFirstVisitAndPlaysItsEntryOnLaterOnes) {
  lf::SkeletonGraphic& heading = *home().skeletonAnimation;
  EXPECT_EQ(heading.CurrentAnimation(0), home().headingSecondAnim1);
  EXPECT_TRUE(lf::test::Run().entryAnimationShown);

  ReturnHome();
  // The return built a new heading, so it is fetched again. The run's entryAnimationShown flag
  // outlives the scene and makes this visit play the entry.
  lf::SkeletonGraphic& again = *home().skeletonAnimation;
  EXPECT_EQ(again.CurrentAnimation(0), "entry");
  const auto& entry = again.animations.front();
  // Makes sure the first animation in the list is the entry, since the times below are reckoned
  // from its duration.
  ASSERT_EQ(entry.name, home().headingFirstAnim1);
  game.Run(entry.Duration() - 0.1);
  EXPECT_EQ(again.CurrentAnimation(0), "entry");
  // Together the two waits end 0.05 s past the entry's duration, just enough for its completion to
  // be seen.
  game.Run(0.15);
  EXPECT_EQ(again.CurrentAnimation(0), "loop") << "the entry's completion starts the loop";
  game.Run(5);
  EXPECT_EQ(again.CurrentAnimation(0), "loop");
}

TEST_F(HomeTest, TheSwitchesAreStoredAndShownOnTheNextVisit) {
  Press("OnSettingButtonClick");
  game.Run(0.6);
  Press("OnMusicButtonClick");
  Press("OnSFXButtonClick");
  EXPECT_FALSE(Constance::IsMusicOn());
  EXPECT_FALSE(Constance::IsSoundOn());
  EXPECT_EQ(home().musicImg->sprite, home().musicOff);
  EXPECT_EQ(home().soundImg->sprite, home().soundOff);
  // A second store reads the file itself rather than the running game's values. The default of 1
  // makes a missing key fail the check, as it would read as on.
  lf::Store onDisk(lf::Store::Main().File());
  EXPECT_EQ(onDisk.GetInt("Music", 1), 0);
  EXPECT_EQ(onDisk.GetInt("Sounds", 1), 0);

  ReturnHome();
  EXPECT_EQ(home().musicImg->sprite, home().musicOff);
  EXPECT_EQ(home().soundImg->sprite, home().soundOff);
  Press("OnSettingButtonClick");
  game.Run(0.6);
  Press("OnMusicButtonClick");
  EXPECT_TRUE(Constance::IsMusicOn());
  EXPECT_EQ(home().musicImg->sprite, home().musicOn);
}

// How coloured a switch looks on screen: the mean spread between the strongest and the weakest
// channel over the middle of its face (0 for grey, about 190 for the sunflower face).
double Colourfulness(const lf::test::Png& shot, const lf::Image& image) {
  // The corners are used directly as pixel positions in the screenshot. Taking the smaller and
  // larger y below keeps the box valid whichever way the corners run vertically.
  const auto corners = static_cast<const lf::RectTransform&>(image.transform()).WorldCorners();
  const float left = corners[1].x, right = corners[2].x;
  const float top = std::min(corners[0].y, corners[1].y),
              bottom = std::max(corners[0].y, corners[1].y);
  // Cuts a quarter off each side: a face from x = 100 to 200 is sampled from 125 up to 175, away
  // from its edges.
  const int x0 = static_cast<int>(left + (right - left) * 0.25f);
  const int x1 = static_cast<int>(right - (right - left) * 0.25f);
  const int y0 = static_cast<int>(top + (bottom - top) * 0.25f);
  const int y1 = static_cast<int>(bottom - (bottom - top) * 0.25f);
  double sum = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const lf::test::Rgb c = shot.At(x, y);
      // A pixel of (200, 150, 50) adds 150, while one with three equal channels adds nothing.
      sum += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
      ++n;
    }
  }
  // An empty area gives 0 instead of dividing by zero, and the lit face then fails its lower bound
  // of 120.
  return n ? sum / n : 0;
}

// Off must read as off at a glance, wherever the switches are: a greyed face (the coral slash
// is the only colour left), not the lit face with a thin line across it.
TEST(HomeSwitches, OffLooksPlainlyOffOnTheSettingsAndThePausePanel) {
  struct Case {
    const char* scene;
    const char* open;
    // A function rather than the images themselves, because they exist only once the scene's
    // session is running.
    std::function<std::pair<lf::Image*, lf::Image*>(GameSession&)> switches;
    const char* sound;
    const char* music;
  };
  const Case cases[] = {
      {"Home", "HomeSceneUIManager.OnSettingButtonClick",
       [](GameSession& game) {
         auto& home = game.Get<HomeSceneUIManager>("Canvas");
         return std::pair{home.soundImg.get(), home.musicImg.get()};
       },
       "HomeSceneUIManager.OnSFXButtonClick", "HomeSceneUIManager.OnMusicButtonClick"},
      {"GamePlay", "GamePlayUIManager.OnPauseButtonClick",
       [](GameSession&) {
         auto& screen = lf::test::Service<GamePlayUIManager>();
         return std::pair{screen.soundImg.get(), screen.musicImg.get()};
       },
       "GamePlayUIManager.OnSFXButtonClick", "GamePlayUIManager.OnMusicButtonClick"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    GameSession game(c.scene, {.width = 540, .height = 960});
    game.Frames(2);
    const std::string on = (game.dataDir() / "on.png").string();
    const std::string off = (game.dataDir() / "off.png").string();
    // One script takes both pictures: the panel gets 0.8 s to open before the lit shot, then both
    // switches are pressed and the second shot follows. Both must start on, as each press flips
    // its switch.
    ASSERT_EQ(game.Play(std::string("at 0 press ") + c.open + "\nafter 0.8 screenshot " + on +
                        "\nafter 0.1 press " + c.sound + "\nafter 0.1 press " + c.music +
                        "\nafter 0.1 screenshot " + off + "\n"),
              "");
    ASSERT_FALSE(Constance::IsSoundOn());
    lf::test::Png lit(on), dark(off);
    ASSERT_TRUE(lit.Loaded() && dark.Loaded());
    const auto [sound, music] = c.switches(game);
    ASSERT_TRUE(sound && music);
    for (const lf::Image* image : {sound, music}) {
      const double onColour = Colourfulness(lit, *image);
      const double offColour = Colourfulness(dark, *image);
      EXPECT_GT(onColour, 120) << "the lit face";
      // The bound follows the lit face: if that measures 180, the off face must stay below 90.
      EXPECT_LT(offColour, onColour / 2) << "the off face is greyed";
    }
  }
}

TEST_F(HomeTest, ClearingAllDataAsksFirstAndNoLeavesEverything) {
  // Values other than the defaults, so that both leaving them alone and erasing them can be told
  // apart.
  Constance::Points(300);
  Constance::LevelCompleted(5);
  lf::test::Run().level = 4;
  Press("OnSettingButtonClick");
  game.Run(0.6);
  Press("OnClearDataButtonClick");
  game.Run(0.6);
  EXPECT_FALSE(home().SettingPanel());
  EXPECT_TRUE(home().ClearDataPanel());
  Press("OnNoButtonClick");
  game.Run(0.3);
  EXPECT_FALSE(home().ClearDataPanel());
  EXPECT_FALSE(home().SettingPanel()) << "no does not reopen the settings";
  EXPECT_EQ(Constance::Points(), 300);

  // The records are fetched from a server of the test's own (a build without an address asks
  // for none).
  lf::test::HttpTestServer server;
  // Set before the yes button is pressed, because clearing the data starts the fetch that needs
  // this address.
  game.engine().settings().Set("remoteConfigUrl", server.Url("/config"));
  const std::size_t fetches = CountLines("Fetching Data....");
  Press("OnSettingButtonClick");
  game.Run(0.6);
  Press("OnClearDataButtonClick");
  game.Run(0.6);
  Press("OnYesButtonClick");
  game.Frames(2);
  EXPECT_EQ(Scene(), "Home");
  EXPECT_EQ(Constance::Points(), 0);
  EXPECT_EQ(Constance::LevelCompleted(), 0);
  EXPECT_EQ(lf::test::Run().level, 0);
  EXPECT_TRUE(lf::Store(lf::Store::Main().File()).Entries().empty()) << "erased on disk too";
  EXPECT_EQ(CountLines("Fetching Data...."), fetches + 1) << "the remote records are fetched again";
}

// About is opened from the settings, and closing it, by its own button or the back key, goes back
// there.
TEST_F(HomeTest, TheAboutPanelNamesTheProductAndTheBuildsVersionAndClosesBackToTheSettings) {
  for (bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey ? "back key" : "its own button");
    Press("OnSettingButtonClick");
    game.Run(0.6);
    Press("OnAboutButtonClick");
    game.Run(0.6);
    EXPECT_FALSE(home().SettingPanel());
    EXPECT_TRUE(home().AboutPanel());
    EXPECT_EQ(home().productNameText->text, lf::Application::ProductName());
    EXPECT_EQ(home().versionText->text, "Version " + lf::Application::Version());
    byBackKey ? Back() : Press("OnAboutPanelOkayButtonClick");
    // Long enough for the about panel to shrink and the settings to grow back.
    game.Run(0.6);
    EXPECT_FALSE(home().AboutPanel());
    EXPECT_TRUE(home().SettingPanel());
    EXPECT_FALSE(home().ExitPanel());
    // Closes the settings so that the second round starts from the bare screen too.
    Press("OnSettingPanelCloseButtonClick");
    game.Run(0.6);
  }
}

TEST_F(HomeTest, TheMoreGamesButtonShowsWhenTheRecordsSaySo) {
  EXPECT_FALSE(game.Object("Canvas/MoreGames").ActiveSelf()) << "no records applied yet";
  lf::Store::Main().SetInt("MoreGameData", 1);
  // The button's state changes with a new visit, so the screen is loaded again after the record is
  // set.
  ReturnHome();
  EXPECT_TRUE(game.Object("Canvas/MoreGames").ActiveSelf());
  EXPECT_EQ(game.Play("at 0 press MoreBtns.OnMoreBtns\n"), "");
}

TEST_F(HomeTest, EveryButtonOfTheScreenAndItsPanelsCanBePressed) {
  // Each handler with the panel it sits on opened first (none: on the screen itself).
  struct Case {
    const char* open;
    const char* handler;
    const char* scene;
  };
  const Case cases[] = {
      {nullptr, "HomeSceneUIManager.OnLevelSelectionButtonClick", "LevelSelection"},
      {nullptr, "HomeSceneUIManager.OnShopButtonClick", "Shop"},
      {nullptr, "HomeSceneUIManager.OnPlayButtonClick", "GamePlay"},
      {"OnSettingButtonClick", "HomeSceneUIManager.OnSettingPanelCloseButtonClick", "Home"},
      {"OnSettingButtonClick", "NativeShare.ShareScreenshotWithText", "Home"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    if (c.open) {
      Press(c.open);
      game.Run(0.6);
    }
    EXPECT_EQ(game.Play(std::string("at 0 press ") + c.handler + "\n"), "");
    game.Frames(1);
    EXPECT_EQ(Scene(), c.scene);
    if (Scene() != "Home") ReturnHome();
    // Lets the settings panel closed by one case finish shrinking before the next case opens it
    // again.
    game.Run(0.3);
  }
}

}  // namespace
}  // namespace linefall
