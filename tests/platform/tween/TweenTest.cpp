/*
 * Checks how tweens and sequences move values over frames, when their callbacks come, and how they
 * end or pause with their objects. The fixture runs frame 0 first, so the test bodies make their
 * tweens between frames and N further frames advance them by N/60 s. Most expected values follow
 * from that: take the elapsed share of the length, apply the ease, and scale the distance. Values
 * on the way are compared with a tolerance, while a finished scale is mostly expected to be exact.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include "support/TestEngine.h"

namespace lf {
namespace {

// Frames are 1/60 s apart; a tween made between frames first moves in the next frame.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.Frames(1); }
  Transform& Box(const char* name = "Box") { return engine.world().CreateObject(name).transform(); }
  float ScaleX(Transform& t) { return t.LocalScale().x; }
  test::TestEngine engine;
};

TEST_F(TweenTest, EasesOutQuadByDefaultAndEndsOnItsValue) {
  Transform& box = Box();
  // Starting from 0 makes the scale equal to the eased progress.
  box.LocalScale({0, 0, 0});
  int completions = 0;
  Tween::Scale(box, {1, 1, 1}, 1.0f).OnComplete([&] { ++completions; });
  struct Case {
    int frames;
    float scale;
  };
  // The frame counts add up, so the checks fall at t = 0.25, 0.5 and 59/60. Out-quad is 1 - (1 -
  // t)^2: at 0.25 that is 1 - 0.5625 = 0.4375. The 60th frame, run after the loop, has to land on
  // exactly 1 and complete once.
  for (Case c :
       {Case{15, 1 - 0.75f * 0.75f}, Case{15, 0.75f}, Case{29, 1 - (1 / 60.f) * (1 / 60.f)}}) {
    engine.Frames(c.frames);
    EXPECT_NEAR(ScaleX(box), c.scale, 1e-4);
    EXPECT_EQ(completions, 0);
  }
  engine.Frames(1);
  EXPECT_EQ(ScaleX(box), 1.0f);
  EXPECT_EQ(completions, 1);
  engine.Frames(5);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ALinearTweenMovesEvenly) {
  Transform& box = Box();
  Tween::LocalMoveY(box, 6, 1.0f).SetEase(Ease::Linear);
  engine.Frames(30);
  EXPECT_NEAR(box.LocalPosition().y, 3, 1e-4);
}

TEST_F(TweenTest, ATweenOfLengthZeroAppliesAtOnceAndCompletesInTheFramesTweenStep) {
  Transform& box = Box();
  bool completed = false;
  Tween::Scale(box, {0, 0, 0}, 0).OnComplete([&] { completed = true; });
  EXPECT_EQ(ScaleX(box), 0.0f);
  EXPECT_FALSE(completed);
  // The next tween starts from what the first one set.
  Tween::Scale(box, {1.1f, 1.1f, 1.1f}, 0.4f);
  engine.Frames(1);
  EXPECT_TRUE(completed);
  // One frame of 0.4 s is t = 1/24, which out-quad turns into about 0.082, or a scale of about
  // 0.09. Had the tween started from the box's earlier scale of 1, the value would be above 0.2.
  EXPECT_GT(ScaleX(box), 0.0f);
  EXPECT_LT(ScaleX(box), 0.2f);
}

TEST_F(TweenTest, ASequenceRunsItsPartsOneAfterTheOtherAtAnEvenPace) {
  // The win panel's box: 1.5 s of nothing, growth to 1.1 in 0.4 s, settling to 1 in 0.2 s.
  Transform& box = Box();
  Tween::Scale(box, {0, 0, 0}, 0);
  // The callbacks read frame when they fire, so it is declared outside the loop that counts it.
  int startedAt = -1, completedAt = -1, frame = 0;
  Sequence seq;
  seq.AppendInterval(1.5f);
  seq.Append(Tween::Scale(box, {1.1f, 1.1f, 1.1f}, 0.4f).OnStart([&] { startedAt = frame; }));
  seq.Append(Tween::Scale(box, {1, 1, 1}, 0.2f));
  seq.OnComplete([&] { completedAt = frame; });
  // In frames the parts last 90, 24 and 12, so growth begins at 90, ends at 114, and the sequence
  // completes at 126. The loop runs a little longer to show that the final scale stays.
  for (frame = 1; frame <= 130; ++frame) {
    engine.Frames(1);
    if (frame == 89) {
      EXPECT_EQ(ScaleX(box), 0.0f);
    }
    if (frame == 102) {  // half way: out-quad
      EXPECT_NEAR(ScaleX(box), 1.1f * 0.75f, 1e-4);
    }
    if (frame == 114) {
      EXPECT_NEAR(ScaleX(box), 1.1f, 1e-5);
    }
  }
  EXPECT_EQ(startedAt, 90);
  EXPECT_EQ(completedAt, 126);
  EXPECT_EQ(ScaleX(box), 1.0f);
}

TEST_F(TweenTest, TweensOnOneTargetRunSideBySide) {
  // A panel hidden, then shown before the hide ends: the hide's completion still comes.
  Transform& box = Box();
  bool hidden = false;
  Tween::Scale(box, {0, 0, 0}, 0.3f).OnComplete([&] { hidden = true; });
  engine.Frames(6);
  Tween::Scale(box, {0, 0, 0}, 0);
  Tween::Scale(box, {1.1f, 1.1f, 1.1f}, 0.4f);
  // The hide lasts 18 frames and 6 have passed, so these 12 just finish it while the show is still
  // under way.
  engine.Frames(12);
  EXPECT_TRUE(hidden);
  // The show needs 24 frames and has had 12. These 20 take it past its end, and its value is the
  // one that stays.
  engine.Frames(20);
  EXPECT_NEAR(ScaleX(box), 1.1f, 1e-5);
}

TEST_F(TweenTest, ATweenDiesWithTheObjectItMoves) {
  Transform& box = Box();
  Transform& other = Box("Other");
  bool completed = false, sequenceCompleted = false;
  Tween::Scale(box, {0, 0, 0}, 0.3f).OnComplete([&] { completed = true; });
  Sequence seq;
  // The first part lasts 6 frames, so when box is destroyed after 2 the part that moves it has not
  // begun. The whole sequence must still die, without its completion, although other lives on.
  seq.Append(Tween::Scale(other, {2, 2, 2}, 0.1f)).Append(Tween::Scale(box, {2, 2, 2}, 0.1f));
  seq.OnComplete([&] { sequenceCompleted = true; });
  engine.Frames(2);
  engine.world().Destroy(box.gameObject());
  engine.Frames(30);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(sequenceCompleted);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(engine.engine().tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, TweensUnderAHeldObjectRestAndGoOnOnceLetGo) {
  Transform& board = Box("Board");
  Transform& piece = Box("Piece");
  piece.SetParent(&board);
  Transform& panel = Box("Panel");
  for (Transform* t : {&board, &piece, &panel}) t->LocalScale({0, 0, 0});
  // A tween on the held object, one on its child, one in a sequence and one beside them.
  Tween::Scale(board, {1, 1, 1}, 0.5f).SetEase(Ease::Linear);
  Tween::Scale(piece, {1, 1, 1}, 0.5f).SetEase(Ease::Linear);
  Sequence seq;
  // This part lasts 6 frames, the same as the run before the hold. The sequence then depends on
  // its tween of piece, which rests because its parent is held, so the sequence stays active.
  seq.Append(Tween::Float(
      panel, [] { return 0.0f; }, [](float) {}, 1, 0.1f));
  seq.Append(Tween::Scale(piece, {2, 2, 2}, 0.1f));
  Tween::Scale(panel, {1, 1, 1}, 0.5f).SetEase(Ease::Linear);
  // Six of 30 linear frames bring the scales to 0.2. Board stays there while panel goes on by
  // 12/30 to 0.6.
  engine.Frames(6);
  TweenSystem& tweens = engine.engine().tweens();
  tweens.Hold(board, true);
  const float board0 = ScaleX(board), piece0 = ScaleX(piece);
  engine.Frames(12);
  EXPECT_EQ(ScaleX(board), board0);
  EXPECT_EQ(ScaleX(piece), piece0);
  EXPECT_NEAR(ScaleX(panel), board0 + 12 / 30.0f, 1e-4) << "what is not held moves on";
  EXPECT_TRUE(seq.IsActive());
  tweens.Hold(board, false);
  engine.Frames(1);
  EXPECT_NEAR(ScaleX(board), board0 + 1 / 30.0f, 1e-4) << "on from where it rested";
  // Board has used 7 of its 30 frames, so 23 are left and 40 are ample, also for the sequence's
  // last part of 6 frames.
  engine.Frames(40);
  EXPECT_EQ(ScaleX(board), 1.0f);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, AHeldObjectThatIsGoneHoldsNothing) {
  Transform& board = Box("Board");
  Transform& panel = Box("Panel");
  panel.LocalScale({0, 0, 0});
  TweenSystem& tweens = engine.engine().tweens();
  tweens.Hold(board, true);
  engine.world().Destroy(board.gameObject());
  // Destruction takes effect in the course of a frame, so one has to run before the board is
  // really gone.
  engine.Frames(1);
  Tween::Scale(panel, {1, 1, 1}, 0.5f).SetEase(Ease::Linear);
  engine.Frames(15);
  EXPECT_NEAR(ScaleX(panel), 0.5f, 1e-4);
  // An object made after the held one is gone must not inherit its hold: 6 frames are exactly its
  // 0.1 s.
  Transform& late = Box("Late");
  Tween::Scale(late, {2, 2, 2}, 0.1f);
  engine.Frames(6);
  EXPECT_EQ(ScaleX(late), 2.0f);
}

TEST_F(TweenTest, RotationGoesTheShortestWay) {
  Transform& box = Box();
  box.LocalRotation(350);
  // From 350 to 10 the short way is +20, not -340, and the angle is not wrapped: it passes 360
  // half way and ends on 370.
  Tween::LocalRotate(box, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
  engine.Frames(30);
  EXPECT_NEAR(box.LocalRotation(), 360, 1e-3);
  engine.Frames(30);
  EXPECT_NEAR(box.LocalRotation(), 370, 1e-3);
  Tween::LocalRotate(box, {0, 0, -45}, 1.0f);
  engine.Frames(60);
  // From 370 the short way to -45 is a turn of -55, which ends on 315. That is the same direction
  // as -45, so the comparison goes through DeltaAngle, which disregards whole turns.
  EXPECT_NEAR(DeltaAngle(box.LocalRotation(), -45), 0, 1e-3);
}

TEST_F(TweenTest, AnAlphaTweenLeavesTheOtherChannels) {
  GameObject& o = Box().gameObject();
  Color color{0.2f, 0.4f, 0.6f, 1};
  // The tween reaches the colour only through these two functions. The setter receives a whole
  // colour, so the red, green and blue it passes have to be those the getter returned.
  Tween::Alpha(
      o, [&] { return color; }, [&](Color c) { color = c; }, 0, 0.5f);
  engine.Frames(30);
  EXPECT_EQ(color, (Color{0.2f, 0.4f, 0.6f, 0}));
}

}  // namespace
}  // namespace lf
