/*
 * Plays the splash scene in a game session and checks its progress label, bar, turning ball and
 * switch to Home. An observer copies the label text and ball rotation after each drawn frame, and
 * the test reads the copies as a timeline once the first second has run.
 */
#include "game/menus/SplashSceneUIManager.h"

#include <gtest/gtest.h>

#include "game/services/SceneHandler.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;

// What the player sees: the label and the ball as each frame is drawn.
struct Frames final : lf::FrameObserver {
  lf::Text* label = nullptr;
  lf::Transform* ball = nullptr;
  std::vector<std::string> texts;
  std::vector<float> turns;
  void AfterDraw() override {
    texts.push_back(label->text);
    turns.push_back(ball->LocalRotation());
  }
};

TEST(Splash, FillsTheBarShowsWholePercentagesHoldsAtFullThenOpensHome) {
  GameSession game;
  Frames seen;
  seen.label = &game.Get<lf::Text>("Canvas/Percent");
  seen.ball = &game.Object("Canvas/Bar/HandleArea/Handle/Ball").transform();
  auto& slider = game.Get<lf::Slider>("Canvas/Bar");
  game.engine().SetObserver(&seen);
  game.Run(1.0);
  game.engine().SetObserver(nullptr);

  EXPECT_EQ(seen.texts.front(), "7%") << "0.456 / 6 is 7.6%, cut to 7, in the first frame shown";
  EXPECT_EQ(slider.maxValue, 6);
  std::size_t full = std::find(seen.texts.begin(), seen.texts.end(), "100%") - seen.texts.begin();
  ASSERT_LT(full, seen.texts.size());
  // Filling starts at 0.456 of 6, and the remaining 5.544 at 6 a second takes 0.924 s; 60 frames
  // make a second.
  EXPECT_NEAR(static_cast<double>(full) / 60.0, 0.924, 0.02) << "the bar fills at 6 a second";
  for (std::size_t i = 1; i < full; ++i) {
    EXPECT_LE(std::stoi(seen.texts[i - 1]), std::stoi(seen.texts[i]));
    EXPECT_LT(seen.turns[i], seen.turns[i - 1]) << "turns clockwise";
    EXPECT_GT(seen.turns[i - 1] - seen.turns[i], 0.07f);
    EXPECT_LT(seen.turns[i - 1] - seen.turns[i], 1.0f);
  }
  EXPECT_EQ(slider.Value(), 6);

  // The session reaches 1.0 + 2.3 = 3.3 s, short of 0.924 + 2.5 = 3.424 s; the next 0.2 s passes
  // that point.
  game.Run(2.3);
  EXPECT_EQ(seen.label->text, "100%") << "held at 100% for 2.5 s";
  EXPECT_EQ(game.engine().scenes().ActiveName(), "SplashScene");
  game.Run(0.2);
  EXPECT_EQ(game.engine().scenes().ActiveName(), "Home");
  EXPECT_EQ(lf::test::Service<SceneHandler>().lastScene, "SplashScene");
}

}  // namespace
}  // namespace linefall
