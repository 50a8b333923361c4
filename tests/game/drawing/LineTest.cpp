#include "game/drawing/Line.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/audio/SoundManager.h"
#include "game/drawing/Extensions.h"
#include "game/drawing/LineDemo.h"
#include "game/gameplay/BallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "platform/content/Template.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/Ui.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::Vector2;
using lf::test::GameSession;

TEST(Line, PlacesTurnsAndStretchesTheBarFromItsEnds) {
  GameSession game("GamePlay");
  game.Frames(1);
  struct Case {
    Vector2 start, end;
    lf::Vector3 position;
    float rotation;  // degrees
    float xScale;
  };
  // The bar sits at the midpoint, turns to the direction from start to end, and gets half its
  // length as x scale. From (0, 0) to (3, 4) the length is 5, so the scale is 2.5, the centre
  // (1.5, 2) and the angle about 53.13 degrees.
  const Case cases[] = {
      {{0, 0}, {4, 0}, {2, 0, 0}, 0, 2},
      {{1, 1}, {1, 3}, {1, 2, 0}, 90, 1},
      {{2, 0}, {-2, 0}, {0, 0, 0}, 180, 2},
      {{0, 0}, {3, 4}, {1.5f, 2, 0}, 53.130102f, 2.5f},
      {{0, 0}, {3, -3}, {1.5f, -1.5f, 0}, -45, 2.1213203f},
  };
  auto* factory = LineDemo::Instance()->lineFactory.get();
  for (const Case& c : cases) {
    Line* line = factory->GetLine(c.start, c.end, 0.1f, LineDemo::kColor);
    lf::Transform& t = line->transform();
    EXPECT_NEAR(t.Position().x, c.position.x, 1e-5);
    EXPECT_NEAR(t.Position().y, c.position.y, 1e-5);
    // Comparing through the angle difference lets 180 and -180 count as the same turn.
    EXPECT_NEAR(lf::DeltaAngle(c.rotation, t.Rotation()), 0, 1e-3) << c.end.x << "," << c.end.y;
    EXPECT_NEAR(t.LocalScale().x, c.xScale, 1e-5);
    EXPECT_EQ(t.LocalScale().y, 0.1f) << "the width is the y scale, whatever the length";
    EXPECT_GE(t.LocalScale().x, 0) << "scales stay non-negative";
  }
  // A segment of no length keeps the turn it had.
  Line* line = factory->GetLine({0, 0}, {0, 2}, 0.1f, LineDemo::kColor);
  // Both ends now coincide, so there is no direction to compute an angle from; the 90 degrees of
  // the upright bar must survive.
  line->end({0, 0});
  EXPECT_EQ(line->transform().LocalScale().x, 0);
  EXPECT_NEAR(line->transform().Rotation(), 90, 1e-4);
  EXPECT_EQ(Extensions::WithY({1, 7, 3}, 2), lf::Vector3(1, 2, 3));
}

