// The engine sandbox: its flag, its picture, and each of its parts driven as a player would.
#include <gtest/gtest.h>

#include <fstream>

#include "app/CommandLine.h"
#include "app/sandbox/SandboxControls.h"
#include "app/sandbox/SandboxDrawing.h"
#include "app/sandbox/TriggerCounter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "support/GameSession.h"
#include "support/RunGame.h"
#include "tests/platform/render/RenderTesting.h"

namespace linefall {
namespace {

using lf::test::GameSession;

// Offline, the long-lived services cover every scene with their notice; these tests play the
// sandbox as if online, whatever the machine's network.
constexpr const char* kOnline = "at 0 network on\n";

// Puts the scripted network on, and must come before anything else a test plays. Play answers with
// an empty string when the script ran through, so other text fails here and is printed.
void GoOnline(GameSession& game) { ASSERT_EQ(game.Play(kOnline), ""); }

// A table of command lines, with the conflict tried in both orders: the refusal must not depend on
// which flag is read first.
TEST(SandboxFlag, IsShortForTheSandboxSceneAndExcludesTheOtherStarts) {
  struct Case {
    std::vector<const char*> args;
    std::optional<std::string> scene;  // none: refused
  };
  const std::vector<Case> cases = {
      {{"--sandbox"}, "Sandbox"},
      {{"--headless", "--sandbox", "--dt", "0.02"}, "Sandbox"},
      {{"--scene", "Shop"}, "Shop"},
      {{"--sandbox", "--scene", "Home"}, std::nullopt},
      {{"--scene", "Home", "--sandbox"}, std::nullopt},
      {{"--level", "3", "--sandbox"}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"linefall"};
    // ParseCommandLine gets a full argv, so the program name goes in first and the case's own
    // flags follow it.
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string error;
    auto cl = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), error);
    SCOPED_TRACE(c.args.front());
    // A refusal has two parts: no command line comes back, and the error text is the same one for
    // --scene and for --level.
    if (!c.scene) {
      EXPECT_FALSE(cl);
      EXPECT_EQ(error, "--sandbox cannot be used with --scene or --level");
      continue;
    }
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->scene, c.scene);
  }
}

