#include "game/menus/LevelSelectionUIHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "app/desktop/DesktopCloudServices.h"
#include "game/audio/SoundManager.h"
#include "game/core/Constance.h"
#include "game/gameplay/LevelData.h"
#include "game/level_objects/Star.h"
#include "game/services/SceneHandler.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;

// The level selection scene opened with the given stored values already in the store.
class LevelGrid {
 public:
  // `layouts`: the catalogue cut to that many levels, the others still to come.
  explicit LevelGrid(std::vector<std::pair<std::string, int>> stored = {},
                     std::size_t layouts = LevelData::TOTAL_LEVELS)
      : game("LevelSelection", {}, [stored, layouts](lf::Engine& engine) {
          for (const auto& [key, value] : stored) engine.store().SetInt(key, value);
          auto& levels =
              const_cast<LevelData&>(*engine.assets().Get<LevelData>("LevelData")).levelObj;
          if (levels.size() > layouts) levels.resize(layouts);
        }) {
    game.Frames(1);
  }
  LevelSelectionUIHandler& screen() { return game.Get<LevelSelectionUIHandler>("Canvas"); }
  LevelHandler& level(int id) { return *screen().levelHandlers.at(static_cast<std::size_t>(id)); }
  bool Pressable(int id) { return level(id).GetComponent<lf::Button>()->interactable; }
  const lf::Sprite* Face(int id) { return level(id).levelButtonImage->sprite; }
  std::vector<std::string> Analytics() {
    return dynamic_cast<lf::DesktopCloudServices&>(*game.engine().services().cloud)
        .Events()
        .Items();
  }
  GameSession game;
};

// The highest level index that has a layout: the levels after it cannot be played yet. Asks the
// running engine's catalogue.
int LastLayout() {
  // Stays -1 when no level has a layout. The loop does not stop at the first gap, so with layouts
  // for 0, 1 and 3 the result is 3.
  int last = -1;
  for (int i = 0; i < LevelData::TOTAL_LEVELS; ++i) {
    if (LevelData::HasLayout(i)) last = i;
  }
  return last;
}

TEST(LevelSelection, ShowsOneButtonPerLevelNumberedFromOneInLevelOrder) {
  LevelGrid grid;
  // Has to stop the test on failure, because the loop indexes every level.
  ASSERT_EQ(grid.screen().levelHandlers.size(), static_cast<std::size_t>(LevelData::TOTAL_LEVELS));
  for (int i = 0; i < LevelData::TOTAL_LEVELS; ++i) {
    EXPECT_EQ(grid.level(i).levelID, i);
    EXPECT_EQ(grid.level(i).text->text, std::to_string(i + 1));
    EXPECT_EQ(grid.level(i).gameObject().Name(), std::to_string(i));
  }
}

// The grid shows the levels in chapters of twelve, each under a heading with its number and name,
// on a row of its own between the last row of one chapter and the first of the next.
TEST(LevelSelection, EachChapterOfTwelveLevelsStandsUnderItsOwnHeading) {
  LevelGrid grid;
  grid.game.Run(1);  // the buttons have popped in to full size
  const char* names[] = {"FIRST LINES", "SWITCHES AND RAILS", "THINGS THAT MOVE", "TILT AND TUMBLE",
                         "BELTS AND GATES"};
  auto top = [](lf::Transform& t) { return lf::RectTransform::Of(&t)->WorldCorners()[1].y; };
  auto bottom = [](lf::Transform& t) { return lf::RectTransform::Of(&t)->WorldCorners()[0].y; };
  for (int c = 0; c < 5; ++c) {
    SCOPED_TRACE(names[c]);
    const std::string path = "Canvas/Scroll/Viewport/Content/Chapter" + std::to_string(c + 1);
    EXPECT_EQ(grid.game.Get<lf::Text>(path + "/Name").text, names[c]);
    EXPECT_EQ(grid.game.Get<lf::Text>(path + "/Number/Text").text, std::to_string(c + 1));
    lf::Transform& heading = grid.game.Object(path).transform();
    lf::Transform& first = grid.level(12 * c).transform();
    // Screen y grows downwards: the heading is above the chapter's first row...
    EXPECT_LE(bottom(heading), top(first));
    EXPECT_GT(bottom(heading), top(first) - 100) << "and close over it";
    // ... and below the previous chapter's last row.
    if (c > 0) {
      EXPECT_GE(top(heading), bottom(grid.level(12 * c - 1).transform()));
    }
    // A chapter's levels fill its own rows: its first level starts a row.
    EXPECT_EQ(first.Position().x, grid.level(0).transform().Position().x);
  }
}

