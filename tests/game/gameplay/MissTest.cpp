#include <gtest/gtest.h>

#include <algorithm>

#include "game/audio/SoundManager.h"
#include "game/gameplay/BallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;

// A lost try is felt before the level comes back: the ball stops, the miss sound plays once and
// a mark shows on the visible field where the ball left it, and only then does the level restart.
TEST(Miss, ALostTryPlaysItsCueBeforeTheLevelRestarts) {
  struct Case {
    const char* how;
    std::function<lf::Vector3(GameSession&)> where;  // where the ball is put
  };
  const Case cases[] = {
      {"into the border area below the field",
       [](GameSession& game) { return game.Object("Borders/Down").transform().Position(); }},
      {"far below the field", [](GameSession&) { return lf::Vector3(2, -60, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    GameSession game("GamePlay");
    game.Frames(2);
    lf::test::Service<GamePlayUIManager>().TapToStartButtonClick();
    game.Frames(1);
    const std::uint64_t firstTry = lf::test::Service<GamePlayUIManager>().InstanceId();
    lf::test::Service<BallScript>().transform().Position(c.where(game));
    game.Frames(3);

    EXPECT_EQ(lf::test::Service<GamePlayUIManager>().InstanceId(), firstTry)
        << "not restarted at once";
    EXPECT_FALSE(lf::test::Service<GamePlayUIManager>().IsGameStarted) << "the try is over";
    EXPECT_EQ(lf::test::Service<BallScript>().rgbd->BodyType(), lf::RigidbodyType2D::Static);
    const auto sounds = lf::test::Run().sounds.Items();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "BallMissed"), 1);
    lf::GameObject& mark = game.Object("MissMark");
    const lf::Vector3 at = lf::Camera::Main()->WorldToScreenPoint(mark.transform().Position());
    EXPECT_GT(at.x, 0);
    EXPECT_LT(at.x, lf::Screen::Width());
    EXPECT_GT(at.y, 0);
    EXPECT_LT(at.y, lf::Screen::Height()) << "the mark is in sight";

    game.Run(1);
    EXPECT_NE(lf::test::Service<GamePlayUIManager>().InstanceId(), firstTry)
        << "then the level restarts";
  }
}

}  // namespace
}  // namespace linefall