// Runs the game from its command line with a script that takes a screenshot and a state dump at
// the same moment, then checks both files. The script goes online first, or the offline notice
// would cover the spots that are sampled.
TEST(SandboxRun, PlaysHeadlessAndItsScreenshotShowsThePanel) {
  lf::test::TempDir dir;
  const auto shot = dir.path() / "sandbox.png", dump = dir.path() / "dump.json";
  const auto script = dir.path() / "script.txt";
  // The stream is a temporary, so the script is flushed and closed at the end of this statement,
  // before the game opens it.
  std::ofstream(script) << kOnline << "at 0.5 screenshot " << shot.string() << "\nat 0.5 dump "
                        << dump.string() << "\n";
  auto run = lf::test::RunGame({"--headless", "--sandbox", "--data-dir",
                                (dir.path() / "data").string(), "--script", script.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(lf::test::ReadJson(dump)["scene"], "Sandbox");

  lf::test::Png png(shot);
  ASSERT_TRUE(png.Loaded());
  // The spots below are pixel positions in a 1080 by 1920 picture, so another size would make them
  // meaningless.
  ASSERT_EQ(png.Width(), 1080);
  ASSERT_EQ(png.Height(), 1920);
  struct Spot {
    const char* what;
    int x, y;
    lf::test::Rgb color;
  };
  const Spot spots[] = {
      {"the title ribbon", 540, 110, {0x1B, 0x9A, 0xAA}},
      {"the paper behind the field", 700, 300, {0xF8, 0xF4, 0xE5}},
      {"the panel's header", 540, 1450, {0xFF, 0xC4, 0x3D}},
      {"the Drop button", 150, 1650, {0x06, 0xD6, 0xA0}},
      {"the Clear button", 400, 1650, {0xEF, 0x47, 0x6F}},
  };
  // The last argument to Near is the tolerance, which leaves room for small differences in
  // rendering.
  for (const Spot& s : spots) {
    EXPECT_TRUE(lf::test::Near(png.At(s.x, s.y), s.color, 8))
        << s.what << ": " << lf::test::ToString(png.At(s.x, s.y));
  }

  // The parser's refusal has to reach the user too: exit code 1 and the reason in the output.
  auto refused = lf::test::RunGame({"--headless", "--sandbox", "--level", "2"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("--sandbox cannot be used"), std::string::npos) << refused.output;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own session and an
// untouched sandbox.
class SandboxTest : public ::testing::Test {
 protected:
  SandboxControls& controls() { return game.Get<SandboxControls>("Controls"); }
  SandboxDrawing& drawing() { return game.Get<SandboxDrawing>("Drawing"); }
  // Needs at least one ball in the list. The reference is good for reading only while that ball is
  // still in the game.
  lf::Rigidbody2D& FirstBall() {
    EXPECT_FALSE(controls().balls.empty());
    return *controls().balls.front();
  }
  void SetUp() override { GoOnline(game); }
  void Play(const std::string& script) { ASSERT_EQ(game.Play(script), ""); }

  GameSession game{"Sandbox"};
};

// The first ball at a moment, in a fresh sandbox after `script` (times from the start).
float BallHeightAt(double seconds, const std::string& script) {
  // A session of its own for each call, so a run with a stroke and one without start from the same
  // state.
  GameSession game{"Sandbox"};
  GoOnline(game);
  if (!script.empty()) {
    EXPECT_EQ(game.Play(script), "");
  }
  // The script has already used up some time, so only the rest is run: if it ended at 0.3, a call
  // for 1.4 runs 1.1 more. Both heights are then read at the same moment. The script must end
  // before `seconds`.
  game.Run(seconds - game.engine().clock().Now());
  return game.Get<SandboxControls>("Controls").balls.front()->transform().Position().y;
}

TEST(SandboxScene, ADrawnStrokeStopsTheFallingBall) {
  // Free fall from y 6.6 passes y 1.5 after about a second; the stroke is there long before.
  const float free = BallHeightAt(1.4, "");
  // The same moment with a flat stroke at y 1.5 under the ball. The first run proves that the ball
  // would have been well below that height by then.
  const float held = BallHeightAt(1.4, "at 0 drag-world -2.6 1.5 0.4 1.5 0.2\n");
  EXPECT_LT(free, 0);
  EXPECT_GT(held, 1.5f);
}

TEST(SandboxScene, StrokesThatAreTooShortOrCrossAnObstacleAreTakenAway) {
  struct Case {
    const char* what;
    const char* drag;
    std::size_t kept;
  };
  // The third stroke is 2.8 long, far more than the 0.1 of the second, so its length cannot be why
  // it goes. The first is about 3 long and meets nothing.
  const Case cases[] = {
      {"through open space", "drag-world -2.6 3 0.4 3.5 0.2", 1},
      {"shorter than the least length", "drag-world -2 3 -1.9 3 0.2", 0},
      {"across the round obstacle", "drag-world 0.5 2.6 3.3 2.6 0.2", 0},
  };
  // A new session for each case, so a stroke kept by one is not counted in the next.
  for (const Case& c : cases) {
    GameSession game{"Sandbox"};
    GoOnline(game);
    ASSERT_EQ(game.Play(std::string("at 0 ") + c.drag + "\n"), "");
    game.Frames(2);
    // The drawing's own list and the Line objects in the world are counted apart: a stroke dropped
    // from the list but left in the world would still hold balls up.
    EXPECT_EQ(game.Get<SandboxDrawing>("Drawing").Strokes().size(), c.kept) << c.what;
    EXPECT_EQ(game.world().FindObjectsOfType<Line>().size(), c.kept) << c.what;
  }
}

// The sandbox starts with one ball, so a single Drop makes two. The strokes are drawn first to
// show that Drop leaves them alone and Clear takes both.
TEST_F(SandboxTest, DropAddsBallsUpToTheLimitAndClearRemovesTheStrokes) {
  Play("at 0 drag-world -2.6 3 0.4 3.5 0.2\nafter 0.3 drag-world -2.6 0 0.4 -0.5 0.2\n");
  ASSERT_EQ(drawing().Strokes().size(), 2u);
  Play("at 0 press SandboxControls.Drop\n");
  EXPECT_EQ(controls().balls.size(), 2u);
  EXPECT_EQ(drawing().Strokes().size(), 2u) << "Drop must not draw";

  Play("at 0 press SandboxControls.Clear\n");
  game.Frames(2);
  EXPECT_TRUE(drawing().Strokes().empty());
  EXPECT_TRUE(game.world().FindObjectsOfType<Line>().empty());

  // Eight presses on top of two balls ask for ten, so the list must stop at maxBalls. The test
  // reaches the limit only while maxBalls is ten or less.
  std::string drops = "at 0 press SandboxControls.Drop\n";
  for (int i = 0; i < 7; ++i) drops += "after 0.1 press SandboxControls.Drop\n";
  Play(drops);
  EXPECT_EQ(static_cast<int>(controls().balls.size()), controls().maxBalls);
}

// Two rules in turn: with another ball in play the fallen one is removed, and with none left a
// ball is back at the spawn point.
TEST_F(SandboxTest, ABallBelowTheFloorGoesAndTheLastOneDropsAgain) {
  Play("at 0 press SandboxControls.Drop\n");
  ASSERT_EQ(controls().balls.size(), 2u);
  lf::Rigidbody2D& fallen = FirstBall();
  // Placed one unit under the floor height by hand, so the test need not wait for a fall.
  fallen.transform().Position({0, controls().floorHeight - 1, 0});
  game.Frames(2);
  ASSERT_EQ(controls().balls.size(), 1u);
  // Only the address of the removed ball is compared, to show that the survivor is the other one.
  EXPECT_NE(controls().balls.front().get(), &fallen);

  FirstBall().transform().Position({0, controls().floorHeight - 1, 0});
  game.Frames(2);
  ASSERT_EQ(controls().balls.size(), 1u);
  const lf::Vector3 spawn = game.Object("Spawn").transform().Position();
  EXPECT_NEAR(FirstBall().transform().Position().x, spawn.x, 0.01f);
  // The ball may have fallen a little in the two frames, hence the half unit of room below the
  // spawn height.
  EXPECT_GT(FirstBall().transform().Position().y, spawn.y - 0.5f);
}

TEST_F(SandboxTest, TheTriggerCountsEachBallThatEntersAndFlashes) {
  auto& counter = game.Get<TriggerCounter>("Trigger");
  auto& area = game.Get<lf::SpriteRenderer>("Trigger");
  auto& text = game.Get<lf::Text>("Canvas/Hits");
  // Read before a ball has touched the area, so it is the colour the flash must return to.
  const lf::Color rest = area.color;
  game.Frames(1);
  EXPECT_EQ(text.text, "HITS 0");

  // Balls dropped between the bar and the area fall straight through it.
  game.Object("Spawn").transform().Position({2.4f, -2.0f, 0});
  Play("at 0 press SandboxControls.Drop\n");
  // 0.6 s is enough for the ball to reach the area and short enough to catch the flash; a further
  // second sees it over.
  game.Run(0.6);
  EXPECT_EQ(counter.Count(), 1);
  EXPECT_EQ(text.text, "HITS 1");
  EXPECT_NE(area.color, rest);
  game.Run(1.0);
  EXPECT_EQ(area.color, rest);

  Play("at 0 press SandboxControls.Drop\n");
  game.Run(0.6);
  // The count adds up over time: the second ball makes 2, whatever has become of the first.
  EXPECT_EQ(counter.Count(), 2);
  EXPECT_EQ(text.text, "HITS 2");
}

TEST_F(SandboxTest, DraggingTheSliderSetsEveryBallsGravityAndDrawsNothing) {
  // The slider's track runs from x 97 to 453 at screen y 1805; its handle starts in the middle.
  struct Case {
    int toX;
    float value;
    const char* label;
  };
  // The track is 356 pixels wide for values 0 to 2: (186 - 97) / 356 is 0.25, which gives 0.5. X
  // 20 lies left of the track, so the value stops at 0.
  const Case cases[] = {
      {453, 2, "GRAVITY 2.0x"}, {186, 0.5f, "GRAVITY 0.5x"}, {20, 0, "GRAVITY 0.0x"}};
  auto& slider = game.Get<lf::Slider>("Canvas/Panel/Gravity");
  auto& label = game.Get<lf::Text>("Canvas/Panel/GravityLabel");
  game.Frames(1);
  Play("at 0 press SandboxControls.Drop\n");
  for (const Case& c : cases) {
    // The finger must land on the handle, so the start follows the slider: 275 at first, then 453,
    // then 186.
    const int fromX = static_cast<int>(97 + 356 * slider.NormalizedValue());
    Play("at 0 drag " + std::to_string(fromX) + " 1805 " + std::to_string(c.toX) + " 1805 0.2\n");
    EXPECT_NEAR(slider.Value(), c.value, 0.01f);
    EXPECT_EQ(label.text, c.label);
    for (const auto& ball : controls().balls) EXPECT_NEAR(ball->gravityScale, c.value, 0.01f);
  }
  // A ball dropped after the change must take the slider's gravity as well, not the usual one.
  Play("at 0 press SandboxControls.Drop\n");
  EXPECT_EQ(controls().balls.back()->gravityScale, 0);
  // The drags ran over the panel, and the drawing must not have taken them for strokes.
  EXPECT_TRUE(drawing().Strokes().empty());
  EXPECT_TRUE(game.world().FindObjectsOfType<Line>().empty());
}

TEST_F(SandboxTest, TheListScrollsUnderAFingerAndDrawsNothing) {
  auto& content = game.Get<lf::RectTransform>("Canvas/Panel/List/Viewport/Content");
  auto& list = game.Get<lf::ScrollRect>("Canvas/Panel/List");
  game.Frames(1);
  const float top = content.AnchoredPosition().y;
  // The list spans screen y 1577 to 1877 at x 795.
  Play("at 0 drag 795 1850 795 1600 0.3\n");
  // The finger moves up 250 screen pixels. The content must follow by more than 150 of its own
  // units, which leaves room for scaling and the start of the drag.
  EXPECT_GT(content.AnchoredPosition().y - top, 150);
  // Time for the scroll to come to rest. It must then stay between the two ends, not spring back
  // to one of them.
  game.Run(3);
  EXPECT_GT(list.VerticalNormalizedPosition(), 0.05f);
  EXPECT_LT(list.VerticalNormalizedPosition(), 0.95f);
  EXPECT_TRUE(drawing().Strokes().empty());
}

}  // namespace
}  // namespace linefall