// Faces and pressability follow the furthest unlocked level; a level without a layout is locked
// however far the player has come.
TEST(LevelSelection, FacesAndPressabilityFollowTheProgressAndTheLayouts) {
  // LastLayout needs a running engine, so a session is opened just for this question. The lambda
  // ends it before the loop below opens its own.
  const int last = [] {
    LevelGrid grid;
    return LastLayout();
  }();
  ASSERT_GE(last, 1);
  // Covers no progress, progress inside the layouts, progress exactly at the last layout, and full
  // progress. With a last layout of 11 the first three are 0, 5 and 11.
  for (int unlocked : {0, last / 2, last, LevelData::TOTAL_LEVELS - 1}) {
    SCOPED_TRACE("LevelComplete " + std::to_string(unlocked));
    LevelGrid grid({{"LevelComplete", unlocked}});
    for (int i = 0; i < LevelData::TOTAL_LEVELS; ++i) {
      const LevelHandler& h = grid.level(i);
      const bool playable = i <= unlocked && LevelData::HasLayout(i);
      EXPECT_EQ(grid.Pressable(i), playable) << "level index " << i;
      // The locked face is decided first, so a level without a layout never shows as completed.
      // With 5 unlocked and layouts for all, level 3 shows completed, 5 selected and 6 inactive.
      const lf::Sprite* face = !playable ? h.inactive : i < unlocked ? h.completed : h.selected;
      EXPECT_EQ(grid.Face(i), face) << "level index " << i;
    }
  }
}

