#include "game/level_objects/Star.h"

#include <gtest/gtest.h>

#include "game/core/Constance.h"
#include "game/gameplay/BallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/Store.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;

// The first level holds one star, Star1; the ball is put through it.
class StarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Frames(2);
    ui().TapToStartButtonClick();
    game.Frames(1);
  }
  GamePlayUIManager& ui() { return lf::test::Service<GamePlayUIManager>(); }
  lf::GameObject& Star1() { return game.Object("LevelParent/Level01/Star1"); }
  void Collect() {
    lf::test::Service<BallScript>().transform().Position(Star1().transform().Position());
    game.Frames(2);
  }
  GameSession game{"GamePlay"};
};

TEST_F(StarTest, ItsFlagAndItsCoinsAreStoredTogetherAtTheTouch) {
  Collect();
  EXPECT_EQ(ui().starCount, 1);
  EXPECT_EQ(Constance::Points(), Constance::Score);
  EXPECT_EQ(Constance::GetStarValue("0Star1"), 1);
  // What the file holds, as a killed process would leave it.
  lf::Store disk(lf::Store::Main().File());
  EXPECT_EQ(disk.GetInt("0Star1"), 1);
  EXPECT_EQ(disk.GetInt("Points"), Constance::Score);

  EXPECT_EQ(ui().coinText->text, "0") << "the coin is still flying to the counter";
  game.Run(0.8);
  EXPECT_EQ(ui().coinText->text, "50");
  EXPECT_EQ(Constance::Points(), Constance::Score) << "the landing pays nothing more";
}

TEST(StarBlink, ItBlinksWithoutEverLookingGone) {
  GameSession game("GamePlay");  // the level waits for its tap: the ball stays put
  game.Frames(2);
  auto& renderer = *game.Object("LevelParent/Level01/Star1").GetComponent<lf::SpriteRenderer>();
  float dimmest = 1;
  for (int frame = 0; frame < 60 * 9; ++frame) {  // two blink cycles at least
    game.Frames(1);
    dimmest = std::min(dimmest, renderer.color.a);
  }
  EXPECT_LT(dimmest, 0.8f) << "it still blinks";
  EXPECT_GE(dimmest, 0.6f - 1e-4f);
}

TEST_F(StarTest, LeavingTheLevelWhileItsCoinFliesLosesNothing) {
  Collect();
  ui().OnRestartButtonClick();
  game.Frames(3);
  EXPECT_EQ(Constance::Points(), Constance::Score);
  EXPECT_EQ(lf::test::Service<GamePlayUIManager>().coinText->text, "50");
  EXPECT_FALSE(Star1().GetComponent<lf::Collider2D>()->Enabled()) << "collected for good";
  EXPECT_EQ(lf::test::Service<GamePlayUIManager>().starCount, 0);
}

// A star banked in an earlier try stays where it was as a faint outline, so the player sees what
// is left; the ball passes through it without counting it or paying for it again.
TEST_F(StarTest, ABankedStarShowsAsAnOutlineThatCannotBeTakenAgain) {
  Collect();
  ui().OnRestartButtonClick();
  game.Frames(3);
  ui().TapToStartButtonClick();
  game.Frames(1);
  auto& renderer = *Star1().GetComponent<lf::SpriteRenderer>();
  EXPECT_TRUE(Star1().ActiveInHierarchy());
  EXPECT_EQ(renderer.sprite->Name(), "star_banked");
  EXPECT_FALSE(Star1().GetComponent<lf::Collider2D>()->Enabled());
  Collect();
  game.Run(1);
  EXPECT_EQ(ui().starCount, 0);
  EXPECT_EQ(Constance::Points(), Constance::Score) << "paid once";
  EXPECT_TRUE(Star1().ActiveInHierarchy());
  EXPECT_EQ(renderer.color.a, 1) << "the outline does not blink";
}

}  // namespace
}  // namespace linefall