// Strokes as a finger makes them, in screen pixels through the main camera.
class StrokeTest : public ::testing::Test {
 protected:
  void SetUp() override { game.Frames(2); }
  void Start() {
    GamePlayUIManager::Instance->TapToStartButtonClick();
    game.Frames(1);
  }
  // Turns a point on the z = 0 plane into pixels, so the tests can speak in world units while the
  // input still passes through the camera.
  Vector2 Screen(Vector2 world) {
    lf::Vector3 s = lf::Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  void Down(Vector2 world) {
    game.engine().input().QueuePointer(lf::Input::PointerAction::Down, Screen(world));
    game.Frames(1);
  }
  void Move(Vector2 world) {
    game.engine().input().QueuePointer(lf::Input::PointerAction::Move, Screen(world));
    game.Frames(1);
  }
  void Up() {
    // Lifts at the pointer's last position, so the lift itself does not move the end of the
    // stroke.
    game.engine().input().QueuePointer(lf::Input::PointerAction::Up,
                                       game.engine().input().Position());
    game.Frames(1);
  }
  // The segments that stand: a rejected one only fades out.
  std::vector<Line*> Lines() {
    std::vector<Line*> standing;
    // A rejected segment is still in the world during its fade, so it has to be filtered out here.
    // Tests that are about the fade search the world directly instead.
    for (Line* line : game.world().FindObjectsOfType<Line>()) {
      if (!line->Rejected()) standing.push_back(line);
    }
    return standing;
  }
  // A block on the obstacle layer, from the game's own template.
  void Block(Vector2 at) {
    std::string why;
    // Get returns null when the template cannot be loaded and puts the reason in why, which the
    // assertion prints.
    const auto* block = game.engine().assets().Get<lf::Template>("Block", &why);
    ASSERT_NE(block, nullptr) << why;
    game.world().Instantiate(block->Root()).transform().Position({at.x, at.y, 0});
    game.Frames(2);  // its collider joins with the next step
  }

  GameSession game{"GamePlay"};
};

TEST_F(StrokeTest, AStrokeFromDownToUpIsKept) {
  Start();
  Down({-3, -2});
  Move({-1, -3});
  Move({1, -4});
  Up();
  ASSERT_EQ(Lines().size(), 1u);
  Line& line = *Lines()[0];
  EXPECT_NEAR(line.startPosition.x, -3, 1e-4);
  EXPECT_NEAR(line.endPosition.x, 1, 1e-4);
  EXPECT_NEAR(line.endPosition.y, -4, 1e-4);
  EXPECT_EQ(line.lineRenderer->color, LineDemo::kColor);
  EXPECT_FALSE(LineDemo::Instance()->drawnLine);
  game.Run(1);
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(StrokeTest, AStrokeAcrossAnObstacleWarnsAndIsRejectedAtLiftOff) {
  Block({0, -3});
  Start();
  Down({-2, -3});
  Move({2, -3});
  ASSERT_EQ(Lines().size(), 1u);
  // Gives the overlap one more frame after the move before the colour is checked.
  game.Frames(1);
  EXPECT_EQ(Lines()[0]->lineRenderer->color, Lines()[0]->nondrawcolor) << "the warning colour";
  EXPECT_EQ(Lines()[0]->lineColor, LineDemo::kColor) << "its own colour does not change";
  // Pulling the end back to x = -1.5 clears the block at x = 0 and withdraws the warning. What
  // counts is the segment at lift-off, not what it crossed on the way.
  Move({-1.5f, -3});
  game.Frames(1);
  EXPECT_EQ(Lines()[0]->lineRenderer->color, LineDemo::kColor) << "clear of it again";
  Move({2, -3});
  game.Frames(1);
  Up();
  EXPECT_TRUE(Lines().empty());
}

TEST_F(StrokeTest, AStrokeInProgressIsSolidOnlyWhileItCrossesNothing) {
  // A stroke bound for rejection must not shove the ball on its way there.
  Block({0, -3});
  Start();
  Down({-2, -3});
  Move({-1.2f, -3});
  ASSERT_EQ(Lines().size(), 1u);
  auto* collider = Lines()[0]->GetComponent<lf::Collider2D>();
  ASSERT_NE(collider, nullptr);
  EXPECT_TRUE(collider->Enabled()) << "clear of the block";
  Move({2, -3});
  EXPECT_FALSE(collider->Enabled()) << "across the block";
  Move({-1.5f, -2});
  EXPECT_TRUE(collider->Enabled()) << "clear of it again";
  Up();
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_TRUE(Lines()[0]->GetComponent<lf::Collider2D>()->Enabled()) << "kept, and solid";
}

TEST_F(StrokeTest, AStrokeThatBeginsInsideAnObstacleCrossesIt) {
  Block({0, -3});
  Start();
  // The start is at the block's centre and the end well above it, so the segment passes out
  // through an edge without ever having entered.
  Down({0, -3});
  Move({0.3f, -1});
  game.Frames(1);
  Up();
  EXPECT_TRUE(Lines().empty());
}

TEST_F(StrokeTest, AStrokeInProgressIsDestroyedWhenDrawingCloses) {
  Start();
  Down({-2, -2});
  Move({0, -2});
  ASSERT_EQ(Lines().size(), 1u);
  // A plain pointer could not be tested after the line is destroyed; the Ref can.
  lf::Ref<Line> stroke = Lines()[0];
  GamePlayUIManager::Instance->Pause(true);
  game.Frames(1);
  EXPECT_FALSE(stroke);
  Up();
  EXPECT_TRUE(Lines().empty()) << "a lift-off with no stroke destroys nothing";
}

// The tap to start covers the screen: a drag made on it is drawn as it goes, starts the level
// when the finger is lifted, and is kept as the level's first stroke.
TEST_F(StrokeTest, ADragBeforeTheTapToStartIsDrawnLiveThenStartsTheLevelAndIsKept) {
  Down({-2, -2});
  Move({0, -2});
  ASSERT_EQ(Lines().size(), 1u) << "the stroke follows the finger before the start";
  EXPECT_EQ(Lines()[0]->endPosition.x, 0);
  EXPECT_FALSE(GamePlayUIManager::Instance->IsGameStarted);
  Up();
  EXPECT_TRUE(GamePlayUIManager::Instance->IsGameStarted);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_NEAR(Lines()[0]->startPosition.x, -2, 1e-4);
  EXPECT_NEAR(Lines()[0]->endPosition.x, 0, 1e-4);
  EXPECT_EQ(LineDemo::Instance()->KeptStrokes(), 1) << "undo reaches it";
}

// A fast finger: several of its events arrive between two frames. The stroke runs from where it
// went down to where it ended, whatever came in the same frame.
TEST_F(StrokeTest, AStrokeRunsFromWhereTheFingerWentDownWhenItsEventsShareAFrame) {
  using A = lf::Input::PointerAction;
  struct Event {
    A action;
    Vector2 world;
  };
  struct Case {
    const char* what;
    std::vector<std::vector<Event>> frames;  // the events of each frame
  };
  const Case cases[] = {
      {"down and the first moves in one frame",
       {{{A::Down, {-3, -2}}, {A::Move, {-2, -2.5f}}, {A::Move, {-1, -3}}}, {{A::Up, {-1, -3}}}}},
      {"a whole flick in one frame",
       {{{A::Down, {-3, -2}}, {A::Move, {-2, -2.5f}}, {A::Up, {-1, -3}}}}},
      {"the end of a tap and the next press in one frame",
       {{{A::Down, {2, 2}}},
        {{A::Up, {2, 2}}, {A::Down, {-3, -2}}, {A::Move, {-1, -3}}},
        {{A::Up, {-1, -3}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GamePlayUIManager::Instance->OnRestartButtonClick();
    game.Frames(2);
    for (const auto& frame : c.frames) {
      for (const Event& e : frame) game.engine().input().QueuePointer(e.action, Screen(e.world));
      game.Frames(1);
    }
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_NEAR(Lines()[0]->startPosition.x, -3, 1e-3);
    EXPECT_NEAR(Lines()[0]->startPosition.y, -2, 1e-3);
    EXPECT_NEAR(Lines()[0]->endPosition.x, -1, 1e-3);
    EXPECT_NEAR(Lines()[0]->endPosition.y, -3, 1e-3);
    EXPECT_EQ(LineDemo::Instance()->KeptStrokes(), 1);
  }
}

// Only a press on the open board draws. A press on a button never becomes a stroke, wherever the
// finger then goes, and leaves nothing behind for the next press to finish: the hint button,
// pressed and its panel closed, once drew a stroke from the button to the next tap.
TEST_F(StrokeTest, APressThatBeganOnAButtonNeverBecomesAStroke) {
  std::string why;
  const auto at = lf::Ui::Current().PressPoint("HintManager.OnHintButtonClick", 0, false, why);
  ASSERT_TRUE(at) << why;
  const Vector2 button = *at;
  auto queue = [&](lf::Input::PointerAction action, Vector2 screen) {
    game.engine().input().QueuePointer(action, screen);
    game.Frames(1);
  };
  // Dragged off the button onto the board: no stroke, no click.
  queue(lf::Input::PointerAction::Down, button);
  Move({-2, -3});
  Up();
  EXPECT_TRUE(Lines().empty());
  EXPECT_FALSE(GamePlayUIManager::Instance->HintPanel()) << "released off the button";

  // Clicked, each click's press and release in one frame as a quick mouse sends them: whatever
  // the hint shows is closed, and the next click on the board only starts the level.
  for (Vector2 at : {button, Screen({-2, -5})}) {
    game.engine().input().QueuePointer(lf::Input::PointerAction::Down, at);
    game.engine().input().QueuePointer(lf::Input::PointerAction::Up, at);
    game.Frames(1);
    if (GamePlayUIManager::Instance->HintPanel()) GamePlayUIManager::Instance->HintPanel(false);
    game.Run(1);
  }
  EXPECT_TRUE(GamePlayUIManager::Instance->IsGameStarted);
  EXPECT_TRUE(Lines().empty()) << "no stroke from the hint button to the tap";
}

// On a screen of another shape than the board (a tablet, a landscape window, a long phone) the
// margins beside, above or below the frame are no part of the field: a press there draws nothing.
TEST(StrokeMargin, APressBesideTheBoardDrawsNothing) {
  struct Case {
    int width, height;
    std::vector<Vector2> outside;
    Vector2 inside;
  };
  // The board keeps the 1080x1920 shape: 1152 wide on 1536x2048, 1350 high on 1080x2400.
  const Case cases[] = {
      {1536, 2048, {{80, 1500}, {1456, 1500}}, {232, 1500}},
      {1080, 2400, {{300, 200}, {300, 2300}}, {300, 560}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    GameSession game("GamePlay", {.width = c.width, .height = c.height});
    game.Frames(2);
    GamePlayUIManager::Instance->TapToStartButtonClick();
    game.Frames(1);
    auto& input = game.engine().input();
    const Vector2 centre{static_cast<float>(c.width) / 2, static_cast<float>(c.height) / 2 + 200};
    auto stroke = [&](Vector2 from) {
      input.QueuePointer(lf::Input::PointerAction::Down, from);
      input.QueuePointer(lf::Input::PointerAction::Move, centre);
      game.Frames(1);
      input.QueuePointer(lf::Input::PointerAction::Up, centre);
      game.Frames(1);
    };
    for (const Vector2 from : c.outside) {
      stroke(from);
      EXPECT_EQ(game.world().FindObjectsOfType<Line>().size(), 0u) << from.x << "," << from.y;
    }
    stroke(c.inside);
    EXPECT_EQ(LineDemo::Instance()->KeptStrokes(), 1) << "just inside the frame";
  }
}

TEST_F(StrokeTest, ATapBeforeTheStartOnlyStarts) {
  Down({1, 1});
  Up();
  EXPECT_TRUE(GamePlayUIManager::Instance->IsGameStarted);
  EXPECT_TRUE(Lines().empty()) << "a tap is a tap";
}

TEST_F(StrokeTest, ADragAcrossAnObstacleBeforeTheStartStartsAndIsRejected) {
  Block({0, -3});
  Down({-2, -3});
  Move({2, -3});
  Up();
  EXPECT_TRUE(GamePlayUIManager::Instance->IsGameStarted);
  game.Frames(1);
  EXPECT_EQ(LineDemo::Instance()->KeptStrokes(), 0);
}

TEST_F(StrokeTest, ATapOrAStrokeShorterThanItsWidthLeavesNothing) {
  Start();
  Down({1, 1});
  Up();
  EXPECT_TRUE(Lines().empty()) << "a tap";
  Down({1, 1});
  Move({1.06f, 1});
  Up();
  EXPECT_TRUE(Lines().empty()) << "shorter than its width of 0.1";
  Down({1, 1});
  Move({1.2f, 1});
  Up();
  EXPECT_EQ(Lines().size(), 1u) << "a short stroke all the same";

  // A tap on an obstacle is a tap too: no stroke flashes and fades there.
  Block({-2, -4});
  Down({-2, -4});
  Up();
  game.Frames(1);
  EXPECT_EQ(game.world().FindObjectsOfType<Line>().size(), 1u) << "only the short stroke";
}

// The ball rolling on a kept line: each new stroke is judged by its own segment.
TEST_F(StrokeTest, EachStrokeIsJudgedByWhatItsOwnSegmentCrossesAndTouches) {
  Start();
  // A gentle slope under the ball, which lands on it, bounces and rolls down.
  Down({-5, 2.8f});
  Move({3, 1.8f});
  Up();
  ASSERT_EQ(Lines().size(), 1u);
  lf::Ref<Line> slope = Lines()[0];
  // Until its bounces have died down and it stays on the line.
  for (int frames = 0, onIt = 0; frames < 300 && onIt < 20; ++frames) {
    game.Frames(1);
    // Counts touching frames in a row, and one bounce sets it back to 0. The wait ends after 20 in
    // a row or gives up at 300 frames, when the assertion below decides.
    onIt = slope->Touching() ? onIt + 1 : 0;
  }
  ASSERT_TRUE(slope->Touching()) << "the ball rolls on the slope";
  EXPECT_EQ(slope->lineRenderer->color, LineDemo::kColor) << "a kept line the ball rolls on";

  // Clean strokes elsewhere, lifted in consecutive frames, whatever the physics step did.
  for (int i = 0; i < 4; ++i) {
    // The four strokes lie at y = -6, -5.5, -5 and -4.5, far below the slope, so the ball's
    // contact with the slope is the only one that could be mistaken for theirs.
    float y = -6.0f + static_cast<float>(i) * 0.5f;
    Down({-4, y});
    Move({-2, y});
    EXPECT_EQ(LineDemo::Instance()->drawnLine->lineRenderer->color, LineDemo::kColor);
    EXPECT_FALSE(LineDemo::Instance()->overlapeed) << "stroke " << i;
    Up();
    // The slope plus the strokes so far: 2 after the first, 5 after the fourth.
    EXPECT_EQ(Lines().size(), 2u + i) << "stroke " << i << " is kept";
  }
  ASSERT_TRUE(slope->Touching()) << "still rolling on it while they were drawn";

  // A stroke through the ball: it warns, and is rejected at lift-off.
  lf::Vector3 ball = BallScript::Instance->transform().Position();
  // The ball is rolling, so its position is read just before the stroke, which reaches 0.8 to
  // either side of the centre to pass through it even after a few frames of movement.
  Down({ball.x - 0.8f, ball.y});
  Move({ball.x + 0.8f, ball.y});
  game.Frames(1);
  ASSERT_TRUE(LineDemo::Instance()->drawnLine);
  EXPECT_TRUE(LineDemo::Instance()->overlapeed);
  EXPECT_EQ(LineDemo::Instance()->drawnLine->lineRenderer->color,
            LineDemo::Instance()->drawnLine->nondrawcolor)
      << "the warning foretells the rejection";
  Up();
  EXPECT_EQ(Lines().size(), 5u) << "the stroke through the ball is gone";
}

// Undo takes back kept strokes newest first, never the one under the finger; clear hides them.
TEST_F(StrokeTest, UndoTakesBackKeptStrokesNewestFirst) {
  lf::GameObject& undo = game.Object("Canvas/Top/Undo");
  EXPECT_FALSE(undo.ActiveSelf()) << "nothing to take back before the tap to start";
  Start();
  EXPECT_FALSE(undo.ActiveSelf()) << "nor after a plain tap";
  auto stroke = [&](float y) {
    Down({-4, y});
    Move({-2, y});
    Up();
  };
  stroke(-6);
  game.Frames(1);
  EXPECT_TRUE(undo.ActiveSelf());
  stroke(-5);
  Block({2, -4});
  Down({1, -4});  // across the block: rejected, so not a stroke to take back
  Move({3, -4});
  game.Frames(1);
  Up();
  ASSERT_EQ(Lines().size(), 2u);
  lf::Ref<Line> first = Lines()[0];

  Down({-4, -3});  // a stroke in progress stays while the button takes back a kept one
  Move({-2, -3});
  GamePlayUIManager::Instance->OnUndoButtonClick();
  game.Frames(1);
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_TRUE(first);
  EXPECT_EQ(Lines()[1], LineDemo::Instance()->drawnLine.get());
  EXPECT_EQ(LineDemo::Instance()->KeptStrokes(), 1);
  Up();

  GamePlayUIManager::Instance->OnUndoButtonClick();  // the one just drawn
  GamePlayUIManager::Instance->OnUndoButtonClick();  // the one before
  game.Frames(1);
  EXPECT_TRUE(Lines().empty());
  EXPECT_FALSE(LineDemo::Instance()->Undo()) << "nothing left";
  EXPECT_FALSE(undo.ActiveSelf());

  stroke(-6);
  stroke(-5);
  LineDemo::Instance()->Clear();
  EXPECT_TRUE(LineDemo::Instance()->lineFactory->GetActive().empty());
  EXPECT_EQ(game.world().FindObjectsOfType<Line>().size(), 0u) << "cleared strokes are hidden";
}

TEST_F(StrokeTest, UndoDoesNothingWhileThePausePanelIsUp) {
  Start();
  Down({-4, -6});
  Move({-2, -6});
  Up();
  GamePlayUIManager::Instance->Pause(true);
  game.Frames(1);
  // The click handler is called directly, so it is the handler's own check that has to refuse
  // while the panel is up.
  GamePlayUIManager::Instance->OnUndoButtonClick();
  game.Frames(1);
  EXPECT_EQ(LineDemo::Instance()->KeptStrokes(), 1);
}

TEST_F(StrokeTest, ARejectedStrokeShakesAndFadesInTheWarningColourThenGoes) {
  Block({0, -3});
  Start();
  Down({-2, -3});
  Move({2, -3});
  game.Frames(1);
  Up();
  auto all = game.world().FindObjectsOfType<Line>();
  ASSERT_EQ(all.size(), 1u);
  lf::Ref<Line> failed = all[0];
  EXPECT_TRUE(failed->Rejected());
  // The collider is switched off at once, although the line stays visible until its fade ends.
  EXPECT_FALSE(failed->GetComponent<lf::Collider2D>()->Enabled()) << "the ball passes through it";
  const lf::Vector3 at = failed->transform().Position();
  game.Run(Line::REJECT_TIME * 0.3);
  ASSERT_TRUE(failed);
  EXPECT_NE(failed->transform().Position(), at) << "it shakes";
  lf::Color shown = failed->lineRenderer->color;
  // Alpha is forced to 1 on the shown colour so that this compares only red, green and blue; the
  // fade is checked separately.
  EXPECT_EQ(lf::Color(shown.r, shown.g, shown.b, 1), failed->nondrawcolor);
  EXPECT_LT(shown.a, 1) << "and fades";
  // Together with the 0.3 already run this makes 1.3 times the fade, safely past its end.
  game.Run(Line::REJECT_TIME);
  EXPECT_FALSE(failed) << "then it is gone";
  EXPECT_EQ(
      std::count(SoundManager::requested.begin(), SoundManager::requested.end(), "StrokeRejected"),
      1);
}

TEST_F(StrokeTest, AKeptStrokeHasRoundInkEndsAndASound) {
  Start();
  Down({-3, -2});
  Move({1, -2});
  Up();
  ASSERT_EQ(Lines().size(), 1u);
  Line& line = *Lines()[0];
  ASSERT_EQ(line.transform().ChildCount(), 2u);
  for (lf::Transform* cap : line.transform().Children()) {
    // The caps are children of a bar scaled to 2 by 0.1 for this stroke of length 4, so their own
    // scale has to cancel the stretch. The world scale shows whether it does.
    lf::Vector3 s = cap->LossyScale();
    EXPECT_NEAR(s.x, s.y, 1e-5) << "round, not stretched with the bar";
    EXPECT_NEAR(s.y, line.lineWidth, 1e-5);
    EXPECT_EQ(cap->gameObject().GetComponent<lf::SpriteRenderer>()->color, LineDemo::kColor);
  }
  // Child 0 is the cap at the start and child 1 the one at the end.
  EXPECT_NEAR(line.transform().GetChild(0).Position().x, -3, 1e-4);
  EXPECT_NEAR(line.transform().GetChild(1).Position().x, 1, 1e-4);
  EXPECT_EQ(
      std::count(SoundManager::requested.begin(), SoundManager::requested.end(), "StrokeKept"), 1);
}

}  // namespace
}  // namespace linefall