TEST(LevelSelection, AStarShowsCollectedOnlyWhenItsFlagIsExactlyOne) {
  // A key is the level index followed by the star's name, so 3Star2 is the second star of the
  // button numbered 4. The values 2, -1 and 0 check that only 1 counts, and level 0 has no star
  // keys at all.
  LevelGrid grid({{"LevelComplete", 5},
                  {"3Star1", 1},
                  {"3Star2", 2},
                  {"3Star3", -1},
                  {"4Star2", 1},
                  {"2Star1", 0}});
  auto shows = [&](int id) {
    const LevelHandler& h = grid.level(id);
    std::vector<bool> on;
    for (const lf::Image* star : {h.star1.get(), h.star2.get(), h.star3.get()}) {
      on.push_back(star->sprite == h.activeStarSprite);
      // Being different from the active sprite is not enough: an image left without a sprite or
      // with a wrong one must fail as well.
      if (!on.back()) {
        EXPECT_EQ(star->sprite, h.inactiveStarSprite);
      }
    }
    return on;
  };
  EXPECT_EQ(shows(3), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(shows(4), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(shows(2), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(shows(0), (std::vector<bool>{false, false, false}));
}

// A star's key is its level index and its object's name, so the button's star images must bear
// the names of the stars of every layout.
TEST(LevelSelection, TheStarImagesBearTheNamesOfEveryLayoutsStars) {
  LevelGrid grid;
  const LevelHandler& h = grid.level(0);
  const std::set<std::string> images = {h.star1->gameObject().Name(), h.star2->gameObject().Name(),
                                        h.star3->gameObject().Name()};
  // A set drops duplicates, so a size of 3 proves that the three names differ.
  EXPECT_EQ(images.size(), 3u);
  int stars = 0;
  for (int i = 0; i < LevelData::TOTAL_LEVELS; ++i) {
    const lf::Template* layout = LevelData::Catalogue()->GetLevel(i);
    if (!layout) continue;
    // Searches the template's own object tree, so no level has to be started to read its stars.
    for (const Star* star : layout->Root().GetComponentsInChildren<Star>(true)) {
      ++stars;
      EXPECT_TRUE(images.contains(star->gameObject().Name()))
          << "level index " << i << ": star '" << star->gameObject().Name() << "'";
    }
  }
  // Without this the test would also pass if the search found no star and compared nothing.
  EXPECT_GT(stars, 0);
}

TEST(LevelSelection, EveryButtonPopsInTogetherOvershootingToFullSizeInHalfASecond) {
  LevelGrid grid;
  // Collects the distinct scales, so a single entry in the set means that all buttons have the
  // same size at that moment.
  auto scales = [&] {
    std::set<float> seen;
    for (const auto& h : grid.screen().levelHandlers) seen.insert(h->transform().LocalScale().x);
    return seen;
  };
  EXPECT_EQ(scales(), std::set<float>{0.0f}) << "every button starts invisible";
  grid.game.Run(0.3);
  ASSERT_EQ(scales().size(), 1u) << "no stagger";
  // After 0.3 s the buttons are at about 1.2 times their size; by 0.5 s they are back at exactly
  // 1, and the last half second shows that they stay there.
  EXPECT_NEAR(*scales().begin(), 1.2f, 0.01f);
  grid.game.Run(0.2);
  EXPECT_EQ(scales(), std::set<float>{1.0f});
  grid.game.Run(0.5);
  EXPECT_EQ(scales(), std::set<float>{1.0f});
}

TEST(LevelSelection, PressingAnUnlockedLevelLogsPlayGameAndStartsIt) {
  LevelGrid grid({{"LevelComplete", 4}});
  grid.game.Run(0.5);
  ASSERT_EQ(grid.game.Play("at 0 press-name 2\n"), "");
  grid.game.Frames(1);
  EXPECT_EQ(grid.game.engine().scenes().ActiveName(), "GamePlay");
  EXPECT_EQ(lf::test::Run().level, 2) << "a completed level is replayed";
  EXPECT_EQ(grid.Analytics(), std::vector<std::string>{"play_game"});
}

// Locked by progress, or by having no layout yet: the press does nothing, and even a direct call
// opens no empty board.
TEST(LevelSelection, ALockedLevelCannotBeStarted) {
  for (int unlocked : {2, LevelData::TOTAL_LEVELS - 1}) {
    LevelGrid grid({{"LevelComplete", unlocked}}, LevelData::TOTAL_LEVELS - 1);
    const int locked = unlocked == 2 ? 3 : LastLayout() + 1;
    ASSERT_LT(locked, LevelData::TOTAL_LEVELS);
    SCOPED_TRACE("LevelComplete " + std::to_string(unlocked) + ", level index " +
                 std::to_string(locked));
    grid.game.Run(0.5);
    EXPECT_NE(grid.game.Play("at 0 press-name " + std::to_string(locked) +
                             "\n"
                             "at 0.1 press-name " +
                             std::to_string(locked) + "\n"),
              "")
        << "a locked button is not pressable";
    grid.level(locked).OnLevelButtonClick();
    grid.game.Frames(2);
    EXPECT_EQ(grid.game.engine().scenes().ActiveName(), "LevelSelection");
    EXPECT_TRUE(grid.Analytics().empty());
  }
}

// A locked level answers a tap (a real press and release on it) with a shake and a sound of its
// own, and stays where it is; an open level does not shake.
TEST(LevelSelection, ATapOnALockedLevelShakesItWithASound) {
  auto tap = [](LevelGrid& on, int id) {
    auto* rect = lf::RectTransform::Of(&on.level(id).transform());
    const lf::Vector3 centre = rect->TransformPoint(rect->Rect().Center());
    return "at 0 tap " + std::to_string(centre.x) + " " + std::to_string(centre.y) + "\n";
  };
  auto locked = [] {
    const auto sounds = lf::test::Run().sounds.Items();
    return std::count(sounds.begin(), sounds.end(), "LevelLocked");
  };
  {
    LevelGrid grid({{"LevelComplete", 2}});
    grid.game.Run(0.5);
    ASSERT_EQ(grid.game.Play(tap(grid, 3)), "");
    EXPECT_EQ(locked(), 1);
    float widest = 0;
    for (int frame = 0; frame < 30; ++frame) {
      grid.game.Frames(1);
      widest = std::max(widest, std::abs(grid.level(3).transform().LocalRotation()));
    }
    EXPECT_GT(widest, 5) << "it shakes";
    EXPECT_EQ(grid.level(3).transform().LocalRotation(), 0) << "and comes to rest upright";
    EXPECT_EQ(grid.game.engine().scenes().ActiveName(), "LevelSelection");
    EXPECT_TRUE(grid.Analytics().empty());
  }
  LevelGrid open({{"LevelComplete", 2}});
  open.game.Run(0.5);
  ASSERT_EQ(open.game.Play(tap(open, 1)), "");
  EXPECT_EQ(locked(), 0);
  EXPECT_EQ(open.game.engine().scenes().ActiveName(), "GamePlay");
}

TEST(LevelSelection, BackAndTheBackKeyGoHomeTheShopButtonOpensTheShop) {
  struct Case {
    std::string script;
    std::string scene;
  };
  for (const Case& c : {Case{"at 0 press LevelSelectionUIHandler.OnBackButtonClick", "Home"},
                        Case{"at 0 key back", "Home"},
                        Case{"at 0 press LevelSelectionUIHandler.OnShopButtonClick", "Shop"}}) {
    SCOPED_TRACE(c.script);
    LevelGrid grid;
    grid.game.Run(0.5);
    ASSERT_EQ(grid.game.Play(c.script + "\n"), "");
    grid.game.Frames(2);
    EXPECT_EQ(grid.game.engine().scenes().ActiveName(), c.scene);
    EXPECT_EQ(lf::test::Service<SceneHandler>().lastScene, "LevelSelection");
  }
}

TEST(LevelSelection, TheRatingButtonOpensTheGamesStorePage) {
  GameSession game("LevelSelection", {}, [](lf::Engine& engine) {
    // Both settings are put in place before the scene runs, so the expected address is fully
    // known: the store's base, the details path and the application identifier.
    engine.settings().Set("storeUrl", "https://store.example/");
    engine.settings().Set("applicationIdentifier", "com.example.linefall");
  });
  game.Run(0.5);
  ASSERT_EQ(game.Play("at 0 press LevelSelectionUIHandler.RatingButton\n"), "");
  // Compares the whole list, so a second page opened by the same press would fail too.
  EXPECT_EQ(
      game.engine().app().OpenedUrls(),
      std::vector<std::string>{"https://store.example/store/apps/details?id=com.example.linefall"});
  EXPECT_EQ(game.engine().scenes().ActiveName(), "LevelSelection");
}

}  // namespace
}  // namespace linefall
